/*
 * Makes SQLite columns keep values as the SQL Server types they are declared with. holdNow reads a
 * table's types through columnTypeOf and writes them as short codes into an insert and an update
 * trigger; when one fires, its condition calls tsql_unstored to judge the new row and its body
 * calls tsql_stored to rewrite it. Both functions share examine for the verdict, and a refusal
 * travels as an error message that storageRefusalOf takes apart. registerColumnStorage must run on
 * a handle before statements there can fire the triggers. Waiting renewals sit in one map, guarded
 * by a mutex.
 */
#include "platform/db/ColumnStorage.h"

#include <sqlite3.h>

#include <QList>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "platform/db/SqliteDatabase.h"
#include "platform/db/SqliteSchema.h"

namespace kdv::db {

namespace {

// Marks the triggers made here, so that holdNow can find and drop them. Triggers in a database
// file outlive the program: with another prefix, the ones already there would no longer be found.
constexpr char kTriggerPrefix[] = "kdv_stored_";
// Opens every refusal message, which tells it from SQLite's own errors. The control character \x1f
// also separates the fields that follow.
const QString kRefusalMark = QStringLiteral("kdv-refusal\x1f");
constexpr int kValuesPerCall = 100;  // a function takes at most 127 arguments

// The one-letter codes of the kinds in the triggers' text ("v50:dsNome;s:flAtivo").
constexpr char kCodes[] = "?vcwnybtsilx";

// These names go into the refusal as the column's type. Other needs none, since examine never
// refuses it.
const char* typeName(ColumnType::Kind kind) {
    switch (kind) {
        case ColumnType::VarChar:
            return "varchar";
        case ColumnType::Char:
            return "char";
        case ColumnType::NVarChar:
            return "nvarchar";
        case ColumnType::NChar:
            return "nchar";
        case ColumnType::VarBinary:
            return "varbinary";
        case ColumnType::Binary:
            return "binary";
        case ColumnType::TinyInt:
            return "tinyint";
        case ColumnType::SmallInt:
            return "smallint";
        case ColumnType::Int:
            return "int";
        case ColumnType::BigInt:
            return "bigint";
        case ColumnType::Bit:
            return "bit";
        case ColumnType::Other:
            break;
    }
    return "";
}

bool isText(ColumnType::Kind k) {
    return k == ColumnType::VarChar || k == ColumnType::Char || k == ColumnType::NVarChar ||
           k == ColumnType::NChar;
}
bool isBinary(ColumnType::Kind k) {
    return k == ColumnType::VarBinary || k == ColumnType::Binary;
}
bool isInteger(ColumnType::Kind k) {
    return k == ColumnType::TinyInt || k == ColumnType::SmallInt || k == ColumnType::Int ||
           k == ColumnType::BigInt;
}

// The default serves bigint, where any 64-bit integer is in range; only doubles and texts can
// still overflow it.
std::pair<qint64, qint64> rangeOf(ColumnType::Kind k) {
    switch (k) {
        case ColumnType::TinyInt:
            return {0, 255};
        case ColumnType::SmallInt:
            return {-32768, 32767};
        case ColumnType::Int:
            return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
        default:
            return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// What one column is held to. The name serves only to report a refusal, and is empty in the rule
// that tsql_stored receives.
struct Rule {
    ColumnType type;
    QString column;
};

// "v50:dsNome;s:flAtivo" and back.
QString ruleText(const ColumnType& type) {
    // The letter is found by the kind's position, so kCodes must follow the order of
    // ColumnType::Kind. Existing triggers hold these letters in their text, and a changed letter
    // would be misread until the triggers are renewed. A length of 0 is left out: varchar(50)
    // gives "v50", smallint gives "s".
    QString code{QLatin1Char(kCodes[type.kind])};
    if (type.length > 0)
        code += QString::number(type.length);
    return code;
}

QList<Rule> parseRules(const char* text, int bytes) {
    QList<Rule> rules;
    for (const QString& entry : QString::fromUtf8(text, bytes).split(QLatin1Char(';'))) {
        // Only the first colon separates, so a column name may hold colons itself. An entry
        // without one is a bare code, as tsql_stored gets it.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString code = colon < 0 ? entry : entry.left(colon);
        Rule r;
        const char* at = code.isEmpty() ? nullptr : strchr(kCodes, code.at(0).toLatin1());
        r.type.kind = at ? ColumnType::Kind(at - kCodes) : ColumnType::Other;
        // A code without digits gives length 0, which matches what ruleText leaves out.
        r.type.length = code.mid(1).toInt();
        r.column = colon < 0 ? QString() : entry.mid(colon + 1);
        rules.append(r);
    }
    return rules;
}

// The rules a trigger passes as its first argument, parsed once per statement.
const QList<Rule>* rulesOf(sqlite3_context* ctx, sqlite3_value* text) {
    // SQLite can keep data beside a constant argument between calls of one statement, which spares
    // parsing the rules again for each row.
    if (const auto* kept = static_cast<const QList<Rule>*>(sqlite3_get_auxdata(ctx, 0)))
        return kept;
    auto* made = new QList<Rule>(parseRules(reinterpret_cast<const char*>(sqlite3_value_text(text)),
                                            sqlite3_value_bytes(text)));
    // From here the list belongs to SQLite, which may delete it at once if it cannot keep it. That
    // is why the pointer is asked for again below and made is not used any more.
    sqlite3_set_auxdata(ctx, 0, made, [](void* p) { delete static_cast<QList<Rule>*>(p); });
    if (const auto* kept = static_cast<const QList<Rule>*>(sqlite3_get_auxdata(ctx, 0)))
        return kept;
    // not kept (the destructor already ran): parse again for this call alone
    thread_local QList<Rule> once;
    // The list lives on in the thread after the return, but the next call that ends up here
    // overwrites it, so callers must not hold on to the pointer.
    once = parseRules(reinterpret_cast<const char*>(sqlite3_value_text(text)),
                      sqlite3_value_bytes(text));
    return &once;
}

// Characters of UTF-8 text: code points, or UTF-16 units for the national types.
int charactersOf(const unsigned char* p, int bytes, bool national) {
    int n = 0;
    for (int i = 0; i < bytes; ++i) {
        // Counts the bytes that start a character and skips continuation bytes. A four-byte
        // character starts with 0xF0 or more and takes two UTF-16 units, hence one more for the
        // national types: an emoji of this kind counts 1 in a varchar and 2 in an nvarchar.
        n += (p[i] & 0xC0) != 0x80;
        n += national && p[i] >= 0xF0;
    }
    return n;
}

QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// A text an integer or bit column takes: blanks are 0; for bit, "true" and "false" too.
std::optional<qint64> integerOfText(const QString& text, bool bit) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    if (bit && t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (bit && t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    // Only whole numbers pass for the integer types, so "12.5" is refused there as a conversion.
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return bit ? qint64(n != 0) : n;
    // A bit also takes fractions and numbers too large for 64 bits, since only zero or not zero
    // matters: "0.5" gives 1 and "0.0" gives 0.
    if (bit) {
        const double d = t.toDouble(&ok);
        if (ok)
            return qint64(d != 0);
    }
    return std::nullopt;
}

QString numberText(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    // 17 significant digits are enough to tell any two doubles apart.
    return QString::number(sqlite3_value_double(v), 'g', 17);
}

// Refused comes with a filled StorageRefusal; with the other two verdicts it is left untouched.
enum class Verdict { Fits, Differs, Refused };

// Whether the value is as the column stores it, would be stored otherwise, or cannot be.
Verdict examine(const ColumnType& type, sqlite3_value* v, StorageRefusal* refusal) {
    // Read before sqlite3_value_text is called, because that call may convert the value and the
    // type is not reliable afterwards.
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return Verdict::Fits;
    // Fills in all but the column name, which examine does not know; unstored adds it.
    const auto refuse = [&](StorageRefusal::Kind kind, const QString& value) {
        refusal->kind = kind;
        refusal->type = QString::fromLatin1(typeName(type.kind));
        refusal->value = value;
        return Verdict::Refused;
    };
    if (isText(type.kind) || isBinary(type.kind)) {
        // Blobs are measured in bytes even in a text column, where texts are measured in
        // characters.
        const bool bytesCount = isBinary(type.kind) || storage == SQLITE_BLOB;
        const auto* p = static_cast<const unsigned char*>(
            storage == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v));
        // Asked for after the text, since a number is turned into text first and the size has to
        // be that of the text.
        const int bytes = sqlite3_value_bytes(v);
        const bool national = type.kind == ColumnType::NVarChar || type.kind == ColumnType::NChar;
        const int length = bytesCount ? bytes : charactersOf(p, bytes, national);
        if (length > type.length) {
            // blanks beyond the length go without a word; anything else is refused whole
            const int over = length - type.length;
            // A blank is one byte and one character, so if the last "over" bytes are all blanks
            // they are exactly the excess. In a varchar(5), "abc" with four blanks has 7
            // characters, and its last two are blanks: it differs. "abcdefg" is refused as a
            // truncation.
            bool blanks = !isBinary(type.kind) && storage != SQLITE_BLOB && over <= bytes;
            for (int i = bytes - over; blanks && i < bytes; ++i)
                blanks = p[i] == ' ';
            return blanks ? Verdict::Differs : refuse(StorageRefusal::Truncation, QString());
        }
        // Only the fixed-length types are filled up; a short value in a varchar or varbinary fits
        // as it is.
        const bool padded = type.kind == ColumnType::Char || type.kind == ColumnType::NChar ||
                            (type.kind == ColumnType::Binary && storage == SQLITE_BLOB);
        return padded && length < type.length ? Verdict::Differs : Verdict::Fits;
    }
    if (isInteger(type.kind)) {
        const auto [low, high] = rangeOf(type.kind);
        switch (storage) {
            case SQLITE_INTEGER: {
                const qint64 n = sqlite3_value_int64(v);
                return n >= low && n <= high ? Verdict::Fits
                                             : refuse(StorageRefusal::Overflow, numberText(v));
            }
            case SQLITE_FLOAT: {
                // a fraction is cut off, as the server converts to an integer
                const double d = std::trunc(sqlite3_value_double(v));
                // As a double, the highest bigint rounds up to 2^63, which no longer fits 64 bits,
                // so the last test excludes it. For a tinyint, 255.9 is cut to 255 and differs,
                // while 256.0 overflows. A whole double such as 12.0 differs too, because it has
                // to become an integer.
                return std::isfinite(d) && d >= double(low) && d <= double(high) &&
                               d < 9.2233720368547758e18
                           ? Verdict::Differs
                           : refuse(StorageRefusal::Overflow, numberText(v));
            }
            case SQLITE_TEXT: {
                const std::optional<qint64> n = integerOfText(textOf(v), false);
                if (!n)
                    return refuse(StorageRefusal::Conversion, textOf(v));
                // Even a text within the range differs, because the column is to hold the integer:
                // for a tinyint "12" becomes 12, "300" overflows.
                return *n >= low && *n <= high
                           ? Verdict::Differs
                           : refuse(StorageRefusal::Overflow, QString::number(*n));
            }
            default:
                return Verdict::Fits;
        }
    }
    if (type.kind == ColumnType::Bit) {
        switch (storage) {
            case SQLITE_INTEGER: {
                const qint64 n = sqlite3_value_int64(v);
                // Any other integer is still accepted and becomes 1.
                return n == 0 || n == 1 ? Verdict::Fits : Verdict::Differs;
            }
            case SQLITE_FLOAT:
                return Verdict::Differs;
            case SQLITE_TEXT:
                return integerOfText(textOf(v), true)
                           ? Verdict::Differs
                           : refuse(StorageRefusal::Conversion, textOf(v));
            default:
                return Verdict::Fits;
        }
    }
    // Kinds held to nothing keep any value.
    return Verdict::Fits;
}

// The value as the column stores it (examine said it differs).
void giveStored(sqlite3_context* ctx, const ColumnType& type, sqlite3_value* v) {
    const int storage = sqlite3_value_type(v);
    // Blobs in a text column are not cut or padded here; they reach the last line and go back as
    // given.
    if (isText(type.kind) && storage != SQLITE_BLOB) {
        const QString text = textOf(v);
        const bool national = type.kind == ColumnType::NVarChar || type.kind == ColumnType::NChar;
        // the blanks beyond the length go; char(n) is filled up with blanks
        QString stored = text;
        // Measured with charactersOf just as examine does, so that both agree on the excess. chop
        // counts UTF-16 units, which suits the blanks it removes, one unit each. For a char(5),
        // "ab" has length 2 and gets three blanks.
        const QByteArray utf8 = text.toUtf8();
        const int length = charactersOf(reinterpret_cast<const unsigned char*>(utf8.constData()),
                                        int(utf8.size()), national);
        if (length > type.length)
            stored.chop(length - type.length);
        else if (type.kind == ColumnType::Char || type.kind == ColumnType::NChar)
            stored += QString(type.length - length, QLatin1Char(' '));
        const QByteArray out = stored.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the array is gone once this returns.
        return sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    }
    // Short binary values are filled with zero bytes: two bytes in a binary(4) get two more.
    if (type.kind == ColumnType::Binary && storage == SQLITE_BLOB) {
        QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        if (bytes.size() < type.length)
            bytes.append(QByteArray(type.length - bytes.size(), '\0'));
        return sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    if (isInteger(type.kind) || type.kind == ColumnType::Bit) {
        const bool bit = type.kind == ColumnType::Bit;
        switch (storage) {
            case SQLITE_INTEGER:
                return sqlite3_result_int64(
                    ctx, bit ? sqlite3_value_int64(v) != 0 : sqlite3_value_int64(v));
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                // The cast relies on examine having refused doubles beyond the 64-bit range; for a
                // bit, any value but zero gives 1.
                return sqlite3_result_int64(ctx, bit ? d != 0 : qint64(std::trunc(d)));
            }
            case SQLITE_TEXT:
                if (const std::optional<qint64> n = integerOfText(textOf(v), bit))
                    return sqlite3_result_int64(ctx, *n);
                break;
            default:
                break;
        }
    }
    sqlite3_result_value(ctx, v);
}

void refuseValue(sqlite3_context* ctx, const StorageRefusal& r) {
    // In the order of StorageRefusal::Kind, which indexes it. storageRefusalOf compares with the
    // same words, so the two must change together.
    static const char* kinds[] = {"truncation", "overflow", "conversion"};
    const QByteArray message =
        (kRefusalMark + QString::fromLatin1(kinds[r.kind]) + QLatin1Char('\x1f') + r.type +
         QLatin1Char('\x1f') + r.column + QLatin1Char('\x1f') + r.value)
            .toUtf8();
    // An error result makes the statement that fired the trigger fail, so the value is not stored.
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

// tsql_unstored(rules, value...): 1 when a value would be stored otherwise than given, 0 when
// every one is stored as given; the server's error for a value that cannot be stored.
void unstored(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const QList<Rule>& rules = *rulesOf(ctx, argv[0]);
    bool differs = false;
    // Value i belongs to rule i - 1, as argument 0 is the rules text. The loop goes on after a
    // value that differs, because a later one may still have to be refused.
    for (int i = 1; i < argc && i - 1 < rules.size(); ++i) {
        StorageRefusal refusal;
        switch (examine(rules[i - 1].type, argv[i], &refusal)) {
            case Verdict::Fits:
                break;
            case Verdict::Differs:
                differs = true;
                break;
            case Verdict::Refused:
                refusal.column = rules[i - 1].column;
                return refuseValue(ctx, refusal);
        }
    }
    sqlite3_result_int(ctx, differs ? 1 : 0);
}

// tsql_stored(rule, value): the value as a column of the rule stores it.
void stored(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QList<Rule>& rules = *rulesOf(ctx, argv[0]);
    const ColumnType type = rules.isEmpty() ? ColumnType{} : rules.first().type;
    StorageRefusal refusal;
    // A value that fits or is refused goes back unchanged below; raising the error is left to
    // tsql_unstored.
    if (examine(type, argv[1], &refusal) == Verdict::Differs)
        return giveStored(ctx, type, argv[1]);
    sqlite3_result_value(ctx, argv[1]);
}

// Doubles the quotes inside, so that a name with a quote, a blank or a reserved word stays one
// identifier.
QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString literal(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// holdNow creates under these names and releaseColumnTypes drops by them, so both must build them
// here.
QString triggerName(const QString& table, const char* event) {
    return QLatin1String(kTriggerPrefix) + table + QLatin1Char('_') + QLatin1String(event);
}

// The handles whose renewals wait, with the tables changed meanwhile.
std::mutex deferredMutex;
// A handle with an entry, even an empty list, is one whose renewals wait. Callers must hold
// deferredMutex while they use the map.
std::map<sqlite3*, QStringList>& deferred() {
    static std::map<sqlite3*, QStringList> handles;
    return handles;
}

// Drops the table's triggers and makes them again from its columns.
void holdNow(sqlite3* db, const QString& table) {
    // a temporary table of the session first, as a name finds it
    QString schema;
    for (const char* s : {"temp", "main"}) {
        // NOCASE, because SQLite table names do not depend on case.
        const QString query = QStringLiteral(
                                  "SELECT name FROM %1.sqlite_master WHERE type = "
                                  "'table' AND name = ?1 COLLATE NOCASE")
                                  .arg(QLatin1String(s));
        const QList<QStringList> found = queryRows(db, query.toUtf8().constData(), {table}, 1);
        if (!found.isEmpty()) {
            schema = QLatin1String(s);
            break;
        }
    }
    if (schema.isEmpty())
        return;
    // Looks for the table and the prefix, not for full names, so a trigger made while the table
    // had another name goes too. substr is used since the underscores of the prefix would be
    // wildcards in LIKE.
    const QByteArray stale = QStringLiteral(
                                 "SELECT name FROM %1.sqlite_master WHERE type = 'trigger' AND "
                                 "tbl_name = ?1 COLLATE NOCASE AND substr(name, 1, %2) = '%3'")
                                 .arg(schema)
                                 .arg(qstrlen(kTriggerPrefix))
                                 .arg(QLatin1String(kTriggerPrefix))
                                 .toUtf8();
    for (const QStringList& row : queryRows(db, stale.constData(), {table}, 1))
        execRaw(db, (QStringLiteral("DROP TRIGGER ") + quoted(schema) + QLatin1Char('.') +
                     quoted(row.first()))
                        .toUtf8()
                        .constData());
    QList<Rule> rules;
    for (const QStringList& column :
         queryRows(db, "SELECT name, type FROM pragma_table_info(?1, ?2)", {table, schema}, 2)) {
        const ColumnType type = columnTypeOf(column[1]);
        if (type.kind != ColumnType::Other)
            rules.append({type, column[0]});
    }
    // The old triggers are already gone by now, so a table whose last held column disappeared ends
    // up without any.
    if (rules.isEmpty())
        return;
    // WHEN: whether a value of the row is stored otherwise than given (or refused)
    QStringList calls, sets, names;
    // Wide tables are split over several calls, each with its own rules text and at most 100
    // values: 250 columns give calls of 100, 100 and 50. Texts and values must stay in the same
    // order, as unstored pairs them by position.
    for (qsizetype from = 0; from < rules.size(); from += kValuesPerCall) {
        QStringList texts, values;
        for (qsizetype i = from; i < rules.size() && i < from + kValuesPerCall; ++i) {
            texts << ruleText(rules[i].type) + QLatin1Char(':') + rules[i].column;
            values << QStringLiteral("NEW.") + quoted(rules[i].column);
        }
        // Both texts go into one arg call, so a "%2" within a column name is not taken for a place
        // to fill.
        calls << QStringLiteral("tsql_unstored(%1, %2)")
                     .arg(literal(texts.join(QLatin1Char(';'))), values.join(QStringLiteral(", ")));
    }
    for (const Rule& r : rules) {
        sets << quoted(r.column) + QStringLiteral(" = tsql_stored(") + literal(ruleText(r.type)) +
                    QStringLiteral(", ") + quoted(r.column) + QLatin1Char(')');
        names << quoted(r.column);
    }
    // The row just written is found again by its rowid, so the table must have one. The UPDATE in
    // the insert trigger fires the update trigger in turn; once the values are in their stored
    // form, its WHEN is false and the chain ends.
    const QString body = QStringLiteral(
                             " FOR EACH ROW WHEN %1 BEGIN UPDATE %2 SET %3 WHERE "
                             "rowid = NEW.rowid; END")
                             .arg(calls.join(QStringLiteral(" OR ")), quoted(table),
                                  sets.join(QStringLiteral(", ")));
    // The triggers go into the schema of their table, which is where the search for stale ones
    // looks.
    const QString create = schema == QLatin1String("temp") ? QStringLiteral("CREATE TEMP TRIGGER ")
                                                           : QStringLiteral("CREATE TRIGGER ");
    execRaw(db, (create + quoted(triggerName(table, "insert")) +
                 QStringLiteral(" AFTER INSERT ON ") + quoted(table) + body)
                    .toUtf8()
                    .constData());
    // Listing the held columns keeps updates that set none of them from firing the trigger.
    execRaw(db,
            (create + quoted(triggerName(table, "update")) + QStringLiteral(" AFTER UPDATE OF ") +
             names.join(QStringLiteral(", ")) + QStringLiteral(" ON ") + quoted(table) + body)
                .toUtf8()
                .constData());
}

}  // namespace

ColumnType columnTypeOf(const QString& declaredType) {
    // Takes a type name with an optional size, and skips what follows a comma in the parentheses.
    // A declaration with further words after the type does not match and is held to nothing.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,[^)]*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = form.match(declaredType);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1).toLower();
    const QString size = m.captured(2);
    bool sized = false;
    // sized stays false for a missing size and for "max"; for varchar, nvarchar and varbinary both
    // lead to Other.
    const int length = size.toInt(&sized);
    struct Sized {
        const char* name;
        ColumnType::Kind kind;
    };
    static const Sized sizedKinds[] = {
        {"varchar", ColumnType::VarChar},     {"char", ColumnType::Char},
        {"nvarchar", ColumnType::NVarChar},   {"nchar", ColumnType::NChar},
        {"varbinary", ColumnType::VarBinary}, {"binary", ColumnType::Binary}};
    for (const Sized& s : sizedKinds)
        if (name == QLatin1String(s.name)) {
            // "(max)" holds any length; char, nchar and binary without a size hold one
            if (size.isEmpty() && (s.kind == ColumnType::Char || s.kind == ColumnType::NChar ||
                                   s.kind == ColumnType::Binary))
                return {s.kind, 1};
            if (!sized || length <= 0)
                return {};
            return {s.kind, length};
        }
    // A size after one of these names is ignored, so "int(11)" is a plain int.
    static const Sized whole[] = {{"tinyint", ColumnType::TinyInt},
                                  {"smallint", ColumnType::SmallInt},
                                  {"int", ColumnType::Int},
                                  {"bigint", ColumnType::BigInt},
                                  {"bit", ColumnType::Bit}};
    for (const Sized& s : whole)
        if (name == QLatin1String(s.name))
            return {s.kind, 0};
    return {};
}

std::optional<StorageRefusal> storageRefusalOf(const QString& engineMessage) {
    if (!engineMessage.startsWith(kRefusalMark))
        return std::nullopt;
    const QStringList parts = engineMessage.mid(kRefusalMark.size()).split(QLatin1Char('\x1f'));
    // Kind, type, column and value: a message with any other number of parts is not reported as a
    // refusal.
    if (parts.size() != 4)
        return std::nullopt;
    StorageRefusal r;
    r.kind = parts[0] == QLatin1String("overflow")     ? StorageRefusal::Overflow
             : parts[0] == QLatin1String("conversion") ? StorageRefusal::Conversion
                                                       : StorageRefusal::Truncation;
    r.type = parts[1];
    r.column = parts[2];
    r.value = parts[3];
    return r;
}

// Only builds the statements; the caller runs them. IF EXISTS lets them pass on a table that has
// no such triggers.
QStringList releaseColumnTypes(const QString& table) {
    return {QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(triggerName(table, "insert")),
            QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(triggerName(table, "update"))};
}

DeferredColumnTypes::DeferredColumnTypes(sqlite3* db) : db_(db) {
    std::lock_guard lock(deferredMutex);
    // try_emplace keeps a list that is already there, so a second object on the same handle shares
    // it, and the first of the two to end closes the wait for both.
    deferred().try_emplace(db);
}

DeferredColumnTypes::~DeferredColumnTypes() {
    std::lock_guard lock(deferredMutex);
    // Does nothing after hold(), which has removed the entry already. The handle serves only as a
    // key here.
    deferred().erase(db_);
}

void DeferredColumnTypes::hold() {
    QStringList tables;
    {
        std::lock_guard lock(deferredMutex);
        const auto it = deferred().find(db_);
        if (it == deferred().end())
            return;
        tables = it->second;
        // Removed before the renewals start, so a second hold() finds nothing to do and later
        // changes renew at once. The lock is released first as well, so other handles need not
        // wait for the SQL.
        deferred().erase(it);
    }
    // A table changed a hundred times is renewed once, from its final columns.
    tables.removeDuplicates();
    for (const QString& table : std::as_const(tables))
        holdNow(db_, table);
}

void holdToColumnTypes(sqlite3* db, const QString& table) {
    {
        std::lock_guard lock(deferredMutex);
        const auto it = deferred().find(db);
        if (it != deferred().end()) {
            // Only the name is kept; the columns are read when hold() gets to the table.
            it->second.append(table);
            return;
        }
    }
    holdNow(db, table);
}

void registerColumnStorage(sqlite3* db) {
    // Deterministic, as the results depend on the arguments alone. Innocuous lets triggers call
    // the functions even where SQLite does not trust the schema.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // -1 allows any number of arguments, as tables differ in their columns. Functions belong to
    // one connection, so each handle that writes to a held table needs this call.
    sqlite3_create_function_v2(db, "tsql_unstored", -1, flags, nullptr, unstored, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "tsql_stored", 2, flags, nullptr, stored, nullptr, nullptr,
                               nullptr);
}

}  // namespace kdv::db
