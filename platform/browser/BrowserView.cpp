#include "platform/browser/BrowserView.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <optional>

#include "platform/base/EventWait.h"
#include "platform/base/MessageService.h"

namespace kdv::browser {

namespace {

const QString kAlertCaption = QStringLiteral("Mensagem da página da web");
const QString kNotRun = QStringLiteral("A página não executou o script.");
const QString kTimedOut = QStringLiteral("A página não respondeu em %1 ms.");
const QString kNoEngine = QStringLiteral("O navegador não pôde ser carregado: %1");

// Forwards every assignment to window.status to the program through a marked console message,
// with the page's own console kept for the rest.
QString statusBridge(const QString& marker) {
    return QStringLiteral(
               "(function () {"
               "  var send = console.debug.bind(console), text = '';"
               "  Object.defineProperty(window, 'status', {"
               "    configurable: false, enumerable: true,"
               "    get: function () { return text; },"
               "    set: function (value) { text = String(value); send(%1 + text); }"
               "  });"
               "})();")
        .arg(jsString(marker));
}

// Runs the code at the window's top level and answers true, or the text of what it raised.
const char* const kScriptWrapper =
    "(function (s) {"
    "  try { (0, eval)(s); return true; }"
    "  catch (e) { try { return String(e); } catch (x) { return 'Error'; } }"
    "})(%1)";

// Whether a window here can take a GPU surface: not without a window system (offscreen,
// minimal), where there is no window to make again, nor where no OpenGL context can be made (an
// X server without GLX); there a GPU-drawn child would leave its window nothing to draw into.
bool windowSystemHasGpuSurfaces() {
    static const bool has = [] {
        const QString plataforma = QGuiApplication::platformName();
        if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
            return false;
        return ensureSharedGlContext();
    }();
    return has;
}

}  // namespace

QString jsString(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."] -> "..."
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

void prepareWindowForPages(QWidget* host) {
    if (!host || !windowSystemHasGpuSurfaces() ||
        host->findChild<QOpenGLWidget*>(QStringLiteral("superficiePaginas"),
                                        Qt::FindDirectChildrenOnly))
        return;
    // A GPU-drawn child, never shown, makes the window take a GPU surface when it is made.
    auto* marca = new QOpenGLWidget(host);
    marca->setObjectName(QStringLiteral("superficiePaginas"));
    marca->hide();
}

BrowserView::BrowserView(QWidget* parent, const BrowserPolicy& policy)
    : QWidget(parent),
      policy_(policy),
      statusMarker_(QStringLiteral("kdv-status:%1:")
                        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))) {
    prepareWindowForPages(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    engine_ = createPageEngine(this, this, statusBridge(statusMarker_), &engineError_);
    if (!engine_) {
        auto* aviso = new QLabel(kNoEngine.arg(engineError_), this);
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignCenter);
        layout->addWidget(aviso);
        return;
    }
    layout->addWidget(engine_->view());
    applyPolicy();
}

BrowserView::~BrowserView() = default;

void BrowserView::setPolicy(const BrowserPolicy& policy) {
    policy_ = policy;
    applyPolicy();
}

void BrowserView::applyPolicy() {
    if (engine_)
        engine_->apply({policy_.allowLocalFiles, policy_.allowScripts, policy_.allowCookies,
                        policy_.selectableText});
}

bool BrowserView::pageMayRequest(const QUrl& url) const {
    return policy_.allowsRequest(url);
}

void BrowserView::pageRequestRefused(const QUrl& url) {
    const QString address = policy_.redact(url.toString());
    // The view is the call's context: the call is dropped when the view goes first.
    QMetaObject::invokeMethod(
        this, [this, address] { emit requestRefused(address); }, Qt::QueuedConnection);
}

bool BrowserView::pageMayNavigate(const QUrl& url, bool isMainFrame) {
    bool accept = policy_.allowsRequest(url);
    if (accept && !policy_.allowNavigation) {
        // Only the load the program asked for; the page cannot leave it.
        accept = isMainFrame && programLoad_;
        if (accept)
            programLoad_ = false;
    }
    if (!accept)
        emit navigationRefused(policy_.redact(url.toString()));
    return accept;
}

void BrowserView::pageAlert(const QString& text) {
    ui::showMessage(ui::MsgIcon::Warning, kAlertCaption, policy_.redact(text));
}

// Passed on from the event loop, never from inside the browser's own message dispatch: a
// receiver may run a script and wait for it, and the browser answers only once this returns.
// Status texts go through a timer, not a posted event: the browser's own work on this thread
// runs from a timer, and a wait nested in the delivery of a posted event can hold it back until
// the wait gives up. Each timer passes on the oldest text left.
void BrowserView::pageConsoleMessage(const QString& message) {
    if (message.startsWith(statusMarker_)) {
        pendingStatus_ << message.mid(statusMarker_.size());
        QTimer::singleShot(1, this, [this] { passStatus(1); });
    } else {
        const QString text = policy_.redact(message);
        QMetaObject::invokeMethod(
            this, [this, text] { emit consoleMessage(text); }, Qt::QueuedConnection);
    }
}

void BrowserView::pageLoadFinished(bool ok) {
    emit loadFinished(ok);
}

void BrowserView::setHtml(const QString& html, const QUrl& baseUrl) {
    programLoad_ = true;
    if (engine_)
        engine_->setHtml(html, baseUrl);
}

void BrowserView::load(const QUrl& url) {
    programLoad_ = true;
    if (engine_)
        engine_->load(url);
}

void BrowserView::back() {
    programLoad_ = true;
    if (engine_)
        engine_->back();
}

void BrowserView::forward() {
    programLoad_ = true;
    if (engine_)
        engine_->forward();
}

QUrl BrowserView::url() const {
    return engine_ ? engine_->url() : QUrl();
}

void BrowserView::runScript(const QString& code, std::function<void(const ScriptResult&)> done) {
    if (!engine_) {
        if (done)
            done({ScriptResult::Failed, kNoEngine.arg(engineError_)});
        return;
    }
    engine_->runJavaScript(QString::fromLatin1(kScriptWrapper).arg(jsString(code)),
                           [policy = policy_, done = std::move(done)](const QVariant& value) {
                               if (!done)
                                   return;
                               ScriptResult result;
                               if (value.typeId() == QMetaType::Bool && value.toBool()) {
                                   result.status = ScriptResult::Ok;
                               } else {
                                   result.status = ScriptResult::Failed;
                                   result.error = value.typeId() == QMetaType::QString
                                                      ? policy.redact(value.toString())
                                                      : kNotRun;
                               }
                               done(result);
                           });
}

ScriptResult BrowserView::runScriptAndWait(const QString& code, int timeoutMs) {
    auto result = std::make_shared<std::optional<ScriptResult>>();
    runScript(code, [result](const ScriptResult& r) { *result = r; });
    if (!ui::waitUntil([&] { return result->has_value(); }, timeoutMs))
        return {ScriptResult::TimedOut, kTimedOut.arg(timeoutMs)};
    // What the script set the status to has arrived before its answer: it is passed on first.
    passStatus(pendingStatus_.size());
    return **result;
}

void BrowserView::passStatus(qsizetype count) {
    QPointer<BrowserView> self(this);
    while (self && count-- > 0 && !pendingStatus_.isEmpty())
        emit statusTextChanged(pendingStatus_.takeFirst());
}

QWidget* BrowserView::inputWidget() const {
    return engine_ ? engine_->inputWidget() : nullptr;
}

}  // namespace kdv::browser
