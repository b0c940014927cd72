// TrechosProximos over 100,000 path points in 2,000 stretches (a box query on the index of the
// points' coordinates) against a linear scan: every point read through the same connection and
// the box tested in the program. Goal: at most 0.05.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/TimeKeepingReporter.h"
#include "core/lib/UGeometriaPlana.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "maps/places/TrechosApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"

namespace {

// 2,000 stretches of 50 points make the 100,000 rows that the linear scan reads in each iteration.
constexpr int kTrechos = 2000;
constexpr int kPontosPorTrecho = 50;
// Points at a local of main, so it is valid only while main runs and must be set before
// buildDatabase.
QTemporaryDir* folder = nullptr;
// Latitude and longitude pairs, filled by buildDatabase and walked from the start by both
// benchmarks. It must not be empty, since the index is taken modulo its size.
QList<QPair<double, double>> consultas;

// Stretches as random walks over a region the size of a state (5 x 5 degrees), a point every
// ~1 km; the queries at path points, so each finds a few stretches.
void buildDatabase() {
    QString error;
    const QString file = folder->filePath(QStringLiteral("bench.db"));
    if (!kdv::db::createEmbeddedDatabase(file, kdv::db::DatabaseKind::Business, &error))
        qFatal("%s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        kdv::db::ConnectionData::embedded(folder->path(), QStringLiteral("bench.db")).toString());
    // The fixed seed gives the same stretches and queries in each run.
    QRandomGenerator gerador(46);
    c.beginTransaction();
    // Point keys run on across the stretches, from 1 to 100,000, while VLSEQ restarts at 1 in
    // each.
    int cdPonto = 0;
    for (int t = 1; t <= kTrechos; ++t) {
        c.execute(QStringLiteral("INSERT INTO TRECHO (CDTRECHO, FLALTERACAO) VALUES (:T, 0)"),
                  {{QStringLiteral("T"), t}});
        // The remainder spreads the stretches over routes 1 to 200, ten on each: stretch 199 goes
        // to route 200, stretch 200 to route 1.
        c.execute(QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (:T, "
                                 ":R, 1)"),
                  {{QStringLiteral("T"), t}, {QStringLiteral("R"), 1 + t % 200}});
        double lat = -25 + gerador.generateDouble() * 5;
        double lon = -50 + gerador.generateDouble() * 5;
        for (int i = 1; i <= kPontosPorTrecho; ++i) {
            // Each step moves at most 0.01 degrees per axis, about 1.1 km in latitude, so
            // neighbouring points stay close together.
            lat += (gerador.generateDouble() - 0.5) * 0.02;
            lon += (gerador.generateDouble() - 0.5) * 0.02;
            c.execute(QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, "
                                     "VLLONG, FLTIPOPONTO) VALUES (:C, :T, :S, :LAT, :LON, 0)"),
                      {{QStringLiteral("C"), ++cdPonto},
                       {QStringLiteral("T"), t},
                       {QStringLiteral("S"), i},
                       {QStringLiteral("LAT"), lat},
                       {QStringLiteral("LON"), lon}});
            // Takes the 25th point of each of the first 64 stretches, shifted by 0.001 degrees so
            // that the query does not fall exactly on a stored point.
            if (i == kPontosPorTrecho / 2 && consultas.size() < 64)
                consultas.append({lat + 0.001, lon - 0.001});
        }
    }
    c.commit();
}

void trechosProximos(benchmark::State& state) {
    qsizetype achados = 0;
    int i = 0;
    for (auto _ : state) {
        // The 200 iterations go through the 64 queries three times and then repeat the first 8.
        const auto& q = consultas[i++ % consultas.size()];
        achados += kdv::maps::TrechosProximos(q.first, q.second).size();
    }
    benchmark::DoNotOptimize(achados);
}

void varreduraLinear(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    qsizetype achados = 0;
    int i = 0;
    for (auto _ : state) {
        const auto& q = consultas[i++ % consultas.size()];
        double latMin, lonMin, latMax, lonMax;
        // Fills the four bounds through its last arguments; they hold no value before this call.
        kdv::RetanguloRaio(q.first, q.second, kdv::maps::kCaixaTrechos, latMin, lonMin, latMax,
                           lonMax);
        const kdv::db::ExecResult r = c.execute(
            QStringLiteral("SELECT CDTRECHO, VLLAT, VLLONG, FLTIPOPONTO FROM PONTOSTRECHO"));
        // A set, because several points of one stretch can lie in the box and the stretch counts
        // once.
        QSet<int> trechos;
        for (const QVariantList& l : r.resultSets.first().rows) {
            const double lat = l[1].toDouble();
            const double lon = l[2].toDouble();
            if (l[3].toInt() == 0 && lat >= latMin && lat <= latMax && lon >= lonMin &&
                lon <= lonMax)
                trechos.insert(l[0].toInt());
        }
        achados += trechos.size();
    }
    benchmark::DoNotOptimize(achados);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("trechos_proximos", trechosProximos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    // Fewer iterations than above, as each one fetches the whole table; they use the first ten
    // queries.
    benchmark::RegisterBenchmark("varredura_linear", varreduraLinear)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A fixed iteration count becomes part of the reported name, so these suffixes must change
    // together with the Iterations calls.
    reporter.razao("TrechosProximos / linear scan", "trechos_proximos/iterations:200",
                   "varredura_linear/iterations:10", 0.05, 4);
    // Closes the connections before dir goes out of scope and deletes the database file.
    kdv::db::Connection::removeAll();
    return 0;
}
