#pragma once
// Embedded procedures of the key generator, the integration and usage logs and the monitoring's
// positions.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// "BuscaID;1": the next value of a named counter (table Contador).
void registerKeyProcedures(ProcedureRegistry& registry);
// INTEGRASPINSERELOGINTEGRACAO, GERSPRecuperaCodigoEmpresaRastreamento, MapsSPGerarLogUtilizacao.
void registerLogProcedures(ProcedureRegistry& registry);
// GERSPRECUPERAMONITORACAOGERRASTREA.
void registerMonitoringProcedures(ProcedureRegistry& registry);

}  // namespace kdv::db
