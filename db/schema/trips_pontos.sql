-- The support points a trip may stop at, in their order on the trip (vlSeq); vlDist is the
-- point's distance along the route and cdTrecho the route stretch it lies on.
CREATE TABLE PontosApoioViagem (
    cdViag INT NOT NULL,
    cdApoio INT NOT NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    cdRota INT NULL,
    vlDist FLOAT NULL,
    vlSeq INT NULL,
    cdTrecho INT NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdViag, cdApoio)
);

-- A customer's delivery and collection documents; flSituacao 1 collected/delivered, 2 partly,
-- 3 not collected, 4 in progress; cdpfj the recipient when registered (else the columns here).
CREATE TABLE DocsCliente (
    cdDoc INT NOT NULL PRIMARY KEY,
    cdCli INT NULL,
    nrDoc VARCHAR(30) NULL,
    flTpDoc INT NULL,
    cdpfj INT NULL,
    dsNome VARCHAR(60) NULL,
    dsRua VARCHAR(60) NULL,
    nrRua VARCHAR(10) NULL,
    dsComplRua VARCHAR(40) NULL,
    dsBairro VARCHAR(50) NULL,
    nrCEP VARCHAR(8) NULL,
    cdCid INT NULL,
    nrFone1 VARCHAR(12) NULL,
    nrFone2 VARCHAR(12) NULL,
    dsFax VARCHAR(12) NULL,
    vlLat FLOAT NULL,
    vlLong FLOAT NULL,
    vlRaio INT NULL,
    flSituacao INT NULL,
    dtPrevista DATETIME NULL,
    dtPrevistaSaida DATETIME NULL,
    dtRealizada DATETIME NULL,
    dtAlter DATETIME NULL,
    qtPecas INT NULL,
    qtVolumes INT NULL,
    vlDoc MONEY NULL,
    -- 1 transfer, 2 collection, 3 delivery, 4 collection and delivery
    flTpOper SMALLINT NULL,
    -- the document's order within its trip
    nrSeq INT NULL
);

-- A target (a support point or a document's place) put on a trip's on-board unit; flSituacao 0
-- initial, 1 association requested, 2 associated, 3 transmission requested, 4 on board, 5 error.
-- nrSeq is the target's place on the unit; dsErro the gateway's reason for state 5; flOrigem 1
-- support point, 2 document; the texts as the unit takes them.
CREATE TABLE AlvoEmbarcado (
    cdAlvoEmb INT IDENTITY(1,1) PRIMARY KEY,
    cdViag INT NOT NULL,
    cdApoio INT NULL,
    cdDoc INT NULL,
    NRSEQ INT NULL,
    flSituacao SMALLINT NULL,
    cdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    dsErro VARCHAR(255) NULL,
    flOrigem SMALLINT NULL,
    vlLat FLOAT NULL,
    vlLong FLOAT NULL,
    dsNome VARCHAR(50) NULL,
    dsRua VARCHAR(60) NULL,
    nrRua VARCHAR(10) NULL,
    dsBairro VARCHAR(50) NULL,
    nrCEP VARCHAR(8) NULL,
    nrFone1 VARCHAR(12) NULL,
    nrFone2 VARCHAR(12) NULL,
    CdCid INT NULL,
    cdTpAlvo INT NULL
);
CREATE INDEX IX_ALVOEMBARCADO_VIAG ON AlvoEmbarcado (cdViag);
