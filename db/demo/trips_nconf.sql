-- Non-conformities on monitoring 2001 (trips 602 and 606 of customer 101, open them from the
-- route viewer's "Não Conformidades"): one of each of four classes, the quality one already
-- billed to the customer, and a damaged-cargo one raised after the open-door alert 105, which
-- the customer's rule clears with it (closing alert 105 finds and links it). The demonstration
-- group may not close a route-deviation alert (type 1) without an action, nor reschedule a
-- trip-not-started alert (type 8). Default descriptions for two types.

UPDATE TipoNConf SET dsPadrao = 'ENTREGA REALIZADA FORA DA JANELA COMBINADA COM O CLIENTE.'
WHERE cdTpNConf = 10;
UPDATE TipoNConf SET dsPadrao = 'CARGA ENTREGUE COM AVARIAS.' WHERE cdTpNConf = 11;
UPDATE TipoNConf SET vlPrioridade = 3 WHERE cdTpNConf IN (10, 11, 12, 13);

SET IDENTITY_INSERT NConf ON;
INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, CdOp, cdmot, dtnconf, dtIncl, dtAlter, mmNConf,
    flSituacao, vlPrioridade) VALUES
    (201, 10, 1, NULL, 1, DATEADD(DAY, -3, GETDATE()), DATEADD(DAY, -3, GETDATE()),
     DATEADD(DAY, -3, GETDATE()), 'ENTREGA REALIZADA 3 HORAS APÓS A JANELA COMBINADA.', 1, 3),
    (202, 11, 1, NULL, 1, DATEADD(MINUTE, -20, GETDATE()), DATEADD(MINUTE, -20, GETDATE()),
     DATEADD(MINUTE, -20, GETDATE()), 'CARGA AVARIADA APÓS A ABERTURA DA PORTA DO BAÚ.', 0, 3),
    (203, 12, 1, NULL, 1, DATEADD(DAY, -1, GETDATE()), DATEADD(DAY, -1, GETDATE()),
     DATEADD(DAY, -1, GETDATE()), 'VEÍCULO SEM COMUNICAÇÃO POR 2 HORAS.', 0, 3),
    (204, 13, 1, 1, 1, DATEADD(HOUR, -5, GETDATE()), DATEADD(HOUR, -5, GETDATE()),
     DATEADD(HOUR, -5, GETDATE()), 'PROCEDIMENTO DE CONTATO NÃO SEGUIDO PELA GRS.', 0, 3);
SET IDENTITY_INSERT NConf OFF;
INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, cdTpNConf, dtIncl, CdOp, flSituacao, DTULTPOS)
VALUES
    (2001, 606, 201, 10, DATEADD(DAY, -3, GETDATE()), 1, 0, DATEADD(DAY, -3, GETDATE())),
    (2001, 606, 202, 11, DATEADD(MINUTE, -20, GETDATE()), 1, 0, DATEADD(MINUTE, -20, GETDATE())),
    (2001, 606, 203, 12, DATEADD(DAY, -1, GETDATE()), 1, 0, DATEADD(DAY, -1, GETDATE())),
    (2001, 602, 204, 13, DATEADD(HOUR, -5, GETDATE()), 1, 0, DATEADD(HOUR, -5, GETDATE()));

INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM, DTINCL) VALUES
    (101, DATEADD(DAY, -30, GETDATE()), DATEADD(DAY, -1, GETDATE()), GETDATE());
INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, cdNConf)
SELECT MAX(CDFATURACLI), 5, 201 FROM FATFATURACLI WHERE CDCLI = 101;

INSERT INTO NConfPermiteBaixar (cdGrupoUsuario, cdtpnconf)
SELECT cdgrupo, 1 FROM grupousuario WHERE dsNomeGrupo = 'DEMONSTRAÇÃO';
INSERT INTO nConfPermiteReagendar (cdGrupoUsuario, cdtpnconf)
SELECT cdgrupo, 8 FROM grupousuario WHERE dsNomeGrupo = 'DEMONSTRAÇÃO';
