-- Lists kept on the customer window's tabs, each written by the tab's own buttons: the ZUP
-- alerts with their activation history, the sender e-mails per e-mail kind, the translation of
-- document operations and the dashboards; the firm's own mail domain (the signature fields of a
-- sender in it stay empty). The alert types ("TIPOALERTA" rows of COMBOFIXA) and the kinds of
-- sender e-mail are rows of the demo.

-- Alert kinds the ZUP module shows and handles for a customer.
CREATE TABLE CliAlertasZUP (
    cdCli INT NOT NULL,
    CdTpNConf INT NOT NULL,
    flBaixaAlertaGR SMALLINT NULL,
    flSituacao SMALLINT NULL,
    dtIncl DATETIME NULL,
    cdOp INT NULL,
    dtAlter DATETIME NULL,
    cdOpAlter INT NULL,
    CONSTRAINT PK_CliAlertasZUP PRIMARY KEY (cdCli, CdTpNConf)
);

-- One row per activation or inactivation of a ZUP alert, holding the state before the change.
CREATE TABLE CliAlertasZUPHist (
    cdCliAlertasZUPHist INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdTpNConf INT NOT NULL,
    cdcli INT NOT NULL,
    flsituacao SMALLINT NULL,
    dtincl DATETIME NULL,
    cdop INT NULL
);
CREATE INDEX IX_CLIALERTASZUPHIST_CLI ON CliAlertasZUPHist (cdcli, dtincl);
CREATE TRIGGER TR_CliAlertasZUP_Hist ON CliAlertasZUP AFTER UPDATE AS INSERT INTO CliAlertasZUPHist
    (cdTpNConf, cdcli, flsituacao, dtincl, cdop) SELECT d.CdTpNConf, d.cdCli, d.flSituacao,
    GETDATE(), i.cdOpAlter FROM inserted i JOIN deleted d ON d.cdCli = i.cdCli AND d.CdTpNConf =
    i.CdTpNConf WHERE ISNULL(d.flSituacao, -1) <> ISNULL(i.flSituacao, -1);

-- Kinds of e-mail sent on a customer's behalf (the key column is spelt so).
CREATE TABLE TipoEmailRemetente (
    cdTpEmailRementente INT NOT NULL PRIMARY KEY,
    dsTpEmailRemetente VARCHAR(50) NULL
);
-- The sender address and signature of each kind of e-mail of a customer.
CREATE TABLE CliRemetenteEmail (
    cdCliRemetenteEmail INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    dsRemetente VARCHAR(250) NULL,
    cdTpEmailRemetente INT NOT NULL,
    nrFone VARCHAR(18) NULL,
    dsNomeEmp VARCHAR(100) NULL,
    dsSite VARCHAR(100) NULL,
    dtIncl DATETIME NULL,
    cdOpIncl INT NULL,
    dtAlter DATETIME NULL,
    cdOpAlter INT NULL
);
CREATE UNIQUE INDEX UX_CLIREMETENTEEMAIL ON CliRemetenteEmail (cdCli, cdTpEmailRemetente);

-- A customer's own name of a document operation and the system's type it stands for (1
-- Transferência, 2 Coleta, 3 Entrega, 4 Coleta/Entrega).
CREATE TABLE TipoOperacaoCli (
    cdCli INT NOT NULL,
    dsOperacaoCli VARCHAR(50) NOT NULL,
    flTpOper INT NOT NULL,
    cdOpIncl INT NULL,
    dtIncl DATETIME NULL,
    cdOpAlter INT NULL,
    dtAlter DATETIME NULL,
    CONSTRAINT PK_TipoOperacaoCli PRIMARY KEY (cdCli, dsOperacaoCli, flTpOper)
);

-- A customer's named dashboards.
CREATE TABLE DashboardClienteConfig (
    idConfig INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    dsNome VARCHAR(100) NULL,
    dsUrlDashboard VARCHAR(500) NULL,
    flPainel SMALLINT NULL,
    flAtivo SMALLINT NULL,
    cdOpIncl INT NULL,
    dtIncl DATETIME NULL,
    cdOpAlter INT NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_DASHBOARDCLIENTECONFIG_CLI ON DashboardClienteConfig (cdCli);

-- The firm's own mail domain, searched in sender addresses as typed (letter case counts).
ALTER TABLE PARAM ADD dsDominioEmailEmpresa VARCHAR(100) NULL;
