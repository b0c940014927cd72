-- The steps of a delivery document at its recipient (arrival, start and end of unloading,
-- departure), recorded by the drivers' devices or by hand, and the recipients' addresses.
-- flSituacao of a document on a trip: 4 pending, 5 arrived, 6 unloading, 1 unloaded,
-- 99 left the recipient (delivered), 7 set elsewhere.
ALTER TABLE DocsCliente ADD VLSEQDEST INT NULL;
ALTER TABLE DocsCliente ADD dtChegadaCli DATETIME NULL;
ALTER TABLE DocsCliente ADD dtIniCarreg DATETIME NULL;
ALTER TABLE DocsCliente ADD dtFimCarreg DATETIME NULL;
ALTER TABLE DocsCliente ADD dtSaidaCli DATETIME NULL;
-- 1: the step was recorded by an operator, not by the vehicle.
ALTER TABLE DocsCliente ADD flTipoBaixaDocumento SMALLINT NULL;
-- Where and by what reference the document was given as delivered.
ALTER TABLE DocsCliente ADD vlLatBaixa FLOAT NULL;
ALTER TABLE DocsCliente ADD vlLongBaixa FLOAT NULL;
ALTER TABLE DocsCliente ADD dsReferenciaBaixa VARCHAR(100) NULL;
ALTER TABLE DocsCliente ADD CdOp INT NULL;

-- Each change an operator made by hand to a document: cdCampo 1 the state, 2 arrival,
-- 3 start of unloading, 4 end of unloading, 5 departure; values as text.
CREATE TABLE histDocumentoManual (
    cdHistDocumentoManual INT IDENTITY(1,1) PRIMARY KEY,
    cdDoc INT NOT NULL,
    dtIncl DATETIME NOT NULL,
    cdOpIncl INT NOT NULL,
    cdCampo SMALLINT NOT NULL,
    vlAnterior VARCHAR(30) NULL,
    vlAtual VARCHAR(30) NULL,
    dsJustificativa VARCHAR(255) NULL
);
CREATE INDEX IX_HISTDOCUMENTOMANUAL_DOC ON histDocumentoManual (cdDoc);

-- A customer's addresses of one recipient, by sequence (DocsCliente.VLSEQDEST).
CREATE TABLE CLIENDERDEST (
    CDCLI INT NOT NULL,
    VLSEQCLI INT NOT NULL,
    CDCLIDEST INT NOT NULL,
    DSRUA VARCHAR(50) NULL,
    NRRUA VARCHAR(6) NULL,
    DSCOMPLRUA VARCHAR(40) NULL,
    DSBAIRRO VARCHAR(50) NULL,
    NRCEP VARCHAR(8) NULL,
    CDCID INT NULL,
    NRFONE1 VARCHAR(12) NULL,
    NRFONE2 VARCHAR(12) NULL,
    VLLAT FLOAT NULL,
    VLLONG FLOAT NULL,
    PRIMARY KEY (CDCLI, CDCLIDEST, VLSEQCLI)
);

-- 1: the customer keeps this recipient's coordinates; operators may not change them.
ALTER TABLE CliDestinatario ADD flNaoPermiteAlteracaoCoord SMALLINT NULL;

-- A recipient's address, contacts or coordinates changed by an operator: the data before the
-- change and the operator's observation.
CREATE TABLE HistAlteracaoDestinatario (
    cdHistAlteracaoDestinatario INT IDENTITY(1,1) PRIMARY KEY,
    cdPfj INT NOT NULL,
    cdCli INT NULL,
    dtIncl DATETIME NOT NULL,
    cdOp INT NOT NULL,
    dsDadosAnteriores VARCHAR(1000) NULL,
    dsObsAlteracao VARCHAR(2100) NULL
);
CREATE INDEX IX_HISTALTERACAODESTINATARIO_PFJ ON HistAlteracaoDestinatario (cdPfj);
