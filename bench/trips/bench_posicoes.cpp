// One place search of the positions window with every source (cities, reference points, support
// points, the customer's recipients) around a position, over 5,000 cities, 20,000 support points
// and 2,000 recipients, through the window's queries and procedure; against the same box queries
// on the bare SQLite C API with the distance and direction computed in place, in the same run
// (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "bench/BancoPuro.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/UGeometriaPlana.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/TsqlFunctions.h"
#include "trips/LugaresProximos.h"

namespace {

constexpr int kCidades = 5000;
constexpr int kPontosApoio = 20000;
constexpr int kDestinatarios = 2000;
constexpr int kPontosRef = 2000;
// The places lie in a square of two degrees around the position.
constexpr double kLat = -23.0;
constexpr double kLong = -47.0;
// Compared directly with what DistanciaPlana returns, so both must be in the same unit.
constexpr double kRaio = 10000;
// Points at the QTemporaryDir that lives in main. It is null until main sets it, so databaseFile
// and buildDatabase may run only after that.
QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(QStringLiteral("bench.db"));
}

// Creates the database file, points the connection named "db" at it and fills it. The file has to
// exist before the connection string is set, and a failure to create it ends the program through
// qFatal.
void buildDatabase() {
    QString error;
    if (!kdv::db::createEmbeddedDatabase(databaseFile(), kdv::db::DatabaseKind::Business, &error))
        qFatal("%s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        kdv::db::ConnectionData::embedded(folder->path(), QStringLiteral("bench.db")).toString());
    // The fixed seed gives the same places on every run. All coordinates come from this one
    // sequence, so reordering or adding inserts moves every place drawn afterwards.
    QRandomGenerator gerador(62);
    // generateDouble lies in [0, 1), so latitudes run from -24 up to, but not including, -22;
    // longitudes likewise from -48 to -46.
    const auto lat = [&gerador] { return kLat - 1 + 2 * gerador.generateDouble(); };
    const auto lng = [&gerador] { return kLong - 1 + 2 * gerador.generateDouble(); };
    // One transaction holds all 31,001 inserts; otherwise SQLite would commit each of them on its
    // own.
    c.beginTransaction();
    // The cities below carry this state code, and the bare city query uses an inner join on
    // estado: without this row it would find no city.
    c.execute(QStringLiteral("INSERT INTO estado (cdUF, dsSiglaUF) VALUES (35, 'SP')"));
    for (int n = 1; n <= kCidades; ++n)
        c.execute(QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, vlLat, vlLong) "
                                 "VALUES (:n, 35, CONCAT('CIDADE ', :n), :la, :lo)"),
                  {{QStringLiteral("n"), n},
                   {QStringLiteral("la"), lat()},
                   {QStringLiteral("lo"), lng()}});
    for (int n = 1; n <= kPontosRef; ++n)
        c.execute(QStringLiteral("INSERT INTO PontoRef (cdref, dsnome, vllat, vllong) VALUES "
                                 "(:n, CONCAT('REFERENCIA ', :n), :la, :lo)"),
                  {{QStringLiteral("n"), n},
                   {QStringLiteral("la"), lat()},
                   {QStringLiteral("lo"), lng()}});
    // 1 + n % kCidades stays within the existing city codes 1 to 5000: n = 4999 gives 5000 and n =
    // 5000 gives 1.
    for (int n = 1; n <= kPontosApoio; ++n)
        c.execute(QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, "
                                 "vllat, vllong, flativo) VALUES (:n, CONCAT('POSTO ', :n), 1, "
                                 ":cid, :la, :lo, 1)"),
                  {{QStringLiteral("n"), n},
                   {QStringLiteral("cid"), 1 + n % kCidades},
                   {QStringLiteral("la"), lat()},
                   {QStringLiteral("lo"), lng()}});
    // Each recipient takes two rows: the register entry, with codes 1001 to 3000, and its link to
    // customer 101.
    for (int n = 1; n <= kDestinatarios; ++n) {
        c.execute(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, vlLat, vlLong) VALUES "
                                 "(:n, CONCAT('DESTINATARIO ', :n), :la, :lo)"),
                  {{QStringLiteral("n"), 1000 + n},
                   {QStringLiteral("la"), lat()},
                   {QStringLiteral("lo"), lng()}});
        c.execute(QStringLiteral("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, :n)"),
                  {{QStringLiteral("n"), 1000 + n}});
    }
    c.commit();
}

// Asks for all four sources at once. Customer 101 must agree with the links made in buildDatabase
// and with the literal in the last query of bareSearch.
kdv::trips::CriteriosLugares todos() {
    kdv::trips::CriteriosLugares c;
    c.raio = kRaio;
    c.cidades = c.pontosRef = c.pontosApoio = c.destinatarios = true;
    c.cdCli = 101;
    return c;
}

// Written by windowSearch and read by bareSearch, so the window benchmark has to run first.
int windowCount = 0;

// Times the complete search as the window calls it, criteria included. The message service is
// installed around the loop, outside the timing.
void windowSearch(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    for (auto _ : state) {
        const auto lugares = kdv::trips::BuscaLugares(kLat, kLong, todos());
        windowCount = int(lugares.size());
        benchmark::DoNotOptimize(lugares);
    }
    // caixas is a local object, so the service must let go of it before this function returns.
    kdv::ui::MessageService::install(nullptr);
}

// The direction letters as the database function gives them.
const char* rumo(double lat1, double lng1, double lat2, double lng2) {
    // Eight sectors of 45 degrees, clockwise from north. Passing the longitude difference first to
    // atan2 is what makes 0 north and 90 east.
    static const char* const kRumos[] = {"N", "NE", "L", "SE", "S", "SO", "O", "NO"};
    const double n = lat2 - lat1;
    const double l = lng2 - lng1;
    // Without this test two equal positions would give angle 0 and so "N".
    if (n == 0 && l == 0)
        return "";
    double g = std::atan2(l, n) * 180 / M_PI;
    if (g < 0)
        g += 360;
    // Adding 22.5 centres each sector on its direction: 90 gives 112.5 / 45 = 2.5, index 2, "L".
    // The modulo closes the circle: 350 gives 372.5 / 45 = 8.27, index 8, which becomes 0, "N".
    return kRumos[int(std::floor((g + 22.5) / 45)) % 8];
}

// Does the same search with one prepared statement per source. Opening, preparing and computing
// the box happen before the loop, so the timing covers binding, stepping, filtering and building
// the list.
void bareSearch(benchmark::State& state) {
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READONLY);
    kdv::db::registerSchemaFunctions(db);
    // The four queries share one shape, which lets a single loop read them: code, name,
    // complement, latitude, longitude, with parameters 1 and 2 for latitude and 3 and 4 for
    // longitude.
    const char* const consultas[] = {
        "SELECT c.cdcid, c.dsnomecid, e.dssiglauf, c.vllat, c.vllong FROM cidade c JOIN estado e "
        "ON e.cduf = c.cduf WHERE c.vllat BETWEEN ?1 AND ?2 AND c.vllong BETWEEN ?3 AND ?4",
        "SELECT r.cdref, r.dsnome, '', r.vllat, r.vllong FROM pontoref r WHERE r.vllat BETWEEN ?1 "
        "AND ?2 AND r.vllong BETWEEN ?3 AND ?4",
        "SELECT p.cdapoio, p.dsfantasia, c.dsnomecid, p.vllat, p.vllong FROM pontoapoio p LEFT "
        "JOIN cidade c ON c.cdcid = p.cdcid LEFT JOIN estado e ON e.cduf = c.cduf WHERE "
        "p.flativo = 1 AND p.vllat BETWEEN ?1 AND ?2 AND p.vllong BETWEEN ?3 AND ?4",
        "SELECT p.CdPFJ, p.dsNome, '', p.vlLat, p.vlLong FROM CADASTROPFJ p WHERE p.vlLat BETWEEN "
        "?1 AND ?2 AND p.vlLong BETWEEN ?3 AND ?4 AND p.CdPFJ IN (SELECT cdCliDest FROM "
        "CliDestinatario WHERE cdCli = 101)"};
    std::vector<sqlite3_stmt*> stmts;
    for (const char* sql : consultas) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        stmts.push_back(s);
    }
    double latMin, lngMin, latMax, lngMax;
    kdv::RetanguloRaio(kLat, kLong, kRaio, latMin, lngMin, latMax, lngMax);
    int bareCount = 0;
    for (auto _ : state) {
        QList<kdv::trips::LugarProximo> lugares;
        for (sqlite3_stmt* s : stmts) {
            // The queries take minimum and maximum of the same axis together, unlike the order in
            // which RetanguloRaio hands them out.
            sqlite3_bind_double(s, 1, latMin);
            sqlite3_bind_double(s, 2, latMax);
            sqlite3_bind_double(s, 3, lngMin);
            sqlite3_bind_double(s, 4, lngMax);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const double la = sqlite3_column_double(s, 3);
                const double lo = sqlite3_column_double(s, 4);
                const double d = kdv::DistanciaPlana(kLat, kLong, la, lo);
                // The box has corners beyond the radius, so each row is tested again. The fraction
                // is dropped first: 10000.7 is kept, 10001 is not.
                if (std::trunc(d) > kRaio)
                    continue;
                // The direction goes from the place to the searched position, so a place due north
                // of it gets "S". A support point without a city has a null name, which fromUtf8
                // turns into an empty string.
                lugares.append(
                    {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) +
                         QString::fromUtf8(
                             reinterpret_cast<const char*>(sqlite3_column_text(s, 2))) +
                         QString::fromLatin1(rumo(la, lo, kLat, kLong)),
                     d, 0, sqlite3_column_int(s, 0)});
            }
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(s);
        }
        bareCount = int(lugares.size());
        benchmark::DoNotOptimize(lugares);
    }
    // The ratio means something only if both sides find the same number of places. A difference is
    // printed but does not stop the run.
    if (bareCount != windowCount)
        std::printf("places: window %d, bare %d\n", windowCount, bareCount);
    for (sqlite3_stmt* s : stmts)
        sqlite3_finalize(s);
    sqlite3_close_v2(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    // Registered first so that windowCount is filled before bareSearch compares with it.
    benchmark::RegisterBenchmark("place_search_window", windowSearch)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark("place_search_bare", bareSearch)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the fixed iteration count to each name, so these strings must change
    // together with the Iterations calls above.
    reporter.razao("place search / bare queries", "place_search_window/iterations:50",
                   "place_search_bare/iterations:50", kdv::bench::kMetaAcaoJanela);
    // Drops the connections while dir still exists; the temporary folder is deleted when main
    // returns.
    kdv::db::Connection::removeAll();
    return 0;
}
