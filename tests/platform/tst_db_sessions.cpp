// Named connections to one file, each a session of its own as on the server: its own
// transaction, row locks, lock time-out and identity, however the connections meet on the
// file's one handle.

#include <sqlite3.h>

#include <QtTest>
#include <future>
#include <thread>

#include "tst_db_support.h"

using namespace kdv::db;
using kdv::test::rowsText;

class TestDbSessions : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;

    // A: the database "db" (a register's save); B: the key generator's connection; C: the
    // general connection (the integration log).
    Connection& session(const QString& letter) {
        if (letter == QLatin1String("A"))
            return scratch_->db();
        return scratch_->connect(letter == QLatin1String("B") ? QStringLiteral("unidacConnection")
                                                              : QStringLiteral("AdoDbGeral"));
    }
    // The rows as another workstation reads them: what the file holds committed.
    QString committed(const QString& sql) {
        EmbeddedEngine outside(ConnectionData::parse(scratch_->db().connectionString()), false);
        outside.open();
        return rowsText(outside.execute(sql, {}));
    }
    // Steps "<connection> <verb> [values]" separated by "|": begin, commit, rollback; ins x,
    // upd x y (the row x becomes y), del x on the table SEMID.
    void run(const QString& steps) {
        for (const QString& step : steps.split(u'|')) {
            try {
                runStep(step);
            } catch (const EngineError& e) {
                QFAIL(qPrintable(step + QStringLiteral(": ") + e.message()));
            }
            if (QTest::currentTestFailed())
                return;
        }
    }
    void runStep(const QString& step) {
        const QStringList w = step.split(u' ');
        Connection& c = session(w.at(0));
        const QString& verb = w.at(1);
        if (verb == QLatin1String("begin"))
            c.beginTransaction();
        else if (verb == QLatin1String("commit"))
            c.commit();
        else if (verb == QLatin1String("rollback"))
            c.rollback();
        else if (verb == QLatin1String("ins"))
            c.execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES (:a, 0)"),
                      {{QStringLiteral("a"), w.at(2)}});
        else if (verb == QLatin1String("upd"))
            QCOMPARE(c.execute(QStringLiteral("UPDATE SEMID SET a = :novo, b = b + 1 "
                                              "WHERE a = :a"),
                               {{QStringLiteral("a"), w.at(2)}, {QStringLiteral("novo"), w.at(3)}})
                         .rowsAffected,
                     1);
        else if (verb == QLatin1String("del"))
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM SEMID WHERE a = :a"),
                               {{QStringLiteral("a"), w.at(2)}})
                         .rowsAffected,
                     1);
        else
            QFAIL(qPrintable(step));
    }

    // Triggers as the schema scripts create theirs: in SQLite's words, on a handle of their own.
    void createTriggers(std::initializer_list<const char*> triggers) {
        sqlite3* handle = nullptr;
        const QByteArray file = (scratch_->folder() + QStringLiteral("/teste.db")).toUtf8();
        QCOMPARE(sqlite3_open(file.constData(), &handle), SQLITE_OK);
        for (const char* trigger : triggers)
            QCOMPARE(sqlite3_exec(handle, trigger, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    static void expectLockTimeout(const std::function<void()>& statement) {
        try {
            statement();
            QFAIL("written over another connection's row lock");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), QStringLiteral("Lock request time out period exceeded."));
            QCOMPARE(e.nativeCode(), 1222);
        }
    }

private slots:
    void init() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        scratch_->db().execute(QStringLiteral(
            "CREATE TABLE T (cd int IDENTITY(1,1) NOT NULL CONSTRAINT PK_T PRIMARY KEY, "
            "nome varchar(40) NULL, dt datetime NULL, valor float NULL, fl bit NULL, "
            "foto image NULL)"));
        scratch_->db().execute(
            QStringLiteral("CREATE TABLE SEMID (a varchar(5) NOT NULL, b int "
                           "NULL)"));
        scratch_->db().execute(
            QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('c1', 10), ('c2', 20)"));
    }
    void cleanup() { scratch_.reset(); }

    // What each connection wrote outside a transaction, or in a transaction it committed,
    // stays whatever the other connections' transactions do; a rollback undoes its own
    // connection's writes alone (the rows each wrote are its own: no two write one row while
    // a transaction holds it).
    void writesStayTheirConnections_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("rows");  // a,b of SEMID as the file holds them at the end
        QTest::newRow("key generator failing in a save: its counter and trace stay")
            << "A begin|A ins a1|B upd c1 k1|C ins t1|C ins t2|A upd c2 a2|A rollback"
            << "c2,20|k1,11|t1,0|t2,0";
        QTest::newRow("the same save committed")
            << "A begin|A ins a1|B upd c1 k1|C ins t1|C ins t2|A upd c2 a2|A commit"
            << "a1,0|a2,21|k1,11|t1,0|t2,0";
        QTest::newRow("one connection alone, rolled back") << "A begin|A ins a1|A upd c1 a2|A "
                                                              "del c2|A rollback"
                                                           << "c1,10|c2,20";
        QTest::newRow("one connection alone, committed") << "A begin|A ins a1|A upd c1 a2|A "
                                                            "del c2|A commit"
                                                         << "a1,0|a2,11";
        QTest::newRow("B's committed transaction inside A's, which rolls back")
            << "A begin|A ins a1|B begin|B ins b1|B upd c1 b2|B commit|A ins a2|A rollback"
            << "b1,0|b2,11|c2,20";
        QTest::newRow("B's transaction rolled back inside A's, which commits")
            << "A begin|A ins a1|B begin|B ins b1|B upd c1 b2|B rollback|A commit"
            << "a1,0|c1,10|c2,20";
        QTest::newRow("A commits while B's is open; B commits")
            << "A begin|A ins a1|B begin|B ins b1|A commit|B ins b2|B commit"
            << "a1,0|b1,0|b2,0|c1,10|c2,20";
        QTest::newRow("A commits while B's is open; B rolls back")
            << "A begin|A ins a1|A upd c1 a2|B begin|B ins b1|A commit|B upd c2 b2|B rollback"
            << "a1,0|a2,11|c2,20";
        QTest::newRow("both roll back, A first")
            << "A begin|A ins a1|B begin|B del c1|C ins t1|A rollback|B rollback"
            << "c1,10|c2,20|t1,0";
        QTest::newRow("both roll back, B first")
            << "A begin|A ins a1|B begin|B del c1|C ins t1|B rollback|A rollback"
            << "c1,10|c2,20|t1,0";
        QTest::newRow("B began first and rolls back; A's commits")
            << "B begin|B upd c2 b1|A begin|A ins a1|B rollback|A commit"
            << "a1,0|c1,10|c2,20";
        QTest::newRow("a row written outside a transaction, then by one that rolls back")
            << "A begin|C ins t1|C upd c1 t2|A upd t1 a1|A upd t2 a2|A rollback"
            << "c2,20|t1,0|t2,11";
        QTest::newRow("a row of a committed transaction, then deleted by one that rolls back")
            << "A begin|B begin|B ins b1|B commit|A del b1|A del c1|A rollback"
            << "b1,0|c1,10|c2,20";
        QTest::newRow("a row of a rolled back transaction written again, rolled back again")
            << "A begin|C upd c1 t1|B begin|B upd t1 b1|B rollback|A upd t1 a1|A rollback"
            << "c2,20|t1,11";
    }
    void writesStayTheirConnections() {
        QFETCH(QString, steps);
        QFETCH(QString, rows);
        run(steps);
        for (const char* letter : {"A", "B", "C"})
            QVERIFY2(!session(QLatin1String(letter)).inTransaction(), letter);
        const QString sql = QStringLiteral("SELECT a, b FROM SEMID ORDER BY a");
        QCOMPARE(committed(sql), rows);
        QCOMPARE(rowsText(session(QStringLiteral("C")).execute(sql)), rows);
    }

    // Each connection begins, commits and rolls back its own transaction: two are open at
    // once; ending one leaves the other open; a connection without one is told so, whatever
    // the others have open.
    void eachConnectionHasItsOwnTransaction() {
        Connection& a = session(QStringLiteral("A"));
        Connection& b = session(QStringLiteral("B"));
        Connection& c = session(QStringLiteral("C"));
        a.beginTransaction();
        b.beginTransaction();
        QVERIFY(a.inTransaction() && b.inTransaction() && !c.inTransaction());
        try {
            a.beginTransaction();
            QFAIL("a transaction begun inside its own");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), QStringLiteral("A transaction is already active; nested "
                                                 "transactions are not supported."));
        }
        const auto refused = [&](const std::function<void()>& end, int code) {
            try {
                end();
                QFAIL("ended a transaction it has not");
            } catch (const EngineError& e) {
                QCOMPARE(e.nativeCode(), code);
            }
        };
        refused([&] { c.commit(); }, 3902);
        refused([&] { c.rollback(); }, 3903);
        a.execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('a1')"));
        b.execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('b1')"));
        a.commit();
        QVERIFY(!a.inTransaction() && b.inTransaction());
        refused([&] { a.commit(); }, 3902);
        refused([&] { a.rollback(); }, 3903);
        // a batch's own transaction beside another connection's
        c.execute(QStringLiteral("BEGIN TRAN\nINSERT INTO SEMID (a) VALUES ('c3')\nCOMMIT"));
        QVERIFY(!c.inTransaction() && b.inTransaction());
        b.rollback();
        QVERIFY(!b.inTransaction());
        QCOMPARE(committed(QStringLiteral("SELECT a FROM SEMID ORDER BY a")),
                 QStringLiteral("a1|c1|c2|c3"));
    }

    // A row another connection's open transaction wrote is locked: a statement that writes it
    // fails at once with the server's lock time-out, even when its connection waits as long as
    // the engine allows, and nothing of the statement stays; the holder's transaction goes on,
    // and once it ends the row is free.
    void rowsOfAnOpenTransactionAreLocked_data() {
        QTest::addColumn<QString>("holder");   // steps: the transaction that holds the row
        QTest::addColumn<QString>("blocked");  // the other connection's statement
        QTest::addColumn<QString>("rows");     // a,b of SEMID after the failed statement
        QTest::newRow("update of an inserted row") << "A begin|A ins a1"
                                                   << "UPDATE SEMID SET b = 9 WHERE a = 'a1'"
                                                   << "a1,0|c1,10|c2,20";
        QTest::newRow("update of an updated row") << "A begin|A upd c1 a1"
                                                  << "UPDATE SEMID SET b = 9 WHERE a = 'a1'"
                                                  << "a1,11|c2,20";
        QTest::newRow("delete of an inserted row") << "A begin|A ins a1"
                                                   << "DELETE FROM SEMID WHERE a = 'a1'"
                                                   << "a1,0|c1,10|c2,20";
        QTest::newRow("delete of an updated row") << "A begin|A upd c2 a2"
                                                  << "DELETE FROM SEMID WHERE b > 0"
                                                  << "a2,21|c1,10";
        QTest::newRow("one row of several") << "A begin|A upd c2 a2"
                                            << "UPDATE SEMID SET b = b * 2"
                                            << "a2,21|c1,10";
        QTest::newRow("inside the other's own transaction")
            << "A begin|A upd c2 a2|B begin|B ins b1"
            << "UPDATE SEMID SET b = 7 WHERE a <> 'c1'"
            << "a2,21|b1,0|c1,10";
        QTest::newRow("the holder is the other's way round")
            << "B begin|B upd c1 b1|A begin|A ins a1"
            << "A:UPDATE SEMID SET b = 5 WHERE a IN ('a1', 'b1')"
            << "a1,0|b1,11|c2,20";
    }
    void rowsOfAnOpenTransactionAreLocked() {
        QFETCH(QString, holder);
        QFETCH(QString, blocked);
        QFETCH(QString, rows);
        run(holder);
        // the blocked statement's connection: B, or the one named before ":"
        const bool own = blocked.startsWith(QLatin1String("A:"));
        Connection& writer = session(own ? QStringLiteral("A") : QStringLiteral("B"));
        const QString statement = own ? blocked.mid(2) : blocked;
        writer.execute(QStringLiteral("SET LOCK_TIMEOUT -1"));
        const bool wasOpen = writer.inTransaction();
        expectLockTimeout([&] { writer.execute(statement); });
        QCOMPARE(writer.inTransaction(), wasOpen);
        const QString sql = QStringLiteral("SELECT a, b FROM SEMID ORDER BY a");
        QCOMPARE(rowsText(session(QStringLiteral("C")).execute(sql)), rows);
        // the holders end, and the statement runs
        for (const char* letter : {"A", "B"})
            if (session(QLatin1String(letter)).inTransaction() &&
                &session(QLatin1String(letter)) != &writer)
                session(QLatin1String(letter)).commit();
        QVERIFY(writer.execute(statement).rowsAffected > 0);
        if (writer.inTransaction())
            writer.commit();
    }

    // A statement whose trigger writes a locked row fails as a whole: its own row is not
    // written, and its connection's @@IDENTITY and SCOPE_IDENTITY() stay as they were; the
    // identity value its row took is not handed out again.
    void aTriggersWriteOnALockedRow() {
        Connection& a = session(QStringLiteral("A"));
        Connection& b = session(QStringLiteral("B"));
        createTriggers(
            {"CREATE TRIGGER trNome AFTER INSERT ON T FOR EACH ROW BEGIN "
             "UPDATE SEMID SET b = NEW.cd WHERE a = NEW.nome; END"});
        const QString both = QStringLiteral("SELECT @@IDENTITY, SCOPE_IDENTITY()");
        QCOMPARE(
            rowsText(b.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('livre')\n") + both)),
            QStringLiteral("1,1"));
        a.beginTransaction();
        a.execute(QStringLiteral("UPDATE SEMID SET b = 99 WHERE a = 'c1'"));
        expectLockTimeout(
            [&] { b.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('c1')\n") + both); });
        QCOMPARE(rowsText(b.execute(both)), QStringLiteral("1,NULL"));
        QCOMPARE(rowsText(b.execute(QStringLiteral("SELECT cd, nome FROM T"))),
                 QStringLiteral("1,livre"));
        a.commit();
        QCOMPARE(rowsText(b.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('c1')\n") + both)),
                 QStringLiteral("3,3"));
        QCOMPARE(committed(QStringLiteral("SELECT a, b FROM SEMID ORDER BY a")),
                 QStringLiteral("c1,3|c2,20"));
    }

    // SET IDENTITY_INSERT holds for the connection that set it, while it stays open: the
    // others' explicit identity values are refused, and so are its own once it was closed
    // and opened again (a new session).
    void identityInsertIsEachConnections() {
        EmbeddedEngine a(ConnectionData::parse(scratch_->db().connectionString()), true);
        Connection& b = session(QStringLiteral("B"));
        const auto insert = [](const std::function<void(const QString&)>& execute, int cd) {
            try {
                execute(QStringLiteral("INSERT INTO T (cd, nome) VALUES (%1, 'x')").arg(cd));
                return 0;
            } catch (const EngineError& e) {
                return e.nativeCode();
            }
        };
        const auto onA = [&](const QString& sql) { a.execute(sql, {}); };
        const auto onB = [&](const QString& sql) { b.execute(sql); };
        a.open();
        a.execute(QStringLiteral("SET IDENTITY_INSERT T ON"), {});
        QCOMPARE(insert(onB, 7), 544);
        QCOMPARE(insert(onA, 8), 0);
        a.close();
        a.open();
        QCOMPARE(insert(onA, 9), 544);
        QCOMPARE(committed(QStringLiteral("SELECT cd FROM T")), QStringLiteral("8"));
    }

    // A rollback after another connection wrote gives back every column of the rows it
    // changed or deleted as they were (text, date, float, bit, bytes, nulls), removes the
    // rows it inserted and those its triggers wrote, and writes no trigger's row of its own.
    // Each connection keeps its identity values throughout.
    void rolledBackRowsComeBackWhole() {
        Connection& a = session(QStringLiteral("A"));
        Connection& c = session(QStringLiteral("C"));
        a.execute(
            QStringLiteral("CREATE TABLE HIST (cdHist int IDENTITY(1,1) NOT NULL "
                           "CONSTRAINT PK_HIST PRIMARY KEY, cd int NULL, nome "
                           "varchar(40) NULL)"));
        a.execute(
            QStringLiteral("INSERT INTO T (nome, dt, valor, fl, foto) VALUES "
                           "('ação', '2024-02-29 13:45:07.123', 1.25, 1, 0x00FF01), "
                           "(NULL, NULL, NULL, NULL, NULL), ('ré', '2023-12-31 23:59:59.997', "
                           "-0.5, 0, 0x7F)"));
        createTriggers(
            {"CREATE TRIGGER trHistU AFTER UPDATE ON T FOR EACH ROW BEGIN INSERT INTO HIST "
             "(cd, nome) VALUES (OLD.cd, OLD.nome); END",
             "CREATE TRIGGER trHistD AFTER DELETE ON T FOR EACH ROW BEGIN INSERT INTO HIST "
             "(cd, nome) VALUES (OLD.cd, 'apagado'); END",
             "CREATE TRIGGER trHistI AFTER INSERT ON T FOR EACH ROW BEGIN INSERT INTO HIST "
             "(cd, nome) VALUES (NEW.cd, 'novo'); END"});
        const QString all = QStringLiteral(
            "SELECT cd, nome, dt, valor, fl, foto FROM T ORDER BY "
            "cd");
        const ExecResult before = a.execute(all);
        const QString both = QStringLiteral("SELECT @@IDENTITY, SCOPE_IDENTITY()");

        a.beginTransaction();
        a.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('de A')"));  // T 4, HIST 1
        QCOMPARE(
            rowsText(c.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('de C')\n") + both)),
            QStringLiteral("2,5"));  // T 5, its trigger's HIST 2
        a.execute(
            QStringLiteral("UPDATE T SET nome = 'x', dt = GETDATE(), valor = 9, fl = 0, "
                           "foto = 0x07 WHERE cd IN (1, 2)"));
        a.execute(QStringLiteral("DELETE FROM T WHERE cd = 3"));
        QCOMPARE(rowsText(a.execute(both)), QStringLiteral("5,NULL"));
        a.rollback();

        ExecResult after = a.execute(all);
        QCOMPARE(after.resultSets.first().rows.size(), 4);
        QCOMPARE(rowsText(a.execute(QStringLiteral("SELECT cd, nome FROM T WHERE cd > 3"))),
                 QStringLiteral("5,de C"));
        after.resultSets.first().rows.removeLast();
        QCOMPARE(after.resultSets.first().rows, before.resultSets.first().rows);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(after.resultSets.first().rows[i].last().toByteArray(),
                     before.resultSets.first().rows[i].last().toByteArray());
        // the trigger's row of C's insert alone
        QCOMPARE(committed(QStringLiteral("SELECT cdHist, cd, nome FROM HIST")),
                 QStringLiteral("2,5,novo"));
        QCOMPARE(rowsText(c.execute(both)), QStringLiteral("2,NULL"));
        QCOMPARE(rowsText(a.execute(both)), QStringLiteral("5,NULL"));
    }

    // SET LOCK_TIMEOUT holds for its own connection alone: while another workstation holds
    // the file's write lock, the connection set to 0 fails at once and the one that waits
    // (-1: as long as the engine allows; none set: the default) writes once the lock is
    // released.
    void lockTimeoutIsEachConnections_data() {
        QTest::addColumn<QString>("timeoutA");  // "": none set
        QTest::addColumn<QString>("timeoutB");
        QTest::newRow("A 0, B -1") << "0"
                                   << "-1";
        QTest::newRow("A -1, B 0") << "-1"
                                   << "0";
        QTest::newRow("A 0, B none") << "0"
                                     << "";
        QTest::newRow("A none, B 0") << ""
                                     << "0";
    }
    void lockTimeoutIsEachConnections() {
        QFETCH(QString, timeoutA);
        QFETCH(QString, timeoutB);
        Connection& a = session(QStringLiteral("A"));
        Connection& b = session(QStringLiteral("B"));
        for (auto [c, timeout] : {std::pair{&a, timeoutA}, std::pair{&b, timeoutB}})
            if (!timeout.isEmpty())
                c->execute(QStringLiteral("SET LOCK_TIMEOUT ") + timeout);
        Connection& failing = timeoutA == QLatin1String("0") ? a : b;
        Connection& waiting = &failing == &a ? b : a;
        // another workstation takes the write lock and keeps it until told, a little longer
        std::promise<void> held, told;
        const QString file = scratch_->folder() + QStringLiteral("/teste.db");
        std::thread rival([&] {
            sqlite3* handle = nullptr;
            sqlite3_open(file.toUtf8().constData(), &handle);
            sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            held.set_value();
            // told, or at the latest when a wait of the failing connection shows
            told.get_future().wait_for(std::chrono::seconds(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        });
        held.get_future().wait();
        bool failed = false;
        try {
            failing.execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('f')"));
        } catch (const EngineError& e) {
            failed = e.nativeCode() == 1222;
        }
        told.set_value();
        QString waited;
        try {
            waiting.execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('w')"));
        } catch (const EngineError& e) {
            waited = e.message();
        }
        rival.join();
        QVERIFY(failed);
        QCOMPARE(waited, QString());
        QCOMPARE(committed(QStringLiteral("SELECT a FROM SEMID WHERE b IS NULL")),
                 QStringLiteral("w"));
    }
};

QTEST_GUILESS_MAIN(TestDbSessions)
#include "tst_db_sessions.moc"
