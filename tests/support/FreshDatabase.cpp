/*
 * Builds the schema of each database kind once per process and gives every fixture its own copy,
 * so tests can write without rebuilding it. The query helpers run through the connection "db",
 * while execNative opens the file with a handle of its own. Connections are found by name through
 * static calls, so a second live fixture using the same names repoints them, and the end of either
 * fixture removes them all.
 */
#include "tests/support/FreshDatabase.h"

#include <sqlite3.h>
#include <QFile>
#include <QtGlobal>
#include <map>
#include <memory>

#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/TsqlFunctions.h"

namespace kdv::test {

namespace {

const QString kArquivo = QStringLiteral("Teste.db");

// The schema is built once per test program and kind, then copied for each fixture.
QString templateFile(db::DatabaseKind kind) {
    // Static, so the template folders last until the program exits and later fixtures can still
    // copy from them.
    static std::map<db::DatabaseKind, std::unique_ptr<QTemporaryDir>> templates;
    // A kind not seen before gets a null entry here, which makes the build below run once per
    // kind.
    auto& dir = templates[kind];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QString error;
        if (!db::createEmbeddedDatabase(dir->filePath(kArquivo), kind, &error))
            qFatal("cannot build the embedded schema: %s", qPrintable(error));
    }
    return dir->filePath(kArquivo);
}

}  // namespace

QStringList FreshDatabase::programConnections() {
    return {QStringLiteral("db"), QStringLiteral("AdoDbGeral"), QStringLiteral("ADOConnectDominio"),
            QStringLiteral("unidacConnection")};
}

FreshDatabase::FreshDatabase(db::DatabaseKind kind, const QStringList& connections) {
    if (!QFile::copy(templateFile(kind), file()))
        qFatal("cannot copy the embedded schema into %s", qPrintable(folder()));
    QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    db::registerEmbeddedProcedures();
    for (const QString& name : connections)
        db::Connection::named(name).setConnectionString(connectionString());
}

FreshDatabase::~FreshDatabase() {
    // Runs before dir_ is destroyed, so the connections are dropped before their database file is
    // deleted.
    db::Connection::removeAll();
}

QString FreshDatabase::addBeside(db::DatabaseKind kind, const QString& fileName) const {
    const QString path = dir_.filePath(fileName);
    // QFile::copy never overwrites, so using the same name twice in one fixture aborts the test
    // program.
    if (!QFile::copy(templateFile(kind), path))
        qFatal("cannot copy the embedded schema into %s", qPrintable(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString FreshDatabase::file() const {
    return dir_.filePath(kArquivo);
}

QString FreshDatabase::connectionString() const {
    return db::ConnectionData::embedded(folder(), kArquivo).toString();
}

db::Connection& FreshDatabase::connection(const QString& name) const {
    return db::Connection::named(name);
}

db::ExecResult FreshDatabase::exec(const QString& sql, const db::Params& params) const {
    return connection().execute(sql, params);
}

QList<QVariantList> FreshDatabase::rows(const QString& sql, const db::Params& params) const {
    const db::ExecResult r = exec(sql, params);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

QVariant FreshDatabase::value(const QString& sql, const db::Params& params) const {
    // With no rows, both value(0) calls fall back to defaults and the result is an invalid
    // QVariant.
    return rows(sql, params).value(0).value(0);
}

QString FreshDatabase::execNative(const QString& sql) const {
    sqlite3* h = nullptr;
    if (sqlite3_open(file().toUtf8().constData(), &h) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(h));
        // SQLite normally hands back a handle even when opening fails; it owns the message, hence
        // the copy before closing.
        sqlite3_close(h);
        return erro;
    }
    // the functions and collations the stored schema names, as every handle of the program has
    db::registerSchemaFunctions(h);
    char* erro = nullptr;
    QString texto;
    // Execution stops at the first failing statement; the fallback text keeps a failure from
    // looking like success.
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK)
        texto = QString::fromUtf8(erro ? erro : "error");
    sqlite3_free(erro);
    sqlite3_close(h);
    return texto;
}

}  // namespace kdv::test
