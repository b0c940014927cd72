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

-- Support-point types (1: fuel station; 4, 11, 12 and 14 are the restricted police types).
CREATE TABLE TIPOPONTOAPOIO (
    cdtipoapoio INT NOT NULL PRIMARY KEY,
    dstipoapoio VARCHAR(50) NULL,
    -- A customer's default stop times at a point of this type ("hh:mm").
    hrTempoAlimentacao VARCHAR(5) NULL,
    hrTempoAbastecimento VARCHAR(5) NULL,
    hrTempoEntrega VARCHAR(5) NULL,
    hrTempoColeta VARCHAR(5) NULL,
    hrTempoPernoite VARCHAR(5) NULL
);

-- Support points: places along the roads where a truck can stop. flsituacao: 1 to verify,
-- 2 being verified, 3 released, 4 not released; flativo 1 active.
CREATE TABLE PONTOAPOIO (
    cdapoio INT NOT NULL PRIMARY KEY,
    dsrazaosoc VARCHAR(60) NULL,
    dsfantasia VARCHAR(60) NULL,
    -- CNPJ, digits only.
    nrcgc VARCHAR(14) NULL,
    flsituacao SMALLINT NULL,
    cdtipoapoio INT NULL,
    cdbandposto INT NULL,
    -- General evaluation (COMBOFIXA 'AVALPAPOIO').
    vlnota INT NULL,
    dsobs VARCHAR(1000) NULL,
    cdop INT NULL,
    cdopincl INT NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL,
    -- Who collected the data, and when.
    cdoplevant INT NULL,
    dtlevant DATETIME NULL,
    flexistepc SMALLINT NULL,
    flinternet SMALLINT NULL,
    dsrua VARCHAR(60) NULL,
    nrnum VARCHAR(10) NULL,
    dscompl VARCHAR(40) NULL,
    dsbairro VARCHAR(50) NULL,
    nrcep VARCHAR(8) NULL,
    cdcid INT NULL,
    vllat FLOAT NULL,
    vllong FLOAT NULL,
    -- Road, kilometre, road condition (COMBOFIXA 'TPPISTAS') and the city the direction leads to.
    cdRod INT NULL,
    vlkm FLOAT NULL,
    flcondpista INT NULL,
    cdcidsentido INT NULL,
    nrfone1 VARCHAR(12) NULL,
    dsSetorFone1 VARCHAR(30) NULL,
    nrfone2 VARCHAR(12) NULL,
    dsSetorFone2 VARCHAR(30) NULL,
    nrfax VARCHAR(12) NULL,
    dsemail VARCHAR(60) NULL,
    dshomepage VARCHAR(100) NULL,
    nrradio VARCHAR(30) NULL,
    flativo SMALLINT NULL
);
CREATE INDEX IX_PONTOAPOIO_dsfantasia ON PONTOAPOIO (dsfantasia);
CREATE INDEX IX_PONTOAPOIO_vllat ON PONTOAPOIO (vllat, vllong);
CREATE INDEX IX_PONTOAPOIO_cdcid ON PONTOAPOIO (cdcid);

-- A customer's own list of support points, with its stop rules (key cdcli + cdapoio).
CREATE TABLE PONTOAPOIOCLIENTE (
    cdcli INT NOT NULL,
    cdapoio INT NOT NULL,
    flParada SMALLINT NULL,
    flNaoPermitePernoite SMALLINT NULL,
    flParadaObrigatoria SMALLINT NULL,
    hrMaxPermanencia VARCHAR(5) NULL,
    hrIniPermitido VARCHAR(5) NULL,
    hrFimPermitido VARCHAR(5) NULL,
    flAtivo SMALLINT NULL,
    flValidaRestrParadaRegra SMALLINT NULL,
    flRestrParadaAreaRisco SMALLINT NULL,
    flMatrizFilial SMALLINT NULL,
    flPontoApoioFixo SMALLINT NULL,
    cdOp INT NULL,
    cdOpAlter INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdcli, cdapoio)
);
CREATE INDEX IX_PONTOAPOIOCLIENTE_cdapoio ON PONTOAPOIOCLIENTE (cdapoio);

-- The routes a customer uses (key cdcli + cdrota); cdrotacli is the customer's own code of it.
CREATE TABLE ROTACLI (
    cdcli INT NOT NULL,
    cdrota INT NOT NULL,
    cdrotacli VARCHAR(30) NULL,
    flativo SMALLINT NULL,
    flmotalter INT NULL,
    flApenasPontoRota SMALLINT NULL,
    cdop INT NULL,
    cdopincl INT NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL,
    PRIMARY KEY (cdcli, cdrota)
);

-- A customer's stops on a route: FLPARADA 1 permitted, 2 mandatory; VLSEQ = the stretch's
-- sequence x 10000 + the point's sequence in the stretch.
CREATE TABLE PONTOSROTACLI (
    CDPONTOROTACLI INT NOT NULL PRIMARY KEY,
    CDCLI INT NOT NULL,
    CDROTA INT NOT NULL,
    CDPONTO INT NULL,
    CDTRECHO INT NULL,
    CDAPOIO INT NULL,
    CDOP INT NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL,
    VLDIST INT NULL,
    VLTEMPO INT NULL,
    FLPARADA SMALLINT NULL,
    VLTEMPOPARADA INT NULL,
    VLSEQ INT NULL,
    hrMaxPermanencia VARCHAR(5) NULL,
    hrIniPermitido VARCHAR(5) NULL,
    hrFimPermitido VARCHAR(5) NULL
);
CREATE INDEX IX_PONTOSROTACLI_cli ON PONTOSROTACLI (CDCLI, CDROTA);
CREATE INDEX IX_PONTOSROTACLI_apoio ON PONTOSROTACLI (CDAPOIO);

-- A stretch of road, shared by the routes that pass along it; FLALTERACAO is 1 while a
-- workstation is changing its points.
CREATE TABLE TRECHO (
    CDTRECHO INT NOT NULL PRIMARY KEY,
    DSTRECHO VARCHAR(100) NULL,
    FLALTERACAO SMALLINT NULL
);
-- The stretches of a route (rota, trips.sql), in order; a stretch is an ordered list of points
-- (FLTIPOPONTO 0 path point, 1 support point CDAPOIO).
CREATE TABLE TRECHOSROTA (
    CDTRECHO INT NOT NULL,
    CDROTA INT NOT NULL,
    VLSEQ INT NULL,
    PRIMARY KEY (CDROTA, CDTRECHO)
);
CREATE TABLE PONTOSTRECHO (
    CDPONTO INT NOT NULL PRIMARY KEY,
    CDTRECHO INT NOT NULL,
    VLSEQ INT NULL,
    VLLAT FLOAT NULL,
    VLLONG FLOAT NULL,
    FLTIPOPONTO SMALLINT NULL,
    FLRISCO SMALLINT NULL,
    CDAPOIO INT NULL,
    CDREF INT NULL,
    CDOP INT NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL
);
CREATE INDEX IX_PONTOSTRECHO_apoio ON PONTOSTRECHO (CDAPOIO);

-- A customer's default stop rules per support-point type (times "hh:mm").
CREATE TABLE TIPOPONTOAPOIOCLIENTE (
    CdCli INT NOT NULL,
    cdTipoApoio INT NOT NULL,
    hrTempoAlimentacao VARCHAR(5) NULL,
    hrTempoAbastecimento VARCHAR(5) NULL,
    hrTempoEntrega VARCHAR(5) NULL,
    hrTempoColeta VARCHAR(5) NULL,
    hrTempoPernoite VARCHAR(5) NULL,
    hrMaxPermanencia VARCHAR(5) NULL,
    hrIniPermitido VARCHAR(5) NULL,
    hrFimPermitido VARCHAR(5) NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    cdOpIncl INT NULL,
    cdOpAlter INT NULL,
    PRIMARY KEY (CdCli, cdTipoApoio)
);
