/*
 * Runs T-SQL statements on a scratch embedded database and compares their rows or errors, as text,
 * with fixed answers. The tables are built once and each data row then runs inside a transaction
 * that is rolled back, so a case sees the same seeded rows whatever ran before it. Literals, bound
 * parameters and altered tables each have a _data slot feeding a test slot. Errors are written as
 * code, blank and message, which lets one expected string stand for either outcome.
 */
#include <QtTest>

#include "tst_db_support.h"

using namespace kdv::db;
using kdv::test::rowsText;

// The embedded engine's columns as SQL Server's: lengths, integer ranges, bit, char(n) padding,
// identity seeds, and the default collation (Latin1_General_CI_AS) with its case-sensitive and
// accent-insensitive variants, LIKE and UPPER/LOWER. Each statement beside the server's answer.
class TestDbTypes : public QObject {
    Q_OBJECT
private:
    // Lives from initTestCase to cleanupTestCase rather than with the test object. Its destructor
    // removes the connections before the member holding the temporary folder goes, so the file is
    // no longer in use when the folder is deleted.
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;
    // Valid only while scratch_ is set, that is between initTestCase and cleanupTestCase.
    Connection& db() { return scratch_->db(); }
    QString text(const QString& sql, const Params& params = {}) {
        return rowsText(db().execute(sql, params));
    }
    // Code and text are joined by one blank, the form in which answer() and statements() write a
    // caught error.
    static QString truncated() {
        return QStringLiteral("8152 String or binary data would be truncated.");
    }
    // The error a statement raised, as "code message"; the rows of its last result otherwise.
    QString answer(const QString& sql, const Params& params = {}) {
        // Unlike answerText in the helper header, no "!" goes before the code, so expected strings
        // here must leave it out as well.
        try {
            return text(sql, params);
        } catch (const EngineError& e) {
            return QString::number(e.nativeCode()) + QLatin1Char(' ') + e.message();
        }
    }

private slots:
    void initTestCase() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        // One column for each rule under test. The cs and ai columns name their own collation; the
        // other text columns take the default one.
        db().execute(QStringLiteral(
            "CREATE TABLE dbo.TIPOS (\n"
            "  cd int IDENTITY(1,1) NOT NULL,\n"
            "  vc varchar(5) NULL, ch char(5) NULL, nv nvarchar(5) NULL, nc nchar(3) NULL,\n"
            "  vb varbinary(3) NULL, ti tinyint NULL, si smallint NULL, it int NULL,\n"
            "  bi bigint NULL, fl bit NULL, tx varchar(max) NULL,\n"
            "  cs varchar(20) COLLATE Latin1_General_CS_AS NULL,\n"
            "  ai varchar(20) COLLATE Latin1_General_CI_AI NULL, dt datetime NULL,\n"
            "  CONSTRAINT PK_TIPOS PRIMARY KEY CLUSTERED (cd)\n"
            ") ON [PRIMARY]"));
        // This row gets cd 1, and many cases count on it: they update WHERE cd = 1 or skip it with
        // cd > 1. The columns left out stay NULL, which the counts and sums of rows below take
        // into account.
        db().execute(QStringLiteral(
            "INSERT INTO TIPOS (vc, ch, ti, si, it, bi, fl) VALUES ('abc', 'ab', 1, 1, 1, 1, 0)"));
        db().execute(
            QStringLiteral("CREATE TABLE NOMES (cd int NOT NULL CONSTRAINT PK_NOMES PRIMARY KEY, "
                           "nome varchar(60) NOT NULL)"));
        // An index keeps an order of its own, so the searches and sorts on nome also check that it
        // agrees with the collation.
        db().execute(QStringLiteral("CREATE INDEX IX_NOMES_NOME ON NOMES (nome)"));
        // The position fixes the key, since cd is the index plus one: the third name has cd 3.
        // Several names differ just by case or accent. A new name belongs at the end, and the
        // cases that list whole results must then be extended.
        const QStringList nomes = {"JOÃO CARLOS PEREIRA",
                                   "TRANSPORTES RÁPIDO LTDA",
                                   "ÁGUIA DOURADA",
                                   "AGUIA BRANCA",
                                   "ÉDEN",
                                   "EDITE",
                                   "zé",
                                   "ZEBRA",
                                   "SÃO PAULO",
                                   "SAO BENTO",
                                   "Águia",
                                   "aguia"};
        for (int i = 0; i < nomes.size(); ++i)
            db().execute(QStringLiteral("INSERT INTO NOMES (cd, nome) VALUES (:cd, :nome)"),
                         {{QStringLiteral("cd"), i + 1}, {QStringLiteral("nome"), nomes[i]}});
        // Text as a primary key, holding one value, so that the collation also decides what counts
        // as a duplicate.
        db().execute(QStringLiteral(
            "CREATE TABLE CHAVES (nome varchar(10) NOT NULL CONSTRAINT PK_CHAVES PRIMARY KEY)"));
        db().execute(QStringLiteral("INSERT INTO CHAVES (nome) VALUES ('abc')"));
    }
    void cleanupTestCase() { scratch_.reset(); }
    // every case runs in a transaction that is undone
    void init() { db().beginTransaction(); }
    // Undoes the case's rows and its tables too, which is why several cases can each create
    // SEMENTE. The check lets a case that has already lost its transaction end without a second
    // error.
    void cleanup() {
        if (db().inTransaction())
            db().rollback();
    }

    // A statement (or a batch ending in a query) and the server's answer: the rows of the query,
    // or the error ("code message"). A refused statement writes nothing.
    void statements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Statements hold accented letters, so they are decoded as UTF-8; expected is already a
        // QString because error texts are built by the helpers below.
        const auto row = [](const char* name, const char* sql, const QString& expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << expected;
        };
        const auto rows = [&](const char* name, const char* sql, const char* expected) {
            row(name, sql, QString::fromUtf8(expected));
        };
        const QString cut = truncated();
        // Error 220 quotes the value. It is expected where a literal that still fits int is too
        // large or small for tinyint or smallint, such as 40000 for smallint.
        const auto overflow = [](const char* type, const char* value) {
            return QStringLiteral("220 Arithmetic overflow error for data type %1, value = %2.")
                .arg(QLatin1String(type), QLatin1String(value));
        };
        // Error 8115 names just the target type. It is expected for results of expressions and for
        // literals beyond the int or bigint range.
        const auto converting = [](const char* type) {
            return QStringLiteral(
                       "8115 Arithmetic overflow error converting expression to data "
                       "type %1.")
                .arg(QLatin1String(type));
        };
        const auto conversion = [](const char* value, const char* type) {
            return QStringLiteral(
                       "245 Conversion failed when converting the varchar value '%1' "
                       "to data type %2.")
                .arg(QLatin1String(value), QLatin1String(type));
        };

        // varchar(5), nvarchar(5): at, below and above the length
        rows("varchar at its length",
             "INSERT INTO TIPOS (vc) VALUES ('abcde')\nSELECT vc, LEN(vc) FROM TIPOS WHERE cd = "
             "SCOPE_IDENTITY()",
             "abcde,5");
        // The brackets make blanks visible: a varchar shorter than its length must come back
        // without padding.
        rows("varchar below its length",
             "INSERT INTO TIPOS (vc) VALUES ('abcd')\nSELECT CONCAT('[', vc, ']') FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "[abcd]");
        row("varchar above its length", "INSERT INTO TIPOS (vc) VALUES ('abcdef')", cut);
        row("4000 characters into varchar", "INSERT INTO TIPOS (vc) VALUES (REPLICATE('a', 4000))",
            cut);
        // These five letters take ten bytes in UTF-8, so the length has to be counted in
        // characters.
        rows("accented letters are one character each",
             "INSERT INTO TIPOS (vc) VALUES ('ÁÇÃÕÜ')\nSELECT vc FROM TIPOS WHERE cd = "
             "SCOPE_IDENTITY()",
             "ÁÇÃÕÜ");
        // Only blanks stand past the fifth character, so the value is cut to abc and two blanks
        // instead of being refused.
        rows("blanks beyond the length are cut without an error",
             "INSERT INTO TIPOS (vc) VALUES ('abc      ')\nSELECT CONCAT('[', vc, ']') FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "[abc  ]");
        // The eighth character is a letter, so cutting would lose real text and the blank rule
        // does not apply.
        row("a letter after the blanks beyond the length",
            "INSERT INTO TIPOS (vc) VALUES ('abc    x')", cut);
        row("an update above the length", "UPDATE TIPOS SET vc = 'abcdef' WHERE cd = 1", cut);
        // vc is abc in this row, so CONCAT gives abcabc, six characters; the length must be
        // checked on the computed value.
        row("an update from an expression above the length",
            "UPDATE TIPOS SET vc = CONCAT(vc, vc) WHERE cd = 1", cut);
        // The first row would fit, but the statement fails as a whole; the snapshot in
        // statements() proves that 'a' was not kept.
        row("one row of several above the length",
            "INSERT INTO TIPOS (vc) VALUES ('a'), ('abcdef'), ('b')", cut);
        // The seeded abc becomes abcxyz, one character too many, so rows coming from a query are
        // checked too.
        row("an insert from a query above the length",
            "INSERT INTO TIPOS (vc)\nSELECT CONCAT(vc, 'xyz') FROM TIPOS", cut);
        rows("nvarchar at its length",
             "INSERT INTO TIPOS (nv) VALUES (N'ação!')\nSELECT nv FROM TIPOS WHERE cd = "
             "SCOPE_IDENTITY()",
             "ação!");
        row("nvarchar above its length", "INSERT INTO TIPOS (nv) VALUES (N'açãoxx')", cut);
        rows("varchar(max) holds any length",
             "INSERT INTO TIPOS (tx) VALUES (REPLICATE('a', 9000))\nSELECT LEN(tx) FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "9000");

        // char(5), nchar(3): padded with blanks to the length
        rows(
            "char below its length is padded",
            "INSERT INTO TIPOS (ch) VALUES ('ab')\nSELECT CONCAT('[', ch, ']'), LEN(ch) FROM TIPOS "
            "WHERE cd = SCOPE_IDENTITY()",
            "[ab   ],2");
        rows("char at its length",
             "INSERT INTO TIPOS (ch) VALUES ('abcde')\nSELECT CONCAT('[', ch, ']') FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "[abcde]");
        row("char above its length", "INSERT INTO TIPOS (ch) VALUES ('abcdef')", cut);
        // Empty text is not NULL here: it is padded like any other short value, giving five
        // blanks.
        rows("an empty char is all blanks",
             "INSERT INTO TIPOS (ch) VALUES ('')\nSELECT CONCAT('[', ch, ']') FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "[     ]");
        // Padding has to happen on update as well as on insert. The update has no WHERE, but just
        // the seeded row exists.
        rows("char updated shorter is padded",
             "UPDATE TIPOS SET ch = 'x'\nSELECT CONCAT('[', ch, ']') FROM TIPOS WHERE cd = 1",
             "[x    ]");
        // The column holds ab and three blanks; comparison ignores trailing blanks, so the shorter
        // literal still finds it.
        rows("a padded char equals its text", "SELECT cd FROM TIPOS WHERE ch = 'ab'", "1");
        // The letter é counts as one character, so two blanks fill the length of three; counting
        // bytes would leave one.
        rows("nchar below its length is padded",
             "INSERT INTO TIPOS (nc) VALUES (N'é')\nSELECT CONCAT('[', nc, ']') FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "[é  ]");

        // integers: each limit at, inside and beyond
        rows("tinyint limits",
             "INSERT INTO TIPOS (ti) VALUES (0), (255)\nSELECT ti FROM TIPOS "
             "WHERE cd > 1 ORDER BY cd",
             "0|255");
        row("tinyint above", "INSERT INTO TIPOS (ti) VALUES (256)", overflow("tinyint", "256"));
        // tinyint has no negative values, so its lower limit is 0 and -1 is already outside.
        row("tinyint below", "INSERT INTO TIPOS (ti) VALUES (-1)", overflow("tinyint", "-1"));
        rows("smallint limits",
             "INSERT INTO TIPOS (si) VALUES (-32768), (32767)\nSELECT si FROM TIPOS WHERE cd > 1 "
             "ORDER BY cd",
             "-32768|32767");
        row("smallint above", "INSERT INTO TIPOS (si) VALUES (32768)",
            overflow("smallint", "32768"));
        row("smallint far above", "INSERT INTO TIPOS (si) VALUES (40000)",
            overflow("smallint", "40000"));
        row("smallint below", "INSERT INTO TIPOS (si) VALUES (-32769)",
            overflow("smallint", "-32769"));
        // it is 1 in this row, so the product is 40000. The same number as a literal gives 220 in
        // the next case; coming from an expression it gives 8115.
        row("smallint from an expression", "UPDATE TIPOS SET si = it * 40000 WHERE cd = 1",
            converting("smallint"));
        row("smallint updated by a constant", "UPDATE TIPOS SET si = 40000 WHERE cd = 1",
            overflow("smallint", "40000"));
        rows("int limits",
             "INSERT INTO TIPOS (it) VALUES (-2147483648), (2147483647)\nSELECT it FROM TIPOS "
             "WHERE cd > 1 ORDER BY cd",
             "-2147483648|2147483647");
        // One past the largest int. The literal itself no longer fits int, so 8115 is expected
        // rather than the 220 of the smaller types.
        row("int above", "INSERT INTO TIPOS (it) VALUES (2147483648)", converting("int"));
        row("int below", "INSERT INTO TIPOS (it) VALUES (-2147483649)", converting("int"));
        // bi is 1, so the result is 3000000000, which fits bigint but not the int column it is
        // stored in.
        row("int from an expression", "UPDATE TIPOS SET it = bi * 3000000000 WHERE cd = 1",
            converting("int"));
        rows("bigint limits",
             "INSERT INTO TIPOS (bi) VALUES (-9223372036854775808), (9223372036854775807)\n"
             "SELECT bi FROM TIPOS WHERE cd > 1 ORDER BY cd",
             "-9223372036854775808|9223372036854775807");
        // One past the largest signed 64-bit value; it must be refused, not wrapped or turned into
        // a rounded floating-point number.
        row("bigint above", "INSERT INTO TIPOS (bi) VALUES (9223372036854775808)",
            converting("bigint"));
        // Cut towards zero: 2.7 gives 2 and -2.7 gives -2. Rounding would give 3 and -3, and
        // rounding down would give -3 for the second.
        rows("a fraction is cut off",
             "INSERT INTO TIPOS (it, si) VALUES (2.7, -2.7)\nSELECT it, si FROM TIPOS WHERE cd = "
             "SCOPE_IDENTITY()",
             "2,-2");
        rows("a text of digits",
             "INSERT INTO TIPOS (it) VALUES ('12')\nSELECT it FROM TIPOS "
             "WHERE cd = SCOPE_IDENTITY()",
             "12");
        // Empty text converts to 0, neither to NULL nor to the conversion error that other
        // non-numeric text raises.
        rows("an empty text is zero",
             "INSERT INTO TIPOS (it) VALUES ('')\nSELECT it FROM TIPOS WHERE cd = SCOPE_IDENTITY()",
             "0");
        row("a text that is no number", "INSERT INTO TIPOS (it) VALUES ('abc')",
            conversion("abc", "int"));

        // bit: 1 for any value but zero
        rows("bit of numbers",
             "INSERT INTO TIPOS (fl) VALUES (0), (1), (5), (-1), (0.5)\nSELECT fl FROM TIPOS "
             "WHERE cd > 1 ORDER BY cd",
             "0|1|1|1|1");
        // The words true and false are taken in any case, and text of digits follows the number
        // rule, so '7' gives 1.
        rows("bit of texts",
             "INSERT INTO TIPOS (fl) VALUES ('TRUE'), ('false'), ('7')\nSELECT fl FROM TIPOS "
             "WHERE cd > 1 ORDER BY cd",
             "1|0|1");
        // The 9 must be stored as 1, otherwise the search for fl = 1 would find nothing.
        rows("bit updated", "UPDATE TIPOS SET fl = 9\nSELECT COUNT(*) FROM TIPOS WHERE fl = 1",
             "1");
        row("a text that is no bit", "INSERT INTO TIPOS (fl) VALUES ('x')", conversion("x", "bit"));

        // identity: the seed is the first value, and no value is given twice
        rows("identity seed",
             "CREATE TABLE SEMENTE (cd int IDENTITY(100,1) NOT NULL PRIMARY KEY, x int NULL)\n"
             "INSERT INTO SEMENTE (x) VALUES (1)\nINSERT INTO SEMENTE (x) VALUES (2)\n"
             "SELECT cd, SCOPE_IDENTITY() FROM SEMENTE ORDER BY cd",
             "100,101|101,101");
        // If x gets n, then y gets n+1 and is deleted, and z must get n+2: the difference is 2.
        // Taking the highest remaining key plus one would give 1. The count of 3 is the seeded
        // row, x and z.
        rows("identity never gives a deleted value again",
             "INSERT INTO TIPOS (vc) VALUES ('x')\nINSERT INTO TIPOS (vc) VALUES ('y')\n"
             "DELETE FROM TIPOS WHERE vc = 'y'\nINSERT INTO TIPOS (vc) VALUES ('z')\n"
             "SELECT (SELECT cd FROM TIPOS WHERE vc = 'z') - (SELECT cd FROM TIPOS WHERE vc = "
             "'x'), COUNT(*) FROM TIPOS",
             "2,3");
        // The identity column is neither first nor marked as key on its own line. Values run 7, 8,
        // 9, and deleting 8 before the third insert must not bring 8 back.
        rows("identity with the key declared apart",
             "CREATE TABLE SEMENTE (x int NULL, cd int IDENTITY(7,1) NOT NULL, "
             "CONSTRAINT PK_SEMENTE PRIMARY KEY NONCLUSTERED (cd))\n"
             "INSERT INTO SEMENTE (x) VALUES (1)\nINSERT INTO SEMENTE (x) VALUES (2)\n"
             "DELETE FROM SEMENTE WHERE cd = 8\nINSERT INTO SEMENTE (x) VALUES (3)\n"
             "SELECT cd, x FROM SEMENTE ORDER BY cd",
             "7,1|9,3");
        // The DROP adds no result set, so the last one is still the SELECT's.
        rows("identity of a temporary table",
             "CREATE TABLE #SEMENTE (cd int IDENTITY(50,1), x int)\n"
             "INSERT INTO #SEMENTE (x) VALUES (1)\nSELECT cd FROM #SEMENTE\nDROP TABLE #SEMENTE",
             "50");
        // A limit of the embedded engine: a step other than 1 is refused when the table is
        // created, instead of being counted wrongly later.
        row("identity counting by two",
            "CREATE TABLE SEMENTE (cd int IDENTITY(1,2) NOT NULL PRIMARY KEY, x int NULL)",
            QStringLiteral("102 Incorrect syntax near 'IDENTITY(1,2)': not supported by the "
                           "embedded engine."));
        // A seed of 0 is refused in the same way, although the step is 1.
        row("identity from zero",
            "CREATE TABLE SEMENTE (cd int IDENTITY(0,1) NOT NULL PRIMARY KEY, x int NULL)",
            QStringLiteral("102 Incorrect syntax near 'IDENTITY(0,1)': not supported by the "
                           "embedded engine."));

        // the default collation: case folded for every letter, accents apart, trailing blanks
        rows("equal whatever the case", "SELECT cd FROM NOMES WHERE nome = 'joão carlos pereira'",
             "1");
        rows("equal whatever the trailing blanks",
             "SELECT cd FROM NOMES WHERE nome = 'JOÃO CARLOS PEREIRA   '", "1");
        // Case and trailing blanks are forgiven but accents are not, so the unaccented spelling
        // finds no row.
        rows("an accent keeps texts apart",
             "SELECT COUNT(*) FROM NOMES WHERE nome = 'JOAO CARLOS PEREIRA'", "0");
        // Base letters decide first, and accent and case only break ties: ÉDEN precedes EDITE
        // because its third letter E comes before I. A byte order would put the accented names
        // after Z.
        rows("accented names ordered with their letter", "SELECT nome FROM NOMES ORDER BY nome",
             "aguia|Águia|AGUIA BRANCA|ÁGUIA DOURADA|ÉDEN|EDITE|JOÃO CARLOS PEREIRA|SAO BENTO|"
             "SÃO PAULO|TRANSPORTES RÁPIDO LTDA|zé|ZEBRA");
        // SAO BENTO is included although it has no accent: its base letters begin with the same
        // three and go on, which outweighs the accent.
        rows("greater than an accented text",
             "SELECT nome FROM NOMES WHERE nome > 'são' ORDER BY nome",
             "SAO BENTO|SÃO PAULO|TRANSPORTES RÁPIDO LTDA|zé|ZEBRA");
        // In UTF-8 both Ç and Á begin with the byte C3. Ç has to sort with C, which leaves the
        // four names in A below it and keeps ÉDEN out.
        rows("less than a text whose first letter shares its first byte",
             "SELECT nome FROM NOMES WHERE nome < 'ÇA' ORDER BY nome",
             "aguia|Águia|AGUIA BRANCA|ÁGUIA DOURADA");
        rows("the index finds a text in another case",
             "SELECT cd FROM NOMES WHERE nome = 'águia dourada'", "3");
        // By character code the hyphen comes before b and the answer would be 0. Here the letters
        // are weighed first, so c against b decides.
        rows("a hyphen weighs less than a letter",
             "SELECT CASE WHEN 'a-c' > 'ab' THEN 1 ELSE 0 END", "1");
        // With the seeded abc there are three spellings of one value. DISTINCT has to use the same
        // equality as the = operator.
        rows("grouped whatever the case and trailing blanks",
             "INSERT INTO TIPOS (vc) VALUES ('ABC'), ('abc  ')\nSELECT COUNT(DISTINCT vc) FROM "
             "TIPOS",
             "1");
        // The message quotes the value being inserted, ABC, and not the abc already stored.
        row("a key in another case is a duplicate", "INSERT INTO CHAVES (nome) VALUES ('ABC')",
            QStringLiteral("2627 Violation of PRIMARY KEY constraint 'PK_CHAVES'. Cannot insert "
                           "duplicate key in object 'dbo.CHAVES'. The duplicate key value is "
                           "(ABC)."));
        // The blanks are ignored when looking for the duplicate but kept in the quoted value.
        row("a key with trailing blanks is a duplicate",
            "INSERT INTO CHAVES (nome) VALUES ('abc  ')",
            QStringLiteral("2627 Violation of PRIMARY KEY constraint 'PK_CHAVES'. Cannot insert "
                           "duplicate key in object 'dbo.CHAVES'. The duplicate key value is "
                           "(abc  )."));
        // Case now counts, so abc finds nothing, yet trailing blanks are still ignored and the
        // second count is 1.
        rows("case-sensitive column",
             "UPDATE TIPOS SET cs = 'Abc'\nSELECT (SELECT COUNT(*) FROM TIPOS WHERE cs = 'abc'), "
             "(SELECT COUNT(*) FROM TIPOS WHERE cs = 'Abc  ')",
             "0,1");
        // Case breaks ties between equal letters only: both forms of a come before both forms of
        // b, unlike character codes, which would put A and B first.
        rows("case-sensitive order puts the small letter first",
             "INSERT INTO TIPOS (cs) VALUES ('B'), ('b'), ('A'), ('a')\n"
             "SELECT cs FROM TIPOS WHERE cs IS NOT NULL ORDER BY cs",
             "a|A|b|B");
        // This collation ignores case as well as accents, so José and JOSE are equal.
        rows("accent-insensitive column",
             "UPDATE TIPOS SET ai = 'José'\nSELECT COUNT(*) FROM TIPOS WHERE ai = 'JOSE'", "1");

        // LIKE as T-SQL's
        rows("like whatever the case", "SELECT cd FROM NOMES WHERE nome LIKE 'joão%'", "1");
        // SÃO PAULO is left out: LIKE follows the column's collation, where ã and a differ.
        rows("like keeps accents apart",
             "SELECT nome FROM NOMES WHERE nome LIKE 'sao%' ORDER BY nome", "SAO BENTO");
        rows("like inside a text", "SELECT cd FROM NOMES WHERE nome LIKE '%rápido%'", "2");
        // The underscore takes exactly one character, and Á must count as one although it has two
        // bytes in UTF-8.
        rows("like one character", "SELECT nome FROM NOMES WHERE nome LIKE '_gui%' ORDER BY nome",
             "aguia|Águia|AGUIA BRANCA|ÁGUIA DOURADA");
        // A set lists single letters, so e does not take É and ÉDEN is missing from the answer.
        rows("like a set keeps accents apart",
             "SELECT nome FROM NOMES WHERE nome LIKE '[ez]%' ORDER BY nome", "EDITE|zé|ZEBRA");
        // A range goes by sort order instead, so É and Á lie between a and j and are excluded
        // along with the plain letters.
        rows("like a range takes the accented letters in it",
             "SELECT nome FROM NOMES WHERE nome LIKE '[^a-j]%' ORDER BY nome",
             "SAO BENTO|SÃO PAULO|TRANSPORTES RÁPIDO LTDA|zé|ZEBRA");
        // After the escape, or inside brackets, % and _ stand for themselves: '10%' matches '10!%'
        // but '100' does not, and a[_]b takes a_b but not axb.
        rows("like with an escape",
             "SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END, "
             "CASE WHEN '100' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END, "
             "CASE WHEN '10%' LIKE '10[%]' THEN 1 ELSE 0 END, "
             "CASE WHEN 'a_b' LIKE 'a[_]b' THEN 1 ELSE 0 END, "
             "CASE WHEN 'axb' LIKE 'a[_]b' THEN 1 ELSE 0 END",
             "1,0,1,1,0");
        // Trailing blanks in the text may be ignored, but those in the pattern must be matched:
        // 'abc' LIKE 'abc ' is 0. In the third test the blank is there for the underscore to take.
        rows("like and trailing blanks",
             "SELECT CASE WHEN 'abc  ' LIKE 'abc' THEN 1 ELSE 0 END, "
             "CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END, "
             "CASE WHEN 'abc ' LIKE 'abc_' THEN 1 ELSE 0 END, "
             "CASE WHEN 'abc  ' LIKE '%c' THEN 1 ELSE 0 END",
             "1,0,1,1");
        rows("like of a padded char", "SELECT cd FROM TIPOS WHERE ch LIKE 'ab'", "1");
        row("like with a long escape", "SELECT CASE WHEN 'a' LIKE 'a' ESCAPE 'xy' THEN 1 END",
            QStringLiteral("506 The invalid escape character \"xy\" was specified in a LIKE "
                           "predicate."));
        // ß stays as it is because its upper-case form would be two letters, and the result keeps
        // one character for each one given. NULL passes through.
        rows("upper and lower of every letter",
             "SELECT UPPER('ação é'), LOWER('ÇÃO É'), UPPER('straße'), UPPER(NULL)",
             "AÇÃO É,ção é,STRAßE,NULL");
    }
    void statements() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QString all = QStringLiteral(
            "SELECT cd, vc, ch, nv, nc, vb, ti, si, it, bi, fl, tx, cs, ai FROM TIPOS ORDER BY cd");
        // Taken before the statement runs, to be compared after an error. ORDER BY in the query
        // keeps the two texts comparable.
        const QString before = text(all);
        try {
            // When an error is expected but the statement succeeds, its rows are compared with the
            // error text here and the case fails.
            QCOMPARE(text(sql), expected);
        } catch (const EngineError& e) {
            // An error where rows were expected ends here, and the comparison shows its code and
            // message.
            QCOMPARE(QString::number(e.nativeCode()) + QLatin1Char(' ') + e.message(), expected);
            // a refused statement wrote nothing, and the transaction goes on
            QVERIFY(db().inTransaction());
            // Catches a statement that failed halfway and left some of its rows behind.
            QCOMPARE(text(all), before);
        }
    }

    // Values given as parameters are held to the columns as literals are; an integer that does
    // not fit is an expression's overflow (8115), not a constant's.
    void parameters_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // Values stay QVariant so that each reaches the engine in its own type: text, bytes,
        // integer, double, bool or date.
        const auto row = [](const char* name, const char* column, const QVariant& value,
                            const QString& expected) {
            QTest::newRow(name) << QString::fromLatin1(column) << value << expected;
        };
        row("text at the length", "vc", QStringLiteral("abcde"), QStringLiteral("abcde"));
        row("text above the length", "vc", QStringLiteral("abcdef"), truncated());
        row("text padded", "ch", QStringLiteral("ab"), QStringLiteral("ab   "));
        // The explicit size fixes the byte count. rowsText turns the bytes into text, which is why
        // the expected value is a string of the same three characters.
        row("bytes at the length", "vb", QByteArray("\x01\x02\x03", 3),
            QStringLiteral("\x01\x02\x03"));
        row("bytes above the length", "vb", QByteArray("\x01\x02\x03\x04", 4), truncated());
        row("tinyint above", "ti", 256,
            QStringLiteral("8115 Arithmetic overflow error converting expression to data type "
                           "tinyint."));
        row("smallint above", "si", 40000,
            QStringLiteral("8115 Arithmetic overflow error converting expression to data type "
                           "smallint."));
        row("int above", "it", qint64(2147483648),
            QStringLiteral("8115 Arithmetic overflow error converting expression to data type "
                           "int."));
        // The double is cut like the literal 2.7 above, so 2.9 gives 2 and not 3.
        row("int of a fraction", "it", 2.9, QStringLiteral("2"));
        row("bit of a number", "fl", 7, QStringLiteral("1"));
        row("bit of true", "fl", true, QStringLiteral("1"));
        // a date's text is written with every part at its width
        row("datetime of one-digit parts", "dt", QDateTime(QDate(1905, 1, 2), QTime(3, 4, 5, 7)),
            QStringLiteral("1905-01-02 03:04:05.007"));
        // The times in these rows have milliseconds ending in 0, 3 or 7, which SQL Server's
        // datetime keeps without rounding.
        row("datetime of two-digit parts", "dt",
            QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 997)),
            QStringLiteral("2025-12-31 23:59:58.997"));
        // 40 milliseconds must be written as .040; without the leading zero the text would mean
        // 400.
        row("datetime of a tenth of a second", "dt",
            QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30, 40)),
            QStringLiteral("2024-02-29 10:20:30.040"));
        // A date with no time is stored as midnight of that day.
        row("date alone", "dt", QDate(2026, 7, 9), QStringLiteral("2026-07-09 00:00:00.000"));
    }
    void parameters() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The column name is put into the text, since a parameter can stand for a value but not
        // for a name; arg() replaces both places of %1.
        const QString sql = QStringLiteral(
                                "INSERT INTO TIPOS (%1) VALUES (:v)\nSELECT %1 FROM TIPOS WHERE cd "
                                "= SCOPE_IDENTITY()")
                                .arg(column);
        QCOMPARE(answer(sql, {{QStringLiteral("v"), value}}), expected);
        // an update holds to the same
        const QString update = QStringLiteral(
                                   "UPDATE TIPOS SET %1 = :v WHERE cd = 1\n"
                                   "SELECT %1 FROM TIPOS WHERE cd = 1")
                                   .arg(column);
        // Runs in the same transaction as the insert, so a refused insert must leave it usable for
        // this statement.
        QCOMPARE(answer(update, {{QStringLiteral("v"), value}}), expected);
    }

    // A table grown or cut by ALTER TABLE holds its new columns to their types and its old ones
    // still; a column renamed away or a table renamed keeps them too.
    void alteredTables_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an added column's length") << "ALTER TABLE TIPOS ADD novo varchar(3) NULL\n"
                                                     "INSERT INTO TIPOS (novo) VALUES ('abcd')"
                                                  << truncated();
        // The second column comes from the same ALTER, so each one in the list has to get its own
        // type: um is padded to three, dois stays a number.
        QTest::newRow("two added columns")
            << "ALTER TABLE dbo.TIPOS ADD um char(3) NULL, dois smallint NULL\n"
               "INSERT INTO TIPOS (um, dois) VALUES ('a', 5)\n"
               "SELECT CONCAT('[', um, ']'), dois FROM TIPOS WHERE cd = SCOPE_IDENTITY()"
            << "[a  ],5";
        // No collation is named, so the added column must take the default one and fold ç and ã as
        // well as plain letters.
        QTest::newRow("an added column's collation")
            << QString::fromUtf8(
                   "ALTER TABLE TIPOS ADD novo varchar(10) NULL\n"
                   "UPDATE TIPOS SET novo = 'ação'\n"
                   "SELECT COUNT(*) FROM TIPOS WHERE novo = 'AÇÃO'")
            << "1";
        // ch stands before si in the table, so limits kept by position would shift here; si must
        // still be held to smallint.
        QTest::newRow("the other columns after one is dropped")
            << "ALTER TABLE TIPOS DROP COLUMN ch\n"
               "INSERT INTO TIPOS (si) VALUES (32768)"
            << "220 Arithmetic overflow error for data type smallint, value = 32768.";
        // nv must keep its own length of five once vc, with the same length, is gone.
        QTest::newRow("a dropped column goes") << "ALTER TABLE TIPOS DROP COLUMN vc\n"
                                                  "INSERT INTO TIPOS (nv) VALUES ('abcdef')"
                                               << truncated();
        // The limits have to follow the table to its new name: ch is still padded to five there.
        // The last RENAME gives no rows, so the SELECT's answer remains the one compared.
        QTest::newRow("a renamed table")
            << "ALTER TABLE TIPOS RENAME TO TIPOS2\n"
               "INSERT INTO TIPOS2 (vc, ch) VALUES ('abcde', 'a')\n"
               "SELECT CONCAT('[', ch, ']') FROM TIPOS2 WHERE cd = SCOPE_IDENTITY()\n"
               "ALTER TABLE TIPOS2 RENAME TO TIPOS"
            << "[a    ]";
    }
    void alteredTables() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // answer() turns an error into text, so refused and accepted batches go through the same
        // comparison.
        QCOMPARE(answer(sql), expected);
    }
};

QTEST_GUILESS_MAIN(TestDbTypes)
#include "tst_db_types.moc"
