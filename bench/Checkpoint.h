#pragma once

// Moves the write-ahead log of the bench database into the database file, outside the timed part
// of an iteration. SQLite otherwise does this by itself once the log passes its threshold, with
// two disk flushes inside whichever side of a comparison happens to cross it.

#include <sqlite3.h>
#include <QString>
#include <QTemporaryDir>

#include "bench/BancoBench.h"

namespace kdv::bench {

inline void descarregaDiario(const QTemporaryDir& pasta) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivoBanco(pasta).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace kdv::bench
