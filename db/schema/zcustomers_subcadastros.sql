-- The customer's small lists kept by the customer sub-register windows: cooperated persons,
-- vehicles, fleet managers and contacts of a customer, and the audit columns of the customer's
-- non-conformity rules. Named to run after the scripts that create the person, vehicle and
-- non-conformity tables.

-- Persons or firms responsible for, or cooperated with, a customer.
CREATE TABLE cooperado (
    CdCli INT NOT NULL,
    CdCooperado INT NOT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOp INT NULL,
    PRIMARY KEY (CdCli, CdCooperado)
);

-- Vehicles of a customer. flTpOper: 1 transfer, 2 pick-up, 3 delivery, 4 pick-up/delivery.
CREATE TABLE VEICULOCLIENTE (
    CdCli INT NOT NULL,
    cdVeic INT NOT NULL,
    flSituacao SMALLINT NULL DEFAULT 1,
    dtAlter DATETIME NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    flTpOper SMALLINT NULL,
    CdCooperado INT NULL,
    flNaoVisualizaSite SMALLINT NULL,
    PRIMARY KEY (CdCli, cdVeic)
);

-- Fleet managers' addresses per body type.
CREATE TABLE GestorFrota (
    cdGestor INT NOT NULL PRIMARY KEY,
    CdCli INT NOT NULL,
    cdTipoCar INT NULL,
    dsEmail VARCHAR(254) NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOp INT NULL
);

-- Contact persons of a customer. fltipocontato: 1 commercial, 2 operational, 3 administrative,
-- 4 financial.
CREATE TABLE CONTATOCLIENTE (
    cdcli INT NOT NULL,
    cdcontcli INT NOT NULL,
    dscontcli VARCHAR(50) NULL,
    dssetor VARCHAR(40) NULL,
    fltipocontato SMALLINT NULL,
    nrddd SMALLINT NULL,
    nrfone1 VARCHAR(12) NULL,
    nrfone2 VARCHAR(12) NULL,
    dsemail VARCHAR(50) NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL,
    CdOp INT NULL,
    PRIMARY KEY (cdcli, cdcontcli)
);

-- Who changed the non-conformity rules of a customer, and when.
ALTER TABLE CliTipoNConf ADD dtAlter DATETIME NULL;
ALTER TABLE CliTipoNConf ADD dtIncl DATETIME NULL;
ALTER TABLE CliTipoNConf ADD CdOp INT NULL;
ALTER TABLE CliGeraNConfAlerta ADD dtIncl DATETIME NULL;
ALTER TABLE CliGeraNConfAlerta ADD dtAlter DATETIME NULL;
ALTER TABLE CliGeraNConfAlerta ADD CdOpIncl INT NULL;
ALTER TABLE CliGeraNConfAlerta ADD CdOpAlter INT NULL;
