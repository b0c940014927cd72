/*
 * Decides which addresses a page may request and masks secrets in texts. Hosts match without
 * regard to case and a port left out counts as its scheme's default; an address that no branch
 * accepts is refused.
 */
#include "platform/browser/BrowserPolicy.h"

namespace kdv::browser {

namespace {

int defaultPort(const QString& scheme) {
    if (scheme == u"http" || scheme == u"ws")
        return 80;
    if (scheme == u"https" || scheme == u"wss")
        return 443;
    return -1;
}

// An https address without a port gives 443, the same as one with :443 written out.
int effectivePort(const QUrl& url) {
    return url.port(defaultPort(url.scheme().toLower()));
}

}  // namespace

HostRule HostRule::fromUrl(const QUrl& url) {
    return {url.scheme().toLower(), url.host().toLower(), effectivePort(url)};
}

bool HostRule::matches(const QUrl& url) const {
    const QString s = url.scheme().toLower();
    const int rulePort = port >= 0 ? port : defaultPort(scheme);
    // The rule's scheme is compared as it stands, so a rule filled in by hand needs it in lower
    // case.
    return s == scheme && url.host().compare(host, Qt::CaseInsensitive) == 0 &&
           effectivePort(url) == rulePort;
}

bool BrowserPolicy::allowsRequest(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"qrc" || scheme == u"data" || scheme == u"blob" || scheme == u"about")
        return true;
    if (scheme == u"file")
        return allowLocalFiles;
    if (scheme == u"http" || scheme == u"https" || scheme == u"ws" || scheme == u"wss") {
        if (!restrictNetwork)
            return true;
        for (const HostRule& rule : hosts)
            if (rule.matches(url))
                return true;
    }
    return false;
}

QString BrowserPolicy::redact(QString text) const {
    for (const QString& secret : secrets) {
        // Replacing an empty text would put the mask between all the characters.
        if (secret.isEmpty())
            continue;
        text.replace(secret, QStringLiteral("***"));
        // A secret also travels percent-encoded inside addresses.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        // For example, "a+b" is also masked as "a%2Bb".
        if (encoded != secret)
            text.replace(encoded, QStringLiteral("***"));
    }
    return text;
}

}  // namespace kdv::browser
