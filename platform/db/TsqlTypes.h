#pragma once
// SQL Server's data types as the statement compiler reasons about them: declared types, the
// precedence that decides implicit conversions, and the result types of operators.

#include <QString>
#include <cstdint>

namespace kdv::db {

// How a column's values come back to the program. Money comes back as base::Decimal from the
// columns' storage, a count of ten-thousandths.
enum class ValueKind { Auto, Int, LongLong, Double, Bool, String, DateTime, Bytes, Money };

enum class TypeBase : std::uint8_t {
    Unknown,  // a parameter before its value is bound, a value of a table-valued function
    Null,     // the NULL literal
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal,
    SmallMoney,
    Money,
    Real,
    Float,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    Binary,
    VarBinary,
    Image,
    Date,
    Time,
    SmallDateTime,
    DateTime,
    DateTime2,
    UniqueIdentifier,
};

struct SqlType {
    TypeBase base = TypeBase::Unknown;
    int length = 0;  // characters or bytes; -1 for "max"; 0 when not given
    int precision = 0;
    int scale = 0;

    static SqlType of(TypeBase base, int length = 0) { return SqlType{base, length, 0, 0}; }
    static SqlType decimal(int precision, int scale) {
        return SqlType{TypeBase::Decimal, 0, precision, scale};
    }
    static SqlType varchar(int length) { return of(TypeBase::VarChar, length); }

    bool isUnknown() const { return base == TypeBase::Unknown; }
    bool isNull() const { return base == TypeBase::Null; }
    bool isText() const;
    bool isFixedText() const { return base == TypeBase::Char || base == TypeBase::NChar; }
    bool isBinary() const;
    bool isInteger() const;  // tinyint to bigint (bit apart)
    bool isMoney() const { return base == TypeBase::Money || base == TypeBase::SmallMoney; }
    bool isApproximate() const { return base == TypeBase::Float || base == TypeBase::Real; }
    bool isNumeric() const;   // bit, integers, decimal, money, float
    bool isDateTime() const;  // every date and time type
    bool isMoment() const;    // a date with its time (datetime, smalldatetime, datetime2)
    bool operator==(const SqlType& o) const {
        return base == o.base && length == o.length && precision == o.precision && scale == o.scale;
    }

    // "varchar(40)", "money", "decimal(10,2)": as SQL Server names it in its messages.
    QString name() const;
};

// The type a column's declared type stands for ("VARCHAR(40)", "money", "int", "datetime");
// a type the engine does not know is Unknown.
SqlType parseSqlType(const QString& declared);

// SQL Server's data type precedence: the operand of lower precedence is converted to the other.
int precedence(TypeBase base);
// The type of higher precedence; an Unknown or Null operand takes the other's type.
SqlType dominant(const SqlType& a, const SqlType& b);

// How the engine hands a value of the type back to the program.
ValueKind resultKindOf(const SqlType& type);

}  // namespace kdv::db
