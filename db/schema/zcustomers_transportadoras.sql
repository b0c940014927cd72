-- The carriers of a customer with their notice lists, the De/Para link between two carriers of
-- one customer, the carriers' other names (pseudonyms) and their history, and the audit columns
-- of the broker and insurer roles.

ALTER TABLE TranspCli ADD DSEMAILFIMVIAG VARCHAR(8000) NULL;
ALTER TABLE TranspCli ADD DSEMAILINIVIAG VARCHAR(8000) NULL;
ALTER TABLE TranspCli ADD CDOP INT NULL;
ALTER TABLE TranspCli ADD DTINCL DATETIME NULL;
ALTER TABLE TranspCli ADD DTALTER DATETIME NULL;
ALTER TABLE TranspCli ADD FLATIVO INT NULL DEFAULT 1;
-- Another carrier of the same customer this one stands for in the invoice integration.
ALTER TABLE TranspCli ADD cdTranspVinculo INT NULL;

-- Other names a carrier goes by in a customer's invoices.
CREATE TABLE PseudoTransp (
    cdCli INT NOT NULL,
    cdTransp INT NOT NULL,
    dsPseudonimo VARCHAR(40) NOT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    PRIMARY KEY (cdCli, cdTransp, dsPseudonimo)
);
CREATE INDEX IX_PSEUDOTRANSP_CLI ON PseudoTransp (cdCli, dsPseudonimo);

-- dsAcao: "ADICIONADO" or "REMOVIDO".
CREATE TABLE PseudoTranspHist (
    cdPseudoTranspHist INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    cdTransp INT NOT NULL,
    dsPseudonimo VARCHAR(40) NOT NULL,
    dsAcao VARCHAR(10) NOT NULL,
    cdOp INT NULL,
    dtAlteracao DATETIME NOT NULL
);
CREATE INDEX IX_PSEUDOTRANSPHIST_CLI ON PseudoTranspHist (cdCli);

ALTER TABLE CORRETORA ADD dtAlter DATETIME NULL;
ALTER TABLE CORRETORA ADD dtIncl DATETIME NULL;
ALTER TABLE CORRETORA ADD CdOp INT NULL;
ALTER TABLE SEGURADORA ADD dtAlter DATETIME NULL;
ALTER TABLE SEGURADORA ADD dtIncl DATETIME NULL;
ALTER TABLE SEGURADORA ADD CdOp INT NULL;
