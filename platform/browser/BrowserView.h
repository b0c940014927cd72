#pragma once
// The embedded browser: a page in a widget, loaded from an HTML text or an address, that runs
// the program's scripts and tells the program of every status text the page sets. What the
// page may reach is its policy; page alerts are message boxes of the message service.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/browser/BrowserPolicy.h"
#include "platform/browser/PageEngine.h"

namespace kdv::browser {

struct ScriptResult {
    enum Status { Ok, Failed, TimedOut };
    Status status = Ok;
    QString error;  // what the page raised, or why the script did not run (secrets hidden)
    bool ok() const { return status == Ok; }
};

// Makes the window that holds `host` ready to show web pages from the start. Pages are drawn
// through the GPU: a window already up when its first page arrives has its window-system window
// made again, and a modal one then stops holding the windows behind it once a box over it
// closes. Windows that will hold a browser call this while they are built. Does nothing on a
// window system without GPU surfaces.
void prepareWindowForPages(QWidget* host);

// A text as a JavaScript string literal (JSON-encoded): a value placed into a script this way
// can never end the literal or add code.
QString jsString(const QString& text);

class BrowserView : public QWidget, private PageOwner {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr, const BrowserPolicy& policy = {});
    ~BrowserView() override;

    const BrowserPolicy& policy() const { return policy_; }
    // Applies to the requests and navigations that follow; set it before loading.
    void setPolicy(const BrowserPolicy& policy);

    // Shows the HTML text; its relative addresses resolve against baseUrl (a qrc: folder for
    // pages stored in the program).
    void setHtml(const QString& html, const QUrl& baseUrl);
    void load(const QUrl& url);
    void back();
    void forward();
    QUrl url() const;

    // Runs the code in the page's window, after the scripts already sent; `done` learns whether
    // it ran or what it raised.
    void runScript(const QString& code, std::function<void(const ScriptResult&)> done = {});
    // The same, waiting for the page at most timeoutMs with the events turning and the
    // operator's input held back.
    ScriptResult runScriptAndWait(const QString& code, int timeoutMs);

    // The widget that takes the page's mouse and keyboard input (there once a page is shown).
    QWidget* inputWidget() const;

signals:
    // Every assignment to the page's window.status, unchanged.
    void statusTextChanged(const QString& text);
    void loadFinished(bool ok);
    void consoleMessage(const QString& text);
    void requestRefused(const QString& address);
    void navigationRefused(const QString& address);

private:
    void applyPolicy();

    // What the engine asks of the view.
    bool pageMayRequest(const QUrl& url) const override;
    void pageRequestRefused(const QUrl& url) override;
    bool pageMayNavigate(const QUrl& url, bool isMainFrame) override;
    void pageAlert(const QString& text) override;
    void pageConsoleMessage(const QString& message) override;
    void pageLoadFinished(bool ok) override;

    BrowserPolicy policy_;
    QString statusMarker_;
    // Status texts received and not yet passed on, oldest first.
    QStringList pendingStatus_;
    void passStatus(qsizetype count);
    bool programLoad_ = false;
    // Null where the engine's module could not be loaded: the view then says so in its place.
    std::unique_ptr<PageEngine> engine_;
    QString engineError_;
};

}  // namespace kdv::browser
