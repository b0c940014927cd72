#include "platform/db/SqliteSchema.h"

#include <sqlite3.h>

#include "platform/db/SqlTokenizer.h"

namespace kdv::db {

// A query that cannot be prepared gives the same empty list as one without rows. columns must not
// exceed what the query returns; a NULL comes out as a null QString.
QList<QStringList> queryRows(sqlite3* db, const char* sql, const QStringList& args, int columns) {
    QList<QStringList> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    // SQLITE_STATIC makes SQLite read the bytes in place, so this list has to keep them alive
    // until the statement is finalized. Its size after each append doubles as the parameter
    // number, which starts at 1.
    QList<QByteArray> bound;
    for (const QString& a : args) {
        bound.append(a.toUtf8());
        sqlite3_bind_text(stmt, int(bound.size()), bound.last().constData(),
                          int(bound.last().size()), SQLITE_STATIC);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        rows.append(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

namespace {

using Tokens = QList<SqlToken>;

// Names of a parenthesised column list starting at the "(" at i; i ends past the ")".
QStringList columnList(const QString& sql, const Tokens& t, int& i, int end) {
    QStringList names;
    while (i < end && !t[i].isPunct(sql, QLatin1String("(")))
        ++i;
    // Ends with i on the closing parenthesis itself, so the caller steps on with next(). Sort
    // words are dropped: "(a DESC, b)" gives a and b.
    for (++i; i < end && !t[i].isPunct(sql, QLatin1String(")")); ++i)
        if (t[i].kind == SqlToken::Word || t[i].kind == SqlToken::Quoted) {
            const QString w = sqlIdentifier(sql, t[i]);
            if (w.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0 &&
                w.compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0)
                names << w;
        }
    return names;
}

// Reads the constraint that starts at token i (PRIMARY, UNIQUE, FOREIGN or REFERENCES).
bool readConstraint(const QString& sql, const Tokens& t, int i, int end, const QString& column,
                    TableConstraint* c) {
    // column is empty for a table-level item. c counts only when the result is true, as some
    // fields may be filled before a mismatch is seen.
    const SqlToken& k = t[i];
    auto next = [&](int j) {
        for (++j; j < end && !t[j].significant(); ++j) {
        }
        return j;
    };
    if (k.isWord(sql, QLatin1String("PRIMARY")) || k.isWord(sql, QLatin1String("UNIQUE"))) {
        c->kind = k.isWord(sql, QLatin1String("PRIMARY")) ? TableConstraint::PrimaryKey
                                                          : TableConstraint::Unique;
        int j = next(i);
        if (j < end && t[j].isWord(sql, QLatin1String("KEY")))
            j = next(j);
        // In "id INTEGER PRIMARY KEY" no list follows, so the column itself is the key; a
        // table-level constraint brings its own list.
        if (column.isEmpty() || (j < end && t[j].isPunct(sql, QLatin1String("("))))
            c->columns = columnList(sql, t, j, end);
        else
            c->columns = {column};
        return true;
    }
    int j = i;
    if (k.isWord(sql, QLatin1String("FOREIGN"))) {
        j = next(next(i));  // past KEY
        c->columns = columnList(sql, t, j, end);
        j = next(j);
    } else if (k.isWord(sql, QLatin1String("REFERENCES"))) {
        c->columns = {column};
    } else {
        return false;
    }
    if (j >= end || !t[j].isWord(sql, QLatin1String("REFERENCES")))
        return false;
    c->kind = TableConstraint::ForeignKey;
    j = next(j);
    // Each turn overwrites refTable, so the last part of a qualified name stays: "dbo.Orders"
    // gives Orders.
    while (j < end && (t[j].kind == SqlToken::Word || t[j].kind == SqlToken::Quoted)) {
        c->refTable = sqlIdentifier(sql, t[j]);
        const int dot = next(j);
        if (dot < end && t[dot].isPunct(sql, QLatin1String(".")))
            j = next(dot);
        else {
            j = dot;
            break;
        }
    }
    // refColumns stays empty when the declaration leaves out the parent's columns.
    if (j < end && t[j].isPunct(sql, QLatin1String("(")))
        c->refColumns = columnList(sql, t, j, end);
    return true;
}

}  // namespace

// Order and letter case do not count: (a, B) equals (b, A). Checking one direction is enough as
// long as neither list repeats a column.
bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (const QString& x : a)
        if (!b.contains(x, Qt::CaseInsensitive))
            return false;
    return true;
}

// A table that is not found comes back under the name given. NOCASE folds ASCII letters only.
QString storedTableName(sqlite3* db, const QString& table) {
    const auto rows = queryRows(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
        {table}, 1);
    return rows.isEmpty() ? table : rows.first().first();
}

QList<TableConstraint> tableConstraints(sqlite3* db, const QString& table) {
    QList<TableConstraint> result;
    const auto rows = queryRows(
        db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
        {table}, 1);
    if (rows.isEmpty())
        return result;
    const QString sql = rows.first().first();
    // Default constraint names are built from the stored spelling, not the caller's.
    const QString name = storedTableName(db, table);
    const Tokens t = tokenizeSql(sql);
    const int n = int(t.size());
    int open = 0;
    while (open < n && !t[open].isPunct(sql, QLatin1String("(")))
        ++open;
    int depth = 0, itemStart = open + 1;
    QList<std::pair<int, int>> items;
    // Only commas at depth 1 separate items. "(id INT, v DECIMAL(10,2), UNIQUE (id, v))" gives
    // three, as the commas inside the inner parentheses are at depth 2. Each range leaves out its
    // end token.
    for (int i = open; i < n; ++i) {
        if (t[i].isPunct(sql, QLatin1String("(")))
            ++depth;
        else if (t[i].isPunct(sql, QLatin1String(")")) && --depth == 0) {
            items.append({itemStart, i});
            break;
        } else if (depth == 1 && t[i].isPunct(sql, QLatin1String(","))) {
            items.append({itemStart, i});
            itemStart = i + 1;
        }
    }
    for (const auto& [from, to] : items) {
        int first = from;
        while (first < to && !t[first].significant())
            ++first;
        if (first >= to)
            continue;
        // Any other first token is taken as a column's name. CHECK is listed just for that, since
        // readConstraint does not accept it.
        const bool tableLevel = t[first].isWord(sql, QLatin1String("CONSTRAINT")) ||
                                t[first].isWord(sql, QLatin1String("PRIMARY")) ||
                                t[first].isWord(sql, QLatin1String("UNIQUE")) ||
                                t[first].isWord(sql, QLatin1String("FOREIGN")) ||
                                t[first].isWord(sql, QLatin1String("CHECK"));
        const QString column = tableLevel ? QString() : sqlIdentifier(sql, t[first]);
        QString pendingName;
        for (int i = tableLevel ? first : first + 1; i < to; ++i) {
            if (!t[i].significant())
                continue;
            if (t[i].isWord(sql, QLatin1String("CONSTRAINT"))) {
                int j = i + 1;
                while (j < to && !t[j].significant())
                    ++j;
                if (j < to)
                    pendingName = sqlIdentifier(sql, t[j]);
                // Goes on after the name, so the name is not itself read as the start of a
                // constraint.
                i = j;
                continue;
            }
            TableConstraint c;
            if (t[i].kind == SqlToken::Word && readConstraint(sql, t, i, to, column, &c)) {
                // For table T the defaults are PK_T, UQ_T and, with parent Orders, FK_T_Orders.
                if (pendingName.isEmpty()) {
                    c.name = c.kind == TableConstraint::PrimaryKey ? QStringLiteral("PK_") + name
                             : c.kind == TableConstraint::Unique
                                 ? QStringLiteral("UQ_") + name
                                 : QStringLiteral("FK_%1_%2").arg(name, c.refTable);
                } else {
                    c.name = pendingName;
                }
                pendingName.clear();
                result.append(c);
                // Going on would meet the REFERENCES of a FOREIGN KEY and add the key a second
                // time, with an empty column name.
                if (tableLevel)
                    break;
            }
        }
    }
    return result;
}

QList<TableConstraint> uniqueIndexes(sqlite3* db, const QString& table) {
    QList<TableConstraint> result;
    // Origin 'c' marks indexes made by CREATE INDEX. Those SQLite builds for PRIMARY KEY and
    // UNIQUE constraints have other origins and are left to tableConstraints.
    const auto rows = queryRows(db,
                                "SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 "
                                "AND origin = 'c'",
                                {table}, 1);
    for (const QStringList& row : rows) {
        TableConstraint c;
        c.kind = TableConstraint::Unique;
        c.name = row.first();
        for (const QStringList& col :
             queryRows(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {c.name}, 1))
            c.columns << col.first();
        result.append(c);
    }
    return result;
}

}  // namespace kdv::db
