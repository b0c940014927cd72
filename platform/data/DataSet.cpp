/*
 * Keeps the rows of a query in memory with a cursor, an edit buffer, a filter and a way to write
 * changes back. rows_ owns the rows, visible_ points to those that pass the filter, in the same
 * order, and log_ points to those with pending changes. Edits go to buffer_ and reach the row in
 * post(), which either runs the statement at once or logs the row for applyUpdates(). Moving the
 * cursor first ends an edit through checkBrowseMode(). Controls hear of changes through their
 * links and then the signals, held back while disableControls() is in force.
 */
#include "platform/data/DataSet.h"

#include <QMetaMethod>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/data/FilterExpression.h"
#include "platform/data/Values.h"

namespace kdv::data {

// Rows are held by unique_ptr, so the plain pointers in visible_ and log_ stay valid while rows_
// grows or shifts.
struct DataSet::Row {
    QVariantList values;
    QVariantList original;  // as read or last applied; empty for a row not yet in the database
    UpdateStatus status = UpdateStatus::Unmodified;
};

namespace {

// A signal's bit in heard_: signals come first among a class's methods, in their order.
quint32 bitOf(const QMetaMethod& signal) {
    // The class's signal with local index 3 gets bit 8. A signal of another class, or past the 32
    // bits, gets the full mask, so send() errs towards emitting.
    const int i = signal.methodIndex() - DataSet::staticMetaObject.methodOffset();
    return signal.enclosingMetaObject() == &DataSet::staticMetaObject && i >= 0 && i < 32
               ? quint32(1) << i
               : ~quint32(0);
}

template <auto Signal>
quint32 bitOfSignal() {
    // Worked out once per signal, as each instance of the template has its own static.
    static const quint32 bit = bitOf(QMetaMethod::fromSignal(Signal));
    return bit;
}

// Lets currentValues() return a reference when there is no row, and stands for the old values of
// an insert.
const QVariantList kNoValues;

quint64 newFieldsVersion() {
    // One counter for the sets of every thread. The first number given is 1, so 0 can mean that no
    // fields have been made.
    static std::atomic<quint64> next{0};
    return ++next;
}

// Empty or only blanks: read up to the first other character, without a trimmed copy.
bool blank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool editing(DataSetState state) {
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

UpdateKind kindOf(UpdateStatus status) {
    switch (status) {
        case UpdateStatus::Inserted:
            return UpdateKind::Insert;
        case UpdateStatus::Deleted:
            return UpdateKind::Delete;
        default:
            return UpdateKind::Modify;
    }
}

// Rethrows the exception in flight, an engine failure in the family of the data set.
[[noreturn]] void rethrowInFamily(ConnectionFamily family) {
    // Call it from inside a catch block: the bare throw needs an exception in flight. One that is
    // not an EngineError leaves unchanged.
    try {
        throw;
    } catch (const db::EngineError& error) {
        raiseEngineFailure(family, error);
    }
}

}  // namespace

QVariant RecordView::value(const QString& fieldName) const {
    // An unknown name throws in fieldByName(); a place beyond the list gives an invalid value.
    return values_.value(dataSet_.fieldByName(fieldName).index());
}

DataSet::DataSet(ConnectionFamily family, const QString& connectionName, QObject* parent)
    : QObject(parent), family_(family), connectionName_(connectionName) {}

// Defined here, where Row is complete, because the unique_ptr members need its destructor.
DataSet::~DataSet() = default;

db::Connection& DataSet::connection() const {
    return db::Connection::named(connectionName_);
}

void DataSet::setSql(const QString& sql) {
    // The same text keeps the set open and its parameters as they are.
    if (sql == sql_)
        return;
    close();
    sql_ = sql;
    // The values were bound to the former text, so a new one starts without parameters.
    if (!params_.isEmpty())
        params_ = {};
}

// --- open and close ------------------------------------------------------------------------

db::ResultSet DataSet::fetch() {
    if (blank(sql_))
        throw DataSetError(QStringLiteral("Não há comando SQL definido."));
    // the rows read straight into the set answered; the values of the rows of the last close
    // are read over in place
    struct Rows : db::RowSink {
        db::ResultSet set;
        bool read = false;
        std::vector<std::unique_ptr<Row>>* spare = nullptr;
        size_t reused = 0;
        QVariantList& newRow() override {
            // Spare rows are used in order; once they run out, new lists are made.
            if (reused < spare->size()) {
                Row& row = *(*spare)[reused++];
                row.original = {};  // shares the values: they would be copied on the first write
                return set.rows.emplaceBack(std::move(row.values));
            }
            return set.rows.emplaceBack();
        }
        void columns(const QList<db::Column>& columns) override {
            set.columns = columns;
            // Tells a query that found no rows from a statement that has no result set: only the
            // former reports its columns.
            read = true;
        }
    } rows;
    rows.spare = &spareRows_;
    onEngine(family_, [&] { return connection().execute(sql_, params_, rows); });
    if (!rows.read)
        throw DataSetError(QStringLiteral("O comando não retornou um conjunto de registros."));
    return std::move(rows.set);
}

template <auto Signal, class... Args>
void DataSet::send(Args... args) {
    // A signal nobody has connected to costs one bit test. connectNotify() only adds bits, so
    // after a disconnect the signal is at worst emitted to no one.
    if (heard_ & bitOfSignal<Signal>())
        (this->*Signal)(args...);
}

void DataSet::connectNotify(const QMetaMethod& signal) {
    // a connection to every signal at once names none
    heard_ |= signal.isValid() ? bitOf(signal) : ~quint32(0);
    QObject::connectNotify(signal);
}

void DataSet::open() {
    // An open set is not read again; close it first to refresh the rows.
    if (isActive())
        return;
    // Sent before the text and parameters are used, so a handler can still set them.
    send<&DataSet::beforeOpen>();
    // If this throws, the set is still closed and the fields kept from the last close are
    // untouched.
    db::ResultSet result = fetch();
    // Read only: the engine may share its list of columns between results.
    const QList<db::Column>& columns = std::as_const(result.columns);
    // A reopen that reads the same columns (names as spelt, declared and read types, order)
    // keeps the fields; the field types follow from those, so they need not be worked out again.
    bool same = closedFields_.size() == size_t(columns.size()) && columns_.size() == columns.size();
    // the very list the fields were made for (the engine's statement shares its own) is the same
    const bool shared = columns_.constData() == columns.constData();
    // Skipped when both lists share their storage, since they are then equal by definition.
    for (qsizetype i = 0; same && !shared && i < columns.size(); ++i)
        same = columns_[i].name == columns[i].name && columns_[i].type == columns[i].type &&
               columns_[i].declType == columns[i].declType;
    // The same Field objects come back, so pointers to them stay good across a close and reopen.
    // fieldObjectsVersion_ stays too, which keeps the places found by name valid.
    if (same) {
        fields_ = std::move(closedFields_);
        names_ = std::exchange(closedNames_, {});
        // the list read now is the one the next reading of the same text shares
        columns_ = columns;
    } else {
        fields_.clear();
        names_.clear();
        fields_.reserve(size_t(columns.size()));
        names_.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            const db::Column& column = columns[i];
            fields_.push_back(std::make_unique<Field>(this, column.name, fieldTypeOf(column), i));
            names_.append(column.name);
        }
        columns_ = columns;
        // New objects need a new number, or the name caches would answer with places from the
        // former columns.
        fieldObjectsVersion_ = newFieldsVersion();
    }
    // When the columns differ, the fields of the last reading are destroyed here, and pointers to
    // them end with them.
    closedFields_.clear();
    closedNames_.clear();
    // Changes at every open and close, unlike fieldObjectsVersion_, which changes only when the
    // fields are made anew.
    fieldsVersion_ = newFieldsVersion();
    rows_.clear();
    rows_.reserve(size_t(result.rows.size()));
    size_t spare = 0;
    for (QVariantList& values : result.rows) {
        std::unique_ptr<Row> row;
        if (spare < spareRows_.size()) {
            row = std::move(spareRows_[spare++]);
            row->status = UpdateStatus::Unmodified;
        } else {
            row = std::make_unique<Row>();
        }
        row->values = std::move(values);
        // Both lists share one storage until either is written, so an unedited row holds its
        // values once.
        row->original = row->values;
        rows_.push_back(std::move(row));
    }
    spareRows_.clear();
    log_.clear();
    buffer_.clear();
    modified_ = false;
    // Applies the filter to the new rows. It also settles the cursor, leaving bof_ false when
    // there are rows, so the flags are set again below for a start at the beginning.
    rebuildVisible(nullptr);
    current_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    // Rows, cursor and flags are ready by now, because the handlers called from here on may read
    // them.
    setState(DataSetState::Browse);
    notifyData(nullptr);
    send<&DataSet::afterOpen>();
    if (!visible_.empty())
        send<&DataSet::afterScroll>();
}

void DataSet::keepSpareRows() {
    // The rows of the last close wait here for a reopen in the same turn of the event loop, which
    // then reuses their memory.
    spareRows_ = std::exchange(rows_, {});
    if (spareRows_.empty() || spareDropPosted_)
        return;
    // One posted call is enough: it clears whatever is spare when it runs, even after several
    // closes. As this object is its context, it is not run once the set is destroyed.
    spareDropPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            spareDropPosted_ = false;
            spareRows_.clear();
        },
        Qt::QueuedConnection);
}

void DataSet::open(const QString& sql) {
    // If the set is open with this very text, neither call does anything and the rows are not read
    // again.
    setSql(sql);
    open();
}

// Closing discards a record still being edited, as well as every unapplied change.
void DataSet::close() {
    if (!isActive())
        return;
    // The rows and an edit in progress can still be read by the handlers.
    send<&DataSet::beforeClose>();
    buffer_.clear();
    modified_ = false;
    // visible_ and log_ hold plain pointers to the rows, so they are emptied before the rows are
    // given up.
    visible_.clear();
    log_.clear();
    keepSpareRows();
    current_ = -1;
    bof_ = eof_ = true;
    setState(DataSetState::Inactive);
    // Kept aside for open(), which takes them back if the columns are the same.
    closedFields_ = std::move(fields_);
    fields_.clear();
    closedNames_ = std::exchange(names_, {});
    fieldsVersion_ = newFieldsVersion();
    notifyData(nullptr);
    send<&DataSet::afterClose>();
}

qint64 DataSet::execSql() {
    if (blank(sql_))
        throw DataSetError(QStringLiteral("Não há comando SQL definido."));
    // The set's own rows, state and cursor are not touched; the answer is the number of rows the
    // statement affected.
    return onEngine(family_, [&] { return connection().execute(sql_, params_).rowsAffected; });
}

// --- fields --------------------------------------------------------------------------------

// The data-aware controls and the windows look fields up by name on every refresh and read. A
// set of fields has a version no other set shares, so the places found are kept by version and
// spelling, for the sets and names looked up lately.
int DataSet::lookUpField(const QString& name) const {
    // One table per thread, so no lock is needed.
    thread_local QHash<std::pair<quint64, QString>, int> lidos;
    const std::pair<quint64, QString> chave(fieldObjectsVersion_, name);
    if (const auto it = lidos.constFind(chave); it != lidos.cend())
        return *it;
    // A name that is not there is kept as -1, so asking for it again does not scan the fields.
    int achado = -1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString& n = fields_[i]->fieldName();
        // The length is compared first as it is cheap. When two columns share a name, the first
        // one is found.
        if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) {
            achado = int(i);
            break;
        }
    }
    // Entries of versions no longer in use are not removed one by one; the whole table is emptied
    // when it reaches 4096.
    if (lidos.size() >= 4096)
        lidos.clear();
    lidos.insert(chave, achado);
    return achado;
}

template <class Name>
Field* DataSet::recentField(const Name& name) const {
    if (fields_.empty())
        return nullptr;  // closed: the kept fields are not found, nor is their absence kept
    // The address of the characters chooses the place, which is quick for names written as
    // literals, whose address does not change.
    const void* text = name.data();
    const auto slot = (quintptr(text) * 0x9E3779B97F4A7C15ull) >> 60;  // 16 places
    RecentName& r = recentNames_[slot];
    // The address alone is not enough, since other text may later lie there: the version and the
    // spelling must agree as well.
    if (r.text != text || r.fieldsVersion != fieldObjectsVersion_ || r.spelling != name) {
        // A set asked for more names than its places (a register's main query) finds them here
        // next, without making their text again: one place per address and reading, and the
        // readings of every set are numbered apart.
        struct SharedName {
            const void* text = nullptr;
            quint64 fieldsVersion = 0;
            QString spelling;
            int index = -1;
        };
        thread_local std::array<SharedName, 256> shared;
        // The shift leaves 8 bits, places 0 to 255. The version is mixed in so that one literal
        // asked of two sets tends to fall in two places.
        SharedName& s = shared[((quintptr(text) ^ (fieldObjectsVersion_ * 0x9E3779B97F4A7C15ull)) *
                                0xBF58476D1CE4E5B9ull) >>
                               56];
        if (s.text == text && s.fieldsVersion == fieldObjectsVersion_ && s.spelling == name) {
            r.spelling = s.spelling;
            r.index = s.index;
        } else {
            r.spelling = QString(name);
            r.index = lookUpField(r.spelling);
            s = {text, fieldObjectsVersion_, r.spelling, r.index};
        }
        r.text = text;
        r.fieldsVersion = fieldObjectsVersion_;
    }
    // An index of -1 stands for a name known to be missing and gives nullptr.
    return r.index >= 0 && size_t(r.index) < fields_.size() ? fields_[size_t(r.index)].get()
                                                            : nullptr;
}

Field* DataSet::findField(const QString& name) const {
    return recentField(name);
}

Field* DataSet::findField(QLatin1StringView name) const {
    // A name found in the cache is compared as it is, without making a QString.
    return recentField(name);
}

Field& DataSet::fieldByName(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw DataSetError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

Field& DataSet::fieldByName(QLatin1StringView name) const {
    if (Field* f = findField(name))
        return *f;
    throw DataSetError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

QStringList DataSet::fieldNames() const {
    return names_;
}

const QVariantList& DataSet::currentValues() const {
    // While editing, the buffer stands for the current row. The reference holds until the set next
    // changes, so copy the values to keep them.
    if (editing(state_))
        return buffer_;
    const Row* row = currentRow();
    return row ? row->values : kNoValues;
}

QVariant DataSet::originalValue(int column) const {
    const Row* row = currentRow();
    // A record being inserted has nothing in the database yet. During an edit this gives the value
    // as read or last applied, not the one in the buffer.
    if (!row || state_ == DataSetState::Insert)
        return {};
    return row->original.value(column);
}

void DataSet::setFieldValue(int index, const QVariant& value) {
    requireActive();
    if (!editing(state_))
        throw DataSetError(
            QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
    // The row itself changes only in post(), which is why cancel() can simply drop the buffer. The
    // index must be that of an existing field.
    buffer_[index] = value;
    modified_ = true;
    notifyData(field(index));
}

// --- cursor --------------------------------------------------------------------------------

int DataSet::recordCount() const {
    // A record being inserted is already in visible_ but does not count until posted: with 3 rows
    // and an insert under way, visible_ holds 4 and the answer is 3.
    return int(visible_.size()) - (state_ == DataSetState::Insert ? 1 : 0);
}

DataSet::Row* DataSet::currentRow() const {
    // nullptr when the set is closed or has no visible row.
    return current_ >= 0 && current_ < int(visible_.size()) ? visible_[size_t(current_)] : nullptr;
}

QVariant DataSet::valueAt(int row, int column) const {
    // The row being edited is read from the buffer, so a grid shows values not yet posted.
    if (row == current_ && editing(state_))
        return buffer_.value(column);
    if (row < 0 || row >= int(visible_.size()))
        return {};
    return visible_[size_t(row)]->values.value(column);
}

void DataSet::first() {
    requireActive();
    // Posts or cancels an edit first. If the post throws, the cursor does not move.
    checkBrowseMode();
    send<&DataSet::beforeScroll>();
    current_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    notifyData(nullptr);
    send<&DataSet::afterScroll>();
}

void DataSet::last() {
    requireActive();
    checkBrowseMode();
    send<&DataSet::beforeScroll>();
    // Gives -1 when there are no rows, the same value first() uses.
    current_ = int(visible_.size()) - 1;
    eof_ = true;
    bof_ = visible_.empty();
    notifyData(nullptr);
    send<&DataSet::afterScroll>();
}

// A move that cannot go on sets the flag of its end; one that moves clears both.
void DataSet::next() {
    requireActive();
    checkBrowseMode();
    if (eof_)
        return;
    bof_ = false;
    send<&DataSet::beforeScroll>();
    // On the last of 3 rows current_ stays 2 and only eof_ is set, so a loop that runs until the
    // end handles that row before it stops.
    if (current_ + 1 < int(visible_.size()))
        ++current_;
    else
        eof_ = true;
    notifyData(nullptr);
    send<&DataSet::afterScroll>();
}

void DataSet::prior() {
    requireActive();
    checkBrowseMode();
    if (bof_)
        return;
    eof_ = false;
    send<&DataSet::beforeScroll>();
    if (current_ > 0)
        --current_;
    else
        bof_ = true;
    notifyData(nullptr);
    send<&DataSet::afterScroll>();
}

void DataSet::setRecNo(int recNo) {
    requireActive();
    checkBrowseMode();
    // Record numbers start at 1 and current_ at 0. Asking for the present record sends no signals.
    if (visible_.empty() || recNo == current_ + 1)
        return;
    // A number out of range goes to the nearest end: with 5 rows, 9 leads to index 4 and 0 to
    // index 0.
    scrollTo(std::clamp(recNo - 1, 0, int(visible_.size()) - 1));
}

void DataSet::scrollTo(int index) {
    send<&DataSet::beforeScroll>();
    current_ = index;
    // Both flags are cleared even on the first or last row; they tell of a move that met an end,
    // not of the position. The index must be that of a visible row.
    bof_ = eof_ = false;
    notifyData(nullptr);
    send<&DataSet::afterScroll>();
}

bool DataSet::locate(const QStringList& fieldNames, const QVariantList& values,
                     LocateOptions options) {
    requireActive();
    checkBrowseMode();
    std::vector<int> columns;
    // The names are resolved before the search, so an unknown one throws before any row is
    // compared.
    for (const QString& name : fieldNames)
        columns.push_back(fieldByName(name).index());
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // Searches from the first visible row, wherever the cursor is; rows hidden by the filter are
    // not found.
    for (int r = 0; r < int(visible_.size()); ++r) {
        bool all = true;
        for (size_t k = 0; k < columns.size() && all; ++k) {
            const QVariant have = visible_[size_t(r)]->values.value(columns[k]);
            const QVariant want = values.value(int(k));
            // Null matches only null. A list of values shorter than the names counts as null for
            // the rest.
            if (have.isNull() || want.isNull())
                all = have.isNull() && want.isNull();
            else if (partial && have.typeId() == QMetaType::QString)
                all = have.toString().startsWith(want.toString(), cs);
            else
                all = compareValues(have, want, cs) == 0;
        }
        if (all) {
            scrollTo(r);
            return true;
        }
    }
    // The cursor stays where it was, though an edit in progress has been posted or cancelled.
    return false;
}

// --- states --------------------------------------------------------------------------------

void DataSet::requireActive() const {
    if (!isActive())
        throw DataSetError(
            QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void DataSet::requireRecord() const {
    if (recordCount() == 0)
        throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados vazio."));
}

void DataSet::setState(DataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    notifyState();
}

UpdateStatus DataSet::updateStatus() const {
    // The new row's own status is set only when it is posted, so the state has to answer until
    // then.
    if (state_ == DataSetState::Insert)
        return UpdateStatus::Inserted;
    const Row* row = currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

void DataSet::edit() {
    requireActive();
    if (editing(state_))
        return;
    // With no record to edit, editing starts a new one.
    if (recordCount() == 0) {
        insert();
        return;
    }
    emit beforeEdit();
    buffer_ = currentRow()->values;
    // An edit left without a change is then cancelled by checkBrowseMode(), not written.
    modified_ = false;
    setState(DataSetState::Edit);
    notifyData(nullptr);
    emit afterEdit();
}

void DataSet::insert() {
    insertRecord(false);
}

void DataSet::append() {
    insertRecord(true);
}

// The new record goes before the current one, or after the last one when appending.
void DataSet::insertRecord(bool atEnd) {
    requireActive();
    checkBrowseMode();
    emit beforeInsert();
    send<&DataSet::beforeScroll>();
    auto row = std::make_unique<Row>();
    Row* added = row.get();
    int at = std::max(current_, 0);
    Row* before = atEnd ? nullptr : currentRow();
    if (before) {
        // Found by pointer, since a row's place in rows_ differs from its place in visible_ when a
        // filter hides rows or deletes are pending.
        auto it = std::find_if(rows_.begin(), rows_.end(),
                               [before](const auto& r) { return r.get() == before; });
        rows_.insert(it, std::move(row));
    } else {
        at = int(visible_.size());
        rows_.push_back(std::move(row));
    }
    visible_.insert(visible_.begin() + at, added);
    current_ = insertedAt_ = at;
    buffer_ = QVariantList(fieldCount());
    bof_ = eof_ = false;
    // Set before newRecord is emitted, because setFieldValue() refuses default values outside an
    // edit or insert.
    setState(DataSetState::Insert);
    try {
        emit newRecord();
    } catch (...) {
        // A refused new record leaves the set as it was.
        visible_.erase(visible_.begin() + current_);
        // Frees the row, so its pointer leaves visible_ first.
        dropRow(added);
        buffer_.clear();
        insertedAt_ = -1;
        settleCursor();
        setState(DataSetState::Browse);
        throw;
    }
    // Defaults filled in by newRecord do not count as changes: moving away from an otherwise
    // untouched new record discards it.
    modified_ = false;
    notifyData(nullptr);
    emit afterInsert();
    send<&DataSet::afterScroll>();
}

void DataSet::post() {
    requireActive();
    if (!editing(state_))
        return;
    // The buffer is still open here, so a handler can complete the values, or throw to refuse the
    // post and leave the record in edit.
    emit beforePost();
    Row* row = currentRow();
    const bool inserting = state_ == DataSetState::Insert;
    if (!cachedUpdates_) {
        // Without cached updates the change reaches the database now; a failure leaves the
        // record being edited.
        try {
            runUpdate(inserting ? UpdateKind::Insert : UpdateKind::Modify, buffer_,
                      inserting ? kNoValues : row->original);
        } catch (const db::DatabaseError&) {
            rethrowInFamily(family_);
        }
        row->values = buffer_;
        row->original = buffer_;
    } else {
        row->values = buffer_;
        // original keeps the values as read, which the statement run later needs to find the row.
        logChange(row, inserting ? UpdateStatus::Inserted : UpdateStatus::Modified);
    }
    buffer_.clear();
    modified_ = false;
    insertedAt_ = -1;
    // A row that no longer passes the filter leaves the view but stays in rows_ and, with cached
    // updates, in the log.
    if (!passesFilter(row->values))
        visible_.erase(visible_.begin() + current_);
    settleCursor();
    setState(DataSetState::Browse);
    notifyData(nullptr);
    emit afterPost();
}

void DataSet::cancel() {
    requireActive();
    if (!editing(state_))
        return;
    emit beforeCancel();
    if (state_ == DataSetState::Insert) {
        Row* row = currentRow();
        // The row was added by insertRecord() and goes again entirely. For an edit, dropping the
        // buffer below is enough.
        visible_.erase(visible_.begin() + current_);
        dropRow(row);
        insertedAt_ = -1;
    }
    buffer_.clear();
    modified_ = false;
    settleCursor();
    setState(DataSetState::Browse);
    notifyData(nullptr);
    emit afterCancel();
}

void DataSet::deleteRecord() {
    requireActive();
    // A record not yet posted is only given up: no statement runs and no delete signals are sent.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    requireRecord();
    emit beforeDelete();
    send<&DataSet::beforeScroll>();
    Row* row = currentRow();
    if (!cachedUpdates_) {
        try {
            // Runs before anything is removed, so a failure leaves the row in place. An edit in
            // progress is ignored, as the row's own values are used.
            runUpdate(UpdateKind::Delete, row->values, row->original);
        } catch (const db::DatabaseError&) {
            rethrowInFamily(family_);
        }
    }
    // Must come before the lines below, which may free the row.
    visible_.erase(visible_.begin() + current_);
    if (cachedUpdates_)
        logChange(row, UpdateStatus::Deleted);
    else
        dropRow(row);
    buffer_.clear();
    modified_ = false;
    settleCursor();
    setState(DataSetState::Browse);
    notifyData(nullptr);
    emit afterDelete();
    send<&DataSet::afterScroll>();
}

void DataSet::checkBrowseMode() {
    requireActive();
    if (!editing(state_))
        return;
    // Changes are posted, which may throw; an untouched edit or insert is cancelled.
    if (modified_)
        post();
    else
        cancel();
}

// After a post, cancel or delete the cursor stays at its position, within the rows left.
void DataSet::settleCursor() {
    // With 4 rows left, position 4 becomes 3 and -1 becomes 0; with none left the result is -1.
    current_ = std::min(std::max(current_, 0), int(visible_.size()) - 1);
    bof_ = eof_ = visible_.empty();
}

// --- cached updates ------------------------------------------------------------------------

void DataSet::setProviderMode(bool on) {
    providerMode_ = on;
    // Provider mode needs the changes logged. Turning it off does not turn cached updates off.
    if (on)
        cachedUpdates_ = true;
}

// One pending change per row: an edited insert stays an insert, a deleted insert leaves no
// trace, and a deleted edit becomes a delete of the row as read.
void DataSet::logChange(Row* row, UpdateStatus change) {
    switch (change) {
        case UpdateStatus::Inserted:
            row->status = UpdateStatus::Inserted;
            log_.push_back(row);
            break;
        case UpdateStatus::Modified:
            // A row already logged as inserted or modified keeps its status and its single entry
            // in the log.
            if (row->status == UpdateStatus::Unmodified) {
                row->status = UpdateStatus::Modified;
                log_.push_back(row);
            }
            break;
        case UpdateStatus::Deleted:
            if (row->status == UpdateStatus::Inserted) {
                // Out of the log before dropRow() frees it; the break then keeps the freed row's
                // status from being set.
                log_.erase(std::find(log_.begin(), log_.end(), row));
                dropRow(row);
                break;
            }
            // A modified row is in the log already and only changes its status.
            if (row->status == UpdateStatus::Unmodified)
                log_.push_back(row);
            row->status = UpdateStatus::Deleted;
            break;
        case UpdateStatus::Unmodified:
            break;
    }
}

void DataSet::dropRow(Row* row) {
    // Frees the row, which must be in rows_. The caller sees to it that its pointer is not
    // followed afterwards from visible_ or log_.
    rows_.erase(
        std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; }));
}

void DataSet::runUpdate(UpdateKind kind, const QVariantList& values,
                        const QVariantList& oldValues) {
    const UpdateStatements::Statement st = updates_.build(kind, names_, values, oldValues);
    // No statement for this change means nothing to do, and it counts as done.
    if (st.sql.isEmpty())
        return;
    const db::ExecResult result = connection().execute(st.sql, st.params);
    // The old values matched no row, so the change did not take place and must not be accepted.
    if (result.rowsAffected == 0)
        throw DataSetError(
            QStringLiteral("Falha na atualização: o registro não foi encontrado na base."));
}

void DataSet::acceptRow(Row* row) {
    log_.erase(std::find(log_.begin(), log_.end(), row));
    if (row->status == UpdateStatus::Deleted) {
        dropRow(row);
        return;
    }
    // What was written becomes the base that the next change of this row is compared with.
    row->original = row->values;
    row->status = UpdateStatus::Unmodified;
}

int DataSet::applyUpdates(int maxErrors) {
    return apply(maxErrors, true);
}

int DataSet::applyUpdatesKept(int maxErrors) {
    // The rows stay in the log, so the caller can later accept them with commitUpdates() or undo
    // them in memory with cancelUpdates().
    return apply(maxErrors, false);
}

int DataSet::apply(int maxErrors, bool accept) {
    requireActive();
    checkBrowseMode();
    int errors = 0;
    // A copy, because acceptRow() takes rows out of log_ during the loop.
    const std::vector<Row*> pending = log_;
    for (Row* row : pending) {
        const UpdateKind kind = kindOf(row->status);
        try {
            runUpdate(kind, row->values, row->original);
            if (accept)
                acceptRow(row);
        } catch (const db::DatabaseError&) {
            // Thrown again here so that the handler gets the failure already turned into the set's
            // family.
            try {
                rethrowInFamily(family_);
            } catch (const std::exception& failure) {
                const UpdateAction action =
                    onUpdateError ? onUpdateError(*this, kind, failure) : UpdateAction::Fail;
                // Also the outcome without a handler. Rows accepted before this one stay accepted,
                // and the failed one stays pending.
                if (action == UpdateAction::Fail)
                    throw;
                if (action == UpdateAction::Abort)
                    throw Abort();
            }
            // With a maximum of 2 the third error stops the loop; with 0 the first does; a
            // negative maximum lets it go through the whole list.
            if (++errors > maxErrors && maxErrors >= 0)
                break;
        }
    }
    return errors;
}

void DataSet::commitUpdates() {
    // acceptRow() removes the front entry, so the loop ends.
    while (!log_.empty())
        acceptRow(log_.front());
}

void DataSet::cancelUpdates() {
    if (!isActive())
        return;
    if (editing(state_))
        cancel();
    Row* keep = currentRow();
    for (Row* row : std::vector<Row*>(log_)) {
        if (row->status == UpdateStatus::Inserted) {
            // Forgotten before the row is freed; the cursor then falls back to the first row.
            if (row == keep)
                keep = nullptr;
            dropRow(row);
            continue;
        }
        // Deleted rows come back too: they had stayed in rows_, so they reappear in their old
        // places.
        row->values = row->original;
        row->status = UpdateStatus::Unmodified;
    }
    log_.clear();
    rebuildVisible(keep);
    notifyData(nullptr);
}

// --- filter --------------------------------------------------------------------------------

bool DataSet::passesFilter(const QVariantList& values) const {
    if (!filtered_)
        return true;
    const RecordView record(*this, values);
    // The predicate is asked first; when an expression is set as well, the row must pass both.
    if (filterPredicate_ && !filterPredicate_(record))
        return false;
    if (filterExpr_) {
        const auto lookup = [&](const QString& name) { return record.value(name); };
        return filterExpr_->matches(
            lookup, filterCaseInsensitive_ ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    return true;
}

void DataSet::rebuildVisible(Row* keep) {
    visible_.clear();
    visible_.reserve(rows_.size());
    current_ = -1;
    for (const auto& row : rows_) {
        // Rows marked as deleted stay in rows_ until applied or undone, and are hidden here.
        if (row->status == UpdateStatus::Deleted || !passesFilter(row->values))
            continue;
        if (row.get() == keep)
            current_ = int(visible_.size());
        visible_.push_back(row.get());
    }
    // If the row to keep is hidden or was not given, current_ is still -1 and becomes the first
    // row.
    settleCursor();
}

void DataSet::refilter() {
    if (!isActive())
        return;
    // Ends an edit first, because rebuilding moves the cursor that ties the buffer to its row.
    checkBrowseMode();
    rebuildVisible(nullptr);
    first();
}

void DataSet::setFilter(const QString& expression) {
    // Built before anything is stored: if the constructor throws, the former filter and its text
    // remain. A blank text removes the expression.
    filterExpr_ =
        expression.trimmed().isEmpty() ? nullptr : std::make_unique<FilterExpression>(expression);
    filterText_ = expression;
    if (filtered_)
        refilter();
}

void DataSet::setFilterPredicate(std::function<bool(const RecordView&)> predicate) {
    filterPredicate_ = std::move(predicate);
    if (filtered_)
        refilter();
}

void DataSet::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    filtered_ = on;
    refilter();
}

void DataSet::setFilterCaseInsensitive(bool on) {
    filterCaseInsensitive_ = on;
    if (filtered_)
        refilter();
}

QString filterLiteral(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("NULL");
    // Numbers go without quotes; a boolean is written as quoted text.
    if (isNumeric(value) && value.typeId() != QMetaType::Bool)
        return value.toString();
    QString text = isDateLike(value)
                       ? value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                       : value.toString();
    // Quotes inside the text are doubled: D'água becomes 'D''água'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// --- data-aware controls -------------------------------------------------------------------

void DataSet::notifyData(Field* field) {
    if (disableCount_ > 0) {
        // Changes are not queued: however many there are, enableControls() sends one refresh.
        changedWhileDisabled_ = true;
        return;
    }
    tellData(field);
}

void DataSet::tellData(Field* field) {
    if (!links_.empty()) {
        // Counts nested rounds, as a link told of a change may cause another one.
        ++telling_;
        const auto done = qScopeGuard([this] {
            // Emptied places are removed only when the outermost round ends, even if a link
            // throws, so no running loop has its indices shifted.
            if (--telling_ == 0 && std::exchange(linksRemoved_, false))
                std::erase(links_, nullptr);
        });
        // The count is taken at the start: a link added meanwhile waits for the next round.
        // Indices are used because adding may move the vector's storage.
        for (size_t i = 0, n = links_.size(); i < n; ++i)
            if (DataLink* link = links_[i])
                link->dataSetChanged(field);
    }
    send<&DataSet::dataChanged>(field);
}

void DataSet::addLink(DataLink* link) {
    links_.push_back(link);
}

void DataSet::removeLink(DataLink* link) {
    const auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end())
        return;
    // During a round the place is only emptied, and the loop in tellData() skips it.
    if (telling_ > 0) {
        *it = nullptr;
        linksRemoved_ = true;
    } else {
        links_.erase(it);
    }
}

void DataSet::notifyState() {
    if (disableCount_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    send<&DataSet::stateChanged>();
}

void DataSet::disableControls() {
    ++disableCount_;
}

void DataSet::enableControls() {
    // Calls nest, and only the one that matches the first disable goes on. A call without a
    // disable does nothing.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        // One flag serves state and data alike, so both are announced, with the whole record
        // marked as changed.
        send<&DataSet::stateChanged>();
        tellData(nullptr);
    }
}

}  // namespace kdv::data
