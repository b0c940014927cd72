// The free-text message windows, driven through their keys and buttons offscreen with scripted
// boxes, on the embedded database.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/forms/WindowRegistry.h"
#include "tech/forms/JanelasEscolha.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaMsg.h"
#include "tech/forms/UMonitPadrao.h"
#include "tech/forms/UspGerMonit.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::foto;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using Janela = TfrmMonitEnviaMsg;

namespace {

// The naoEnfileirada test scripts its Ok answer under this exact text and compares the last box
// with it, so accents, blanks and the full stops must stay equal to what the window shows.
const QString kNaoEnviada = QStringLiteral(
    "A mensagem não foi enviada. Verifique se o veículo possui monitoração ativa e tente "
    "novamente.");
// The two sentences are parted by a lone carriage return, not a line feed. The text is compared
// character for character in semCodigoExterno, so turning it into "\n" would leave the scripted
// answer unmatched.
const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código de controle externo.\rMensagem não foi enviada. Por favor, "
    "tente enviar novamente.");

// The 22 windows of their own, by class and technology code.
const QList<std::pair<QString, int>> kProprias = {
    {"TfrmMonitEnviaMsgAlfaTest", 246925},    {"TfrmMonitEnviaMsgAutoSat", 38315},
    {"TfrmMonitEnviaMsgAutotracWeb", 696234}, {"TfrmMonitEnviaMsgCarrierWeb", 847325},
    {"TfrmMonitEnviaMsgCeltec", 177608},      {"TfrmMonitEnviaMsgChipSat", 929720},
    {"TfrmMonitEnviaMsgCielo", 236086},       {"TfrmMonitEnviaMsgControlSat", 337},
    {"TfrmMonitEnviaMsgControlloc", 75657},   {"TfrmMonitEnviaMsgGControl", 148246},
    {"TfrmMonitEnviaMsgHps", 669018},         {"TfrmMonitEnviaMsgIriSat", 113815},
    {"TfrmMonitEnviaMsgIturan", 11679},       {"TfrmMonitEnviaMsgLinker", 1515658},
    {"TfrmMonitEnviaMsgOmnilink", 37206},     {"TfrmMonitEnviaMsgPositron", 701811},
    {"TfrmMonitEnviaMsgRavex", 1093381},      {"TfrmMonitEnviaMsgRodosis", 54637},
    {"TfrmMonitEnviaMsgSascar", 164048},      {"TfrmMonitEnviaMsgSighra", 580314},
    {"TfrmMonitEnviaMsgSitrack", 257552},     {"TfrmMonitEnviaMsgVeltec", 684461},
};

// The opening checks of the windows of their own: the caption of their messages, the name the
// company message gives, and whether the account and the tracker are checked. (AutotracWeb,
// Omnilink's account and Cielo's caption have rows of their own; ControlSat checks nothing.)
struct Checagens {
    // The rows are filled by position and taken apart again by structured bindings in the same
    // order (classe, titulo, nome, conta, rastreador), so moving a field here silently changes its
    // meaning in both loops that read the list.
    QString classe, titulo, nome;
    // Each flag feeds two tests: true makes a refusal row in checagens_data, false makes a row in
    // semChecagem_data that expects the window to open in spite of the same change.
    bool conta, rastreador;
};
// titulo and nome are separate because they need not agree: the GControl window says GeoControl in
// both, while Controlloc has the caption "Mensagens ControlLoc" but names the company
// "ControlLocAutoSat" in its message.
const QList<Checagens> kChecagens = {
    {"TfrmMonitEnviaMsgAlfaTest", "Mensagens Alfatest", "AlfaTest", false, true},
    {"TfrmMonitEnviaMsgAutoSat", "Mensagens AutoSat", "AutoSat", false, false},
    {"TfrmMonitEnviaMsgCarrierWeb", "Mensagens CarrierWeb", "CarrierWeb", false, true},
    {"TfrmMonitEnviaMsgCeltec", "Mensagens Celtec", "Celtec", true, true},
    {"TfrmMonitEnviaMsgChipSat", "Mensagens ChipSat", "ChipSat", true, true},
    {"TfrmMonitEnviaMsgControlloc", "Mensagens ControlLoc", "ControlLocAutoSat", false, true},
    {"TfrmMonitEnviaMsgGControl", "Mensagens GeoControl", "GeoControl", true, true},
    {"TfrmMonitEnviaMsgHps", "Mensagens Hps", "Hps", false, true},
    {"TfrmMonitEnviaMsgIriSat", "Mensagens IriSat", "IriSat", false, true},
    {"TfrmMonitEnviaMsgIturan", "Mensagens Ituran", "Ituran", true, true},
    {"TfrmMonitEnviaMsgLinker", "Mensagens Linker", "Linker", false, true},
    {"TfrmMonitEnviaMsgPositron", "Mensagens Positron", "Positron", false, true},
    {"TfrmMonitEnviaMsgRavex", "Mensagens Ravex", "Ravex", true, true},
    {"TfrmMonitEnviaMsgRodosis", "Mensagens Rodosis", "RodoSis", true, true},
    {"TfrmMonitEnviaMsgSascar", "Mensagens Sascar", "Sascar", true, true},
    {"TfrmMonitEnviaMsgSighra", "Mensagens Sighra", "Sighra", true, true},
    {"TfrmMonitEnviaMsgSitrack", "Mensagens Sitrack", "Sitrack", false, true},
    {"TfrmMonitEnviaMsgVeltec", "Mensagens Veltec", "Veltec", false, true},
};

// Gives the technology code the bench must be set up with so that the company check of a window
// passes before a test alters anything. The search is by the exact class name, letter case
// included.
int codigoDe(const QString& classe) {
    for (const auto& [c, codigo] : kProprias)
        if (c == classe)
            return codigo;
    // The generic window is not in the list and lands here. So would a misspelt class name, which
    // would then run on a bench of company 211 rather than fail at this point.
    return 211;
}

using Operador = std::function<void(Janela&)>;

// Opens a window of the given class on the bench and hands it, typed, to the operator's steps. The
// tests read the result as 1 once a message was queued and 0 when the opening was refused or the
// window was left through pbRetorna. The optional contexto sets inputs of the window, such as
// EndRastr or Lembrete.
std::optional<int> abre(BancadaComando& b, const QString& classe, const Operador& operador,
                        const std::function<void(TechnologyWindow&)>& contexto = {}) {
    // The cast is unchecked, so classe must name a window derived from TfrmMonitEnviaMsg; a
    // chooser or a command window passed here would be undefined behaviour.
    return b.abreJanela(
        classe, [&](TechnologyWindow& w) { operador(static_cast<Janela&>(w)); }, contexto);
}

// A window has either the memo mmMsg or the one-line edMsg, and the memo wins when it exists. The
// cast gives both arms of the conditional a common type, since neither pointer converts to the
// other.
QWidget* campoTexto(Janela& j) {
    return j.mmMsg ? static_cast<QWidget*>(j.mmMsg) : j.edMsg;
}

// The operator types the text; "\n" is the Return key.
void digitaLinhas(Janela& j, const QString& texto) {
    // Sends real key events rather than setting the text, so the limits and character filters of
    // the field judge each key in turn, which is what the texto test measures.
    QWidget* campo = campoTexto(j);
    campo->setFocus();
    // Splitting keeps empty parts: the empty text gives one empty line and sends no key at all,
    // while "\n" alone gives two empty lines and so exactly one Return. The vazio rows rest on
    // this difference.
    const QStringList linhas = texto.split(u'\n');
    for (int i = 0; i < linhas.size(); ++i) {
        // Return goes before each line except the first, so "a\nb" becomes a, Return, b with no
        // break left at the end.
        if (i > 0)
            QTest::keyClick(campo, Qt::Key_Return);
        for (const QChar c : linhas[i]) {
            // The char form of keyClick works out a key code from an ASCII character. Anything
            // beyond that has no such code, so the event carries the character as its text, and
            // the text is what an input field inserts.
            if (c.unicode() < 128)
                QTest::keyClick(campo, char(c.unicode()));
            else  // an accented letter, as a keyboard layout would type it
                QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
}

// Pastes by way of the clipboard and Ctrl+V, so the text arrives in one piece through the field's
// own paste handling. The clipboard belongs to the whole process and keeps this text after the
// test.
void cola(Janela& j, const QString& texto) {
    QApplication::clipboard()->setText(texto);
    campoTexto(j)->setFocus();
    QTest::keyClick(campoTexto(j), Qt::Key_V, Qt::ControlModifier);
}

// The memo's plain text has "\n" for a line break, whatever was pasted. The queued row and the
// note carry CR LF instead, so a value from here must be converted before it is compared with
// them.
QString naTela(const Janela& j) {
    return j.mmMsg ? j.mmMsg->toPlainText() : j.edMsg->text();
}

// The click is delivered before mouseClick returns, so a test may look at the window, its button
// and the boxes straight after this call without waiting.
void envia(Janela& j) {
    QTest::mouseClick(j.pbEnviaMsg, Qt::LeftButton);
}

// The message rows queued: empresa|dsComando|dsComandoBin|idExterno|nrNivelOBC|cdmonit|cdviag|
// cdVeic|CdOp, "~" for NULL. The other columns every message of the bench shares are checked
// too (waiting for the gateway, queued now, no confirmation column, the monitoring's plate and
// the unit's address, no command code, no macro); when they differ they are appended after " / ".
QStringList fila(const BancadaComando& b) {
    // Reads the message commands in the order of their key. In "211|BOM DIA|BOM
    // DIA|101||1001|501|201|44" the gap between 101 and 1001 is an nrNivelOBC that is an empty
    // string; a NULL level would read "101|~|1001".
    QStringList lista = b.base.rowTexts(
        QStringLiteral("SELECT cdEmpRastrea, dsComando, dsComandoBin, idExterno, nrNivelOBC, "
                       "cdmonit, cdviag, cdVeic, CdOp FROM CMDVEIC WHERE flTipoCmd = 0 ORDER BY "
                       "cdCmdVeic"));
    // The expected values stand in the order of the column list: flsituacao 0, four dates of now,
    // flConfirma NULL, the plate, the address, then three NULLs. A column added to one string
    // needs its value at the same place in the other.
    b.confereResto(lista, QStringLiteral("flTipoCmd = 0"),
                   "flsituacao, dtComando, dtEnvio, dtIncl, dtAlter, flConfirma, nrPlacaVeic, "
                   "cdEndRastr, cdComando, nrMacro, nrVersao",
                   QStringLiteral("0|agora|agora|agora|agora|~|KDV1A01|300100|~|~|~"));
    return lista;
}

}  // namespace

// Qt Test runs a slot once for each row its _data partner adds, and the tests that open windows
// build their BancadaComando inside the slot. This matters because rows delete vehicles or even
// drop CMDVEIC, which the tests after them read again.
class TestJanelaMensagem : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The tests ask for windows by class name, so the
    // registration has to be done before any of them starts.
    void initTestCase() { registraJanelas(); }

    // Every window queues the typed text for the monitoring's vehicle under its own code (the
    // generic window under its opener's), leaves the text as the monitoring note and closes
    // with Retorno 1. AutoSat carries its level and prefixes; AlfaTest and Sitrack no code.
    void membros_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        // The one row expected from fila(), in the column order of that function.
        QTest::addColumn<QString>("linha");
        for (const auto& [classe, codigo] : kProprias) {
            const QString e = QString::number(codigo);
            // The test types "Bom dia", so both command columns show the upper-cased text, and 101
            // is the external code drawn on the bench.
            QString linha = e + "|BOM DIA|BOM DIA|101||1001|501|201|44";
            // These two draw no external code and queue 0 in its place; the rest of the row is the
            // same as for the others.
            if (classe.endsWith("AlfaTest") || classe.endsWith("Sitrack"))
                linha = e + "|BOM DIA|BOM DIA|0||1001|501|201|44";
            // Here the two command columns differ: the readable one starts with "MSG LIVRE - " and
            // the binary one with "MSGGSM;", and the level column holds 2 instead of being empty.
            if (classe.endsWith("AutoSat"))
                linha = e + "|MSG LIVRE - BOM DIA|MSGGSM;BOM DIA|101|2|1001|501|201|44";
            // This window leaves the level NULL where the others store an empty string. The bench
            // prints the two differently, as "~" and as nothing, so the row keeps them apart.
            if (classe.endsWith("Rodosis"))
                linha = e + "|BOM DIA|BOM DIA|101|~|1001|501|201|44";
            QTest::newRow(qPrintable(classe)) << classe << codigo << linha;
        }
        QTest::newRow("generic window, Autotrac")
            << "TfrmMonitEnviaMsg" << 211 << "211|BOM DIA|BOM DIA|101||1001|501|201|44";
        // Code 999 belongs to none of the windows in kProprias. With the row above it shows that
        // the generic window queues under whatever code opened it and is not tied to 211.
        QTest::newRow("generic window, a company without a window of its own")
            << "TfrmMonitEnviaMsg" << 999 << "999|BOM DIA|BOM DIA|101||1001|501|201|44";
    }
    void membros() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, linha);
        BancadaComando b(empresa, QStringLiteral("2"));
        // The comparisons inside the operator's steps run only if the window really opened.
        // Without this flag a window that was refused would skip them without a word.
        bool mostrada = false;
        const std::optional<int> retorno = abre(b, classe, [&](Janela& j) {
            mostrada = true;
            // A failing QCOMPARE returns from the function it stands in, here the lambda. The
            // steps after it are skipped, yet the test body goes on to its own checks once abre
            // returns.
            QCOMPARE(j.dfPlaca->text(), QStringLiteral("KDV1A01"));
            QCOMPARE(j.dfEndRast->text(), QStringLiteral("300100"));
            digitaLinhas(j, QStringLiteral("Bom dia"));
            envia(j);
            QVERIFY(!j.isVisible());
        });
        QVERIFY(mostrada);
        QCOMPARE(b.caixas.texts(), QStringList());
        QCOMPARE(retorno, std::optional<int>(1));
        QCOMPARE(fila(b), QStringList{linha});
        // The note keeps the letters as they were typed, while the queued row above has them in
        // capitals.
        QCOMPARE(b.notas(), QStringList{"Bom dia"});
    }

    // The opening checks in their order: the first that fails shows its message under the
    // window's caption and the window is not shown.
    void checagens_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("alteracao");  // applied to the bench's vehicle
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("icone");
        const int aviso = int(MsgIcon::Warning);
        // Company 1 is none of the codes in kProprias, so this change makes the company differ for
        // each window that looks at it.
        const QString outra = "UPDATE VEICULO SET cdEmpRastrea = 1";
        const QString semConta = "UPDATE VEICULO SET nrContaEmpRastr = NULL";
        // The register gets a trailing blank while the window still receives 300100, so the row
        // passes only if the two are compared without trimming.
        const QString caixa = "UPDATE VEICULO SET cdEnderRastr = '300100 '";
        const QString sumido = "DELETE FROM VEICULO";
        QTest::newRow("generic: not registered")
            << "TfrmMonitEnviaMsg" << sumido << "Veículo não esta cadastrado"
            << "Mensagens Autotrac" << aviso;
        QTest::newRow("Sascar: another company")
            << "TfrmMonitEnviaMsgSascar" << outra << "Empresa de Rastreamento diferente da Sascar"
            << "Mensagens Sascar" << aviso;
        QTest::newRow("ControlLoc: another company")
            << "TfrmMonitEnviaMsgControlloc" << outra
            << "Empresa de Rastreamento diferente da ControlLocAutoSat"
            << "Mensagens ControlLoc" << aviso;
        QTest::newRow("Cielo: another company")
            << "TfrmMonitEnviaMsgCielo" << outra << "Empresa de Rastreamento diferente da Cielo"
            << "Mensagens Cielo" << aviso;
        QTest::newRow("Ituran: no account") << "TfrmMonitEnviaMsgIturan" << semConta
                                            << "Conta não esta presente no cadastro de veículo"
                                            << "Mensagens Ituran" << aviso;
        // This window has an account message and a caption of its own, which is why it cannot be a
        // line of kChecagens, whose account row expects the shared wording.
        QTest::newRow("Omnilink: no account")
            << "TfrmMonitEnviaMsgOmnilink" << semConta
            << "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel enviar "
               "Informações!"
            << "Aviso!" << aviso;
        QTest::newRow("Celtec: tracker differing by a blank")
            << "TfrmMonitEnviaMsgCeltec" << caixa
            << "Rastreador esta divergente do cadastro de veículo"
            << "Mensagens Celtec" << aviso;
        QTest::newRow("IriSat: not registered, with its full stop")
            << "TfrmMonitEnviaMsgIriSat" << sumido << "Veículo não esta cadastrado."
            << "Mensagens IriSat" << aviso;
        QTest::newRow("AutotracWeb: not registered, as information")
            << "TfrmMonitEnviaMsgAutotracWeb" << sumido << "Veículo não esta cadastrado"
            << "Informação!" << int(MsgIcon::Information);
        QTest::newRow("AutotracWeb: another company")
            << "TfrmMonitEnviaMsgAutotracWeb" << outra
            << "Empresa de Rastreamento diferente da Autotrac"
            << "Atenção!" << aviso;
        // The accent counts: this window writes "está" where the shared wording of the other
        // windows has "esta", and the tests compare whole texts.
        QTest::newRow("AutotracWeb: no account") << "TfrmMonitEnviaMsgAutotracWeb" << semConta
                                                 << "Conta não está presente no cadastro de veículo"
                                                 << "Atenção!" << aviso;
        QTest::newRow("AutotracWeb: tracker") << "TfrmMonitEnviaMsgAutotracWeb" << caixa
                                              << "Rastreador está divergente do cadastro de veículo"
                                              << "Atenção!" << aviso;
        // The company check comes before the account.
        QTest::newRow("Sighra: another company without account")
            << "TfrmMonitEnviaMsgSighra" << outra + ", nrContaEmpRastr = NULL"
            << "Empresa de Rastreamento diferente da Sighra"
            << "Mensagens Sighra" << aviso;
        // Every window of its own with a caption the register fixes: another company, no
        // account, another tracker, each refused by the window's check or let through.
        for (const auto& [classe, titulo, nome, conta, rastreador] : kChecagens) {
            // The loop adds one company row for each of the 18 entries, 8 account rows and 17
            // tracker rows, 43 in all. The name of the check in the tag keeps the rows of one
            // class apart.
            QTest::newRow(qPrintable(classe + ", every check: another company"))
                << classe << outra << "Empresa de Rastreamento diferente da " + nome << titulo
                << aviso;
            // Each change spoils one thing and leaves the company right, so a row cannot pass by
            // being refused at an earlier check.
            if (conta)
                QTest::newRow(qPrintable(classe + ", every check: no account"))
                    << classe << semConta << "Conta não esta presente no cadastro de veículo"
                    << titulo << aviso;
            if (rastreador)
                QTest::newRow(qPrintable(classe + ", every check: tracker"))
                    << classe << caixa << "Rastreador esta divergente do cadastro de veículo"
                    << titulo << aviso;
        }
    }
    void checagens() {
        QFETCH(QString, classe);
        QFETCH(QString, alteracao);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        QFETCH(int, icone);
        // The bench takes the code of the window itself, so before the alteration the vehicle
        // agrees with the window and the change of the row is the sole reason for a refusal.
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        // The register must be altered before the window opens, because the checks are made on
        // opening.
        b.base.exec(alteracao);
        // The answer is tied to the expected text. A box with other words is not covered by it and
        // turns up in unexpected(), which is compared first so that the failure shows what was
        // really said.
        b.caixas.answer(MsgButton::Ok, mensagem);
        bool mostrada = false;
        const std::optional<int> retorno = abre(b, classe, [&](Janela&) { mostrada = true; });
        QVERIFY(!mostrada);
        // The value is compared as an optional, so 0 is required and an empty result would fail.
        QCOMPARE(retorno, std::optional<int>(0));
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList{mensagem});
        // first() needs a non-empty list. The comparison of the texts above has already ended the
        // test unless exactly one box was shown.
        QCOMPARE(b.caixas.shown().first().caption, titulo);
        QCOMPARE(int(b.caixas.shown().first().icon), icone);
        QCOMPARE(fila(b), QStringList());
    }

    // The tracker must equal the register's exactly: one differing only in letter case is
    // refused as any other.
    void rastreadorEmOutraCaixa_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Celtec") << "TfrmMonitEnviaMsgCeltec"
                                << "Rastreador esta divergente do cadastro de veículo"
                                << "Mensagens Celtec";
        QTest::newRow("AutotracWeb") << "TfrmMonitEnviaMsgAutotracWeb"
                                     << "Rastreador está divergente do cadastro de veículo"
                                     << "Atenção!";
    }
    void rastreadorEmOutraCaixa() {
        QFETCH(QString, classe);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        // The bench's own address, 300100, has only digits and no letter case, so both sides get
        // new values here: '300100ab' in the register and "300100AB" in the window.
        b.base.exec(QStringLiteral("UPDATE VEICULO SET cdEnderRastr = '300100ab'"));
        b.caixas.answer(MsgButton::Ok, mensagem);
        bool mostrada = false;
        const std::optional<int> retorno = abre(
            b, classe, [&](Janela&) { mostrada = true; },
            [](TechnologyWindow& w) { w.EndRastr = QStringLiteral("300100AB"); });
        QVERIFY(!mostrada);
        QCOMPARE(retorno, std::optional<int>(0));
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList{mensagem});
        QCOMPARE(b.caixas.shown().first().caption, titulo);
        QCOMPARE(fila(b), QStringList());
    }

    // The checks a window does not make: the generic window takes a vehicle of any company,
    // account and tracker; ControlSat reads no vehicle at all; a window without the account
    // check opens without one.
    void semChecagem_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("alteracao");
        // Company, account and tracker are all spoiled in one statement, so the row fails if the
        // generic window looked at even one of them.
        QTest::newRow("generic") << "TfrmMonitEnviaMsg"
                                 << "UPDATE VEICULO SET cdEmpRastrea = 1, nrContaEmpRastr = NULL, "
                                    "cdEnderRastr = 'X'";
        QTest::newRow("ControlSat") << "TfrmMonitEnviaMsgControlSat"
                                    << "DELETE FROM VEICULO";
        QTest::newRow("Hps: no account") << "TfrmMonitEnviaMsgHps"
                                         << "UPDATE VEICULO SET nrContaEmpRastr = NULL";
        QTest::newRow("AutoSat: tracker") << "TfrmMonitEnviaMsgAutoSat"
                                          << "UPDATE VEICULO SET cdEnderRastr = 'X'";
        // The mirror of the loop in checagens_data: a check that an entry marks false must let the
        // window open. With 18 entries each gives an account row, of one kind or the other, and
        // AutoSat adds the one tracker row.
        for (const auto& [classe, titulo, nome, conta, rastreador] : kChecagens) {
            if (!conta)
                QTest::newRow(qPrintable(classe + ", every check: no account"))
                    << classe << "UPDATE VEICULO SET nrContaEmpRastr = NULL";
            else  // the account check asks for a value, an empty one included
                QTest::newRow(qPrintable(classe + ", every check: empty account"))
                    << classe << "UPDATE VEICULO SET nrContaEmpRastr = ''";
            if (!rastreador)
                QTest::newRow(qPrintable(classe + ", every check: tracker"))
                    << classe << "UPDATE VEICULO SET cdEnderRastr = '300100 '";
        }
    }
    // Success here is a window that shows without a single box. Leaving through pbRetorna sends no
    // message, so the result of abre is of no interest and is dropped.
    void semChecagem() {
        QFETCH(QString, classe);
        QFETCH(QString, alteracao);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        b.base.exec(alteracao);
        bool mostrada = false;
        abre(b, classe, [&](Janela& j) {
            mostrada = true;
            QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
        });
        QVERIFY(mostrada);
        QCOMPARE(b.caixas.texts(), QStringList());
    }

    // Blanks only and the empty text: refused with the window's message (the window stays) or
    // queued as they are.
    void vazio_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");  // empty: queued
        QTest::addColumn<QString>("titulo");
        // The blank before the full stop is part of the text these windows show. AutotracWeb's
        // message further down has none, so the two strings cannot be merged.
        const QString brancos = QStringLiteral("Favor informar a mensagem .");
        // These eight treat blanks like no text at all, so both rows expect the same message and
        // caption.
        for (const char* classe :
             {"TfrmMonitEnviaMsgAutoSat", "TfrmMonitEnviaMsgControlloc", "TfrmMonitEnviaMsgLinker",
              "TfrmMonitEnviaMsgOmnilink", "TfrmMonitEnviaMsgPositron", "TfrmMonitEnviaMsgSascar",
              "TfrmMonitEnviaMsgSighra", "TfrmMonitEnviaMsgVeltec"}) {
            QTest::newRow(qPrintable(QString(classe) + ", blanks"))
                << classe << "   " << brancos << "Atenção!";
            QTest::newRow(qPrintable(QString(classe) + ", empty"))
                << classe << "" << brancos << "Atenção!";
        }
        QTest::newRow("AutotracWeb, blanks") << "TfrmMonitEnviaMsgAutotracWeb"
                                             << "  "
                                             << "Favor informar a mensagem."
                                             << "Atenção!";
        // These two refuse only the text of length zero: three blanks are queued, and the empty
        // text gets other words and another caption than in the windows above.
        for (const char* classe : {"TfrmMonitEnviaMsgChipSat", "TfrmMonitEnviaMsgRavex"}) {
            QTest::newRow(qPrintable(QString(classe) + ", blanks")) << classe << "   "
                                                                    << ""
                                                                    << "";
            QTest::newRow(qPrintable(QString(classe) + ", empty"))
                << classe << ""
                << "Nenhuma Mensagem foi digitada."
                << "Aviso";
        }
        // A blank is the space: a line break alone is a text, queued by both kinds of check.
        QTest::newRow("Sascar, a line break alone") << "TfrmMonitEnviaMsgSascar"
                                                    << "\n"
                                                    << ""
                                                    << "";
        QTest::newRow("ChipSat, a line break alone") << "TfrmMonitEnviaMsgChipSat"
                                                     << "\n"
                                                     << ""
                                                     << "";
        QTest::newRow("Hps, blanks") << "TfrmMonitEnviaMsgHps"
                                     << "   "
                                     << ""
                                     << "";
        // Neither this window nor the generic one asks for a text, so even an empty message makes
        // a row in the queue.
        QTest::newRow("Hps, empty") << "TfrmMonitEnviaMsgHps"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("generic, empty") << "TfrmMonitEnviaMsg"
                                        << ""
                                        << ""
                                        << "";
    }
    void vazio() {
        QFETCH(QString, classe);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        // The answer is scripted only when a refusal is expected. In the other rows a box would
        // then show up in unexpected() and fail the test.
        if (!mensagem.isEmpty())
            b.caixas.answer(MsgButton::Ok, mensagem);
        bool aberta = false;
        const std::optional<int> retorno = abre(b, classe, [&](Janela& j) {
            digitaLinhas(j, texto);
            envia(j);
            // The state has to be read between the send and the click on pbRetorna; afterwards the
            // window is closed in both outcomes and would tell nothing.
            aberta = j.isVisible();
            if (aberta)
                QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // An empty mensagem stands for "queued" and picks which outcome is checked: window closed,
        // result 1 and one row, or window left open, result 0, no row and no note.
        if (mensagem.isEmpty()) {
            QCOMPARE(b.caixas.texts(), QStringList());
            QVERIFY(!aberta);
            QCOMPARE(retorno, std::optional<int>(1));
            QCOMPARE(fila(b).size(), 1);
        } else {
            QCOMPARE(b.caixas.texts(), QStringList{mensagem});
            QCOMPARE(b.caixas.shown().first().caption, titulo);
            QVERIFY(aberta);
            QCOMPARE(retorno, std::optional<int>(0));
            QCOMPARE(fila(b), QStringList());
            QCOMPARE(b.notas(), QStringList());
        }
    }

    // What the text field takes, typed or pasted: the maximum (a line break counting two), the
    // one-line field, and the GeoControl and Celtec characters. The text queued is what the
    // field shows, line breaks as CR LF.
    void texto_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("fica");
        const QString x50 = QString(50, u'x');
        // Twenty letters are typed and the first 16 stay, a to p; the four keys after them are
        // ignored one by one.
        QTest::newRow("IriSat: 16 in one line") << "TfrmMonitEnviaMsgIriSat"
                                                << "abcdefghijklmnopqrst"
                                                << ""
                                                << "abcdefghijklmnop";
        QTest::newRow("IriSat: pasted") << "TfrmMonitEnviaMsgIriSat"
                                        << ""
                                        << "0123456789abcdefgh"
                                        << "0123456789abcdef";
        QTest::newRow("AlfaTest: 48") << "TfrmMonitEnviaMsgAlfaTest" << x50 << "" << x50.left(48);
        QTest::newRow("Cielo: 48 pasted") << "TfrmMonitEnviaMsgCielo"
                                          << "" << x50 << x50.left(48);
        QTest::newRow("Sitrack: 48") << "TfrmMonitEnviaMsgSitrack" << x50 << "" << x50.left(48);
        QTest::newRow("Celtec: 40") << "TfrmMonitEnviaMsgCeltec" << x50 << "" << x50.left(40);
        // 45 letters and a break counted as two make 47, so b takes the 48th place and c and d are
        // refused.
        QTest::newRow("AlfaTest: a line break counts two")
            << "TfrmMonitEnviaMsgAlfaTest" << QString(45, u'a') + "\nbcd"
            << "" << QString(45, u'a') + "\nb";
        // After 47 letters one place is left. The Return needs two and is refused, but the b typed
        // after it needs one and still goes in, so the field ends with 48 characters in one line.
        QTest::newRow("AlfaTest: no room left for a line break")
            << "TfrmMonitEnviaMsgAlfaTest" << QString(47, u'a') + "\nb"
            << "" << QString(47, u'a') + "b";
        // 40 letters, b, a break, c, a break and d make 47, and the third break would make 49. The
        // paste is cut there: the e after it is lost although one place is free, unlike typed
        // keys, which are judged one at a time.
        QTest::newRow("AlfaTest: pasted line breaks count two")
            << "TfrmMonitEnviaMsgAlfaTest" << QString(40, u'a') << "b\r\nc\r\nd\r\ne"
            << QString(40, u'a') + "b\nc\nd";
        QTest::newRow("Hps: line breaks") << "TfrmMonitEnviaMsgHps"
                                          << "Parada\nRetorno"
                                          << ""
                                          << "Parada\nRetorno";
        QTest::newRow("generic: unlimited")
            << "TfrmMonitEnviaMsg" << QString(300, u'y') << "" << QString(300, u'y');
        // Only plain letters and blanks stay. From "Olá, Rua 7" the á, the comma and the 7 go, and
        // the line break goes too, so the blank that stood before the 7 is what parts "Rua" from
        // "Fim".
        QTest::newRow("GeoControl: letters and blanks") << "TfrmMonitEnviaMsgGControl"
                                                        << "Olá, Rua 7\nFim"
                                                        << ""
                                                        << "Ol Rua Fim";
        // The same filter on a paste: á, the exclamation mark, the break and the 2 fall out,
        // leaving "Pare j" and " vezes". The characters around them are kept, so a paste is
        // filtered and not refused as a whole.
        QTest::newRow("GeoControl: pasted") << "TfrmMonitEnviaMsgGControl"
                                            << ""
                                            << "Pare já!\r\n2 vezes"
                                            << "Pare j vezes";
        // This filter takes the characters from the blank to "]" and the small letters. In
        // "ok^ção" the ^ comes right after "]" and is dropped with ç and ã, so "oko" remains; the
        // break and the underscore go as well.
        QTest::newRow("Celtec: blank to ]") << "TfrmMonitEnviaMsgCeltec"
                                            << "Rota [A-7] ok^ção\n_"
                                            << ""
                                            << "Rota [A-7] oko";
        // The characters are the direct neighbours of the two letter ranges: @ before A, [ after
        // Z, the backquote before a and { after z. An off-by-one at either end would let one of
        // them through.
        QTest::newRow("GeoControl: the letters' edges") << "TfrmMonitEnviaMsgGControl"
                                                        << "@AZ[`az{"
                                                        << ""
                                                        << "AZaz";
        QTest::newRow("Celtec: the small letters' edges") << "TfrmMonitEnviaMsgCeltec"
                                                          << "`az{"
                                                          << ""
                                                          << "az";
        // Braces, break, ç and ã are taken out of the paste, while "!", "=", the digits and the
        // blank lie between the blank and "]" and stay.
        QTest::newRow("Celtec: pasted") << "TfrmMonitEnviaMsgCeltec"
                                        << ""
                                        << "{Pare}\r\nção! 1=2"
                                        << "Pareo! 1=2";
        // Every window's limit: one character more is not taken; the others take 300.
        const QList<std::pair<QString, int>> limites = {
            {"TfrmMonitEnviaMsgAutoSat", 255},    {"TfrmMonitEnviaMsgAutotracWeb", 250},
            {"TfrmMonitEnviaMsgControlSat", 159}, {"TfrmMonitEnviaMsgControlloc", 120},
            {"TfrmMonitEnviaMsgHps", 120},        {"TfrmMonitEnviaMsgIturan", 120},
            {"TfrmMonitEnviaMsgLinker", 120},     {"TfrmMonitEnviaMsgPositron", 120},
            {"TfrmMonitEnviaMsgSighra", 120},     {"TfrmMonitEnviaMsgCarrierWeb", 0},
            {"TfrmMonitEnviaMsgChipSat", 0},      {"TfrmMonitEnviaMsgOmnilink", 0},
            {"TfrmMonitEnviaMsgRavex", 0},        {"TfrmMonitEnviaMsgRodosis", 0},
            {"TfrmMonitEnviaMsgSascar", 0},       {"TfrmMonitEnviaMsgVeltec", 0}};
        for (const auto& [classe, limite] : limites) {
            // A limit of 0 in the list means no limit, tried with 300 characters. Otherwise one
            // more than the limit is typed: for AutoSat 256 are sent and 255 must remain.
            const QString digitado(limite ? limite + 1 : 300, u'w');
            QTest::newRow(qPrintable(classe + ", every limit"))
                << classe << digitado << "" << (limite ? digitado.left(limite) : digitado);
        }
    }
    void texto() {
        QFETCH(QString, classe);
        QFETCH(QString, digitado);
        QFETCH(QString, colado);
        QFETCH(QString, fica);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        QString naJanela;
        // Typing comes first and the paste follows at the cursor, so a row that fills both columns
        // tests a paste into a field that is already partly full.
        abre(b, classe, [&](Janela& j) {
            if (!digitado.isEmpty())
                digitaLinhas(j, digitado);
            if (!colado.isEmpty())
                cola(j, colado);
            // The field is read before the send, because the send closes the window and the
            // comparisons are made outside the lambda.
            naJanela = naTela(j);
            envia(j);
        });
        QCOMPARE(naJanela, fica);
        QCOMPARE(b.caixas.texts(), QStringList());
        QString fila1 = fica;
        // fica holds bare line feeds, as the field shows them, so each one becomes CR LF exactly
        // once.
        fila1.replace(u'\n', QStringLiteral("\r\n"));
        QCOMPARE(b.notas(), QStringList{fila1});
        // The writer puts AutoSat's free-message prefix in front.
        const QString prefixo =
            classe.endsWith(QLatin1String("AutoSat")) ? QStringLiteral("MSG LIVRE - ") : QString();
        // The prefix is outside the field's limit: AutoSat's row with 255 characters is queued
        // with 12 more in front, 267 in all. Comparing the whole list also proves that exactly one
        // command was written.
        QCOMPARE(b.base.rowTexts(QStringLiteral("SELECT dsComando FROM CMDVEIC")),
                 QStringList{prefixo + fila1.toUpper()});
    }

    // No external control code: the warning, the button enabled again, the window open and
    // nothing queued; AutoSat and Cielo check their code like the others. AlfaTest and Sitrack
    // draw none and send.
    void semCodigoExterno_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<bool>("recusa");
        for (const char* classe :
             {"TfrmMonitEnviaMsg", "TfrmMonitEnviaMsgAutoSat", "TfrmMonitEnviaMsgCielo",
              "TfrmMonitEnviaMsgControlSat", "TfrmMonitEnviaMsgRodosis"})
            QTest::newRow(classe) << classe << true;
        for (const char* classe : {"TfrmMonitEnviaMsgAlfaTest", "TfrmMonitEnviaMsgSitrack"})
            QTest::newRow(classe) << classe << false;
    }
    void semCodigoExterno() {
        QFETCH(QString, classe);
        QFETCH(bool, recusa);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        // Nothing refers to this object again; it works by being alive, so it must be a named
        // variable that lasts beyond abre. An unnamed temporary would be gone before the window
        // asked for its code.
        test::ScriptedKeys semCodigo(-2);
        // For the windows that send, no answer is prepared, so a warning shown by them would be
        // reported as unexpected.
        if (recusa)
            b.caixas.answer(MsgButton::Ok, kSemCodigo);
        bool aberta = false, habilitado = false;
        abre(b, classe, [&](Janela& j) {
            digitaLinhas(j, QStringLiteral("Teste"));
            envia(j);
            aberta = j.isVisible();
            // Read while the window is still open. A button left disabled would keep the operator
            // from trying again, although the message asks for just that.
            habilitado = j.pbEnviaMsg->isEnabled();
            if (aberta)
                QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(aberta, recusa);
        if (recusa) {
            QCOMPARE(b.caixas.texts(), QStringList{kSemCodigo});
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Atenção!"));
            QVERIFY(habilitado);
            QCOMPARE(fila(b), QStringList());
            QCOMPARE(b.notas(), QStringList());
        } else {
            QCOMPARE(fila(b).size(), 1);
        }
    }

    // The writer could not queue (no monitoring left, or the insert failed): the operator is
    // told, the window stays open with Retorno 0, and no ordinary note is written; only the
    // writer's own note of a failed insert.
    void naoEnfileirada_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("alteracao");
        QTest::addColumn<QStringList>("notas");
        // The monitoring row stays in its table with another status, so the writer finds no
        // monitoring to queue for. It writes no note in that case, hence the empty lists below.
        const QString cancelada = "UPDATE MONITORACAO SET flSituacao = 3";
        // With the table gone the insert itself fails, which is the other way of not queuing and
        // does leave a note.
        const QString semFila = "DROP TABLE CMDVEIC";
        QTest::newRow("Sascar, no monitoring")
            << "TfrmMonitEnviaMsgSascar" << cancelada << QStringList();
        QTest::newRow("RodoSis, no monitoring")
            << "TfrmMonitEnviaMsgRodosis" << cancelada << QStringList();
        QTest::newRow("ControlSat, insert failed")
            << "TfrmMonitEnviaMsgControlSat" << semFila
            << QStringList{"Não foi possivel enviar o comando Teste"};
        // The note begins "Nao", without the accent, where the ControlSat row has "Não". Both are
        // compared exactly and are not to be made alike.
        QTest::newRow("RodoSis, insert failed")
            << "TfrmMonitEnviaMsgRodosis" << semFila
            << QStringList{"Nao foi possivel enviar o comando Teste"};
    }
    void naoEnfileirada() {
        QFETCH(QString, classe);
        QFETCH(QString, alteracao);
        QFETCH(QStringList, notas);
        BancadaComando b(codigoDe(classe), QStringLiteral("2"));
        b.base.exec(alteracao);
        // Boxes other than the notice are answered by their default button, so this test cannot
        // compare the full list of texts.
        b.caixas.answer(MsgButton::Ok, kNaoEnviada);
        b.caixas.answerAllWithDefault(true);  // a failed insert's own error box, where shown
        bool aberta = false, habilitado = false;
        const std::optional<int> retorno = abre(b, classe, [&](Janela& j) {
            digitaLinhas(j, QStringLiteral("Teste"));
            envia(j);
            aberta = j.isVisible();
            habilitado = j.pbEnviaMsg->isEnabled();
            foto(j, QStringLiteral("mensagem-") + classe);
            if (aberta)
                QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
        });
        QVERIFY(aberta);
        QVERIFY(habilitado);
        QCOMPARE(retorno, std::optional<int>(0));
        // The last box is taken because a database error box may come before the notice. The queue
        // is not read here, since in half of the rows its table no longer exists.
        QCOMPARE(b.caixas.texts().last(), kNaoEnviada);
        QCOMPARE(b.caixas.shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(b.notas(), notas);
    }

    // The reminder shows in the memo below the text; AutoSat has none.
    void lembrete() {
        // Both windows get the same reminder, so the AutoSat pass shows that the text has nowhere
        // to appear and not merely that none was given.
        for (const auto& [classe, memo] : {std::pair{"TfrmMonitEnviaMsgSascar", true},
                                           std::pair{"TfrmMonitEnviaMsgAutoSat", false}}) {
            BancadaComando b(codigoDe(classe), QStringLiteral("2"));
            bool visivel = false;
            QString texto;
            // classe is a structured binding, which a lambda cannot capture by reference before
            // C++20, so it is copied in under its own name.
            abre(
                b, classe,
                [&, classe = classe](Janela& j) {
                    // The pointer may be null in a window without the memo, so it is tested before
                    // use. Visibility must be read here, while the window is still on screen.
                    visivel = j.mmLembrete && j.mmLembrete->isVisible();
                    texto = j.mmLembrete ? j.mmLembrete->toPlainText() : QString();
                    foto(j, QStringLiteral("mensagem-lembrete-") + classe);
                    QTest::mouseClick(j.pbRetorna, Qt::LeftButton);
                },
                [](TechnologyWindow& w) { w.Lembrete = QStringLiteral("Escolta na BR-116"); });
            QCOMPARE(visivel, memo);
            QCOMPARE(texto, memo ? QStringLiteral("Escolta na BR-116") : QString());
        }
    }

    // Every class the dispatcher and the choosers name is a registered technology window made
    // as that class.
    void todasRegistradas() {
        // The names are gathered from the tables the program itself opens windows from, so an
        // entry added there is tested without a change to this loop. Entries without a class are
        // passed over.
        QStringList classes;
        for (const LinhaTecnologia& linha : LinhasTecnologia())
            for (const JanelaTecnologia& janela : linha.janelas)
                if (janela.classe)
                    classes << QString::fromLatin1(janela.classe);
        for (const DescricaoJanelaEscolha& d : JanelasEscolha())
            for (const BotaoEscolha* b : {&d.mensagem, &d.comando, &d.macro})
                if (b->classe)
                    classes << QString::fromLatin1(b->classe);
        // One class may be named by several lines and buttons; without this step the count at the
        // end would be of mentions and not of classes.
        classes.removeDuplicates();
        QStringList faltam;
        for (const QString& classe : std::as_const(classes)) {
            // A class that is not registered must end up in the list of the missing and not crash:
            // the cast of a null pointer gives null, and the name is then not looked at.
            std::unique_ptr<forms::Form> janela(forms::WindowRegistry::create(classe, nullptr));
            if (!qobject_cast<TechnologyWindow*>(janela.get()) ||
                janela->objectName().compare(classe.mid(1), Qt::CaseInsensitive) != 0)
                faltam << classe;
        }
        // Comparing the list rather than a flag makes a failure print the names that are missing.
        QCOMPARE(faltam, QStringList());
        // 27 choosers, 23 message, 26 command and 21 macro windows.
        QCOMPARE(classes.size(), 97);
    }

    // The way an operator gets there: the dispatcher opens Sascar's chooser, its message button
    // the Sascar message window; the text is queued and the chooser stays for the next choice.
    void pelaEscolha() {
        BancadaComando b(164048, QStringLiteral("2"));
        bool escolhaAberta = false, mensagemMostrada = false;
        // The steps for the chooser are handed over before AbreTelaTecnologia is called, because
        // that call returns only after the modal window has closed.
        b.modal.expect([&](QDialog& d) {
            auto& escolha = static_cast<TfrmMonitPadrao&>(d);
            escolha.show();
            if (!QTest::qWaitForWindowExposed(&escolha))
                qWarning("the window was not shown");
            foto(escolha, QStringLiteral("escolha-sascar"));
            // The inner steps must be set before the click on the message button: the click opens
            // the second modal window and does not return until that one is done.
            b.modal.expect([&](QDialog& m) {
                auto& j = static_cast<Janela&>(m);
                mensagemMostrada = true;
                j.show();
                if (!QTest::qWaitForWindowExposed(&j))
                    qWarning("the window was not shown");
                digitaLinhas(j, QStringLiteral("Bom dia\nRetorno 14h"));
                foto(j, QStringLiteral("mensagem-sascar"));
                envia(j);
                return 0;
            });
            QTest::mouseClick(escolha.pbEnviaMsg, Qt::LeftButton);
            // By now the message window has closed, so this shows that the chooser survived it.
            // The click on pbRetorna then ends the chooser and lets the dispatcher return.
            escolhaAberta = escolha.isVisible();
            QTest::mouseClick(escolha.pbRetorna, Qt::LeftButton);
            return 0;
        });
        // The context arrives as "name=value" strings, unlike in the other tests, where the bench
        // fills the window. The plate, address and numbers are those of the bench, so the row
        // below must match the usual one.
        AbreTelaTecnologia(nullptr,
                           {"numCdMonit=1001", "numCdViag=501", "strRastreador=300100",
                            "strNrPlacaVeic=KDV1A01", "numCdCli=10"},
                           164048, TelaEscolha, QStringLiteral("Escolta na BR-116"));
        QVERIFY(mensagemMostrada);
        QVERIFY(escolhaAberta);
        QCOMPARE(b.caixas.texts(), QStringList());
        // The line break typed as Return is CR LF in both command columns and in the note, and
        // only the columns are in capitals.
        QCOMPARE(fila(b), QStringList{"164048|BOM DIA\r\nRETORNO 14H|BOM DIA\r\nRETORNO "
                                      "14H|101||1001|501|201|44"});
        QCOMPARE(b.notas(), QStringList{"Bom dia\r\nRetorno 14h"});
    }

    // Kind 2 for a company without a window of its own: the generic window, under that code.
    void generico() {
        BancadaComando b(999, QStringLiteral("2"));
        b.modal.expect([&](QDialog& m) {
            auto& j = static_cast<Janela&>(m);
            digitaLinhas(j, QStringLiteral("Parar"));
            envia(j);
            return 0;
        });
        // No numCdViag is passed, yet the row expected below still carries trip 501, so the trip
        // does not depend on that argument. The empty last argument gives no reminder.
        AbreTelaTecnologia(nullptr,
                           {"numCdMonit=1001", "strRastreador=300100", "strNrPlacaVeic=KDV1A01"},
                           999, TelaMensagem, QString());
        QCOMPARE(fila(b), QStringList{"999|PARAR|PARAR|101||1001|501|201|44"});
    }
};

// The test class is declared in this source file, so the generated meta-object code has to be
// included here as well; without it the Q_OBJECT class would not link.
QTEST_MAIN(TestJanelaMensagem)
#include "tst_janelamensagem.moc"
