-- Integration log, the tracking company of each executable of the suite, map-usage log.

CREATE TABLE LogIntegracao (
    cdLog INT IDENTITY(1,1) PRIMARY KEY,
    cdEmpRastrea INT NOT NULL,
    dsRotina VARCHAR(200) NULL,
    dsRegra VARCHAR(200) NULL,
    dsExcecao VARCHAR(8000) NULL,
    dsAcao VARCHAR(200) NULL,
    dsProcesso VARCHAR(200) NULL,
    dtLog DATETIME NOT NULL
);

CREATE TABLE ExecutavelEmpRastrea (
    dsExecutavel VARCHAR(100) NOT NULL PRIMARY KEY,
    cdEmpRastrea INT NOT NULL
);

CREATE TABLE LogUtilizacaoMapa (
    idAbertura INT IDENTITY(1,1) PRIMARY KEY,
    flQualMapa INT NULL,
    cdOp INT NULL,
    dsModulo VARCHAR(100) NULL,
    dsTela VARCHAR(100) NULL,
    dtAbertura DATETIME NOT NULL,
    dtFechamento DATETIME NULL
);
