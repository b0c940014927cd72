#pragma once
// The reference a window's read is measured against: a select stepped on the bare SQLite C API,
// every column of every row read as text, checked for the expected row count.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <functional>

#include "bench/BancoPuro.h"
#include "platform/db/TsqlFunctions.h"

namespace kdv::bench {

inline void selectPuro(benchmark::State& state, const QString& arquivo, const char* sql,
                       const std::function<void(sqlite3_stmt*)>& vincula, int linhasEsperadas) {
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(arquivo, SQLITE_OPEN_READONLY);
    kdv::db::registerSchemaFunctions(db);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    vincula(stmt);
    qint64 total = 0;
    for (auto _ : state) {
        int rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < columns; ++i)
                total +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                      sqlite3_column_bytes(stmt, i))
                        .size();
        }
        sqlite3_reset(stmt);
        if (rows != linhasEsperadas)
            qFatal("bare select: %d rows", rows);
    }
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

}  // namespace kdv::bench
