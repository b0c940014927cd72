-- Tracking technologies of a customer's rules: the tracking companies serving a customer, the
-- command groups of tracking companies with the commands each group requires loaded ("P") or
-- forbids ("N") in the on-board unit, the groups linked to a rule, and the alert types linked to
-- a rule (or to the customer as a whole) by trip-authorization state.

-- The tracking companies serving a customer (cdEmpRastrea: the company's CADASTROPFJ code).
CREATE TABLE CliEmpRastr (
    cdCli INT NOT NULL,
    cdEmpRastrea INT NOT NULL,
    PRIMARY KEY (cdCli, cdEmpRastrea)
);

-- A command group of tracking companies.
CREATE TABLE GrupoCmdEmpRastr (
    cdGrupoCmdEmpRastr INT NOT NULL PRIMARY KEY,
    dsNomeGrCmdEmpRastr VARCHAR(100) NOT NULL,
    flAtivo SMALLINT NOT NULL DEFAULT 1
);

-- The commands configured in a group, by sequence: a company's command (CMD) that must be loaded
-- in the unit ("P") or must not ("N").
CREATE TABLE CfgGrupoCmdEmpRastr (
    cdGrupoCmdEmpRastr INT NOT NULL,
    cdSeqCmd INT NOT NULL,
    cdEmpRastrea INT NOT NULL,
    cdComando INT NOT NULL,
    flTpGrupoConfigurado VARCHAR(1) NOT NULL,
    PRIMARY KEY (cdGrupoCmdEmpRastr, cdSeqCmd)
);

-- The command groups linked to a customer's rule; FLEXIGEMACROEMBVIAG 1: the trip requires the
-- group's on-board macros.
CREATE TABLE GERRISCOCLIEMPRAST (
    CDCLI INT NOT NULL,
    CDGRUPOCMDEMPRASTR INT NOT NULL,
    CDGERRISCOCLI INT NOT NULL,
    FLEXIGEMACROEMBVIAG SMALLINT NOT NULL DEFAULT 0,
    CDOP INT NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL,
    PRIMARY KEY (CDGERRISCOCLI, CDGRUPOCMDEMPRASTR)
);

-- Alert types linked by trip-authorization state (flViagIniciada 1: started, 0: not started):
-- one row per rule, type and state; cdGerRiscoCli NULL holds the customer's own links.
CREATE TABLE AlertaViolacaoCli (
    cdAlertaViolacaoCli INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdGerRiscoCli INT NULL,
    cdTpNConf INT NOT NULL,
    flViagIniciada SMALLINT NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL
);
CREATE INDEX IX_ALERTAVIOLACAOCLI_CLI ON AlertaViolacaoCli (cdCli, cdGerRiscoCli);
