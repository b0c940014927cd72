/*
 * Tests the SQL helpers against a real SQLite file in a temporary installation. init builds the
 * file and points two named connections at it, "db" and "AdoDbGeral", so that both families of
 * helpers work on the same table. The largest test forces failures and checks where each one ends
 * up: in a log file, in a message box or with the caller. The others cover how statements are
 * rewritten before they run, how criteria are joined, and which clock answers for the server.
 */
#include <sqlite3.h>

#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqliteDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using namespace kdv;
using data::ConnectionFamily;
using data::DataSet;

namespace {

// A server whose clock is far from the workstation's.
void relogioDoServidor(sqlite3_context* ctx, int, sqlite3_value**) {
    // The -1 lets SQLite measure the text up to its closing zero. SQLITE_STATIC tells it that no
    // copy is needed, which holds because a literal lives as long as the program.
    sqlite3_result_text(ctx, "2001-02-03 04:05:06.789", -1, SQLITE_STATIC);
}

enum class Helper { Select, AdoSelect, Execute, AdoExecute };
// Engine stands for a statement that the database refuses, DataSetLayer for a failure provoked by
// giving the data set no statement.
enum class Failure { Engine, DataSetLayer };

// The statement is well formed but names a table that init does not create, so the failure comes
// from the database.
const QString kBadStatement = QStringLiteral("select nada from TABELA_INEXISTENTE");

// The extra part lands right behind the database name, so it has to begin with its own semicolon,
// as in ";Driver=MSACCESS". Both values go into one arg call, so a percent sign in the directory
// is not taken for a placeholder.
QString embedded(const QString& dir, const QString& extra = {}) {
    return QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=teste%2")
        .arg(dir, extra);
}

}  // namespace

// Both enums are used as column types in the catching table, and QVariant can hold them just after
// this declaration. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Helper)
Q_DECLARE_METATYPE(Failure)

class TestSqlHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempInstallation> inst_;

    // A log that cannot be opened reads as empty, so "nothing was logged" also covers a file that
    // was not created.
    QString logOf(const QString& prefix) const {
        QFile file(ArquivoLogSQL(prefix));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Gives the first value of each row in the first result set. With no result set the list is
    // empty.
    QVariantList column(const QString& sql) {
        QVariantList values;
        for (const auto& row : db::Connection::named("db").execute(sql).resultSets.value(0).rows)
            values << row.value(0);
        return values;
    }

private slots:
    // Connections are dropped first so that none still points at the previous test's directory.
    // The database file has to exist before the first statement creates the table. The table is
    // made through "db" and is visible to "AdoDbGeral" because both strings name the same file.
    void init() {
        inst_ = std::make_unique<test::TempInstallation>();
        db::Connection::removeAll();
        QVERIFY(db::EmbeddedEngine::createDatabaseFile(inst_->path("teste.db")));
        db::Connection::named("db").setConnectionString(embedded(inst_->dir()));
        db::Connection::named("AdoDbGeral").setConnectionString(embedded(inst_->dir()));
        db::Connection::named("db").execute(
            "CREATE TABLE TESTE (CD INT NOT NULL PRIMARY KEY, DS VARCHAR(60))");
    }
    void cleanup() {
        // The connections go before the installation, since they point at the database file inside
        // its directory.
        db::Connection::removeAll();
        inst_.reset();
    }

    // Each form of each helper catches its own families: a block in its log, a box, or the error
    // reaching the caller.
    void catchingTable_data() {
        QTest::addColumn<Helper>("helper");
        QTest::addColumn<int>("show");  // -1: the form without the flag
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("log");  // empty: no block anywhere
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("escapes");
        const auto row = [](const char* name, Helper h, int show, Failure f, const char* log,
                            bool box, bool escapes = false) {
            QTest::newRow(name) << h << show << f << QString::fromLatin1(log) << box << escapes;
        };
        const auto S = Helper::Select, AS = Helper::AdoSelect, E = Helper::Execute,
                   AE = Helper::AdoExecute;
        const auto eng = Failure::Engine, ds = Failure::DataSetLayer;
        row("Select engine", S, -1, eng, "SelectSQL_", true);
        row("Select data set", S, -1, ds, "SelectSQL_", true);
        row("Select silent", S, 0, eng, "SelectSQL_", false);
        row("Select shown", S, 1, eng, "SelectSQL_", true);
        // This is the one form that lets the error out: without the flag AdoSelectSQL leaves a
        // provider error to its caller, unlogged. With the flag, 0 or 1, it catches the same error
        // and logs it.
        row("AdoSelect provider escapes", AS, -1, eng, "", false, true);
        row("AdoSelect data set", AS, -1, ds, "ADOSelectSQL_", true);
        row("AdoSelect silent provider", AS, 0, eng, "ADOSelectSQL_", false);
        row("AdoSelect shown provider", AS, 1, eng, "ADOSelectSQL_", true);
        row("Execute engine", E, -1, eng, "ExecuteSQL_", true);
        row("Execute data set", E, -1, ds, "ExecuteSQL_", true);
        row("Execute silent engine", E, 0, eng, "ExecuteSQL_", false);
        row("Execute shown engine", E, 1, eng, "ExecuteSQL_", true);
        row("Execute silent data set: logged", E, 0, ds, "ExecuteSQL_", false);
        // With the flag set, ExecuteSQL shows a data set failure but writes no block. With the
        // flag off, the row above, it is the other way round.
        row("Execute shown data set: not logged", E, 1, ds, "", true);
        row("AdoExecute provider", AE, -1, eng, "ADOExecuteSQL_", true);
        row("AdoExecute data set", AE, -1, ds, "ADOExecuteSQL_", true);
        row("AdoExecute silent", AE, 0, eng, "ADOExecuteSQL_", false);
        row("AdoExecute shown", AE, 1, eng, "ADOExecuteSQL_", true);
    }
    void catchingTable() {
        QFETCH(Helper, helper);
        QFETCH(int, show);
        QFETCH(Failure, failure);
        QFETCH(QString, log);
        QFETCH(bool, box);
        QFETCH(bool, escapes);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        const bool ado = helper == Helper::AdoSelect || helper == Helper::AdoExecute;
        // The family and the connection name go together: the two Ado helpers use "AdoDbGeral",
        // the other two "db".
        DataSet q(ado ? ConnectionFamily::Ado : ConnectionFamily::Bde, ado ? "AdoDbGeral" : "db");
        const QString sql = failure == Failure::Engine ? kBadStatement : QString();

        bool result = false;
        bool escaped = false;
        try {
            switch (helper) {
                case Helper::Select:
                    // The test for a negative value must come first, because -1 converts to true
                    // and would otherwise call the form with the flag.
                    result = show < 0 ? SelectSQL(q, sql) : SelectSQL(q, sql, show);
                    break;
                case Helper::AdoSelect:
                    result = show < 0 ? AdoSelectSQL(q, sql) : AdoSelectSQL(q, sql, show);
                    break;
                case Helper::Execute:
                    result = show < 0 ? ExecuteSQL(q, sql) : ExecuteSQL(q, sql, bool(show));
                    break;
                case Helper::AdoExecute:
                    result = show < 0 ? AdoExecuteSQL(q, sql) : AdoExecuteSQL(q, sql, bool(show));
                    break;
            }
        } catch (const db::ProviderError&) {
            escaped = true;
        }
        QCOMPARE(escaped, escapes);
        QVERIFY2(!result, "a failed statement answered True");
        // The controls must be enabled again after a failure too, also when the exception left the
        // helper.
        QVERIFY(!q.controlsDisabled());
        QCOMPARE(boxes.shown().size(), box ? 1 : 0);
        if (box)
            QCOMPARE(boxes.shown().first().caption, QStringLiteral("Informação do Banco de Dados"));
        const QStringList prefixes = {"SelectSQL_", "ADOSelectSQL_", "ExecuteSQL_",
                                      "ADOExecuteSQL_"};
        for (const QString& prefix : prefixes) {
            const QString text = logOf(prefix);
            // A block is recognised by its line of 52 plus signs. QString::count also counts
            // overlapping matches, so exactly 52 signs count once and 53 would count twice. The
            // other three logs must hold no such line, which catches a block written to the wrong
            // file.
            QCOMPARE(text.count(QString(52, QLatin1Char('+'))), prefix == log ? 1 : 0);
            if (prefix == log)
                QVERIFY(text.contains("\r\n" + sql + "\r\n"));
        }
    }

    void logFileNames() {
        QCOMPARE(ArquivoLogSQL("ADOExecuteSQL_"), inst_->path("ADOExecuteSQL_Korvid.log"));
    }

    // Only a-z are upper-cased, in the statement and in text parameters; the log keeps the
    // statement as given.
    void executeUpperCasesAsciiOnly() {
        test::ScriptedMessages boxes;
        DataSet q(ConnectionFamily::Bde, "db");
        // The whole statement is changed, quoted values included: in 'ação' the a and the o become
        // capitals while ç and ã stay, which stores "AçãO".
        QVERIFY(ExecuteSQL(q, QStringLiteral("insert into teste (cd, ds) values (1, 'ação')")));
        // The parameter names differ in case from those in the statement, "Cd" and "dS" against
        // :cd and :ds, and must still find their places.
        QVERIFY(ExecuteSQL(q, QStringLiteral("insert into teste (cd, ds) values (:cd, :ds)"), false,
                           {{"Cd", 2}, {"dS", QStringLiteral("coração é ok")}}));
        DataSet ado(ConnectionFamily::Ado, "AdoDbGeral");
        QVERIFY(AdoExecuteSQL(ado, QStringLiteral("insert into teste (cd, ds) values (:cd, :ds)"),
                              {{"cd", 3}, {"ds", QStringLiteral("ÿz")}}));
        QCOMPARE(column("SELECT DS FROM TESTE ORDER BY CD"),
                 (QVariantList{QStringLiteral("AçãO"), QStringLiteral("CORAçãO é OK"),
                               QStringLiteral("ÿZ")}));

        // Key 1 is already taken, so the primary key refuses this row. The log must then hold the
        // statement in its original lower case, and the false flag keeps the box away.
        const QString failing = QStringLiteral("insert into teste (cd, ds) values (1, 'ação')");
        QVERIFY(!ExecuteSQL(q, failing, false));
        QVERIFY(logOf("ExecuteSQL_").contains(failing));
        QVERIFY(boxes.shown().isEmpty());
    }

    void selectKeepsCase() {
        test::ScriptedMessages boxes;
        // The row goes in through the connection and not through ExecuteSQL, which would have
        // stored it as "ABC".
        db::Connection::named("db").execute("INSERT INTO TESTE (CD, DS) VALUES (1, 'abc')");
        DataSet q(ConnectionFamily::Bde, "db");
        // SQLite compares text by case, so an upper-cased statement would look for 'ABC' and find
        // no record.
        const QString sql = QStringLiteral("select ds from teste where ds = 'abc'");
        QVERIFY(SelectSQL(q, sql));
        QCOMPARE(q.sql(), sql);
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(0)->value().toString(), QStringLiteral("abc"));
        QVERIFY(AdoSelectSQL(q, sql, true));
        QVERIFY(!q.controlsDisabled());
    }

    void accessAliasChangesFirstPercent_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("adjusted");
        // Just the first percent sign changes: '%x%' becomes '*x%', with the second one left as it
        // is.
        QTest::newRow("access like") << "MSACCESS"
                                     << "select * from teste where ds like '%x%'"
                                     << "select * from teste where ds like '*x%'";
        // Here the percent sign is an operator. Without a LIKE in the statement it must stay.
        QTest::newRow("access without like") << "msaccess"
                                             << "select 10 % 3 from teste"
                                             << "select 10 % 3 from teste";
        QTest::newRow("other driver") << ""
                                      << "select * from teste where ds like '%x%'"
                                      << "select * from teste where ds like '%x%'";
    }
    void accessAliasChangesFirstPercent() {
        QFETCH(QString, driver);
        QFETCH(QString, sql);
        QFETCH(QString, adjusted);
        if (!driver.isEmpty())
            db::Connection::named("db").setConnectionString(
                embedded(inst_->dir(), ";Driver=" + driver));
        DataSet q(ConnectionFamily::Bde, "db");
        QString text = sql;
        QVERIFY(AjustaSQLAccess(q, text));
        QCOMPARE(text, adjusted);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        // The outcome of the query does not matter here, just the text left in the data set, which
        // shows that SelectSQL makes the same change by itself.
        SelectSQL(q, sql);
        QCOMPARE(q.sql(), adjusted);
    }

    // A text read once without a '%', then changed in place by its owner, is looked at anew.
    void accessAliasLooksAtATextChangedSince() {
        db::Connection::named("db").setConnectionString(embedded(inst_->dir(), ";Driver=MSACCESS"));
        DataSet q(ConnectionFamily::Bde, "db");
        QString text = QStringLiteral("select * from teste where ds like 'x#'");
        // detach gives the text a buffer of its own in place of the literal's. The later change
        // can then happen inside that buffer, with the same length, so a result remembered by
        // address or size would be out of date.
        text.detach();
        QVERIFY(AjustaSQLAccess(q, text));
        QCOMPARE(text, QStringLiteral("select * from teste where ds like 'x#'"));
        text[text.indexOf(u'#')] = u'%';
        QVERIFY(AjustaSQLAccess(q, text));
        QCOMPARE(text, QStringLiteral("select * from teste where ds like 'x*'"));
    }

    void driverOfAlias() {
        // A connection string without a Driver entry gives "SQLITE", and a name without a
        // connection gives an empty text.
        QCOMPARE(DriverDoAlias("db"), QStringLiteral("SQLITE"));
        QCOMPARE(DriverDoAlias("nenhuma"), QString());
    }

    void juntaCriterios_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("joined");
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"A = :A"} << QStringList{"A = :A"};
        // The " AND " goes behind each line but the last, so the lines can follow one another in a
        // WHERE clause without one left over at its end.
        QTest::newRow("three") << QStringList{"A = :A", "B = :B", "C = :C"}
                               << QStringList{"A = :A AND ", "B = :B AND ", "C = :C"};
    }
    void juntaCriterios() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, joined);
        Criterios criterios{lines, {{"A", 1}}};
        JuntaCriterios(criterios);
        QCOMPARE(criterios.linhas, joined);
        // The value was stored under "A" and is found under "a", so names are looked up without
        // regard to case. Joining the lines leaves the values alone.
        QCOMPARE(criterios.valores.value("a"), QVariant(1));
    }

    // The server's clock, set apart from the workstation's, is the one answered; an unreachable
    // server gives the local time.
    void serverClockAndFallback() {
        const auto banco = db::SqliteDatabase::open(inst_->path("teste.db"));
        // A function registered in SQLite belongs to one open connection and not to the file. It
        // is seen by DataHoraServidor just because open hands back the handle that the "db"
        // connection uses as well.
        QCOMPARE(sqlite3_create_function(banco->handle(), "getdate", 0, SQLITE_UTF8, nullptr,
                                         &relogioDoServidor, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(DataHoraServidor(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789)));

        // The local time cannot be known exactly, so it is taken before and after the call, and
        // the answer must lie between the two.
        const QDateTime before = QDateTime::currentDateTime();

        // The directory does not exist, so the database cannot be opened and the server's clock
        // cannot be asked.
        db::Connection::named("db").setConnectionString(
            embedded(inst_->path("pasta/que/nao/existe")));
        const QDateTime local = DataHoraServidor();
        QVERIFY(local >= before && local <= QDateTime::currentDateTime());
    }
};

QTEST_GUILESS_MAIN(TestSqlHelpers)
#include "tst_sqlhelpers.moc"
