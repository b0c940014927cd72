#include <QCryptographicHash>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UInternet.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;
using kdv::test::SmtpTestServer;
using Modo = SmtpTestServer::Modo;

namespace {

// TRM (318) unit 5001 is vehicle 1, with monitorings 8 (ended), 10 (active, the newest open
// one) and 12 (cancelled); GuardianCar unit 7002 is vehicle 2 under 39748 and 7003 vehicle 3
// under 46081.
void fixture(const AuditDatabase& base) {
    // Units 7002 and 7003 sit under different company codes on purpose: a lookup under 39748 finds
    // the first and misses the second, which unitsWithoutVehicle relies on.
    base.exec(QStringLiteral(
        "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr) VALUES (1, 'TRM0001', "
        "318, '5001'), (2, 'GCR0002', 39748, '7002'), (3, 'GCR0003', 46081, '7003')"));
    // The cancelled monitoring has the highest number, so a lookup that took the newest row
    // without looking at flSituacao would pick 12 instead of 10.
    base.exec(QStringLiteral(
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao) VALUES (8, 98, 318, '5001', 'TRM0001', 4), (10, 100, 318, '5001', "
        "'TRM0001', 1), (12, 102, 318, '5001', 'TRM0001', 3)"));
    // The counter holds the last key given out, so the first queued mail of a test gets 71, the
    // number expected in mailQueueRow and mailQueueFailures.
    base.exec(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdEmail', 70)"));
}

// Sets the default and the fallback host together. An empty text leaves that host unconfigured,
// which is the state init() restores.
void configura(const QString& padrao, const QString& reserva) {
    NameValueList& p = Parametros();
    p.setValue(QStringLiteral("SmtpServidorPadrao"), padrao);
    p.setValue(QStringLiteral("SmtpServidorReserva"), reserva);
}

// Adds the param_orb row that names the first host to try. A test that skips this call has no row
// at all, which is a different case from a row with an empty host: see whereTheFirstTryGoes.
void servidorDaBase(const AuditDatabase& base, const QVariant& host) {
    base.exec(QStringLiteral("INSERT INTO param_orb (dsEndServSmtp) VALUES (:h)"),
              db::Params{{QStringLiteral("h"), host}});
}

// The stored CMDVEIC rows, whole (tests/support/WrittenRows).
QStringList filaEmail(const AuditDatabase& base) {
    return test::readRows(base, test::rows::CmdVeic);
}

// A command logged as sent by e-mail: the vehicle, the operator, sent, the command's name, the
// four times now and every other column left to its default.
QString linhaEmail(int cdVeic, const QString& comando) {
    // Operator 31 is fixed in the text, so a test comparing against this row must send its command
    // as operator 31. The command is expected as stored, in capitals: "Bloqueio" is passed here as
    // "BLOQUEIO".
    return QStringLiteral("%1|31|1|%2|~|agora|agora|agora|agora|~|~|~|~|~|~|~|~|~|~|~|~")
        .arg(cdVeic)
        .arg(comando);
}

// Log that receives the SMTP failure blocks. Failures of the mail queue are looked for in
// GravaEmail.log instead.
const QString kKorvidLog = QStringLiteral("Korvid.log");

}  // namespace

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// fill the table for the slot of the same name. That slot then runs once per row.
class TestEmail : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and again before every data row, so a value left behind
    // by one, such as the huge time-outs of longTimeOuts, does not reach the next.
    void init() {
        NameValueList& p = Parametros();
        p.setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        // Kept to a few seconds because the "server never answers" row of failures has to wait
        // until a time-out ends the exchange.
        p.setValue(QStringLiteral("SmtpTempoConexao"), QStringLiteral("2"));
        p.setValue(QStringLiteral("SmtpTempoTotal"), QStringLiteral("3"));
        p.setValue(QStringLiteral("EmailTrmPrefixo"), QStringLiteral("trm"));
        p.setValue(QStringLiteral("EmailTrmDominio"), QStringLiteral("gw-trm.com.br"));
        p.setValue(QStringLiteral("EmailTrmRemetente"), QStringLiteral("central@kdv.com.br"));
        p.setValue(QStringLiteral("EmailGuardianCarPrefixo"), QStringLiteral("gc."));
        p.setValue(QStringLiteral("EmailGuardianCarDominio"), QStringLiteral("@gc.com.br"));
        p.setValue(QStringLiteral("EmailGuardianCarRemetente"), QStringLiteral("gc@kdv.com.br"));
        configura(QString(), QString());
        // Replaces the pause used by the key search with one that returns at once, so no test
        // spends time in it.
        lib::setPausaBuscaID([](int) {});
    }

    // The recipient text is cut at ";" when it holds one, else at ","; each piece is trimmed and
    // empty pieces are skipped. (A piece that keeps its comma is refused before sending: see
    // failures.)
    void recipientText_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("recebem");
        QTest::addColumn<QString>("recusado");  // named by the log block, or empty: no block
        QTest::newRow("';' and a blank")
            << "a@gw.com.br; b@gw.com.br" << QStringList{"a@gw.com.br", "b@gw.com.br"} << "";
        QTest::newRow("',' alone")
            << " a@gw.com.br , b@gw.com.br" << QStringList{"a@gw.com.br", "b@gw.com.br"} << "";
        QTest::newRow("one address") << "a@gw.com.br" << QStringList{"a@gw.com.br"} << "";
        QTest::newRow("trailing ';'") << "a@gw.com.br;" << QStringList{"a@gw.com.br"} << "";
        // One refused address does not fail the mail: the other still receives it, the call
        // answers True, and the refusal shows up only in the log.
        QTest::newRow("one of two refused")
            << "ok@gw.com.br;recusa@gw.com.br" << QStringList{"ok@gw.com.br"} << "recusa@gw.com.br";
    }
    // The pieces of a recipient text, each without the blanks around it: what reaches the
    // envelope and the "To" header alike.
    void recipientPieces_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("pecas");
        QTest::newRow("';' and a blank")
            << "a@gw.com.br; b@gw.com.br" << QStringList{"a@gw.com.br", "b@gw.com.br"};
        QTest::newRow("';' wins over ','") << " a@gw.com.br ;b@gw.com.br,c@gw.com.br "
                                           << QStringList{"a@gw.com.br", "b@gw.com.br,c@gw.com.br"};
        QTest::newRow("',' alone")
            << " a@gw.com.br , b@gw.com.br" << QStringList{"a@gw.com.br", "b@gw.com.br"};
        QTest::newRow("one address") << "  a@gw.com.br  " << QStringList{"a@gw.com.br"};
    }
    // Checks the cutting alone, with no server, so pieces that could not be sent can be compared
    // too.
    void recipientPieces() {
        QFETCH(QString, texto);
        QFETCH(QStringList, pecas);
        QCOMPARE(DestinatariosEmail(texto), pecas);
    }

    void recipientText() {
        QFETCH(QString, texto);
        QFETCH(QStringList, recebem);
        QFETCH(QString, recusado);
        AuditDatabase base;
        // Accepts mail for any recipient but the listed one, so the rows without that address must
        // go through with an empty log.
        SmtpTestServer servidor(Modo::Aceita, {QStringLiteral("recusa@gw.com.br")});
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        QVERIFY(EnviaEmailSMTP(servidor.host(), QStringLiteral("Aviso"), texto,
                               QStringLiteral("central@kdv.com.br"), QStringLiteral("texto")));
        // Several recipients share one message with several envelope entries; a separate message
        // per address would make this count 2.
        QCOMPARE(servidor.recebidas().size(), 1);
        QCOMPARE(servidor.recebidas().first().destinatarios, recebem);
        const auto blocos = base.blocks(kKorvidLog);
        QCOMPARE(blocos.size(), recusado.isEmpty() ? 0 : 1);
        if (!recusado.isEmpty()) {
            // The block's subject carries the recipient text exactly as the caller gave it, blanks
            // and separators included, not the trimmed pieces.
            QCOMPARE(blocos.first().first, QStringLiteral("Assunto:Aviso - Para:") + texto);
            // The refused address must be followed by the server's reply in brackets. The leading
            // 5 is SMTP's class of permanent refusals, and the remaining digits are left open.
            QVERIFY2(blocos.first().second.contains(recusado + QStringLiteral(" (5")),
                     qPrintable(blocos.first().second));
            // Only the body of the block is searched, because its subject repeats the whole
            // recipient text and so does name the accepted addresses.
            for (const QString& recebe : recebem)
                QVERIFY(!blocos.first().second.contains(recebe));
        }
    }

    // Each failure answers False and leaves one block in the executable's log.
    void failures_data() {
        QTest::addColumn<int>("modo");  // -1: nothing listens
        QTest::addColumn<QString>("texto");
        QTest::newRow("all refused") << int(Modo::RecusaTodos) << "a@gw.com.br;b@gw.com.br";
        QTest::newRow("no server") << -1 << "a@gw.com.br";
        QTest::newRow("server never answers") << int(Modo::Mudo) << "a@gw.com.br";
        QTest::newRow("address that would add a header")
            << int(Modo::Aceita) << "a@gw.com.br;Fulano <b@gw.com.br>";
        // The cut at ";" leaves two blank pieces, both skipped, so the list of recipients ends up
        // empty and the call must fail.
        QTest::newRow("no recipient") << int(Modo::Aceita) << " ; ";
        // one envelope recipient would read as two in the "To" header
        QTest::newRow("a piece that keeps a comma")
            << int(Modo::Aceita) << "a@gw.com.br;b@gw.com.br,c@gw.com.br";
        QTest::newRow("a blank inside a piece") << int(Modo::Aceita) << "a@gw.com.br;b c@gw.com.br";
    }
    void failures() {
        QFETCH(int, modo);
        QFETCH(QString, texto);
        AuditDatabase base;
        std::unique_ptr<SmtpTestServer> servidor;
        // The pointer stays empty for -1, and the later steps use that to choose a host without a
        // listener and to skip the check on received mail.
        if (modo >= 0) {
            servidor = std::make_unique<SmtpTestServer>(Modo(modo));
            QVERIFY2(servidor->iniciado(), qPrintable(servidor->erro()));
        }
        const QString host = servidor ? servidor->host() : SmtpTestServer::hostSemServidor();
        QVERIFY(!EnviaEmailSMTP(host, QStringLiteral("Aviso"), texto,
                                QStringLiteral("central@kdv.com.br"), QStringLiteral("texto")));
        // A False answer must also mean that nothing was delivered, not even to the valid
        // addresses of a mixed list.
        if (servidor)
            QVERIFY(servidor->recebidas().isEmpty());
        const auto blocos = base.blocks(kKorvidLog);
        // A single call leaves a single block, even when several recipients were refused, as in
        // the "all refused" row.
        QCOMPARE(blocos.size(), 1);
        QCOMPARE(blocos.first().first, QStringLiteral("Assunto:Aviso - Para:") + texto);
        QVERIFY(!blocos.first().second.isEmpty());
    }

    // A time-out longer than the millisecond count can hold still bounds the exchange (a
    // wrapped, negative one would leave the operator's window waiting without end).
    void longTimeOuts() {
        NameValueList& p = Parametros();
        // The settings are in seconds. 3000000 s is 3,000,000,000 ms, above the 2,147,483,647 a
        // signed 32-bit int can hold, and would wrap to -1,294,967,296.
        p.setValue(QStringLiteral("SmtpTempoConexao"), QStringLiteral("3000000"));
        p.setValue(QStringLiteral("SmtpTempoTotal"), QStringLiteral("2999999"));
        const ConfiguracaoSmtp cfg = ConfiguracaoSmtpInstalacao();
        // 24 days are 2,073,600,000 ms, the largest whole number of days that fits a signed 32-bit
        // int. Asking for at least this much accepts a value held at the upper limit and rejects a
        // wrapped one.
        const int vinteQuatroDiasMs = 24 * 24 * 3600 * 1000;
        QVERIFY(cfg.tempoConexaoMs >= vinteQuatroDiasMs);
        QVERIFY(cfg.tempoTotalMs >= vinteQuatroDiasMs);
    }

    // The first host refuses: the fallback delivers, and only then is the command logged.
    void trmThroughTheFallback() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        SmtpTestServer recusa(Modo::RecusaTodos);
        SmtpTestServer reserva;
        QVERIFY(recusa.iniciado() && reserva.iniciado());
        // Two hosts would fail here, the refusing one in param_orb and the dead default set on the
        // next line. The single log block expected below shows that the default is not tried when
        // param_orb names a host.
        servidorDaBase(base, recusa.host());
        configura(SmtpTestServer::hostSemServidor(), reserva.host());

        QVERIFY(EnviaEmailTRM(QStringLiteral("5001"), QStringLiteral("Bloqueio"),
                              QStringLiteral(">CMD;BLQ1<"), 31));
        // One row although two hosts were tried: the command is logged once for the delivery, not
        // once per attempt.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, filaEmail(base),
                         QStringList{linhaEmail(1, QStringLiteral("BLOQUEIO"))});
        QCOMPARE(reserva.recebidas().size(), 1);
        const SmtpTestServer::Mensagem m = reserva.recebidas().first();
        QCOMPARE(m.remetente, QStringLiteral("central@kdv.com.br"));
        QCOMPARE(m.destinatarios, QStringList{"trm5001@gw-trm.com.br"});
        // The mail goes out with an empty subject, and the command's name appears nowhere in it.
        // This is also why the log block below reads "Assunto: - Para:" with nothing between.
        QCOMPARE(m.cabecalhosLidos.value("Subject"), QString());
        // The body is the command text unchanged plus a line end; the unit's gateway gets no other
        // wording around it.
        QCOMPARE(m.corpo(), QByteArray(">CMD;BLQ1<\r\n"));
        QCOMPARE(base.blockSubjects(kKorvidLog),
                 QStringList{"Assunto: - Para:trm5001@gw-trm.com.br"});
        // A failed first attempt is not a failed command, so no note is left on the monitoring
        // once the fallback has delivered.
        QVERIFY(base.monitoringNotes().isEmpty());
        QVERIFY(caixas.shown().isEmpty());
    }

    void trmNotSentAtAll() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        SmtpTestServer recusa(Modo::RecusaTodos);
        QVERIFY(recusa.iniciado());
        servidorDaBase(base, recusa.host());
        // Fallback and first host are the same refusing server, so both attempts fail and each
        // leaves its own block in the log, two in total.
        configura(QString(), recusa.host());

        QVERIFY(!EnviaEmailTRM(QStringLiteral("5001"), QStringLiteral("Bloqueio"),
                               QStringLiteral(">CMD;BLQ1<"), 31));
        QVERIFY(filaEmail(base).isEmpty());
        // The one note goes to monitoring 10, passing over the ended 8 and the cancelled 12. It
        // keeps the command's name as typed, unlike the capitals used in CMDVEIC.
        QCOMPARE(base.monitoringNotes(),
                 QStringList{"10|0|Não foi possivel enviar o comando Bloqueio"});
        QCOMPARE(base.blockSubjects(kKorvidLog).size(), 2);
        QVERIFY(caixas.shown().isEmpty());
    }

    // The last row differs from the middle one: an empty host in param_orb does not lead to the
    // default. The first attempt then has no host, fails with one block, and the fallback
    // delivers.
    void whereTheFirstTryGoes_data() {
        QTest::addColumn<int>("origem");  // 0 param_orb, 1 no param_orb row, 2 empty param_orb
        QTest::addColumn<int>("blocos");
        QTest::newRow("param_orb's host") << 0 << 0;
        QTest::newRow("no param_orb row: the default host") << 1 << 0;
        QTest::newRow("empty param_orb host: the fallback") << 2 << 1;
    }
    void whereTheFirstTryGoes() {
        QFETCH(int, origem);
        QFETCH(int, blocos);
        AuditDatabase base;
        fixture(base);
        SmtpTestServer servidor;
        QVERIFY(servidor.iniciado());
        if (origem == 0)
            servidorDaBase(base, servidor.host());
        if (origem == 2)
            servidorDaBase(base, QString());
        const QString nada = SmtpTestServer::hostSemServidor();
        // The live server is placed in just one position per row and the others get a host where
        // nothing listens, so a delivered mail proves which setting was used.
        configura(origem == 1 ? servidor.host() : nada, origem == 2 ? servidor.host() : nada);
        // For an empty param_orb host the lookup answers empty; moving on to the fallback is left
        // to the sending routine.
        QCOMPARE(BuscaServidorSMTP(), origem == 0   ? servidor.host()
                                      : origem == 1 ? servidor.host()
                                                    : QString());
        QVERIFY(EnviaEmailTRM(QStringLiteral("5001"), QStringLiteral("Bloqueio"),
                              QStringLiteral("x"), 31));
        QCOMPARE(servidor.recebidas().size(), 1);
        QCOMPARE(filaEmail(base).size(), 1);
        QCOMPARE(base.blockSubjects(kKorvidLog).size(), blocos);
    }

    // A unit that no vehicle of the company carries still gets the mail, with no queue row;
    // GuardianCar's second code is looked up under its main one.
    void unitsWithoutVehicle_data() {
        // An empty "fila" means that no CMDVEIC row is expected although the mail itself is
        // delivered.
        QTest::addColumn<bool>("guardian");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("destinatario");
        QTest::addColumn<QString>("remetente");
        QTest::addColumn<QStringList>("fila");
        QTest::newRow("TRM unit of no vehicle") << false << "9999"
                                                << "trm9999@gw-trm.com.br"
                                                << "central@kdv.com.br" << QStringList();
        // The stored name is "TRAVA BAú": the capitals are applied to the plain letters and the
        // accented "ú" stays as it is.
        QTest::newRow("GuardianCar unit")
            << true << "7002"
            << "gc.7002@gc.com.br"
            << "gc@kdv.com.br" << QStringList{linhaEmail(2, QStringLiteral("TRAVA BAú"))};
        // The lookup runs under 39748, where 7003 is not registered, so this unit counts as having
        // no vehicle. The address is still built from the unit's code alone.
        QTest::newRow("GuardianCar unit registered under 46081")
            << true << "7003"
            << "gc.7003@gc.com.br"
            << "gc@kdv.com.br" << QStringList();
    }
    void unitsWithoutVehicle() {
        QFETCH(bool, guardian);
        QFETCH(QString, unidade);
        QFETCH(QString, destinatario);
        QFETCH(QString, remetente);
        QFETCH(QStringList, fila);
        AuditDatabase base;
        fixture(base);
        SmtpTestServer servidor;
        QVERIFY(servidor.iniciado());
        servidorDaBase(base, servidor.host());
        const QString comando = QStringLiteral("Trava baú");
        QVERIFY(guardian ? EnviaEmailGuardianCar(unidade, comando, QStringLiteral("x"), 31)
                         : EnviaEmailTRM(unidade, comando, QStringLiteral("x"), 31));
        // value(0) gives an empty message when none arrived, so a missing mail fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(servidor.recebidas().value(0).destinatarios, QStringList{destinatario});
        QCOMPARE(servidor.recebidas().value(0).remetente, remetente);
        KDV_COMPARE_ROWS(test::rows::CmdVeic, filaEmail(base), fila);
    }

    // A queue row that cannot be written is noted on the unit's newest open monitoring.
    void commandRowThatCannotBeWritten() {
        AuditDatabase base;
        fixture(base);
        // Without the table the insert is bound to fail. The routine is called directly, with no
        // mail sent, and its error must end as a note rather than reach the caller.
        base.exec(QStringLiteral("DROP TABLE CMDVEIC"));
        GravaComandoEmail(QStringLiteral("Bloqueio"), 31, 318, QStringLiteral("5001"));
        QCOMPARE(base.monitoringNotes(),
                 QStringList{"10|0|Não foi possivel enviar o comando Bloqueio"});
    }

    void mailQueueRow_data() {
        QTest::addColumn<bool>("guarda");
        QTest::newRow("attachment stored") << true;
        QTest::newRow("attachment path only") << false;
    }
    void mailQueueRow() {
        QFETCH(bool, guarda);
        AuditDatabase base;
        fixture(base);
        const QString caminho = base.installation().path(QStringLiteral("Relatório.pdf"));
        // The length is given because the bytes contain a zero, at which a plain text constructor
        // would stop. The 17 also takes in the literal's closing zero. Together with \xff and \x80
        // this shows that the attachment is stored as raw bytes, not as text.
        const QByteArray bytes("%PDF-1.4\n\x00\xff\x80 fim", 17);
        {
            // The inner block closes the file, and so flushes it, before GravaEmail reads it.
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QVERIFY(GravaEmail(QStringLiteral("NC@Kdv.com.br"), QStringLiteral("Cliente@x.com"),
                           QStringLiteral("copia@x.com"), QStringLiteral("Assunto Misto"),
                           QStringLiteral("<b>Corpo</b> ação"), caminho,
                           QStringLiteral("Korvid.exe"), QStringLiteral("1"), guarda));
        // The whole row: exactly one of the path and the stored bytes.
        const QString anexo =
            QStringLiteral("%1 bytes %2")
                .arg(bytes.size())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        // Expected values come from several places: 71 follows the fixture's counter of 70, 44 is
        // CODUSR from init(), and the rest are the arguments. Addresses, subject and body keep
        // their mixed case and accents. With "guarda" set the path column is empty and the bytes
        // are filled; without it, the reverse.
        const QString esperada = QStringList{"71",
                                             "NC@Kdv.com.br",
                                             "Cliente@x.com",
                                             "copia@x.com",
                                             "Assunto Misto",
                                             "<b>Corpo</b> ação",
                                             guarda ? "~" : caminho,
                                             "Korvid.exe",
                                             "agora",
                                             "44",
                                             "1",
                                             "0",
                                             guarda ? anexo : "~",
                                             "~"}
                                     .join(QLatin1Char('|'));
        KDV_COMPARE_ROWS(test::rows::EnvioEmail, test::readRows(base, test::rows::EnvioEmail),
                         QStringList{esperada});
    }

    // Both rows name the same file, which does not exist. The expected error text tells the causes
    // apart: the first must complain of the format 'x', the second of the file it was asked to
    // store.
    void mailQueueFailures_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("guarda");
        QTest::addColumn<QString>("erro");  // a part of the logged error
        QTest::newRow("format flag not a number") << "x" << false << "'x'";
        QTest::newRow("attachment that cannot be read") << "1" << true << "falta.pdf";
    }
    void mailQueueFailures() {
        QFETCH(QString, formato);
        QFETCH(bool, guarda);
        QFETCH(QString, erro);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        QVERIFY(!GravaEmail(QStringLiteral("nc@kdv.com.br"), QStringLiteral("c@x.com"), QString(),
                            QStringLiteral("Assunto"), QStringLiteral("Corpo"),
                            QStringLiteral("/nao/existe/falta.pdf"), QStringLiteral("Korvid.exe"),
                            formato, guarda));
        // A failure of either kind must leave no partial row in the queue.
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 0);
        const AuditDatabase::IntegrationRow log = base.integrationRows().value(0);
        QCOMPARE(log.rotina, QStringLiteral("GravaEmail"));
        QCOMPARE(log.acao,
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        const QString excecao = log.excecao;
        QVERIFY2(excecao.startsWith(QStringLiteral(
                     "Erro ocorrido ao efetuar INSERT na tabela ENVIOEMAIL. Exceção: ")),
                 qPrintable(excecao));
        // The logged text is checked in three parts, start, middle and end, because the time after
        // "dtIncl =>" changes from run to run. The empty copy address leaves two blanks after
        // "dsCopia =>". Key 71 appears since it had been taken before the insert failed.
        QVERIFY2(excecao.contains(QStringLiteral(". Parametros:  cdEmail => 71 dsDe => "
                                                 "nc@kdv.com.br dsPara => c@x.com dsCopia =>  "
                                                 "dsAssunto => Assunto dsTexto => Corpo "
                                                 "dsArqAnexos => /nao/existe/falta.pdf dsModulo => "
                                                 "Korvid.exe dtIncl => ")),
                 qPrintable(excecao));
        QVERIFY2(excecao.endsWith(QStringLiteral(" CdOp => 44 flFormato => ") + formato +
                                  QStringLiteral(" flSituacao => 0")),
                 qPrintable(excecao));
        const auto blocos = base.blocks(QStringLiteral("GravaEmail.log"));
        QCOMPARE(blocos.size(), 1);
        // In this log the error is the block's first part and the mail's subject the second, the
        // opposite of the SMTP blocks, where the subject line comes first.
        QVERIFY2(blocos.first().first.contains(erro), qPrintable(blocos.first().first));
        QCOMPARE(blocos.first().second, QStringLiteral("Assunto"));
        QVERIFY(caixas.shown().isEmpty());
    }

    // Keys from 1 up are used; below 1 nothing is written.
    void mailQueueKeyLimit_data() {
        QTest::addColumn<int>("chave");
        QTest::newRow("-1") << -1;
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }
    void mailQueueKeyLimit() {
        QFETCH(int, chave);
        AuditDatabase base;
        // The key comes from the script and not from the Contador table, which is why this test
        // runs without fixture().
        const test::ScriptedKeys chaves(chave);
        QCOMPARE(GravaEmail(QStringLiteral("nc@kdv.com.br"), QStringLiteral("c@x.com"), QString(),
                            QStringLiteral("Assunto"), QStringLiteral("Corpo"), QString(),
                            QStringLiteral("Korvid.exe"), QStringLiteral("1"), false),
                 chave >= 1);
        // The scripted number itself must be the stored cdEmail, so 1 and 2 each give one row with
        // that key, while -1 and 0 give none.
        QCOMPARE(base.rowTexts(QStringLiteral("SELECT cdEmail FROM EnvioEmail")),
                 chave >= 1 ? QStringList{QString::number(chave)} : QStringList());
    }

    void mailQueueWithoutKey() {
        AuditDatabase base;
        const test::ScriptedKeys semChave(0);
        // The format "x" would be logged as an error if it were ever looked at, as
        // mailQueueFailures shows. With both logs empty, the missing key must have ended the call
        // earlier, and silently: the caller learns of it from the False answer alone.
        QVERIFY(!GravaEmail(QStringLiteral("nc@kdv.com.br"), QStringLiteral("c@x.com"), QString(),
                            QStringLiteral("Assunto"), QStringLiteral("Corpo"), QString(),
                            QStringLiteral("Korvid.exe"), QStringLiteral("x"), false));
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 0);
        QVERIFY(base.integrationRows().isEmpty());
        QVERIFY(base.blocks(QStringLiteral("GravaEmail.log")).isEmpty());
    }
};

// Provides a main() with a QCoreApplication, so the tests run without a display. The .moc include
// must follow because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"
