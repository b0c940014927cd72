-- Non-conformities on the demo trips: the class names and types, the operating company with
-- its internal teams, every customer's notice settings (104 mails only at the end of the
-- trip), trip 501 (São Paulo to Rio de Janeiro, carrier 50, two products) and 502, an open alert
-- and a non-conformity on monitoring 1001, and an unread message on 1002. Every address is a
-- reserved ".invalid" one.

INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('NCONFCLASSE', 1, 'DESVIO DE ROTA'), ('NCONFCLASSE', 2, 'PARADA'),
    ('NCONFCLASSE', 3, 'VIOLAÇÃO DE SENSOR'), ('NCONFCLASSE', 101, 'PROCEDIMENTO'),
    ('NCONFCLASSE', 102, 'QUALIDADE'), ('NCONFCLASSE', 103, 'DOCUMENTAÇÃO'),
    ('NCONFCLASSE', 104, 'SEGURANÇA'), ('NCONFCLASSE', 105, 'RASTREAMENTO'),
    ('NCONFCLASSE', 108, 'GRS'), ('NCONFCLASSE', 109, 'Eventos GP'),
    ('NCONFCLASSE', 110, 'Eventos GP Filial');

INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flEnvioImediato,
    flPermiteEncerrarViagem, flPermiteDistancia, flPermiteTempo) VALUES
    (1, 'DESVIO DE ROTA', 1, NULL, 0, 1, 0), (2, 'PARADA NÃO AUTORIZADA', 2, NULL, 1, 0, 1),
    (3, 'PORTA DO BAÚ ABERTA', 3, NULL, 0, 0, 0), (10, 'ATRASO NA ENTREGA', 102, NULL, 0, 0, 0),
    (11, 'CARGA AVARIADA', 104, '1', 0, 0, 0), (12, 'FALHA DE COMUNICAÇÃO', 105, NULL, 0, 0, 0),
    (13, 'FALHA DE PROCEDIMENTO DA GRS', 108, NULL, 0, 0, 0);

INSERT INTO Operacao (cdOperacao, DSNomeEmp, DSEmailRemetente, DSFone, DSSite,
    DSTpNConfsInternas, DSTpNConfIntRastr, DSTpNconfIntGRS, DSTpNConfIntFilial, DSTpNConfIntLider,
    DSEmailNConfRastr, DSEmailNConfGRS, DSEmailNConfFilial) VALUES
    (1, 'KDV GERENCIAMENTO DE RISCO', 'nao-conformidade@kdv-demo.invalid', '(11) 4000-0000',
     'http://www.kdv-demo.invalid', '105;108;109;110', '105', '108', '110', '109',
     'rastreamento@kdv-demo.invalid', 'grs@kdv-demo.invalid', 'filial@kdv-demo.invalid');

UPDATE Cliente SET cdOperacao = 1, FLNAOENVIASUPER = 0, flEnviaNConfViag = '1',
    dsEmailNConf = 'qualidade@cliente-demo.invalid';
UPDATE Cliente SET flEnviaNConfViag = '2' WHERE cdCli = 104;

UPDATE VIAGEM SET cdCli = 101, cdTransp = 50, cdMot1 = 10, cdCidOrig = 3550308,
    cdCidDest = 3304557, nrControleCarga = 'CC-0501', nrDDDCel = '11', nrFoneCel = '98765-4321',
    nrPlacaCarreta = 'KDV9Z01' WHERE cdViag = 501;
UPDATE VIAGEM SET cdCli = 102, cdTransp = 50, cdMot1 = 10, cdCidOrig = 3106200,
    cdCidDest = 3550308 WHERE cdViag = 502;
UPDATE VEICULO SET nrFrota = 'F-0101' WHERE cdVeic = 101;
UPDATE VEICULO SET nrFrota = 'F-0102' WHERE cdVeic = 102;

INSERT INTO TranspCli (cdcli, cdtransp, DsEmailNConf) VALUES
    (101, 50, 'operacao@rodovale-demo.invalid'), (102, 50, 'operacao@rodovale-demo.invalid');
INSERT INTO viagprod (cdViag, cdProd, dsprod) VALUES
    (501, 1, 'ALIMENTOS REFRIGERADOS'), (501, 2, 'BEBIDAS');

SET IDENTITY_INSERT NConf ON;
INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, cdmot, dtnconf, mmNConf, flSituacao) VALUES
    (1, 1, 1, 10, DATEADD(HOUR, -2, GETDATE()), 'Veículo fora da rota prevista por 12 km.', 0),
    (2, 10, 1, 10, DATEADD(HOUR, -1, GETDATE()), 'Entrega prevista para as 14h não realizada.',
     0);
SET IDENTITY_INSERT NConf OFF;
INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES
    (1001, 501, 1, 0), (1001, 501, 2, 0);
INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb, dtLeitura) VALUES
    (1002, 1, DATEADD(MINUTE, -20, GETDATE()), NULL);
