/*
 * Adds one history row with a parameterised insert. It runs on the connection the caller passes,
 * so the row is committed or rolled back with a transaction the caller has open there, together
 * with the link change it records.
 */
#include "contingency/HistoricoEmbarcadores.h"

#include "platform/db/Connection.h"

namespace kdv::contingency {

void GravaHistoricoEmbarcador(db::Connection& banco, int cdGerRiscoCli, int cdEmbarcador,
                              const QVariant& cdOp, const QString& acao) {
    banco.execute(QStringLiteral("INSERT INTO GerRiscoCliEmbHist (cdGerRiscoCli, cdEmbarcador, "
                                 "cdOp, dtIncl, dsAcao) VALUES (:REGRA, :EMB, :OP, GETDATE(), "
                                 ":ACAO)"),
                  db::Params{{QStringLiteral("REGRA"), cdGerRiscoCli},
                             {QStringLiteral("EMB"), cdEmbarcador},
                             {QStringLiteral("OP"), cdOp},
                             {QStringLiteral("ACAO"), acao}});
}

}  // namespace kdv::contingency
