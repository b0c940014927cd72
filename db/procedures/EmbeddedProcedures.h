#pragma once
// Registers every stored procedure and database function of the embedded engine; the program and
// the tests call it once before the first statement (static libraries drop self-registering
// objects).

#include "platform/db/FunctionRegistry.h"
#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

void registerEmbeddedProcedures();

// RETORNADSNOMEACESSOOP, f_RetornaProdutosDaViagem, f_formatarCPFCGC, RETORNADSNOMEPFJ,
// RETORNACIDADEUF: the functions the trip lists call.
void registerTripFunctions(FunctionRegistry& registry);
// FATfnVerificaPermissaoServico and FORMATADATAHORA, read by the trip consultation and the
// customer lists.
void registerTripConsultFunctions(FunctionRegistry& registry);
// The readers of a trip's histories (SPConsAltRota, SPConsAltMot, SPConsAltVeic,
// ZUPSpHistTrocaTransp, SpHistVinculacaoViag, RASTRSPHISTRECALCULOREGRAVIAGEM,
// ZupSpViagRastrIsca).
void registerTripHistoryProcedures(ProcedureRegistry& registry);
// SPPontosEDocumentosDaViagem: the candidate targets of a trip's on-board unit.
void registerTripTargetProcedures(ProcedureRegistry& registry);

// ZUPSPINSTRUCAOTROCAROTA (a trip's route change) and SPverificaPendenciaMonitoracaoSuper (a
// supervisor notice sent again while pending).
void registerTripRouteChangeProcedures(ProcedureRegistry& registry);

// GetStrSitManutVeic: the text of a vehicle's tracker maintenance situation.
void registerVehicleFunctions(FunctionRegistry& registry);

// SPViagemInicia, SPViagemFinaliza, SPViagemCancela: a trip's start, finish and cancel; and
// GetStrSitViagem, the name of a trip's state.
void registerTripLifecycleProcedures(ProcedureRegistry& registry, FunctionRegistry& functions);

// CLRRetornaEndereco (address text): candidate addresses from the installation's known
// addresses, then from the cities named in the text.
void registerAddressProcedures(ProcedureRegistry& registry);

// ZUPspProdutoClienteDispContingencia, ZUPspProdutoClienteNaoVinculados, ZUPspProdutoCliente:
// a customer's product lists.
void registerProductProcedures(ProcedureRegistry& registry);
// spRetornaGridPerfilConducaoCli (cdCli): the alert grid of a customer's driving profile.
void registerDrivingProfileProcedures(ProcedureRegistry& registry);

// The command groups linked to a rule (TabSPGrupoCMDGRVinculados, TabSPListaEmpRastrCfgGrupoCMD,
// TabSPGerRiscoGrupoCMDInsereAltera) and the alert types linked by trip-authorization state to a
// rule or a customer (TabSPAlertaViolacaoCli...).
void registerRuleTechnologyProcedures(ProcedureRegistry& registry);

// SPDELETAPONTOAPOIO (CDAPOIO): a support point removed from customers, stops and stretches,
// kept inactive.
void registerSupportPointProcedures(ProcedureRegistry& registry);

// The coordinate texts of the places: GISConvLatFloatToStr, GISConvLongFloatToStr.
void registerPlaceFunctions(FunctionRegistry& registry);

// The table-valued f_SplitChar: a bound text split at a separator, one row per piece.
void registerTextFunctions(FunctionRegistry& registry);

// spPontosPorDistancia and sp_ListaPontosIntervaloDistancia: a route's points spaced by at least
// a distance; sp_GetPAsParadaRotaCli and SPWS_GETPASPARADAROTACLI: a customer's stops on a route;
// ZUPSPRETORNAPONTOSROTA: the corridor vertices of a polygonal route.
void registerRouteProcedures(ProcedureRegistry& registry);

// RastrSPAlertasMonit (the alerts of a monitoring) and spAjustaNivelAlertaMonitoracao (its
// alert level).
void registerAlertProcedures(ProcedureRegistry& registry);

// SPRETORNADOMINIOS (flAtivo): the domain list of the login.
void registerDomainProcedures(ProcedureRegistry& registry);

// FC_SITUACAOCONTRATO and FC_SITUACAOCLIENTE: the situation texts of contracts and customers.
void registerBillingFunctions(FunctionRegistry& registry);
// FATspContratoCancelar (cdContrato, cdOpAlter): a contract removed with what depends on it.
void registerContractProcedures(ProcedureRegistry& registry);
// The writes of an item and of a package service (FATspItemContratoIncluir/Alterar,
// FATspItemContratoPacoteIncluir/Alterar); registered with the contract procedures.
void registerItemContractProcedures(ProcedureRegistry& registry);
// The lists of package services, percentage links and a customer's items, and the deletes of
// package services and percentage links; registered with the contract procedures.
void registerContractListProcedures(ProcedureRegistry& registry);
// The contract's item list, the removal of an item and a customer's validity terms
// (FATSPCONTRATOSERVICOSLISTA, FATspItemContratoExcluir,
// FATSPCONTRATOSERVICOSVALIDADECADASTROSLISTA); registered with the contract procedures.
void registerContractItemTabProcedures(ProcedureRegistry& registry);
// FATSPVEICULOSCONTRATO: a customer's managed vehicles of a service type in a period; registered
// with the contract procedures.
void registerContractVehicleProcedures(ProcedureRegistry& registry);
// A contract's suspension, reactivation, yearly adjustment and cancellation
// (FATspSuspenderContrato, FATspReativarContrato, FATspReajustarContratos,
// FATspCancelarContrato); registered with the contract procedures.
void registerContractLifecycleProcedures(ProcedureRegistry& registry);
// A customer's invoice of a month: processing, the list of its lines and a line added by hand
// (FATspProcessaFaturamento, FATspFaturaLista, FATspIncluirItemFatura); registered with the
// contract procedures.
void registerInvoiceProcedures(ProcedureRegistry& registry);
// F_FORMATA_ZEROS_ESQUERDA (left padding with zeros); registered with the billing functions.
void registerErpFunctions(FunctionRegistry& registry);
// The ERP's bulk contract export and customer update (FATspExportarContratosProtheus,
// FATspIncluirAtualizarClientes); registered with the contract procedures.
void registerErpExportProcedures(ProcedureRegistry& registry);
// FATSPCRIACONTRATODEADESAO: a carrier's membership contract on a shipper's contract; registered
// with the contract procedures.
void registerMembershipProcedures(ProcedureRegistry& registry);

// ZUPSPBAIXADOCUMENTOMANUAL (a document's departure recorded by hand), SPATUALIZADADOSDEST (a
// recipient's address corrected), F_FLSITUACAODOCCLIENTE (a document's state as text) and
// GetDestinatarioMaisProximo (the customer's recipient nearest to a place).
void registerDocumentProcedures(ProcedureRegistry& registry, FunctionRegistry& functions);

// GetDtExpVeic and f_flVinculoVeiculo (the customer's vehicle status list),
// TabSpSituacaoPessoaFisicaCliente (the persons-per-customer report) and
// TabSpNConfNgerarSemAeInsere / Exclui (alert types not generated without a trip authorization).
void registerCustomerProcedures(ProcedureRegistry& registry, FunctionRegistry& functions);
// TabSPGravaTipoEmailNConf (the non-conformity types of a customer's e-mail type).
void registerCustomerEmailProcedures(ProcedureRegistry& registry);

// ZupSpPseudoTranspLista / Insere / Exclui / Hist (a customer's carrier pseudonyms).
void registerPseudonymProcedures(ProcedureRegistry& registry);

// GISCalcDistEntrePontos and GISCalcBearing (planar distance and compass direction between two
// points) and the three recipient lists by distance of the positions window
// (sp_ListaDestinatariosPorDistancia, sp_ListaDestinatariosDaViagemPorDistancia,
// sp_ListaDestinatariosPorDistanciaViagem).
void registerPositionProcedures(ProcedureRegistry& registry, FunctionRegistry& functions);

// SPLISTAALERTACLIENTEDISPONIVEL: the alert types offered to a customer's alert rules;
// SPGRAVAPOLIGONO and SPRETORNAPONTOSPOLIGONO: a target's polygon kept and read back.
void registerTargetProcedures(ProcedureRegistry& registry);

// SpHistGerRiscoCliAreaRiscoLista: the history of a rule's risk areas.
void registerAreaRiscoProcedures(ProcedureRegistry& registry);

// SPDuplicaContingencia: copies of contingency rules into a customer and validity date.
void registerDuplicaContingenciaProcedures(ProcedureRegistry& registry);

// The customer window's research links (TABSPVinculoPesquisaInsere / Deleta), DDR writes and
// history (SpCliEmbarcadorDDRInsereAltera, SpCliEmbarcadorDDRExclui, SpHistCliEmbarcadorDDRLista)
// and screen nomenclature (SpNomenclaturaLista, SpNomenclaturaInsereAltera,
// SpNomenclaturaExcluir, spHistNomenclaturaCli).
void registerCustomerResearchProcedures(ProcedureRegistry& registry);

}  // namespace kdv::db
