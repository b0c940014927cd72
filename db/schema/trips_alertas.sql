-- The alerts of a monitoring: what the alert window lists and writes, the log of actions taken
-- on an alert, the action types, the customers' rules that make an alert type require a
-- non-conformity (or a justification for raising none), and the monitoring's alert level.

-- An alert's change and inclusion, close and expiry (reschedule) times and operators, its
-- priority (copied from its type when raised), deletion, the non-conformity that cleared it
-- (cdNConfAlerta) or the justification for raising none (cdJustificaNConfAlerta).
ALTER TABLE NConf ADD CdOp INT NULL;
ALTER TABLE NConf ADD dtIncl DATETIME NULL;
ALTER TABLE NConf ADD dtAlter DATETIME NULL;
ALTER TABLE NConf ADD dtBaixa DATETIME NULL;
ALTER TABLE NConf ADD dtExpir DATETIME NULL;
ALTER TABLE NConf ADD vlPrioridade INT NULL;
ALTER TABLE NConf ADD vlQtdeMsg INT NULL;
ALTER TABLE NConf ADD dtExclusao DATETIME NULL;
ALTER TABLE NConf ADD cdOpExclusao INT NULL;
ALTER TABLE NConf ADD cdJustificaNConfAlerta INT NULL;
ALTER TABLE NConf ADD cdNConfAlerta INT NULL;
CREATE INDEX IX_NCONF_TIPO ON NConf (cdTpNConf);

-- The link's copy of the alert's type, its inclusion and the operator who made it.
ALTER TABLE MonitNConf ADD cdTpNConf INT NULL;
ALTER TABLE MonitNConf ADD dtIncl DATETIME NULL;
ALTER TABLE MonitNConf ADD CdOp INT NULL;

-- The priority an alert of the type gets.
ALTER TABLE TipoNConf ADD vlPrioridade INT NULL;

-- 1: the customer's alerts are handled for every trip of the monitoring at once.
ALTER TABLE Cliente ADD flAlertaPosAtraso INT NULL;

-- The highest priority among the monitoring's pending alerts (0: none).
ALTER TABLE MONITORACAO ADD vlNivelAlerta INT NULL;

-- An action taken on an alert, keyed by the alert and the action's date and time.
CREATE TABLE NConfAcao (
    cdNConf INT NOT NULL,
    dtAcao DATETIME NOT NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    dtAlter DATETIME NULL,
    dsAcao VARCHAR(MAX) NULL,
    cdTpAcao INT NULL,
    PRIMARY KEY (cdNConf, dtAcao)
);

-- Kinds of action, with the text an action of the kind starts with.
CREATE TABLE tipoacao (
    cdtpacao INT NOT NULL PRIMARY KEY,
    dstpacao VARCHAR(60) NULL,
    dstextopadrao VARCHAR(1000) NULL
);

-- Operators of each service post (CDPAS 1: the monitoring centre).
CREATE TABLE OPPAS (
    CDOP INT NOT NULL,
    CDPAS INT NOT NULL,
    PRIMARY KEY (CDOP, CDPAS)
);

-- Alert types for which the customer requires a non-conformity.
CREATE TABLE CliGeraNConfAlerta (
    cdCliGeraNConfAlerta INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdTpNConf INT NOT NULL
);
CREATE UNIQUE INDEX IX_CLIGERANCONFALERTA ON CliGeraNConfAlerta (cdCli, cdTpNConf);

-- Per rule, the non-conformity types that clear the alert.
CREATE TABLE CliNConfAnulaAlerta (
    cdCliNConfAnulaAlerta INT IDENTITY(1,1) PRIMARY KEY,
    cdCliGeraNConfAlerta INT NOT NULL,
    cdtpnconf INT NOT NULL,
    dtAlter DATETIME NULL,
    dtIncl DATETIME NULL,
    cdOpIncl INT NULL,
    cdOpAlter INT NULL
);
CREATE UNIQUE INDEX IX_CLINCONFANULAALERTA ON CliNConfAnulaAlerta (cdCliGeraNConfAlerta, cdtpnconf);

-- Reasons an operator may give for raising no non-conformity.
CREATE TABLE JustificaNConfAlerta (
    cdJustificaNConfAlerta INT NOT NULL PRIMARY KEY,
    dsJustificaNConfAlerta VARCHAR(100) NULL
);

-- Per rule, the reasons offered.
CREATE TABLE CliGeraNConfAlertaJust (
    cdCliGeraNConfAlertaJust INT IDENTITY(1,1) PRIMARY KEY,
    cdCliGeraNConfAlerta INT NOT NULL,
    cdJustificaNConfAlerta INT NOT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOpIncl INT NULL,
    CdOpAlter INT NULL
);
CREATE UNIQUE INDEX IX_CLIGERANCONFALERTAJUST ON CliGeraNConfAlertaJust (cdCliGeraNConfAlerta,
    cdJustificaNConfAlerta);
