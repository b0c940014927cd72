-- Support points and targets on board: trip 616 (AutoSat, new) has support points of its own,
-- 617 (Omnilink, in progress) and 618 (Sascar, new) take their route's stops, 601 (company
-- 17803) shows no company page; documents in each situation (one without coordinates) and
-- targets on board in every state (616: requested, associated, in transmission; 617: initial,
-- on board, error).
UPDATE EmpRastreamento SET vlInteligenciaEmb = 30 WHERE CdEmpRastrea IN (38315, 164048);

INSERT INTO VIAGEM (cdViag, flSituacao, CdCli, CdTransp, cdEmpRastrea, cdEndRastr, nrPlacaCavalo,
    cdMot1, nrCPFMot1, cdCidOrig, CdCidDest, cdRota, dtPrevIni, dtPrevFim, dtIni, dtIncl,
    CdOpIncl, cdOpInicio, vlCarga, vlCargaOriginal, cdGerRiscoCli, flTpOper, flAlvos) VALUES
    (616, 0, 101, 50, 38315, 'AS00616', 'AUT6A16', 1, '12345678909', 3550308, 3304557, 1,
     DATEADD(day, 1, GETDATE()), DATEADD(day, 2, GETDATE()), NULL, GETDATE(), 1, NULL, 120000,
     120000, 1, 3, '2'),
    (617, 1, 101, 50, 37206, 'OM00617', 'OMN6B17', 2, '23456789173', 3550308, 3304557, 1,
     DATEADD(hour, -8, GETDATE()), DATEADD(hour, 16, GETDATE()), DATEADD(hour, -7, GETDATE()),
     DATEADD(day, -1, GETDATE()), 1, 1, 84000, 84000, 1, 4, '4'),
    (618, 0, 101, 50, 164048, 'SC00618', 'SAS6C18', 1, '12345678909', 3550308, 3304557, 1,
     DATEADD(day, 2, GETDATE()), DATEADD(day, 3, GETDATE()), NULL, GETDATE(), 1, NULL, 56000,
     56000, 1, 3, NULL);
INSERT INTO viagprod (cdViag, cdProd, vlProdCarga) VALUES
    (616, 1, 120000), (617, 3, 84000), (618, 2, 56000);

INSERT INTO PontosApoioViagem (cdViag, cdApoio, dtIncl, CdOp, cdRota, vlDist, vlSeq) VALUES
    (616, 1, GETDATE(), 1, 1, 0, 1), (616, 3, GETDATE(), 1, 1, 35, 2),
    (616, 10, GETDATE(), 1, 1, 420, 3);

INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('TPDOCUMENTO', 1, 'NOTA FISCAL'), ('TPDOCUMENTO', 2, 'CONHECIMENTO DE TRANSPORTE');

INSERT INTO DocsCliente (cdDoc, cdCli, nrDoc, flTpDoc, cdpfj, dsNome, dsRua, nrRua, dsComplRua,
    dsBairro, nrCEP, cdCid, nrFone1, nrFone2, vlLat, vlLong, vlRaio, flSituacao, dtPrevista,
    dtPrevistaSaida, dtRealizada, qtPecas, qtVolumes, vlDoc, flTpOper) VALUES
    (1, 101, 'NF-100231', 1, NULL, 'MERCADO BOM PREÇO', 'RUA DO OUVIDOR', '45', 'LOJA 2',
     'CENTRO', '20040030', 3304557, '2132221100', NULL, -22.9035, -43.1780, 300, 1,
     DATEADD(day, 1, GETDATE()), DATEADD(hour, 30, GETDATE()), GETDATE(), 120, 12, 18000, 3),
    (2, 101, 'NF-100232', 1, 2, 'MARIA APARECIDA SOUZA', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, 300, 2, DATEADD(day, 1, GETDATE()), DATEADD(hour, 30, GETDATE()),
     NULL, 40, 4, 7500, 3),
    (3, 101, 'NF-100233', 1, NULL, 'ATACADO SERRA VERDE', 'AVENIDA BRASIL', '9000', NULL,
     'PENHA', '21012350', 3304557, '2125550101', '21988776655', -22.8420, -43.2790, 500, 3,
     DATEADD(day, 2, GETDATE()), DATEADD(hour, 54, GETDATE()), NULL, 300, 30, 42000, 3),
    (4, 101, 'CT-5501', 2, NULL, 'CENTRO DE DISTRIBUIÇÃO BOA MESA', 'RODOVIA PRESIDENTE DUTRA',
     'KM 200', NULL, 'DISTRITO INDUSTRIAL', '07034000', 3518800, '1124440000', NULL, NULL, NULL,
     300, 4, DATEADD(day, 1, GETDATE()), DATEADD(hour, 26, GETDATE()), NULL, 80, 8, 12000, 2),
    (5, 101, 'NF-100240', 1, NULL, 'SUPERMERCADO CARIOCA', 'RUA VOLUNTÁRIOS DA PÁTRIA', '190',
     NULL, 'BOTAFOGO', '22270010', 3304557, '2125371000', NULL, -22.9510, -43.1860, 300, 4,
     DATEADD(hour, 10, GETDATE()), DATEADD(hour, 12, GETDATE()), NULL, 60, 6, 9800, 3),
    (6, 101, 'NF-100241', 1, NULL, 'EMPÓRIO DA SERRA', 'RUA DO IMPERADOR', '300', NULL,
     'CENTRO', '25620000', 3304557, '2422420000', NULL, -22.5050, -43.1780, 300, 3,
     DATEADD(hour, 14, GETDATE()), DATEADD(hour, 15, GETDATE()), NULL, 20, 2, 3100, 3),
    (7, 101, 'NF-100250', 1, NULL, 'LOJA CENTRAL RIO', 'AVENIDA RIO BRANCO', '100', NULL,
     'CENTRO', '20090003', 3304557, '2122001000', NULL, -22.9020, -43.1770, 300, 4,
     DATEADD(day, 2, GETDATE()), DATEADD(hour, 50, GETDATE()), NULL, 50, 5, 28000, 3);
INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao, dtAlter) VALUES
    (1, 616, 1, GETDATE()), (2, 616, 2, NULL), (3, 616, 3, NULL), (4, 616, 4, NULL),
    (5, 617, 4, NULL), (6, 617, 3, NULL), (7, 618, 4, NULL);
-- each document's order within its trip
UPDATE DocsCliente SET nrSeq = CASE cdDoc WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 3 WHEN 4 THEN 4
    WHEN 5 THEN 1 WHEN 6 THEN 2 WHEN 7 THEN 1 END WHERE cdDoc BETWEEN 1 AND 7;

SET IDENTITY_INSERT AlvoEmbarcado ON;
INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, cdDoc, NRSEQ, flSituacao, cdOp, dtIncl)
VALUES
    (1, 616, 1, NULL, 1, 1, 1, GETDATE()), (2, 616, 3, NULL, 2, 2, 1, GETDATE()),
    (3, 616, NULL, 3, 3, 3, 1, GETDATE()),
    (4, 617, 1, NULL, 1, 0, 1, DATEADD(hour, -6, GETDATE())),
    (5, 617, 4, NULL, 2, 4, 1, DATEADD(hour, -6, GETDATE())),
    (6, 617, NULL, 5, 3, 5, 1, DATEADD(hour, -6, GETDATE()));
SET IDENTITY_INSERT AlvoEmbarcado OFF;
