// A program that ends with named connections still open must exit cleanly.

#include <QtTest>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

class TestDbExit : public QObject {
    Q_OBJECT
private slots:
    void connectionsLeftOpenAtExit() {
        static QTemporaryDir dir;  // outlives the test; the connections stay open on purpose
        // The connection registry first, the database registry after: the order that tears
        // the database registry down first at exit.
        auto& a = kdv::db::Connection::named(QStringLiteral("db"));
        QVERIFY(
            kdv::db::EmbeddedEngine::createDatabaseFile(dir.filePath(QStringLiteral("exit.db"))));
        a.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=exit")
                .arg(dir.path()));
        a.execute(QStringLiteral("CREATE TABLE T (N INT)"));
        a.execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
        auto& b = kdv::db::Connection::named(QStringLiteral("AdoDbGeral"));
        b.setConnectionString(a.connectionString());
        QCOMPARE(b.execute(QStringLiteral("SELECT N FROM T")).resultSets.value(0).rows.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDbExit)
#include "tst_db_exit.moc"
