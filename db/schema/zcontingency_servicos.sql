-- The additional security measures of a rule (1 escort, 2 bait, 3 lock, 4 immobiliser,
-- 5 secondary tracker), the items that may replace each, and a customer's DDR per shipper, which
-- a rule insured by DDR points at (GerRiscoCli.cdCliEmbarcadorDDR).

-- One row per item a rule requires; the action when it is missing: 0 none, 1 validate and block
-- the trip authorization, 2 validate without blocking.
CREATE TABLE GerRiscoCliSegAdicional (
    cdGerRiscoCli INT NOT NULL,
    cdSegAdicional INT NOT NULL,
    vlMinSegAdicional INT NULL,
    vlAcaoSegAdicional INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdGerRiscoCli, cdSegAdicional)
);

-- One row per item that may replace a required item.
CREATE TABLE GerRiscoCliSegAdicionalTroca (
    cdGerRiscoCli INT NOT NULL,
    cdSegAdicional INT NOT NULL,
    cdSegAdicionalTroca INT NOT NULL,
    PRIMARY KEY (cdGerRiscoCli, cdSegAdicional, cdSegAdicionalTroca)
);

-- A customer's DDR (an insurance document of one shipper, issued by an insurer, valid until a
-- date).
CREATE TABLE CliEmbarcadorDDR (
    cdCliEmbarcadorDDR INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdEmbarcador INT NOT NULL,
    cdSeg INT NULL,
    dsDDR VARCHAR(40) NOT NULL,
    dtValidadeDDR DATETIME NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_CLIEMBARCADORDDR_CLI ON CliEmbarcadorDDR (cdCli);
