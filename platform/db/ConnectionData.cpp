/*
 * Turns a connection string into an ordered list of key/value pairs, answers questions from that
 * list, and writes it back as text. The parser appends each pair as it meets it, and lookups scan
 * from the front without regard to case, so the first of two equal keys is the one that counts.
 * The named getters, the choice of engine and the database file path are worked out from the pairs
 * at each call, so a changed pair takes effect at once. Writing quotes a value where needed so
 * that parsing the text again yields the same value.
 */
#include "platform/db/ConnectionData.h"

#include <QDir>

namespace kdv::db {

// Pairs split at ";"; a value may be quoted ("..." or '...', the quote doubled inside) to hold
// a ";" of its own, as in a password.
ConnectionData ConnectionData::parse(const QString& connectionString) {
    ConnectionData data;
    const QString& s = connectionString;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const int eq = s.indexOf(QLatin1Char('='), i);
        const int semi = s.indexOf(QLatin1Char(';'), i);
        // No "=" before the next ";": in "a;b=1" the "=" is at 3 and the ";" at 1, so "a" is kept
        // with an empty value and reading goes on at 2. Blank pieces, as from ";;", are dropped.
        if (eq < 0 || (semi >= 0 && semi < eq)) {  // a key without value
            const int end = semi < 0 ? n : semi;
            const QString key = s.mid(i, end - i).trimmed();
            if (!key.isEmpty())
                data.pairs_.append({key, QString()});
            i = end + 1;
            continue;
        }
        const QString key = s.mid(i, eq - i).trimmed();
        // Blanks are skipped only to look for an opening quote; an unquoted value is cut from just
        // after the "=" and keeps them.
        int v = eq + 1;
        while (v < n && s[v] == QLatin1Char(' '))
            ++v;
        QString value;
        if (v < n && (s[v] == QLatin1Char('"') || s[v] == QLatin1Char('\''))) {
            const QChar quote = s[v];
            int k = v + 1;
            for (; k < n; ++k) {
                if (s[k] == quote) {
                    if (k + 1 < n && s[k + 1] == quote) {
                        value += quote;
                        ++k;
                        continue;
                    }
                    break;
                }
                value += s[k];
            }
            // Searched from the closing quote, so a ";" inside the value does not end the pair;
            // text between that quote and the next ";" is ignored. Without a closing quote the
            // value runs to the end of the string.
            const int end = s.indexOf(QLatin1Char(';'), k);
            i = end < 0 ? n : end + 1;
        } else {
            const int end = semi < 0 ? n : semi;
            value = s.mid(eq + 1, end - eq - 1);
            i = end + 1;
        }
        data.pairs_.append({key, value});
    }
    return data;
}

// An absent key and an empty value both come back empty; has tells them apart.
QString ConnectionData::value(const QString& key) const {
    for (const auto& [k, v] : pairs_)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ConnectionData::has(const QString& key) const {
    for (const auto& pair : pairs_)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ConnectionData ConnectionData::embedded(const QString& folder, const QString& fileName) {
    ConnectionData data;
    data.setValue(QStringLiteral("Provider"), embeddedProvider);
    data.setValue(QStringLiteral("Data Source"), folder);
    data.setValue(QStringLiteral("Initial Catalog"), fileName);
    return data;
}

void ConnectionData::setValue(const QString& key, const QString& value) {
    for (auto& pair : pairs_)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the pair keeps its position and the key its spelling.
            pair.second = value;
            return;
        }
    pairs_.append({key, value});
}

// Presence decides, not content: an empty value under the first key still hides the second.
static QString firstOf(const ConnectionData& d, const char* a, const char* b) {
    const QString ka = QLatin1String(a);
    return d.has(ka) ? d.value(ka) : d.value(QLatin1String(b));
}

QString ConnectionData::dataSource() const {
    return firstOf(*this, "Data Source", "Server");
}
QString ConnectionData::initialCatalog() const {
    return firstOf(*this, "Initial Catalog", "Database");
}
QString ConnectionData::userId() const {
    return firstOf(*this, "User ID", "UID");
}
QString ConnectionData::password() const {
    return firstOf(*this, "Password", "PWD");
}

EngineKind ConnectionData::engine() const {
    // Data without a provider therefore count as SQL Server.
    return provider().compare(embeddedProvider, Qt::CaseInsensitive) == 0 ? EngineKind::Embedded
                                                                          : EngineKind::SqlServer;
}

QString ConnectionData::embeddedFile() const {
    QString file = initialCatalog();
    if (!file.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        file += QStringLiteral(".db");
    // Folder "/data" with catalog "main" gives "/data/main.db"; a relative folder is resolved
    // against the current directory.
    return QDir(dataSource()).absoluteFilePath(file);
}

// Written quoted when parse would not give it back as it stands: a value holding ";", "=" or a
// quote, or one with blanks at either end (blanks then a quote would open a quoted value).
static QString quoted(const QString& value) {
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('=')) &&
                       !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\'')) &&
                       (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
    if (plain)
        return value;
    QString q = value;
    // Only the double quote is doubled, since it is the one put around the value: a"b;c becomes
    // "a""b;c".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// May differ from the text parsed, as keys were trimmed and quotes are written only where needed;
// Connection::setConnectionString compares its new text with this form.
QString ConnectionData::toString() const {
    QStringList parts;
    for (const auto& [k, v] : pairs_)
        parts << k + QLatin1Char('=') + quoted(v);
    return parts.join(QLatin1Char(';'));
}

QString ConnectionData::toLoggableString() const {
    QStringList parts;
    for (const auto& [k, v] : pairs_) {
        // Tested for each pair, so a repeated password key is masked too, and the fixed mask does
        // not show the length.
        const bool secret = k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                            k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
        parts << k + QLatin1Char('=') + (secret ? QStringLiteral("****") : quoted(v));
    }
    return parts.join(QLatin1Char(';'));
}

}  // namespace kdv::db
