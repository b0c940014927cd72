#pragma once
// A stand-in for the web map's page: records the pages and scripts it is given, raises when told
// to, and speaks status texts back as the page would.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "maps/web/PageChannel.h"

namespace kdv::test {

class FakePage : public maps::PageChannel {
public:
    void loadPage(const Page& page) override { loaded << page; }
    void runScript(const QString& code, int) override {
        if (failing) {
            failing = false;
            throw maps::ErroScript("TypeError: Cannot read properties of undefined");
        }
        scripts << code;
        if (onScript)
            onScript(code);
    }
    QWidget* widget() override { return nullptr; }

    // A status message of the page ("event=...&..."), followed by the page's ">>><<<".
    void say(const QString& message) {
        onStatus(QStringLiteral("from=googlemapapi&") + message);
        onStatus(QStringLiteral(">>><<<"));
    }
    // The page's answer to a synchronous call, delivered once the script has returned.
    void answerLater(const QString& answer) {
        QTimer::singleShot(0, &context, [this, answer] {
            say(QStringLiteral("event=returnfunction&return=") + answer + u'&');
        });
    }

    QObject context;  // timers of the page go with it
    QList<Page> loaded;
    QStringList scripts;
    bool failing = false;  // the next script raises
    std::function<void(const QString&)> onScript;
};

}  // namespace kdv::test
