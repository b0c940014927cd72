#pragma once
// What an embedded web page may do: where it may navigate, which hosts it may reach, and which
// texts (access tokens) must never leave it in a message or a log.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kdv::browser {

// A network origin a page may reach: scheme, host (compared without regard to case) and port
// (-1: the scheme's default).
struct HostRule {
    QString scheme;
    QString host;
    int port = -1;

    static HostRule fromUrl(const QUrl& url);
    bool matches(const QUrl& url) const;
    bool operator==(const HostRule&) const = default;
};

struct BrowserPolicy {
    // Links, scripts and redirects may take the view to another document; otherwise only the
    // program's own loads are followed.
    bool allowNavigation = false;
    bool allowLocalFiles = false;  // file: addresses
    // Network requests only to `hosts`; otherwise to any host.
    bool restrictNetwork = true;
    QList<HostRule> hosts;
    bool allowCookies = false;
    bool allowScripts = true;  // the page's own scripts (the program's run regardless)
    bool selectableText = false;
    // Hidden ("***") in every text the view passes on: console texts, errors, refused addresses.
    QStringList secrets;

    // Whether a request for `url` may go out. The program's own resources (qrc:) and in-memory
    // documents (data:, blob:, about:) always may.
    bool allowsRequest(const QUrl& url) const;
    QString redact(QString text) const;
};

}  // namespace kdv::browser
