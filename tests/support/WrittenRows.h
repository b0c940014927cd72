#pragma once
// Whole rows read back. For each kind of row the program writes, every column its writers fill,
// in one fixed order, read as "a|b|c" texts: "~" is the database NULL, a time within two minutes
// of the database clock's now reads "agora", any other time "yyyy-MM-dd hh:mm:ss.zzz". A test
// states the whole row it expects, so a value written into the wrong column or left out shows.

#include <QDateTime>
#include <QStringList>

#include "platform/db/Connection.h"

namespace kdv::test {

class FreshDatabase;

struct RowKind {
    const char* table;
    const char* columns;  // as in a select list, in the order of the texts
    const char* order;    // the order of the rows: the order they were written
};

namespace rows {
// The command queue: commands, macros and messages for an on-board unit.
inline constexpr RowKind CmdVeic{
    "CMDVEIC",
    "cdVeic, CdOp, flsituacao, dsComando, dsComandoBin, dtComando, dtEnvio, dtIncl, dtAlter, "
    "flConfirma, cdmonit, cdviag, idExterno, nrPlacaVeic, cdEmpRastrea, cdEndRastr, nrNivelOBC, "
    "cdComando, flTipoCmd, nrMacro, nrVersao",
    "cdCmdVeic"};
// Monitoring notes (checkpoints).
inline constexpr RowKind MonitCheckPoint{
    "MONITCHECKPOINT",
    "cdMonit, CdOp, cdPonto, CdCid, dtCheckPoint, dsDesc, flOrigem, dtIncl, dtAlter",
    "cdCheckPoint"};
// Monitoring history.
inline constexpr RowKind MonitHist{
    "MONITHIST", "CDMONIT, DTHIST, FLTIPOHIST, DSHIST, CDVIAG, DTALTER, DTINCL, CDOP",
    "CDMONITHIST"};
// Monitoring events.
inline constexpr RowKind MonitEvento{
    "MonitEvento",
    "cdMonit, cdEvento, cdViag, cdNConf, cdMsg, dtEvt, dtPos, dsDados, cdop, cdtpalvo, cdalvo, "
    "cdMot1, cdMot2",
    "cdMonitEvento"};
// The mail queue: every column its writers fill (the rule-change notice also vlQtdeEnvio); a
// stored attachment reads as its bytes' length and MD5.
inline constexpr RowKind EnvioEmail{
    "EnvioEmail",
    "cdEmail, dsDe, dsPara, dsCopia, dsAssunto, dsTexto, dsArqAnexos, dsModulo, dtIncl, CdOp, "
    "flFormato, flsituacao, arAnexo, vlQtdeEnvio",
    "cdEmail"};
// The status log of persons, written before each update of a person's PF row.
inline constexpr RowKind LogKorvid{"log_korvid",
                                   "cdpfj, flsitpf, flsitpfant, cdveic, flsitveic, flsitveicant, "
                                   "dtultpesq, dtultpesqant, dtalter, cdopant, cdopalter",
                                   "dtalter, cdpfj"};
// Alerts and non-conformities: every column their writers fill (entry, close, reschedule,
// deletion).
inline constexpr RowKind NConf{
    "NCONF",
    "cdTpNConf, dtNConf, mmNConf, dtIncl, dtAlter, cdOpIncl, CdOp, cdMot, flSituacao, "
    "vlPrioridade, cdOpBaixa, dtBaixa, cdNConfAlerta, cdJustificaNConfAlerta, dtExpir, "
    "cdOpExclusao, dtExclusao",
    "cdNConf"};
// The tie of an alert or non-conformity to its monitoring.
inline constexpr RowKind MonitNConf{
    "MONITNCONF", "cdMonit, cdNConf, cdTpNConf, dtIncl, CdOp, flSituacao, DTULTPOS, cdViag",
    "cdNConf"};
// A contract's header as its editor writes it: every column of the insert and the update
// that a control, the context or the stamps fill.
inline constexpr RowKind FatContrato{
    "FATCONTRATO",
    "CDCONTRATO, CDCLI, FLSITUACAO, DTINICONTRATO, DTFIMCONTRATO, CDEMPRESAFATURAMENTO, "
    "CDINDICECORRECAO, DTPROXREAJUSTE, FLPARTICULARIDADESREAJUSTE, CDFATGRUPOCLIENTE, "
    "CDTPCONTRATO, DSOBSCONTRATO, FLEXPORTAREXCEL, DSFLUXO, FLNAOEXPORTARERP, "
    "FLCONTRATOFISICOVALIDO, FLEXPORTADO, DTINCL, CDOPINCL, DTALTER, CDOPALTER",
    "CDCONTRATO"};
// A customer's alert rule.
inline constexpr RowKind AlertaCliente{
    "ALERTACLIENTE",
    "CDCLI, CDTPNCONF, FLTIPOACAO, VLDISTANCIATEMPO, VLDISTANCIATEMPOSUBSEQUENTE, "
    "FLGERARAPENASINICIAL, FLGERARSENAOEXISTIRALERTAATIVO, FLGERARALERTABAIXADO, "
    "FLGERARNCONFPARAALERTA, FLGERARNCONFBAIXADO, DTINCL, DTALTER, CDOP, CDOPALTER",
    "CDALERTACLIENTE"};
// A customer's link to a route.
inline constexpr RowKind RotaCli{"ROTACLI",
                                 "cdcli, cdrota, flativo, cdrotacli, flmotalter, "
                                 "flApenasPontoRota, dtincl, cdopincl, dtalter, cdop",
                                 "cdcli, cdrota"};
// A person or firm as the registers write it (the vehicle owner page adds the transport licence).
inline constexpr RowKind CadastroPFJ{
    "CADASTROPFJ",
    "CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid, dsRua, nrRua, dsComplRua, dsBairro, nrCEP, "
    "nrFone1, nrFone2, nrFax, dsemail, dsObs, DtIncl, CdOp, DtAlter, nrRNTRC, nrddd1, nrddd2, "
    "nrdddfax, dtValidadeRNTRC",
    "CdPFJ"};
// A natural person's profile row.
inline constexpr RowKind PF{"PF",
                            "CdPFJ, flSexo, cdEstCivil, dsConjuje, nrIdent, cdOrgaEmisRG, DtExped, "
                            "CdPaisNac, DtNasc, CdCid, CdProfis, dsPai, dsMae, DtIncl, flSitPF, "
                            "DtAlter, dtUltPesq, vlDiasExpir, CdOp, flSitResid, nrAnoResid, "
                            "nrMesResid, dsApelido",
                            "CdPFJ"};
// A vehicle as its register writes it.
inline constexpr RowKind Veiculo{
    "VEICULO",
    "cdVeic, nrPlaca, nrFrota, nrChassi, cdModVeic, cdTpComb, cdTpVeic, cdTipoCar, cdCor, "
    "nrAnoFab, nrAnoMod, nrRenavam, nrCert, vlOdometro, vlCapPeso, vlCapVol, vlCapPallets, "
    "vlTara, CdCidLicencia, dtEmis, dtTransf, cdEmpRastrea, cdEnderRastr, cdEmpRastrea2, "
    "cdEnderRastr2, nrNivelSeg, nrVersaoFirmware, flPermiteIE, flPossuiIE, flTpRastSatelital, "
    "flTpRastGPRS, cdPropVeic, nrCGCCPFAlienado, dsNomeAlienado, cdPaisOrigem, dtIncl, CdOp, "
    "CdTransp, dsObs, flSitVeic, dtAlter, dtUltPesq, vlDiasExpir, flNConf, nrContaEmpRastr, "
    "nrContaEmpRastr2, flOrigemCad, dsServidor, dtExpProvisoria",
    "cdVeic"};
// The names the outside consultations confirmed: the status row and the two histories.
inline constexpr RowKind CadastroStatusPesq{
    "CADASTROSTATUSPESQ", "CDPFJ, NRCGCCPF, DTULTPESQRECFED, DTULTPESQCDL, DTULTPESQCRIM", "CDPFJ"};
inline constexpr RowKind HistConsultaCpfRecFed{
    "HISTCONSULTACPFRECFED",
    "CDPESQ, CDOP, DTCONSULTA, CDPFJ, CDSIT, CDTPRESTR, DSNOME, DSNOMERF, FLSITRF, DTINCL, "
    "DTALTER, VLQTDETENTATIVA, DSOBS",
    "cdHistConsultaRF"};
inline constexpr RowKind HistConsultaCDL{
    "HistConsultaCDL",
    "cdPesq, cdOp, dtConsulta, cdPfj, flSit, dsNomeMae, dsNomeMaeCDL, dtIncl, dtAlter",
    "cdHistConsultaCDL"};
// A contingency rule as its window writes it: every column of the insert and the update, then
// those carried back as read, those only read, and the two alert texts written after the save.
inline constexpr RowKind GerRiscoCli{
    "GerRiscoCli",
    "cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, flSituacao, flRegraRetorno, "
    "flRevisaRegraAE, flCadMot, flCadAjud, flCadVeic, flMonitFone, flRastr, cdTipoRastreamento, "
    "flViagemLogistica, flRota, flCerca, flComboio, flEscolta, flNaoRequerCarreta, flCadAgente, "
    "flViagemEscolta, flViagemVazio, flOperaEmbarque, cdOpRastr, cdOperaEmbarque, dsServEmb, "
    "cdOperacaoCli, flMotFuncionario, flMotAgregado, flMotTerceiro, flVeicFrota, "
    "flVeicAgregado, flVeicTerceiro, vlTempoCadMot, vlQtdeViagMot, vlQtdeViagMonitMot, "
    "vlIdadeMaxVeiculo, vlIdadeMaxCarreta, vlIntervMonitRisco, vlIntervMonitNorm, "
    "vlIntervMonitBloq, dtRodarIni, dtRodarFim, flTravaBau, flBloqPernoite, flAlertaParada, "
    "flGeraVeicParadoSBloq, flAlertaIgnicaoLig, flExigeVeicPossuiIE, flBloqueiaVeicPossuiIE, "
    "flPermiteEnvioCMD, flValidaTpRastr, dsValidaRastSatelital, dsValidaRastGPRS, "
    "vltempocontatofone, vlDuracaoAe, flBloqAEVeicSemPosicionamento, vlTempoSemPosicao, "
    "vlTempoSolicitaTemperatura, flLerAutoMacros, flLerAutoAlarmes, flNaoImprimeAE, "
    "flAlertaPosFimViagBxTdsDoc, flAlertaPosFimViagSaidaUltCli, flPerDataRetroativa, "
    "vlToleranciaAtraso, vlTempoMaxPermanencia, flBloqVeicSemTemp, vlBloqVeicSemTempMin, "
    "flIgnorarVeicManutAE, cdGerenciadoraRisco, flObrigFotoMot, flBloqueiaEmissaoAeSensorTemp, "
    "flBloqueiaGerarAEMotSuspenso, flNPermAEcomAE, vlQtViagSimultaneas, flCriarAEIniciada, "
    "flPermiteReconstrucaoAut, vlDistanciaReconRotaAut, flPermiteParadasKmOrigem, "
    "vlParadaKmOrig, flPermiteParadasKmDestino, vlParadaKmDest, flPontoApoioFixoGR, "
    "flValidaCheckList, flValidaCheckListTerceiro, VLVELOCEXCESSO, flDirecaoContinua, "
    "flVelocidade, flJornadaTrabalho, flTipoSeguro, cdSeg, cdCliEmbarcadorDDR, CdOp, dtIncl, "
    "dtAlter, fltipoequip, dsmodequip, dsfabequip, vltempocadajuda, vlqtdeviagajuda, "
    "vltempocadagente, vltempocasaagente, flRespAuto, flIsca, fl2Rastreador, vlMinIsca, "
    "flTpValidaIsca, flUtilizaRotaDinamica, flLeituraAutomaticaMacroMsg, flNaoGerarAlarmes, "
    "cdReguladora, cdCorret, vlJornadaTrabalho, vlTempoMinPernoite, flValidaANTT, "
    "dsNaoGerarAlertaARisco, dsNaoGerarAlertas",
    "cdGerRiscoCli"};
// A speed limit per vehicle type, of a driving profile or of a rule.
inline constexpr RowKind ControleVelTipoVeic{
    "ControleVelTipoVeic",
    "CDCONTROLEVELTIPOVEIC, CDGERRISCOCLI, CDOPERACAO, CDPERFILCONDUCAOCLI, CDTPVEIC, "
    "VLVELOCEXCESSO, FLATIVO, cdOpIncl, cdOpAlter",
    "CDCONTROLEVELTIPOVEIC"};
// The history of a rule's speed limits: one row per inclusion, change and removal.
inline constexpr RowKind HistControleVelTipoVeic{
    "HISTCONTROLEVELTIPOVEIC",
    "CDCONTROLEVELTIPOVEIC, CDOP, FLACAO, DTACAO, VLVELNOVA, VLVELANTERIOR",
    "CDHISTCONTROLEVELTIPOVEIC"};
// The history of a rule's shipper links (no key of its own: rows of one moment by shipper).
inline constexpr RowKind GerRiscoCliEmbHist{"GerRiscoCliEmbHist",
                                            "cdGerRiscoCli, cdEmbarcador, cdOp, dtIncl, dsAcao",
                                            "dtIncl, cdEmbarcador"};
// A rule's risk-area links.
inline constexpr RowKind GerRiscoCliAreaRisco{"GerRiscoCliAreaRisco",
                                              "cdCli, cdGerRiscoCli, cdAreaRisco, dtIncl, cdOpIncl",
                                              "cdCli, cdGerRiscoCli, cdAreaRisco"};
// The history of a rule's risk-area links.
inline constexpr RowKind GerRiscoCliAreaRiscoHist{
    "GerRiscoCliAreaRiscoHist", "cdCli, cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl",
    "cdGerRiscoCliAreaRiscoHist"};
// A rule's additional security measures: one row per ticked item.
inline constexpr RowKind GerRiscoCliSegAdicional{
    "GerRiscoCliSegAdicional",
    "cdGerRiscoCli, cdSegAdicional, vlMinSegAdicional, vlAcaoSegAdicional, dtIncl, dtAlter",
    "cdGerRiscoCli, cdSegAdicional"};
// Supervisor notices of a monitoring: the hand-over, its reading and its release.
inline constexpr RowKind MonitHistSuper{
    "MONITHISTSUPER",
    "cdMonit, dsMotivoSupervisor, flPrioridade, flSituacao, dtIncl, cdOpIncl, flMotivoSuper, "
    "flSupervisor, dtLeitura, cdOpLeitura, dtBaixa, cdOpBaixa, dtAlter",
    "cdmonitHistSuper"};
// Actions recorded on an alert or non-conformity.
inline constexpr RowKind NConfAcao{
    "NCONFACAO", "cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, cdTpAcao", "cdNConf, dtAcao"};
// The history of a document's manual steps.
inline constexpr RowKind HistDocumentoManual{
    "histDocumentoManual", "cdDoc, dtIncl, cdOpIncl, cdCampo, vlAnterior, vlAtual, dsJustificativa",
    "cdHistDocumentoManual"};
// A customer's document: the columns its steps and drops fill.
inline constexpr RowKind DocsCliente{
    "DocsCliente",
    "cdDoc, flSituacao, dtAlter, flTipoBaixaDocumento, dtChegadaCli, dtIniCarreg, dtFimCarreg, "
    "dtSaidaCli, vlLatBaixa, vlLongBaixa, dsReferenciaBaixa, CdOp",
    "cdDoc"};
// A document on a trip.
inline constexpr RowKind DocsViagem{"DocsViagem", "cdDoc, cdViag, flSituacao, dtAlter",
                                    "cdDoc, cdViag"};
// A vehicle's accessories.
inline constexpr RowKind AcessVeic{
    "AcessVeic", "cdVeic, cdTpAcess, vlAcessVeic, dtIncl, CdOp, dtAlter", "cdVeic, cdTpAcess"};
// A vehicle's sensors and actuators.
inline constexpr RowKind VeicSensor{
    "VeicSensor", "cdVeic, tpAcesSeg, cdAcesSeg, nrPorta, vlLiga, vlDesliga, CdOp, dtIncl, dtAlter",
    "cdVeic, tpAcesSeg, cdAcesSeg"};
// A vehicle's links to customers.
inline constexpr RowKind VeicCli{"VeicCli",
                                 "cdVeic, cdCli, dtIncl, CdOpIncl, dtVctoCapacitacao, "
                                 "nrMetaFinanceiraKm, nrMetaFinanceiraRs, flVinculo, dtAlter, "
                                 "vlMetaDiariaKM",
                                 "cdVeic, cdCli"};
// A person's personal references.
inline constexpr RowKind RefPes{
    "RefPes",
    "CdPFJ, cdRefPes, dsNome, cdTipoRelac, dsRua, nrRua, dsComplRua, dsBairro, nrCEP, CdCid, "
    "nrDDD1, nrFone1, nrDDD2, nrFone2, dsObs, dtVerificacao, flClassifRef, CdOp, dtIncl, dtAlter",
    "CdPFJ, cdRefPes"};
// A person's bank accounts.
inline constexpr RowKind ContaBanco{
    "ContaBanco", "CdPFJ, cdContaBanco, nrBanco, nrAgencia, nrCC, dsObs, CdOp, dtIncl, dtAlter",
    "CdPFJ, cdContaBanco"};
// A person's links to customers.
inline constexpr RowKind PFCli{"PFCli",
                               "cdpfj, CdCli, flVinculo, CdOp, dtIncl, dtAlter, "
                               "nrMatriculaCliente, dtContratacaoCliente",
                               "cdpfj, CdCli"};
// A driver's licence.
inline constexpr RowKind Motorista{
    "MOTORISTA",
    "CdMot, CdUFCNH, dsObs, nrCNH, dsCatCNH, dtEmisCNH, dtVctoCNH, "
    "nrRegisCNH, CdOp, flSitMot, DtIncl, DtAlter, DtUltPesq, nrINSS, dtVctoMOOP, dtVctoASO, "
    "dtVctoRec, dtVctoPsi, nrMOPP, cdEntidadeMOPP",
    "CdMot"};
// A person's photo row.
inline constexpr RowKind FotoPF{
    "FotoPF", "CdPFJ, CdOp, blFoto, blRG, blCPF, blCNH, dtIncl, dtAlter", "CdPFJ"};
// A city of the city register.
inline constexpr RowKind Cidade{
    "CIDADE",
    "CdCid, dsNomeCid, CdUF, nrDDD, dsSiglaCidade, flCapInt, vlLat, vlLong, dtIncl, dtAlter, CdOp",
    "CdCid"};
// A reference point.
inline constexpr RowKind PontoRef{
    "PONTOREF", "cdref, dsnome, cdtiporef, vllat, vllong, vlkm, cdop, dtincl, dtalter", "cdref"};
// A customer's e-mail list of one type, narrowed by transporter and places.
inline constexpr RowKind EmailCliente{
    "EmailCliente",
    "cdTpEmail, CdCli, dsEmail, cdTransp, cdCidOrig, cdUFOrig, cdCidDest, cdUFDest, CdOp, dtIncl, "
    "dtAlter",
    "cdEmailCli"};
// A customer's contact person.
inline constexpr RowKind ContatoCliente{
    "CONTATOCLIENTE",
    "cdcli, cdcontcli, dscontcli, dssetor, fltipocontato, nrddd, nrfone1, nrfone2, dsemail, "
    "dtincl, dtalter, CdOp",
    "cdcli, cdcontcli"};
// A vehicle of a customer.
inline constexpr RowKind VeiculoCliente{
    "VEICULOCLIENTE",
    "CdCli, cdVeic, flSituacao, dtAlter, dtIncl, CdOp, flTpOper, CdCooperado, flNaoVisualizaSite",
    "CdCli, cdVeic"};
// A person or firm responsible for, or cooperated with, a customer.
inline constexpr RowKind Cooperado{"cooperado", "CdCli, CdCooperado, dtIncl, dtAlter, CdOp",
                                   "CdCli, CdCooperado"};
// A customer's fleet manager for a body type.
inline constexpr RowKind GestorFrota{
    "GestorFrota", "cdGestor, CdCli, cdTipoCar, dsEmail, dtIncl, dtAlter, CdOp", "cdGestor"};
// A customer's sender address for one kind of e-mail, with its signature.
inline constexpr RowKind CliRemetenteEmail{
    "CliRemetenteEmail",
    "cdCli, dsRemetente, cdTpEmailRemetente, nrFone, dsNomeEmp, dsSite, dtIncl, cdOpIncl, dtAlter, "
    "cdOpAlter",
    "cdCliRemetenteEmail"};
// A firm's side row.
inline constexpr RowKind PJ{"PJ", "cdpfj, cdcid, dtincl, dtalter, cdop, dsnomefantasia, nrinscrest",
                            "cdpfj"};
// The broker and insurer role rows.
inline constexpr RowKind Corretora{"CORRETORA", "CdCorret, dtAlter, dtIncl, CdOp", "CdCorret"};
inline constexpr RowKind Seguradora{"SEGURADORA", "CdSeg, dtAlter, dtIncl, CdOp", "CdSeg"};
// A customer's dashboard configuration.
inline constexpr RowKind DashboardClienteConfig{
    "DashboardClienteConfig",
    "cdCli, dsNome, dsUrlDashboard, flPainel, flAtivo, cdOpIncl, dtIncl, cdOpAlter, dtAlter",
    "idConfig"};
// A contract item as the item procedures write it: every column of their arguments, the key
// and the stamps, then the columns only the invoice and the membership copy fill.
inline constexpr RowKind FatItemContrato{
    "FATITEMCONTRATO",
    "CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, "
    "VLPRODUTOFATURAMENTO, CDUNIDADEFATFRANQUIA, VLFRANQUIA, FLTRANSBORDOFRANQUIA, "
    "CDPRODUTOFATURAMENTOTRANSBORDO, CDUNIDADEFATTRANSBORDO, VLPRODUTOFATTRANSBORDO, "
    "CDFONTEPAGADORA, DSOBSERVACAO, VLCARENCIAFATURAMENTO, FLPRORATA, "
    "VLDESCONTO, QTPARCELADESCONTO, CDCENTROCUSTOCLIENTE, DTVIGENCIA, CDCENTRORECEITA, "
    "CDEMPRESAFATURAMENTO, CDUNIDADEFATDESCONTO, CDUNIDADEFATCARENCIA, CDTIPORASTREAMENTO, "
    "FLTIPOOPERACAO, CDTPNCONF, CDCLASSENCONF, DTTERMINO, CDFONTEPAGADORACLIENTE, "
    "FLITEMADICIONAL, QTPRODUTOFATURAMENTO, VLTEMPOEXP1, VLTEMPOEXP2, VLTEMPOEXP3, "
    "RTRIM(NRCGCCPFPAGADOR), VLSEQNF, FLINIBECOBRANCACONSREGRAGR, CDMOTIVOREDUZIDO, NRWORKFLOW, "
    "RTRIM(DSFLUXO), DTINCL, CDOPINCL, DTALTER, CDOPALTER, FLFATURADO, FLEXPORTADO, "
    "FLITEMOBRIGATORIO, CDITEMCONTRATOADESAO",
    "CDITEMCONTRATO"};
// A service inside a package item as the package procedures write it, in their arguments'
// order, then the stamps and the columns only the invoice and the membership copy fill.
inline constexpr RowKind FatItemContratoPacote{
    "FATITEMCONTRATOPACOTE",
    "CDITEMCONTRATOPACOTE, CDITEMCONTRATO, CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, "
    "VLPRODUTOFATURAMENTO, CDUNIDADEFATFRANQUIA, VLFRANQUIA, FLTRANSBORDOFRANQUIA, "
    "CDPRODUTOFATURAMENTOTRANSBORDO, CDUNIDADEFATTRANSBORDO, VLPRODUTOFATTRANSBORDO, "
    "CDFONTEPAGADORA, RTRIM(DSOBSERVACAO), VLCARENCIAFATURAMENTO, FLPRORATA, VLDESCONTO, "
    "QTPARCELADESCONTO, CDCENTROCUSTOCLIENTE, DTVIGENCIA, CDCENTRORECEITA, CDEMPRESAFATURAMENTO, "
    "CDUNIDADEFATDESCONTO, CDUNIDADEFATCARENCIA, CDTIPORASTREAMENTO, FLTIPOOPERACAO, CDTPNCONF, "
    "CDCLASSENCONF, DTTERMINO, CDFONTEPAGADORACLIENTE, VLTEMPOEXP1, VLTEMPOEXP2, VLTEMPOEXP3, "
    "QTPRODUTOFATURAMENTO, RTRIM(NRCGCCPFPAGADOR), VLSEQNF, FLINIBECOBRANCACONSREGRAGR, DTINCL, "
    "CDOPINCL, DTALTER, CDOPALTER, FLFATURADO, FLEXPORTADO, CDITEMCONTRATOPACOTEADESAO",
    "CDITEMCONTRATOPACOTE"};
// A research request as the registers' research page writes it.
inline constexpr RowKind SolicitacaoPesquisa{
    "SolicitacaoPesquisa",
    "cdsolpesq, cdCli, cdpas, cdveic, cdPropVeic, cdpfj, stsolpesq, dhsolpesq, dtincl, dtalter, "
    "cdop, flTipoCad",
    "cdsolpesq"};
// A vehicle's immobilizer data (the consultation window writes them with the tracker).
inline constexpr RowKind VeiculoImobilizador{
    "VEICULO", "cdVeic, cdEmpImobilizador, dsIdImobilizador, dsSite, dsUsuario, dsSenha", "cdVeic"};
// A shipper linked to a customer: every column the link window's save writes.
inline constexpr RowKind EmbarcaCli{"EMBARCACLI",
                                    "CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, "
                                    "FLINTEGRACAO, VLFREETIME, NRPROPCOMERCIAL, VLPROPCOMERCIAL",
                                    "CDCLI, CDEMBARCADOR"};
// A transporter of a customer with its notice addresses, and the De/Para link kept beside it.
inline constexpr RowKind TranspCli{"TRANSPCLI",
                                   "CDCLI, CDTRANSP, DSEMAILNCONF, DSEMAILFIMVIAG, DSEMAILINIVIAG, "
                                   "CDOP, DTINCL, DTALTER, FLATIVO, cdTranspVinculo",
                                   "CDCLI, CDTRANSP"};
// A customer's e-mail addresses for one alert type.
inline constexpr RowKind ClienteAlerta{
    "clienteAlerta", "CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, dtAlter, cdOp, cdOpAlter",
    "cdClienteAlerta"};
// The addresses of a customer's notices of one non-conformity type.
inline constexpr RowKind CliTipoNConf{
    "CLITIPONCONF", "CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp", "CdCli, cdTpNConf"};
// An alert type that the customer's alerts may not be closed without a non-conformity.
inline constexpr RowKind CliGeraNConfAlerta{
    "CliGeraNConfAlerta", "CdCli, cdTpNConf, dtIncl, dtAlter, CdOpIncl, CdOpAlter",
    "cdCliGeraNConfAlerta"};
// A non-conformity type that satisfies one of a customer's alerts.
inline constexpr RowKind CliNConfAnulaAlerta{
    "CliNConfAnulaAlerta", "cdCliGeraNConfAlerta, cdTpNConf, dtIncl, dtAlter, cdOpIncl, cdOpAlter",
    "cdCliNConfAnulaAlerta"};
// A justification that may stand for the non-conformity of one of a customer's alerts.
inline constexpr RowKind CliGeraNConfAlertaJust{
    "CliGeraNConfAlertaJust",
    "cdCliGeraNConfAlerta, cdJustificaNConfAlerta, dtIncl, dtAlter, CdOpIncl, CdOpAlter",
    "cdCliGeraNConfAlertaJust"};
// A percentage item's link to a base service, then the columns only the invoice and the
// membership copy fill.
inline constexpr RowKind FatItemContratoPercentual{
    "FATITEMCONTRATOPERCENTUAL",
    "CDITEMCONTRATOPERCENTUAL, CDITEMCONTRATO, CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, "
    "DTINCL, CDOPINCL, DTALTER, CDOPALTER, FLFATURADO, CDITEMCONTRATOPERCENTUALADESAO",
    "CDITEMCONTRATOPERCENTUAL"};
// A value band of an item, then the column only the invoice fills.
inline constexpr RowKind FatItemContratoGrade{
    "FATITEMCONTRATOGRADE",
    "CDITEMCONTRATOGRADE, CDITEMCONTRATO, CDCONTRATO, VLDE, VLATE, VLPRODUTOFATURAMENTO, DTINCL, "
    "CDOPINCL, DTALTER, CDOPALTER, FLFATURADO",
    "CDITEMCONTRATOGRADE"};
// A managed vehicle's period under a contract.
inline constexpr RowKind FatContratoVeiculo{
    "FATCONTRATOVEICULO",
    "CDCONTRATOVEIC, CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, DTFIM, FLFATURADO, DTINCL, "
    "CDOPINCL, DTALTER, CDOPALTER",
    "CDCONTRATOVEIC"};
// A target: every column its register writes or keeps.
inline constexpr RowKind Alvo{
    "ALVO",
    "dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, vlLatIE, vlLongIE, vlLatSD, vlLongSD, dtIncl, "
    "dtAlter, CdPFJ, cdApoio, cdRef, CdCid, cdTpAlvo, CdOp, flTpAlvo, flPermiteInstrucao, "
    "flPoligono, dsCoordPoligono",
    "cdAlvo"};
// A stop of a customer's route.
inline constexpr RowKind PontosRotaCli{
    "PONTOSROTACLI",
    "cdpontorotacli, cdcli, cdrota, cdtrecho, cdponto, cdapoio, flparada, vlseq, cdop, dtincl, "
    "dtalter",
    "cdpontorotacli"};
// A support point of a customer.
inline constexpr RowKind PontoApoioCliente{
    "PONTOAPOIOCLIENTE", "CDCLI, CDAPOIO, FLPARADA, DTINCL, DTALTER, CDOP", "CDCLI, CDAPOIO"};
// A support point turned into a customer's recipient: the firm it becomes.
inline constexpr RowKind PessoaDestinatario{
    "CADASTROPFJ",
    "CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, cdCid, dsRua, nrRua, dsBairro, nrCEP, nrFone1, "
    "nrFone2, nrFax, dsEmail, dsObs, dtIncl, cdOp, vlLat, vlLong, cdPaisOrigem",
    "CdPFJ"};
// A customer's DDR of one shipper, as its procedure writes it.
inline constexpr RowKind CliEmbarcadorDDR{
    "CliEmbarcadorDDR", "cdCli, cdEmbarcador, cdSeg, dsDDR, dtValidadeDDR, cdOp, dtIncl, dtAlter",
    "cdCliEmbarcadorDDR"};
// A customer's links to customer groups and to groups of operators.
inline constexpr RowKind GrupoClienteCli{
    "GrupoClienteCli", "cdGrupoCli, CdCli, dtIncl, dtAlter, CdOp", "CdCli, cdGrupoCli"};
inline constexpr RowKind GrupoUsuarioCli{"GrupoUsuarioCli", "cdGrupo, cdCli, dtincl, dtalter, cdop",
                                         "cdCli, cdGrupo"};
// An alert type the ZUP module shows and handles for a customer.
inline constexpr RowKind CliAlertasZUP{
    "CliAlertasZUP",
    "cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao, dtIncl, cdOp, dtAlter, cdOpAlter",
    "cdCli, CdTpNConf"};
// The customer paying a carrier's invoices for a shipper.
inline constexpr RowKind FatContratoTransportador{
    "FATCONTRATOTRANSPORTADOR",
    "CDCLI, CDTRANSP, CDCLIPAGADOR, NRCGCCPFPAGADOR, DTINCL, CDOPINCL, DTALTER, CDOPALTER",
    "CDCLI, CDTRANSP"};
// A point of a route stretch, as the support-point save puts a support point into it.
inline constexpr RowKind PontosTrecho{
    "PONTOSTRECHO",
    "CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, VLLAT, VLLONG, FLRISCO, CDOP, DTINCL, DTALTER, "
    "CDAPOIO, CDREF",
    "CDPONTO"};
// A target's link to a customer.
inline constexpr RowKind AlvoCliente{"ALVOCLIENTE", "cdAlvo, CdCli, CdOp, dtIncl, dtAlter",
                                     "cdAlvo, CdCli"};
// A support point of a customer with every stop rule and stamp of the link.
inline constexpr RowKind PontoApoioClienteRegras{
    "PONTOAPOIOCLIENTE",
    "cdcli, cdapoio, flParada, flNaoPermitePernoite, flParadaObrigatoria, hrMaxPermanencia, "
    "hrIniPermitido, hrFimPermitido, flAtivo, flValidaRestrParadaRegra, flRestrParadaAreaRisco, "
    "flMatrizFilial, flPontoApoioFixo, cdOp, cdOpAlter, dtIncl, dtAlter",
    "cdcli, cdapoio"};
// A customer's translation of one of its document operations to an operation type.
inline constexpr RowKind TipoOperacaoCli{
    "TipoOperacaoCli", "cdCli, dsOperacaoCli, flTpOper, cdOpIncl, dtIncl, cdOpAlter, dtAlter",
    "cdCli, dsOperacaoCli, flTpOper"};
// A customer's invoice integration and delivery-window settings: every column the tab and the
// stamps fill.
inline constexpr RowKind NotaFiscal{
    "NotaFiscal",
    "cdCli, flIntegracao, flMetodoIntegracao, dsServidor, dsUsuario, dsSenha, cdOpWS, "
    "hrPadraoEntrega, flUtilizaRecalcEntrega, flAcresceDiasDataPrevChegada, "
    "qtAcresceDiasDataPrevChegada, flNaoConsideraDomEntrega, dhJanAtendInicialDiasUteis, "
    "dhJanAtendFinalDiasUteis, dhJanAtendInicialSabDom, dhJanAtendFinalSabDom, cdOpIncl, dtIncl, "
    "cdOpAlter, dtAlter",
    "cdCli"};
// A support point made a customer's recipient: the delivery window and the distribution-centre
// flag only for the one customer that has them.
inline constexpr RowKind CliDestinatario{
    "CLIDESTINATARIO",
    "cdCli, cdCliDest, dtIncl, cdOp, dsEmailDest, hrIniJanela, hrFimJanela, flTipoDestinatario",
    "cdCli, cdCliDest"};
// A target action: the scope's field, the things it sends and writes, its conditions and the
// alert sets (texts such as "|12|35|", whose bars run into the row's own separators).
inline constexpr RowKind AlvoAcao{
    "ALVOACAO",
    "cdTpAlvo, flTipoRelac, cdGerRiscoCli, cdViag, nrPlacaVeic, CdCli, flTpEntSai, dsHistMonit, "
    "cdComando, cdMacro, dsMacro, cdTpNConf, cdTpNConfEnviar, flCondicAE, flCondicHora, vlHoraIni, "
    "vlHoraFim, flTipoParada, vlTempoMin, vlTempoMax, flSentido, dsNaoGerarAlertas, "
    "dsGerarAlertas, flExecutaPerm, dtIncl, dtAlter",
    "cdAcaoAlvo"};
// A support point as its register writes it: every column of the register.
inline constexpr RowKind PontoApoio{
    "PONTOAPOIO",
    "cdapoio, dsrazaosoc, dsfantasia, nrcgc, flsituacao, cdtipoapoio, cdbandposto, vlnota, dsobs, "
    "cdop, cdopincl, dtincl, dtalter, cdoplevant, dtlevant, flexistepc, flinternet, dsrua, nrnum, "
    "dscompl, dsbairro, nrcep, cdcid, vllat, vllong, cdRod, vlkm, flcondpista, cdcidsentido, "
    "nrfone1, dsSetorFone1, nrfone2, dsSetorFone2, nrfax, dsemail, dshomepage, nrradio, flativo",
    "cdapoio"};
// A support point's contacts, services and photos.
inline constexpr RowKind ContatoApoio{"contatoapoio",
                                      "cdcontatoapoio, cdapoio, dscontatoapoio, flmanha, fltarde, "
                                      "flnoite, flmadrugada, dtincl, dtalter",
                                      "cdcontatoapoio"};
inline constexpr RowKind ServicosApoio{"ServicosApoio",
                                       "cdapoio, cdtiposerv, vlnota, vlhoraininormal, "
                                       "vlhorafimnormal, vlhorainiespecial, vlhorafimespecial",
                                       "cdapoio, cdtiposerv"};
inline constexpr RowKind FotoApoio{
    "FotoApoio", "cdfotoapoio, cdapoio, dsfotoapoio, blfotoapoio, cdop, dtincl, dtalter",
    "cdfotoapoio"};
// A customer's default stop rule for a support-point type.
inline constexpr RowKind TipoPontoApoioCliente{
    "TIPOPONTOAPOIOCLIENTE",
    "CdCli, cdTipoApoio, hrTempoAlimentacao, hrTempoAbastecimento, hrTempoEntrega, hrTempoColeta, "
    "hrTempoPernoite, hrMaxPermanencia, hrIniPermitido, hrFimPermitido, dtIncl, dtAlter, "
    "cdOpIncl, cdOpAlter",
    "CdCli, cdTipoApoio"};
// The street-map file of a city.
inline constexpr RowKind CidadeMapas{"CIDADEMAPAS", "CDCID, MAPA", "CDCID"};
// A map window's use: opened, then closed.
inline constexpr RowKind LogUtilizacaoMapa{
    "LogUtilizacaoMapa", "flQualMapa, cdOp, dsModulo, dsTela, dtAbertura, dtFechamento",
    "idAbertura"};
}  // namespace rows

// The rows of a kind that meet a condition (a fragment with named placeholders), in write order,
// read on the program's connection "db" (the test's fresh database, when it has one).
QStringList readRows(const RowKind& kind, const QString& where = QStringLiteral("1 = 1"),
                     const db::Params& params = {});
QStringList readRows(const FreshDatabase& db, const RowKind& kind,
                     const QString& where = QStringLiteral("1 = 1"), const db::Params& params = {});
// A row's values as one text, in the kind's column order, rendered as readRows renders them
// against the database's clock reading now.
QString rowText(const QVariantList& values, const QDateTime& now);
// Whether the rows read match the rows expected; otherwise why, column by column by name.
bool sameRows(const RowKind& kind, const QStringList& actual, const QStringList& expected,
              QString* why);

}  // namespace kdv::test

// Compares rows read by readRows with the expected texts, naming the columns that differ.
#define KDV_COMPARE_ROWS(kind, actual, expected)                    \
    do {                                                            \
        QString kdvWhy_;                                            \
        if (!kdv::test::sameRows(kind, actual, expected, &kdvWhy_)) \
            QFAIL(qPrintable(kdvWhy_));                             \
    } while (false)
