// The command windows with parameter fields and opening rules of their own (ControlSat,
// AutotracWeb, Celtec, IriSat, AlfaTest, AutoSat), driven through their buttons offscreen with
// scripted boxes, on the embedded database; Celtec's provider database is a second database file.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/lib/uInterfaceTecnologias.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::foto;
using kdv::ui::MsgButton;
using Janela = TfrmMonitEnviaCmdPadrao;

namespace {

// These codes go to the bench as empresa and end up in cdEmpRastrea of the rows it inserts. A test
// pairs one of them with the matching window class name, because the opening checks compare the
// vehicle's company with the window's own. The value 211, which several tests write to the vehicle
// as a different company, must therefore stay out of this list.
constexpr int kControlSat = 337;
constexpr int kAutotracWeb = 696234;
constexpr int kCeltec = 177608;
constexpr int kIriSat = 113815;
constexpr int kAlfaTest = 246925;
constexpr int kAutoSat = 38315;

// The bench of the company with the commands that take parameters, each with its provider code,
// at the bench's level: 45 the position interval (22), 46 the keypad password (27), 40 a
// configuration group (91), 92 an output group (92), 6 Celtec's blocking command. The trip has
// no rule, so the permitted driving time never asks; the company takes interval changes.
struct Bancada : BancadaComando {
    // The base part is built first with the company and level, so the statements below run on a
    // database that is already filled and can read empresa and nivel back as members. Tests that
    // need another state change it after this constructor, since anything set earlier would be
    // overwritten here.
    explicit Bancada(int empresa_, const QString& nivel_ = QStringLiteral("2"))
        : BancadaComando(empresa_, nivel_) {
        // Takes the rule off the trips so that no out-of-hours question interrupts the sends.
        // foraDoHorarioRecusado puts a rule back after the bench is built; in the other order this
        // line would wipe it.
        base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // The tests choose a command by typing the start of its description, so these texts must
        // stay distinguishable by prefix: "Grupo C" finds 40 and "Grupo S" finds 92. The five rows
        // also count towards the 12 items expected by autotracWeb_abertura, so adding a command
        // here changes that number.
        base.exec(QStringLiteral(
            "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, flVisualizaCMDComposto, "
            "flSitBloqueio) VALUES (45, 'Intervalo Posição', 0, 0, 0, NULL), (46, 'Senha "
            "Teclado', 0, 0, 0, NULL), (40, 'Grupo Configuração', 0, 0, 0, NULL), (92, 'Grupo "
            "Saída', 0, 0, 0, NULL), (6, 'Trava Baú', 0, 0, 0, NULL)"));
        // Pairs the command's own code with the code the provider knows it by, and the two differ
        // on purpose: command 45 is stored with provider code "22" and the text "bin45". The
        // windows show fields by the provider code, while some checks go by the command's code, so
        // swapping the two in a pair changes which rule a test exercises.
        for (const auto& [c, provedor] :
             {std::pair{45, "22"}, std::pair{46, "27"}, std::pair{40, "91"}, std::pair{92, "92"},
              std::pair{6, "6"}})
            base.exec(QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, "
                                     "nrNivelOBC, dsCmdBin, flSuporteConf, cdCmdEmpRastr) VALUES "
                                     "(:C, :E, :N, :B, 0, :P)"),
                      db::Params{{QStringLiteral("C"), c},
                                 {QStringLiteral("E"), empresa},
                                 {QStringLiteral("N"), nivel},
                                 {QStringLiteral("B"), QStringLiteral("bin%1").arg(c)},
                                 {QStringLiteral("P"), QString::fromLatin1(provedor)}});
        // Fills the provider code of commands that came without one, leaving the five above as
        // they are. The value is "70" followed by the command's code, so command 30 becomes
        // "7030", which is the code alfaTest expects at the start of its queue row.
        base.exec(
            QStringLiteral("UPDATE CMDEMPRASTR SET cdCmdEmpRastr = CONCAT('70', "
                           "cdComando) WHERE cdCmdEmpRastr IS NULL"));
        // Without the flag at 1 the technology object refuses interval changes;
        // controlSat_intervaloRecusado sets it back to 0 to reach that refusal.
        base.exec(QStringLiteral("INSERT INTO EmpRastreamento (CdEmpRastrea, flAlteraFreqPPM) "
                                 "VALUES (:E, 1)"),
                  db::Params{{QStringLiteral("E"), empresa}});
        // A box with no scripted answer takes its default button, so a test runs on to its end and
        // compares the boxes afterwards through vistas(). autotracWeb_envio and perguntasRespostas
        // turn this off before they script their own answers.
        caixas.answerAllWithDefault(true);
    }

    // One more command of the company at the bench's level, sending "bin", with its provider
    // code; a command of the same code is replaced.
    void comando(int codigo, const QString& nome, const QString& provedor) const {
        // Both deletes go by the command's code alone, so the old command loses its offers for
        // other companies and levels too, not just the bench's. The offers go first and the
        // command after them, and the inserts follow in the opposite order.
        const db::Params p{{QStringLiteral("C"), codigo}};
        base.exec(QStringLiteral("DELETE FROM CMDEMPRASTR WHERE cdComando = :C"), p);
        base.exec(QStringLiteral("DELETE FROM CMD WHERE CDCOMANDO = :C"), p);
        base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, "
                                 "flVisualizaCMDComposto, flSitBloqueio) VALUES (:C, :NOME, 0, "
                                 "0, 0, NULL)"),
                  db::Params{{QStringLiteral("C"), codigo}, {QStringLiteral("NOME"), nome}});
        // The text is the fixed 'bin', which the queue shows in capitals as "BIN". A test can so
        // tell the command's own text from a value typed into a field, which would stand in the
        // same column.
        base.exec(QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, "
                                 "dsCmdBin, flSuporteConf, cdCmdEmpRastr) VALUES (:C, :E, :N, "
                                 "'bin', 0, :P)"),
                  db::Params{{QStringLiteral("C"), codigo},
                             {QStringLiteral("E"), empresa},
                             {QStringLiteral("N"), nivel},
                             {QStringLiteral("P"), provedor}});
    }

    // Every box shown, as "caption: text".
    QStringList vistas() const {
        // Keeps the order in which the boxes appeared. The tests compare the whole list, so an
        // extra box or a changed order fails them just as a missing box does; an empty list means
        // that nothing was asked or refused.
        QStringList lista;
        for (const test::ShownBox& b : caixas.shown())
            lista << b.caption + QStringLiteral(": ") + b.text;
        return lista;
    }
    // A refused parameter's box is a plain warning: the warning icon and OK alone.
    void avisosSimples() const {
        // With no box shown the loop has nothing to check and passes, so tests call this for
        // accepted rows too. A failed QCOMPARE leaves this method only: the failure is recorded
        // and the calling test goes on.
        for (const test::ShownBox& b : caixas.shown()) {
            QCOMPARE(b.icon, ui::MsgIcon::Warning);
            QCOMPARE(b.buttons, ui::MsgButtons(ui::MsgButton::Ok));
        }
    }
    // Every queue row: cdComando|dsComando|dsComandoBin|cdviag|idExterno|nrNivelOBC|CdOp. The
    // other columns, the same for every row of the bench (its vehicle, monitoring, plate,
    // company and unit, waiting, queued now, no confirmation, a command), are appended after
    // " / " when they differ.
    QStringList fila() const {
        // Limits the reading to rows dated within the last minute by the database's clock. That
        // keeps out the earlier sends that some tests plant with enviadoHa: iriSat_repeticao
        // plants one three minutes back and still expects an empty queue.
        const QString onde = QStringLiteral("dtComando > DATEADD(MINUTE, -1, GETDATE())");
        // The tests pick values by position with section('|'): 0 the command, 2 the text sent, 3
        // the trip, 5 the level, 6 the operator. Adding or moving a column here shifts those
        // indexes throughout the class. An empty database value reads as "~", and the order by
        // cdCmdVeic is what lets iriSat_composto compare the parts as a sequence.
        QStringList lista = base.rowTexts(
            QStringLiteral("SELECT cdComando, dsComando, dsComandoBin, cdviag, idExterno, "
                           "nrNivelOBC, CdOp FROM CMDVEIC WHERE %1 ORDER BY cdCmdVeic")
                .arg(onde));
        // The names and the expected values are matched by position, fourteen of each, with
        // "agora" standing at the four dates and the bench's company put in place of %1. A
        // difference is added behind the last field, so a test that compares the operator or the
        // whole row exactly also fails when one of these columns is wrong.
        confereResto(lista, onde,
                     "cdVeic, flsituacao, dtComando, dtEnvio, dtIncl, dtAlter, flConfirma, "
                     "cdmonit, nrPlacaVeic, cdEmpRastrea, cdEndRastr, flTipoCmd, nrMacro, nrVersao",
                     QStringLiteral("201|0|agora|agora|agora|agora|0|1001|KDV1A01|%1|300100|3|~|~")
                         .arg(empresa));
        return lista;
    }
};

// What a test needs to know about the window after a send, copied so it can be checked once the
// window is finished with. Both values start false, which is also the reading of a window left
// open with its button disabled.
struct Fim {
    bool fechou = false;
    bool habilitado = false;
};

// Must be called inside the callback given to abre, while the window object exists. The button is
// read even when the send closed the window, because the enabled state after closing is part of
// what autoSat and foraDoHorarioRecusado check.
Fim depoisDeEnviar(Janela& j) {
    BancadaComando::envia(j);
    return {j.isClosed(), j.pbEnviaCmd->isEnabled()};
}

// For the windows whose panel holds the interval fields, kControlSat and kIriSat; those of kCeltec
// and kAlfaTest hold a PainelContraSenha, for which this cast gives null. There would be nothing
// to return a reference to, so qFatal ends the whole run instead of failing one test.
PainelAuxiliar& pnAux(Janela& j) {
    auto* p = dynamic_cast<PainelAuxiliar*>(j.painel.get());
    if (!p)
        qFatal("no parameter panel");
    return *p;
}

}  // namespace

// Tests follow one course: build a fresh Bancada, adjust its database, rights or scripted answers,
// open a window by class name through abre, act on its widgets in the callback, then check boxes,
// queue, notes and result after abre returns. A QCOMPARE or QVERIFY that fails inside the callback
// leaves only that lambda, so the test function still carries on to its later checks.
class TestJanelaParametros : public QObject {
    Q_OBJECT

private slots:
    // Registers the window classes once, before the tests ask for them by names such as
    // "TfrmMonitEnviaCmdCeltec".
    void initTestCase() { registraJanelas(); }
    // Runs before each test function and each data row. The level lives outside the bench, so it
    // would outlast a test; iriSat finally expects it to be "2", and a value left by an earlier
    // row would satisfy that check without the window having set it.
    void init() { DefineNivelIriSat(QString()); }

    // ControlSat's parameters: the fields a command shows, the checks it makes, what is sent.
    void controlSat_data() {
        // A row with an interval drives the two minute fields; a row with an empty interval drives
        // the password field. A row must therefore fill either intervalo and periodo or senha, not
        // both.
        QTest::addColumn<QString>("comando");  // typed into the list
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("periodo");
        // Carries the group as well as the password, since the window uses one field for both and
        // changes only its label.
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("caixa");    // the refusal, "caption: text"; empty: accepted
        // Empty together with an empty caixa means an accepted interval: the row is then written
        // by the technology object, and the test looks at the command code and the stored interval
        // instead of this text.
        QTest::addColumn<QString>("enviado");  // dsComandoBin queued by the window
        QTest::addColumn<QString>("campo");    // the field then showing

        const QString menor5 = QStringLiteral(
            "Intervalo de Posicionamento: O valor tem que ser maior ou igual a 5 minutos!");
        const QString maior1440 = QStringLiteral(
            "Intervalo de Posicionamento: O valor tem que ser menor ou igual a 1440 minutos (24 "
            "horas)!");
        // The period is a valid 10, so the refusal can only come from the interval. Boundary rows
        // in this table keep the other field valid in the same way, apart from the next one.
        QTest::newRow("interval 4") << "Interv"
                                    << "4"
                                    << "10"
                                    << "" << menor5 << ""
                                    << "4";
        // Both wrong: the interval is checked first.
        QTest::newRow("interval and period 4") << "Interv"
                                               << "4"
                                               << "4"
                                               << "" << menor5 << ""
                                               << "4";
        QTest::newRow("interval 5") << "Interv"
                                    << "5"
                                    << "10"
                                    << ""
                                    << ""
                                    << ""
                                    << "5";
        QTest::newRow("interval 1440") << "Interv"
                                       << "1440"
                                       << "10"
                                       << ""
                                       << ""
                                       << ""
                                       << "1440";
        // 1440 is 24 hours of 60 minutes and is accepted in the row above, so 1441 is the first
        // value over the limit. The refused text stays in the field for correction.
        QTest::newRow("interval 1441") << "Interv"
                                       << "1441"
                                       << "10"
                                       << "" << maior1440 << ""
                                       << "1441";
        // Text that is not a number has no message of its own: it gets the refusal for values
        // under 5, and the letters stay in the field.
        QTest::newRow("interval abc") << "Interv"
                                      << "abc"
                                      << "10"
                                      << "" << menor5 << ""
                                      << "abc";
        // The interval is a valid 10, so the check goes on to the period. The last column still
        // holds the interval's text, because the test reads back that field on interval rows
        // whichever of the two was refused.
        QTest::newRow("period 4") << "Interv"
                                  << "10"
                                  << "4"
                                  << ""
                                  << "Periodo do Posicionamento: O valor tem que ser maior ou "
                                     "igual a 5 minutos!"
                                  << ""
                                  << "10";
        QTest::newRow("period 1441") << "Interv"
                                     << "10"
                                     << "1441"
                                     << ""
                                     << "Periodo do Posicionamento: O valor tem que ser menor ou "
                                        "igual a 1440 minutos (24 horas)!"
                                     << ""
                                     << "10";
        // Exactly six characters, so the length check passes and the tilde is what causes the
        // refusal.
        QTest::newRow("password with tilde") << "Senha"
                                             << ""
                                             << ""
                                             << "ab~def"
                                             << "Senha: Caracter inválido!"
                                             << ""
                                             << "ab~def";
        QTest::newRow("password of 5") << "Senha"
                                       << ""
                                       << ""
                                       << "abdef"
                                       << "Senha: A senha deve ter 6 caracteres!"
                                       << ""
                                       << "abdef";
        // The length is checked before the characters.
        QTest::newRow("password of 5 with a tilde") << "Senha"
                                                    << ""
                                                    << ""
                                                    << "ab~de"
                                                    << "Senha: A senha deve ter 6 caracteres!"
                                                    << ""
                                                    << "ab~de";
        QTest::newRow("a tilde alone") << "Senha"
                                       << ""
                                       << ""
                                       << "~"
                                       << "Senha: A senha deve ter 6 caracteres!"
                                       << ""
                                       << "~";
        // A blank is an accepted character. The queue gets the password in capitals while the
        // field keeps what was typed, which is why the last two columns differ.
        QTest::newRow("password with blank") << "Senha"
                                             << ""
                                             << ""
                                             << "ab def"
                                             << ""
                                             << "AB DEF"
                                             << "ab def";
        // A configuration group is not completed with a zero: one character is refused by the
        // length check before its value is looked at. The output group further down behaves the
        // other way.
        QTest::newRow("group 7") << "Grupo C"
                                 << ""
                                 << ""
                                 << "7"
                                 << "Grupo: O grupo deve ter 2 caracteres!"
                                 << ""
                                 << "7";
        QTest::newRow("group 07") << "Grupo C"
                                  << ""
                                  << ""
                                  << "07"
                                  << ""
                                  << "07"
                                  << "07";
        // Two characters, so it passes the length check and reaches the range check, which starts
        // at 01.
        QTest::newRow("group 00") << "Grupo C"
                                  << ""
                                  << ""
                                  << "00"
                                  << "Grupo da Configuração: O valor tem que ser maior ou igual "
                                     "a 01!"
                                  << ""
                                  << "00";
        QTest::newRow("group 61") << "Grupo C"
                                  << ""
                                  << ""
                                  << "61"
                                  << "Grupo da Configuração: O valor tem que ser menor ou igual "
                                     "a 60!"
                                  << ""
                                  << "61";
        // The bench gives this group the command code 92, outside the 38 to 43 that demand two
        // characters. The "3" is therefore accepted and completed to "03", in the queue and also
        // in the field, as the last column shows.
        QTest::newRow("output group 3") << "Grupo S"
                                        << ""
                                        << ""
                                        << "3"
                                        << ""
                                        << "03"
                                        << "03";
        QTest::newRow("period 5") << "Interv"
                                  << "10"
                                  << "5"
                                  << ""
                                  << ""
                                  << ""
                                  << "10";
        QTest::newRow("period 1440") << "Interv"
                                     << "10"
                                     << "1440"
                                     << ""
                                     << ""
                                     << ""
                                     << "10";
        // The closing brace is the ASCII character just before the tilde, so this row and
        // "password with tilde" mark both sides of the limit between accepted and refused
        // characters.
        QTest::newRow("password with a closing brace") << "Senha"
                                                       << ""
                                                       << ""
                                                       << "ab}def"
                                                       << ""
                                                       << "AB}DEF"
                                                       << "ab}def";
        // With "group 60" below, the two accepted ends of the range whose first refused values, 00
        // and 61, stand above.
        QTest::newRow("group 01") << "Grupo C"
                                  << ""
                                  << ""
                                  << "01"
                                  << ""
                                  << "01"
                                  << "01";
        QTest::newRow("group 60") << "Grupo C"
                                  << ""
                                  << ""
                                  << "60"
                                  << ""
                                  << "60"
                                  << "60";
    }
    void controlSat() {
        QFETCH(QString, comando);
        QFETCH(QString, intervalo);
        QFETCH(QString, periodo);
        QFETCH(QString, senha);
        QFETCH(QString, caixa);
        QFETCH(QString, enviado);
        QFETCH(QString, campo);
        Bancada b(kControlSat);
        Fim fim;
        QString mostrado;
        // The value returned by abre tells the opener how the window ended: the tests here get 0
        // when nothing was sent and 1 after an accepted send.
        const std::optional<int> retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdControlSat"), [&](Janela& j) {
                PainelAuxiliar& p = pnAux(j);
                BancadaComando::escolhe(j, comando);
                // Decided by the column being filled, not by its being a number, so the "abc" row
                // still counts as an interval row.
                const bool porIntervalo = !intervalo.isEmpty();
                // The two sets of fields exclude each other: interval, period and remark show
                // together and the password field hides, or the reverse. A window that left the
                // earlier set showing would fail here before anything is typed.
                QCOMPARE(p.dfIntervalo->isVisible(), porIntervalo);
                QCOMPARE(p.dfPeriodo->isVisible(), porIntervalo);
                QCOMPARE(p.lbObs->isVisible(), porIntervalo);
                QCOMPARE(p.dfSenha->isVisible(), !porIntervalo);
                QLineEdit* editado = porIntervalo ? p.dfIntervalo : p.dfSenha;
                if (porIntervalo) {
                    QTest::keyClicks(p.dfIntervalo, intervalo);
                    QTest::keyClicks(p.dfPeriodo, periodo);
                } else {
                    QCOMPARE(p.lbSenha->text(), comando == QLatin1String("Senha")
                                                    ? QStringLiteral("Senha")
                                                    : QStringLiteral("Grupo"));
                    // The password field takes the same height on the panel as the interval field,
                    // which is possible because the two do not show together.
                    QCOMPARE(p.dfSenha->y(), p.dfIntervalo->y());
                    QTest::keyClicks(p.dfSenha, senha);
                }
                fim = depoisDeEnviar(j);
                // Read after the send and not before, because the send itself can rewrite the
                // field: a typed "3" for the output group is "03" by now. The widget must be read
                // inside this callback.
                mostrado = editado->text();
                if (!caixa.isEmpty())
                    foto(j, QStringLiteral("controlsat-recusa-") +
                                QLatin1String(QTest::currentDataTag()));
                if (!caixa.isEmpty()) {
                    // A refusal puts the focus on the field to correct. The period is told apart
                    // by the start of the box's caption; other refusals belong to the field being
                    // edited.
                    QVERIFY(caixa.startsWith(QLatin1String("Periodo")) ? p.dfPeriodo->hasFocus()
                                                                       : editado->hasFocus());
                }
            });
        QCOMPARE(b.vistas(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(mostrado, campo);
        b.avisosSimples();
        // A refusal by the panel's checks leaves everything ready for another try: window open,
        // button enabled, nothing queued and 0 as the result. controlSat_intervaloRecusado shows
        // the other kind, where the button stays disabled.
        if (!caixa.isEmpty()) {
            QVERIFY(!fim.fechou);
            QVERIFY(fim.habilitado);
            QCOMPARE(b.fila(), QStringList());
            QCOMPARE(retorno, 0);
            return;
        }
        QVERIFY(fim.fechou);
        QCOMPARE(retorno, 1);
        if (enviado.isEmpty()) {
            // The interval went to the technology object: its own row of command 45, none of
            // the window's (which would carry the list's text), no out-of-hours note.
            const QStringList fila = b.fila();
            QCOMPARE(fila.size(), 1);
            QVERIFY2(fila[0].startsWith(QLatin1String("45|")), qPrintable(fila[0]));
            QVERIFY(!fila[0].contains(QStringLiteral("Intervalo Posição")));
            // The accepted interval is also stored in the monitoring, as typed: the "interval 5"
            // row must leave a single row holding 5. The period is not compared here.
            QCOMPARE(b.base.rowTexts(QStringLiteral("SELECT vlIntervMonit FROM MONITORACAO")),
                     QStringList{intervalo});
            for (const QString& n : b.notas())
                QVERIFY2(!n.contains(QLatin1String("HORARIO PERMITIDO"), Qt::CaseInsensitive),
                         qPrintable(n));
        } else {
            // Passwords and groups are queued by the window itself, so the typed value must be the
            // third field of the one queued row.
            const QStringList fila = b.fila();
            QCOMPARE(fila.size(), 1);
            QCOMPARE(fila[0].section(QLatin1Char('|'), 2, 2), enviado);
        }
    }

    // Every provider code around the configuration groups: 90 to 95 and 10008 show the group
    // field (two characters at most) and send the group with a leading "0" when one is typed;
    // the codes just outside show nothing and send the command's own text.
    void controlSat_codigosDeGrupo_data() {
        // Using one number for both codes makes the row test the provider code and the command
        // code together; controlSat_comandosDeGrupo separates them. The values 89, 96, 10007 and
        // 10009 are the neighbours just outside the two ranges.
        QTest::addColumn<int>("codigo");  // the command's code and its provider code
        QTest::addColumn<bool>("grupo");
        QTest::newRow("89") << 89 << false;
        QTest::newRow("90") << 90 << true;
        QTest::newRow("91") << 91 << true;
        QTest::newRow("92") << 92 << true;
        QTest::newRow("93") << 93 << true;
        QTest::newRow("94") << 94 << true;
        QTest::newRow("95") << 95 << true;
        QTest::newRow("96") << 96 << false;
        QTest::newRow("10007") << 10007 << false;
        QTest::newRow("10008") << 10008 << true;
        QTest::newRow("10009") << 10009 << false;
    }
    void controlSat_codigosDeGrupo() {
        QFETCH(int, codigo);
        QFETCH(bool, grupo);
        Bancada b(kControlSat);
        // Replaces the bench's own command where the numbers meet, as with 92. The name begins
        // with "Zona", a start that the commands inserted by the bench above do not use, so the
        // typed prefix finds this command.
        b.comando(codigo, QStringLiteral("Zona Provedor"), QString::number(codigo));
        QString mostrado;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdControlSat"), [&](Janela& j) {
            PainelAuxiliar& p = pnAux(j);
            // The password field shown first: the choice must hide it or turn it into the group.
            BancadaComando::escolhe(j, QStringLiteral("Senha"));
            QVERIFY(p.dfSenha->isVisible());
            // Six letters are typed and removed while the field still serves as the password. The
            // later check that "123" stops at "12" then shows that choosing a group changes the
            // limit of a field already used.
            QTest::keyClicks(p.dfSenha, QStringLiteral("abcdef"));
            p.dfSenha->clear();
            BancadaComando::escolhe(j, QStringLiteral("Zona"));
            QCOMPARE(p.lbSenha->isVisible(), grupo);
            QCOMPARE(p.dfSenha->isVisible(), grupo);
            QVERIFY(p.dfIntervalo->isHidden());
            if (grupo) {
                QCOMPARE(p.lbSenha->text(), QStringLiteral("Grupo"));
                QTest::keyClicks(p.dfSenha, QStringLiteral("123"));
                QCOMPARE(p.dfSenha->text(), QStringLiteral("12"));
                p.dfSenha->clear();
                // One character must pass here, since the codes in this table are outside the 38
                // to 43 that ask for two, and the send completes it to "07".
                QTest::keyClicks(p.dfSenha, QStringLiteral("7"));
            }
            BancadaComando::envia(j);
            mostrado = p.dfSenha->text();
        });
        QCOMPARE(b.vistas(), QStringList());
        // For the neighbours outside the ranges the field was cleared above and stays hidden, so
        // an empty text shows that the send did not write into it.
        QCOMPARE(mostrado, grupo ? QStringLiteral("07") : QString());
        const QStringList fila = b.fila();
        QCOMPARE(fila.size(), 1);
        // For 90 the row must begin "90|ZONA PROVEDOR|07", and for 89 "89|ZONA PROVEDOR|BIN". The
        // description and the command's text are both queued in capitals.
        QCOMPARE(fila[0].section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("%1|ZONA PROVEDOR|%2")
                     .arg(codigo)
                     .arg(grupo ? QStringLiteral("07") : QStringLiteral("BIN")));
    }

    // The group check by the command's code: 38 to 43 refuse a group of one character; the
    // codes just outside send the command's own text. The field shows by the provider code (91).
    void controlSat_comandosDeGrupo_data() {
        // The two ends of the range and the value next to each. The provider code is the same 91
        // throughout, so a difference between the rows can only come from the command's code.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("grupo");
        QTest::newRow("37") << 37 << false;
        QTest::newRow("38") << 38 << true;
        QTest::newRow("43") << 43 << true;
        QTest::newRow("44") << 44 << false;
    }
    void controlSat_comandosDeGrupo() {
        QFETCH(int, codigo);
        QFETCH(bool, grupo);
        Bancada b(kControlSat);
        // With 91 as provider code the group field shows even for 37 and 44. That makes it
        // possible to type a group there and see that the send does not use it.
        b.comando(codigo, QStringLiteral("Zona Grupo"), QStringLiteral("91"));
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdControlSat"), [&](Janela& j) {
            PainelAuxiliar& p = pnAux(j);
            BancadaComando::escolhe(j, QStringLiteral("Zona"));
            QVERIFY(p.dfSenha->isVisible());
            QTest::keyClicks(p.dfSenha, QStringLiteral("7"));
            fim = depoisDeEnviar(j);
        });
        // The same typed "7" has two outcomes. From 38 to 43 it is refused for its length and the
        // window stays ready for another try; outside that range the check does not apply.
        if (grupo) {
            QCOMPARE(b.vistas(),
                     QStringList{QStringLiteral("Grupo: O grupo deve ter 2 caracteres!")});
            b.avisosSimples();
            QVERIFY(!fim.fechou);
            QVERIFY(fim.habilitado);
            QCOMPARE(b.fila(), QStringList());
            return;
        }
        QCOMPARE(b.vistas(), QStringList());
        QVERIFY(fim.fechou);
        const QStringList fila = b.fila();
        QCOMPARE(fila.size(), 1);
        // Although "7" was typed and the field was showing, command 37 queues "37|ZONA GRUPO|BIN".
        // Showing the field follows the provider code, while sending its content follows the
        // command's code.
        QCOMPARE(fila[0].section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("%1|ZONA GRUPO|BIN").arg(codigo));
    }

    // Operators and vehicles the window refuses or narrows.
    void controlSat_abertura_data() {
        // The adjustment runs after the bench is complete and before the window opens, so the
        // opening checks meet the altered vehicle. An empty text leaves the bench as built.
        QTest::addColumn<QString>("ajuste");  // SQL run on the bench
        QTest::addColumn<int>("operador");
        QTest::addColumn<QString>("caixa");  // empty: the window opens
        QTest::addColumn<bool>("listaPosicao");
        // The same untouched bench for operators 44 and 45: both open the window, but "Posição" is
        // listed for 45 only.
        QTest::newRow("operator") << "" << 44 << "" << false;
        QTest::newRow("administrator") << "" << 45 << "" << true;
        QTest::newRow("empty level")
            << "UPDATE VEICULO SET NrNivelSeg = NULL" << 44
            << "Comandos ControlSat: Código de Nível de Segurança não encontrado no cadastro do "
               "veículo!"
            << false;
        QTest::newRow("other tracker")
            << "UPDATE VEICULO SET cdEnderRastr = '999'" << 44
            << "Comandos ControlSat: Rastreador está divergente do cadastro de veículo!" << false;
        QTest::newRow("other company")
            << "UPDATE VEICULO SET cdEmpRastrea = 211" << 44
            << "Comandos ControlSat: Empresa de Rastreamento diferente da ControlSat!" << false;
        QTest::newRow("no vehicle") << "DELETE FROM VEICULO" << 44
                                    << "Comandos ControlSat: Veículo não está cadastrado!" << false;
        // A level of '3' is valid for the opening checks, so the window opens without a box. The
        // bench offers its commands at level 2, so "Posição" is missing even for operator 45, who
        // sees it in the "administrator" row.
        QTest::newRow("other level") << "UPDATE VEICULO SET NrNivelSeg = '3'" << 45 << "" << false;
    }
    void controlSat_abertura() {
        QFETCH(QString, ajuste);
        QFETCH(int, operador);
        QFETCH(QString, caixa);
        QFETCH(bool, listaPosicao);
        Bancada b(kControlSat);
        if (!ajuste.isEmpty())
            b.base.exec(ajuste);
        // The session's operator is taken from this parameter, so it has to be set before the
        // window opens and builds its list.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(operador));
        bool aberta = false;
        QStringList itens;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdControlSat"), [&](Janela& j) {
            aberta = true;
            itens = BancadaComando::itens(j);
            QCOMPARE(j.windowTitle(), QStringLiteral("Envia Comando - ControlSat"));
            QCOMPARE(j.Label3->text(), QStringLiteral("Envia Comando para o Veículo - ControlSat"));
        });
        QCOMPARE(b.vistas(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(aberta, caixa.isEmpty());
        // When the opening was refused the callback did not run and itens is still empty, so the
        // refused rows carry false in listaPosicao.
        QCOMPARE(itens.contains(QStringLiteral("Posição")), listaPosicao);
        // Checked on the untouched bench only, because an adjustment may leave the window with
        // another list. It shows that operator 44 loses "Posição" but not the list as a whole.
        if (aberta && ajuste.isEmpty())
            QVERIFY(itens.contains(QStringLiteral("Intervalo Posição")));
    }

    // The interval change is made for the opener's operator; the dispatcher's kind 4 gives
    // none, and the session's operator makes it.
    void controlSat_operador() {
        // Two openers: one that gives no operator, CdOp 0, where the session's 44 must appear, and
        // one that gives 45, which must win over the session's. Each pair gets its own bench, so
        // the queue holds one row at a time.
        for (const auto& [cdOp, esperado] :
             {std::pair{0, QStringLiteral("44")}, std::pair{45, QStringLiteral("45")}}) {
            Bancada b(kControlSat);
            b.abre(
                QStringLiteral("TfrmMonitEnviaCmdControlSat"),
                [&](Janela& j) {
                    BancadaComando::escolhe(j, QStringLiteral("Interv"));
                    QTest::keyClicks(pnAux(j).dfIntervalo, QStringLiteral("30"));
                    QTest::keyClicks(pnAux(j).dfPeriodo, QStringLiteral("30"));
                    BancadaComando::envia(j);
                },
                [cdOp = cdOp](TechnologyWindow& w) { w.CdOp = cdOp; });
            const QStringList fila = b.fila();
            QCOMPARE(fila.size(), 1);
            // Compared as a whole field, so a difference that fila() adds behind the operator
            // fails this too.
            QCOMPARE(fila[0].section(QLatin1Char('|'), 6, 6), esperado);
        }
    }

    // The interval change refused by the technology object: its message; the window stays open
    // with the send button disabled.
    void controlSat_intervaloRecusado() {
        Bancada b(kControlSat);
        // Takes back the permission the bench's constructor gives. The values typed below are both
        // a valid 30, so the panel's checks pass and the refusal comes from the technology object.
        b.base.exec(QStringLiteral("UPDATE EmpRastreamento SET flAlteraFreqPPM = 0"));
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdControlSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Interv"));
            QTest::keyClicks(pnAux(j).dfIntervalo, QStringLiteral("30"));
            QTest::keyClicks(pnAux(j).dfPeriodo, QStringLiteral("30"));
            fim = depoisDeEnviar(j);
        });
        QVERIFY(!fim.fechou);
        // Unlike the refusals made by the panel's own checks, this one does not give the button
        // back: another attempt needs the window to be opened again.
        QVERIFY(!fim.habilitado);
        QCOMPARE(b.fila(), QStringList());
    }

    // The parts grid moves the panel down and grows the window.
    void tamanhos_data() {
        // The panel and the window need not move by the same amount. In the first row the panel
        // goes from 93 to 207, 114 down, while the height grows from 403 to 497, only 94; in the
        // second both change by 108.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QSize>("semPartes");
        QTest::addColumn<QSize>("comPartes");
        QTest::addColumn<int>("topoSem");
        QTest::addColumn<int>("topoCom");
        QTest::newRow("ControlSat") << "TfrmMonitEnviaCmdControlSat" << kControlSat
                                    << QSize(507, 403) << QSize(507, 497) << 93 << 207;
        QTest::newRow("IriSat") << "TfrmMonitEnviaCmdIriSat" << kIriSat << QSize(513, 355)
                                << QSize(513, 463) << 88 << 196;
    }
    void tamanhos() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QSize, semPartes);
        QFETCH(QSize, comPartes);
        QFETCH(int, topoSem);
        QFETCH(int, topoCom);
        Bancada b(empresa);
        b.abre(classe, [&](Janela& j) {
            // Both measurements are made in one window, first with a simple command and then with
            // a composite, so the change of layout on a new choice is tested and not just the
            // layout at opening.
            BancadaComando::escolhe(j, QStringLiteral("Interv"));
            QCOMPARE(j.size(), semPartes);
            foto(j, classe);
            QCOMPARE(pnAux(j).pnAux->y(), topoSem);
            // The T is needed: "Bloqueio V" is the start of another command of the bench, which is
            // not a composite.
            BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
            QVERIFY(j.wwdbgdCMDComposto->isVisible());
            QCOMPARE(j.size(), comPartes);
            foto(j, classe + QStringLiteral("-partes"));
            QCOMPARE(pnAux(j).pnAux->y(), topoCom);
            // Choosing the composite must also take away the interval field that the earlier
            // choice had shown.
            QVERIFY(pnAux(j).dfIntervalo->isHidden());
        });
    }

    // The sizes by what the window shows below the list: the reminder (AutotracWeb) or the
    // counter-password group (Celtec, AlfaTest), with and without the parts of a composite.
    void tamanhosPorInferior_data() {
        // The command column steers the test as well: "Posi" means a command without parts,
        // "CONTRA" the one that shows the counter-password group, and "Bloqueio T" parts without
        // that group.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("lembrete");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<int>("topo");  // of the reminder or the group
        const QString web = QStringLiteral("TfrmMonitEnviaCmdAutotracWeb");
        const QString celtec = QStringLiteral("TfrmMonitEnviaCmdCeltec");
        const QString alfa = QStringLiteral("TfrmMonitEnviaCmdAlfaTest");
        const QString aviso = QStringLiteral("Escolta: ligar antes");
        // The reminder makes a difference together with parts only: the height is then 426 and the
        // reminder sits at 203. With the reminder alone, or the parts alone, the size is 513 by
        // 302 and the top 101.
        QTest::newRow("AutotracWeb, parts, reminder")
            << kAutotracWeb << web << aviso << "Bloqueio T" << QSize(520, 426) << 203;
        QTest::newRow("AutotracWeb, parts, no reminder") << kAutotracWeb << web << ""
                                                         << "Bloqueio T" << QSize(513, 302) << 101;
        QTest::newRow("AutotracWeb, no parts, reminder")
            << kAutotracWeb << web << aviso << "Posi" << QSize(513, 302) << 101;
        // The group moves from 98 to 194 when it shows, 96 down, while the window grows from 311
        // to 377, 66 more. Without the group, parts make no difference to this window, as the next
        // two rows have equal numbers.
        QTest::newRow("Celtec, parts, group") << kCeltec << celtec << ""
                                              << "CONTRA" << QSize(519, 377) << 194;
        QTest::newRow("Celtec, parts, no group") << kCeltec << celtec << ""
                                                 << "Bloqueio T" << QSize(519, 311) << 98;
        QTest::newRow("Celtec, no parts") << kCeltec << celtec << ""
                                          << "Posi" << QSize(519, 311) << 98;
        QTest::newRow("AlfaTest, parts, group") << kAlfaTest << alfa << ""
                                                << "CONTRA" << QSize(520, 364) << 270;
        // Parts alone add 6 to the height here, 330 against 324, while the hidden group keeps the
        // same top of 164.
        QTest::newRow("AlfaTest, parts, no group") << kAlfaTest << alfa << ""
                                                   << "Bloqueio T" << QSize(520, 330) << 164;
        QTest::newRow("AlfaTest, no parts") << kAlfaTest << alfa << ""
                                            << "Posi" << QSize(520, 324) << 164;
    }
    void tamanhosPorInferior() {
        QFETCH(int, empresa);
        QFETCH(QString, classe);
        QFETCH(QString, lembrete);
        QFETCH(QString, comando);
        QFETCH(QSize, tamanho);
        QFETCH(int, topo);
        Bancada b(empresa);
        // Removes its directory when it goes out of scope, so it is declared here in the test and
        // not inside provedorCeltec: the provider's file has to last as long as the window may
        // read it.
        QTemporaryDir pasta;
        if (empresa == kCeltec)
            provedorCeltec(b, pasta, true);
        // The counter-password command made a composite with the parts of "Bloqueio Total".
        b.base.exec(
            QStringLiteral("UPDATE CMD SET flVisualizaCMDComposto = 1 WHERE CDCOMANDO = 30"));
        // Copies the part rows of command 21 under command 30, keeping their company and level.
        // Command 30 can then show the parts grid and the counter-password group at once, the case
        // that the "parts, group" rows measure.
        b.base.exec(
            QStringLiteral("INSERT INTO CMDCOMPOSTO (cdCmd, cdCmdSimples, cdEmpRastrea, "
                           "nrNivelOBC) SELECT 30, cdCmdSimples, cdEmpRastrea, nrNivelOBC "
                           "FROM CMDCOMPOSTO WHERE cdCmd = 21"));
        QSize visto;
        // The -1 and the flag below tell a window that did not open from one measured with
        // unexpected values.
        int topoVisto = -1;
        bool abriu = false;
        b.abre(
            classe,
            [&](Janela& j) {
                abriu = true;
                BancadaComando::escolhe(j, comando);
                QCOMPARE(j.wwdbgdCMDComposto->isVisible(), comando != QLatin1String("Posi"));
                visto = j.size();
                // Null for a window without the counter-password group; the reminder is measured
                // in that case. The group's position is read even while it is hidden, so the rows
                // without it still have a top to compare.
                auto* grupo = dynamic_cast<PainelContraSenha*>(j.painel.get());
                topoVisto = grupo ? grupo->gpContraSenha->y() : j.mmLembrete->y();
                if (grupo)
                    QCOMPARE(grupo->gpContraSenha->isVisible(), comando == QLatin1String("CONTRA"));
            },
            [&](TechnologyWindow& w) { w.Lembrete = lembrete; });
        QVERIFY(abriu);
        QCOMPARE(visto, tamanho);
        QCOMPARE(topoVisto, topo);
    }

    // AutotracWeb's opening checks and list.
    void autotracWeb_abertura_data() {
        // The rows with several faults at once fix the order of the checks: company, then account,
        // then tracker, then level. With account, tracker and level all wrong, the box speaks of
        // the account; with tracker and level wrong, of the tracker.
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<int>("itens");  // -1: no window
        QTest::newRow("not registered") << "DELETE FROM VEICULO"
                                        << "Comandos Autotrac: Veículo não esta cadastrado" << -1;
        QTest::newRow("other company, no account")
            << "UPDATE VEICULO SET cdEmpRastrea = 211, nrContaEmpRastr = NULL"
            << "Comandos Autotrac: Empresa de Rastreamento diferente da Autotrac" << -1;
        QTest::newRow("no account") << "UPDATE VEICULO SET nrContaEmpRastr = NULL"
                                    << "Comandos Autotrac: Conta não esta presente no cadastro de "
                                       "veículo"
                                    << -1;
        QTest::newRow("no account, other tracker, no level")
            << "UPDATE VEICULO SET nrContaEmpRastr = NULL, cdEnderRastr = '1', NrNivelSeg = ''"
            << "Comandos Autotrac: Conta não esta presente no cadastro de veículo" << -1;
        QTest::newRow("other tracker, no level")
            << "UPDATE VEICULO SET cdEnderRastr = '1', NrNivelSeg = ''"
            << "Comandos Autotrac: Rastreador esta divergente do cadastro de veículo" << -1;
        QTest::newRow("no level")
            << "UPDATE VEICULO SET NrNivelSeg = ''"
            << "Atenção!: Favor efetuar a configuração do OBC no Rodurazide ROR e atualizar a "
               "versão do equipamento cadastrado no veículo"
            << -1;
        // A level that exists but offers no commands is not refused: the window opens with an
        // empty list. That is why 0 and -1 mean different things in the last column.
        QTest::newRow("level without commands") << "UPDATE VEICULO SET NrNivelSeg = '9'"
                                                << "" << 0;
        QTest::newRow("other tracker")
            << "UPDATE VEICULO SET cdEnderRastr = '1'"
            << "Comandos Autotrac: Rastreador esta divergente do cadastro de veículo" << -1;
        QTest::newRow("listed") << ""
                                << "" << 12;  // the bench's 9 less the supervisor's, 5
    }
    void autotracWeb_abertura() {
        QFETCH(QString, ajuste);
        QFETCH(QString, caixa);
        QFETCH(int, itens);
        Bancada b(kAutotracWeb);
        if (!ajuste.isEmpty())
            b.base.exec(ajuste);
        int vistos = -1;
        // The count replaces the -1 only if the window opened and the callback ran.
        b.abre(QStringLiteral("TfrmMonitEnviaCmdAutotracWeb"),
               [&](Janela& j) { vistos = int(BancadaComando::itens(j).size()); });
        QCOMPARE(b.vistas(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(vistos, itens);
    }

    // A description changed while the window was open: refused, closed, nothing queued. The
    // release question has one blank before "rodagem".
    void autotracWeb_envio() {
        {
            Bancada b(kAutotracWeb);
            b.base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (99, 'x')"));
            Fim fim;
            const std::optional<int> retorno =
                b.abre(QStringLiteral("TfrmMonitEnviaCmdAutotracWeb"), [&](Janela& j) {
                    // The choice is made first and the description changed in the database
                    // afterwards, so the window holds the old text when the send begins. The
                    // update and the send must stay in this order.
                    BancadaComando::escolhe(j, QStringLiteral("Senha"));
                    b.base.exec(QStringLiteral(
                        "UPDATE CMD SET DSCMD = 'Senha do Teclado' WHERE CDCOMANDO = 46"));
                    fim = depoisDeEnviar(j);
                });
            QCOMPARE(b.vistas(),
                     QStringList{QStringLiteral("Erro!: Ocorreu um erro ao enviar o comando, por "
                                                "favor tente novamente.")});
            // The window closes as after an accepted send, so the result of 0 and the empty queue
            // are what show that nothing was sent.
            QVERIFY(fim.fechou);
            QCOMPARE(retorno, 0);
            QCOMPARE(b.fila(), QStringList());
        }
        {
            Bancada b(kAutotracWeb);
            b.parado();
            ListaDireitosAcesso() = {"300001082"};  // the customer's refusal not applied
            // The two questions are scripted by their full text, so a changed wording, even by one
            // blank, no longer matches and shows up in the check of unexpected() below. The first
            // is answered Yes to reach the second, whose No ends the send.
            b.caixas.answerAllWithDefault(false);
            b.caixas.answer(MsgButton::Yes,
                            QStringLiteral("O cliente solicitou o Não Envio deste "
                                           "comando. Confirma o envio assim mesmo?"));
            b.caixas.answer(MsgButton::No,
                            QStringLiteral("O Veículo em questão possui liberação de horário de "
                                           "rodagem, deseja enviar o comando de bloqueio?"));
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAutotracWeb"), [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                BancadaComando::envia(j);
                // A No to the release question leaves this window open, unlike the changed
                // description in the block above, which closes it.
                QVERIFY(!j.isClosed());
            });
            QCOMPARE(b.caixas.unexpected(), QStringList());
            QCOMPARE(b.fila(), QStringList());
        }
    }

    // Celtec: the counter-password of exactly 5 characters, the ordinary command's description
    // as its text, no trip; the provider database read at opening.
    void celtec_data() {
        // Four and six characters stand on both sides of the single accepted length, and both get
        // the same message. The ordinary command needs no password, so its empty senha also tells
        // the test that the group must be hidden.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("enviado");  // empty: refused
        QTest::newRow("4 characters") << "CONTRA"
                                      << "1234"
                                      << "";
        QTest::newRow("6 characters") << "CONTRA"
                                      << "123456"
                                      << "";
        QTest::newRow("5 characters") << "CONTRA"
                                      << "12345"
                                      << "12345";
        QTest::newRow("ordinary command") << "Posi"
                                          << ""
                                          << "POSIçãO";
    }
    void celtec() {
        QFETCH(QString, comando);
        QFETCH(QString, senha);
        QFETCH(QString, enviado);
        Bancada b(kCeltec);
        QTemporaryDir pasta;
        provedorCeltec(b, pasta, true);
        Fim fim;
        const std::optional<int> retorno =
            b.abre(QStringLiteral("TfrmMonitEnviaCmdCeltec"), [&](Janela& j) {
                BancadaComando::escolhe(j, comando);
                auto* p = dynamic_cast<PainelContraSenha*>(j.painel.get());
                // Leaves the callback when the panel is of another kind, before the pointer is
                // used. The failure is recorded, and fim keeps its two false values.
                QVERIFY(p);
                QCOMPARE(p->gpContraSenha->isVisible(), !senha.isEmpty());
                // For the ordinary command the text is empty and nothing is typed, so both kinds
                // of row can share this line.
                QTest::keyClicks(p->edContraSenha, senha);
                fim = depoisDeEnviar(j);
            });
        if (enviado.isEmpty()) {
            QCOMPARE(b.vistas(), QStringList{QStringLiteral(
                                     "Erro!: O campo de contra-senha de ve ser preenchido!")});
            QVERIFY(!fim.fechou);
            QVERIFY(fim.habilitado);
            QCOMPARE(b.fila(), QStringList());
            return;
        }
        QCOMPARE(b.vistas(), QStringList());
        QCOMPARE(retorno, 1);
        const QStringList fila = b.fila();
        QCOMPARE(fila.size(), 1);
        // Both sides are put in capitals, because the queued text keeps accented letters as they
        // were while the others are capitals. This test therefore does not fix the case; alfaTest
        // and notasPorJanela compare exact text.
        QCOMPARE(fila[0].section(QLatin1Char('|'), 2, 2).toUpper(), enviado.toUpper());
        QCOMPARE(fila[0].section(QLatin1Char('|'), 3, 3), QStringLiteral("~"));  // no trip
    }

    // Celtec's list keeps its choice on the clear key, where the standard list empties; the
    // command chosen is still the one queued.
    void celtecTeclaLimpa() {
        Bancada b(kCeltec);
        QTemporaryDir pasta;
        provedorCeltec(b, pasta, true);
        QString texto;
        QVariant chave;
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCeltec"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Posi"));
            j.cmbCmd->setFocus();
            // The list must have the focus first, as the user would have it, for the key to mean
            // "clear the choice".
            QTest::keyClick(j.cmbCmd, Qt::Key_Delete);
            // Text and key are read separately, and before the send, because a list could lose one
            // and keep the other. The send then shows that the kept choice is really usable and
            // not just still on display.
            texto = j.cmbCmd->currentText();
            chave = j.cmbCmd->keyValue();
            fim = depoisDeEnviar(j);
        });
        QCOMPARE(texto, QStringLiteral("Posição"));
        QCOMPARE(chave.toInt(), test::kPosicao);
        QCOMPARE(b.vistas(), QStringList());
        QVERIFY(fim.fechou);
        QCOMPARE(b.fila().size(), 1);
    }

    // No external control code (the counter gives 0): Celtec's error box, "Envia &Cmd" enabled
    // again, the window open and nothing queued.
    void celtec_semCodigoExterno() {
        Bancada b(kCeltec);
        QTemporaryDir pasta;
        provedorCeltec(b, pasta, true);
        // Named so that it lasts until the end of the test; an unnamed temporary would be
        // destroyed at the end of this statement, before the send asks for a code.
        const test::ScriptedKeys semCodigo(0);
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCeltec"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Posi"));
            fim = depoisDeEnviar(j);
        });
        // The box parts its lines with a bare carriage return, and the comparison includes it, so
        // the expected text must keep it exactly.
        QCOMPARE(b.vistas(), QStringList{QStringLiteral(
                                 "Erro!: Não foi possível gerar o código de controle externo.\r"
                                 "Comando não foi enviado. Por favor, tente enviar novamente.")});
        QVERIFY(!fim.fechou);
        QVERIFY(fim.habilitado);
        QCOMPARE(b.fila(), QStringList());
    }

    // The provider database: missing, the error box and no window (its text holds neither the
    // connection text nor its password); a unit it does not know opens the window.
    void celtec_provedor() {
        // The same opening without the provider's file and then with it. The second pass shows
        // that the first is refused because of the database and not for some other reason.
        for (const bool existe : {false, true}) {
            Bancada b(kCeltec);
            QTemporaryDir pasta;
            provedorCeltec(b, pasta, existe);
            if (existe)
                b.base.exec(QStringLiteral("UPDATE VEICULO SET cdEnderRastr = '300100'"));
            bool aberta = false;
            // The opener's general error handling.
            forms::guarded([&] {
                b.abre(
                    QStringLiteral("TfrmMonitEnviaCmdCeltec"), [&](Janela&) { aberta = true; },
                    [existe](TechnologyWindow& w) {
                        // The unit handed over by the opener, 300999, is not in dbveiculo, where
                        // provedorCeltec puts 300100 alone. An unknown unit must not prevent the
                        // opening.
                        if (existe)
                            w.EndRastr = QStringLiteral("300999");  // no dbveiculo row
                    });
            });
            QCOMPARE(aberta, existe);
            if (existe) {
                QCOMPARE(b.vistas(), QStringList());
                continue;
            }
            // Checked before the box is taken by index: a failed comparison returns from the test
            // here, so index 0 is not read from an empty list.
            QCOMPARE(b.caixas.shown().size(), 1);
            QCOMPARE(b.caixas.shown()[0].icon, ui::MsgIcon::Error);
            // The connection text built by provedorCeltec carries a password and the temporary
            // directory, and neither may reach the user. The directory is taken from pasta because
            // its name changes from run to run.
            QVERIFY(!b.vistas()[0].contains(QLatin1String("s3gr3d0")));
            QVERIFY(!b.vistas()[0].contains(pasta.path()));
        }
    }

    // IriSat: the interval from 5 to 1440 with the level; a repeat refused without the right.
    void iriSat_data() {
        // The limits are those of the controlSat table, but this window words its messages in its
        // own way and without the exclamation mark, so the texts cannot be shared between the two
        // tests.
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("caixa");
        const QString titulo = QStringLiteral("Intervalo de Posicionamento: ");
        QTest::newRow("4") << "4"
                           << titulo +
                                  QStringLiteral("O tempo tem que ser maior ou igual a 5 minutos");
        QTest::newRow("5") << "5"
                           << "";
        QTest::newRow("1440") << "1440"
                              << "";
        // Begins with a valid 5, yet is refused as under the minimum: the text is judged as a
        // whole, and its leading digits are not taken for the number.
        QTest::newRow("not a number") << "5a"
                                      << titulo + QStringLiteral(
                                                      "O tempo tem que ser maior ou igual a 5 "
                                                      "minutos");
        QTest::newRow("1441") << "1441"
                              << titulo + QStringLiteral(
                                              "O tempo tem que ser menor ou igual a "
                                              "1440 minutos (24 horas)");
    }
    void iriSat() {
        QFETCH(QString, intervalo);
        QFETCH(QString, caixa);
        Bancada b(kIriSat);
        Fim fim;
        bool focoNoCampo = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdIriSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Interv"));
            PainelAuxiliar& p = pnAux(j);
            QVERIFY(p.dfIntervalo->isVisible());
            QCOMPARE(p.lbObs->text(), QStringLiteral("(Obs.: Intervalo em Minutos)"));
            // This panel is built without the password field, so the pointer is null here. Code
            // shared between the two windows must test it before use.
            QVERIFY(!p.dfSenha);
            QTest::keyClicks(p.dfIntervalo, intervalo);
            // Moves the focus away from the field first. If the field has it after the send, the
            // refusal must have put it there.
            j.cmbCmd->setFocus();
            fim = depoisDeEnviar(j);
            // Asked only of a window still open, where the user can correct the value. An accepted
            // row leaves the flag false and does not look at it.
            if (!fim.fechou)
                focoNoCampo = p.dfIntervalo->hasFocus();
        });
        QCOMPARE(b.vistas(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(fim.fechou, caixa.isEmpty());
        b.avisosSimples();
        const QStringList fila = b.fila();
        if (!caixa.isEmpty()) {
            QVERIFY(focoNoCampo);
            QVERIFY(fim.habilitado);
            QCOMPARE(fila, QStringList());
            return;
        }
        // The object's row carries the window's level; the window queues none of its own.
        QCOMPARE(fila.size(), 1);
        // The first field must be command 45, and the sixth the level "2", which here comes from
        // the window. The list's level reaches the technology object this way and is then kept for
        // later changes.
        QVERIFY2(fila[0].startsWith(QLatin1String("45|")), qPrintable(fila[0]));
        QCOMPARE(fila[0].section(QLatin1Char('|'), 5, 5), QStringLiteral("2"));
        // kept for the IriSat changes other windows ask afterwards
        QCOMPARE(NivelIriSat(), QStringLiteral("2"));
    }

    // IriSat shows the interval field for the provider code "22" as a text, blanks around it
    // aside; another spelling of the number is another code.
    void iriSat_campoIntervalo_data() {
        // The values "022" and "+22" would equal 22 if they were read as numbers. Their false
        // shows that the code is compared as text, while " 22 " shows that blanks at the ends are
        // removed first.
        QTest::addColumn<QString>("provedor");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("22") << "22" << true;
        QTest::newRow("blanks around") << " 22 " << true;
        QTest::newRow("leading zero") << "022" << false;
        QTest::newRow("sign") << "+22" << false;
        QTest::newRow("21") << "21" << false;
        QTest::newRow("23") << "23" << false;
    }
    void iriSat_campoIntervalo() {
        QFETCH(QString, provedor);
        QFETCH(bool, visivel);
        Bancada b(kIriSat);
        // Replaces the bench's interval command, so the typed "Interv" finds one command, carrying
        // the provider code under test.
        b.comando(45, QStringLiteral("Intervalo Posição"), provedor);
        b.abre(QStringLiteral("TfrmMonitEnviaCmdIriSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Interv"));
            PainelAuxiliar& p = pnAux(j);
            // Label, field and remark show and hide together; a code that is not accepted must
            // leave none of them on the panel.
            QCOMPARE(p.lbIntervalo->isVisible(), visivel);
            QCOMPARE(p.dfIntervalo->isVisible(), visivel);
            QCOMPARE(p.lbObs->isVisible(), visivel);
        });
    }

    // A composite command queues one row per part, each with the part's own command.
    void iriSat_composto() {
        Bancada b(kIriSat);
        b.abre(QStringLiteral("TfrmMonitEnviaCmdIriSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
            BancadaComando::envia(j);
        });
        QCOMPARE(b.vistas(), QStringList());
        // Command, trip and level of each row: the parts 1 and 5, trip 501, the unit's level 2.
        QStringList partes;
        // Reduces each row to three of its fields, so the comparison does not depend on the text
        // or the operator. Both parts come from one choice and one send.
        for (const QString& linha : b.fila())
            partes << QStringList{linha.section(u'|', 0, 0), linha.section(u'|', 3, 3),
                                  linha.section(u'|', 5, 5)}
                          .join(u'|');
        QCOMPARE(partes, (QStringList{QStringLiteral("1|501|2"), QStringLiteral("5|501|2")}));
    }

    // Without a level every level's commands are listed.
    void iriSat_semNivel() {
        for (const QString& nivel : {QStringLiteral("2"), QString()}) {
            Bancada b(kIriSat);
            // Offers the position command at level 7 besides the level 2 of the bench. With the
            // window's level "2" it is listed once; with an empty level both offers appear, and
            // the count is 2.
            b.ofereceNoNivel(QStringLiteral("7"), {test::kPosicao});
            qsizetype vezes = 0;
            b.abre(
                QStringLiteral("TfrmMonitEnviaCmdIriSat"),
                [&](Janela& j) {
                    vezes = BancadaComando::itens(j).count(QStringLiteral("Posição"));
                },
                [&nivel](TechnologyWindow& w) { w.NivelOBC = nivel; });
            QCOMPARE(vezes, nivel.isEmpty() ? 2 : 1);
        }
    }

    // The earlier send is three minutes old, less than the ten that the box speaks of. Without the
    // right to repeat there is no question, just a refusal that leaves the window open and the
    // button enabled; perguntasRespostas grants the right and gets a Yes or No question instead.
    void iriSat_repeticao() {
        Bancada b(kIriSat);
        b.enviadoHa(test::kPosicao, 3);
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdIriSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Posi"));
            QVERIFY(pnAux(j).dfIntervalo->isHidden());
            fim = depoisDeEnviar(j);
        });
        QCOMPARE(b.vistas(), QStringList{QStringLiteral(
                                 "Informação!: Este comando foi enviado há menos de 10 minutos e "
                                 "não poderá ser enviado novamente neste momento.")});
        QVERIFY(!fim.fechou);
        QVERIFY(fim.habilitado);
        QCOMPARE(b.fila(), QStringList());
    }

    // AlfaTest: the counter-password in capitals, the provider's code as the command, no trip,
    // external code 0; an unknown plate opens nothing.
    void alfaTest() {
        {
            Bancada b(kAlfaTest);
            const std::optional<int> retorno =
                b.abre(QStringLiteral("TfrmMonitEnviaCmdAlfaTest"), [&](Janela& j) {
                    BancadaComando::escolhe(j, QStringLiteral("CONTRA"));
                    auto* p = dynamic_cast<PainelContraSenha*>(j.painel.get());
                    QVERIFY(p && p->gpContraSenha->isVisible());
                    QTest::keyClicks(p->edContraSenha, QStringLiteral("ab7c"));
                    // The capitals appear in the field while typing, before the send. This differs
                    // from the controlSat password, where the field keeps the small letters and
                    // the queue alone has capitals.
                    QCOMPARE(p->edContraSenha->text(), QStringLiteral("AB7C"));
                    BancadaComando::envia(j);
                });
            QCOMPARE(retorno, 1);
            QCOMPARE(b.vistas(), QStringList());
            // The first field is the provider's code, "70" and the command's code 30 as the bench
            // filled it in, in place of the 30 itself. The "~" after the text is the missing trip
            // and the one after the 0 the missing level; 44 is the session's operator.
            QCOMPARE(b.fila(),
                     QStringList{QStringLiteral("7030|CONTRA-SENHA LIBERA|AB7C|~|0|~|44")});
        }
        {
            Bancada b(kAlfaTest);
            b.base.exec(QStringLiteral("DELETE FROM VEICULO"));
            bool aberta = false;
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAlfaTest"), [&](Janela&) { aberta = true; });
            QVERIFY(!aberta);
            // The caption differs from this window's name, and the comparison covers it together
            // with the text, so neither can change unnoticed.
            QCOMPARE(b.vistas(),
                     QStringList{QStringLiteral("Comandos Autotrac: Veículo não esta cadastrado")});
        }
    }

    // AutoSat: every attempt ends by closing; the list must be in step; another company's
    // vehicle opens nothing.
    void autoSat() {
        {
            Bancada b(kAutoSat);
            Fim fim;
            // Nothing is chosen before the send. The other windows stay open after this warning,
            // as nadaEscolhido checks; this one closes, with its button already enabled again.
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAutoSat"),
                   [&](Janela& j) { fim = depoisDeEnviar(j); });
            QCOMPARE(b.vistas(),
                     QStringList{QStringLiteral("Aviso: Não foi selecionado nenhum comando")});
            QVERIFY(fim.fechou);
            QVERIFY(fim.habilitado);
        }
        {
            Bancada b(kAutoSat);
            Fim fim;
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAutoSat"), [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Posi"));
                // The list shows one command while the data set stands on another. The window
                // reads the command from the data set, so it must notice the difference and
                // refuse, or it would queue a command the user did not choose.
                j.QueryCmd->last();  // the data set moved away from the chosen row
                fim = depoisDeEnviar(j);
            });
            QCOMPARE(b.vistas(),
                     QStringList{QStringLiteral(
                         "Aviso: Lista de comandos não sincronizada, tente novamente.")});
            QVERIFY(fim.fechou);
            QCOMPARE(b.fila(), QStringList());
        }
        {
            Bancada b(kAutoSat);
            b.base.exec(QStringLiteral("UPDATE VEICULO SET cdEmpRastrea = 211"));
            bool aberta = false;
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAutoSat"), [&](Janela&) { aberta = true; });
            QVERIFY(!aberta);
            QCOMPARE(b.vistas(), QStringList{QStringLiteral(
                                     "Comandos AutotSat: Empresa de Rastreamento diferente da "
                                     "AutoSat")});
        }
    }

    // Blanks put around a description while the window was open do not change it: the send
    // goes on exactly as with the description untouched.
    void autotracWeb_descricaoComBrancos() {
        // Builds a bench of its own for each description, so the two sends do not see each other's
        // rows. The boxes and the queue are returned by value, since the bench is gone once the
        // lambda ends.
        const auto envia = [](const QString& descricao) {
            Bancada b(kAutotracWeb);
            b.abre(QStringLiteral("TfrmMonitEnviaCmdAutotracWeb"), [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Senha"));
                b.base.exec(QStringLiteral("UPDATE CMD SET DSCMD = :D WHERE CDCOMANDO = 46"),
                            db::Params{{QStringLiteral("D"), descricao}});
                BancadaComando::envia(j);
            });
            return std::pair{b.vistas(), b.fila()};
        };
        // The send with the text unchanged is the reference. It must have queued one row without
        // the error box before it is compared; otherwise two equal failures would pass as equal
        // results.
        const auto [vistas, fila] = envia(QStringLiteral("Senha Teclado"));
        QCOMPARE(fila.size(), 1);
        QVERIFY(!vistas.join(u'\n').contains(QStringLiteral("Ocorreu um erro")));
        // Compares boxes and queue rows together, so the description must also be queued without
        // the blanks added in the database.
        QCOMPARE(envia(QStringLiteral("  Senha Teclado ")), std::pair(vistas, fila));
    }

    // AutoSat's list check asks for the chosen key too: a data set moved to another command
    // with the same description is out of step.
    void autoSatListaMesmoTextoOutraChave() {
        Bancada b(kAutoSat);
        // Gives command 2 the same description as the bench's position command, so the two rows of
        // the list differ by their key alone.
        b.base.exec(QStringLiteral(
            "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, flVisualizaCMDComposto, "
            "flSitBloqueio) VALUES (2, 'Posição', 0, 0, 0, NULL)"));
        b.ofereceNoNivel(b.nivel, {2});
        Fim fim;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdAutoSat"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Posi"));
            const QVariant chave = j.cmbCmd->keyValue();
            QVERIFY(!chave.isNull());
            j.QueryCmd->first();
            // Walks on while the row is the chosen command or has another description, and so
            // stops at the twin: same text, other code. A check by text alone would take that row
            // for the chosen one.
            while (!j.QueryCmd->eof() &&
                   (j.QueryCmd->fieldByName(QStringLiteral("cdComando")).value() == chave ||
                    j.QueryCmd->fieldByName(QStringLiteral("DESCRICAO")).asString() !=
                        QStringLiteral("Posição")))
                j.QueryCmd->next();
            // Reaching the end would mean that the second command is not in the list, and the send
            // below would then be tested in the wrong position.
            QVERIFY(!j.QueryCmd->eof());
            // Moving the data set has not changed what the list shows, so the user would still see
            // the chosen description at the moment of sending.
            QCOMPARE(j.cmbCmd->currentText(), QStringLiteral("Posição"));
            fim = depoisDeEnviar(j);
        });
        QCOMPARE(b.vistas(), QStringList{QStringLiteral(
                                 "Aviso: Lista de comandos não sincronizada, tente novamente.")});
        QVERIFY(fim.fechou);
        QCOMPARE(b.fila(), QStringList());
    }

    // The notes each window writes after a send (its own list of them) and whether it records
    // the blocking in the monitoring. Celtec asks the blocking questions for command 6 only.
    void notasPorJanela_data() {
        // The questions are given in the order they must appear, since the test compares them with
        // the boxes as a sequence. The notes are compared as a sequence too.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("perguntas");  // each answered Yes
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<bool>("bloqueado");
        const QString movimento = QStringLiteral("Confirma o BLOQUEIO do Veiculo em MOVIMENTO?");
        // Two blanks before "rodagem" here, against the one in autotracWeb_envio. The texts are
        // matched exactly, so the two cannot be merged into one constant.
        const QString liberacao = QStringLiteral(
            "O Veículo em questão possui liberação de horário de  rodagem, deseja enviar o "
            "comando de bloqueio?");
        const QString reenvio = QStringLiteral(
            "Este comando foi enviado há menos de 10 minutos. Confirma o envio novamente?");
        // The accented letter stays small among the capitals, as it does in the queued
        // descriptions; the expected text has to keep it that way.
        const QString notaMovimento =
            QStringLiteral("COMANDO [BLOQUEIO VEíCULO] ENVIADO COM VEíCULO EM MOVIMENTO.");
        const QString situacao = QStringLiteral("Veículo Bloqueado as <hora>");
        // The blocking command chosen is not command 6, so this window treats it as an ordinary
        // one: no question, no note and no blocking recorded.
        QTest::newRow("Celtec, blocking")
            << kCeltec << "TfrmMonitEnviaCmdCeltec"
            << "Bloqueio V" << QStringList{} << QStringList{} << false;
        QTest::newRow("AlfaTest, blocking") << kAlfaTest << "TfrmMonitEnviaCmdAlfaTest"
                                            << "Bloqueio V" << QStringList{movimento, liberacao}
                                            << QStringList{situacao, notaMovimento} << true;
        QTest::newRow("IriSat, blocking") << kIriSat << "TfrmMonitEnviaCmdIriSat"
                                          << "Bloqueio V" << QStringList{movimento, liberacao}
                                          << QStringList{situacao, notaMovimento} << true;
        // Asks the same two questions as the rows above but does not write the note about the
        // moving vehicle; the blocking is still recorded.
        QTest::newRow("AutoSat, blocking")
            << kAutoSat << "TfrmMonitEnviaCmdAutoSat"
            << "Bloqueio V" << QStringList{movimento, liberacao} << QStringList{situacao} << true;
        QTest::newRow("AutoSat, repeated")
            << kAutoSat << "TfrmMonitEnviaCmdAutoSat"
            << "Posi" << QStringList{reenvio}
            << QStringList{QStringLiteral("Posição"),
                           QStringLiteral("COMANDO [POSIçãO] ENVIADO COM MENOS DE 10 MINUTOS DO "
                                          "SEU úLTIMO ENVIO.")}
            << false;
    }
    void notasPorJanela() {
        QFETCH(int, empresa);
        QFETCH(QString, classe);
        QFETCH(QString, comando);
        QFETCH(QStringList, perguntas);
        QFETCH(QStringList, notas);
        QFETCH(bool, bloqueado);
        Bancada b(empresa);
        QTemporaryDir pasta;
        if (empresa == kCeltec)
            provedorCeltec(b, pasta, true);
        // Removes the customers' refusals, so the question about a command the customer asked not
        // to send does not come before those under test.
        b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
        ListaDireitosAcesso() = {"300001029", "300006002"};  // repeat, block while moving
        // Plants the earlier send that makes the position command a repetition, three minutes old
        // and so within the ten of the question. The blocking rows go without it.
        if (comando == QLatin1String("Posi"))
            b.enviadoHa(test::kPosicao, 3);
        for (const QString& p : perguntas)
            b.caixas.answer(MsgButton::Yes, p);
        const std::optional<int> retorno = b.abre(classe, [&](Janela& j) {
            BancadaComando::escolhe(j, comando);
            BancadaComando::envia(j);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), perguntas);
        QCOMPARE(retorno, std::optional<int>(1));
        // The planted send is older than the minute that fila() looks back, so the one row counted
        // here is the new one.
        QCOMPARE(b.fila().size(), 1);
        QStringList vistas = b.notas();
        // The situation note ends in the time of the send, which differs from run to run. A date
        // and time at the very end of a note are replaced by the mark used in the expected text; a
        // note without them is left as it is.
        vistas.replaceInStrings(
            QRegularExpression(QStringLiteral("as \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")),
            QStringLiteral("as <hora>"));
        QCOMPARE(vistas, notas);
        QCOMPARE(b.base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO")).toInt() == 1,
                 bloqueado);
    }

    // Every answer of each question of these windows, the others answered Yes: Yes queues the
    // command; No queues and notes nothing and ends the send as the window ends it.
    void perguntasRespostas_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("tags");  // the questions in their order
        QTest::addColumn<int>("posicao");   // the one answered each way
        QTest::addColumn<bool>("fechaNoNao");
        QTest::newRow("AlfaTest, moving vehicle") << kAlfaTest << "TfrmMonitEnviaCmdAlfaTest"
                                                  << "Bloqueio V"
                                                  << "MI" << 0 << false;
        QTest::newRow("AlfaTest, release") << kAlfaTest << "TfrmMonitEnviaCmdAlfaTest"
                                           << "Bloqueio V"
                                           << "MI" << 1 << false;
        QTest::newRow("IriSat, moving vehicle") << kIriSat << "TfrmMonitEnviaCmdIriSat"
                                                << "Bloqueio V"
                                                << "MI" << 0 << false;
        QTest::newRow("IriSat, release") << kIriSat << "TfrmMonitEnviaCmdIriSat"
                                         << "Bloqueio V"
                                         << "MI" << 1 << false;
        // The same window closes on a No to the repetition but stays open on a No to its blocking
        // questions, so the last column belongs to the question and not to the window alone.
        QTest::newRow("IriSat, repetition") << kIriSat << "TfrmMonitEnviaCmdIriSat"
                                            << "Posi"
                                            << "P" << 0 << true;
        QTest::newRow("AutoSat, moving vehicle") << kAutoSat << "TfrmMonitEnviaCmdAutoSat"
                                                 << "Bloqueio V"
                                                 << "MI" << 0 << true;
        QTest::newRow("AutoSat, release") << kAutoSat << "TfrmMonitEnviaCmdAutoSat"
                                          << "Bloqueio V"
                                          << "MI" << 1 << true;
        QTest::newRow("AutoSat, repetition") << kAutoSat << "TfrmMonitEnviaCmdAutoSat"
                                             << "Posi"
                                             << "P" << 0 << true;
    }
    void perguntasRespostas() {
        QFETCH(int, empresa);
        QFETCH(QString, classe);
        QFETCH(QString, comando);
        QFETCH(QString, tags);
        QFETCH(int, posicao);
        QFETCH(bool, fechaNoNao);
        // Describes the whole box and not only its text. With No as the default button, a hurried
        // Enter does not send the command, and a change of that default would make the box no
        // longer match.
        const auto caixa = [](QChar t) {
            return test::ExpectedBox{.text = test::perguntaEnvio(t),
                                     .caption = QStringLiteral("Confirmação"),
                                     .buttons = MsgButton::Yes | MsgButton::No,
                                     .defaultButton = MsgButton::No};
        };
        // Held in an optional because both answers need a fresh database and a fresh set of
        // scripted boxes. The lambdas below share these three variables: the preparation fills the
        // bench, the step writes the result, and the checks read both.
        std::optional<Bancada> b;
        Fim fim;
        std::optional<int> retorno;
        test::cadaResposta(
            test::Pergunta{.caixa = caixa(tags[posicao]),
                           .prepara =
                               [&] {
                                   // The bench of the previous answer is destroyed before the next
                                   // one is built, so two do not exist at the same time. The
                                   // unscripted default is then turned off, which makes a box
                                   // nobody announced count as unexpected.
                                   b.reset();
                                   b.emplace(empresa);
                                   b->caixas.answerAllWithDefault(false);
                                   b->base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
                                   ListaDireitosAcesso() = {"300001029", "300006002"};
                                   if (tags == QLatin1String("P"))
                                       b->enviadoHa(test::kPosicao, 3);
                                   // Scripts the Yes for the questions that come before the one
                                   // under test. For position 0 there are none; for position 1 of
                                   // "MI" this is the M.
                                   for (const QChar t : tags.left(posicao))
                                       b->caixas.answer(MsgButton::Yes, caixa(t));
                               },
                           .passo =
                               [&] {
                                   // Clears the result of the answer tried before, which would
                                   // otherwise still be there if the window did not open this
                                   // time.
                                   fim = {};
                                   retorno = b->abre(classe, [&](Janela& j) {
                                       BancadaComando::escolhe(j, comando);
                                       fim = depoisDeEnviar(j);
                                   });
                               },
                           .encerra = [&] { b.reset(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(b->caixas.unexpected(), QStringList());
                  // An announced question that was not asked would remain pending, so this catches
                  // a question that has disappeared, while unexpected() catches a new one.
                  QCOMPARE(b->caixas.pending(), 0);
                  QVERIFY(fim.fechou);
                  QCOMPARE(retorno, std::optional<int>(1));
                  QCOMPARE(b->fila().size(), 1);
              },
              [&] {
                  for (const QChar t : tags.mid(posicao + 1))
                      b->caixas.answer(MsgButton::Yes, caixa(t));
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(b->caixas.unexpected(), QStringList());
                  QCOMPARE(b->caixas.pending(), 0);
                  QCOMPARE(fim.fechou, fechaNoNao);
                  QVERIFY(fim.habilitado);
                  QCOMPARE(retorno, std::optional<int>(0));
                  QCOMPARE(b->fila(), QStringList());
                  // A refused send must leave no trace in the notes either, not even the one about
                  // a moving vehicle whose question had already been answered Yes.
                  QCOMPARE(b->notas(), QStringList());
              }}});
    }

    // "Envia &Cmd" with nothing chosen: the warning, the window left open with the button
    // enabled (AutoSat, which closes, is above).
    void nadaEscolhido_data() {
        // The texts are nearly the same, but the one of kIriSat ends in a full stop. The whole
        // text is compared, so each window has its own.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("Celtec") << kCeltec << "TfrmMonitEnviaCmdCeltec"
                                << "Aviso: Não foi selecionado nenhum comando";
        QTest::newRow("IriSat") << kIriSat << "TfrmMonitEnviaCmdIriSat"
                                << "Aviso: Não foi selecionado nenhum comando.";
        QTest::newRow("AlfaTest") << kAlfaTest << "TfrmMonitEnviaCmdAlfaTest"
                                  << "Aviso: Não foi selecionado nenhum comando";
    }
    void nadaEscolhido() {
        QFETCH(int, empresa);
        QFETCH(QString, classe);
        QFETCH(QString, caixa);
        Bancada b(empresa);
        QTemporaryDir pasta;
        if (empresa == kCeltec)
            provedorCeltec(b, pasta, true);
        Fim fim;
        // The send is the first action in the window, so the list still has no choice.
        b.abre(classe, [&](Janela& j) { fim = depoisDeEnviar(j); });
        QCOMPARE(b.vistas(), QStringList{caixa});
        b.avisosSimples();
        QVERIFY(!fim.fechou);
        QVERIFY(fim.habilitado);
        QCOMPARE(b.fila(), QStringList());
    }

    // Outside the permitted driving time, the question answered No: nothing is queued; Celtec,
    // IriSat and AlfaTest stay open with "Envia &Cmd" disabled, AutoSat enables it and closes.
    void foraDoHorarioRecusado_data() {
        // Closing and enabling are given separately because they go together in one row and are
        // both absent in the others. The windows that stay open keep the button disabled, so the
        // command cannot be tried again without opening them anew.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("Celtec") << kCeltec << "TfrmMonitEnviaCmdCeltec" << false << false;
        QTest::newRow("IriSat") << kIriSat << "TfrmMonitEnviaCmdIriSat" << false << false;
        QTest::newRow("AlfaTest") << kAlfaTest << "TfrmMonitEnviaCmdAlfaTest" << false << false;
        QTest::newRow("AutoSat") << kAutoSat << "TfrmMonitEnviaCmdAutoSat" << true << true;
    }
    void foraDoHorarioRecusado() {
        QFETCH(int, empresa);
        QFETCH(QString, classe);
        QFETCH(bool, fecha);
        QFETCH(bool, habilitado);
        Bancada b(empresa);
        // Has to come after the bench is built, since its constructor removes the rule from the
        // trip and the question would then not be asked.
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = 1"));  // 22:00 to 06:00
        QTemporaryDir pasta;
        if (empresa == kCeltec)
            provedorCeltec(b, pasta, true);
        // The box is described in full, and its text contains the description of the command
        // chosen below. Choosing another command there means changing the description given here.
        b.caixas.answer(
            MsgButton::No,
            test::ExpectedBox{.text = test::perguntaForaHorario(QStringLiteral("Posição")),
                              .icon = ui::MsgIcon::Question,
                              .caption = QStringLiteral("Confirmação"),
                              .buttons = MsgButton::Yes | MsgButton::No,
                              .defaultButton = MsgButton::No});
        Fim fim;
        const std::optional<int> retorno = b.abre(classe, [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Posi"));
            fim = depoisDeEnviar(j);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // The No must end the send at once, without a further question or a warning after it.
        QCOMPARE(b.caixas.shown().size(), 1);
        QCOMPARE(fim.fechou, fecha);
        QCOMPARE(fim.habilitado, habilitado);
        QCOMPARE(retorno, std::optional<int>(0));
        QCOMPARE(b.fila(), QStringList());
    }

    // AutoSat's opening checks, each under its own caption, the company before the tracker;
    // it asks for no account.
    void autoSat_abertura_data() {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("caixa");  // empty: the window opens
        QTest::newRow("not registered") << "DELETE FROM VEICULO"
                                        << "Comandos AutoSat: Veículo não esta cadastrado";
        // Company and tracker are both wrong here and the box speaks of the company, which shows
        // that it is checked first. The next row has the tracker alone wrong and gets the
        // tracker's message.
        QTest::newRow("other company and other tracker")
            << "UPDATE VEICULO SET cdEmpRastrea = 211, cdEnderRastr = '300101'"
            << "Comandos AutotSat: Empresa de Rastreamento diferente da AutoSat";
        QTest::newRow("other tracker")
            << "UPDATE VEICULO SET cdEnderRastr = '300101'"
            << "Comandos Autotrac: Rastreador esta divergente do cadastro de veículo";
        // The same vehicle without an account is refused in autotracWeb_abertura; here the window
        // must open without a box.
        QTest::newRow("no account") << "UPDATE VEICULO SET nrContaEmpRastr = NULL"
                                    << "";
        QTest::newRow("registered") << ""
                                    << "";
    }
    void autoSat_abertura() {
        QFETCH(QString, ajuste);
        QFETCH(QString, caixa);
        Bancada b(kAutoSat);
        if (!ajuste.isEmpty())
            b.base.exec(ajuste);
        bool aberta = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdAutoSat"), [&](Janela&) { aberta = true; });
        QCOMPARE(aberta, caixa.isEmpty());
        QCOMPARE(b.vistas(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        // Refused openings must show a warning with OK alone. On the rows where the window opens
        // there is no box, and this passes without checking anything.
        b.avisosSimples();
    }

private:
    // PARAM points at a second database file holding dbveiculo with the bench's unit; when the
    // file is not made, at a file that does not exist.
    static void provedorCeltec(Bancada& b, const QTemporaryDir& pasta, bool cria) {
        // Call it after the bench exists and before the window opens, because the window finds the
        // provider through PARAM in the bench's database. A QVERIFY failing in here returns from
        // this helper only, so the test that called it goes on.
        const QString arquivo = QStringLiteral("celtec.db");
        const db::ConnectionData dados = [&] {
            db::ConnectionData d = db::ConnectionData::embedded(pasta.path(), arquivo);
            // User and password are part of the connection text so that celtec_provedor can look
            // for the password in the error box.
            d.setValue(QStringLiteral("User ID"), QStringLiteral("celtec"));
            d.setValue(QStringLiteral("Password"), QStringLiteral("s3gr3d0"));
            return d;
        }();
        if (cria) {
            // The file has to exist before a connection is opened on it. When cria is false this
            // whole block is left out and the connection text names a file that is not there.
            QVERIFY(db::EmbeddedEngine::createDatabaseFile(pasta.filePath(arquivo)));
            // The connection is fetched by name, and its text is set again in each call because
            // the temporary directory is another one each time.
            db::Connection& c = db::Connection::named(QStringLiteral("provedorTeste"));
            c.setConnectionString(dados.toString());
            c.execute(QStringLiteral(
                "CREATE TABLE dbveiculo (emb_id VARCHAR(20), saida1 VARCHAR(30), saida2 "
                "VARCHAR(30), saida3 VARCHAR(30), saida4 VARCHAR(30))"));
            // The second and fourth outputs are left without a value, so the unit the window reads
            // has named outputs and empty ones.
            c.execute(
                QStringLiteral("INSERT INTO dbveiculo (emb_id, saida1, saida3) VALUES "
                               "('300100', 'Sirene', 'Trava')"));
            // Closed before the window opens, which then reaches the file through its own
            // connection text and not through this one.
            c.close();
        }
        // Replaces the parameters by a single row with the provider's connection text. This is
        // done even when no file was made, so the window finds a provider configured and fails
        // when it tries to reach it.
        b.base.exec(QStringLiteral("DELETE FROM PARAM"));
        b.base.exec(QStringLiteral("INSERT INTO PARAM (cdParam, dsConStringServCeltec) VALUES (1, "
                                   ":C)"),
                    db::Params{{QStringLiteral("C"), dados.toString()}});
    }
};

// Makes the application object the widgets need and runs the slots of the class. Since the class
// with Q_OBJECT is declared in a .cpp file, the generated moc code has to be included after it.
QTEST_MAIN(TestJanelaParametros)
#include "tst_janelaparametros.moc"
