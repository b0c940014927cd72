-- Contingency plans: the customers' risk-management rules by cargo-value band and validity date
-- (one row of GerRiscoCli per rule; trips point at theirs through VIAGEM.cdGerRiscoCli), and the
-- lists the rule window offers. The file runs after tech.sql and trips_consulta.sql, whose
-- Cliente and TipoRastreamento it grows.

CREATE TABLE GerRiscoCli (
    cdGerRiscoCli INT NOT NULL PRIMARY KEY,
    CdCli INT NULL,
    dtVigencia DATETIME NULL,
    dsNomeRegra VARCHAR(50) NULL,
    vlIni MONEY NULL,
    vlFim MONEY NULL,
    flSituacao SMALLINT NULL,
    flRegraRetorno SMALLINT NULL,
    flRevisaRegraAE SMALLINT NULL,
    flCadMot SMALLINT NULL,
    flCadAjud SMALLINT NULL,
    flCadVeic SMALLINT NULL,
    flMonitFone SMALLINT NULL,
    flRastr SMALLINT NULL,
    cdTipoRastreamento INT NULL,
    flViagemLogistica SMALLINT NULL,
    flRota SMALLINT NULL,
    flCerca SMALLINT NULL,
    flComboio SMALLINT NULL,
    flEscolta SMALLINT NULL,
    flNaoRequerCarreta INT NULL,
    flCadAgente SMALLINT NULL,
    flViagemEscolta SMALLINT NULL,
    flViagemVazio SMALLINT NULL,
    flOperaEmbarque SMALLINT NULL,
    cdOpRastr INT NULL,
    cdOperaEmbarque INT NULL,
    dsServEmb VARCHAR(50) NULL,
    cdOperacaoCli INT NULL,
    flMotFuncionario SMALLINT NULL,
    flMotAgregado SMALLINT NULL,
    flMotTerceiro SMALLINT NULL,
    vlTempoCadMot INT NULL,
    vlQtdeViagMot INT NULL,
    vlQtdeViagMonitMot INT NULL,
    flVeicFrota SMALLINT NULL,
    flVeicAgregado SMALLINT NULL,
    flVeicTerceiro SMALLINT NULL,
    vlIdadeMaxVeiculo INT NULL,
    vlIdadeMaxCarreta INT NULL,
    vlIntervMonitRisco INT NULL,
    vlIntervMonitNorm INT NULL,
    vlIntervMonitBloq SMALLINT NULL,
    dtRodarIni DATETIME NULL,
    dtRodarFim DATETIME NULL,
    flTravaBau INT NULL,
    flBloqPernoite INT NULL,
    flAlertaParada SMALLINT NULL,
    flGeraVeicParadoSBloq SMALLINT NULL,
    flAlertaIgnicaoLig INT NULL,
    flExigeVeicPossuiIE SMALLINT NULL,
    flBloqueiaVeicPossuiIE SMALLINT NULL,
    flPermiteEnvioCMD SMALLINT NULL,
    flValidaTpRastr SMALLINT NULL,
    dsValidaRastSatelital VARCHAR(255) NULL,
    dsValidaRastGPRS VARCHAR(255) NULL,
    vltempocontatofone INT NULL,
    vlDuracaoAe INT NULL,
    flBloqAEVeicSemPosicionamento SMALLINT NULL,
    vlTempoSemPosicao INT NULL,
    vlTempoSolicitaTemperatura INT NULL,
    flLerAutoMacros SMALLINT NULL,
    flLerAutoAlarmes SMALLINT NULL,
    flNaoImprimeAE SMALLINT NULL,
    flAlertaPosFimViagBxTdsDoc SMALLINT NULL,
    flAlertaPosFimViagSaidaUltCli SMALLINT NULL,
    flPerDataRetroativa SMALLINT NULL,
    vlToleranciaAtraso INT NULL,
    vlTempoMaxPermanencia INT NULL,
    flBloqVeicSemTemp SMALLINT NULL,
    vlBloqVeicSemTempMin INT NULL,
    flIgnorarVeicManutAE SMALLINT NULL,
    cdGerenciadoraRisco INT NULL,
    flObrigFotoMot SMALLINT NULL,
    flBloqueiaEmissaoAeSensorTemp SMALLINT NULL,
    flBloqueiaGerarAEMotSuspenso SMALLINT NULL,
    flNPermAEcomAE SMALLINT NULL,
    vlQtViagSimultaneas INT NULL,
    flCriarAEIniciada SMALLINT NULL,
    flPermiteReconstrucaoAut SMALLINT NULL,
    vlDistanciaReconRotaAut INT NULL,
    flPermiteParadasKmOrigem SMALLINT NULL,
    vlParadaKmOrig INT NULL,
    flPermiteParadasKmDestino SMALLINT NULL,
    vlParadaKmDest INT NULL,
    flPontoApoioFixoGR SMALLINT NULL,
    flValidaCheckList SMALLINT NULL,
    flValidaCheckListTerceiro SMALLINT NULL,
    VLVELOCEXCESSO INT NULL,
    flDirecaoContinua SMALLINT NULL,
    flVelocidade SMALLINT NULL,
    flJornadaTrabalho SMALLINT NULL,
    flTipoSeguro SMALLINT NULL,
    cdSeg INT NULL,
    cdCliEmbarcadorDDR INT NULL,
    dsNaoGerarAlertaARisco VARCHAR(4000) NULL,
    dsNaoGerarAlertas VARCHAR(4000) NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    fltipoequip VARCHAR(18) NULL,
    dsmodequip VARCHAR(40) NULL,
    dsfabequip VARCHAR(50) NULL,
    vltempocadajuda INT NULL,
    vlqtdeviagajuda INT NULL,
    vltempocadagente INT NULL,
    vltempocasaagente INT NULL,
    flRespAuto SMALLINT NULL,
    flIsca SMALLINT NULL,
    fl2Rastreador SMALLINT NULL,
    vlMinIsca INT NULL,
    flTpValidaIsca SMALLINT NULL,
    flUtilizaRotaDinamica SMALLINT NULL,
    flLeituraAutomaticaMacroMsg SMALLINT NULL,
    flNaoGerarAlarmes SMALLINT NULL,
    cdReguladora INT NULL,
    cdCorret INT NULL,
    vlJornadaTrabalho INT NULL,
    vlTempoMinPernoite INT NULL,
    flValidaANTT SMALLINT NULL
);
CREATE INDEX IX_GERRISCOCLI_CLI_VIGENCIA ON GerRiscoCli (CdCli, dtVigencia);

-- A rule's origins and destinations (country, state or city).
CREATE TABLE GerRiscoCliOri (
    cdGerRiscoOri INT IDENTITY(1,1) PRIMARY KEY,
    cdGerRiscoCli INT NOT NULL,
    CdPais INT NULL,
    CdUF INT NULL,
    CdCid INT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_GERRISCOCLIORI_REGRA ON GerRiscoCliOri (cdGerRiscoCli);
CREATE TABLE GerRiscoCliDest (
    cdGerRiscoDest INT NOT NULL PRIMARY KEY,
    cdGerRiscoCli INT NOT NULL,
    CdPais INT NULL,
    CdUF INT NULL,
    CdCid INT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_GERRISCOCLIDEST_REGRA ON GerRiscoCliDest (cdGerRiscoCli);

-- Whether the customer plans its trips on dynamic routes (the rule's route options follow it).
ALTER TABLE Cliente ADD flUtilizaRotaDinamica SMALLINT NULL;

-- Tracking types: only active ones are offered; a type with flComunicaRegra sends a notice to
-- dsEmailComunicaRegra when a rule takes it.
ALTER TABLE TipoRastreamento ADD flativo SMALLINT NULL;
ALTER TABLE TipoRastreamento ADD flComunicaRegra SMALLINT NULL;
ALTER TABLE TipoRastreamento ADD dsEmailComunicaRegra VARCHAR(500) NULL;

-- The embarkation operations offered beside "Operação Omnilink".
CREATE TABLE OperaRastreamento (
    cdOpRastr INT NOT NULL PRIMARY KEY,
    dsRastreamento VARCHAR(60) NULL
);

-- A customer's own operations; a rule may name one of the active ones.
CREATE TABLE OperacaoCliente (
    cdOperacaoCli INT NOT NULL PRIMARY KEY,
    cdCli INT NOT NULL,
    dsOperacaoCli VARCHAR(60) NULL,
    flSituacao SMALLINT NULL
);
CREATE INDEX IX_OPERACAOCLIENTE_CLI ON OperacaoCliente (cdCli);

-- Risk managers, each a firm of CADASTROPFJ.
CREATE TABLE gerenciadorarisco (
    cdGerenciadoraRisco INT NOT NULL PRIMARY KEY,
    cdpfj INT NOT NULL,
    flativo SMALLINT NULL
);

-- The tracking type a product suggests for the rules that carry it.
ALTER TABLE Produtos ADD cdTpRastreamento INT NULL;

-- How many times the mail service tries a queued mail.
ALTER TABLE EnvioEmail ADD vlQtdeEnvio INT NULL;

-- The products linked to a rule: one row per rule and product, keyed by "CDGERRISCOPROD".
CREATE TABLE GerRiscoCliProd (
    cdGerRiscoProd INT NOT NULL PRIMARY KEY,
    cdGerRiscoCli INT NOT NULL,
    cdProd INT NOT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL
);
CREATE UNIQUE INDEX UX_GERRISCOCLIPROD_REGRA_PROD ON GerRiscoCliProd (cdGerRiscoCli, cdProd);

-- The transporters linked to a rule: one row per rule and transporter, linked (flSituacao 1) or
-- removed (2), with who and when for each.
CREATE TABLE GerRiscoCliTransp (
    cdTranspGerRiscoCli INT IDENTITY(1,1) PRIMARY KEY,
    CdGerRiscoCli INT NOT NULL,
    cdTransp INT NOT NULL,
    cdOpIncl INT NULL,
    dtIncl DATETIME NULL,
    flSituacao SMALLINT NOT NULL,
    cdOpExclusao INT NULL,
    dtExclusao DATETIME NULL
);
CREATE UNIQUE INDEX UX_GERRISCOCLITRANSP_REGRA_TRANSP ON GerRiscoCliTransp (CdGerRiscoCli, cdTransp);

-- The products permitted to a customer (flprodutorisco 1: a risk product) and those not
-- permitted: one row per customer and product in each.
CREATE TABLE CliProd (
    cdCli INT NOT NULL,
    cdProd INT NOT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    cdOp INT NULL,
    flprodutorisco SMALLINT NULL,
    PRIMARY KEY (cdCli, cdProd)
);
CREATE INDEX IX_CLIPROD_PROD ON CliProd (cdProd);
CREATE TABLE CliProdNaoPerm (
    cdCli INT NOT NULL,
    cdProd INT NOT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL,
    cdOp INT NULL,
    PRIMARY KEY (cdCli, cdProd)
);
CREATE INDEX IX_CLIPRODNAOPERM_PROD ON CliProdNaoPerm (cdProd);

-- The routes a rule's trips follow (the customer's routes).
CREATE TABLE RotaGerRiscoCli (
    cdGerRiscoCli INT NOT NULL,
    cdRota INT NOT NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    dtAlter DATETIME NULL,
    PRIMARY KEY (cdGerRiscoCli, cdRota)
);

-- Stretches of a rule's route, between two support points of the route, that need an escort
-- (keyed by "CDPONTOESCOLTA") or travel in convoy ("CDPONTOCOMBOIO").
CREATE TABLE PontosEscolta (
    cdPontoEscolta INT NOT NULL PRIMARY KEY,
    cdGerRiscoCli INT NOT NULL,
    cdRota INT NOT NULL,
    vlQtdeMinVeic INT NULL,
    vlQtdeMaxVeic INT NULL,
    vlQtdeVeicApoio INT NULL,
    vlQtdeMinAgente INT NULL,
    flArmada SMALLINT NULL,
    cdApoioIni INT NULL,
    cdApoioFim INT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_PONTOSESCOLTA_REGRA_ROTA ON PontosEscolta (cdGerRiscoCli, cdRota);
CREATE TABLE PontosComboio (
    cdPontoComboio INT NOT NULL PRIMARY KEY,
    cdGerRiscoCli INT NOT NULL,
    cdRota INT NOT NULL,
    vlQtdeMinVeic INT NULL,
    vlQtdeMaxVeic INT NULL,
    vlQtdeRast INT NULL,
    cdApoioIni INT NULL,
    cdApoioFim INT NULL,
    CdOp INT NULL,
    dtIncl DATETIME NULL,
    dtAlter DATETIME NULL
);
CREATE INDEX IX_PONTOSCOMBOIO_REGRA_ROTA ON PontosComboio (cdGerRiscoCli, cdRota);

-- Speed limits per vehicle type, of a rule (or, with no rule, of another owner). A limit is
-- never deleted: FLATIVO 0 marks it removed. Every inclusion (FLACAO 0), change (1) and removal
-- (2) leaves a history row.
CREATE TABLE ControleVelTipoVeic (
    CDCONTROLEVELTIPOVEIC INT IDENTITY(1,1) PRIMARY KEY,
    cdgerriscocli INT NULL,
    CDTPVEIC INT NULL,
    VLVELOCEXCESSO INT NULL,
    FLATIVO SMALLINT NULL,
    CDOPERACAO INT NULL
);
CREATE INDEX IX_CONTROLEVELTIPOVEIC_REGRA ON ControleVelTipoVeic (cdgerriscocli, FLATIVO);
CREATE TABLE HISTCONTROLEVELTIPOVEIC (
    CDHISTCONTROLEVELTIPOVEIC INT IDENTITY(1,1) PRIMARY KEY,
    CDCONTROLEVELTIPOVEIC INT NOT NULL,
    CDOP INT NULL,
    FLACAO SMALLINT NULL,
    DTACAO DATETIME NULL,
    VLVELNOVA INT NULL,
    VLVELANTERIOR INT NULL
);
CREATE INDEX IX_HISTCONTROLEVELTIPOVEIC_LIMITE ON HISTCONTROLEVELTIPOVEIC (CDCONTROLEVELTIPOVEIC);
