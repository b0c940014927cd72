-- The vehicle check-list of a customer: the accessory types it must test, the carriers counted
-- as its fleet, and the history of both and of the validity settings kept on CLIENTE.

-- flSugerido 1: offered as "must be tested" to a customer configured for the first time;
-- flSensorAtuador: 1 sensor, 2 actuator, 3 peripheral.
ALTER TABLE TipoAcessorio ADD flSugerido SMALLINT NULL;
ALTER TABLE TipoAcessorio ADD flSensorAtuador SMALLINT NULL;

CREATE TABLE ClienteTipoAcessorio (
    cdCli INT NOT NULL,
    cdTpAcess INT NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    PRIMARY KEY (cdCli, cdTpAcess)
);

-- cdTpAcess 0: a row about the validity settings.
CREATE TABLE HistClienteTipoAcessorio (
    cdHistClienteTipoAcessorio INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    cdTpAcess INT NOT NULL,
    dsAcao VARCHAR(200) NULL,
    cdOp INT NULL,
    dtAcao DATETIME NULL
);
CREATE INDEX IX_HISTCLIENTETIPOACESSORIO_CLI ON HistClienteTipoAcessorio (cdCli);

CREATE TABLE transpCLiChecklist (
    cdCli INT NOT NULL,
    cdtransp INT NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    PRIMARY KEY (cdCli, cdtransp)
);

-- cdOp and dtIncl are those of the fleet row that was removed.
CREATE TABLE HistTranspCliChecklist (
    cdHistTranspCliChecklist INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    cdTransp INT NOT NULL,
    dsAcao VARCHAR(200) NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    cdOpAlter INT NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_HISTTRANSPCLICHECKLIST_CLI ON HistTranspCliChecklist (cdCli);
