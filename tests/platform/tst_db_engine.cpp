#include <sqlite3.h>

#include <QtTest>
#include <thread>

#include "platform/db/FunctionRegistry.h"
#include "platform/db/ProcedureRegistry.h"
#include "tst_db_support.h"

using namespace kdv::db;
using kdv::test::rowsText;

// The embedded engine end to end: named connections sharing one file, parameters, types and
// dates, transactions, lock time-out, EXEC dispatched to C++ procedures and the C++ database
// functions.
class TestDbEngine : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<kdv::test::ScratchDatabase> scratch_;
    Connection& db() { return scratch_->db(); }
    // SQLite's own words on a handle of their own: a trigger as the schema scripts create theirs,
    // a write of another workstation.
    void runOutside(const char* sql) {
        sqlite3* other = nullptr;
        const QByteArray file = (scratch_->folder() + QStringLiteral("/teste.db")).toUtf8();
        QCOMPARE(sqlite3_open(file.constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }

private slots:
    void init() {
        scratch_ = std::make_unique<kdv::test::ScratchDatabase>();
        db().execute(QStringLiteral(
            "CREATE TABLE T (cd int IDENTITY(1,1) NOT NULL CONSTRAINT PK_T PRIMARY KEY, "
            "nome varchar(40) NULL, dt datetime NULL, dia date NULL, valor float NULL, "
            "fl bit NULL, foto image NULL)"));
        db().execute(QStringLiteral("CREATE TABLE SEMID (a varchar(5) NOT NULL, b int NULL)"));
    }
    void cleanup() { scratch_.reset(); }

    void typesRoundTripThroughNamedParameters() {
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7, 123));
        const QByteArray photo("\x00\x01\xff", 3);
        ExecResult r = db().execute(QStringLiteral("INSERT INTO T (nome, dt, dia, valor, fl, foto) "
                                                   "VALUES (:Nome, :DT, :dia, :valor, :fl, :foto)"),
                                    {{QStringLiteral("nome"), QStringLiteral("ação")},
                                     {QStringLiteral("dt"), when},
                                     {QStringLiteral("dia"), QDate(2024, 3, 1)},
                                     {QStringLiteral("VALOR"), 1.5},
                                     {QStringLiteral("fl"), true},
                                     {QStringLiteral("foto"), photo}});
        QCOMPARE(r.rowsAffected, 1);
        QCOMPARE(r.lastInsertId.toLongLong(), 1);
        // another named connection to the same file: the same handle
        Connection& geral = scratch_->connect(QStringLiteral("AdoDbGeral"));
        ExecResult s = geral.execute(
            QStringLiteral("SELECT cd, nome, dt, dia, valor, fl, foto FROM T WHERE cd = ?"),
            Params().add(r.lastInsertId));
        const ResultSet& set = s.resultSets.first();
        QCOMPARE(set.rows.size(), 1);
        const QVariantList& row = set.rows[0];
        QCOMPARE(row[0].typeId(), QMetaType::Int);
        QCOMPARE(row[1].toString(), QStringLiteral("ação"));
        QCOMPARE(row[2].typeId(), QMetaType::QDateTime);
        QCOMPARE(row[2].toDateTime(), when);
        QCOMPARE(row[3].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(row[4].toDouble(), 1.5);
        QCOMPARE(row[5].typeId(), QMetaType::Bool);
        QCOMPARE(row[6].toByteArray(), photo);
        QCOMPARE(set.columnIndex(QStringLiteral("DT")), 2);
        QCOMPARE(set.columns[2].declType, QStringLiteral("datetime"));
        QCOMPARE(set.columns[2].type, QMetaType::QDateTime);
    }

    void nullsComeBackTypedByColumn() {
        db().execute(QStringLiteral("INSERT INTO T (nome) VALUES (NULL)"));
        const ExecResult r = db().execute(QStringLiteral("SELECT nome, dt, valor FROM T"));
        const QVariantList& row = r.resultSets.first().rows.first();
        for (const QVariant& v : row)
            QVERIFY(v.isNull());
        QCOMPARE(row[1].typeId(), QMetaType::QDateTime);
        QCOMPARE(row[0].typeId(), QMetaType::QString);
    }

    void datesCompareAndAggregateAsDates() {
        for (int day = 1; day <= 3; ++day)
            db().execute(QStringLiteral("INSERT INTO T (dt) VALUES (:dt)"),
                         {{QStringLiteral("dt"), QDateTime(QDate(2024, 1, day), QTime(8, 0))}});
        const ExecResult r =
            db().execute(QStringLiteral("SELECT COUNT(*), MAX(dt) FROM T WHERE dt >= :desde"),
                         {{QStringLiteral("desde"), QDate(2024, 1, 2)}});
        QCOMPARE(rowsText(r), QStringLiteral("2,2024-01-03 08:00:00.000"));
        QCOMPARE(r.resultSets.first().rows[0][1].typeId(), QMetaType::QDateTime);
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        const QVariant now =
            db().execute(QStringLiteral("SELECT GETDATE()")).resultSets.first().rows[0][0];
        QCOMPARE(now.typeId(), QMetaType::QDateTime);
        QVERIFY(now.toDateTime() >= before && now.toDateTime() <= before.addSecs(5));
    }

    // Moments read back each as written, one read after another: the same time on other days,
    // other times on one day, more moments than a row holds, and the first ones again (their
    // milliseconds ones the server's datetime keeps).
    void momentsReadBackEachAsWritten() {
        QList<QDateTime> escritos;
        for (int i = 0; i < 12; ++i)
            escritos << QDateTime(QDate(2024, 3, 10 + i % 3), QTime(i / 3, 30, 0, 7 * (i / 6)));
        escritos << escritos.first() << QDateTime(QDate(2024, 3, 10), QTime(0, 30))
                 << escritos.at(5);
        for (const QDateTime& d : std::as_const(escritos))
            db().execute(QStringLiteral("INSERT INTO T (dt) VALUES (:dt)"),
                         {{QStringLiteral("dt"), d}});
        const ExecResult r = db().execute(QStringLiteral("SELECT dt FROM T"));
        QList<QDateTime> lidos;
        for (const QVariantList& row : r.resultSets.first().rows)
            lidos << row.first().toDateTime();
        QCOMPARE(lidos, escritos);
    }

    void parametersAreMatchedWithoutCaseAndChecked() {
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES (:A, :b)"),
                     {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("B"), 1}});
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES (?, ?)"),
                     Params().add(QStringLiteral("y")).add(2));
        ExecResult r = db().execute(QStringLiteral("UPDATE SEMID SET b = b + 10"));
        QCOMPARE(r.rowsAffected, 2);
        QVERIFY(!r.lastInsertId.isValid());
        r = db().execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('z')"));
        QVERIFY(!r.lastInsertId.isValid());  // no identity column
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT a, b FROM SEMID ORDER BY a"))),
                 QStringLiteral("x,11|y,12|z,NULL"));
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 db().execute(QStringLiteral("SELECT * FROM SEMID WHERE a = :a")));
        // "::" and text that only looks like a parameter are left alone
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT ':a', '?'"))),
                 QStringLiteral(":a,?"));
    }

    // A list of named values as long as an IN list of selected codes: names matched without
    // regard to case and with or without ":", a name set again replaced, not added.
    void longNamedParameterLists_data() {
        QTest::addColumn<int>("count");
        for (const int n : {1, 4, 5, 15, 16, 17, 500})
            QTest::addRow("%d", n) << n;
    }
    void longNamedParameterLists() {
        QFETCH(int, count);
        db().beginTransaction();
        for (int i = 1; i <= count + 3; ++i)
            db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('nao', ?)"),
                         Params().add(i));
        db().commit();
        Params p;
        QStringList marks;
        for (int i = 0; i < count; ++i) {
            marks << QStringLiteral(":c%1").arg(i);
            p.set(QStringLiteral("C%1").arg(i), -1);
        }
        for (int i = 0; i < count; ++i)
            p.set(QStringLiteral(":c%1").arg(i), count - i);
        QCOMPARE(p.named().size(), count);
        p.set(QStringLiteral("Marca"), QStringLiteral("sim"));
        const ExecResult r = db().execute(
            QStringLiteral("UPDATE SEMID SET a = :MARCA WHERE b IN (") + marks.join(u',') + u')',
            p);
        QCOMPARE(r.rowsAffected, count);
        QCOMPARE(rowsText(db().execute(
                     QStringLiteral("SELECT COUNT(*), MIN(b), MAX(b) FROM SEMID WHERE a = 'sim'"))),
                 QStringLiteral("%1,1,%1").arg(count));
        QCOMPARE(p.value(QStringLiteral("c0")).toInt(), count);
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 db().execute(QStringLiteral("SELECT :c0, :falta FROM SEMID"), p));
    }

    // Nulls of every kind bind as NULL, and values next to null (zero, empty text) as
    // themselves.
    void nullsBindAsNull_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("read");
        QTest::newRow("no value") << QVariant() << "NULL";
        QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << "NULL";
        QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << "NULL";
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "NULL";
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDateTime>()) << "NULL";
        QTest::newRow("null pointer") << QVariant::fromValue<QObject*>(nullptr) << "NULL";
        QTest::newRow("zero") << QVariant(0) << "0";
        // a float stored in a text column is written as the server writes a float
        QTest::newRow("zero point zero") << QVariant(0.0) << "0";
        QTest::newRow("false") << QVariant(false) << "0";
        QTest::newRow("empty text") << QVariant(QString()) << "";
    }
    void nullsBindAsNull() {
        QFETCH(QVariant, value);
        QFETCH(QString, read);
        db().execute(QStringLiteral("INSERT INTO T (nome) VALUES (:v)"),
                     {{QStringLiteral("v"), value}});
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT nome FROM T"))), read);
    }

    // The rows of a batch's first result set go into the caller's storage as they are read,
    // its columns after them; any later result set comes back in the answer.
    void rowsReadIntoTheCallersStorage_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("rows");     // the sink's, as rowsText writes them
        QTest::addColumn<QString>("columns");  // name:type of each column the sink was given
        QTest::addColumn<QString>("answer");   // the answer's result sets
        // the answer's rows changed, new key and return value ("-": none)
        QTest::addColumn<QString>("told");
        QTest::newRow("a select") << "SELECT cd, nome, valor FROM T ORDER BY cd"
                                  << "1,ANA,1.5|2,NULL,2.5|3,,NULL|4,CARLOS,4"
                                  << "cd:int nome:QString valor:double"
                                  << "<none>"
                                  << "-1 - -";
        QTest::newRow("no rows") << "SELECT nome FROM T WHERE cd < 0"
                                 << ""
                                 << "nome:QString"
                                 << "<none>"
                                 << "-1 - -";
        QTest::newRow("no result set") << "UPDATE SEMID SET b = 1"
                                       << "-"
                                       << "-"
                                       << "<none>"
                                       << "0 - -";
        QTest::newRow("rows changed") << "UPDATE T SET valor = 7 WHERE cd >= 2"
                                      << "-"
                                      << "-"
                                      << "<none>"
                                      << "3 - -";
        QTest::newRow("an insert given a key") << "INSERT INTO T (nome) VALUES ('DORA')"
                                               << "-"
                                               << "-"
                                               << "<none>"
                                               << "1 5 -";
        QTest::newRow("a write, then a select")
            << "INSERT INTO SEMID (a, b) VALUES ('q', 9); SELECT a, b FROM SEMID"
            << "q,9"
            << "a:QString b:int"
            << "<none>"
            << "1 - -";
        QTest::newRow("a select, then an insert given a key")
            << "SELECT nome FROM T WHERE cd = 1; INSERT INTO T (nome) VALUES ('EVA')"
            << "ANA"
            << "nome:QString"
            << "<none>"
            << "1 5 -";
        QTest::newRow("two selects") << "SELECT nome FROM T WHERE cd = 4; SELECT COUNT(*) FROM T"
                                     << "CARLOS"
                                     << "nome:QString"
                                     << "4"
                                     << "-1 - -";
        QTest::newRow("a procedure's rows") << "EXEC spNomes 2"
                                            << "1,ANA|2,NULL"
                                            << "cd:int nome:QString"
                                            << "<none>"
                                            << "-1 - 2";
        QTest::newRow("columns typed by their first value")
            << "SELECT cd * 2 AS dobro, valor + 1 AS mais FROM T WHERE cd = 2"
            << "4,3.5"
            << "dobro:int mais:double"
            << "<none>"
            << "-1 - -";
    }
    void rowsReadIntoTheCallersStorage() {
        QFETCH(QString, sql);
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(QString, answer);
        QFETCH(QString, told);
        ProcedureRegistry::instance().add(
            QStringLiteral("dbo.spNomes"), {QStringLiteral("@ate")},
            [](ProcedureContext& ctx, QList<ProcParam>& params) {
                ProcResult r;
                r.returnValue = procParam(params, QStringLiteral("ate"));
                r.resultSets =
                    ctx.execute(QStringLiteral("SELECT cd, nome FROM T WHERE cd <= :ate "
                                               "ORDER BY cd"),
                                {{QStringLiteral("ate"), procParam(params, QStringLiteral("ate"))}})
                        .resultSets;
                return r;
            });
        db().execute(
            QStringLiteral("INSERT INTO T (nome, valor) VALUES ('ANA', 1.5), "
                           "(NULL, 2.5), ('', NULL), ('CARLOS', 4)"));
        struct Sink : RowSink {
            ExecResult read;    // its first result set, as rowsText reads it
            QStringList given;  // name:type
            QVariantList& newRow() override {
                if (read.resultSets.isEmpty())
                    read.resultSets.append(ResultSet());
                return read.resultSets.first().rows.emplaceBack();
            }
            void columns(const QList<Column>& columns) override {
                if (read.resultSets.isEmpty())
                    read.resultSets.append(ResultSet());
                for (const Column& c : columns)
                    given << c.name + u':' + QString::fromLatin1(QMetaType(c.type).name());
            }
        } sink;
        const ExecResult r = db().execute(sql, {}, sink);
        QCOMPARE(sink.read.resultSets.isEmpty() ? QStringLiteral("-") : rowsText(sink.read), rows);
        QCOMPARE(sink.given.isEmpty() ? QStringLiteral("-") : sink.given.join(u' '), columns);
        QCOMPARE(rowsText(r), answer);
        const auto shown = [](const QVariant& v) {
            return v.isValid() ? v.toString() : QStringLiteral("-");
        };
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(r.rowsAffected)
                     .arg(shown(r.lastInsertId), shown(r.returnValue)),
                 told);
    }

    // A column without a declared type takes the type of its first value on every run of the
    // same text, also when an earlier run of it typed the column otherwise.
    void untypedColumnTypedByEachRun() {
        struct Columns : RowSink {
            QVariantList values;
            QString types;
            QVariantList& newRow() override { return values; }
            void columns(const QList<Column>& columns) override {
                types.clear();
                for (const Column& c : columns)
                    types += c.name + u':' + QString::fromLatin1(QMetaType(c.type).name()) + u' ';
            }
        } read;
        const QString select = QStringLiteral("SELECT :v AS v, cd FROM T WHERE cd = 1");
        db().execute(QStringLiteral("INSERT INTO T (nome) VALUES ('ANA')"));
        const QList<std::pair<QVariant, QString>> runs = {
            {QVariant(7), "v:qlonglong cd:int "},
            {QVariant(8), "v:qlonglong cd:int "},
            {QVariant(QStringLiteral("x")), "v:QString cd:int "},
            {QVariant(2.5), "v:double cd:int "},
            {QVariant(9), "v:qlonglong cd:int "}};
        for (const auto& [value, types] : runs) {
            db().execute(select, {{QStringLiteral("v"), value}}, read);
            QCOMPARE(read.types, types);
            QCOMPARE(read.values.first(),
                     value.typeId() == QMetaType::Int ? QVariant(qlonglong(value.toInt())) : value);
        }
    }

    // A buffer used again for every row: each row's values replace the last ones, nulls
    // included; a statement of other columns fills it anew.
    void rowBufferUsedAgain() {
        db().execute(
            QStringLiteral("INSERT INTO T (nome, valor) VALUES ('ANA', 1.5), "
                           "(NULL, NULL), ('BIA', 3)"));
        struct LastRow : RowSink {
            QVariantList values;
            int rows = 0;
            QVariantList& newRow() override {
                ++rows;
                return values;
            }
            void columns(const QList<Column>&) override {}
        } last;
        const QString select = QStringLiteral("SELECT nome, valor, cd FROM T WHERE cd = :cd");
        const QList<std::pair<int, QString>> reads = {
            {1, "ANA,1.5,1"}, {2, "NULL,NULL,2"}, {3, "BIA,3,3"}, {1, "ANA,1.5,1"}};
        for (const auto& [cd, text] : reads) {
            db().execute(select, {{QStringLiteral("cd"), cd}}, last);
            ExecResult shown;
            shown.resultSets.append(ResultSet{{}, {last.values}});
            QCOMPARE(rowsText(shown), text);
            QCOMPARE(last.values.at(0).typeId(), QMetaType::QString);
            QCOMPARE(last.values.at(1).typeId(), QMetaType::Double);
        }
        // every row of a read, the last one left
        db().execute(QStringLiteral("SELECT valor, nome FROM T ORDER BY cd"), {}, last);
        QCOMPARE(last.rows, int(reads.size()) + 3);
        QCOMPARE(last.values.size(), 2);
        QCOMPARE(last.values.at(0).toDouble(), 3.0);
        QCOMPARE(last.values.at(1).toString(), QStringLiteral("BIA"));
    }

    // The values a caller keeps from a buffer are its own: the next reads into the buffer,
    // of the same types, of nulls, of other types, leave them as they were read.
    void keptValuesOutliveTheBuffer() {
        db().execute(
            QStringLiteral("INSERT INTO T (nome, valor, fl, dt) VALUES ('ANA', 1.5, 1, '2024-02-29 "
                           "13:45:07.123'), "
                           "(NULL, NULL, NULL, NULL), ('BIA', 3, 0, '2024-03-01 00:00:00.000')"));
        struct LastRow : RowSink {
            QVariantList values;
            QVariantList& newRow() override { return values; }
            void columns(const QList<Column>&) override {}
        } last;
        const QString select =
            QStringLiteral("SELECT nome, valor, fl, dt, cd FROM T WHERE cd = :cd");
        const auto shown = [](const QVariantList& values) {
            ExecResult r;
            r.resultSets.append(ResultSet{{}, {values}});
            return rowsText(r);
        };
        db().execute(select, {{QStringLiteral("cd"), 1}}, last);
        const QVariantList list = last.values;  // the list shared
        const QVariant nome = last.values.at(0);
        const QVariant valor = last.values.at(1);
        const QVariant fl = last.values.at(2);
        const QVariant dt = last.values.at(3);
        const QVariant cd = last.values.at(4);
        const QString text = last.values.at(0).toString();
        db().execute(select, {{QStringLiteral("cd"), 3}}, last);
        QCOMPARE(shown(last.values), QStringLiteral("BIA,3,0,2024-03-01 00:00:00.000,3"));
        QVariantList held = last.values;  // the list shared again, then read over with nulls
        db().execute(select, {{QStringLiteral("cd"), 2}}, last);
        QCOMPARE(shown(last.values), QStringLiteral("NULL,NULL,NULL,NULL,2"));
        QCOMPARE(shown(held), QStringLiteral("BIA,3,0,2024-03-01 00:00:00.000,3"));
        db().execute(select, {{QStringLiteral("cd"), 1}}, last);
        const QString first = QStringLiteral("ANA,1.5,1,2024-02-29 13:45:07.123,1");
        QCOMPARE(shown(last.values), first);
        db().execute(QStringLiteral("SELECT cd, dt, fl, valor, nome FROM T WHERE cd = 3"), {},
                     last);
        QCOMPARE(shown(last.values), QStringLiteral("3,2024-03-01 00:00:00.000,0,3,BIA"));
        QCOMPARE(shown(list), first);
        QCOMPARE(shown({nome, valor, fl, dt, cd}), first);
        QCOMPARE(text, QStringLiteral("ANA"));
        const QList<QMetaType::Type> types = {QMetaType::QString, QMetaType::Double,
                                              QMetaType::Bool, QMetaType::QDateTime,
                                              QMetaType::Int};
        const QVariantList kept = {nome, valor, fl, dt, cd};
        for (qsizetype i = 0; i < kept.size(); ++i)
            QCOMPARE(QMetaType::Type(kept.at(i).typeId()), types.at(i));
    }

    // Two threads on connections to the same file (one handle): each one's writes, identities
    // and reads, a procedure's statements inside them included, stay its own.
    void threadsShareTheFileOneStatementAtATime() {
        ProcedureRegistry::instance().add(
            QStringLiteral("dbo.spNome"), {QStringLiteral("@cd")},
            [](ProcedureContext& ctx, QList<ProcParam>& params) {
                ProcResult r;
                r.resultSets =
                    ctx.execute(QStringLiteral("SELECT nome FROM T WHERE cd = :cd"),
                                {{QStringLiteral("cd"), procParam(params, QStringLiteral("cd"))}})
                        .resultSets;
                return r;
            });
        Connection& other = scratch_->connect(QStringLiteral("outra"));
        constexpr int kWrites = 300;
        const auto writer = [](Connection& c, QString who, QStringList* wrong) {
            try {
                for (int i = 0; i < kWrites; ++i) {
                    const QString nome = who + QString::number(i);
                    const ExecResult w =
                        c.execute(QStringLiteral("INSERT INTO T (nome) VALUES (:nome)"),
                                  {{QStringLiteral("nome"), nome}});
                    const ExecResult r = c.execute(QStringLiteral("EXEC spNome :cd"),
                                                   {{QStringLiteral("cd"), w.lastInsertId}});
                    if (rowsText(r) != nome)
                        *wrong << nome + QStringLiteral(" read ") + rowsText(r);
                }
            } catch (const EngineError& e) {
                *wrong << e.message();
            }
        };
        QStringList wrongA, wrongB;
        std::thread a(writer, std::ref(db()), QStringLiteral("A"), &wrongA);
        std::thread b(writer, std::ref(other), QStringLiteral("B"), &wrongB);
        a.join();
        b.join();
        QCOMPARE(wrongA.mid(0, 3), QStringList());
        QCOMPARE(wrongB.mid(0, 3), QStringList());
        QCOMPARE(rowsText(db().execute(QStringLiteral(
                     "SELECT COUNT(*), COUNT(DISTINCT nome), SUM(CASE WHEN nome LIKE 'A%' THEN 1 "
                     "ELSE 0 END) FROM T"))),
                 QStringLiteral("600,600,300"));
    }

    // A connection is found by its name in any letter case, by the same name object again or by
    // another; once every connection is forgotten, the same name object makes a new one.
    void connectionsFoundByNameUntilForgotten() {
        const QString name = QStringLiteral("Leitura");
        Connection& first = Connection::named(name);
        first.setConnectionString(db().connectionString());
        QCOMPARE(&Connection::named(name), &first);
        QCOMPARE(&Connection::named(QStringLiteral("LEITURA")), &first);
        QVERIFY(&Connection::named(QStringLiteral("outra")) != &first);
        QCOMPARE(&Connection::named(name), &first);
        QCOMPARE(rowsText(Connection::named(name).execute(QStringLiteral("SELECT 7 AS n"))),
                 QStringLiteral("7"));
        const QString fresh = Connection::named(QStringLiteral("nova")).connectionString();
        QCOMPARE(&Connection::named(name), &first);  // the last one asked for
        Connection::removeAll();
        QVERIFY(!Connection::exists(name));
        Connection& again = Connection::named(name);
        QVERIFY(Connection::exists(name));
        QCOMPARE(again.connectionString(), fresh);
        QCOMPARE(&Connection::named(QStringLiteral("leitura")), &again);
    }

    // Numbers read back as written, a zero told from a null in every numeric kind (typed nulls,
    // a text kept in a number column read as that column's number), into new rows and into a
    // buffer used again.
    void zerosAreNotNulls() {
        db().execute(
            QStringLiteral("CREATE TABLE Z (k int NOT NULL, i int NULL, g bigint NULL, b bit NULL, "
                           "f float NULL)"));
        db().execute(QStringLiteral(
            "INSERT INTO Z (k, i, g, b, f) VALUES (1, 7, 5000000000, 1, 2.5), (2, 0, 0, 0, 0), "
            "(3, NULL, NULL, NULL, NULL), (4, 0, 0, 0, 0.0), (5, '0', '0', '0', '0'), "
            "(6, -1, -1, NULL, -0.5)"));
        // a text that is no number is refused by a number column, as the server refuses it
        QVERIFY_THROWS_EXCEPTION(
            EngineError, db().execute(QStringLiteral("INSERT INTO Z (k, i) VALUES (7, 'abc')")));
        const QStringList expected = {
            "7,5000000000,1,2.5", "0,0,0,0", "NULL,NULL,NULL,NULL", "0,0,0,0", "0,0,0,0",
            "-1,-1,NULL,-0.5"};
        const QList<QMetaType::Type> types = {QMetaType::Int, QMetaType::LongLong, QMetaType::Bool,
                                              QMetaType::Double};
        const auto typesOf = [](const QVariantList& row) {
            QList<QMetaType::Type> read;
            for (const QVariant& v : row)
                read << QMetaType::Type(v.typeId());
            return read;
        };
        const ExecResult all = db().execute(QStringLiteral("SELECT i, g, b, f FROM Z ORDER BY k"));
        QCOMPARE(rowsText(all), expected.join(u'|'));
        for (const QVariantList& row : all.resultSets.first().rows)
            QCOMPARE(typesOf(row), types);
        struct LastRow : RowSink {
            QVariantList values;
            QVariantList& newRow() override { return values; }
            void columns(const QList<Column>&) override {}
        } last;
        for (int k = 1; k <= int(expected.size()); ++k) {
            db().execute(QStringLiteral("SELECT i, g, b, f FROM Z WHERE k = :k"),
                         {{QStringLiteral("k"), k}}, last);
            ExecResult shown;
            shown.resultSets.append(ResultSet{{}, {last.values}});
            QCOMPARE(rowsText(shown), expected.at(k - 1));
            QCOMPARE(typesOf(last.values), types);
        }
        // an expression's null has its expression's type; a bare NULL is an int, as the
        // server types it
        const ExecResult untyped =
            db().execute(QStringLiteral("SELECT NULL AS n, MAX(i) AS m FROM Z WHERE k < 0"));
        QCOMPARE(rowsText(untyped), QStringLiteral("NULL,NULL"));
        QCOMPARE(typesOf(untyped.resultSets.first().rows.first()),
                 QList<QMetaType::Type>({QMetaType::Int, QMetaType::Int}));
    }

    // A batch whose function runs more other texts than are kept planned, anywhere, while the
    // batch's first statement still steps: the batch goes on with its own next statement.
    void batchGoesOnAfterItsFunctionRanOtherTexts() {
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('x', 1), ('y', 2)"));
        FunctionRegistry::instance().add(
            QStringLiteral("fnOutrosTextos"), 1, [this](const QVariantList& a) -> QVariant {
                QStringList read;
                for (int i = 0; i < 12; ++i)
                    read << rowsText(db().execute(QStringLiteral("SELECT %1 AS n").arg(i * i)));
                // texts enough to fill every cache of plans
                for (int i = 0; i < 2100; ++i)
                    db().execute(QStringLiteral("SELECT %1 AS outro%2").arg(i).arg(a[0].toInt()));
                return a[0].toString() + u':' + read.join(u' ');
            });
        const QString squares = QStringLiteral("0 1 4 9 16 25 36 49 64 81 100 121");
        const QString batch = QStringLiteral(
            "SELECT a, fnOutrosTextos(b) FROM SEMID ORDER BY a; "
            "SELECT COUNT(*), MAX(a) FROM SEMID WHERE b >= :b");
        for (int run = 0; run < 2; ++run) {
            const ExecResult r = db().execute(batch, {{QStringLiteral("b"), 2 - run}});
            QCOMPARE(r.resultSets.size(), 2);
            ExecResult first;
            first.resultSets.append(r.resultSets.first());
            QCOMPARE(rowsText(first), QStringLiteral("x,1:%1|y,2:%1").arg(squares));
            QCOMPARE(rowsText(r), run == 0 ? QStringLiteral("1,y") : QStringLiteral("2,y"));
        }
    }

    // Texts of one length run in turn, more of them than are kept planned, each built anew every
    // time: each answers its own value; so does one text object run again.
    void textsRunInTurnAnswerEachTheirOwn() {
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 20; ++i)
                QCOMPARE(rowsText(db().execute(
                             QStringLiteral("SELECT %1 AS n").arg(i, 2, 10, QLatin1Char('0')))),
                         QString::number(i));
        const QString again = QStringLiteral("SELECT 'a' AS n");
        QCOMPARE(rowsText(db().execute(again)), QStringLiteral("a"));
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT 'b' AS n"))), QStringLiteral("b"));
        QCOMPARE(rowsText(db().execute(again)), QStringLiteral("a"));
    }

    // A statement whose function runs the same statement again, while the first still steps:
    // each run has its own bindings and rows, and the text runs as well afterwards.
    void sameStatementRunsInsideItself() {
        db().execute(
            QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('x', 1), ('y', 2), ('z', 3)"));
        const QString sql =
            QStringLiteral("SELECT a, fnAninha(b) FROM SEMID WHERE b >= :b ORDER BY a");
        FunctionRegistry::instance().add(
            QStringLiteral("fnAninha"), 1, [this, sql](const QVariantList& a) -> QVariant {
                if (a[0].toInt() >= 3)
                    return QStringLiteral("fim");
                return rowsText(db().execute(sql, {{QStringLiteral("b"), a[0].toInt() + 1}}));
            });
        for (int run = 0; run < 2; ++run)
            QCOMPARE(rowsText(db().execute(sql, {{QStringLiteral("b"), 2}})),
                     QStringLiteral("y,z,fim|z,fim"));
        QCOMPARE(rowsText(db().execute(sql, {{QStringLiteral("b"), 1}})),
                 QStringLiteral("x,y,z,fim|z,fim|y,z,fim|z,fim"));
    }

    void transactionsAreSharedByTheFileAndNotNested() {
        Connection& other = Connection::named(QStringLiteral("ADOConnectDominio"));
        other.setConnectionString(  // the same file, its path spelt another way
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1/./;Initial Catalog=TESTE.db")
                .arg(scratch_->folder()));
        db().beginTransaction();
        QVERIFY(db().inTransaction());
        QVERIFY_THROWS_EXCEPTION(EngineError, db().beginTransaction());
        db().execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('t')"));
        // one handle per file: the other connection sees the pending row
        QCOMPARE(rowsText(other.execute(QStringLiteral("SELECT COUNT(*) FROM SEMID"))),
                 QStringLiteral("1"));
        db().rollback();
        QCOMPARE(rowsText(other.execute(QStringLiteral("SELECT COUNT(*) FROM SEMID"))),
                 QStringLiteral("0"));
        QVERIFY_THROWS_EXCEPTION(EngineError, db().commit());
        QVERIFY_THROWS_EXCEPTION(EngineError, db().rollback());
        // T-SQL's own words in a batch
        db().execute(QStringLiteral("BEGIN TRAN\nINSERT INTO SEMID (a) VALUES ('u')\nCOMMIT"));
        QVERIFY(!db().inTransaction());
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT a FROM SEMID"))),
                 QStringLiteral("u"));
    }

    void failedBatchEndsOnlyItsOwnTransaction() {
        const QString failing = QStringLiteral(
            "BEGIN TRAN\nINSERT INTO SEMID (a) VALUES ('v')\nINSERT INTO SEMID (a) VALUES "
            "(NULL)\nCOMMIT TRAN");
        QVERIFY_THROWS_EXCEPTION(EngineError, db().execute(failing));
        QVERIFY(!db().inTransaction());
        // the next batch opens its own transaction again
        db().execute(QStringLiteral("BEGIN TRAN\nINSERT INTO SEMID (a) VALUES ('w')\nCOMMIT"));
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT a FROM SEMID"))),
                 QStringLiteral("w"));
        // a transaction the caller opened stays the caller's to end
        db().beginTransaction();
        QVERIFY_THROWS_EXCEPTION(
            EngineError, db().execute(QStringLiteral("INSERT INTO SEMID (a) VALUES (NULL)")));
        QVERIFY(db().inTransaction());
        db().rollback();
        // refused as a whole: nothing written, no transaction left
        QVERIFY_THROWS_EXCEPTION(
            EngineError,
            db().execute(QStringLiteral("BEGIN TRAN\nINSERT INTO SEMID (a) VALUES ('x')\n\n"
                                        "IF (@@ERROR <> 0) \n   ROLLBACK TRAN \nELSE \n   "
                                        "COMMIT TRAN ")));
        QVERIFY(!db().inTransaction());
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM SEMID"))),
                 QStringLiteral("1"));
    }

    // Only inserts into a table with an identity column count; SCOPE_IDENTITY() sees those of
    // its own batch, not those of a procedure it called; each connection is a session.
    void identityFollowsTheServer() {
        ProcedureRegistry::instance().add(
            QStringLiteral("spSemIdentidade"), [](ProcedureContext& ctx, QList<ProcParam>&) {
                ctx.execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('p')"));
                return ProcResult{};
            });
        ProcedureRegistry::instance().add(
            QStringLiteral("spComIdentidade"), [](ProcedureContext& ctx, QList<ProcParam>&) {
                ctx.execute(QStringLiteral("INSERT INTO T (nome) VALUES ('p')"));
                ProcResult r;
                r.resultSets = ctx.execute(QStringLiteral("SELECT SCOPE_IDENTITY()")).resultSets;
                return r;
            });
        const QString both = QStringLiteral("SELECT @@IDENTITY, SCOPE_IDENTITY()");
        QCOMPARE(rowsText(db().execute(both)), QStringLiteral("NULL,NULL"));
        QCOMPARE(rowsText(db().execute(QStringLiteral("INSERT INTO T (nome) VALUES ('a')\n"
                                                      "INSERT INTO SEMID (a) VALUES ('x')\n"
                                                      "EXEC spSemIdentidade\n") +
                                       both)),
                 QStringLiteral("1,1"));
        const ExecResult r = db().execute(
            QStringLiteral("INSERT INTO T (nome) VALUES ('b')\nEXEC spComIdentidade\n") + both);
        QCOMPARE(r.resultSets.size(), 2);  // the procedure's own answer, then the batch's
        QCOMPARE(r.resultSets.first().rows.value(0).value(0).toInt(), 3);
        QCOMPARE(rowsText(r), QStringLiteral("3,2"));
        QCOMPARE(rowsText(db().execute(both)), QStringLiteral("3,NULL"));
        QCOMPARE(rowsText(scratch_->connect(QStringLiteral("AdoDbGeral")).execute(both)),
                 QStringLiteral("NULL,NULL"));
    }

    // A trigger's insert into another identity table is what @@IDENTITY then answers; the
    // statement's own row stays SCOPE_IDENTITY() and the new row's key.
    void identityOfATriggersInsert() {
        db().execute(QStringLiteral(
            "CREATE TABLE HIST (cdHist int IDENTITY(1,1) NOT NULL CONSTRAINT PK_HIST PRIMARY KEY, "
            "cd int NULL)"));
        db().execute(QStringLiteral("CREATE TABLE NOTA (cd int NULL, ds varchar(10) NULL)"));
        for (int i = 0; i < 5; ++i)
            db().execute(QStringLiteral("INSERT INTO HIST (cd) VALUES (NULL)"));
        runOutside(
            "CREATE TRIGGER trHistT AFTER INSERT ON T FOR EACH ROW BEGIN "
            "INSERT INTO HIST (cd) VALUES (NEW.cd); "
            "INSERT INTO NOTA (cd, ds) VALUES (NEW.cd, 'x'); END");
        const QString both = QStringLiteral("SELECT @@IDENTITY, SCOPE_IDENTITY()");
        const ExecResult r =
            db().execute(QStringLiteral("INSERT INTO T (nome) VALUES ('a')\n") + both);
        QCOMPARE(r.lastInsertId.toLongLong(), 1);
        QCOMPARE(rowsText(r), QStringLiteral("6,1"));
        QCOMPARE(rowsText(db().execute(both)), QStringLiteral("6,NULL"));
        QCOMPARE(rowsText(db().execute(
                     QStringLiteral("INSERT INTO T (nome) VALUES ('b'), ('c')\n") + both)),
                 QStringLiteral("8,3"));
        // an update whose trigger inserts moves @@IDENTITY alone
        runOutside(
            "CREATE TRIGGER trHistU AFTER UPDATE ON T FOR EACH ROW BEGIN "
            "INSERT INTO HIST (cd) VALUES (OLD.cd); END");
        QCOMPARE(
            rowsText(db().execute(QStringLiteral("UPDATE T SET nome = 'z' WHERE cd = 2\n") + both)),
            QStringLiteral("9,NULL"));
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM HIST"))),
                 QStringLiteral("9"));
    }

    void missingProcedureParameters() {
        int runs = 0;
        ProcedureRegistry::instance().add(
            QStringLiteral("dbo.spGrava"),
            {QStringLiteral("@cd"), QStringLiteral("@nome"), QStringLiteral("@fl")},
            [&runs](ProcedureContext&, QList<ProcParam>& params) {
                ++runs;
                ProcResult r;
                r.returnValue = procParam(params, QStringLiteral("fl"));
                return r;
            },
            {{QStringLiteral("@fl"), 9}});
        struct Case {
            QString sql;
            QString message;
        };
        const QList<Case> refused = {
            {QStringLiteral("EXEC spGrava"), QStringLiteral("'@cd'")},
            {QStringLiteral("EXEC spGrava 1"), QStringLiteral("'@nome'")},
            {QStringLiteral("EXEC dbo.spGrava;1 @nome = 'x', @fl = 2"), QStringLiteral("'@cd'")},
        };
        for (const Case& c : refused) {
            try {
                db().execute(c.sql);
                QFAIL(qPrintable(c.sql));
            } catch (const EngineError& e) {
                QCOMPARE(e.message(), QStringLiteral("Procedure or function 'spGrava' expects "
                                                     "parameter %1, which was not supplied.")
                                          .arg(c.message));
                QCOMPARE(e.nativeCode(), 201);
            }
        }
        QList<ProcParam> named{{QStringLiteral("cd"), 1, ProcParam::In}};
        QVERIFY_THROWS_EXCEPTION(EngineError, db().callProcedure(QStringLiteral("spGrava"), named));
        QCOMPARE(runs, 0);
        // a parameter with a default may be left out; a NULL passed is supplied
        QCOMPARE(db().execute(QStringLiteral("EXEC spGrava 1, NULL")).returnValue.toInt(), 9);
        QCOMPARE(db().execute(QStringLiteral("EXEC spGrava 1, 'x', 2")).returnValue.toInt(), 2);
        QCOMPARE(runs, 2);
    }

    // Another workstation holds the write lock past the time-out: a write, and BEGIN
    // TRANSACTION too, fail in the server's words and leave no transaction open.
    void lockTimeoutIsReportedInServerWords_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << "INSERT INTO SEMID (a) VALUES ('x')";
        QTest::newRow("begin transaction") << "BEGIN TRANSACTION";
    }
    void lockTimeoutIsReportedInServerWords() {
        QFETCH(QString, sql);
        // another program holds the write lock on the file
        sqlite3* rival = nullptr;
        const QByteArray file = (scratch_->folder() + QStringLiteral("/teste.db")).toUtf8();
        QCOMPARE(sqlite3_open(file.constData(), &rival), SQLITE_OK);
        QCOMPARE(sqlite3_exec(rival, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        db().execute(QStringLiteral("SET LOCK_TIMEOUT 50"));
        try {
            db().execute(sql);
            QFAIL("written under a lock");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), QStringLiteral("Lock request time out period exceeded."));
            QCOMPARE(e.nativeCode(), 1222);
        }
        QVERIFY(!db().inTransaction());
        sqlite3_exec(rival, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(rival);
        db().execute(QStringLiteral("INSERT INTO SEMID (a) VALUES ('x')"));
    }

    void missingDatabaseFileIsALoginFailure() {
        Connection& c = Connection::named(QStringLiteral("outra"));
        c.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=naoexiste;"
                           "User ID=sa;Password=segredo")
                .arg(scratch_->folder()));
        try {
            c.open();
            QFAIL("opened");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open database \"naoexiste\" requested "
                                                 "by the login. The login failed."));
            QVERIFY(!e.message().contains(QLatin1String("segredo")));
        }
        QVERIFY(!QFile::exists(scratch_->folder() + QStringLiteral("/naoexiste.db")));
    }

    // A function added while the database is open is there for the next statement; values
    // keep their kinds both ways; an error of the body is the statement's error.
    void registeredFunctionsReachOpenDatabases() {
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('x', 4), ('y', NULL)"));
        FunctionRegistry::instance().add(
            QStringLiteral("dbo.fnDescreve"), 2, [](const QVariantList& a) -> QVariant {
                if (a[1].isNull())
                    return QVariant();
                if (a[1].toInt() < 0)
                    throw std::runtime_error("valor negativo");
                return QStringLiteral("%1:%2:%3")
                    .arg(a[0].toString(), QString::number(a[1].toLongLong() * 2),
                         QLatin1String(a[1].typeName()));
            });
        FunctionRegistry::instance().add(QStringLiteral("fnMetade"), 1, [](const QVariantList& a) {
            return QVariant(a[0].toDouble() / 2);
        });
        QCOMPARE(rowsText(db().execute(QStringLiteral(
                     "SELECT dbo.FNDESCREVE(a, b), fnMetade(b) FROM SEMID ORDER BY a"))),
                 QStringLiteral("x:8:qlonglong,2|NULL,0"));
        QCOMPARE(db().execute(QStringLiteral("SELECT fnMetade(3)")).resultSets[0].rows[0][0],
                 QVariant(1.5));
        try {
            db().execute(QStringLiteral("SELECT fnDescreve('z', -1)"));
            QFAIL("the body's error did not reach the statement");
        } catch (const EngineError& e) {
            QVERIFY(e.message().contains(QStringLiteral("valor negativo")));
        }
    }

    // A function of numbers takes integers, floats and texts as numbers (a text as a variant
    // reads it), answers NULL for a NULL argument without a call, and its error is the
    // statement's; a body of another kind put in its place answers from the next statement, and
    // so does a function of numbers put back.
    void numberFunctionsTakeTheirArgumentsAsNumbers() {
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('x', 4)"));
        int chamadas = 0;
        FunctionRegistry& funcoes = FunctionRegistry::instance();
        const auto soma = [&chamadas](const double* a) -> NumbersAnswer {
            ++chamadas;
            if (a[0] > 100)
                throw std::runtime_error("grande demais");
            if (a[0] < 0)
                return NumbersAnswer::fixed("negativo");
            if (a[0] == 50)
                return QVariant(QStringLiteral("meio:%1").arg(a[1]));
            return a[0] + a[1];
        };
        funcoes.addNumbers(QStringLiteral("dbo.fnSoma"), 2, soma);
        const QString sql = QStringLiteral(
            "SELECT fnSoma(1, 2), fnSoma(1.5, '2.25'), fnSoma(NULL, 1), FNSOMA(1, NULL), "
            "fnSoma(-1, 0.5), fnSoma(b, 0.5), fnSoma('1,5', 1), fnSoma(:B, 0), fnSoma(50, 0.5) "
            "FROM SEMID");
        const Params bytes{{QStringLiteral("B"), QByteArray("7")}};
        QCOMPARE(rowsText(db().execute(sql, bytes)),
                 QStringLiteral("3,3.75,NULL,NULL,negativo,4.5,1,7,meio:0.5"));
        QCOMPARE(chamadas, 7);
        try {
            db().execute(QStringLiteral("SELECT fnSoma(101, 0)"));
            QFAIL("the body's error did not reach the statement");
        } catch (const EngineError& e) {
            QVERIFY(e.message().contains(QStringLiteral("grande demais")));
        }
        funcoes.add(QStringLiteral("fnSoma"), 2, [](const QVariantList& a) {
            return QVariant(a[0].toString() + QLatin1Char('+') + a[1].toString());
        });
        const QString umaSoma = QStringLiteral("SELECT fnSoma(1, 2)");
        QCOMPARE(rowsText(db().execute(umaSoma)), QStringLiteral("1+2"));
        funcoes.addNumbers(QStringLiteral("fnSoma"), 2, soma);
        QCOMPARE(rowsText(db().execute(umaSoma)), QStringLiteral("3"));
    }

    // A deterministic function called again with the arguments of the call before it answers
    // without running its body; arguments that differ in kind alone (1, 1.0, '1', the bytes
    // "1", NULL) or in one character are not taken for the same.
    void repeatedArgumentsAnswerOnce() {
        int chamadas = 0;
        FunctionRegistry::instance().add(
            QStringLiteral("fnTipo"), 2, [&chamadas](const QVariantList& a) -> QVariant {
                ++chamadas;
                if (a[0].isNull())
                    return QStringLiteral("nulo");
                return QLatin1String(a[0].typeName()) + QLatin1Char(':') +
                       QString::fromUtf8(a[0].toByteArray()) + QLatin1Char(':') + a[1].toString();
            });
        // values of every storage class in turn, as a table-valued function gives them (a
        // query of the server would give one column a single type)
        const QVariantList valores = {qlonglong(1),
                                      qlonglong(1),
                                      1.0,
                                      QStringLiteral("1"),
                                      QStringLiteral("1"),
                                      QByteArray("1"),
                                      qlonglong(1),
                                      QVariant(),
                                      QVariant(),
                                      2.5,
                                      2.5,
                                      3.5,
                                      QStringLiteral("ab"),
                                      QStringLiteral("ac"),
                                      QStringLiteral("ab"),
                                      qlonglong(1)};
        FunctionRegistry::instance().addTable(
            QStringLiteral("fnValoresMistos"), 1,
            {QStringLiteral("n"), QStringLiteral("v"), QStringLiteral("w")},
            [valores](const QVariantList&) {
                QList<QVariantList> linhas;
                for (int n = 0; n < int(valores.size()); ++n)
                    linhas.append({n, valores[n], n == 15 ? 2 : 1});
                return linhas;
            });
        const ExecResult r = db().execute(
            QStringLiteral("SELECT fnTipo(x.v, x.w) FROM fnValoresMistos(0) x ORDER BY x.n"));
        QCOMPARE(rowsText(r), QStringLiteral("qlonglong:1:1|qlonglong:1:1|double:1:1|QString:1:1|"
                                             "QString:1:1|QByteArray:1:1|qlonglong:1:1|nulo|nulo|"
                                             "double:2.5:1|double:2.5:1|double:3.5:1|QString:ab:1|"
                                             "QString:ac:1|QString:ab:1|qlonglong:1:2"));
        QCOMPARE(chamadas, 12);
    }

    // A function that reads the database answers each row by its own arguments, and every
    // statement reads the data as it then is: after a write of this program and after one of
    // another workstation on the same file.
    void readingFunctionsReadTheDataOfTheirStatement() {
        db().execute(QStringLiteral(
            "CREATE TABLE PESSOA (cd int NOT NULL PRIMARY KEY, nome varchar(10) NULL);"
            "INSERT INTO PESSOA (cd, nome) VALUES (1, 'ana'), (2, 'bia'), (0, 'zero');"
            "INSERT INTO SEMID (a, b) VALUES ('r1', 1), ('r2', 1), ('r3', 2), ('r4', 1), "
            "('r5', NULL), ('r6', 0), ('r7', 3), ('r8', 1)"));
        FunctionRegistry::instance().addReading(
            QStringLiteral("fnNomePessoa"), 1, [](FunctionContext& c, const QVariantList& a) {
                return c.lookup(QStringLiteral("SELECT nome FROM PESSOA WHERE cd = ?"), a);
            });
        QCOMPARE(rowsText(db().execute(
                     QStringLiteral("SELECT a, fnNomePessoa(b) FROM SEMID ORDER BY a"))),
                 QStringLiteral("r1,ana|r2,ana|r3,bia|r4,ana|r5,NULL|r6,zero|r7,NULL|r8,ana"));
        const QString umNome = QStringLiteral("SELECT fnNomePessoa(1)");
        QCOMPARE(rowsText(db().execute(umNome)), QStringLiteral("ana"));
        db().execute(QStringLiteral("UPDATE PESSOA SET nome = 'ana maria' WHERE cd = 1"));
        QCOMPARE(rowsText(db().execute(umNome)), QStringLiteral("ana maria"));
        runOutside("UPDATE PESSOA SET nome = 'anita' WHERE cd = 1");
        QCOMPARE(rowsText(db().execute(umNome)), QStringLiteral("anita"));
    }

    // A name given a new body answers by it from the next statement on, also when the new
    // body reads the database, which it then reads as it is at each statement.
    void replacedFunctionsAnswerByTheirNewBody() {
        FunctionRegistry& funcoes = FunctionRegistry::instance();
        const auto versao = [](const char* nome) {
            return [nome](const QVariantList& a) {
                return QVariant(QLatin1String(nome) + QLatin1Char(':') + a[0].toString());
            };
        };
        const QString sql = QStringLiteral("SELECT fnVersao(b) FROM SEMID");
        db().execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('lido', 7)"));
        funcoes.add(QStringLiteral("fnVersao"), 1, versao("um"));
        QCOMPARE(rowsText(db().execute(sql)), QStringLiteral("um:7"));
        funcoes.add(QStringLiteral("fnVersao"), 1, versao("dois"));
        QCOMPARE(rowsText(db().execute(sql)), QStringLiteral("dois:7"));
        funcoes.addReading(
            QStringLiteral("fnVersao"), 1, [](FunctionContext& c, const QVariantList& a) {
                return c.lookup(QStringLiteral("SELECT a FROM SEMID WHERE b = ?"), a);
            });
        QCOMPARE(rowsText(db().execute(sql)), QStringLiteral("lido"));
        runOutside("UPDATE SEMID SET a = 'outro' WHERE b = 7");
        QCOMPARE(rowsText(db().execute(sql)), QStringLiteral("outro"));
    }

    // A table-valued function: its rows by bound arguments, joined and filtered like a table;
    // a missing argument or a failing body is the statement's error.
    void tableFunctionsAnswerRows() {
        db().execute(
            QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('x', 1), ('y', 2), ('z', 3)"));
        FunctionRegistry::instance().addTable(QStringLiteral("dbo.fnPares"), 2,
                                              {QStringLiteral("Chave"), QStringLiteral("Dobro")},
                                              [](const QVariantList& a) {
                                                  if (a[1].toInt() < 0)
                                                      throw std::runtime_error("limite negativo");
                                                  QList<QVariantList> linhas;
                                                  for (int i = a[0].toInt(); i <= a[1].toInt(); ++i)
                                                      linhas.append({i, i * 2});
                                                  return linhas;
                                              });
        QCOMPARE(
            rowsText(db().execute(QStringLiteral("SELECT * FROM dbo.fnPares(:DE, :ATE)"),
                                  Params{{QStringLiteral("DE"), 2}, {QStringLiteral("ATE"), 3}})),
            QStringLiteral("2,4|3,6"));
        QCOMPARE(rowsText(db().execute(QStringLiteral(
                     "SELECT S.a, P.Dobro FROM SEMID S INNER JOIN fnPares(1, 2) P ON P.Chave = "
                     "S.b ORDER BY S.a"))),
                 QStringLiteral("x,2|y,4"));
        QCOMPARE(
            rowsText(db().execute(QStringLiteral(
                "SELECT a FROM SEMID WHERE b IN (SELECT Chave FROM fnPares(2, 5)) ORDER BY a"))),
            QStringLiteral("y|z"));
        for (const char* sql : {"SELECT * FROM fnPares(1, -1)", "SELECT * FROM fnPares(1)"}) {
            try {
                db().execute(QLatin1String(sql));
                QFAIL(sql);
            } catch (const EngineError&) {
            }
        }
    }

    void execDispatchesToRegisteredProcedures() {
        ProcedureRegistry::instance().add(
            QStringLiteral("dbo.spSoma"),
            {QStringLiteral("@a"), QStringLiteral("@b"), QStringLiteral("@total")},
            [](ProcedureContext& ctx, QList<ProcParam>& params) {
                const int a = procParam(params, QStringLiteral("a")).toInt();
                const int b = procParam(params, QStringLiteral("B")).toInt();
                setProcOut(params, QStringLiteral("@total"), a + b);
                ctx.execute(QStringLiteral("INSERT INTO SEMID (a, b) VALUES ('p', :s)"),
                            {{QStringLiteral("s"), a + b}});
                ProcResult r;
                r.returnValue = 7;
                r.resultSets =
                    ctx.execute(QStringLiteral("SELECT :s AS soma"), {{QStringLiteral("s"), a + b}})
                        .resultSets;
                return r;
            },
            {{QStringLiteral("total"), QVariant()}});
        // named in and out parameters through the call interface, numbered name
        QList<ProcParam> params{{QStringLiteral("a"), 2, ProcParam::In},
                                {QStringLiteral("b"), 3, ProcParam::In},
                                {QStringLiteral("total"), QVariant(), ProcParam::Out}};
        const ProcResult pr = db().callProcedure(QStringLiteral("SPSOMA;1"), params);
        QCOMPARE(params[2].value.toInt(), 5);
        QCOMPARE(pr.returnValue.toInt(), 7);
        QCOMPARE(pr.resultSets.first().rows[0][0].toInt(), 5);

        struct Case {
            QString sql;
            Params params;
            QString rows;
        };
        const QList<Case> cases = {
            {QStringLiteral("EXEC spSoma 2, 3"), {}, QStringLiteral("5")},
            {QStringLiteral("EXEC dbo.spSoma;1 @b = :b, @a = -4"),
             {{QStringLiteral("b"), 1}},
             QStringLiteral("-3")},
            {QStringLiteral("EXECUTE [dbo].[spSoma] ?, ?, @total = NULL OUTPUT"),
             Params().add(1).add(1), QStringLiteral("2")},
        };
        for (const Case& c : cases) {
            const ExecResult r = db().execute(c.sql, c.params);
            QCOMPARE(rowsText(r), c.rows);
            QCOMPARE(r.returnValue.toInt(), 7);
        }
        // the procedure's writes join the caller's transaction
        db().beginTransaction();
        db().execute(QStringLiteral("EXEC spSoma 10, 10"));
        db().rollback();
        QCOMPARE(rowsText(db().execute(QStringLiteral("SELECT COUNT(*) FROM SEMID WHERE b = 20"))),
                 QStringLiteral("0"));

        try {
            db().execute(QStringLiteral("EXEC spNada 1"));
            QFAIL("ran");
        } catch (const EngineError& e) {
            QCOMPARE(e.message(), QStringLiteral("Could not find stored procedure 'spNada'."));
        }
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 db().execute(QStringLiteral("EXEC spSoma 1, 2, 3, 4")));
    }
};

QTEST_GUILESS_MAIN(TestDbEngine)
#include "tst_db_engine.moc"
