#pragma once
// What a table's stored CREATE statement says about its keys, for SQL Server-worded errors.

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace kdv::db {

struct TableConstraint {
    enum Kind { PrimaryKey, Unique, ForeignKey };
    Kind kind = PrimaryKey;
    QString name;  // as declared; SQL Server-like default when the schema named none
    QStringList columns;
    QString refTable;  // foreign keys
    QStringList refColumns;
};

// The key constraints of a table, from its CREATE statement.
QList<TableConstraint> tableConstraints(sqlite3* db, const QString& table);
// Name and columns of the unique indexes of a table (CREATE UNIQUE INDEX).
QList<TableConstraint> uniqueIndexes(sqlite3* db, const QString& table);
// The table's name as stored (the caller may have written it in another case).
QString storedTableName(sqlite3* db, const QString& table);

bool sameColumns(const QStringList& a, const QStringList& b);

// The rows of a query on the handle, each value as text; the texts bound to its marks in turn.
QList<QStringList> queryRows(sqlite3* db, const char* sql, const QStringList& args, int columns);

}  // namespace kdv::db
