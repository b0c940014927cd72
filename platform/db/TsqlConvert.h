#pragma once
// SQL Server's conversions between its types, on the embedded engine's stored forms: integers
// and bits as whole numbers, money as its count of ten-thousandths, decimals and floats as
// doubles, texts as strings, dates as their stored text, bytes as byte arrays.

#include <QVariant>

#include "platform/db/TsqlTypes.h"

struct sqlite3;

namespace kdv::db {

enum class Conversion {
    Explicit,  // CAST and CONVERT: a text is cut to the target's length
    Implicit,  // an operand converted to the other's type: a text keeps its length
    Stored,    // a value stored in a column: a text too long for it is refused
};

// The value (stored form of `from`) as the stored form of `to`; raises EngineError with the
// server's error where the server refuses the conversion.
QVariant convertStored(const QVariant& value, const SqlType& from, const SqlType& to, int style = 0,
                       Conversion how = Conversion::Explicit);

// The type the server gives a value the program binds (the ODBC driver sends an amount as text).
SqlType boundType(const QVariant& value);
// A bound value in the engine's stored form of boundType(value).
QVariant storedOfBound(const QVariant& value);

// The amount of a money text as the server reads it ("1,234.56", "$ 10", "-3.14159"), in
// ten-thousandths; false when it is no amount.
bool parseMoneyText(const QString& text, qint64* tenThousandths);

// The functions the statement compiler writes: tsql_cast(value, to, from[, style[, stored]])
// (convertStored for a statement; to and from are type names such as "money" or
// "varchar(10)"), "+" on values of unknown type, dates plus days, money products and
// quotients, and the server's mathematical and text functions whose meaning differs from
// SQLite's.
void registerTypedFunctions(sqlite3* db);

}  // namespace kdv::db
