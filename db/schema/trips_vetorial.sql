-- The vector route viewer: the tracking companies' shadow areas (no signal within vlraio metres
-- of the point) and the corridor of a route drawn as a polygon, its vertices in order.
CREATE TABLE areasombra (
    cdareasombra INT NOT NULL PRIMARY KEY,
    cdemprastrea INT NOT NULL,
    dsareasombra VARCHAR(60) NULL,
    vllat FLOAT NULL,
    vllong FLOAT NULL,
    vlraio FLOAT NULL
);
CREATE INDEX IX_AREASOMBRA_EMPRESA ON areasombra (cdemprastrea);

CREATE TABLE ROTAPOLIGONO (
    CDROTA INT NOT NULL,
    VLSEQ INT NOT NULL,
    VLLATITUDE FLOAT NOT NULL,
    VLLONGITUDE FLOAT NOT NULL,
    PRIMARY KEY (CDROTA, VLSEQ)
);
