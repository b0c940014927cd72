/*
 * Checks that databases built from the embedded schema scripts behave as the program expects of
 * its server: table set, column types, name ordering, change history and error codes. Most cases
 * build a throwaway FreshDatabase, run SQL through its connections and read the result back. The
 * demo installation case works in a temporary directory instead and finds the built databases
 * through connection strings. Named connections are shared by the whole process, so that case
 * drops them before a database file is altered directly or may be replaced. Two cases also use the
 * raw sqlite3 interface, to hold a competing lock and to edit a file header.
 */
#include <sqlite3.h>

#include <QtTest>

#include <QRegularExpression>

#include "db/DemoInstallation.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/SqliteDatabase.h"
#include "tests/support/FreshDatabase.h"

using namespace kdv::db;

// The embedded schema of db/schema, the fresh-database fixture and the demo installation.
class TestDbSchema : public QObject {
    Q_OBJECT
private:
    // Names come back in lower case, so callers must look them up in lower case whatever spelling
    // the scripts use.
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
        // This table must stay out of the business database; the demo case reads its domain list
        // through a separate catalogue.
        QVERIFY(!names.contains(QStringLiteral("dominio")));
        // every program connection reaches the same file
        fresh.exec(QStringLiteral("INSERT INTO grupousuario (dsNomeGrupo) VALUES ('Operação')"));
        // Stored as 'Operação' and looked up as 'OPERAçãO', so the match has to ignore case.
        // QList::value gives an invalid QVariant when no row matches, which toInt turns into 0: a
        // failed lookup is reported as 0 against 1 instead of asserting.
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
        // The eight values were placed by position, so the number and order of the table's columns
        // are part of what this checks.
        QCOMPARE(fresh.value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt(), 1);
    }

    // The inner scope destroys the first fixture before the second is built. Were its file or
    // connection carried over, the SENSOR row would make the count 1.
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

    // The schema's columns hold to their types as the server's do: a name longer than its
    // varchar(50) is refused whole; the char(50) that ALTER TABLE added to the driving profile is
    // stored padded, and the profile's history takes the padding for no change; names order with
    // their accented letters, whatever their case.
    void freshDatabaseHoldsColumnsToTheirTypes() {
        kdv::test::FreshDatabase fresh;
        const QString insert =
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (:cd, :nome)");
        // 'ÁGUIA ' is 6 characters and 44 more make exactly 50, the longest name allowed. Á takes
        // two bytes in UTF-8, so a limit counted in bytes would see 51 and refuse it.
        fresh.exec(insert,
                   {{QStringLiteral("cd"), 1},
                    {QStringLiteral("nome"), QStringLiteral("ÁGUIA %1").arg(QString(44, u'X'))}});
        // 51 is the first length over the limit. The length doubles as the key, so a refusal can't
        // come from a clash with row 1, and a row written by mistake would show in the ordered
        // list below.
        for (const int length : {51, 4000}) {
            try {
                fresh.exec(insert, {{QStringLiteral("cd"), length},
                                    {QStringLiteral("nome"), QString(length, u'A')}});
                QFAIL("an over-long name was written");
            } catch (const EngineError& e) {
                // Number, text and SQLSTATE are those SQL Server gives for truncation, so code
                // that tests for them works on either engine.
                QCOMPARE(e.nativeCode(), 8152);
                QCOMPARE(e.message(), QStringLiteral("String or binary data would be truncated."));
                QCOMPARE(e.sqlState(), QStringLiteral("22001"));
            }
        }
        fresh.exec(insert, {{QStringLiteral("cd"), 2},
                            {QStringLiteral("nome"), QStringLiteral("transportes rápido")}});
        fresh.exec(insert, {{QStringLiteral("cd"), 3},
                            {QStringLiteral("nome"), QStringLiteral("AGUIA BRANCA")}});
        // 'AGUIA BRANCA' (3) comes before 'ÁGUIA XXX…' (1), then 'transportes rápido' (2).
        // Ordering by code point would give 3,2,1, since Á lies beyond the lower-case t.
        QStringList nomes;
        for (const QVariantList& row :
             fresh.rows(QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ ORDER BY dsNome")))
            nomes << row[0].toString();
        QCOMPARE(nomes.join(u','), QStringLiteral("3,1,2"));
        // Matches row 2 despite the different case, the accented capital and two trailing spaces:
        // comparison ignores the padding.
        QCOMPARE(fresh
                     .value(QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ WHERE dsNome = "
                                           "'TRANSPORTES RÁPIDO  '"))
                     .toInt(),
                 2);

        fresh.exec(
            QStringLiteral("INSERT INTO PerfilConducaoCli (cdCli, dsPerfilConducaoCli, "
                           "cdOpIncl) VALUES (7, 'PADRÃO', 1)"));
        // 6 letters and 44 spaces fill the char(50); the update below leaves 5 letters and 45
        // spaces.
        QCOMPARE(fresh
                     .value(QStringLiteral("SELECT dsPerfilConducaoCli FROM PerfilConducaoCli "
                                           "WHERE cdCli = 7"))
                     .toString(),
                 QStringLiteral("PADRÃO") + QString(44, u' '));
        fresh.exec(
            QStringLiteral("UPDATE PerfilConducaoCli SET dsPerfilConducaoCli = 'OUTRO', "
                           "cdOpAlter = 2 WHERE cdCli = 7"));
        QCOMPARE(fresh
                     .value(QStringLiteral("SELECT dsPerfilConducaoCli FROM PerfilConducaoCli "
                                           "WHERE cdCli = 7"))
                     .toString(),
                 QStringLiteral("OUTRO") + QString(45, u' '));
        // The test writes nothing to the history itself; the rows come from the insert and the
        // update above. Exactly one row for each is expected, so an extra one caused by padding
        // would lengthen the joined list and fail.
        QStringList mudancas;
        for (const QVariantList& row : fresh.rows(QStringLiteral(
                 "SELECT dsAcao, dsParametro, dsValorNovo FROM HistPerfilConducaoCli "
                 "WHERE dsParametro = 'dsPerfilConducaoCli' ORDER BY "
                 "cdHistPerfilConducaoCli")))
            mudancas << row[0].toString() + QLatin1Char(':') + row[2].toString().trimmed();
        QCOMPARE(mudancas.join(u','), QStringLiteral("INCLUSÃO:PADRÃO,ALTERAÇÃO:OUTRO"));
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
        // Relies on the scripts putting a bare name straight after CREATE TABLE. With IF NOT
        // EXISTS in between, the captured name would be "IF", and a bracketed name would not be
        // seen.
        static const QRegularExpression create(
            QStringLiteral("CREATE\\s+TABLE\\s+([A-Za-z_#][A-Za-z0-9_]*)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const DatabaseKind kind : {DatabaseKind::Domains, DatabaseKind::Business}) {
            // Starts empty for each kind, so the two databases may each define a table of the same
            // name. Keys are in upper case, so Op and OP count as one table.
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

    // A row with the key 'MARCA' shows what each start did: a count of 1 means the business file
    // was kept, 0 that it was built anew. The .bak file beside it must agree.
    void demoInstallationIsBuiltOnceAndRebuiltWhenStale() {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Korvid.INI"));
        QString error;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error),
                 qPrintable(error));
        const QString data = dir.filePath(QStringLiteral("Dados"));
        QFile ini(settings);
        // Opened without QIODevice::Text, which would turn the \r\n that the checks look for into
        // \n.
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
        // Refers into r, so the result has to stay in a named variable while the set and its row
        // are in use.
        const ResultSet& set = r.resultSets.first();
        QCOMPARE(set.rows.size(), 1);
        const QVariantList& row = set.rows.first();
        QCOMPARE(row[set.columnIndex(QStringLiteral("DSNOMEDOMINIO"))].toString(),
                 QStringLiteral("DEMONSTRAÇÃO"));
        QCOMPARE(row[set.columnIndex(QStringLiteral("CDDOMINIO"))].toInt(), 1);
        // The business database is opened with the server and catalogue read from the domain row,
        // so the row is shown to lead to a real database.
        const QString server = row[set.columnIndex(QStringLiteral("dsNumeroIP"))].toString();
        const QString base = row[set.columnIndex(QStringLiteral("dsDataBaseName"))].toString();
        Connection& db = Connection::named(QStringLiteral("db"));
        db.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=%2")
                .arg(server, base));
        QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM param_orb WHERE dsEndServSmtp = ''"),
                 QStringLiteral("1"));
        db.execute(QStringLiteral(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('MARCA', 1, 'Mantida')"));
        // Ends the connections before the next start, which may have to move the file aside.
        Connection::removeAll();

        // a second start keeps what is there
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        const QString business = data + QStringLiteral("/KorvidDemo.db");
        QVERIFY(!QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 1);

        // built from other scripts (another digest in the file's header): rebuilt, the old file
        // kept
        setHeaderDigest(business, 12345);
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        QVERIFY(QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 0);

        // a file built before its header held the digest is known by its table: the same
        // scripts keep it, other scripts rebuild it
        const auto businessDb = [&]() -> Connection& {
            // Fetches the connection by name on each call, because removeAll runs between uses and
            // an older reference can't be relied on.
            Connection& c = Connection::named(QStringLiteral("db"));
            c.setConnectionString(
                QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=KorvidDemo")
                    .arg(data));
            return c;
        };
        // The rebuild emptied the table, so the marker is written again.
        businessDb().execute(QStringLiteral(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('MARCA', 1, 'Mantida')"));
        Connection::removeAll();
        // The backup of the earlier rebuild has to go, or its presence would say nothing about the
        // next start.
        QVERIFY(QFile::remove(business + QStringLiteral(".bak")));
        // 0 is what SQLite reports for a file whose user_version was not set, so this imitates the
        // older kind of file.
        setHeaderDigest(business, 0);
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        QVERIFY(!QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 1);
        businessDb().execute(QStringLiteral("UPDATE VersaoEsquema SET dsEsquema = 'antigo'"));
        Connection::removeAll();
        // Zeroed once more so that the altered table decides, not a digest the last start may have
        // put in the header.
        setHeaderDigest(business, 0);
        QVERIFY(kdv::demo::ensureDemoInstallation(dir.path(), settings, &error));
        QVERIFY(QFile::exists(business + QStringLiteral(".bak")));
        QCOMPARE(countOf(business), 0);
    }

    // Another workstation holds the write lock past the time-out and lets it go just after: a
    // procedure's save fails whole with the lock error and leaves the stored vertices as they
    // were, even when a later insert of it would have failed.
    void procedureSaveUnderAnotherWorkstationsLock() {
        kdv::test::FreshDatabase fresh;
        fresh.exec(QStringLiteral("INSERT INTO ALVO (dsNomeAlvo) VALUES ('PATIO')"));
        // Longitude comes first in each pair, and the fifth point repeats the first to close the
        // ring. Four vertices are stored, latitude before longitude: '-46.6 -23.5' becomes
        // 1:-23.5:-46.6.
        const QString quadrado =
            QStringLiteral("-46.6 -23.5,-46.5 -23.5,-46.5 -23.4,-46.6 -23.4,-46.6 -23.5,");
        QCOMPARE(fresh.value(QStringLiteral("EXEC SPGRAVAPOLIGONO 1, '%1'").arg(quadrado)).toInt(),
                 0);
        const auto vertices = [&] {
            QStringList v;
            for (const QVariantList& row :
                 fresh.rows(QStringLiteral("SELECT NRORDEM, VLLAT, VLLONG FROM ALVOPOLIGONO "
                                           "WHERE CDALVO = 1 ORDER BY NRORDEM")))
                v << QStringLiteral("%1:%2:%3")
                         .arg(row[0].toInt())
                         .arg(row[1].toDouble())
                         .arg(row[2].toDouble());
            return v.join(QLatin1Char(' '));
        };
        const QString antes = vertices();
        QCOMPARE(antes, QStringLiteral("1:-23.5:-46.6 2:-23.5:-46.5 3:-23.4:-46.5 4:-23.4:-46.6"));
        // Refuses the second vertex of any later save. If the procedure carried on after its first
        // statement met the lock, it would stop here, with another error or with the old vertices
        // already gone.
        QCOMPARE(fresh.execNative(QStringLiteral(
                     "CREATE TRIGGER falha BEFORE INSERT ON ALVOPOLIGONO WHEN NEW.NRORDEM = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'segundo vertice recusado'); END")),
                 QString());
        sqlite3* rival = nullptr;
        QCOMPARE(sqlite3_open(fresh.file().toUtf8().constData(), &rival), SQLITE_OK);
        // IMMEDIATE takes the write lock at once without changing anything, so the later ROLLBACK
        // leaves the data as it was.
        QCOMPARE(sqlite3_exec(rival, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // the rival lets go the moment this workstation gives up waiting
        const auto shared = SqliteDatabase::open(fresh.file());
        // A busy handler belongs to one sqlite3 handle, so this works only if open gives back the
        // handle that the fixture's connection runs on.
        sqlite3_busy_handler(
            shared->handle(),
            [](void* other, int) {
                sqlite3_exec(static_cast<sqlite3*>(other), "ROLLBACK", nullptr, nullptr, nullptr);
                // 0 tells SQLite to stop retrying, so the waiting statement fails as busy although
                // the lock is now free. Statements after it would succeed, which is what exposes a
                // procedure that ignores the first failure.
                return 0;
            },
            rival);
        try {
            fresh.exec(
                QStringLiteral("EXEC SPGRAVAPOLIGONO 1, '-46.6 -23.5,-46.5 -23.5,-46.6 "
                               "-23.4,-46.6 -23.5,'"));
            QFAIL("saved under another workstation's lock");
        } catch (const EngineError& e) {
            // SQL Server's number and text for a lock time-out. The trigger's refusal would not
            // carry them, so the save is known to have stopped at the lock.
            QCOMPARE(e.nativeCode(), 1222);
            QCOMPARE(e.message(), QStringLiteral("Lock request time out period exceeded."));
        }
        sqlite3_close(rival);
        // The handler installed above still points at the closed rival, so the time-out is set
        // anew before anything else runs on this handle.
        fresh.exec(QStringLiteral("SET LOCK_TIMEOUT 5000"));
        QCOMPARE(vertices(), antes);
        // The raw text is kept as sent, closing point and trailing comma included, and must
        // survive the failed save along with the vertices.
        QCOMPARE(fresh.value(QStringLiteral("SELECT DSCOORDPOLIGONO FROM ALVO WHERE CDALVO = 1"))
                     .toByteArray(),
                 quadrado.toUtf8());
    }

private:
    // Gives the first cell of the first row as text, or an empty string when there is no row. The
    // SQL is read as Latin-1, so keep it to ASCII: accented letters in a UTF-8 source would be
    // garbled.
    static QString rowsOf(Connection& c, const char* sql) {
        return c.execute(QString::fromLatin1(sql))
            .resultSets.first()
            .rows.value(0)
            .value(0)
            .toString();
    }
    // The digest a database file's header holds of the scripts it was built from.
    static void setHeaderDigest(const QString& file, int digest) {
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE a wrong path fails instead of making an empty file. A failed
        // QCOMPARE returns from this helper only; the calling test carries on, already marked as
        // failed.
        QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(digest);
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Splits the path into the folder as Data Source and the file name, extension included, as
    // Initial Catalog.
    static int countOf(const QString& file) {
        Connection& c = Connection::named(QStringLiteral("contagem"));
        c.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=%2")
                .arg(QFileInfo(file).absolutePath(), QFileInfo(file).fileName()));
        const int n = rowsOf(c, "SELECT COUNT(*) FROM COMBOFIXA WHERE dsChave = 'MARCA'").toInt();
        // Drops all named connections, not just this one, so a caller must not use a Connection
        // reference obtained before the call.
        Connection::removeAll();
        return n;
    }
};

QTEST_GUILESS_MAIN(TestDbSchema)
#include "tst_db_schema.moc"
