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
