-- Persons and firms, vehicles, their sub-lists and lookup lists, customer links, research
-- requests and the consultation histories: what the person and vehicle registers, the vehicle
-- consultation and the customer and contract windows read and write of them. Countries, states
-- and cities are in places.sql.

-- Persons and firms, one row per code; NRCGCCPF holds the CPF (11 digits) or the CNPJ (14)
-- without punctuation.
CREATE TABLE CADASTROPFJ (
    CdPFJ INT NOT NULL PRIMARY KEY,
    -- "F" natural person, "J" firm.
    flTipoPessoa VARCHAR(1) NULL,
    nrCGCCPF VARCHAR(16) NULL,
    dsNome VARCHAR(50) NULL,
    dsRua VARCHAR(50) NULL,
    nrRua VARCHAR(6) NULL,
    dsComplRua VARCHAR(40) NULL,
    dsBairro VARCHAR(50) NULL,
    nrCEP VARCHAR(8) NULL,
    CdCid INT NULL,
    nrDDD1 VARCHAR(5) NULL,
    nrFone1 VARCHAR(12) NULL,
    nrDDD2 VARCHAR(5) NULL,
    nrFone2 VARCHAR(12) NULL,
    nrDDDFax VARCHAR(5) NULL,
    nrFax VARCHAR(12) NULL,
    dsemail VARCHAR(50) NULL,
    NRRNTRC VARCHAR(20) NULL,
    dtValidadeRNTRC DATETIME NULL,
    dsObs VARCHAR(254) NULL,
    vlLat FLOAT NULL,
    vlLong FLOAT NULL,
    cdPaisOrigem INT NULL,
    DtIncl DATETIME NULL,
    DtAlter DATETIME NULL,
    CdOp INT NULL
);
CREATE INDEX IX_CADASTROPFJ_nrCGCCPF ON CADASTROPFJ (nrCGCCPF);

-- Natural persons.
CREATE TABLE PF (
    CdPFJ INT NOT NULL PRIMARY KEY,
    nrIdent VARCHAR(15) NULL,
    cdOrgaEmisRG INT NULL,
    DtExped DATETIME NULL,
    cdEstCivil INT NULL,
    dsConjuje VARCHAR(50) NULL,
    DtNasc DATETIME NULL,
    -- The city of birth.
    CdCid INT NULL,
    CdProfis INT NULL,
    dsApelido VARCHAR(40) NULL,
    dsPai VARCHAR(50) NULL,
    dsMae VARCHAR(50) NULL,
    -- 0 own, 1 rented, 2 financed.
    flSitResid SMALLINT NULL,
    nrAnoResid SMALLINT NULL,
    nrMesResid SMALLINT NULL,
    flSexo VARCHAR(1) NULL,
    CdPaisNac INT NULL,
    -- Research situation and date.
    flSitPF SMALLINT NULL,
    dtUltPesq DATETIME NULL,
    vlDiasExpir INT NULL,
    dtExpProvisoria DATETIME NULL,
    DtIncl DATETIME NULL,
    DtAlter DATETIME NULL,
    CdOp INT NULL
);

-- Legal persons.
CREATE TABLE PJ (
    cdpfj INT NOT NULL PRIMARY KEY,
    cdcid INT NULL,
    dsnomefantasia VARCHAR(50) NULL,
    nrinscrest VARCHAR(20) NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL,
    cdop INT NULL
);

-- Driver's licence, keyed by the person's code.
CREATE TABLE MOTORISTA (
    CdMot INT NOT NULL PRIMARY KEY,
    CdUFCNH INT NULL,
    dsObs VARCHAR(254) NULL,
    nrCNH BIGINT NULL,
    dsCatCNH VARCHAR(5) NULL,
    dtEmisCNH DATETIME NULL,
    dtVctoCNH DATETIME NULL,
    nrRegisCNH VARCHAR(14) NULL,
    CdOp INT NULL,
    flSitMot SMALLINT NULL,
    DtIncl DATETIME NULL,
    DtAlter DATETIME NULL,
    DtUltPesq DATETIME NULL,
    nrINSS VARCHAR(20) NULL,
    dtVctoMOOP DATETIME NULL,
    dtVctoASO DATETIME NULL,
    dtVctoRec DATETIME NULL,
    dtVctoPsi DATETIME NULL,
    nrMOPP VARCHAR(30) NULL,
    cdEntidadeMOPP INT NULL
);

-- One row per update of a PF row: the research situation, date and operator before and after.
CREATE TABLE log_korvid (
    cdpfj INT NULL,
    flsitpf SMALLINT NULL,
    flsitpfant SMALLINT NULL,
    cdveic INT NULL,
    flsitveic SMALLINT NULL,
    flsitveicant SMALLINT NULL,
    dtultpesq DATETIME NULL,
    dtultpesqant DATETIME NULL,
    dtalter DATETIME NULL,
    cdopant INT NULL,
    cdopalter INT NULL
);
CREATE INDEX IX_log_korvid_cdpfj ON log_korvid (cdpfj);

CREATE TABLE orgaoemisrg (
    cdOrgaEmisRG INT NOT NULL PRIMARY KEY,
    dsNomeCurto VARCHAR(20) NULL,
    dsOrgaEmisRG VARCHAR(60) NULL
);

CREATE TABLE EstadoCivil (
    cdEstCivil INT NOT NULL PRIMARY KEY,
    dsEstCivil VARCHAR(30) NULL
);

CREATE TABLE Profissao (
    CdProfis INT NOT NULL PRIMARY KEY,
    dsProfis VARCHAR(50) NULL
);

-- Bodies that give the dangerous-goods course (MOPP).
CREATE TABLE VOVEntidadeMOPP (
    cdEntidadeMOPP INT NOT NULL PRIMARY KEY,
    dsNome VARCHAR(60) NULL
);

-- Personal references, numbered per person.
CREATE TABLE RefPes (
    CdPFJ INT NOT NULL,
    cdRefPes INT NOT NULL,
    dsNome VARCHAR(50) NULL,
    cdTipoRelac INT NULL,
    dsRua VARCHAR(50) NULL,
    nrRua VARCHAR(6) NULL,
    dsComplRua VARCHAR(50) NULL,
    dsBairro VARCHAR(30) NULL,
    nrCEP VARCHAR(8) NULL,
    CdCid INT NULL,
    nrDDD1 VARCHAR(5) NULL,
    nrFone1 VARCHAR(12) NULL,
    nrDDD2 VARCHAR(5) NULL,
    nrFone2 VARCHAR(12) NULL,
    dsObs VARCHAR(254) NULL,
    dtVerificacao DATETIME NULL,
    flClassifRef SMALLINT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (CdPFJ, cdRefPes)
);

CREATE TABLE TipoRelacionamento (
    cdTipoRelac INT NOT NULL PRIMARY KEY,
    dsTipoRelac VARCHAR(50) NULL
);

-- Bank accounts, numbered per person.
CREATE TABLE ContaBanco (
    CdPFJ INT NOT NULL,
    cdContaBanco INT NOT NULL,
    nrBanco VARCHAR(5) NULL,
    nrAgencia VARCHAR(5) NULL,
    nrCC VARCHAR(10) NULL,
    dsObs VARCHAR(254) NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (CdPFJ, cdContaBanco)
);

CREATE TABLE banco (
    nrBanco VARCHAR(5) NOT NULL PRIMARY KEY,
    dsBanco VARCHAR(60) NULL
);

-- At most one photo row per person.
CREATE TABLE FotoPF (
    CdPFJ INT NOT NULL PRIMARY KEY,
    CdOp INT NULL,
    blFoto VARBINARY(MAX) NULL,
    blRG VARBINARY(MAX) NULL,
    blCPF VARBINARY(MAX) NULL,
    blCNH VARBINARY(MAX) NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);

-- Customers: the table Cliente of tech.sql.

-- The customer's contract state as the registers show it ("Contrato", "Cadastro"); the row with
-- the latest validity date is in force.
CREATE TABLE ContratoCliente (
    cdCli INT NOT NULL,
    dtVigencia DATETIME NOT NULL,
    -- 1: active.
    flSitContrato SMALLINT NOT NULL,
    -- 1: the customer's registration service is contracted.
    flCadastro SMALLINT NULL,
    dtIncl DATETIME NULL,
    PRIMARY KEY (cdCli, dtVigencia)
);

-- Customers that share research results.
CREATE TABLE GRUPOPESQUISACLI (
    CDGRUPOPESQUISA INT NOT NULL,
    CDCLI INT NOT NULL,
    PRIMARY KEY (CDGRUPOPESQUISA, CDCLI)
);
CREATE INDEX IX_GRUPOPESQUISACLI_CDCLI ON GRUPOPESQUISACLI (CDCLI);

-- The link of a person to a customer, with the research state of the person for that customer.
CREATE TABLE PFCli (
    cdpfj INT NOT NULL,
    CdCli INT NOT NULL,
    -- "F" employee, "A" aggregate, "T" third party.
    flVinculo VARCHAR(1) NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    nrMatriculaCliente VARCHAR(30) NULL,
    dtContratacaoCliente DATETIME NULL,
    flSitPF SMALLINT NULL,
    dtUltPesq DATETIME NULL,
    PRIMARY KEY (cdpfj, CdCli)
);

-- Names confirmed by the outside consultations (federal revenue, credit bureau).
CREATE TABLE CADASTROSTATUSPESQ (
    CDPFJ INT NOT NULL PRIMARY KEY,
    NRCGCCPF VARCHAR(16) NULL,
    DTULTPESQRECFED DATETIME NULL,
    DTULTPESQCDL DATETIME NULL,
    DTULTPESQCRIM DATETIME NULL
);

CREATE TABLE HISTCONSULTACPFRECFED (
    cdHistConsultaRF INT IDENTITY(1,1) PRIMARY KEY,
    CDPESQ INT NULL,
    CDOP INT NULL,
    DTCONSULTA DATETIME NULL,
    CDPFJ INT NULL,
    CDSIT SMALLINT NULL,
    CDTPRESTR INT NULL,
    DSNOME VARCHAR(50) NULL,
    DSNOMERF VARCHAR(50) NULL,
    FLSITRF SMALLINT NULL,
    DTINCL DATETIME NULL,
    DTALTER DATETIME NULL,
    VLQTDETENTATIVA INT NULL,
    DSOBS VARCHAR(254) NULL
);
CREATE INDEX IX_HISTCONSULTACPFRECFED_CDPFJ ON HISTCONSULTACPFRECFED (CDPFJ);

CREATE TABLE HistConsultaCDL (
    cdHistConsultaCDL INT IDENTITY(1,1) PRIMARY KEY,
    cdPesq INT NULL,
    cdOp INT NULL,
    dtConsulta DATETIME NULL,
    cdPfj INT NULL,
    flSit SMALLINT NULL,
    dsNomeMae VARCHAR(50) NULL,
    dsNomeMaeCDL VARCHAR(50) NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_HistConsultaCDL_cdPfj ON HistConsultaCDL (cdPfj);

-- Vehicle lookup lists.
CREATE TABLE MarcaVeic (
    cdMarcaVeic INT NOT NULL PRIMARY KEY,
    dsMarcaVeic VARCHAR(50) NULL,
    flAtivo SMALLINT NULL
);

CREATE TABLE ModeloVeic (
    cdModVeic INT NOT NULL PRIMARY KEY,
    cdMarcaVeic INT NULL,
    dsModVeic VARCHAR(50) NULL,
    flAtivo SMALLINT NULL
);
CREATE INDEX IX_ModeloVeic_cdMarcaVeic ON ModeloVeic (cdMarcaVeic);

CREATE TABLE TipoComb (
    cdTpComb INT NOT NULL PRIMARY KEY,
    dsTpComb VARCHAR(30) NULL
);

CREATE TABLE TipoVeic (
    cdTpVeic INT NOT NULL PRIMARY KEY,
    dsTpVeic VARCHAR(50) NULL,
    flAtivo SMALLINT NULL
);

CREATE TABLE TipoCarroceria (
    cdTipoCar INT NOT NULL PRIMARY KEY,
    dsTipoCar VARCHAR(50) NULL,
    flAtivo SMALLINT NULL
);

-- Body types allowed for each vehicle type.
CREATE TABLE VeicCarroceria (
    cdTpVeic INT NOT NULL,
    cdTipoCar INT NOT NULL,
    flAtivo SMALLINT NULL,
    PRIMARY KEY (cdTpVeic, cdTipoCar)
);

CREATE TABLE Cor (
    cdCor INT NOT NULL PRIMARY KEY,
    dsCor VARCHAR(30) NULL
);

-- Security levels of each tracking company's on-board units.
CREATE TABLE NivelSeg (
    cdEmpRastrea INT NOT NULL,
    nrNivelSeg VARCHAR(10) NOT NULL,
    dsNivelSeg VARCHAR(50) NULL,
    PRIMARY KEY (cdEmpRastrea, nrNivelSeg)
);

CREATE TABLE TipoAcessorio (
    cdTpAcess INT NOT NULL PRIMARY KEY,
    dsTpAcess VARCHAR(50) NULL,
    flAtivo SMALLINT NULL
);

-- Accessory types allowed for each vehicle type and for each body type.
CREATE TABLE VeicAcessorios (
    cdTpVeic INT NOT NULL,
    cdTpAcess INT NOT NULL,
    flAtivo SMALLINT NULL,
    PRIMARY KEY (cdTpVeic, cdTpAcess)
);

CREATE TABLE TipoCarroceriaAcessorio (
    cdTipoCar INT NOT NULL,
    cdTpAcess INT NOT NULL,
    flAtivo SMALLINT NULL,
    PRIMARY KEY (cdTipoCar, cdTpAcess)
);

-- Vehicles.
CREATE TABLE VEICULO (
    cdVeic INT NOT NULL PRIMARY KEY,
    nrPlaca VARCHAR(8) NULL,
    nrFrota VARCHAR(7) NULL,
    nrChassi VARCHAR(50) NULL,
    cdModVeic INT NULL,
    cdTpComb INT NULL,
    cdTpVeic INT NULL,
    cdTipoCar INT NULL,
    cdCor INT NULL,
    nrAnoFab INT NULL,
    nrAnoMod INT NULL,
    nrRenavam VARCHAR(20) NULL,
    nrCert VARCHAR(20) NULL,
    vlOdometro FLOAT NULL,
    vlCapPeso FLOAT NULL,
    vlCapVol FLOAT NULL,
    vlCapPallets FLOAT NULL,
    vlTara FLOAT NULL,
    CdCidLicencia INT NULL,
    dtEmis DATETIME NULL,
    dtTransf DATETIME NULL,
    -- Tracking company (its CADASTROPFJ code) and tracker number, principal and second.
    cdEmpRastrea INT NULL,
    cdEnderRastr VARCHAR(50) NULL,
    cdEmpRastrea2 INT NULL,
    cdEnderRastr2 VARCHAR(50) NULL,
    nrNivelSeg VARCHAR(10) NULL,
    nrVersaoFirmware VARCHAR(10) NULL,
    nrContaEmpRastr VARCHAR(30) NULL,
    nrContaEmpRastr2 VARCHAR(30) NULL,
    dsServidor VARCHAR(50) NULL,
    flPermiteIE SMALLINT NULL,
    flPossuiIE SMALLINT NULL,
    flTpRastSatelital SMALLINT NULL,
    flTpRastGPRS SMALLINT NULL,
    -- The owner (CADASTROPFJ) and the fiduciary creditor.
    cdPropVeic INT NULL,
    nrCGCCPFAlienado VARCHAR(16) NULL,
    dsNomeAlienado VARCHAR(50) NULL,
    cdPaisOrigem INT NULL,
    CdTransp INT NULL,
    dsObs VARCHAR(500) NULL,
    -- Research situation and date.
    flSitVeic SMALLINT NULL,
    dtUltPesq DATETIME NULL,
    vlDiasExpir INT NULL,
    dtExpProvisoria DATETIME NULL,
    flNConf SMALLINT NULL,
    flOrigemCad SMALLINT NULL,
    -- Maintenance situation (0, 1, 2; NULL read as 9).
    flSitManut SMALLINT NULL,
    -- Immobilizer: a cliempimobilizador row and the unit's own data.
    cdEmpImobilizador INT NULL,
    dsIdImobilizador VARCHAR(50) NULL,
    dsSite VARCHAR(100) NULL,
    dsUsuario VARCHAR(50) NULL,
    dsSenha VARCHAR(50) NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    CdOp INT NULL
);
CREATE INDEX IX_VEICULO_nrPlaca ON VEICULO (nrPlaca);
CREATE INDEX IX_VEICULO_Rastreador ON VEICULO (cdEmpRastrea, cdEnderRastr);
CREATE INDEX IX_VEICULO_Rastreador2 ON VEICULO (cdEmpRastrea2, cdEnderRastr2);

CREATE TABLE acessveic (
    cdveic INT NOT NULL,
    cdtpacess INT NOT NULL,
    vlAcessVeic SMALLINT NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdveic, cdtpacess)
);

-- Sensors and actuators, told apart by tpAcesSeg ("SENSOR", "ATUADOR"); cdAcesSeg is the
-- code of a COMBOFIXA row of that key.
CREATE TABLE VeicSensor (
    cdVeic INT NOT NULL,
    tpAcesSeg VARCHAR(10) NOT NULL,
    cdAcesSeg INT NOT NULL,
    nrPorta INT NULL,
    vlLiga INT NULL,
    vlDesliga INT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdVeic, tpAcesSeg, cdAcesSeg)
);

-- The link of a vehicle to a customer, with the research state of the vehicle for that customer.
CREATE TABLE VeicCli (
    cdVeicCli INT IDENTITY(1,1) PRIMARY KEY,
    cdVeic INT NOT NULL,
    cdCli INT NOT NULL,
    -- "F" fleet, "A" aggregate, "T" third party.
    flVinculo VARCHAR(1) NULL,
    CdOpIncl INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    vlMetaDiariaKM INT NULL,
    dtVctoCapacitacao DATETIME NULL,
    nrMetaFinanceiraKm INT NULL,
    nrMetaFinanceiraRs FLOAT NULL,
    flSitVeic SMALLINT NULL,
    dtUltPesq DATETIME NULL
);
CREATE INDEX IX_VeicCli_cdVeic ON VeicCli (cdVeic);

-- A customer's immobilizer technologies (tracking companies).
CREATE TABLE cliempimobilizador (
    cdCliEmpImobilizador INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdEmpRastrea INT NOT NULL
);
CREATE INDEX IX_cliempimobilizador_cdCli ON cliempimobilizador (cdCli);

-- Background-check requests, handled by the research service outside this program; a request
-- is open while stSolPesq is below 6.
CREATE TABLE SolicitacaoPesquisa (
    cdsolpesq INT NOT NULL PRIMARY KEY,
    cdCli INT NULL,
    -- 1 Tarvello, 821 Welkand.
    cdpas INT NULL,
    cdveic INT NULL,
    cdPropVeic INT NULL,
    cdpfj INT NULL,
    stsolpesq SMALLINT NULL,
    dhsolpesq DATETIME NULL,
    dtincl DATETIME NULL,
    dtalter DATETIME NULL,
    cdop INT NULL,
    -- 0 none, 1 e-mail, 2 fax.
    flTipoCad SMALLINT NULL,
    dtConclPesq DATETIME NULL,
    dhConc DATETIME NULL,
    -- The research code handed to the customer.
    dsSenha VARCHAR(250) NULL
);
CREATE INDEX IX_SolicitacaoPesquisa_cdveic ON SolicitacaoPesquisa (cdveic);
CREATE INDEX IX_SolicitacaoPesquisa_cdpfj ON SolicitacaoPesquisa (cdpfj);

-- The attachment folders of vehicles and persons (each a folder of the share).
ALTER TABLE PARAM ADD dsArquivosVeiculo VARCHAR(255) NULL;
ALTER TABLE PARAM ADD dsArquivosMotorista VARCHAR(255) NULL;

-- Kind of a monitoring note written by the vehicle consultation (0).
ALTER TABLE MONITCHECKPOINT ADD cdDescCheckPoint INT NULL;
