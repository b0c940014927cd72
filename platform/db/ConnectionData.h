#pragma once
// Connection data in the classic connection-string form, mapped to one of the two engines.

#include <QList>
#include <QPair>
#include <QString>

namespace kdv::db {

enum class EngineKind { Embedded, SqlServer };

// "Provider=...;Data Source=...;Initial Catalog=...;User ID=...;Password=..." kept as ordered
// key/value pairs, so a rewrite (Data Source, Initial Catalog) leaves everything else as it was.
class ConnectionData {
public:
    ConnectionData() = default;
    static ConnectionData parse(const QString& connectionString);
    // The embedded provider on a database file: folder as Data Source, file name as catalog.
    static ConnectionData embedded(const QString& folder, const QString& fileName);

    // Every key with its value, in the order read or set.
    const QList<QPair<QString, QString>>& pairs() const { return pairs_; }
    QString value(const QString& key) const;  // key compared without regard to case
    void setValue(const QString& key, const QString& value);
    bool has(const QString& key) const;

    QString provider() const { return value(QStringLiteral("Provider")); }
    QString dataSource() const;      // "Data Source" or "Server"
    QString initialCatalog() const;  // "Initial Catalog" or "Database"
    QString userId() const;          // "User ID" or "UID"
    QString password() const;        // "Password" or "PWD"

    // The engine the data name: the embedded provider "KDV.Embedded" (its Data Source is a
    // folder, its Initial Catalog a file name in it); anything else is SQL Server.
    EngineKind engine() const;
    // For the embedded engine: the database file's absolute path.
    QString embeddedFile() const;

    QString toString() const;          // the full string, password included: never log it
    QString toLoggableString() const;  // the password replaced by "****"

    static inline const QString embeddedProvider = QStringLiteral("KDV.Embedded");

private:
    QList<QPair<QString, QString>> pairs_;
};

}  // namespace kdv::db
