// A customer with 500 contracts of 20 items, every fourth item a package with two package
// services: the services summary of a month read through its tab (goal: at most 1.5 against the
// same union stepped on the bare SQLite C API), and the processing of the month's invoice
// (goal: at most 5 against the same items read and their lines written on the bare API).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/BancoPuro.h"
#include "bench/CaixasNoConsole.h"
#include "bench/SelectPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "contracts/AbaResumoServicos.h"
#include "contracts/UCadContratoNew.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/forms/Forms.h"

namespace {

// Together these give 10,000 items. Five of the 20 items in each contract are packages with two
// services each, which adds 5,000 package services and brings the month to 15,000 rows.
constexpr int kContratos = 500;
constexpr int kItensPorContrato = 20;
constexpr int kCliente = 101;
QTemporaryDir* folder = nullptr;
// Row count of the summary, set once in main by contaResumo. It stays 0 until then, and both
// summary benchmarks compare their result with it.
int linhasResumo = 0;

// Writes services, contracts, items and package services, in that order, so each row refers to
// rows already there. The items start on 2025-01-01 and are given no end date, so all of them are
// in force in the month that is measured.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(*folder, {"db", "AdoDbGeral"}, true);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    run(QStringLiteral(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 1, 'OPERADOR SETE');"
        "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, '22333444000181', "
        "'ALIMENTOS BOA MESA S.A.');"
        "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1);"
        "INSERT INTO FATUNIDADEFATURAMENTO (CDUNIDADEFATURAMENTO, DSUNIDADEFATURAMENTO, "
        "FLPERMITEITEMPERCENTUAL) VALUES (1, 'mensal', 0)"));
    // The service codes are 101 to 160. Those where s is a multiple of four (104, 108 and so on up
    // to 160) are marked as packages.
    for (int s = 1; s <= 60; ++s)
        run(QStringLiteral("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, "
                           "DSPRODUTOFATURAMENTO, FLPACOTE) VALUES (:s, CONCAT('SERVIÇO ', :s), "
                           ":p)"),
            {{QStringLiteral("s"), 100 + s}, {QStringLiteral("p"), s % 4 == 0 ? 1 : 0}});
    for (int k = 1; k <= kContratos; ++k) {
        run(QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, "
                           "CDTPCONTRATO, DTINICONTRATO) VALUES (:k, 101, 1, 1, "
                           "'2024-01-01 00:00:00.000')"),
            {{QStringLiteral("k"), k}});
        for (int j = 1; j <= kItensPorContrato; ++j) {
            // The item number carries its contract: item 5 of contract 3 is 305. Numbers stay
            // unique as long as a contract has fewer than 100 items.
            const int item = k * 100 + j;
            // Steps through the services three at a time. Item 1 gets 104, item 5 gets 116, and
            // item 20 wraps round to 101, so the 20 items of a contract all have different
            // services.
            const int servico = 100 + (j * 3) % 60 + 1;
            // The price goes in as text and is cast to MONEY, so no binary fraction is involved.
            // Item 5 costs 5.3333 with quantity 5 % 3 + 1 = 3; four decimals make the rounding of
            // the line total matter.
            run(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                               "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, "
                               "QTPRODUTOFATURAMENTO, DTVIGENCIA, VLSEQNF) VALUES (:i, :k, :s, 1, "
                               "CAST(:v AS MONEY), :q, '2025-01-01 00:00:00.000', :j)"),
                {{QStringLiteral("i"), item},
                 {QStringLiteral("k"), k},
                 {QStringLiteral("s"), servico},
                 {QStringLiteral("v"), QStringLiteral("%1.3333").arg(j)},
                 {QStringLiteral("q"), j % 3 + 1},
                 {QStringLiteral("j"), j}});
            // The same test that marks a service as a package above, here on the service code less
            // 100. It holds for items 1, 5, 9, 13 and 17. Both package services use codes that
            // differ from each other, so the UNION of the summary keeps them as two rows.
            if ((servico - 100) % 4 == 0)
                for (int p = 0; p < 2; ++p)
                    run(QStringLiteral("INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, "
                                       "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, "
                                       "VLPRODUTOFATURAMENTO, QTPRODUTOFATURAMENTO, DTVIGENCIA) "
                                       "VALUES (:i, :s, 1, CAST('2.50' AS MONEY), 3, "
                                       "'2025-01-01 00:00:00.000')"),
                        {{QStringLiteral("i"), item}, {QStringLiteral("s"), 101 + p}});
        }
    }
    // The bare side works on handles of its own, which see these rows only once they are
    // committed.
    c.commit();
}

// The summary's union written for SQLite: the same joins, columns and order.
const char* const kResumo = R"(
SELECT C.CDCONTRATO, X.CDITEMCONTRATO, X.CDPRODUTOFATURAMENTO, S.DSPRODUTOFATURAMENTO,
  U.DSUNIDADEFATURAMENTO, X.VLPRODUTOFATURAMENTO, X.VLFRANQUIA,
  UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA, X.FLTRANSBORDOFRANQUIA,
  X.CDPRODUTOFATURAMENTOTRANSBORDO, X.VLPRODUTOFATTRANSBORDO, F.DSFONTEPAGADORA,
  X.NRCGCCPFPAGADOR, X.DSOBSERVACAO, X.VLCARENCIAFATURAMENTO, X.VLDESCONTO, X.QTPARCELADESCONTO,
  X.DTVIGENCIA AS DTVIGENCIA, X.DTTERMINO AS DTTERMINO, E.DSEMPRESAFATURAMENTO, X.CDOPINCL,
  X.CDOPALTER, X.CDTPNCONF,
  X.CDCLASSENCONF, S.FLTIPOSERVICO, S.FLPACOTE, IFNULL(U.FLPERMITEITEMPERCENTUAL, 0) AS FLPERCENTUAL,
  X.FLFATURADO, X.QTPRODUTOFATURAMENTO, X.VLSEQNF, X.FLITEMADICIONAL, C.CDCONTRATOADESAO,
  I.CDITEMCONTRATOADESAO, IFNULL(CE.CDCLI, C.CDCLI) AS CDCLI, P.DSNOME AS DSNOMECLI
FROM FATITEMCONTRATO X INNER JOIN FATITEMCONTRATO I ON I.CDITEMCONTRATO = X.CDITEMCONTRATO
  INNER JOIN FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO
  LEFT JOIN FATCONTRATO CE ON CE.CDCONTRATO = C.CDCONTRATOADESAO
  LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = X.CDPRODUTOFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = X.CDUNIDADEFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO UF ON UF.CDUNIDADEFATURAMENTO = X.CDUNIDADEFATFRANQUIA
  LEFT JOIN FATFONTEPAGADORA F ON F.CDFONTEPAGADORA = X.CDFONTEPAGADORA
  LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = X.CDEMPRESAFATURAMENTO
  LEFT JOIN CADASTROPFJ P ON P.CDPFJ = IFNULL(CE.CDCLI, C.CDCLI)
WHERE C.CDCLI = ?1 AND X.DTVIGENCIA <= ?2 AND (X.DTTERMINO IS NULL OR X.DTTERMINO >= ?3)
UNION
SELECT C.CDCONTRATO, I.CDITEMCONTRATO, X.CDPRODUTOFATURAMENTO, S.DSPRODUTOFATURAMENTO,
  U.DSUNIDADEFATURAMENTO, X.VLPRODUTOFATURAMENTO, X.VLFRANQUIA,
  UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA, X.FLTRANSBORDOFRANQUIA,
  X.CDPRODUTOFATURAMENTOTRANSBORDO, X.VLPRODUTOFATTRANSBORDO, F.DSFONTEPAGADORA,
  X.NRCGCCPFPAGADOR, X.DSOBSERVACAO, X.VLCARENCIAFATURAMENTO, X.VLDESCONTO, X.QTPARCELADESCONTO,
  X.DTVIGENCIA AS DTVIGENCIA, X.DTTERMINO AS DTTERMINO, E.DSEMPRESAFATURAMENTO, X.CDOPINCL,
  X.CDOPALTER, X.CDTPNCONF,
  X.CDCLASSENCONF, S.FLTIPOSERVICO, S.FLPACOTE, IFNULL(U.FLPERMITEITEMPERCENTUAL, 0) AS FLPERCENTUAL,
  X.FLFATURADO, X.QTPRODUTOFATURAMENTO, X.VLSEQNF, 0 AS FLITEMADICIONAL, C.CDCONTRATOADESAO,
  I.CDITEMCONTRATOADESAO, IFNULL(CE.CDCLI, C.CDCLI) AS CDCLI, P.DSNOME AS DSNOMECLI
FROM FATITEMCONTRATOPACOTE X INNER JOIN FATITEMCONTRATO I ON I.CDITEMCONTRATO = X.CDITEMCONTRATO
  INNER JOIN FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO
  LEFT JOIN FATCONTRATO CE ON CE.CDCONTRATO = C.CDCONTRATOADESAO
  LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = X.CDPRODUTOFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = X.CDUNIDADEFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO UF ON UF.CDUNIDADEFATURAMENTO = X.CDUNIDADEFATFRANQUIA
  LEFT JOIN FATFONTEPAGADORA F ON F.CDFONTEPAGADORA = X.CDFONTEPAGADORA
  LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = X.CDEMPRESAFATURAMENTO
  LEFT JOIN CADASTROPFJ P ON P.CDPFJ = IFNULL(CE.CDCLI, C.CDCLI)
WHERE C.CDCLI = ?1 AND X.DTVIGENCIA <= ?2 AND (X.DTTERMINO IS NULL OR X.DTTERMINO >= ?3)
ORDER BY DSPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO)";

// Binds customer and month for both kResumo and the item query of processamentoPuro, which number
// their parameters alike. The end of the month comes second and its start third, because a row is
// in force if it begins by the month's end and does not finish before its start. The dates are
// compared as text, which works because they share one fixed format from year down to
// milliseconds.
void bindMes(sqlite3_stmt* stmt) {
    sqlite3_bind_int(stmt, 1, kCliente);
    sqlite3_bind_text(stmt, 2, "2025-03-31 23:59:59.000", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, "2025-03-01 00:00:00.000", -1, SQLITE_STATIC);
}

// Steps the same union on the bare API, with bindMes supplying the parameters and linhasResumo the
// expected count.
void resumoPuro(benchmark::State& state) {
    kdv::bench::selectPuro(state, kdv::bench::arquivoBanco(*folder), kResumo, bindMes,
                           linhasResumo);
}

// Times the reload button of the summary tab. The window is built, initialized and set to the
// month before the loop, so only the reload and the count check are measured.
void resumoPelaAba(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmCadContratoNew> w(kdv::forms::Forms::create<TfrmCadContratoNew>(nullptr));
    w->CdCliente = kCliente;
    w->Inicializa();
    // The reference points into the window that w owns, so it is valid only while w lives.
    kdv::contracts::AbaResumoServicos& aba = *w->abaResumo;
    {
        // Keeps the month field from emitting signals while it is set, so nothing connected to it
        // reacts and the reads are left to the button. The inner braces end the blocking before
        // the loop starts.
        const QSignalBlocker bloqueio(aba.referencia);
        // March 2025, the month bindMes uses; the row counts can only be compared while the two
        // agree.
        aba.referencia->defineMes(3, 2025);
    }
    for (auto _ : state) {
        // click() runs directly connected slots before it returns, so the new rows can be counted
        // on the next line.
        aba.btnRecarregarResumo->click();
        if (aba.qryResumo->recordCount() != linhasResumo)
            qFatal("tab: %d rows, bare %d", aba.qryResumo->recordCount(), linhasResumo);
    }
    kdv::ui::MessageService::install(nullptr);
}

// Runs the invoice processing as one statement through the connection layer, without a window.
// Period and customer are the ones bindMes binds, so both sides work on the same items; changing
// the month means changing it here, in bindMes and in the tab benchmark.
void processamento(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    for (auto _ : state)
        c.execute(
            QStringLiteral("EXEC FATspProcessaFaturamento NULL, '2025-03-01 00:00:00.000', "
                           "'2025-03-31 23:59:59.000', 7, '101', '1,2'"));
}

// The same month on the bare API: the items and package services in force read, and one line
// each written, in one transaction.
void processamentoPuro(benchmark::State& state) {
    // Opens a handle of its own on the same file. Opening and closing it lie outside the timed
    // loop.
    sqlite3* db = kdv::bench::abrePuro(kdv::bench::arquivoBanco(*folder),
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite keeps application functions per handle, so a newly opened one must be given those of
    // the schema before statements are prepared on it.
    kdv::db::registerSchemaFunctions(db);
    // Items and package services come out in one shape of seven columns, which the loop reads by
    // position. The NULL in the first half stands where the second has the package service's own
    // key. UNION ALL is enough because the rows need no duplicate check.
    const char* itens =
        "SELECT I.CDITEMCONTRATO, I.CDCONTRATO, I.CDPRODUTOFATURAMENTO, I.VLPRODUTOFATURAMENTO, "
        "I.QTPRODUTOFATURAMENTO, I.VLSEQNF, NULL FROM FATITEMCONTRATO I INNER JOIN FATCONTRATO C "
        "ON C.CDCONTRATO = I.CDCONTRATO WHERE C.CDCLI = ?1 AND I.DTVIGENCIA <= ?2 AND "
        "(I.DTTERMINO IS NULL OR I.DTTERMINO >= ?3) UNION ALL "
        "SELECT P.CDITEMCONTRATO, I.CDCONTRATO, P.CDPRODUTOFATURAMENTO, P.VLPRODUTOFATURAMENTO, "
        "P.QTPRODUTOFATURAMENTO, P.VLSEQNF, P.CDITEMCONTRATOPACOTE FROM FATITEMCONTRATOPACOTE P "
        "INNER JOIN FATITEMCONTRATO I ON I.CDITEMCONTRATO = P.CDITEMCONTRATO INNER JOIN "
        "FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO WHERE C.CDCLI = ?1 AND P.DTVIGENCIA <= ?2 "
        "AND (P.DTTERMINO IS NULL OR P.DTTERMINO >= ?3)";
    // Ten parameters; the invoice number, the two quantities VLQTDEFRANQ and VLQTDEDESCONTO and
    // the manual flag are fixed at 0. The order differs from the columns read above, so a change
    // to either list must be carried into the binds below.
    const char* linha =
        "INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, CDCONTRATO, CDITEMCONTRATO, "
        "CDITEMCONTRATOPACOTE, VLSEQNF, VLQTDEREAL, VLQTDEFAT, VLQTDEFRANQ, VLQTDEDESCONTO, "
        "VLQTDEFATREAL, VLUNIT, VLTOTALITEM, FLMANUAL) VALUES (0, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, "
        "?, 0)";
    for (auto _ : state) {
        // Deletes the lines of the previous iteration, so each one writes the same number of rows
        // into a table that does not grow. IMMEDIATE takes the write lock at once instead of at
        // the first write.
        sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM fatfaturaclidet WHERE cdFaturaCli = 0",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* le = nullptr;
        sqlite3_stmt* grava = nullptr;
        // Both statements are prepared inside the loop, so their compilation counts towards the
        // time.
        sqlite3_prepare_v2(db, itens, -1, &le, nullptr);
        sqlite3_prepare_v2(db, linha, -1, &grava, nullptr);
        bindMes(le);
        // Reading and writing alternate on one handle. That does not disturb the cursor, because
        // the inserts go to a table the query does not read.
        while (sqlite3_step(le) == SQLITE_ROW) {
            const sqlite3_int64 valor = sqlite3_column_int64(le, 3);
            // A null quantity is read as 0, and a quantity below 1 is billed as 1. The template
            // argument is needed because the literal 1 is an int.
            const sqlite3_int64 qtd = std::max<sqlite3_int64>(1, sqlite3_column_int64(le, 4));
            sqlite3_bind_int(grava, 1, sqlite3_column_int(le, 2));
            sqlite3_bind_int(grava, 2, sqlite3_column_int(le, 1));
            sqlite3_bind_int(grava, 3, sqlite3_column_int(le, 0));
            // Copies the value with its type, so the NULL of a plain item stays NULL; reading it
            // as an integer would write 0.
            sqlite3_bind_value(grava, 4, sqlite3_column_value(le, 6));
            // Unlike the key above, a null VLSEQNF turns into 0 here. The package services are
            // inserted without one.
            sqlite3_bind_int(grava, 5, sqlite3_column_int(le, 5));
            sqlite3_bind_int64(grava, 6, qtd);
            sqlite3_bind_int64(grava, 7, qtd);
            sqlite3_bind_int64(grava, 8, qtd);
            sqlite3_bind_int64(grava, 9, valor);
            // Rounds the total to a multiple of 100, which is two decimals for an amount held in
            // ten-thousandths. With valor 53333 and qtd 3, 159999 + 50 is 160049, and dividing and
            // multiplying by 100 gives 160000, or 16.00. Adding 50 rounds halves up for amounts
            // that are not negative.
            sqlite3_bind_int64(grava, 10, (qtd * valor + 50) / 100 * 100);
            sqlite3_step(grava);
            // A statement must be reset before new values can be bound. The old bindings survive
            // the reset, but all ten are set again for each row.
            sqlite3_reset(grava);
        }
        // Statements are finalized in every iteration, since sqlite3_close refuses to close a
        // handle that still has open ones.
        sqlite3_finalize(le);
        sqlite3_finalize(grava);
        // Ends the transaction inside the timed part, so the cost of the commit is measured; the
        // next BEGIN would fail if this one were still open.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// Runs the bare summary once and counts its rows, which gives both summary benchmarks a figure
// taken from the data instead of a constant. It needs the finished database.
int contaResumo() {
    sqlite3* db = kdv::bench::abrePuro(kdv::bench::arquivoBanco(*folder),
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    kdv::db::registerSchemaFunctions(db);
    sqlite3_stmt* stmt = nullptr;
    // A statement that does not compile, for example after a column was renamed, ends the program
    // here with SQLite's own message, before anything is timed.
    if (sqlite3_prepare_v2(db, kResumo, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    bindMes(stmt);
    int n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    // Read by the QApplication constructor, so it cannot be set later.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    // Must follow buildDatabase and precede the run, because the benchmarks read the count when
    // they execute, not when they are registered.
    linhasResumo = contaResumo();
    // A read of the summary takes a few milliseconds: fewer reads leave the ratio to the
    // machine's moods.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("summary_tab", resumoPelaAba)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
        benchmark::RegisterBenchmark("bare_summary", resumoPuro)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
        // One iteration handles 15,000 rows and writes, so five are registered against the 40 of
        // the summary reads.
        benchmark::RegisterBenchmark("processing", processamento)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("bare_processing", processamentoPuro)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("summary tab / bare summary", "summary_tab", "bare_summary",
                   kdv::bench::kMetaAcaoJanela);
    reporter.razao("processing / bare processing", "processing/iterations:5",
                   "bare_processing/iterations:5", 5);
    // Comes before the return, while the temporary folder with the database still exists.
    kdv::db::Connection::removeAll();
    return 0;
}
