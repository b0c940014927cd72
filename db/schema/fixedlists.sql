-- databases: domains, business
-- Fixed lists of codes and descriptions, grouped by key ("SENSOR", "ATUADOR", "CONFIGSERV", ...).

CREATE TABLE COMBOFIXA (
    dsChave VARCHAR(20) NOT NULL,
    cdCodigo INT NOT NULL,
    dsDesc VARCHAR(100) NULL,
    -- a short code some lists give their rows beside the number
    dsCodigo VARCHAR(10) NULL,
    CONSTRAINT PK_COMBOFIXA PRIMARY KEY (dsChave, cdCodigo)
);
