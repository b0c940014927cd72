// The macro windows, plain and with fill-in fields, driven through their buttons offscreen with
// scripted boxes, on the embedded database.

#include <QAbstractItemView>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/forms/WindowRegistry.h"
#include "tech/forms/FormularioNaTela.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaMacroPadrao.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::foto;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using Janela = TfrmMonitEnviaMacroPadrao;

namespace {

// The message texts are compared with the boxes character by character, so accents and punctuation
// have to be exactly those the windows show.
const QString kNenhumaMacro = QStringLiteral("Não foi selecionada nenhuma Macro");
const QString kSemMacros = QStringLiteral("Não há macros disponíveis. Por favor, verifique!");
const QString kNaoEnviada = QStringLiteral(
    "A macro não foi enviada. Verifique se o veículo possui monitoração ativa e tente "
    "novamente.");
// The lone carriage return after "externo." belongs to the text: the box is matched with it, so
// reflowing this string must keep it and must not turn it into CR LF.
const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código de controle externo. \rMacro não foi enviada. Por favor, "
    "tente enviar novamente.");

// One MacroCli row of kind 'E' for the bench's company unless told otherwise.
struct Macro {
    // The tests fill this struct with designated initializers, which C++ accepts only in
    // declaration order, so moving a field breaks callers that name it together with its
    // neighbours. The account and the level are QVariant so that a row can hold NULL (.conta = {})
    // as distinct from an empty string (.conta = ""); the list tests depend on that difference.
    int cd;
    int nr;
    QString mascara;
    int cdCli = 0;
    QVariant conta = QStringLiteral("4410");
    QVariant nivel = QStringLiteral("2");
    QString descricao = QStringLiteral("Parada e retorno");
    QString msgPadrao = QStringLiteral("MSG PADRAO");
    int versao = 3;
    QString tipo = QStringLiteral("E");
    int empresa = 0;  // 0: the bench's
};

// Writes the row through named parameters, so accents, line breaks and NULL arrive as given. A
// company of 0 is replaced by the bench's: the macro with .empresa = 38315 in listas() is stored
// for that company, the others there for the window's. The table must already exist, which means
// the bench comes first.
void insere(const BancadaComando& b, const Macro& m) {
    b.base.exec(QStringLiteral("INSERT INTO MacroCli (cdMacroCli, CdEmpRastrea, nrContaEmpRastr, "
                               "nrMacro, nrVerMacro, dsMsgPadrao, dsMacroCli, flTipoMacro, "
                               "dsMascara, cdCli, nrNivelOBC) VALUES (:CD, :E, :CONTA, :NR, :V, "
                               ":MSG, :DESC, :TIPO, :MASC, :CLI, :NIVEL)"),
                db::Params{{QStringLiteral("CD"), m.cd},
                           {QStringLiteral("E"), m.empresa ? m.empresa : b.empresa},
                           {QStringLiteral("CONTA"), m.conta},
                           {QStringLiteral("NR"), m.nr},
                           {QStringLiteral("V"), m.versao},
                           {QStringLiteral("MSG"), m.msgPadrao},
                           {QStringLiteral("DESC"), m.descricao},
                           {QStringLiteral("TIPO"), m.tipo},
                           {QStringLiteral("MASC"), m.mascara},
                           {QStringLiteral("CLI"), m.cdCli},
                           {QStringLiteral("NIVEL"), m.nivel}});
}

using Operador = std::function<void(Janela&)>;

// Opens the window by its class name through the bench and hands it to the operator as a Janela.
// The cast is unchecked, so the name must be of a class derived from TfrmMonitEnviaMacroPadrao.
// What contexto sets on the window is in place before the macros are listed. When a window refuses
// to open, the operator does not run, and the tests see that by a flag the operator would have
// set.
std::optional<int> abre(BancadaComando& b, const QString& classe, const Operador& operador,
                        const std::function<void(TechnologyWindow&)>& contexto = {}) {
    return b.abreJanela(
        classe, [&](TechnologyWindow& w) { operador(static_cast<Janela&>(w)); }, contexto);
}

// Texts in the order of the picker, first row first, so comparing the result checks the sorting as
// well as the selection.
QStringList itens(const Janela& j) {
    QStringList lista;
    for (int i = 0; i < j.cmbMacro->count(); ++i)
        lista << j.cmbMacro->itemText(i);
    return lista;
}

// Reads lbMsg without a check for null: use it just with windows that show the macro as a list.
// The windows with fill-in fields have no such list (formularios() verifies that the pointer is
// null).
QStringList linhas(const Janela& j) {
    QStringList lista;
    for (int i = 0; i < j.lbMsg->count(); ++i)
        lista << j.lbMsg->item(i)->text();
    return lista;
}

// The click is handled before this returns, message boxes included. Answers must therefore be
// scripted before the window is opened, and the caller can read isClosed() straight afterwards.
void envia(Janela& j) {
    QTest::mouseClick(j.pbEnviaMacro, Qt::LeftButton);
}

// The operator types into the fields of the form, in order.
void preenche(Janela& j, const QStringList& textos) {
    // The count is compared first, so a mask that yields more or fewer fields than the test has
    // texts fails here and not by an index out of range. QCOMPARE leaves just this function on
    // failure: the caller goes on to its next step, with the failure already recorded.
    const QList<QLineEdit*> campos = j.formulario->campos();
    QCOMPARE(campos.size(), textos.size());
    for (int i = 0; i < campos.size(); ++i) {
        campos[i]->setFocus();
        // Typing starts at the cursor. Without moving it to the first position, a field that opens
        // with the cursor further right would take the text there, and the blanks around it would
        // change.
        campos[i]->setCursorPosition(0);
        QTest::keyClicks(campos[i], textos[i]);
    }
}

// The macro rows queued: empresa|dsComando|dsComandoBin|idExterno|nrMacro|nrVersao|cdVeic|
// cdmonit|cdviag|CdOp, "~" for NULL. The other columns a macro row has are the same for every
// macro of the bench and checked here: waiting for the gateway, queued now, no confirmation
// asked (0, or left NULL by Autotrac's own insert), the monitoring's plate and the unit's address,
// no level, no command code; when they differ, they are appended after " / ".
QStringList fila(const BancadaComando& b) {
    // The filter on flTipoCmd keeps out the rows that jaburRepeticao() and nadaEnfileirado() put
    // into the table by hand, since they give no command type. A row reads like
    // 11679|12|12|101|12|0|201|1001|501|44: company, command text, binary text, external code 101,
    // macro 12, version 0, vehicle 201, monitoring 1001, trip 501, operator 44. Ordering by key
    // gives the order of queueing.
    QStringList lista = b.base.rowTexts(QStringLiteral(
        "SELECT cdEmpRastrea, dsComando, dsComandoBin, idExterno, nrMacro, nrVersao, cdVeic, "
        "cdmonit, cdviag, CdOp FROM CMDVEIC WHERE flTipoCmd = 2 ORDER BY cdCmdVeic"));
    // The condition here has to stay the same as in the query above, because the remaining columns
    // are matched to the rows already listed. The expected text follows the column list one to
    // one: 0 for flsituacao, "agora" for the four dates, 0 for the confirmation, then plate,
    // address and two NULLs. A new column needs its value in the same place.
    b.confereResto(lista, QStringLiteral("flTipoCmd = 2"),
                   "flsituacao, dtComando, dtEnvio, dtIncl, dtAlter, ISNULL(flConfirma, 0), "
                   "nrPlacaVeic, cdEndRastr, nrNivelOBC, cdComando",
                   QStringLiteral("0|agora|agora|agora|agora|0|KDV1A01|300100|~|~"));
    return lista;
}

// The mask "Parada" LF "Retorno" as several windows send it: the line feed becomes CR LF and the
// last line gets one too. Windows that send the mask as registered are expected with the plain LF
// instead.
const QString kLinhas = QStringLiteral("Parada\r\nRetorno\r\n");

}  // namespace

// Qt Test runs each private slot as a test, once per row that the slot of the same name ending in
// _data adds; a helper must therefore not be a slot. The tests build their own bench, adjust its
// rows, script the boxes, open a window and then compare what is left behind: boxes, Retorno,
// queued rows and notes. The bench comes first because the inserts and the scripted answers go
// through it.
class TestJanelaMacro : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The windows are opened by class name, so nothing could be
    // opened without this registration.
    void initTestCase() { registraJanelas(); }

    // One macro (number 12, mask "Parada" LF "Retorno") sent from each window without a form:
    // the texts queued, the external code, the notes as stored (the writer's, then the window's
    // own), the window closing with Retorno 1.
    void membros_data() {
        // Names and types must agree with the QFETCH lines of membros(), and the values of each
        // row must follow this column order. A plain string literal goes into a QString column.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("cdCli");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("binario");
        QTest::addColumn<int>("idExterno");
        QTest::addColumn<QStringList>("notas");
        const QString mascara = QStringLiteral("Parada\nRetorno");
        // The plainest case: the macro's number goes into the command and into the binary text,
        // and the single note repeats the command.
        QTest::newRow("standard, Ituran") << "TfrmMonitEnviaMacroPadrao" << 11679 << 0 << "12"
                                          << "12" << 101 << QStringList{"12"};
        QTest::newRow("Hps") << "TfrmMonitEnviaMacroHps" << 669018 << 0 << mascara << "12" << 101
                             << QStringList{mascara};
        // These three offer the customer's macros, not those of customer 0 (see listas_data), so
        // the macro is registered for customer 10. With 0 the picker would be empty and nothing
        // could be sent.
        for (const auto& [classe, codigo] : {std::pair{"TfrmMonitEnviaMacroSighra", 580314},
                                             std::pair{"TfrmMonitEnviaMacroPositron", 701811},
                                             std::pair{"TfrmMonitEnviaMacroLinker", 1515658}})
            QTest::newRow(classe) << classe << codigo << 10 << mascara << "12" << 101
                                  << QStringList{mascara};
        QTest::newRow("Rodosis") << "TfrmMonitEnviaMacroRodosis" << 54637 << 0 << "12 - " + kLinhas
                                 << "12" << 101 << QStringList{"12 - " + kLinhas};
        // Two notes here, in the order they are stored: first the command text, which is the
        // macro's standard message, then the window's own with the number, a bar and the lines.
        // The lines themselves travel in the binary text.
        QTest::newRow("Celtec") << "TfrmMonitEnviaMacroCeltec" << 177608 << 0 << "MSG PADRAO"
                                << kLinhas << 101 << QStringList{"MSG PADRAO", "12| " + kLinhas};
        QTest::newRow("ControlSat") << "TfrmMonitEnviaMacroControlSat" << 337 << 0 << "12"
                                    << "12" << 101 << QStringList{"12", "12"};
        QTest::newRow("GControl") << "TfrmMonitEnviaMacroGControl" << 148246 << 0 << "12" << mascara
                                  << 101 << QStringList{"12", "12"};
        QTest::newRow("Omnilink") << "TfrmMonitEnviaMacroOmnilink" << 37206 << 0 << "12" << mascara
                                  << 101 << QStringList{"12", "12"};
        // Five windows with one behaviour: the lines go into both texts, the first note holds the
        // lines and the second the number. They differ in class and company alone, and a new
        // member of the family needs just another pair here.
        for (const auto& [classe, codigo] : {std::pair{"TfrmMonitEnviaMacroSascar", 164048},
                                             std::pair{"TfrmMonitEnviaMacroCarrierWeb", 847325},
                                             std::pair{"TfrmMonitEnviaMacroChipSat", 929720},
                                             std::pair{"TfrmMonitEnviaMacroVeltec", 684461},
                                             std::pair{"TfrmMonitEnviaMacroRavex", 1093381}})
            QTest::newRow(classe) << classe << codigo << 0 << kLinhas << kLinhas << 101
                                  << QStringList{kLinhas, "12"};
        QTest::newRow("Cielo: the line break at the end trimmed")
            << "TfrmMonitEnviaMacroCielo" << 236086 << 0 << "12 - Parada\r\nRetorno"
            << "12" << 101 << QStringList{"12 - Parada\r\nRetorno"};
        // Without a drawn code the column holds 0, not NULL; fila() would show NULL as "~".
        QTest::newRow("AlfaTest: no external code")
            << "TfrmMonitEnviaMacroAlfaTest" << 246925 << 0 << kLinhas << kLinhas << 0
            << QStringList{kLinhas, "12"};
        QTest::newRow("Sitrack: no external code")
            << "TfrmMonitEnviaMacroSitrack" << 257552 << 0 << kLinhas << "12" << 0
            << QStringList{kLinhas, "12"};
    }
    void membros() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(int, cdCli);
        QFETCH(QString, comando);
        QFETCH(QString, binario);
        QFETCH(int, idExterno);
        QFETCH(QStringList, notas);
        // The bench's level "2" equals the default level of Macro. Rodosis filters its list by
        // that level, so another value here would leave its picker empty.
        BancadaComando b(empresa, QStringLiteral("2"));
        insere(b,
               {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada\nRetorno"), .cdCli = cdCli});
        bool fechou = false;
        QStringList mostradas;
        // A check that fails inside the operator returns from the lambda, not from the test. The
        // results are therefore carried out in variables, and their starting values make the
        // comparisons below fail when the operator did not get that far.
        const std::optional<int> retorno = abre(b, classe, [&](Janela& j) {
            QCOMPARE(j.cmbMacro->currentText(), QStringLiteral("12"));
            mostradas = linhas(j);
            envia(j);
            fechou = j.isClosed();
        });
        // Compared before anything else: a box nobody scripted usually explains the differences
        // that follow, and this way the failure shows its text. The next line is stricter, since a
        // successful send shows no box at all.
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList());
        QCOMPARE(mostradas, (QStringList{"Parada", "Retorno"}));
        QVERIFY(fechou);
        QCOMPARE(retorno, std::optional<int>(1));
        // The two texts are put in by one arg() call, so they are replaced together, and a percent
        // sign in the first could not be taken for the place of the second. For Hps the result is
        // 669018, the mask with its LF, 12, 101 and then the fixed part of the bench: macro 12,
        // version 0, vehicle 201, monitoring 1001, trip 501, operator 44.
        QCOMPARE(fila(b), QStringList{QStringLiteral("%1|%2|%3|%4|12|0|201|1001|501|44")
                                          .arg(empresa)
                                          .arg(comando, binario)
                                          .arg(idExterno)});
        QCOMPARE(b.notas(), notas);
    }

    // The list each window offers: whose macros, which kind, in which order; and an empty list.
    void listas_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QStringList>("oferecidas");
        // 5: another company's; 6: kind 'R'; 7: customer 10; 8: level 3 (no vehicle has it);
        // 9, 4, 3: customer 0, level 2, registered in that order; 10: an empty level.
        QTest::newRow("standard: by number") << "TfrmMonitEnviaMacroPadrao" << 11679 << "2"
                                             << QStringList{"3", "4", "7", "8", "9", "10"};
        // The same six macros in the order of their keys: 9, 4 and 3 have keys 1 to 3, then 7, 8
        // and 10 follow with keys 6 to 8.
        QTest::newRow("Sitrack: as registered") << "TfrmMonitEnviaMacroSitrack" << 257552 << "2"
                                                << QStringList{"9", "4", "3", "7", "8", "10"};
        QTest::newRow("Sighra: the customer's")
            << "TfrmMonitEnviaMacroSighra" << 580314 << "2" << QStringList{"7"};
        QTest::newRow("Positron: the customer's")
            << "TfrmMonitEnviaMacroPositron" << 701811 << "2" << QStringList{"7"};
        QTest::newRow("Linker: the customer's")
            << "TfrmMonitEnviaMacroLinker" << 1515658 << "2" << QStringList{"7"};
        QTest::newRow("Hps: every customer's") << "TfrmMonitEnviaMacroHps" << 669018 << "2"
                                               << QStringList{"3", "4", "7", "8", "9", "10"};
        // Number 7, registered for customer 10, is not in this list, while the levels make no
        // difference: 8 and 10 are offered beside the macros of level 2.
        QTest::newRow("AlfaTest: every customer's") << "TfrmMonitEnviaMacroAlfaTest" << 246925
                                                    << "2" << QStringList{"3", "4", "8", "9", "10"};
        QTest::newRow("Rodosis: the level's")
            << "TfrmMonitEnviaMacroRodosis" << 54637 << "3" << QStringList{"8"};
        // Macro 10 has an empty level too and is still not offered: an empty level of the unit
        // does not match an empty level of the macro. This is the row in which the window opens
        // without macros and the operator clicks all the same.
        QTest::newRow("Rodosis with an empty level finds none")
            << "TfrmMonitEnviaMacroRodosis" << 54637 << "" << QStringList{};
        // The bench is given level 3, yet the list holds macros of level 2 and leaves out number
        // 8. The level comes from the vehicle's registration, not from the one handed to the
        // bench, which is where ControlSat differs from Rodosis.
        QTest::newRow("ControlSat: the vehicle's level")
            << "TfrmMonitEnviaMacroControlSat" << 337 << "3" << QStringList{"3", "4", "7", "9"};
    }
    void listas() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivel);
        QFETCH(QStringList, oferecidas);
        BancadaComando b(empresa, nivel);
        // The keys rise in the order of the inserts while the numbers do not, so sorting by key
        // and sorting by number give different lists. Each later macro differs from the first
        // three in one property, such as company, kind, customer or level, so a wrong filter shows
        // up as one number too many or too few.
        insere(b, {.cd = 1, .nr = 9, .mascara = QStringLiteral("nove")});
        insere(b, {.cd = 2, .nr = 4, .mascara = QStringLiteral("quatro")});
        insere(b, {.cd = 3, .nr = 3, .mascara = QStringLiteral("três")});
        insere(b, {.cd = 4, .nr = 5, .mascara = QStringLiteral("outra"), .empresa = 38315});
        insere(b, {.cd = 5, .nr = 6, .mascara = QStringLiteral("recebida"), .tipo = "R"});
        insere(b, {.cd = 6, .nr = 7, .mascara = QStringLiteral("sete"), .cdCli = 10});
        insere(b, {.cd = 7, .nr = 8, .mascara = QStringLiteral("oito"), .nivel = "3"});
        insere(b, {.cd = 8, .nr = 10, .mascara = QStringLiteral("vazio"), .nivel = ""});
        // Scripted for every row, although it is used just when the list is empty. The count of
        // pending answers at the end then tells both ways: 0 when the click on the empty picker
        // showed the notice, 1 when no box came up.
        b.caixas.answer(MsgButton::Ok, kNenhumaMacro);
        QStringList vistas;
        QString mostrada;
        abre(b, classe, [&](Janela& j) {
            vistas = itens(j);
            mostrada = j.cmbMacro->currentText();
            if (vistas.isEmpty())
                envia(j);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(vistas, oferecidas);
        // For an empty list value(0) gives an empty string instead of reading out of range, so the
        // same line also checks that the picker shows nothing.
        QCOMPARE(mostrada, oferecidas.value(0));  // the first one is chosen
        QCOMPARE(b.caixas.pending(), oferecidas.isEmpty() ? 0 : 1);
    }

    // Autotrac and AutotracWeb list the account's macros by their standard message, not by
    // number, key or description; the first of that order is chosen.
    void autotracOrdem_data() {
        // These rows also serve autotracContaVazia(), so a column added here has to suit both
        // tests.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::newRow("Autotrac") << "TfrmMonitEnviaMacroAutotrac" << 211;
        QTest::newRow("AutotracWeb") << "TfrmMonitEnviaMacroAutotracWeb" << 696234;
    }
    void autotracOrdem() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        BancadaComando b(empresa, QString());
        // The three macros are arranged so that each possible key gives its own order: by number
        // or key Alfa, Gama, Beta; by description Alfa, Beta, Gama; by standard message (A, B, C)
        // Gama, Beta, Alfa. Keep that property when changing a value, or the test no longer tells
        // the sort keys apart.
        insere(b, {.cd = 1,
                   .nr = 1,
                   .mascara = QStringLiteral("um"),
                   .descricao = "Alfa",
                   .msgPadrao = "C"});
        insere(b, {.cd = 2,
                   .nr = 2,
                   .mascara = QStringLiteral("dois"),
                   .descricao = "Gama",
                   .msgPadrao = "A"});
        insere(b, {.cd = 3,
                   .nr = 3,
                   .mascara = QStringLiteral("três"),
                   .descricao = "Beta",
                   .msgPadrao = "B"});
        QStringList vistas;
        QString mostrada;
        abre(b, classe, [&](Janela& j) {
            vistas = itens(j);
            mostrada = j.cmbMacro->currentText();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(vistas, (QStringList{"Gama", "Beta", "Alfa"}));
        QCOMPARE(mostrada, QStringLiteral("Gama"));
    }

    // ControlSat: a vehicle with no macros opens with the send button disabled and the notice;
    // the vehicle checks each stop the window with their message (the level without one).
    void controlSat_data() {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("mensagem");  // empty: the window opens
        // Moving the macros to level 3 leaves none for the vehicle, whose level is 2. The macro
        // itself stays in the table, so the empty picker comes from the filter by level.
        QTest::newRow("no macro for the vehicle's level") << "UPDATE MacroCli SET nrNivelOBC = '3'"
                                                          << "";
        QTest::newRow("unregistered plate") << "UPDATE VEICULO SET nrPlaca = 'KDV9Z99'"
                                            << "Veículo não está cadastrado.";
        QTest::newRow("other company") << "UPDATE VEICULO SET cdEmpRastrea = 211"
                                       << "Empresa de Rastreamento diferente da ControlSat.";
        QTest::newRow("other tracker") << "UPDATE VEICULO SET cdEnderRastr = '300101'"
                                       << "Rastreador está divergente do cadastro de veículo.";
        // The mark "~" stands for a third outcome beside an empty message and a text: the window
        // does not open and no box is shown.
        QTest::newRow("no level") << "UPDATE VEICULO SET nrNivelSeg = ''"
                                  << "~";
    }
    void controlSat() {
        QFETCH(QString, ajuste);
        QFETCH(QString, mensagem);
        BancadaComando b(337, QStringLiteral("2"));
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        // The change is made before the window is opened, because the checks read the vehicle on
        // opening. The macro inserted above stays available, so in the refusing rows an empty list
        // cannot be the cause.
        b.base.exec(ajuste);
        const bool abreJanela = mensagem.isEmpty();
        if (!abreJanela && mensagem != QLatin1String("~"))
            b.caixas.answer(MsgButton::Ok, mensagem);
        // Each flag starts with the value the opening case must not end with, so an operator that
        // did not run cannot pass for a disabled button or a visible notice.
        bool exibida = false;
        bool habilitado = true;
        bool aviso = false;
        QString textoAviso;
        const std::optional<int> retorno = abre(
            b, QStringLiteral("TfrmMonitEnviaMacroControlSat"),
            [&](Janela& j) {
                exibida = true;
                habilitado = j.pbEnviaMacro->isEnabled();
                aviso = j.lbAviso->isVisible();
                textoAviso = j.lbAviso->text();
                QVERIFY(!j.mmLembrete->isHidden());  // shown before the list, whatever it holds
                foto(j, QStringLiteral("macro_controlsat_vazia"));
            },
            [](TechnologyWindow& w) { w.Lembrete = QStringLiteral("Escolta armada"); });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(exibida, abreJanela);
        // Retorno is 0 whether the window was refused or opened without sending, so this alone
        // does not tell the two apart; the flag compared just above does.
        QCOMPARE(retorno, std::optional<int>(0));
        if (abreJanela) {
            QVERIFY(!habilitado);
            QVERIFY(aviso);
            QCOMPARE(textoAviso,
                     QStringLiteral("Aviso: Não há macros disponíveis para este veículo."));
            QCOMPARE(b.caixas.texts(), QStringList());
        } else {
            QCOMPARE(b.caixas.texts(),
                     mensagem == QLatin1String("~") ? QStringList() : QStringList{mensagem});
            // In the "~" row no box was shown, and first() must not be called on an empty list,
            // hence the guard.
            if (!b.caixas.shown().isEmpty()) {
                QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Macros ControlSat"));
                QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Warning);
            }
            QCOMPARE(b.modal.ran(), QStringList());
        }
    }

    // Omnilink opens only for a vehicle with its account and a macro to offer; an empty list
    // says nothing.
    void omnilink_data() {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("mensagem");
        // Removing the macros leaves the vehicle in order, so the list alone keeps the window from
        // opening. Unlike ControlSat, which opens with a notice, Omnilink stays shut without a
        // word.
        QTest::newRow("empty list") << "DELETE FROM MacroCli"
                                    << "";
        QTest::newRow("no account") << "UPDATE VEICULO SET nrContaEmpRastr = NULL"
                                    << "O veículo está sem o Nº da Conta de Rastreamento. Não é "
                                       "possivel enviar Informações!";
    }
    void omnilink() {
        QFETCH(QString, ajuste);
        QFETCH(QString, mensagem);
        BancadaComando b(37206, QString());
        // The macro is there so that in the row without an account the missing account is the sole
        // reason for the refusal.
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        b.base.exec(ajuste);
        if (!mensagem.isEmpty())
            b.caixas.answer(MsgButton::Ok, mensagem);
        bool exibida = false;
        const std::optional<int> retorno = abre(b, QStringLiteral("TfrmMonitEnviaMacroOmnilink"),
                                                [&](Janela&) { exibida = true; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Aviso!"));
        // Neither row lets the window appear, so the operator must not have run, and Retorno stays
        // 0.
        QVERIFY(!exibida);
        QCOMPARE(retorno, std::optional<int>(0));
    }

    // The Sascar family: customer 0's macros, else the account's; neither: the message and an
    // empty window.
    void sascar_data() {
        QTest::addColumn<bool>("clienteZero");
        QTest::addColumn<bool>("daConta");
        QTest::addColumn<QStringList>("oferecidas");
        // Both kinds are registered here and just number 12 is expected: the account's macros are
        // a fallback, not an addition to those of customer 0.
        QTest::newRow("customer 0's") << true << true << QStringList{"12"};
        QTest::newRow("the account's") << false << true << QStringList{"40"};
        QTest::newRow("none") << false << false << QStringList{};
    }
    void sascar() {
        QFETCH(bool, clienteZero);
        QFETCH(bool, daConta);
        QFETCH(QStringList, oferecidas);
        // Each class gets its own bench, so rows and scripted answers do not carry over. A failed
        // comparison in the loop ends the test function, and the classes after it are then not
        // tried for that row.
        for (const auto& [classe, empresa] : {std::pair{"TfrmMonitEnviaMacroSascar", 164048},
                                              std::pair{"TfrmMonitEnviaMacroCarrierWeb", 847325},
                                              std::pair{"TfrmMonitEnviaMacroChipSat", 929720},
                                              std::pair{"TfrmMonitEnviaMacroVeltec", 684461},
                                              std::pair{"TfrmMonitEnviaMacroRavex", 1093381}}) {
            BancadaComando b(empresa, QString());
            // Registered with a NULL account, so it can be found by its customer 0 but not by the
            // account 4410 the window is given.
            if (clienteZero)
                insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada"), .conta = {}});
            if (daConta)
                insere(b, {.cd = 2, .nr = 40, .mascara = QStringLiteral("Conta"), .cdCli = 55});
            // This macro belongs neither to customer 0 nor to the window's account, and no row
            // expects it. In the row "none" it proves that the message comes from the filter and
            // not from an empty table.
            insere(b, {.cd = 3,
                       .nr = 41,
                       .mascara = QStringLiteral("Outra"),
                       .cdCli = 55,
                       .conta = QStringLiteral("999")});
            if (oferecidas.isEmpty())
                b.caixas.answer(MsgButton::Ok, kSemMacros);
            QStringList vistas;
            bool exibida = false;
            abre(
                b, QLatin1String(classe),
                [&](Janela& j) {
                    exibida = true;
                    vistas = itens(j);
                },
                [](TechnologyWindow& w) { w.ContaEmpRastr = QStringLiteral("4410"); });
            QCOMPARE(b.caixas.unexpected(), QStringList());
            QVERIFY(exibida);
            QCOMPARE(vistas, oferecidas);
            if (oferecidas.isEmpty())
                QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Aviso"));
        }
    }

    // Cielo shows the macro's description when its mask is empty, and trims its command text.
    void cielo_data() {
        // A QVariant, because the column has to carry NULL as well as an empty string; a QString
        // column could not keep the two reliably apart on the way to the database.
        QTest::addColumn<QVariant>("mascara");
        QTest::addColumn<QStringList>("mostradas");
        QTest::addColumn<QString>("dsComando");
        // The command is the number, " - " and the mask, trimmed at the end. With no mask "12 - "
        // becomes "12 -", so the description is shown to the operator but does not enter the
        // command. With the mask of two lines just the last CR LF is lost; the one between the
        // lines stays.
        QTest::newRow("no mask: the description")
            << QVariant() << QStringList{"Aguarde contato"} << "12 -";
        QTest::newRow("empty mask: the description")
            << QVariant(QStringLiteral("")) << QStringList{"Aguarde contato"} << "12 -";
        QTest::newRow("a mask: its lines")
            << QVariant(kLinhas) << QStringList{"Parada", "Retorno"} << "12 - Parada\r\nRetorno";
    }
    void cielo() {
        QFETCH(QVariant, mascara);
        QFETCH(QStringList, mostradas);
        QFETCH(QString, dsComando);
        BancadaComando b(236086, QString());
        insere(b, {.cd = 1, .nr = 12, .mascara = QString(), .descricao = "Aguarde contato"});
        // The mask is set by a separate statement, since Macro holds it as a QString. There is no
        // WHERE clause: the bench has this one macro.
        b.base.exec(QStringLiteral("UPDATE MacroCli SET dsMascara = :M"),
                    db::Params{{QStringLiteral("M"), mascara}});
        // Checks the set-up itself: NULL must have arrived as NULL and the empty string as an
        // empty string. Otherwise two of the rows would test the same state without anyone
        // noticing.
        QCOMPARE(b.base
                     .value(QStringLiteral("SELECT COUNT(*) FROM MacroCli WHERE dsMascara IS "
                                           "NULL"))
                     .toInt(),
                 mascara.isNull() ? 1 : 0);
        QStringList vistas;
        abre(b, QStringLiteral("TfrmMonitEnviaMacroCielo"), [&](Janela& j) {
            vistas = linhas(j);
            envia(j);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(vistas, mostradas);
        QCOMPARE(fila(b), QStringList{"236086|" + dsComando + "|12|101|12|0|201|1001|501|44"});
    }

    // Jabur refuses the macro it queued within the last 5 minutes for the monitoring.
    void jaburRepeticao_data() {
        QTest::addColumn<int>("minutos");
        QTest::addColumn<bool>("recusada");
        // The three rows surround the limit: 3 and 5 minutes are refused, 6 is accepted, so the
        // fifth minute still counts as recent.
        QTest::newRow("3 minutes ago") << 3 << true;
        QTest::newRow("5 minutes ago") << 5 << true;
        QTest::newRow("6 minutes ago") << 6 << false;
    }
    void jaburRepeticao() {
        QFETCH(int, minutos);
        QFETCH(bool, recusada);
        BancadaComando b(17803, QString());
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parar agora")});
        // An earlier command for the bench's vehicle and monitoring, dated back by a negative
        // number of minutes. It names no command type, so fila() does not list it, and the queue
        // compared below holds just what the window sent.
        b.base.exec(QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, nrMacro, dtComando) "
                                   "VALUES (201, 1001, '12', DATEADD(MINUTE, :M, GETDATE()))"),
                    db::Params{{QStringLiteral("M"), -minutos}});
        const QString recusa = QStringLiteral(
            "Está macro foi enviada há menos de 5 minutos e não poderá ser enviada novamente "
            "neste momento.");
        if (recusada)
            b.caixas.answer(MsgButton::Ok, recusa);
        bool fechou = true;
        const std::optional<int> retorno = abre(
            b, QStringLiteral("TfrmMonitEnviaMacroJabur"),
            [&](Janela& j) {
                envia(j);
                fechou = j.isClosed();
            },
            [](TechnologyWindow& w) { w.ContaEmpRastr = QStringLiteral("4410"); });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // A refusal keeps the window open with Retorno 0, while an accepted macro closes it with
        // 1, so the operator can pick another macro after the message.
        QCOMPARE(fechou, !recusada);
        QCOMPARE(retorno, std::optional<int>(recusada ? 0 : 1));
        if (recusada) {
            QCOMPARE(b.caixas.shown().first().icon, MsgIcon::None);
            QCOMPARE(b.caixas.shown().first().caption, QString());
            QCOMPARE(fila(b), QStringList());
        } else {
            QCOMPARE(fila(b), QStringList{"17803|12 - Parar agora|12|101|12|0|201|1001|501|44"});
        }
    }

    // Jabur's list: the account's macros; a unit of a known level without an account takes the
    // macros registered without one; none: the message and an empty window. A blank account
    // equals an empty one (trailing blanks do not count), so a macro of an empty account is the
    // account's own.
    void jaburLista_data() {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<bool>("contaVazia");  // a macro registered with an empty account
        QTest::addColumn<QStringList>("oferecidas");
        // Macros 12, 20 and 21 exist in this row, with the account 4410, an empty one and NULL.
        // Only 12 is offered: level 3 does not bring in the others while the window has an account
        // that matches.
        QTest::newRow("the account's") << "4410"
                                       << "3" << true << QStringList{"12"};
        QTest::newRow("no account, level 3") << " "
                                             << "3" << false << QStringList{"21"};
        QTest::newRow("no account, level 0") << " "
                                             << "0" << false << QStringList{};
        QTest::newRow("no account, level no number") << " "
                                                     << "L" << false << QStringList{};
        // Level 0 would not allow the fallback to macros without an account, yet 20 is offered
        // because the blank account matches its empty one directly. Number 21, whose account is
        // NULL, is not matched.
        QTest::newRow("no account, a macro of an empty account")
            << " "
            << "0" << true << QStringList{"20"};
        // The fallback needs a missing account, not just an unsuccessful search: account 77 finds
        // nothing and level 3 does not help.
        QTest::newRow("another account") << "77"
                                         << "3" << true << QStringList{};
    }
    void jaburLista() {
        QFETCH(QString, conta);
        QFETCH(QString, nivel);
        QFETCH(bool, contaVazia);
        QFETCH(QStringList, oferecidas);
        BancadaComando b(17803, nivel);
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Conta")});
        if (contaVazia)
            insere(b, {.cd = 2, .nr = 20, .mascara = QStringLiteral("Vazia"), .conta = ""});
        insere(b, {.cd = 3, .nr = 21, .mascara = QStringLiteral("Nula"), .conta = {}});
        if (oferecidas.isEmpty())
            b.caixas.answer(MsgButton::Ok, kSemMacros);
        QStringList vistas;
        abre(
            b, QStringLiteral("TfrmMonitEnviaMacroJabur"), [&](Janela& j) { vistas = itens(j); },
            [&](TechnologyWindow& w) { w.ContaEmpRastr = conta; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(vistas, oferecidas);
    }

    // Through the forms: what the operator types reaches the queue in each window's texts, with
    // the window's own row (Autotrac's pair) or the macro writer (Jabur).
    void formularios_data() {
        // The column linha is a whole row as fila() writes it, so it covers command, binary text,
        // version and trip at once. Autotrac's pair queues version 3, the macro's own, where
        // Jabur's row has 0.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("digitados");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<int>("cdViag");  // the trip the window was opened for
        const QString autotrac = QStringLiteral("TfrmMonitEnviaMacroAutotrac");
        const QString web = QStringLiteral("TfrmMonitEnviaMacroAutotracWeb");
        const QString jabur = QStringLiteral("TfrmMonitEnviaMacroJabur");
        const QStringList nota{QStringLiteral("Parada e retorno")};
        // The command is the macro's description and the binary text carries the typed values,
        // each after an underscore: "1230" and "pneu" give _1230_pneu. The colon shown in the time
        // field and the blanks that pad the free text are not sent.
        QTest::newRow("Autotrac: time and free text")
            << autotrac << 211 << "Hora:_01100 h\\Motivo:_00008" << QStringList{"1230", "pneu"}
            << "211|Parada e retorno|_1230_pneu|101|12|3|201|1001|501|44" << nota << 501;
        // A trip of 0 is queued as NULL, shown as "~", not as the number 0.
        QTest::newRow("Autotrac: no trip")
            << autotrac << 211 << "Hora:_01100 h" << QStringList{"1230"}
            << "211|Parada e retorno|_1230|101|12|3|201|1001|~|44" << nota << 0;
        // A mask without fields leaves the binary text NULL, not empty. preenche() is still
        // called, and its count check confirms that no field was created.
        QTest::newRow("Autotrac: labels only")
            << autotrac << 211 << "Aguarde\\contato" << QStringList{}
            << "211|Parada e retorno|~|101|12|3|201|1001|501|44" << nota << 501;
        // The two texts change places compared with Autotrac: here the filled-in form is the
        // command, and the description goes into the binary text. The blanks are part of the
        // expected value, two of them before the "h".
        QTest::newRow("AutotracWeb: time and free text")
            << web << 696234 << "Hora:_01100 h\\Motivo:_00008" << QStringList{"1230", "pneu"}
            << "696234| Hora: 1230  h Motivo: pneu|Parada e retorno|101|12|3|201|1001|501|44"
            << nota << 501;
        QTest::newRow("AutotracWeb: empty mask")
            << web << 696234 << "" << QStringList{} << "696234||~|101|12|3|201|1001|501|44" << nota
            << 501;
        // The binary text contains bars itself: it is "12|Campinas|0930|", so this line has more
        // bars than columns. The command shows the time with its colon, 09:30, while the binary
        // text has the digits as typed, and the text after the last field follows it without a
        // blank.
        QTest::newRow("Jabur: two fields and text after the last")
            << jabur << 17803 << "Cidade\\10\\1\\Hora\\4\\3\\Fim" << QStringList{"Campinas", "0930"}
            << "17803|12 - Cidade Campinas Hora 09:30Fim|12|Campinas|0930||101|12|0|201|1001|501|44"
            << QStringList{"12 - Cidade Campinas Hora 09:30Fim"} << 501;
    }
    void formularios() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, mascara);
        QFETCH(QStringList, digitados);
        QFETCH(QString, linha);
        QFETCH(QStringList, notas);
        QFETCH(int, cdViag);
        BancadaComando b(empresa, QString());
        insere(b, {.cd = 1, .nr = 12, .mascara = mascara});
        // A second macro that must not be chosen: "ZETA" sorts after "MSG PADRAO" and 13 after 12.
        // Its mask, description and number all differ from the first, so a wrong choice would show
        // in the picker and in the queued row.
        insere(b, {.cd = 2,
                   .nr = 13,
                   .mascara = QStringLiteral("Outra_00004"),
                   .descricao = "Zeta",
                   .msgPadrao = "ZETA"});
        bool fechou = false;
        const std::optional<int> retorno = abre(
            b, classe,
            [&](Janela& j) {
                QVERIFY(j.lbMsg == nullptr);
                // Jabur's picker shows the macro's number, while Autotrac's pair shows its
                // description.
                QCOMPARE(j.cmbMacro->currentText(),
                         classe == QLatin1String("TfrmMonitEnviaMacroJabur")
                             ? QStringLiteral("12")
                             : QStringLiteral("Parada e retorno"));
                preenche(j, digitados);
                foto(j, j.objectName());
                envia(j);
                fechou = j.isClosed();
            },
            [cdViag](TechnologyWindow& w) {
                // The context is filled in before the operator gets the window: Jabur lists its
                // macros by this account, and the trip ends up in the queued row.
                w.ContaEmpRastr = QStringLiteral("4410");
                w.CdViag = cdViag;
            });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QVERIFY(fechou);
        QCOMPARE(retorno, std::optional<int>(1));
        QCOMPARE(fila(b), QStringList{linha});
        QCOMPARE(b.notas(), notas);
    }

    // The form is drawn by lines and characters of its fixed-pitch font; choosing another macro
    // rebuilds it, and what was typed is gone.
    void formularioNaTela() {
        BancadaComando b(211, QString());
        insere(b, {.cd = 1,
                   .nr = 12,
                   .mascara = QStringLiteral("Hora:_01100 h\\Motivo:_00008"),
                   .descricao = "Alfa",
                   .msgPadrao = "A"});
        insere(b, {.cd = 2,
                   .nr = 13,
                   .mascara = QStringLiteral("Km:_00005"),
                   .descricao = "Beta",
                   .msgPadrao = "B"});
        abre(b, QStringLiteral("TfrmMonitEnviaMacroAutotrac"), [&](Janela& j) {
            // Five controls for the first mask: "Hora:", its field, the text after it, "Motivo:"
            // and its field; the backslash starts the second line. The list belongs to this form.
            // After another macro is chosen the test asks for the controls again and does not use
            // these pointers.
            const QList<QWidget*> controles = j.formulario->controles();
            QCOMPARE(controles.size(), 5);
            const int linha = j.formulario->alturaLinha();
            QCOMPARE(linha, QFontInfo(FonteFormulario()).pixelSize() + 4);
            // The font has a fixed pitch, so the width of one digit serves as the unit for all
            // positions. "Hora:" has five characters and takes 5 * c; the field begins there and
            // is five characters wide, enough for 12:30; the text after it starts at 10 * c plus 2
            // pixels.
            const int c = QFontMetrics(FonteFormulario()).horizontalAdvance(QLatin1Char('0'));
            QCOMPARE(controles[0]->geometry(), QRect(0, 0, 5 * c, linha));
            QCOMPARE(controles[1]->geometry(), QRect(5 * c, 0, 5 * c, linha));
            QCOMPARE(controles[2]->pos(), QPoint(10 * c + 2, 0));
            QCOMPARE(controles[3]->pos(), QPoint(0, linha));
            QVERIFY(controles[0]->font().fixedPitch());
            QCOMPARE(controles[0]->font().pointSize(), 8);
            QCOMPARE(static_cast<QLabel*>(controles[0])->text(), QStringLiteral("Hora:"));
            preenche(j, {QStringLiteral("1230"), QStringLiteral("pneu")});
            // What the field shows and what digitados() returns differ: the display has the colon,
            // the typed value is "1230", and the free text comes back padded with blanks to its
            // eight characters.
            QCOMPARE(j.formulario->campos()[0]->displayText(), QStringLiteral("12:30"));
            j.cmbMacro->showPopup();  // closing the drop-down leaves Autotrac's form alone
            j.cmbMacro->hidePopup();
            QCOMPARE(j.formulario->digitados(),
                     (QStringList{QStringLiteral("1230"), QStringLiteral("pneu    ")}));

            // Typing "B" chooses the other macro.
            QTest::keyClick(j.cmbMacro, Qt::Key_Backspace);
            // The new form has a label and one field, and the field returns five blanks: nothing
            // typed for the first macro is carried over.
            QTest::keyClicks(j.cmbMacro, QStringLiteral("B"));
            QCOMPARE(j.cmbMacro->currentText(), QStringLiteral("Beta"));
            QCOMPARE(j.formulario->controles().size(), 2);
            QCOMPARE(j.formulario->digitados(), QStringList{QStringLiteral("     ")});
            QTest::keyClick(j.cmbMacro, Qt::Key_Return);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
    }

    // Jabur rebuilds its form also when the picker's drop-down closes: what was typed is gone.
    void jaburRefazAoFecharLista() {
        BancadaComando b(17803, QString());
        // The mask makes one field of five characters, so "123" is read back with two blanks, and
        // the rebuilt form gives five.
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Km\\5\\0\\")});
        QStringList antes;
        QStringList depois;
        abre(
            b, QStringLiteral("TfrmMonitEnviaMacroJabur"),
            [&](Janela& j) {
                preenche(j, {QStringLiteral("123")});
                antes = j.formulario->digitados();
                // Opening and closing the drop-down without choosing anything is enough to rebuild
                // the form. The same two calls in formularioNaTela() leave the typed text of
                // Autotrac in place, so the two windows must not share this step.
                j.cmbMacro->showPopup();
                j.cmbMacro->hidePopup();
                depois = j.formulario->digitados();
                QTest::keyClick(&j, Qt::Key_Escape);
            },
            [](TechnologyWindow& w) { w.ContaEmpRastr = QStringLiteral("4410"); });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(antes, QStringList{QStringLiteral("123  ")});
        QCOMPARE(depois, QStringList{QStringLiteral("     ")});
    }

    // Autotrac's pair checks the vehicle first; each failed check shows its message and the
    // window does not open.
    void autotracVeiculo_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("mensagem");
        for (const auto& [classe, empresa] :
             {std::pair{"TfrmMonitEnviaMacroAutotrac", 211},
              std::pair{"TfrmMonitEnviaMacroAutotracWeb", 696234}}) {
            // The first 19 characters, "TfrmMonitEnviaMacro", are common to both names, so the
            // rows are called "Autotrac, ..." and "AutotracWeb, ...".
            const QString nome = QString::fromLatin1(classe).mid(19);
            QTest::addRow("%s, no vehicle", qPrintable(nome))
                << classe << empresa << "DELETE FROM VEICULO"
                << "Veículo não esta cadastrado";
            QTest::addRow("%s, other company", qPrintable(nome))
                << classe << empresa << "UPDATE VEICULO SET cdEmpRastrea = 337"
                << "Empresa de Rastreamento diferente da Autotrac";
            QTest::addRow("%s, no account", qPrintable(nome))
                << classe << empresa << "UPDATE VEICULO SET nrContaEmpRastr = NULL"
                << "Conta não esta presente no cadastro de veículo";
            QTest::addRow("%s, other tracker", qPrintable(nome))
                << classe << empresa << "UPDATE VEICULO SET cdEnderRastr = '300101'"
                << "Rastreador esta divergente do cadastro de veículo";
        }
    }
    void autotracVeiculo() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, ajuste);
        QFETCH(QString, mensagem);
        // No macro is registered, and still the one box is about the vehicle: the checks come
        // before the list. Each row changes one property of the vehicle, so just one of the checks
        // can fail.
        BancadaComando b(empresa, QString());
        b.base.exec(ajuste);
        b.caixas.answer(MsgButton::Ok, mensagem);
        bool exibida = false;
        const std::optional<int> retorno = abre(b, classe, [&](Janela&) { exibida = true; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList{mensagem});
        QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Macros Autotrac"));
        QVERIFY(!exibida);
        QCOMPARE(retorno, std::optional<int>(0));
    }

    // The account check asks only for a value: an empty account opens the window.
    void autotracContaVazia_data() { autotracOrdem_data(); }
    void autotracContaVazia() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        BancadaComando b(empresa, QString());
        // An empty string instead of the NULL of the row "no account" above. The bench has no
        // macros either, so the test also shows that these windows open with an empty list and say
        // nothing about it.
        b.base.exec(QStringLiteral("UPDATE VEICULO SET nrContaEmpRastr = ''"));
        bool exibida = false;
        abre(b, classe, [&](Janela&) { exibida = true; });
        QCOMPARE(b.caixas.texts(), QStringList());
        QVERIFY(exibida);
    }

    // Nothing queued: our warning, no note of the window, Retorno 0 and the window open. An
    // AutotracWeb insert that fails shows its error instead.
    void nadaEnfileirado_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("causa");
        QTest::newRow("no active monitoring")
            << "TfrmMonitEnviaMacroGControl" << 148246 << "UPDATE MONITORACAO SET flSituacao = 3";
        // The unique index makes the insert fail in the database itself: the row with external
        // code 101 put in by the test takes the code that the window is going to use.
        QTest::newRow("the writer's insert failed") << "TfrmMonitEnviaMacroControlSat" << 337
                                                    << "CREATE UNIQUE INDEX IX_T ON CMDVEIC "
                                                       "(idExterno)";
        QTest::newRow("Autotrac's own insert failed") << "TfrmMonitEnviaMacroAutotrac" << 211
                                                      << "CREATE UNIQUE INDEX IX_T ON CMDVEIC "
                                                         "(idExterno)";
        QTest::newRow("AutotracWeb's own insert failed")
            << "TfrmMonitEnviaMacroAutotracWeb" << 696234
            << "CREATE UNIQUE INDEX IX_T ON CMDVEIC (idExterno)";
    }
    void nadaEnfileirado() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, causa);
        BancadaComando b(empresa, QStringLiteral("2"));
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        b.base.exec(causa);
        // Must come after the index and before the window opens. 101 is the code the bench hands
        // out first, as the rows of the other tests show. In the row without an active monitoring
        // the code is not what stops the macro.
        b.base.exec(QStringLiteral("INSERT INTO CMDVEIC (idExterno) VALUES (101)"));
        // AutotracWeb shows the error of its insert, whose text the test does not fix. Its box is
        // therefore answered by default and judged by its icon, while the other windows must show
        // exactly our warning.
        const bool web = classe.endsWith(QLatin1String("Web"));
        if (!web)
            b.caixas.answer(MsgButton::Ok, kNaoEnviada);
        else
            b.caixas.answerAllWithDefault(true);
        bool fechou = true;
        const std::optional<int> retorno = abre(b, classe, [&](Janela& j) {
            envia(j);
            fechou = j.isClosed();
        });
        QCOMPARE(b.caixas.shown().size(), 1);
        if (web) {
            QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Error);
        } else {
            QCOMPARE(b.caixas.unexpected(), QStringList());
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Atenção!"));
            QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Warning);
        }
        QVERIFY(!fechou);
        QCOMPARE(retorno, std::optional<int>(0));
        // The row inserted by the test is still in the table but has no command type, so an empty
        // list here means that the window queued nothing.
        QCOMPARE(fila(b), QStringList());
        QCOMPARE(b.notas(), QStringList());
    }

    // A failed draw of the external code stops every window that draws one, the Sascar family
    // and Cielo included; AlfaTest and Sitrack draw none.
    void codigoExterno_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("enviada");
        QTest::newRow("standard") << "TfrmMonitEnviaMacroPadrao" << 48780 << false;
        QTest::newRow("Sascar") << "TfrmMonitEnviaMacroSascar" << 164048 << false;
        QTest::newRow("Cielo") << "TfrmMonitEnviaMacroCielo" << 236086 << false;
        QTest::newRow("Jabur") << "TfrmMonitEnviaMacroJabur" << 17803 << false;
        QTest::newRow("Autotrac") << "TfrmMonitEnviaMacroAutotrac" << 211 << false;
        QTest::newRow("AlfaTest") << "TfrmMonitEnviaMacroAlfaTest" << 246925 << true;
        QTest::newRow("Sitrack") << "TfrmMonitEnviaMacroSitrack" << 257552 << true;
    }
    void codigoExterno() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(bool, enviada);
        BancadaComando b(empresa, QString());
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        // Makes the draw of the external code give -1, which the windows treat as a failure. The
        // object needs its name: as a temporary it would be gone before the window is opened.
        const test::ScriptedKeys falha(-1);
        if (!enviada)
            b.caixas.answer(MsgButton::Ok, kSemCodigo);
        bool fechou = true;
        bool habilitado = false;
        const std::optional<int> retorno = abre(
            b, classe,
            [&](Janela& j) {
                envia(j);
                fechou = j.isClosed();
                habilitado = j.pbEnviaMacro->isEnabled();
            },
            [](TechnologyWindow& w) { w.ContaEmpRastr = QStringLiteral("4410"); });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(fechou, enviada);
        // The button must be usable again after a failed draw, so that the operator can try once
        // more as the message asks.
        QVERIFY(habilitado);
        QCOMPARE(retorno, std::optional<int>(enviada ? 1 : 0));
        // AlfaTest and Sitrack queue their row although the draw would fail, which proves that
        // they do not ask for a code; their rows in membros_data() carry 0.
        QCOMPARE(fila(b).size(), enviada ? 1 : 0);
        if (!enviada) {
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Atenção!"));
            QCOMPARE(b.notas(), QStringList());
        }
    }

    // A picker emptied with Delete: nothing chosen, nothing sent, the window stays open.
    void nenhumaEscolhida() {
        BancadaComando b(11679, QString());
        insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        b.caixas.answer(MsgButton::Ok, kNenhumaMacro);
        bool fechou = true;
        // Starts with a text no macro has, because an empty list is the expected result and would
        // otherwise also be found if the operator had not run.
        QStringList mostradas{QStringLiteral("?")};
        abre(b, QStringLiteral("TfrmMonitEnviaMacroPadrao"), [&](Janela& j) {
            // Delete empties the picker, and the lines of the macro shown before have to go with
            // it. The click that follows finds nothing chosen and shows the scripted notice.
            QTest::keyClick(j.cmbMacro, Qt::Key_Delete);
            mostradas = linhas(j);
            envia(j);
            fechou = j.isClosed();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(mostradas, QStringList());
        QVERIFY(!fechou);
        QCOMPARE(fila(b), QStringList());
    }

    // When the reminder shows: after a list with macros; before the list (ControlSat) or in
    // every case (Autotrac) also with an empty list.
    void lembrete_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("comMacros");
        QTest::addColumn<bool>("mostrado");
        QTest::newRow("standard, macros") << "TfrmMonitEnviaMacroPadrao" << 11679 << true << true;
        QTest::newRow("standard, none") << "TfrmMonitEnviaMacroPadrao" << 11679 << false << false;
        // Autotrac shows the reminder without any macro, whereas the standard window and Sascar
        // leave it hidden in that case.
        QTest::newRow("Autotrac, none") << "TfrmMonitEnviaMacroAutotrac" << 211 << false << true;
        QTest::newRow("Sascar, none") << "TfrmMonitEnviaMacroSascar" << 164048 << false << false;
    }
    void lembrete() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(bool, comMacros);
        QFETCH(bool, mostrado);
        BancadaComando b(empresa, QString());
        if (comMacros)
            insere(b, {.cd = 1, .nr = 12, .mascara = QStringLiteral("Parada")});
        // Which boxes an empty list brings up depends on the window, and this test is not about
        // them, so they are answered by default and not compared.
        b.caixas.answerAllWithDefault(true);
        // Starts as the opposite of what is expected, so the comparison fails if the operator does
        // not run.
        bool visivel = !mostrado;
        QString texto;
        abre(
            b, classe,
            [&](Janela& j) {
                visivel = !j.mmLembrete->isHidden();
                texto = j.mmLembrete->toPlainText();
                // The reminder must push the content down and not cover it. Windows with a line
                // list are checked by lbMsg; those with fill-in fields have none, so their scroll
                // area sb is used.
                if (visivel)
                    QVERIFY(j.lbMsg ? j.lbMsg->y() > j.mmLembrete->geometry().bottom()
                                    : j.sb->y() > j.mmLembrete->geometry().bottom());
            },
            [](TechnologyWindow& w) { w.Lembrete = QStringLiteral("Escolta armada"); });
        QCOMPARE(visivel, mostrado);
        if (mostrado)
            QCOMPARE(texto, QStringLiteral("Escolta armada"));
    }

    // GeoControl's window removes the macro list file of the program's folder when it closes.
    void gcontrolApagaListaAoFechar() {
        BancadaComando b(148246, QString());
        const QString arquivo =
            AppIdentity::instance().programFile(QStringLiteral("ListaMacros.xml"));
        // Opening for writing creates the file, or empties one that is already there, and closing
        // the window then removes it. The test needs write access to the program's folder.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        bool existia = false;
        abre(b, QStringLiteral("TfrmMonitEnviaMacroGControl"), [&](Janela& j) {
            // Records that the file is still there while the window is open. Without this, a file
            // removed on opening would pass for one removed on closing.
            existia = QFile::exists(arquivo);
            QTest::keyClick(&j, Qt::Key_Escape);
        });
        QVERIFY(existia);
        QVERIFY(!QFile::exists(arquivo));
    }

    // Every window is registered under its class name and opened by the protocol: fixed size,
    // the status bar hidden, the vehicle's edits grey and out of the tab order, the captions.
    void janelas_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QSize>("tamanho");
        const QString titulo = QStringLiteral("Envia Macros");
        const QString cabecalho = QStringLiteral("Envia Macro para o Veículo");
        // The five rows cover both kinds of window, with line list and with form, and the three
        // sizes that occur in them. The remaining classes are checked just for their registration.
        QTest::newRow("standard") << "TfrmMonitEnviaMacroPadrao" << 11679 << titulo << cabecalho
                                  << QSize(645, 403);
        QTest::newRow("Celtec") << "TfrmMonitEnviaMacroCeltec" << 177608 << "Envia Macros Celtec"
                                << cabecalho << QSize(645, 403);
        QTest::newRow("Autotrac") << "TfrmMonitEnviaMacroAutotrac" << 211
                                  << "Envia Macro - Autotrac" << cabecalho + " - Autotrac"
                                  << QSize(645, 372);
        QTest::newRow("AutotracWeb")
            << "TfrmMonitEnviaMacroAutotracWeb" << 696234 << "Envia Macro - AutotracWeb"
            << cabecalho + " - AutotracWeb" << QSize(737, 372);
        QTest::newRow("Jabur") << "TfrmMonitEnviaMacroJabur" << 17803 << titulo << cabecalho
                               << QSize(645, 403);
    }
    void janelas() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, titulo);
        QFETCH(QString, cabecalho);
        QFETCH(QSize, tamanho);
        // Opening depends on the names being found in the registry, so a new window class belongs
        // in this list too. The second argument of QVERIFY2 prints the name that is missing.
        for (const char* c : {"TfrmMonitEnviaMacroPadrao",   "TfrmMonitEnviaMacroHps",
                              "TfrmMonitEnviaMacroSighra",   "TfrmMonitEnviaMacroPositron",
                              "TfrmMonitEnviaMacroLinker",   "TfrmMonitEnviaMacroRodosis",
                              "TfrmMonitEnviaMacroCeltec",   "TfrmMonitEnviaMacroControlSat",
                              "TfrmMonitEnviaMacroGControl", "TfrmMonitEnviaMacroOmnilink",
                              "TfrmMonitEnviaMacroSascar",   "TfrmMonitEnviaMacroCarrierWeb",
                              "TfrmMonitEnviaMacroChipSat",  "TfrmMonitEnviaMacroVeltec",
                              "TfrmMonitEnviaMacroRavex",    "TfrmMonitEnviaMacroCielo",
                              "TfrmMonitEnviaMacroAlfaTest", "TfrmMonitEnviaMacroSitrack",
                              "TfrmMonitEnviaMacroAutotrac", "TfrmMonitEnviaMacroAutotracWeb",
                              "TfrmMonitEnviaMacroJabur"})
            QVERIFY2(forms::WindowRegistry::isRegistered(QLatin1String(c)), c);

        BancadaComando b(empresa, QString());
        // One mask for both kinds of window: a line list shows it as text, and a form turns its
        // end into a field. The macro keeps the list from being empty, which would bring up a box
        // in Jabur.
        insere(b, {.cd = 1,
                   .nr = 12,
                   .mascara = QStringLiteral("Parada\\Hora:_01100"),
                   .descricao = "Parada"});
        // Set first thing in the operator. It proves that the window opened; the comparisons after
        // it report their own failures.
        bool verificada = false;
        abre(
            b, classe,
            [&](Janela& j) {
                verificada = true;
                QCOMPARE(j.windowTitle(), titulo);
                QCOMPARE(j.Label3->text(), cabecalho);
                QCOMPARE(j.size(), tamanho);
                // Equal minimum and maximum sizes are what keep the operator from resizing the
                // window.
                QCOMPARE(j.minimumSize(), j.maximumSize());
                QVERIFY(j.sbar->isHidden());
                QVERIFY(!(j.windowFlags() & Qt::WindowCloseButtonHint));
                QCOMPARE(j.dfPlaca->text(), QStringLiteral("KDV1A01"));
                QCOMPARE(j.dfEndRast->text(), QStringLiteral("300100"));
                QVERIFY(j.dfPlaca->isReadOnly());
                QCOMPARE(j.dfEndRast->focusPolicy(), Qt::NoFocus);
                QCOMPARE(j.pbEnviaMacro->text(), QStringLiteral("Envia &Macro"));
                QCOMPARE(j.pbEnviaMacro->toolTip(), QStringLiteral("Envia Macro"));
                QCOMPARE(j.pbRetorna->text(), QStringLiteral("&Retornar"));
                QCOMPARE(j.Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
                QVERIFY(j.Label3->font().bold());
                // The window has no close button in its frame, so Escape has to close it, and
                // without a question: any box would be counted as unexpected below.
                QTest::keyClick(&j, Qt::Key_Escape);
                QVERIFY(j.isClosed());
            },
            [](TechnologyWindow& w) { w.ContaEmpRastr = QStringLiteral("4410"); });
        QVERIFY(verificada);
        QCOMPARE(b.caixas.unexpected(), QStringList());
    }
};

QTEST_MAIN(TestJanelaMacro)
#include "tst_janelamacro.moc"
