#pragma once
// T-SQL's built-in functions for the embedded engine (GETDATE, DATEADD, CONVERT, LEN, ...), and
// the program's own database functions.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "platform/db/FunctionRegistry.h"

struct sqlite3;

namespace kdv::db {

// What @@IDENTITY (the session's last identity value) and SCOPE_IDENTITY() (the last one of the
// running batch or procedure) answer to the statement that runs now; 0 answers NULL. The engine
// sets them before each statement.
struct IdentityValues {
    qint64 session = 0;
    qint64 scope = 0;
    // Counts the statements run on the handle: a database function's lookups hold within one.
    quint64 statement = 0;
};

void registerTsqlFunctions(sqlite3* db, const IdentityValues* identity);
// What a database's stored schema names (the collations of its text columns, the functions its
// triggers call): wanted on every handle that reads or writes its tables, a bare one included.
// registerTsqlFunctions puts them on too.
void registerSchemaFunctions(sqlite3* db);

// A moment as text in one of CONVERT's styles (0 and 100: "Feb 29 2024  1:45PM").
QString dateStyleText(const QDateTime& dt, int style);
// A text date read in a CONVERT style (103 dd/mm/yyyy, 112 yyyymmdd, ...); others: every form
// the layer reads.
QDateTime dateFromStyle(const QString& text, int style);
// Whether a datetime holds the day (1753-01-01 to 9999-12-31); a sum outside is the server's
// error 517, worded kDatetimeOverflow.
bool withinDatetime(const QDate& day);
inline const QString kDatetimeOverflow =
    QStringLiteral("Adding a value to a 'datetime' column caused an overflow.");
// The program's own database functions (FunctionRegistry) on the handle. A deterministic one
// answers a call with the arguments of the call before it as that call did; given the handle's
// identity values, so does one that reads the database while the same statement runs and
// nothing was written.
void registerUserFunctions(sqlite3* db, const QList<FunctionRegistry::Entry>& functions,
                           const IdentityValues* identity = nullptr);

}  // namespace kdv::db
