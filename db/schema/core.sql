-- User groups, installation parameters, the access log and the register windows' audit rows.

CREATE TABLE grupousuario (
    cdgrupo INT IDENTITY(1,1) NOT NULL,
    dsNomeGrupo VARCHAR(60) NOT NULL,
    FLRAMALLOGIN SMALLINT NULL,
    CONSTRAINT PK_grupousuario PRIMARY KEY (cdgrupo)
);

-- One row; web-service users and passwords are stored scrambled.
CREATE TABLE PARAM (
    cdParam INT NOT NULL DEFAULT 1,
    DSSERVGEOCONTROL VARCHAR(255) NULL,
    DSUSRGEOCONTROL VARCHAR(60) NULL,
    DSSENHAGEOCONTROL VARCHAR(255) NULL,
    NRPORTAGEOCONTROL INT NULL,
    dsHostCielo VARCHAR(255) NULL,
    dsUsrCielo VARCHAR(255) NULL,
    dsSenhaCielo VARCHAR(255) NULL,
    nrPortaCielo INT NULL,
    dsHostSitrack VARCHAR(255) NULL,
    dsUsrSitrack VARCHAR(255) NULL,
    dsSenhaSitrack VARCHAR(255) NULL,
    dsConStringServCeltec VARCHAR(500) NULL,
    CONSTRAINT PK_PARAM PRIMARY KEY (cdParam)
);

-- One row: the SMTP host of the mail queue.
CREATE TABLE param_orb (
    dsEndServSmtp VARCHAR(255) NULL
);

CREATE TABLE LogAcessoOp (
    dsModulo VARCHAR(50) NULL,
    cdOp INT NULL,
    flTipoAcesso SMALLINT NULL,
    dtAcesso DATETIME NULL
);

-- The writer lists no columns: the eight values fill them in this order.
CREATE TABLE log_tarv (
    dsTela VARCHAR(100) NULL,
    dsLog1 VARCHAR(8000) NULL,
    dsLog2 VARCHAR(8000) NULL,
    cdOp INT NULL,
    dtLog DATETIME NULL,
    flOperacao CHAR(1) NULL,
    dsIP VARCHAR(20) NULL,
    dsUsuario VARCHAR(30) NULL
);
