// The technology window dispatcher: code × kind → window class and the context it gets, with
// every window class stood in by a recording window.

#include <QtTest>
#include <limits>

#include "core/lib/Parametros.h"
#include "platform/forms/WindowRegistry.h"
#include "tech/forms/TechnologyWindow.h"
#include "tech/forms/UspGerMonit.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using namespace kdv::tech;

namespace {

// What one window had received by the time it was destroyed. The window no longer exists when a
// test checks it, so the values are copied here. The destructor of JanelaGravadora fills this by
// position, so the order of these fields must match its initialiser.
struct Aberta {
    QString classe;
    int cdMonit, cdViag, cdCli, cdEmp, cdOp;
    QString endRastr, placa, nivel, conta, lembrete;
    bool inicializou = false;
    bool mostrada = false;
};

// Written by window destructors, in the order of destruction, and emptied by init() before each
// test or data row.
QList<Aberta> abertas;
// Windows constructed minus windows destroyed. It is not reset between tests, so a window that is
// never deleted keeps the count above zero for the following ones too.
int vivas = 0;

// One class plays all the registered windows. The name given at construction is what tells a test
// which class the dispatcher asked for.
class JanelaGravadora : public TechnologyWindow {
public:
    JanelaGravadora(QWidget* owner, QString classe) : TechnologyWindow(owner), classe_(classe) {
        ++vivas;
    }
    // Recording here rather than in Inicializa() catches the context fields whatever the order in
    // which they were set, and also for windows that are never initialised. The base class members
    // are still alive while this body runs.
    ~JanelaGravadora() override {
        --vivas;
        abertas.append({classe_, CdMonit, CdViag, CdCli, CdEmpRastrea, CdOp, EndRastr, NrPlaca,
                        NivelOBC, ContaEmpRastr, Lembrete, inicializou_, mostrada});
    }
    // Notes the call and reports success. The note matters because two choosers are expected to
    // open without it.
    bool Inicializa() override {
        inicializou_ = true;
        return true;
    }
    // Public because the script queued by esperaJanela() sets it from outside, while the dialog is
    // being run.
    bool mostrada = false;

private:
    QString classe_;
    bool inicializou_ = false;
};

// Tests replace entries by index: 1 is the trip, 2 the tracker and 4 the customer, so keep the
// order. The values differ from one another so that a swapped field shows. numCdOp=99 deliberately
// disagrees with CODUSR, which initTestCase sets to 44: an expected operator of 44 proves that the
// list was not its source.
QStringList parametrosPadrao() {
    return {"numCdMonit=7",           "numCdViag=9",         "strRastreador=12345",
            "strNrPlacaVeic=ABC1234", "numCdCli=55",         "numEmpRastr=39748",
            "strNivelOBC=N2",         "nrContaEmpRastr=ACC", "numCdOp=99"};
}

}  // namespace

class TestDespachante : public QObject {
    Q_OBJECT

    test::ScriptedMessages* caixas = nullptr;
    // Like caixas, created in init() and deleted in cleanup(), so scripts and records do not pass
    // from one data row to the next.
    test::ScriptedModalRunner* modal = nullptr;

    // Scripts one modal run that marks the window as shown and ends with result 0. Call it before
    // AbreTelaTecnologia, once for each window due to open. The unchecked cast holds because
    // initTestCase registers nothing but JanelaGravadora factories.
    void esperaJanela() {
        modal->expect([](QDialog& d) {
            static_cast<JanelaGravadora&>(d).mostrada = true;
            return 0;
        });
    }

private slots:
    void initTestCase() {
        // The operator that windows receive where a row expects 44.
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        // Walks the dispatcher's own table, so a class added there gets its recording window
        // without a change here. A null class marks a kind with no window and has nothing to
        // register. A name used by several entries is registered again with an equivalent factory.
        for (const LinhaTecnologia& linha : LinhasTecnologia())
            for (const JanelaTecnologia& janela : linha.janelas)
                if (janela.classe) {
                    const QString classe = QString::fromLatin1(janela.classe);
                    // The factory captures the name by value because it runs long after this loop
                    // has ended.
                    forms::WindowRegistry::registerClass(
                        classe, [classe](QWidget* owner) -> forms::Form* {
                            return new JanelaGravadora(owner, classe);
                        });
                }
    }
    // Qt Test runs this before each data row as well as before each plain test, so abertas.size()
    // counts the windows of a single row.
    void init() {
        abertas.clear();
        caixas = new test::ScriptedMessages;
        modal = new test::ScriptedModalRunner;
    }
    // Runs after each row and adds checks that the tests need not repeat: no unplanned message
    // box, no unplanned dialog, and no window still alive. The last one means the dispatcher must
    // have destroyed its window before returning.
    void cleanup() {
        QVERIFY(caixas->unexpected().isEmpty());
        QVERIFY(modal->unexpected().isEmpty());
        QCOMPARE(vivas, 0);
        delete modal;
        delete caixas;
    }

    // Selected cases with their literal results. A 0 or an empty text means that the window is not
    // given that field, although the parameter list has a value for it.
    void abreJanela_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("classe");
        // CdViag, CdCli, CdEmpRastrea, CdOp
        QTest::addColumn<QList<int>>("numeros");
        // NrPlaca, NivelOBC, ContaEmpRastr
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("inicializa");
        // For windows that get the plate but neither level nor account.
        const QStringList placa{"ABC1234", "", ""};
        // clang-format off
        QTest::newRow("Autotrac chooser") << 211 << 1 << "TfrmMonitAutotrac" << QList<int>{9, 55, 211, 0} << placa << true;
        // Shares its class with the "unknown message" row below but gets trip 9 where that one
        // gets 0, so the context depends on the code and not just on the window class.
        QTest::newRow("Autotrac message") << 211 << 2 << "TfrmMonitEnviaMsg" << QList<int>{9, 0, 211, 0} << placa << true;
        QTest::newRow("Autotrac macro") << 211 << 3 << "TfrmMonitEnviaMacroAutotrac" << QList<int>{9, 0, 211, 0} << placa << true;
        QTest::newRow("unknown chooser") << 999 << 1 << "TfrmMonitPadrao" << QList<int>{9, 55, 999, 44} << placa << true;
        QTest::newRow("unknown message") << 999 << 2 << "TfrmMonitEnviaMsg" << QList<int>{0, 0, 999, 0} << placa << true;
        QTest::newRow("unknown command") << 999 << 4 << "TfrmMonitEnviaCmdPadrao" << QList<int>{9, 55, 999, 0} << placa << true;
        // Kinds 1 and 4 open the same command window for this code, with the customer but neither
        // trip nor plate.
        QTest::newRow("TRM kind 1") << 318 << 1 << "TfrmMonitEnviaCmdTrm" << QList<int>{0, 55, 318, 0} << QStringList{"", "", ""} << true;
        QTest::newRow("TRM kind 4") << 318 << 4 << "TfrmMonitEnviaCmdTrm" << QList<int>{0, 55, 318, 0} << QStringList{"", "", ""} << true;
        // The company differs from the code here: 46081 goes in and 39748 comes out, the value of
        // numEmpRastr in the default list.
        QTest::newRow("GuardianCar 46081 kind 1") << 46081 << 1 << "TfrmMonitEnviaCmdGuardianCar" << QList<int>{0, 55, 39748, 0} << QStringList{"", "", ""} << true;
        QTest::newRow("GuardianCar 39748 kind 4") << 39748 << 4 << "TfrmMonitEnviaCmdGuardianCar" << QList<int>{0, 55, 39748, 0} << QStringList{"", "", ""} << true;
        QTest::newRow("Ituran chooser") << 11679 << 1 << "TfrmMonitIturan" << QList<int>{9, 0, 11679, 44} << placa << true;
        QTest::newRow("Ituran macro") << 11679 << 3 << "TfrmMonitEnviaMacroPadrao" << QList<int>{0, 0, 11679, 0} << placa << true;
        QTest::newRow("Ituran command") << 11679 << 4 << "TfrmMonitEnviaCmdPadrao" << QList<int>{9, 0, 11679, 0} << placa << true;
        QTest::newRow("Get command") << 48780 << 4 << "TfrmMonitEnviaCmdPadrao" << QList<int>{9, 55, 48780, 0} << placa << true;
        // The row in which every context field is filled, which is why nomesSemCaixa reuses this
        // code and kind.
        QTest::newRow("Sascar chooser") << 164048 << 1 << "TfrmMonitSascar" << QList<int>{9, 55, 164048, 44} << QStringList{"ABC1234", "N2", "ACC"} << true;
        QTest::newRow("Sascar command") << 164048 << 4 << "TfrmMonitEnviaCmdSascar" << QList<int>{9, 55, 164048, 0} << QStringList{"ABC1234", "N2", "ACC"} << true;
        QTest::newRow("Sascar macro") << 164048 << 3 << "TfrmMonitEnviaMacroSascar" << QList<int>{0, 0, 164048, 0} << QStringList{"ABC1234", "", "ACC"} << true;
        // The closing false, here and in the RodoSis chooser, says that the dispatcher does not
        // call Inicializa() on the window.
        QTest::newRow("Jabur chooser") << 17803 << 1 << "TfrmMonitJaburSat" << QList<int>{9, 55, 17803, 0} << QStringList{"ABC1234", "N2", "ACC"} << false;
        QTest::newRow("Jabur macro") << 17803 << 3 << "TfrmMonitEnviaMacroJabur" << QList<int>{0, 0, 17803, 0} << QStringList{"ABC1234", "N2", "ACC"} << true;
        QTest::newRow("RodoSis chooser") << 54637 << 1 << "TfrmMonitRodoSis" << QList<int>{9, 55, 54637, 0} << QStringList{"ABC1234", "N2", ""} << false;
        QTest::newRow("RodoSis message") << 54637 << 2 << "TfrmMonitEnviaMsgRodosis" << QList<int>{9, 0, 54637, 0} << placa << true;
        QTest::newRow("RodoSis macro") << 54637 << 3 << "TfrmMonitEnviaMacroRodosis" << QList<int>{0, 0, 54637, 0} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("AutoSat chooser") << 38315 << 1 << "TfrmMonitAutoSat" << QList<int>{9, 55, 38315, 44} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("AutoSat message") << 38315 << 2 << "TfrmMonitEnviaMsgAutoSat" << QList<int>{0, 0, 38315, 0} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("AutoSat command") << 38315 << 4 << "TfrmMonitEnviaCmdAutoSat" << QList<int>{9, 55, 38315, 0} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("IriSat command") << 113815 << 4 << "TfrmMonitEnviaCmdIriSat" << QList<int>{9, 55, 113815, 44} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("Celtec command") << 177608 << 4 << "TfrmMonitEnviaCmdCeltec" << QList<int>{9, 55, 177608, 0} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("Sitrack macro") << 257552 << 3 << "TfrmMonitEnviaMacroSitrack" << QList<int>{0, 0, 257552, 0} << placa << true;
        QTest::newRow("Sitrack command") << 257552 << 4 << "TfrmMonitEnviaCmdSitrack" << QList<int>{0, 55, 257552, 0} << placa << true;
        QTest::newRow("Sighra macro") << 580314 << 3 << "TfrmMonitEnviaMacroSighra" << QList<int>{0, 55, 580314, 0} << placa << true;
        QTest::newRow("AutotracWeb message") << 696234 << 2 << "TfrmMonitEnviaMsgAutotracWeb" << QList<int>{9, 0, 696234, 0} << placa << true;
        QTest::newRow("Ravex chooser") << 1093381 << 1 << "TfrmMonitRavex" << QList<int>{9, 55, 1093381, 44} << QStringList{"ABC1234", "N2", ""} << true;
        QTest::newRow("Jabur Spy chooser") << 1412101 << 1 << "TfrmMonitJaburSatSpy" << QList<int>{9, 55, 1412101, 0} << placa << true;
        QTest::newRow("Linker message") << 1515658 << 2 << "TfrmMonitEnviaMsgLinker" << QList<int>{0, 0, 1515658, 0} << placa << true;
        // clang-format on
    }
    void abreJanela() {
        QFETCH(int, codigo);
        QFETCH(int, tipo);
        QFETCH(QString, classe);
        QFETCH(QList<int>, numeros);
        QFETCH(QStringList, textos);
        QFETCH(bool, inicializa);
        // The script must be queued first, as the window is opened, shown and destroyed inside the
        // next call.
        esperaJanela();
        AbreTelaTecnologia(nullptr, parametrosPadrao(), codigo, tipo, QStringLiteral("lembrar"));
        // Also proves that the window is already gone, since the record is made by its destructor.
        // A failed QCOMPARE leaves the function, so first() is never reached on an empty list.
        QCOMPARE(abertas.size(), 1);
        const Aberta& a = abertas.first();
        QCOMPARE(a.classe, classe);
        QCOMPARE(QList<int>({a.cdViag, a.cdCli, a.cdEmp, a.cdOp}), numeros);
        QCOMPARE(QStringList({a.placa, a.nivel, a.conta}), textos);
        // Monitoring number, tracker and reminder are the same for every row, so they have no
        // column.
        QCOMPARE(a.cdMonit, 7);
        QCOMPARE(a.endRastr, QStringLiteral("12345"));
        QCOMPARE(a.lembrete, QStringLiteral("lembrar"));
        QCOMPARE(a.inicializou, inicializa);
        QVERIFY(a.mostrada);
    }

    // The whole table: every code and kind, its window (or none) and the context fields it is
    // given ("V" trip, "C" customer, "O" operator, "N" level, "A" account).
    void tabelaInteira_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("classe");  // empty: nothing opens
        QTest::addColumn<QString>("campos");
        // Expands one code into four rows, for kinds 1 to 4, so the list needs exactly four
        // entries in the order chooser, message, macro, command. Each is "class:fields":
        // "TfrmMonitSascar:VCONA" splits into class "TfrmMonitSascar" and fields "VCONA".
        // "TfrmMonitEnviaMsgIturan:" is a window with no optional field, and "" is a kind that
        // opens nothing.
        const auto linha = [](int codigo, const char* nome, const QStringList& janelas) {
            for (int tipo = 1; tipo <= 4; ++tipo) {
                const QString j = janelas[tipo - 1];
                QTest::addRow("%d %s kind %d", codigo, nome, tipo)
                    << codigo << tipo << j.section(QLatin1Char(':'), 0, 0)
                    << j.section(QLatin1Char(':'), 1);
            }
        };
        // The standard families: chooser, message, macro and command named after the technology.
        const auto familia = [&](int codigo, const char* nome, const char* escolha,
                                 const char* macro) {
            const QString n = QString::fromLatin1(nome);
            // Only the chooser's and the macro's fields vary; the message gets none and the
            // command trip and customer. For Sighra, with "VCO" and "C", this gives
            // TfrmMonitSighra:VCO, TfrmMonitEnviaMsgSighra:, TfrmMonitEnviaMacroSighra:C and
            // TfrmMonitEnviaCmdSighra:VC.
            linha(codigo, nome,
                  {"TfrmMonit" + n + ":" + escolha, "TfrmMonitEnviaMsg" + n + ":",
                   "TfrmMonitEnviaMacro" + n + ":" + macro, "TfrmMonitEnviaCmd" + n + ":VC"});
        };
        // Written out because its message window is the generic class and its message and macro
        // windows get the trip, neither of which fits familia.
        linha(211, "Autotrac",
              {"TfrmMonitAutotrac:VC", "TfrmMonitEnviaMsg:V", "TfrmMonitEnviaMacroAutotrac:V",
               "TfrmMonitEnviaCmdAutotrac:VC"});
        linha(318, "TRM", {"TfrmMonitEnviaCmdTrm:C", "", "", "TfrmMonitEnviaCmdTrm:C"});
        linha(337, "ControlSat",
              {"TfrmMonitControlSat:VCO", "TfrmMonitEnviaMsgControlSat:",
               "TfrmMonitEnviaMacroControlSat:", "TfrmMonitEnviaCmdControlSat:VC"});
        linha(11679, "Ituran",
              {"TfrmMonitIturan:VO", "TfrmMonitEnviaMsgIturan:", "TfrmMonitEnviaMacroPadrao:",
               "TfrmMonitEnviaCmdPadrao:V"});
        // The Jabur macro window also gets the level it chooses its macros by.
        linha(17803, "Jabur",
              {"TfrmMonitJaburSat:VCNA", "", "TfrmMonitEnviaMacroJabur:NA",
               "TfrmMonitEnviaCmdJabur:VCN"});
        linha(37206, "Omnilink",
              {"TfrmMonitOmnilink:VCO", "TfrmMonitEnviaMsgOmnilink:", "",
               "TfrmMonitEnviaCmdOmnilink:VC"});
        linha(38315, "AutoSat",
              {"TfrmMonitAutoSat:VCON", "TfrmMonitEnviaMsgAutoSat:N", "",
               "TfrmMonitEnviaCmdAutoSat:VCN"});
        for (const int guardian : {39748, 46081})
            linha(guardian, "GuardianCar",
                  {"TfrmMonitEnviaCmdGuardianCar:C", "", "", "TfrmMonitEnviaCmdGuardianCar:C"});
        linha(48780, "Get", {"TfrmMonitGet:VCO", "", "", "TfrmMonitEnviaCmdPadrao:VC"});
        // The class names mix "RodoSis" and "Rodosis", and ControlLoc below does the same. The
        // comparison is case-sensitive, so the spellings must stay as they are.
        linha(54637, "RodoSis",
              {"TfrmMonitRodoSis:VCN", "TfrmMonitEnviaMsgRodosis:V", "TfrmMonitEnviaMacroRodosis:N",
               "TfrmMonitEnviaCmdRodoSis:VCN"});
        linha(75657, "ControlLoc",
              {"TfrmMonitControlLoc:VCO", "TfrmMonitEnviaMsgControlloc:", "",
               "TfrmMonitEnviaCmdPadrao:VC"});
        // The one command window in this table that also gets the operator.
        linha(113815, "IriSat",
              {"TfrmMonitIriSat:VCON", "TfrmMonitEnviaMsgIriSat:", "",
               "TfrmMonitEnviaCmdIriSat:VCON"});
        familia(148246, "GControl", "VCO", "");
        linha(164048, "Sascar",
              {"TfrmMonitSascar:VCONA", "TfrmMonitEnviaMsgSascar:", "TfrmMonitEnviaMacroSascar:A",
               "TfrmMonitEnviaCmdSascar:VCNA"});
        // The Celtec command window lists the commands of the vehicle's level.
        linha(177608, "Celtec",
              {"TfrmMonitCeltec:VCO", "TfrmMonitEnviaMsgCeltec:", "TfrmMonitEnviaMacroCeltec:",
               "TfrmMonitEnviaCmdCeltec:VCN"});
        familia(236086, "Cielo", "VCO", "");
        familia(246925, "AlfaTest", "VCO", "");
        linha(257552, "Sitrack",
              {"TfrmMonitSitrack:VCO", "TfrmMonitEnviaMsgSitrack:", "TfrmMonitEnviaMacroSitrack:",
               "TfrmMonitEnviaCmdSitrack:C"});
        // The Sighra, Positron and Linker macro windows get the customer they choose macros by.
        familia(580314, "Sighra", "VCO", "C");
        familia(669018, "Hps", "VCO", "");
        familia(684461, "Veltec", "VCO", "");
        linha(696234, "AutotracWeb",
              {"TfrmMonitAutotracWeb:VC", "TfrmMonitEnviaMsgAutotracWeb:V",
               "TfrmMonitEnviaMacroAutotracWeb:V", "TfrmMonitEnviaCmdAutotracWeb:VC"});
        familia(701811, "Positron", "VCO", "C");
        familia(847325, "CarrierWeb", "VCON", "");
        familia(929720, "ChipSat", "VCO", "");
        familia(1093381, "Ravex", "VCON", "");
        linha(1412101, "Jabur Spy", {"TfrmMonitJaburSatSpy:VC", "", "", ""});
        familia(1515658, "Linker", "VCO", "C");
        // 999 stands for any code outside the catalogue.
        linha(999, "generic",
              {"TfrmMonitPadrao:VCO",
               "TfrmMonitEnviaMsg:", "TfrmMonitEnviaMacroPadrao:", "TfrmMonitEnviaCmdPadrao:VC"});
    }
    void tabelaInteira() {
        QFETCH(int, codigo);
        QFETCH(int, tipo);
        QFETCH(QString, classe);
        QFETCH(QString, campos);
        // Rows with an empty class queue no script, as no dialog may run for them.
        if (!classe.isEmpty())
            esperaJanela();
        AbreTelaTecnologia(nullptr, parametrosPadrao(), codigo, tipo, QStringLiteral("lembrar"));
        if (classe.isEmpty()) {
            QVERIFY(abertas.isEmpty());
            return;
        }
        QCOMPARE(abertas.size(), 1);
        const Aberta& a = abertas.first();
        QCOMPARE(a.classe, classe);
        // The TRM and GuardianCar windows are expected to have an empty plate, although the list
        // carries one.
        const bool semPlaca = codigo == 318 || codigo == 39748 || codigo == 46081;
        // Both GuardianCar codes arrive as company 39748; other codes arrive unchanged.
        const int emp = codigo == 46081 ? 39748 : codigo;
        const auto tem = [&campos](char c) { return campos.contains(QLatin1Char(c)); };
        // Each letter turns a field from 0 or empty into its value. The IriSat command, 113815
        // kind 4 with "VCON", expects 7, 9, 55, 113815, 44 and level "N2", with an empty account.
        QCOMPARE(QList<int>({a.cdMonit, a.cdViag, a.cdCli, a.cdEmp, a.cdOp}),
                 QList<int>({7, tem('V') ? 9 : 0, tem('C') ? 55 : 0, emp, tem('O') ? 44 : 0}));
        QCOMPARE(QStringList({a.endRastr, a.placa, a.nivel, a.conta, a.lembrete}),
                 QStringList({"12345", semPlaca ? "" : "ABC1234", tem('N') ? "N2" : "",
                              tem('A') ? "ACC" : "", "lembrar"}));
        // The RodoSis and Jabur choosers open without their own initialisation.
        QCOMPARE(a.inicializou, !(tipo == 1 && (codigo == 54637 || codigo == 17803)));
        QVERIFY(a.mostrada);
    }

    // Every company of the tracking catalogue opens its own technology's windows, not the
    // generic ones.
    void cadaEmpresaTemSuaLinha() {
        // Looping over the catalogue itself covers companies added later. The name is passed as
        // the failure message, to show which one broke.
        for (const EmpresaRastreamento& e : EmpresasRastreamento())
            QVERIFY2(LinhaDaTecnologia(e.codigo).tecnologia == e.tecnologia, e.nome);
    }

    // A code the catalogue does not hold opens the generic windows: the neighbours of every
    // catalogue code, zero, negative codes and the ends of the range.
    void codigoDesconhecidoTemLinhaGenerica() {
        QList<int> conhecidos;
        for (const EmpresaRastreamento& e : EmpresasRastreamento())
            conhecidos << e.codigo;
        QList<int> codigos{0, -1, -211, std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max()};
        // The multiples by 2 and 256 probe codes far from the catalogue that are still related to
        // it. The products must fit an int: 1515658 * 256 is 388008448, but a catalogue code of
        // 8388608 or more would overflow here.
        for (const int c : conhecidos)
            for (int d = -3000; d <= 3000; ++d)
                codigos << c + d << c * 2 + d << c * 256 + d;
        // An even sample of the range in which the codes of the tables above lie.
        for (int c = 0; c < 2000000; c += 7)
            codigos << c;
        for (const int c : std::as_const(codigos)) {
            // The offsets hit real codes as well: d = 0 gives the code itself, and 37206 + 2542 is
            // 39748. Those have their own line and are skipped.
            if (conhecidos.contains(c))
                continue;
            // The generic line is recognised by having no technology and by its first window, the
            // one for kind 1.
            const LinhaTecnologia& linha = LinhaDaTecnologia(c);
            QVERIFY2(!linha.tecnologia, qPrintable(QString::number(c)));
            QCOMPARE(linha.janelas[0].classe, "TfrmMonitPadrao");
        }
    }

    // Two reasons for opening nothing: a kind for which the technology has no window, and a kind
    // outside 1 to 4, whether the code is known or not.
    void nadaAbre_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("tipo");
        QTest::newRow("Jabur message") << 17803 << 2;
        QTest::newRow("Jabur Spy message") << 1412101 << 2;
        QTest::newRow("Jabur Spy macro") << 1412101 << 3;
        QTest::newRow("Jabur Spy command") << 1412101 << 4;
        QTest::newRow("TRM message") << 318 << 2;
        QTest::newRow("Get macro") << 48780 << 3;
        QTest::newRow("kind 0") << 211 << 0;
        QTest::newRow("kind 5") << 999 << 5;
        QTest::newRow("kind 5, a known code") << 211 << 5;
    }
    void nadaAbre() {
        QFETCH(int, codigo);
        QFETCH(int, tipo);
        AbreTelaTecnologia(nullptr, parametrosPadrao(), codigo, tipo, {});
        QVERIFY(abertas.isEmpty());
        // The refusal is silent, unlike the Ituran one below, which shows a message box.
        QVERIFY(caixas->shown().isEmpty());
    }

    // For Ituran the tracker must be numeric. With "12A45" all four kinds give the warning instead
    // of a window, hence one queued answer per call and four boxes in the end.
    void ituranComLetraSoAvisa() {
        QStringList p = parametrosPadrao();
        p.replace(2, QStringLiteral("strRastreador=12A45"));
        for (int tipo = 1; tipo <= 4; ++tipo) {
            caixas->answer(ui::MsgButton::Ok);
            AbreTelaTecnologia(nullptr, p, 11679, tipo, {});
        }
        QVERIFY(abertas.isEmpty());
        QCOMPARE(caixas->shown().size(), 4);
        QCOMPARE(caixas->shown().last().text,
                 QStringLiteral("Não há implementação para este rastreador."));
        QCOMPARE(caixas->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(caixas->shown().last().icon, ui::MsgIcon::Warning);
        // A tracker of 64 bits is a number for Ituran.
        p.replace(2, QStringLiteral("strRastreador=9000000000123"));
        // 9000000000123 is far above 2147483647, so reading the tracker as a 32-bit int would turn
        // it away. No answer is queued this time, so a warning would be an unplanned box.
        esperaJanela();
        AbreTelaTecnologia(nullptr, p, 11679, 3, {});
        QCOMPARE(abertas.size(), 1);
    }

    // A missing key and a key with nothing after the "=" both read as 0 and do not stop the
    // window, whereas text that is not a whole number is refused in valorNaoInteiroRecusado.
    void clienteAusenteLeZero() {
        QStringList p = parametrosPadrao();
        p.removeAll(QStringLiteral("numCdCli=55"));
        p.replace(1, QStringLiteral("numCdViag="));
        esperaJanela();
        AbreTelaTecnologia(nullptr, p, 999, 1, {});
        QCOMPARE(abertas.size(), 1);
        QCOMPARE(abertas.first().cdCli, 0);
        QCOMPARE(abertas.first().cdViag, 0);
    }

    // Each row pairs a bad value with a code whose kind 1 window reads that key. The company needs
    // 46081, which takes it from the list. "12a" and "1.5" show that a numeric beginning is not
    // enough.
    void valorNaoInteiroRecusado_data() {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("chave");
        QTest::newRow("customer") << "numCdCli=12a" << 999 << "numCdCli";
        QTest::newRow("monitoring") << "numCdMonit=x" << 211 << "numCdMonit";
        QTest::newRow("trip") << "numCdViag=1.5" << 211 << "numCdViag";
        QTest::newRow("GuardianCar company") << "numEmpRastr=abc" << 46081 << "numEmpRastr";
    }
    void valorNaoInteiroRecusado() {
        QFETCH(QString, linha);
        QFETCH(int, codigo);
        QFETCH(QString, chave);
        QStringList p = parametrosPadrao();
        // Matching the key together with its "=" keeps a longer key with the same beginning from
        // being replaced.
        for (QString& l : p)
            if (l.startsWith(chave + u'='))
                l = linha;
        bool lancou = false;
        try {
            AbreTelaTecnologia(nullptr, p, codigo, 1, {});
        } catch (const std::exception& e) {
            lancou = true;
            // The exception text must name the offending key, so that the bad parameter can be
            // found.
            QVERIFY(QString::fromStdString(e.what()).contains(chave));
        }
        QVERIFY(lancou);
        // With the live count checked in cleanup(), these two lines show that the value is refused
        // before a window is created or run.
        QVERIFY(abertas.isEmpty());
        QVERIFY(modal->ran().isEmpty());
    }

    // The names of the list are looked up without regard to letter case.
    void nomesSemCaixa() {
        esperaJanela();
        AbreTelaTecnologia(
            nullptr,
            {"NUMCDMONIT=7", "NumCdViag=9", "STRRASTREADOR=12345", "strnrplacaveic=ABC1234",
             "NUMCDCLI=55", "STRNIVELOBC=N2", "NRCONTAEMPRASTR=ACC"},
            164048, 1, {});
        QCOMPARE(abertas.size(), 1);
        const Aberta& a = abertas.first();
        // The extra parentheses keep the preprocessor from splitting the braced lists at their
        // commas into more macro arguments.
        QCOMPARE((QList<int>{a.cdMonit, a.cdViag, a.cdCli}), (QList<int>{7, 9, 55}));
        QCOMPARE((QStringList{a.endRastr, a.placa, a.nivel, a.conta}),
                 (QStringList{"12345", "ABC1234", "N2", "ACC"}));
    }

    // A message window does not read the customer: a bad one does not stop it.
    void clienteIgnoradoPelaMensagem() {
        QStringList p = parametrosPadrao();
        p.replace(4, QStringLiteral("numCdCli=12a"));
        esperaJanela();
        AbreTelaTecnologia(nullptr, p, 999, 2, {});
        QCOMPARE(abertas.size(), 1);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a Q_OBJECT class defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestDespachante)
#include "tst_despachante.moc"
