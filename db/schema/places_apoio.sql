-- The support-point register's own tables: contacts, services and photos of a point, the lookup
-- lists of its fields, who may delete a point, the stretches' change lock and the recipients of
-- a customer.

-- The nearby-stretch search reads path points inside a box of latitude and longitude.
CREATE INDEX IX_PONTOSTRECHO_box ON PONTOSTRECHO (VLLAT, VLLONG, FLTIPOPONTO);
CREATE INDEX IX_PONTOSTRECHO_trecho ON PONTOSTRECHO (CDTRECHO, VLSEQ);
-- ... and the routes of the stretches found.
CREATE INDEX IX_TRECHOSROTA_trecho ON TRECHOSROTA (CDTRECHO);

CREATE TABLE BandeiraPosto (
    cdbandposto INT NOT NULL PRIMARY KEY,
    dsbandposto VARCHAR(40) NULL
);
CREATE TABLE Rodovia (
    cdRod INT NOT NULL PRIMARY KEY,
    dsRod VARCHAR(40) NULL
);
CREATE TABLE TiposServicos (
    cdtiposerv INT NOT NULL PRIMARY KEY,
    dstiposerv VARCHAR(50) NULL
);

-- People to talk to at a point, and the periods they are there (1/0).
CREATE TABLE contatoapoio (
    cdcontatoapoio INT NOT NULL PRIMARY KEY,
    cdapoio INT NOT NULL,
    dscontatoapoio VARCHAR(50) NULL,
    flmanha SMALLINT NULL,
    fltarde SMALLINT NULL,
    flnoite SMALLINT NULL,
    flmadrugada SMALLINT NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL
);
CREATE INDEX IX_contatoapoio_cdapoio ON contatoapoio (cdapoio);

-- Services a point offers, with their quality (COMBOFIXA 'AVALPAPOIO') and opening hours.
CREATE TABLE ServicosApoio (
    cdapoio INT NOT NULL,
    cdtiposerv INT NOT NULL,
    vlnota INT NULL,
    vlhoraininormal DATETIME NULL,
    vlhorafimnormal DATETIME NULL,
    vlhorainiespecial DATETIME NULL,
    vlhorafimespecial DATETIME NULL,
    PRIMARY KEY (cdapoio, cdtiposerv)
);

-- Photos of a point (JPEG).
CREATE TABLE FotoApoio (
    cdfotoapoio INT NOT NULL PRIMARY KEY,
    cdapoio INT NOT NULL,
    dsfotoapoio VARCHAR(60) NULL,
    blfotoapoio VARBINARY(MAX) NULL,
    cdop INT NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL
);
CREATE INDEX IX_FotoApoio_cdapoio ON FotoApoio (cdapoio);

-- Operators allowed to delete support points.
CREATE TABLE PERMISSAOEXCLUIRPONTOAPOIO (
    CDOP INT NOT NULL PRIMARY KEY
);

-- A customer's delivery recipients (persons of CADASTROPFJ). The delivery window and the
-- distribution-centre flag are kept for one customer only.
CREATE TABLE CliDestinatario (
    cdCli INT NOT NULL,
    cdCliDest INT NOT NULL,
    dtIncl DATETIME NULL,
    cdOp INT NULL,
    dsEmailDest VARCHAR(60) NULL,
    hrIniJanela VARCHAR(5) NULL,
    hrFimJanela VARCHAR(5) NULL,
    flTipoDestinatario SMALLINT NULL,
    PRIMARY KEY (cdCli, cdCliDest)
);
