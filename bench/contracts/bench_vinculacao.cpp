// The binding dialog's list of a customer's service items: 1,000 contracts of 20 items each read
// through FATSPCONTRATOSERVICOSCLIENTELISTA into the tick grid, against the same select stepped on
// the bare SQLite C API in the same run (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/SelectPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "contracts/dialogs/uCadContratoNewPercentualVinculacao.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

// Fills a temporary database with 1,000 contracts of one customer, 20,000 items in total, then
// times the binding dialog's load against a plain SQLite select over the same rows. main points
// folder at its own directory before seeding, and the seeding and the bare select depend on that
// order. The dialog is created once and loaded again in each pass, so its construction is not
// measured. The seed dates make every item overlap 2024, which is why the full 20,000 rows are
// expected.
constexpr int kContratos = 1000;
constexpr int kItensPorContrato = 20;
constexpr int kServicos = 50;
constexpr int kCliente = 101;
QTemporaryDir* folder = nullptr;

void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(*folder);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    c.beginTransaction();
    for (int s = 1; s <= kServicos; ++s)
        c.execute(QStringLiteral("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, "
                                 "DSPRODUTOFATURAMENTO) VALUES (:s, CONCAT('SERVIÇO ', :s))"),
                  {{QStringLiteral("s"), s}});
    // Starts spread over 300 days, from 2023-01-01 to 2023-10-27, and every item ends on
    // 2025-03-11, 800 days after the first start. No item falls outside the 2024 filter.
    const QDateTime inicio(QDate(2023, 1, 1), QTime(0, 0));
    // Runs on across contracts, so item codes are unique from 1 to 20,000: contract 2 begins at
    // item 21.
    int item = 0;
    for (int n = 1; n <= kContratos; ++n) {
        c.execute(QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES "
                                 "(:n, :cli, 1)"),
                  {{QStringLiteral("n"), n}, {QStringLiteral("cli"), kCliente}});
        for (int i = 0; i < kItensPorContrato; ++i) {
            ++item;
            // The service code stays within the 50 seeded ones: item 49 gets service 50 and item
            // 50 gets service 1. The select's inner join would drop an item whose service did not
            // exist.
            c.execute(
                QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                               "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, DTVIGENCIA, DTTERMINO) "
                               "VALUES (:i, :n, :s, 1, :ini, :fim)"),
                {{QStringLiteral("i"), item},
                 {QStringLiteral("n"), n},
                 {QStringLiteral("s"), 1 + item % kServicos},
                 {QStringLiteral("ini"), inicio.addDays(item % 300)},
                 {QStringLiteral("fim"), inicio.addDays(800)}});
        }
    }
    c.commit();
}

// The procedure's select as a developer would write it for SQLite.
const char* const kSelect = R"(
SELECT I.CDITEMCONTRATO, I.CDCONTRATO, I.CDPRODUTOFATURAMENTO, S.DSPRODUTOFATURAMENTO,
  I.DTVIGENCIA, I.DTTERMINO
FROM FATCONTRATO C
  JOIN FATITEMCONTRATO I ON I.CDCONTRATO = C.CDCONTRATO
  JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO
WHERE C.CDCLI = ? AND IFNULL(C.FLSITUACAO, 1) NOT IN (3, 4)
  AND I.DTVIGENCIA <= ? AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= ?)
ORDER BY S.DSPRODUTOFATURAMENTO, I.CDCONTRATO, I.CDITEMCONTRATO)";

void bareSelect(benchmark::State& state) {
    kdv::bench::selectPuro(
        state, kdv::bench::arquivoBanco(*folder), kSelect,
        [](sqlite3_stmt* stmt) {
            sqlite3_bind_int(stmt, 1, kCliente);
            // The end of the period is bound before its start, because the select tests DTVIGENCIA
            // first and DTTERMINO second.
            sqlite3_bind_text(stmt, 2, "2024-12-31 23:59:59.000", -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, "2024-01-01 00:00:00.000", -1, SQLITE_STATIC);
        },
        kContratos * kItensPorContrato);
}

// The dialog shown: the customer's items of 2024 read into the tick grid.
void gradeVinculacao(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmCadContratoNewPercentualVinculacao> w(
        kdv::forms::Forms::create<TfrmCadContratoNewPercentualVinculacao>(nullptr));
    // These inputs are set before the first load and stay the same for every pass. Contract 1 and
    // item 1 exist in the seed, and the row check counts that item too.
    w->CdContrato = 1;
    w->CdCliente = kCliente;
    w->CdItemContrato = 1;
    w->DtVigencia = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    w->DtTermino = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    for (auto _ : state) {
        w->Inicializa();
        // Checked in every pass, so a load that loses or repeats rows aborts instead of giving a
        // misleading time.
        if (w->qryListaServicosContrato->recordCount() != kContratos * kItensPorContrato)
            qFatal("dialog: %d rows", w->qryListaServicosContrato->recordCount());
    }
    // Takes the local message handler out before its lifetime ends.
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    // The count of 10 is appended to the registered name, and the ratio below finds both results
    // by names ending in /iterations:10.
    benchmark::RegisterBenchmark("binding_grid", gradeVinculacao)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("bare_select", bareSelect)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("binding grid / bare select", "binding_grid/iterations:10",
                   "bare_select/iterations:10", kdv::bench::kMetaAcaoJanela);
    // Drops the connections before dir is destroyed and removes the database folder.
    kdv::db::Connection::removeAll();
    return 0;
}
