#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// SPDELETAPONTOAPOIO (code): the point leaves every customer's list, their route stops and the
// route stretches, and is marked inactive; its row stays for the history of past trips.
ProcResult deletaPontoApoio(ProcedureContext& context, QList<ProcParam>& params) {
    const QVariant codigo = procParam(params, QStringLiteral("CDAPOIO"));
    if (codigo.isNull())
        throw EngineError(QStringLiteral("Procedure or function 'SPDELETAPONTOAPOIO' expects "
                                         "parameter '@CDAPOIO', which was not supplied."),
                          201);
    const Params p{{QStringLiteral("CDAPOIO"), codigo.toInt()}};
    return withWriteLock(context, [&] {
        context.execute(QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE cdapoio = :CDAPOIO"),
                        p);
        context.execute(QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDAPOIO = :CDAPOIO"), p);
        context.execute(QStringLiteral("DELETE FROM PONTOSTRECHO WHERE CDAPOIO = :CDAPOIO"), p);
        context.execute(
            QStringLiteral("UPDATE PONTOAPOIO SET flativo = 0 WHERE cdapoio = :CDAPOIO"), p);
        return ProcResult{};
    });
}

}  // namespace

void registerSupportPointProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("SPDELETAPONTOAPOIO"), {QStringLiteral("CDAPOIO")},
                 deletaPontoApoio);
}

}  // namespace kdv::db
