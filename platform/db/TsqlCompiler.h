#pragma once
// Compiles a T-SQL query or data statement into SQLite's SQL with SQL Server's meaning: every
// name resolved against the database's tables, every operand typed, and each value converted
// as the server converts it (money in the columns' storage, texts joined by "+", comparisons of
// texts under the columns' collation, dates added to as dates).

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/TsqlRewriter.h"
#include "platform/db/TsqlTypes.h"

struct sqlite3;

namespace kdv::db {

struct CatalogColumn {
    QString name;
    SqlType type;
    QString collation;  // of a text column, as the database declares it
    bool identity = false;
};

// What the compiler knows of the database's tables.
class Catalog {
public:
    virtual ~Catalog() = default;
    // The columns of a table, in order: schema empty for the database's own tables, "temp" for
    // the session's temporary ones, or the name an outside database is attached under. Null when
    // there is no such table.
    virtual const QList<CatalogColumn>* table(const QString& schema, const QString& name) = 0;
};

// The catalog of one SQLite handle, read from its schema and kept until forget().
class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(sqlite3* db) : db_(db) {}
    const QList<CatalogColumn>* table(const QString& schema, const QString& name) override;
    void forget() { tables_.clear(); }

private:
    sqlite3* db_;
    QHash<QString, std::optional<QList<CatalogColumn>>> tables_;
};

// The collation text comparisons take where no column gives one.
extern const char* const kDefaultCollation;

// The data statement (plan.deferred) of the batch compiled against the catalog: sql, params
// with the types their values take, the kinds of the result columns. Raises EngineError with
// the server's error for names that do not resolve and types that do not mix, and a clear
// refusal for what the embedded engine cannot give the server's meaning.
StatementPlan compileDataStatement(const BatchPlan& batch, const StatementPlan& deferred,
                                   Catalog& catalog);

}  // namespace kdv::db
