/*
 * Checks when identifyOperator takes the operator from the command-line arguments and when it
 * falls back to the login. Each row gets a temporary installation with its own database, and a
 * login that counts its runs and returns false, so a true result can come only from the arguments.
 * The session parameters are shared between rows and are cleared before the call.
 */
#include <QtTest>

#include "app/Repasse.h"
#include "core/lib/Parametros.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "tests/support/TempInstallation.h"

class TestHandOver : public QObject {
    Q_OBJECT
private slots:
    void launcherHandsTheOperatorOver_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<bool>("accepted");
        const QString prog = QStringLiteral("Korvid");
        QTest::newRow("active operator") << QStringList{prog, "1", "MARIA"} << true << true;
        QTest::newRow("more arguments") << QStringList{prog, "1", "MARIA", "x"} << true << true;
        QTest::newRow("no arguments") << QStringList{prog} << true << false;
        QTest::newRow("code only") << QStringList{prog, "1"} << true << false;
        QTest::newRow("empty name") << QStringList{prog, "1", ""} << true << false;
        // Operator 4 is active with an empty name: an empty argument is never tried.
        QTest::newRow("empty name of an active operator")
            << QStringList{prog, "4", ""} << true << false;
        QTest::newRow("inactive operator") << QStringList{prog, "2", "JOSE"} << true << false;
        // Both operators exist and are active, but code 1 is MARIA's and ANA has code 3; the pair
        // must match on one record.
        QTest::newRow("two operators' code and name")
            << QStringList{prog, "1", "ANA"} << true << false;
        // A conversion that stopped at the first non-digit would read 1 here and let MARIA in.
        QTest::newRow("code not a number") << QStringList{prog, "1x", "MARIA"} << true << false;
        // Pasted into the statement, this name would close the quote and add a condition that is
        // true for every record.
        QTest::newRow("name as SQL") << QStringList{prog, "1", "X' OR '1'='1"} << true << false;
        // Without the table the query fails, which must lead to the login like a refusal.
        QTest::newRow("check cannot run") << QStringList{prog, "1", "MARIA"} << false << false;
    }
    void launcherHandsTheOperatorOver() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withTable);
        QFETCH(bool, accepted);
        kdv::test::TempInstallation inst;
        QVERIFY(kdv::db::EmbeddedEngine::createDatabaseFile(inst.path(QStringLiteral("kdv.db"))));
        // The call under test is given no connection, so the database is set beforehand on the
        // named one.
        auto& ado = kdv::db::Connection::named(QStringLiteral("AdoDbGeral"));
        ado.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=kdv.db")
                .arg(inst.dir()));
        if (withTable) {
            ado.execute(
                QStringLiteral("CREATE TABLE OP (CDOP INT NOT NULL PRIMARY KEY, "
                               "DSNOMEACESSO VARCHAR(30) NULL, FLATIVO SMALLINT NULL)"));
            ado.execute(
                QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, FLATIVO) VALUES "
                               "(1, 'MARIA', 1), (2, 'JOSE', 0), (3, 'ANA', 1), (4, '', 1)"));
        }
        kdv::Parametros().clear();
        int logins = 0;
        const bool in = kdv::app::identifyOperator(arguments, [&logins] {
            ++logins;
            return false;
        });
        // Done before the comparisons, because a failing QCOMPARE leaves the function at once and
        // would keep the connection for the next row.
        kdv::db::Connection::removeAll();

        QCOMPARE(in, accepted);
        QCOMPARE(logins, accepted ? 0 : 1);
        // A refused hand-over must leave no trace, not even the code alone.
        QCOMPARE(kdv::Parametros().lines(),
                 (accepted ? QStringList{"CODUSR=1", "NOMEUSR=MARIA"} : QStringList{}));
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
