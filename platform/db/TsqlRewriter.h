#pragma once
// Turns a T-SQL batch into statements the embedded engine runs, with a cache of the results.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/SqlTokenizer.h"
#include "platform/db/TsqlTypes.h"

namespace kdv::db {

// Where a bound value comes from: a named parameter, or the n-th "?" of the batch.
struct ParamRef {
    QString name;       // without ":"; empty for a positional one
    int position = -1;  // index into the positional values
    // The type the value takes where it stands (Unknown: as it is bound): compared or combined
    // with an operand of that type (converted when that type takes precedence over the
    // value's), stored into a column of it, or converted by CAST or CONVERT (with a style).
    enum class Use : std::uint8_t { Compared, Stored, Cast };
    SqlType target{};
    Use use = Use::Compared;
    int style = 0;
};

// One argument of "EXEC name args".
struct ExecArg {
    QString name;  // parameter name without "@"; empty when given by position
    enum Source { Literal, Param } source = Literal;
    QVariant literal;
    ParamRef param;
    bool output = false;
};

struct StatementPlan {
    enum Kind { Query, Insert, Update, Delete, Ddl, Set, Exec, Begin, Commit, Rollback };
    Kind kind = Query;
    QByteArray sql;  // SQLite text (UTF-8), every parameter written as "?"
    QList<ParamRef> params;
    QString table;  // target of an INSERT, UPDATE or DELETE; table of a CREATE
    // SET option value (LOCK_TIMEOUT 5000): option upper-cased
    QString setOption;
    QString setValue;
    // EXEC
    QString procedure;
    QList<ExecArg> args;
    // Databases beyond the connection's own that the statement names (D.dbo.T, S.C.dbo.T),
    // written in the SQL as the schema outsideSchemaName(server, database).
    struct OutsideDatabase {
        QString server;  // empty for a database of the same server
        QString database;
        QString name;  // the statement's own text of the name, for the error
    };
    QList<OutsideDatabase> outside;
    // A data statement (SELECT, INSERT, UPDATE, DELETE) is compiled against the database's
    // tables when it runs: its tokens in the batch and the "?" marks before it.
    bool deferred = false;
    int begin = 0;
    int end = 0;
    int positionalBase = 0;
    // How each result column's values come back; empty: by the columns' declared types.
    QList<ValueKind> resultKinds;
    // An INSERT that gives the table's identity column its value: only under the session's
    // SET IDENTITY_INSERT of the table.
    bool explicitIdentity = false;
};

struct BatchPlan {
    QList<StatementPlan> statements;
    QString source;  // the batch's text and tokens, for the data statements' compilation
    QList<SqlToken> tokens;
};

// The plan of a batch; raises EngineError for SQLite-only syntax and for what the layer cannot
// run. Plans are cached by statement text.
std::shared_ptr<const BatchPlan> planTsql(const QString& sql);

// The plan without the cache (tests and the schema loader).
BatchPlan rewriteTsql(const QString& sql);

}  // namespace kdv::db
