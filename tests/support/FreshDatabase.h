#pragma once
// A fresh embedded database for a test: built from db/schema in a temporary folder, with the
// program's named connections pointed at it and the embedded procedures registered.

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "db/EmbeddedSchema.h"
#include "platform/db/Connection.h"

namespace kdv::test {

class FreshDatabase {
public:
    // "db", "AdoDbGeral", "ADOConnectDominio" and "unidacConnection".
    static QStringList programConnections();

    explicit FreshDatabase(db::DatabaseKind kind = db::DatabaseKind::Business,
                           const QStringList& connections = programConnections());
    ~FreshDatabase();  // forgets every named connection
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    QString folder() const { return dir_.path(); }
    // Another database of the kind beside this one, in the same folder (the domains database
    // "Tarvello.db", the ERP's stand-in "Protheus.db"); its file path.
    QString addBeside(db::DatabaseKind kind, const QString& fileName) const;
    QString file() const;
    QString connectionString() const;  // embedded provider, the folder and the file

    db::Connection& connection(const QString& name = QStringLiteral("db")) const;
    db::ExecResult exec(const QString& sql, const db::Params& params = {}) const;
    // Rows of the first result set of a statement run on "db"; value: its first column and row.
    QList<QVariantList> rows(const QString& sql, const db::Params& params = {}) const;
    QVariant value(const QString& sql, const db::Params& params = {}) const;
    // A statement in SQLite's own dialect, past the T-SQL layer (a trigger a test adds); the
    // engine's error text, empty when it ran.
    QString execNative(const QString& sql) const;

private:
    QTemporaryDir dir_;
};

}  // namespace kdv::test
