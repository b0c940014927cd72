#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The alert types a customer's alert rule may name: the alerts (classes below 100) with whether
// each is raised after a distance or a time, by description.
ProcResult alertasDisponiveis(ProcedureContext& context, QList<ProcParam>&) {
    ProcResult result;
    result.resultSets =
        context
            .execute(QStringLiteral(
                "SELECT cdTpNConf, dstiponconf AS dsTipoNConf, ISNULL(flPermiteDistancia, 0) AS "
                "flPermiteDistancia, ISNULL(flPermiteTempo, 0) AS flPermiteTempo FROM TipoNConf "
                "WHERE cdClasseNConf < 100 ORDER BY dstiponconf"))
            .resultSets;
    return result;
}

}  // namespace

void registerTargetProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("SPLISTAALERTACLIENTEDISPONIVEL"), {}, alertasDisponiveis);
}

}  // namespace kdv::db
