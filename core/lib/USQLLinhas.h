#pragma once
// ExecuteSQL that also tells how many rows the statement changed (the classic RowsAffected), for
// the updates whose conditions decide whether anything happened.

#include "core/lib/USQL.h"

namespace kdv {

// As ExecuteSQL(q, sql, params); linhas is the rows changed, -1 when the statement failed.
bool ExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params, qint64& linhas);

}  // namespace kdv
