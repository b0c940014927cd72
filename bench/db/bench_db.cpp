// 100,000 single-row reads by key through Connection::execute, and the same reads on the bare
// SQLite C API, in one run; the ratio of their times closes the report (goal: at most 1.15).
// The connection reads each row into the caller's storage, one buffer used again, as the data
// sets read theirs into their own rows; the reads into an ExecResult are measured beside them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/TimeKeepingReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

namespace {

constexpr int kRows = 10000;
constexpr int kReads = 100000;

QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(QStringLiteral("bench.db"));
}

void buildDatabase() {
    kdv::db::EmbeddedEngine::createDatabaseFile(databaseFile());
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=bench")
            .arg(folder->path()));
    c.execute(
        QStringLiteral("CREATE TABLE T (cd int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                       "nome varchar(40) NULL, valor float NULL)"));
    c.beginTransaction();
    for (int i = 1; i <= kRows; ++i)
        c.execute(QStringLiteral("INSERT INTO T (nome, valor) VALUES (:nome, :valor)"),
                  {{QStringLiteral("nome"), QStringLiteral("NOME %1").arg(i)},
                   {QStringLiteral("valor"), i * 1.5}});
    c.commit();
}

// The row read last; its list is used again for the next.
struct LastRow : kdv::db::RowSink {
    QVariantList values;
    QVariantList& newRow() override { return values; }
    void columns(const QList<kdv::db::Column>&) override {}
};

void connectionReads(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    const QString sql = QStringLiteral("SELECT nome, valor FROM T WHERE cd = :cd");
    LastRow row;
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        key = key % kRows + 1;
        c.execute(sql, {{QStringLiteral("cd"), key}}, row);
        sum += row.values.at(1).toDouble() + row.values.at(0).toString().size();
    }
    benchmark::DoNotOptimize(sum);
}

void connectionResultReads(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    const QString sql = QStringLiteral("SELECT nome, valor FROM T WHERE cd = :cd");
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        key = key % kRows + 1;
        const kdv::db::ExecResult r = c.execute(sql, {{QStringLiteral("cd"), key}});
        const QVariantList& row = r.resultSets.first().rows.first();
        sum += row[1].toDouble() + row[0].toString().size();
    }
    benchmark::DoNotOptimize(sum);
}

void bareReads(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(databaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT nome, valor FROM T WHERE cd = ?", -1, &stmt, nullptr);
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        key = key % kRows + 1;
        sqlite3_bind_int(stmt, 1, key);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString nome =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                  sqlite3_column_bytes(stmt, 0));
            sum += sqlite3_column_double(stmt, 1) + nome.size();
        }
        sqlite3_reset(stmt);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("bare_sqlite_reads", bareReads)->Iterations(kReads);
    benchmark::RegisterBenchmark("connection_reads", connectionReads)->Iterations(kReads);
    benchmark::RegisterBenchmark("connection_result_reads", connectionResultReads)
        ->Iterations(kReads);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("connection / bare SQLite", "connection_reads/iterations:100000",
                   "bare_sqlite_reads/iterations:100000", 1.15);
    kdv::db::Connection::removeAll();
    return 0;
}
