-- The customer's e-mail address lists by e-mail type, narrowed to a transporter and to the trip's
-- origin and destination, and the non-conformity types each e-mail type of a customer sends.
CREATE TABLE TipoEmail (
    CdTpEmail INT NOT NULL PRIMARY KEY,
    dsTipoEmail VARCHAR(60) NULL
);

ALTER TABLE emailcliente ADD cdCidDest INT NULL;
ALTER TABLE emailcliente ADD cdUFDest INT NULL;
ALTER TABLE emailcliente ADD CdOp INT NULL;
ALTER TABLE emailcliente ADD dtIncl DATETIME NULL;
ALTER TABLE emailcliente ADD dtAlter DATETIME NULL;

-- Only active non-conformity types (1) are linked to e-mail types.
ALTER TABLE TipoNConf ADD flSitNConf SMALLINT NULL;

CREATE TABLE TipoEmailNConf (
    cdCli INT NOT NULL,
    cdTpEmail INT NOT NULL,
    cdTpNConf INT NOT NULL,
    PRIMARY KEY (cdCli, cdTpEmail, cdTpNConf)
);

-- flAcao 1: link added; any other value: link removed.
CREATE TABLE HistTipoEmailNConf (
    cdHistTipoEmailNConf INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdTpEmail INT NOT NULL,
    cdTpNConf INT NOT NULL,
    flAcao SMALLINT NOT NULL,
    cdOpAlter INT NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_HISTTIPOEMAILNCONF_CLI ON HistTipoEmailNConf (cdCli, dtAlter);
