#pragma once
// Reads a T-SQL SELECT, INSERT, UPDATE or DELETE (with the WITH before it) into its parsed form.

#include <QList>
#include <QString>

#include "platform/db/SqlTokenizer.h"
#include "platform/db/TsqlAst.h"

namespace kdv::db {

// Parses the statement in tokens [begin, end) of sql into ast.statement; positional counts the
// batch's "?" marks before it and is advanced past its own. Raises EngineError with the
// server's syntax error (102) for what it cannot read.
void parseDataStatement(const QString& sql, const QList<SqlToken>& tokens, int begin, int end,
                        int& positional, Ast& ast);

}  // namespace kdv::db
