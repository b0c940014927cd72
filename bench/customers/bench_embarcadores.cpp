// "Salvar" of the customer's shippers with 2,000 selected (the customer's rows deleted and
// written again, the rules checked for shippers that left, the list's order read back) against
// the same delete and inserts sent through the connection layer in one transaction and the same
// read of the order, in the same run (goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/Checkpoint.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/RegistraJanelas.h"
#include "customers/UCadEmbarcaCli.h"
#include "platform/base/Decimal.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

namespace {

// Fills a temporary database with customer 101 and 2,000 shippers already linked to it, then times
// two ways of replacing those links. One drives the customer's shipper window and calls its save;
// the other sends the statements by hand through the connection named db. The links are seeded
// once, because a pass deletes and writes them again. main has to point folder at a live directory
// and build the database before the benchmarks run, and the reporter finds the two times by their
// registered names.
constexpr int kEmbarcadores = 2000;
// A save takes a few tens of milliseconds: fewer saves leave the ratio to the machine's moods.
constexpr int kGravacoes = 20;
// Not owned: it points at a directory that is local to main, and it is null until main sets it, so
// buildDatabase and both benchmarks may only run after that.
QTemporaryDir* folder = nullptr;

// Seeds everything in one transaction on the connection criaBanco returns. The EMBARCACLI rows are
// what make the window open with all the shippers already selected.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(
        *folder, {"db", "AdoDbGeral", "ADOConnectDominio", "unidacConnection"});
    c.beginTransaction();
    c.execute(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (101, 1)"));
    for (int i = 1; i <= kEmbarcadores; ++i) {
        // One parameter set serves the three inserts; the last two use only :c. For i = 7 the code
        // is 1007, the name EMBARCADOR 00007 and the document 00000000000007. The zero padding
        // makes the order by name the same as the order by code.
        const kdv::db::Params p{
            {QStringLiteral("c"), 1000 + i},
            {QStringLiteral("n"), QStringLiteral("EMBARCADOR %1").arg(i, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("d"), QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0'))}};
        c.execute(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                                 "VALUES (:c, 'J', :d, :n)"),
                  p);
        c.execute(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (:c)"), p);
        c.execute(QStringLiteral("INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, CDOP, "
                                 "FLINTEGRACAO, VLFREETIME, VLPROPCOMERCIAL) VALUES (101, :c, "
                                 "'SIGLA', 1, 1, 60, 1234.56)"),
                  p);
    }
    c.execute(
        QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, flSituacao) VALUES "
                       "(1, 101, 1)"));
    c.commit();
    // The same operator number, 7, is given to the window as CodOperador and bound as :OP in the
    // hand-written inserts.
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    QStringList direitos;
    // Gives the five rights 200210001 to 200210005.
    for (int i = 1; i <= 5; ++i)
        direitos << QStringLiteral("20021000%1").arg(i);
    kdv::ListaDireitosAcesso() = direitos;
}

void gravaEmbarcadores(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    // The message service keeps a pointer to this local object, so it is uninstalled at the end,
    // before the object goes out of scope.
    kdv::ui::MessageService::install(&caixas);
    kdv::customers::registraJanelas();
    kdv::forms::Form* f =
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadEmbarcaCli"), nullptr);
    // The customer, operator and module are set before the window is shown; the row count checked
    // below depends on the customer chosen here.
    kdv::forms::setWindowField(f, "CdCliente", QStringLiteral("101"));
    kdv::forms::setWindowField(f, "CodOperador", 7);
    kdv::forms::setWindowField(f, "CodModulo", 20);
    f->show();
    QCoreApplication::processEvents();
    auto* w = qobject_cast<TfrmCadEmbarcaCli*>(f);
    // Stops the whole run if the list did not load in full, since a save of fewer rows would make
    // the ratio look better than it is.
    if (kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorDir) != kEmbarcadores)
        qFatal("selected: %d", kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorDir));
    for (auto _ : state) {
        // The journal call runs with the clock stopped, before every pass and on both sides, so
        // its cost enters neither time.
        state.PauseTiming();
        kdv::bench::descarregaDiario(*folder);
        state.ResumeTiming();
        if (!w->GravaEmbarcadores())
            qFatal("save failed");
    }
    // The window goes first and its pending events are handled while the message service is still
    // installed.
    delete w;
    QCoreApplication::processEvents();
    kdv::ui::MessageService::install(nullptr);
}

// The same delete and inserts, prepared once, in one transaction, and the read of the order the
// list shows them in, which the save runs after them.
void instrucoes(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    // :AGORA appears twice in the statement and is bound once, so both date columns get the same
    // value.
    const QString sql = QStringLiteral(
        "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, "
        "FLINTEGRACAO, VLFREETIME, NRPROPCOMERCIAL, VLPROPCOMERCIAL) VALUES (:CLI, :EMB, :SIGLA, "
        ":AGORA, :AGORA, :OP, :INTEG, :FREE, :NRPROP, :VLPROP)");
    const QString kOrdem = QStringLiteral(
        "SELECT C.CDEMBARCADOR FROM EMBARCACLI C (NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON "
        "P.CDPFJ = C.CDEMBARCADOR WHERE C.CDCLI = :CLI ORDER BY P.DSNOME");
    const QDateTime agora = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        kdv::bench::descarregaDiario(*folder);
        state.ResumeTiming();
        // The clock covers the delete, the 2,000 inserts, the commit and the read of the order.
        // Deleting first keeps the inserts from meeting the rows of the seed or of the previous
        // pass.
        c.beginTransaction();
        c.execute(QStringLiteral("DELETE FROM EMBARCACLI WHERE CDCLI = :CLI"),
                  {{QStringLiteral("CLI"), 101}});
        for (int i = 1; i <= kEmbarcadores; ++i)
            c.execute(sql, {{QStringLiteral("CLI"), 101},
                            {QStringLiteral("EMB"), 1000 + i},
                            {QStringLiteral("SIGLA"), QStringLiteral("SIGLA")},
                            {QStringLiteral("AGORA"), agora},
                            {QStringLiteral("OP"), 7},
                            {QStringLiteral("INTEG"), 1},
                            {QStringLiteral("FREE"), 60},
                            {QStringLiteral("NRPROP"), QVariant()},
                            {QStringLiteral("VLPROP"),
                             QVariant::fromValue(kdv::base::Decimal::fromRaw(12345600))}});
        c.commit();
        const auto ordem = c.execute(kOrdem, {{QStringLiteral("CLI"), 101}});
        // The empty check comes first because first() may not be called on an empty list. The
        // inner join drops a link without a person row, so the count also shows that each inserted
        // code, 1001 to 3000, found its name.
        if (ordem.resultSets.isEmpty() || ordem.resultSets.first().rows.size() != kEmbarcadores)
            qFatal("order read: not every shipper");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("shippers_save_2000", gravaEmbarcadores)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kGravacoes);
        benchmark::RegisterBenchmark("delete_inserts_2000_one_transaction", instrucoes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kGravacoes);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("shippers save / statements", "shippers_save_2000",
                   "delete_inserts_2000_one_transaction", kdv::bench::kMetaAcaoJanela);
    // Removes the named connections while the temporary directory still exists; the directory is
    // deleted when main returns.
    kdv::db::Connection::removeAll();
    return 0;
}
