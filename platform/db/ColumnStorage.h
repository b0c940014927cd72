#pragma once
// SQL Server's column types on the embedded engine, which stores any value in any column: what a
// column of a declared type holds (texts within their length, char(n) padded with blanks, integers
// within their range, bit as 0 or 1), and the server's refusal of a value it cannot hold. Two
// triggers per table hold it to its types; the engine renews them whenever the table changes.

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace kdv::db {

struct ColumnType {
    enum Kind {
        Other,  // held to nothing here (dates, amounts, floats, texts without a length)
        VarChar,
        Char,
        NVarChar,
        NChar,
        VarBinary,
        Binary,
        TinyInt,
        SmallInt,
        Int,
        BigInt,
        Bit
    };
    Kind kind = Other;
    int length = 0;  // characters or bytes of the sized kinds
};

// The type of a column as its declaration gives it ("varchar(50)", "CHAR(16)", "smallint").
ColumnType columnTypeOf(const QString& declaredType);

// A value that a column refused, as the triggers report it (SqliteErrors words it).
struct StorageRefusal {
    enum Kind { Truncation, Overflow, Conversion } kind = Truncation;
    QString type;    // the column's type name: "smallint"
    QString column;  // the column's name
    QString value;   // the value as text
};
std::optional<StorageRefusal> storageRefusalOf(const QString& engineMessage);

// Renews the triggers that hold the table to its column types, from the table's columns as the
// database now declares them; a table that is gone is left alone.
void holdToColumnTypes(sqlite3* db, const QString& table);
// Renewing a table's triggers after each of its changes costs more than the change where a
// script makes hundreds (SQLite reads the whole schema again after each ALTER TABLE): while one
// of these lives, the renewals on its handle wait; hold() makes them, for every table changed
// meanwhile, and ends the wait.
class DeferredColumnTypes {
public:
    explicit DeferredColumnTypes(sqlite3* db);
    ~DeferredColumnTypes();  // what still waits is forgotten
    DeferredColumnTypes(const DeferredColumnTypes&) = delete;
    DeferredColumnTypes& operator=(const DeferredColumnTypes&) = delete;
    void hold();

private:
    sqlite3* db_;
};
// The statements that drop those triggers (before a column of the table can be dropped).
QStringList releaseColumnTypes(const QString& table);

// The functions the triggers call, on a handle.
void registerColumnStorage(sqlite3* db);

}  // namespace kdv::db
