#pragma once
// The history of a rule's shippers: one row per link action, written by the rule window's save
// and by the customer's shipper register when a shipper leaves the customer.

#include <QString>
#include <QVariant>

namespace kdv::db {
class Connection;
}

namespace kdv::contingency {

// The action texts, as the rows keep them.
inline const QString kHistEmbInsercao = QStringLiteral("Inser??o");
inline const QString kHistEmbExclusao = QStringLiteral("Exclusão");
inline const QString kHistEmbDesvinculo = QStringLiteral("Desvinc.");

// One row: rule, shipper, operator, the server's time, action. A failure throws.
void GravaHistoricoEmbarcador(db::Connection& banco, int cdGerRiscoCli, int cdEmbarcador,
                              const QVariant& cdOp, const QString& acao);

}  // namespace kdv::contingency
