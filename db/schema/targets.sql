-- Targets: circles or polygons around a centre that the tracking watches, their types, and the
-- targets each customer works with.

CREATE TABLE TIPOALVO (
    cdTpAlvo INT NOT NULL PRIMARY KEY,
    dsTpAlvo VARCHAR(40) NULL,
    flAtivo SMALLINT NULL,
    flPermiteEventoLogistico SMALLINT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);

CREATE TABLE ALVO (
    cdAlvo INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    dsNomeAlvo VARCHAR(40) NULL,
    vlLatCentro FLOAT NULL,
    vlLongCentro FLOAT NULL,
    vlRaio INT NULL,
    vlLatIE FLOAT NULL,
    vlLongIE FLOAT NULL,
    vlLatSD FLOAT NULL,
    vlLongSD FLOAT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdPFJ INT NULL,
    cdApoio INT NULL,
    cdRef INT NULL,
    CdCid INT NULL,
    cdTpAlvo INT NULL,
    CdOp INT NULL,
    flTpAlvo SMALLINT NULL,
    flPermiteInstrucao SMALLINT NULL,
    flPoligono SMALLINT NULL,
    dsCoordPoligono VARBINARY(MAX) NULL
);
CREATE INDEX IX_ALVO_dsNomeAlvo ON ALVO (dsNomeAlvo);
CREATE INDEX IX_ALVO_centro ON ALVO (vlLatCentro, vlLongCentro);

-- The targets a customer works with (key cdAlvo + CdCli).
CREATE TABLE ALVOCLIENTE (
    cdAlvo INT NOT NULL,
    CdCli INT NOT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOp INT NULL,
    PRIMARY KEY (cdAlvo, CdCli)
);
CREATE INDEX IX_ALVOCLIENTE_CdCli ON ALVOCLIENTE (CdCli);
