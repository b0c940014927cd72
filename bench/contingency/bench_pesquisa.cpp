// The rule search over 20,000 rules of one customer (five products and two origins each), by
// product prefix and origin city, against the same statement with the same values stepped on the
// bare SQLite C API in the same run (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/SelectPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "contingency/uConContingencia.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"

namespace {

// Rule numbers start at 1, but product and city codes start at 0, so the remainders taken in
// buildDatabase are existing codes as they stand.
constexpr int kRegras = 20000;
constexpr int kProdutos = 200;
constexpr int kCidades = 100;
constexpr int kCliente = 101;
QTemporaryDir* folder = nullptr;
// Rules that meet both search conditions, counted while the rows are written. Both benchmarks use
// it as the expected row count, so buildDatabase has to run before them.
int esperadas = 0;

// Products "GRUPO g - PRODUTO p" in 20 groups; cities "CIDADE c" with every tenth a "VILA".
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(*folder);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    // One transaction holds the roughly 160,000 inserts; without it SQLite would commit after each
    // statement.
    c.beginTransaction();
    // The group is padded to two digits: product 23 becomes "GRUPO 03 - PRODUTO 23", so the prefix
    // "GRUPO 03" finds just the products with p % 20 == 3.
    for (int p = 0; p < kProdutos; ++p)
        c.execute(QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (:p, :n)"),
                  {{QStringLiteral("p"), p},
                   {QStringLiteral("n"), QStringLiteral("GRUPO %1 - PRODUTO %2")
                                             .arg(p % 20, 2, 10, QLatin1Char('0'))
                                             .arg(p)}});
    for (int cid = 0; cid < kCidades; ++cid)
        c.execute(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (:c, 35, "
                           ":n)"),
            {{QStringLiteral("c"), cid},
             {QStringLiteral("n"),
              (cid % 10 == 0 ? QStringLiteral("VILA %1") : QStringLiteral("CIDADE %1")).arg(cid)}});
    // Runs on across the rules, so each product link gets its own key.
    int chave = 0;
    for (int r = 1; r <= kRegras; ++r) {
        c.execute(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, vlIni, vlFim, flSituacao) VALUES (:r, :cli, :dt, "
                           ":n, 0, :fim, 1)"),
            {{QStringLiteral("r"), r},
             {QStringLiteral("cli"), kCliente},
             {QStringLiteral("dt"), QDate(2024, 1, 1).addDays(r % 400)},
             {QStringLiteral("n"), QStringLiteral("REGRA %1").arg(r, 6, 10, QLatin1Char('0'))},
             {QStringLiteral("fim"), r * 10}});
        bool produto = false;
        for (int k = 0; k < 5; ++k) {
            // Steps of 13 keep the five products of a rule distinct. Rule 10 gets 70, 83, 96, 109
            // and 122, and 83 is in group 3.
            const int p = (r * 7 + k * 13) % kProdutos;
            produto = produto || p % 20 == 3;
            c.execute(QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, "
                                     "cdGerRiscoCli, cdProd) VALUES (:k, :r, :p)"),
                      {{QStringLiteral("k"), ++chave},
                       {QStringLiteral("r"), r},
                       {QStringLiteral("p"), p}});
        }
        bool vila = false;
        for (int k = 0; k < 2; ++k) {
            // Rule 10 gets cities 30 and 47; 30 is a multiple of ten and so a "VILA".
            const int cid = (r * 3 + k * 17) % kCidades;
            vila = vila || cid % 10 == 0;
            c.execute(QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, "
                                     "CdCid) VALUES (:r, 1, 35, :c)"),
                      {{QStringLiteral("r"), r}, {QStringLiteral("c"), cid}});
        }
        // Mirrors the two EXISTS conditions of kSelect: one matching product and one matching city
        // are enough, and the rule counts once. Only rules with r % 20 equal to 10 or 11 meet
        // both, which makes 2,000 of the 20,000. A change to the name patterns or the search texts
        // must be repeated in these tests.
        if (produto && vila)
            ++esperadas;
    }
    c.commit();
}

// The window's statement as the embedded engine runs it.
const char* const kSelect = R"(
SELECT DISTINCT gr.cdGerRiscoCli, gr.dsNomeRegra, gr.cdcli, gr.dtVigencia, gr.vlIni, gr.vlFim
FROM GerRiscoCli gr
WHERE gr.cdcli = ? AND EXISTS (SELECT 1 FROM gerRiscoCliProd grp INNER JOIN produtos p
    ON p.cdprod = grp.cdprod WHERE grp.cdGerRiscoCli = gr.cdGerRiscoCli
    AND p.dsprod LIKE ? ESCAPE '\')
  AND EXISTS (SELECT 1 FROM gerRiscoCliOri l INNER JOIN cidade x ON x.cdCid = l.CdCid
    WHERE l.cdGerRiscoCli = gr.cdGerRiscoCli AND x.dsNomeCid LIKE ? ESCAPE '\')
ORDER BY DSNOMEREGRA)";

void bareSelect(benchmark::State& state) {
    kdv::bench::selectPuro(
        state, kdv::bench::arquivoBanco(*folder), kSelect,
        [](sqlite3_stmt* stmt) {
            // Parameters count from 1 in the order of the question marks. SQLITE_STATIC lets
            // SQLite use the texts without copying them, which holds because string literals
            // outlive the statement.
            sqlite3_bind_int(stmt, 1, kCliente);
            sqlite3_bind_text(stmt, 2, "GRUPO 03%", -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, "%VILA%", -1, SQLITE_STATIC);
        },
        esperadas);
}

// The search window: product "GRUPO 03", origin city "VILA", search pressed.
void pesquisa(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    // The service keeps pointing at a local object, so it is uninstalled at the end, before caixas
    // goes out of scope.
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmConContingencia> w(
        kdv::forms::Forms::create<TfrmConContingencia>(nullptr, true));
    // The window is created and filled outside the timed loop, so an iteration measures the search
    // and the count check alone.
    w->CdCliente = kCliente;
    w->edtNomeProduto->setText(QStringLiteral("GRUPO 03"));
    w->edtCidadeOrigem->setText(QStringLiteral("VILA"));
    for (auto _ : state) {
        w->pbPesqClick();
        // A wrong count ends the program, so no time is reported for a search that found other
        // rows than the bare statement should.
        if (w->QueryCons->recordCount() != esperadas)
            qFatal("search: %d rows, %d expected", w->QueryCons->recordCount(), esperadas);
    }
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The benchmarks reach the folder through this pointer. It stays valid because they run inside
    // main, while dir is alive.
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("rule_search", pesquisa)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("bare_select", bareSelect)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Google Benchmark appends the fixed iteration count to the name, so a change to
    // Iterations(10) must be made in these strings too.
    reporter.razao("rule search / bare select", "rule_search/iterations:10",
                   "bare_select/iterations:10", 1.5);
    // Runs while the application object and the temporary folder still exist; both are destroyed
    // when main returns.
    kdv::db::Connection::removeAll();
    return 0;
}
