/*
 * Checks the data set and stored procedure classes against a test database: cursor moves, events,
 * cached updates, filters, searches, field lookup, reopening and the text shown for values. A new
 * DataSetFixture is made before each case and dropped after it; the case fills table TESTE, mostly
 * opens a set through openSet, acts on it, and compares both what the set shows and what the table
 * holds. Pending changes live in the set until applyUpdates writes them, and commitUpdates or
 * cancelUpdates then settles or discards them, so many cases compare the two sides separately.
 * Slots ending in _data supply the cases for the slot of the same name.
 */
#include <QtTest>

#include <cstring>

#include "platform/data/DataSet.h"
#include "platform/data/StoredProcedure.h"
#include "platform/db/ProcedureRegistry.h"
#include "tests/platform/DataSetFixture.h"

using namespace kdv::data;
using kdv::db::EngineError;
using kdv::db::ProviderError;

namespace {

// The column order matters to the tests: ID 0, NOME 1, VALOR 2, DTINCL 3, ATIVO 4. names() reads
// column 1, and the lookup tests expect these numbers. Ordering by ID makes the record numbers
// predictable.
const QString kSelect =
    QStringLiteral("SELECT ID, NOME, VALOR, DTINCL, ATIVO FROM TESTE ORDER BY ID");

// Records every event of a data set by name, in order.
class EventLog {
public:
    // Connects to the set with the set itself as context, so the connections end with the set and
    // not with this log. The set must therefore emit nothing after the log is gone.
    explicit EventLog(DataSet& ds) {
        // The signals here take no argument and so fit one pointer type. dataChanged carries a
        // field and is connected separately below.
        const std::pair<void (DataSet::*)(), const char*> events[] = {
            {&DataSet::beforeOpen, "beforeOpen"},     {&DataSet::afterOpen, "afterOpen"},
            {&DataSet::beforeScroll, "beforeScroll"}, {&DataSet::afterScroll, "afterScroll"},
            {&DataSet::beforeInsert, "beforeInsert"}, {&DataSet::newRecord, "newRecord"},
            {&DataSet::afterInsert, "afterInsert"},   {&DataSet::beforeEdit, "beforeEdit"},
            {&DataSet::afterEdit, "afterEdit"},       {&DataSet::beforePost, "beforePost"},
            {&DataSet::afterPost, "afterPost"},       {&DataSet::beforeCancel, "beforeCancel"},
            {&DataSet::afterCancel, "afterCancel"},   {&DataSet::beforeDelete, "beforeDelete"},
            {&DataSet::afterDelete, "afterDelete"},   {&DataSet::stateChanged, "state"},
        };
        for (const auto& [signal, name] : events)
            QObject::connect(&ds, signal, &ds, [this, n = QString::fromLatin1(name)] { log << n; });
        // A field means that this one value changed, and its name is added; null means that the
        // whole record is to be shown again. The two must stay apart, since posting after an edit
        // gives both.
        QObject::connect(&ds, &DataSet::dataChanged, &ds, [this](Field* f) {
            log << (f ? QStringLiteral("dataChanged:") + f->fieldName()
                      : QStringLiteral("dataChanged"));
        });
    }
    QStringList log;
};

// Reads column 1 straight from the rows by number instead of walking with next(), which would post
// a pending edit on the way. Rows a filter hides are not counted by rowCount(), so the result is
// the list as shown.
QStringList names(DataSet& ds) {
    QStringList out;
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.valueAt(r, 1).toString();
    return out;
}

}  // namespace

// The single member is the fixture of the running case. Sets are locals of the slots, so they are
// gone before cleanup drops the database they read.
class TestDataSet : public QObject {
    Q_OBJECT
    std::unique_ptr<kdv::test::DataSetFixture> db_;

    // Opens TESTE with cached updates on and statements for all three kinds of change. DTINCL and
    // ATIVO are read but not named in the statements, so changes to them through this set do not
    // reach the table.
    std::unique_ptr<DataSet> openSet(ConnectionFamily family = ConnectionFamily::Bde) {
        auto ds = std::make_unique<DataSet>(family,
                                            family == ConnectionFamily::Bde ? "db" : "AdoDbGeral");
        ds->setCachedUpdates(true);
        ds->updateStatements().setInsertSql(
            "INSERT INTO TESTE (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        // The row is searched by :OLD_ID, the key as it was read, while :ID carries the new one.
        // Searching by :ID would miss the row as soon as the key itself is edited.
        ds->updateStatements().setModifySql(
            "UPDATE TESTE SET ID = :ID, NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
        ds->updateStatements().setDeleteSql("DELETE FROM TESTE WHERE ID = :OLD_ID");
        ds->open(kSelect);
        return ds;
    }

private slots:
    // Qt Test calls this before each row of a table and not just once per slot, so every case
    // starts with its own fixture.
    void init() { db_ = std::make_unique<kdv::test::DataSetFixture>(); }
    void cleanup() { db_.reset(); }

    // Bof and Eof after each move, by the classic rules; moves: F first, L last, N next,
    // P prior. The final record is given by its 1-based number.
    void bofEofFollowTheClassicRules_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("flags");  // after open, then after each move: B, E, BE or -
        QTest::addColumn<int>("recNo");
        // An empty set is at both ends at once, whatever the move, and its record number is 0.
        QTest::newRow("empty") << 0 << "FNPL"
                               << "BE BE BE BE BE" << 0;
        // With one record, next() finds nothing further: Eof comes on and Bof goes off, though the
        // record is the same. prior() turns it the other way round.
        QTest::newRow("one record") << 1 << "NNPP"
                                    << "B E E B B" << 1;
        QTest::newRow("one record last") << 1 << "LF"
                                         << "B E B" << 1;
        // Arriving at the third record by next() is not Eof yet; only the third N, which finds no
        // further record, sets it. A loop that tests Eof after next() therefore still handles the
        // last record.
        QTest::newRow("three forward") << 3 << "NNNN"
                                       << "B - - E E" << 3;
        // last() sets Eof at once, unlike reaching the same record with next(). Going back works
        // alike: the second P reaches record 1 without Bof and the third sets it.
        QTest::newRow("three back") << 3 << "LPPPP"
                                    << "B E - - B B" << 1;
        // The cursor is back on record 1 after N and P, and still Bof stays off, because prior()
        // did not have to be refused.
        QTest::newRow("next clears bof") << 3 << "NP"
                                         << "B - -" << 1;
    }
    void bofEofFollowTheClassicRules() {
        QFETCH(int, records);
        QFETCH(QString, moves);
        QFETCH(QString, flags);
        QFETCH(int, recNo);
        // Takes the first 0, 1 or 3 names, so one list serves all cases.
        kdv::test::DataSetFixture::fill(QStringList({"A", "B", "C"}).mid(0, records));
        auto ds = openSet();
        const auto now = [&] {
            const QString f = QString(ds->bof() ? "B" : "") + (ds->eof() ? "E" : "");
            return f.isEmpty() ? QStringLiteral("-") : f;
        };
        // The first entry is the state right after opening, so flags holds one entry more than
        // there are moves.
        QStringList seen{now()};
        for (const QChar m : moves) {
            switch (m.toLatin1()) {
                case 'F':
                    ds->first();
                    break;
                case 'L':
                    ds->last();
                    break;
                case 'N':
                    ds->next();
                    break;
                case 'P':
                    ds->prior();
                    break;
            }
            seen << now();
        }
        QCOMPARE(seen.join(' '), flags);
        QCOMPARE(ds->recNo(), recNo);
    }

    void eventsComeInTheClassicOrder_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        // The state changes before newRecord, so a handler that fills in default values already
        // finds the set in its insert state and may write fields.
        QTest::newRow("insert") << "insert"
                                << QStringList{"beforeInsert", "beforeScroll", "state",
                                               "newRecord",    "dataChanged",  "afterInsert",
                                               "afterScroll"};
        QTest::newRow("edit") << "edit"
                              << QStringList{"beforeEdit", "state", "dataChanged", "afterEdit"};
        QTest::newRow("post") << "post"
                              << QStringList{
                                     "beforeEdit",       "state",      "dataChanged", "afterEdit",
                                     "dataChanged:NOME", "beforePost", "state",       "dataChanged",
                                     "afterPost"};
        QTest::newRow("cancel") << "cancel"
                                << QStringList{"beforeEdit",  "state",        "dataChanged",
                                               "afterEdit",   "beforeCancel", "state",
                                               "dataChanged", "afterCancel"};
        // No state entry: the set was browsing and goes on browsing. The scroll events come
        // because the cursor now stands on another record.
        QTest::newRow("delete") << "delete"
                                << QStringList{"beforeDelete", "beforeScroll", "dataChanged",
                                               "afterDelete", "afterScroll"};
        // next() on an edited record runs the whole post sequence before its own beforeScroll. A
        // beforePost handler that throws thus also keeps the cursor on the record.
        QTest::newRow("move with unposted change posts first")
            << "next"
            << QStringList{"beforeEdit",       "state",        "dataChanged", "afterEdit",
                           "dataChanged:NOME", "beforePost",   "state",       "dataChanged",
                           "afterPost",        "beforeScroll", "dataChanged", "afterScroll"};
    }
    void eventsComeInTheClassicOrder() {
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        kdv::test::DataSetFixture::fill({"A", "B"});
        auto ds = openSet();
        // Made after the set was opened, so the events of opening are not in the log.
        EventLog rec(*ds);
        if (action == "insert") {
            ds->insert();
        } else if (action == "delete") {
            ds->deleteRecord();
        } else {
            ds->edit();
            // The field is asked for in small letters, while the log must say dataChanged:NOME,
            // the spelling of the column and not that of the caller.
            if (action == "post" || action == "next")
                ds->fieldByName("nome").setValue("X");
            if (action == "post")
                ds->post();
            else if (action == "cancel")
                ds->cancel();
            else if (action == "next")
                ds->next();
        }
        QCOMPARE(rec.log, events);
    }

    void statesFollowTheClassicRules() {
        auto ds = openSet();
        // edit on an empty set inserts
        ds->edit();
        // The table has no rows in this case, so edit() had no record to work on. The new one is
        // not yet counted: recordCount stays at 0 until it is posted.
        QCOMPARE(ds->state(), DataSetState::Insert);
        QVERIFY(!ds->modified());
        QCOMPARE(ds->recordCount(), 0);
        // leaving an untouched new record cancels it
        ds->checkBrowseMode();
        // The record was discarded because no value was set, and nothing is pending. Further down
        // the same call posts a record whose ID and NOME were set, so setting a value is what
        // makes the difference.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QVERIFY(!ds->updatesPending());
        ds->append();
        ds->fieldByName("ID").setValue(7);
        ds->fieldByName("NOME").setValue("SETE");
        QVERIFY(ds->modified());
        // A new record was never read from the table, so it has no old values to bind.
        QVERIFY(ds->fieldByName("NOME").oldValue().isNull());
        ds->checkBrowseMode();  // a touched one is posted
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->changeCount(), 1);
        QCOMPARE(ds->updateStatus(), UpdateStatus::Inserted);
        // delete during insert means cancel
        ds->insert();
        ds->deleteRecord();
        QCOMPARE(ds->state(), DataSetState::Browse);
        // Still 1, the record posted before: only the unposted insert was given up, and no
        // existing row was deleted in its place.
        QCOMPARE(ds->recordCount(), 1);
        // fields can only be set while editing
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds->fieldByName("NOME").setValue("Z"));
        // deleting an unapplied insert leaves nothing to apply
        ds->deleteRecord();
        // The record had been inserted in the cache only. Insert and delete cancel out, so the
        // database is not asked to delete a row it never had.
        QVERIFY(!ds->updatesPending());
        QVERIFY(ds->bof() && ds->eof());
    }

    void oldValuesStayUntilApplied() {
        kdv::test::DataSetFixture::fill({"ANA"});
        auto ds = openSet();
        ds->edit();
        ds->fieldByName("NOME").setValue("BIA");
        ds->post();
        QCOMPARE(ds->fieldByName("NOME").value().toString(), "BIA");
        // Posting into the cache does not move the old value on: it stays what the database holds,
        // ANA, since the later update has to find the row by it.
        QCOMPARE(ds->fieldByName("NOME").oldValue().toString(), "ANA");
        // The result counts the changes that could not be applied, so 0 is success.
        QCOMPARE(ds->applyUpdates(), 0);
        ds->commitUpdates();
        // commitUpdates takes the applied values as the new base. From here on BIA is both value
        // and old value.
        QCOMPARE(ds->fieldByName("NOME").oldValue().toString(), "BIA");
        QCOMPARE(kdv::test::DataSetFixture::rows(), QStringList{"1:BIA"});
    }

    void oldValuesBindTheWhereClause() {
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        auto ds = openSet();
        // Second record: its key goes from 2 to 20. The update has to search by the old key 2, and
        // the delete of the last record by its old key 3.
        ds->next();
        ds->edit();
        ds->fieldByName("ID").setValue(20);  // the key itself changes
        ds->fieldByName("NOME").setValue("BB");
        ds->post();
        ds->last();
        ds->deleteRecord();
        ds->applyUpdates();
        ds->commitUpdates();
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:A", "20:BB"}));
    }

    // Two sets applying inserts in turn: each binds its own fields by the names of its own
    // statement, whatever the other set's columns or statement were. ID 2 comes from the second
    // set (empty expected VALOR: null; no row 2: its apply refused for a field it lacks).
    void insertsBindTheFieldsOfTheirOwnSet_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("rows");  // ID:NOME:VALOR
        const QString same =
            QStringLiteral("INSERT INTO TESTE (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        // The second set reads VALOR first and ID last while the statement names ID first. Binding
        // by position would mix the values up; binding by name gives 2:BIA:2.5.
        QTest::newRow("same statement, columns in another order")
            << "SELECT VALOR, ATIVO, NOME, ID FROM TESTE" << same << false
            << QStringList{"1:ANA:1.5", "2:BIA:2.5", "3:CAU:3.5"};
        // The second set has no VALOR, though the first one has. Its insert must be refused, not
        // filled from the first set's field, so row 2 is missing.
        QTest::newRow("same statement, a named field missing")
            << "SELECT ID, NOME FROM TESTE" << same << true
            << QStringList{"1:ANA:1.5", "3:CAU:3.5"};
        // The mark :ID stands twice, and the second time it feeds VALOR. The 2.5 set in the field
        // is not used, and VALOR becomes 2.
        QTest::newRow("another statement, same columns")
            << kSelect << "INSERT INTO TESTE (ID, NOME, VALOR) VALUES (:ID, :NOME, :ID)" << false
            << QStringList{"1:ANA:1.5", "2:BIA:2", "3:CAU:3.5"};
        QTest::newRow("another statement, fewer marks")
            << kSelect << "INSERT INTO TESTE (ID, NOME) VALUES (:ID, :NOME)" << false
            << QStringList{"1:ANA:1.5", "2:BIA:", "3:CAU:3.5"};
        QTest::newRow("another statement, a mark of its own")
            << kSelect << "INSERT INTO TESTE (ID, NOME, DTINCL) VALUES (:ID, :NOME, :DTINCL)"
            << false << QStringList{"1:ANA:1.5", "2:BIA:", "3:CAU:3.5"};
    }

    void insertsBindTheFieldsOfTheirOwnSet() {
        QFETCH(QString, select);
        QFETCH(QString, insert);
        QFETCH(bool, refused);
        QFETCH(QStringList, rows);
        auto first = openSet();
        DataSet second(ConnectionFamily::Bde, "db");
        second.setCachedUpdates(true);
        second.updateStatements().setInsertSql(insert);
        second.open(select);
        // Adds and posts one record but does not apply it, so the caller chooses which set writes
        // next. VALOR is set only where the set has such a column.
        const auto add = [](DataSet& ds, int id, const char* nome, double valor) {
            ds.append();
            ds.fieldByName("ID").setValue(id);
            ds.fieldByName("NOME").setValue(nome);
            if (ds.findField("VALOR"))
                ds.fieldByName("VALOR").setValue(valor);
            ds.post();
        };
        add(*first, 1, "ANA", 1.5);
        QCOMPARE(first->applyUpdates(), 0);
        add(second, 2, "BIA", 2.5);
        if (refused)
            QVERIFY_THROWS_EXCEPTION(DataSetError, second.applyUpdates());
        else
            QCOMPARE(second.applyUpdates(), 0);
        // The first set writes once more after the second one did. This would fail if anything of
        // the second statement, its text or its bound fields, were still in use.
        add(*first, 3, "CAU", 3.5);
        QCOMPARE(first->applyUpdates(), 0);
        QStringList read;
        const auto r =
            kdv::test::DataSetFixture::exec("SELECT ID, NOME, VALOR FROM TESTE ORDER BY ID");
        // A null VALOR is turned into an empty text, which tells it apart from 0 and gives the
        // expected "2:BIA:".
        for (const auto& row : r.resultSets.value(0).rows)
            read << QStringList{row[0].toString(), row[1].toString(),
                                row[2].isNull() ? QString() : row[2].toString()}
                        .join(':');
        QCOMPARE(read, rows);
    }

    // Changes apply in order; a failure keeps the failed change and the later ones pending.
    void applyThatFailsPartWay_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("answer");  // -1: no hook
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QStringList>("inDatabase");
        QTest::addColumn<int>("pending");
        const int bde = int(ConnectionFamily::Bde);
        const int ado = int(ConnectionFamily::Ado);
        // The state after a stop at the second change: the insert of 3 has gone through, record 1
        // keeps its key, and record 2 is still there because the delete was not reached.
        const QStringList firstOnly{"1:A", "2:B", "3:NOVO"};
        QTest::newRow("bde, no hook") << bde << -1 << "EngineError" << firstOnly << 2;
        QTest::newRow("ado, no hook") << ado << -1 << "ProviderError" << firstOnly << 2;
        // Abort replaces the database's error with the Abort exception. Fail, in the next case,
        // lets the original error through.
        QTest::newRow("hook aborts")
            << bde << int(UpdateAction::Abort) << "Abort" << firstOnly << 2;
        QTest::newRow("hook fails")
            << ado << int(UpdateAction::Fail) << "ProviderError" << firstOnly << 2;
        // Skipping leaves the failed edit pending but goes on to the delete, so row 2 does vanish
        // and one change is left. It is also the one case in which applyUpdates returns, with a
        // count of 1.
        QTest::newRow("hook skips")
            << bde << int(UpdateAction::Skip) << "" << QStringList{"1:A", "3:NOVO"} << 1;
    }
    void applyThatFailsPartWay() {
        QFETCH(int, family);
        QFETCH(int, answer);
        QFETCH(QString, raised);
        QFETCH(QStringList, inDatabase);
        QFETCH(int, pending);
        kdv::test::DataSetFixture::fill({"A", "B"});
        auto ds = openSet(ConnectionFamily(family));
        QStringList hookSaw;
        // Without a hook the set decides for itself, and the first two cases show that it raises
        // the error of its family.
        if (answer >= 0)
            ds->onUpdateError = [&](DataSet&, UpdateKind kind, const std::exception& e) {
                hookSaw << QString::number(int(kind));
                return UpdateAction(answer);
            };
        ds->append();  // 1st: a new record
        ds->fieldByName("ID").setValue(3);
        ds->fieldByName("NOME").setValue("NOVO");
        ds->post();
        ds->first();  // 2nd: takes the key of record 2
        ds->edit();
        // Key 2 is still taken when this change is applied, since the delete that would free it
        // comes third. The changes run in the order in which they were made, so this one must
        // fail.
        ds->fieldByName("ID").setValue(2);
        ds->post();
        ds->next();  // 3rd: a delete
        ds->deleteRecord();
        QString caught;
        try {
            // The comparison is reached only when nothing is thrown. In the other cases the
            // exception passes it, and the name caught is compared below.
            QCOMPARE(ds->applyUpdates(), 1);
        } catch (const Abort&) {
            caught = "Abort";
        } catch (const EngineError&) {
            caught = "EngineError";
        } catch (const ProviderError&) {
            caught = "ProviderError";
        }
        QCOMPARE(caught, raised);
        // One call at most: the insert before and the delete after the failing change do not reach
        // the hook.
        QCOMPARE(hookSaw, answer >= 0 ? QStringList{"0"} : QStringList{});
        QCOMPARE(kdv::test::DataSetFixture::rows(), inDatabase);
        QCOMPARE(ds->changeCount(), pending);
        // cancelling now brings back only what the database does not hold
        ds->cancelUpdates();
        // NOVO stays in both cases because its insert was applied. B comes back unless its delete
        // was applied too, as after Skip. The edited key of A was refused, so that record just
        // returns to what it was.
        QCOMPARE(names(*ds), answer == int(UpdateAction::Skip) ? QStringList({"A", "NOVO"})
                                                               : QStringList({"A", "B", "NOVO"}));
    }

    // The two-step apply: what ran inside a transaction that was rolled back is still pending
    // and runs again; only commitUpdates settles it.
    void keptApplyRunsAgainAfterARollback() {
        kdv::test::DataSetFixture::fill({"A", "B"});
        auto ds = openSet();
        ds->append();
        ds->fieldByName("ID").setValue(3);
        ds->fieldByName("NOME").setValue("NOVO");
        ds->post();
        ds->first();
        ds->edit();
        ds->fieldByName("NOME").setValue("AA");
        ds->post();
        // The same named connection that the set uses; a transaction on another one would not
        // cover the statements of the set.
        auto& db = kdv::db::Connection::named("db");
        db.beginTransaction();
        QCOMPARE(ds->applyUpdatesKept(), 0);
        // Read inside the open transaction, so the rows are seen although they are not committed
        // yet.
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:AA", "2:B", "3:NOVO"}));
        db.rollback();
        // The rollback took both changes out of the table, and the set still counts them. Had
        // applyUpdatesKept settled them, they would now be lost on both sides.
        QCOMPARE(ds->changeCount(), 2);
        // The old value is still A as well, which is what the row holds again after the rollback.
        // The second run can therefore bind the same values as the first.
        QCOMPARE(ds->fieldByName("NOME").oldValue().toString(), QStringLiteral("A"));
        db.beginTransaction();
        ds->applyUpdatesKept();
        db.commit();
        // Comes after the commit on purpose. Settled earlier, the changes would be gone from the
        // set if the commit then failed.
        ds->commitUpdates();
        QCOMPARE(ds->changeCount(), 0);
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:AA", "2:B", "3:NOVO"}));
    }

    void cancelUpdatesRestoresEveryRow() {
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        auto ds = openSet();
        ds->next();
        // The cursor is on B, so the rows become A, X, B, C. Deleting C later puts the cursor on
        // B, the new last record, and that is the one edited as BB.
        ds->insert();  // before B
        ds->fieldByName("ID").setValue(9);
        ds->fieldByName("NOME").setValue("X");
        ds->post();
        ds->first();
        ds->edit();
        ds->fieldByName("NOME").setValue("AA");
        ds->post();
        ds->last();
        ds->deleteRecord();
        ds->edit();  // still editing when cancelled
        ds->fieldByName("NOME").setValue("BB");
        // BB is shown although it is not posted. The call that follows has to give up this open
        // edit as well as the posted insert, edit and delete.
        QCOMPARE(names(*ds), (QStringList{"AA", "X", "BB"}));
        ds->cancelUpdates();
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(names(*ds), (QStringList{"A", "B", "C"}));
        QVERIFY(!ds->updatesPending());
        // Nothing was applied, so the table never saw any of it.
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:A", "2:B", "3:C"}));
    }

    void abortsFromHandlersUndoTheStep() {
        kdv::test::DataSetFixture::fill({"A"});
        auto ds = openSet();
        // The handler runs inside the emission, so the exception passes out through post(). This
        // connection stays for the rest of the case, which is harmless below since nothing is
        // posted again.
        connect(ds.get(), &DataSet::beforePost, this, [] { throw Abort(); });
        ds->edit();
        ds->fieldByName("NOME").setValue("Z");
        QVERIFY_THROWS_EXCEPTION(Abort, ds->post());
        // The step is undone and not the typing: the set is still editing, nothing is pending, and
        // Z is in the field for the user to correct.
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(!ds->updatesPending());
        QCOMPARE(ds->fieldByName("NOME").asString(), "Z");
        ds->cancel();
        connect(ds.get(), &DataSet::newRecord, this, [] { throw Abort(); });
        QVERIFY_THROWS_EXCEPTION(Abort, ds->insert());
        // Aborting in newRecord has to take back the half-made record: one row as before,
        // browsing, and the cursor again on A.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(ds->rowCount(), 1);
        QCOMPARE(ds->fieldByName("NOME").asString(), "A");
    }

    void withoutCachedUpdatesPostWritesAtOnce() {
        kdv::test::DataSetFixture::fill({"A", "B"});
        auto ds = openSet();
        // openSet turns the cache on, so it is turned off here on the open set. The same modify
        // and delete statements then run directly in post() and deleteRecord().
        ds->setCachedUpdates(false);
        ds->edit();
        ds->fieldByName("NOME").setValue("AA");
        ds->post();
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:AA", "2:B"}));
        ds->edit();
        ds->fieldByName("ID").setValue(2);  // refused by the key
        QVERIFY_THROWS_EXCEPTION(EngineError, ds->post());
        // A refused write leaves the set editing, as an abort does, so the values are not lost.
        // cancel() then gives up the colliding key before the record is deleted.
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        ds->deleteRecord();
        QCOMPARE(kdv::test::DataSetFixture::rows(), QStringList{"2:B"});
    }

    void generatedStatementsWriteTheTable() {
        kdv::test::DataSetFixture::fill({"A", "B"});
        DataSet ds(ConnectionFamily::Ado, "AdoDbGeral");
        ds.setProviderMode(true);
        // Table name and key column take the place of the three statements, which are generated
        // from them.
        ds.updateStatements().setTable("TESTE", {"ID"});
        ds.open(kSelect);
        ds.edit();
        // The quote has to arrive in the table as part of the name, so a generated statement must
        // not break on it.
        ds.fieldByName("NOME").setValue("A'A");
        ds.post();
        ds.next();
        ds.deleteRecord();
        ds.append();
        ds.fieldByName("ID").setValue(5);
        ds.fieldByName("NOME").setValue("E");
        ds.post();
        // One edit, one delete and one insert, each counted once.
        QCOMPARE(ds.changeCount(), 3);
        QCOMPARE(ds.applyUpdates(-1), 0);
        // Zero without a call of commitUpdates: in this mode a successful apply also settles the
        // changes.
        QCOMPARE(ds.changeCount(), 0);
        QCOMPARE(kdv::test::DataSetFixture::rows(), (QStringList{"1:A'A", "5:E"}));
        // a row that is gone from the table fails its update
        kdv::test::DataSetFixture::exec("DELETE FROM TESTE WHERE ID = 5");
        // The set still shows record 5, which has just been deleted behind its back. The update
        // then matches no row; that counts as a failure, and the change stays pending.
        ds.last();
        ds.edit();
        ds.fieldByName("NOME").setValue("F");
        ds.post();
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.applyUpdates(-1));
        QCOMPARE(ds.changeCount(), 1);
    }

    // Literals are values: quotes in them never change what the filter means.
    void filtersHoldQuotesInTheirValues_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // filterLiteral makes the quoted text for a value, so the cases below give plain values
        // without quoting them by hand.
        const auto eq = [](const QString& v) { return "NOME = " + filterLiteral(v); };
        QTest::newRow("quote in value") << eq("D'AVILA") << QStringList{"D'AVILA"};
        // The whole text, quotes and OR included, is one value. No name equals it, so the list is
        // empty; read as a condition it would have shown all three rows.
        QTest::newRow("injection attempt") << eq("X' OR 'A'='A") << QStringList{};
        QTest::newRow("like with quote")
            << "NOME LIKE " + filterLiteral("D'%") << QStringList{"D'AVILA"};
        QTest::newRow("case sensitive") << eq("maria") << QStringList{};
        // NOT applies to the whole comparison after it, so NOT ID <> 3 means ID = 3. Together with
        // ID = 2 this leaves MARIA and JOSE, provided their VALOR is over 2.
        QTest::newRow("numbers and or")
            << "VALOR > 2 AND (ID = 2 OR NOT ID <> 3)" << QStringList{"MARIA", "JOSE"};
        QTest::newRow("in list") << "ID IN (1, 3)" << QStringList{"D'AVILA", "JOSE"};
        QTest::newRow("null test") << "DTINCL IS NOT NULL" << QStringList{"JOSE"};
        // The text is day, month, year: it means the 1st of February, as the stored QDate(2024, 2,
        // 1) shows. One second later, in the next case, nothing is found.
        QTest::newRow("date literal") << "DTINCL >= '01/02/2024 10:00:00'" << QStringList{"JOSE"};
        QTest::newRow("date later") << "DTINCL >= '01/02/2024 10:00:01'" << QStringList{};
        QTest::newRow("boolean literal") << "ATIVO = TRUE" << QStringList{"MARIA"};
        // 128 brackets give 128 levels, and each of the 64 "NOT (" counts twice, for the NOT and
        // for its bracket: 128 + 128 = 256, the most allowed. An even number of negations leaves
        // ID = 2 as it was.
        QTest::newRow("256 levels") << QString("(").repeated(128) + QString("NOT (").repeated(64) +
                                           "ID = 2" + QString(")").repeated(192)
                                    << QStringList{"MARIA"};
        // A chain of 30000 ANDs is long but not nested, so it must pass although deeper nesting
        // than 256 is refused. Its evaluation must not go one level deeper for each link either.
        QTest::newRow("long chain")
            << "ID = 2" + QString(" AND ID <> 4").repeated(30000) << QStringList{"MARIA"};
    }
    void filtersHoldQuotesInTheirValues() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        kdv::test::DataSetFixture::fill({"D'AVILA", "MARIA", "JOSE"});
        // Only record 3 gets a DTINCL and only record 2 an ATIVO of 1, which is why the null, date
        // and boolean cases each find a single name.
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET DTINCL = :D WHERE ID = 3",
                                        {{"D", QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET ATIVO = 1 WHERE ID = 2");
        auto ds = openSet();
        ds->setFilter(filter);
        ds->setFiltered(true);
        QCOMPARE(names(*ds), shown);
        // Turning the filter on puts the cursor on the first row shown. Eof is then on only if
        // nothing matches.
        QCOMPARE(ds->bof(), true);
        QCOMPARE(ds->eof(), shown.isEmpty());
        ds->setFiltered(false);
        // The rows were hidden and not dropped: with the filter off all three count again, without
        // a new reading.
        QCOMPARE(ds->recordCount(), 3);
    }

    void filterPredicateAndPostedRows() {
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        auto ds = openSet();
        // The filter as a function in place of a text. It sees each record through a RecordView
        // and gets the values by column name.
        ds->setFilterPredicate([](const RecordView& r) { return r.value("ID").toInt() != 2; });
        ds->setFiltered(true);
        QCOMPARE(names(*ds), (QStringList{"A", "C"}));
        ds->edit();
        // While it is being edited the record may stop matching without disappearing under the
        // user. Only post() tests it again, and then A, now with ID 2, leaves the list.
        ds->fieldByName("ID").setValue(2);  // leaves the filter once posted
        ds->post();
        QCOMPARE(names(*ds), QStringList{"C"});
        // The text is examined when it is set, so a missing quote or an unknown column is reported
        // here and not when rows are filtered later.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds->setFilter("NOME = 'unterminated"));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds->setFilter("NADA = 1"));
    }

    // Nesting is bounded, so no filter text can exhaust the stack.
    void deepFiltersAreRefused_data() {
        QTest::addColumn<QString>("filter");
        // One level more than allowed; the case with 256 levels in the table of filters above is
        // the other side of this limit.
        QTest::newRow("257 brackets")
            << QString("(").repeated(257) + "ID = 1" + QString(")").repeated(257);
        // These brackets are never closed either, but the expected message is the one about depth:
        // reading has to stop at the limit, before the end of the text is reached.
        QTest::newRow("30000 brackets") << QString("(").repeated(30000);
        // A NOT without a bracket is a level too, as reading it nests just the same.
        QTest::newRow("30000 nots") << QString("not ").repeated(30000) + "ID = 1";
    }
    void deepFiltersAreRefused() {
        QFETCH(QString, filter);
        auto ds = openSet();
        // Written out with try and catch because the message is compared as well; the throwing
        // macro checks the type of the exception alone. The table is empty, so the refusal cannot
        // depend on rows being tested.
        try {
            ds->setFilter(filter);
            QFAIL("accepted");
        } catch (const DataSetError& e) {
            QCOMPARE(e.message(),
                     QString("Expressão de filtro com mais de 256 níveis de parênteses ou NOT."));
        }
    }

    void locateFindsByValues_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("recNo");  // 0: not found, cursor unchanged
        QTest::newRow("by key") << QStringList{"ID"} << QVariantList{3} << 0 << 3;
        // The column name is given in small letters and the key as a text; both still have to lead
        // to the integer 2 in ID.
        QTest::newRow("key as text") << QStringList{"id"} << QVariantList{"2"} << 0 << 2;
        QTest::newRow("two fields")
            << QStringList{"ID", "NOME"} << QVariantList{2, "Beto"} << 0 << 2;
        // Without options the comparison respects case, so "beto" does not find Beto and the
        // cursor must not move.
        QTest::newRow("case matters") << QStringList{"NOME"} << QVariantList{"beto"} << 0 << 0;
        QTest::newRow("case ignored") << QStringList{"NOME"} << QVariantList{"beto"}
                                      << int(LocateOption::CaseInsensitive) << 2;
        QTest::newRow("partial") << QStringList{"NOME"} << QVariantList{"Ca"}
                                 << int(LocateOption::PartialKey) << 3;
        // A null value matches a null column. DTINCL is null in all three records, so the first of
        // them is found.
        QTest::newRow("null") << QStringList{"DTINCL"} << QVariantList{QVariant()} << 0 << 1;
    }
    void locateFindsByValues() {
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(int, options);
        QFETCH(int, recNo);
        kdv::test::DataSetFixture::fill({"Ana", "Beto", "Carla"});
        auto ds = openSet();
        // Starts from the last record. A record found at 1 or 2 shows that the search does not run
        // forward from the cursor only, and after a failed search the number must still be 3.
        ds->last();
        QCOMPARE(ds->locate(fields, values, LocateOptions(options)), recNo > 0);
        QCOMPARE(ds->recNo(), recNo > 0 ? recNo : 3);
    }

    // Opens, closes and moves made while nothing listened do not keep receivers connected later
    // (by pointer, by name, or through a spy) from hearing every one that follows.
    void signalsReachReceiversConnectedLater() {
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        auto ds = openSet();
        // These moves run with no receiver connected. If the set remembered from them that nobody
        // listens, the receivers connected below would hear nothing.
        ds->next();
        ds->close();
        ds->open();
        QSignalSpy beforeOpen(ds.get(), &DataSet::beforeOpen);
        QSignalSpy afterOpen(ds.get(), &DataSet::afterOpen);
        // Connected by name and not by pointer, since Qt takes a different way for the two and
        // both have to be noticed.
        QSignalSpy beforeClose(ds.get(), SIGNAL(beforeClose()));
        QSignalSpy afterClose(ds.get(), SIGNAL(afterClose()));
        QSignalSpy beforeScroll(ds.get(), &DataSet::beforeScroll);
        QSignalSpy states(ds.get(), &DataSet::stateChanged);
        int scrolls = 0;
        int changes = 0;
        connect(ds.get(), &DataSet::afterScroll, this, [&] { ++scrolls; });
        connect(ds.get(), &DataSet::dataChanged, this, [&] { ++changes; });
        ds->close();
        ds->open();
        ds->next();
        ds->last();
        QCOMPARE(beforeClose.count(), 1);
        QCOMPARE(afterClose.count(), 1);
        QCOMPARE(beforeOpen.count(), 1);
        QCOMPARE(afterOpen.count(), 1);
        QCOMPARE(states.count(), 2);        // closed, then browsing
        QCOMPARE(beforeScroll.count(), 2);  // next and last
        QCOMPARE(scrolls, 3);               // the open on its first row, next and last
        QCOMPARE(changes, 4);               // the close, the open, next and last
    }

    void disabledControlsHearOnceWhenEnabled() {
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        auto ds = openSet();
        int changes = 0;
        int scrolls = 0;
        connect(ds.get(), &DataSet::dataChanged, this, [&] { ++changes; });
        connect(ds.get(), &DataSet::afterScroll, this, [&] { ++scrolls; });
        ds->disableControls();
        // The calls nest: after two of them the first enableControls() still releases nothing,
        // which is the comparison with 0 below.
        ds->disableControls();
        ds->next();
        ds->next();
        ds->enableControls();
        QCOMPARE(changes, 0);
        ds->enableControls();
        // Two moves were made while disabled, and the controls hear of them once. They are told to
        // show the current record, not each one that was passed.
        QCOMPARE(changes, 1);
        QCOMPARE(scrolls, 2);  // the data set's own events are not withheld
    }

    void errorsComeInTheirFamily_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("raised");
        const int bde = int(ConnectionFamily::Bde);
        const int ado = int(ConnectionFamily::Ado);
        QTest::newRow("bde bad statement") << bde << "SELECT * FROM NADA"
                                           << "EngineError";
        QTest::newRow("ado bad statement") << ado << "SELECT * FROM NADA"
                                           << "ProviderError";
        // The statement itself is valid, but opening needs a result with columns and a DELETE
        // gives none. That is an error of the data set and not of the engine.
        QTest::newRow("bde no rows") << bde << "DELETE FROM TESTE"
                                     << "DataSetError";
        QTest::newRow("ado no statement") << ado << ""
                                          << "DataSetError";
    }
    void errorsComeInTheirFamily() {
        QFETCH(int, family);
        QFETCH(QString, sql);
        QFETCH(QString, raised);
        // The number of the family serves as a condition here: zero chooses "db", anything else
        // "AdoDbGeral". This needs Bde to stay the member with the value 0.
        DataSet ds(ConnectionFamily(family), family ? "AdoDbGeral" : "db");
        QString caught;
        // The first clause that fits takes the exception, so the general DatabaseError stands
        // after the more exact types; placed ahead of a type derived from it, it would hide that
        // type.
        try {
            ds.open(sql);
        } catch (const EngineError&) {
            caught = "EngineError";
        } catch (const DataSetError&) {
            caught = "DataSetError";
        } catch (const kdv::db::DatabaseError&) {
            caught = "DatabaseError";
        } catch (const ProviderError&) {
            caught = "ProviderError";
        }
        QCOMPARE(caught, raised);
        // A failed opening leaves the set closed, and moving in a closed set is refused, not
        // ignored.
        QVERIFY(!ds.isActive());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.next());
    }

    // A new statement text starts without parameters; the same text keeps those given.
    void newStatementStartsWithoutParameters() {
        kdv::test::DataSetFixture::fill({"A", "B"});
        DataSet ds(ConnectionFamily::Bde, "db");
        const QString byId = QStringLiteral("SELECT NOME FROM TESTE WHERE ID = :ID");
        for (int round = 0; round < 2; ++round) {
            ds.setSql(byId);
            // Round 0 asks for ID 2 and reads B, round 1 asks for ID 1 and reads A. The second
            // setSql with the same text must not drop this value, or the opening would fail.
            ds.params().set(QStringLiteral("ID"), 2 - round);
            ds.setSql(byId);
            ds.open();
            QCOMPARE(ds.field(0)->asString(), round == 0 ? "B" : "A");
            // Differs from the first statement only in the case of its mark, and that already
            // makes it a new text: the parameters are empty, and the engine refuses to run it
            // without a value.
            ds.setSql(QStringLiteral("SELECT NOME FROM TESTE WHERE ID = :id"));
            QVERIFY(ds.params().isEmpty());
            QVERIFY_THROWS_EXCEPTION(EngineError, ds.open());
            ds.setSql(QString());
        }
    }

    // A statement of blanks only is no statement: refused before it reaches the engine, to read
    // or to execute; text after blanks runs.
    void blankStatementIsRefused_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("runs");
        QTest::newRow("spaces") << "   " << false;
        // Line breaks and tabs count as blanks too, so looking for spaces alone would let this
        // text through to the engine.
        QTest::newRow("line breaks and tabs") << "\r\n\t \n" << false;
        QTest::newRow("a statement after blanks") << "\n  UPDATE TESTE SET NOME = 'Z'" << true;
    }
    void blankStatementIsRefused() {
        QFETCH(QString, sql);
        QFETCH(bool, runs);
        kdv::test::DataSetFixture::fill({"A", "B"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.setSql(sql);
        if (runs) {
            // The result is the number of rows changed, 2, as the statement has no condition.
            QCOMPARE(ds.execSql(), 2);
            QCOMPARE(kdv::test::DataSetFixture::rows(), QStringList({"1:Z", "2:Z"}));
            return;
        }
        // Both ways of running a statement refuse it with the data set's own error; an EngineError
        // would mean that the text had been sent.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.execSql());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.open());
        QVERIFY(!ds.isActive());
    }

    void fieldsKnowTheirTypes() {
        kdv::test::DataSetFixture::fill({"A"});
        auto ds = openSet();
        QCOMPARE(ds->fieldByName("id").dataType(), FieldType::Integer);
        QCOMPARE(ds->fieldByName("NOME").dataType(), FieldType::Text);
        QCOMPARE(ds->fieldByName("VALOR").dataType(), FieldType::Float);
        QCOMPARE(ds->fieldByName("DTINCL").dataType(), FieldType::DateTime);
        QCOMPARE(ds->fieldByName("ATIVO").dataType(), FieldType::Boolean);
        QVERIFY(!ds->hasField("NADA"));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds->fieldByName("NADA"));
        ds->edit();
        // Texts are read in the Brazilian form, with a decimal comma and the day first, and the
        // number is given back in the same form.
        ds->fieldByName("VALOR").setValue("2,5");
        ds->fieldByName("DTINCL").setValue("31/12/2023 08:30:00");
        QCOMPARE(ds->fieldByName("VALOR").asString(), "2,5");
        QCOMPARE(ds->fieldByName("DTINCL").asDateTime(),
                 QDateTime(QDate(2023, 12, 31), QTime(8, 30)));
        // Refused when the value is set, so a text that is not a number never gets into the
        // record.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds->fieldByName("ID").setValue("x1"));
        ds->fieldByName("NOME").clear();
        QVERIFY(ds->fieldByName("NOME").isNull());
    }

    // A name is found without regard to case; of two columns of one name the first answers;
    // the fields are those of the statement last read.
    void fieldsAreFoundByName() {
        kdv::test::DataSetFixture::fill({"A"});
        DataSet ds(ConnectionFamily::Bde, "db");
        // Two columns carry the same name in different case, at 0 and 2. Asking for "Nome", the
        // exact spelling of the later one, must still give 0.
        ds.open("SELECT NOME AS nome, ID, ID AS Nome FROM TESTE");
        QCOMPARE(ds.findField("nome")->index(), 0);
        QCOMPARE(ds.findField("Nome")->index(), 0);
        QCOMPARE(ds.findField("iD")->index(), 1);
        QVERIFY(!ds.findField("VALOR"));
        ds.close();
        // A closed set answers for no name, even one it knew a moment ago.
        QVERIFY(!ds.findField("ID"));
        ds.open("SELECT VALOR, ID FROM TESTE");
        QCOMPARE(ds.findField("id")->index(), 1);
        QVERIFY(!ds.findField("NOME"));
        QCOMPARE(ds.findField("Valor")->fieldName(), "VALOR");
        // Two sets open at once answer one spelling each with its own field; a name absent
        // before a new reading is found after it.
        DataSet outro(ConnectionFamily::Bde, "db");
        // ID is column 0 here and column 1 in ds. The two sets are asked for the same text in
        // turn, so an answer remembered outside its own set would give the wrong number or the
        // other set's field.
        outro.open("SELECT ID, VALOR FROM TESTE");
        QCOMPARE(outro.findField("id")->index(), 0);
        QCOMPARE(&outro.findField("id")->dataSet(), &outro);
        QCOMPARE(ds.findField("id")->index(), 1);
        QCOMPARE(&ds.findField("id")->dataSet(), &ds);
        ds.close();
        ds.open("SELECT ID, NOME FROM TESTE");
        // NOME was absent in the reading before, and that answer was given as well. A remembered
        // "not found" has to go with the old reading, as a remembered field does.
        QCOMPARE(ds.findField("NOME")->index(), 1);
        QCOMPARE(ds.fieldByName("nome").asString(), "A");
    }

    // A name is asked for again and again by the same text: the same address holding another
    // name by now (a buffer written over, a string changed in place) answers that other name.
    void sameTextRewrittenFindsTheNewName_data() {
        // The two names of a case must be equally long, since the second is copied over the first
        // in the same bytes: VALOR and ATIVO, NOME and NADA, DTINCL and DTINCX.
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("secondIndex");  // -1: no such field
        QTest::newRow("Latin-1 buffer") << true << "VALOR"
                                        << "ATIVO" << 2 << 4;
        QTest::newRow("Latin-1 buffer, other case") << true << "valor"
                                                    << "Ativo" << 2 << 4;
        QTest::newRow("Latin-1 buffer, absent after") << true << "NOME"
                                                      << "NADA" << 1 << -1;
        QTest::newRow("Latin-1 buffer, absent before") << true << "NADA"
                                                       << "NOME" << -1 << 1;
        QTest::newRow("string changed in place") << false << "VALOR"
                                                 << "ATIVO" << 2 << 4;
        QTest::newRow("string, absent after") << false << "DTINCL"
                                              << "DTINCX" << 3 << -1;
    }
    void sameTextRewrittenFindsTheNewName() {
        QFETCH(bool, latin1);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, firstIndex);
        QFETCH(int, secondIndex);
        kdv::test::DataSetFixture::fill({"A"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open(kSelect);
        const auto index = [](const Field* f) { return f ? f->index() : -1; };
        QByteArray buffer = first.toLatin1();
        QString text = first;
        const auto find = [&] {
            // The view points into the buffer itself without copying, so the set is given the same
            // address both times. The other branch passes one and the same QString object.
            return latin1 ? ds.findField(QLatin1StringView(buffer.constData(), buffer.size()))
                          : ds.findField(text);
        };
        // Asked twice, as the first answer may come from a search and the second from what the set
        // remembered of it.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(index(find()), firstIndex);
        const char* at = buffer.constData();
        std::memcpy(buffer.data(), second.toLatin1().constData(), size_t(buffer.size()));
        // Makes sure that the premise holds. If data() had given the buffer new memory, the
        // address would differ and the case would no longer test anything.
        QCOMPARE(buffer.constData(), at);  // the same address, another name
        for (int i = 0; i < second.size(); ++i)
            text[i] = second[i];
        QCOMPARE(text, second);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(index(find()), secondIndex);
        if (latin1) {
            // fieldByName must follow the new text as findField does, but it throws where the
            // other one answers null.
            if (secondIndex >= 0)
                QCOMPARE(ds.fieldByName(QLatin1StringView(buffer)).index(), secondIndex);
            else
                QVERIFY_THROWS_EXCEPTION(DataSetError, ds.fieldByName(QLatin1StringView(buffer)));
        }
    }

    // The same literals asked of one set across readings of other columns, and more names than
    // a set keeps at hand, each asked twice in turn: every answer is the field of the reading.
    void namesAskedAgainFollowTheReading() {
        kdv::test::DataSetFixture::fill({"A", "B"});
        DataSet ds(ConnectionFamily::Bde, "db");
        // The second statement reverses the columns, the third swaps the names of two, and the
        // last returns to the first. An answer kept from any earlier reading would be wrong at one
        // of these steps.
        const QStringList statements = {
            kSelect, "SELECT ATIVO, DTINCL, VALOR, NOME, ID FROM TESTE ORDER BY ID",
            "SELECT NOME AS ID, ID AS NOME FROM TESTE ORDER BY ID", kSelect};
        const QStringList asked = {"ID", "nome", "Valor", "dtincl", "ATIVO"};
        for (const QString& sql : statements) {
            ds.close();
            ds.open(sql);
            for (int round = 0; round < 2; ++round)
                for (const QString& name : asked) {
                    // The expected number comes from a plain walk over the fields, taking the
                    // first name that matches without regard to case, and so does not depend on
                    // the lookup being tested.
                    int expected = -1;
                    for (int i = 0; i < ds.fieldCount(); ++i)
                        if (ds.field(i)->fieldName().compare(name, Qt::CaseInsensitive) == 0) {
                            expected = i;
                            break;
                        }
                    const QByteArray latin1 = name.toLatin1();
                    const Field* byString = ds.findField(name);
                    const Field* byLatin1 = ds.findField(QLatin1StringView(latin1));
                    QCOMPARE(byString ? byString->index() : -1, expected);
                    QCOMPARE(byLatin1 ? byLatin1->index() : -1, expected);
                }
            // A literal keeps its address across all the readings. Under the third statement the
            // column called ID holds the name, so the answer is A there and 1 elsewhere.
            QCOMPARE(ds.findField(QLatin1StringView("ID"))->asString(),
                     sql.contains("NOME AS ID") ? "A" : "1");
        }
        ds.close();
        QVERIFY(!ds.findField(QLatin1StringView("ID")));
        QVERIFY(!ds.findField(asked[0]));
        // More names than places: two sweeps over forty spellings of the five columns.
        ds.open(kSelect);
        QList<QByteArray> many;
        // i % 5 picks the column, and i / 5, from 0 to 7, says which letters become small: bit 0
        // the 1st and 4th, bit 1 the 2nd and 5th, bit 2 the 3rd. For i = 5 that turns ID into iD.
        for (int i = 0; i < 40; ++i) {
            QByteArray n = asked[i % 5].toLatin1();
            for (int c = 0; c < n.size(); ++c)
                if ((i / 5) & (1 << c % 3))
                    n[c] = char(QChar::fromLatin1(n[c]).toLower().toLatin1());
            // At 6, 13, 20 and so on an X in front makes a name that no column has, so absent
            // names compete for the places as well.
            many << (i % 7 == 6 ? QByteArray("X") + n : n);
        }
        for (int sweep = 0; sweep < 2; ++sweep)
            for (int i = 0; i < many.size(); ++i) {
                const Field* f = ds.findField(QLatin1StringView(many[i]));
                // The number i % 5 can be expected directly because the names in asked stand in
                // the column order of kSelect.
                QCOMPARE(f ? f->index() : -1, i % 7 == 6 ? -1 : i % 5);
            }
    }

    // Many more names than a set keeps at hand, each buffer later written over in place with
    // the other name of its length, then the set read with the columns in another order: each
    // answer is the field the buffer names now, in the reading of the moment.
    void manyNamesRewrittenInPlaceFollowTheText() {
        kdv::test::DataSetFixture::fill({"A"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open(kSelect);
        QList<QByteArray> names;
        // Even numbers give VALOR, odd ones ATIVO, and the five bits of i / 2 choose the small
        // letters, which makes 32 different spellings of each. For i = 6 the mask is 3 and the
        // name is vaLOR.
        for (int i = 0; i < 64; ++i) {
            QByteArray n = i % 2 ? "ATIVO" : "VALOR";
            for (int c = 0; c < n.size(); ++c)
                if ((i / 2) & (1 << c))
                    n[c] = char(QChar::fromLatin1(n[c]).toLower().toLatin1());
            names << n;
        }
        // Takes the numbers expected for the two columns and judges each buffer by the text it
        // holds at that moment. QFAIL returns from this lambda only, so a failed sweep is recorded
        // and the steps after it still run.
        const auto sweep = [&](int valor, int ativo, const char* when) {
            for (int round = 0; round < 2; ++round)
                for (const QByteArray& n : names) {
                    const Field* f = ds.findField(QLatin1StringView(n));
                    const int expected =
                        n.compare("VALOR", Qt::CaseInsensitive) == 0 ? valor : ativo;
                    if ((f ? f->index() : -1) != expected)
                        QFAIL(qPrintable(QStringLiteral("%1: %2 found as %3, expected %4")
                                             .arg(when, QString::fromLatin1(n))
                                             .arg(f ? f->index() : -1)
                                             .arg(expected)));
                }
        };
        sweep(2, 4, "first reading");
        // Each buffer gets the other name, which has the same length of 5, so every answer of the
        // first sweep is now wrong for its address.
        for (QByteArray& n : names) {
            const char* at = n.constData();
            const QByteArray other =
                n.compare("VALOR", Qt::CaseInsensitive) == 0 ? "ativo" : "VALOR";
            std::memcpy(n.data(), other.constData(), size_t(n.size()));
            QCOMPARE(n.constData(), at);
        }
        sweep(2, 4, "written over");
        ds.close();
        ds.open("SELECT ATIVO, ID, VALOR FROM TESTE ORDER BY ID");
        // VALOR happens to stay at 2 while ATIVO goes from 4 to 0. The buffers are unchanged since
        // the last sweep; only the reading is new.
        sweep(2, 0, "other columns");
        ds.close();
        ds.open("SELECT ID, NOME FROM TESTE ORDER BY ID");
        sweep(-1, -1, "without them");
    }

    // A reopen that reads the same columns keeps its Field objects (bound controls hold them);
    // any other reading makes them anew, as spelt, typed and placed by the new statement.
    void reopenKeepsTheFieldsOfTheSameColumns_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QStringList>("fields");  // name:type as read, in order (1 integer,
                                                  // 2 float, 3 text)
        QTest::addColumn<QString>("nome");        // the value of the field found as "nome"
        const QString where = QStringLiteral(" FROM TESTE WHERE ID = 2");
        QTest::newRow("same columns")
            << "SELECT ID, NOME" + where << true << QStringList{"ID:1", "NOME:3"} << "B";
        QTest::newRow("the same statement") << "SELECT ID, NOME FROM TESTE WHERE ID = 1" << true
                                            << QStringList{"ID:1", "NOME:3"} << "A";
        QTest::newRow("other order")
            << "SELECT NOME, ID" + where << false << QStringList{"NOME:3", "ID:1"} << "B";
        QTest::newRow("other name") << "SELECT ID AS CODIGO, NOME" + where << false
                                    << QStringList{"CODIGO:1", "NOME:3"} << "B";
        // Id instead of ID is enough for new objects: names are found without regard to case, but
        // the field has to report its name as the new statement spells it.
        QTest::newRow("other spelling")
            << "SELECT ID AS Id, NOME" + where << false << QStringList{"Id:1", "NOME:3"} << "B";
        // VALOR appears under the name NOME, so the names agree with the first reading and the
        // type does not. The old object would still call itself a text field.
        QTest::newRow("other type")
            << "SELECT ID, VALOR AS NOME" + where << false << QStringList{"ID:1", "NOME:2"} << "3";
        QTest::newRow("one more") << "SELECT ID, NOME, VALOR" + where << false
                                  << QStringList{"ID:1", "NOME:3", "VALOR:2"} << "B";
        QTest::newRow("one less") << "SELECT NOME" + where << false << QStringList{"NOME:3"} << "B";
    }
    void reopenKeepsTheFieldsOfTheSameColumns() {
        QFETCH(QString, sql);
        QFETCH(bool, kept);
        QFETCH(QStringList, fields);
        QFETCH(QString, nome);
        kdv::test::DataSetFixture::fill({"A", "B"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open("SELECT ID, NOME FROM TESTE WHERE ID = 1");
        // Only the address is kept for comparison. It is not followed after the reopening, because
        // the object may have been replaced by then.
        const Field* id = ds.findField("ID");
        // Two counters with different meanings: this one moves when Field objects are made anew,
        // while fieldsVersion moves with each reading, even when the objects are kept.
        const quint64 objects = ds.fieldObjectsVersion();
        const quint64 reading = ds.fieldsVersion();
        ds.close();
        // Closing hides the fields although their objects may be kept for the next opening, so the
        // set must answer as if it had none.
        QVERIFY(!ds.findField("nome"));
        QCOMPARE(ds.fieldCount(), 0);
        ds.open(sql);
        QCOMPARE(ds.fieldObjectsVersion() == objects, kept);
        QCOMPARE(ds.field(0) == id, kept);
        QVERIFY(ds.fieldsVersion() != reading);
        QStringList read;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            QCOMPARE(ds.field(i)->index(), i);
            read << ds.field(i)->fieldName() + ':' + QString::number(int(ds.field(i)->dataType()));
        }
        QCOMPARE(read, fields);
        QStringList names;
        for (const QString& f : fields)
            names << f.section(':', 0, 0);
        QCOMPARE(ds.fieldNames(), names);
        QVERIFY(ds.findField("nome"));
        QCOMPARE(ds.findField("nome")->asString(), nome);
        QCOMPARE(ds.findField("ID") != nullptr, names.contains("ID", Qt::CaseInsensitive));
        if (!kept)
            return;
        // Edits and cached updates go on through the kept fields.
        ds.setCachedUpdates(true);
        // The key is fixed in the statement, so both cases that get here end alike: the one that
        // shows record 1 also writes its new name to record 2.
        ds.updateStatements().setModifySql("UPDATE TESTE SET NOME = :NOME WHERE ID = 2");
        ds.edit();
        ds.fieldByName("NOME").setValue("Bia");
        ds.post();
        ds.applyUpdates();
        QCOMPARE(kdv::test::DataSetFixture::rows(), QStringList({"1:A", "2:Bia"}));
    }

    // A list read again in one step (close, then open) reads over the rows it closed: every
    // value, type, old value and status must be the database's, as a set opened afresh reads.
    void reopenInOneStepReadsTheDatabase_data() {
        QTest::addColumn<QString>("change");  // applied to the table between close and open
        QTest::addColumn<QString>("sql");     // the statement opened again
        QTest::addColumn<bool>("pending");    // a row edited and one deleted, not applied
        // A CASE without ELSE gives null, so DTINCL becomes null in records 1 and 2, and in 3 it
        // gets a new moment. Record 1 loses its name and record 2 its VALOR, so nulls appear in
        // several columns.
        QTest::newRow("values changed, one to null, one from null")
            << "UPDATE TESTE SET NOME = CASE ID WHEN 1 THEN NULL ELSE 'Z' + NOME END, "
               "VALOR = CASE ID WHEN 2 THEN NULL ELSE VALOR * 2 END, "
               "DTINCL = CASE ID WHEN 3 THEN '2024-05-06 07:08:09' END"
            << kSelect << false;
        QTest::newRow("fewer rows") << "DELETE FROM TESTE WHERE ID IN (1, 3)" << kSelect << false;
        // Rows 4 and 5 have no counterpart among the three rows closed before, and 5 has nulls
        // from the start.
        QTest::newRow("more rows") << "INSERT INTO TESTE (ID, NOME, VALOR, ATIVO) VALUES "
                                      "(4, 'D', 6, 1), (5, NULL, NULL, 0)"
                                   << kSelect << false;
        QTest::newRow("no rows") << "DELETE FROM TESTE" << kSelect << false;
        // Changes the order, the names and the types at once: NOME is now a boolean, and the rows
        // run backwards. Nothing of a closed row may be used again here.
        QTest::newRow("other columns, other types")
            << "UPDATE TESTE SET ATIVO = 1 WHERE ID = 2"
            << "SELECT VALOR, ID, ATIVO AS NOME, NOME AS X FROM TESTE ORDER BY ID DESC" << false;
        // The edit and the delete are still in the cache at the close. The reopened set must show
        // the database instead: A2 and not EDITADO, and the deleted row back again.
        QTest::newRow("changes left pending at the close")
            << "UPDATE TESTE SET NOME = NOME + '2'" << kSelect << true;
        // a procedure's select goes straight to the set's rows
        QTest::newRow("a procedure's rows")
            << "UPDATE TESTE SET NOME = NULL WHERE ID = 2; DELETE FROM TESTE WHERE ID = 3"
            << "EXEC KDV_TESTE_LISTA" << false;
    }
    void reopenInOneStepReadsTheDatabase() {
        QFETCH(QString, change);
        QFETCH(QString, sql);
        QFETCH(bool, pending);
        kdv::db::ProcedureRegistry::instance().add(
            "KDV_TESTE_LISTA", [](kdv::db::ProcedureContext& ctx, QList<kdv::db::ProcParam>&) {
                // a read of its own before the answer does not go to the caller's rows
                if (ctx.execute("SELECT COUNT(*) FROM TESTE").resultSets.isEmpty())
                    return kdv::db::ProcResult{};
                return kdv::db::selectResult(ctx, kSelect, {});
            });
        kdv::test::DataSetFixture::fill({"A", "B", "C"});
        // Gives each record a DTINCL and an ATIVO first, so that a null coming later is a change
        // and cannot be mistaken for what was there.
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET ATIVO = 0, DTINCL = '2020-01-02'");
        // Writes name, type, value, null mark, old value and update status for each field, so a
        // null differs from an empty text and a left-over old value or status shows up. It walks
        // the set and leaves the cursor at the end.
        const auto dump = [](DataSet& ds) {
            QStringList out;
            for (ds.first(); !ds.eof(); ds.next()) {
                QStringList row;
                for (int c = 0; c < ds.fieldCount(); ++c) {
                    const Field* f = ds.field(c);
                    row << f->fieldName() + '=' + f->value().typeName() + ':' +
                               f->value().toString() + (f->isNull() ? "(null)" : "") + '/' +
                               f->oldValue().toString();
                }
                row << QString::number(int(ds.updateStatus()));
                out << row.join(' ');
            }
            return out;
        };
        auto ds = openSet();
        const QStringList before = dump(*ds);
        if (pending) {
            ds->first();
            ds->edit();
            ds->fieldByName("NOME").setValue("EDITADO");
            ds->post();
            ds->last();
            ds->deleteRecord();
            // Confirms that one row is edited and one deleted before the close; otherwise the case
            // would be the same as the ones without pending changes.
            QCOMPARE(ds->rowCount(), 2);
        }
        ds->close();
        kdv::test::DataSetFixture::exec(change.toUtf8().constData());
        ds->open(sql);
        // a procedure's rows are those of its select read on its own
        DataSet fresh(ConnectionFamily::Bde, "db");
        // A set that was never open before has no rows to read over, so what it shows serves as
        // the measure. For the procedure it runs the select that the procedure itself runs.
        fresh.open(sql.startsWith("EXEC") ? kSelect : sql);
        const QStringList expected = dump(fresh);
        QCOMPARE(dump(*ds), expected);
        // Guards the case itself: a change that altered nothing would let old rows pass for new
        // ones.
        QVERIFY(expected != before);
        QCOMPARE(ds->rowCount(), fresh.rowCount());
        QCoreApplication::processEvents();  // the rows kept from the close are dropped
        QCOMPARE(dump(*ds), expected);
        if (sql != kSelect || ds->isEmpty())
            return;
        // Edits after the reopen bind the old values read now.
        ds->last();
        // The ID is taken from the last row as read now. The update finds its row by the old key,
        // so the new name arrives only if that key belongs to this reading.
        const QString id = ds->fieldByName("ID").asString();
        ds->edit();
        ds->fieldByName("NOME").setValue("NOVO");
        ds->post();
        ds->applyUpdates();
        QVERIFY(kdv::test::DataSetFixture::rows().contains(id + ":NOVO"));
    }

    void storedProcedureTakesNamedParameters() {
        kdv::db::ProcedureRegistry::instance().add("KDV_TESTE_SOMA", [](kdv::db::ProcedureContext&
                                                                            ctx,
                                                                        QList<kdv::db::ProcParam>&
                                                                            p) {
            // The parameters are fetched by name, so the order in which the caller gives them does
            // not matter: 2 + 3 = 5.
            const int sum = kdv::db::procParam(p, "A").toInt() + kdv::db::procParam(p, "B").toInt();
            kdv::db::setProcOut(p, "TOTAL", sum);
            kdv::db::ProcResult r;
            // The procedure answers in three ways at once: a return value, the output parameter
            // TOTAL and one row of SOMA. The checks below read each of them.
            r.returnValue = 0;
            r.resultSets.append(ctx.execute("SELECT :S AS SOMA", {{"S", sum}}).resultSets.value(0));
            return r;
        });
        StoredProcedure sp(ConnectionFamily::Bde, "db");
        sp.setProcedureName("KDV_TESTE_SOMA");
        // One name is given with the @ and the other without; the procedure has to see them as A
        // and B alike.
        sp.setParam("@A", 2);
        sp.setParam("B", 3);
        // Declared as an output without a value. It is read back below as "total", so names are
        // matched without regard to case.
        sp.setParam("TOTAL", {}, kdv::db::ProcParam::Out);
        sp.execProc();
        QCOMPARE(sp.paramValue("total").toInt(), 5);
        QCOMPARE(sp.returnValue().toInt(), 0);
        // Opening runs the same procedure for its rows, after execProc() ran it for its
        // parameters. The parameters set above still hold.
        sp.open();
        QCOMPARE(sp.fieldByName("SOMA").asInteger(), 5);
        QVERIFY_THROWS_EXCEPTION(DataSetError, sp.paramByName("C"));
        StoredProcedure missing(ConnectionFamily::Ado, "AdoDbGeral");
        missing.setProcedureName("KDV_NAO_EXISTE");
        // An unknown procedure is reported on running and not when its name is set, in the error
        // type of the connection's family.
        QVERIFY_THROWS_EXCEPTION(ProviderError, missing.execProc());
    }

    // Dates and moments as the controls and grids show them: day, month and a four-digit year,
    // and the time to the second unless it is midnight.
    void datesShownAsText_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const QTime midnight(0, 0);
        QTest::newRow("date") << QVariant(QDate(2026, 12, 16)) << "16/12/2026";
        QTest::newRow("one-digit day and month") << QVariant(QDate(2026, 1, 5)) << "05/01/2026";
        // The year is filled up to four digits, 0001, as a shorter one could be read as a year of
        // another century.
        QTest::newRow("first year") << QVariant(QDate(1, 1, 1)) << "01/01/0001";
        QTest::newRow("three-digit year") << QVariant(QDate(999, 3, 4)) << "04/03/0999";
        QTest::newRow("last four-digit year") << QVariant(QDate(9999, 12, 31)) << "31/12/9999";
        // From the year 10000 on all digits are shown; four is the least and not a fixed width.
        QTest::newRow("five-digit year") << QVariant(QDate(10000, 1, 2)) << "02/01/10000";
        QTest::newRow("invalid date") << QVariant(QDate()) << "";
        QTest::newRow("moment at midnight")
            << QVariant(QDateTime(QDate(2026, 1, 5), midnight)) << "05/01/2026";
        QTest::newRow("moment") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)))
                                << "05/01/2026 07:08:09";
        QTest::newRow("last second of a year")
            << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))) << "31/12/1999 23:59:59";
        // The time is left out only at exact midnight. Half a second later it is shown, and as
        // fractions are cut off it reads 00:00:00.
        QTest::newRow("half a second after midnight")
            << QVariant(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0, 500))) << "01/03/2026 00:00:00";
        QTest::newRow("moment of a five-digit year")
            << QVariant(QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5))) << "02/01/10000 03:04:05";
        QTest::newRow("invalid moment") << QVariant(QDateTime()) << "";
    }
    void datesShownAsText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(displayText(value), text);
    }

    // Texts as they are, whole numbers in plain digits.
    void textsAndWholeNumbersShownAsText_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QVariant(QStringLiteral(" São Paulo ")) << " São Paulo ";
        // Built from an empty literal, which gives a text that is empty but not null. The next
        // case is a null of the text type, and both are shown as nothing.
        QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << "";
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "";
        QTest::newRow("zero") << QVariant(0) << "0";
        QTest::newRow("negative") << QVariant(-5) << "-5";
        QTest::newRow("largest int") << QVariant(2147483647) << "2147483647";
        // The number is written as a long long and then converted, because 2147483648 without its
        // sign does not fit an int.
        QTest::newRow("smallest int") << QVariant(int(-2147483648LL)) << "-2147483648";
        QTest::newRow("past an int") << QVariant(qlonglong(2147483648LL)) << "2147483648";
        // This value has no positive counterpart in its type, so a conversion that first drops the
        // sign by negating would overflow here.
        QTest::newRow("smallest long")
            << QVariant(std::numeric_limits<qlonglong>::min()) << "-9223372036854775808";
        // A null number is shown as nothing. Converted to an int it would read 0, and an empty
        // field would look like a real zero.
        QTest::newRow("null number") << QVariant(QMetaType::fromType<int>()) << "";
    }
    void textsAndWholeNumbersShownAsText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(displayText(value), text);
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display. It
// still has the event processing that the reopening test calls.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
