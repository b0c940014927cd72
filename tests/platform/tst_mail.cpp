/*
 * Sends mail with sendMail to an SMTP server started by the test, then compares what that server
 * received with what the caller asked for. The usual path is to start a SmtpTestServer, fill a
 * SmtpMessage through mensagem(), send it, and read the envelope, the raw bytes and the parsed
 * headers and body from recebidas(). The server must be up before its host() goes into a message,
 * so iniciado() is checked first. Tests of refused input run a server too, so that an empty
 * recebidas() means something. Other checks call addressFault, isSafeAddress, parseHost and
 * composeMessage directly.
 */
#include <QtTest>

#include <QElapsedTimer>

#include "platform/mail/SmtpMail.h"
#include "tests/support/SmtpTestServer.h"

using namespace kdv::mail;
using kdv::test::SmtpTestServer;

namespace {

// Used wherever the outcome should not depend on waiting; failuresComeBackUnsent passes a shorter
// pair so that its silent servers do not hold up the run.
const SmtpLimits kLimites{3000, 8000};

// Builds a small message that is valid as it stands, so a test changes just the field it is about
// and a refusal can be traced to that field. The sender's domain also matters to the Message-ID
// check in messageArrivesWhole.
SmtpMessage mensagem(const QString& host, const QStringList& para) {
    SmtpMessage m;
    m.host = host;
    m.sender = QStringLiteral("central@kdv.com.br");
    m.recipients = para;
    m.subject = QStringLiteral("Teste");
    m.body = QStringLiteral("corpo");
    return m;
}

}  // namespace

// Tests do not share a server: one that needs it creates its own, so the list of received mail
// starts empty and value(0) is that test's message.
class TestMail : public QObject {
    Q_OBJECT

private slots:
    // Envelope, headers and an accented body with a line that starts with ".", as a standard
    // mail parser reads them on the receiving side.
    void messageArrivesWhole() {
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(servidor.host(),
                                 {QStringLiteral("a@gw.com.br"), QStringLiteral("b@gw.com.br")});
        // Accented and 94 characters long, so it has to be both encoded and folded over several
        // header lines, and still read back as one string.
        m.subject = QStringLiteral(
            "Comunicado de não conformidade do veículo ABC1234 [Transportes "
            "Ação Ltda] com um assunto longo");
        // 160 characters with no line break. In quoted-printable each "ção " takes 14 characters
        // ("=C3=A7=C3=A3o "), 560 together, so the line must be broken softly and joined again by
        // the reader.
        const QString longa = QString(QStringLiteral("ção ")).repeated(40);
        // Mixes the three line ends, LF, CR LF and a lone CR, all of which must arrive as line
        // breaks. The lines starting with "." need the SMTP dot escape, and "=" in "soma = 3" must
        // survive as the escape sign of quoted-printable.
        m.body = QStringLiteral(
                     "Atenção, motorista\n.linha que começa com ponto\n..\r\nfim com "
                     "espaço \r") +
                 longa + QStringLiteral("\nsoma = 3\n");
        const SmtpResult r = sendMail(m, kLimites);
        QVERIFY2(r.sent, qPrintable(r.error));
        QVERIFY(r.refused.isEmpty());
        QVERIFY2(r.reply.startsWith(QStringLiteral("250 ")), qPrintable(r.reply));

        // Held in a named list because e below is a reference into it.
        const QList<SmtpTestServer::Mensagem> recebidas = servidor.recebidas();
        QCOMPARE(recebidas.size(), 1);
        const SmtpTestServer::Mensagem& e = recebidas.first();
        QVERIFY2(e.erroLeitura.isEmpty(), qPrintable(e.erroLeitura));
        QCOMPARE(e.remetente, QStringLiteral("central@kdv.com.br"));
        QCOMPARE(e.destinatarios, QStringList({"a@gw.com.br", "b@gw.com.br"}));
        QCOMPARE(e.cabecalhosLidos.value("From"), QStringLiteral("central@kdv.com.br"));
        QCOMPARE(e.cabecalhosLidos.value("Sender"), QStringLiteral("central@kdv.com.br"));
        QCOMPARE(e.cabecalhosLidos.value("To"), QStringLiteral("a@gw.com.br, b@gw.com.br"));
        QCOMPARE(e.cabecalhosLidos.value("Subject"), m.subject);
        QVERIFY(QDateTime::fromString(e.cabecalhosLidos.value("Date"), Qt::RFC2822Date).isValid());
        // The part before "@" is free as long as it holds no blank, bracket or second "@"; the
        // part after it must be the sender's domain.
        QVERIFY2(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@kdv\\.com\\.br>$"))
                     .match(e.cabecalhosLidos.value("Message-ID"))
                     .hasMatch(),
                 qPrintable(e.cabecalhosLidos.value("Message-ID")));
        QCOMPARE(e.charsetLido.toLower(), QStringLiteral("utf-8"));
        // The decoded text keeps the wire's CR LF; the lines are what counts here.
        QCOMPARE(QString(e.corpoLido).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 QStringLiteral("Atenção, motorista\n.linha que começa com ponto\n"
                                "..\nfim com espaço \n") +
                     longa + QStringLiteral("\nsoma = 3\n"));
        // A blank ending a line is encoded, or a relay may drop it.
        QVERIFY(e.dados.contains("fim com espa=C3=A7o=20\r\n"));
        // On the wire: CR LF line ends, and no line past 76 characters (the limit of lines
        // holding encoded words and of quoted-printable lines).
        for (const QByteArray& linha : e.dados.split('\n')) {
            // Splitting at LF leaves the CR on each piece. Only the piece after the last LF may be
            // empty, so a bare LF in the message fails here.
            QVERIFY(linha.isEmpty() || linha.endsWith('\r'));
            // 77 is the 76 allowed characters plus the CR still attached.
            QVERIFY2(linha.size() <= 77, linha.constData());
        }
    }

    void asciiBodyTravelsAsItIs() {
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(servidor.host(), {QStringLiteral("a@gw.com.br")});
        // An empty subject is allowed and does not stop the mail.
        m.subject.clear();
        // Short ASCII lines need no encoding, so the body goes as 7bit. The line holding a single
        // "." would end the SMTP data if sent unescaped.
        m.body = QStringLiteral(">CMD;BLQ1<\n.\nok");
        const SmtpResult r = sendMail(m, kLimites);
        QVERIFY2(r.sent, qPrintable(r.error));
        // value(0) gives an empty Mensagem when nothing arrived, so the test fails on a comparison
        // instead of reading past the list.
        const SmtpTestServer::Mensagem e = servidor.recebidas().value(0);
        // The body ends without a line break and gains a CR LF on the way; the LF ends become CR
        // LF too.
        QCOMPARE(e.corpo(), QByteArray(">CMD;BLQ1<\r\n.\r\nok\r\n"));
        QCOMPARE(e.cabecalho("Content-Transfer-Encoding"), QByteArray("7bit"));
        QCOMPARE(e.cabecalho("Subject"), QByteArray());
    }

    // Text in any script arrives whole, in subject and body: UTF-8 encoded words, each of whole
    // characters, and a UTF-8 body in quoted-printable.
    void anyScriptArrivesWhole_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("euro sign") << QStringLiteral("Valor: 10 € pago");
        QTest::newRow("Hungarian") << QStringLiteral("Kőbánya, Győr, Szőke");
        // Each emoji is a surrogate pair in the QString and four bytes in UTF-8, so code that cuts
        // by QChar or by byte can split it.
        QTest::newRow("emoji") << QStringLiteral("Caminhão 🚚 chegou 👍");
        QTest::newRow("Cyrillic and Greek") << QStringLiteral("Грузовик прибыл, φορτηγό έφτασε");
        // No blanks to fold at, and each character is three UTF-8 bytes, or nine characters once
        // encoded. The subject must be cut between characters to fit the length of an encoded
        // word.
        QTest::newRow("CJK") << QStringLiteral("卡车已到达仓库，请确认。トラックが到着しました");
        // long enough to fold, with a four-byte character wherever a word may end
        QTest::newRow("emoji across the folds") << QStringLiteral("a🚚").repeated(40);
    }
    void anyScriptArrivesWhole() {
        QFETCH(QString, texto);
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(servidor.host(), {QStringLiteral("a@gw.com.br")});
        m.subject = texto;
        m.body = texto + QStringLiteral("\n") + texto;
        const SmtpResult r = sendMail(m, kLimites);
        QVERIFY2(r.sent, qPrintable(r.error));
        const SmtpTestServer::Mensagem e = servidor.recebidas().value(0);
        QVERIFY2(e.erroLeitura.isEmpty(), qPrintable(e.erroLeitura));
        QCOMPARE(e.cabecalhosLidos.value("Subject"), texto);
        QCOMPARE(e.charsetLido.toLower(), QStringLiteral("utf-8"));
        QCOMPARE(e.cabecalho("Content-Transfer-Encoding"), QByteArray("quoted-printable"));
        QCOMPARE(QString(e.corpoLido).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 texto + QStringLiteral("\n") + texto + QStringLiteral("\n"));
        // Each encoded word decodes alone to whole characters; the headers are ASCII.
        const QByteArray assunto = e.cabecalho("Subject");
        QVERIFY(assunto.startsWith("=?UTF-8?Q?"));
        // simplified() turns each fold, CR LF plus blank, into one blank, so the split yields the
        // encoded words one by one.
        for (const QByteArray& palavra : assunto.simplified().split(' ')) {
            QVERIFY2(palavra.startsWith("=?UTF-8?Q?") && palavra.endsWith("?="), palavra);
            // Removes the 10 characters of "=?UTF-8?Q?" and the 2 of "?=", 12 together. In Q
            // encoding "_" means a blank and =XX a byte, which is percent encoding with "=" as its
            // sign.
            const QByteArray q = palavra.mid(10, palavra.size() - 12).replace('_', ' ');
            // A new, stateless decoder for each word: a character cut at the end of a word shows
            // up as an error here instead of being completed by the next word. The truck emoji, F0
            // 9F 9A 9A, must thus lie whole within one word.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString parte = utf8(QByteArray::fromPercentEncoding(q, '='));
            QVERIFY2(!utf8.hasError() && !parte.contains(QChar::ReplacementCharacter), palavra);
        }
        const QByteArray cabecalhos = e.dados.left(e.dados.indexOf("\r\n\r\n"));
        // char may be signed, in which case bytes from 0x80 up would be negative and pass the
        // test; hence the cast to uchar.
        for (const char c : cabecalhos)
            QVERIFY(uchar(c) < 0x80);
    }

    // Half of a surrogate pair is no character any character set carries: the mail is refused
    // before connecting rather than sent with a stand-in.
    void halfSurrogateIsRefused_data() {
        QTest::addColumn<bool>("noAssunto");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");
        // The high half is followed by "c" and not by a low half. Positions in the error count
        // from 1, so after "ab" it is at 3.
        const QString alta = QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c");
        // The low half comes first and a whole pair follows, so the stray half must be reported at
        // position 1 and not be taken as part of the emoji.
        const QString baixa = QString(QChar(0xDE9A)) + QStringLiteral("🚚");
        QTest::newRow("high half in the subject")
            << true << alta
            << "Assunto inválido (metade de um par substituto, U+D83D, na posição 3)";
        QTest::newRow("low half in the body")
            << false << baixa
            << "Texto inválido (metade de um par substituto, U+DE9A, na posição 1)";
        // Nothing follows the high half, so the check must cope with the end of the text: "fim" is
        // three characters and the fault is at position 4.
        QTest::newRow("high half ending the body")
            << false << QStringLiteral("fim") + QChar(0xD83D)
            << "Texto inválido (metade de um par substituto, U+D83D, na posição 4)";
    }
    void halfSurrogateIsRefused() {
        QFETCH(bool, noAssunto);
        QFETCH(QString, texto);
        QFETCH(QString, erro);
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(servidor.host(), {QStringLiteral("a@gw.com.br")});
        (noAssunto ? m.subject : m.body) = texto;
        const SmtpResult r = sendMail(m, kLimites);
        QVERIFY(!r.sent);
        QCOMPARE(r.error, erro);
        QVERIFY(servidor.recebidas().isEmpty());
    }

    void refusedRecipientDoesNotStopTheOthers() {
        // The address the server refuses is sent first, so the accepted one is reached only if
        // sendMail carries on after a refusal.
        SmtpTestServer servidor(SmtpTestServer::Modo::Aceita, {QStringLiteral("b@gw.com.br")});
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        const SmtpResult r = sendMail(mensagem(servidor.host(), {QStringLiteral("b@gw.com.br"),
                                                                 QStringLiteral("a@gw.com.br")}),
                                      kLimites);
        QVERIFY2(r.sent, qPrintable(r.error));
        // One refusal leaves sent true. The caller learns of it from refused, which pairs the
        // address with the server's reply, so checking sent alone is not enough to know that
        // everyone was reached.
        QCOMPARE(r.refused.size(), 1);
        QCOMPARE(r.refused.first().address, QStringLiteral("b@gw.com.br"));
        QVERIFY2(r.refused.first().reply.startsWith(QStringLiteral("550 ")),
                 qPrintable(r.refused.first().reply));
        QCOMPARE(servidor.recebidas().value(0).destinatarios, QStringList{"a@gw.com.br"});
    }

    void failuresComeBackUnsent_data() {
        // 0 all refused, 1 no server, 2 never answers, 3 stalls once the message is sent
        QTest::addColumn<int>("modo");
        QTest::newRow("every recipient refused") << 0;
        QTest::newRow("nothing listens") << 1;
        QTest::newRow("server never answers") << 2;
        QTest::newRow("server stalls after the message") << 3;
    }
    void failuresComeBackUnsent() {
        QFETCH(int, modo);
        // A pointer because mode 1 runs no server; host then keeps the address at which nothing
        // listens.
        std::unique_ptr<SmtpTestServer> servidor;
        QString host = SmtpTestServer::hostSemServidor();
        if (modo != 1) {
            servidor =
                std::make_unique<SmtpTestServer>(modo == 0   ? SmtpTestServer::Modo::RecusaTodos
                                                 : modo == 2 ? SmtpTestServer::Modo::Mudo
                                                             : SmtpTestServer::Modo::TravaNoDado);
            QVERIFY2(servidor->iniciado(), qPrintable(servidor->erro()));
            host = servidor->host();
        }
        // Started after the server is up, so the time measured is that of sendMail alone.
        QElapsedTimer relogio;
        relogio.start();
        const SmtpResult r =
            sendMail(mensagem(host, {QStringLiteral("a@gw.com.br"), QStringLiteral("b@gw.com.br")}),
                     SmtpLimits{1000, 3000});
        QVERIFY(!r.sent);
        QVERIFY(!r.error.isEmpty());
        // The limits hold: the connection's while the server has not greeted, the whole
        // exchange's after (the generous bound only catches a limit not applied).
        QVERIFY2(relogio.elapsed() < 12000, qPrintable(QString::number(relogio.elapsed())));
        // Holds for mode 3 as well: a message whose final reply did not come is reported as
        // unsent, and the server does not list it.
        if (servidor)
            QVERIFY(servidor->recebidas().isEmpty());
    }

    // Nothing a caller passes can add a header line or reach another protocol or host.
    void unsafeInputIsRefusedBeforeConnecting_data() {
        // The host column holds codes: "" means the running server's host, so the fault lies in an
        // address; "-" means an empty host; other text is used as it is.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("remetente");
        QTest::addColumn<QString>("destinatario");
        // Written into a header as it stands, this would end the To line and start a Bcc line.
        QTest::newRow("CR LF in a recipient") << ""
                                              << "central@kdv.com.br"
                                              << "a@gw.com.br\r\nBcc: x@fora.com";
        QTest::newRow("angle bracket in a recipient") << ""
                                                      << "central@kdv.com.br"
                                                      << "a@gw>";
        QTest::newRow("LF in the sender") << ""
                                          << "central@kdv.com.br\nBcc: x@fora.com"
                                          << "a@gw.com.br";
        // The NUL is put in through arg() because a plain C string would end at it and the row
        // would test a shorter, valid address.
        QTest::newRow("NUL in a recipient")
            << ""
            << "central@kdv.com.br" << QStringLiteral("a@gw.com.br%1x").arg(QChar(0));
        QTest::newRow("BEL in the sender")
            << "" << QStringLiteral("central%1@kdv.com.br").arg(QChar(7)) << "a@gw.com.br";
        QTest::newRow("tab in a recipient") << ""
                                            << "central@kdv.com.br"
                                            << "a@gw.com.br\tBcc: x@fora.com";
        QTest::newRow("DEL in a recipient") << ""
                                            << "central@kdv.com.br"
                                            << "a\x7f@gw.com.br";
        QTest::newRow("recipient outside Latin-1") << ""
                                                   << "central@kdv.com.br"
                                                   << "ivan@почта.рф";
        // 242 letters plus the 13 characters of "@gw.com.br.xy" make 255, one more than the
        // longest address accepted in addressIsTheSameInEnvelopeAndHeaders.
        QTest::newRow("recipient of 255 characters")
            << ""
            << "central@kdv.com.br" << QString(QString(242, u'a') + "@gw.com.br.xy");
        // "ã" exists in Latin-1 and is refused all the same, so this row sets a tighter bound than
        // the Cyrillic one above.
        QTest::newRow("accented sender") << ""
                                         << "joão@kdv.com.br"
                                         << "a@gw.com.br";
        QTest::newRow("blank inside a recipient") << ""
                                                  << "central@kdv.com.br"
                                                  << "a b@gw.com.br";
        QTest::newRow("comma in a recipient") << ""
                                              << "central@kdv.com.br"
                                              << "a@gw.com.br,x@fora.com";
        QTest::newRow("blank in the sender") << ""
                                             << "central @kdv.com.br"
                                             << "a@gw.com.br";
        // Has no visible text to name, so the test skips the check of the error's wording for it
        // and still requires an error.
        QTest::newRow("blank recipient") << ""
                                         << "central@kdv.com.br"
                                         << "  ";
        QTest::newRow("empty host") << "-"
                                    << "central@kdv.com.br"
                                    << "a@gw.com.br";
        QTest::newRow("host with a path") << "127.0.0.1/x"
                                          << "central@kdv.com.br"
                                          << "a@gw.com.br";
    }
    void unsafeInputIsRefusedBeforeConnecting() {
        QFETCH(QString, host);
        QFETCH(QString, remetente);
        QFETCH(QString, destinatario);
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(host.isEmpty() ? servidor.host()
                                 : host == "-"  ? QString()
                                                : host,
                                 {destinatario});
        m.sender = remetente;
        const SmtpResult r = sendMail(m, kLimites);
        QVERIFY(!r.sent);
        QVERIFY(!r.error.isEmpty());
        // The server is running and reachable in the rows about addresses, so an empty list there
        // comes from the refusal and not from a failed connection.
        QVERIFY(servidor.recebidas().isEmpty());
        // the note names the address with nothing of it that could break a log line
        if (host.isEmpty() && destinatario.trimmed().size() > 0) {
            // A row spoils one address at a time: if the sender is still the usual one, the
            // recipient must be the address blamed.
            QVERIFY2(r.error.startsWith(remetente == QLatin1String("central@kdv.com.br")
                                            ? QStringLiteral("Destinatário inválido: ")
                                            : QStringLiteral("Remetente inválido: ")),
                     qPrintable(r.error));
            for (const QChar c : r.error)
                QVERIFY2(c >= u' ' && c != u'\x7f', qPrintable(r.error));
        }
        // Ties the public check to sendMail: where an address caused the refusal, isSafeAddress
        // must reject at least one of the two.
        if (host.isEmpty())
            QVERIFY(!isSafeAddress(remetente) || !isSafeAddress(destinatario));
    }

    // Why an address is refused, each sign alone: a blank or a sign that splits, brackets or
    // comments addresses in a header would make one envelope address read as another, or as
    // several; the first fault of the address is named.
    void addressFaults_data() {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("falha");
        QTest::newRow("blank") << "a b@gw.com.br"
                               << "espaço no endereço";
        // Addresses are not trimmed: a blank at the end is a fault like one in the middle.
        // parseHost, in contrast, drops blanks around a host.
        QTest::newRow("blank ending it") << "a@gw.com.br "
                                         << "espaço no endereço";
        const QString sinais = QStringLiteral("<>,;:()\"\\");
        for (const QChar c : sinais)
            QTest::addRow("sign %s", qPrintable(QString(c)))
                << QStringLiteral("a%1b@gw.com.br").arg(c)
                << QStringLiteral("sinal \"%1\" no endereço").arg(c);
        QTest::newRow("comma before a blank") << "a,b c@gw.com.br"
                                              << "sinal \",\" no endereço";
        QTest::newRow("blank before a comma") << "a b,c@gw.com.br"
                                              << "espaço no endereço";
        // Reported as a control character with its code, not as a blank, and named first because
        // it stands before the blank.
        QTest::newRow("tab before a blank") << "a\tb c@gw.com.br"
                                            << "caractere de controle 0X09 no endereço";
        // An empty fault means the address is accepted. Square brackets are allowed, unlike the
        // angle and round ones, so an address with a literal IP passes.
        QTest::newRow("dots, plus, brackets and underscore") << "a.b+c_d-e@[127.0.0.1]"
                                                             << "";
    }
    void addressFaults() {
        QFETCH(QString, endereco);
        QFETCH(QString, falha);
        QCOMPARE(addressFault(endereco), falha);
        QCOMPARE(isSafeAddress(endereco), falha.isEmpty());
        // An accepted address has no error to examine; the rest of the test is for refused ones.
        if (falha.isEmpty())
            return;
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        // The faulty address comes second, after a good one, and still nobody gets the mail. A
        // recipient the server refuses, in contrast, does not stop the others.
        const SmtpResult r = sendMail(
            mensagem(servidor.host(), {QStringLiteral("a@gw.com.br"), endereco}), kLimites);
        QVERIFY(!r.sent);
        // the note shows a control character as "?"
        const QString mostrado = QString(endereco).replace(QLatin1Char('\t'), QLatin1Char('?'));
        QCOMPARE(r.error, QStringLiteral("Destinatário inválido: ") + mostrado +
                              QStringLiteral(" (") + falha + QLatin1Char(')'));
        QVERIFY(servidor.recebidas().isEmpty());
    }

    // Accepted addresses go as the same bytes in the envelope and the headers.
    void addressIsTheSameInEnvelopeAndHeaders() {
        // 241 letters plus 13 characters make 254, the accepted side of the limit whose refused
        // side, 255, is tested in unsafeInputIsRefusedBeforeConnecting.
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        // the longest address SMTP carries, beside a short one
        SmtpMessage m = mensagem(servidor.host(), {QString(241, u'a') + "@gw.com.br.xy",
                                                   QStringLiteral("a.b+c@gw.com.br")});
        m.sender = QStringLiteral("central_1@kdv.com.br");
        QVERIFY(sendMail(m, kLimites).sent);
        const SmtpTestServer::Mensagem e = servidor.recebidas().value(0);
        QCOMPARE(e.remetente, m.sender);
        // The order of the recipients counts here as well as their text, and the To header below
        // must list them in that same order.
        QCOMPARE(e.destinatarios, m.recipients);
        QCOMPARE(e.cabecalhosLidos.value("From"), m.sender);
        QCOMPARE(e.cabecalhosLidos.value("To"), m.recipients.join(QStringLiteral(", ")));
    }

    // A control character of the subject, NUL included, is encoded: no header line holds a
    // byte below the blank, and the subject reads back whole.
    void subjectControlCharactersAreEncoded() {
        const QString assunto =
            QStringLiteral("Aviso%1fim%2x%3y").arg(QChar(0), QChar(7), QChar(9));
        // The host matters only for sending: composeMessage works without a connection, and the
        // running server's host replaces this one before sendMail.
        SmtpMessage m = mensagem(QStringLiteral("127.0.0.1"), {QStringLiteral("a@gw.com.br")});
        m.subject = assunto;
        // Composed directly, with a date and a message id supplied by the test, so the header
        // bytes can be examined before any transport touches them.
        const QByteArray texto =
            composeMessage(m, QDateTime::currentDateTime(), QStringLiteral("1@kdv.com.br"));
        const QByteArray cabecalho = texto.left(texto.indexOf("\r\n\r\n"));
        for (const QByteArray& linha : cabecalho.split('\n')) {
            // The CR belongs to the line end and is itself below 0x20, so it is taken off before
            // the check. A folded line that starts with a blank, 0x20, still passes.
            const QByteArray l = linha.endsWith('\r') ? linha.chopped(1) : linha;
            for (const char c : l)
                QVERIFY2(uchar(c) >= 0x20, l.toHex().constData());
        }
        // NUL is 0 and BEL is 7, written as =00 and =07 in Q encoding. A NUL kept as a raw byte
        // could cut the subject short wherever it is handled as a C string.
        QVERIFY(cabecalho.contains("=00"));
        QVERIFY(cabecalho.contains("=07"));
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        m.host = servidor.host();
        QVERIFY(sendMail(m, kLimites).sent);
        QCOMPARE(servidor.recebidas().value(0).cabecalhosLidos.value("Subject"), assunto);
    }

    void subjectCannotBreakTheHeaders() {
        SmtpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        SmtpMessage m = mensagem(servidor.host(), {QStringLiteral("a@gw.com.br")});
        m.subject = QStringLiteral("Aviso\r\nBcc: x@fora.com");
        // A line break in the subject is not refused, as it is in an address: the mail goes out,
        // and the checks below look for the stray Bcc in the envelope, the parsed headers and the
        // raw bytes.
        QVERIFY(sendMail(m, kLimites).sent);
        const SmtpTestServer::Mensagem e = servidor.recebidas().value(0);
        QCOMPARE(e.destinatarios, QStringList{"a@gw.com.br"});
        QVERIFY(!e.cabecalhosLidos.contains(QStringLiteral("Bcc")));
        QVERIFY(!e.dados.contains("\nBcc:"));
    }

    void hostForms_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("porta");
        // With no port in the text the port is 25, the standard one for SMTP.
        QTest::newRow("name") << "smtp.gw.com.br" << true << "smtp.gw.com.br" << 25;
        QTest::newRow("name and port") << "smtp.gw.com.br:2525" << true << "smtp.gw.com.br" << 2525;
        QTest::newRow("IPv4") << "10.0.0.5:587" << true << "10.0.0.5" << 587;
        // The brackets stay in the host. They keep the colons of the IPv6 address apart from the
        // one that introduces the port.
        QTest::newRow("IPv6") << "[::1]:25" << true << "[::1]" << 25;
        QTest::newRow("blanks around") << " smtp.gw.com.br " << true << "smtp.gw.com.br" << 25;
        QTest::newRow("port 0") << "smtp:0" << false << "" << 0;
        // Ports end at 65535, so 65536 is the first value past the range, as 0 is the first below
        // it.
        QTest::newRow("port too large") << "smtp:65536" << false << "" << 0;
        QTest::newRow("user part") << "user@smtp" << false << "" << 0;
        QTest::newRow("blank inside") << "smtp gw" << false << "" << 0;
        QTest::newRow("scheme") << "smtp://smtp" << false << "" << 0;
    }
    void hostForms() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, host);
        QFETCH(int, porta);
        QString lido;
        // Starts at 0, which is not a valid port, so the 25 expected when the text names none must
        // have been set by parseHost.
        int portaLida = 0;
        QCOMPARE(parseHost(texto, lido, portaLida), valido);
        // For refused texts only the return value counts; the host and port columns of those rows
        // are fillers and are not compared.
        if (valido) {
            QCOMPARE(lido, host);
            QCOMPARE(portaLida, porta);
        }
    }
};

// No widgets are used here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
