-- What the trip windows read and write through the tracking-technology library: the supervisor
-- hand-overs of a monitoring, alerts and non-conformities with their types, the customer's and
-- the operating company's notice settings and recipients, the trip's products, and the trip,
-- monitoring and message columns these read.

-- The customer: never hand its monitorings to the supervisor (FLNAOENVIASUPER 1); the notice's
-- default recipients, when to mail it ("0" never, "1" at once, "2" at the end of the trip), its
-- own sender and phone for notices, and its operating company.
ALTER TABLE Cliente ADD FLNAOENVIASUPER INT NULL;
ALTER TABLE Cliente ADD dsEmailNConf VARCHAR(1000) NULL;
ALTER TABLE Cliente ADD flEnviaNConfViag VARCHAR(1) NULL;
ALTER TABLE Cliente ADD DSREMETENTEEMAILNCONF VARCHAR(255) NULL;
ALTER TABLE Cliente ADD DsFoneNConf VARCHAR(40) NULL;
ALTER TABLE Cliente ADD cdOperacao INT NULL;

-- The operating company: sender, name, phone and site of its notices, the class codes of the
-- internal non-conformities (DSTpNConfsInternas, a list) and of each internal team (one code
-- each), and the teams' recipients.
CREATE TABLE Operacao (
    cdOperacao INT NOT NULL PRIMARY KEY,
    DSNomeEmp VARCHAR(100) NULL,
    DSEmailRemetente VARCHAR(255) NULL,
    DSFone VARCHAR(30) NULL,
    DSSite VARCHAR(255) NULL,
    DSTpNConfsInternas VARCHAR(255) NULL,
    DSTpNConfIntRastr VARCHAR(10) NULL,
    DSTpNconfIntGRS VARCHAR(10) NULL,
    DSTpNConfIntFilial VARCHAR(10) NULL,
    DSTpNConfIntLider VARCHAR(10) NULL,
    DSEmailNConfRastr VARCHAR(1000) NULL,
    DSEmailNConfGRS VARCHAR(1000) NULL,
    DSEmailNConfFilial VARCHAR(1000) NULL
);

-- The trip's customer, carrier, first driver, origin and destination cities, load control,
-- the driver's mobile phone and the trailer's plate.
ALTER TABLE VIAGEM ADD cdCli INT NULL;
ALTER TABLE VIAGEM ADD cdTransp INT NULL;
ALTER TABLE VIAGEM ADD cdMot1 INT NULL;
ALTER TABLE VIAGEM ADD cdCidOrig INT NULL;
ALTER TABLE VIAGEM ADD cdCidDest INT NULL;
ALTER TABLE VIAGEM ADD nrControleCarga VARCHAR(30) NULL;
ALTER TABLE VIAGEM ADD nrDDDCel VARCHAR(5) NULL;
ALTER TABLE VIAGEM ADD nrFoneCel VARCHAR(12) NULL;
ALTER TABLE VIAGEM ADD nrPlacaCarreta VARCHAR(10) NULL;

-- Who has the monitoring's attention (1 supervisor, 2 the risk-management team's supervisor,
-- 3 claims) and the customer's default carrier for it.
ALTER TABLE MONITORACAO ADD flsupervisor INT NULL;
ALTER TABLE MONITORACAO ADD cdTranspPadrao INT NULL;

-- A message from the unit is unread while dtLeitura is NULL.
ALTER TABLE Mensagens ADD dtLeitura DATETIME NULL;
CREATE INDEX IX_MENSAGENS_MONIT ON Mensagens (cdMonit);

-- A monitoring handed to the supervisor: flSituacao 0 pending; cdOpIncl 0 written by the system.
CREATE TABLE MONITHISTSUPER (
    cdmonitHistSuper INT NOT NULL PRIMARY KEY,
    cdMonit INT NOT NULL,
    dsMotivoSupervisor VARCHAR(1000) NULL,
    flPrioridade INT NULL,
    flSituacao INT NULL,
    dtIncl DATETIME NULL,
    cdOpIncl INT NULL,
    flMotivoSuper INT NULL,
    flSupervisor INT NULL
);
CREATE INDEX IX_MONITHISTSUPER_MONIT ON MONITHISTSUPER (cdMonit, flMotivoSuper);

-- Types of alerts (classes 0 to 99) and non-conformities (100 to 200); the class names are the
-- "NCONFCLASSE" rows of COMBOFIXA. flEnvioImediato "1": the notice is mailed at once.
CREATE TABLE TipoNConf (
    cdTpNConf INT NOT NULL PRIMARY KEY,
    dstiponconf VARCHAR(100) NULL,
    cdClasseNConf INT NULL,
    flEnvioImediato VARCHAR(1) NULL,
    flPermiteEncerrarViagem INT NULL,
    flPermiteDistancia SMALLINT NULL,
    flPermiteTempo SMALLINT NULL
);

-- An alert or non-conformity; flSituacao NULL, 0, 6 and 7 are not closed.
CREATE TABLE NConf (
    cdNConf INT IDENTITY(1,1) PRIMARY KEY,
    cdTpNConf INT NOT NULL,
    cdOpIncl INT NULL,
    cdOpBaixa INT NULL,
    cdmot INT NULL,
    dtnconf DATETIME NULL,
    mmNConf VARCHAR(MAX) NULL,
    flSituacao INT NULL
);

-- An alert or non-conformity on a monitoring and trip.
CREATE TABLE MonitNConf (
    cdMonit INT NOT NULL,
    cdViag INT NULL,
    cdNConf INT NOT NULL,
    flSituacao INT NULL
);
CREATE INDEX IX_MONITNCONF_MONIT ON MonitNConf (cdMonit, cdViag);
CREATE INDEX IX_MONITNCONF_NCONF ON MonitNConf (cdNConf);

-- A customer's recipients of the notices of one type, and when to mail them.
CREATE TABLE CliTipoNConf (
    cdcli INT NOT NULL,
    cdTpNConf INT NOT NULL,
    dsEmailNconf VARCHAR(1000) NULL,
    flEnviaNConfViag VARCHAR(1) NULL,
    PRIMARY KEY (cdcli, cdTpNConf)
);

-- A customer's addresses by kind (5: non-conformity notices), origin city or state and carrier.
CREATE TABLE emailcliente (
    cdEmailCli INT IDENTITY(1,1) PRIMARY KEY,
    cdcli INT NOT NULL,
    cdtpemail INT NOT NULL,
    cdcidorig INT NULL,
    cduforig INT NULL,
    cdtransp INT NULL,
    dsEmail VARCHAR(1000) NULL
);
CREATE INDEX IX_EMAILCLIENTE_CLI ON emailcliente (cdcli, cdtpemail);

-- A carrier's recipients of a customer's notices.
CREATE TABLE TranspCli (
    cdcli INT NOT NULL,
    cdtransp INT NOT NULL,
    DsEmailNConf VARCHAR(1000) NULL,
    PRIMARY KEY (cdcli, cdtransp)
);

-- The products a trip carries.
CREATE TABLE viagprod (
    cdViag INT NOT NULL,
    cdProd INT NOT NULL,
    dsprod VARCHAR(100) NULL,
    PRIMARY KEY (cdViag, cdProd)
);
