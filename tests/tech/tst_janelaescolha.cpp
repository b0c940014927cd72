// The chooser windows through their buttons offscreen: the real choosers, every sender window
// they open stood in by a recording window.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/forms/WindowRegistry.h"
#include "tech/forms/JanelasEscolha.h"
#include "tech/forms/UMonitPadrao.h"
#include "tech/forms/UspGerMonit.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::foto;

namespace {

// A sender window as it was handed over: its class, then the letters of the context it got
// beyond the four every window gets (V trip, C customer, O operator, N level, A account,
// L reminder).
struct Aberta {
    // Class name, one space, then the letters, as in "TfrmMonitEnviaCmdAutotrac VCL". The space is
    // there even without letters, so an expected text such as "TfrmMonitEnviaMsgAutoSat " must
    // keep its trailing blank.
    QString janela;
    bool contextoBase = false;  // NrPlaca, EndRastr, CdEmpRastrea and CdMonit
    bool mostrada = false;
};

// Filled by the destructor of JanelaGravadora and emptied by the constructor of Bancada. An entry
// therefore appears only once the sender window is destroyed, and the tests read the list after
// the chooser has returned.
QList<Aberta> abertas;
// Bancada sets this back to true, so a test that wants a refusing sender must change it after
// building its bench.
bool inicializaResponde = true;  // what the senders' Inicializa answers

// The same number stands as a literal in the INSERT of Bancada; change the two together.
constexpr int kEmpresa = 164048;

// Stands in for every sender class. It does nothing with its context but write it down on
// destruction, when the chooser has finished filling the fields and has either shown the window or
// given up on it.
class JanelaGravadora : public TechnologyWindow {
public:
    JanelaGravadora(QWidget* owner, QString classe) : TechnologyWindow(owner), classe_(classe) {
        setObjectName(classe);
    }
    // A letter is added only when the field holds exactly the value that abre gave the chooser, so
    // a wrong value reads the same as one not handed on. With trip 501, customer 10 and reminder
    // "LEMB" set and the rest left alone, the result is "VCL". The letters come in the fixed order
    // V, C, O, N, A, L, which the expected texts have to follow.
    ~JanelaGravadora() override {
        QString letras;
        letras += CdViag == 501 ? "V" : "";
        letras += CdCli == 10 ? "C" : "";
        letras += CdOp == 44 ? "O" : "";
        letras += NivelOBC == "N2" ? "N" : "";
        letras += ContaEmpRastr == "ACC" ? "A" : "";
        letras += Lembrete == "LEMB" ? "L" : "";
        abertas.append({classe_ + ' ' + letras,
                        NrPlaca == "KDV1A01" && EndRastr == "300100" && CdEmpRastrea == kEmpresa &&
                            CdMonit == 1001,
                        mostrada});
    }
    // False plays a sender that declines to open: it is created and recorded, but with mostrada
    // still false.
    bool Inicializa() override { return inicializaResponde; }
    // Set from outside by esperaJanela when the modal run reaches this window, and copied into the
    // record by the destructor.
    bool mostrada = false;

private:
    QString classe_;
};

// Vehicle 201 (KDV1A01) for the console check.
struct Bancada {
    // Puts the shared globals back to a known state before each use. The members are constructed
    // before this body runs, so the database is ready for the INSERT. The vehicle starts without
    // accessories, which means without a console terminal.
    Bancada() {
        abertas.clear();
        inicializaResponde = true;
        ListaDireitosAcesso().clear();
        base.exec(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr) VALUES (201, "
            "'KDV1A01', 164048, '300100')");
    }
    // The list of rights is global and outlives the bench, so it is emptied here for whatever runs
    // next.
    ~Bancada() { ListaDireitosAcesso().clear(); }

    // Call it before abre: the console check runs while the chooser is being opened and would miss
    // a row added later.
    void comAcessorio(int tipo) const {
        base.exec(
            QStringLiteral("INSERT INTO acessveic (cdveic, cdtpacess) VALUES (201, %1)").arg(tipo));
    }

    // A sender window shown by the next modal run.
    void esperaJanela() {
        // The cast is unchecked, so queue this only when the next modal window is a sender. Those
        // are JanelaGravadora because initTestCase registers them so; a chooser reached by this
        // step would be treated as the wrong type.
        modal.expect([](QDialog& d) {
            static_cast<JanelaGravadora&>(d).mostrada = true;
            return 0;
        });
    }

    // Opens the chooser with the whole context; operador acts while it is shown.
    bool abre(const QString& classe, const std::function<void(TfrmMonitPadrao&)>& operador,
              bool inicializa = true) {
        // Stays false if the modal run is never reached, which lets the caller tell a chooser that
        // did not open from one whose checks passed.
        bool mostrada = false;
        modal.expect([&](QDialog& d) {
            mostrada = true;
            auto& j = static_cast<TfrmMonitPadrao&>(d);
            // The step shows the window itself, since the checks inside operador rely on
            // isVisible() and on clicks reaching a window that is on screen.
            j.show();
            if (!QTest::qWaitForWindowExposed(&j))
                qWarning("the window was not shown");
            operador(j);
            return 0;
        });
        // The third argument fills the context before the chooser runs. Its values are the ones
        // the destructor of JanelaGravadora compares with, so the two places must stay in step.
        const std::optional<int> retorno = openTechnologyWindow(
            classe, nullptr,
            [](TechnologyWindow& w) {
                w.CdMonit = 1001;
                w.CdViag = 501;
                w.EndRastr = "300100";
                w.NrPlaca = "KDV1A01";
                w.CdCli = 10;
                w.CdEmpRastrea = kEmpresa;
                w.CdOp = 44;
                w.NivelOBC = "N2";
                w.ContaEmpRastr = "ACC";
                w.Lembrete = "LEMB";
            },
            inicializa);
        // QCOMPARE contains a bare return, which does not compile in a function returning bool;
        // the void lambda around it gives that return somewhere to go.
        if (retorno)
            [&] { QCOMPARE(*retorno, 0); }();  // nothing reports back to the chooser
        return mostrada;
    }

    test::AuditDatabase base;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modal;
};

// The index follows the order of the expected lists: 0 message, 1 macro, 2 command.
QPushButton* botao(TfrmMonitPadrao& j, int i) {
    return i == 0 ? j.pbEnviaMsg : i == 1 ? j.pbEnviaMacro : j.pbEnviaCmd;
}

// Hidden is tested before disabled, so a button that is both reads "oculto". isHidden() looks at
// the button's own setting, whereas isVisible() would also be false merely because its window is
// not on screen. An empty text means the button can be used.
QString estado(const QPushButton* b) {
    if (!b)
        return "-";
    if (b->isHidden())
        return "oculto";
    if (!b->isEnabled())
        return "desabilitado";
    return "";
}

}  // namespace

// The tests open real choosers through Bancada::abre, click in the operador callback, and judge
// the outcome from abertas after the chooser has closed. The registrations made in initTestCase
// serve all of them.
class TestJanelaEscolha : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The choosers are registered first and remain
    // the real ones; then each sender class named in their definitions is bound to the recorder. A
    // class used by several choosers, such as TfrmMonitEnviaCmdPadrao, is simply registered again.
    // A button with a null class has no window to stand in for.
    void initTestCase() {
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        registraJanelasEscolha();
        for (const DescricaoJanelaEscolha& d : JanelasEscolha())
            for (const BotaoEscolha* b : {&d.mensagem, &d.comando, &d.macro})
                if (b->classe) {
                    const QString classe = QString::fromLatin1(b->classe);
                    // The factory keeps its own copy of classe, because it is called long after
                    // this loop's variable is gone.
                    forms::WindowRegistry::registerClass(
                        classe, [classe](QWidget* owner) -> forms::Form* {
                            return new JanelaGravadora(owner, classe);
                        });
                }
    }

    // Each chooser as its definition shows it: caption, title, and per button (message, macro,
    // command) its state or the window it opens with the context it hands on; "-" no button,
    // "nada" a button that opens nothing.
    void botoes_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QStringList>("botoes");
        // The window title and the name in the heading are separate arguments because they can
        // differ: TfrmMonitJaburSat is titled "Rastreadores JaburSat" but headed "Comandos para
        // Rastreadores OnixSat".
        const auto linha = [](const char* classe, const char* titulo, const char* nome,
                              QStringList botoes) {
            QTest::newRow(classe) << classe << titulo
                                  << QStringLiteral("Comandos para Rastreadores ") + nome << botoes;
        };
        // Reading a row: the message and macro windows get trip and reminder (VL), and the command
        // window gets the customer as well (VCL). A letter that is absent matters as much as one
        // that is present, since the whole text is compared.
        linha("TfrmMonitAutotrac", "Rastreadores Autotrac", "Autotrac",
              {"TfrmMonitEnviaMsg VL", "TfrmMonitEnviaMacroAutotrac VL",
               "TfrmMonitEnviaCmdAutotrac VCL"});
        linha("TfrmMonitControlSat", "Rastreadores ControlSat", "ControlSat",
              {"TfrmMonitEnviaMsgControlSat L", "TfrmMonitEnviaMacroControlSat L",
               "TfrmMonitEnviaCmdControlSat VCOL"});
        linha("TfrmMonitIturan", "Rastreadores Ituran", "Ituran",
              {"TfrmMonitEnviaMsgIturan VL", "TfrmMonitEnviaMacroPadrao L",
               "TfrmMonitEnviaCmdPadrao VL"});
        linha("TfrmMonitJaburSat", "Rastreadores JaburSat", "OnixSat",
              {"oculto", "TfrmMonitEnviaMacroJabur NAL", "TfrmMonitEnviaCmdJabur VCNL"});
        linha("TfrmMonitOmnilink", "Rastreadores Omnilink", "Omnilink",
              {"TfrmMonitEnviaMsgOmnilink L", "oculto", "TfrmMonitEnviaCmdOmnilink VCL"});
        linha("TfrmMonitAutoSat", "Rastreadores AutoSat", "AutoSat",
              {"TfrmMonitEnviaMsgAutoSat ", "oculto", "TfrmMonitEnviaCmdAutoSat VCN"});
        linha("TfrmMonitGet", "Rastreadores Get", "Get",
              {"oculto", "oculto", "TfrmMonitEnviaCmdPadrao VCL"});
        linha("TfrmMonitRodoSis", "Rastreadores RodoSis", "RodoSis",
              {"desabilitado", "TfrmMonitEnviaMacroRodosis NL", "TfrmMonitEnviaCmdRodoSis VCNL"});
        linha("TfrmMonitControlLoc", "Rastreadores ControlLoc", "ControlLoc",
              {"TfrmMonitEnviaMsgControlloc L", "oculto", "TfrmMonitEnviaCmdPadrao VCL"});
        linha("TfrmMonitIriSat", "Rastreadores IriSat", "IriSat",
              {"TfrmMonitEnviaMsgIriSat L", "oculto", "TfrmMonitEnviaCmdIriSat VCONL"});
        linha("TfrmMonitGControl", "Rastreadores GeoControl", "GeoControl",
              {"TfrmMonitEnviaMsgGControl L", "TfrmMonitEnviaMacroGControl L",
               "TfrmMonitEnviaCmdGControl VCL"});
        linha("TfrmMonitSascar", "Rastreadores Sascar", "Sascar",
              {"TfrmMonitEnviaMsgSascar L", "TfrmMonitEnviaMacroSascar A",
               "TfrmMonitEnviaCmdSascar VCNAL"});
        linha("TfrmMonitCeltec", "Rastreadores Celtec", "Celtec",
              {"TfrmMonitEnviaMsgCeltec ", "TfrmMonitEnviaMacroCeltec ",
               "TfrmMonitEnviaCmdCeltec VCN"});
        // "-" asks for a null button pointer, which is stricter than "oculto", where the button
        // exists but is hidden.
        linha("TfrmMonitCielo", "Rastreadores Cielo", "Cielo",
              {"TfrmMonitEnviaMsgCielo ", "-", "TfrmMonitEnviaCmdCielo VC"});
        linha("TfrmMonitAlfaTest", "Rastreadores AlfaTest", "AlfaTest",
              {"TfrmMonitEnviaMsgAlfaTest ", "TfrmMonitEnviaMacroAlfaTest ",
               "TfrmMonitEnviaCmdAlfaTest VC"});
        linha("TfrmMonitSitrack", "Rastreadores Sitrack", "Sitrack",
              {"TfrmMonitEnviaMsgSitrack ", "TfrmMonitEnviaMacroSitrack ",
               "TfrmMonitEnviaCmdSitrack VC"});
        // Choosers that differ only in name share a loop. For "Sighra" the macro entry becomes
        // "TfrmMonitEnviaMacroSighra C". The qPrintable texts live until the end of the linha
        // call, which is long enough for the row to be added.
        for (const char* t : {"Sighra", "Positron", "Linker"})
            linha(
                qPrintable(QString("TfrmMonit") + t), qPrintable(QString("Rastreadores ") + t), t,
                {QString("TfrmMonitEnviaMsg%1 L").arg(t), QString("TfrmMonitEnviaMacro%1 C").arg(t),
                 QString("TfrmMonitEnviaCmd%1 VCL").arg(t)});
        // Same pattern as the loop above, except that the macro window gets no customer, so its
        // text ends in a blank.
        for (const char* t : {"Hps", "Veltec", "ChipSat"})
            linha(
                qPrintable(QString("TfrmMonit") + t), qPrintable(QString("Rastreadores ") + t), t,
                {QString("TfrmMonitEnviaMsg%1 L").arg(t), QString("TfrmMonitEnviaMacro%1 ").arg(t),
                 QString("TfrmMonitEnviaCmd%1 VCL").arg(t)});
        // Here the command window also receives the level, hence VCNL.
        for (const char* t : {"CarrierWeb", "Ravex"})
            linha(
                qPrintable(QString("TfrmMonit") + t), qPrintable(QString("Rastreadores ") + t), t,
                {QString("TfrmMonitEnviaMsg%1 L").arg(t), QString("TfrmMonitEnviaMacro%1 ").arg(t),
                 QString("TfrmMonitEnviaCmd%1 VCNL").arg(t)});
        linha("TfrmMonitAutotracWeb", "Rastreadores Autotrac", "AutotracWeb",
              {"TfrmMonitEnviaMsgAutotracWeb VL", "TfrmMonitEnviaMacroAutotracWeb VL",
               "TfrmMonitEnviaCmdAutotracWeb VCL"});
        // The macro button is enabled here although the vehicle has no console, because botoes
        // opens the choosers without their initialisation.
        linha("TfrmMonitJaburSatSpy", "Rastreadores JaburSat", "OnixSpy",
              {"oculto", "nada", "TfrmMonitEnviaCmdJaburSpy VCL"});
        // Added without linha, since this heading lacks the "Comandos para Rastreadores " prefix.
        QTest::newRow("TfrmMonitPadrao")
            << "TfrmMonitPadrao"
            << "Envio de Comandos Genérico"
            << "Envio de Comandos Genéricos"
            << QStringList{"TfrmMonitEnviaMsg L", "TfrmMonitEnviaMacroPadrao ",
                           "TfrmMonitEnviaCmdPadrao VCL"};
    }
    void botoes() {
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        QFETCH(QString, cabecalho);
        QFETCH(QStringList, botoes);
        // Each button gets its own bench and a freshly opened chooser. One click then gives at
        // most one record, and a chooser that closes after its sender does not spoil the next
        // button's turn.
        for (int i = 0; i < 3; ++i) {
            Bancada b;
            const QString& esperado = botoes[i];
            // The last argument is false so that buttons appear as defined, before rights or
            // accessories are looked at. That is why Ituran's message button can be clicked here
            // without the right it needs in the ituran test.
            QVERIFY(b.abre(
                classe,
                [&](TfrmMonitPadrao& j) {
                    QCOMPARE(j.windowTitle(), titulo);
                    QCOMPARE(j.lbTitulo->text(), cabecalho);
                    QPushButton* p = botao(j, i);
                    if (esperado == "-" || esperado == "oculto" || esperado == "desabilitado") {
                        QCOMPARE(estado(p), esperado);
                        return;
                    }
                    QCOMPARE(estado(p), QString());
                    // For "nada" no modal run is queued, so a window that opened after all would
                    // be reported by the unexpected() check below.
                    if (esperado != "nada")
                        b.esperaJanela();
                    QTest::mouseClick(p, Qt::LeftButton);
                },
                false));
            QCOMPARE(b.modal.unexpected(), QStringList());
            if (esperado == "-" || esperado == "oculto" || esperado == "desabilitado" ||
                esperado == "nada") {
                // Covers the buttons that were not clicked as well as the one clicked to no
                // effect: no sender may even have been created.
                QCOMPARE(abertas.size(), 0);
                continue;
            }
            QCOMPARE(abertas.size(), 1);
            QCOMPARE(abertas[0].janela, esperado);
            QVERIFY(abertas[0].contextoBase);
            QVERIFY(abertas[0].mostrada);
        }
    }

    // After its sender window the AutoSat, Get and Sitrack choosers close, also when the sender
    // was not shown; the others stay for the next choice.
    void aposJanela_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("botao");
        QTest::addColumn<bool>("senderMostrado");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("AutoSat message") << "TfrmMonitAutoSat" << 0 << true << true;
        QTest::newRow("AutoSat command, not shown") << "TfrmMonitAutoSat" << 2 << false << true;
        QTest::newRow("Get command") << "TfrmMonitGet" << 2 << true << true;
        QTest::newRow("Sitrack message") << "TfrmMonitSitrack" << 0 << true << true;
        QTest::newRow("Sitrack macro") << "TfrmMonitSitrack" << 1 << true << true;
        QTest::newRow("Sascar message") << "TfrmMonitSascar" << 0 << true << false;
        QTest::newRow("Sascar command, not shown") << "TfrmMonitSascar" << 2 << false << false;
        QTest::newRow("generic command") << "TfrmMonitPadrao" << 2 << true << false;
    }
    void aposJanela() {
        QFETCH(QString, classe);
        QFETCH(int, botao);
        QFETCH(bool, senderMostrado);
        QFETCH(bool, fecha);
        Bancada b;
        // Has to come after the bench, whose constructor resets the flag to true.
        inicializaResponde = senderMostrado;
        bool aberta = false;
        b.abre(classe, [&](TfrmMonitPadrao& j) {
            b.esperaJanela();
            // The leading :: is needed because QFETCH declares a local int botao that hides the
            // function of the same name.
            QTest::mouseClick(::botao(j, botao), Qt::LeftButton);
            // Read right after the click, while the chooser still exists; by then the sender's
            // turn is over and the chooser has closed or stayed.
            aberta = j.isVisible();
        });
        QCOMPARE(abertas.size(), 1);
        // There is a record even when the sender refused, since the window was created and
        // destroyed. In the row "AutoSat command, not shown" that means one record with mostrada
        // false, and a chooser that has closed all the same.
        QCOMPARE(abertas[0].mostrada, senderMostrado);
        QCOMPARE(aberta, !fecha);
    }

    // Ituran's message button needs the right; the other two work without it.
    void ituran() {
        // The bench clears the rights on each pass, so the false case starts with none and the
        // true case holds just the one appended below.
        for (const bool direito : {false, true}) {
            Bancada b;
            if (direito)
                ListaDireitosAcesso() << QStringLiteral("300005001");
            b.abre("TfrmMonitIturan", [&](TfrmMonitPadrao& j) {
                QCOMPARE(j.pbEnviaMsg->isEnabled(), direito);
                QCOMPARE(estado(j.pbEnviaMacro), QString());
                QCOMPARE(estado(j.pbEnviaCmd), QString());
                // The command is sent in both passes, so the single record expected below also
                // shows that it goes out without the right.
                b.esperaJanela();
                QTest::mouseClick(j.pbEnviaCmd, Qt::LeftButton);
            });
            QCOMPARE(abertas.size(), 1);
        }
    }

    // The console check: the macro button needs a console terminal (accessory 19 or 47) on the
    // vehicle, and the warning shows exactly when it is off. RodoSis's message button stays
    // disabled either way.
    void console_data() {
        // Accessory 18, right beside 19, makes sure that merely having some accessory does not
        // count as having a console.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("acessorio");  // 0: none
        QTest::addColumn<bool>("macro");
        for (const char* classe :
             {"TfrmMonitJaburSatSpy", "TfrmMonitJaburSat", "TfrmMonitRodoSis"}) {
            QTest::newRow(qPrintable(QString(classe) + ", none")) << classe << 0 << false;
            QTest::newRow(qPrintable(QString(classe) + ", 19")) << classe << 19 << true;
            QTest::newRow(qPrintable(QString(classe) + ", 47")) << classe << 47 << true;
            QTest::newRow(qPrintable(QString(classe) + ", 18")) << classe << 18 << false;
        }
    }
    void console() {
        QFETCH(QString, classe);
        QFETCH(int, acessorio);
        QFETCH(bool, macro);
        Bancada b;
        // Zero adds no row at all, which leaves the vehicle as the bench made it.
        if (acessorio)
            b.comAcessorio(acessorio);
        b.abre(classe, [&](TfrmMonitPadrao& j) {
            QCOMPARE(j.pbEnviaMacro->isEnabled(), macro);
            QCOMPARE(j.lbAviso->isVisible(), !macro);
            // The text is checked in every case, since the label keeps it even while hidden.
            QCOMPARE(j.lbAviso->text(), QStringLiteral("  Envio de Macro bloqueado. Veículo não "
                                                       "possui Terminal Console.  "));
            // The message button is out of use in two different ways: disabled but on view for
            // RodoSis, hidden for the two Jabur choosers.
            if (classe.endsWith("RodoSis"))
                QVERIFY(!j.pbEnviaMsg->isEnabled());
            else
                QVERIFY(j.pbEnviaMsg->isHidden());
            if (!macro)
                foto(j, "escolha-" + classe);
        });
        // The missing console is reported by the label in the window, so no message box may have
        // appeared.
        QCOMPARE(b.caixas.texts(), QStringList());
    }

    // Through the dispatcher the RodoSis and Jabur choosers open as defined, their console
    // check not run: the macro button enabled and the warning hidden on a vehicle without a
    // console; Jabur Spy's check runs.
    void despachante_data() {
        // The code is what the dispatcher picks the chooser by; macro is the expected state of the
        // button on a vehicle without accessories.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("macro");
        QTest::newRow("RodoSis") << 54637 << true;
        QTest::newRow("Jabur") << 17803 << true;
        QTest::newRow("Jabur Spy") << 1412101 << false;
    }
    void despachante() {
        QFETCH(int, codigo);
        QFETCH(bool, macro);
        Bancada b;
        bool mostrada = false, habilitado = false, aviso = false;
        // The dispatcher opens the chooser itself, so abre cannot be used and the step is queued
        // by hand. The states are copied out and compared after the call, when the window may be
        // gone.
        b.modal.expect([&](QDialog& d) {
            auto& j = static_cast<TfrmMonitPadrao&>(d);
            mostrada = true;
            habilitado = j.pbEnviaMacro->isEnabled();
            // The window is not shown in this step, so isVisible() would be false whatever the
            // label's setting; isHidden() still tells whether the warning was switched on.
            aviso = !j.lbAviso->isHidden();
            return 0;
        });
        AbreTelaTecnologia(nullptr,
                           {"numCdMonit=1001", "strRastreador=300100", "strNrPlacaVeic=KDV1A01"},
                           codigo, TelaEscolha, QString());
        // Checked first: if no chooser had opened, the other two flags would just hold their
        // initial false.
        QVERIFY(mostrada);
        QCOMPARE(habilitado, macro);
        QCOMPARE(aviso, !macro);
    }

    // Cielo's "Sem Proxy", unchecked at first; "&Retornar" and Escape close with Retorno 0.
    void cieloERetorno() {
        Bancada b;
        b.abre("TfrmMonitCielo", [&](TfrmMonitPadrao& j) {
            QVERIFY(j.cbProxy);
            QCOMPARE(j.cbProxy->text(), QStringLiteral("Sem Proxy"));
            QVERIFY(!j.cbProxy->isChecked());
            foto(j, "escolha-cielo");
            // The return value 0 is compared inside abre, so only the closing is checked here.
            QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
            QVERIFY(!j.isVisible());
        });
        // A chooser without these extras leaves both pointers null, so code that handles choosers
        // in general must test them before use.
        b.abre("TfrmMonitSascar", [&](TfrmMonitPadrao& j) {
            QVERIFY(!j.cbProxy);
            QVERIFY(!j.lbAviso);
            // The key goes to the window itself, so the result does not depend on which button has
            // the focus.
            QTest::keyClick(&j, Qt::Key_Escape);
            QVERIFY(!j.isVisible());
        });
    }
    // The captions and hints of the column of buttons: the hint's short part is the tool tip,
    // its long part the status text.
    void legendasEDicas() {
        Bancada b;
        b.abre("TfrmMonitAutotrac", [&](TfrmMonitPadrao& j) {
            // The texts are compared letter for letter, including the & that marks each shortcut
            // key. They are UTF-8 literals with accents, hence the fromUtf8 in the loop.
            const struct {
                QPushButton* botao;
                const char* legenda;
                const char* curta;
                const char* longa;
            } esperados[] = {
                {j.pbEnviaMsg, "&Envia Msg", "Envia Mensagem",
                 "Envia uma mensagem livre para o veículo"},
                {j.pbEnviaMacro, "Envia &Macro", "Envia Macro",
                 "Envia mensages em forma de macros"},
                {j.pbEnviaCmd, "Envia &Cmd", "Envia Comando", "Envia comando de obc"},
                {j.pbRetorna, "&Retornar", "Retornar", "Retorna para a tela anterior"},
            };
            for (const auto& e : esperados) {
                QCOMPARE(e.botao->text(), QString::fromUtf8(e.legenda));
                QCOMPARE(e.botao->toolTip(), QString::fromUtf8(e.curta));
                QCOMPARE(e.botao->statusTip(), QString::fromUtf8(e.longa));
            }
        });
    }
};

QTEST_MAIN(TestJanelaEscolha)
#include "tst_janelaescolha.moc"
