#pragma once
// How the web-map control reaches its page: load it, run scripts in it, and hear the page's
// status texts. The browser provides one (BrowserPageChannel); tests provide their own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include "platform/browser/BrowserPolicy.h"

class QWidget;

namespace kdv::maps {

// A script the page did not run: what it raised, or that it did not answer in time.
class ErroScript : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageChannel {
public:
    struct Page {
        QString html;
        QUrl baseUrl;
        QList<browser::HostRule> hosts;  // the only network hosts the page may reach
        QStringList secrets;             // never shown in a message or a log
    };

    virtual ~PageChannel() = default;
    virtual void loadPage(const Page& page) = 0;
    // Returns once the page has run the script; throws ErroScript when it raised or did not
    // answer within timeoutMs.
    virtual void runScript(const QString& code, int timeoutMs) = 0;
    // The widget showing the page (nullptr when there is none).
    virtual QWidget* widget() = 0;

    // Every status text the page sets, in order; set by the control.
    std::function<void(const QString&)> onStatus;
};

}  // namespace kdv::maps
