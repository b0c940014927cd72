// Saving 1,000 new rows of a customer sub-register window (the cooperated persons): the rows
// typed and posted beforehand, the window's save timed (the duplicate walk, the rows written in
// one transaction, the cache settled), against the same inserts prepared on the connection in one
// transaction, in the same run (goal: a ratio of at most 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "customers/SubCadastrosCliente.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"

namespace {

// Times the save of a window holding 1,000 unsaved rows against 1,000 plain inserts into the same
// cooperado table. Both benchmarks get their database from banco(), which builds it on the first
// call and hands back the same connection afterwards. Every pass starts by emptying cooperado with
// the clock stopped, so both sides insert the same person codes, 101 to 1100, into an empty table.
constexpr int kLinhas = 1000;

// The flag and the directory are static, so the database lasts for the whole process. Both
// benchmarks call this before their timed loop, which keeps the building out of the measure.
kdv::db::Connection& banco() {
    static QTemporaryDir dir;
    static bool pronto = false;
    if (!pronto) {
        kdv::db::Connection& conn = kdv::bench::criaBanco(dir);
        conn.beginTransaction();
        conn.execute(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, "
                           "dsNome) VALUES (1, 'J', '11222333000181', 'CLIENTE')"));
        conn.execute(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1)"));
        // Person n gets code 100 + n and an eleven-digit document, 20000000001 for n = 1. That
        // number does not fit in 32 bits, hence the LL suffix.
        for (int n = 1; n <= kLinhas; ++n)
            conn.execute(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, "
                                        "dsNome) VALUES (:cd, 'F', :doc, :nome)"),
                         {{QStringLiteral("cd"), 100 + n},
                          {QStringLiteral("doc"), QString::number(20000000000LL + n)},
                          {QStringLiteral("nome"), QStringLiteral("PESSOA %1").arg(n)}});
        conn.commit();
        // Set only after the commit, so the flag stands for a complete database.
        pronto = true;
    }
    return kdv::db::Connection::named(QStringLiteral("db"));
}

void BM_SalvaJanela(benchmark::State& state) {
    banco();
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    auto* w = kdv::forms::Forms::create<TfrmCadCooperCli>(nullptr);
    // Set before Inicializa, which loads the rows of this customer.
    w->CdCliente = 1;
    for (auto _ : state) {
        state.PauseTiming();
        banco().execute(QStringLiteral("DELETE FROM cooperado"));
        w->Inicializa();  // the customer's rows (none) and a new row
        for (int n = 1; n <= kLinhas; ++n) {
            // Inicializa already leaves one new row open, so the first person fills that one and
            // only the 999 others append. Appending for n = 1 as well would leave an extra row
            // without a person.
            if (n > 1)
                w->QueryPri->append();
            w->QueryPri->fieldByName(QStringLiteral("CdCooperado")).setValue(100 + n);
            w->QueryPri->fieldByName(QStringLiteral("dsnome"))
                .setValue(QStringLiteral("PESSOA %1").arg(n));
            // Posting puts the row in the data set only; the database write belongs to
            // PostRegistro, the one call that is timed.
            w->QueryPri->post();
        }
        state.ResumeTiming();
        if (!w->PostRegistro())
            state.SkipWithError("save failed");
    }
    w->closeForm();
    delete w;
}

void BM_InsertsPreparados(benchmark::State& state) {
    auto& conn = banco();
    const QString sql = QStringLiteral(
        "INSERT INTO cooperado (CdCli, CdCooperado, dtIncl, dtAlter, CdOp) VALUES (:CdCli, "
        ":CdCooperado, :dtIncl, :dtAlter, :CdOp)");
    for (auto _ : state) {
        state.PauseTiming();
        conn.execute(QStringLiteral("DELETE FROM cooperado"));
        // Taken with the clock stopped and shared by all the rows of the pass.
        const QDateTime agora = QDateTime::currentDateTime();
        state.ResumeTiming();
        // The transaction is opened and committed inside the measure, as the window's save does
        // with its own.
        conn.beginTransaction();
        for (int n = 1; n <= kLinhas; ++n)
            conn.execute(sql, {{QStringLiteral("CdCli"), 1},
                               {QStringLiteral("CdCooperado"), 100 + n},
                               {QStringLiteral("dtIncl"), agora},
                               {QStringLiteral("dtAlter"), agora},
                               {QStringLiteral("CdOp"), 7}});
        conn.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Lives in main, so it outlasts both benchmarks and any box the window shows while it is saved
    // or closed.
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    // A save takes a few milliseconds: fewer saves leave the ratio to the machine's moods.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("BM_InsertsPreparados", BM_InsertsPreparados)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
        benchmark::RegisterBenchmark("BM_SalvaJanela", BM_SalvaJanela)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The first name is divided by the second, so a value above 1 is what the window adds to the
    // bare inserts.
    reporter.razao("sub-register save / prepared inserts", "BM_SalvaJanela", "BM_InsertsPreparados",
                   kdv::bench::kMetaAcaoJanela);
    benchmark::Shutdown();
    return 0;
}
