-- Places: countries, states and cities with their coordinates and street-map file names, and the
-- reference points with their types. Coordinates are decimal degrees, negative south and west.

CREATE TABLE pais (
    cdPais INT NOT NULL PRIMARY KEY,
    dsNomePais VARCHAR(50) NULL,
    -- Edit masks of the country's CPF and plate.
    dsMascaraCPF VARCHAR(30) NULL,
    dsMascaraPlaca VARCHAR(30) NULL
);

CREATE TABLE estado (
    cdUF INT NOT NULL PRIMARY KEY,
    cdPais INT NULL,
    dsNomeUF VARCHAR(50) NULL,
    dsSiglaUF VARCHAR(2) NULL
);

CREATE TABLE CIDADE (
    cdCid INT NOT NULL PRIMARY KEY,
    CDUF INT NULL,
    DSNOMECID VARCHAR(60) NULL,
    -- Telephone area code.
    NRDDD VARCHAR(5) NULL,
    -- 1: deactivated, not offered.
    FLDESATIVARCIDADE SMALLINT NULL,
    dsSiglaCidade VARCHAR(10) NULL,
    -- 1: the state's capital.
    flCapInt SMALLINT NULL,
    vlLat FLOAT NULL,
    vlLong FLOAT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOp INT NULL
);
-- A city's name is unique within its state.
CREATE INDEX IX_CIDADE_DSNOMECID ON CIDADE (DSNOMECID, CDUF);

-- The base name of a city's street-map files (MAPA + ".CGF" and ".DBF"), one row per city.
CREATE TABLE CIDADEMAPAS (
    CDCID INT NOT NULL PRIMARY KEY,
    MAPA VARCHAR(100) NOT NULL
);

CREATE TABLE tipoPtoRef (
    cdtiporef INT NOT NULL PRIMARY KEY,
    dstiporef VARCHAR(50) NULL
);

-- Named places used to say where a vehicle is.
CREATE TABLE PontoRef (
    cdref INT NOT NULL PRIMARY KEY,
    dsnome VARCHAR(60) NULL,
    cdtiporef INT NULL,
    vllat FLOAT NULL,
    vllong FLOAT NULL,
    -- Kilometre of the road, where the point lies on one.
    vlkm FLOAT NULL,
    cdop INT NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL
);
-- The search box around a position.
CREATE INDEX IX_PontoRef_vllat ON PontoRef (vllat, vllong);
CREATE INDEX IX_PontoRef_dsnome ON PontoRef (dsnome);

-- Addresses the embedded installation can find (its stand-in for the geocoding service): one row
-- per street address, with the columns the address search answers.
CREATE TABLE EnderecoConhecido (
    cdEndereco INT NOT NULL PRIMARY KEY,
    dsEnderecoCompleto VARCHAR(200) NULL,
    dsRua VARCHAR(100) NULL,
    nrRua VARCHAR(10) NULL,
    dsBairro VARCHAR(60) NULL,
    dsCidade VARCHAR(60) NULL,
    dsSubRegiao VARCHAR(60) NULL,
    dsRegiao VARCHAR(60) NULL,
    dsEstado VARCHAR(50) NULL,
    dsSiglaEstado VARCHAR(2) NULL,
    dsPais VARCHAR(50) NULL,
    dsSiglaPais VARCHAR(3) NULL,
    dsCep VARCHAR(10) NULL,
    vlLatitude FLOAT NULL,
    vlLongitude FLOAT NULL
);
