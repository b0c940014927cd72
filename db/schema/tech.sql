-- Tracking-technology commands: the commands each tracking company offers and their parts, the
-- customer's events tied to a command, the tracking companies' kind of tracker number, the
-- customer's daily driving window, the monitoring's positions and movement as the moving-
-- vehicle check reads them, and the macros of each technology.

-- A command's kind (flTipo 1: composite), who may send it, whether a window shows its parts,
-- and the vehicle states it sets (NULL: leaves that state alone).
ALTER TABLE CMD ADD flTipo INT NULL;
ALTER TABLE CMD ADD flSupervisor INT NULL;
ALTER TABLE CMD ADD flVisualizaCMDComposto INT NULL;
ALTER TABLE CMD ADD flSitBloqueio INT NULL;
ALTER TABLE CMD ADD flSitBau INT NULL;
ALTER TABLE CMD ADD flSitDesengate INT NULL;
ALTER TABLE CMD ADD flSitSireneLed INT NULL;
ALTER TABLE CMD ADD flAlerta INT NULL;

-- A command as a tracking company offers it to units of one on-board level. Levels are texts:
-- Omnilink's commands carry the empty text, and units of no known level the text 'NULL'.
-- cdCmdEmpRastr is the company's own code of the command, as its web service names it.
CREATE TABLE CMDEMPRASTR (
    cdComando INT NOT NULL,
    cdEmpRastrea INT NOT NULL,
    nrNivelOBC VARCHAR(20) NULL,
    dsCmdBin VARCHAR(2000) NULL,
    flSuporteConf INT NULL,
    cdCmdEmpRastr VARCHAR(20) NULL
);
CREATE INDEX IX_CMDEMPRASTR_EMPRESA ON CMDEMPRASTR (cdEmpRastrea, cdComando);

-- The simple commands a composite command (cdCmd) is sent as, per company and level.
CREATE TABLE CMDCOMPOSTO (
    cdCmd INT NOT NULL,
    cdCmdSimples INT NOT NULL,
    cdEmpRastrea INT NOT NULL,
    nrNivelOBC VARCHAR(20) NULL
);
CREATE INDEX IX_CMDCOMPOSTO_CMD ON CMDCOMPOSTO (cdCmd, cdEmpRastrea);

-- The events a customer has recorded on the monitoring whenever a command is sent.
CREATE TABLE EventoComando (
    cdCli INT NOT NULL,
    cdComando INT NOT NULL,
    cdEvento INT NOT NULL,
    PRIMARY KEY (cdCli, cdComando, cdEvento)
);

-- flTpRastreador: 0 tracker numbers are whole numbers, 1 they are alphanumeric.
CREATE TABLE EmpRastreamento (
    CdEmpRastrea INT NOT NULL PRIMARY KEY,
    flTpRastreador INT NULL
);

-- Customers (the code is the customer's CADASTROPFJ code): the daily window of permitted
-- driving (times of day), and the situation the registers' choice lists read (1: active).
-- Billing: services not contracted blocked, express research not authorised, the customer
-- billed by hand, its contracts not exported to the ERP automatically ("Cliente manual"), and
-- its one-letter portfolio.
CREATE TABLE Cliente (
    cdCli INT NOT NULL PRIMARY KEY,
    dtRodarIniCli DATETIME NULL,
    dtRodarFimCli DATETIME NULL,
    flsituacao SMALLINT NULL,
    flExigeCodIntegraRota SMALLINT NULL,  -- 1: each route needs the customer's own code
    FLBLOQUEARSERVICOS SMALLINT NULL,
    FLNAOPERMITEPESQEXPRESSA SMALLINT NULL,
    FLFATCLIENTEMANUAL SMALLINT NULL,
    FLNAOEXPORTARERP SMALLINT NULL,
    DSCARTEIRACLIENTE CHAR(1) NULL
);

-- The positions a monitored unit reported.
CREATE TABLE monithistpos (
    cdMonitHistPos INT IDENTITY(1,1) PRIMARY KEY,
    cdMonit INT NOT NULL,
    dtPos DATETIME NULL,
    vlLat FLOAT NULL,
    vlLong FLOAT NULL,
    flIgnicao INT NULL,
    vlVelocidade FLOAT NULL,
    flTpPos INT NULL,
    dtReceb DATETIME NULL,
    dtIncl DATETIME NULL
);
CREATE INDEX IX_MONITHISTPOS_MONIT ON monithistpos (cdMonit, dtIncl);

-- The monitoring's customer, kind (flTipoMonit 1 is not watched for movement), its last two
-- positions with their times, speeds and position types, ignition, and the stored movement
-- flag ('M' moving, 'P' stopped).
ALTER TABLE MONITORACAO ADD cdCli INT NULL;
ALTER TABLE MONITORACAO ADD flTipoMonit INT NULL;
ALTER TABLE MONITORACAO ADD vlPosAntLat FLOAT NULL;
ALTER TABLE MONITORACAO ADD vlPosAntLong FLOAT NULL;
ALTER TABLE MONITORACAO ADD dtPosAnt DATETIME NULL;
ALTER TABLE MONITORACAO ADD vlUltPosLat FLOAT NULL;
ALTER TABLE MONITORACAO ADD vlUltPosLong FLOAT NULL;
ALTER TABLE MONITORACAO ADD dtUltPos DATETIME NULL;
ALTER TABLE MONITORACAO ADD flIgnicao INT NULL;
ALTER TABLE MONITORACAO ADD vlUltVelocTec FLOAT NULL;
ALTER TABLE MONITORACAO ADD vlVelocTecAnt FLOAT NULL;
ALTER TABLE MONITORACAO ADD flUltTpPos INT NULL;
ALTER TABLE MONITORACAO ADD flTpPosAnt INT NULL;
ALTER TABLE MONITORACAO ADD flVeicMov CHAR(1) NULL;
CREATE INDEX IX_MONITORACAO_RASTREADOR ON MONITORACAO (cdEmpRastrea, cdEndRastr);

-- The instruction's monitoring and trip, and whether it is in force (flsituacao 0).
ALTER TABLE InstrucaoRast ADD cdmonit INT NULL;
ALTER TABLE InstrucaoRast ADD cdviag INT NULL;
ALTER TABLE InstrucaoRast ADD flsituacao INT NULL;

CREATE INDEX IX_CMDVEIC_MONIT ON CMDVEIC (cdmonit, cdComando);
CREATE INDEX IX_MONITEVENTO_MONIT ON MonitEvento (cdMonit);

-- The commands a customer asked not to be sent to his vehicles, and those not permitted on his
-- logistics trips.
CREATE TABLE CliCMDNaoPerm (
    cdCli INT NOT NULL,
    cdCMD INT NOT NULL,
    PRIMARY KEY (cdCli, cdCMD)
);
CREATE TABLE CMDNaoPermitidosLogistica (
    cdCli INT NOT NULL,
    cdCMD INT NOT NULL,
    PRIMARY KEY (cdCli, cdCMD)
);

-- The trip's targets: '2' once they are associated and wait to be transmitted to the unit.
ALTER TABLE VIAGEM ADD FLALVOS CHAR(1) NULL;

-- The macros (predefined messages) of a tracking company: the number the unit understands, its
-- version, the mask that shows what it says and which values it carries, descriptive texts, and
-- for whom it is registered (an account at the company, a customer, 0 for every customer, or an
-- on-board level). The windows list kind 'E' only.
CREATE TABLE MacroCli (
    cdMacroCli INT NOT NULL PRIMARY KEY,
    CdEmpRastrea INT NOT NULL,
    nrContaEmpRastr VARCHAR(30) NULL,
    nrMacro INT NULL,
    nrVerMacro INT NULL,
    cdMacro INT NULL,
    dsMsgPadrao VARCHAR(100) NULL,
    dsMacroBin VARCHAR(500) NULL,
    dtAlter DATETIME NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    dsMacroCli VARCHAR(100) NULL,
    flTipoMacro CHAR(1) NULL,
    dsMascara VARCHAR(2000) NULL,
    cdCli INT NULL,
    nrNivelOBC VARCHAR(20) NULL
);
CREATE INDEX IX_MACROCLI_EMPRESA ON MacroCli (CdEmpRastrea, flTipoMacro);
