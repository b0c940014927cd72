// 10,000 commands queued through EnviaComandoVeic (monitoring given, vehicle by plate, two
// customer events each) and the same statements prepared once on the bare SQLite C API, in one
// run; the ratio of their times closes the report.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BancoPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/Connection.h"
#include "platform/db/TsqlFunctions.h"
#include "tech/lib/UFuncIntegracao.h"

namespace {

// Both benchmarks run this many iterations, and the names given to razao in main spell the figure
// out as "iterations:10000", so they have to change together.
constexpr int kComandos = 10000;
const QString kArquivo = QStringLiteral("bench.db");

// Points to main's own QTemporaryDir, so databaseFile works only after main has set it and until
// main returns.
QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(kArquivo);
}

// Monitoring 7 of vehicle 3 (plate ABC1234), customer 10 with events 31 and 32 on command 50.
void buildDatabase() {
    QString error;
    if (!kdv::db::createEmbeddedDatabase(databaseFile(), kdv::db::DatabaseKind::Business, &error))
        qFatal("cannot build the database: %s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    // The three names get one connection string, so code that asks for any of them reaches the
    // same file and the rows inserted below.
    for (const char* name : {"db", "AdoDbGeral", "unidacConnection"})
        kdv::db::Connection::named(QLatin1String(name))
            .setConnectionString(
                kdv::db::ConnectionData::embedded(folder->path(), kArquivo).toString());
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    // Gives the plate search 200 vehicles, PLC1 to PLC200, to look among; vehicle 3 then changes
    // from PLC3 to ABC1234, the plate both benchmarks use.
    for (int v = 1; v <= 200; ++v)
        c.execute(
            QStringLiteral("INSERT INTO VEICULO (cdVeic, nrPlaca) VALUES (:v, :p)"),
            {{QStringLiteral("v"), v}, {QStringLiteral("p"), QStringLiteral("PLC%1").arg(v)}});
    c.execute(QStringLiteral("UPDATE VEICULO SET nrPlaca = 'ABC1234' WHERE cdVeic = 3"));
    // With flSituacao 1 this row passes the bare query's IN (0, 1), and its customer 10 leads to
    // the two events below; otherwise the bare loop would insert no MonitEvento rows.
    c.execute(QStringLiteral(
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao, cdCli) VALUES (7, 20, 211, '999', 'ABC1234', 1, 10)"));
    c.execute(QStringLiteral("INSERT INTO EventoComando VALUES (10, 50, 31), (10, 50, 32)"));
}

// The external ids of one run are 1 to 10000, as codigo goes up before each use. The other
// arguments are the values bareSqlite binds by hand, except that it binds the two texts in
// capitals; a change on one side needs the same change on the other for the ratio to mean
// anything.
void enviaComandoVeic(benchmark::State& state) {
    int codigo = 0;
    for (auto _ : state) {
        const kdv::tech::ResultadoFila r = kdv::tech::EnviaComandoVeic(
            QStringLiteral("Bloqueio"), QStringLiteral("blq"), 31, 211, QStringLiteral("999"), true,
            kdv::tech::IdExterno::Sorteado(++codigo), 50, QStringLiteral("ABC1234"), 7, 20);
        if (r != kdv::tech::ResultadoFila::Enfileirado)
            state.SkipWithError("not queued");
    }
}

// A statement that does not compile ends the program here, so callers use the result unchecked.
// They own it and must finalize it before closing the connection.
sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("prepare: %s", sqlite3_errmsg(db));
    return stmt;
}

// Runs a statement to its end, dropping its rows, and resets it, since SQLite refuses new bindings
// on a statement that is midway.
void passo(sqlite3_stmt* stmt) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
}

void bareSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READWRITE);
    // Comes before the first prepara because SQLite resolves function names while it compiles a
    // statement.
    kdv::db::registerSchemaFunctions(db);
    // This setting belongs to the connection and is not stored in the file, so it has to be made
    // on this one too.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* veiculo = prepara(db, "SELECT cdVeic FROM VEICULO WHERE nrPlaca = ? LIMIT 1");
    sqlite3_stmt* agora = prepara(db, "SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
    // Parameter numbers run behind column positions, because flsituacao and flTipoCmd are
    // constants: cdComando is the twelfth column but parameter 11, and idExterno the fourteenth
    // but parameter 12.
    sqlite3_stmt* insere = prepara(
        db,
        "INSERT INTO CMDVEIC (cdVeic, CdOp, flsituacao, dsComando, dsComandoBin, flConfirma, "
        "cdmonit, cdviag, nrPlacaVeic, cdEmpRastrea, cdEndRastr, cdComando, flTipoCmd, idExterno, "
        "dtComando, dtEnvio, dtIncl, dtAlter) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, ?, ?, "
        "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), strftime('%Y-%m-%d %H:%M:%f', 'now', "
        "'localtime'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))");
    sqlite3_stmt* cliente =
        prepara(db, "SELECT cdCli FROM MONITORACAO WHERE cdMonit = ? AND flSituacao IN (0, 1)");
    sqlite3_stmt* eventos =
        prepara(db, "SELECT cdEvento FROM EventoComando WHERE cdCli = ? AND cdComando = ?");
    sqlite3_stmt* inicio = prepara(db, "BEGIN");
    sqlite3_stmt* evento = prepara(
        db,
        "INSERT INTO MonitEvento (cdMonit, cdViag, cdEvento, cdOp, dtEvt) VALUES (?, ?, ?, ?, ?)");
    sqlite3_stmt* fim = prepara(db, "COMMIT");
    int codigo = 0;
    for (auto _ : state) {
        sqlite3_bind_text(veiculo, 1, "ABC1234", -1, SQLITE_STATIC);
        const int cdVeic = sqlite3_step(veiculo) == SQLITE_ROW ? sqlite3_column_int(veiculo, 0) : 0;
        sqlite3_reset(veiculo);
        sqlite3_step(agora);
        // Copied before the reset, which invalidates the text SQLite returned. The command's
        // dtComando and its events' dtEvt share this one time.
        const std::string hora(reinterpret_cast<const char*>(sqlite3_column_text(agora, 0)));
        sqlite3_reset(agora);

        sqlite3_bind_int(insere, 1, cdVeic);
        sqlite3_bind_int(insere, 2, 31);
        sqlite3_bind_text(insere, 3, "BLOQUEIO", -1, SQLITE_STATIC);
        sqlite3_bind_text(insere, 4, "BLQ", -1, SQLITE_STATIC);
        sqlite3_bind_int(insere, 5, 1);
        sqlite3_bind_int(insere, 6, 7);
        sqlite3_bind_int(insere, 7, 20);
        sqlite3_bind_text(insere, 8, "ABC1234", -1, SQLITE_STATIC);
        sqlite3_bind_int(insere, 9, 211);
        sqlite3_bind_text(insere, 10, "999", -1, SQLITE_STATIC);
        sqlite3_bind_int(insere, 11, 50);
        sqlite3_bind_int(insere, 12, ++codigo);
        // SQLite keeps its own copy here, since a binding outlasts the reset while hora ends with
        // the iteration.
        sqlite3_bind_text(insere, 13, hora.c_str(), -1, SQLITE_TRANSIENT);
        passo(insere);

        sqlite3_bind_int(cliente, 1, 7);
        const int cdCli = sqlite3_step(cliente) == SQLITE_ROW ? sqlite3_column_int(cliente, 0) : 0;
        sqlite3_reset(cliente);
        sqlite3_bind_int(eventos, 1, cdCli);
        sqlite3_bind_int(eventos, 2, 50);
        std::vector<int> lidos;
        while (sqlite3_step(eventos) == SQLITE_ROW)
            lidos.push_back(sqlite3_column_int(eventos, 0));
        sqlite3_reset(eventos);
        // Both event inserts share one commit. The command's insert above ran outside it and
        // committed by itself, so an iteration commits twice.
        passo(inicio);
        for (int e : lidos) {
            sqlite3_bind_int(evento, 1, 7);
            sqlite3_bind_int(evento, 2, 20);
            sqlite3_bind_int(evento, 3, e);
            sqlite3_bind_int(evento, 4, 31);
            sqlite3_bind_text(evento, 5, hora.c_str(), -1, SQLITE_TRANSIENT);
            passo(evento);
        }
        passo(fim);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* s : {veiculo, agora, insere, cliente, eventos, inicio, evento, fim})
        sqlite3_finalize(s);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("bare_sqlite_commands", bareSqlite)->Iterations(kComandos);
        benchmark::RegisterBenchmark("EnviaComandoVeic", enviaComandoVeic)->Iterations(kComandos);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("EnviaComandoVeic / bare SQLite", "EnviaComandoVeic/iterations:10000",
                   "bare_sqlite_commands/iterations:10000", 2);
    // Done while the folder still exists; dir deletes it when main returns.
    kdv::db::Connection::removeAll();
    return 0;
}
