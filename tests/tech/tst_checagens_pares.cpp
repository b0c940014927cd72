// The chains of checks of the command and message windows, two neighbours broken together: the
// vehicle checks on opening (the window is not shown), the blocking checks of a command and the
// empty text before the external control code of a message. The first of the two speaks alone
// and nothing is queued or noted.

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

// How the bench's vehicle is made to fail each check: R not registered, C another company,
// A no account, T a tracker differing by a trailing blank, N no security level.
QString quebra(QChar tag) {
    // The letter picks one SQL statement, and the statement is only built here; the caller runs it
    // against the current bench. N has no case of its own, so a tag that is not listed also ends
    // up emptying the security level.
    switch (tag.unicode()) {
        case 'R':
            // With the row gone, an UPDATE of VEICULO run afterwards matches nothing and raises no
            // error, so this break can be combined with its neighbour C.
            return QStringLiteral("DELETE FROM VEICULO");
        case 'C':
            return QStringLiteral("UPDATE VEICULO SET cdEmpRastrea = 1");
        case 'A':
            return QStringLiteral("UPDATE VEICULO SET nrContaEmpRastr = NULL");
        case 'T':
            return QStringLiteral("UPDATE VEICULO SET cdEnderRastr = '300100 '");
        default:
            return QStringLiteral("UPDATE VEICULO SET nrNivelSeg = ''");
    }
}

// These three wordings are shared by several windows. A window whose text differs by even an
// accent or a full stop spells it out in its own row, as ControlSat does with "está" and the
// exclamation mark, so the constants must not be stretched to cover those.
const QString kSemCadastro = QStringLiteral("Veículo não esta cadastrado");
const QString kSemConta = QStringLiteral("Conta não esta presente no cadastro de veículo");
const QString kRastreador = QStringLiteral("Rastreador esta divergente do cadastro de veículo");

const QString kSemPermissao = QStringLiteral(
    "Você não possui permissão para enviar esse comando com o veículo em movimento.");
// The two blanks after "5 minutos." belong to the expected text.
const QString kReiniciou = QStringLiteral(
    "Este veículo reiniciou a viagem a menos de 5 minutos.  Comando de bloqueio não permitido!");

}  // namespace

// Each test fills a Cadeia with callbacks (prepare, act, look for traces, tear down) and a list of
// Checagem, one per check, and hands both to checagensEmPares. The callbacks share the locals of
// the test function by reference, so those locals have to outlive that call. The order of the list
// is the order in which the window is expected to check.
class TestChecagensPares : public QObject {
    Q_OBJECT

private slots:
    // The tests name their windows by class name, so the classes are registered once, before the
    // first window is opened.
    void initTestCase() { registraJanelas(); }

    // The letters of tags and the entries of mensagens run in parallel: letter i names the break
    // that must bring up message i. For ControlSat, "RCTN" pairs T, the third letter, with the
    // third text, about the tracker. A window with no account message in its row has no A, and the
    // letters keep the order of the window's checks.
    void abertura_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("Autotrac command window")
            << "TfrmMonitEnviaCmdAutotrac" << 211 << "RCATN"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac", kSemConta,
                           kRastreador, "Não foi possível identificar o nível do OBC do veículo"};
        // The company code differs from the row above, yet the refusal still names Autotrac; of
        // the five texts only the last one, about the level, changes.
        QTest::newRow("AutotracWeb command window")
            << "TfrmMonitEnviaCmdAutotracWeb" << 696234 << "RCATN"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac", kSemConta,
                           kRastreador,
                           "Favor efetuar a configuração do OBC no Rodurazide ROR e atualizar a "
                           "versão do equipamento cadastrado no veículo"};
        QTest::newRow("ControlSat command window")
            << "TfrmMonitEnviaCmdControlSat" << 337 << "RCTN"
            << QStringList{"Veículo não está cadastrado!",
                           "Empresa de Rastreamento diferente da ControlSat!",
                           "Rastreador está divergente do cadastro de veículo!",
                           "Código de Nível de Segurança não encontrado no cadastro do veículo!"};
        QTest::newRow("AutoSat command window")
            << "TfrmMonitEnviaCmdAutoSat" << 38315 << "RCT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da AutoSat",
                           kRastreador};
        // From here on the rows are message windows. None of them has the tag N, so a missing
        // security level is not tested for them.
        QTest::newRow("Celtec message window")
            << "TfrmMonitEnviaMsgCeltec" << 177608 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Celtec", kSemConta,
                           kRastreador};
        QTest::newRow("AutotracWeb message window")
            << "TfrmMonitEnviaMsgAutotracWeb" << 696234 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Autotrac",
                           "Conta não está presente no cadastro de veículo",
                           "Rastreador está divergente do cadastro de veículo"};
        QTest::newRow("Omnilink message window")
            << "TfrmMonitEnviaMsgOmnilink" << 37206 << "RCAT"
            << QStringList{kSemCadastro, "Empresa de Rastreamento diferente da Omnilink",
                           "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel "
                           "enviar Informações!",
                           kRastreador};
        QTest::newRow("IriSat message window")
            << "TfrmMonitEnviaMsgIriSat" << 113815 << "RCT"
            << QStringList{"Veículo não esta cadastrado.",
                           "Empresa de Rastreamento diferente da IriSat", kRastreador};
    }
    void abertura() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, tags);
        QFETCH(QStringList, mensagens);
        // Guards the indexing below: QCOMPARE leaves the function on a mismatch, so mensagens[i]
        // is not read past its end.
        QCOMPARE(mensagens.size(), tags.size());

        // Held in an optional because the bench has no default constructor and must be torn down
        // and rebuilt several times within one test.
        std::optional<BancadaComando> b;
        bool mostrada = false;
        std::optional<int> retorno;
        QList<Checagem> checagens;
        // The statement is computed now and captured by value, while b is captured by reference:
        // the optional is still empty at this point and holds a bench only once prepara has run.
        for (int i = 0; i < tags.size(); ++i)
            checagens << Checagem{.mensagem = mensagens[i],
                                  .quebra = [&b, sql = quebra(tags[i])] { b->base.exec(sql); },
                                  .foco = {}};
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           // Every run begins on a new database, so a break made for one pair
                           // cannot leak into the next.
                           b.reset();
                           // Level 2 serves all the rows, since none of them gets as far as
                           // choosing a command.
                           b.emplace(empresa, QStringLiteral("2"));
                           mostrada = false;
                       },
                   .salva =
                       [&] {
                           // The operator callback runs only while the window is shown, so setting
                           // the flag there is what reveals a window that opened in spite of the
                           // broken vehicle.
                           retorno =
                               b->abreJanela(classe, [&](TechnologyWindow&) { mostrada = true; });
                       },
                   .focado = [] { return QApplication::focusWidget(); },
                   .nadaGravado =
                       [&] {
                           // A failing QVERIFY or QCOMPARE returns from this lambda only; the test
                           // is still recorded as failed.
                           QVERIFY(!mostrada);
                           // The optional must hold a value and that value must be 0; an empty
                           // optional would not compare equal.
                           QCOMPARE(retorno, std::optional<int>(0));
                           QCOMPARE(b->filaNova(), QStringList());
                           QCOMPARE(b->caixas.unexpected(), QStringList());
                       },
                   .encerra = [&] { b.reset(); }},
            checagens);
    }

    // The blocking command on a vehicle standing still, without a release or a restart, and
    // the operator without the moving-vehicle right: every check passes until one is broken.
    void bloqueio_data() {
        // nivelOferta is the level at which the bench offers its commands; nivelContexto is
        // written to the window's NivelOBC before it is shown. They need not be equal: Jabur's
        // commands are offered at "L;F" and its window is opened with "L".
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivelOferta");
        QTest::addColumn<QString>("nivelContexto");
        QTest::newRow("standard") << "TfrmMonitEnviaCmdPadrao" << 48780 << ""
                                  << "";
        QTest::newRow("Hps") << "TfrmMonitEnviaCmdHps" << 669018 << ""
                             << "";
        QTest::newRow("Autotrac") << "TfrmMonitEnviaCmdAutotrac" << 211 << "2"
                                  << "";
        QTest::newRow("Sighra") << "TfrmMonitEnviaCmdSighra" << 580314 << ""
                                << "";
        QTest::newRow("Omnilink") << "TfrmMonitEnviaCmdOmnilink" << 37206 << ""
                                  << "";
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
        std::optional<BancadaComando> b;
        // Returns a callable instead of running the statement, so that the break happens after
        // prepara has built the bench. Only the pointer to the text is copied, which is enough for
        // string literals, as they live as long as the program.
        const auto exec = [&b](const char* sql) {
            return [&b, sql] { b->base.exec(QString::fromUtf8(sql)); };
        };
        // Three checks in order: the right to send while moving, the question about the
        // driving-hours release, and the restart of the trip. Each break satisfies its condition
        // with room to spare: speeds of 62 and 58 with a changed position, a release running from
        // an hour ago to an hour ahead, and a restart message received 2 minutes ago against a
        // limit of 5.
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           b.reset();
                           b.emplace(empresa, nivelOferta);
                           // The trip's rule, the customer's refused commands and the releases are
                           // removed first, because each could raise a question of its own and
                           // hide the check under test.
                           b->base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
                           b->base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
                           b->base.exec(QStringLiteral("DELETE FROM InstrucaoRast"));
                           // Run last in the preparation; the first break undoes it by giving the
                           // monitoring a new position and speeds.
                           b->parado();
                       },
                   .salva =
                       [&] {
                           b->abre(
                               classe,
                               [](TfrmMonitEnviaCmdPadrao& j) {
                                   // The V is needed: "Bloqueio" alone would also fit "Bloqueio
                                   // Total".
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
                           // The block flag must still be NULL, which shows that the refused
                           // command did not mark the monitoring as blocked either.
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
        // The blank before the full stop is part of the expected text; the AutotracWeb window
        // words it without the blank and so has its own literal.
        const QString brancos = QStringLiteral("Favor informar a mensagem .");
        const QString vazia = QStringLiteral("Nenhuma Mensagem foi digitada.");
        QTest::newRow("AutotracWeb")
            << "TfrmMonitEnviaMsgAutotracWeb" << 696234 << "Favor informar a mensagem.";
        QTest::newRow("ControlLoc") << "TfrmMonitEnviaMsgControlloc" << 75657 << brancos;
        QTest::newRow("Sascar") << "TfrmMonitEnviaMsgSascar" << 164048 << brancos;
        QTest::newRow("ChipSat") << "TfrmMonitEnviaMsgChipSat" << 929720 << vazia;
        QTest::newRow("Ravex") << "TfrmMonitEnviaMsgRavex" << 1093381 << vazia;
    }
    // There are only two checks here, so they form a single pair. Unlike the opening tests, the
    // window must appear and still be open after the refused send.
    void mensagem() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, vazio);
        std::optional<BancadaComando> b;
        // Empty until the second break fills it, so key generation is scripted only in runs that
        // include that break.
        std::optional<test::ScriptedKeys> semCodigo;
        QString texto;
        bool aberta = false;
        kdv::test::checagensEmPares(
            Cadeia{.prepara =
                       [&] {
                           semCodigo.reset();
                           b.reset();
                           b.emplace(empresa, QStringLiteral("2"));
                           // A valid text is restored before each run, because the first break
                           // clears this same variable.
                           texto = QStringLiteral("Bom dia");
                       },
                   .salva =
                       [&] {
                           aberta = false;
                           b->abreJanela(classe, [&](TechnologyWindow& w) {
                               // The cast is unchecked, so a class added to the data rows must
                               // derive from TfrmMonitEnviaMsg.
                               auto& j = static_cast<TfrmMonitEnviaMsg&>(w);
                               // The text is read when the window is already open, after the
                               // breaks were applied, so a cleared texto reaches the field as an
                               // empty message.
                               j.mmMsg->setPlainText(texto);
                               QTest::mouseClick(j.pbEnviaMsg, Qt::LeftButton);
                               // Read inside the callback, straight after the click, while the
                               // window is still in the operator's hands.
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
                           // The scripted keys go before the bench, the same order as in prepara.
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

// Supplies main with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestChecagensPares)
#include "tst_checagens_pares.moc"
