-- What the start, finish and cancel of a trip read and write besides the trip itself.

-- The customer: its default position interval in minutes, set on the vehicle when a trip ends
-- (vlPpmPadrao), whether it is mailed at the end of a trip (flemailfimviag), and whether a trip
-- may only finish once every delivery document left the recipient (flImpedeFimViagDocPend 1).
ALTER TABLE Cliente ADD vlPpmPadrao INT NULL;
ALTER TABLE Cliente ADD flemailfimviag INT NULL;
ALTER TABLE Cliente ADD flImpedeFimViagDocPend INT NULL;

-- How a finished monitoring ended (flSituacao 4): 1 with success, 2 without.
ALTER TABLE MONITORACAO ADD flResultFimMonit INT NULL;

-- A delivery document in a trip; flSituacao 99: it left the recipient (delivered).
CREATE TABLE DocsViagem (
    cdDoc INT NOT NULL,
    cdViag INT NOT NULL,
    flSituacao INT NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdDoc, cdViag)
);
CREATE INDEX IX_DOCSVIAGEM_VIAG ON DocsViagem (cdViag);
CREATE INDEX IX_VIAGMONIT_VIAG ON ViagMonit (cdViag);

-- A hand-over to the supervisor is still open until it was read (dtLeitura) and closed
-- (dtBaixa).
ALTER TABLE MONITHISTSUPER ADD dtLeitura DATETIME NULL;
ALTER TABLE MONITHISTSUPER ADD dtBaixa DATETIME NULL;
