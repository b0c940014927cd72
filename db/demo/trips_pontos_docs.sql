-- Documents of trip 606 (in progress, monitoring 2001) at three recipients, in every state of
-- the drop: MERCADO CENTRAL SÃO PAULO (no register: delivered and unloaded), DISTRIBUIDORA
-- PAULISTA (recipient 6061 of customer 101, at its second address: arrived and unloading) and
-- ATACADÃO CURITIBA (no register: two pending and one set elsewhere).
INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, nrRua, dsBairro, nrCEP,
    CdCid, nrFone1, nrFone2, vlLat, vlLong, DtIncl, CdOp) VALUES
    (6061, 'J', '11444777000161', 'DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA', 'RUA DOS ARMAZÉNS',
     '800', 'MOOCA', '03101000', 3550308, '1126060000', NULL, -23.5580, -46.5990, GETDATE(), 1);
INSERT INTO CliDestinatario (cdCli, cdCliDest, dtIncl, cdOp, flNaoPermiteAlteracaoCoord) VALUES
    (101, 6061, GETDATE(), 1, 0);
INSERT INTO CLIENDERDEST (CDCLI, VLSEQCLI, CDCLIDEST, DSRUA, NRRUA, DSBAIRRO, NRCEP, CDCID,
    NRFONE1, VLLAT, VLLONG) VALUES
    (101, 2, 6061, 'AVENIDA DO ESTADO', '5500', 'CAMBUCI', '01516000', 3550308, '1127070000',
     -23.5670, -46.6210);

INSERT INTO DocsCliente (cdDoc, cdCli, nrDoc, flTpDoc, flTpOper, cdpfj, VLSEQDEST, dsNome, dsRua,
    nrRua, dsBairro, nrCEP, cdCid, nrFone1, vlLat, vlLong, flSituacao, dtPrevista,
    dtPrevistaSaida, dtRealizada, dtChegadaCli, dtIniCarreg, dtFimCarreg, dtSaidaCli) VALUES
    (60601, 101, 'NF-606001', 1, 3, NULL, NULL, 'MERCADO CENTRAL SÃO PAULO', 'RUA DA CANTAREIRA',
     '306', 'CENTRO', '01024000', 3550308, '1133130000', -23.5415, -46.6295, 99,
     DATEADD(hour, -20, GETDATE()), DATEADD(hour, -19, GETDATE()), DATEADD(hour, -19, GETDATE()),
     DATEADD(hour, -20, GETDATE()), DATEADD(hour, -20, GETDATE()), DATEADD(hour, -19, GETDATE()),
     DATEADD(hour, -19, GETDATE())),
    (60602, 101, 'CT-606002', 2, 3, NULL, NULL, 'MERCADO CENTRAL SÃO PAULO', 'RUA DA CANTAREIRA',
     '306', 'CENTRO', '01024000', 3550308, '1133130000', -23.5415, -46.6295, 1,
     DATEADD(hour, -20, GETDATE()), DATEADD(hour, -19, GETDATE()), NULL,
     DATEADD(hour, -20, GETDATE()), DATEADD(hour, -20, GETDATE()), DATEADD(hour, -19, GETDATE()),
     NULL),
    (60603, 101, 'NF-606003', 1, 3, 6061, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -23.5670,
     -46.6210, 5, DATEADD(hour, -2, GETDATE()), DATEADD(hour, 1, GETDATE()), NULL,
     DATEADD(minute, -30, GETDATE()), NULL, NULL, NULL),
    (60604, 101, 'NF-606004', 1, 4, 6061, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -23.5670,
     -46.6210, 6, DATEADD(hour, -2, GETDATE()), DATEADD(hour, 1, GETDATE()), NULL,
     DATEADD(minute, -30, GETDATE()), DATEADD(minute, -10, GETDATE()), NULL, NULL),
    (60605, 101, 'NF-606005', 1, 3, NULL, NULL, 'ATACADÃO CURITIBA', 'RUA JOÃO NEGRÃO', '1200',
     'REBOUÇAS', '80230150', 4106902, '4132320000', -25.4410, -49.2650, 4,
     DATEADD(hour, 3, GETDATE()), DATEADD(hour, 4, GETDATE()), NULL, NULL, NULL, NULL, NULL),
    (60606, 101, 'NF-606006', 1, 3, NULL, NULL, 'ATACADÃO CURITIBA', 'RUA JOÃO NEGRÃO', '1200',
     'REBOUÇAS', '80230150', 4106902, '4132320000', -25.4410, -49.2650, 4,
     DATEADD(hour, 3, GETDATE()), DATEADD(hour, 4, GETDATE()), NULL, NULL, NULL, NULL, NULL),
    (60607, 101, 'CT-606007', 2, 2, NULL, NULL, 'ATACADÃO CURITIBA', 'RUA JOÃO NEGRÃO', '1200',
     'REBOUÇAS', '80230150', 4106902, '4132320000', -25.4410, -49.2650, 7,
     DATEADD(hour, 3, GETDATE()), DATEADD(hour, 4, GETDATE()), NULL, NULL, NULL, NULL, NULL);
INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao, dtAlter) VALUES
    (60601, 606, 99, DATEADD(hour, -19, GETDATE())),
    (60602, 606, 1, DATEADD(hour, -19, GETDATE())),
    (60603, 606, 5, DATEADD(minute, -30, GETDATE())),
    (60604, 606, 6, DATEADD(minute, -10, GETDATE())),
    (60605, 606, 4, NULL), (60606, 606, 4, NULL), (60607, 606, 7, NULL);
-- each document's order within its trip
UPDATE DocsCliente SET nrSeq = cdDoc - 60600 WHERE cdDoc BETWEEN 60601 AND 60607;
SET IDENTITY_INSERT AlvoEmbarcado ON;
INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdDoc, NRSEQ, flSituacao, cdOp, dtIncl, vlLat,
    vlLong, dsRua, nrRua, dsBairro, nrCEP, CdCid) VALUES
    (60603, 606, 60603, 1, 4, 1, DATEADD(hour, -22, GETDATE()), -23.5670, -46.6210,
     'AVENIDA DO ESTADO', '5500', 'CAMBUCI', '01516000', 3550308);
SET IDENTITY_INSERT AlvoEmbarcado OFF;
