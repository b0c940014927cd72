// The embedded browser: status texts, scripts and their errors, alerts, and a page kept to the
// document and the hosts it was given.

#include <QtTest>
#include <memory>

#include "platform/browser/BrowserView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WebEngineTestMain.h"

using kdv::browser::BrowserPolicy;
using kdv::browser::BrowserView;
using kdv::browser::HostRule;
using kdv::browser::ScriptResult;
using kdv::test::LoopbackHttpServer;

namespace {

// Loads small pages into a BrowserView and checks what comes out through its signals, script
// results and message boxes. abre() builds the view for one policy, collects three of its signals
// in lists and waits for the load; avalia() then brings a script value out through window.status.
// The network tests compare the requests that reach a local server with the addresses the view
// reports as refused. init() empties the lists and cleanup() destroys the view, so a test must
// call abre() before it runs a script.
const QUrl kBase(QStringLiteral("qrc:/teste/"));
// Upper limit in milliseconds, 30 seconds, for a load or a script; a wait for a load ends as soon
// as its signal arrives.
const int kCarga = 30000;

}  // namespace

class TestBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<BrowserView> view_;
    // Entries stay in order of arrival until init() clears them, and each successful avalia() adds
    // one to status_.
    QStringList status_, refused_, navigation_;

    // A second call in one test replaces the view but keeps what the lists have collected.
    void abre(const QString& html, const BrowserPolicy& policy = {}) {
        view_ = std::make_unique<BrowserView>(nullptr, policy);
        view_->resize(400, 300);
        // The signals are connected before the page is set, so texts assigned by scripts in the
        // page itself are collected too.
        connect(view_.get(), &BrowserView::statusTextChanged, this,
                [this](const QString& t) { status_ << t; });
        connect(view_.get(), &BrowserView::requestRefused, this,
                [this](const QString& a) { refused_ << a; });
        connect(view_.get(), &BrowserView::navigationRefused, this,
                [this](const QString& a) { navigation_ << a; });
        // The spy exists before setHtml, so a load that finishes early is not missed.
        QSignalSpy carregou(view_.get(), &BrowserView::loadFinished);
        view_->show();
        view_->setHtml(html, kBase);
        QVERIFY(carregou.wait(kCarga));
        QCOMPARE(carregou.first().first().toBool(), true);
    }

    // String() turns the value into text, so a comparison arrives as "true" or "false". The result
    // is the latest status text: if the expression throws, that is still the previous one, or an
    // empty string when there was none.
    QString avalia(const QString& expressao) {
        view_->runScriptAndWait(QStringLiteral("window.status = String(%1);").arg(expressao),
                                kCarga);
        return status_.value(status_.size() - 1);
    }

private slots:
    void init() {
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        status_.clear();
        refused_.clear();
        navigation_.clear();
    }
    void cleanup() {
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        // The view goes before the scripted messages, so boxes_ outlives the page that can raise a
        // box.
        view_.reset();
        boxes_.reset();
    }

    void everyStatusAssignmentArrivesUnchanged() {
        abre(
            QStringLiteral("<html><body><script>"
                           "window.status = 'from=a&x=1&'; window.status = '>>><<<';"
                           "window.status = 'from=a&x=1&'; window.status = ' ação \\u00a0&nbsp; ';"
                           "</script></body></html>"));
        QTRY_COMPARE(status_.size(), 4);
        QCOMPARE(status_, (QStringList{QStringLiteral("from=a&x=1&"), QStringLiteral(">>><<<"),
                                       QStringLiteral("from=a&x=1&"),
                                       QStringLiteral(" ação \u00a0&nbsp; ")}));
        QCOMPARE(avalia(QStringLiteral("window.status")), QStringLiteral(" ação \u00a0&nbsp; "));
    }

    void scriptsReportTheirErrors() {
        abre(QStringLiteral("<html><body></body></html>"));
        // Top-level declarations stay in the window; texts with quotes and lines run as given.
        QVERIFY(
            view_->runScriptAndWait(QStringLiteral("var t = \"a'b\"\n+ '\\\"c';"), kCarga).ok());
        // The two lines join "a'b" and '\"c' into a'b"c.
        QCOMPARE(avalia(QStringLiteral("t")), QStringLiteral("a'b\"c"));
        const ScriptResult falha = view_->runScriptAndWait(QStringLiteral("naoExiste();"), kCarga);
        QCOMPARE(falha.status, ScriptResult::Failed);
        QCOMPARE(falha.error, QStringLiteral("ReferenceError: naoExiste is not defined"));
        const ScriptResult sintaxe = view_->runScriptAndWait(QStringLiteral("if ("), kCarga);
        QCOMPARE(sintaxe.status, ScriptResult::Failed);
        // Only the start is compared, since the rest of a syntax error's wording belongs to the
        // script engine.
        QVERIFY2(sintaxe.error.startsWith(QStringLiteral("SyntaxError")),
                 qPrintable(sintaxe.error));
        // A thrown string has no error name, so the text comes back without a prefix such as
        // "ReferenceError: ".
        QCOMPARE(view_->runScriptAndWait(QStringLiteral("throw 'texto';"), kCarga).error,
                 QStringLiteral("texto"));
    }

    void alertsAreMessageBoxes() {
        abre(QStringLiteral("<html><body></body></html>"));
        // The answer is queued before the script runs because alert() holds the script until its
        // box is closed.
        boxes_->answer(kdv::ui::MsgButton::Ok);
        QVERIFY(view_->runScriptAndWait(QStringLiteral("alert('Erro ao criar o mapa x');"), kCarga)
                    .ok());
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().first().text, QStringLiteral("Erro ao criar o mapa x"));
        QCOMPARE(boxes_->shown().first().icon, kdv::ui::MsgIcon::Warning);
    }

    void secretsAreHidden() {
        BrowserPolicy policy;
        // The slash matters: encodeURIComponent turns the secret into s3cr%2Fet, so the address
        // below tests the encoded form as well as the plain one.
        policy.secrets = {QStringLiteral("s3cr/et")};
        abre(QStringLiteral("<html><body></body></html>"), policy);
        boxes_->answer(kdv::ui::MsgButton::Ok, QStringLiteral("a *** b"));
        view_->runScriptAndWait(QStringLiteral("alert('a s3cr/et b');"), kCarga);
        QCOMPARE(
            view_->runScriptAndWait(QStringLiteral("throw new Error('s3cr/et');"), kCarga).error,
            QStringLiteral("Error: ***"));
        // This policy names no host, so the image request is refused and its address reaches
        // refused_, where the secret must already be masked.
        view_->runScriptAndWait(
            QStringLiteral(
                "new Image().src = 'http://localhost:1/?k=' + encodeURIComponent('s3cr/et');"),
            kCarga);
        QTRY_COMPARE(refused_, QStringList{QStringLiteral("http://localhost:1/?k=***")});
        // Status texts are the page's messages to the program, passed on as they are.
        QCOMPARE(avalia(QStringLiteral("'s3cr/et'")), QStringLiteral("s3cr/et"));
    }

    void pageCannotLeaveItsDocument() {
        LoopbackHttpServer servidor;
        BrowserPolicy policy;
        // The server's host is allowed on purpose, so what stops the page here is the ban on
        // navigation and not the host list.
        policy.hosts = {
            HostRule::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(servidor.port())))};
        abre(QStringLiteral("<html><body>fica</body></html>"), policy);
        const QString destino = QStringLiteral("http://127.0.0.1:%1/outra").arg(servidor.port());
        view_->runScriptAndWait(QStringLiteral("location.href = '%1';").arg(destino), kCarga);
        QTRY_COMPARE(navigation_, QStringList{destino});
        QCOMPARE(avalia(QStringLiteral("window.open('%1') === null").arg(destino)),
                 QStringLiteral("true"));
        QCOMPARE(avalia(QStringLiteral("document.body.textContent")), QStringLiteral("fica"));
        // The server saw nothing, so both the location change and window.open were stopped before
        // a request went out.
        QVERIFY(servidor.requests().isEmpty());
        // No file of the machine reaches the page.
        view_->runScriptAndWait(QStringLiteral("var i = new Image(); i.onload = function () { "
                                               "window.status = 'lido'; }; i.src = "
                                               "'file:///usr/share/pixmaps/debian-logo.png';"),
                                kCarga);
        // Something that must not happen cannot be polled for, so a fixed pause gives a late
        // onload time to report.
        QTest::qWait(300);
        QVERIFY(!status_.contains(QStringLiteral("lido")));
    }

    void networkOnlyToTheGivenHosts() {
        LoopbackHttpServer servidor;
        BrowserPolicy policy;
        policy.hosts = {
            HostRule::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(servidor.port())))};
        abre(QStringLiteral("<html><body></body></html>"), policy);
        const QString porta = QString::number(servidor.port());
        // arg() fills all three %1 with the same port. The second address differs from the allowed
        // one only in host name and the third only in scheme, so both parts of the rule are
        // tested.
        view_->runScriptAndWait(QStringLiteral("new Image().src = 'http://127.0.0.1:%1/um';"
                                               "new Image().src = 'http://localhost:%1/dois';"
                                               "new Image().src = 'https://127.0.0.1:%1/tres';")
                                    .arg(porta),
                                kCarga);
        QTRY_COMPARE(servidor.requests().size(), 1);
        QTRY_COMPARE(refused_.size(), 2);
        QCOMPARE(servidor.requests().first().target, QByteArray("/um"));
        QVERIFY(refused_.contains(QStringLiteral("http://localhost:%1/dois").arg(porta)));
        QVERIFY(refused_.contains(QStringLiteral("https://127.0.0.1:%1/tres").arg(porta)));
    }

    void cookiesAreNotKept() {
        LoopbackHttpServer servidor;
        servidor.setHandler([](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Response r;
            r.contentType = "text/html";
            r.body = "<html><body>ok</body></html>";
            // Path=/ makes the cookie valid for /dois too, so its absence there cannot come from
            // the path.
            r.headers = {{"Set-Cookie", "sessao=1; Path=/"}};
            return r;
        });
        BrowserPolicy policy;
        policy.allowNavigation = true;
        policy.hosts = {
            HostRule::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(servidor.port())))};
        abre(QStringLiteral("<html><body></body></html>"), policy);
        // The order matters: the answer to /um sets the cookie, and the request for /dois is the
        // one that would send it back.
        for (const char* caminho : {"/um", "/dois"}) {
            QSignalSpy carregou(view_.get(), &BrowserView::loadFinished);
            view_->load(
                QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(servidor.port()).arg(caminho)));
            QVERIFY(carregou.wait(kCarga));
        }
        // Exactly one request must have arrived, which also makes the first() below valid.
        QCOMPARE(servidor.requestsTo("/dois").size(), 1);
        QCOMPARE(servidor.requestsTo("/dois").first().cookie, QByteArray());
    }

    void textSelectionFollowsThePolicy() {
        abre(QStringLiteral("<html><body>texto</body></html>"));
        QCOMPARE(avalia(QStringLiteral("getComputedStyle(document.body).userSelect")),
                 QStringLiteral("none"));
        BrowserPolicy selecionavel;
        selecionavel.selectableText = true;
        // The selection rule is tested on a new view with its own policy; avalia() reads the
        // latest status, so the earlier "none" does not interfere.
        abre(QStringLiteral("<html><body>texto</body></html>"), selecionavel);
        QCOMPARE(avalia(QStringLiteral("getComputedStyle(document.body).userSelect")),
                 QStringLiteral("auto"));
    }
};

KDV_WEBENGINE_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"
