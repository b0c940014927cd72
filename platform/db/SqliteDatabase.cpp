#include "platform/db/SqliteDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <map>

#include "platform/base/Decimal.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/TsqlFunctions.h"

namespace kdv::db {

namespace {
// Recursive: a handle that fails to open is freed while open() still holds the registry.
std::recursive_mutex registryMutex;
// Never destroyed: named connections still open at exit close their handles from static
// destructors, which may run after this function's statics would have been torn down.
std::map<QString, std::weak_ptr<SqliteDatabase>>& registry() {
    // The pointers are weak, so the registry keeps no file open: the handle closes with its last
    // user. Both open and the destructor touch the map only under registryMutex.
    static auto* databases = new std::map<QString, std::weak_ptr<SqliteDatabase>>;
    return *databases;
}
// Nothing is evicted: once this many texts are kept, further ones are prepared for each run and
// finalized on release.
constexpr int kStatementCacheSize = 256;
}  // namespace

ValueKind valueKindOf(const QString& declType) {
    // SQLite gives no declared type for an expression such as COUNT(*), so such a column ends up
    // as Auto.
    if (declType.isEmpty())
        return ValueKind::Auto;
    QString t = declType.toLower();
    // Length and precision do not count: "nvarchar(50)" is cut to "nvarchar" and becomes String,
    // "decimal(10,2)" becomes Double.
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t.truncate(paren);
    t = t.trimmed();
    if (t == QLatin1String("datetime") || t == QLatin1String("date") ||
        t == QLatin1String("smalldatetime") || t == QLatin1String("datetime2"))
        return ValueKind::DateTime;
    if (t == QLatin1String("bit"))
        return ValueKind::Bool;
    if (t == QLatin1String("int") || t == QLatin1String("smallint") ||
        t == QLatin1String("tinyint") || t == QLatin1String("integer"))
        return ValueKind::Int;
    if (t == QLatin1String("bigint"))
        return ValueKind::LongLong;
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("double") ||
        t == QLatin1String("numeric") || t == QLatin1String("decimal"))
        return ValueKind::Double;
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return ValueKind::Money;
    // The substring tests cover char, varchar, nchar, nvarchar, text and ntext alike. They come
    // after the exact names above.
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) ||
        t == QLatin1String("time") || t == QLatin1String("uniqueidentifier") ||
        t == QLatin1String("sysname"))
        return ValueKind::String;
    if (t.contains(QLatin1String("binary")) || t == QLatin1String("image") ||
        t == QLatin1String("blob"))
        return ValueKind::Bytes;
    return ValueKind::Auto;
}

QMetaType::Type metaTypeOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return QMetaType::Int;
        case ValueKind::LongLong:
            return QMetaType::LongLong;
        case ValueKind::Double:
            return QMetaType::Double;
        case ValueKind::Bool:
            return QMetaType::Bool;
        case ValueKind::String:
            return QMetaType::QString;
        case ValueKind::DateTime:
            return QMetaType::QDateTime;
        case ValueKind::Bytes:
            return QMetaType::QByteArray;
        case ValueKind::Money:
            base::registerDecimalType();
            return QMetaType::Type(qMetaTypeId<base::Decimal>());
        case ValueKind::Auto:
            break;
    }
    return QMetaType::UnknownType;
}

void execRaw(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before it is freed, since SQLite allocated it. Of several
        // statements in the text, those before the failing one have already run.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw EngineError(text, sqlite3_extended_errcode(db));
    }
}

namespace {

QString canonicalPath(const QString& file, bool create) {
    // catalog names are matched without regard to case, as the server matches them
    QFileInfo info(file);
    if (!create && !info.exists()) {
        // Qt matches name filters without regard to case by default, so "Sales.db" finds
        // "sales.db". With two such files the choice would be ambiguous, and the name is left as
        // given.
        const QStringList same = info.dir().entryList({info.fileName()}, QDir::Files);
        if (same.size() == 1)
            info = QFileInfo(info.dir().filePath(same.first()));
    }
    // Qt returns an empty canonical path for a missing file, so a file about to be created is
    // keyed by its cleaned absolute path.
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

// A missing file and one SQLite cannot open give the same error, worded and numbered as SQL Server
// reports an unknown database. Only the base name is shown, not the folder.
EngineError cannotOpen(const QString& path) {
    return EngineError(
        QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
            .arg(QFileInfo(path).completeBaseName()),
        4060, QStringLiteral("42000"));
}

}  // namespace

std::shared_ptr<SqliteDatabase> SqliteDatabase::open(const QString& file, bool create) {
    // one handle per file, however the connections spell its path
    const QString path = canonicalPath(file, create);
    // Held until the new handle is registered, so two threads asking for the same file cannot open
    // it twice.
    std::lock_guard lock(registryMutex);
    auto& reg = registry();
    if (auto it = reg.find(path); it != reg.end())
        if (auto existing = it->second.lock())
            return existing;
    std::shared_ptr<SqliteDatabase> database = openHandle(path, create);
    // Overwrites an expired entry left by a handle whose last user has gone but whose destructor
    // has not yet removed it.
    reg[path] = database;
    return database;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::openUnshared(const QString& file) {
    return openHandle(canonicalPath(file, false), false);
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::openHandle(const QString& path, bool create) {
    if (!create && !QFileInfo::exists(path))
        throw cannotOpen(path);
    // Owned before the open call, because SQLite may hand back a handle even when opening fails;
    // the destructor then closes it as the exception leaves.
    std::shared_ptr<SqliteDatabase> database(new SqliteDatabase(path));
    // NOMUTEX turns off SQLite's own locking of the connection, so threads sharing the handle must
    // serialize through mutex().
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &database->db_, flags, nullptr);
    if (rc != SQLITE_OK)
        throw cannotOpen(path);
    database->catalog_ = SqliteCatalog(database->db_);
    sqlite3_extended_result_codes(database->db_, 1);
    // SQLite keeps the foreign key setting per connection, so each new handle must switch it on
    // again. In WAL mode readers do not block the writer.
    execRaw(database->db_,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    execRaw(database->db_, kReadPragmas);
    sqlite3_busy_timeout(database->db_, kDefaultLockTimeoutMs);
    // The functions get the address of the identity member, so later changes to it need no new
    // registration. The object is not copyable, and the address stays valid as long as it lives.
    registerTsqlFunctions(database->db_, &database->identity);
    database->addUserFunctions();
    sqlite3_update_hook(
        database->db_,
        [](void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
            if (op != SQLITE_INSERT)
                return;
            auto& rows = static_cast<SqliteDatabase*>(self)->inserted_;
            const QString name = QString::fromUtf8(table);
            // Moves the table to the end with its newest row id. Inserts of Orders 7, Log 3 and
            // Orders 8 leave Log 3, then Orders 8.
            rows.removeIf([&](const auto& row) { return row.first == name; });
            rows.append({name, rowid});
        },
        database.get());
    // Null until here, and schemaChanged uses it unchecked, so nothing earlier in the set-up may
    // call that.
    database->sessions_ = std::make_unique<SessionBook>(database->db_, path);
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    // Only kept statements are listed here; one lent out without being kept is freed by release.
    // sqlite3_close_v2 puts off the real close while any statement remains.
    for (CachedStatement* s : std::as_const(statements_)) {
        sqlite3_finalize(s->stmt);
        delete s;
    }
    if (db_)
        sqlite3_close_v2(db_);
    std::lock_guard lock(registryMutex);
    auto& reg = registry();
    // The entry may already belong to a newer handle for the same path, or to the shared one when
    // this handle was opened unshared. Only an expired entry is removed.
    if (auto it = reg.find(file_); it != reg.end() && it->second.expired())
        reg.erase(it);
}

void SqliteDatabase::addUserFunctions() {
    FunctionRegistry& registry = FunctionRegistry::instance();
    // Checked before each new prepare, so a function added to the registry after the file was
    // opened is known in time, and an unchanged registry costs one comparison.
    if (registry.revision() == userFunctions_)
        return;
    registerUserFunctions(db_, registry.since(userFunctions_, &userFunctions_), &identity);
}

CachedStatement* SqliteDatabase::acquireOther(const QByteArray& sql) {
    // a window's data sets run a handful of texts in turn: the last few released are found
    // without hashing (a plan's text is the very bytes its statement was kept under, which that
    // statement holds: the same address is the same text)
    const auto idle = [&](size_t slot) {
        // Compares addresses and not contents. An equal text held elsewhere is merely missed here
        // and found by the hash lookup below.
        const CachedStatement* s = recent_[slot];
        return s && s->sql.constData() == sql.constData() && s->sql.size() == sql.size() &&
               !s->busy;
    };
    size_t slot = 0;
    while (slot < recent_.size() && !idle(slot))
        ++slot;
    if (slot < recent_.size()) {
        // Lets the inline acquire find this statement at once when the same text is asked for
        // again.
        lastRecent_ = slot;
        recent_[slot]->busy = true;
        return recent_[slot];
    }
    const auto kept = statements_.constFind(sql);
    if (kept != statements_.cend() && !(*kept)->busy) {
        (*kept)->busy = true;
        return *kept;
    }
    // Must come before the prepare, which fails on a function the handle does not know.
    addUserFunctions();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        throwPrepareError(*this, rc);
    // one statement per plan: text left over would silently not run
    const QByteArray rest = QByteArray(tail, sql.constData() + sql.size() - tail).trimmed();
    // "SELECT 1; SELECT 2" leaves "SELECT 2" and is refused, and so is a trailing comment. A lone
    // extra semicolon passes.
    if (!rest.isEmpty() && rest != ";") {
        sqlite3_finalize(stmt);
        throw EngineError(
            QStringLiteral("Incorrect syntax near '%1'.").arg(QString::fromUtf8(rest.left(30))),
            102, QStringLiteral("42000"));
    }
    auto* s = new CachedStatement{sql, stmt, {}, {}};
    s->parameters = sqlite3_bind_parameter_count(stmt);
    const int count = sqlite3_column_count(stmt);
    s->columns.reserve(count);
    s->kinds.reserve(count);
    for (int i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        c.declType = QString::fromUtf8(sqlite3_column_decltype(stmt, i));
        const ValueKind kind = valueKindOf(c.declType);
        c.type = metaTypeOf(kind);
        s->columns.append(c);
        s->kinds.append(kind);
        // One column without a known kind is enough to mark the whole statement untyped.
        s->untyped = s->untyped || kind == ValueKind::Auto;
    }
    s->busy = true;
    // a second run of a text whose kept statement is busy (a nested run) gets one of its own
    if (kept == statements_.cend() && statements_.size() < kStatementCacheSize) {
        // Without this mark, as for a nested run or a full cache, release finalizes the statement
        // instead of keeping it.
        s->kept = true;
        statements_.insert(sql, s);
    }
    return s;
}

void SqliteDatabase::release(CachedStatement* statement) {
    // Ends the run, so an unfinished read does not go on holding its locks. The result is ignored
    // because it only repeats the error of the last step.
    sqlite3_reset(statement->stmt);
    if (statement->kept) {
        statement->busy = false;
        // A statement that already has a slot keeps it, so none appears twice. Only kept
        // statements get one, and these live until the destructor, so the slots never dangle.
        if (statement->recentSlot < 0) {
            // the oldest one makes room
            CachedStatement*& slot = recent_[nextRecent_];
            // The displaced statement stays in the cache and can still be found by its text; it
            // takes a new slot when next released.
            if (slot)
                slot->recentSlot = -1;
            slot = statement;
            statement->recentSlot = int(nextRecent_);
            // The slots form a ring: after slot 15 comes slot 0.
            nextRecent_ = (nextRecent_ + 1) % recent_.size();
        }
        return;
    }
    sqlite3_finalize(statement->stmt);
    delete statement;
}

bool SqliteDatabase::hasIdentity(const QString& table) {
    // SQLite matches table names without regard to case, so one answer serves each spelling.
    const QString key = table.toLower();
    auto it = identity_.constFind(key);
    if (it != identity_.constEnd())
        return it.value();
    // a single-column INTEGER key is SQLite's row counter
    sqlite3_stmt* stmt = nullptr;
    bool identity = false;
    if (sqlite3_prepare_v2(db_, "SELECT type, pk FROM pragma_table_info(?)", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        int keys = 0;
        bool integerKey = false;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The pk column is 0 outside the key and otherwise the position within it. A single
            // INTEGER key gives true; a key of two INTEGER columns counts 2 and gives false, as
            // does one declared INT.
            if (sqlite3_column_int(stmt, 1) > 0) {
                ++keys;
                integerKey =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                        .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
        identity = keys == 1 && integerKey;
    }
    sqlite3_finalize(stmt);
    // False is remembered as well, until schemaChanged clears the answers.
    identity_.insert(key, identity);
    return identity;
}

bool SqliteDatabase::attach(const QString& schema, const QString& file) {
    std::lock_guard lock(mutex_);
    // Only the schema name is compared: a name already in use answers true whatever file is
    // passed.
    if (attached_.contains(schema.toUpper()))
        return true;
    // Autocommit is off exactly while a transaction is open on the handle.
    if (!QFileInfo(file).isFile() || !sqlite3_get_autocommit(db_))
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const QByteArray path = QDir::toNativeSeparators(file).toUtf8();
    const QByteArray name = schema.toUtf8();
    sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return false;
    attached_.insert(schema.toUpper(), file);
    // The attached file brings new tables, so earlier answers about names may no longer hold. The
    // lock is already held here.
    schemaChanged();
    return true;
}

// Everything derived from the table definitions is dropped together, and the new generation tells
// holders of compiled statements to compile again.
void SqliteDatabase::schemaChanged() {
    identity_.clear();
    sessions_->schemaChanged();
    catalog_.forget();
    ++schemaGeneration_;
    // The prepared statements stay, since SQLite prepares them afresh by itself after a schema
    // change. Only the column typing taken from a compiled plan is marked as out of date.
    for (CachedStatement* s : std::as_const(statements_))
        s->planned = false;
}

}  // namespace kdv::db
