-- Monitorings and their notes, trips, the command queue and the messages received from the
-- units. Vehicles and their accessories are in registers.sql; the trips' risk-management rules
-- in zcontingency.sql.

CREATE TABLE MONITORACAO (
    cdMonit INT NOT NULL PRIMARY KEY,
    cdViag INT NULL,
    cdEmpRastrea INT NULL,
    cdEndRastr VARCHAR(30) NULL,
    nrPlacaVeic VARCHAR(10) NULL,
    flSituacao INT NULL,
    FLBLOQUEADO INT NULL,
    dtBloqueio DATETIME NULL,
    flProibeDesEngate INT NULL,
    flTravaBau INT NULL,
    flSireneLed INT NULL,
    dtSireneLed DATETIME NULL,
    flAlerta INT NULL,
    dtRodarIni DATETIME NULL,
    dtRodarFim DATETIME NULL
);

CREATE TABLE MONITCHECKPOINT (
    cdCheckPoint INT IDENTITY(1,1) PRIMARY KEY,
    cdMonit INT NOT NULL,
    CdOp INT NULL,
    cdPonto INT NULL,
    CdCid INT NULL,
    dtCheckPoint DATETIME NULL,
    dsDesc VARCHAR(8000) NULL,
    flOrigem INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);

CREATE TABLE MONITHIST (
    CDMONITHIST INT IDENTITY(1,1) PRIMARY KEY,
    CDMONIT INT NOT NULL,
    DTHIST DATETIME NULL,
    FLTIPOHIST INT NULL,
    DSHIST VARCHAR(8000) NULL,
    CDVIAG INT NULL,
    DTALTER DATETIME NULL,
    DTINCL DATETIME NULL,
    CDOP INT NULL
);

CREATE TABLE MonitEvento (
    cdMonitEvento INT IDENTITY(1,1) PRIMARY KEY,
    cdMonit INT NOT NULL,
    cdEvento INT NOT NULL,
    cdViag INT NULL,
    cdNConf INT NULL,
    cdMsg INT NULL,
    dtEvt DATETIME NULL,
    dtPos DATETIME NULL,
    dsDados VARCHAR(150) NULL,
    cdop INT NOT NULL,
    cdtpalvo INT NULL,
    cdalvo INT NULL,
    cdMot1 INT NULL,
    cdMot2 INT NULL
);

CREATE TABLE VIAGEM (
    cdViag INT NOT NULL PRIMARY KEY,
    cdGerRiscoCli INT NULL,
    cdMonitViag INT NULL,
    flSituacao INT NULL,
    dtIni DATETIME NULL,
    dtFim DATETIME NULL,
    dtPrevIni DATETIME NULL,
    flViagemLogistica INT NULL
);

CREATE TABLE ViagMonit (
    cdMonit INT NOT NULL,
    cdViag INT NOT NULL,
    PRIMARY KEY (cdMonit, cdViag)
);

CREATE TABLE InstrucaoRast (
    cdInstrucaoRast INT IDENTITY(1,1) PRIMARY KEY,
    cdveic INT NOT NULL,
    cdOperacao INT NOT NULL,
    dtIni DATETIME NULL,
    dtFim DATETIME NULL
);

CREATE TABLE CMD (
    CDCOMANDO INT NOT NULL PRIMARY KEY,
    DSCMD VARCHAR(100) NULL
);

-- The commands a rule forbids outside its running window: one row per rule and command.
CREATE TABLE CMDREGRANPERMHORARIO (
    cdCMDRegraNPermHorario INT IDENTITY(1,1) PRIMARY KEY,
    CDCOMANDO INT NOT NULL,
    CDGERRISCOCLI INT NOT NULL,
    CDOP INT NULL,
    DTINCL DATETIME NULL
);
CREATE UNIQUE INDEX UQ_CMDREGRANPERMHORARIO ON CMDREGRANPERMHORARIO (CDGERRISCOCLI, CDCOMANDO);

CREATE TABLE CMDVEIC (
    cdCmdVeic INT IDENTITY(1,1) PRIMARY KEY,
    cdVeic INT NULL,
    CdOp INT NULL,
    flsituacao INT NULL,
    dsComando VARCHAR(500) NULL,
    dsComandoBin VARCHAR(2000) NULL,
    dtComando DATETIME NULL,
    dtEnvio DATETIME NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    flConfirma INT NULL,
    cdmonit INT NULL,
    cdviag INT NULL,
    idExterno INT NULL,
    nrPlacaVeic VARCHAR(10) NULL,
    cdEmpRastrea INT NULL,
    cdEndRastr VARCHAR(30) NULL,
    nrNivelOBC VARCHAR(20) NULL,
    cdComando INT NULL,
    flTipoCmd INT NULL,
    nrMacro VARCHAR(10) NULL,
    nrVersao INT NULL
);

CREATE TABLE Mensagens (
    cdMsg INT IDENTITY(1,1) PRIMARY KEY,
    cdMonit INT NOT NULL,
    cdmacro INT NULL,
    dtReceb DATETIME NULL
);
