/*
 * Reads a column's declared type into a base with its sizes, works out which type wins when two
 * operands meet, and picks the form in which a value of a type returns to the program.
 * parseSqlType and SqlType::name go through the same table of spellings in opposite directions.
 * dominant settles two operands by their sizes when the bases agree and by the numbers of
 * precedence when they differ. Nothing here keeps state between calls.
 */
#include "platform/db/TsqlTypes.h"

#include <QHash>
#include <QStringList>

#include "platform/db/SqliteDatabase.h"

namespace kdv::db {

bool SqlType::isText() const {
    switch (base) {
        case TypeBase::Char:
        case TypeBase::VarChar:
        case TypeBase::NChar:
        case TypeBase::NVarChar:
        case TypeBase::Text:
        case TypeBase::NText:
            return true;
        default:
            return false;
    }
}

bool SqlType::isBinary() const {
    return base == TypeBase::Binary || base == TypeBase::VarBinary || base == TypeBase::Image;
}

bool SqlType::isInteger() const {
    return base == TypeBase::TinyInt || base == TypeBase::SmallInt || base == TypeBase::Int ||
           base == TypeBase::BigInt;
}

bool SqlType::isNumeric() const {
    return base == TypeBase::Bit || isInteger() || base == TypeBase::Decimal || isMoney() ||
           isApproximate();
}

bool SqlType::isDateTime() const {
    switch (base) {
        case TypeBase::Date:
        case TypeBase::Time:
        case TypeBase::SmallDateTime:
        case TypeBase::DateTime:
        case TypeBase::DateTime2:
            return true;
        default:
            return false;
    }
}

bool SqlType::isMoment() const {
    return base == TypeBase::SmallDateTime || base == TypeBase::DateTime ||
           base == TypeBase::DateTime2;
}

namespace {

struct Named {
    const char* name;
    TypeBase base;
};

// parseSqlType looks up a spelling here and baseName a base, both taking the first match. The
// order therefore counts where a base has more than one spelling: Int reads back as "int" and not
// "integer", NVarChar as "nvarchar" and not "sysname". Spellings are in lower case because the
// declaration is lowered before the comparison.
constexpr Named kNames[] = {
    {"bit", TypeBase::Bit},
    {"tinyint", TypeBase::TinyInt},
    {"smallint", TypeBase::SmallInt},
    {"int", TypeBase::Int},
    {"integer", TypeBase::Int},
    {"bigint", TypeBase::BigInt},
    {"decimal", TypeBase::Decimal},
    {"numeric", TypeBase::Decimal},
    {"smallmoney", TypeBase::SmallMoney},
    {"money", TypeBase::Money},
    {"real", TypeBase::Real},
    {"float", TypeBase::Float},
    {"double", TypeBase::Float},
    {"char", TypeBase::Char},
    {"character", TypeBase::Char},
    {"varchar", TypeBase::VarChar},
    {"nchar", TypeBase::NChar},
    {"nvarchar", TypeBase::NVarChar},
    {"sysname", TypeBase::NVarChar},
    {"text", TypeBase::Text},
    {"ntext", TypeBase::NText},
    {"binary", TypeBase::Binary},
    {"varbinary", TypeBase::VarBinary},
    {"image", TypeBase::Image},
    {"blob", TypeBase::VarBinary},
    {"date", TypeBase::Date},
    {"time", TypeBase::Time},
    {"smalldatetime", TypeBase::SmallDateTime},
    {"datetime", TypeBase::DateTime},
    {"datetime2", TypeBase::DateTime2},
    {"uniqueidentifier", TypeBase::UniqueIdentifier},
};

const char* baseName(TypeBase base) {
    for (const Named& n : kNames)
        if (n.base == base)
            return n.name;
    return base == TypeBase::Null ? "null" : "sql_variant";
}

}  // namespace

QString SqlType::name() const {
    QString text = QString::fromLatin1(baseName(base));
    if (base == TypeBase::Decimal)
        return text + QStringLiteral("(%1,%2)").arg(precision).arg(scale);
    // A length is written for the char and varchar families only: -1 gives "varchar(max)", 40
    // gives "varchar(40)", and 0 the bare name. A binary type comes out without its length.
    if (isText() && base != TypeBase::Text && base != TypeBase::NText)
        return length < 0   ? text + QStringLiteral("(max)")
               : length > 0 ? text + QStringLiteral("(%1)").arg(length)
                            : text;
    return text;
}

// Splits the declaration at its first parenthesis: the word before it is looked up in kNames, the
// numbers inside become the sizes. "VARCHAR (40) collate x" gives the head "varchar" and length
// 40; "int identity" has no parenthesis, so its first word is the head.
SqlType parseSqlType(const QString& declared) {
    QString t = declared.trimmed().toLower();
    // "varchar (40) collate ...", "int identity", "varchar(max)"
    int length = 0, precision = 0, scale = 0;
    const int paren = t.indexOf(QLatin1Char('('));
    QString head = paren >= 0 ? t.left(paren) : t;
    head = head.trimmed().section(QLatin1Char(' '), 0, 0);
    if (paren >= 0) {
        const int close = t.indexOf(QLatin1Char(')'), paren);
        const QStringList sizes = t.mid(paren + 1, close - paren - 1).split(QLatin1Char(','));
        const QString first = sizes.value(0).trimmed();
        // The first size is kept both as length and as precision, because its meaning depends on
        // the type found below: 40 in varchar(40) is a length, 10 in decimal(10,2) a precision.
        length = first == QLatin1String("max") ? -1 : first.toInt();
        precision = length;
        scale = sizes.size() > 1 ? sizes[1].trimmed().toInt() : 0;
    }
    for (const Named& n : kNames) {
        if (head != QLatin1String(n.name))
            continue;
        SqlType type = SqlType::of(n.base);
        if (n.base == TypeBase::Decimal) {
            // decimal without sizes is decimal(18,0), SQL Server's default; decimal(10) is
            // decimal(10,0), as scale stays 0 without a second size.
            type.precision = paren >= 0 ? precision : 18;
            type.scale = paren >= 0 ? scale : 0;
        } else if (type.isText() || type.isBinary()) {
            // a declared text without a length is taken as unbounded: the embedded schema drops
            // "(max)" from the declarations
            type.length = paren >= 0 ? length : -1;
            if (n.base == TypeBase::Text || n.base == TypeBase::NText || n.base == TypeBase::Image)
                type.length = -1;
            // sysname stands for nvarchar(128) and is declared without a size.
            if (head == QLatin1String("sysname"))
                type.length = 128;
        }
        return type;
    }
    return SqlType{};
}

// Only the order of the numbers matters, not their distance. Each base has a number of its own, so
// two different bases never tie in dominant. A new base needs a case here, or it gets 0 like
// Unknown and loses to the others.
int precedence(TypeBase base) {
    switch (base) {
        case TypeBase::DateTime2:
            return 27;
        case TypeBase::DateTime:
            return 26;
        case TypeBase::SmallDateTime:
            return 25;
        case TypeBase::Date:
            return 24;
        case TypeBase::Time:
            return 23;
        case TypeBase::Float:
            return 22;
        case TypeBase::Real:
            return 21;
        case TypeBase::Decimal:
            return 20;
        case TypeBase::Money:
            return 19;
        case TypeBase::SmallMoney:
            return 18;
        case TypeBase::BigInt:
            return 17;
        case TypeBase::Int:
            return 16;
        case TypeBase::SmallInt:
            return 15;
        case TypeBase::TinyInt:
            return 14;
        case TypeBase::Bit:
            return 13;
        case TypeBase::NText:
            return 12;
        case TypeBase::Text:
            return 11;
        case TypeBase::Image:
            return 10;
        case TypeBase::UniqueIdentifier:
            return 9;
        case TypeBase::NVarChar:
            return 8;
        case TypeBase::NChar:
            return 7;
        case TypeBase::VarChar:
            return 6;
        case TypeBase::Char:
            return 5;
        case TypeBase::VarBinary:
            return 4;
        case TypeBase::Binary:
            return 3;
        case TypeBase::Null:
            return 1;
        case TypeBase::Unknown:
            return 0;
    }
    return 0;
}

// Null is tested before Unknown, so NULL beside an Unknown gives Unknown, and NULL beside
// varchar(10) gives varchar(10) with its length untouched. Different bases give back the operand
// of higher precedence: int beside varchar(10) gives int.
SqlType dominant(const SqlType& a, const SqlType& b) {
    // a value of unknown type beside a text may be any text: the result holds any length
    const auto widened = [](SqlType t) {
        // char and nchar keep their length: char(5) beside an Unknown stays char(5), while
        // varchar(40) becomes varchar(max).
        if (t.isText() && !t.isFixedText())
            t.length = -1;
        return t;
    };
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    if (a.isUnknown())
        return b.isUnknown() ? a : widened(b);
    if (b.isUnknown())
        return widened(a);
    if (a.base == b.base) {
        // the wider of two texts, the larger of two decimals
        SqlType t = a;
        // Unbounded is tested apart because a plain max would rank -1 below 40.
        if (a.isText() || a.isBinary())
            t.length = (a.length < 0 || b.length < 0) ? -1 : std::max(a.length, b.length);
        if (a.base == TypeBase::Decimal) {
            // Keeps the larger scale and the larger count of integer digits: decimal(10,2) with
            // decimal(8,4) gives scale 4 and max(8,4) = 8 integer digits, so decimal(12,4).
            // Precision stops at 38 while the scale stays: decimal(38,0) with decimal(38,10) gives
            // decimal(38,10).
            t.scale = std::max(a.scale, b.scale);
            t.precision =
                std::min(38, std::max(a.precision - a.scale, b.precision - b.scale) + t.scale);
        }
        return t;
    }
    return precedence(a.base) >= precedence(b.base) ? a : b;
}

// Time and uniqueidentifier return as text, while a date without a time still returns as a
// DateTime. Unknown leaves the switch and gives Auto.
ValueKind resultKindOf(const SqlType& type) {
    switch (type.base) {
        case TypeBase::Bit:
            return ValueKind::Bool;
        case TypeBase::TinyInt:
        case TypeBase::SmallInt:
        case TypeBase::Int:
            return ValueKind::Int;
        case TypeBase::BigInt:
            return ValueKind::LongLong;
        case TypeBase::Money:
        case TypeBase::SmallMoney:
            return ValueKind::Money;
        case TypeBase::Decimal:
            // the server's driver hands a decimal of four places back as an amount, others as a
            // double; the compiler gives a four-place decimal in the money columns' storage
            return type.scale == 4 ? ValueKind::Money : ValueKind::Double;
        case TypeBase::Real:
        case TypeBase::Float:
            return ValueKind::Double;
        case TypeBase::Char:
        case TypeBase::VarChar:
        case TypeBase::NChar:
        case TypeBase::NVarChar:
        case TypeBase::Text:
        case TypeBase::NText:
        case TypeBase::Time:
        case TypeBase::UniqueIdentifier:
            return ValueKind::String;
        case TypeBase::Binary:
        case TypeBase::VarBinary:
        case TypeBase::Image:
            return ValueKind::Bytes;
        case TypeBase::Date:
        case TypeBase::SmallDateTime:
        case TypeBase::DateTime:
        case TypeBase::DateTime2:
            return ValueKind::DateTime;
        case TypeBase::Null:
            return ValueKind::Int;  // the server types a bare NULL as int
        case TypeBase::Unknown:
            break;
    }
    return ValueKind::Auto;
}

}  // namespace kdv::db
