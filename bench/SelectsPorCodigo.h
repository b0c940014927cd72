#pragma once
// Reading a statement's rows on the bare SQLite C API; the selects of a register's record lists
// (sub-lists, research list) the same way: each statement's text as the engine runs it, prepared
// once, every parameter bound to the record's code, every column of every row read.

#include <sqlite3.h>

#include <QStringList>
#include <vector>

#include "platform/db/TsqlRewriter.h"

namespace kdv::bench {

// Steps a bound statement to its end, reading every column of every row, and resets it.
inline qint64 leTudo(sqlite3_stmt* s) {
    qint64 total = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            total += sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c)
                                                              : sqlite3_column_int64(s, c);
    sqlite3_reset(s);
    return total;
}

class SelectsPorCodigo {
public:
    SelectsPorCodigo(sqlite3* db, const QStringList& tsql) {
        for (const QString& texto : tsql) {
            const auto plano = db::planTsql(texto);
            if (plano->statements.size() != 1)
                qFatal("bare: one statement expected");
            for (const db::ParamRef& p : plano->statements.first().params)
                if (p.name.compare(plano->statements.first().params.first().name,
                                   Qt::CaseInsensitive) != 0)
                    qFatal("bare: the code is the only parameter");
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, plano->statements.first().sql.constData(), -1, &s,
                                   nullptr) != SQLITE_OK)
                qFatal("bare: %s", sqlite3_errmsg(db));
            st_.push_back(s);
        }
    }
    ~SelectsPorCodigo() {
        for (sqlite3_stmt* s : st_)
            sqlite3_finalize(s);
    }
    SelectsPorCodigo(const SelectsPorCodigo&) = delete;
    SelectsPorCodigo& operator=(const SelectsPorCodigo&) = delete;

    const std::vector<sqlite3_stmt*>& statements() const { return st_; }

    qint64 le(sqlite3_int64 codigo) {
        qint64 total = 0;
        for (sqlite3_stmt* s : st_) {
            for (int p = 1; p <= sqlite3_bind_parameter_count(s); ++p)
                sqlite3_bind_int64(s, p, codigo);
            total += leTudo(s);
        }
        return total;
    }

private:
    std::vector<sqlite3_stmt*> st_;
};

}  // namespace kdv::bench
