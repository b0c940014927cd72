/*
 * Checks how ADO-style connection data picks an engine, becomes an ODBC connect string with its
 * credentials apart, and survives being written and parsed again. Nearly all cases work on text
 * alone; one opens a named Connection and expects the driver to refuse it. The insert cases look
 * at the batch text that asks for a new row's key. Slots ending in _data feed rows to the slot of
 * the same name, and the expected strings are compared whole, so key order and spelling count.
 */
#include <QtTest>

#include "platform/db/Connection.h"
#include "platform/db/SqlServerEngine.h"

using namespace kdv::db;

// What the SQL Server engine hands the ODBC driver; no server runs here.
class TestDbSqlServer : public QObject {
    Q_OBJECT
private slots:
    // Just kind() is asked of each engine and nothing is opened, so neither the folder nor the
    // server named here has to exist.
    void connectionDataChooseTheEngine() {
        const auto embedded = ConnectionData::parse(
            QStringLiteral("Provider=KDV.Embedded;Data Source=/tmp/x;Initial Catalog=Tarvello"));
        QCOMPARE(createEngine(embedded, QStringLiteral("db"))->kind(), EngineKind::Embedded);
        const auto server = ConnectionData::parse(
            QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=Tarvello"));
        QCOMPARE(createEngine(server, QStringLiteral("db"))->kind(), EngineKind::SqlServer);
    }

    void odbcStringFromConnectionData_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("odbc");
        QTest::addColumn<QString>("user");
        // The output has its own order: Initial Catalog comes first here, yet SERVER precedes
        // DATABASE. Persist Security Info leaves no trace, and with no Driver key FreeTDS is
        // expected together with its two extra settings.
        QTest::newRow("classic ADO string")
            << "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=Pw9x;"
               "Initial Catalog=Tarvello;Data Source=SRV01"
            << "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=Tarvello;TDS_Version=7.4;"
               "ClientCharset=UTF-8"
            << "sa";
        // The comma in the data source splits it into SERVER and PORT, and UID and PWD are read
        // like User ID and Password. A blank inside a value, as in the catalog, needs no braces.
        QTest::newRow("port and named instance")
            << "Provider=SQLOLEDB.1;Data Source=10.0.0.5,1444;Initial Catalog=Dom X;UID=op;"
               "PWD=Pw9x"
            << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1444;DATABASE=Dom X;TDS_Version=7.4;"
               "ClientCharset=UTF-8"
            << "op";
        // An unquoted semicolon ends a value, so the catalog is just "a" and the stray "b" is
        // dropped. Naming another driver also leaves out TDS_Version and ClientCharset, which go
        // with FreeTDS.
        QTest::newRow("local server, other driver, reserved characters")
            << "Provider=SQLOLEDB.1;Driver=ODBC Driver 18 for SQL Server;Data Source=(local);"
               "Initial Catalog=a;b;Application Name=Korvid"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=localhost;DATABASE=a;APP=Korvid"
            << "";
        // The instance stays inside SERVER and no PORT is written. SSPI turns into
        // Trusted_Connection=Yes, and no user is expected.
        QTest::newRow("integrated security")
            << "Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=srv\\inst;"
               "Initial Catalog=Tarvello"
            << "DRIVER={FreeTDS};SERVER=srv\\inst;DATABASE=Tarvello;TDS_Version=7.4;"
               "ClientCharset=UTF-8;Trusted_Connection=Yes"
            << "";
    }
    void odbcStringFromConnectionData() {
        QFETCH(QString, connection);
        QFETCH(QString, odbc);
        QFETCH(QString, user);
        const OdbcConnectInfo info = odbcConnectInfo(ConnectionData::parse(connection));
        QCOMPARE(info.connectString, odbc);
        QCOMPARE(info.user, user);
        // the password travels apart and never in the string that may be logged
        QVERIFY(!info.connectString.contains(QLatin1String("Pw9x")));
        // Refuses the key itself, so a row without a password may not leave an empty PWD entry
        // behind either.
        QVERIFY(!info.connectString.contains(QLatin1String("PWD"), Qt::CaseInsensitive));
        // QCOMPARE would print both values on a mismatch; QVERIFY shows just the expression, which
        // keeps the password out of the test output.
        QVERIFY(info.password == ConnectionData::parse(connection).password());
    }

    void quotedValuesKeepTheirSemicolons() {
        // Inside quotes a doubled mark stands for one: "a;b""c" reads as a;b"c and 'o''k' as o'k.
        const auto data = ConnectionData::parse(QStringLiteral(
            "Provider=SQLOLEDB.1;Password=\"a;b\"\"c\";User ID='o''k';Data Source=srv"));
        QVERIFY(data.password() == QStringLiteral("a;b\"c"));
        QCOMPARE(data.userId(), QStringLiteral("o'k"));
        QCOMPARE(data.dataSource(), QStringLiteral("srv"));
        // toString has to quote again, or the second parse would end the password at its
        // semicolon.
        const auto again = ConnectionData::parse(data.toString());
        QVERIFY(again.password() == data.password());
        QCOMPARE(again.userId(), data.userId());
        QVERIFY(!data.toLoggableString().contains(QLatin1String("a;b")));
    }

    void blanksThenAQuoteDoNotSwallowTheNextKeys() {
        ConnectionData data = ConnectionData::parse(
            QStringLiteral("Provider=SQLOLEDB.1;Password=x;User ID=op;Data Source=srv"));
        // setValue takes the raw value, with no parsing. Written back bare, the blank would be
        // skipped and the lone quote taken for an opening one, running on over User ID and Data
        // Source.
        data.setValue(QStringLiteral("Password"), QStringLiteral(" 'pass"));
        const auto again = ConnectionData::parse(data.toString());
        QVERIFY(again.password() == QStringLiteral(" 'pass"));
        QCOMPARE(again.userId(), QStringLiteral("op"));
        QCOMPARE(again.dataSource(), QStringLiteral("srv"));
    }

    // Any value, written and read back, comes back as it was, and so do the other keys.
    void everyValueReadsBackAsWritten() {
        // Mixes the separators, both quote marks, blanks, braces and a non-ASCII letter with plain
        // characters, so short random values often hit the quoting rules.
        const QString alphabet = QStringLiteral(" \t;='\"aZ9ç{}");
        const QStringList keys = {QStringLiteral("Provider"), QStringLiteral("Password"),
                                  QStringLiteral("User ID"), QStringLiteral("Initial Catalog"),
                                  QStringLiteral("Data Source")};
        // The fixed seed repeats the same values on each run, so a failing round can be
        // reproduced.
        QRandomGenerator random(18);
        for (int round = 0; round < 3000; ++round) {
            ConnectionData data;
            for (const QString& key : keys) {
                QString value;
                // bounded(7) gives 0 to 6, so empty values are tried too.
                for (int n = int(random.bounded(7)); n > 0; --n)
                    value += alphabet[int(random.bounded(alphabet.size()))];
                data.setValue(key, value);
            }
            const QString text = data.toString();
            // Comparing all pairs also catches a value that spilled into a neighbouring key; the
            // written text is shown on failure.
            QVERIFY2(ConnectionData::parse(text).pairs() == data.pairs(), qPrintable(text));
        }
    }

    void embeddedDataSurvivesASemicolonInTheFolder() {
        const auto data =
            ConnectionData::embedded(QStringLiteral("/tmp/a;b"), QStringLiteral("x.db"));
        const auto again = ConnectionData::parse(data.toString());
        QCOMPARE(again.engine(), EngineKind::Embedded);
        QCOMPARE(again.embeddedFile(), QStringLiteral("/tmp/a;b/x.db"));
    }

    void reservedCharactersAreBraced() {
        QCOMPARE(odbcValue(QStringLiteral("plain")), QStringLiteral("plain"));
        QCOMPARE(odbcValue(QStringLiteral("a;b")), QStringLiteral("{a;b}"));
        // A closing brace inside braces is doubled, since a single one would end the value: a}b
        // becomes {a}}b}.
        QCOMPARE(odbcValue(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
        QCOMPARE(odbcValue(QStringLiteral(" lead")), QStringLiteral("{ lead}"));
    }

    void unreachableServerIsAnEngineErrorWithoutThePassword() {
        // nothing listens on port 1: the driver fails at once
        Connection& c = Connection::named(QStringLiteral("servidor"));
        c.setConnectionString(
            QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,1;"
                           "Initial Catalog=Tarvello;User ID=sa;"
                           "Password=Pw9x"));
        try {
            c.open();
            QFAIL("connected");
        } catch (const EngineError& e) {
            // Neither code nor wording is compared, as both depend on the driver; the error just
            // has to carry some text.
            QVERIFY(!e.message().isEmpty());
            QVERIFY(!e.message().contains(QLatin1String("Pw9x")));
        }
        QVERIFY(!c.isOpen());
        // Named connections are shared through the class, so this one is removed before other
        // cases run.
        Connection::removeAll();
    }

    // A new row's key is SCOPE_IDENTITY() of the insert's own batch: a trigger's insert moves
    // @@IDENTITY, and a batch of its own is another scope.
    void insertAsksItsOwnScopeIdentity_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("asks");
        QTest::newRow("insert") << "INSERT INTO T (a) VALUES (?)" << true;
        QTest::newRow("insert with a closing mark") << "  insert into T (a) VALUES (1);" << true;
        // A question appended to the same line would become part of this comment, which is why the
        // batch needs a line break.
        QTest::newRow("insert with a comment") << "INSERT INTO T (a) VALUES (1) -- fim" << true;
        QTest::newRow("update") << "UPDATE T SET a = 1" << false;
    }
    void insertAsksItsOwnScopeIdentity() {
        QFETCH(QString, statement);
        QFETCH(bool, asks);
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails.
        bool asksIdentity = !asks;
        const QString batch = sqlServerBatch(statement, &asksIdentity);
        QCOMPARE(asksIdentity, asks);
        QVERIFY(!batch.contains(QLatin1String("@@IDENTITY")));
        if (!asks) {
            QCOMPARE(batch, statement);
            return;
        }
        // The batch holds the insert trimmed and without its closing semicolon. The remove() drops
        // every semicolon, so a new row with one inside a literal would need another check.
        QVERIFY(batch.startsWith(statement.trimmed().remove(QLatin1Char(';'))));
        // the question is a statement of its own, after the insert and outside its comment
        const QString last = batch.section(QLatin1Char('\n'), -1);
        QCOMPARE(last, QStringLiteral(";SELECT SCOPE_IDENTITY()"));
    }

    void loggableFormHidesThePassword() {
        const auto data = ConnectionData::parse(
            QStringLiteral("Provider=SQLOLEDB.1;User ID=sa;Password=Pw9x;Data Source=srv"));
        QVERIFY(!data.toLoggableString().contains(QLatin1String("Pw9x")));
    }
};

// Runs under QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDbSqlServer)
#include "tst_db_sqlserver.moc"
