#pragma once
// The web engine behind a browser view. It lives in a module of its own (kdv_browser_engine),
// loaded when the first page is made: the program starts without the engine's libraries and
// without an OpenGL context, which together cost most of a start on a display. The module
// depends on Qt alone; what the program decides (which requests go out, which navigations are
// followed, what a page's alert shows) it asks of the view through PageOwner.

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace kdv::browser {

// What the engine asks of the view that owns it.
class PageOwner {
public:
    virtual ~PageOwner() = default;
    // Called off the main thread for every request: reads the policy only.
    virtual bool pageMayRequest(const QUrl& url) const = 0;
    // A request refused; called off the main thread as well.
    virtual void pageRequestRefused(const QUrl& url) = 0;
    virtual bool pageMayNavigate(const QUrl& url, bool isMainFrame) = 0;
    virtual void pageAlert(const QString& text) = 0;
    virtual void pageConsoleMessage(const QString& message) = 0;
    virtual void pageLoadFinished(bool ok) = 0;
};

struct PageSettings {
    bool localFiles = false;
    bool scripts = true;
    bool cookies = false;
    bool selectableText = false;
};

class PageEngine {
public:
    virtual ~PageEngine() = default;
    virtual QWidget* view() = 0;
    virtual void apply(const PageSettings& settings) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual QUrl url() const = 0;
    // Runs the code in the page's main world; `done` gets what the code evaluated to.
    virtual void runJavaScript(const QString& code, std::function<void(const QVariant&)> done) = 0;
    virtual QWidget* inputWidget() const = 0;
};

// The module's one entry point: an engine inside `parent`, the status bridge injected into every
// document as it is created.
using CreatePageEngine = PageEngine* (*)(QWidget* parent, PageOwner* owner,
                                         const QString& statusBridge);
inline constexpr char kCreatePageEngine[] = "kdvCreatePageEngine";

// An engine from the module, loaded on first use; null with the reason when it cannot be loaded.
std::unique_ptr<PageEngine> createPageEngine(QWidget* parent, PageOwner* owner,
                                             const QString& statusBridge, QString* error);

// The OpenGL context every GPU-drawn widget and the engine share, made on first need (before
// any other context): false where it could not be made (it is kept all the same).
bool ensureSharedGlContext();

}  // namespace kdv::browser
