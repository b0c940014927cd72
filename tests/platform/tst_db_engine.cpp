#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

using namespace kdv::db;

// The embedded engine end to end: named connections, parameters, types, transactions.
class TestDbEngine : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    Connection& connect(const QString& name) {
        Connection& c = Connection::named(name);
        c.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=teste")
                .arg(dir_.path()));
        return c;
    }

private slots:
    void initTestCase() {
        QVERIFY(EmbeddedEngine::createDatabaseFile(dir_.filePath(QStringLiteral("teste.db"))));
        connect(QStringLiteral("db"))
            .execute(QStringLiteral(
                "CREATE TABLE T (cd int IDENTITY(1,1) NOT NULL CONSTRAINT PK_T PRIMARY KEY, "
                "nome varchar(40) NULL, dt datetime NULL, valor float NULL, fl bit NULL)"));
    }
    void cleanupTestCase() { Connection::removeAll(); }

    void insertAndSelectWithNamedParameters() {
        Connection& db = connect(QStringLiteral("db"));
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7, 123));
        ExecResult r = db.execute(
            QStringLiteral("INSERT INTO T (nome, dt, valor, fl) VALUES (:Nome, :DT, :valor, :fl)"),
            {{QStringLiteral("nome"), QStringLiteral("ação")},
             {QStringLiteral("dt"), when},
             {QStringLiteral("VALOR"), 1.5},
             {QStringLiteral("fl"), true}});
        QCOMPARE(r.rowsAffected, 1);
        QVERIFY(r.lastInsertId.isValid());
        Connection& geral = connect(QStringLiteral("AdoDbGeral"));
        ExecResult s = geral.execute(QStringLiteral("SELECT cd, nome, dt, valor, fl FROM T "
                                                    "WHERE cd = ?"),
                                     Params().add(r.lastInsertId));
        QCOMPARE(s.resultSets.size(), 1);
        const ResultSet& set = s.resultSets.first();
        QCOMPARE(set.rows.size(), 1);
        QCOMPARE(set.rows[0][1].toString(), QStringLiteral("ação"));
        QCOMPARE(set.rows[0][2].toDateTime(), when);
        QCOMPARE(set.rows[0][2].typeId(), QMetaType::QDateTime);
        QCOMPARE(set.rows[0][3].toDouble(), 1.5);
        QCOMPARE(set.rows[0][4].toBool(), true);
        QCOMPARE(set.columnIndex(QStringLiteral("DT")), 2);
    }
};

QTEST_GUILESS_MAIN(TestDbEngine)
#include "tst_db_engine.moc"
