// The checks of a send, two neighbours broken together: the blocking checks of the command
// windows (moving vehicle without the right, driving-hours release declined, trip restarted),
// and the empty text before the external control code of the message windows. The first of the
// two speaks alone, nothing is queued and nothing is noted.

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/lib/UDireitosAcesso.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/forms/UMonitEnviaMsg.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::Cadeia;
using kdv::test::Checagem;

namespace {

// The three texts of the bloqueio checks follow one order: moving vehicle, release question,
// recent restart. When two neighbours are broken, the text of the earlier one is expected.
const QString kSemPermissao = QStringLiteral(
    "Você não possui permissão para enviar esse comando com o veículo em movimento.");
// The two spaces after the first sentence belong to the expected text. The breakage behind it
// writes a message received 2 minutes ago, inside the 5 minutes that the text names.
const QString kReiniciou = QStringLiteral(
    "Este veículo reiniciou a viagem a menos de 5 minutos.  Comando de bloqueio não permitido!");

}  // namespace

// Both tests hand a Cadeia of callbacks and an ordered list of checks to the same pair runner. The
// callbacks share local variables by reference, so a breakage changes what the next send reads,
// and the preparation has to put everything back before another pair starts.
class TestEnvioPares : public QObject {
    Q_OBJECT

private slots:
    // Runs once ahead of both tests, because their rows name the windows by class text and that
    // text is what opens them.
    void initTestCase() { registraJanelas(); }

    // The blocking command on a vehicle standing still, without a release or a restart, and
    // the operator without the moving-vehicle right: every check passes until one is broken.
    void bloqueio_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        // The two levels go to different places: nivelOferta to the bench when it is built,
        // nivelContexto to the window's NivelOBC just before the send. They need not be equal.
        QTest::addColumn<QString>("nivelOferta");
        QTest::addColumn<QString>("nivelContexto");
        QTest::newRow("standard") << "TfrmMonitEnviaCmdPadrao" << 48780 << ""
                                  << "";
        QTest::newRow("Hps") << "TfrmMonitEnviaCmdHps" << 669018 << ""
                             << "";
        // The offer is at level 2 while the window gets an empty level, so this row runs with the
        // two levels apart.
        QTest::newRow("Autotrac") << "TfrmMonitEnviaCmdAutotrac" << 211 << "2"
                                  << "";
        QTest::newRow("Sighra") << "TfrmMonitEnviaCmdSighra" << 580314 << ""
                                << "";
        QTest::newRow("Omnilink") << "TfrmMonitEnviaCmdOmnilink" << 37206 << ""
                                  << "";
        // Here the offered text lists two levels, L;F, and the window carries only the first, L.
        QTest::newRow("Jabur") << "TfrmMonitEnviaCmdJabur" << 17803 << "L;F"
                               << "L";
        QTest::newRow("Sascar") << "TfrmMonitEnviaCmdSascar" << 164048 << "N1"
                                << "N1";
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461 << "N1"
                                << "N1";
        QTest::newRow("CarrierWeb") << "TfrmMonitEnviaCmdCarrierWeb" << 847325 << "N1"
                                    << "N1";
    }
    void bloqueio() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivelOferta);
        QFETCH(QString, nivelContexto);
        // Optional, so that each preparation can throw the bench away and build a new one with its
        // own database. The callbacks hold a reference to this variable and not to the bench
        // inside it.
        std::optional<BancadaComando> b;
        // Turns an SQL literal into a breakage to run later. The bench is reached only when the
        // returned function runs, so it must come after the preparation has filled b; the captured
        // pointer stays valid because string literals live as long as the program.
        const auto exec = [&b](const char* sql) {
            return [&b, sql] { b->base.exec(QString::fromUtf8(sql)); };
        };
        // Three checks give two neighbouring pairs: moving with release, and release with restart.
        // In the second pair only the release question may appear, although the restart row is
        // there as well. The release runs from one hour before to one hour after the server's now,
        // so it is in force at whatever time the test runs.
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           b.reset();
                           b.emplace(empresa, nivelOferta);
                           b->base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
                           b->base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
                           // The release breakage inserts its own row here, so the table must
                           // start empty for that check to pass while it is unbroken.
                           b->base.exec(QStringLiteral("DELETE FROM InstrucaoRast"));
                           b->parado();
                       },
                   .salva =
                       [&] {
                           b->abre(
                               classe,
                               [](TfrmMonitEnviaCmdPadrao& j) {
                                   // The command has to be chosen before the send, since the
                                   // checks under test concern a blocking command.
                                   BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                                   BancadaComando::envia(j);
                               },
                               [&](TechnologyWindow& w) { w.NivelOBC = nivelContexto; });
                       },
                   .focado = [] { return QApplication::focusWidget(); },
                   .nadaGravado =
                       [&] {
                           QCOMPARE(b->caixas.unexpected(), QStringList());
                           QCOMPARE(b->filaNova(), QStringList());
                           QCOMPARE(b->notas(), QStringList());
                           // A block that had been applied would leave a value in this column, so
                           // NULL shows that the refused command did not touch the vehicle's state
                           // either.
                           QVERIFY(
                               b->base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO"))
                                   .isNull());
                       },
                   .encerra = [&] { b.reset(); }},
            {{.mensagem = kSemPermissao,
              .quebra = exec("UPDATE MONITORACAO SET vlUltPosLat = -23.5605, vlUltPosLong = "
                             "-46.6433, vlUltVelocTec = 62, vlVelocTecAnt = 58, flVeicMov = 'M'"),
              .foco = {}},
             // Asked, and left at its default, No.
             {.mensagem = test::perguntaEnvio(u'I'),
              .quebra = exec("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim) VALUES "
                             "(201, 1, DATEADD(HOUR, -1, GETDATE()), DATEADD(HOUR, 1, "
                             "GETDATE()))"),
              .foco = {}},
             {.mensagem = kReiniciou,
              .quebra = exec("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES (1001, 9, "
                             "DATEADD(MINUTE, -2, GETDATE()))"),
              .foco = {}}});
    }

    // An empty text and no external control code: the empty text speaks.
    void mensagem_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("vazio");
        // The space before the full stop is part of this text; the AutotracWeb row expects the
        // same sentence without it, so the two cannot share a constant.
        const QString brancos = QStringLiteral("Favor informar a mensagem .");
        const QString vazia = QStringLiteral("Nenhuma Mensagem foi digitada.");
        QTest::newRow("AutotracWeb")
            << "TfrmMonitEnviaMsgAutotracWeb" << 696234 << "Favor informar a mensagem.";
        // The class text is spelled Controlloc, unlike the row's label, and must stay so to name
        // the window.
        QTest::newRow("ControlLoc") << "TfrmMonitEnviaMsgControlloc" << 75657 << brancos;
        QTest::newRow("Sascar") << "TfrmMonitEnviaMsgSascar" << 164048 << brancos;
        QTest::newRow("ChipSat") << "TfrmMonitEnviaMsgChipSat" << 929720 << vazia;
        QTest::newRow("Ravex") << "TfrmMonitEnviaMsgRavex" << 1093381 << vazia;
    }
    void mensagem() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, vazio);
        std::optional<BancadaComando> b;
        // Filled only by the second breakage, with -2, the value of a failed draw. While it is
        // empty no key is scripted and the code check can pass.
        std::optional<test::ScriptedKeys> semCodigo;
        // Read at the moment of the send, so a breakage that clears it after the preparation still
        // takes effect.
        QString texto;
        bool aberta = false;
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           // The scripted keys go before the bench, the reverse of the order in
                           // which they were made; the closing callback does the same.
                           semCodigo.reset();
                           b.reset();
                           b.emplace(empresa, QStringLiteral("2"));
                           texto = QStringLiteral("Bom dia");
                       },
                   .salva =
                       [&] {
                           // Cleared first, so that a window which never opens fails the later
                           // check instead of passing on the value of an earlier send.
                           aberta = false;
                           b->abreJanela(classe, [&](TechnologyWindow& w) {
                               // The cast is unchecked: a class added to the rows must derive from
                               // TfrmMonitEnviaMsg.
                               auto& j = static_cast<TfrmMonitEnviaMsg&>(w);
                               j.mmMsg->setPlainText(texto);
                               QTest::mouseClick(j.pbEnviaMsg, Qt::LeftButton);
                               // Read right after the click, while the window still exists: a
                               // refused send must leave it open with the operator's text.
                               aberta = j.isVisible();
                           });
                       },
                   .focado = [] { return QApplication::focusWidget(); },
                   .nadaGravado =
                       [&] {
                           QVERIFY(aberta);
                           QCOMPARE(b->caixas.unexpected(), QStringList());
                           QCOMPARE(b->filaNova(), QStringList());
                           QCOMPARE(b->notas(), QStringList());
                       },
                   .encerra =
                       [&] {
                           semCodigo.reset();
                           b.reset();
                       }},
            {{.mensagem = vazio, .quebra = [&] { texto.clear(); }, .foco = {}},
             {.mensagem = QStringLiteral("Não foi possível gerar o código de controle externo.\r"
                                         "Mensagem não foi enviada. Por favor, tente enviar "
                                         "novamente."),
              .quebra = [&] { semCodigo.emplace(-2); },
              .foco = {}}});
    }
};

QTEST_MAIN(TestEnvioPares)
#include "tst_envio_pares.moc"
