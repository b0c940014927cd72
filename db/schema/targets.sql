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

-- The vertices of a target's polygon in drawing order (SPGRAVAPOLIGONO writes them with the
-- polygon's text in ALVO.dsCoordPoligono).
CREATE TABLE ALVOPOLIGONO (
    cdAlvo INT NOT NULL,
    nrOrdem INT NOT NULL,
    vlLat FLOAT NOT NULL,
    vlLong FLOAT NOT NULL,
    PRIMARY KEY (cdAlvo, nrOrdem)
);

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

-- What the monitoring does when a vehicle enters, leaves or stays in a target of a type: the
-- note, command, macro, alert and non-conformity, under the trip, time, stop and direction
-- conditions, scoped to a customer's risk rule, a trip, a monitored plate, a customer or all.
-- The alert sets are "|" followed by each alert type's code and a "|".
CREATE TABLE ALVOACAO (
    cdAcaoAlvo INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdTpAlvo INT NULL,
    flTipoRelac SMALLINT NULL,
    cdGerRiscoCli INT NULL,
    cdViag INT NULL,
    nrPlacaVeic VARCHAR(7) NULL,
    CdCli INT NULL,
    flTpEntSai SMALLINT NULL,
    dsHistMonit VARCHAR(50) NULL,
    cdComando INT NULL,
    cdMacro INT NULL,
    dsMacro VARCHAR(50) NULL,
    cdTpNConf INT NULL,
    cdTpNConfEnviar INT NULL,
    flCondicAE SMALLINT NULL,
    flCondicHora SMALLINT NULL,
    vlHoraIni DATETIME NULL,
    vlHoraFim DATETIME NULL,
    flTipoParada SMALLINT NULL,
    vlTempoMin SMALLINT NULL,
    vlTempoMax SMALLINT NULL,
    flSentido SMALLINT NULL,
    dsNaoGerarAlertas VARCHAR(2000) NULL,
    dsGerarAlertas VARCHAR(2000) NULL,
    flExecutaPerm SMALLINT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_ALVOACAO_cdTpAlvo ON ALVOACAO (cdTpAlvo);

-- Macros the on-board units know.
CREATE TABLE MACRO (
    cdMacro INT NOT NULL PRIMARY KEY,
    dsMacro VARCHAR(50) NULL,
    flTipoMacro SMALLINT NULL,
    flAvisaFaltaMonit SMALLINT NULL,
    flAvisaFaltaViag SMALLINT NULL,
    flAvisaEmail SMALLINT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);

-- How the monitoring raises each alert type for a customer's trips: one row per customer and
-- type. FLTIPOACAO is a "TIPOACAOALERTACLI" code of COMBOFIXA.
CREATE TABLE ALERTACLIENTE (
    CDALERTACLIENTE INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CDCLI INT NOT NULL,
    CDTPNCONF INT NOT NULL,
    FLTIPOACAO SMALLINT NULL,
    VLDISTANCIATEMPO INT NULL,
    VLDISTANCIATEMPOSUBSEQUENTE INT NULL,
    FLGERARAPENASINICIAL SMALLINT NULL,
    FLGERARSENAOEXISTIRALERTAATIVO SMALLINT NULL,
    FLGERARALERTABAIXADO SMALLINT NULL,
    FLGERARNCONFPARAALERTA SMALLINT NULL,
    FLGERARNCONFBAIXADO SMALLINT NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL,
    CDOP INT NULL,
    CDOPALTER INT NULL
);
CREATE INDEX IX_ALERTACLIENTE_CDCLI ON ALERTACLIENTE (CDCLI, CDTPNCONF);
