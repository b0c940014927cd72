#pragma once
// What the billing procedures share: their one-row answers, their reads and money values.

#include <QVariant>

#include "platform/base/Decimal.h"
#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// One row of one integer column: the answer code of a procedure (CDERRO, CODERRO, ERRO).
inline ProcResult codigoResposta(const QString& coluna, int valor) {
    ResultSet rs;
    rs.columns.append(Column{coluna, QStringLiteral("int"), QMetaType::Int});
    rs.rows.append(QVariantList{valor});
    ProcResult r;
    r.resultSets.append(rs);
    return r;
}

// The rows of the statement's first result set.
inline QList<QVariantList> linhasDe(ProcedureContext& c, const QString& sql, const Params& p = {}) {
    const ExecResult r = c.execute(sql, p);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

// A money column's value (null reads as 0).
inline base::Decimal dinheiroDe(const QVariant& v) {
    if (v.isNull())
        return base::Decimal();
    if (v.metaType() == QMetaType::fromType<base::Decimal>())
        return v.value<base::Decimal>();
    return base::Decimal::parseEngine(v.toString());
}

}  // namespace kdv::db
