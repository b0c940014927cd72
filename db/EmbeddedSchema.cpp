/*
 * Picks the SQL scripts that belong to a kind of database, builds an embedded database file from
 * them and tells later whether a file still matches them. createEmbeddedDatabase runs the schema
 * batches through the engine, then the triggers straight on SQLite, then the demo scripts if
 * parameters were given, and records a fingerprint of the script names and texts. The fingerprint
 * is kept twice, in full in a table and as a number in the file header; builtFrom compares the
 * number first and reads the table if the header gives none.
 */
#include "db/EmbeddedSchema.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include "platform/db/ColumnStorage.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqliteDatabase.h"

// Scripts are compiled into the library (a generated resource file of db/schema and db/demo).
static void initScriptResources() {
    // The macro declares an external function, so it has to be used outside a namespace or the
    // name would not link.
    Q_INIT_RESOURCE(kdv_db_scripts);
}

namespace kdv::db {

namespace {

// Looks at the first line only: "-- databases: domains, erp" gives Domains and Erp. Without such a
// header a script counts as Business; a header naming no known kind gives an empty list, and the
// script is then used for none.
QList<DatabaseKind> kindsOf(const QString& text) {
    static const QRegularExpression header(QStringLiteral("^--\\s*databases:(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = header.match(text.section(QLatin1Char('\n'), 0, 0).trimmed());
    if (!m.hasMatch())
        return {DatabaseKind::Business};
    QList<DatabaseKind> kinds;
    const QString list = m.captured(1).toLower();
    if (list.contains(QLatin1String("domains")))
        kinds << DatabaseKind::Domains;
    if (list.contains(QLatin1String("business")))
        kinds << DatabaseKind::Business;
    if (list.contains(QLatin1String("erp")))
        kinds << DatabaseKind::Erp;
    return kinds;
}

QList<SqlScript> scriptsIn(const QString& folder, DatabaseKind kind) {
    initScriptResources();
    QDir dir(QStringLiteral(":/db/") + folder);
    QList<SqlScript> scripts;
    // Sorted by name, which sets both the order of execution and the order in which the
    // fingerprint takes the scripts in.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (kindsOf(text).contains(kind))
            scripts.append(SqlScript{folder + QLatin1Char('/') + name, text});
    }
    return scripts;
}

const QString kFingerprintTable = QStringLiteral("VersaoEsquema");

// The file header's user version holds a digest of the fingerprint as well: it is read without
// the schema, which takes a start most of a database's opening to parse.
int digestOf(const QString& fingerprint) {
    const QByteArray hash =
        QCryptographicHash::hash(fingerprint.toUtf8(), QCryptographicHash::Sha256);
    // Takes the first four bytes and drops the sign bit, since user_version is a signed 32-bit
    // number: a hash starting 80 00 00 05 gives 5.
    const int digest = int(qFromBigEndian<quint32>(hash.constData()) & 0x7fffffffu);
    // 0 is what a header without a digest reads as, so a digest of 0 becomes 1.
    return digest == 0 ? 1 : digest;
}

// The digest in the file's header: 0 for a file written before the header held one, -1 when
// the file cannot be read.
int headerDigest(const QString& file) {
    sqlite3* db = nullptr;
    int digest = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            digest = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Needed even after a failed open, which normally still leaves a handle to release.
    sqlite3_close(db);
    return digest;
}

QStringList batchesOf(const QString& text) {
    // Multiline mode lets ^ and $ match at each line, so GO splits only where it stands alone on a
    // line, in either case.
    static const QRegularExpression go(
        QStringLiteral("^\\s*GO\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return text.split(go);
}

// A trigger is written in the embedded engine's own language (the T-SQL layer runs no
// control of flow), so the loader hands it to the engine as it is, once the tables exist.
bool isTrigger(const QString& batch) {
    // Comment lines ahead of CREATE TRIGGER are allowed for, so a described trigger is still
    // recognised.
    static const QRegularExpression trigger(
        QStringLiteral("^\\s*(--[^\\n]*\\n\\s*)*CREATE\\s+TRIGGER\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return trigger.match(batch).hasMatch();
}

}  // namespace

QList<SqlScript> schemaScripts(DatabaseKind kind) {
    return scriptsIn(QStringLiteral("schema"), kind);
}

QList<SqlScript> demoScripts(DatabaseKind kind) {
    return scriptsIn(QStringLiteral("demo"), kind);
}

void runScript(Engine& engine, const SqlScript& script, const Params& params) {
    for (const QString& batch : batchesOf(script.text)) {
        // Triggers are left for createEmbeddedDatabase, which looks for them in the schema
        // scripts, so that is where they belong.
        if (batch.trimmed().isEmpty() || isTrigger(batch))
            continue;
        try {
            engine.execute(batch, params);
        } catch (const EngineError& e) {
            // Puts the script's name in front of the message and keeps the native code and SQL
            // state.
            throw EngineError(QStringLiteral("%1: %2").arg(script.name, e.message()),
                              e.nativeCode(), e.sqlState());
        }
    }
}

// Hashes names as well as texts, so renaming a script also marks a file as outdated. Parameter
// values do not enter, so a demo built with last month's dates still matches this month.
QString schemaFingerprint(DatabaseKind kind, bool withDemo) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QList<SqlScript> scripts = schemaScripts(kind);
    if (withDemo)
        scripts += demoScripts(kind);
    for (const SqlScript& s : scripts) {
        hash.addData(s.name.toUtf8());
        hash.addData(s.text.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool builtFrom(const QString& file, const QString& fingerprint) {
    if (!QFileInfo::exists(file))
        return false;
    const int digest = headerDigest(file);
    // A positive digest decides alone. With 0 or -1 the full fingerprint in the table is compared
    // instead.
    if (digest > 0)
        return digest == digestOf(fingerprint);
    return storedFingerprint(file) == fingerprint;
}

// Returns an empty string if the file, the table or its row is missing or the engine fails; that
// never equals a real fingerprint, so builtFrom answers false.
QString storedFingerprint(const QString& file) {
    if (!QFileInfo::exists(file))
        return {};
    const QFileInfo info(file);
    try {
        std::unique_ptr<Engine> engine =
            createEngine(ConnectionData::embedded(info.absolutePath(), info.fileName()),
                         QStringLiteral("schema-check"));
        engine->open();
        const ExecResult r =
            engine->execute(QStringLiteral("SELECT dsEsquema FROM ") + kFingerprintTable, {});
        if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
            return {};
        return r.resultSets.first().rows.first().value(0).toString();
    } catch (const EngineError&) {
        return {};
    }
}

bool createEmbeddedDatabase(const QString& file, DatabaseKind kind, QString* error,
                            const Params* demoParams) {
    const QFileInfo info(file);
    // built beside the file under another name, moved into place when complete
    const QString building = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                             QStringLiteral(".new.db");
    // Leftovers of an interrupted build must go, log included, or SQLite could apply an old log to
    // the new file.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    try {
        {
            EmbeddedEngine::createDatabaseFile(building);
            std::unique_ptr<Engine> engine = createEngine(
                ConnectionData::embedded(info.absolutePath(), QFileInfo(building).fileName()),
                QStringLiteral("schema-build"));
            engine->open();
            engine->beginTransaction();
            // the same handle as the engine's, inside its transaction
            const std::shared_ptr<SqliteDatabase> handle = SqliteDatabase::open(building);
            DeferredColumnTypes columnTypes(handle->handle());
            const QList<SqlScript> schema = schemaScripts(kind);
            for (const SqlScript& s : schema)
                runScript(*engine, s);
            columnTypes.hold();
            // A second pass over the scripts, so a trigger may name a table from a later script.
            // It comes before the demo data, whose rows therefore meet the triggers.
            for (const SqlScript& s : schema)
                for (const QString& batch : batchesOf(s.text))
                    if (isTrigger(batch)) {
                        try {
                            execRaw(handle->handle(), batch.toUtf8().constData());
                        } catch (const EngineError& e) {
                            throw EngineError(QStringLiteral("%1: %2").arg(s.name, e.message()),
                                              e.nativeCode(), e.sqlState());
                        }
                    }
            handle->schemaChanged();
            if (demoParams)
                for (const SqlScript& s : demoScripts(kind))
                    runScript(*engine, s, *demoParams);
            // 40 characters hold a SHA-1 in hex exactly.
            engine->execute(QStringLiteral("CREATE TABLE %1 (dsEsquema VARCHAR(40) NOT NULL)")
                                .arg(kFingerprintTable),
                            {});
            // The demo scripts count only if they were run, so builtFrom must be asked with a
            // fingerprint made with the same choice.
            const QString fingerprint = schemaFingerprint(kind, demoParams != nullptr);
            engine->execute(
                QStringLiteral("INSERT INTO %1 (dsEsquema) VALUES (:f)").arg(kFingerprintTable),
                {{QStringLiteral("f"), fingerprint}});
            execRaw(handle->handle(),
                    QByteArray("PRAGMA user_version = " + QByteArray::number(digestOf(fingerprint)))
                        .constData());
            engine->commit();
        }  // the last connection to the new file closes it (and folds its log into it)
        // The old file goes only once the build is complete, and must go because QFile::rename
        // does not overwrite. Its log files go too, as SQLite would take them for the new file's.
        QFile::remove(info.absoluteFilePath());
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(info.absoluteFilePath() + QLatin1String(suffix));
        if (!QFile::rename(building, info.absoluteFilePath())) {
            if (error)
                *error = QStringLiteral("cannot move %1 into place").arg(building);
            return false;
        }
        return true;
    } catch (const EngineError& e) {
        // The inner block's engine and handle are already destroyed here, so they no longer hold
        // the files open. The existing database has not been touched by a failed build.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(building + QLatin1String(suffix));
        if (error)
            *error = e.message();
        return false;
    }
}

}  // namespace kdv::db
