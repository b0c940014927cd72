-- The trip consultation window: the tracking company's on-board target capacity, product groups
-- and the value each product of a trip carries, the tracking types of the risk rules, the views
-- of a trip's products, and the histories of a trip (drivers, tractor, transporter, links and
-- unlinks, rule recalculations) with its tracking baits.
ALTER TABLE EmpRastreamento ADD vlInteligenciaEmb INT NULL;

CREATE TABLE grupoprod (
    cdgrupoprod INT NOT NULL PRIMARY KEY,
    dsgrupoprod VARCHAR(100) NULL
);
ALTER TABLE Produtos ADD cdgrupoprod INT NULL;
ALTER TABLE viagprod ADD vlProdCarga FLOAT NULL;

CREATE TABLE TipoRastreamento (
    cdTpRastreamento INT NOT NULL PRIMARY KEY,
    dsTpRastreamento VARCHAR(60) NULL
);

CREATE TABLE HistVisualizaProdViag (
    cdHistVisualizaProdViag INT IDENTITY(1,1) PRIMARY KEY,
    cdviag INT NOT NULL,
    cdop INT NULL,
    dtincl DATETIME NULL
);

-- The drivers a trip had, one row per change.
CREATE TABLE viaghistmot (
    cdViagHistMot INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    cdMot1 INT NULL,
    cdMot2 INT NULL,
    dtIncl DATETIME NULL,
    cdOp INT NULL
);
-- The tractors a trip had.
CREATE TABLE viaghistveic (
    cdViagHistVeic INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    nrPlaca VARCHAR(10) NULL,
    dtIncl DATETIME NULL,
    cdOp INT NULL
);
-- Transporter changes.
CREATE TABLE HistTrocaTransp (
    cdHistTrocaTransp INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    cdTransp INT NULL,
    cdTranspNova INT NULL,
    dtAlt DATETIME NULL,
    cdOp INT NULL
);
-- Drivers and vehicle linked to (flAcao 1) or unlinked from (2) a trip.
CREATE TABLE HistVinculacaoViag (
    cdHistVinculacaoViag INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    flAcao SMALLINT NULL,
    cdMot1 INT NULL,
    cdMot2 INT NULL,
    nrPlacaVeic VARCHAR(10) NULL,
    cdOp INT NULL,
    dtAlter DATETIME NULL
);
-- The risk rule a trip was given again when its cargo value changed.
CREATE TABLE HistRecalculoRegraViag (
    cdHistRecalculoRegraViag INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    cdGerRiscoCli INT NULL,
    vlCargaOriginal FLOAT NULL,
    dtIncl DATETIME NULL
);
-- Tracking baits travelling with a trip, with the access to their tracking site.
CREATE TABLE ViagRastrIsca (
    cdViagRastrIsca INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    cdEmpRastrea INT NULL,
    nrIsca VARCHAR(50) NULL,
    dsSiteIsca VARCHAR(255) NULL,
    dsUsuSiteIsca VARCHAR(100) NULL,
    dsSenhaSiteIsca VARCHAR(100) NULL
);
