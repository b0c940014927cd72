#pragma once
// The sessions of the named connections that share one SQLite handle. On the server each
// connection is a session of its own (its transaction, its row locks, its lock time-out); on the
// shared handle they all meet in SQLite's single transaction, which this book keeps apart: a
// session's rollback undoes its own rows only, and a row another session's open transaction
// wrote is locked to the others.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/DbError.h"

struct sqlite3;
struct sqlite3_value;

namespace kdv::db {

// How long a session waits for another workstation's lock until it sets its own.
constexpr int kDefaultLockTimeoutMs = 30000;

// The server's answer to a lock not granted in time.
EngineError lockTimeoutError();

// A row of a table the book knows by number.
struct RowKey {
    int table = 0;
    qint64 row = 0;
    bool operator==(const RowKey&) const = default;
};

struct RowKeyHash {
    size_t operator()(const RowKey& key) const noexcept {
        return std::hash<qint64>()(key.row) ^ (size_t(key.table) * 0x9e3779b97f4a7c15ULL);
    }
};

// Rows in the order they were first written, kept as runs of consecutive row ids (a
// transaction's inserts make one run). Adding costs a comparison; the first question after
// additions indexes them.
class RowSet {
public:
    void add(int table, qint64 row) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.table == table && row >= last.first && row <= last.last + 1) {
                if (row > last.last)
                    last.last = row;
                return;
            }
        }
        runs_.push_back({table, row, row});
    }
    bool contains(const RowKey& key);
    bool empty() const { return runs_.empty(); }
    void clear();
    // Every row, in the order added (a row written again after others may come twice).
    void forEach(const std::function<void(const RowKey&)>& visit) const;
    void addAll(const RowSet& other);

    // The set as it is now, to come back to (a statement given up).
    struct Mark {
        size_t runs = 0;
        qint64 last = 0;
    };
    Mark mark() const { return runs_.empty() ? Mark{} : Mark{runs_.size(), runs_.back().last}; }
    void truncate(const Mark& mark);

private:
    struct Run {
        int table;
        qint64 first;
        qint64 last;
    };
    std::vector<Run> runs_;
    std::unordered_set<RowKey, RowKeyHash> index_;
    size_t indexedRuns_ = 0;  // runs_[0 .. indexedRuns_) are in the index,
    qint64 indexedLast_ = 0;  // the last of them up to this row
};

// A row as it was before a transaction first wrote it: each column's value by its position in
// the table, or no row at all.
class RowImage {
public:
    RowImage() = default;  // no row
    ~RowImage();
    RowImage(RowImage&& other) noexcept
        : values_(std::move(other.values_)), exists_(other.exists_) {
        other.values_.clear();
    }
    RowImage& operator=(RowImage&& other) noexcept;
    RowImage(const RowImage&) = delete;
    RowImage& operator=(const RowImage&) = delete;

    // The row the change running on the handle is about to update or delete.
    static RowImage beforeChange(sqlite3* handle);

    bool exists() const { return exists_; }
    sqlite3_value* value(int column) const;      // null when not held
    void set(int column, sqlite3_value* value);  // takes a copy

private:
    std::vector<sqlite3_value*> values_;
    bool exists_ = false;
};

// One connection's session on a shared handle.
class Session {
    friend class SessionBook;

    bool open_ = false;
    int lockTimeout_ = kDefaultLockTimeoutMs;
    // The rows its open transaction wrote: its row locks, and what its rollback restores.
    RowSet written_;
    // Those whose state before it is not the file's (another session had written them first).
    std::unordered_map<RowKey, RowImage, RowKeyHash> before_;
};

class SessionBook {
public:
    SessionBook(sqlite3* handle, QString file);
    ~SessionBook();
    SessionBook(const SessionBook&) = delete;
    SessionBook& operator=(const SessionBook&) = delete;

    // While a scope lives the session's statements run on the handle: with its lock time-out,
    // and the rows they write are its own.
    class Scope {
    public:
        Scope(SessionBook& book, Session& session)
            : book_(book), previous_(std::exchange(book.current_, &session)) {
            if (book.appliedTimeout_ != session.lockTimeout_)
                book.applyTimeout(session.lockTimeout_);
        }
        ~Scope() {
            book_.current_ = previous_;
            if (previous_ && book_.appliedTimeout_ != previous_->lockTimeout_)
                book_.applyTimeout(previous_->lockTimeout_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SessionBook& book_;
        Session* previous_;
    };

    void begin(Session& session);
    void commit(Session& session);
    void rollback(Session& session);
    bool inTransaction(const Session& session) const;
    // A connection that closes: its open transaction is rolled back, as the server does.
    void leave(Session& session) noexcept;
    // SET LOCK_TIMEOUT: milliseconds, -1 as long as the engine waits.
    void setLockTimeout(Session& session, int milliseconds);

    // Whether another session's transaction is open on the handle: a statement of this one may
    // then write a row that transaction holds.
    bool shared(const Session& session) const { return open_.size() > (session.open_ ? 1u : 0u); }

    // A statement run while another session's transaction is open: inside a savepoint, given up
    // when the statement wrote a row that transaction holds (and on any failure).
    class Statement {
    public:
        Statement(SessionBook& book, Session& session);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // Whether the statement wrote a row another session's open transaction holds.
        bool conflicted() const { return book_.conflict_; }
        void keep();
        void giveUp() noexcept;

    private:
        SessionBook& book_;
        Session& session_;
        bool outerConflict_;
        RowSet::Mark mark_;
        bool ended_ = false;
    };

    // Tables are described again (a statement changed the schema).
    void schemaChanged();

private:
    struct Table;

    void applyTimeout(int milliseconds);
    // The handle's transaction ended without the book (SQLite rolls it back after some
    // failures): no session's transaction is open any more.
    void settle();
    void close(Session& session);
    void endAll();
    void finish();
    void undo(Session& session);
    RowImage committedRow(const RowKey& key);
    int tableNumber(const char* schema, const char* name);
    bool isMain(const char* schema) {
        return schema == mainName_ || (qstrcmp(schema, "main") == 0 && (mainName_ = schema));
    }
    Table& described(int table);
    void written(int op, const char* schema, const char* name, qint64 before, qint64 after);
    void writtenShared(Session& session, int op, const char* schema, const char* name,
                       qint64 before, qint64 after);

    sqlite3* handle_;
    QString file_;
    sqlite3* committed_ = nullptr;  // a reader of the file: the rows as last committed
    Session* current_ = nullptr;
    int appliedTimeout_ = kDefaultLockTimeoutMs;
    std::vector<Session*> open_;  // sessions with an open transaction (SQLite's is open)
    // Another session than the first wrote or began a transaction since SQLite's began: a
    // rollback then undoes the session's own rows instead of SQLite's whole transaction.
    bool mixed_ = false;
    bool conflict_ = false;  // the running statement wrote a row another session holds
    // Rows written since SQLite's transaction began by statements outside a transaction and by
    // transactions already ended: their state before a later transaction is not the file's.
    RowSet changed_;
    std::vector<Table> tables_;
    const char* mainName_ = nullptr;
    // The names the hook was given last, and their table's number; the numbers of the tables
    // by the address of the name the hook gives (checked against the name: SQLite may reuse it).
    const char* lastSchema_ = nullptr;
    const char* lastName_ = nullptr;
    int lastTable_ = -1;
    std::unordered_map<const char*, int> byName_;
};

}  // namespace kdv::db
