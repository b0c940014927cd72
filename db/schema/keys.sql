-- The counters behind the key generator's procedure "BuscaID;1", one row per counter name.

CREATE TABLE Contador (
    nmCampo VARCHAR(60) NOT NULL PRIMARY KEY,
    vlContador INT NOT NULL
);
