/*
 * Feeds T-SQL batches to a scratch database and compares the rows, or the error text and number,
 * with the expected ones. The fixture is built once: CLI stands alone, while FILHO points at PAI
 * through a foreign key. A transaction opened before a case and undone after it keeps the cases
 * apart, so a case may write freely but must not count on rows another one wrote. Slots ending in
 * _data supply the rows that the slot of the same name fetches and checks. Splitting into
 * statements and the mapping of CREATE TABLE are checked on rewriteTsql directly, without running
 * the SQL.
 */
#include <QtTest>

#include "platform/db/TsqlRewriter.h"
#include "tst_db_support.h"

using namespace kdv::db;
using kdv::test::rowsText;

// The T-SQL compatibility layer: statements in, rows out; SQLite-only syntax refused; SQL
// Server's wording for constraint failures.
class TestDbCompat : public QObject {
    Q_OBJECT
private:
    // Owns the database from initTestCase() to cleanupTestCase(); db() dereferences it, so it must
    // not be called outside that span.
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;
    Connection& db() { return scratch_->db(); }

private slots:
    // Runs once, before init() has opened a transaction, so the tables and rows made here outlive
    // the rollback after each case.
    void initTestCase() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        // The identity column numbers the rows 1, 2 and 3 in the order of the inserts below, and
        // the cases look rows up by those numbers.
        db().execute(
            QStringLiteral("CREATE TABLE dbo.CLI (\n"
                           "  cd int IDENTITY(1,1) NOT NULL,\n"
                           "  nome varchar(40) NULL,\n"
                           "  dt datetime NULL,\n"
                           "  valor float NULL,\n"
                           "  CONSTRAINT PK_CLI PRIMARY KEY CLUSTERED (cd)\n"
                           ") ON [PRIMARY]"));
        // The rows are chosen for their edges: a month's last day, a year's last second, a name in
        // lower case among capitalised ones, and a row whose dt and valor are NULL.
        db().execute(QStringLiteral(
            "INSERT INTO CLI (nome, dt, valor) VALUES ('Ana', '2024-01-31 10:00:00.000', 1.5);"
            "INSERT INTO CLI (nome, dt, valor) VALUES ('bruno', '2023-12-31 23:59:59.000', 2.25);"
            "INSERT INTO CLI (nome, dt, valor) VALUES ('Carla', NULL, NULL)"));
        // No identity here: cases pick cd themselves, which lets them provoke a duplicate key. The
        // constraint is named because the expected messages quote it.
        db().execute(
            QStringLiteral("CREATE TABLE PAI (cd int NOT NULL CONSTRAINT PK_PAI PRIMARY KEY, "
                           "nome varchar(20) NOT NULL)"));
        // The foreign key is named too. It breaks from both sides: by a child without a parent and
        // by deleting a parent that still has children.
        db().execute(QStringLiteral(
            "CREATE TABLE FILHO (cd int IDENTITY(1,1) CONSTRAINT PK_FILHO PRIMARY KEY, "
            "cdPai int NOT NULL CONSTRAINT FK_FILHO_PAI REFERENCES dbo.PAI (cd), "
            "placa varchar(8) NULL)"));
        // A unique index rather than a constraint, because the server reports the two differently:
        // 2601 for the index, 2627 for the primary key.
        db().execute(
            QStringLiteral("CREATE UNIQUE NONCLUSTERED INDEX IX_FILHO_PLACA ON "
                           "FILHO (placa)"));
        // These two rows are the count of 2 that the error cases read back to show that nothing
        // was added or removed.
        db().execute(QStringLiteral("INSERT INTO PAI (cd, nome) VALUES (1, 'um')"));
        db().execute(QStringLiteral("INSERT INTO PAI (cd, nome) VALUES (2, 'dois')"));
        // Makes PAI 1 a parent with a child, so it cannot be deleted, and leaves PAI 2 without
        // one, so its key can be changed freely.
        db().execute(QStringLiteral("INSERT INTO FILHO (cdPai, placa) VALUES (1, 'ABC1234')"));
    }
    void cleanupTestCase() { scratch_.reset(); }
    // every case runs in a transaction that is undone, so cases that write leave no trace
    void init() { db().beginTransaction(); }
    // Runs after a failed case as well. The check is needed because a case or a failed batch may
    // already have ended the transaction, leaving nothing to roll back.
    void cleanup() {
        if (db().inTransaction())
            db().rollback();
    }

    void rule_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("rows");
        // Decodes as UTF-8 because some statements and answers hold accented letters.
        auto row = [](const char* name, const char* sql, const char* rows) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(rows);
        };
        row("nolock", "SELECT nome FROM CLI (NOLOCK) WHERE cd = 1", "Ana");
        row("with nolock and dbo", "SELECT c.nome FROM dbo.CLI c WITH (NOLOCK) WHERE c.cd = 2",
            "bruno");
        row("bracketed dbo", "SELECT nome FROM [dbo].[CLI] WHERE cd = 3", "Carla");
        row("top n", "SELECT TOP 2 cd FROM CLI ORDER BY cd DESC", "3|2");
        row("top (n)", "SELECT TOP (1) cd FROM CLI ORDER BY cd", "1");
        // One of the three seeded rows goes, and the count that follows in the same batch sees 2.
        // The deletion is rolled back before the next case.
        row("delete without from", "DELETE dbo.CLI WHERE cd = 3; SELECT COUNT(*) FROM CLI", "2");
        row("delete with from", "DELETE FROM CLI WHERE cd = 3; SELECT COUNT(*) FROM CLI", "2");
        // The limit has to stay inside the subquery: it picks cd 3 there, and the outer query then
        // finds that one row.
        row("top in subquery",
            "SELECT cd FROM CLI WHERE cd IN (SELECT TOP 1 cd FROM CLI ORDER BY cd DESC)", "3");
        row("distinct top", "SELECT DISTINCT TOP 1 nome FROM CLI ORDER BY nome", "Ana");
        row("national literal", "SELECT cd FROM CLI WHERE nome = N'ANA'", "1");
        row("case-insensitive equality", "SELECT cd FROM CLI WHERE nome = 'BRUNO'", "2");
        row("case-insensitive like", "SELECT cd FROM CLI WHERE nome LIKE 'c%'", "3");
        row("case-insensitive order", "SELECT nome FROM CLI ORDER BY nome", "Ana|bruno|Carla");
        row("isnull", "SELECT ISNULL(valor, 0), ISNULL(nome, 'x') FROM CLI WHERE cd = 3",
            "0,Carla");
        row("len ignores trailing spaces", "SELECT LEN('abc  '), LEN(''), LEN(NULL)", "3,0,NULL");
        // A start position moves where the search begins, not where counting begins: from position
        // 3 of 'abcb' the next b is still reported as 4. No match gives 0.
        row("charindex",
            "SELECT CHARINDEX('b', 'abcb'), CHARINDEX('B', 'abcb', 3), "
            "CHARINDEX('x', 'abc')",
            "2,4,0");
        row("left right",
            "SELECT LEFT('abcdef', 2), RIGHT('abcdef', 3), LEFT(nome, 1) "
            "FROM CLI WHERE cd = 2",
            "ab,def,b");
        // A start of 0 uses up one character of the length: positions 0, 1 and 2 are asked for,
        // and just 1 and 2 exist, giving ab. A start past the end gives an empty text, hence the
        // trailing comma.
        row("substring",
            "SELECT SUBSTRING('abcdef', 2, 3), SUBSTRING('abcdef', 0, 3), "
            "SUBSTRING('abc', 5, 2)",
            "bcd,ab,");
        row("replicate", "SELECT REPLICATE('0', 3), REPLICATE('ab', 0)", "000,");
        // texts outside ASCII, and ASCII texts on both sides of 64 characters
        row("texts of every length and letter",
            "SELECT LEFT('AÇÃO', 3), RIGHT('ação', 2), REPLICATE('a', 64), REPLICATE('a', 65)",
            "AÇÃ,ão,aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
        // CONCAT skips the NULL and turns the number into text, unlike joining with +, where one
        // NULL makes the whole result NULL.
        row("concat", "SELECT CONCAT('a', NULL, 1, 'b')", "a1b");
        row("year month day", "SELECT YEAR(dt), MONTH(dt), DAY(dt) FROM CLI WHERE cd = 1",
            "2024,1,31");
        // Weekdays count from Sunday as 1, so Wednesday 31 January 2024 is 4.
        row("datepart",
            "SELECT DATEPART(hour, dt), DATEPART(mi, dt), DATEPART(dw, dt), "
            "DATEPART(yy, dt) FROM CLI WHERE cd = 1",
            "10,0,4,2024");
        // February 2024 has no 31st, so the day is brought back to the 29th while the time of day
        // is kept.
        row("dateadd month keeps month end", "SELECT DATEADD(month, 1, dt) FROM CLI WHERE cd = 1",
            "2024-02-29 10:00:00.000");
        row("dateadd day", "SELECT DATEADD(DAY, -1, '2024-03-01')", "2024-02-29 00:00:00.000");
        // 23:59:59 on 31 December plus 90 minutes crosses midnight and the year, ending at
        // 01:29:59 on 1 January.
        row("dateadd minute", "SELECT DATEADD(MINUTE, 90, dt) FROM CLI WHERE cd = 2",
            "2024-01-01 01:29:59.000");
        // DATEDIFF counts the boundaries crossed, not the time elapsed: one second apart, yet one
        // year.
        row("datediff year boundary",
            "SELECT DATEDIFF(year, '2023-12-31 23:59:59', '2024-01-01 00:00:00')", "1");
        row("datediff day boundary", "SELECT DATEDIFF(day, '2024-01-01 23:59', '2024-01-02 00:01')",
            "1");
        // The first pair is one second apart and crosses an hour; the second is 59 minutes and 59
        // seconds apart within the same hour and gives 0.
        row("datediff hour boundary",
            "SELECT DATEDIFF(HOUR, '2024-01-01 10:59:59', '2024-01-01 11:00:00'), "
            "DATEDIFF(HOUR, '2024-01-01 10:00:00', '2024-01-01 10:59:59')",
            "1,0");
        row("datediff minute",
            "SELECT DATEDIFF(MINUTE, '2024-01-01 10:00:59', '2024-01-01 10:01:00')", "1");
        row("datediff month", "SELECT DATEDIFF(month, '2024-01-31', '2024-02-01')", "1");
        // 7 January 2024 is a Sunday. Saturday to Sunday crosses one, while Sunday to the
        // following Saturday crosses none, although it spans six days.
        row("datediff week counts sundays",
            "SELECT DATEDIFF(week, '2024-01-06', '2024-01-07'), "
            "DATEDIFF(week, '2024-01-07', '2024-01-13')",
            "1,0");
        row("datediff negative", "SELECT DATEDIFF(day, '2024-01-02', '2024-01-01')", "-1");
        row("convert 103", "SELECT CONVERT(varchar(10), dt, 103) FROM CLI WHERE cd = 1",
            "31/01/2024");
        row("convert 108", "SELECT CONVERT(varchar(8), dt, 108) FROM CLI WHERE cd = 2", "23:59:59");
        row("convert 112", "SELECT CONVERT(char(8), dt, 112) FROM CLI WHERE cd = 1", "20240131");
        row("convert 120", "SELECT CONVERT(varchar(19), dt, 120) FROM CLI WHERE cd = 1",
            "2024-01-31 10:00:00");
        row("convert 121", "SELECT CONVERT(varchar(23), dt, 121) FROM CLI WHERE cd = 1",
            "2024-01-31 10:00:00.000");
        // For the styles paired here, adding 100 keeps the layout and widens the year: 1 gives
        // 12/31/23 and 101 gives 12/31/2023.
        row("convert date-only styles",
            "SELECT CONVERT(varchar(10), dt, 1), CONVERT(varchar(10), dt, 101), "
            "CONVERT(varchar(8), dt, 2), CONVERT(varchar(10), dt, 102), CONVERT(varchar(8), dt, "
            "3), "
            "CONVERT(varchar(10), dt, 104), CONVERT(varchar(8), dt, 5), "
            "CONVERT(varchar(10), dt, 105), CONVERT(varchar(10), dt, 110), "
            "CONVERT(varchar(8), dt, 11), CONVERT(varchar(10), dt, 111), CONVERT(varchar(6), dt, "
            "12) "
            "FROM CLI WHERE cd = 2",
            "12/31/23,12/31/2023,23.12.31,2023.12.31,31/12/23,31.12.2023,31-12-23,31-12-2023,"
            "12-31-2023,23/12/31,2023/12/31,231231");
        // A date text has ten characters: char(12) pads it with two blanks and varchar(5) cuts it
        // to 31/01. With no length given, both types take 30, so plain char adds twenty blanks.
        row("convert a moment to fixed and varying texts",
            "SELECT CONCAT('[', CONVERT(char(12), dt, 103), ']'), CONVERT(varchar(5), dt, 103), "
            "CONVERT(char(4), dt, 112), CONCAT('[', CONVERT(varchar, dt, 103), ']'), "
            "CONCAT('[', CONVERT(char, dt, 103), ']') FROM CLI WHERE cd = 1",
            "[31/01/2024  ],31/01,2024,[31/01/2024],[31/01/2024                    ]");
        // a style formats a date, never a text that looks like one: a text is only cut
        row("convert texts that look like moments",
            "SELECT CONVERT(varchar(10), '2024-02-30 00:00:00.000', 103), "
            "CONVERT(varchar(10), '2024-02-29 25:00:00.000', 103), "
            "CONVERT(varchar(10), '2024-02-29 23:00:00.000', 103)",
            "2024-02-30,2024-02-29,2024-02-29");
        row("convert text to date 103", "SELECT CONVERT(datetime, '25/12/2023', 103)",
            "2023-12-25 00:00:00.000");
        // 2.345 ends in an exact half at two places and is rounded away from zero, to 2.35.
        row("convert numbers",
            "SELECT CONVERT(int, '42'), CONVERT(varchar(5), 12), "
            "CONVERT(decimal(10,2), 2.345)",
            "42,12,2.35");
        // A whole number that does not fit is not cut like a text: 12345 in varchar(3) becomes a
        // single asterisk, since 123 would read as a valid but wrong number.
        row("convert integers to fixed and varying texts",
            "SELECT CONVERT(VARCHAR(18), 10000000001), CONCAT('[', CONVERT(char(6), -42), ']'), "
            "CONVERT(varchar(3), 12345), CONCAT('[', CONVERT(varchar, cd * 1000), ']'), "
            "CONCAT('[', CONVERT(char, cd), ']'), CONVERT(nvarchar(max), -9223372036854775807), "
            "CONVERT(varchar(4), NULL) FROM CLI WHERE cd = 2",
            "10000000001,[-42   ],*,[2000],[2                             ],"
            "-9223372036854775807,NULL");
        row("cast to datetime", "SELECT CAST('2024-01-31' AS datetime)", "2024-01-31 00:00:00.000");
        row("nested cast", "SELECT CAST(CAST('7' AS int) + 1 AS varchar(3))", "8");
        // 2.675 must be handled as a decimal: the nearest binary double lies slightly below it and
        // would round to 2.67. Halves go away from zero, so -2.5 gives -3, and a third argument of
        // 1 cuts 2.679 to 2.67.
        row("round",
            "SELECT ROUND(2.675, 2), ROUND(-2.5, 0), ROUND(1234, -2), "
            "ROUND(2.679, 2, 1)",
            "2.68,-3,1200,2.67");
        // The clock's value cannot be written as an expected text, so the case checks that
        // DATEDIFF accepts it as a date and finds no difference.
        row("getdate is a date",
            "SELECT CASE WHEN DATEDIFF(second, GETDATE(), GETDATE()) = 0 "
            "THEN 1 ELSE 0 END",
            "1");
        // The literal and the comment hold the very words the rewriter acts on, as well as
        // parameter marks. No parameters are bound, so a mark taken from either would show up.
        row("literals and comments untouched",
            "SELECT 'dbo.x (NOLOCK) TOP 1 :p' -- dbo. :q LIMIT\n", "dbo.x (NOLOCK) TOP 1 :p");
        // The lines are split without a semicolon: SET and WHERE belong to the UPDATE, and SELECT
        // begins the second statement.
        row("batch without semicolons",
            "UPDATE CLI\nSET valor = 9\nWHERE cd = 3\n"
            "SELECT valor FROM CLI WHERE cd = 3",
            "9");
        row("set batch",
            "SET ANSI_NULLS ON\nSET ANSI_PADDING ON\nSET ARITHABORT ON\n"
            "SET QUOTED_IDENTIFIER ON\nSET CONCAT_NULL_YIELDS_NULL ON\n"
            "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\nSET LOCK_TIMEOUT 50000",
            "<none>");
        // Three seeded rows make the next identity 4. This must stay the first case that inserts
        // into CLI, because a rollback does not give back identity values and a row before it
        // would shift the number.
        row("insert then identity",
            "INSERT INTO CLI (nome) VALUES ('Dino')\n"
            "SELECT SCOPE_IDENTITY(), @@IDENTITY",
            "4,4");
        // The SELECT on the second line feeds the INSERT, and the one on the third is a statement
        // of its own. It finds Ana under 1 + 10 = 11.
        row("insert select",
            "INSERT INTO PAI (cd, nome)\nSELECT cd + 10, nome FROM CLI "
            "WHERE cd = 1\nSELECT nome FROM PAI WHERE cd = 11",
            "Ana");
        // 25 cannot be a month, so the text is readable only with the day first. It is stored as a
        // moment and read back in year-first form.
        row("date literal in the Portuguese format",
            "INSERT INTO CLI (nome, dt) VALUES ('Eva', '25/12/2023 08:30')\n"
            "SELECT dt FROM CLI WHERE nome = 'Eva'",
            "2023-12-25 08:30:00.000");
        // The row is stored as abc1234 and found as ABC1234, so a column of a temporary table must
        // compare without regard to case as well.
        row("session temporary table",
            "CREATE TABLE #TMPVEICULOS (NRPLACA varchar(8), CDVEIC int)\n"
            "INSERT INTO #TMPVEICULOS VALUES ('abc1234', 1)\n"
            "SELECT CDVEIC FROM #TMPVEICULOS WHERE NRPLACA = 'ABC1234'\nDROP TABLE #TMPVEICULOS",
            "1");
        // A difference of 1 is accepted because the clock may pass into the next minute between
        // the INSERT and the SELECT.
        row("default getdate",
            "CREATE TABLE D (a int NOT NULL, dt datetime NOT NULL DEFAULT GETDATE())\n"
            "INSERT INTO D (a) VALUES (1)\n"
            "SELECT CASE WHEN DATEDIFF(minute, dt, GETDATE()) <= 1 THEN 'ok' END FROM D",
            "ok");
        row("else of a case",
            "SELECT CASE WHEN cd = 1 THEN 'um' ELSE 'outro' END FROM CLI WHERE cd = 2", "outro");
        // Two whole numbers divide to a whole number, so 7 / 2 is 3; one decimal operand is enough
        // to keep the fraction.
        row("division", "SELECT 7 / 2, 7 % 4, 1.0 / 4", "3,3,0.25");
        // The divisor is just the next term, here a signed CASE: 12 / -2 is -6, times 3 is -18,
        // and the 1 added and the 1 taken off cancel out. In the second column 12 / 3 * 2 is 8.
        row("division binds the next term",
            "SELECT 1 + 12 / -CASE WHEN cd = 1 THEN 2 ELSE 5 END * 3 - 1, 12 / (1 + 2) * 2 "
            "FROM CLI WHERE cd = 1",
            "-18,8");
        row("divide by a null", "SELECT 1 / NULL, valor / 2 FROM CLI WHERE cd = 3", "NULL,NULL");
        row("money literal", "SELECT $5 + 1, $2.5, - $3", "6,2.5,-3");
        // The first SELECT completes the INSERT and the second begins a new statement, which
        // counts the two seeded rows and the new one.
        row("insert select then select",
            "INSERT INTO PAI (cd, nome)\nSELECT 20, 'x'\n"
            "SELECT COUNT(*) FROM PAI",
            "3");
    }
    // Catches the engine's error so that a refused statement fails its row with the engine's own
    // message.
    void rule() {
        QFETCH(QString, sql);
        QFETCH(QString, rows);
        try {
            QCOMPARE(rowsText(db().execute(sql)), rows);
        } catch (const EngineError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // The word is what the refusal must name. Several of these statements are valid for SQLite
    // itself, so without the check they would run instead of failing.
    void refusesSqliteSyntax_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("word");
        QTest::newRow("limit") << "SELECT cd FROM CLI LIMIT 1"
                               << "LIMIT";
        QTest::newRow("concat operator") << "SELECT nome || 'x' FROM CLI"
                                         << "||";
        QTest::newRow("ifnull") << "SELECT IFNULL(valor, 0) FROM CLI"
                                << "IFNULL";
        QTest::newRow("strftime") << "SELECT strftime('%Y', dt) FROM CLI"
                                  << "strftime";
        QTest::newRow("autoincrement") << "CREATE TABLE X (cd INTEGER PRIMARY KEY AUTOINCREMENT)"
                                       << "AUTOINCREMENT";
        QTest::newRow("insert or replace")
            << "INSERT OR REPLACE INTO PAI (cd, nome) VALUES (1, 'x')"
            << "INSERT OR";
        // The word includes the bracket because datetime alone is also a type name that T-SQL
        // allows; only the call is refused.
        QTest::newRow("datetime function") << "SELECT datetime('now')"
                                           << "datetime(";
        QTest::newRow("substr") << "SELECT substr(nome, 1, 2) FROM CLI"
                                << "substr";
        QTest::newRow("pragma") << "PRAGMA table_info(CLI)"
                                << "PRAGMA";
        // A dollar sign before a letter is refused, whereas before a digit it begins a money
        // literal, as in the money cases above.
        QTest::newRow("dollar parameter") << "SELECT $a, :b"
                                          << "$a";
        QTest::newRow("numbered parameter") << "SELECT nome FROM CLI WHERE cd = ?1"
                                            << "?1";
    }
    // QFAIL records the failure and returns from the slot instead of throwing, so it is not caught
    // below. The message must hold the word in single quotes and mention T-SQL.
    void refusesSqliteSyntax() {
        QFETCH(QString, sql);
        QFETCH(QString, word);
        try {
            db().execute(sql);
            QFAIL("accepted");
        } catch (const EngineError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("'%1'").arg(word)),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(QLatin1String("T-SQL")));
        }
    }

    void errorWording_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("primary key")
            << "INSERT INTO PAI (cd, nome) VALUES (1, 'outro')" << 2627
            << "Violation of PRIMARY KEY constraint 'PK_PAI'. Cannot insert duplicate key in "
               "object 'dbo.PAI'. The duplicate key value is (1).";
        // PAI 2 has no child row, so moving it onto key 1 breaks the primary key and nothing else.
        // The value reported is the new one.
        QTest::newRow("primary key by update")
            << "UPDATE PAI SET cd = 1 WHERE cd = 2" << 2627
            << "Violation of PRIMARY KEY constraint 'PK_PAI'. Cannot insert duplicate key in "
               "object 'dbo.PAI'. The duplicate key value is (1).";
        QTest::newRow("unique index")
            << "INSERT INTO FILHO (cdPai, placa) VALUES (1, 'ABC1234')" << 2601
            << "Cannot insert duplicate key row in object 'dbo.FILHO' with unique index "
               "'IX_FILHO_PLACA'. The duplicate key value is (ABC1234).";
        // The statement writes pai, but the message must give the name as the table was created,
        // together with its database and schema.
        QTest::newRow("null on insert")
            << "INSERT INTO pai (cd) VALUES (5)" << 515
            << "Cannot insert the value NULL into column 'nome', table 'teste.dbo.PAI'; column "
               "does not allow nulls. INSERT fails.";
        QTest::newRow("null on update")
            << "UPDATE PAI SET nome = NULL WHERE cd = 1" << 515
            << "Cannot insert the value NULL into column 'nome', table 'teste.dbo.PAI'; column "
               "does not allow nulls. UPDATE fails.";
        // On insert the message names the parent table and its key; the delete case below names
        // the child table and its referencing column instead.
        QTest::newRow("foreign key on insert")
            << "INSERT INTO FILHO (cdPai) VALUES (99)" << 547
            << "The INSERT statement conflicted with the FOREIGN KEY constraint "
               "\"FK_FILHO_PAI\". The conflict occurred in database \"teste\", table "
               "\"dbo.PAI\", column 'cd'.";
        QTest::newRow("reference on delete")
            << "DELETE FROM PAI WHERE cd = 1" << 547
            << "The DELETE statement conflicted with the REFERENCE constraint \"FK_FILHO_PAI\". "
               "The conflict occurred in database \"teste\", table \"dbo.FILHO\", column "
               "'cdPai'.";
        QTest::newRow("syntax") << "SELEC 1" << 102 << "Incorrect syntax near 'SELEC'.";
        const char* divide = "Divide by zero error encountered.";
        // SQLite answers NULL when dividing by zero, so the server's error has to be raised on top
        // of it.
        QTest::newRow("divide by zero") << "SELECT 1/0" << 8134 << divide;
        QTest::newRow("modulo by zero") << "SELECT cd % 0 FROM CLI" << 8134 << divide;
        // Only the row with cd 1 makes the divisor zero; one such row is enough to fail the whole
        // statement.
        QTest::newRow("divide by a zero expression")
            << "SELECT 10 / (cd - 1) + 1 FROM CLI" << 8134 << divide;
        // The divisor becomes zero on Carla's row alone, where ISNULL replaces the NULL valor by
        // 0.0. A bare NULL divisor would give NULL, not an error.
        QTest::newRow("divide by a zero call")
            << "SELECT cd / ISNULL(valor, 0.0) FROM CLI" << 8134 << divide;
        QTest::newRow("divide by a negated zero case")
            << "SELECT 1 / -CASE WHEN cd > 0 THEN 0 END FROM CLI" << 8134 << divide;
        // For cd 1 the quotient is 1 / -1, which is fine; for cd 2 the divisor is zero, so the
        // error arises while an UPDATE is working through its rows.
        QTest::newRow("divide by zero in an update")
            << "UPDATE PAI SET nome = CONCAT(nome, cd / (cd - 2))" << 8134 << divide;
        QTest::newRow("unknown table")
            << "SELECT * FROM NAOEXISTE" << 208 << "Invalid object name 'NAOEXISTE'.";
        QTest::newRow("unknown column")
            << "SELECT naoexiste FROM CLI" << 207 << "Invalid column name 'naoexiste'.";
    }
    // Compares the whole message and the number, then checks that the error left the transaction
    // open.
    void errorWording() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, message);
        try {
            db().execute(sql);
            QFAIL("accepted");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.nativeCode(), code);
        }
        // the failed statement changed nothing and the transaction goes on
        QVERIFY(db().inTransaction());
        // Still the two seeded rows: an insert that slipped through would give 3 and a delete 1.
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM PAI"))),
                 QStringLiteral("2"));
    }

    // Refused before any statement of the batch runs, in the server's words.
    void refusedBatches_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A valid insert placed in front of the faulty text. If the batch were run statement by
        // statement, it would add a third row and the count at the end would show it.
        const QString insert = QStringLiteral("INSERT INTO PAI (cd, nome) VALUES (7, 'x')\n");
        // When the text ends too early, the error names the last word read: a here, and the
        // opening bracket in the next case.
        QTest::newRow("unclosed column list")
            << "CREATE TABLE X (a" << 102 << "Incorrect syntax near 'a'.";
        QTest::newRow("unclosed default call")
            << "CREATE TABLE X (a int DEFAULT f(" << 102 << "Incorrect syntax near '('.";
        QTest::newRow("unclosed bracket after a statement")
            << insert + "SELECT (1" << 102 << "Incorrect syntax near '1'.";
        QTest::newRow("extra bracket")
            << insert + "SELECT 1)" << 102 << "Incorrect syntax near ')'.";
        QTest::newRow("unclosed literal")
            << insert + "SELECT nome FROM PAI WHERE nome = 'um" << 105
            << "Unclosed quotation mark after the character string 'um'.";
        // The doubled quote is part of the literal, not its end, and the message repeats it as it
        // was written.
        QTest::newRow("unclosed national literal")
            << "SELECT N'a''b" << 105
            << "Unclosed quotation mark after the character string 'a''b'.";
        // An opening bracket with no partner takes in the rest of the batch, so the message quotes
        // the table name and all that precedes it from the bracket on.
        QTest::newRow("unclosed name") << insert + "SELECT [nome FROM PAI" << 105
                                       << "Unclosed quotation mark after the character string "
                                          "'nome FROM PAI'.";
        QTest::newRow("unclosed comment")
            << insert + "SELECT 1 /* fim" << 113 << "Missing end comment mark '*/'.";
        QTest::newRow("variable beside a parameter")
            << "SELECT @x, :p" << 137 << "Must declare the scalar variable \"@x\".";
        QTest::newRow("variable in an update") << "UPDATE PAI SET nome = @nome WHERE cd = 1" << 137
                                               << "Must declare the scalar variable \"@nome\".";
        QTest::newRow("variable set")
            << insert + "SET @n = 1" << 137 << "Must declare the scalar variable \"@n\".";
        // @a names the procedure's parameter and needs no declaration; @n is the value passed, so
        // it is the one reported.
        QTest::newRow("variable as a procedure argument")
            << insert + "EXEC spQualquer @a = @n" << 137
            << "Must declare the scalar variable \"@n\".";
        QTest::newRow("error function") << insert + "SELECT @@ERROR" << 102
                                        << "Incorrect syntax near '@@ERROR': not supported by "
                                           "the embedded engine.";
        // The batch opens a transaction before the IF. It is refused as a whole, and IF is named
        // rather than @@ERROR because it comes first in the text.
        QTest::newRow("if else")
            << "BEGIN TRAN\n" + insert +
                   "\nIF (@@ERROR <> 0) \n   ROLLBACK TRAN \nELSE \n   COMMIT TRAN "
            << 102 << "Incorrect syntax near 'IF': not supported by the embedded engine.";
        QTest::newRow("declare") << "DECLARE @n int\nSELECT 1" << 102
                                 << "Incorrect syntax near 'DECLARE': not supported by the "
                                    "embedded engine.";
        QTest::newRow("while after a statement")
            << insert + "WHILE 1 = 0 SELECT 1" << 102
            << "Incorrect syntax near 'WHILE': not supported by the embedded engine.";
        QTest::newRow("else alone") << insert + "ELSE SELECT 1" << 102
                                    << "Incorrect syntax near 'ELSE': not supported by the "
                                       "embedded engine.";
    }
    void refusedBatches() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, message);
        try {
            // The same parameter is bound for the whole table of cases, although a single case
            // uses it: there the undeclared @x must be reported even with :p supplied.
            db().execute(sql, {{QStringLiteral("p"), 5}});
            QFAIL("accepted");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.nativeCode(), code);
        }
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM PAI"))),
                 QStringLiteral("2"));
    }

    // "$5" is an amount, not a mark: each parameter keeps its own value.
    void moneyLiteralTakesNoParameter() {
        // Three different values make a slip visible: if $5 took a parameter's place, 7 or 9 would
        // appear in the wrong column.
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT $5, :a, :b"),
                                       {{QStringLiteral("a"), 7}, {QStringLiteral("b"), 9}})),
                 QStringLiteral("5,7,9"));
    }

    // The statement text holds no value, just :cd, so the 1 in the message has to come from the
    // bound parameters. Only the end of the message is compared.
    void duplicateValueFromParameters() {
        try {
            db().execute(
                QStringLiteral("INSERT INTO PAI (cd, nome) VALUES (:cd, :nome)"),
                {{QStringLiteral("cd"), 1}, {QStringLiteral("nome"), QStringLiteral("x")}});
            QFAIL("accepted");
        } catch (const EngineError& e) {
            QVERIFY2(e.message().endsWith(QLatin1String("The duplicate key value is (1).")),
                     qPrintable(e.message()));
        }
    }

    // The key a statement broke is found by running it again with the same values bound.
    void foreignKeyBrokenThroughParameters_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert of a child without its parent")
            << "INSERT INTO FILHO (cdPai) VALUES (:cdPai)"
            << "cdPai" << 99
            << "The INSERT statement conflicted with the FOREIGN KEY constraint "
               "\"FK_FILHO_PAI\". The conflict occurred in database \"teste\", table "
               "\"dbo.PAI\", column 'cd'.";
        QTest::newRow("delete of a parent with children")
            << "DELETE FROM PAI WHERE cd = :cd"
            << "cd" << 1
            << "The DELETE statement conflicted with the REFERENCE constraint \"FK_FILHO_PAI\". "
               "The conflict occurred in database \"teste\", table \"dbo.FILHO\", column "
               "'cdPai'.";
    }
    void foreignKeyBrokenThroughParameters() {
        QFETCH(QString, sql);
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(QString, message);
        try {
            db().execute(sql, {{name, value}});
            QFAIL("accepted");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.nativeCode(), 547);
        }
        // The search for the broken key runs the statement again, so this also shows that the
        // second run left no rows added or removed.
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM PAI"))),
                 QStringLiteral("2"));
    }

    // The tables named here need not exist, since the batches are split but not run.
    void splitsBatches_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("statements");
        // A SET at the start of a line belongs to the UPDATE above it; in the last case of this
        // table, the same word begins a statement twice.
        QTest::newRow("update set on lines") << "UPDATE T\nSET a = 1\nWHERE b = 2" << 1;
        QTest::newRow("insert select") << "INSERT INTO T (a)\nSELECT a FROM U" << 1;
        QTest::newRow("insert values then select")
            << "INSERT INTO T (a) VALUES (1)\nSELECT SCOPE_IDENTITY()" << 2;
        QTest::newRow("union") << "SELECT a FROM T\nUNION ALL\nSELECT a FROM U" << 1;
        // Three semicolons separate nothing or too much if read blindly: those inside the literal
        // and the comment must not count, which leaves three SELECTs.
        QTest::newRow("semicolons and comments")
            << "SELECT 1; -- a\nSELECT ';'; /* ; */ SELECT 3" << 3;
        // The semicolon before 1 is part of the procedure's numbered name, not the end of a
        // statement.
        QTest::newRow("numbered procedure") << "EXEC dbo.spX;1 1, 2" << 1;
        QTest::newRow("create then insert")
            << "CREATE TABLE X (a int)\nINSERT INTO X VALUES (1)" << 2;
        QTest::newRow("set lines") << "SET ANSI_NULLS ON\nSET LOCK_TIMEOUT 50000" << 2;
    }
    void splitsBatches() {
        QFETCH(QString, sql);
        QFETCH(int, statements);
        QCOMPARE(rewriteTsql(sql).statements.size(), statements);
    }

    // Checks the generated text itself, so it depends on its exact spelling, spaces included, and
    // has to change along with it.
    void createTableMapsIdentityAndCollation() {
        const BatchPlan plan = rewriteTsql(QStringLiteral(
            "CREATE TABLE dbo.X (cd int IDENTITY(1,1) NOT NULL, txt varchar(max) NULL, "
            "cs varchar(5) COLLATE Latin1_General_CS_AS NULL, "
            "CONSTRAINT PK_X PRIMARY KEY NONCLUSTERED (cd)) ON [PRIMARY]"));
        const QString sql = QString::fromUtf8(plan.statements.first().sql);
        // The exact word INTEGER matters: SQLite makes a single-column primary key an alias of the
        // rowid for that type name, but not for int.
        QVERIFY2(sql.contains(QLatin1String("cd INTEGER NOT NULL")), qPrintable(sql));
        // A column with no collation of its own gets NOCASE, while the case-sensitive one below
        // becomes BINARY. The max length is dropped.
        QVERIFY2(sql.contains(QLatin1String("txt varchar COLLATE NOCASE")), qPrintable(sql));
        QVERIFY2(sql.contains(QLatin1String("cs varchar(5) COLLATE BINARY")), qPrintable(sql));
        QVERIFY(!sql.contains(QLatin1String("IDENTITY")));
        // The closing bracket aims the check at the trailing ON [PRIMARY]; the word PRIMARY may
        // still appear in the key constraint.
        QVERIFY(!sql.contains(QLatin1String("PRIMARY]")));
        // Also catches NONCLUSTERED, which contains the same letters.
        QVERIFY(!sql.contains(QLatin1String("CLUSTERED")));
    }
};

// No window system is needed. The class is declared in a source file, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TestDbCompat)
#include "tst_db_compat.moc"
