/*
 * Answers a stored procedure call with one query on the Dominio table, filtered by its active flag
 * and sorted by name, and adds that procedure to the registry.
 */
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The domains an operator may choose at login; flAtivo 1 lists the active ones.
ProcResult retornaDominios(ProcedureContext& context, QList<ProcParam>& params) {
    // A null flag becomes 1 when the query is bound, so it lists the active domains; 0 is kept and
    // selects the rows whose flAtivo is 0.
    const QVariant ativo = procParam(params, QStringLiteral("flAtivo"));
    ProcResult result;
    result.resultSets =
        context
            .execute(QStringLiteral("SELECT cdDominio, DSNOMEDOMINIO, dsDataBaseName, dsNumeroIP, "
                                    "dsNomeAliasBDE, dsLoginBanco, dsSenhaBanco, FLBASECLIENTE "
                                    "FROM Dominio WHERE flAtivo = :ativo ORDER BY DSNOMEDOMINIO"),
                     {{QStringLiteral("ativo"), ativo.isNull() ? 1 : ativo.toInt()}})
            .resultSets;
    return result;
}

}  // namespace

void registerDomainProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("SPRETORNADOMINIOS"), {QStringLiteral("@flAtivo")}, retornaDominios,
                 {{QStringLiteral("flAtivo"), 1}});
}

}  // namespace kdv::db
