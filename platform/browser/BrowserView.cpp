#include "platform/browser/BrowserView.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <optional>

#include "platform/base/EventWait.h"
#include "platform/base/MessageService.h"

namespace kdv::browser {

namespace {

const QString kAlertCaption = QStringLiteral("Mensagem da página da web");
const QString kNotRun = QStringLiteral("A página não executou o script.");
const QString kTimedOut = QStringLiteral("A página não respondeu em %1 ms.");
const QString kStatusScript = QStringLiteral("kdv-status");
const QString kNoSelectionScript = QStringLiteral("kdv-no-selection");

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

const char* const kNoSelection =
    "(function () {"
    "  var style = document.createElement('style');"
    "  style.textContent = '* { -webkit-user-select: none; user-select: none; }';"
    "  (document.head || document.documentElement).appendChild(style);"
    "})();";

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
        QOpenGLContext context;
        return context.create();
    }();
    return has;
}

}  // namespace

QString jsString(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."] -> "..."
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

class BrowserView::RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestFilter(BrowserView* owner) : owner_(owner) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (owner_->policy_.allowsRequest(info.requestUrl()))
            return;
        info.block(true);
        const QString address = owner_->policy_.redact(info.requestUrl().toString());
        // The owner is the call's context: the call is dropped when the view goes first.
        QMetaObject::invokeMethod(
            owner_, [view = owner_, address] { emit view->requestRefused(address); },
            Qt::QueuedConnection);
    }

private:
    BrowserView* owner_;
};

class BrowserView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, BrowserView* owner)
        : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        const BrowserPolicy& policy = owner_->policy_;
        bool accept = policy.allowsRequest(url);
        if (accept && !policy.allowNavigation) {
            // Only the load the program asked for; the page cannot leave it.
            accept = isMainFrame && owner_->programLoad_;
            if (accept)
                owner_->programLoad_ = false;
        }
        if (!accept)
            emit owner_->navigationRefused(policy.redact(url.toString()));
        return accept;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    void javaScriptAlert(const QUrl&, const QString& text) override {
        ui::showMessage(ui::MsgIcon::Warning, kAlertCaption, owner_->policy_.redact(text));
    }

    // Passed on from the event loop, never from inside the browser's own message dispatch: a
    // receiver may run a script and wait for it, and the browser answers only once this returns.
    // Status texts go through a timer, not a posted event: the browser's own work on this thread
    // runs from a timer, and a wait nested in the delivery of a posted event can hold it back
    // until the wait gives up. Each timer passes on the oldest text left.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        BrowserView* view = owner_;
        if (message.startsWith(owner_->statusMarker_)) {
            owner_->pendingStatus_ << message.mid(owner_->statusMarker_.size());
            QTimer::singleShot(1, owner_, [view] { view->passStatus(1); });
        } else {
            const QString text = owner_->policy_.redact(message);
            QMetaObject::invokeMethod(
                owner_, [view, text] { emit view->consoleMessage(text); }, Qt::QueuedConnection);
        }
    }

private:
    BrowserView* owner_;
};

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
    // Off the record: no disk cache and nothing kept after the view closes.
    profile_ = new QWebEngineProfile();
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    filter_ = std::make_unique<RequestFilter>(this);
    profile_->setUrlRequestInterceptor(filter_.get());

    view_ = new QWebEngineView(this);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_ = new Page(profile_, this);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, &BrowserView::loadFinished);

    QWebEngineScript bridge;
    bridge.setName(kStatusScript);
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(statusBridge(statusMarker_));
    page_->scripts().insert(bridge);

    auto* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    applyPolicy();
}

BrowserView::~BrowserView() {
    // The page goes before its profile, the profile before its request filter.
    delete view_;
    delete page_;
    delete profile_;
}

void BrowserView::setPolicy(const BrowserPolicy& policy) {
    policy_ = policy;
    applyPolicy();
}

void BrowserView::applyPolicy() {
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                                    policy_.allowLocalFiles);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, policy_.allowScripts);
    if (policy_.allowCookies)
        profile_->cookieStore()->setCookieFilter(nullptr);
    else
        profile_->cookieStore()->setCookieFilter(
            [](const QWebEngineCookieStore::FilterRequest&) { return false; });

    QWebEngineScriptCollection& scripts = page_->scripts();
    const QList<QWebEngineScript> found = scripts.find(kNoSelectionScript);
    for (const QWebEngineScript& s : found)
        scripts.remove(s);
    if (!policy_.selectableText) {
        QWebEngineScript noSelection;
        noSelection.setName(kNoSelectionScript);
        noSelection.setInjectionPoint(QWebEngineScript::DocumentReady);
        noSelection.setWorldId(QWebEngineScript::ApplicationWorld);
        noSelection.setRunsOnSubFrames(true);
        noSelection.setSourceCode(QString::fromLatin1(kNoSelection));
        scripts.insert(noSelection);
    }
}

void BrowserView::setHtml(const QString& html, const QUrl& baseUrl) {
    programLoad_ = true;
    page_->setHtml(html, baseUrl);
}

void BrowserView::load(const QUrl& url) {
    programLoad_ = true;
    page_->load(url);
}

void BrowserView::back() {
    programLoad_ = true;
    page_->triggerAction(QWebEnginePage::Back);
}

void BrowserView::forward() {
    programLoad_ = true;
    page_->triggerAction(QWebEnginePage::Forward);
}

QUrl BrowserView::url() const {
    return page_->url();
}

void BrowserView::runScript(const QString& code, std::function<void(const ScriptResult&)> done) {
    page_->runJavaScript(QString::fromLatin1(kScriptWrapper).arg(jsString(code)),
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
    return view_->focusProxy();
}

}  // namespace kdv::browser
