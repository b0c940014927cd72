#pragma once
// One open SQLite database file, shared by every named connection to that file.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/SessionBook.h"
#include "platform/db/TsqlCompiler.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/db/TsqlTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kdv::db {

ValueKind valueKindOf(const QString& declType);
QMetaType::Type metaTypeOf(ValueKind kind);

// The lock of a database handle, shared by every connection to its file, on any thread. The
// thread that holds it may take it again (a procedure's statements run inside its batch). Taken
// and left without a wait, it costs a few instructions: an atomic word that says free, held, or
// held with threads waiting, which are only then woken.
class HandleLock {
public:
    void lock() {
        const std::thread::id me = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return;
        }
        int state = 0;
        if (!state_.compare_exchange_strong(state, 1, std::memory_order_acquire))
            wait(state);
        owner_.store(me, std::memory_order_relaxed);
        depth_ = 1;
    }
    void unlock() {
        if (--depth_ > 0)
            return;
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        if (state_.exchange(0, std::memory_order_release) == 2)
            state_.notify_one();
    }

private:
    // state: 0 free, 1 held, 2 held with threads (possibly) waiting
    void wait(int state) {
        if (state != 2)
            state = state_.exchange(2, std::memory_order_acquire);
        while (state != 0) {
            state_.wait(2, std::memory_order_relaxed);
            state = state_.exchange(2, std::memory_order_acquire);
        }
    }

    std::atomic<int> state_{0};
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // the owner's own count
};

// A prepared statement with its column descriptions, kept for reuse.
struct CachedStatement {
    QByteArray sql;
    sqlite3_stmt* stmt = nullptr;
    QList<Column> columns;
    QList<ValueKind> kinds;
    int parameters = 0;    // its "?" marks
    bool untyped = false;  // a column has no declared type (its kind is Auto)
    // An untyped statement's columns as its last run typed them: a run whose first row gives
    // the same types answers this very list again.
    QList<Column> typedColumns{};
    qsizetype lastRows = 0;  // the rows its last run returned
    bool kept = false;       // the cache's, for the next run of the text
    bool planned = false;    // its columns typed by the statement's compiled plan
    bool busy = false;       // acquired and not yet released
    int recentSlot = -1;     // its place among the database's last released ones; -1: none
};

// How a connection reads its file: the pages through a memory map, so a page the cache left is
// not read again with a system call. Every connection of the engine sets it (as do the
// benchmarks' bare references, so both read alike).
inline constexpr const char* kReadPragmas = "PRAGMA mmap_size=268435456;";

class SqliteDatabase {
public:
    // The database of the file, opened on first use; create makes a missing file.
    static std::shared_ptr<SqliteDatabase> open(const QString& file, bool create = false);
    // A handle of its own on an existing file, shared with no other connection: another
    // workstation on the same database, with its own locks and transactions.
    static std::shared_ptr<SqliteDatabase> openUnshared(const QString& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& file() const { return file_; }
    HandleLock& mutex() { return mutex_; }

    // A prepared statement for the text, from the cache when one is idle; give it back with
    // release (which resets it). Bindings are left to the next run, which binds every mark.
    CachedStatement* acquire(const QByteArray& sql) {
        // the one found last, asked again (a loop runs one text again and again), at once
        CachedStatement* s = recent_[lastRecent_];
        if (s && s->sql.constData() == sql.constData() && s->sql.size() == sql.size() && !s->busy) {
            s->busy = true;
            return s;
        }
        return acquireOther(sql);
    }
    void release(CachedStatement* statement);

    // Whether the table's key is SQLite's own counter (an IDENTITY column of the schema).
    bool hasIdentity(const QString& table);
    // Attaches the file under the schema name unless it already is; false when the file is
    // missing or a transaction is open on the handle (SQLite attaches only outside one).
    bool attach(const QString& schema, const QString& file);
    void schemaChanged();
    // The sessions of the connections on the handle: their transactions, row locks and lock
    // time-outs.
    SessionBook& sessions() { return *sessions_; }
    // Counts the changes of the schema: statements compiled before one are compiled again.
    quint64 schemaGeneration() const { return schemaGeneration_; }
    // What the statement compiler knows of the tables, forgotten at each change of the schema.
    SqliteCatalog& catalog() { return catalog_; }

    // The tables that got rows since the last call, with each one's last row id, the latest
    // last: a statement's own rows and those of the triggers it fired.
    QList<std::pair<QString, qint64>> takeInserted() { return std::exchange(inserted_, {}); }
    void clearInserted() { inserted_.clear(); }
    bool insertedAny() const { return !inserted_.isEmpty(); }

    // What the identity functions answer; set by the connection whose statement runs.
    IdentityValues identity;

private:
    explicit SqliteDatabase(QString file) : file_(std::move(file)) {}
    CachedStatement* acquireOther(const QByteArray& sql);
    static std::shared_ptr<SqliteDatabase> openHandle(const QString& path, bool create);

    QString file_;
    sqlite3* db_ = nullptr;
    HandleLock mutex_;
    QHash<QByteArray, CachedStatement*> statements_;  // the kept ones, idle or busy
    std::array<CachedStatement*, 16> recent_{};       // the last kept ones released (as plans)
    size_t lastRecent_ = 0;                           // the one found last
    size_t nextRecent_ = 0;                           // the one to make room next
    QHash<QString, bool> identity_;
    QList<std::pair<QString, qint64>> inserted_;
    QHash<QString, QString> attached_;  // schema (upper case) -> file
    quint64 schemaGeneration_ = 1;
    SqliteCatalog catalog_{nullptr};
    int userFunctions_ = 0;  // functions of the registry already on the handle
    std::unique_ptr<SessionBook> sessions_;

    // Puts the registry's functions added since the last time on the handle.
    void addUserFunctions();
};

// Binds a value as the engine stores it (dates as their stored text, null as NULL).
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Binds a statement's parameter as the server takes the value where the parameter stands.
void bindParameter(sqlite3_stmt* stmt, int index, const QVariant& value, const ParamRef& ref);

// Runs internal SQL directly on the handle (pragmas, savepoints), bypassing the T-SQL layer.
void execRaw(sqlite3* db, const char* sql);

}  // namespace kdv::db
