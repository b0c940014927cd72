// The consult's operations on the current row (life-cycle windows, details, documents, drivers,
// export), the driver picker and the database functions of the trip list, offscreen.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/USelMot.h"

using namespace kdv;
using forms::WindowRegistry;
using test::ViagensFixture;
using ui::MsgIcon;

namespace {

// What the last window opened by class name received, in the order it happened.
struct Recebido {
    // Empty as long as no registered window has been created, which is how tests show that an
    // operation opened nothing.
    QString classe;
    QWidget* dono = nullptr;
    // The last value given to each field, by property name.
    QVariantHash campos;
    // Field names and method names share this list, so a test can check that the fields were set
    // before the window was initialised.
    QStringList chamadas;
};
// Global because the windows are created by the registry's factories, out of the test's reach, and
// may be freed before the test looks. Each new window overwrites it, so it describes the latest
// one.
Recebido recebido;
bool inicializaResponde = true;  // false: the window's list came out empty

// A stand-in for the windows other subsystems register: it publishes the fields the consult
// sets and records them.
class JanelaRegistrada : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit WRITE setCdMonit)
    Q_PROPERTY(int CdViag MEMBER CdViag WRITE setCdViag)
    Q_PROPERTY(int CdCli MEMBER CdCli WRITE setCdCli)
    Q_PROPERTY(int CodModulo MEMBER CodModulo WRITE setCodModulo)
    Q_PROPERTY(QDateTime DtFimMonit MEMBER DtFimMonit WRITE setDtFimMonit)
    Q_PROPERTY(double VlUltPosLat MEMBER VlUltPosLat WRITE setVlUltPosLat)
    Q_PROPERTY(QString FlModo MEMBER FlModo WRITE setFlModo)
    Q_PROPERTY(int CdPFJConsulta MEMBER CdPFJConsulta WRITE setCdPFJConsulta)
    Q_PROPERTY(int FlAlterou MEMBER FlAlterou)
public:
    // The object name carries the class name, by which the tests find the window among the
    // top-level ones. Creating the window starts a new record; what an earlier window received is
    // dropped.
    JanelaRegistrada(QWidget* owner, const QString& classe) : Form(owner) {
        setObjectName(classe);
        recebido = {classe, owner, {}, {}};
    }
    // The members bear the names of the properties, which are the contract with the opener.
    // Setting a name that is not declared here would create a dynamic property, with no setter
    // called and nothing recorded. FlAlterou has no setter: it carries the window's answer back,
    // so it stays out of the record.
    int CdMonit = 0, CdViag = 0, CdCli = 0, CodModulo = 0, CdPFJConsulta = 0, FlAlterou = 0;
    QDateTime DtFimMonit;
    double VlUltPosLat = 0;
    QString FlModo;

    // The assignment inside the argument stores the field and passes on its new value; the other
    // setters work the same way.
    void setCdMonit(int v) { anota("CdMonit", CdMonit = v); }
    void setCdViag(int v) { anota("CdViag", CdViag = v); }
    void setCdCli(int v) { anota("CdCli", CdCli = v); }
    void setCodModulo(int v) { anota("CodModulo", CodModulo = v); }
    void setDtFimMonit(const QDateTime& v) { anota("DtFimMonit", DtFimMonit = v); }
    void setVlUltPosLat(double v) { anota("VlUltPosLat", VlUltPosLat = v); }
    void setFlModo(const QString& v) { anota("FlModo", FlModo = v); }
    void setCdPFJConsulta(int v) { anota("CdPFJConsulta", CdPFJConsulta = v); }

    // Q_INVOKABLE makes the method callable by name through the meta-object, as needed for a
    // window known by its class name alone. The call is recorded even when the answer is false.
    Q_INVOKABLE bool Inicializa() {
        recebido.chamadas << "Inicializa";
        return inicializaResponde;
    }
    Q_INVOKABLE bool CarregaViagem() {
        recebido.chamadas << "CarregaViagem";
        return true;
    }
    Q_INVOKABLE void dfCPFExit() { recebido.chamadas << "dfCPFExit"; }

private:
    // The map keeps the last value, the list every call: a field set twice appears twice in
    // chamadas.
    void anota(const char* campo, const QVariant& v) {
        recebido.campos.insert(QLatin1String(campo), v);
        recebido.chamadas << QLatin1String(campo);
    }
};

void registra(const QString& classe) {
    // The factory runs long after this function has returned, so it keeps its own copy of the
    // name. One C++ class serves all the names, each window getting the name it was registered
    // under.
    WindowRegistry::registerClass(classe, [classe](QWidget* owner) -> forms::Form* {
        return forms::Forms::create<JanelaRegistrada>(owner, classe);
    });
}

// Registered before each test and removed after it, so a class opened by a button has to be listed
// here or that button stays disabled.
const QStringList kClasses = {"TfrmViagInicia",   "TfrmViagFinaliza",   "TfrmViagCancela",
                              "TfrmViagConsulta", "TfrmBaixaDocumento", "TfrmCadPFis"};

// The consult listing the fixture's trips (plate "AAA1111"), on the given row.
TfrmConsAutEmb& listaViagens(ViagensFixture& f, int linha = 1) {
    // The window belongs to the fixture; the reference is good until the next abre or the end of
    // f.
    TfrmConsAutEmb& w = *f.abre();
    w.dfCavalo->setText("AAA1111");
    w.pbPesquisa->click();
    // Record numbers start at 1, so the default is the first trip.
    w.QueryCons->setRecNo(linha);
    // Boxes shown while opening and searching are dropped, leaving those of the operation under
    // test.
    f.caixas.clear();
    return w;
}

// Null when no button has that name. Callers inside the test class write ::botao, because a local
// variable fetched from the data table hides this function.
QPushButton* botao(TfrmConsAutEmb& w, const QString& nome) {
    return w.findChild<QPushButton*>(nome);
}

}  // namespace

// Qt Test runs the private slots as tests, each once per row of its _data function, with init and
// cleanup around each run. Every test builds its own ViagensFixture, except the demo one, so rows
// cannot affect one another through the database.
class TestAcoes : public QObject {
    Q_OBJECT

private slots:
    void init() {
        for (const QString& c : kClasses)
            registra(c);
        // recebido and inicializaResponde are globals; without this reset a test that opens no
        // window would see the window of the one before.
        recebido = {};
        inicializaResponde = true;
    }
    void cleanup() {
        // cleanup also runs after a failed test, so registrations do not leak into the next. After
        // unregisteredWindows it finds the names already gone.
        for (const QString& c : kClasses)
            WindowRegistry::unregisterClass(c);
    }

    // The checks of each operation, in order; a failed one opens nothing.
    void rowChecks_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QVariantHash>("viagem");
        QTest::addColumn<int>("situacaoNaBase");  // -1: as listed
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        const QString nenhumaAE = "Não foi selecionado nenhum registro de Autorização de Embarque";
        // No cdmonitviag among the columns: the trip exists but has no monitoring.
        QTest::newRow("start without monitoring") << "pbIniViag" << QVariantHash{{"cdViag", 5}}
                                                  << -1 << "Nenhuma monitoração foi selecionada."
                                                  << "Atenção!";
        QTest::newRow("start a concluded trip")
            << "pbIniViag" << QVariantHash{{"cdViag", 5}, {"cdmonitviag", 9}, {"flSituacao", 2}}
            << -1 << "A situação atual da monitoração (CONCLUÍDA) não permite iniciar viagem."
            << "Atenção!";
        QTest::newRow("start a cancelled trip")
            << "pbIniViag" << QVariantHash{{"cdViag", 5}, {"cdmonitviag", 9}, {"flSituacao", 3}}
            << -1 << "A situação atual da monitoração (CANCELADA) não permite iniciar viagem."
            << "Atenção!";
        // Listed without a situation, then set to 1 in the base behind the list's back. The
        // message can come only from a check that reads the base again.
        QTest::newRow("start a trip started meanwhile")
            << "pbIniViag" << QVariantHash{{"cdViag", 5}, {"cdmonitviag", 9}} << 1
            << "Já existe uma viagem em andamento: (AE Nº 5)."
            << "Informação!";
        // Two checks failing at once: the earlier one speaks.
        QTest::newRow("start without monitoring, a concluded trip")
            << "pbIniViag" << QVariantHash{{"cdViag", 5}, {"flSituacao", 2}} << -1
            << "Nenhuma monitoração foi selecionada."
            << "Atenção!";
        // The list says 2 and the base says 1, so each of the two situation checks would refuse.
        // The message names CONCLUÍDA: the listed situation is checked before the base is asked.
        QTest::newRow("start a concluded trip, in progress in the base")
            << "pbIniViag" << QVariantHash{{"cdViag", 5}, {"cdmonitviag", 9}, {"flSituacao", 2}}
            << 1 << "A situação atual da monitoração (CONCLUÍDA) não permite iniciar viagem."
            << "Atenção!";
        // Trip 0 would also fail the situation check; the message about no selected record shows
        // that the code is looked at first.
        QTest::newRow("finish trip 0, concluded")
            << "pbEncViag" << QVariantHash{{"cdViag", 0}, {"flSituacao", 2}} << -1 << nenhumaAE
            << "Atenção!";
        QTest::newRow("finish trip 0")
            << "pbEncViag" << QVariantHash{{"cdViag", 0}} << -1 << nenhumaAE << "Atenção!";
        QTest::newRow("finish a concluded trip")
            << "pbEncViag" << QVariantHash{{"cdViag", 5}, {"flSituacao", 2}} << -1
            << "Não é permitido encerrar a Autorização de Embarque"
            << "Erro!";
        QTest::newRow("finish a cancelled trip")
            << "pbEncViag" << QVariantHash{{"cdViag", 5}, {"flSituacao", 3}} << -1
            << "Não é permitido encerrar a Autorização de Embarque"
            << "Erro!";
        QTest::newRow("cancel a cancelled trip")
            << "pbCanViag" << QVariantHash{{"cdViag", 5}, {"flSituacao", 3}} << -1
            << "A Autorização de Embarque já está cancelada"
            << "Informação!";
        QTest::newRow("details of trip 0")
            << "pbDetViag" << QVariantHash{{"cdViag", 0}} << -1 << nenhumaAE << "Atenção!";
    }
    void rowChecks() {
        QFETCH(QString, botao);
        QFETCH(QVariantHash, viagem);
        QFETCH(int, situacaoNaBase);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        ViagensFixture f;
        viagem.insert("nrPlacaCavalo", "AAA1111");
        // The hash is passed by reference, so the removal done by take is visible in viagem
        // whichever argument is evaluated first. The fixture puts cdViag back from its first
        // parameter.
        f.viagem(viagem.take("cdViag").toInt(), viagem);
        TfrmConsAutEmb& w = listaViagens(f);
        // Done after the list was loaded, so that list and base disagree. The base holds a single
        // trip, hence no WHERE.
        if (situacaoNaBase >= 0)
            f.db.exec("UPDATE VIAGEM SET flSituacao = :s", {{"s", situacaoNaBase}});
        ::botao(w, botao)->click();
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, caption);
        // Neither created nor run: a window that was built and then dropped would have left its
        // class name here.
        QCOMPARE(recebido.classe, QString());
        QCOMPARE(f.modal.ran(), QStringList());
    }

    // A trip that may start: the window gets the monitoring and its last position, runs modally
    // owned by the consult with the button disabled, and a change re-runs the list in place.
    void startOpensItsWindow() {
        ViagensFixture f;
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, vlUltPosLat, vlUltPosLong) VALUES "
            "(9, 1, -23.5, -46.6)");
        // Trip 4 takes row 1, so the trip under test is on row 2. A list that went back to its
        // first row after the re-query would show 4 and fail below.
        f.viagem(4, {{"nrPlacaCavalo", "AAA1111"}});
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"cdmonitviag", 9}, {"flSituacao", 0}});
        TfrmConsAutEmb& w = listaViagens(f, 2);
        bool botaoDesabilitado = false;
        // The function runs in place of the modal loop, while the click is still being handled. It
        // is the moment to look at the button, and it does what the operator would do in the
        // window: change the trip and report the change through FlAlterou.
        f.modal.expect([&](QDialog& d) {
            botaoDesabilitado = !w.pbIniViag->isEnabled();
            f.db.exec("UPDATE VIAGEM SET flSituacao = 1 WHERE cdViag = 5");
            d.setProperty("FlAlterou", 1);
            return int(QDialog::Accepted);
        });
        w.pbIniViag->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.modal.ran(), QStringList{"TfrmViagInicia"});
        QCOMPARE(recebido.dono, &w);
        QCOMPARE(recebido.campos.value("CdMonit").toInt(), 9);
        QCOMPARE(recebido.campos.value("VlUltPosLat").toDouble(), -23.5);
        // Being last means that all the fields had been set by then; a window initialised earlier
        // would load without them.
        QCOMPARE(recebido.chamadas.last(), QStringLiteral("Inicializa"));
        QVERIFY(botaoDesabilitado);
        QVERIFY(w.pbIniViag->isEnabled());
        // re-queried: the new state shows, on the same row
        QCOMPARE(w.QueryCons->fieldByName("cdViag").value().toInt(), 5);
        QCOMPARE(w.QueryCons->fieldByName("dsSituacaoViag").value().toString(),
                 QStringLiteral("EM ANDAMENTO"));
        // The consult owns the window, so a window left alive would be found among its children
        // and pile up at each click.
        QVERIFY(w.findChildren<forms::Form*>().isEmpty());  // freed
    }

    // An initialisation that finds no trip shows the opener's message and no window; a window
    // that changed nothing leaves the list as it was.
    void emptyListsAndNoChange_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("start") << "pbIniViag"
                               << "Não existe viagem para ser iniciada.";
        QTest::newRow("finish") << "pbEncViag"
                                << "Não existe viagem para ser Finalizada";
        QTest::newRow("cancel") << "pbCanViag"
                                << "Não existe viagem para cancelar";
    }
    void emptyListsAndNoChange() {
        QFETCH(QString, botao);
        QFETCH(QString, mensagem);
        ViagensFixture f;
        // Situation 0 with a monitoring passes the checks of all three operations, so what stops
        // them is the empty list alone.
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"cdmonitviag", 9}, {"flSituacao", 0}});
        TfrmConsAutEmb& w = listaViagens(f);
        inicializaResponde = false;
        ::botao(w, botao)->click();
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(f.modal.ran(), QStringList());
        // The early way out has to enable the button again too; otherwise a second attempt, made
        // below, would be impossible.
        QVERIFY(::botao(w, botao)->isEnabled());

        inicializaResponde = true;
        f.caixas.clear();
        // A trace in the base that the list does not have yet. If the list were queried again, the
        // field would show ZZZ9999; staying null proves that it was not.
        f.db.exec("UPDATE VIAGEM SET nrPlacaCarreta = 'ZZZ9999'");
        // Rejected, with FlAlterou left at 0: the window closes with nothing changed.
        f.modal.expect([](QDialog&) { return int(QDialog::Rejected); });
        ::botao(w, botao)->click();
        QCOMPARE(f.modal.ran().size(), 1);
        QVERIFY(w.QueryCons->fieldByName("nrPlacaCarreta").isNull());  // not re-queried
    }

    // Finish and cancel get trip, monitoring and the monitoring's planned end; without one, ten
    // days from now by the clock.
    void finishAndCancelContext() {
        ViagensFixture f;
        const QDateTime agora(QDate(2024, 5, 10), QTime(8, 30));
        // While it lives the program's clock stands still at this moment, so a date counted from
        // now can be compared exactly.
        base::ManualClock relogio(agora);
        // Monitoring 9 has a planned end, monitoring 8 has none; trips 5 and 6 below are tied to
        // one each.
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, DTFIMMONIT) VALUES "
            "(9, 1, '2024-05-12 18:00:00.000'), (8, 1, NULL)");
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"cdmonitviag", 9}, {"flSituacao", 1}});
        f.viagem(6, {{"nrPlacaCavalo", "AAA1111"}, {"cdmonitviag", 8}, {"flSituacao", 0}});
        TfrmConsAutEmb& w = listaViagens(f);
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        w.pbEncViag->click();
        QCOMPARE(f.modal.ran(), QStringList{"TfrmViagFinaliza"});
        QCOMPARE(recebido.campos.value("CdViag").toInt(), 5);
        QCOMPARE(recebido.campos.value("CdMonit").toInt(), 9);
        QCOMPARE(recebido.campos.value("DtFimMonit").toDateTime(),
                 QDateTime(QDate(2024, 5, 12), QTime(18, 0)));
        w.QueryCons->setRecNo(2);
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        w.pbCanViag->click();
        QCOMPARE(recebido.classe, QStringLiteral("TfrmViagCancela"));
        QCOMPARE(recebido.campos.value("CdViag").toInt(), 6);
        // From 10 May 2024 08:30 the default falls on 20 May 2024 08:30, with the time of day
        // kept.
        QCOMPARE(recebido.campos.value("DtFimMonit").toDateTime(), agora.addDays(10));
    }

    // Details get the module code and the trip and load through CarregaViagem; documents get
    // trip, monitoring and customer.
    void detailsAndDocuments() {
        ViagensFixture f;
        // Customer 102 rather than the fixture's default 101, so the value handed over has to come
        // from the row.
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"cdmonitviag", 9}, {"CdCli", 102}});
        TfrmConsAutEmb& w = listaViagens(f);
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        w.pbDetViag->click();
        QCOMPARE(recebido.classe, QStringLiteral("TfrmViagConsulta"));
        // The code that abre set on the consult, passed on to the window.
        QCOMPARE(recebido.campos.value("CodModulo").toInt(), 20);
        QCOMPARE(recebido.campos.value("CdViag").toInt(), 5);
        // Details load through a method of their own, not through Inicializa, and again after the
        // fields are set.
        QCOMPARE(recebido.chamadas.last(), QStringLiteral("CarregaViagem"));
        f.modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        w.btnBaixaDoc->click();
        QCOMPARE(recebido.classe, QStringLiteral("TfrmBaixaDocumento"));
        QCOMPARE(recebido.campos.value("CdViag").toInt(), 5);
        QCOMPARE(recebido.campos.value("CdMonit").toInt(), 9);
        QCOMPARE(recebido.campos.value("CdCli").toInt(), 102);
        QCOMPARE(f.modal.ran().size(), 2);
    }

    // A window whose class nobody registered leaves its button disabled.
    void unregisteredWindows() {
        ViagensFixture f;
        // The CPF matters: without it btnMot1 would be disabled for lack of a driver, and the test
        // would prove nothing about the registration.
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"nrCPFMot1", test::kCpf1}});
        // Undoes what init did, before the consult is created.
        for (const QString& c : kClasses)
            WindowRegistry::unregisterClass(c);
        TfrmConsAutEmb& w = listaViagens(f);
        for (QPushButton* b :
             {w.pbIniViag, w.pbEncViag, w.pbCanViag, w.pbDetViag, w.btnBaixaDoc, w.btnMot1})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    // The driver buttons follow the row's CPFs and open the person register on the person with
    // that CPF, as a window of its own, in mode 'C', then its CPF check.
    void driverButtons() {
        ViagensFixture f;
        f.viagem(
            1,
            {{"nrPlacaCavalo", "AAA1111"}, {"nrCPFMot1", test::kCpf1}, {"nrCPFMot2", test::kCpf2}});
        f.viagem(
            2, {{"nrPlacaCavalo", "AAA1111"}, {"nrCPFMot1", "99999999999"}, {"nrCPFMot2", "   "}});
        TfrmConsAutEmb& w = listaViagens(f);
        QVERIFY(w.btnMot1->isEnabled());
        QVERIFY(w.btnMot2->isEnabled());
        w.btnMot2->click();
        QCOMPARE(recebido.classe, QStringLiteral("TfrmCadPFis"));
        // No owner: the register is not a child of the consult and is not freed with it.
        QCOMPARE(recebido.dono, nullptr);
        QCOMPARE(recebido.campos.value("FlModo").toString(), QStringLiteral("C"));
        QCOMPARE(recebido.campos.value("CdPFJConsulta").toInt(), 2);
        // The mode and the person come before Inicializa, which reads them, and the CPF check
        // comes after the window has loaded.
        QCOMPARE(recebido.chamadas,
                 (QStringList{"FlModo", "CdPFJConsulta", "Inicializa", "dfCPFExit"}));
        // Shown without a modal loop, so the operator can go on using the consult.
        QCOMPARE(f.modal.ran(), QStringList());
        // With no owner, the window has to be looked for among the top-level ones. It is deleted
        // here because nothing else in the test frees it, and a leftover would be found again by
        // the second search below.
        QWidget* cadastro = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TfrmCadPFis"))
                cadastro = top;
        QVERIFY(cadastro);
        delete cadastro;

        // Spaces count as no CPF, so the second button goes off. The first one asks just for some
        // text: 99999999999 belongs to nobody, yet the register opens, with person code 0.
        w.QueryCons->setRecNo(2);  // a blank second CPF; a first CPF of nobody
        QVERIFY(w.btnMot1->isEnabled());
        QVERIFY(!w.btnMot2->isEnabled());
        w.btnMot1->click();
        QCOMPARE(recebido.campos.value("CdPFJConsulta").toInt(), 0);
        // topLevelWidgets returns a list of its own, so deleting a window during the loop does not
        // disturb it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TfrmCadPFis"))
                delete top;
    }

    // The export asks format and file, writes every listed row and says so; a file it cannot
    // write says why. Both leave the list as it was.
    void exportList() {
        ViagensFixture f;
        test::ScriptedFileChooser arquivos;
        f.viagem(1, {{"nrPlacaCavalo", "AAA1111"}});
        f.viagem(2, {{"nrPlacaCavalo", "AAA1111"},
                     {"vlCarga", QVariant::fromValue(base::Decimal::parse("10,5"))}});
        // The second row is made current so that an export which walks the rows and does not come
        // back would be noticed.
        TfrmConsAutEmb& w = listaViagens(f, 2);
        QVERIFY(w.btnExportarExcel->isEnabled());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("viagens.csv");
        // The answer the file box will give; it has to be set before the click that opens the box.
        arquivos.answer(arquivo);
        // Gathers what the scripted export dialog could not do as told; checked to be empty at the
        // end.
        QStringList recusas;
        f.modal.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w.btnExportarExcel->click();
        QVERIFY(f.modal.ran().endsWith(QStringLiteral("ExportDialog")));
        QCOMPARE(f.caixas.texts(), QStringList{"Arquivo exportado com sucesso!"});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Sucesso"));
        QFile csv(arquivo);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The last line may end in a line break too; skipping empty parts keeps it from counting
        // as a row.
        const QStringList linhas =
            QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // One heading line and the two trips.
        QCOMPARE(linhas.size(), 3);
        QVERIFY(linhas[0].startsWith("cdViag;cdOpCancela;CdCli;", Qt::CaseInsensitive));
        // The second data line belongs to trip 2, which puts the file in the list's order.
        QVERIFY(linhas[2].startsWith("2;"));
        QCOMPARE(w.QueryCons->recNo(), 2);

        f.caixas.clear();
        // The folder "falta" does not exist, so the file cannot be created.
        arquivos.answer(pasta.filePath("falta/viagens.csv"));
        f.modal.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w.btnExportarExcel->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Erro"));
        const QString inicio =
            "Ocorreu um erro ao exportar o conteúdo do Grid e não foi "
            "possível gerar o arquivo.\nErro: ";
        QVERIFY(f.caixas.texts().first().startsWith(inicio));
        // The fixed beginning is not enough: being longer than it means that a reason follows.
        QVERIFY(f.caixas.texts().first().size() > inicio.size());  // the error's own text
        QCOMPARE(w.QueryCons->recNo(), 2);
        // The wait cursor is application-wide; a failed export that left it set would show it on
        // every window.
        QVERIFY(!QApplication::overrideCursor());

        // cancelled, in the file box or in the exporter's dialog: nothing written, nothing said
        f.caixas.clear();
        // An empty name is what a file box gives when it is cancelled.
        arquivos.answer(QString());
        f.modal.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w.btnExportarExcel->click();
        f.modal.expect(test::cancelExportDialog(&recusas));
        w.btnExportarExcel->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(arquivos.unexpected(), QStringList());
        // Four exports but three file requests: the one cancelled in the export dialog ends before
        // a file is asked.
        QCOMPARE(arquivos.requests().size(), 3);
        QCOMPARE(recusas, QStringList());
        QCOMPARE(f.modal.ran().count(QStringLiteral("ExportDialog")), 4);
        // The failed and the cancelled exports left no file behind, not even an empty one.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{"viagens.csv"});
    }

    // The picker finds natural persons by the beginning of the CPF (digits) or of the name;
    // the typed text is a plain text, so "%" finds nothing.
    void picker_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        // Both CPFs begin with 123: 12300000000 and 12345678909.
        QTest::newRow("CPF 123") << "123" << QStringList{"%ALGUEM", "JOAO DA SILVA"};
        // by CPF, not by name
        QTest::newRow("CPF 12") << "12" << QStringList{"ZULMIRA", "%ALGUEM", "JOAO DA SILVA"};
        // The fixture's 23456789173; CPFs that hold 2345 further on, such as 12345678909, are not
        // found.
        QTest::newRow("CPF 2345") << "2345" << QStringList{"MARIA SOUZA"};
        // a whole CPF is a number beyond 32 bits: still searched as a CPF
        QTest::newRow("whole CPF") << "12345678909" << QStringList{"JOAO DA SILVA"};
        // Firm 101 has the number 11222333000181, but it is of type J and so is left out.
        QTest::newRow("CPF of a firm") << "11222" << QStringList{};
        // by name, not by CPF
        QTest::newRow("name Jo") << "Jo"
                                 << QStringList{"JOANA", "JOAO DA SILVA", "JOSE SEM VIAGEM"};
        // The names are stored in capitals, so the search ignores case.
        QTest::newRow("name jo, other case")
            << "jo" << QStringList{"JOANA", "JOAO DA SILVA", "JOSE SEM VIAGEM"};
        QTest::newRow("name of a firm") << "CLIENTE" << QStringList{};
        // Taken as a LIKE wildcard, "%" would bring every person; as plain text it matches the one
        // name that begins with it.
        QTest::newRow("percent") << "%" << QStringList{"%ALGUEM"};
        // As a wildcard "_" would let in JOANA, JOAO and JOSE; no name begins with a literal "J_".
        QTest::newRow("underscore") << "J_" << QStringList{};
    }
    void picker() {
        QFETCH(QString, texto);
        QFETCH(QStringList, nomes);
        ViagensFixture f;
        // Chosen so that the two orders differ: by CPF, ZULMIRA (120...) comes before %ALGUEM
        // (123...), while by name she would come last.
        f.db.exec(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(4, 'F', '12300000000', '%ALGUEM'), (5, 'F', '12000000000', 'ZULMIRA'), (6, 'F', "
            "'99900000000', 'JOANA')");
        std::unique_ptr<TfrmSelMot> w(forms::Forms::create<TfrmSelMot>(nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("Selecionar Motorista"));
        w->edtDsNome->setText(texto);
        w->btnPesquisa->click();
        QStringList achados;
        for (w->qryMotorista->first(); !w->qryMotorista->eof(); w->qryMotorista->next())
            achados << w->qryMotorista->fieldByName("DsNome").asString();
        // The whole list is compared, so the order counts as well as the names.
        QCOMPARE(achados, nomes);
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // Blank text: the warning and no search. Confirming on an empty list hands back nothing;
    // a double click on a row confirms it.
    void pickerBlankAndConfirm() {
        ViagensFixture f;
        std::unique_ptr<TfrmSelMot> w(forms::Forms::create<TfrmSelMot>(nullptr));
        w->edtDsNome->setText("   ");
        w->btnPesquisa->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Uma pesquisa sem nenhum parâmetro poderá causar o travamento do "
                             "sistema. Por gentileza, informe um nome ou CPF para pesquisar."});
        // The query was not even opened, so the warning came before the search rather than after
        // it.
        QVERIFY(!w->qryMotorista->isActive());
        w->btnSeleciona->click();
        // Accepted does not mean that someone was picked: a caller has to look at the fields as
        // well.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(w->DsNome, QString());
        QCOMPARE(w->NrCGCCPF, QString());

        w->edtDsNome->setText("MARIA");
        w->btnPesquisa->click();
        // Sends the grid's signal directly, with the single row found as the current one; no mouse
        // position is involved.
        emit w->grdMotorista->recordDoubleClicked();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(w->CdPFJ, 2);
        QCOMPARE(w->NrCGCCPF, test::kCpf2);
        QCOMPARE(w->DsNome, QStringLiteral("MARIA SOUZA"));
        w->btnRetorna->click();
        QCOMPARE(w->result(), int(QDialog::Rejected));
        // Going back clears what the double click had filled in, so a caller that reads the fields
        // without looking at the result does not get MARIA.
        QCOMPARE(w->CdPFJ, 0);
        QCOMPARE(w->DsNome, QString());
    }

    // A search the database refuses, by name and by CPF: the error box and no list.
    void pickerSearchError_data() {
        QTest::addColumn<QString>("texto");
        // Letters and digits build different searches, so each needs its own failing run.
        QTest::newRow("name") << "MARIA";
        QTest::newRow("CPF") << "123";
    }
    void pickerSearchError() {
        QFETCH(QString, texto);
        ViagensFixture f;
        // With the table gone the statement itself fails, which is not the same as a search that
        // finds nobody.
        f.db.exec("DROP TABLE CADASTROPFJ");
        std::unique_ptr<TfrmSelMot> w(forms::Forms::create<TfrmSelMot>(nullptr));
        w->edtDsNome->setText(texto);
        w->btnPesquisa->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Seleção não encontrada!!!"});
        QCOMPARE(f.caixas.shown().first().icon, MsgIcon::Error);
        QVERIFY(!w->qryMotorista->isActive());
    }

    // Each database function alone, as a select calls it.
    void functions_data() {
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QVariant>("esperado");
        // Eleven digits are grouped 3, 3, 3 and 2.
        QTest::newRow("CPF") << "dbo.f_formatarCPFCGC('12345678909')" << QVariant("123.456.789-09");
        // Fourteen digits are grouped 2, 3, 3, 4 and 2.
        QTest::newRow("CNPJ") << "dbo.f_formatarCPFCGC('11222333000181')"
                              << QVariant("11.222.333/0001-81");
        // Ten digits fit neither mask and come back as they were.
        QTest::newRow("10 digits")
            << "dbo.f_formatarCPFCGC('1234567890')" << QVariant("1234567890");
        // The length is that of a CPF, but the last character is a letter, so no mask is applied.
        QTest::newRow("letters") << "dbo.f_formatarCPFCGC('1234567890A')"
                                 << QVariant("1234567890A");
        // A null goes in and an empty text comes out; the other functions below do the same for a
        // null or unknown code.
        QTest::newRow("CPF null") << "dbo.f_formatarCPFCGC(NULL)" << QVariant("");
        QTest::newRow("name") << "dbo.RETORNADSNOMEPFJ(2)" << QVariant("MARIA SOUZA");
        QTest::newRow("name unknown") << "dbo.RETORNADSNOMEPFJ(999)" << QVariant("");
        QTest::newRow("name null") << "dbo.RETORNADSNOMEPFJ(NULL)" << QVariant("");
        QTest::newRow("access name") << "dbo.RETORNADSNOMEACESSOOP(7)" << QVariant("SETE");
        QTest::newRow("access name unknown") << "dbo.RETORNADSNOMEACESSOOP(70)" << QVariant("");
        QTest::newRow("access name null") << "dbo.RETORNADSNOMEACESSOOP(NULL)" << QVariant("");
        QTest::newRow("city") << "dbo.RETORNACIDADEUF(2)" << QVariant("SANTOS/SP");
        QTest::newRow("city unknown") << "dbo.RETORNACIDADEUF(3)" << QVariant("");
        // The rows go in as CEREAIS, BEBIDAS, CARNES; the function returns them in alphabetical
        // order.
        QTest::newRow("products") << "dbo.f_RetornaProdutosDaViagem(5)"
                                  << QVariant("BEBIDAS, CARNES, CEREAIS");
        QTest::newRow("one product") << "dbo.f_RetornaProdutosDaViagem(6)" << QVariant("CEREAIS");
        QTest::newRow("no product") << "dbo.f_RetornaProdutosDaViagem(7)" << QVariant("");
        QTest::newRow("products null") << "dbo.f_RetornaProdutosDaViagem(NULL)" << QVariant("");
    }
    void functions() {
        QFETCH(QString, expressao);
        QFETCH(QVariant, esperado);
        ViagensFixture f;
        // Trips 5 and 6 have no row in VIAGEM: the product function works from the link table and
        // the products.
        f.db.exec("INSERT INTO viagprod (cdViag, cdProd) VALUES (5, 2), (5, 3), (5, 1), (6, 2)");
        const QVariant v = f.db.value("SELECT " + expressao);
        // Needed before the comparison: a null QVariant turns into an empty text and would pass
        // wherever "" is expected.
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), esperado.toString());
    }

    // The demo installation: F1 lists the trips of a demo customer around today, never the
    // trip of the customer outside the demo group.
    void demoTrips() {
        QTemporaryDir pasta;
        QString erro;
        // Uses the demo installation instead of the fixture, so the database has to be connected
        // before the window is created.
        QVERIFY2(test::ConectaDemo(pasta, &erro), qPrintable(erro));
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        std::unique_ptr<TfrmConsAutEmb> w(forms::Forms::create<TfrmConsAutEmb>(nullptr));
        QVERIFY(w->cmbEmpRast->count() > 0);
        ViagensFixture::escolheCliente(*w, 101);
        // Demo trips are dated around today, so the period is built from the current date: on 10
        // May it runs from 8 May 00:00:00 to 12 May 23:59:59. Trip 609, ended eleven days ago,
        // falls outside.
        const QDate hoje = QDate::currentDate();
        ViagensFixture::periodo(*w, hoje.addDays(-2).toString("dd/MM/yyyy") + " 00:00:00",
                                hoje.addDays(2).toString("dd/MM/yyyy") + " 23:59:59");
        w->pbPesquisa->click();
        QCOMPARE(caixas.texts(), QStringList());
        const QList<int> listadas = ViagensFixture::listadas(*w);
        QVERIFY(listadas.contains(601));   // not started
        QVERIFY(listadas.contains(606));   // in progress
        QVERIFY(!listadas.contains(609));  // ended eleven days ago
        w->pbLimpar->click();
        w->dfCavalo->setText("GHI8J90");  // customer 104's trip 615 has this plate too
        w->pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(*w), (QList<int>{612, 613}));
        // The window goes before the connections are removed, since its queries work on them; the
        // temporary folder is deleted last, when pasta leaves scope.
        w.reset();
        db::Connection::removeAll();
    }
    // What the operator reads on the driver picker: its field's label, the list's columns and
    // the hints of its three buttons.
    void pickerTexts_data() {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("label") << "rotulos" << QStringList{"Digite Nome ou CPF:"};
        // The comparison is exact for a grid: these columns, in this order, and no other visible
        // one.
        QTest::newRow("list") << "grdMotorista" << QStringList{"Nome", "CPF"};
        QTest::newRow("search") << "dica:btnPesquisa" << QStringList{"Inicia a pesquisa"};
        QTest::newRow("confirm") << "dica:btnSeleciona"
                                 << QStringList{"Seleciona o registro atual"};
        QTest::newRow("cancel") << "dica:btnRetorna"
                                << QStringList{"Retorna sem selecionar nenhum registro"};
    }
    void pickerTexts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        ViagensFixture f;
        std::unique_ptr<TfrmSelMot> w(forms::Forms::create<TfrmSelMot>(nullptr));
        // The texts are read with a result on screen, as the operator has it after a search.
        w->edtDsNome->setText("MARIA");
        w->btnPesquisa->click();
        // The macro rests on QVERIFY2, which leaves the function on a mismatch and reports the
        // texts read beside those expected.
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file has to be included below
// because classes with Q_OBJECT are declared in this source file rather than in a header.
QTEST_MAIN(TestAcoes)
#include "tst_acoes.moc"
