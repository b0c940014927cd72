#include "platform/db/EmbeddedEngine.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/base/Decimal.h"
#include "platform/db/ColumnStorage.h"
#include "platform/db/OutsideDatabases.h"
#include "platform/db/ProcedureRegistry.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StoredDate.h"
#include "platform/db/TsqlCompiler.h"
#include "platform/db/TsqlConvert.h"
#include "platform/db/TsqlRewriter.h"

namespace kdv::db {

namespace {
// The most rows a result is sized for before its first row is read.
constexpr qsizetype kRowsReserved = 1024;

// The value a variant of type T holds, read in place.
template <typename T>
const T& held(const QVariant& value) {
    return *static_cast<const T*>(value.constData());
}

void bindText(sqlite3_stmt* stmt, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // a null of a value type is marked as such, and so is a variant of no type (both read in
    // place, without a call for each; a null pointer is seen below)
    const QVariant::Private& stored = value.data_ptr();
    if (stored.is_null || !stored.typeInterface()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (stored.typeId()) {
        case QMetaType::Int:
            sqlite3_bind_int(stmt, index, held<int>(value));
            return;
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, index, held<qlonglong>(value));
            return;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, held<double>(value));
            return;
        case QMetaType::QString:
            bindText(stmt, index, held<QString>(value));
            return;
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
            return;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            return;
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, value.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = held<QByteArray>(value);
            sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QDateTime:
            bindText(stmt, index, storedDateText(held<QDateTime>(value)));
            return;
        case QMetaType::QDate:
            bindText(stmt, index, storedDateText(held<QDate>(value)));
            return;
        case QMetaType::QTime:
            bindText(stmt, index, held<QTime>(value).toString(QStringLiteral("HH:mm:ss.zzz")));
            return;
        default:
            if (value.isNull()) {
                sqlite3_bind_null(stmt, index);
                return;
            }
            if (value.metaType() == QMetaType::fromType<base::Decimal>()) {
                // an amount travels as its text, as the server's driver sends it; a money
                // column's place converts it to ten-thousandths
                bindText(stmt, index, held<base::Decimal>(value).toEngineText());
                return;
            }
            bindText(stmt, index, value.toString());
            return;
    }
}

namespace {

// A money column holds the count of ten-thousandths; a text (an amount a statement wrote as a
// literal string) is read in the engines' form.
QVariant moneyValue(sqlite3_stmt* stmt, int i, int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return QVariant::fromValue(base::Decimal::fromRaw(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant::fromValue(
                base::Decimal::fromRaw(qint64(std::llround(sqlite3_column_double(stmt, i)))));
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            try {
                return QVariant::fromValue(base::Decimal::parseEngine(
                    QString::fromUtf8(text, sqlite3_column_bytes(stmt, i))));
            } catch (const base::DecimalError&) {
                return QVariant(QMetaType::fromType<base::Decimal>());
            }
        }
    }
}

// The null of a column's kind (a column without a declared type reads its null as text): made
// once per kind and copied, which costs less than making a null of a type every time.
const QVariant& nullOf(ValueKind kind) {
    constexpr size_t kinds = size_t(ValueKind::Money) + 1;  // the last kind
    static const std::array<QVariant, kinds> nulls = [] {
        std::array<QVariant, kinds> made;
        for (size_t k = 0; k < made.size(); ++k) {
            const auto of = ValueKind(k) == ValueKind::Auto ? ValueKind::String : ValueKind(k);
            made[k] = QVariant(QMetaType(metaTypeOf(of)));
        }
        return made;
    }();
    return nulls[size_t(kind)];
}

// The columns of an untyped statement as its first row types them (a column without a declared
// type takes the type of its first value), or nullptr when no such column got one. The list of
// the last run is answered again while the types are the same, so a reader that keeps the
// columns of a statement sees the very list it has.
const QList<Column>* typedColumns(CachedStatement& statement, const QVariantList& row) {
    const QList<Column>& declared = statement.columns;
    const QList<ValueKind>& kinds = statement.kinds;
    QList<Column>& kept = statement.typedColumns;
    bool any = false;
    bool same = kept.size() == declared.size();
    for (qsizetype i = 0; i < declared.size(); ++i) {
        QMetaType::Type type = declared[i].type;
        if (kinds[i] == ValueKind::Auto && !row.at(i).isNull()) {
            type = QMetaType::Type(row.at(i).typeId());
            any = true;
        }
        same = same && kept[i].type == type;
    }
    if (!any)
        return nullptr;
    if (!same) {
        QList<Column> typed = declared;
        for (qsizetype i = 0; i < declared.size(); ++i)
            if (kinds[i] == ValueKind::Auto && !row.at(i).isNull())
                typed[i].type = QMetaType::Type(row.at(i).typeId());
        kept = std::move(typed);
    }
    return &kept;
}

// The value of a column whose storage is asked for first: dates, bytes, amounts and columns
// without a declared type (texts and numbers are read by readInto).
QVariant readValue(sqlite3_stmt* stmt, int i, ValueKind kind) {
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return nullOf(kind);
    switch (kind) {
        case ValueKind::Int:
        case ValueKind::LongLong:
        case ValueKind::Double:
        case ValueKind::Bool:
        case ValueKind::String:
        case ValueKind::DateTime:
            break;  // read by readInto
        case ValueKind::Bytes: {
            const void* blob = sqlite3_column_blob(stmt, i);
            return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, i));
        }
        case ValueKind::Money:
            return moneyValue(stmt, i, storage);
        case ValueKind::Auto:
            switch (storage) {
                case SQLITE_INTEGER:
                    return qlonglong(sqlite3_column_int64(stmt, i));
                case SQLITE_FLOAT:
                    return sqlite3_column_double(stmt, i);
                case SQLITE_BLOB: {
                    const void* blob = sqlite3_column_blob(stmt, i);
                    return QByteArray(static_cast<const char*>(blob),
                                      sqlite3_column_bytes(stmt, i));
                }
                default: {
                    // an expression's date (GETDATE(), MAX(dtX)) has no declared type: known by its
                    // form
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    const int length = sqlite3_column_bytes(stmt, i);
                    if (looksLikeStoredDate(text, length))
                        return parseStoredDate(text, length);
                    return QString::fromUtf8(text, length);
                }
            }
    }
    return {};  // not reached: every kind returned above
}

// A value put where the caller keeps it, without a variant made and dropped around it: a new
// row's empty slot (an invalid variant holds nothing to give back) gets it made in place; a
// slot holding a value of the same type (a buffer used again) takes it in place. A typed null
// is not such a value: its null mark would stay.
template <typename T>
void put(QVariant& slot, T&& value) {
    const QVariant::Private& held = slot.data_ptr();
    const QMetaType type = held.type();
    if (type == QMetaType::fromType<std::decay_t<T>>() && !held.is_null)
        slot.setValue(std::forward<T>(value));  // in place while the slot shares nothing
    else if (!type.isValid())
        new (&slot) QVariant(std::forward<T>(value));
    else
        slot = QVariant(std::forward<T>(value));
}

// The column's value into the caller's slot. A text is read without asking its storage first
// (only a null has no text), a number too (only a zero may be a null, whose storage is then
// asked for).
void readInto(QVariant& slot, sqlite3_stmt* stmt, int i, ValueKind kind) {
    switch (kind) {
        case ValueKind::String:
            if (const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)))
                put(slot, QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
            else
                slot = nullOf(kind);
            return;
        case ValueKind::Int:
        case ValueKind::LongLong:
        case ValueKind::Bool: {
            const sqlite3_int64 n = sqlite3_column_int64(stmt, i);
            if (n == 0 && sqlite3_column_type(stmt, i) == SQLITE_NULL)
                slot = nullOf(kind);
            else if (kind == ValueKind::Int)
                put(slot, int(n));
            else if (kind == ValueKind::Bool)
                put(slot, n != 0);
            else
                put(slot, qlonglong(n));
            return;
        }
        case ValueKind::Double: {
            const double d = sqlite3_column_double(stmt, i);
            if (d == 0 && sqlite3_column_type(stmt, i) == SQLITE_NULL)
                slot = nullOf(kind);
            else
                put(slot, d);
            return;
        }
        case ValueKind::DateTime: {
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                slot = nullOf(kind);
                return;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            const int length = sqlite3_column_bytes(stmt, i);
            QDateTime dt = parseStoredDate(text, length);
            // a date a statement wrote as a literal in another form still reads as that date
            if (!dt.isValid())
                dt = parseDateText(QString::fromUtf8(text, length));
            if (dt.isValid())
                put(slot, std::move(dt));
            else
                slot = nullOf(kind);
            return;
        }
        default:
            slot = readValue(stmt, i, kind);
            return;
    }
}

const QVariant& paramValue(const ParamRef& ref, const Params& params) {
    if (ref.name.isEmpty()) {
        if (ref.position < 0 || ref.position >= params.positional().size())
            throw EngineError(
                QStringLiteral("No value given for parameter %1.").arg(ref.position + 1), 0,
                QStringLiteral("07002"));
        return params.positional().at(ref.position);
    }
    const QVariant* v = params.find(ref.name);
    if (!v)
        throw EngineError(QStringLiteral("No value given for parameter '%1'.").arg(ref.name), 0,
                          QStringLiteral("07002"));
    return *v;
}

// A bound value as the server takes it where it stands: converted to the type of the operand
// it meets when that type takes precedence over the value's, to the column it is stored in, or
// to the type a CAST names.
[[gnu::noinline]] void bindConverted(sqlite3_stmt* stmt, int index, const QVariant& value,
                                     const ParamRef& ref) {
    const SqlType from = boundType(value);
    const SqlType& to = ref.target;
    Conversion how = Conversion::Implicit;
    switch (ref.use) {
        case ParamRef::Use::Compared:
            if (from.isText() && to.isText())
                return bindValue(stmt, index, value);  // texts compare as they are
            if (precedence(from.base) >= precedence(to.base) &&
                !(to.isMoney() && from.isNumeric())) {
                if ((from.isNumeric() && to.isNumeric()) || from.base == to.base ||
                    (from.isDateTime() && to.isDateTime()))
                    return bindValue(stmt, index, value);
                throw EngineError(
                    QStringLiteral("The embedded engine does not compare a value of type %1 with "
                                   "an operand of type %2, which the server would convert to "
                                   "%1 row by row: bind the value as %2.")
                        .arg(from.name(), to.name()),
                    0, QStringLiteral("HY000"));
            }
            break;
        case ParamRef::Use::Stored:
            how = Conversion::Stored;
            break;
        case ParamRef::Use::Cast:
            how = Conversion::Explicit;
            break;
    }
    const QVariant v = convertStored(storedOfBound(value), from, to, ref.style, how);
    switch (v.typeId()) {
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            return;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, v.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        default:
            if (v.isNull() || !v.isValid())
                sqlite3_bind_null(stmt, index);
            else
                bindText(stmt, index, v.toString());
            return;
    }
}

}  // namespace

void bindParameter(sqlite3_stmt* stmt, int index, const QVariant& value, const ParamRef& ref) {
    // as bound: a value of no known place, and a null
    if (ref.target.isUnknown() || value.isNull() || !value.isValid())
        return bindValue(stmt, index, value);
    // the common places need no conversion: a text for a text, a whole number for a whole
    // number, a date for a date
    const int type = value.typeId();
    const SqlType& to = ref.target;
    const bool compared = ref.use == ParamRef::Use::Compared;
    const bool stored = ref.use == ParamRef::Use::Stored;
    if ((type == QMetaType::QString && to.isText() &&
         (compared || (stored && !to.isFixedText() &&
                       (to.length < 0 || held<QString>(value).size() <= to.length)))) ||
        ((type == QMetaType::Int || type == QMetaType::LongLong) && to.isInteger() &&
         (compared || stored)) ||
        (type == QMetaType::QDateTime && to.base == TypeBase::DateTime && compared))
        return bindValue(stmt, index, value);
    bindConverted(stmt, index, value, ref);
}

namespace {

void bindAll(sqlite3_stmt* stmt, const StatementPlan& plan, const Params& params) {
    for (int i = 0; i < plan.params.size(); ++i)
        bindParameter(stmt, i + 1, paramValue(plan.params[i], params), plan.params[i]);
}

// The identity values the rows of a failed statement took, kept taken: SQLite's counter went
// back with the rows, the server's never does.
void keepIdentitiesTaken(SqliteDatabase& db) noexcept {
    if (!db.insertedAny())
        return;
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(db.handle(),
                           "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2", -1,
                           &write, nullptr) != SQLITE_OK)
        return;
    for (const auto& [table, row] : db.takeInserted()) {
        if (!db.hasIdentity(table))
            continue;
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(write, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write, 2, row);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
}

// A step that failed: the error as the server words it. Kept apart from the statement's run,
// whose code is then all that a read goes through.
[[noreturn, gnu::cold, gnu::noinline]] void failedStep(SqliteDatabase& db, sqlite3_stmt* stmt,
                                                       int rc, const StatementPlan& plan,
                                                       const Params& params) {
    QVariantList bound;
    for (const ParamRef& ref : plan.params)
        bound.append(paramValue(ref, params));
    auto rerun = [&] {
        sqlite3_stmt* again = nullptr;
        if (sqlite3_prepare_v2(db.handle(), plan.sql.constData(), int(plan.sql.size()), &again,
                               nullptr) != SQLITE_OK)
            return;
        bindAll(again, plan, params);
        while (sqlite3_step(again) == SQLITE_ROW) {
        }
        sqlite3_finalize(again);
    };
    sqlite3_reset(stmt);  // makes the error of the step the connection's error
    try {
        throwStepError(db, rc, plan, rerun, QFileInfo(db.file()).completeBaseName(),
                       [&](int i) { return i >= 0 && i < bound.size() ? bound[i] : QVariant(); });
    } catch (...) {
        keepIdentitiesTaken(db);
        throw;
    }
}

// A compiled statement's columns typed as the compiler typed its results (a plain column of a
// table keeps the type its declaration gives).
void typeColumns(CachedStatement& statement, const QList<ValueKind>& kinds) {
    statement.planned = true;
    if (kinds.size() != statement.kinds.size())
        return;
    bool untyped = false;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (statement.kinds[i] == ValueKind::Auto || statement.columns[i].declType.isEmpty()) {
            statement.kinds[i] = kinds[i];
            statement.columns[i].type = metaTypeOf(kinds[i]);
        }
        untyped = untyped || statement.kinds[i] == ValueKind::Auto;
    }
    statement.untyped = untyped;
    statement.typedColumns.clear();
}

// Statements a procedure body runs share the caller's engine and transaction.
class EmbeddedProcedureContext : public ProcedureContext {
public:
    explicit EmbeddedProcedureContext(EmbeddedEngine& engine) : engine_(engine) {}
    ExecResult execute(const QString& sql, const Params& params) override {
        return engine_.execute(sql, params);
    }
    ExecResult executeInto(const QString& sql, const Params& params, RowSink& rows) override {
        return engine_.executeInto(sql, params, rows);
    }
    bool inTransaction() const override { return engine_.inTransaction(); }

private:
    EmbeddedEngine& engine_;
};

// The file of an outside database: <name>.db in the connection's folder, in any letter case.
QString outsideFile(const SqliteDatabase& db, const QString& name) {
    const QDir folder = QFileInfo(db.file()).absoluteDir();
    const QString wanted = name + QStringLiteral(".db");
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(entry);
    return {};
}

// A database the installation declares is attached on first use; any other is an unknown
// object, as the server answers for a name it cannot resolve.
void attachOutside(SqliteDatabase& db, const StatementPlan::OutsideDatabase& outside) {
    const bool declared = outside.server.isEmpty()
                              ? isServerDatabase(outside.database)
                              : isLinkedCatalog(outside.server, outside.database);
    const QString file = declared ? outsideFile(db, outside.database) : QString();
    if (file.isEmpty() || QFileInfo(file) == QFileInfo(db.file()) ||
        !db.attach(outsideSchemaName(outside.server, outside.database), file))
        throw EngineError(QStringLiteral("Invalid object name '%1'.").arg(outside.name), 208,
                          QStringLiteral("42S02"));
}

// The rows of a statement into a result set of the answer.
struct ResultSetRows : RowSink {
    ResultSet* set = nullptr;
    qsizetype expected = 0;  // the rows the statement's last run returned
    QVariantList& newRow() override {
        // sized at the first row for as many as the last run returned, within reason
        if (set->rows.isEmpty())
            set->rows.reserve(std::clamp<qsizetype>(expected, 1, kRowsReserved));
        return set->rows.emplaceBack();
    }
    void columns(const QList<Column>& columns) override { set->columns = columns; }
};

// Gives a prepared statement back to the cache on every way out.
struct StatementLease {
    SqliteDatabase& db;
    CachedStatement* statement;
    ~StatementLease() { db.release(statement); }
};

}  // namespace

EmbeddedEngine::EmbeddedEngine(ConnectionData data, bool shared)
    : data_(std::move(data)), shared_(shared) {}

EmbeddedEngine::~EmbeddedEngine() {
    try {
        close();
    } catch (...) {
    }
}

void EmbeddedEngine::open() {
    if (!database_)
        database_ = shared_ ? SqliteDatabase::open(data_.embeddedFile())
                            : SqliteDatabase::openUnshared(data_.embeddedFile());
}

void EmbeddedEngine::close() {
    if (!database_)
        return;
    // Held until the lock is released: the last holder's release destroys the mutex.
    const auto db = std::move(database_);
    std::lock_guard lock(db->mutex());
    db->sessions().leave(session_);  // its open transaction is rolled back, as the server does
    // a connection opened again is a new session
    session_ = Session();
    identityInsert_.clear();
}

SqliteDatabase& EmbeddedEngine::database() {
    if (!database_)
        throw EngineError(QStringLiteral("Connection is not open."), 0, QStringLiteral("08003"));
    return *database_;
}

bool EmbeddedEngine::createDatabaseFile(const QString& file, QString* error) {
    try {
        SqliteDatabase::open(file, true);
        return true;
    } catch (const EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

ExecResult EmbeddedEngine::execute(const QString& sql, const Params& params) {
    ExecResult result;
    run(sql, params, nullptr, {&result, nullptr});
    return result;
}

SinkAnswer EmbeddedEngine::executeInto(const QString& sql, const Params& params, RowSink& rows) {
    SinkAnswer answer;
    run(sql, params, &rows, {nullptr, &answer});
    return answer;
}

const std::shared_ptr<const BatchPlan>& EmbeddedEngine::planOf(const QString& sql) {
    // the same text object as last time is known without reading it
    const RecentPlan& last = recent_[lastRecent_];
    if (last.sql.constData() == sql.constData() && last.sql.size() == sql.size() && last.plan)
        return last.plan;
    return otherPlan(sql);
}

void EmbeddedEngine::run(const QString& sql, const Params& params, RowSink* rows,
                         const Answer& answer) {
    SqliteDatabase& db = database();
    std::lock_guard lock(db.mutex());
    const SessionBook::Scope session(db.sessions(), session_);
    // the plan stays in its slot for the run: a nested run keeps what it evicts until this ends
    const BatchPlan& plan = *planOf(sql);
    struct Running {
        EmbeddedEngine& engine;
        ~Running() {
            if (--engine.runDepth_ == 0)
                engine.evicted_.clear();
        }
    } running{*this};
    ++runDepth_;
    for (const StatementPlan& statement : plan.statements)
        for (const StatementPlan::OutsideDatabase& outside : statement.outside)
            attachOutside(db, outside);
    if (procedureDepth_ == 0)
        scopeIdentity_ = 0;
    bool ownTransaction = false;  // opened by this batch and not yet ended
    // held for the run: a nested run may take the batch's slot
    const std::shared_ptr<const BatchPlan> batch = recent_[lastRecent_].plan;
    const auto runData = [&](const StatementPlan& statement) {
        if (statement.kind != StatementPlan::Query && db.sessions().shared(session_))
            runBesideOthers(statement, params, answer, rows);
        else
            runStatement(statement, params, answer, rows);
    };
    try {
        for (qsizetype index = 0; index < plan.statements.size(); ++index) {
            const StatementPlan& statement = plan.statements[index];
            if (statement.deferred) {
                runData(*compiled(batch, index));
                continue;
            }
            switch (statement.kind) {
                case StatementPlan::Set:
                    runSet(statement);
                    break;
                case StatementPlan::Exec:
                    runExec(statement, params, answer, rows);
                    break;
                case StatementPlan::Begin:
                    beginTransaction();
                    ownTransaction = true;
                    break;
                case StatementPlan::Commit:
                    commit();
                    ownTransaction = false;
                    break;
                case StatementPlan::Rollback:
                    rollback();
                    ownTransaction = false;
                    break;
                default:
                    runData(statement);
                    break;
            }
        }
    } catch (...) {
        // a failed batch leaves no transaction of its own behind
        if (ownTransaction && inTransaction()) {
            try {
                rollback();
            } catch (const EngineError&) {
            }
        }
        throw;
    }
}

std::shared_ptr<const StatementPlan> EmbeddedEngine::compiled(
    const std::shared_ptr<const BatchPlan>& batch, qsizetype index) {
    SqliteDatabase& db = *database_;
    CompiledBatch* c = lastCompiled_;
    if (!c || c->batch.get() != batch.get()) {
        auto it = compiled_.find(batch.get());
        if (it == compiled_.end()) {
            // bounded: the outermost run makes room (a nested one holds what it runs)
            if (compiled_.size() >= 512 && runDepth_ <= 1) {
                compiled_.clear();
                lastCompiled_ = nullptr;
            }
            auto made = std::make_shared<CompiledBatch>();
            made->batch = batch;
            it = compiled_.insert(batch.get(), made);
        }
        c = it.value().get();
        lastCompiled_ = c;
    }
    if (c->generation != db.schemaGeneration()) {
        c->statements.assign(size_t(batch->statements.size()), nullptr);
        c->generation = db.schemaGeneration();
    }
    std::shared_ptr<const StatementPlan>& slot = c->statements[size_t(index)];
    if (!slot)
        slot = std::make_shared<const StatementPlan>(
            compileDataStatement(*batch, batch->statements[index], db.catalog()));
    return slot;
}

const std::shared_ptr<const BatchPlan>& EmbeddedEngine::otherPlan(const QString& sql) {
    const auto holds = [&](const RecentPlan& r) {
        return r.plan && r.sql.size() == sql.size() && r.sql == sql;
    };
    for (size_t i = 0; i < recent_.size(); ++i)
        if (holds(recent_[i])) {
            lastRecent_ = i;
            return recent_[i].plan;
        }
    // the oldest one makes room
    lastRecent_ = nextRecent_;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    RecentPlan& r = recent_[lastRecent_];
    if (runDepth_ > 0 && r.plan)
        evicted_.push_back(std::move(r.plan));  // a running batch may be reading it
    r.plan = planTsql(sql);
    r.sql = sql;
    return r.plan;
}

void EmbeddedEngine::runStatement(const StatementPlan& plan, const Params& params,
                                  const Answer& answer, RowSink*& rows) {
    SqliteDatabase& db = *database_;
    if (plan.explicitIdentity && identityInsert_.compare(plan.table, Qt::CaseInsensitive) != 0)
        throw EngineError(QStringLiteral("Cannot insert explicit value for identity column in "
                                         "table '%1' when IDENTITY_INSERT is set to OFF.")
                              .arg(plan.table),
                          544, QStringLiteral("23000"));
    StatementLease lease{db, db.acquire(plan.sql)};
    if (!plan.resultKinds.isEmpty() && !lease.statement->planned)
        typeColumns(*lease.statement, plan.resultKinds);
    sqlite3_stmt* stmt = lease.statement->stmt;
    bindAll(stmt, plan, params);
    // a mark without a parameter of the plan reads null, not the value of an earlier run
    for (int i = int(plan.params.size()); i < lease.statement->parameters; ++i)
        sqlite3_bind_null(stmt, i + 1);
    db.identity = IdentityValues{sessionIdentity_, scopeIdentity_, db.identity.statement + 1};
    db.clearInserted();
    const QList<Column>& declared = lease.statement->columns;
    const int columnCount = int(declared.size());
    RowSink* sink = nullptr;
    ResultSetRows toAnswer;
    if (columnCount > 0) {
        if (rows) {
            sink = std::exchange(rows, nullptr);
        } else {
            // sized at once: a list grown from empty computes its growth first
            QList<ResultSet>& sets = answer->resultSets;
            if (sets.isEmpty())
                sets.reserve(1);
            toAnswer.set = &sets.emplaceBack();
            toAnswer.expected = lease.statement->lastRows;
            sink = &toAnswer;
        }
    }
    const QList<ValueKind>& kinds = lease.statement->kinds;
    const QList<Column>* typed =
        nullptr;  // the columns, when one without a declared type got its type
    qsizetype count = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList& row = sink->newRow();
        // a buffer used again has its values replaced in place; a new row gets its slots first
        if (row.size() != columnCount) {
            row.clear();
            row.resize(columnCount);
        }
        QVariant* values = row.data();
        for (int i = 0; i < columnCount; ++i)
            readInto(values[i], stmt, i, kinds[i]);
        if (++count == 1 && lease.statement->untyped)
            typed = typedColumns(*lease.statement, row);
    }
    if (sink)
        lease.statement->lastRows = count;
    if (rc != SQLITE_DONE)
        failedStep(db, stmt, rc, plan, params);
    if (sink)
        sink->columns(typed ? *typed : declared);
    // @@IDENTITY follows the last row given an identity, a trigger's included; SCOPE_IDENTITY()
    // and the new row's key only the statement's own rows
    if (db.insertedAny()) {
        const auto inserted = db.takeInserted();
        for (auto row = inserted.crbegin(); row != inserted.crend(); ++row)
            if (db.hasIdentity(row->first)) {
                sessionIdentity_ = row->second;
                break;
            }
    }
    switch (plan.kind) {
        case StatementPlan::Insert: {
            ExecResult& result = *answer;
            result.rowsAffected = sqlite3_changes(db.handle());
            if (result.rowsAffected > 0 && db.hasIdentity(plan.table)) {
                scopeIdentity_ = sqlite3_last_insert_rowid(db.handle());
                result.lastInsertId = qlonglong(scopeIdentity_);
            }
            break;
        }
        case StatementPlan::Update:
        case StatementPlan::Delete:
            answer->rowsAffected = sqlite3_changes(db.handle());
            break;
        case StatementPlan::Ddl:
            db.schemaChanged();
            if (!plan.table.isEmpty())
                holdToColumnTypes(db.handle(), plan.table);
            break;
        default:
            break;
    }
}

void EmbeddedEngine::runSet(const StatementPlan& plan) {
    // Session options of SQL Server; the lock time-out and the identity insert mean something
    // here.
    if (plan.setOption == QLatin1String("IDENTITY_INSERT")) {
        // "table ON" / "table OFF", its words joined
        QString value = plan.setValue;
        const bool on = !value.endsWith(QLatin1String("OFF"), Qt::CaseInsensitive);
        if (!value.endsWith(on ? QLatin1String("ON") : QLatin1String("OFF"), Qt::CaseInsensitive))
            throw EngineError(QStringLiteral("Incorrect syntax near '%1'.").arg(value), 102);
        value.chop(on ? 2 : 3);
        QString table = value.section(QLatin1Char('.'), -1);
        table.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (!on) {
            if (identityInsert_.compare(table, Qt::CaseInsensitive) == 0)
                identityInsert_.clear();
            return;
        }
        if (!identityInsert_.isEmpty() && identityInsert_.compare(table, Qt::CaseInsensitive) != 0)
            throw EngineError(QStringLiteral("IDENTITY_INSERT is already ON for table 'dbo.%1'. "
                                             "Cannot perform SET operation for table '%2'.")
                                  .arg(identityInsert_, table),
                              8107);
        identityInsert_ = table;
        return;
    }
    if (plan.setOption == QLatin1String("LOCK_TIMEOUT")) {
        bool ok = false;
        const int ms = plan.setValue.toInt(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("Incorrect syntax near '%1'.").arg(plan.setValue),
                              102);
        database_->sessions().setLockTimeout(session_, ms);
    }
}

void EmbeddedEngine::runBesideOthers(const StatementPlan& plan, const Params& params,
                                     const Answer& answer, RowSink*& rows) {
    // A row another connection's open transaction wrote is locked: the server makes the
    // statement wait, and the program's one thread would wait for ever. It fails at once
    // instead, with the server's error for a wait that ran out, and nothing of it stays.
    SessionBook::Statement statement(database_->sessions(), session_);
    const qint64 identity = sessionIdentity_;
    const qint64 scope = scopeIdentity_;
    try {
        runStatement(plan, params, answer, rows);
    } catch (const EngineError&) {
        if (!statement.conflicted())
            throw;  // a failure of its own, with no other's row in its way
    }
    if (statement.conflicted()) {
        statement.giveUp();
        sessionIdentity_ = identity;
        scopeIdentity_ = scope;
        throw lockTimeoutError();
    }
    statement.keep();
}

void EmbeddedEngine::runExec(const StatementPlan& plan, const Params& params, const Answer& answer,
                             RowSink*& rows) {
    const QStringList names = ProcedureRegistry::instance().parameters(plan.procedure);
    QList<ProcParam> args;
    int position = 0;
    for (const ExecArg& arg : plan.args) {
        ProcParam p;
        if (!arg.name.isEmpty()) {
            p.name = arg.name;
        } else if (position < names.size()) {
            p.name = names[position];
        } else if (!names.isEmpty()) {
            throw EngineError(
                QStringLiteral("Procedure or function %1 has too many arguments specified.")
                    .arg(ProcedureRegistry::normalise(plan.procedure)),
                8144);
        } else {
            p.name = QString::number(position + 1);
        }
        ++position;
        p.value = arg.source == ExecArg::Param ? paramValue(arg.param, params) : arg.literal;
        p.direction = arg.output ? ProcParam::InOut : ProcParam::In;
        args.append(p);
    }
    ProcResult r = callProcedure(plan.procedure, args, rows);
    if (rows && !r.resultSets.isEmpty())
        moveRows(r.resultSets.takeFirst(), *std::exchange(rows, nullptr));
    ExecResult& result = *answer;
    result.resultSets += r.resultSets;
    result.returnValue = r.returnValue;
}

ProcResult EmbeddedEngine::callProcedure(const QString& name, QList<ProcParam>& params) {
    RowSink* rows = nullptr;
    return callProcedure(name, params, rows);
}

ProcResult EmbeddedEngine::callProcedure(const QString& name, QList<ProcParam>& params,
                                         RowSink*& rows) {
    SqliteDatabase& db = database();
    const Procedure* body = ProcedureRegistry::instance().find(name);
    if (!body)
        throw EngineError(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 2812);
    std::lock_guard lock(db.mutex());
    ProcedureRegistry::instance().checkArguments(name, params);
    EmbeddedProcedureContext context(*this);
    // the procedure is a scope of its own: its inserts do not reach the caller's SCOPE_IDENTITY()
    struct Scope {
        EmbeddedEngine& engine;
        qint64 callerIdentity;
        ~Scope() {
            engine.scopeIdentity_ = callerIdentity;
            --engine.procedureDepth_;
        }
    } scope{*this, std::exchange(scopeIdentity_, 0)};
    ++procedureDepth_;
    context.answerRows = std::exchange(rows, nullptr);
    ProcResult r = (*body)(context, params);
    rows = context.answerRows;
    if (!r.returnValue.isValid())
        r.returnValue = 0;
    return r;
}

void EmbeddedEngine::beginTransaction() {
    SqliteDatabase& db = database();
    std::lock_guard lock(db.mutex());
    const SessionBook::Scope session(db.sessions(), session_);  // its lock time-out
    db.sessions().begin(session_);
}

void EmbeddedEngine::commit() {
    SqliteDatabase& db = database();
    std::lock_guard lock(db.mutex());
    const SessionBook::Scope session(db.sessions(), session_);
    db.sessions().commit(session_);
}

void EmbeddedEngine::rollback() {
    SqliteDatabase& db = database();
    std::lock_guard lock(db.mutex());
    const SessionBook::Scope session(db.sessions(), session_);
    db.sessions().rollback(session_);
}

bool EmbeddedEngine::inTransaction() const {
    return database_ && database_->sessions().inTransaction(session_);
}

}  // namespace kdv::db
