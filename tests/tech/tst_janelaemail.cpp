// The command windows of the units reached by e-mail: the unit's command file, and the sends
// through a real SMTP server on the loopback, with their checks, notes and block states.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/Clock.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdEmail.h"
#include "tech/lib/ComandosCfg.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/BancadaEmail.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;
using kdv::test::foto;
using kdv::test::SmtpTestServer;
using kdv::ui::MsgButton;
using Modo = SmtpTestServer::Modo;

namespace {

// Checks the path from a tracker number to a mailed command: the number gives a file name, the
// file's lines give a list of NAME=text entries, and the window offers the names and mails the
// chosen text. The first tests call the name, parsing and folder functions directly; the later
// ones write a command file on a bench, script the answers to the boxes, drive the window in a
// callback, and then compare the mails received, the queue rows, the block state and the notes.
// Files and answers must be in place before the window opens, since it reads the file on opening
// and runs modally.
const QString kSemArquivo =
    QStringLiteral("Nao foi possivel localizar o arquivo de configuracao de comando deste veiculo");
// Kept apart from the box below because two tests also compare the bare text with the list of
// boxes shown.
const QString kMovimento = QStringLiteral("Confirma o BLOQUEIO do Veiculo em MOVIMENTO?");
// The moving-vehicle question: Yes and No, No the default, the question icon.
const kdv::test::ExpectedBox kPerguntaMovimento{.text = kMovimento,
                                                .icon = kdv::ui::MsgIcon::Question,
                                                .caption = QStringLiteral("Confirmação"),
                                                .buttons = MsgButton::Yes | MsgButton::No,
                                                .defaultButton = MsgButton::No};
// Scripted by text alone, without a caption, so the test that cares about the caption compares it
// separately.
const QString kSemPermissao = QStringLiteral(
    "Você não possui permissão para enviar esse comando com o veículo em movimento.");
const QString kNaoEnviado =
    QStringLiteral("Não foi possível enviar o comando por e-mail. Tente novamente.");

using Bancada = test::BancadaEmail;

}  // namespace

// The tests that open a window build their own bench, so mails, queue rows and scripted answers
// are counted from zero in each case.
class TestJanelaEmail : public QObject {
    Q_OBJECT

private slots:
    void nomeDoArquivo_data() {
        QTest::addColumn<QString>("endRastr");
        QTest::addColumn<QString>("arquivo");  // empty: refused
        // The first hyphen is dropped and the rest is padded with zeros to eight characters:
        // "12-345" becomes "12345", then "00012345". A number without a hyphen, as in the next
        // row, is not padded.
        QTest::newRow("hyphen, padded") << "12-345"
                                        << "00012345.cfg";
        QTest::newRow("no hyphen") << "ABC"
                                   << "ABC.cfg";
        // At most ten characters are kept after the hyphen: "ABCDEFGHIJKL" is cut to "ABCDEFGHIJ",
        // and with the leading 7 the name has eleven characters, so no padding is added.
        QTest::newRow("ten after the hyphen") << "7-ABCDEFGHIJKL"
                                              << "7ABCDEFGHIJ.cfg";
        // Dropping the first hyphen leaves "12-3", four characters, which four zeros bring to
        // eight; the second hyphen stays in the name.
        QTest::newRow("only the first hyphen") << "1-2-3"
                                               << "000012-3.cfg";
        QTest::newRow("parent folder") << "../x"
                                       << "";
        QTest::newRow("two dots") << ".."
                                  << "";
        QTest::newRow("slash") << "a/b"
                               << "";
        QTest::newRow("backslash") << "a\\b"
                                   << "";
        // Dropping the hyphen gives "1../../x", which no longer starts with dots but still has
        // slashes, so a check of the start alone would let it through.
        QTest::newRow("parent folder after the hyphen") << "1-../../x"
                                                        << "";
        // a name starting with ":" would be one of the program's own resources
        QTest::newRow("resource") << ":/trm/x"
                                  << "";
        QTest::newRow("resource without a slash") << ":comandos"
                                                  << "";
        QTest::newRow("resource after the hyphen") << "1-:x"
                                                   << "";
        QTest::newRow("drive") << "C:x"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        // The null character is put in through arg() because a plain C string would end at it and
        // the row would test just "AB".
        QTest::newRow("control character") << QStringLiteral("AB%1C").arg(QChar(0)) << "";
        // a tracker number cut inside a surrogate pair after the hyphen
        QTest::newRow("half a surrogate pair")
            << QStringLiteral("-..:x.Ad%1").arg(QString::fromUtf8("\xf0\x9f\x98\x80")) << "";
        // Nine letters and the first half of a two-unit character fill the ten places after the
        // hyphen, so the cut leaves a lone surrogate. The name has no dot, slash or colon, which
        // leaves the broken character as the reason for the refusal.
        QTest::newRow("half a surrogate pair, no other fault")
            << QStringLiteral("1-ABCDEFGHI%1").arg(QString::fromUtf8("\xf0\x9f\x98\x80")) << "";
        QTest::newRow("dot name") << "."
                                  << "";
        // Dots are refused as a whole name, not as characters: "A.B" is a plain file name and
        // passes.
        QTest::newRow("dots inside a name") << "A.B"
                                            << "A.B.cfg";
    }
    void nomeDoArquivo() {
        QFETCH(QString, endRastr);
        QFETCH(QString, arquivo);
        // The folder need not exist, since the result is compared purely as text. A refusal is an
        // empty optional, not an empty path, so a caller has to test it before using the path.
        const std::optional<QString> caminho =
            ArquivoComandosCfg(QStringLiteral("/pasta"), endRastr);
        QCOMPARE(caminho.has_value(), !arquivo.isEmpty());
        if (caminho)
            QCOMPARE(*caminho, QStringLiteral("/pasta/") + arquivo);
    }

    void comandosDoArquivo_data() {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("lista");
        const QString cab = QStringLiteral("[COMANDOS]");
        // The numbers have a gap: 3 and 4 are absent, and the command under 5 is not offered
        // although its name and text are complete.
        QTest::newRow("keys 1, 2 and 5 offer 1 and 2") << QStringList{cab,
                                                                      "Descricao1=Um",
                                                                      "Comando1=<1>",
                                                                      "Descricao2=Dois",
                                                                      "Comando2=<2>",
                                                                      "Descricao5=Cinco",
                                                                      "Comando5=<5>"}
                                                       << QStringList{"UM=1", "DOIS=2"};
        // The two lines of key 1 join to "<A><B>", and removing the outermost brackets leaves
        // "A><B", the inner pair marking where one part ends and the next begins. The capitals are
        // ASCII ones, so "í" stays small in the name.
        QTest::newRow("pieces joined, name after them, upper-cased")
            << QStringList{cab, "Comando1=<A>", "Comando1=<B>", "Descricao1=Cortar Combustível"}
            << QStringList{"CORTAR COMBUSTíVEL=A><B"};
        // Key 1 is dropped for its name and key 2 for a text without brackets, yet key 3 is still
        // offered: a skipped key does not end the list the way a gap in the numbers does.
        QTest::newRow("current position and no bracket skipped")
            << QStringList{cab,
                           "Descricao1=Posicao Atual",
                           "Comando1=<P>",
                           "Descricao2=Sem",
                           "Comando2=nada",
                           "Descricao3=Tres",
                           "Comando3=<3>"}
            << QStringList{"TRES=3"};
        // Lines are split at their first "=", so the command "<x=y>" keeps its own "=" and the
        // entry reads "UM=x=y". The command's letters also keep their case, unlike the name's.
        QTest::newRow("lines before the section and without = ignored")
            << QStringList{"Descricao1=Fora", "Comando1=<F>",  cab,
                           "solta",           "Descricao1=Um", "Comando1=<x=y>"}
            << QStringList{"UM=x=y"};
        // A lone "[" stops the reading even though keys 2 are well formed, so the list ends at
        // "UM".
        QTest::newRow("a line [ ends the reading")
            << QStringList{cab, "Descricao1=Um",   "Comando1=<1>",
                           "[", "Descricao2=Dois", "Comando2=<2>"}
            << QStringList{"UM=1"};
        // A full section header is passed over and the keys below it still count, which gives two
        // commands where the row above gives one.
        QTest::newRow("another section does not")
            << QStringList{cab,        "Descricao1=Um",   "Comando1=<1>",
                           "[OUTROS]", "Descricao2=Dois", "Comando2=<2>"}
            << QStringList{"UM=1", "DOIS=2"};
        QTest::newRow("no section")
            << QStringList{"Descricao1=Um", "Comando1=<1>"} << QStringList{};
    }
    void comandosDoArquivo() {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, lista);
        QCOMPARE(LeComandosCfg(linhas), lista);
    }

    // The folder is a key of the settings file's GERAL section; without it, a folder beside the
    // program.
    void pastas() {
        AuditDatabase base;
        // One technology's key is written and the other's is not, so a single settings file covers
        // both the configured folder and the fallback. The small-letter section name and the
        // spaces around "=" must not get in the way of finding the value.
        base.installation().writeSettings(
            {QStringLiteral("[geral]"), QStringLiteral("localcfg = /srv/trm"), QString()});
        QCOMPARE(PastaComandosCfg(Tecnologia::Trm), QStringLiteral("/srv/trm"));
        QCOMPARE(PastaComandosCfg(Tecnologia::GuardianCar),
                 base.installation().path(QStringLiteral("guardiancar")));
    }

    // The blocking command by its text 6: the checks, the mail "6", the vehicle blocked with
    // its note instead of a plain one.
    void bloqueioPeloTexto() {
        // The bench's vehicle is moving unless parado() is called, which is why this test has to
        // answer the moving-vehicle question.
        Bancada b;
        QVERIFY(b.servidor.iniciado());
        Bancada::escreve(b.pastaTrm() + QStringLiteral("/00012345.cfg"),
                         {"[GERAL]", "Nada=1", "[COMANDOS]", "Descricao1=Cortar Combustivel",
                          "Comando1=<6>", "Descricao2=Mensagem", "Comando2=<A><B>"});
        // With these rights the blocking check goes on to the question instead of ending in the
        // refusal; they are granted before the window opens.
        ListaDireitosAcesso() << QStringLiteral("300006002") << QStringLiteral("300006003");
        b.caixas.answer(MsgButton::Yes, kPerguntaMovimento);
        QStringList itens;
        const auto retorno = b.abre(true, [&](TfrmMonitEnviaCmdEmail& j) {
            // A failed check in this callback returns from the lambda alone by default, so the
            // test function itself goes on to the checks after the window.
            QCOMPARE(j.windowTitle(), QStringLiteral("Rastreadores TRM - Orbcomm"));
            for (int i = 0; i < j.cmbCMD->count(); ++i)
                itens << j.cmbCMD->itemText(i);
            // The picture is taken before the send, while the window is certain to be open.
            foto(j, QStringLiteral("email-trm"));
            Bancada::escolheEEnvia(j, QStringLiteral("CORTAR COMBUSTIVEL"));
        });
        QCOMPARE(retorno, std::optional<int>(0));
        QCOMPARE(itens, (QStringList{"CORTAR COMBUSTIVEL", "MENSAGEM"}));
        QCOMPARE(b.caixas.texts(), QStringList{kMovimento});
        QVERIFY(b.caixas.unexpected().isEmpty());
        QCOMPARE(b.servidor.recebidas().size(), 1);
        // The recipient keeps the hyphen of the tracker number, whereas the file name drops it.
        QCOMPARE(b.servidor.recebidas().first().destinatarios,
                 QStringList{"trm12-345@gw-trm.com.br"});
        // The brackets around "<6>" belong to the command file and do not travel: the body is the
        // bare text and a line end.
        QCOMPARE(b.servidor.recebidas().first().corpo(), QByteArray("6\r\n"));
        QCOMPARE(b.bloqueio(10), QStringLiteral("1|data"));
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.fila(),
                         QStringList{Bancada::enviado(1, "CORTAR COMBUSTIVEL")});
        const QStringList notas = b.base.monitoringNotes();
        QCOMPARE(notas.size(), 1);
        // Just the start is compared because the note goes on with the time of the block, which
        // differs from run to run.
        QVERIFY2(notas[0].startsWith(QStringLiteral("10|44|Veículo Bloqueado as ")),
                 qPrintable(notas[0]));
    }

    // The names that change the vehicle's state, per technology, and their neighbours of the
    // other technology, which are plain commands noted by name. The vehicle stands still and the
    // operator has no right: GuardianCar's blocking names are refused by the blocking check,
    // TRM's only on the text 6.
    void comandosDeSituacao_data() {
        QTest::addColumn<bool>("trm");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("efeito");  // the note's start; "recusado": nothing sent
        const QString bloqueado = QStringLiteral("Veículo Bloqueado as ");
        const QString desbloqueado = QStringLiteral("Veículo Desbloqueado as ");
        // A marker, not a note: with "nome" the whole note must equal the command's name, while
        // the two texts above are compared as beginnings.
        const QString nome = QStringLiteral("nome");
        const QString recusado = QStringLiteral("recusado");
        QTest::newRow("TRM LIBERAR COMBUSTIVEL") << true << "LIBERAR COMBUSTIVEL" << desbloqueado;
        QTest::newRow("TRM DESATIVAR PANICO") << true << "DESATIVAR PANICO" << desbloqueado;
        QTest::newRow("TRM CORTAR COMBUSTIVEL") << true << "CORTAR COMBUSTIVEL" << bloqueado;
        QTest::newRow("TRM BLOQUEIO COMBUSTIVEL") << true << "BLOQUEIO COMBUSTIVEL" << bloqueado;
        QTest::newRow("TRM DESBLOQUEIA VEICULO") << true << "DESBLOQUEIA VEICULO" << nome;
        QTest::newRow("TRM BLOQUEIA VEICULO") << true << "BLOQUEIA VEICULO" << nome;
        // "DESBLOQUEIA VEICULO" contains "BLOQUEIA VEICULO", so a match on part of the name would
        // send this row to the blocking check and have it refused. The names have to be compared
        // whole.
        QTest::newRow("GC DESBLOQUEIA VEICULO") << false << "DESBLOQUEIA VEICULO" << desbloqueado;
        QTest::newRow("GC DESATIVAR PANICO") << false << "DESATIVAR PANICO" << desbloqueado;
        QTest::newRow("GC CORTAR COMBUSTIVEL") << false << "CORTAR COMBUSTIVEL" << recusado;
        QTest::newRow("GC BLOQUEIA VEICULO") << false << "BLOQUEIA VEICULO" << recusado;
        QTest::newRow("GC LIBERAR COMBUSTIVEL") << false << "LIBERAR COMBUSTIVEL" << nome;
        QTest::newRow("GC BLOQUEIO COMBUSTIVEL") << false << "BLOQUEIO COMBUSTIVEL" << nome;
    }
    void comandosDeSituacao() {
        QFETCH(bool, trm);
        QFETCH(QString, nome);
        QFETCH(QString, efeito);
        Bancada b;
        // Standing still rules out the moving-vehicle question, so the permission refusal is the
        // single box to script.
        b.parado();
        // Both file names follow the padding rule checked above: the GuardianCar tracker 7-002
        // becomes "7002" and then "00007002".
        Bancada::escreve((trm ? b.pastaTrm() + QStringLiteral("/00012345.cfg")
                              : b.pastaGc() + QStringLiteral("/00007002.cfg")),
                         {QStringLiteral("[COMANDOS]"), QStringLiteral("Descricao1=") + nome,
                          QStringLiteral("Comando1=<X>")});
        const bool recusa = efeito == QLatin1String("recusado");
        if (recusa)
            b.caixas.answer(MsgButton::Ok, kSemPermissao);
        b.abre(trm, [&](TfrmMonitEnviaCmdEmail& j) { Bancada::escolheEEnvia(j, nome); });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // Nothing pending proves that a scripted refusal was really shown; without this, a command
        // dropped in silence would pass the counts below.
        QCOMPARE(b.caixas.pending(), 0);
        QCOMPARE(b.servidor.recebidas().size(), recusa ? 0 : 1);
        const QStringList notas = b.base.monitoringNotes();
        if (recusa) {
            QCOMPARE(notas, QStringList());
            return;
        }
        // QCOMPARE leaves the function when it fails, so this line also protects the reading of
        // notas[0] below.
        QCOMPARE(notas.size(), 1);
        const QString prefixo = QStringLiteral("%1|44|").arg(trm ? 10 : 20);
        // For a TRM row marked "nome" the full note is, for example, "10|44|BLOQUEIA VEICULO"; a
        // block note there would mean the name was taken for the other technology's.
        if (efeito == QLatin1String("nome"))
            QCOMPARE(notas[0], prefixo + nome);
        else
            QVERIFY2(notas[0].startsWith(prefixo + efeito), qPrintable(notas[0]));
    }

    // A command of two parts goes as a body of two lines, and is noted by its name.
    void duasPartes() {
        Bancada b;
        // Key 1 is OUTRO and key 2 is MENSAGEM, so a list filled in key order would begin with
        // OUTRO.
        Bancada::escreve(b.pastaTrm() + QStringLiteral("/00012345.cfg"),
                         {"[COMANDOS]", "Descricao2=Mensagem", "Comando2=<A><B>",
                          "Descricao1=Outro", "Comando1=<X>"});
        QStringList itens;
        b.abre(true, [&](TfrmMonitEnviaCmdEmail& j) {
            for (int i = 0; i < j.cmbCMD->count(); ++i)
                itens << j.cmbCMD->itemText(i);
            QCOMPARE(j.cmbCMD->currentIndex(), -1);  // the operator picks the command
            Bancada::escolheEEnvia(j, QStringLiteral("MENSAGEM"));
        });
        QCOMPARE(itens, (QStringList{"MENSAGEM", "OUTRO"}));  // sorted, not in the file's order
        QVERIFY(b.caixas.shown().isEmpty());
        QCOMPARE(b.servidor.recebidas().size(), 1);
        // The list holds "A><B" for this command; it is split at "><" and each part ends in its
        // own line break.
        QCOMPARE(b.servidor.recebidas().first().corpo(), QByteArray("A\r\nB\r\n"));
        // This is the state of a vehicle that is not blocked, the same one an unblocking command
        // leaves behind.
        QCOMPARE(b.bloqueio(10), QStringLiteral("~|~"));
        QCOMPARE(b.base.monitoringNotes(), QStringList{"10|44|MENSAGEM"});
    }

    // Without the right, TRM refuses the blocking command also for a vehicle standing still;
    // only "&Cancela" is left.
    void bloqueioSemDireitoParado() {
        Bancada b;
        // A vehicle at rest removes the question about movement, so the refusal can come from the
        // missing right alone.
        b.parado();
        Bancada::escreve(b.pastaTrm() + QStringLiteral("/00012345.cfg"),
                         {"[COMANDOS]", "Descricao1=Cortar Combustivel", "Comando1=<6>"});
        b.caixas.answer(MsgButton::Ok, kSemPermissao);
        // Starts as the opposite of what is expected, so the test also fails if the callback never
        // gets to read the button.
        bool habilitado = true;
        b.abre(true, [&](TfrmMonitEnviaCmdEmail& j) {
            Bancada::escolheEEnvia(j, QStringLiteral("CORTAR COMBUSTIVEL"));
            habilitado = j.pbOk->isEnabled();
            QVERIFY(j.isVisible());
            // The refusal leaves the window open, so the test closes it by the button that still
            // works, after reading the state of the other one.
            QTest::mouseClick(j.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(b.caixas.shown().size(), 1);
        QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Informação!"));
        QVERIFY(!habilitado);
        QVERIFY(b.servidor.recebidas().isEmpty());
        QCOMPARE(b.bloqueio(10), QStringLiteral("~|~"));
        QVERIFY(b.base.monitoringNotes().isEmpty());
    }

    // Neither host takes the mail: our warning, no block, no note of the window, the window
    // open with the send button enabled.
    void nenhumServidor() {
        Bancada b;
        // Replaces the default host with one where no server listens, so the send gets through the
        // checks and fails at the mail itself.
        Parametros().setValue(QStringLiteral("SmtpServidorPadrao"),
                              SmtpTestServer::hostSemServidor());
        Bancada::escreve(b.pastaGc() + QStringLiteral("/00007002.cfg"),
                         {"[COMANDOS]", "Descricao1=Bloqueia Veiculo", "Comando1=<B1>"});
        ListaDireitosAcesso() << QStringLiteral("300006002");
        // The two answers follow the order of the send: the checks ask first, and the failure
        // warning comes once the mail has been tried.
        b.caixas.answer(MsgButton::Yes, kPerguntaMovimento);
        b.caixas.answer(MsgButton::Ok, kNaoEnviado);
        bool habilitado = false;
        b.abre(false, [&](TfrmMonitEnviaCmdEmail& j) {
            Bancada::escolheEEnvia(j, QStringLiteral("BLOQUEIA VEICULO"));
            // Read after the warning is answered: the warning tells the operator to try again,
            // which needs the button enabled.
            habilitado = j.pbOk->isEnabled();
            QVERIFY(j.isVisible());
            QTest::mouseClick(j.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(b.caixas.texts(), (QStringList{kMovimento, kNaoEnviado}));
        QCOMPARE(b.caixas.shown().last().caption, QStringLiteral("Atenção!"));
        QVERIFY(habilitado);
        // The operator had already confirmed the block, but a mail that did not go out must leave
        // the vehicle's state and the queue as they were.
        QCOMPARE(b.bloqueio(20), QStringLiteral("~|~"));
        QVERIFY(b.fila().isEmpty());
        // Only the sender's own note of the failed mail.
        QCOMPARE(b.base.monitoringNotes(),
                 QStringList{"20|0|Não foi possivel enviar o comando BLOQUEIA VEICULO"});
    }

    // GuardianCar: a blocking name runs the checks before the button is disabled, so a
    // refusal leaves it enabled. A window of company 46081 logs under 39748's vehicle.
    void guardianCar() {
        Bancada b;
        Bancada::escreve(b.pastaGc() + QStringLiteral("/00007002.cfg"),
                         {"[COMANDOS]", "Descricao1=Bloqueia Veiculo", "Comando1=<B1>",
                          "Descricao2=Desbloqueia Veiculo", "Comando2=<D1>"});
        b.caixas.answer(MsgButton::Ok, kSemPermissao);
        bool habilitado = false;
        // Two sends go through one window. The right is granted between them, with the window
        // still open, so the second succeeds only if rights are looked up at the send and not
        // remembered from the opening.
        b.abre(false, [&](TfrmMonitEnviaCmdEmail& j) {
            QCOMPARE(j.windowTitle(), QStringLiteral("Rastreadores GuardianCar - Orbcomm"));
            Bancada::escolheEEnvia(j, QStringLiteral("BLOQUEIA VEICULO"));
            // Has to be read between the two sends: after the second one it would no longer tell
            // what the refusal did to the button.
            habilitado = j.pbOk->isEnabled();
            ListaDireitosAcesso() << QStringLiteral("300006002");
            b.caixas.answer(MsgButton::Yes, kPerguntaMovimento);
            Bancada::escolheEEnvia(j, QStringLiteral("BLOQUEIA VEICULO"));
        });
        QVERIFY(habilitado);
        QVERIFY(b.caixas.unexpected().isEmpty());
        QCOMPARE(b.servidor.recebidas().size(), 1);
        QCOMPARE(b.servidor.recebidas().first().destinatarios, QStringList{"gc7-002@gc.com.br"});
        QCOMPARE(b.bloqueio(20), QStringLiteral("1|data"));
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.fila(),
                         QStringList{Bancada::enviado(2, "BLOQUEIA VEICULO")});

        // Unblocking needs no check.
        b.caixas.clear();
        b.abre(false, [&](TfrmMonitEnviaCmdEmail& j) {
            Bancada::escolheEEnvia(j, QStringLiteral("DESBLOQUEIA VEICULO"));
        });
        QVERIFY(b.caixas.shown().isEmpty());
        // The vehicle was still blocked from the first window on the same bench, so this shows
        // that the unblocking cleared both the flag and the date.
        QCOMPARE(b.bloqueio(20), QStringLiteral("~|~"));
    }

    // Outside the permitted driving time (trip 0 under a rule of 22:00 to 06:00, noon now): the
    // question on the chosen name; Yes mails it and notes it whole (the time stamps, dtAlter
    // included, and the text in ASCII capitals) before the name's own note; No stops with
    // "&Envia" disabled and nothing mailed or noted.
    void foraDoHorario_data() {
        QTest::addColumn<bool>("trm");
        QTest::addColumn<bool>("envia");
        QTest::newRow("TRM, Yes") << true << true;
        QTest::newRow("TRM, No") << true << false;
        QTest::newRow("GuardianCar, Yes") << false << true;
        QTest::newRow("GuardianCar, No") << false << false;
    }
    void foraDoHorario() {
        QFETCH(bool, trm);
        QFETCH(bool, envia);
        Bancada b;
        // Fixes the time of day so the result does not depend on when the test runs. It is a named
        // local so that it lasts through the send and the checks after it.
        base::ManualClock relogio(QDateTime(QDate::currentDate(), QTime(12, 0)));
        // The start is later than the end, so the permitted period runs over midnight: 12:00 is
        // after 06:00 and before 22:00, hence outside it. The 1899 day is the zero day of such
        // date values, which leaves just the time of day to matter.
        b.base.exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, "
                           "dtRodarFim) VALUES (1, 'NOTURNA', '1899-12-30 22:00:00.000', "
                           "'1899-12-30 06:00:00.000')"));
        // The trip is what ties the vehicle's sends to the rule, through cdGerRiscoCli 1. Its
        // number 0 must count as a real trip and not as the lack of one.
        b.base.exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, flSituacao, dtIni, "
                           "dtPrevIni) VALUES (0, 1, 1, GETDATE(), GETDATE())"));
        Bancada::escreve((trm ? b.pastaTrm() + QStringLiteral("/00012345.cfg")
                              : b.pastaGc() + QStringLiteral("/00007002.cfg")),
                         {"[COMANDOS]", "Descricao1=Mensagem", "Comando1=<M1>"});
        b.caixas.answer(envia ? MsgButton::Yes : MsgButton::No,
                        kdv::test::ExpectedBox{
                            .text = QStringLiteral("O comando \"MENSAGEM\" não deve ser enviado "
                                                   "para o veículo fora do horário permitido (via "
                                                   "Regra ou Instrução) para rodar. Deseja enviar "
                                                   "assim mesmo?"),
                            .icon = kdv::ui::MsgIcon::Question,
                            .caption = QStringLiteral("Confirmação"),
                            .buttons = MsgButton::Yes | MsgButton::No,
                            .defaultButton = MsgButton::No});
        bool aberta = false;
        bool habilitado = true;
        b.abre(trm, [&](TfrmMonitEnviaCmdEmail& j) {
            Bancada::escolheEEnvia(j, QStringLiteral("MENSAGEM"));
            aberta = j.isVisible();
            habilitado = j.pbOk->isEnabled();
            // After Yes the window has closed itself, so Cancel is clicked only when the question
            // was answered No.
            if (aberta)
                QTest::mouseClick(j.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.pending(), 0);
        const int cdMonit = trm ? 10 : 20;
        if (!envia) {
            QVERIFY(aberta);
            QVERIFY(!habilitado);
            QVERIFY(b.servidor.recebidas().isEmpty());
            QVERIFY(b.fila().isEmpty());
            QCOMPARE(b.base.monitoringNotes(), QStringList());
            return;
        }
        QVERIFY(!aberta);
        QCOMPARE(b.servidor.recebidas().size(), 1);
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.fila(),
                         QStringList{Bancada::enviado(trm ? 1 : 2, "MENSAGEM")});
        // Reads the rows in full, unlike monitoringNotes(), because the first note is compared
        // with its time columns too, where "agora" stands for a current time.
        const QStringList notas = test::readRows(b.base, test::rows::MonitCheckPoint);
        QCOMPARE(notas.size(), 2);
        KDV_COMPARE_ROWS(test::rows::MonitCheckPoint, notas.mid(0, 1),
                         QStringList{QStringLiteral("%1|44|~|~|agora|O COMANDO MENSAGEM FOI "
                                                    "ENVIADO FORA DO HORáRIO PERMITIDO PARA "
                                                    "RODAR.|0|agora|agora")
                                         .arg(cdMonit)});
        // The release note comes first and the plain one second; for TRM the latter reads
        // "10|44|MENSAGEM".
        QCOMPARE(b.base.monitoringNotes().value(1), QStringLiteral("%1|44|MENSAGEM").arg(cdMonit));
    }

    // Nothing chosen from a list that has commands: the warning captioned "Aviso", the focus on
    // the list, "&Envia" still enabled, the window open; nothing mailed or queued.
    void nadaEscolhido_data() {
        QTest::addColumn<bool>("trm");
        QTest::newRow("TRM") << true;
        QTest::newRow("GuardianCar") << false;
    }
    void nadaEscolhido() {
        QFETCH(bool, trm);
        Bancada b;
        Bancada::escreve(trm ? b.pastaTrm() + QStringLiteral("/00012345.cfg")
                             : b.pastaGc() + QStringLiteral("/00007002.cfg"),
                         {"[COMANDOS]", "Descricao1=Um", "Comando1=<1>"});
        b.caixas.answer(
            MsgButton::Ok,
            kdv::test::ExpectedBox{.text = QStringLiteral("Não foi selecionado nenhum comando"),
                                   .icon = kdv::ui::MsgIcon::Warning,
                                   .caption = QStringLiteral("Aviso"),
                                   .buttons = MsgButton::Ok});
        // Starts at -1 so that a callback that never ran cannot be mistaken for an empty list.
        int itens = -1;
        bool aberta = false;
        bool habilitado = false;
        bool foco = false;
        b.abre(trm, [&](TfrmMonitEnviaCmdEmail& j) {
            itens = j.cmbCMD->count();
            // Clears the choice explicitly and clicks the button directly, because the bench's
            // helper would choose a command before sending.
            j.cmbCMD->setCurrentIndex(-1);
            QTest::mouseClick(j.pbOk, Qt::LeftButton);
            aberta = j.isVisible();
            habilitado = j.pbOk->isEnabled();
            foco = j.cmbCMD->hasFocus();
            QTest::mouseClick(j.pbCancela, Qt::LeftButton);
        });
        // One command on offer shows that the refusal is about the missing choice and not about an
        // empty list.
        QCOMPARE(itens, 1);
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.pending(), 0);
        QVERIFY(aberta);
        QVERIFY(habilitado);
        QVERIFY(foco);
        QCOMPARE(b.fila(), QStringList());
        QVERIFY(b.servidor.recebidas().isEmpty());
    }

    // A missing file, one that cannot be read, or a tracker that would point outside the
    // folder: the message, an empty list, and every send refused by the choice check.
    void semArquivo_data() {
        QTest::addColumn<QString>("endRastr");
        QTest::newRow("missing") << "99-1";
        QTest::newRow("outside the folder") << "../00012345";
        QTest::newRow("unreadable: a folder of the file's name") << "77-1";
    }
    void semArquivo() {
        QFETCH(QString, endRastr);
        Bancada b;
        // A readable command file outside the TRM folder serves as bait for the "../00012345" row:
        // if the window followed that path, the list would hold one command instead of none.
        Bancada::escreve(b.base.installation().path(QStringLiteral("00012345.cfg")),
                         {"[COMANDOS]", "Descricao1=Um", "Comando1=<1>"});
        // Tracker 77-1 gives "771", padded to "00000771", and a folder of that name exists but
        // cannot be read as a file. It is made for all three rows and matters to the last.
        QVERIFY(QDir().mkpath(b.pastaTrm() + QStringLiteral("/00000771.cfg")));
        // The missing-file message is scripted first because it belongs to the opening of the
        // window; the refusal follows when the callback presses the send.
        b.caixas.answer(MsgButton::Ok, kSemArquivo);
        b.caixas.answer(
            MsgButton::Ok,
            kdv::test::ExpectedBox{.text = QStringLiteral("Não foi selecionado nenhum comando"),
                                   .caption = QStringLiteral("Aviso")});
        int itens = -1;
        // The handler is registered before the window opens, since the opening blocks until the
        // window ends. The cast is unchecked and relies on the class opened below being an e-mail
        // window.
        b.modal.expect([&](QDialog& d) {
            auto& j = static_cast<TfrmMonitEnviaCmdEmail&>(d);
            itens = j.cmbCMD->count();
            QTest::mouseClick(j.pbOk, Qt::LeftButton);
            return 0;
        });
        // Opens the window without the bench's helper so that the row's own tracker number can be
        // set before the command file is looked for.
        openTechnologyWindow(QStringLiteral("TfrmMonitEnviaCmdTrm"), nullptr,
                             [&](TechnologyWindow& w) {
                                 w.CdMonit = 10;
                                 w.EndRastr = endRastr;
                             });
        QCOMPARE(itens, 0);
        QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(b.caixas.pending(), 0);
        QVERIFY(b.servidor.recebidas().isEmpty());
    }
};

QTEST_MAIN(TestJanelaEmail)
#include "tst_janelaemail.moc"
