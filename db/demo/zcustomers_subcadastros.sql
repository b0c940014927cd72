-- The demo customers' small lists: a cooperated person, a vehicle, a fleet manager and contacts
-- of ALIMENTOS BOA MESA, and an alert rule of DISTRIBUIDORA HORIZONTE with its links.
INSERT INTO cooperado (CdCli, CdCooperado, dtIncl, dtAlter, CdOp) VALUES
    (101, 2, GETDATE(), GETDATE(), 1);
INSERT INTO VEICULOCLIENTE (CdCli, cdVeic, flSituacao, dtAlter, dtIncl, CdOp, flTpOper,
    CdCooperado, flNaoVisualizaSite) VALUES
    (101, 1, 1, GETDATE(), GETDATE(), 1, 1, 2, 0);
INSERT INTO GestorFrota (cdGestor, CdCli, cdTipoCar, dsEmail, dtIncl, dtAlter, CdOp) VALUES
    (1, 101, 1, 'frota.bau@boamesa-demo.invalid', GETDATE(), GETDATE(), 1),
    (2, 101, 4, 'frota.frio@boamesa-demo.invalid', GETDATE(), GETDATE(), 1);
INSERT INTO CONTATOCLIENTE (cdcli, cdcontcli, dscontcli, dssetor, fltipocontato, nrddd, nrfone1,
    nrfone2, dsemail, dtincl, dtalter, CdOp) VALUES
    (101, 1, 'PAULO ROBERTO LIMA', 'LOGÍSTICA', 2, 11, '33221100', NULL,
     'logistica@boamesa-demo.invalid', GETDATE(), GETDATE(), 1),
    (101, 2, 'FERNANDA COSTA', 'FINANCEIRO', 4, 11, '33221101', '33221102',
     'financeiro@boamesa-demo.invalid', GETDATE(), GETDATE(), 1);
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGESTOR', 2), ('CDCONTCLI', 2);

INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf, dtIncl, dtAlter, CdOpIncl, CdOpAlter) VALUES
    (102, 8, GETDATE(), GETDATE(), 1, 1);
INSERT INTO CliNConfAnulaAlerta (cdCliGeraNConfAlerta, cdtpnconf, dtIncl, dtAlter, cdOpIncl,
    cdOpAlter)
SELECT cdCliGeraNConfAlerta, 10, GETDATE(), GETDATE(), 1, 1 FROM CliGeraNConfAlerta
WHERE cdCli = 102 AND cdTpNConf = 8;
INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta, dtIncl, dtAlter,
    CdOpIncl, CdOpAlter)
SELECT cdCliGeraNConfAlerta, 2, GETDATE(), GETDATE(), 1, 1 FROM CliGeraNConfAlerta
WHERE cdCli = 102 AND cdTpNConf = 8;
