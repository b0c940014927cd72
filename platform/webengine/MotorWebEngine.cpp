// The web engine behind the browser views, on Qt WebEngine: built as a module of its own and
// loaded on first use (see platform/browser/PageEngine.h). It depends on Qt alone.

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "platform/browser/PageEngine.h"

namespace kdv::browser {

namespace {

const QString kStatusScript = QStringLiteral("kdv-status");
// The name is the handle by which apply finds and removes the script again, so it must differ from
// the status script's.
const QString kNoSelectionScript = QStringLiteral("kdv-no-selection");

// The pieces join into one line without breaks, so a // comment inside the script would cut off
// the rest. The root element stands in when the document has no head.
const char* const kNoSelection =
    "(function () {"
    "  var style = document.createElement('style');"
    "  style.textContent = '* { -webkit-user-select: none; user-select: none; }';"
    "  (document.head || document.documentElement).appendChild(style);"
    "})();";

// Puts each request of the profile to the owner, not just page navigations. A refused one is
// blocked first and then reported. The owner is not owned here and must outlive the engine.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestFilter(PageOwner* owner) : owner_(owner) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (owner_->pageMayRequest(info.requestUrl()))
            return;
        info.block(true);
        owner_->pageRequestRefused(info.requestUrl());
    }

private:
    PageOwner* owner_;
};

// Hands the page's decisions and messages to the owner in place of the engine's defaults: an alert
// opens no dialog of its own here.
class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, PageOwner* owner)
        : QWebEnginePage(profile, parent), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return owner_->pageMayNavigate(url, isMainFrame);
    }
    // No page is offered for a new window, so links and scripts that ask for one open nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString& text) override { owner_->pageAlert(text); }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        owner_->pageConsoleMessage(message);
    }

private:
    PageOwner* owner_;
};

class MotorWebEngine final : public PageEngine {
public:
    MotorWebEngine(QWidget* parent, PageOwner* owner, const QString& statusBridge)
        : filter_(owner) {
        // Off the record: no disk cache and nothing kept after the view closes.
        profile_ = new QWebEngineProfile();
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
        // The profile only borrows the filter, so the filter has to exist before this call and
        // until the profile is deleted.
        profile_->setUrlRequestInterceptor(&filter_);

        view_ = new QWebEngineView(parent);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        page_ = new Page(profile_, parent, owner);
        view_->setPage(page_);
        // With view_ as the context object the connection ends when the view is deleted, so taking
        // down the page afterwards cannot call the owner.
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_,
                         [owner](bool ok) { owner->pageLoadFinished(ok); });

        QWebEngineScript bridge;
        bridge.setName(kStatusScript);
        // Runs before the page's own scripts and in their world, so that they can use what the
        // bridge defines from their first line. Frames inside the page do not get it.
        bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
        bridge.setWorldId(QWebEngineScript::MainWorld);
        bridge.setRunsOnSubFrames(false);
        bridge.setSourceCode(statusBridge);
        page_->scripts().insert(bridge);

        auto* settings = page_->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    }

    ~MotorWebEngine() override {
        // The page goes before its profile, the profile before its request filter.
        delete view_;
        delete page_;
        delete profile_;
    }

    QWidget* view() override { return view_; }

    // May be called again at any time: each setting is written in full, not added to the last. The
    // selection script acts when a document loads, so call this before setHtml or load for it to
    // count there.
    void apply(const PageSettings& s) override {
        page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                                        s.localFiles);
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, s.scripts);
        // An empty filter accepts cookies again; the other one refuses each new cookie. Cookies
        // already held are not deleted by either.
        if (s.cookies)
            profile_->cookieStore()->setCookieFilter(nullptr);
        else
            profile_->cookieStore()->setCookieFilter(
                [](const QWebEngineCookieStore::FilterRequest&) { return false; });

        QWebEngineScriptCollection& scripts = page_->scripts();
        // The old script is removed first, so repeated calls do not pile up copies and selectable
        // text can be switched back on.
        const QList<QWebEngineScript> found = scripts.find(kNoSelectionScript);
        for (const QWebEngineScript& script : found)
            scripts.remove(script);
        if (!s.selectableText) {
            QWebEngineScript noSelection;
            noSelection.setName(kNoSelectionScript);
            noSelection.setInjectionPoint(QWebEngineScript::DocumentReady);
            // This world keeps its variables apart from the page's but shares the document, which
            // is enough to add a style. Unlike the bridge it also runs in frames, whose text would
            // otherwise stay selectable.
            noSelection.setWorldId(QWebEngineScript::ApplicationWorld);
            noSelection.setRunsOnSubFrames(true);
            noSelection.setSourceCode(QString::fromLatin1(kNoSelection));
            scripts.insert(noSelection);
        }
    }

    void setHtml(const QString& html, const QUrl& baseUrl) override {
        page_->setHtml(html, baseUrl);
    }
    void load(const QUrl& url) override { page_->load(url); }
    void back() override { page_->triggerAction(QWebEnginePage::Back); }
    void forward() override { page_->triggerAction(QWebEnginePage::Forward); }
    QUrl url() const override { return page_->url(); }
    // Returns at once; the result reaches done later, through the event loop.
    void runJavaScript(const QString& code, std::function<void(const QVariant&)> done) override {
        page_->runJavaScript(code, std::move(done));
    }
    // The view passes its focus to an inner widget, and that one receives the keys and the mouse,
    // so event filters belong on it and not on the view.
    QWidget* inputWidget() const override { return view_->focusProxy(); }

private:
    RequestFilter filter_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    Page* page_ = nullptr;
};

}  // namespace

}  // namespace kdv::browser

// The entry point of the module. C linkage keeps the name plain, so the loader can look it up by
// that text. The graphics choice holds for the whole process and must precede the first Qt Quick
// window, hence its place before the view is built. The caller owns the engine returned.
extern "C" Q_DECL_EXPORT kdv::browser::PageEngine* kdvCreatePageEngine(
    QWidget* parent, kdv::browser::PageOwner* owner, const QString& statusBridge) {
    // Qt Quick draws the pages; the engine speaks OpenGL to it.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return new kdv::browser::MotorWebEngine(parent, owner, statusBridge);
}
