#include "tests/core/AuditDatabase.h"

#include <QDir>
#include <QFile>

#include "db/procedures/AuditProcedures.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

namespace kdv::test {

namespace {

// Tables of the shared schema that the audit routines write, as the module's database has them.
const char* const kTabelasComuns = R"(
CREATE TABLE log_tarv (
    dsTela VARCHAR(100) NULL, dsLog1 VARCHAR(8000) NULL, dsLog2 VARCHAR(8000) NULL,
    cdOp INT NULL, dtLog DATETIME NULL, flOperacao CHAR(1) NULL, dsIP VARCHAR(20) NULL,
    dsUsuario VARCHAR(30) NULL);
CREATE TABLE LogAcessoOp (
    dsModulo VARCHAR(50) NULL, cdOp INT NULL, flTipoAcesso SMALLINT NULL, dtAcesso DATETIME NULL);
)";

}  // namespace

AuditDatabase::AuditDatabase() {
    const QString conexao = QStringLiteral(
                                "Provider=KDV.Embedded;Data Source=%1;Initial "
                                "Catalog=audit.db")
                                .arg(installation_.dir());
    db::EmbeddedEngine::createDatabaseFile(installation_.path(QStringLiteral("audit.db")));
    for (const char* nome : {"db", "AdoDbGeral", "unidacConnection"})
        db::Connection::named(QString::fromLatin1(nome)).setConnectionString(conexao);
    QDir schema(qEnvironmentVariable("KDV_SOURCE_DIR") + QStringLiteral("/db/schema"));
    for (const QString& arquivo : {QStringLiteral("keys.sql"), QStringLiteral("integration.sql"),
                                   QStringLiteral("monitoring.sql")}) {
        QFile f(schema.filePath(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("schema file %s missing", qPrintable(f.fileName()));
        exec(QString::fromUtf8(f.readAll()));
    }
    exec(QString::fromLatin1(kTabelasComuns));
    auto& registry = db::ProcedureRegistry::instance();
    db::registerKeyProcedures(registry);
    db::registerLogProcedures(registry);
    db::registerMonitoringProcedures(registry);
}

AuditDatabase::~AuditDatabase() {
    db::Connection::removeAll();
}

void AuditDatabase::exec(const QString& sql) const {
    db::Connection::named(QStringLiteral("db")).execute(sql);
}

QList<QVariantList> AuditDatabase::rows(const QString& sql) const {
    const db::ExecResult r = db::Connection::named(QStringLiteral("db")).execute(sql);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

QVariant AuditDatabase::value(const QString& sql) const {
    return rows(sql).value(0).value(0);
}

QStringList AuditDatabase::blockSubjects(const QString& fileName) const {
    const QStringList linhas = QString::fromLatin1(installation_.read(fileName))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList assuntos;
    for (int i = 0; i + 2 < linhas.size(); ++i)
        if (linhas[i].startsWith(QStringLiteral("Data/Hora: ")))
            assuntos << linhas[i + 1];
    return assuntos;
}

}  // namespace kdv::test
