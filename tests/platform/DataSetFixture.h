#pragma once
// A fresh embedded database with a small register table of its own, reached through the named
// connections "db" (BDE family) and "AdoDbGeral" (ADO family).

#include "tests/support/FreshDatabase.h"

namespace kdv::test {

class DataSetFixture {
public:
    DataSetFixture() {
        exec(
            "CREATE TABLE TESTE (ID int NOT NULL PRIMARY KEY, NOME varchar(40), "
            "VALOR float, DTINCL datetime, ATIVO bit)");
    }

    static db::ExecResult exec(const char* sql, const db::Params& params = {}) {
        return db::Connection::named(QStringLiteral("db")).execute(QString::fromUtf8(sql), params);
    }
    // Rows "ID:NOME" of the table, by ID.
    static QStringList rows() {
        QStringList out;
        const auto r = exec("SELECT ID, NOME FROM TESTE ORDER BY ID");
        for (const auto& row : r.resultSets.value(0).rows)
            out << row[0].toString() + QLatin1Char(':') + row[1].toString();
        return out;
    }
    static void fill(const QStringList& names) {
        int id = 0;
        for (const QString& name : names)
            exec("INSERT INTO TESTE (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)",
                 {{QStringLiteral("ID"), ++id},
                  {QStringLiteral("NOME"), name},
                  {QStringLiteral("VALOR"), id * 1.5}});
    }

private:
    FreshDatabase database_;
};

}  // namespace kdv::test
