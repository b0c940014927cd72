-- The shippers of a customer (the customer register keeps them) and the shippers a contingency
-- rule is restricted to, with the history of their links.
CREATE TABLE EMBARCACLI (
    CDCLI INT NOT NULL,
    CDEMBARCADOR INT NOT NULL,
    DSSIGLA VARCHAR(40) NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL,
    CDOP INT NULL,
    FLINTEGRACAO SMALLINT NULL,
    VLFREETIME INT NULL,
    NRPROPCOMERCIAL INT NULL,
    VLPROPCOMERCIAL MONEY NULL,
    PRIMARY KEY (CDCLI, CDEMBARCADOR)
);
CREATE INDEX IX_EMBARCACLI_EMBARCADOR ON EMBARCACLI (CDEMBARCADOR);

CREATE TABLE GerRiscoCliEmb (
    cdGerRiscoCli INT NOT NULL,
    cdEmbarcador INT NOT NULL
);
CREATE INDEX IX_GERRISCOCLIEMB_REGRA ON GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador);
CREATE INDEX IX_GERRISCOCLIEMB_EMBARCADOR ON GerRiscoCliEmb (cdEmbarcador);

-- One row per link action on a rule's shippers: rule, shipper, operator, server time and the
-- action ("Inser??o", "Exclusão" from the rule window, "Desvinc." from the customer's shippers).
CREATE TABLE GerRiscoCliEmbHist (
    cdGerRiscoCli INT NOT NULL,
    cdEmbarcador INT NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NOT NULL,
    dsAcao VARCHAR(30) NOT NULL
);
CREATE INDEX IX_GERRISCOCLIEMBHIST_REGRA ON GerRiscoCliEmbHist (cdGerRiscoCli, dtIncl);

-- Risk areas: default areas of the firm (flPadrao 1), general ones (no customer) and those of
-- one customer; active with flSituacao 1. The shippers of an area narrow where it is offered.
CREATE TABLE AreaRisco (
    cdAreaRisco INT NOT NULL PRIMARY KEY,
    dsNomeAreaRisco VARCHAR(100) NULL,
    flPadrao SMALLINT NULL,
    flSituacao SMALLINT NULL,
    cdCli INT NULL
);
CREATE TABLE AreaRiscoEmbarcador (
    cdAreaRisco INT NOT NULL,
    cdEmbarcador INT NOT NULL,
    PRIMARY KEY (cdAreaRisco, cdEmbarcador)
);
CREATE INDEX IX_AREARISCOEMBARCADOR_EMBARCADOR ON AreaRiscoEmbarcador (cdEmbarcador);

-- The risk areas of a rule: one row per customer, rule and area.
CREATE TABLE GerRiscoCliAreaRisco (
    cdCli INT NOT NULL,
    cdGerRiscoCli INT NOT NULL,
    cdAreaRisco INT NOT NULL,
    dtIncl DATETIME NULL,
    cdOpIncl INT NULL,
    PRIMARY KEY (cdCli, cdGerRiscoCli, cdAreaRisco)
);

-- Every link and unlink of an area to a rule: the dialog's save writes "Vinculação" and
-- "Desvinculação", the pruning by the rule's shippers "Desvinc. por embarcador".
CREATE TABLE GerRiscoCliAreaRiscoHist (
    cdGerRiscoCliAreaRiscoHist INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdGerRiscoCli INT NOT NULL,
    cdAreaRisco INT NOT NULL,
    dsAcao VARCHAR(30) NOT NULL,
    cdOpIncl INT NULL,
    dtIncl DATETIME NOT NULL
);
CREATE INDEX IX_GERRISCOCLIAREARISCOHIST_REGRA ON GerRiscoCliAreaRiscoHist (cdCli, cdGerRiscoCli,
    dtIncl);
