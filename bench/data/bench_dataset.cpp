// Opening a 100,000-row result into a data set and scrolling it end to end, against reading the
// same rows straight from the embedded engine. The goal is a ratio of at most 2.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/TimeKeepingReporter.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

namespace {

// Reads one 100,000-row table in two ways and compares the times: a plain execute whose result is
// walked in nested loops, and a data set opened on the same query and moved row by row. Both sum
// every value through weigh, so they differ only in how a value is reached. database() builds the
// table on its first call and returns the ready connection on later ones.
constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("SELECT ID, NOME, VALOR, DTINCL FROM GRANDE ORDER BY ID");

kdv::db::Connection& database() {
    static QTemporaryDir dir;
    static bool ready = false;
    auto& conn = kdv::db::Connection::named(QStringLiteral("db"));
    if (ready)
        return conn;
    conn.setConnectionString(
        QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=bench")
            .arg(dir.path()));
    // The file has to exist before the first statement reaches the connection, and its path comes
    // from the connection string set just above.
    kdv::db::EmbeddedEngine::createDatabaseFile(conn.data().embeddedFile());
    conn.execute(
        QStringLiteral("CREATE TABLE GRANDE (ID int NOT NULL PRIMARY KEY, "
                       "NOME varchar(40), VALOR float, DTINCL datetime)"));
    conn.beginTransaction();
    // Each row is one second later than the one before: the last, 100,000 seconds on, falls on 2
    // January at 11:46:40.
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 1; i <= kRows; ++i)
        conn.execute(QStringLiteral("INSERT INTO GRANDE VALUES (:ID, :NOME, :VALOR, :DT)"),
                     {{QStringLiteral("ID"), i},
                      {QStringLiteral("NOME"), QStringLiteral("NOME %1").arg(i)},
                      {QStringLiteral("VALOR"), i * 0.5},
                      {QStringLiteral("DT"), start.addSecs(i)}});
    conn.commit();
    ready = true;
    return conn;
}

// Touches a value the way a reader would, so neither side can skip the work.
qint64 weigh(const QVariant& v) {
    // A text counts its length, so NOME 7 adds 6; other values are converted to an integer, and
    // one that cannot be converted adds 0.
    return v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
}

void BM_BareEngine(benchmark::State& state) {
    // Called before the loop so that building the table is not timed.
    auto& conn = database();
    for (auto _ : state) {
        const kdv::db::ExecResult result = conn.execute(kSelect);
        qint64 total = 0;
        for (const QVariantList& row : result.resultSets.first().rows)
            for (const QVariant& v : row)
                total += weigh(v);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DataSetOpenAndScroll(benchmark::State& state) {
    database();
    for (auto _ : state) {
        // Constructed inside the loop, so each pass pays for a fresh data set, its open and its
        // destruction.
        kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        ds.open(kSelect);
        // The field pointers are collected once after the open and belong to ds. value() follows
        // the current row, so the same pointers serve the whole scroll.
        std::vector<kdv::data::Field*> fields;
        for (int i = 0; i < ds.fieldCount(); ++i)
            fields.push_back(ds.field(i));
        qint64 total = 0;
        for (ds.first(); !ds.eof(); ds.next())
            for (const kdv::data::Field* f : fields)
                total += weigh(f->value());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// These macros register before main starts; the library chooses the iteration counts.
BENCHMARK(BM_BareEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetOpenAndScroll)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions, and the last argument is the highest ratio
    // accepted.
    reporter.razao("data set open and scroll / bare engine", "BM_DataSetOpenAndScroll",
                   "BM_BareEngine", 2);
    benchmark::Shutdown();
    return 0;
}
