-- Research links between customers (a professional researched for CDCLI is linked to CDVINC as
-- well) with their log, the history of the customers' DDRs per shipper, and the standard terms of
-- the screens with each customer's own wording and its history.

CREATE TABLE CLIVINCULOPESQUISA (
    CDCLI INT NOT NULL,
    CDVINC INT NOT NULL,
    PRIMARY KEY (CDCLI, CDVINC)
);

-- FLOPERACAO "I" an insertion, "E" a removal.
CREATE TABLE CLIVINCULOPESQUISALOG (
    CDCLIVINCULOPESQUISALOG INT IDENTITY(1,1) PRIMARY KEY,
    CDCLI INT NOT NULL,
    CDVINC INT NOT NULL,
    DTINCL DATETIME NOT NULL,
    FLOPERACAO CHAR(1) NOT NULL,
    CDOP INT NULL
);
CREATE INDEX IX_CLIVINCULOPESQUISALOG_CLI ON CLIVINCULOPESQUISALOG (CDCLI);

-- flOperacao "I" inserted, "A" changed, "E" deleted.
CREATE TABLE HistCliEmbarcadorDDR (
    cdHistCliEmbarcadorDDR INT IDENTITY(1,1) PRIMARY KEY,
    cdCliEmbarcadorDDR INT NULL,
    cdCli INT NOT NULL,
    cdEmbarcadorAnt INT NULL,
    cdEmbarcadorNovo INT NULL,
    cdSegAnt INT NULL,
    cdSegNovo INT NULL,
    dsDDRAnt VARCHAR(40) NULL,
    dsDDRNovo VARCHAR(40) NULL,
    dtValidadeDDRAnt DATETIME NULL,
    dtValidadeDDRNovo DATETIME NULL,
    flOperacao CHAR(1) NOT NULL,
    dtAcao DATETIME NOT NULL,
    cdOp INT NULL
);
CREATE INDEX IX_HISTCLIEMBARCADORDDR_CLI ON HistCliEmbarcadorDDR (cdCli);

-- The standard terms, by screen.
CREATE TABLE Nomenclatura (
    cdNomenclatura INT IDENTITY(1,1) PRIMARY KEY,
    dsNomenclatura VARCHAR(50) NOT NULL,
    dsTela VARCHAR(150) NOT NULL
);

-- A customer's wording of a standard term (one per term and customer).
CREATE TABLE NomenclaturaCli (
    cdNomenclaturaCli INT IDENTITY(1,1) PRIMARY KEY,
    cdNomenclatura INT NOT NULL,
    cdCli INT NOT NULL,
    dsNomenclaturaCli VARCHAR(50) NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_NOMENCLATURACLI_CLI ON NomenclaturaCli (cdCli);

-- dsAcao "Inclusão", "Alterado" or "Excluído"; flAtivo "Sim" while the wording stands.
CREATE TABLE NomenclaturaCliHist (
    cdNomenclaturaCliHist INT IDENTITY(1,1) PRIMARY KEY,
    cdNomenclaturaCli INT NOT NULL,
    cdNomenclatura INT NOT NULL,
    cdCli INT NOT NULL,
    dtAcao DATETIME NOT NULL,
    dsAcao VARCHAR(8) NOT NULL,
    dsNomenclaturaCliAnt VARCHAR(50) NULL,
    dsNomenclaturaCli VARCHAR(50) NULL,
    flAtivo VARCHAR(7) NOT NULL,
    cdOp INT NULL
);
CREATE INDEX IX_NOMENCLATURACLIHIST_CLI ON NomenclaturaCliHist (cdCli);
