// The rule window's two-list parts under load.
// - An "all" move of 20,000 products into a list of 10,000 (names interleaved, so the list is
//   ordered again), against filling a grid with the same 20,000 rows in the same run (goal: at
//   most 1.5).
// - Saving a new rule with 2,000 products and 300 transporters, moved in with the "all" buttons,
//   against the same statements sent straight through the connection layer in one transaction
//   (goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/Checkpoint.h"
#include "bench/TimeKeepingReporter.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/MessageService.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

using kdv::controls::StringGrid;

// Rows on offer and rows already linked before each "all" move; the grid fill uses kOrigem too, so
// both sides handle the same 20,000 rows.
constexpr int kOrigem = 20000;
constexpr int kDestino = 10000;
// These sizes fill the database, set the number of direct statements and are checked against the
// saved rows, so all three stay in step.
constexpr int kProdutos = 2000;
constexpr int kTransportadoras = 300;
// A save takes a few tens of milliseconds: fewer saves leave the ratio to the machine's moods.
constexpr int kGravacoes = 50;
constexpr int kMovimentos = 30;
// Points at the temporary directory owned by main; it must be set before buildDatabase and
// limpaRegrasNovas run.
QTemporaryDir* folder = nullptr;

// Questions answered Yes, anything else OK; texts to the console.
class SimNoConsole : public kdv::ui::MessageService {
public:
    // Any request offering Yes gets it without being printed. The other texts go to stderr, so the
    // message behind a refused save can be read before the benchmark aborts.
    kdv::ui::MsgButton show(const kdv::ui::MessageRequest& r) override {
        if (r.buttons & kdv::ui::MsgButton::Yes)
            return kdv::ui::MsgButton::Yes;
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return kdv::ui::MsgButton::Ok;
    }
};

// One product row, name then code: linha(7) gives "PRODUTO 000007" and "7". The zero padding makes
// the order by name the same as the order by code.
QStringList linha(int i) {
    return {QStringLiteral("PRODUTO %1").arg(i, 6, 10, QLatin1Char('0')), QString::number(i)};
}

// Writes n rows below the header in row 0, with codes inicio, inicio + passo and so on: n = 3,
// passo = 2, inicio = 1 puts 1, 3 and 5 in rows 1 to 3.
void enche(StringGrid& g, int n, int passo, int inicio) {
    g.setRows(n + 1);
    for (int i = 0; i < n; ++i) {
        const QStringList l = linha(inicio + i * passo);
        g.setCell(0, i + 1, l[0]);
        g.setCell(1, i + 1, l[1]);
    }
}

kdv::controls::PickerDescriptor descritor() {
    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("Código")};
    d.source = {QStringLiteral("sgSrc"), QStringLiteral("Produtos do cliente"), {}, {}};
    kdv::controls::PickerTarget t;
    t.list = {QStringLiteral("sgDst"), QStringLiteral("Produtos vinculados à regra"), {}, {}};
    // Column 1 is where enche writes the code, so it is the key on both sides.
    t.keyIn = t.keyOut = 1;
    t.allIn = {QStringLiteral("pbODTudoProd"), {}};
    d.targets = {t};
    return d;
}

// Odd codes on offer, even ones already linked.
void movimentoTodos(benchmark::State& state) {
    // One picker serves all iterations; both lists are filled again, with the clock stopped,
    // because each move empties the source.
    kdv::controls::TwoListPicker picker(descritor());
    for (auto _ : state) {
        state.PauseTiming();
        // The source gets 1, 3, ... 39999 and the target 2, 4, ... 20000, so the first 10,000
        // moved names fall between existing ones and the list cannot simply be appended to.
        enche(*picker.source(), kOrigem, 2, 1);
        enche(*picker.target(0), kDestino, 2, 2);
        QCoreApplication::processEvents();  // what the filling left for later is not the move's
        state.ResumeTiming();
        picker.move({0, true, true});
        // Expects 20,000 + 10,000 rows plus the header, 30,001, and an empty first data cell in
        // the source. A move that did less would give a meaningless time, so it aborts the run.
        if (picker.target(0)->rows() != kOrigem + kDestino + 1 ||
            !picker.source()->cell(0, 1).isEmpty())
            qFatal("move: %d rows", picker.target(0)->rows());
    }
}

void enchimento(benchmark::State& state) {
    StringGrid g(2);
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the header and one blank row, with the pending events handled off the clock, so
        // each fill starts from the same small grid.
        g.setRows(2);
        g.clearRow(1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        enche(g, kOrigem, 2, 1);
        // What the fill leaves for the event loop is run before the clock stops and so counts as
        // part of the fill.
        QCoreApplication::processEvents();
    }
}

// Creates the data both save benchmarks share: customer 101 with one existing rule, and the
// products and transporters linked to that customer. It all goes in as a single transaction, which
// spares a commit for each of the thousands of inserts.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(
        *folder, {"db", "AdoDbGeral", "ADOConnectDominio", "unidacConnection"});
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    run(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, "
                       "'11222333000181', 'BOA MESA')"));
    run(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (101, 1)"));
    run(
        QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, "
                       "vlIni, vlFim, flSituacao) VALUES (1, 101, '2026-03-01 00:00:00.000', "
                       "'BASE', 0, 10, 1)"));
    // The rule counter starts at 10, above the existing rule's key of 1, so keys drawn from it do
    // not collide with that rule.
    run(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOCLI', 10)"));
    for (int i = 1; i <= kProdutos; ++i) {
        run(QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (:c, :n)"),
            {{QStringLiteral("c"), i}, {QStringLiteral("n"), linha(i)[0]}});
        run(QStringLiteral("INSERT INTO CliProd (cdCli, cdProd) VALUES (101, :c)"),
            {{QStringLiteral("c"), i}});
    }
    for (int i = 1; i <= kTransportadoras; ++i) {
        run(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (:c, :d, :n)"),
            {{QStringLiteral("c"), 1000 + i},
             {QStringLiteral("d"), QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0'))},
             {QStringLiteral("n"),
              QStringLiteral("TRANSPORTADORA %1").arg(i, 4, 10, QLatin1Char('0'))}});
        run(QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, :c)"),
            {{QStringLiteral("c"), 1000 + i}});
    }
    c.commit();
    // Sets the current operator to 7, the same number the direct statements write as operator.
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    QStringList direitos;
    // Grants the rights 200004001 to 200004032.
    for (int i = 1; i <= 32; ++i)
        direitos << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
    kdv::ListaDireitosAcesso() = direitos;
}

// Puts the rule tables back to the starting state: rule 1 stays and all links go. Both save
// benchmarks call it with the clock stopped, so they write into equally empty tables and rows do
// not pile up from one iteration to the next.
void limpaRegrasNovas() {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.execute(QStringLiteral("DELETE FROM GerRiscoCliProd"));
    c.execute(QStringLiteral("DELETE FROM GerRiscoCliTransp"));
    c.execute(QStringLiteral("DELETE FROM GerRiscoCli WHERE cdGerRiscoCli <> 1"));
    kdv::bench::descarregaDiario(*folder);
}

// A new rule with every product and transporter moved in, saved.
void gravacao(benchmark::State& state) {
    // The service is installed before the window exists, so no message box can stop the run. It is
    // a local object: the window is destroyed and the service uninstalled before this function
    // returns.
    SimNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    kdv::contingency::registraJanelas();
    std::unique_ptr<TfrmCadContingencia> w(kdv::forms::Forms::create<TfrmCadContingencia>(nullptr));
    // The customer and module are set before Inicializa, so they are already in place when the
    // window initializes.
    w->CdCliente = 101;
    w->CodModulo = 20;
    w->Inicializa();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        limpaRegrasNovas();
        // Starting the rule, filling its fields and moving both lists in are preparation and stay
        // off the clock; only pbSalvaClick is timed.
        w->pbNovoClick();
        QCoreApplication::processEvents();
        // The same name and value range that the direct INSERT writes, so both sides store an
        // equal rule.
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("NOVA"));
        w->QueryPri->fieldByName(QStringLiteral("vlIni")).setValue(0);
        w->QueryPri->fieldByName(QStringLiteral("vlFim")).setValue(10);
        w->findChild<QPushButton*>(QStringLiteral("pbODTudoProd"))->click();
        w->findChild<QPushButton*>(QStringLiteral("pbODTudoTransp"))->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->pbSalvaClick();
        state.PauseTiming();
        // Checked with the clock stopped. A refused save returns early and would pass for a very
        // fast one, so it aborts the run.
        if (!w->RegraSalva)
            qFatal("save refused");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    // Every iteration starts by deleting all links, so after the loop the tables hold those of the
    // last save alone and the counts must be exactly 2,000 and 300.
    const int prods = c.execute(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliProd"))
                          .resultSets.value(0)
                          .rows.value(0)
                          .value(0)
                          .toInt();
    const int transps = c.execute(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliTransp"))
                            .resultSets.value(0)
                            .rows.value(0)
                            .value(0)
                            .toInt();
    if (prods != kProdutos || transps != kTransportadoras)
        qFatal("save: %d products, %d transporters", prods, transps);
    // The window goes before the service is uninstalled, so anything it asks while closing still
    // gets an automatic answer.
    w.reset();
    kdv::ui::MessageService::install(nullptr);
}

// The rule row, the keys, the links and the alert texts, each statement as the save sends it.
void instrucoes(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    for (auto _ : state) {
        state.PauseTiming();
        // Cleaning up stays off the clock, while the transaction is timed from its beginning to
        // its commit.
        limpaRegrasNovas();
        state.ResumeTiming();
        c.beginTransaction();
        QList<kdv::db::ProcParam> chave{{QStringLiteral("Campo"), QStringLiteral("CDGERRISCOCLI")},
                                        {QStringLiteral("inc"), 1}};
        // The new key comes back as the first value of the first row. value(0) yields an empty
        // default when there is no row, so a missing answer becomes key 0 rather than a crash.
        const int regra = c.callProcedure(QStringLiteral("BuscaID;1"), chave)
                              .resultSets.value(0)
                              .rows.value(0)
                              .value(0)
                              .toInt();
        c.execute(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                                 "dsNomeRegra, vlIni, vlFim, flSituacao) VALUES (:R, 101, "
                                 "'2026-03-01 00:00:00.000', 'NOVA', 0, 10, 1)"),
                  {{QStringLiteral("R"), regra}});
        c.execute(QStringLiteral("UPDATE GerRiscoCli SET dsNaoGerarAlertaARisco = :D, "
                                 "dsNaoGerarAlertas = :F WHERE cdGerRiscoCli = :CD"),
                  {{QStringLiteral("D"), QStringLiteral("||")},
                   {QStringLiteral("F"), QStringLiteral("||")},
                   {QStringLiteral("CD"), regra}});
        // The result is not used; the query is here because the save sends it too, and its cost
        // belongs on both sides. The same holds for the transporter query below.
        c.execute(QStringLiteral("SELECT cdProd FROM GerRiscoCliProd WHERE cdGerRiscoCli = :CD"),
                  {{QStringLiteral("CD"), regra}});
        QList<kdv::db::ProcParam> chaves{
            {QStringLiteral("Campo"), QStringLiteral("CDGERRISCOPROD")},
            {QStringLiteral("inc"), kProdutos}};
        // A single call reserves the keys of all the products. The returned number is taken as the
        // last of the block, so subtracting kProdutos gives the one before the first: a result of
        // 5000 gives 3000, and the ++cd below hands out 3001 to 5000.
        int cd = c.callProcedure(QStringLiteral("BuscaID;1"), chaves)
                     .resultSets.value(0)
                     .rows.value(0)
                     .value(0)
                     .toInt() -
                 kProdutos;
        // Taken once, so all links of the rule carry the same time.
        const QDateTime agora = QDateTime::currentDateTime();
        for (int p = 1; p <= kProdutos; ++p)
            c.execute(QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, "
                                     "cdGerRiscoCli, cdProd, CdOp, dtIncl) VALUES (:CHAVE, :CD, "
                                     ":PROD, :OP, :DT)"),
                      {{QStringLiteral("CHAVE"), ++cd},
                       {QStringLiteral("CD"), regra},
                       {QStringLiteral("PROD"), p},
                       {QStringLiteral("OP"), 7},
                       {QStringLiteral("DT"), agora}});
        c.execute(QStringLiteral("SELECT cdTransp, flSituacao FROM GerRiscoCliTransp WHERE "
                                 "CdGerRiscoCli = :CD"),
                  {{QStringLiteral("CD"), regra}});
        for (int t = 1; t <= kTransportadoras; ++t)
            c.execute(QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdOpIncl, "
                                     "cdTransp, dtIncl, flSituacao) VALUES (:CD, :OP, :T, :DT, "
                                     "1)"),
                      {{QStringLiteral("CD"), regra},
                       {QStringLiteral("OP"), 7},
                       {QStringLiteral("T"), 1000 + t},
                       {QStringLiteral("DT"), agora}});
        c.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is built, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The directory must be known before buildDatabase, which creates the database in it.
    folder = &dir;
    buildDatabase();
    // The two sides of each ratio are registered together. The names must match those given to
    // razao below exactly, since the times are looked up by name.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("picker_all_20000_into_10000", movimentoTodos)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kMovimentos);
        benchmark::RegisterBenchmark("grid_fill_20000", enchimento)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kMovimentos);
    });
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("save_2000_products_300_transporters", gravacao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kGravacoes);
        benchmark::RegisterBenchmark("statements_2000_300", instrucoes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kGravacoes);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios can only be worked out after the run, from the times the reporter kept.
    reporter.razao("all move / grid fill", "picker_all_20000_into_10000", "grid_fill_20000",
                   kdv::bench::kMetaAcaoJanela);
    reporter.razao("rule save / statements", "save_2000_products_300_transporters",
                   "statements_2000_300", kdv::bench::kMetaAcaoJanela);
    // Closes the connections while dir still exists; its destructor deletes the database folder
    // when main returns.
    kdv::db::Connection::removeAll();
    return 0;
}
