#include "platform/db/ConnectionData.h"

#include <QDir>

namespace kdv::db {

ConnectionData ConnectionData::parse(const QString& connectionString) {
    ConnectionData data;
    const auto parts = connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (!part.trimmed().isEmpty())
                data.pairs_.append({part.trimmed(), QString()});
            continue;
        }
        data.pairs_.append({part.left(eq).trimmed(), part.mid(eq + 1)});
    }
    return data;
}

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

void ConnectionData::setValue(const QString& key, const QString& value) {
    for (auto& pair : pairs_)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    pairs_.append({key, value});
}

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
    return provider().compare(embeddedProvider, Qt::CaseInsensitive) == 0 ? EngineKind::Embedded
                                                                          : EngineKind::SqlServer;
}

QString ConnectionData::embeddedFile() const {
    QString file = initialCatalog();
    if (!file.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        file += QStringLiteral(".db");
    return QDir(dataSource()).absoluteFilePath(file);
}

QString ConnectionData::toString() const {
    QStringList parts;
    for (const auto& [k, v] : pairs_)
        parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char(';'));
}

QString ConnectionData::toLoggableString() const {
    QStringList parts;
    for (const auto& [k, v] : pairs_) {
        const bool secret = k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                            k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
        parts << k + QLatin1Char('=') + (secret ? QStringLiteral("****") : v);
    }
    return parts.join(QLatin1Char(';'));
}

}  // namespace kdv::db
