// Closing 500 selected alerts among 20,000: the alert window's close batch (one transaction, the
// not-yet-closed guard and its count check), against the same update with 500 bound codes on the
// bare SQLite C API in the same run (goal: at most 1.5). The alerts are reopened, untimed, before
// each close, through another handle on both sides.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BancoPuro.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/TsqlFunctions.h"
#include "trips/BaixaAlerta.h"

namespace {

// The selection step is 20000 / 500 = 40, so kSelecionados must not exceed kAlertas: a step of 0
// would select alert 1 every time.
constexpr int kAlertas = 20000;
constexpr int kSelecionados = 500;
QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(QStringLiteral("bench.db"));
}

// Codes spread evenly over the table rather than one solid block: 1, 41, 81 and so on up to 1 +
// 499 * 40 = 19961. They are distinct, which the count check in bareClose depends on.
QList<int> selecionados() {
    QList<int> r;
    for (int i = 0; i < kSelecionados; ++i)
        r << 1 + i * (kAlertas / kSelecionados);
    return r;
}

void buildDatabase() {
    QString error;
    if (!kdv::db::createEmbeddedDatabase(databaseFile(), kdv::db::DatabaseKind::Business, &error))
        qFatal("%s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        kdv::db::ConnectionData::embedded(folder->path(), QStringLiteral("bench.db")).toString());
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    c.beginTransaction();
    c.execute(QStringLiteral("INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO) VALUES (7, 1, 'SETE')"));
    c.execute(
        QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) "
                       "VALUES (3, 'DESVIO', 0)"));
    const QDateTime inicio(QDate(2024, 1, 1), QTime(8, 0));
    // Numbering the alerts 1 to 20000 explicitly is what lets selecionados compute codes that are
    // sure to exist.
    c.execute(QStringLiteral("SET IDENTITY_INSERT NConf ON"));
    // Every alert starts in situation 0, so the first reabre of the run finds nothing to change.
    for (int n = 1; n <= kAlertas; ++n)
        c.execute(QStringLiteral("INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, dtnconf, "
                                 "mmNConf, flSituacao) VALUES (:n, 3, 0, :d, 'ALERTA', 0)"),
                  {{QStringLiteral("n"), n}, {QStringLiteral("d"), inicio.addSecs(n * 60)}});
    c.execute(QStringLiteral("SET IDENTITY_INSERT NConf OFF"));
    c.commit();
}

// Every selected alert open again.
void reabre(sqlite3* db) {
    // Filtering on situation 10 is enough to find the closed alerts, without passing the codes. No
    // transaction is open on this handle, so the update commits by itself before the timed close
    // begins.
    sqlite3_exec(db,
                 "UPDATE NConf SET flSituacao = 0, cdOpBaixa = NULL, dtBaixa = NULL, dtAlter = "
                 "NULL WHERE flSituacao = 10",
                 nullptr, nullptr, nullptr);
}

// A handle that commits as the program's connections do: to the log, without waiting for the
// disk (the program's handles run synchronous=NORMAL on their write-ahead log).
sqlite3* abreBanco() {
    // The caller owns the handle and closes it. The synchronous setting belongs to the connection,
    // not to the file, so it is repeated on each handle; the timeout lets a handle wait up to five
    // seconds for another's lock instead of failing at once.
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READWRITE);
    kdv::db::registerSchemaFunctions(db);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void bareClose(benchmark::State& state) {
    sqlite3* db = abreBanco();
    // Placeholders 1 to 3 are the operator and the two dates; the 500 codes follow as 4 to 503.
    std::string sql =
        "UPDATE NConf SET cdOpBaixa = ?, flSituacao = 10, dtBaixa = ?, dtAlter = ?, "
        "cdNConfAlerta = NULL, cdJustificaNConfAlerta = NULL WHERE cdNConf IN (";
    for (int i = 0; i < kSelecionados; ++i)
        sql += i ? ",?" : "?";
    // The NULL test is needed because NULL <> 10 is not true in SQL, and an alert with no
    // situation would be passed over.
    sql += ") AND (flSituacao IS NULL OR flSituacao <> 10)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    const QList<int> codigos = selecionados();
    // reopened through a handle of its own, as the window's alerts are: the closing handle
    // finds the file changed by another, as the window's connection does
    sqlite3* outro = abreBanco();
    for (auto _ : state) {
        state.PauseTiming();
        reabre(outro);
        state.ResumeTiming();
        // Taking the time and binding all the values again are inside the timing, as part of the
        // cost of one close.
        const QByteArray agora = QDateTime::currentDateTime()
                                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                                     .toUtf8();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(stmt, 1, 7);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on agora,
        // which dies at the end of the iteration.
        sqlite3_bind_text(stmt, 2, agora.constData(), agora.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, agora.constData(), agora.size(), SQLITE_TRANSIENT);
        for (int i = 0; i < kSelecionados; ++i)
            sqlite3_bind_int(stmt, 4 + i, codigos[i]);
        // An alert that was already closed is left out by the guard and lowers the count below
        // 500, so this also catches a reopen that did not work.
        if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(db) != kSelecionados)
            qFatal("bare close: %s", sqlite3_errmsg(db));
        // The statement must be reset before the next iteration binds to it; SQLite refuses new
        // values on one that has been stepped and not reset.
        sqlite3_reset(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(outro);
    sqlite3_close_v2(db);
}

// The raw handle serves only to reopen the alerts between closes. The last close is not undone
// here: bare_close, registered after this one, starts its own loop with reabre.
void windowClose(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    sqlite3* db = abreBanco();
    const QList<int> codigos = selecionados();
    for (auto _ : state) {
        state.PauseTiming();
        reabre(db);
        state.ResumeTiming();
        if (!kdv::trips::BaixaAlerta::gravaBaixa(codigos, {}, {}, {}, nullptr))
            qFatal("window close failed");
    }
    sqlite3_close_v2(db);
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // No window is created here, so the application object without a GUI is enough.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("alert_close_batch", windowClose)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark("bare_close", bareClose)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the iteration count set above, so both 50s have to match their
    // registrations. The times exist only once the run has finished.
    reporter.razao("alert close batch / bare update", "alert_close_batch/iterations:50",
                   "bare_close/iterations:50", kdv::bench::kMetaAcaoJanela);
    kdv::db::Connection::removeAll();
    return 0;
}
