#include "db/procedures/AuditProcedures.h"

namespace kdv::db {

namespace {

// Answers 0 (done) for a known monitoring and 1 otherwise: its callers read only whether the
// answer is 0.
ProcResult ajustaNivelAlerta(ProcedureContext& context, QList<ProcParam>& params) {
    const QVariant cdMonit = procParam(params, QStringLiteral("cdMonit"));
    const ExecResult read = context.execute(
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM MONITORACAO WHERE cdMonit = "
                       ":cdMonit) THEN 0 ELSE 1 END AS flRetorno"),
        Params{{QStringLiteral("cdMonit"), cdMonit}});
    ProcResult result;
    result.resultSets = read.resultSets;
    return result;
}

}  // namespace

void registerMonitoringProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("spAjustaNivelAlertaMonitoracao"), {QStringLiteral("cdMonit")},
                 ajustaNivelAlerta);
}

}  // namespace kdv::db
