#pragma once
// A data set in the classic desktop sense: one class for the BDE query, the ADO query, the
// InfoPower query and the client data set. It reads a statement's rows into memory, keeps a
// cursor with Bof/Eof, edits records through the states Browse/Edit/Insert, holds posted changes
// as cached updates until they are applied with update statements, and raises its events in the
// classic order.

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateStatements.h"
#include "platform/db/Connection.h"

namespace kdv::data {

class FilterExpression;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
// The update-error hook's answer: Fail lets the error reach the caller, Abort ends the apply
// silently, Skip leaves that change pending and goes on with the next.
enum class UpdateAction { Fail, Abort, Skip };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class DataSet;

// A data-aware control's tie to a data set, told of every data change directly, before the
// receivers of dataChanged: a move refreshes every bound control, and a call each costs less
// than a connection each.
class DataLink {
public:
    virtual void dataSetChanged(Field* field) = 0;

protected:
    ~DataLink() = default;
};

// Read access to one record, for filter predicates.
class RecordView {
public:
    RecordView(const DataSet& dataSet, const QVariantList& values)
        : dataSet_(dataSet), values_(values) {}
    QVariant value(const QString& fieldName) const;  // a data-set error for an unknown field

private:
    const DataSet& dataSet_;
    const QVariantList& values_;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    DataSet(ConnectionFamily family, const QString& connectionName, QObject* parent = nullptr);
    ~DataSet() override;

    // --- source
    ConnectionFamily family() const { return family_; }
    const QString& connectionName() const { return connectionName_; }
    void setConnectionName(const QString& name) { connectionName_ = name; }
    db::Connection& connection() const;
    const QString& sql() const { return sql_; }
    void setSql(const QString& sql);  // closes the data set when the text changes
    db::Params& params() { return params_; }
    void setParams(const db::Params& params) { params_ = params; }

    // --- open and close
    void open();
    void open(const QString& sql);
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    // Runs the statement without a cursor; answers the rows affected.
    qint64 execSql();

    // --- fields
    int fieldCount() const { return int(fields_.size()); }
    Field* field(int index) const { return fields_.at(size_t(index)).get(); }
    Field* findField(const QString& name) const;  // without regard to case; nullptr when absent
    Field* findField(QLatin1StringView name) const;
    Field& fieldByName(const QString& name) const;  // a data-set error when absent
    Field& fieldByName(QLatin1StringView name) const;
    bool hasField(const QString& name) const { return findField(name) != nullptr; }
    QStringList fieldNames() const;
    // Changes (to a value no data set had before) whenever the fields are made again or dropped,
    // at an open and a close: a Field* found while it holds stays valid.
    quint64 fieldsVersion() const { return fieldsVersion_; }
    // Changes only when the Field objects are made anew: a reopen whose columns have the same
    // names, types and order keeps them, so a Field* found under this version stays valid (and
    // names the same column) across a close and such a reopen, while the set is active.
    quint64 fieldObjectsVersion() const { return fieldObjectsVersion_; }

    // --- cursor
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;  // records shown, without one being inserted
    int rowCount() const { return int(visible_.size()); }  // rows shown, with one being inserted
    int recNo() const { return current_ + 1; }             // 1-based; 0 when there is no record
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int recNo);
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    QVariant valueAt(int row, int column) const;  // a shown row (0-based), without moving

    // --- states
    DataSetState state() const { return state_; }
    bool modified() const { return modified_; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();
    UpdateStatus updateStatus() const;  // of the current record

    // --- cached updates
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    // Provider mode (the client data set): changes collect in a change log that is merged as
    // soon as it is applied; implies cached updates.
    bool providerMode() const { return providerMode_; }
    void setProviderMode(bool on);
    UpdateStatements& updateStatements() { return updates_; }
    const UpdateStatements& updateStatements() const { return updates_; }
    bool updatesPending() const { return !log_.empty(); }
    int changeCount() const { return int(log_.size()); }
    // Applies the pending changes in the order they were made. A failing change goes to
    // onUpdateError; without a hook, or when it answers Fail, the error reaches the caller in
    // the family of the connection; Abort raises Abort. The failed change and those after it
    // stay pending. maxErrors (-1: no limit) bounds the skipped failures; answers their number.
    int applyUpdates(int maxErrors = -1);
    // The classic two-step apply: as applyUpdates, but every change stays pending with its old
    // values until commitUpdates, so that after the transaction it ran in was rolled back the same
    // changes can be applied again. commitUpdates settles them once that transaction committed.
    int applyUpdatesKept(int maxErrors = -1);
    void commitUpdates();  // the pending log is cleared, its values become the old values
    void cancelUpdates();  // inserted rows go, deleted rows come back, edits are undone

    std::function<UpdateAction(DataSet&, UpdateKind, const std::exception&)> onUpdateError;

    // --- filter
    // An expression ("CDCLI = 10 AND NOME LIKE 'JO%'"): literals are only ever values; build
    // them with filterLiteral(). Parse errors raise a data-set error.
    void setFilter(const QString& expression);
    const QString& filter() const { return filterText_; }
    void setFilterPredicate(std::function<bool(const RecordView&)> predicate);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    void setFilterCaseInsensitive(bool on);

    // --- data-aware controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }
    // The ties are told in the order they were added; one added during a notice is told from the
    // next one on, one removed during a notice is not told any more.
    void addLink(DataLink* link);
    void removeLink(DataLink* link);

signals:
    void beforeOpen();
    void afterOpen();
    void beforeClose();
    void afterClose();
    void beforeScroll();
    void afterScroll();
    void beforeInsert();
    void newRecord();
    void afterInsert();
    void beforeEdit();
    void afterEdit();
    void beforePost();
    void afterPost();
    void beforeCancel();
    void afterCancel();
    void beforeDelete();
    void afterDelete();
    // The data source's notifications (withheld while the controls are disabled): the state
    // changed; a field changed (field set) or the record or the whole set did (nullptr).
    void stateChanged();
    void dataChanged(kdv::data::Field* field);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    struct Row;
    friend class Field;
    friend class RecordView;

    virtual db::ResultSet fetch();  // the rows open() reads

    void requireActive() const;
    void requireRecord() const;
    void setState(DataSetState state);
    void notifyData(Field* field);
    void tellData(Field* field);
    void notifyState();
    // Emits the signal when anything was ever connected to it.
    template <auto Signal, class... Args>
    void send(Args... args);
    const QVariantList& currentValues() const;
    QVariant originalValue(int column) const;
    Row* currentRow() const;
    void insertRecord(bool atEnd);
    void settleCursor();
    bool passesFilter(const QVariantList& values) const;
    void rebuildVisible(Row* keep);
    void keepSpareRows();  // the closed rows, kept until the event loop next runs
    void scrollTo(int index);
    void logChange(Row* row, UpdateStatus change);
    void runUpdate(UpdateKind kind, const QVariantList& values, const QVariantList& oldValues);
    void acceptRow(Row* row);
    int apply(int maxErrors, bool accept);
    void dropRow(Row* row);
    void refilter();
    void setFieldValue(int index, const QVariant& value);
    template <class Name>
    Field* recentField(const Name& name) const;
    int lookUpField(const QString& name) const;

    ConnectionFamily family_;
    QString connectionName_;
    QString sql_;
    db::Params params_;

    std::vector<std::unique_ptr<Field>> fields_;
    QStringList names_;
    quint64 fieldsVersion_ = 0;
    // The fields of the last reading, kept while closed for a reopen with the same columns.
    std::vector<std::unique_ptr<Field>> closedFields_;
    QStringList closedNames_;
    QList<db::Column> columns_;  // the columns the fields were made for
    // The names looked up lately on this set, one place per address of the text asked for (a
    // window asks for the same fields by the same literals on every read); a hit is compared in
    // full, so an address that holds another text by now is no hit.
    struct RecentName {
        const void* text = nullptr;
        QString spelling;
        quint64 fieldsVersion = 0;
        int index = -1;
    };
    mutable std::array<RecentName, 16> recentNames_;
    quint64 fieldObjectsVersion_ = 0;
    std::vector<std::unique_ptr<Row>> rows_;  // every row read or added, deleted ones too
    // The rows of the last close, until the event loop next runs: a close and open in one step
    // (a list read again) reads into them in place instead of freeing and making them again.
    std::vector<std::unique_ptr<Row>> spareRows_;
    bool spareDropPosted_ = false;
    std::vector<Row*> visible_;  // rows shown: not deleted and passing the filter
    std::vector<Row*> log_;      // pending changes, in the order of their first post
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    DataSetState state_ = DataSetState::Inactive;
    QVariantList buffer_;  // the record being edited or inserted
    bool modified_ = false;
    int insertedAt_ = -1;  // shown position of the record being inserted

    bool cachedUpdates_ = false;
    bool providerMode_ = false;
    UpdateStatements updates_;

    QString filterText_;
    std::unique_ptr<FilterExpression> filterExpr_;
    std::function<bool(const RecordView&)> filterPredicate_;
    bool filtered_ = false;
    bool filterCaseInsensitive_ = false;

    // The signals anything was ever connected to, a bit each in the order they are declared:
    // an open, a close or a move sends a handful, most of them heard by no one.
    quint32 heard_ = 0;
    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
    std::vector<DataLink*> links_;  // a removed one is null until the notices end
    int telling_ = 0;
    bool linksRemoved_ = false;
};

// A literal for a filter expression: text quoted with its quotes doubled, dates quoted as
// "dd/MM/yyyy hh:mm:ss", numbers as they are, a null as NULL.
QString filterLiteral(const QVariant& value);

}  // namespace kdv::data

Q_DECLARE_OPERATORS_FOR_FLAGS(kdv::data::LocateOptions)
