/*
 * Turns a failed SQLite call into an EngineError with SQL Server's text and number. A statement
 * that does not compile only has its message reworded. One that fails while running is sorted by
 * result code first, and codes without a case of their own fall through to the same rewording. For
 * a duplicate key SQLite names just the table and columns, so the constraint's name is looked up
 * in the schema and the values are read back from the statement's text and parameters. A foreign
 * key failure names nothing, so the statement is run again inside a savepoint to find the rows
 * that break.
 */
#include "platform/db/SqliteErrors.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>

#include "platform/db/ColumnStorage.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/db/SqliteSchema.h"
#include "platform/db/TsqlConvert.h"
#include "platform/db/TsqlRewriter.h"

namespace kdv::db {

// The first match wins and sets *nativeCode, which must not be null. A message with no counterpart
// comes back unchanged with 0 in *nativeCode, which both throwing functions take as the sign to
// report SQLite's own rc instead.
QString sqlServerWording(const QString& message, int* nativeCode) {
    static const QRegularExpression syntax(QStringLiteral("^near \"(.*)\": syntax error$"));
    // The optional group drops a schema prefix: "no such table: main.Orders" is reported as
    // 'Orders'.
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression noFunction(QStringLiteral("^no such function: (.*)$"));
    if (auto m = syntax.match(message); m.hasMatch()) {
        *nativeCode = 102;
        return QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1));
    }
    if (auto m = noTable.match(message); m.hasMatch()) {
        *nativeCode = 208;
        return QStringLiteral("Invalid object name '%1'.").arg(m.captured(1));
    }
    if (auto m = noColumn.match(message); m.hasMatch()) {
        *nativeCode = 207;
        return QStringLiteral("Invalid column name '%1'.").arg(m.captured(1));
    }
    if (auto m = noFunction.match(message); m.hasMatch()) {
        *nativeCode = 195;
        return QStringLiteral("'%1' is not a recognized built-in function name.")
            .arg(m.captured(1));
    }
    if (message == QLatin1String("Divide by zero error encountered.")) {
        *nativeCode = 8134;
        return message;
    }
    // the errors of the T-SQL functions and conversions raised inside a statement, worded as
    // the server words them
    static const std::pair<const char*, int> own[] = {
        {"Conversion failed when converting date and/or time", 241},
        {"Conversion failed when converting", 245},
        {"Error converting data type ", 8114},
        {"Arithmetic overflow error for data type ", 220},
        {"Arithmetic overflow error", 8115},
        {"Cannot convert a char value to money.", 293},
        {"String or binary data would be truncated.", 8152},
        {"The conversion of the ", 248},
        {"The conversion of a ", 242},
        {"Adding a value to a ", 517},
        {"Invalid length parameter passed to the ", 536},
        {"An invalid floating point operation occurred.", 3623},
        {"The invalid escape character", 506},
    };
    // Order in the table matters, as the first prefix that fits ends the search. "Arithmetic
    // overflow error for data type tinyint" has to meet the 220 entry before the shorter
    // "Arithmetic overflow error", which would give 8115. The date and time entry stands ahead of
    // the general conversion one for the same reason.
    for (const auto& [prefix, code] : own)
        if (message.startsWith(QLatin1String(prefix))) {
            *nativeCode = code;
            return message;
        }
    if (message == QLatin1String("incomplete input")) {
        *nativeCode = 102;
        return QStringLiteral("Incorrect syntax near the end of the statement.");
    }
    *nativeCode = 0;
    return message;
}

// The message belongs to the handle's most recent call, so this has to run before anything else
// uses the connection.
void throwPrepareError(SqliteDatabase& db, int rc) {
    int code = 0;
    const QString text = sqlServerWording(QString::fromUtf8(sqlite3_errmsg(db.handle())), &code);
    throw EngineError(text, code ? code : rc, QStringLiteral("42000"));
}

namespace {

// A plan of any kind other than the three listed is reported as MERGE.
QString verbOf(const StatementPlan& plan) {
    switch (plan.kind) {
        case StatementPlan::Insert:
            return QStringLiteral("INSERT");
        case StatementPlan::Update:
            return QStringLiteral("UPDATE");
        case StatementPlan::Delete:
            return QStringLiteral("DELETE");
        default:
            return QStringLiteral("MERGE");
    }
}

// A NULL gets a visible marker, as toString() would give the same empty text for it as for an
// empty string.
QString keyValueText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<NULL>");
    return v.toString();
}

// What an INSERT ... VALUES or an UPDATE ... SET gives a column: a literal (a constant of the
// statement) or a parameter's value.
struct GivenValue {
    QVariant value;
    // throwRefusal hands a value on to the overflow error only when this is set.
    bool constant = false;
};

// The values given to the columns, by column name in lower case, where each is a literal or a
// parameter; the columns given an expression are left out.
QHash<QString, GivenValue> givenValues(const StatementPlan& plan,
                                       const std::function<QVariant(int)>& boundValue) {
    const QString sql = QString::fromUtf8(plan.sql);
    QList<SqlToken> all = tokenizeSql(sql);
    QList<SqlToken> t;
    QHash<int, int> numbered;  // a "?N" mark's token: its parameter
    for (int k = 0; k < all.size(); ++k) {
        if (!all[k].significant())
            continue;
        t.append(all[k]);
        // A numbered mark arrives as two touching tokens. Its number is stored under the mark's
        // position in t, less one because boundValue counts from 0, and is then skipped so the
        // mark stays a single token. For "?3," the entry is 2 and the next token of t is the comma
        // that single() looks for.
        if (all[k].kind == SqlToken::Positional && k + 1 < all.size() &&
            all[k + 1].kind == SqlToken::Number && all[k + 1].start == all[k].start + 1) {
            numbered.insert(int(t.size()) - 1, all[k + 1].text(sql).toInt() - 1);
            ++k;
        }
    }
    QHash<QString, GivenValue> given;
    // A value fills its place only if a comma, a closing parenthesis or WHERE comes right after
    // it. In "SET a = 1 + b" the 1 is followed by a plus sign, so it is not taken as the value of
    // a.
    auto single = [&](int i) {
        return i + 1 < t.size() && (t[i + 1].isPunct(sql, QLatin1String(",")) ||
                                    t[i + 1].isPunct(sql, QLatin1String(")")) ||
                                    t[i + 1].isWord(sql, QLatin1String("WHERE")));
    };
    // the value that starts at token i and is all of its place in the list
    auto valueOf = [&](int i, GivenValue* out) {
        // The minus sign is a token of its own, so -5 is checked as two tokens and joined again.
        // Numbers stay text, just as the statement wrote them.
        if (i + 1 < t.size() && t[i].isPunct(sql, QLatin1String("-")) &&
            t[i + 1].kind == SqlToken::Number && single(i + 1)) {
            *out = {QVariant(QLatin1Char('-') + t[i + 1].text(sql).toString()), true};
            return true;
        }
        if (!single(i))
            return false;
        if (t[i].kind == SqlToken::Positional) {
            int index = 0;
            if (numbered.contains(i)) {
                index = numbered.value(i);
            } else {
                // A plain mark's index is the count of marks before it: in "SET a = ?, b = ?" the
                // mark for b has one before it and gets index 1.
                for (int k = 0; k < i; ++k)
                    index += t[k].kind == SqlToken::Positional;
            }
            *out = {boundValue(index), false};
            return true;
        }
        if (t[i].kind == SqlToken::String) {
            *out = {sqlStringValue(sql, t[i]), true};
            return true;
        }
        // A NULL literal becomes an invalid QVariant that still counts as a constant.
        if (t[i].kind == SqlToken::Number || t[i].isWord(sql, QLatin1String("NULL"))) {
            *out = {
                t[i].kind == SqlToken::Number ? QVariant(t[i].text(sql).toString()) : QVariant(),
                true};
            return true;
        }
        return false;
    };
    // The first readable value for a column stays; later ones under the same name are ignored.
    // Names must come in lower case, as the lookups use that form.
    auto give = [&](const QString& column, int i) {
        GivenValue v;
        if (!given.contains(column) && valueOf(i, &v))
            given.insert(column, v);
    };
    if (plan.kind == StatementPlan::Insert) {
        int open = 0;
        while (open < t.size() && !t[open].isPunct(sql, QLatin1String("(")))
            ++open;
        QStringList names;
        int i = open + 1;
        for (; i < t.size() && !t[i].isPunct(sql, QLatin1String(")")); ++i)
            if (t[i].kind == SqlToken::Word || t[i].kind == SqlToken::Quoted)
                names << sqlIdentifier(sql, t[i]).toLower();
        ++i;
        // Without VALUES right after the column list, as in an INSERT fed by a SELECT, no value
        // can be paired with a column and the map comes back empty.
        if (i >= t.size() || !t[i].isWord(sql, QLatin1String("VALUES")))
            return given;
        i += 2;  // past "VALUES ("
        for (int c = 0; c < names.size() && i < t.size(); ++c) {
            give(names[c], i);
            // to the next value of the list
            int depth = 0;
            // Skips the rest of the value up to the comma or parenthesis that ends it. depth
            // counts the parentheses opened inside it: in "round(x, 2), 7" the first comma is
            // passed at depth 1 and the second ends the value. The test depth-- == 0 both closes
            // an inner pair and spots the list's own closing parenthesis.
            for (; i < t.size(); ++i) {
                if (t[i].isPunct(sql, QLatin1String("(")))
                    ++depth;
                else if (t[i].isPunct(sql, QLatin1String(")")) && depth-- == 0)
                    break;
                else if (depth == 0 && t[i].isPunct(sql, QLatin1String(",")))
                    break;
            }
            ++i;
        }
    } else if (plan.kind == StatementPlan::Update) {
        // the SET list, up to the rows' condition
        for (int i = 0; i + 2 < t.size() && !t[i].isWord(sql, QLatin1String("WHERE")); ++i)
            if ((t[i].kind == SqlToken::Word || t[i].kind == SqlToken::Quoted) &&
                t[i + 1].isPunct(sql, QLatin1String("=")))
                give(sqlIdentifier(sql, t[i]).toLower(), i + 2);
    }
    return given;
}

// The values of the key columns a statement gave, as the duplicate-key message shows them; empty
// when they cannot be told.
QString duplicateValues(const StatementPlan& plan, const QStringList& columns,
                        const std::function<QVariant(int)>& boundValue) {
    const QHash<QString, GivenValue> given = givenValues(plan, boundValue);
    QStringList values;
    // All or nothing: for a key over (a, b) where b was given an expression, the result is empty
    // rather than half a key, and throwDuplicate then leaves out the sentence about the value.
    for (const QString& c : columns) {
        auto it = given.constFind(c.toLower());
        if (it == given.constEnd())
            return {};
        values << keyValueText(it->value);
    }
    return values.join(QStringLiteral(", "));
}

// A value a column cannot hold, refused as the statement compiler refuses it.
[[noreturn]] void throwRefusal(const StorageRefusal& refusal, const StatementPlan& plan,
                               const std::function<QVariant(int)>& boundValue) {
    switch (refusal.kind) {
        case StorageRefusal::Truncation:
            refuseTruncation();
        case StorageRefusal::Conversion:
            throw EngineError(QStringLiteral("Conversion failed when converting the varchar value "
                                             "'%1' to data type %2.")
                                  .arg(refusal.value, refusal.type),
                              245, QStringLiteral("22018"));
        case StorageRefusal::Overflow:
            break;
    }
    // The overflow case leaves the switch to get here. A column missing from the map yields a
    // default GivenValue, whose constant flag is false, so like a parameter it sends a null
    // QVariant to refuseOverflow.
    const GivenValue given = givenValues(plan, boundValue).value(refusal.column.toLower());
    refuseOverflow(parseSqlType(refusal.type), given.constant ? given.value : QVariant());
}

// "UNIQUE constraint failed: T.a, T.b" / "NOT NULL constraint failed: T.c"
void failedColumns(const QString& message, QString* table, QStringList* columns) {
    // Everything after the first ": " is a list of qualified names: "T.a, T.b" gives table T and
    // columns a and b. Without that separator both outputs stay as they were.
    const int colon = message.indexOf(QLatin1String(": "));
    if (colon < 0)
        return;
    for (const QString& part : message.mid(colon + 2).split(QStringLiteral(", "))) {
        const int dot = part.indexOf(QLatin1Char('.'));
        *table = part.left(dot);
        *columns << part.mid(dot + 1);
    }
}

[[noreturn]] void throwDuplicate(SqliteDatabase& db, const QString& message,
                                 const StatementPlan& plan,
                                 const std::function<QVariant(int)>& boundValue) {
    QString table;
    QStringList columns;
    failedColumns(message, &table, &columns);
    table = storedTableName(db.handle(), table);
    const QString values = duplicateValues(plan, columns, boundValue);
    // Starts with a space so that it can follow the message's full stop, or be empty without
    // leaving a gap.
    const QString valueText = values.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" The duplicate key value is (%1).").arg(values);
    // Declared constraints are searched first because the server uses 2627 for them and 2601 for a
    // plain unique index. The texts go in through one arg() call, so a percent sequence inside a
    // key value is not taken for a place marker.
    for (const TableConstraint& c : tableConstraints(db.handle(), table))
        if (c.kind != TableConstraint::ForeignKey && sameColumns(c.columns, columns))
            throw EngineError(
                QStringLiteral("Violation of %1 constraint '%2'. Cannot insert duplicate key in "
                               "object 'dbo.%3'.%4")
                    .arg(c.kind == TableConstraint::PrimaryKey ? QLatin1String("PRIMARY KEY")
                                                               : QLatin1String("UNIQUE KEY"),
                         c.name, table, valueText),
                2627, QStringLiteral("23000"));
    QString index = QStringLiteral("UQ_") + table;
    for (const TableConstraint& c : uniqueIndexes(db.handle(), table))
        if (sameColumns(c.columns, columns))
            index = c.name;
    throw EngineError(QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with "
                                     "unique index '%2'.%3")
                          .arg(table, index, valueText),
                      2601, QStringLiteral("23000"));
}

// One broken key: the table with the dangling row, the table it refers to, and SQLite's number for
// the key within the child table.
struct ForeignKeyBreak {
    QString child, parent;
    int fkid = -1;
};

// Runs the statement again with foreign keys checked only at the end, asks SQLite which rows
// break which key, and undoes it all.
QList<ForeignKeyBreak> probeForeignKeys(sqlite3* db, const std::function<void()>& rerun) {
    QList<ForeignKeyBreak> breaks;
    // A savepoint also works inside a transaction the caller has open, where BEGIN would fail. If
    // it cannot be set, the statement is not rerun and the empty list leads to the general
    // message.
    if (sqlite3_exec(db, "SAVEPOINT kdv_fk_probe", nullptr, nullptr, nullptr) != SQLITE_OK)
        return breaks;
    // With the checks put off, the statement runs to its end and leaves the offending rows in
    // place for foreign_key_check to list. Checked at once, it would fail again and be undone.
    sqlite3_exec(db, "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
    rerun();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &stmt, nullptr) == SQLITE_OK) {
        // The check gives a row for each dangling child row, which could be very many, so the list
        // stops at ten. Column 1, the rowid, is not needed.
        while (sqlite3_step(stmt) == SQLITE_ROW && breaks.size() < 10)
            breaks.append(ForeignKeyBreak{
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))),
                sqlite3_column_int(stmt, 3)});
        sqlite3_finalize(stmt);
    }
    // Order matters: ROLLBACK TO undoes the rerun but leaves the savepoint open, and RELEASE then
    // removes it. Releasing first would keep the rerun's changes, or fail on the broken keys if
    // this savepoint were the outermost.
    sqlite3_exec(db, "ROLLBACK TO kdv_fk_probe", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE kdv_fk_probe", nullptr, nullptr, nullptr);
    // Inside a transaction of the caller's, the setting would otherwise last until that
    // transaction ends.
    sqlite3_exec(db, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr, nullptr);
    return breaks;
}

[[noreturn]] void throwForeignKey(SqliteDatabase& db, const StatementPlan& plan,
                                  const std::function<void()>& rerun, const QString& catalog) {
    const QString verb = verbOf(plan);
    const QList<ForeignKeyBreak> breaks = probeForeignKeys(db.handle(), rerun);
    // a child row of the statement's own table points nowhere: the FOREIGN KEY side; else rows
    // of another table lost their parent: the REFERENCE side
    const ForeignKeyBreak* chosen = nullptr;
    for (const ForeignKeyBreak& b : breaks)
        if (b.child.compare(plan.table, Qt::CaseInsensitive) == 0) {
            chosen = &b;
            break;
        }
    const bool reference = chosen == nullptr;
    if (!chosen && !breaks.isEmpty())
        chosen = &breaks.first();
    if (!chosen)
        throw EngineError(QStringLiteral("The %1 statement conflicted with a FOREIGN KEY "
                                         "constraint.")
                              .arg(verb),
                          547, QStringLiteral("23000"));
    // which declared key broke: SQLite numbers them; match by columns and parent table
    QStringList from, to;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(),
                           "SELECT \"from\", \"to\" FROM pragma_foreign_key_list(?) WHERE id = ? "
                           "ORDER BY seq",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray child = chosen->child.toUtf8();
        sqlite3_bind_text(stmt, 1, child.constData(), int(child.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, chosen->fkid);
        // A key over several columns gives a row for each, and the seq order keeps the two lists
        // paired: from[0] refers to to[0].
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            from << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            to << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    // This name stands when no declared key has the same columns and parent table.
    QString name = QStringLiteral("FK_%1_%2").arg(chosen->child, chosen->parent);
    for (const TableConstraint& c : tableConstraints(db.handle(), chosen->child))
        if (c.kind == TableConstraint::ForeignKey && sameColumns(c.columns, from) &&
            c.refTable.compare(chosen->parent, Qt::CaseInsensitive) == 0)
            name = c.name;
    // The message names the other table of the conflict. With T.orderId referring to Orders.id, an
    // INSERT into T reports table Orders and column 'id', while a DELETE from Orders reports table
    // T and column 'orderId'.
    const QString table = reference ? chosen->child : storedTableName(db.handle(), chosen->parent);
    const QString column = reference ? from.value(0) : to.value(0, from.value(0));
    throw EngineError(
        QStringLiteral("The %1 statement conflicted with the %2 constraint \"%3\". "
                       "The conflict occurred in database \"%4\", table \"dbo.%5\", "
                       "column '%6'.")
            .arg(verb, reference ? QLatin1String("REFERENCE") : QLatin1String("FOREIGN KEY"), name,
                 catalog, table, column),
        547, QStringLiteral("23000"));
}

}  // namespace

void throwStepError(SqliteDatabase& db, int rc, const StatementPlan& plan,
                    const std::function<void()>& rerun, const QString& catalog,
                    const std::function<QVariant(int)>& boundValue) {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EngineError(QStringLiteral("Lock request time out period exceeded."), 1222,
                          QStringLiteral("HYT00"));
    // Copied before any case runs, because the schema queries and the foreign key probe use the
    // same handle and would replace its message.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    // The cases are extended codes, so a bare SQLITE_CONSTRAINT goes to default. The duplicate and
    // foreign key cases need no break, as the functions they call do not return.
    switch (rc) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            throwDuplicate(db, message, plan, boundValue);
        case SQLITE_CONSTRAINT_NOTNULL: {
            QString table;
            QStringList columns;
            failedColumns(message, &table, &columns);
            throw EngineError(QStringLiteral("Cannot insert the value NULL into column '%1', table "
                                             "'%2.dbo.%3'; column does not allow nulls. %4 fails.")
                                  .arg(columns.value(0), catalog,
                                       storedTableName(db.handle(), table), verbOf(plan)),
                              515, QStringLiteral("23000"));
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            throwForeignKey(db, plan, rerun, catalog);
        case SQLITE_CONSTRAINT_CHECK: {
            // The message holds the constraint's name after the colon but no table, so the table
            // comes from the plan.
            const QString name = message.mid(message.indexOf(QLatin1String(": ")) + 2);
            throw EngineError(
                QStringLiteral("The %1 statement conflicted with the CHECK constraint "
                               "\"%2\". The conflict occurred in database \"%3\", table "
                               "\"dbo.%4\".")
                    .arg(verbOf(plan), name, catalog, plan.table),
                547, QStringLiteral("23000"));
        }
        default:
            break;
    }
    if (const std::optional<StorageRefusal> refusal = storageRefusalOf(message))
        throwRefusal(*refusal, plan, boundValue);
    int code = 0;
    const QString text = sqlServerWording(message, &code);
    throw EngineError(text, code ? code : rc);
}

}  // namespace kdv::db
