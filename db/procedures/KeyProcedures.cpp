/*
 * Hands out keys from named counters kept in the Contador table. A call adds the step to the
 * counter, creates the counter if it was missing, and answers the resulting value as NovoCod. All
 * of it runs under one write lock, so two callers cannot get the same value.
 */
#include "db/procedures/AuditProcedures.h"

namespace kdv::db {

namespace {

// Counters start at the first increment, so a key is never 0 or less.
ProcResult buscaId(ProcedureContext& context, QList<ProcParam>& params) {
    const QString campo = procParam(params, QStringLiteral("Campo")).toString();
    if (campo.trimmed().isEmpty())
        throw EngineError(QStringLiteral("Procedure or function 'BuscaID' expects parameter "
                                         "'@Campo', which was not supplied."),
                          201);
    const QVariant inc = procParam(params, QStringLiteral("inc"));
    // A null step counts as 1, the same as the registered default.
    const Params p{{QStringLiteral("Campo"), campo},
                   {QStringLiteral("inc"), inc.isNull() ? 1 : inc.toInt()}};
    // the counter is read back under the same write lock that incremented it
    return withWriteLock(context, [&] {
        const ExecResult updated = context.execute(
            QStringLiteral(
                "UPDATE Contador SET vlContador = vlContador + :inc WHERE nmCampo = :Campo"),
            p);
        // No row updated means the counter does not exist yet, so it starts at the step: a first
        // call answers 1, while a counter at 41 answers 42.
        if (updated.rowsAffected < 1)
            context.execute(
                QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES (:Campo, :inc)"),
                p);
        ProcResult result;
        result.resultSets =
            context
                .execute(QStringLiteral(
                             "SELECT vlContador AS NovoCod FROM Contador WHERE nmCampo = :Campo"),
                         p)
                .resultSets;
        return result;
    });
}

}  // namespace

void registerKeyProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
                 buscaId, {{QStringLiteral("inc"), 1}});
}

}  // namespace kdv::db
