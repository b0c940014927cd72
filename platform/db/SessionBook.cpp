// The preupdate hook's functions are declared only under this option (Debian's library has them).
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "platform/db/SessionBook.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <memory>

#include "platform/db/SqliteDatabase.h"

namespace kdv::db {

EngineError lockTimeoutError() {
    return EngineError(QStringLiteral("Lock request time out period exceeded."), 1222,
                       QStringLiteral("HYT00"));
}

namespace {

// Runs step; the engine's "busy" becomes the server's lock time-out.
template <typename Step>
void busyIsLockTimeout(Step step) {
    try {
        step();
    } catch (const EngineError& e) {
        if ((e.nativeCode() & 0xff) != SQLITE_BUSY)
            throw;
        throw lockTimeoutError();
    }
}

QByteArray quoted(QByteArray name) {
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

// A statement of the book's own, finalized on every way out.
class Prepared {
public:
    Prepared(sqlite3* db, const QByteArray& sql) {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            throw EngineError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    }
    ~Prepared() { sqlite3_finalize(stmt_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // Runs a statement that returns no rows.
    void run(sqlite3* db) {
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            sqlite3_reset(stmt_);
            throw EngineError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
        }
        sqlite3_reset(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// SQLite's AUTOINCREMENT counters roll back with the rows; the server never hands an identity
// value out again. The counters as they stand before a rollback, set back after it.
class Counters {
public:
    explicit Counters(sqlite3* db) : db_(db) {
        sqlite3_stmt* read = nullptr;
        // no table with an identity yet: there is no counter to keep
        if (sqlite3_prepare_v2(db, "SELECT name, seq FROM sqlite_sequence", -1, &read, nullptr) !=
            SQLITE_OK)
            return;
        while (sqlite3_step(read) == SQLITE_ROW)
            counters_.emplace_back(
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                           sqlite3_column_bytes(read, 0)),
                sqlite3_column_int64(read, 1));
        sqlite3_finalize(read);
    }
    void restore() const {
        if (counters_.empty())
            return;
        // a counter the rolled-back transaction created is gone with it: made again, for a table
        // that still stands
        Prepared raise(db_, "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2");
        Prepared make(db_,
                      "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                      "(SELECT 1 FROM sqlite_sequence WHERE name = ?1) AND EXISTS (SELECT 1 FROM "
                      "sqlite_master WHERE type = 'table' AND name = ?1)");
        for (const auto& [table, value] : counters_)
            for (Prepared* write : {&raise, &make}) {
                sqlite3_bind_text(write->get(), 1, table.constData(), int(table.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_int64(write->get(), 2, value);
                write->run(db_);
            }
    }

private:
    sqlite3* db_;
    std::vector<std::pair<QByteArray, qint64>> counters_;
};

}  // namespace

// RowSet

bool RowSet::contains(const RowKey& key) {
    // what came since the last question: the run indexed last may have grown, and new ones
    if (indexedRuns_ > 0) {
        const Run& grown = runs_[indexedRuns_ - 1];
        for (qint64 row = indexedLast_ + 1; row <= grown.last; ++row)
            index_.insert({grown.table, row});
    }
    for (size_t i = indexedRuns_; i < runs_.size(); ++i)
        for (qint64 row = runs_[i].first; row <= runs_[i].last; ++row)
            index_.insert({runs_[i].table, row});
    if (!runs_.empty()) {
        indexedRuns_ = runs_.size();
        indexedLast_ = runs_.back().last;
    }
    return index_.count(key) > 0;
}

void RowSet::clear() {
    runs_.clear();
    index_.clear();
    indexedRuns_ = 0;
    indexedLast_ = 0;
}

void RowSet::forEach(const std::function<void(const RowKey&)>& visit) const {
    for (const Run& run : runs_)
        for (qint64 row = run.first; row <= run.last; ++row)
            visit({run.table, row});
}

void RowSet::addAll(const RowSet& other) {
    runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
}

void RowSet::truncate(const Mark& mark) {
    if (mark.runs > runs_.size())
        return;
    runs_.resize(mark.runs);
    if (!runs_.empty())
        runs_.back().last = mark.last;
    index_.clear();
    indexedRuns_ = 0;
    indexedLast_ = 0;
}

// RowImage

RowImage::~RowImage() {
    for (sqlite3_value* v : values_)
        sqlite3_value_free(v);
}

RowImage& RowImage::operator=(RowImage&& other) noexcept {
    if (this != &other) {
        for (sqlite3_value* v : values_)
            sqlite3_value_free(v);
        values_ = std::move(other.values_);
        other.values_.clear();
        exists_ = other.exists_;
    }
    return *this;
}

RowImage RowImage::beforeChange(sqlite3* handle) {
    RowImage image;
    image.exists_ = true;
    const int columns = sqlite3_preupdate_count(handle);
    image.values_.resize(size_t(std::max(columns, 0)), nullptr);
    for (int i = 0; i < columns; ++i) {
        sqlite3_value* old = nullptr;
        if (sqlite3_preupdate_old(handle, i, &old) == SQLITE_OK && old)
            image.values_[size_t(i)] = sqlite3_value_dup(old);
    }
    return image;
}

sqlite3_value* RowImage::value(int column) const {
    return column >= 0 && size_t(column) < values_.size() ? values_[size_t(column)] : nullptr;
}

void RowImage::set(int column, sqlite3_value* value) {
    exists_ = true;
    if (values_.size() <= size_t(column))
        values_.resize(size_t(column) + 1, nullptr);
    sqlite3_value_free(values_[size_t(column)]);
    values_[size_t(column)] = sqlite3_value_dup(value);
}

// SessionBook

// A table the hook named, and once a rollback needs it, how its rows are read and written back.
struct SessionBook::Table {
    QByteArray schema;
    QByteArray name;
    bool described = false;
    std::vector<int> columns{};  // the positions of the columns a row is written back with
    QByteArray select{};         // one row by its id, as the file holds it
    QByteArray remove{};         // deletes one row by its id
    QByteArray insert{};         // the row id (unless a column is it), then the columns
};

SessionBook::SessionBook(sqlite3* handle, QString file) : handle_(handle), file_(std::move(file)) {
    sqlite3_preupdate_hook(
        handle_,
        [](void* book, sqlite3*, int op, const char* schema, const char* name, sqlite3_int64 before,
           sqlite3_int64 after) {
            static_cast<SessionBook*>(book)->written(op, schema, name, before, after);
        },
        this);
}

SessionBook::~SessionBook() {
    if (committed_)
        sqlite3_close_v2(committed_);
}

void SessionBook::schemaChanged() {
    for (Table& table : tables_)
        table.described = false;
}

void SessionBook::applyTimeout(int milliseconds) {
    sqlite3_busy_timeout(handle_, milliseconds < 0 ? INT_MAX : milliseconds);
    appliedTimeout_ = milliseconds;
}

void SessionBook::setLockTimeout(Session& session, int milliseconds) {
    session.lockTimeout_ = milliseconds;
    if (current_ == &session && appliedTimeout_ != milliseconds)
        applyTimeout(milliseconds);
}

bool SessionBook::inTransaction(const Session& session) const {
    return session.open_ && !sqlite3_get_autocommit(handle_);
}

void SessionBook::settle() {
    if (!open_.empty() && sqlite3_get_autocommit(handle_))
        endAll();
}

void SessionBook::close(Session& session) {
    session.open_ = false;
    session.written_.clear();
    session.before_.clear();
    open_.erase(std::remove(open_.begin(), open_.end(), &session), open_.end());
}

void SessionBook::endAll() {
    while (!open_.empty())
        close(*open_.back());
    mixed_ = false;
    conflict_ = false;
    changed_.clear();
    schemaChanged();  // another workstation may change it once the file's lock is free
}

void SessionBook::finish() {
    // what the other sessions wrote meanwhile is theirs and stays
    try {
        busyIsLockTimeout([&] { execRaw(handle_, "COMMIT"); });
    } catch (...) {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        endAll();
        throw;
    }
    endAll();
}

void SessionBook::begin(Session& session) {
    settle();
    if (session.open_)
        throw EngineError(
            QStringLiteral("A transaction is already active; nested transactions are not "
                           "supported."),
            0, QStringLiteral("25000"));
    if (open_.empty()) {
        // another workstation holding the write lock past the time-out: the server's error
        busyIsLockTimeout([&] { execRaw(handle_, "BEGIN IMMEDIATE"); });
    } else {
        mixed_ = true;  // SQLite's transaction is already this program's: no wait
    }
    session.open_ = true;
    open_.push_back(&session);
}

void SessionBook::commit(Session& session) {
    settle();
    if (!session.open_)
        throw EngineError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding "
                                         "BEGIN TRANSACTION."),
                          3902, QStringLiteral("25000"));
    if (open_.size() == 1) {
        busyIsLockTimeout([&] { execRaw(handle_, "COMMIT"); });
        endAll();
        return;
    }
    // SQLite's transaction goes on for the others; this one's rows are written for good
    changed_.addAll(session.written_);
    close(session);
}

void SessionBook::rollback(Session& session) {
    settle();
    if (!session.open_)
        throw EngineError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding "
                                         "BEGIN TRANSACTION."),
                          3903, QStringLiteral("25000"));
    if (open_.size() == 1 && !mixed_) {
        // all SQLite's transaction holds is this session's; the identity counters stay, set
        // back in a transaction of their own (a savepoint held from the start would make SQLite
        // keep the first image of every page the transaction writes)
        const Counters counters(handle_);
        try {
            execRaw(handle_, "ROLLBACK");
        } catch (...) {
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
            endAll();
            throw;
        }
        endAll();
        try {
            busyIsLockTimeout([&] { execRaw(handle_, "BEGIN IMMEDIATE"); });
            counters.restore();
            execRaw(handle_, "COMMIT");
        } catch (...) {
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    undo(session);
    changed_.addAll(session.written_);
    close(session);
    if (open_.empty())
        finish();
}

void SessionBook::leave(Session& session) noexcept {
    if (current_ == &session)
        current_ = nullptr;
    if (!session.open_)
        return;
    try {
        rollback(session);
        return;
    } catch (...) {
    }
    // its rows could not be restored: they stay, as the others' do
    if (session.open_) {
        close(session);
        if (open_.empty()) {
            try {
                finish();
            } catch (...) {
            }
        }
    }
}

void SessionBook::written(int op, const char* schema, const char* name, qint64 before,
                          qint64 after) {
    Session* session = current_;
    if (open_.empty() || !session)
        return;  // no transaction is open: the write is the file's at once
    if (!mixed_ && session->open_ && isMain(schema)) {
        // the only session in SQLite's transaction: its rollback is SQLite's, which needs no
        // images; only the rows, which are its locks should another session come
        const int table = tableNumber(schema, name);
        session->written_.add(table, op == SQLITE_INSERT ? after : before);
        if (op == SQLITE_UPDATE && after != before)
            session->written_.add(table, after);
        return;
    }
    writtenShared(*session, op, schema, name, before, after);
}

[[gnu::noinline]] void SessionBook::writtenShared(Session& session, int op, const char* schema,
                                                  const char* name, qint64 before, qint64 after) {
    if (!session.open_)
        mixed_ = true;
    const int table = tableNumber(schema, name);
    const bool main = isMain(schema);
    const auto row = [&](qint64 id, bool existed) {
        const RowKey key{table, id};
        for (Session* other : open_)
            if (other != &session && other->written_.contains(key)) {
                conflict_ = true;  // the server would wait for that transaction
                return;
            }
        if (!session.open_) {
            changed_.add(table, id);
            return;
        }
        // the row's state before this transaction, where the file does not hold it
        if ((!main || changed_.contains(key)) && !session.before_.count(key) &&
            !session.written_.contains(key))
            session.before_.emplace(key, existed ? RowImage::beforeChange(handle_) : RowImage());
        session.written_.add(table, id);
    };
    switch (op) {
        case SQLITE_INSERT:
            row(after, false);
            break;
        case SQLITE_DELETE:
            row(before, true);
            break;
        default:
            row(before, true);
            if (after != before)
                row(after, false);
            break;
    }
}

int SessionBook::tableNumber(const char* schema, const char* name) {
    // the hook names a table by SQLite's own text of its name, the same text row after row
    if (name == lastName_ && schema == lastSchema_ && tables_[size_t(lastTable_)].name == name &&
        tables_[size_t(lastTable_)].schema == schema)
        return lastTable_;
    int number = -1;
    if (const auto known = byName_.find(name); known != byName_.end()) {
        const Table& table = tables_[size_t(known->second)];
        if (table.name == name && table.schema == schema)
            number = known->second;
    }
    for (size_t i = 0; i < tables_.size() && number < 0; ++i)
        if (tables_[i].name == name && tables_[i].schema == schema)
            number = int(i);
    if (number < 0) {
        tables_.push_back(Table{QByteArray(schema), QByteArray(name)});
        number = int(tables_.size()) - 1;
    }
    byName_[name] = number;
    lastSchema_ = schema;
    lastName_ = name;
    lastTable_ = number;
    return number;
}

SessionBook::Table& SessionBook::described(int number) {
    Table& table = tables_[size_t(number)];
    if (table.described)
        return table;
    Prepared info(handle_, "SELECT cid, name, type, pk, hidden FROM pragma_table_xinfo(?1, ?2)");
    sqlite3_bind_text(info.get(), 1, table.name.constData(), int(table.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(info.get(), 2, table.schema.constData(), int(table.schema.size()),
                      SQLITE_STATIC);
    table.columns.clear();
    QList<QByteArray> names;  // every column's, for the name the row id goes by
    QByteArrayList written;   // the columns written back
    int keys = 0;
    QByteArray integerKey;  // a single INTEGER key column is the row id
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const auto text = [&](int i) {
            return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), i)),
                              sqlite3_column_bytes(info.get(), i));
        };
        const QByteArray column = text(1);
        names << column.toLower();
        if (sqlite3_column_int(info.get(), 3) > 0) {
            ++keys;
            integerKey = text(2).compare("INTEGER", Qt::CaseInsensitive) == 0 ? column : "";
        }
        if (sqlite3_column_int(info.get(), 4) == 0) {
            table.columns.push_back(sqlite3_column_int(info.get(), 0));
            written << quoted(column);
        }
    }
    const QString shown = QString::fromUtf8(table.name);
    if (written.isEmpty())
        throw EngineError(QStringLiteral("Invalid object name '%1'.").arg(shown), 208);
    QByteArray rowid;
    if (keys == 1 && !integerKey.isEmpty()) {
        rowid = quoted(integerKey);
    } else {
        for (const char* alias : {"rowid", "_rowid_", "oid"})
            if (rowid.isEmpty() && !names.contains(QByteArray(alias)))
                rowid = alias;
        if (rowid.isEmpty())
            throw EngineError(
                QStringLiteral("The rows table '%1' wrote cannot be told apart.").arg(shown));
    }
    const QByteArray qualified = quoted(table.schema) + '.' + quoted(table.name);
    const QByteArray list = written.join(", ");
    table.select = "SELECT " + list + " FROM " + quoted(table.name) + " WHERE " + rowid + " = ?";
    table.remove = "DELETE FROM " + qualified + " WHERE " + rowid + " = ?";
    const bool ownId = keys != 1 || integerKey.isEmpty();
    QByteArray marks = ownId ? "?" : "";
    for (qsizetype i = 0; i < written.size(); ++i)
        marks += marks.isEmpty() ? "?" : ", ?";
    table.insert = "INSERT INTO " + qualified + " (" + (ownId ? rowid + ", " : QByteArray()) +
                   list + ") VALUES (" + marks + ")";
    table.described = true;
    return table;
}

RowImage SessionBook::committedRow(const RowKey& key) {
    Table& table = described(key.table);
    if (table.schema != "main")
        throw EngineError(QStringLiteral("The rows of '%1' cannot be restored.")
                              .arg(QString::fromUtf8(table.name)));
    if (!committed_) {
        if (sqlite3_open_v2(file_.toUtf8().constData(), &committed_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(std::exchange(committed_, nullptr));
            throw EngineError(QStringLiteral("Cannot read the database \"%1\".")
                                  .arg(QFileInfo(file_).completeBaseName()));
        }
        sqlite3_busy_timeout(committed_, kDefaultLockTimeoutMs);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(committed_, table.select.constData(), int(table.select.size()), &stmt,
                           nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(committed_));
        sqlite3_finalize(stmt);
        if (message.startsWith(QLatin1String("no such table")))
            return {};  // a table made in this transaction
        throw EngineError(message);
    }
    RowImage image;
    sqlite3_bind_int64(stmt, 1, key.row);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        for (size_t i = 0; i < table.columns.size(); ++i)
            image.set(table.columns[i], sqlite3_column_value(stmt, int(i)));
    const QString message = QString::fromUtf8(sqlite3_errmsg(committed_));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw EngineError(message, rc);
    return image;
}

void SessionBook::undo(Session& session) {
    std::vector<RowKey> rows;  // each once, in the order first written
    std::unordered_set<RowKey, RowKeyHash> seen;
    session.written_.forEach([&](const RowKey& key) {
        if (seen.insert(key).second)
            rows.push_back(key);
    });
    // each row as it was before the session first wrote it: held, or as the file holds it
    std::vector<RowImage> read(rows.size());
    std::vector<const RowImage*> images(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        described(rows[i].table);
        const auto held = session.before_.find(rows[i]);
        if (held != session.before_.end()) {
            images[i] = &held->second;
        } else {
            read[i] = committedRow(rows[i]);
            images[i] = &read[i];
        }
    }
    // Written back as they were, the rows its triggers wrote among them: the triggers stay
    // still, and keys are checked once all rows are back. Every row goes first, so that no
    // key it gave up stands in the way of another.
    struct Still {
        SessionBook& book;
        Session* running;
        int triggers = 1;
        explicit Still(SessionBook& b) : book(b), running(std::exchange(b.current_, nullptr)) {
            sqlite3_db_config(book.handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
            sqlite3_db_config(book.handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
            execRaw(book.handle_, "PRAGMA defer_foreign_keys = ON");
        }
        ~Still() {
            sqlite3_exec(book.handle_, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr,
                         nullptr);
            sqlite3_db_config(book.handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, triggers, nullptr);
            book.current_ = running;
        }
    } still(*this);
    execRaw(handle_, "SAVEPOINT kdv_undo");
    try {
        std::vector<std::unique_ptr<Prepared>> removes(tables_.size());
        std::vector<std::unique_ptr<Prepared>> inserts(tables_.size());
        for (const RowKey& key : rows) {
            auto& remove = removes[size_t(key.table)];
            if (!remove)
                remove = std::make_unique<Prepared>(handle_, tables_[size_t(key.table)].remove);
            sqlite3_bind_int64(remove->get(), 1, key.row);
            remove->run(handle_);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!images[i]->exists())
                continue;
            const Table& table = tables_[size_t(rows[i].table)];
            auto& insert = inserts[size_t(rows[i].table)];
            if (!insert)
                insert = std::make_unique<Prepared>(handle_, table.insert);
            int mark = 1;
            if (sqlite3_bind_parameter_count(insert->get()) > int(table.columns.size()))
                sqlite3_bind_int64(insert->get(), mark++, rows[i].row);
            for (const int column : table.columns) {
                if (sqlite3_value* v = images[i]->value(column))
                    sqlite3_bind_value(insert->get(), mark++, v);
                else
                    sqlite3_bind_null(insert->get(), mark++);
            }
            insert->run(handle_);
        }
        execRaw(handle_, "RELEASE kdv_undo");
    } catch (...) {
        sqlite3_exec(handle_, "ROLLBACK TO kdv_undo; RELEASE kdv_undo", nullptr, nullptr, nullptr);
        throw;
    }
}

// SessionBook::Statement

SessionBook::Statement::Statement(SessionBook& book, Session& session)
    : book_(book), session_(session), outerConflict_(std::exchange(book.conflict_, false)) {
    book_.settle();
    mark_ = session_.written_.mark();
    execRaw(book_.handle_, "SAVEPOINT kdv_statement");
}

SessionBook::Statement::~Statement() {
    if (!ended_)
        giveUp();
    book_.conflict_ = outerConflict_;
}

void SessionBook::Statement::keep() {
    execRaw(book_.handle_, "RELEASE kdv_statement");
    ended_ = true;
}

void SessionBook::Statement::giveUp() noexcept {
    ended_ = true;
    try {
        // the identity values the statement's rows took are not handed out again
        const Counters counters(book_.handle_);
        execRaw(book_.handle_, "ROLLBACK TO kdv_statement");
        counters.restore();
    } catch (...) {
        sqlite3_exec(book_.handle_, "ROLLBACK TO kdv_statement", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(book_.handle_, "RELEASE kdv_statement", nullptr, nullptr, nullptr);
    session_.written_.truncate(mark_);
}

}  // namespace kdv::db
