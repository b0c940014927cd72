// The T-SQL rewriter on any text: it either refuses with an engine error or gives statements
// that SQLite prepares and runs (with the T-SQL functions) inside a transaction that is undone.

#include <sqlite3.h>

#include <QString>
#include <cstdint>

#include "platform/db/DbError.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/db/TsqlRewriter.h"

namespace {

kdv::db::IdentityValues identity;
bool ownStatements = true;

// Statements of the input may not end or nest the transaction that undoes them.
int authorize(void*, int action, const char*, const char*, const char*, const char*) {
    if (ownStatements)
        return SQLITE_OK;
    switch (action) {
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
    }
}

// A runaway query (a recursive expression, a huge join) is stopped, not waited for.
int steps = 0;
int progress(void*) {
    return ++steps > 2000;
}

sqlite3* scratch() {
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        kdv::db::registerTsqlFunctions(handle, &identity);
        sqlite3_exec(handle,
                     "CREATE TABLE CLI (cd INTEGER PRIMARY KEY, nome varchar(40) COLLATE "
                     "Latin1_General_CI_AS,"
                     " dt datetime, valor float);"
                     "INSERT INTO CLI (nome, dt, valor) VALUES ('Ana', '2024-01-31 10:00:00.000',"
                     " 1.5), ('bruno', NULL, NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_set_authorizer(handle, authorize, nullptr);
        sqlite3_progress_handler(handle, 100, progress, nullptr);
        return handle;
    }();
    return db;
}

void run(sqlite3* db, const kdv::db::StatementPlan& plan) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, plan.sql.constData(), int(plan.sql.size()), &stmt, nullptr) !=
            SQLITE_OK ||
        !stmt)
        return;
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
        sqlite3_bind_text(stmt, i, "2024-02-29 12:00:00.000", -1, SQLITE_STATIC);
    steps = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    kdv::db::BatchPlan batch;
    try {
        batch = kdv::db::rewriteTsql(sql);
    } catch (const kdv::db::EngineError&) {
        return 0;
    }
    sqlite3* db = scratch();
    ownStatements = true;
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    ownStatements = false;
    for (const kdv::db::StatementPlan& plan : batch.statements)
        if (!plan.sql.isEmpty())
            run(db, plan);
    ownStatements = true;
    sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    return 0;
}
