// The alert list of a monitoring with 2,000 alerts among 100,000: the alert window's search
// through RastrSPAlertasMonit into its list, against the equivalent select stepped on the bare
// SQLite C API in the same run (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/BancoPuro.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/forms/Forms.h"
#include "trips/UAlertaMonit.h"

namespace {

// Monitoring 1 takes the alerts whose number is a multiple of kMonitoracoes, so it holds kAlertas
// / kMonitoracoes of them: 100000 / 50 = 2,000, the count that bareSelect and pesquisaJanela
// insist on.
constexpr int kAlertas = 100000;
constexpr int kMonitoracoes = 50;  // 2,000 alerts each
// The monitoring searched. procedimento writes it as a literal 1 inside its EXEC text, so the two
// must change together.
constexpr int kMonit = 1;
// Points at the QTemporaryDir that main owns; databaseFile works only after main has set it.
QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(QStringLiteral("bench.db"));
}

// Six alert types, two trips per monitoring, alerts in every situation (none of type 2, whose
// pending rows the list folds into one), a customer rule for one type.
void buildDatabase() {
    QString error;
    if (!kdv::db::createEmbeddedDatabase(databaseFile(), kdv::db::DatabaseKind::Business, &error))
        qFatal("%s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        kdv::db::ConnectionData::embedded(folder->path(), QStringLiteral("bench.db")).toString());
    // User 7 is the operator inserted below, who is also the cdOpIncl and CdOp of every alert.
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    // One transaction for the whole load: the alert loop alone makes 200,000 inserts, which would
    // otherwise each commit on their own.
    c.beginTransaction();
    run(
        QStringLiteral("INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, DSNOMEOP) VALUES (7, 1, "
                       "'SETE', 'OPERADOR SETE')"));
    run(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (101, 1)"));
    // The bare select reaches this table by an inner join, so a type missing here would drop its
    // alerts. The five types in tipos have class 0 and pass BETWEEN 0 AND 99; type 150 gets no
    // alert.
    run(QStringLiteral(
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
        "(1, 'DESVIO', 0, 3), (3, 'PORTA', 0, 3), (8, 'NAO INICIADA', 0, 1), (1012, 'ATRASO', "
        "0, 1), (1310, 'NIVEL', 0, 2), (150, 'NC', 150, 5)"));
    // At most one rule per customer and type: a second one would make the left join return each
    // alert of that type twice.
    run(QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES (101, 3)"));
    // Trip codes are m * 10 + v: monitoring 1 has trips 10 and 11, monitoring 50 has 500 and 501.
    // The first of each pair is in situation 0, the second in 1.
    for (int m = 1; m <= kMonitoracoes; ++m) {
        for (int v = 0; v < 2; ++v)
            run(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdMonitViag, flSituacao, CdCli) "
                               "VALUES (:v, :m, :s, 101)"),
                {{QStringLiteral("v"), m * 10 + v},
                 {QStringLiteral("m"), m},
                 {QStringLiteral("s"), v}});
    }
    const int tipos[] = {1, 3, 8, 1012, 1310};
    const QVariant situacoes[] = {QVariant(), 0, 6, 7, 10};
    const QDateTime inicio(QDate(2024, 1, 1), QTime(8, 0));
    // The codes are given explicitly because each MonitNConf row below refers to its alert by the
    // same n.
    run(QStringLiteral("SET IDENTITY_INSERT NConf ON"));
    for (int n = 1; n <= kAlertas; ++n) {
        const int monit = 1 + n % kMonitoracoes;
        // One minute between alerts keeps every dtnconf distinct, so the newest-first order has no
        // ties. The last alert, n = 100000, falls on 2024-03-10 at 18:40.
        const QDateTime quando = inicio.addSecs(n * 60);
        // Dividing n by 7 before taking the remainder keeps the situation from following the
        // monitoring. Within monitoring 1, n = 50 gives 7 % 5 = 2, situation 6, and n = 100 gives
        // 14 % 5 = 4, situation 10.
        run(QStringLiteral(
                "INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, CdOp, dtnconf, dtIncl, "
                "dtAlter, mmNConf, flSituacao, vlPrioridade) VALUES (:n, :t, 7, 7, :d, :d, :d, "
                ":texto, :s, 2)"),
            {{QStringLiteral("n"), n},
             {QStringLiteral("t"), tipos[n % 5]},
             {QStringLiteral("d"), quando},
             {QStringLiteral("texto"), QStringLiteral("ALERTA %1 DA MONITORACAO").arg(n)},
             {QStringLiteral("s"), situacoes[(n / 7) % 5]}});
        // The alerts of monitoring 1 have even numbers, so n % 2 is 0 and they all lie on trip 1 *
        // 10 + 0 = 10, the trip pesquisaJanela gives the window.
        run(QStringLiteral("INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES "
                           "(:m, :v, :n, 0)"),
            {{QStringLiteral("m"), monit},
             {QStringLiteral("v"), monit * 10 + n % 2},
             {QStringLiteral("n"), n}});
    }
    run(QStringLiteral("SET IDENTITY_INSERT NConf OFF"));
    c.commit();
}

// The select the procedure runs for a search with no filter, as a developer would write it
// for SQLite.
const char* const kSelect = R"(
SELECT N.cdNConf, N.cdTpNConf, T.dstiponconf, N.dtnconf, N.mmNConf, N.CdOp, N.cdOpIncl,
  N.cdOpBaixa, N.dtAlter, N.dtIncl, N.dtBaixa, N.dtExpir, N.flSituacao, N.vlPrioridade,
  N.vlQtdeMsg, N.cdmot, N.dtExclusao, N.cdOpExclusao, N.cdJustificaNConfAlerta,
  J.dsJustificaNConfAlerta, N.cdNConfAlerta, IFNULL(MN.cdViag, 0) AS CDVIAG,
  OI.DSNOMEACESSO || ' => ' || strftime('%d/%m/%Y %H:%M:%S', N.dtIncl) AS OPINCL,
  OB.DSNOMEACESSO || ' => ' || strftime('%d/%m/%Y %H:%M:%S', N.dtBaixa) AS OPBAIXA,
  R.cdCliGeraNConfAlerta AS cdAlertaCliente, V.flSituacao AS flSitViag,
  CASE IFNULL(V.flSituacao, 0) WHEN 0 THEN 'NOVA' WHEN 1 THEN 'EM ANDAMENTO' WHEN 2 THEN
    'CONCLUÍDA' WHEN 3 THEN 'CANCELADA' ELSE '' END AS dsSitViag,
  CASE WHEN N.cdTpNConf IN (8, 1012) THEN 1 ELSE -1 END AS CmdNBaixa
FROM MonitNConf MN
  JOIN NConf N ON N.cdNConf = MN.cdNConf
  JOIN TipoNConf T ON T.cdTpNConf = N.cdTpNConf
  LEFT JOIN JustificaNConfAlerta J ON J.cdJustificaNConfAlerta = N.cdJustificaNConfAlerta
  LEFT JOIN OP OI ON OI.CDOP = N.cdOpIncl
  LEFT JOIN OP OB ON OB.CDOP = N.cdOpBaixa
  LEFT JOIN CliGeraNConfAlerta R ON R.cdCli = ? AND R.cdTpNConf = N.cdTpNConf
  LEFT JOIN VIAGEM V ON V.cdViag = MN.cdViag
WHERE MN.cdMonit = ? AND T.cdClasseNConf BETWEEN 0 AND 99 AND N.dtExclusao IS NULL
ORDER BY N.dtnconf DESC, N.cdNConf DESC)";

// The baseline. Opening, preparing and binding stay outside the loop, so only stepping and reading
// the rows are timed.
void bareSelect(benchmark::State& state) {
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READONLY);
    // SQLite functions belong to one connection, so this handle needs its own registration before
    // the statement is prepared.
    kdv::db::registerSchemaFunctions(db);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    // The first parameter is the customer of the rule join, the second the monitoring.
    // sqlite3_reset keeps bindings, so binding once serves all the iterations.
    sqlite3_bind_int(stmt, 1, 101);
    sqlite3_bind_int(stmt, 2, kMonit);
    qint64 total = 0;
    for (auto _ : state) {
        int rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // Each value becomes a QString, so the baseline also pays for the conversion from
            // UTF-8. A NULL column has zero bytes and adds nothing.
            for (int i = 0; i < columns; ++i)
                total +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                      sqlite3_column_bytes(stmt, i))
                        .size();
        }
        sqlite3_reset(stmt);
        if (rows != kAlertas / kMonitoracoes)
            qFatal("bare select: %d rows", rows);
    }
    // Using the sum keeps the compiler from dropping the conversions.
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

// The window's "&Pesquisar" with every situation: the procedure's rows into the list.
void pesquisaJanela(benchmark::State& state) {
    // The message service receives the address of this local, so nullptr is installed again before
    // the function ends.
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmAlerta> w(kdv::forms::Forms::create<TfrmAlerta>(nullptr));
    w->CdMonit = kMonit;
    w->CdCli = QStringLiteral("101");
    w->CdViag = QStringLiteral("10");
    w->Inicializa();
    // no situation and no period narrows the list
    w->ckDataAlerta->setChecked(false);
    for (QCheckBox* c : {w->ckNovos, w->ckEmAndamento, w->ckReagendados})
        c->setChecked(false);
    w->ckDataBaixa->setChecked(true);
    w->pbPesquisa->setEnabled(true);
    // The handler is called directly, with no event sent to the button, and the window is built
    // once, outside the timing. The count check also shows that no filter cut the list.
    for (auto _ : state) {
        w->pbPesquisaClick();
        if (w->QueryNConf->recordCount() != kAlertas / kMonitoracoes)
            qFatal("window: %d rows", w->QueryNConf->recordCount());
    }
    kdv::ui::MessageService::install(nullptr);
}

// The procedure alone, without the window.
void procedimento(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            c.execute(QStringLiteral("EXEC RastrSPAlertasMonit @cdMonit = 1, @cdCli = '101'"), {}));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when QApplication is built, so this has to come first;
    // offscreen lets the window exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    // A fixed iteration count adds "/iterations:60" to each benchmark's name. razao finds the
    // times by those full names, so changing the 60 here means changing it there.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("alert_window_search", pesquisaJanela)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60);
        benchmark::RegisterBenchmark("procedure", procedimento)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60);
        benchmark::RegisterBenchmark("bare_select", bareSelect)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("alert window search / bare select", "alert_window_search/iterations:60",
                   "bare_select/iterations:60", kdv::bench::kMetaAcaoJanela);
    // The connections go before dir is destroyed on return, which deletes the folder holding the
    // database.
    kdv::db::Connection::removeAll();
    return 0;
}
