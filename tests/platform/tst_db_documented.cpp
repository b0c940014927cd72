/*
 * Runs single statements and short batches and compares the answer, rows or error alike, as one
 * text. Since an error is turned into text too, tables of cases can mix values and failures, and a
 * slot needs no handler of its own. DOC holds a few rows with gaps for queries and aggregates;
 * HOSTIL has a column per type, one row to be overwritten and one left as NULLs. The cases run
 * inside a transaction that is rolled back, except the identity test, which ends it first because
 * it studies rollbacks, and so must drop its own tables.
 */
#include <QtTest>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "tst_db_support.h"

using namespace kdv::db;
using kdv::test::rowsText;

// Statements of the kinds the program's SQL uses, each beside the answer SQL Server documents
// for it: texts with NULLs and blanks, implicit conversions, integer and decimal arithmetic,
// date styles and arithmetic, NULL in conditions and aggregates, money and bits. An answer
// written "!code text" is the server's error.
class TestDbDocumented : public QObject {
    Q_OBJECT
private:
    // Lives from initTestCase() to cleanupTestCase(), and db() is valid only in between.
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;
    Connection& db() { return scratch_->db(); }

    // Lets a case compare success and failure in the same way: rows come back as columns joined by
    // commas and rows by bars, an error as an exclamation mark, its number and its message.
    QString answer(const QString& sql, const Params& params = {}) {
        return kdv::test::answerText(db(), sql, params);
    }

private slots:
    // Creates and fills the tables outside a transaction, so the rollback after each case returns
    // to exactly these rows.
    void initTestCase() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        db().execute(
            QStringLiteral("CREATE TABLE dbo.DOC (\n"
                           "  cd int IDENTITY(1,1) NOT NULL PRIMARY KEY,\n"
                           "  grp varchar(10) NULL,\n"
                           "  n int NULL,\n"
                           "  txt char(5) NULL,\n"
                           "  vl money NULL\n"
                           ")"));
        // The aggregate cases depend on these values: n is 1, NULL, 4 and 4, vl is 10 and 2.5
        // beside two NULLs, and grp has two rows of a, one of b and one NULL.
        db().execute(
            QStringLiteral("INSERT INTO DOC (grp, n, txt, vl) VALUES ('a', 1, 'ab', 10);"
                           "INSERT INTO DOC (grp, n, txt, vl) VALUES ('a', NULL, 'cd', NULL);"
                           "INSERT INTO DOC (grp, n, txt, vl) VALUES ('b', 4, NULL, 2.5);"
                           "INSERT INTO DOC (grp, n, txt, vl) VALUES (NULL, 4, 'x', NULL)"));
        db().execute(
            QStringLiteral("CREATE TABLE dbo.HOSTIL (\n"
                           "  cd int IDENTITY(1,1) NOT NULL PRIMARY KEY,\n"
                           "  vc varchar(10) NULL, ch char(10) NULL, nv nvarchar(10) NULL,\n"
                           "  dt datetime NULL, i int NULL, si smallint NULL,\n"
                           "  ti tinyint NULL, dc decimal(9,2) NULL, mn money NULL,\n"
                           "  fl bit NULL\n"
                           ")"));
        // Row 1 is the one the limit cases update. Row 2 stays NULL in every column but its key,
        // for the data set test and so that searches by value cannot match it.
        db().execute(
            QStringLiteral("INSERT INTO HOSTIL (vc) VALUES ('um');"
                           "INSERT INTO HOSTIL (vc) VALUES (NULL)"));
    }
    void cleanupTestCase() { scratch_.reset(); }
    void init() { db().beginTransaction(); }
    // The check matters here: the identity test leaves no transaction open, so there may be
    // nothing to undo.
    void cleanup() {
        if (db().inTransaction())
            db().rollback();
    }

    void statement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* sql, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // texts: lengths, blanks, NULLs
        row("len counts leading blanks, datalength every byte",
            "SELECT LEN('  ab'), LEN(' '), DATALENGTH('ab  '), DATALENGTH('')", "4,0,4,0");
        // National texts take two bytes a character, so two letters measure 4.
        row("datalength of null and of a national text",
            "SELECT DATALENGTH(NULL), DATALENGTH(N'ab')", "NULL,4");
        // In a plain varchar an accented letter counts as one byte, not the two it takes in UTF-8;
        // the national text doubles that to 6.
        row("datalength of accented letters", "SELECT DATALENGTH('ção'), DATALENGTH(N'ção')",
            "3,6");
        row("ltrim and rtrim each trim one side",
            "SELECT '[' + LTRIM('  a b  ') + ']', '[' + RTRIM('  a b  ') + ']'", "[a b  ],[  a b]");
        row("trims of null and of blanks", "SELECT LTRIM(NULL), '[' + RTRIM('   ') + ']'",
            "NULL,[]");
        // A start before the text still uses up length: from -1, three characters are positions
        // -1, 0 and 1, and only the last exists, giving a.
        row("substring past the end and before the start",
            "SELECT SUBSTRING('abc', 2, 100), SUBSTRING('abc', -1, 3), SUBSTRING(NULL, 1, 2)",
            "bc,a,NULL");
        // Adding the start to the length must not overflow: 2 plus the largest bigint lies outside
        // 64 bits and still means the rest of the text. In the second call the two cancel to 0,
        // before the first letter, so the result is empty.
        row("substring of the largest length",
            "SELECT SUBSTRING('abc', 2, CAST(9223372036854775807 AS bigint)), SUBSTRING('abc', "
            "CAST(-9223372036854775807 AS bigint), CAST(9223372036854775807 AS bigint))",
            "bc,");
        // All three are at the limit of 38 digits. Leading zeros do not count: the second literal
        // has 41 digits written, 38 of them significant.
        row("numbers of the largest precision",
            "SELECT CASE WHEN 98765432109876543210987654321098765432 > 0 THEN 1 ELSE 0 END, CASE "
            "WHEN 00012345678901234567890123456789012345678 > 0 THEN 1 ELSE 0 END, CASE WHEN "
            "0.12345678901234567890123456789012345678 > 0 THEN 1 ELSE 0 END",
            "1,1,1");
        // One digit before the point and 38 after it make 39, one more than allowed, so the digits
        // of the fraction count as well.
        row("a fraction past the largest precision",
            "SELECT 1.23456789012345678901234567890123456789",
            "!1007 The number '1.23456789012345678901234567890123456789' is out of the range for "
            "numeric representation (maximum precision 38).");
        row("a number past the largest precision",
            "SELECT 22222222222222222222222222222222222222222",
            "!1007 The number '22222222222222222222222222222222222222222' is out of the range for "
            "numeric representation (maximum precision 38).");
        row("substring of a negative length", "SELECT SUBSTRING('abc', 1, -1)",
            "!536 Invalid length parameter passed to the substring function.");
        // The letter a stands at 2, 4 and 6. Starting at 3 finds 4, starting at 0 is the same as
        // starting at 1, and 7 is past the end and gives 0.
        row("charindex from a start",
            "SELECT CHARINDEX('a', 'banana', 3), CHARINDEX('a', 'banana', 0), "
            "CHARINDEX('a', 'banana', 7)",
            "4,2,0");
        row("charindex of null", "SELECT CHARINDEX(NULL, 'abc'), CHARINDEX('a', NULL)",
            "NULL,NULL");
        // An empty replacement deletes the matches, but a NULL in any argument, here the text
        // searched for, makes the whole result NULL.
        row("replace by nothing, of null, of nothing found",
            "SELECT REPLACE('abcabc', 'b', ''), REPLACE('abc', NULL, 'x'), REPLACE('abc', 'z', "
            "'x')",
            "acac,NULL,abc");
        // A function without support is refused by name before it can give a wrong answer.
        // Supporting it would mean replacing these two expectations with values.
        row("stuff inside and at the end",
            "SELECT STUFF('abcdef', 2, 3, 'XY'), STUFF('abc', 3, 10, ''), STUFF('abc', 1, 0, 'X')",
            "!102 Incorrect syntax near 'STUFF': not supported by the embedded engine.");
        row("stuff from outside the text is null",
            "SELECT STUFF('abc', 4, 1, 'X'), STUFF('abc', 0, 1, 'X')",
            "!102 Incorrect syntax near 'STUFF': not supported by the embedded engine.");
        // The brackets make an empty text visible and tell it apart from NULL. Asking for more
        // characters than there are returns the whole text.
        row("left and right of none, of more, of null",
            "SELECT '[' + LEFT('abc', 0) + ']', '[' + RIGHT('abc', 0) + ']', LEFT('abc', 10), "
            "RIGHT(NULL, 1)",
            "[],[],abc,NULL");
        row("left of a negative length", "SELECT LEFT('abc', -1)",
            "!536 Invalid length parameter passed to the left function.");
        // A negative count gives NULL, whereas a count of zero gives an empty text.
        row("replicate negative and null",
            "SELECT REPLICATE('ab', 3), REPLICATE('x', -1), REPLICATE(NULL, 2)",
            "ababab,NULL,NULL");
        row("upper and lower of accented letters", "SELECT UPPER('ação é'), LOWER('ÇÃO')",
            "AÇÃO É,ção");
        // "+" on texts, NULLs and numbers
        row("null on either side of a join",
            "SELECT 'a' + NULL, NULL + 'a', ISNULL('a' + NULL, 'v')", "NULL,NULL,v");
        row("blanks kept inside a join", "SELECT 'abc' + ' ' + 'd', '[' + ' ' + ']'", "abc d,[ ]");
        // Each + is decided by its two operands, from the left. '1' + 1 is the number 2, and
        // adding '1' makes 3; '1' + '1' is the text 11, and adding 1 makes 12. The empty text
        // counts as 0.
        row("texts and numbers from the left", "SELECT '1' + 1 + '1', '1' + '1' + 1, 1 + ''",
            "3,12,1");
        row("a text beside a decimal is a decimal", "SELECT '1' + 1.5", "2.5");
        // Two texts compare letter by letter, so '10' comes before '9'. With a number on one side
        // the text is converted, and 10 > 9 holds.
        row("comparisons of texts and of a number with a text",
            "SELECT CASE WHEN '10' > '9' THEN 1 ELSE 0 END, CASE WHEN 10 > '9' THEN 1 ELSE 0 END, "
            "CASE WHEN 1.0 = '1' THEN 1 ELSE 0 END",
            "0,1,1");
        row("an int column compared with a text", "SELECT COUNT(*) FROM DOC WHERE n = '4'", "2");
        // whole numbers and decimals
        row("division and modulo of negatives", "SELECT -7 / 2, -7 % 2, 7 % -2, -7 / -2",
            "-3,-1,1,3");
        // 1 / 3 is already 0 when it is multiplied, while 2 * 3 comes first in the other column
        // and 6 / 4 is cut to 1.
        row("whole division loses the fraction before the product", "SELECT 1 / 3 * 3, 2 * 3 / 4",
            "0,1");
        // The cast to varchar brings out the scale of the quotient, with its trailing zeros, which
        // the value alone would not show.
        row("scale of a decimal quotient",
            "SELECT CAST(5 / 0.5 AS varchar(20)), CAST(1.0 / 3 AS varchar(20))",
            "10.000000,0.333333333333");
        // A product adds the scales of its factors, 2 + 0, giving 3.00; a sum takes the larger
        // one, so 1.5 + 1.25 has two places.
        row("scale of a decimal product and sum",
            "SELECT CAST(1.50 * 2 AS varchar(10)), CAST(1.5 + 1.25 AS varchar(10))", "3.00,2.75");
        // Halves go away from zero on both sides: -2.45 becomes -2.5 and -1.5 becomes -2.
        row("round of negatives and halves",
            "SELECT ROUND(-2.45, 1), ROUND(2.5, 0), ROUND(-1.5, 0)", "-2.5,3,-2");
        // A negative place rounds to the left of the point, so 155 becomes 160. The third argument
        // cuts instead: 1.2345 gives 1.234, where rounding would give 1.235.
        row("round to tens and cut", "SELECT ROUND(155, -1), ROUND(-155, -1), ROUND(1.2345, 3, 1)",
            "160,-160,1.234");
        row("ceiling and floor of negatives",
            "SELECT CEILING(-1.5), FLOOR(-1.5), CEILING(1.2), FLOOR(1.8)", "-1,-2,2,1");
        row("abs and sign", "SELECT ABS(-3), SIGN(-2.5), SIGN(0)", "3,-1,0");
        // The source type decides: a decimal going to int loses its fraction, so -2.5 becomes -2,
        // while the text '2.5' going to a decimal without places is rounded to 3.
        row("decimals to int are cut, texts to decimal rounded",
            "SELECT CAST(2.5 AS int), CAST(-2.5 AS int), CAST('2.5' AS decimal(5,0))", "2,-2,3");
        row("decimal narrowed rounds",
            "SELECT CAST(123.456 AS decimal(5,2)), CAST(-0.005 AS decimal(5,2))", "123.46,-0.01");
        // decimal(4,1) leaves three digits before the point, so 999.9 is its largest value. The
        // message names the source type, int here and numeric in the next case.
        row("a number too wide for its decimal", "SELECT CAST(1000 AS decimal(4,1))",
            "!8115 Arithmetic overflow error converting int to data type numeric.");
        // The sum is worked out with room to spare as 100.00 and fails only when cast, as it needs
        // five digits and the target has four.
        row("a computed decimal too wide for its decimal",
            "SELECT CAST(99.99 + 0.01 AS decimal(4,2))",
            "!8115 Arithmetic overflow error converting numeric to data type numeric.");
        row("numbers as texts",
            "SELECT CONVERT(varchar(10), 12.5), CAST(12.50 AS varchar(10)), CAST(-0.5 AS "
            "varchar(10))",
            "12.5,12.50,-0.5");
        // Six characters do not fit in four. A decimal raises an error here, whereas a whole
        // number becomes an asterisk and a text is simply cut.
        row("a decimal too long for its text", "SELECT CAST(12.345 AS varchar(4))",
            "!8115 Arithmetic overflow error converting numeric to data type varchar.");
        // SQLite's integers have 64 bits and would hold the result, so the int limit has to be
        // enforced on top of them.
        row("int overflow in arithmetic", "SELECT 2147483647 + 1",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        // dates: styles and arithmetic
        row("styles 103 and 112 of a leap day",
            "SELECT CONVERT(varchar(10), CAST('2024-02-29' AS datetime), 103), "
            "CONVERT(varchar(8), CAST('2024-02-29 13:05:09' AS datetime), 112)",
            "29/02/2024,20240229");
        // Style 108 leaves the fraction off rather than rounding it up to the next second, 120
        // stops at the seconds, and 121 keeps the milliseconds.
        row("styles 108, 120 and 121 of a moment",
            "SELECT CONVERT(varchar(8), CAST('2024-02-29 13:05:09.997' AS datetime), 108), "
            "CONVERT(varchar(30), CAST('2024-02-29 13:05:09.997' AS datetime), 120), "
            "CONVERT(varchar(23), CAST('2024-02-29 13:05:09.997' AS datetime), 121)",
            "13:05:09,2024-02-29 13:05:09,2024-02-29 13:05:09.997");
        row("texts read in styles 112 and 120",
            "SELECT CONVERT(datetime, '20240229', 112), CONVERT(datetime, '2024-02-29 13:05:09', "
            "120)",
            "2024-02-29 00:00:00.000,2024-02-29 13:05:09.000");
        // The text fits the style but names a day that February lacks, which is error 242. A text
        // that cannot be read as a date at all gives 241.
        row("a day that does not exist in style 103", "SELECT CONVERT(datetime, '31/02/2024', 103)",
            "!242 The conversion of a varchar data type to a datetime data type resulted in an "
            "out-of-range value.");
        row("the 29th of February of a common year", "SELECT CAST('2023-02-29' AS datetime)",
            "!242 The conversion of a varchar data type to a datetime data type resulted in an "
            "out-of-range value.");
        // The nearest storable step to .999 is the next full second, which here carries into the
        // next day and, after a leap day, the next month.
        row("a moment rounded into the next day",
            "SELECT CAST('2024-02-29 23:59:59.999' AS datetime)", "2024-03-01 00:00:00.000");
        // A day missing from the target month becomes that month's last: 31 January and 31 March
        // both land on 29 February 2024, and 29 February 2024 lands on the 28th a year later.
        row("months added across month ends and leap days",
            "SELECT DATEADD(month, 1, '2024-01-31'), DATEADD(month, -1, '2024-03-31'), "
            "DATEADD(year, 1, '2024-02-29')",
            "2024-02-29 00:00:00.000,2024-02-29 00:00:00.000,2025-02-28 00:00:00.000");
        row("a day added on leap and common years",
            "SELECT DATEADD(day, 1, '2024-02-28'), DATEADD(day, 1, '2023-02-28'), "
            "DATEADD(day, 1, '2024-12-31 23:59:59.997')",
            "2024-02-29 00:00:00.000,2023-03-01 00:00:00.000,2025-01-01 23:59:59.997");
        // The leap day makes the first difference 2. The months count as January to March whatever
        // the days, the year turns once although a full year has not passed, and two dates in one
        // month give 0 in either order.
        row("differences across a leap day count boundaries",
            "SELECT DATEDIFF(day, '2024-02-28', '2024-03-01'), DATEDIFF(month, '2024-01-31', "
            "'2024-03-01'), DATEDIFF(year, '2024-02-29', '2025-02-28'), DATEDIFF(month, "
            "'2024-02-29', '2024-02-01')",
            "2,2,1,0");
        row("differences in seconds and milliseconds",
            "SELECT DATEDIFF(second, '2024-01-01', '2024-01-02'), DATEDIFF(millisecond, "
            "'2024-01-01 00:00:00', '2024-01-01 00:00:01.5')",
            "86400,1500");
        // 3 March 2024 is a Sunday, so it is 1 and the Saturday after it is 7. A new week begins
        // on Sunday: Monday 1 January is in week 1, and Sunday the 7th already in week 2.
        row("weekday from Sunday, day of year, week",
            "SELECT DATEPART(weekday, '2024-03-03'), DATEPART(weekday, '2024-03-09'), "
            "DATEPART(dayofyear, '2024-12-31'), DATEPART(week, '2024-01-01'), "
            "DATEPART(week, '2024-01-07'), DATEPART(quarter, '2024-12-31')",
            "1,7,366,1,2,4");
        // Three milliseconds are the next step after .997, and no later moment exists. Arithmetic
        // that leaves the range reports 517, while a text outside it reports 242.
        row("the last moment plus one step", "SELECT DATEADD(ms, 3, '9999-12-31 23:59:59.997')",
            "!517 Adding a value to a 'datetime' column caused an overflow.");
        row("a day before the first", "SELECT CAST('1752-12-31' AS datetime)",
            "!242 The conversion of a varchar data type to a datetime data type resulted in an "
            "out-of-range value.");
        // NULL: isnull, coalesce, case, in, exists
        row("isnull takes the first type, coalesce the widest",
            "SELECT ISNULL(CAST(NULL AS varchar(2)), 'abcd'), COALESCE(CAST(NULL AS varchar(2)), "
            "'abcd'), ISNULL(CAST(NULL AS int), 2.7), COALESCE(CAST(NULL AS int), 2.7)",
            "ab,abcd,2,2.7");
        // NULL equals nothing, not even NULL, so neither of the first two branches is taken. A
        // CASE without an ELSE gives NULL when no branch matches.
        row("case with null",
            "SELECT CASE NULL WHEN NULL THEN 'a' ELSE 'b' END, CASE WHEN NULL = NULL THEN 'a' ELSE "
            "'b' END, CASE WHEN 1 = 2 THEN 'a' END",
            "b,b,NULL");
        // int outranks varchar, so the result type is int and the text chosen has to be converted,
        // which fails for x.
        row("a case of a number and a text takes the number",
            "SELECT CASE WHEN 1 = 0 THEN 1 ELSE 'x' END",
            "!245 Conversion failed when converting the varchar value 'x' to data type int.");
        // Neither test is true: 1 is not in the list, but the NULL leaves that undecided, so both
        // conditions fall through to ELSE. EXISTS asks for a row, not a value, and a row holding
        // NULL is enough.
        row("in and not in with null",
            "SELECT CASE WHEN 1 IN (2, NULL) THEN 'in' WHEN 1 NOT IN (2, NULL) THEN 'out' ELSE "
            "'unknown' END, CASE WHEN NULL IN (NULL) THEN 1 ELSE 0 END, CASE WHEN EXISTS (SELECT "
            "NULL) THEN 1 ELSE 0 END",
            "unknown,0,1");
        // The list from DOC holds a NULL, so 5 NOT IN it is never true. NOT IN (1) keeps the two
        // rows with 4 and drops the NULL one, IN a lone NULL finds nothing, and EXISTS is true for
        // all four rows.
        row("not in a list holding null finds nothing",
            "SELECT (SELECT COUNT(*) FROM DOC WHERE 5 NOT IN (SELECT n FROM DOC)), (SELECT "
            "COUNT(*) FROM DOC WHERE n NOT IN (1)), (SELECT COUNT(*) FROM DOC WHERE n IN (SELECT n "
            "FROM DOC WHERE cd = 2)), (SELECT COUNT(*) FROM DOC WHERE EXISTS (SELECT n FROM DOC "
            "WHERE cd = 2))",
            "0,2,0,4");
        // blanks and patterns
        row("trailing blanks in comparisons and patterns",
            "SELECT CASE WHEN 'a' = 'a   ' THEN 1 ELSE 0 END, CASE WHEN 'a' = '   a' THEN 1 ELSE 0 "
            "END, CASE WHEN 'a ' LIKE 'a' THEN 1 ELSE 0 END, CASE WHEN 'a' LIKE 'a ' THEN 1 ELSE 0 "
            "END",
            "1,0,1,0");
        // The value ab is stored with three blanks, so it measures 5 bytes and shows them when
        // joined. LEN leaves them out, and the comparison with ab ignores them.
        row("a char column padded to its length",
            "SELECT DATALENGTH(txt), LEN(txt), '[' + txt + ']', (SELECT COUNT(*) FROM DOC WHERE "
            "txt "
            "= 'ab') FROM DOC WHERE cd = 1",
            "5,2,[ab   ],1");
        // A sign inside brackets stands for itself, so a[_]b matches a_b but not axb. Brackets
        // also hold ranges, and a leading ^ turns one round.
        row("like with brackets",
            "SELECT CASE WHEN 'a_b' LIKE 'a[_]b' THEN 1 ELSE 0 END, CASE WHEN 'axb' LIKE 'a[_]b' "
            "THEN 1 ELSE 0 END, CASE WHEN '50%' LIKE '50[%]' THEN 1 ELSE 0 END, CASE WHEN 'b' LIKE "
            "'[a-c]' THEN 1 ELSE 0 END, CASE WHEN 'b' LIKE '[^a-c]' THEN 1 ELSE 0 END",
            "1,0,1,1,0");
        // The character after ESCAPE makes the next sign literal, so 10!% matches 10% alone and
        // not 10x. An opening bracket is matched by putting it in brackets itself.
        row("like with an escape",
            "SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END, CASE WHEN '10x' LIKE "
            "'10!%' ESCAPE '!' THEN 1 ELSE 0 END, CASE WHEN 'a[b' LIKE 'a[[]b' THEN 1 ELSE 0 END",
            "1,0,1");
        // orders, tops, aggregates, groups
        row("nulls first in an ascending order", "SELECT cd FROM DOC ORDER BY n, cd", "2|1|3|4");
        // Rows 3 and 4 tie on n, so cd has to settle their order; without it the answer could
        // vary.
        row("top with an order", "SELECT TOP 2 cd FROM DOC ORDER BY n DESC, cd", "3|4");
        // Counts over no rows are 0, while the other aggregates are NULL. A single row still comes
        // back, because there is no GROUP BY.
        row("aggregates over no rows",
            "SELECT COUNT(*), COUNT(n), SUM(n), MAX(txt), AVG(vl) FROM DOC WHERE cd < 0",
            "0,0,NULL,NULL,NULL");
        // n adds up to 9 over three values, so its average is 3 rather than 9 / 4. The distinct
        // values are 1 and 4, and vl averages (10 + 2.5) / 2 = 6.25.
        row("aggregates skip nulls",
            "SELECT COUNT(*), COUNT(n), SUM(n), AVG(n), MIN(n), COUNT(DISTINCT n), AVG(vl) FROM "
            "DOC",
            "4,3,9,3,1,2,6.25");
        // The NULL group comes first, as in an ascending order. Group a has two rows but one value
        // of n, so COUNT(*) and COUNT(n) differ there.
        row("null forms its own group",
            "SELECT grp, COUNT(*), COUNT(n), SUM(n) FROM DOC GROUP BY grp ORDER BY grp",
            "NULL,1,1,4|a,2,1,1|b,1,1,4");
        row("having keeps groups", "SELECT grp FROM DOC GROUP BY grp HAVING COUNT(*) > 1", "a");
        row("having over the whole table drops its one row",
            "SELECT COUNT(*) FROM DOC HAVING COUNT(*) > 10", "");
        // money and bits
        row("money arithmetic", "SELECT vl * 3, vl / 4, $10 / 3 FROM DOC WHERE cd = 3",
            "7.5,0.625,3.3333");
        // Style 1 puts commas between the thousands, so those in 1,234,567.89 belong to one column
        // and do not separate columns. Amounts become texts with two places, so 2.5 is written
        // 2.50.
        row("money as text",
            "SELECT CONVERT(varchar(30), CAST(1234567.891 AS money), 1), CAST(CAST(-1234.5 AS "
            "money) AS varchar(20)), CAST($0 AS varchar(10)), CAST(vl AS varchar(10)) FROM DOC "
            "WHERE cd = 3",
            "1,234,567.89,-1234.50,0.00,2.50");
        // Nineteen digits are more than a double can keep, so the amount must not pass through
        // floating point on its way.
        row("money's largest written as a decimal", "SELECT CAST(922337203685477.5807 AS money)",
            "922337203685477.5807");
        row("money overflow", "SELECT $922337203685477.5807 + 1",
            "!8115 Arithmetic overflow error converting expression to data type money.");
        // The words true and false are accepted in either case, and a number in a text gives 1
        // unless it is zero, so '-1' is 1.
        row("bits from texts",
            "SELECT CAST('true' AS bit), CAST('FALSE' AS bit), CAST('0' AS bit), CAST('-1' AS bit)",
            "1,0,0,1");
        // texts converted: empty and blank texts, fractions, letters, widths
        row("empty and blank texts to a number and a date",
            "SELECT CAST('' AS int), CAST(' 12 ' AS int), CAST('' AS datetime)",
            "0,12,1900-01-01 00:00:00.000");
        // A decimal 1.5 could be cut to 1, but a text must itself be a whole number to become an
        // int.
        row("a text with a fraction to int", "SELECT CAST('1.5' AS int)",
            "!245 Conversion failed when converting the varchar value '1.5' to data type int.");
        row("a text with letters to int", "SELECT CAST('12a' AS int)",
            "!245 Conversion failed when converting the varchar value '12a' to data type int.");
        // Decimals are stricter than int and datetime, which read an empty text as 0 and as 1
        // January 1900.
        row("a blank text to decimal", "SELECT CAST(' ' AS decimal(5,2))",
            "!8114 Error converting data type varchar to numeric.");
        // The sign needs room too: -12 has three characters and does not fit in varchar(2).
        row("a whole number too long for its text",
            "SELECT CAST(123456 AS varchar(3)), CAST(-12 AS varchar(2))", "*,*");
        // Texts are shortened without an error, counted in letters rather than UTF-8 bytes, so the
        // accented ones stay whole.
        row("a text cut by its own conversion",
            "SELECT CONVERT(varchar(3), 'abcdef'), CAST(N'ção' AS varchar(2))", "abc,çã");
        row("styles 3 and 104 of a leap day",
            "SELECT CONVERT(varchar(8), CAST('2024-02-29' AS datetime), 3), "
            "CONVERT(varchar(10), CAST('2024-02-29' AS datetime), 104)",
            "29/02/24,29.02.2024");
        row("a text that is no date", "SELECT CAST('abc' AS datetime)",
            "!241 Conversion failed when converting date and/or time from character string.");
        row("division by zero of whole numbers", "SELECT 10 / 0",
            "!8134 Divide by zero error encountered.");
        row("modulo by zero", "SELECT 10 % 0", "!8134 Divide by zero error encountered.");
        row("division by zero of decimals", "SELECT 1.0 / 0",
            "!8134 Divide by zero error encountered.");
        // 1 January 1753 is the first day a datetime can hold. Stepping back from it is error 517,
        // while writing the day before it as a text is 242.
        row("a day before the first by arithmetic", "SELECT DATEADD(day, -1, '1753-01-01')",
            "!517 Adding a value to a 'datetime' column caused an overflow.");
        row("differences count the boundaries crossed",
            "SELECT DATEDIFF(minute, '2024-01-01 10:59:59', '2024-01-01 11:00:00'), "
            "DATEDIFF(year, '2024-12-31', '2025-01-01'), DATEDIFF(day, '2024-01-02', '2024-01-01')",
            "1,1,-1");
        // varchar(5) cuts the style 108 text 13:05:09 after the minutes, a short way to get hours
        // and minutes.
        row("parts of a leap day and a time cut to minutes",
            "SELECT YEAR('2024-02-29'), MONTH('2024-02-29'), DAY('2024-02-29'), "
            "CONVERT(varchar(5), CAST('2024-02-29 13:05:09' AS datetime), 108)",
            "2024,2,29,13:05");
        // Four quotes are a literal holding one quote, and character 39 is the same sign. An empty
        // text has no first character, so ASCII gives NULL.
        row("quotes and characters by code",
            "SELECT '''', 'a' + CHAR(39) + 'b', CHAR(65), ASCII('A'), ASCII('')",
            "',a'b,A,65,NULL");
        // case-insensitive, accent-sensitive texts
        row("case folded, accents kept in comparisons",
            "SELECT CASE WHEN 'a' = 'A' THEN 1 ELSE 0 END, CASE WHEN 'ação' = 'acao' THEN 1 ELSE "
            "0 END, CASE WHEN 'ABC' < 'abd' THEN 1 ELSE 0 END, NULLIF('a', 'A'), NULLIF(1, 2)",
            "1,0,1,NULL,1");
        // a and A are one value, so three rows give two distinct ones.
        row("distinct folds case",
            "SELECT COUNT(DISTINCT x) FROM (SELECT 'a' AS x UNION ALL SELECT 'A' UNION ALL SELECT "
            "'b') t",
            "2");
        row("length of a national text and of null",
            "SELECT LEN(N'ção '), LEN(NULL), DATEDIFF(day, NULL, '2024-01-01')", "3,NULL,NULL");
        // moments: the server's steps of 1/300 s, days as numbers
        row("moments rounded to the server's steps",
            "SELECT CAST('2024-01-01 10:00:00.001' AS datetime), CAST('2024-01-01 10:00:00.002' AS "
            "datetime), CAST('2024-01-01 10:00:00.005' AS datetime), CAST('2024-01-01 "
            "10:00:00.998' AS datetime)",
            "2024-01-01 10:00:00.000,2024-01-01 10:00:00.003,2024-01-01 10:00:00.007,2024-01-01 "
            "10:00:00.997");
        // A plain number added to a moment counts days, and its fraction counts hours: half a day
        // before 06:00 on 1 March is 18:00 on 29 February.
        row("days added to a moment by arithmetic",
            "SELECT CAST('2024-02-28' AS datetime) + 1, CAST('2024-03-01 06:00' AS datetime) - 0.5",
            "2024-02-29 00:00:00.000,2024-02-29 18:00:00.000");
        // Day 0 is 1 January 1900, so noon on that day is 0.5 and -1 is the day before it.
        row("moments as numbers and numbers as moments",
            "SELECT CAST(CAST('1900-01-02' AS datetime) AS int), CAST(CAST('1900-01-01 12:00' AS "
            "datetime) AS float), CAST(0 AS datetime), CAST(-1 AS datetime)",
            "1,0.5,1900-01-01 00:00:00.000,1899-12-31 00:00:00.000");
        // 1 January 2024 is day 45290. At 18:00 it is 45290.75, which rounds up to 45291, while
        // 06:00 is 45290.25 and stays.
        row("an afternoon as int rounds to the next day",
            "SELECT CAST(CAST('2024-01-01 18:00' AS datetime) AS int), CAST(CAST('2024-01-01 "
            "06:00' "
            "AS datetime) AS int)",
            "45291,45290");
        // A date without a time is its midnight, so an upper limit of 2024-01-01 leaves out 10:00
        // on that same day. To take in a whole day, compare with less than the next one.
        row("a day and itself leave its hours out",
            "SELECT CASE WHEN CAST('2024-01-01 10:00' AS datetime) BETWEEN '2024-01-01' AND "
            "'2024-01-01' THEN 1 ELSE 0 END, CASE WHEN CAST('2024-02-29' AS datetime) = '20240229' "
            "THEN 1 ELSE 0 END",
            "0,1");
        row("weeks counted by their Sundays",
            "SELECT DATEDIFF(week, '2024-03-02', '2024-03-03'), DATEDIFF(week, '2024-03-03', "
            "'2024-03-09')",
            "1,0");
        row("day of year, quarter and a leap day a year on",
            "SELECT DATEPART(dayofyear, '2024-12-31'), DATEPART(quarter, '2024-05-01'), "
            "DATEADD(year, 1, '2024-02-29')",
            "366,2,2025-02-28 00:00:00.000");
        // fixed-length texts, amounts, bits
        row("fixed-length texts keep their blanks",
            "SELECT CAST('a' AS char(3)) + 'x', DATALENGTH(CAST('a' AS char(5))), LEN(CAST('a' AS "
            "char(5)))",
            "a  x,5,1");
        // A fifth place is rounded off on the way into money, halves away from zero: 0.00005
        // becomes 0.0001.
        row("amounts kept to four places",
            "SELECT CAST(1.23456 AS money), CAST(0.00005 AS money), CAST(-0.00005 AS money)",
            "1.2346,0.0001,-0.0001");
        // An amount keeps four places while computing, so $1 / 3 is 0.3333, and loses two more
        // when written as a text.
        row("amounts rounded and cut",
            "SELECT ROUND($2.345, 2), FLOOR($2.5), CEILING(-$2.5), CAST($1 / 3 AS varchar(10))",
            "2.35,2,-2,0.33");
        // Adding to a bit gives an int, so 1 + 1 is 2. Converting to a bit keeps no size: 5 and
        // 0.1 both become 1.
        row("bits in arithmetic and from numbers",
            "SELECT CAST(1 AS bit) + 1, CAST(5 AS bit), CAST(0.1 AS bit), CAST(0 AS bit)",
            "2,1,1,0");
        row("empty and blank texts compare equal and are not null",
            "SELECT CASE WHEN '' = ' ' THEN 1 ELSE 0 END, LEN(''), CASE WHEN '' IS NULL THEN 1 "
            "ELSE 0 END",
            "1,0,0");
        // types chosen by precedence
        row("coalesce of a null, a number and a text",
            "SELECT COALESCE(NULL, 1, 'a'), ISNULL('a', 1), CASE WHEN 1 IN ('1', '2') THEN 1 ELSE "
            "0 "
            "END",
            "1,a,1");
        // COALESCE takes the type of highest rank among its arguments, so the text is converted to
        // int even though it is the first one that is not NULL.
        row("coalesce converts a text to the number's type", "SELECT COALESCE('a', 1)",
            "!245 Conversion failed when converting the varchar value 'a' to data type int.");
        // The counterpart of the case that returns x: the result type is still int, but a text in
        // a branch that is not taken is not converted and does no harm.
        row("a branch not returned is not converted",
            "SELECT CASE WHEN 1 = 1 THEN 1 ELSE 'a' END, CASE 2 WHEN 2 THEN 2 WHEN 3 THEN 'b' END",
            "1,2");
        // 2147483646 + 1 and -2147483647 - 1 are exactly the two ends of int, which must still
        // pass; the next two cases go one further on either side.
        row("a sum of ints at its type's limits",
            "SELECT SUM(x), SUM(y) FROM (SELECT 2147483646 AS x, -2147483647 AS y UNION ALL "
            "SELECT 1, -1) t",
            "2147483647,-2147483648");
        row("a sum of ints past the largest",
            "SELECT SUM(x) FROM (SELECT 2147483647 AS x UNION ALL SELECT 1) t",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        row("a sum of ints past the smallest",
            "SELECT SUM(x) FROM (SELECT -2147483647 AS x UNION ALL SELECT -2) t",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        // The sum is worked out in int, where 32767 twice fits easily, although it is beyond a
        // smallint.
        row("a sum of smallints is an int",
            "SELECT SUM(x) FROM (SELECT CAST(32767 AS smallint) AS x UNION ALL SELECT "
            "CAST(32767 AS smallint)) t",
            "65534");
        // The last digits tell the story: .5805 plus .0001 twice is .5807, and DISTINCT counts
        // .0001 once, giving .5806. A sum kept in floating point would lose them.
        row("sums of amounts and bigints at their limits",
            "SELECT SUM(x), SUM(DISTINCT x), SUM(CAST(y AS bigint)) FROM (SELECT "
            "$922337203685477.5805 AS x, 9223372036854775806 AS y UNION ALL SELECT $0.0001, 1 "
            "UNION "
            "ALL SELECT $0.0001, 0) t",
            "922337203685477.5807,922337203685477.5806,9223372036854775807");
        // The NULL in the second row adds nothing but does not reset the sum, which stays at 1.5
        // before $2 makes it 3.5.
        row("a running sum of amounts",
            "SELECT SUM(x) OVER (ORDER BY k) FROM (SELECT 1 AS k, $1.5 AS x UNION ALL SELECT 2, "
            "NULL UNION ALL SELECT 3, $2) t ORDER BY k",
            "1.5|1.5|3.5");
        // The values start as texts and are cast before adding, so the overflow belongs to the
        // bigint sum and not to a literal.
        row("a sum of bigints past the largest",
            "SELECT SUM(CAST(x AS bigint)) FROM (SELECT '9223372036854775807' AS x UNION ALL "
            "SELECT '1') t",
            "!8115 Arithmetic overflow error converting expression to data type bigint.");
        row("a sum of amounts past the largest",
            "SELECT SUM(x) FROM (SELECT $922337203685477.5807 AS x UNION ALL SELECT $1) t",
            "!8115 Arithmetic overflow error converting expression to data type money.");
        // the collation: case folded, accents kept, in every operation
        row("union folds case, keeps accents",
            "SELECT COUNT(*) FROM (SELECT 'a' AS x UNION SELECT 'A' UNION SELECT 'á') t", "2");
        // An accented letter is sorted with its base letter: Ábaco comes before abc because its
        // third letter, a, precedes c, and ação follows because c comes after b. Order by code
        // would put Ábaco after Zé.
        row("texts ordered by the collation",
            "SELECT x FROM (SELECT 'b' AS x UNION ALL SELECT 'Ábaco' UNION ALL SELECT 'abc' UNION "
            "ALL SELECT 'Zé' UNION ALL SELECT 'ação') t ORDER BY x",
            "Ábaco|abc|ação|b|Zé");
        // B comes after both forms of a although capitals have lower codes, and a comes before á,
        // so MAX and MIN follow the same order as ORDER BY.
        row("largest and smallest texts by the collation",
            "SELECT MAX(x), MIN(x) FROM (SELECT 'a' AS x UNION ALL SELECT 'B' UNION ALL SELECT "
            "'á') "
            "t",
            "B,a");
        // a and A share a group of two and b has one of its own; ordering by the count puts the
        // smaller first.
        row("groups fold case",
            "SELECT COUNT(*) FROM (SELECT 'a' AS x UNION ALL SELECT 'A' UNION ALL SELECT 'b') t "
            "GROUP BY x ORDER BY COUNT(*)",
            "1|2");
        // Folding case does not fold accents, so ábc does not match a%. REPLACE finds the capital
        // A as well and changes all three letters.
        row("like, charindex and replace fold case",
            "SELECT CASE WHEN 'ABC' LIKE 'a%' THEN 1 ELSE 0 END, CASE WHEN 'ábc' LIKE 'a%' THEN 1 "
            "ELSE 0 END, CHARINDEX('B', 'abc'), REPLACE('aAa', 'a', 'x')",
            "1,0,2,xxx");
        // An exponent, a lone currency sign and blanks around digits all count as numeric. NULL
        // gives 0, not NULL.
        row("numbers in texts",
            "SELECT ISNUMERIC('1e5'), ISNUMERIC('$'), ISNUMERIC('abc'), ISNUMERIC(''), "
            "ISNUMERIC(NULL), ISNUMERIC(' 12 ')",
            "1,1,0,0,0,1");
        row("blanks by count", "SELECT DATALENGTH(SPACE(3)), '[' + SPACE(0) + ']'", "3,[]");
        row("a reversed text: refused, the program never asks", "SELECT REVERSE('abc')",
            "!102 Incorrect syntax near 'REVERSE': not supported by the embedded engine.");
        row("a pattern's position: refused, the program never asks",
            "SELECT PATINDEX('%[0-9]%', 'ab12')",
            "!102 Incorrect syntax near 'PATINDEX': not supported by the embedded engine.");
        // rows counted: the program never asks, and the engine does not count
        row("rows counted", "UPDATE DOC SET n = n + 1 WHERE n = 4\nSELECT @@ROWCOUNT",
            "!102 Incorrect syntax near '@@ROWCOUNT': not supported by the embedded engine.");
    }
    // The failing cases need nothing special here, because answer() has already turned an error
    // into text.
    void statement() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(answer(sql), expected);
    }

    // Values at the edges of their columns, written and read back, and found again by the
    // literal that wrote them.
    void storedAtItsLimits_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("read");
        // Names a case by its column and literal. The percent signs in some literals are harmless,
        // since the literal is an argument of the format and not the format itself.
        auto row = [](const char* column, const char* literal, const char* read) {
            QTest::addRow("%s %s", column, literal)
                << QString::fromLatin1(column) << QString::fromUtf8(literal)
                << QString::fromUtf8(read);
        };
        // a full text with a quote, pattern signs, accents and trailing blanks
        row("vc", "'D''Á%_ção  '", "D'Á%_ção  ");
        row("ch", "'D''Á%_ção  '", "D'Á%_ção  ");
        row("nv", "N'D''Á%_ção  '", "D'Á%_ção  ");
        // char(10) fills x with nine blanks, and the search by the bare literal must still find
        // it.
        row("ch", "'x'", "x         ");
        row("dt", "'1753-01-01'", "1753-01-01 00:00:00.000");
        // An empty text is a valid datetime, the midnight of day 0, and not a NULL.
        row("dt", "''", "1900-01-01 00:00:00.000");
        row("dt", "'9999-12-31 23:59:59.997'", "9999-12-31 23:59:59.997");
        row("i", "2147483647", "2147483647");
        row("i", "-2147483648", "-2147483648");
        row("si", "32767", "32767");
        row("si", "-32768", "-32768");
        // tinyint has no sign, so its range runs from 0 to 255, unlike the other whole-number
        // types here.
        row("ti", "255", "255");
        row("ti", "0", "0");
        row("dc", "9999999.99", "9999999.99");
        row("dc", "-9999999.99", "-9999999.99");
        row("mn", "922337203685477.5807", "922337203685477.5807");
        // The smallest amount lies one step further from zero than the largest, because money is a
        // scaled 64-bit whole number.
        row("mn", "-922337203685477.5808", "-922337203685477.5808");
    }
    void storedAtItsLimits() {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        QFETCH(QString, read);
        // Both texts go into one arg() call, which fills the places in a single pass, so signs
        // inside the literal cannot be taken for places to fill.
        QCOMPARE(answer(QStringLiteral("UPDATE HOSTIL SET %1 = %2 WHERE cd = 1\n"
                                       "SELECT %1 FROM HOSTIL WHERE cd = 1")
                            .arg(column, literal)),
                 read);
        // Searches with the literal that was stored, so storing and comparing must convert it
        // alike. The answer is 1 because the other row is NULL and cannot match.
        QCOMPARE(answer(QStringLiteral("SELECT cd FROM HOSTIL WHERE %1 = %2").arg(column, literal)),
                 QStringLiteral("1"));
    }

    // One step past the edge is the server's error, stored or computed.
    void pastItsLimits_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* sql, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // The text has eleven letters once the doubled quote is read as one, and the column holds
        // ten. An assignment refuses it, whereas an explicit CAST would cut it.
        row("a text a letter too long", "UPDATE HOSTIL SET vc = 'D''Á%_çãoxyz' WHERE cd = 1",
            "!8152 String or binary data would be truncated.");
        // .997 is the last moment that can be stored, and .999 rounds up to a day beyond the
        // range.
        row("a moment rounded past the last day",
            "UPDATE HOSTIL SET dt = '9999-12-31 23:59:59.999' WHERE cd = 1",
            "!242 The conversion of a varchar data type to a datetime data type resulted in an "
            "out-of-range value.");
        row("a day before the first stored", "UPDATE HOSTIL SET dt = '1752-12-31' WHERE cd = 1",
            "!242 The conversion of a varchar data type to a datetime data type resulted in an "
            "out-of-range value.");
        // The UPDATE must succeed, as the value is still in range; the error comes from the SELECT
        // that adds 1 to it.
        row("the largest int plus one",
            "UPDATE HOSTIL SET i = 2147483647 WHERE cd = 1\nSELECT i + 1 FROM HOSTIL WHERE cd = 1",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        row("the smallest int less one",
            "UPDATE HOSTIL SET i = -2147483648 WHERE cd = 1\nSELECT i - 1 FROM HOSTIL WHERE cd = 1",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        row("the largest int doubled",
            "UPDATE HOSTIL SET i = 2147483647 WHERE cd = 1\nSELECT i * 2 FROM HOSTIL WHERE cd = 1",
            "!8115 Arithmetic overflow error converting expression to data type int.");
        row("smallints added are an int",
            "UPDATE HOSTIL SET si = 32767 WHERE cd = 1\nSELECT si + si FROM HOSTIL WHERE cd = 1",
            "65534");
        // The $ makes the cent an amount, so the sum is worked out in money and overflows there.
        row("the largest amount plus a cent",
            "UPDATE HOSTIL SET mn = 922337203685477.5807 WHERE cd = 1\n"
            "SELECT mn + $0.01 FROM HOSTIL WHERE cd = 1",
            "!8115 Arithmetic overflow error converting expression to data type money.");
        // The sum, 10000000.00, is valid as a computed decimal but needs ten digits. It fails when
        // it is put back into a column that allows nine.
        row("the largest decimal plus a cent into its column",
            "UPDATE HOSTIL SET dc = 9999999.99 WHERE cd = 1\n"
            "UPDATE HOSTIL SET dc = dc + 0.01 WHERE cd = 1",
            "!8115 Arithmetic overflow error converting numeric to data type numeric.");
    }
    void pastItsLimits() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(answer(sql), expected);
    }

    // An identity value once taken is never handed out again: not after a rollback (of the
    // connection's transaction, of a batch's own, of a batch that failed within its own) nor
    // after a statement that failed once some of its rows had taken theirs.
    void identityValuesAreNotHandedOutAgain() {
        // Ends the transaction init() opened, since the test has to commit some rows and roll back
        // others. Nothing is cleaned up for it from here on, so it drops its tables itself.
        db().rollback();
        db().execute(QStringLiteral(
            "CREATE TABLE dbo.IDT (cd int IDENTITY(1,1) NOT NULL PRIMARY KEY, v varchar(5) NOT "
            "NULL)"));
        // Inserts one row and returns the identity it was given. Outside a transaction the row is
        // kept, so calls between the steps show which number comes next.
        const auto insere = [&] {
            return answer(
                QStringLiteral("INSERT INTO IDT (v) VALUES ('x')\nSELECT SCOPE_IDENTITY()"));
        };
        QCOMPARE(insere(), QStringLiteral("1"));

        db().beginTransaction();
        QCOMPARE(insere(), QStringLiteral("2"));
        db().rollback();
        // 2 was taken and rolled back, so the next is 3. The largest cd left in the table is 1, so
        // the counter cannot be worked out from the rows.
        QCOMPARE(insere(), QStringLiteral("3"));

        // The batch takes 4 and 5 and undoes both itself, which is why the next number is 6.
        QCOMPARE(answer(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO IDT (v) VALUES ('a')\n"
                                       "INSERT INTO IDT (v) VALUES ('b')\nROLLBACK TRANSACTION")),
                 QStringLiteral("<none>"));
        QCOMPARE(insere(), QStringLiteral("6"));

        // The first insert takes 7 and the second fails on the NULL, before the COMMIT is reached.
        // The next number is then 8.
        QVERIFY(answer(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO IDT (v) VALUES ('a')\n"
                                      "INSERT INTO IDT (v) VALUES (NULL)\nCOMMIT TRANSACTION"))
                    .startsWith(QStringLiteral("!515 ")));
        // The failed batch must not leave its own transaction open, or the inserts below would
        // silently become part of it.
        QVERIFY(!db().inTransaction());
        QCOMPARE(insere(), QStringLiteral("8"));

        // A single statement with two rows: the first can be stored and the second cannot, so the
        // whole statement is undone after a number has been used.
        QVERIFY(answer(QStringLiteral("INSERT INTO IDT (v) SELECT 'a' UNION ALL SELECT NULL"))
                    .startsWith(QStringLiteral("!515 ")));
        // Only asks for more than 9, the number the first row would have taken; how many the
        // failed statement uses up is left open.
        const int seguinte = insere().toInt();
        QVERIFY2(seguinte > 9, qPrintable(QString::number(seguinte)));
        // The rows kept are 1, 3, 6, 8 and this last one, so five remain and the last has the
        // largest key.
        QCOMPARE(answer(QStringLiteral("SELECT COUNT(*), MAX(cd) FROM IDT")),
                 QStringLiteral("5,%1").arg(seguinte));
        db().execute(QStringLiteral("DROP TABLE IDT"));

        // a table whose first identity was taken by a transaction rolled back
        db().execute(
            QStringLiteral("CREATE TABLE dbo.IDT2 (cd int IDENTITY(1,1) NOT NULL PRIMARY KEY, v "
                           "varchar(5) NULL)"));
        // The table has no rows yet, so after the rollback it is empty again, and the 2 below can
        // come only from a counter kept apart from its rows.
        db().beginTransaction();
        QCOMPARE(
            answer(QStringLiteral("INSERT INTO IDT2 (v) VALUES ('x')\nSELECT SCOPE_IDENTITY()")),
            QStringLiteral("1"));
        db().rollback();
        QCOMPARE(
            answer(QStringLiteral("INSERT INTO IDT2 (v) VALUES ('y')\nSELECT SCOPE_IDENTITY()")),
            QStringLiteral("2"));
        db().execute(QStringLiteral("DROP TABLE IDT2"));

        // a table created by a transaction rolled back leaves no counter behind
        const QString cria = QStringLiteral(
            "CREATE TABLE dbo.IDT3 (cd int IDENTITY(1,1) NOT NULL PRIMARY KEY, v varchar(5) NULL)");
        const QString insere3 =
            QStringLiteral("INSERT INTO IDT3 (v) VALUES ('x')\nSELECT SCOPE_IDENTITY()");
        // Here the table itself is created inside the transaction, so the rollback removes it
        // along with the numbers it handed out.
        db().beginTransaction();
        db().execute(cria);
        QCOMPARE(answer(insere3), QStringLiteral("1"));
        QCOMPARE(answer(insere3), QStringLiteral("2"));
        db().rollback();
        // A new table under the same name starts again at 1. A counter left behind by the first
        // one would give 3.
        db().execute(cria);
        QCOMPARE(answer(insere3), QStringLiteral("1"));
        db().execute(QStringLiteral("DROP TABLE IDT3"));
    }

    // A row of NULLs read by a data set: every nullable column is NULL, with its column's type.
    void nullInEveryColumnThroughADataSet() {
        kdv::data::DataSet set(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // Reads row 2 of HOSTIL, whose columns other than cd were never given a value.
        set.open(QStringLiteral("SELECT * FROM HOSTIL WHERE cd = 2"));
        QCOMPARE(set.recordCount(), 1);
        // The key and the ten nullable columns; a column added to HOSTIL changes this number.
        QCOMPARE(set.fieldCount(), 11);
        QCOMPARE(set.field(0)->asInteger(), 2);
        // Starts at 1 to skip cd, the one column that holds a value.
        for (int i = 1; i < set.fieldCount(); ++i) {
            const kdv::data::Field* f = set.field(i);
            // Checks the three ways a caller may ask: the null flag, the value itself, and the
            // text, which must be empty rather than the word NULL.
            QVERIFY2(f->isNull() && f->value().isNull() && f->asString().isEmpty(),
                     qPrintable(f->fieldName()));
            // A NULL says nothing about its type, so the type has to come from the column as
            // declared.
            QVERIFY2(f->dataType() != kdv::data::FieldType::Unknown, qPrintable(f->fieldName()));
        }
        // Closed here so that the set is no longer open when cleanup() rolls back the transaction
        // it read in.
        set.close();
    }
};

// Runs the slots without a window system; the moc output included below is needed because the
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestDbDocumented)
#include "tst_db_documented.moc"
