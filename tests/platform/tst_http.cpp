// One POST exchange against a real HTTP server on the loopback: what goes on the wire, the
// answer, redirects, the proxy's credentials and the time-out.

#include <QTimer>
#include <QtTest>

#include "platform/http/HttpPost.h"
#include "tests/support/HttpTestServer.h"

using kdv::http::PostRequest;
using kdv::http::PostResponse;
using kdv::test::HttpTestServer;
using Resposta = HttpTestServer::Resposta;

namespace {

PostRequest pedido(const QString& url, const QByteArray& corpo) {
    PostRequest r;
    r.url = url;
    r.body = corpo;
    r.headers = {{"Accept", "text/html, */*"},
                 {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    r.timeoutMs = 5000;
    return r;
}

}  // namespace

class TestHttp : public QObject {
    Q_OBJECT

private slots:
    // The request as the server reads it: an HTTP 1.0 POST with the given headers, the body
    // byte for byte, and a content type only when one is given.
    void requisicaoNoFio_data() {
        QTest::addColumn<QByteArray>("tipo");
        QTest::newRow("no content type") << QByteArray();
        QTest::newRow("form") << QByteArray("application/x-www-form-urlencoded");
    }
    void requisicaoNoFio() {
        QFETCH(QByteArray, tipo);
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        servidor.responde("/ws/lista", {{200, "<R>ok</R>"}});
        const QByteArray corpo("<?xml version=\"1.0\" ?> <MSG> \xe7\r\n</MSG>");
        PostRequest r = pedido(servidor.endereco() + QStringLiteral("/ws/lista"), corpo);
        r.contentType = tipo;
        const PostResponse resposta = kdv::http::post(r);
        QVERIFY2(resposta.ok, qPrintable(resposta.error));
        QCOMPARE(resposta.status, 200);
        QCOMPARE(resposta.body, QByteArray("<R>ok</R>"));
        QVERIFY(resposta.error.isEmpty());

        const auto recebidas = servidor.requisicoes();
        QCOMPARE(recebidas.size(), 1);
        const HttpTestServer::Requisicao& q = recebidas.first();
        QCOMPARE(q.linha, QByteArray("POST /ws/lista HTTP/1.0"));
        QCOMPARE(q.corpo, corpo);
        QCOMPARE(q.cabecalho("Accept"), QByteArray("text/html, */*"));
        QCOMPARE(q.cabecalho("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(q.cabecalho("Content-Length"), QByteArray::number(corpo.size()));
        QCOMPARE(q.cabecalho("Host"),
                 QByteArray("127.0.0.1:") + QByteArray::number(servidor.porta()));
        QCOMPARE(q.temCabecalho("Content-Type"), !tipo.isEmpty());
        QCOMPARE(q.cabecalho("Content-Type"), tipo);
        QVERIFY(!q.temCabecalho("Expect"));
        QVERIFY(!q.temCabecalho("Proxy-Authorization"));
    }

    // A redirect is followed to its target, or answered as an error with its status line.
    void redirecionamento_data() {
        QTest::addColumn<bool>("segue");
        QTest::newRow("followed") << true;
        QTest::newRow("not followed") << false;
    }
    void redirecionamento() {
        QFETCH(bool, segue);
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        Resposta muda{302};
        muda.destino = (servidor.endereco() + QStringLiteral("/novo")).toLatin1();
        servidor.responde("/velho", {muda});
        servidor.responde("/novo", {{200, "<novo/>"}});
        PostRequest r = pedido(servidor.endereco() + QStringLiteral("/velho"), "x");
        r.followRedirects = segue;
        const PostResponse resposta = kdv::http::post(r);
        QCOMPARE(resposta.ok, segue);
        if (segue) {
            QCOMPARE(resposta.body, QByteArray("<novo/>"));
            QCOMPARE(servidor.requisicoes().size(), 2);
        } else {
            QCOMPARE(resposta.status, 302);
            QCOMPARE(resposta.error, QStringLiteral("HTTP/1.0 302 Found"));
            QCOMPARE(servidor.requisicoes().size(), 1);
        }
    }

    // A redirect may lead only to another web address, never to a local file.
    void redirecionamentoParaArquivo() {
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        Resposta muda{302};
        muda.destino = "file:///etc/hostname";
        servidor.responde("/velho", {muda});
        const PostResponse resposta =
            kdv::http::post(pedido(servidor.endereco() + QStringLiteral("/velho"), "x"));
        QVERIFY(!resposta.ok);
        QVERIFY(resposta.body.isEmpty());
        QCOMPARE(resposta.error,
                 QStringLiteral("O endereço do servidor não é um endereço http ou https válido."));
    }

    // An error status is not an answer: its status line is the error, the body is still read.
    void statusDeErro() {
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        servidor.responde("/ws", {{500, "falhou"}});
        const PostResponse resposta =
            kdv::http::post(pedido(servidor.endereco() + QStringLiteral("/ws"), "x"));
        QVERIFY(!resposta.ok);
        QCOMPARE(resposta.status, 500);
        QCOMPARE(resposta.error, QStringLiteral("HTTP/1.0 500 Internal Server Error"));
    }

    // Through the proxy the request names the whole address and carries the proxy's
    // credentials; wrong ones get the proxy's refusal. The password shows in no error.
    void proxy_data() {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("right credentials") << "s3cr&t:x" << true;
        QTest::newRow("wrong password") << "errada" << false;
    }
    void proxy() {
        QFETCH(QString, senha);
        QFETCH(bool, aceito);
        HttpTestServer servidor(QStringLiteral("kdv"), QStringLiteral("s3cr&t:x"));
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        servidor.responde("/ws/sitrack", {{200, "<ok/>"}});
        // No such host: only the proxy can answer for it.
        PostRequest r = pedido(QStringLiteral("http://provedor.invalid/ws/sitrack"), "corpo");
        r.proxy = {QStringLiteral("127.0.0.1"), servidor.porta(), QStringLiteral("kdv"), senha};
        const PostResponse resposta = kdv::http::post(r);
        QCOMPARE(resposta.ok, aceito);
        const auto recebidas = servidor.requisicoes();
        QCOMPARE(recebidas.size(), 1);
        QCOMPARE(recebidas.first().linha,
                 QByteArray("POST http://provedor.invalid/ws/sitrack HTTP/1.0"));
        QCOMPARE(recebidas.first().cabecalho("Proxy-Authorization"),
                 "Basic " + ("kdv:" + senha.toUtf8()).toBase64());
        if (aceito) {
            QCOMPARE(resposta.body, QByteArray("<ok/>"));
        } else {
            QCOMPARE(resposta.status, 407);
            QCOMPARE(resposta.error, QStringLiteral("HTTP/1.0 407 Proxy Authentication Required"));
            QVERIFY(!resposta.error.contains(senha));
        }
    }

    // The environment's proxy is never used: without a proxy of its own, the request goes
    // straight to the server.
    void semProxyDoAmbiente() {
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        servidor.responde("/ws", {{200, "direto"}});
        const QByteArray antes = qgetenv("http_proxy");
        qputenv("http_proxy", HttpTestServer::enderecoSemServidor().toLatin1());
        const PostResponse resposta =
            kdv::http::post(pedido(servidor.endereco() + QStringLiteral("/ws"), "x"));
        qputenv("http_proxy", antes);
        QVERIFY2(resposta.ok, qPrintable(resposta.error));
        QCOMPARE(resposta.body, QByteArray("direto"));
    }

    // A server that never answers, or none at all: the exchange ends in an error, no answer.
    void semResposta_data() {
        QTest::addColumn<bool>("servidorMudo");
        QTest::addColumn<QString>("erro");  // the operator reads it: in Portuguese
        QTest::newRow("silent server") << true << "O servidor não respondeu em 1 s.";
        QTest::newRow("nothing listening") << false << "Não foi possível conectar ao servidor.";
    }
    void semResposta() {
        QFETCH(bool, servidorMudo);
        QFETCH(QString, erro);
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        Resposta muda;
        muda.muda = true;
        servidor.responde("/ws", {muda});
        PostRequest r =
            pedido((servidorMudo ? servidor.endereco() : HttpTestServer::enderecoSemServidor()) +
                       QStringLiteral("/ws"),
                   "x");
        r.timeoutMs = 1000;
        const PostResponse resposta = kdv::http::post(r);
        QVERIFY(!resposta.ok);
        QCOMPARE(resposta.status, 0);
        QVERIFY(resposta.body.isEmpty());
        QCOMPARE(resposta.error, erro);
        QCOMPARE(servidor.requisicoes().size(), servidorMudo ? 1 : 0);
    }

    // While the exchange runs on its worker, the caller's timers still fire; the answer is the
    // same as the blocking exchange's.
    void eventosContinuam() {
        HttpTestServer servidor;
        QVERIFY2(servidor.iniciado(), qPrintable(servidor.erro()));
        Resposta lenta{200, "<lenta/>"};
        lenta.atrasoMs = 400;
        servidor.responde("/ws", {lenta});
        bool disparou = false;
        QTimer::singleShot(0, [&] { disparou = true; });
        const PostResponse resposta = kdv::http::postWhileEventsTurn(
            pedido(servidor.endereco() + QStringLiteral("/ws"), "x"));
        QVERIFY(disparou);
        QVERIFY2(resposta.ok, qPrintable(resposta.error));
        QCOMPARE(resposta.body, QByteArray("<lenta/>"));

        // Blocking: the timer waits for the exchange.
        disparou = false;
        QTimer::singleShot(0, [&] { disparou = true; });
        QVERIFY(kdv::http::post(pedido(servidor.endereco() + QStringLiteral("/ws"), "x")).ok);
        QVERIFY(!disparou);
        QTRY_VERIFY(disparou);
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
