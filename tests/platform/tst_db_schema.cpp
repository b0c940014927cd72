#include <QtTest>

#include <QRegularExpression>

#include "db/DemoInstallation.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "tests/support/FreshDatabase.h"

using namespace kdv::db;

// The embedded schema of db/schema, the fresh-database fixture and the demo installation.
class TestDbSchema : public QObject {
    Q_OBJECT
private:
    static QStringList tables(Connection& c) {
        QStringList names;
        // the engine's own catalogue stands in for INFORMATION_SCHEMA here
        const auto r =
            c.execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                     "'table' ORDER BY name"));
        for (const QVariantList& row : r.resultSets.first().rows)
            names << row[0].toString().toLower();
        return names;
    }

private slots:
    void freshDatabaseHoldsTheCoreTables() {
        kdv::test::FreshDatabase fresh;
        const QStringList names = tables(fresh.connection());
        for (const char* t : {"op", "grupousuario", "aplgrupo", "combofixa", "param", "param_orb",
                              "logacessoop", "log_tarv", "contador"})
            QVERIFY2(names.contains(QLatin1String(t)), t);
        QVERIFY(!names.contains(QStringLiteral("dominio")));
        // every program connection reaches the same file
        fresh.exec(QStringLiteral("INSERT INTO grupousuario (dsNomeGrupo) VALUES ('Operação')"));
        QCOMPARE(fresh.connection(QStringLiteral("unidacConnection"))
                     .execute(QStringLiteral("SELECT cdgrupo FROM grupousuario WHERE dsNomeGrupo = "
                                             "'OPERAçãO'"))
                     .resultSets.first()
                     .rows.value(0)
                     .value(0)
                     .toInt(),
                 1);
        // the audit row is written without a column list
        fresh.exec(
            QStringLiteral("INSERT INTO log_tarv VALUES ('FRMX', 'A=1', 'A=2', 7, "
                           "GETDATE(), 'U', '10.0.0.1', 'OPER')"));
        QCOMPARE(fresh.value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt(), 1);
    }

    void freshDatabasesAreIndependent() {
        {
            kdv::test::FreshDatabase first;
            first.exec(
                QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) "
                               "VALUES ('SENSOR', 1, 'Porta')"));
        }
        kdv::test::FreshDatabase second;
        QCOMPARE(second.value(QStringLiteral("SELECT COUNT(*) FROM COMBOFIXA")).toInt(), 0);
    }

    void scriptsNameTheirDatabases() {
        QStringList domains;
        for (const SqlScript& s : schemaScripts(DatabaseKind::Domains))
            domains << s.name;
        QVERIFY(domains.contains(QStringLiteral("schema/domains.sql")));
        QVERIFY(domains.contains(QStringLiteral("schema/fixedlists.sql")));
        QVERIFY(!domains.contains(QStringLiteral("schema/core.sql")));
    }

    // A table is defined by one script; later areas grow it with ALTER TABLE.
    void eachTableIsDefinedOnce() {
        static const QRegularExpression create(
            QStringLiteral("CREATE\\s+TABLE\\s+([A-Za-z_#][A-Za-z0-9_]*)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const DatabaseKind kind : {DatabaseKind::Domains, DatabaseKind::Business}) {
            QHash<QString, QString> definedIn;
            for (const SqlScript& s : schemaScripts(kind)) {
                auto it = create.globalMatch(s.text);
                while (it.hasNext()) {
                    const QString table = it.next().captured(1).toUpper();
                    QVERIFY2(
                        !definedIn.contains(table),
                        qPrintable(table + " in " + definedIn.value(table) + " and " + s.name));
                    definedIn.insert(table, s.name);
                }
            }
        }
    }

    void demoInstallationIsBuiltOnceAndRebuiltWhenStale() {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Korvid.INI"));
        QString error;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error),
                 qPrintable(error));
        const QString data = dir.filePath(QStringLiteral("Dados"));
        QFile ini(settings);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        for (const QString& line :
             {QStringLiteral("user=Sistema\r\n"), QStringLiteral("SERVERNAME=") + data,
              QStringLiteral("DomainDataBaseName=Tarvello\r\n"),
              QStringLiteral("DATABASENAME=KorvidDemo\r\n"),
              QStringLiteral("PROVIDER=KDV.Embedded\r\n")})
            QVERIFY2(text.contains(line), qPrintable(line));

        // the login's domain list, on the domain database, names the demo database
        registerEmbeddedProcedures();
        Connection& dominio = Connection::named(QStringLiteral("ADOConnectDominio"));
        dominio.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=Tarvello")
                .arg(data));
        const ExecResult r = dominio.execute(QStringLiteral("EXEC SPRETORNADOMINIOS 1 "));
        const ResultSet& set = r.resultSets.first();
        QCOMPARE(set.rows.size(), 1);
        const QVariantList& row = set.rows.first();
        QCOMPARE(row[set.columnIndex(QStringLiteral("DSNOMEDOMINIO"))].toString(),
                 QStringLiteral("DEMONSTRAÇÃO"));
        QCOMPARE(row[set.columnIndex(QStringLiteral("CDDOMINIO"))].toInt(), 1);
        const QString server = row[set.columnIndex(QStringLiteral("dsNumeroIP"))].toString();
        const QString base = row[set.columnIndex(QStringLiteral("dsDataBaseName"))].toString();
        Connection& db = Connection::named(QStringLiteral("db"));
        db.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=%2")
                .arg(server, base));
        QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM param_orb WHERE dsEndServSmtp = ''"),
                 QStringLiteral("1"));
        db.execute(QStringLiteral("INSERT INTO COMBOFIXA VALUES ('MARCA', 1, 'Mantida')"));
        Connection::removeAll();

        // a second start keeps what is there
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        const QString business = data + QStringLiteral("/KorvidDemo.db");
        QVERIFY(!QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 1);

        // built from other scripts: rebuilt, the old file kept
        Connection& old = Connection::named(QStringLiteral("db"));
        old.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=KorvidDemo")
                .arg(data));
        old.execute(QStringLiteral("UPDATE VersaoEsquema SET dsEsquema = 'antigo'"));
        Connection::removeAll();
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        QVERIFY(QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 0);
    }

private:
    static QString rowsOf(Connection& c, const char* sql) {
        return c.execute(QString::fromLatin1(sql))
            .resultSets.first()
            .rows.value(0)
            .value(0)
            .toString();
    }
    static int countOf(const QString& file) {
        Connection& c = Connection::named(QStringLiteral("contagem"));
        c.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=%2")
                .arg(QFileInfo(file).absolutePath(), QFileInfo(file).fileName()));
        const int n = rowsOf(c, "SELECT COUNT(*) FROM COMBOFIXA WHERE dsChave = 'MARCA'").toInt();
        Connection::removeAll();
        return n;
    }
};

QTEST_GUILESS_MAIN(TestDbSchema)
#include "tst_db_schema.moc"
