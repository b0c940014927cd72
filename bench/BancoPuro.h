#pragma once
// The bare references' connection: the benchmark's file opened on the SQLite C API, reading its
// pages as the engine's connections do.

#include <sqlite3.h>

#include <QString>

#include "platform/db/SqliteDatabase.h"

namespace kdv::bench {

inline sqlite3* abrePuro(const QString& arquivo, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(arquivo), sqlite3_errmsg(db));
    sqlite3_exec(db, kdv::db::kReadPragmas, nullptr, nullptr, nullptr);
    return db;
}

}  // namespace kdv::bench
