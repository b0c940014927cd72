// 100,000 single-row reads by key through Connection::execute, and the same reads on the bare
// SQLite C API; the reads into an ExecResult are measured beside them. The connection reads each
// row into the caller's storage, one buffer used again, as the data sets read theirs into their
// own rows.
//
// The ratio that closes the report (goal: at most 1.15) is taken from blocks of reads of the two
// sides in turn (bare, connection, bare, connection, ...), each pair run back to back so that both
// see the same state of the machine: the median of the pairs' ratios. Two runs of a second each,
// one after the other, see a machine that has moved in between (frequency, another process on
// the core) and their ratio swings by more than the layer's cost.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BancoPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/TsqlFunctions.h"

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

// One read by key through the connection, into the buffer used again.
class ConnectionSide {
public:
    [[gnu::always_inline]] double read(int key) {
        c_.execute(sql_, {{QStringLiteral("cd"), key}}, row_);
        return row_.values.at(1).toDouble() + row_.values.at(0).toString().size();
    }

private:
    kdv::db::Connection& c_ = kdv::db::Connection::named(QStringLiteral("db"));
    const QString sql_ = QStringLiteral("SELECT nome, valor FROM T WHERE cd = :cd");
    LastRow row_;
};

// The same read on the bare C API: one prepared statement, bound, stepped and reset.
class BareSide {
public:
    BareSide() {
        db_ = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READWRITE);
        kdv::db::registerSchemaFunctions(db_);
        sqlite3_prepare_v2(db_, "SELECT nome, valor FROM T WHERE cd = ?", -1, &stmt_, nullptr);
    }
    ~BareSide() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    BareSide(const BareSide&) = delete;
    BareSide& operator=(const BareSide&) = delete;

    [[gnu::always_inline]] double read(int key) {
        double sum = 0;
        sqlite3_bind_int(stmt_, 1, key);
        if (sqlite3_step(stmt_) == SQLITE_ROW) {
            const QString nome =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, 0)),
                                  sqlite3_column_bytes(stmt_, 0));
            sum = sqlite3_column_double(stmt_, 1) + nome.size();
        }
        sqlite3_reset(stmt_);
        return sum;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

template <typename Side>
void reads(benchmark::State& state) {
    Side side;
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        key = key % kRows + 1;
        sum += side.read(key);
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

// Blocks of reads in turn: each block reads kBlockReads keys (the same keys on both sides) and
// is timed on the wall clock. The first pair only warms up.
constexpr int kBlockReads = 20000;
constexpr int kBlockPairs = 25;

struct Blocks {
    std::vector<double> ratios;  // connection / bare, one per pair
    double connection = 0;       // seconds, all pairs
    double bare = 0;
};

template <typename Side>
double timeBlock(Side& side, int& key, double& sum) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlockReads; ++i) {
        key = key % kRows + 1;
        sum += side.read(key);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Blocks blocksInTurn() {
    ConnectionSide connection;
    BareSide bare;
    Blocks blocks;
    double sum = 0;
    for (int pair = 0; pair <= kBlockPairs; ++pair) {
        int bareKey = pair * kBlockReads % kRows;
        int connectionKey = bareKey;
        const double b = timeBlock(bare, bareKey, sum);
        const double c = timeBlock(connection, connectionKey, sum);
        if (pair == 0)
            continue;
        blocks.ratios.push_back(c / b);
        blocks.connection += c;
        blocks.bare += b;
    }
    benchmark::DoNotOptimize(sum);
    return blocks;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("bare_sqlite_reads", reads<BareSide>)->Iterations(kReads);
    benchmark::RegisterBenchmark("connection_reads", reads<ConnectionSide>)->Iterations(kReads);
    benchmark::RegisterBenchmark("connection_result_reads", connectionResultReads)
        ->Iterations(kReads);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // the blocks only when both sides were asked for (a filter to one side leaves them out)
    if (reporter.times.count("bare_sqlite_reads") && reporter.times.count("connection_reads")) {
        const Blocks blocks = blocksInTurn();
        std::printf(
            "%d pairs of blocks of %d reads: connection %.0f ns, bare %.0f ns a read; "
            "ratio of the totals %.3f, pairs from %.3f to %.3f\n",
            kBlockPairs, kBlockReads, blocks.connection * 1e9 / (kBlockPairs * kBlockReads),
            blocks.bare * 1e9 / (kBlockPairs * kBlockReads), blocks.connection / blocks.bare,
            *std::min_element(blocks.ratios.begin(), blocks.ratios.end()),
            *std::max_element(blocks.ratios.begin(), blocks.ratios.end()));
        kdv::bench::metaLinha("connection / bare SQLite", median(blocks.ratios), 1.15, nullptr, 2);
    }
    kdv::db::Connection::removeAll();
    return 0;
}
