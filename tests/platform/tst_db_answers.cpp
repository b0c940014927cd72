/*
 * Checks SQL text and bound parameters against fixed answers on a scratch database that holds one
 * seeded table. The table is built once, and Qt Test then runs each data row between init and
 * cleanup, so a case may change records without the next one seeing it. The expected results
 * depend closely on the three seeded records and their identity values. Larger tables of cases
 * feed one short test function, while parameter binding and datetime rounding have functions of
 * their own.
 */
#include <QtTest>

#include "platform/base/Decimal.h"
#include "tst_db_support.h"

using namespace kdv::db;
using kdv::base::Decimal;
using kdv::test::rowsText;

// Statements run through the program's own path, each beside the answer SQL Server gives it
// (its documented conversions, data type precedence, money arithmetic and errors). An answer
// written "!code text" is the server's error.
class TestDbAnswers : public QObject {
    Q_OBJECT
private:
    // Filled by initTestCase and emptied by cleanupTestCase; db() dereferences it unchecked, so
    // statements can run only between those two.
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;
    Connection& db() { return scratch_->db(); }

    // Turns a statement's whole outcome into one string for QCOMPARE. In the expected strings a
    // comma parts columns, a bar parts records and NULL is spelled out, so "1,2|2,1" is two
    // records of two columns.
    QString answer(const QString& sql, const Params& params = {}) {
        return kdv::test::answerText(db(), sql, params);
    }

private slots:
    // Runs once, before the first init, so the table and its records are outside the transactions
    // that cleanup rolls back and stay in place for each case.
    void initTestCase() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        // The columns cover the types whose conversions are tested. The widths matter too: codigo
        // holds 10 characters, which the truncation and ISNULL cases count on, and cd is assigned
        // by the server.
        db().execute(
            QStringLiteral("CREATE TABLE dbo.REGRA (\n"
                           "  cd int IDENTITY(1,1) NOT NULL CONSTRAINT PK_REGRA PRIMARY KEY,\n"
                           "  nome varchar(50) NULL,\n"
                           "  vlIni money NULL,\n"
                           "  vlFim money NULL,\n"
                           "  qt smallint NULL,\n"
                           "  fl bit NULL,\n"
                           "  taxa float NULL,\n"
                           "  dt datetime NULL,\n"
                           "  codigo varchar(10) NULL\n"
                           ")"));
        // Insertion order gives these records cd 1, 2 and 3, which the cases name directly. The
        // first vlFim and the second vlIni differ by 0.01, so a comparison that loses cents shows
        // up. The third record leaves qt, fl, taxa, dt and codigo NULL and has four decimal places
        // in vlFim. Changing a value here changes many expected answers.
        db().execute(QStringLiteral(
            "INSERT INTO REGRA (nome, vlIni, vlFim, qt, fl, taxa, dt, codigo) VALUES "
            "('CARGA ATE 150 MIL', 0, 150000, 2, 1, 1.5, '2024-01-31 10:00:00.000', '7');"
            "INSERT INTO REGRA (nome, vlIni, vlFim, qt, fl, taxa, dt, codigo) VALUES "
            "('ALTO VALOR', 150000.01, 300000, 3, 0, 2.25, '2024-02-29 23:59:59.000', 'A1');"
            "INSERT INTO REGRA (nome, vlIni, vlFim) VALUES ('FRACAO', 1234.56, 1234.5678)"));
    }
    // Releases the database while the test run is still going on, rather than leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { scratch_.reset(); }
    // every case runs in a transaction that is undone
    void init() { db().beginTransaction(); }
    // A server error can end the transaction by itself, as a failed conversion does on SQL Server,
    // so the rollback is made only when one is still open. Rolling back does not return used
    // identity values on SQL Server, which is why cases find their new records by nome or by a
    // range of cd.
    void cleanup() {
        if (db().inTransaction())
            db().rollback();
    }

    // Each entry becomes a separate run of statement() with its own transaction. Where an entry
    // has a change followed by a SELECT, the expected text holds only what the SELECT returns.
    void statement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // The texts are decoded as UTF-8 because some statements and answers contain accented
        // letters, which the collation cases depend on.
        auto row = [](const char* name, const char* sql, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // money: literals, comparisons, arithmetic, aggregates, conversions
        row("money literals stored as amounts",
            "UPDATE REGRA SET vlIni = 500, vlFim = 1234.56 WHERE cd = 1\n"
            "SELECT vlIni, vlFim FROM REGRA WHERE cd = 1",
            "500,1234.56");
        row("money compared with a whole number",
            "SELECT COUNT(*) FROM REGRA WHERE vlFim >= 150000", "2");
        row("money compared with a decimal", "SELECT cd FROM REGRA WHERE vlIni = 150000.01", "2");
        row("money compared with a text", "SELECT cd FROM REGRA WHERE vlIni = '1234.56'", "3");
        // BETWEEN includes both ends: 150000 and 1234.5678 lie within 1000 to 200000, while 300000
        // does not.
        row("money between", "SELECT cd FROM REGRA WHERE vlFim BETWEEN 1000 AND 200000 ORDER BY cd",
            "1|3");
        row("money in a list", "SELECT cd FROM REGRA WHERE vlIni IN (0, 1234.56) ORDER BY cd",
            "1|3");
        row("sum of money", "SELECT SUM(vlFim) FROM REGRA", "451234.5678");
        row("max and min of money", "SELECT MAX(vlIni), MIN(vlFim) FROM REGRA",
            "150000.01,1234.5678");
        // The sum 151234.57 divided by 3 is 50411.52333..., and money keeps four places of it.
        row("average of money", "SELECT AVG(vlIni) FROM REGRA", "50411.5233");
        row("money times a whole number", "SELECT vlFim * 2 FROM REGRA WHERE cd = 3", "2469.1356");
        row("money plus a whole number", "SELECT vlIni + 1 FROM REGRA WHERE cd = 3", "1235.56");
        row("money literal", "SELECT $5 + 1, $2.5, - $3", "6,2.5,-3");
        // The quotient is 0.29498..., so rounding to four places would give 0.2950; the expected
        // 0.2949 shows that the remaining digits are dropped.
        row("money divided by money is cut to four places", "SELECT $100 / $339", "0.2949");
        row("money divided by a whole number", "SELECT vlFim / 3 FROM REGRA WHERE cd = 3",
            "411.5226");
        row("round of money", "SELECT ROUND(vlFim, 2), ROUND(vlFim, 0) FROM REGRA WHERE cd = 3",
            "1234.57,1235");
        // The second column itself contains a comma, since style 1 groups thousands, so the
        // expected text is three values: 1234.57, then 1,234.57, then 1234.5678. Style 2 is the
        // one that keeps four places.
        row("money as text takes two places",
            "SELECT CAST(vlFim AS varchar(20)), CONVERT(varchar(20), vlFim, 1), "
            "CONVERT(varchar(20), vlFim, 2) FROM REGRA WHERE cd = 3",
            "1234.57,1,234.57,1234.5678");
        // Halves go away from zero, so -2.5 becomes -3. Decimals behave differently: casting 1.9
        // to int gives 1 in a later case.
        row("money to a whole number rounds",
            "SELECT CONVERT(int, vlFim), CAST(vlIni AS int), CAST(-$2.5 AS int) FROM REGRA "
            "WHERE cd = 3",
            "1235,1235,-3");
        row("money to decimal and float",
            "SELECT CAST(vlFim AS decimal(10,2)), CAST(vlFim AS float) FROM REGRA WHERE cd = 3",
            "1234.57,1234.5678");
        // ISNULL takes the type of its first argument, so the whole number 5 comes back as money.
        // COALESCE passes over the NULL and returns the second column with its four places.
        row("isnull gives money its replacement as an amount",
            "UPDATE REGRA SET vlIni = NULL WHERE cd = 3\n"
            "SELECT ISNULL(vlIni, 5), COALESCE(vlIni, vlFim) FROM REGRA WHERE cd = 3",
            "5,1234.5678");
        // The branches share one type, and money ranks above int, so the 7 is returned as money
        // and the third record keeps its decimals.
        row("a case of money and a number",
            "SELECT CASE WHEN cd = 3 THEN vlFim ELSE 7 END FROM REGRA ORDER BY cd",
            "7|7|1234.5678");
        row("money ordered and grouped",
            "SELECT vlFim, COUNT(*) FROM REGRA GROUP BY vlFim ORDER BY vlFim DESC",
            "300000,1|150000,1|1234.5678,1");
        row("union of money and a whole number",
            "SELECT vlFim FROM REGRA WHERE cd = 3 UNION ALL SELECT 5", "1234.5678|5");
        row("insert of computed money",
            "INSERT INTO REGRA (nome, vlIni) SELECT 'DOBRO', vlFim * 2 FROM REGRA WHERE cd = 3\n"
            "SELECT vlIni FROM REGRA WHERE nome = 'DOBRO'",
            "2469.1356");
        row("text that is no amount", "SELECT CAST('doze' AS money)",
            "!293 Cannot convert a char value to money. The char value has incorrect money "
            "syntax.");
        // "+" on texts, and a text beside a number
        row("texts joined", "SELECT nome + ' JR' FROM REGRA WHERE cd = 3", "FRACAO JR");
        row("two text literals joined", "SELECT '1' + '2'", "12");
        // One number among the operands makes "+" an addition, because int ranks above varchar and
        // the text is converted, whichever side it stands on.
        row("a number beside a text is added", "SELECT 1 + '2', '3' + 4", "3,7");
        row("a text that is no number beside a number", "SELECT 'a' + 1",
            "!245 Conversion failed when converting the varchar value 'a' to data type int.");
        row("null joined", "SELECT nome + NULL FROM REGRA WHERE cd = 3", "NULL");
        row("a text column stored joined",
            "UPDATE REGRA SET nome = nome + ' II' WHERE cd = 3\n"
            "SELECT nome FROM REGRA WHERE cd = 3",
            "FRACAO II");
        // whole numbers and decimals
        row("integer division", "SELECT 7 / 2, 7 % 4, 7 / 2.0", "3,3,3.5");
        row("decimals add exactly", "SELECT 1.1 + 2.2", "3.3");
        // Only 2 and 3 count, as the NULL is skipped; 5 / 2 is then an integer division and gives
        // 2, not 2.5.
        row("average of whole numbers is whole", "SELECT AVG(qt) FROM REGRA", "2");
        // Blanks around the digits are ignored and an empty text converts to 0 rather than
        // failing.
        row("text to int", "SELECT CAST('12' AS int), CAST(' 7 ' AS int), CAST('' AS int)",
            "12,7,0");
        row("text with a point is no int", "SELECT CAST('1.5' AS int)",
            "!245 Conversion failed when converting the varchar value '1.5' to data type int.");
        row("decimals to int are cut", "SELECT CAST(1.9 AS int), CAST(-1.9 AS int)", "1,-1");
        row("an int too long for its text is a star", "SELECT CONVERT(varchar(2), 123)", "*");
        row("a smallint column compared with a text", "SELECT cd FROM REGRA WHERE qt = '2'", "1");
        // The empty text is converted to the smallint type of qt, which makes it 0.
        row("isnull of a number with an empty text is zero",
            "SELECT ISNULL(qt, '') FROM REGRA WHERE cd = 3", "0");
        // The int ranks above varchar, so codigo is converted for the comparison. The '7' of the
        // first record would match, but 'A1' in the second cannot be converted and the whole
        // statement fails.
        row("a text column compared with a number converts the column",
            "SELECT cd FROM REGRA WHERE codigo = 7",
            "!245 Conversion failed when converting the varchar value 'A1' to data type int.");
        // dates
        row("a date plus days", "SELECT dt + 1, dt - 1 FROM REGRA WHERE cd = 1",
            "2024-02-01 10:00:00.000,2024-01-30 10:00:00.000");
        // The fraction counts as part of a day, so 0.5 adds twelve hours to 10:00.
        row("a date plus half a day", "SELECT dt + 0.5 FROM REGRA WHERE cd = 1",
            "2024-01-31 22:00:00.000");
        row("a date compared with a text", "SELECT cd FROM REGRA WHERE dt >= '20240201'", "2");
        // Days are counted from 1900-01-01. 10:00 on 31 January is before noon and stays at 45320,
        // while 23:59:59 on 29 February, day 45349, goes up to 45350.
        row("a date as a whole number rounds to the day",
            "SELECT CAST(dt AS int) FROM REGRA ORDER BY cd", "45320|45350|NULL");
        // bits
        row("a bit stores one for any number",
            "UPDATE REGRA SET fl = 5 WHERE cd = 2\nSELECT COUNT(*) FROM REGRA WHERE fl = 1", "2");
        // 'TRUE' converts to 1, so the record with fl = 0 and the one with NULL both drop out.
        row("a bit compared with its text", "SELECT cd FROM REGRA WHERE fl = 'TRUE'", "1");
        row("sum of bits", "SELECT SUM(fl) FROM REGRA",
            "!8117 Operand data type bit is invalid for sum operator.");
        // queries: joins, subqueries, common table expressions, unions, windows
        row("correlated subquery",
            "SELECT a.cd FROM REGRA a WHERE a.vlFim = (SELECT MAX(b.vlFim) FROM REGRA b WHERE "
            "b.cd <= a.cd) ORDER BY a.cd",
            "1|2");
        // The last record is left out because the highest vlFim up to cd 3 is 300000, while its
        // own is 1234.5678.
        row("derived table of sums",
            "SELECT x.total FROM (SELECT SUM(vlFim) AS total FROM REGRA) x", "451234.5678");
        row("derived table with its column names",
            "SELECT t.valor * 2 FROM (SELECT vlIni FROM REGRA WHERE cd = 3) t (valor)", "2469.12");
        row("common table expression",
            "WITH caras AS (SELECT cd, vlFim FROM REGRA WHERE vlFim > 1000000 / 10)\n"
            "SELECT COUNT(*), SUM(vlFim) FROM caras",
            "2,450000");
        row("union ordered by a qualified name of its first query",
            "SELECT r.cd FROM REGRA r WHERE r.cd = 3 UNION ALL SELECT r.cd FROM REGRA r WHERE "
            "r.cd = 1 ORDER BY r.cd",
            "1|3");
        // The literal 2 merges with the 2 already in qt, and NULL sorts ahead of the numbers.
        row("union drops duplicates", "SELECT qt FROM REGRA UNION SELECT 2 ORDER BY 1", "NULL|2|3");
        row("row number over an order",
            "SELECT cd, ROW_NUMBER() OVER (ORDER BY vlFim DESC) FROM REGRA ORDER BY cd",
            "1,2|2,1|3,3");
        row("top with an order", "SELECT TOP 1 nome FROM REGRA ORDER BY vlFim DESC", "ALTO VALOR");
        // The first record qualifies only through the 0.01 between its vlFim of 150000 and the
        // second record's vlIni; the third qualifies too, and nothing starts above 300000.
        row("exists",
            "SELECT COUNT(*) FROM REGRA a WHERE EXISTS (SELECT 1 FROM REGRA b WHERE "
            "b.vlIni > a.vlFim)",
            "2");
        // data statements with joins and tops
        row("update from a join",
            "UPDATE a SET a.vlIni = b.vlFim FROM REGRA a JOIN REGRA b ON b.cd = a.cd + 1 "
            "WHERE a.cd = 1\nSELECT vlIni FROM REGRA WHERE cd = 1",
            "300000");
        // Two records satisfy the WHERE and TOP without an order does not say which is taken, so
        // the case counts the changed records instead of naming one.
        row("update top",
            "UPDATE TOP (1) REGRA SET nome = 'PRIMEIRA' WHERE qt IS NOT NULL\n"
            "SELECT COUNT(*) FROM REGRA WHERE nome = 'PRIMEIRA'",
            "1");
        row("delete from a join",
            "DELETE a FROM REGRA a JOIN REGRA b ON b.cd = a.cd WHERE b.vlFim < 2000\n"
            "SELECT COUNT(*) FROM REGRA",
            "2");
        // Eight values go to a table of nine columns, so the first value must land in nome and not
        // in cd.
        row("insert without a column list skips the identity",
            "INSERT INTO REGRA VALUES ('SEM LISTA', 1, 2, 3, 0, 1.5, NULL, 'x')\n"
            "SELECT vlFim, qt FROM REGRA WHERE nome = 'SEM LISTA'",
            "2,3");
        // money reaches its limits exactly, from texts, whole numbers and decimals
        row("money's largest and smallest from texts",
            "SELECT CAST('922337203685477.5807' AS MONEY), CAST('-922337203685477.5808' AS MONEY)",
            "922337203685477.5807,-922337203685477.5808");
        row("a whole number of 15 digits as money", "SELECT CAST(922337203685477 AS MONEY)",
            "922337203685477");
        // Nineteen significant digits are more than a double can hold, so a conversion that passed
        // through floating point would lose the final 0.0001.
        row("a decimal of 19 digits as money keeps its last place",
            "SELECT CAST(900000000000000.0001 AS MONEY)", "900000000000000.0001");
        // The division and the remainder share one level: 6 / 2 is 3 and 3 % 4 is 3, so the first
        // column is 2 + 12 - 3 = 11. Grouping from the right would turn 10 - 2 - 3 into 11 and 64
        // / 4 / 2 into 32.
        row("operators bind as the server binds them, left to right within a level",
            "SELECT 2 + 3 * 4 - 6 / 2 % 4, 10 - 2 - 3, 64 / 4 / 2", "11,5,8");
        // Casting a float to int cuts it, so the logarithms and DEGREES are rounded first; a
        // result just under 3 would otherwise read as 2.
        row("mathematical functions on floats",
            "SELECT CAST(POWER(2e0, 10) AS INT), CAST(SQRT(16e0) AS INT), "
            "CAST(ROUND(LOG(8e0, 2), 0) AS INT), CAST(ROUND(DEGREES(PI()), 0) AS INT), "
            "CAST(ROUND(LOG10(1000e0), 0) AS INT)",
            "1024,4,3,180,3");
        row("more values than columns", "INSERT INTO REGRA (nome) VALUES ('X', 1)",
            "!110 There are fewer columns in the INSERT statement than values specified in the "
            "VALUES clause. The number of values in the VALUES clause must match the number of "
            "columns specified in the INSERT statement.");
        row("fewer values than columns", "INSERT INTO REGRA (nome, qt) VALUES ('X')",
            "!109 There are more columns in the INSERT statement than values specified in the "
            "VALUES clause. The number of values in the VALUES clause must match the number of "
            "columns specified in the INSERT statement.");
        row("explicit identity refused", "INSERT INTO REGRA (cd, nome) VALUES (99, 'X')",
            "!544 Cannot insert explicit value for identity column in table 'REGRA' when "
            "IDENTITY_INSERT is set to OFF.");
        // IDENTITY_INSERT belongs to the session and is not undone by a rollback, so the batch
        // turns it off itself. Left on, it would make later inserts that give no cd fail.
        row("explicit identity under identity insert",
            "SET IDENTITY_INSERT REGRA ON\nINSERT INTO REGRA (cd, nome) VALUES (99, 'X')\n"
            "SET IDENTITY_INSERT REGRA OFF\nSELECT nome FROM REGRA WHERE cd = 99",
            "X");
        // The explicit 99 raises the counter, and deleting that record does not lower it, so the
        // next value is 100. Because the counter also outlives rollbacks, a case placed earlier
        // that pushed it past 99 would change this answer.
        row("identity goes on after a value given under identity insert, and never back",
            "SET IDENTITY_INSERT REGRA ON\nINSERT INTO REGRA (cd, nome) VALUES (99, 'X')\n"
            "SET IDENTITY_INSERT REGRA OFF\nDELETE FROM REGRA WHERE cd = 99\n"
            "INSERT INTO REGRA (nome) VALUES ('Y')\nSELECT cd FROM REGRA WHERE nome = 'Y'",
            "100");
        // computed texts compared and ordered under the default collation
        row("a computed text equals whatever the case of an accented letter",
            "INSERT INTO REGRA (nome) VALUES ('FRAÇÃO')\n"
            "SELECT (SELECT COUNT(*) FROM REGRA WHERE nome + '' = 'fração  '), "
            "(SELECT COUNT(*) FROM REGRA WHERE nome + '' = 'fracao')",
            "1,1");
        // Base letters are compared before accents and case, so águas precedes ÁGUIA on its fourth
        // letter and both precede T. Ordering by character code would put them after TRANSPORTES.
        // The filter cd > 3 leaves out the seeded records without relying on exact new numbers.
        row("a computed text orders an accented letter with its base letter",
            "INSERT INTO REGRA (nome) VALUES ('ÁGUIA'), ('TRANSPORTES'), ('águas')\n"
            "SELECT nome FROM REGRA WHERE cd > 3 ORDER BY nome + ''",
            "águas|ÁGUIA|TRANSPORTES");
        // The lowered 'alto valor' matches the base letters of 'álto' and then goes on, so it is
        // greater. By character code á comes after z, and no record would be returned.
        row("a computed text greater than an accented one",
            "SELECT nome FROM REGRA WHERE LOWER(nome) > 'álto' ORDER BY nome",
            "ALTO VALOR|CARGA ATE 150 MIL|FRACAO");
        // text functions under the default collation
        row("replace finds without regard to case",
            "SELECT REPLACE('Caixa DAGUA', 'dagua', 'D''ÁGUA')", "Caixa D'ÁGUA");
        // The result has the varchar(10) type of codigo, so both the 15-letter literal and the
        // 12-letter FRACAOFRACAO are cut to ten characters without an error.
        row("isnull cuts its replacement to the value's length",
            "SELECT ISNULL(codigo, 'abcdefghijklmno'), ISNULL(codigo, nome + nome) FROM REGRA "
            "WHERE cd = 3",
            "abcdefghij,FRACAOFRAC");
        // Eleven characters do not fit in varchar(10). Storing them is an error, unlike the silent
        // cut that ISNULL makes.
        row("text too long for its column", "UPDATE REGRA SET codigo = 'abcdefghijk' WHERE cd = 1",
            "!8152 String or binary data would be truncated.");
        // names
        row("unknown column", "SELECT naoexiste FROM REGRA",
            "!207 Invalid column name 'naoexiste'.");
        row("ambiguous column", "SELECT cd FROM REGRA a, REGRA b",
            "!209 Ambiguous column name 'cd'.");
    }
    // Expected errors need no separate path, since they are compared as text in the same way as
    // returned records.
    void statement() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(answer(sql), expected);
    }

    // A value bound where a money column stands takes the column's type, whatever the
    // program bound it as.
    void moneyFromEveryBoundValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole number") << QVariant(750) << "750";
        QTest::newRow("long") << QVariant(qlonglong(150000)) << "150000";
        QTest::newRow("float") << QVariant(4321.12) << "4321.12";
        QTest::newRow("text") << QVariant(QStringLiteral("4321.12")) << "4321.12";
        // 0.0001 is the smallest step money can hold, so losing even one unit of the last place
        // would store zero.
        QTest::newRow("amount") << QVariant::fromValue(
                                       Decimal::parseEngine(QStringLiteral("0.0001")))
                                << "0.0001";
    }
    // The value is bound twice, first in an assignment and then in a comparison. The second must
    // find exactly the record just written, so a float such as 4321.12, which has no exact binary
    // form, has to match the stored amount. None of the bound values equals the vlIni of another
    // record, so the answer is just cd 1.
    void moneyFromEveryBoundValue() {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        db().execute(QStringLiteral("UPDATE REGRA SET vlIni = :v WHERE cd = 1"),
                     {{QStringLiteral("v"), value}});
        QCOMPARE(answer(QStringLiteral("SELECT vlIni FROM REGRA WHERE cd = 1")), expected);
        QCOMPARE(answer(QStringLiteral("SELECT cd FROM REGRA WHERE vlIni = :v"),
                        {{QStringLiteral("v"), value}}),
                 QStringLiteral("1"));
    }

    // A moment stored in a datetime column keeps its milliseconds in the server's steps of
    // 1/300 s: .000, .003 or .007.
    void datetimeKeepsTheServersSteps_data() {
        QTest::addColumn<int>("written");
        QTest::addColumn<QString>("read");
        // The milliseconds go to the nearest 1/300 s. For example, 5 ms is 1.5 steps and becomes
        // 2, which is 6.67 ms and reads .007; 8 ms is 2.4 steps and falls back to the same 2. At
        // 999 ms the 299.7 steps become 300, a full second, so the carry must reach the seconds.
        QTest::newRow("0") << 0 << "10:00:00.000";
        QTest::newRow("1") << 1 << "10:00:00.000";
        QTest::newRow("2") << 2 << "10:00:00.003";
        QTest::newRow("5") << 5 << "10:00:00.007";
        QTest::newRow("8") << 8 << "10:00:00.007";
        QTest::newRow("9") << 9 << "10:00:00.010";
        QTest::newRow("998") << 998 << "10:00:00.997";
        QTest::newRow("999") << 999 << "10:00:01.000";
    }
    void datetimeKeepsTheServersSteps() {
        QFETCH(int, written);
        QFETCH(QString, read);
        const QDateTime moment(QDate(2024, 3, 1), QTime(10, 0).addMSecs(written));
        db().execute(QStringLiteral("UPDATE REGRA SET dt = :dt WHERE cd = 1"),
                     {{QStringLiteral("dt"), moment}});
        QCOMPARE(answer(QStringLiteral("SELECT dt FROM REGRA WHERE cd = 1")),
                 QStringLiteral("2024-03-01 ") + read);
        // The server's clock is checked as well as stored values. The actual time is unknown, so
        // only the last digit is tested: it can be 0, 3 or 7. The offending number is printed on
        // failure.
        const int ms = db().execute(QStringLiteral("SELECT DATEPART(ms, GETDATE())"))
                           .resultSets.first()
                           .rows.first()
                           .first()
                           .toInt();
        QVERIFY2(ms % 10 == 0 || ms % 10 == 3 || ms % 10 == 7, qPrintable(QString::number(ms)));
    }

    // Two parameters joined by "+": their bound values decide, as the server decides by the
    // types the driver sends.
    void plusOfTwoParameters() {
        QCOMPARE(
            answer(QStringLiteral("SELECT :a + :b"), {{QStringLiteral("a"), QStringLiteral("1")},
                                                      {QStringLiteral("b"), QStringLiteral("2")}}),
            QStringLiteral("12"));
        QCOMPARE(answer(QStringLiteral("SELECT :a + :b"),
                        {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}),
                 QStringLiteral("3"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after the class because a class with Q_OBJECT is defined in this source file instead of a
// header.
QTEST_GUILESS_MAIN(TestDbAnswers)
#include "tst_db_answers.moc"
