// "Adicionar todos os grupos" of the customer window's user-group tab with 5,000 groups on offer
// (the inserts in one transaction and the rows moved on screen), against the same inserts sent
// through the connection layer in one transaction in the same run (goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/RegistraJanelas.h"
#include "customers/UCadCli.h"
#include "platform/base/MessageService.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

namespace {

// Times one click on the customer window's add-all button against 5,000 inserts written by hand,
// both filling GRUPOUSUARIOCLI for customer 101. The groups are seeded once with the known codes 1
// to 5000, which lets the hand-written side link the same groups as the window. Before each timed
// part the links are deleted with the clock stopped, so neither side meets rows left by the other
// or by an earlier pass. main sets folder and builds the database before it registers and runs the
// two.
constexpr int kGrupos = 5000;
// Borrowed from main, where the directory lives; buildDatabase dereferences it without a check.
QTemporaryDir* folder = nullptr;

// Every box answered with its default; the texts to the console.
class CaixasNoConsole : public kdv::ui::MessageService {
public:
    // Answers at once instead of waiting for a user, so a box raised by a click cannot hold up the
    // run. The text goes to stderr, apart from the report.
    kdv::ui::MsgButton show(const kdv::ui::MessageRequest& r) override {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return r.defaultButton;
    }
};

void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(
        *folder, {"db", "AdoDbGeral", "ADOConnectDominio", "unidacConnection"});
    c.beginTransaction();
    c.execute(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                       "VALUES (101, 'J', '11222333000181', 'BOA MESA')"));
    c.execute(QStringLiteral("INSERT INTO PJ (cdpfj) VALUES (101)"));
    c.execute(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (101, 1)"));
    // cdgrupo is an identity column, and explicit codes are accepted only while this is on. It is
    // switched off again after the last group.
    c.execute(QStringLiteral("SET IDENTITY_INSERT grupousuario ON"));
    for (int i = 1; i <= kGrupos; ++i)
        c.execute(
            QStringLiteral("INSERT INTO grupousuario (cdgrupo, dsNomeGrupo) VALUES (:c, :n)"),
            {{QStringLiteral("c"), i},
             {QStringLiteral("n"), QStringLiteral("GRUPO %1").arg(i, 5, 10, QLatin1Char('0'))}});
    c.execute(QStringLiteral("SET IDENTITY_INSERT grupousuario OFF"));
    c.commit();
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    QStringList direitos;
    // Gives the rights 200001001 to 200001042: the number is padded to three digits.
    for (int i = 1; i <= 42; ++i)
        direitos << QStringLiteral("200001%1").arg(i, 3, 10, QLatin1Char('0'));
    kdv::ListaDireitosAcesso() = direitos;
}

// Deletes every link without a filter, which is enough because 101 is the only customer in this
// database.
void limpaVinculos() {
    kdv::db::Connection::named(QStringLiteral("db"))
        .execute(QStringLiteral("DELETE FROM GRUPOUSUARIOCLI"));
}

void adicionaTodos(benchmark::State& state) {
    CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    // The MDI area is attached before the window is created, and it is declared earlier in the
    // function so that it outlives the window.
    kdv::forms::MdiHost::attach(&area);
    kdv::customers::registraJanelas();
    kdv::forms::Form* w =
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr);
    // These fields have to be in place before callInicializa, which reads the customer to show.
    kdv::forms::setWindowField(w, "FlModo", QStringLiteral("C"));
    kdv::forms::setWindowField(w, "CdCliConsulta", 101);
    kdv::forms::setWindowField(w, "CodModulo", 20);
    kdv::forms::callInicializa(w);
    QCoreApplication::processEvents();
    auto* picker = w->findChild<kdv::controls::TwoListPicker*>(QStringLiteral("pkGruposUsuarios"));
    kdv::controls::ShowPagesOf(picker);
    QCoreApplication::processEvents();
    auto* todos = w->findChild<QPushButton*>(QStringLiteral("btnAddGrpUsuODTodos"));
    auto* removeTodos = w->findChild<QPushButton*>(QStringLiteral("btnRemoveGrpUsuDOTodos"));
    for (auto _ : state) {
        state.PauseTiming();
        // The target list is empty on the first pass, so there is nothing to remove. Later passes
        // click remove-all to put the groups back on offer on screen, and the DELETE that follows
        // leaves the table empty whatever the click did.
        if (picker->target(0)->cell(0, 1).isEmpty() == false)
            removeTodos->click();
        limpaVinculos();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // click() emits the signal before it returns, so directly connected handlers run inside
        // the timed part.
        todos->click();
        state.PauseTiming();
        // Checked with the clock stopped; a partial move ends the run instead of giving a time for
        // less work.
        if (kdv::controls::TwoListPicker::dataRows(*picker->target(0)) != kGrupos)
            qFatal("add all: %d rows", kdv::controls::TwoListPicker::dataRows(*picker->target(0)));
        // Events left over from the click, such as repaints, are handled outside the measure.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The window is closed and deleted before the message service is removed, because caixas is
    // local and must not stay installed after this function.
    w->close();
    delete w;
    QCoreApplication::processEvents();
    kdv::ui::MessageService::install(nullptr);
}

// The same inserts, prepared once, in one transaction.
void instrucoes(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    const QString sql = QStringLiteral(
        "Insert into GrupoUsuarioCli (cdGrupo,cdCli,dtalter,dtincl,cdop) values (:CODIGO, "
        ":CDCLI, getdate(), getdate(), :CDOP)");
    // The dates come from getdate() in the statement, so only the group, the customer and the
    // operator are bound for each row.
    for (auto _ : state) {
        state.PauseTiming();
        limpaVinculos();
        state.ResumeTiming();
        c.beginTransaction();
        for (int i = 1; i <= kGrupos; ++i)
            c.execute(sql, {{QStringLiteral("CODIGO"), i},
                            {QStringLiteral("CDCLI"), 101},
                            {QStringLiteral("CDOP"), 7}});
        c.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    benchmark::RegisterBenchmark("user_groups_add_all_5000", adicionaTodos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("inserts_5000_one_transaction", instrucoes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Google Benchmark appends /iterations:5 to the name of a benchmark with a fixed iteration
    // count. Changing the count above means changing both names here, or the times will not be
    // found.
    reporter.razao("add all / inserts", "user_groups_add_all_5000/iterations:5",
                   "inserts_5000_one_transaction/iterations:5", kdv::bench::kMetaAcaoJanela);
    kdv::db::Connection::removeAll();
    return 0;
}
