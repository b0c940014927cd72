#pragma once
// SQLite's failures reported in SQL Server's wording, so the program's error-text table reads
// the same on both engines.

#include <QString>
#include <functional>

struct sqlite3_stmt;

namespace kdv::db {

class SqliteDatabase;
struct StatementPlan;

// A statement that failed to compile (syntax, unknown table or column).
[[noreturn]] void throwPrepareError(SqliteDatabase& db, int rc);

// A statement that failed while running. `rerun` runs the same statement again with the same
// values bound (used to find which foreign key a statement broke); `catalog` names the database
// in the messages.
[[noreturn]] void throwStepError(SqliteDatabase& db, int rc, const StatementPlan& plan,
                                 const std::function<void()>& rerun, const QString& catalog,
                                 const std::function<QVariant(int)>& boundValue);

// SQLite's own message in SQL Server's words where there is a counterpart.
QString sqlServerWording(const QString& sqliteMessage, int* nativeCode);

}  // namespace kdv::db
