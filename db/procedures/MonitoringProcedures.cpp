#include "db/procedures/AuditProcedures.h"

namespace kdv::db {

namespace {

// The monitoring's situation and its last two positions, as the moving-vehicle check reads them.
// A blocked vehicle reads 1 whether or not the unit confirmed the block (stored as 1 or 2).
ProcResult recuperaMonitoracaoGerRastrea(ProcedureContext& context, QList<ProcParam>& params) {
    return selectResult(
        context,
        QStringLiteral(
            "SELECT flSituacao AS FLSITUACAO, flTipoMonit AS FLTIPOMONIT, vlPosAntLat AS "
            "VLPOSANTLAT, vlPosAntLong AS VLPOSANTLONG, dtPosAnt AS DTPOSANT, vlUltPosLat AS "
            "VLULTPOSLAT, vlUltPosLong AS VLULTPOSLONG, dtUltPos AS DTULTPOS, flIgnicao AS "
            "FLIGNICAO, CASE WHEN FLBLOQUEADO > 0 THEN 1 ELSE 0 END AS FLBLOQUEADO, "
            "vlUltVelocTec AS VLULTVELOCTEC, vlVelocTecAnt AS VLVELOCTECANT, flUltTpPos AS "
            "FLULTTPPOS, flTpPosAnt AS FLTPPOSANT, flVeicMov AS FLVEICMOV FROM MONITORACAO WHERE "
            "cdMonit = :cdMonit"),
        Params{{QStringLiteral("cdMonit"), procParam(params, QStringLiteral("cdMonit"))}});
}

}  // namespace

void registerMonitoringProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("GERSPRECUPERAMONITORACAOGERRASTREA"), {QStringLiteral("cdMonit")},
                 recuperaMonitoracaoGerRastrea);
}

}  // namespace kdv::db
