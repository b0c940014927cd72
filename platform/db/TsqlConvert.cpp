/*
 * Converts values between SQL types in their stored form and gives SQLite the functions that do
 * typed arithmetic on them. In that form money is a whole number of ten-thousandths, a date is
 * text, and floats and decimals are doubles. convertStored chooses a converter by the target type,
 * and the converter then branches on the source type; boundType and storedOfBound bring a bound
 * value into the same scheme. Conversion failures are thrown as EngineError, and the SQL functions
 * catch them and hand SQLite the message as the statement's error. registerTypedFunctions has to
 * run on a handle before a statement that calls these functions is prepared there.
 */
#include "platform/db/TsqlConvert.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/base/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/StoredDate.h"
#include "platform/db/TsqlFunctions.h"

namespace kdv::db {

namespace {

// Units in one whole of a money amount: 1.5 is stored as 15000. Money can be added and compared as
// plain integers, but a product carries the scale twice and a quotient loses it, so those need
// functions of their own.
constexpr qint64 kScale = base::Decimal::kScale;
const QDate kBaseDate(1900, 1, 1);  // day 0 of the server's datetime

// The type's name without its length, as the server's conversion messages name it.
QString plainName(const SqlType& type) {
    // Works on a copy, since the caller's type is still needed with its length. Decimal and
    // unknown types get fixed words, so precision and scale stay out of the message and an untyped
    // value reads as varchar.
    SqlType t = type;
    t.length = 0;
    if (t.base == TypeBase::Decimal)
        return QStringLiteral("numeric");
    if (t.base == TypeBase::Unknown)
        return QStringLiteral("varchar");
    return t.name();
}

// Error 245 quotes the offending text, and is raised for text going to a whole number or a bit.
// Text going to a float or decimal raises 8114 through convertingError, which names the types
// alone.
[[noreturn]] void conversionFailed(const QString& text, const SqlType& from, const SqlType& to) {
    throw EngineError(QStringLiteral("Conversion failed when converting the %1 value '%2' to "
                                     "data type %3.")
                          .arg(plainName(from), text, plainName(to)),
                      245, QStringLiteral("22018"));
}

[[noreturn]] void convertingError(const SqlType& from, const SqlType& to) {
    throw EngineError(
        QStringLiteral("Error converting data type %1 to %2.").arg(plainName(from), plainName(to)),
        8114, QStringLiteral("22018"));
}

// The word in "what" is either a type's name or the general "expression"; callers choose it by
// source type, so changing it changes the text that users and error handlers see.
[[noreturn]] void overflow(const QString& what, const SqlType& to) {
    throw EngineError(QStringLiteral("Arithmetic overflow error converting %1 to data type %2.")
                          .arg(what, plainName(to)),
                      8115, QStringLiteral("22003"));
}

// Error 241, for a value that cannot be read as a date at all. A text that looks like a date but
// names an impossible day goes to dateOutOfRange instead.
[[noreturn]] void dateFailed() {
    throw EngineError(QStringLiteral("Conversion failed when converting date and/or time from "
                                     "character string."),
                      241, QStringLiteral("22007"));
}

// Whole numbers a type holds.
bool inRange(qint64 v, TypeBase base) {
    // The type's own limits are tested here because the value travels as 64 bits. Wider or other
    // types fall to the default and accept whatever a qint64 holds.
    switch (base) {
        case TypeBase::TinyInt:
            return v >= 0 && v <= 255;
        case TypeBase::SmallInt:
            return v >= -32768 && v <= 32767;
        case TypeBase::Int:
            return v >= std::numeric_limits<qint32>::min() &&
                   v <= std::numeric_limits<qint32>::max();
        default:
            return true;
    }
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. For a date this means that noon already
// counts as the next day.
qint64 roundHalfAway(double v) {
    return qint64(std::llround(v));
}

// A whole number in a text: blanks around, an optional sign, digits; an empty text is 0.
bool parseWhole(const QString& text, qint64* out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    // The text must be a whole number from end to end: "1.5" and "1,000" are refused, not cut. A
    // decimal value of 1.5, by contrast, is truncated to 1 in toWhole, so text and number behave
    // differently on purpose of the conversion rules.
    const qint64 v = t.toLongLong(&ok);
    if (!ok || t.startsWith(QLatin1Char('+')) != (t.front() == QLatin1Char('+')))
        return false;
    *out = v;
    return true;
}

// A decimal in a text: an optional sign, digits and a point; no exponent.
bool parseExact(const QString& text, double* out) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit())
            digits = true;
        else if (t[i] == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    *out = t.toDouble();
    return true;
}

// The days since 1900-01-01 of a stored moment, with its time as the fraction.
double daysOf(const QDateTime& dt) {
    // Whole days come from the calendar and the fraction from the milliseconds since midnight:
    // 1900-01-02 12:00 gives 1 + 43200000 / 86400000 = 1.5. Moments before 1900 give a negative
    // day count with a fraction that still runs forward.
    const qint64 days = kBaseDate.daysTo(dt.date());
    return double(days) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime momentOfDays(double days) {
    const double whole = std::floor(days);
    return QDateTime(kBaseDate.addDays(qint64(whole)), QTime(0, 0))
        .addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
}

// A float as the server writes it in a text: style 0 up to six significant digits (scientific
// when needed, "1.23457e+008"), style 1 eight, style 2 sixteen in scientific form, style 3 as
// many as read back.
QString floatText(double v, int style) {
    // The longest form, seventeen significant digits with sign, point and exponent, stays far
    // below this size.
    char buffer[64];
    switch (style) {
        case 1:
            std::snprintf(buffer, sizeof buffer, "%.8g", v);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "%.15e", v);
            break;
        case 3:
            std::snprintf(buffer, sizeof buffer, "%.17g", v);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%.6g", v);
            break;
    }
    QString text = QString::fromLatin1(buffer);
    // the exponent has three digits
    const int e = text.indexOf(QLatin1Char('e'));
    // printf writes at least two exponent digits, so "1.23457e+08" is split into the sign "+" and
    // the digits "08", padded to "008" and joined again. Text without an exponent passes
    // unchanged.
    if (e >= 0) {
        const QString sign = text.mid(e + 1, 1);
        QString digits = text.mid(e + 2);
        while (digits.size() < 3)
            digits.prepend(QLatin1Char('0'));
        text = text.left(e + 1) + sign + digits;
    }
    return text;
}

// An amount of money as the server writes it: style 0 two decimals, 1 with thousands
// separated by commas, 2 four decimals.
QString moneyText(qint64 raw, int style) {
    // For a raw amount of 12345678 (1234.5678), style 0 gives "1234.57", style 1 "1,234.57" and
    // style 2 "1234.5678". Any other style is written like style 0.
    const base::Decimal d = base::Decimal::fromRaw(raw);
    if (style == 2)
        return d.toText(4, u'.', 0);
    const base::Decimal r = d.rounded(2);
    QString text = r.toText(2, u'.', style == 1 ? u',' : char16_t(0));
    // toText writes as many decimals as the value has; two are kept
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > 2)
        text.truncate(point + 3);
    return text;
}

// Fixed notation with exactly as many decimals as the scale, so 1.5 at scale 4 becomes "1.5000". A
// negative scale counts as 0.
QString decimalText(double v, int scale) {
    return QString::number(v, 'f', std::max(0, scale));
}

// A text for a text type: cut (explicitly) or refused (stored) beyond its length; a fixed one
// padded.
QVariant fitText(QString text, const SqlType& to, Conversion how) {
    // A length of 0 or less means no limit, so neither cutting nor padding takes place. An
    // implicit conversion leaves a long text whole; only the other two modes act on the excess.
    const int limit = to.length;
    if (limit > 0 && text.size() > limit && how != Conversion::Implicit) {
        if (how == Conversion::Stored) {
            // blanks beyond the length go without a word, as the server drops them
            QString trimmed = text;
            // Blanks are chopped one at a time and only down to the limit: for varchar(3), "abc  "
            // is stored as "abc", while "abcd" still exceeds the limit and is refused.
            while (trimmed.size() > limit && trimmed.endsWith(QLatin1Char(' ')))
                trimmed.chop(1);
            if (trimmed.size() > limit)
                refuseTruncation();
            text = trimmed;
        } else {
            text.truncate(limit);
        }
    }
    // Padding applies in each mode, so "ab" as char(5) becomes "ab" and three blanks.
    if (to.isFixedText() && limit > 0 && text.size() < limit)
        text = text.leftJustified(limit, QLatin1Char(' '));
    return text;
}

// Writes a value as text by its source type, then lets fitText apply the target's length. Numbers
// must not be shortened like words, since "12345" cut to "123" would be a different number; each
// numeric branch therefore has its own answer to a target that is too short.
QVariant toText(const QVariant& value, const SqlType& from, const SqlType& to, int style,
                Conversion how) {
    QString text;
    bool numeric = false;  // numbers too long for the target are not cut
    switch (from.base) {
        case TypeBase::Bit:
            text = value.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case TypeBase::TinyInt:
        case TypeBase::SmallInt:
        case TypeBase::Int:
        case TypeBase::BigInt:
            text = QString::number(value.toLongLong());
            // A whole number too long for its target gives "*" in char and varchar, and an
            // overflow error in nchar and nvarchar: 12345 as varchar(3) is "*". This return skips
            // fitText.
            if (to.length > 0 && text.size() > to.length) {
                if (to.base == TypeBase::NChar || to.base == TypeBase::NVarChar)
                    overflow(QStringLiteral("expression"), to);
                return QStringLiteral("*");
            }
            break;
        case TypeBase::Money:
        case TypeBase::SmallMoney:
            text = moneyText(value.toLongLong(), style);
            numeric = true;
            break;
        case TypeBase::Decimal:
            // a whole decimal written in a statement keeps every digit
            text = from.scale == 0 && value.typeId() == QMetaType::LongLong
                       ? QString::number(value.toLongLong())
                       : decimalText(value.toDouble(), from.scale);
            numeric = true;
            break;
        case TypeBase::Float:
        case TypeBase::Real:
            text = floatText(value.toDouble(), style);
            numeric = true;
            break;
        case TypeBase::Date:
        case TypeBase::SmallDateTime:
        case TypeBase::DateTime:
        case TypeBase::DateTime2: {
            // A value that does not parse as a stored date is handed back as it stands, without
            // style or length applied.
            const QDateTime dt = parseStoredDate(value.toString());
            if (!dt.isValid())
                return value.toString();
            // The style decides the order of the parts and the separators. The cut that follows
            // applies in all conversion modes, so even a stored date text is shortened here before
            // fitText could refuse it.
            text = dateStyleText(dt, style);
            // a date cut to its target's length is how lists take its first characters
            if (to.length > 0 && text.size() > to.length)
                text.truncate(to.length);
            break;
        }
        case TypeBase::Binary:
        case TypeBase::VarBinary:
        case TypeBase::Image:
            // Latin-1 maps each byte to one character, so no byte is lost or merged as it would be
            // if the bytes were read as UTF-8.
            text = QString::fromLatin1(value.toByteArray());
            break;
        default:
            text = value.toString();
            break;
    }
    // Money, decimals and floats that do not fit raise an overflow: 123.45 needs six characters
    // and fails for varchar(5). The check must come before fitText, which would cut the digits in
    // an explicit conversion.
    if (numeric && to.length > 0 && text.size() > to.length)
        overflow(from.isMoney() ? QStringLiteral("expression") : plainName(from), to);
    return fitText(text, to, how);
}

// The source type decides the rounding: money and dates round to the nearest whole, decimals and
// floats are cut toward zero, and text must already be whole. The result is then held against the
// limits of the target type.
QVariant toWhole(const QVariant& value, const SqlType& from, const SqlType& to) {
    qint64 v = 0;
    switch (from.base) {
        case TypeBase::Money:
        case TypeBase::SmallMoney: {
            // money rounds to the nearest whole
            const qint64 raw = value.toLongLong();
            // Half a unit is added away from zero before the division, which itself cuts toward
            // zero: 15000 + 5000 gives 2, and -15000 - 5000 gives -2.
            v = (raw >= 0 ? raw + kScale / 2 : raw - kScale / 2) / kScale;
            break;
        }
        case TypeBase::Decimal:
        case TypeBase::Float:
        case TypeBase::Real: {
            // a whole decimal of the statement keeps every digit
            if (value.typeId() == QMetaType::LongLong) {
                v = value.toLongLong();
                break;
            }
            // Cut toward zero, so 1.9 gives 1 and -1.9 gives -1.
            const double d = std::trunc(value.toDouble());
            // The range is tested before the cast because converting a double outside it to qint64
            // is undefined. The upper bound is excluded since 2^63 itself no longer fits, and the
            // negated form also turns away NaN, for which both comparisons are false.
            if (!(d >= -0x1p63 && d < 0x1p63))
                overflow(QStringLiteral("expression"), to);
            v = qint64(d);
            break;
        }
        case TypeBase::Date:
        case TypeBase::SmallDateTime:
        case TypeBase::DateTime:
        case TypeBase::DateTime2: {
            const QDateTime dt = parseStoredDate(value.toString());
            if (!dt.isValid())
                dateFailed();
            v = roundHalfAway(daysOf(dt));
            break;
        }
        case TypeBase::Unknown:
        case TypeBase::Char:
        case TypeBase::VarChar:
        case TypeBase::NChar:
        case TypeBase::NVarChar:
        case TypeBase::Text:
        case TypeBase::NText:
            // A value of unknown type can hold a number as well as a text; only real text is
            // parsed, and the rest is taken as a number below.
            if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
                const QString text = value.toString();
                if (!parseWhole(text, &v))
                    conversionFailed(text, from, to);
                // Text has its own overflow error, 248, which quotes the text. Other sources reach
                // the general check at the end and raise 8115: the text '300' to tinyint gives the
                // first, the number 300 the second.
                if (!inRange(v, to.base))
                    throw EngineError(QStringLiteral("The conversion of the %1 value '%2' "
                                                     "overflowed an %3 column. Use a larger "
                                                     "integer column.")
                                          .arg(plainName(from), text, plainName(to)),
                                      248, QStringLiteral("22003"));
                return v;
            }
            v = value.toLongLong();
            break;
        default:
            v = value.toLongLong();
            break;
    }
    if (!inRange(v, to.base))
        overflow(QStringLiteral("expression"), to);
    return v;
}

// Brings a value to ten-thousandths. The order of the tests matters: money is already scaled and
// must pass untouched, integers are multiplied exactly, and what is left, such as floats and
// decimals, goes through long double. Scaling money again would make it ten thousand times too
// large.
QVariant toMoney(const QVariant& value, const SqlType& from, const SqlType& to) {
    const bool text = from.isText() || (from.isUnknown() && value.typeId() == QMetaType::QString);
    if (text) {
        qint64 raw = 0;
        // Blank text is accepted by the parser and becomes zero, unlike text going to a decimal,
        // which needs a digit.
        if (!parseMoneyText(value.toString(), &raw))
            throw EngineError(QStringLiteral("Cannot convert a char value to money. The char "
                                             "value has incorrect money syntax."),
                              293, QStringLiteral("22018"));
        return raw;
    }
    if (from.isMoney())
        return value.toLongLong();
    if (from.isInteger() || from.base == TypeBase::Bit ||
        (from.isUnknown() && value.typeId() == QMetaType::LongLong)) {
        const qint64 v = value.toLongLong();
        // Checked by division before multiplying, since the product itself could overflow. The
        // largest whole amount that passes is 922337203685477.
        if (v > std::numeric_limits<qint64>::max() / kScale ||
            v < std::numeric_limits<qint64>::min() / kScale)
            overflow(QStringLiteral("expression"), to);
        return v * kScale;
    }
    if (from.isDateTime()) {
        const QDateTime dt = parseStoredDate(value.toString());
        if (!dt.isValid())
            dateFailed();
        // A date becomes its number of days as an amount: 1900-01-02 12:00 is 1.5 days and is
        // stored as 15000.
        return qint64(std::llround(daysOf(dt) * kScale));
    }
    // the range of money is checked on the amount itself, at the precision of long double
    const long double d = static_cast<long double>(value.toDouble()) * kScale;
    // The negated comparison also catches NaN, which would otherwise reach llroundl without a
    // defined result.
    if (!(d < 9223372036854775807.5L && d > -9223372036854775808.5L))
        overflow(from.isApproximate() ? QStringLiteral("float") : QStringLiteral("expression"), to);
    return qint64(std::llroundl(d));
}

// Serves float, real and decimal, since all three are kept as doubles. The value is read first by
// its source type; a decimal target is then rounded to its scale and checked against its
// precision.
QVariant toReal(const QVariant& value, const SqlType& from, const SqlType& to) {
    double d = 0;
    if (from.isMoney()) {
        d = double(value.toLongLong()) / double(kScale);
    } else if (from.isDateTime()) {
        const QDateTime dt = parseStoredDate(value.toString());
        if (!dt.isValid())
            dateFailed();
        d = daysOf(dt);
        // Dates convert to a float but are refused for a decimal, even when the day count would
        // fit.
        if (to.base == TypeBase::Decimal)
            overflow(QStringLiteral("datetime"), to);
    } else if (from.isText() || (from.isUnknown() && value.typeId() == QMetaType::QString)) {
        const QString text = value.toString().trimmed();
        // Decimal takes plain digits only, so an empty text or "1e5" fails; float reads the empty
        // text as 0 and accepts an exponent.
        if (to.base == TypeBase::Decimal) {
            if (!parseExact(text, &d))
                convertingError(from, to);
        } else if (text.isEmpty()) {
            d = 0;
        } else {
            bool ok = false;
            d = text.toDouble(&ok);
            if (!ok)
                convertingError(from, to);
        }
    } else {
        d = value.toDouble();
    }
    if (to.base == TypeBase::Decimal) {
        const double f = std::pow(10.0, to.scale);
        // Rounding comes before the range check because it can push a value over the edge. For
        // decimal(5,2), 123.456 becomes 123.46, while 999.996 rounds to 1000, which needs four
        // whole digits where 5 - 2 = 3 are allowed, and overflows.
        d = std::round(d * f) / f;  // half away from zero, at any magnitude
        const int whole = to.precision - to.scale;
        if (std::fabs(d) >= std::pow(10.0, whole))
            overflow(from.isMoney() ? QStringLiteral("expression") : plainName(from), to);
    }
    return d;
}

// Text may be "true" or "false" in any case, blank for 0, or a number; other sources are 1 when
// not zero. So '2' and 0.5 both give 1, with no rounding to a whole first.
QVariant toBit(const QVariant& value, const SqlType& from, const SqlType& to) {
    if (from.isText() || (from.isUnknown() && value.typeId() == QMetaType::QString)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return qint64(1);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text.isEmpty())
            return qint64(0);
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            conversionFailed(value.toString(), from, to);
        // The comparison gives 0 or 1, and the cast makes it a 64-bit integer, the form tsqlCast
        // passes on as an SQL integer.
        return qint64(d != 0);
    }
    if (from.isMoney())
        return qint64(value.toLongLong() != 0);
    return qint64(value.toDouble() != 0);
}

// A text in a date's form whose day or year the type cannot hold (the 30th of February, a year
// before 1753): the server's error 242, where a text of no date's form is error 241.
[[noreturn]] void dateOutOfRange(const SqlType& from, const SqlType& to) {
    throw EngineError(QStringLiteral("The conversion of a %1 data type to a %2 data type resulted "
                                     "in an out-of-range value.")
                          .arg(plainName(from), plainName(to)),
                      242, QStringLiteral("22008"));
}

// Tells apart the two date errors after parsing has failed. It is true when the text has a known
// date shape, the month is 1 to 12 and the day 1 to 31, yet the calendar has no such date:
// "2023-02-30" is true, "2023-02-32" is false and stays an unreadable date.
bool dayOutsideItsMonth(const QString& text, int style) {
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})(?: .*)?$"));
    int y = 0, m = 0, d = 0;
    const QString t = text.trimmed();
    if (auto x = yearFirst.match(t); x.hasMatch()) {
        y = x.captured(1).toInt(), m = x.captured(2).toInt(), d = x.captured(3).toInt();
    } else if (auto x = digitsOnly.match(t); x.hasMatch()) {
        y = x.captured(1).toInt(), m = x.captured(2).toInt(), d = x.captured(3).toInt();
    } else if (auto x = dayFirst.match(t); x.hasMatch()) {
        // With separators and the year last, the text alone cannot tell day from month. Styles 101
        // and 110 put the month first; other styles read the day first, so "02/30/2023" is the
        // 30th of February under 101 but has month 30 otherwise.
        const bool monthFirst = style == 101 || style == 110;
        y = x.captured(3).toInt();
        m = x.captured(monthFirst ? 1 : 2).toInt();
        d = x.captured(monthFirst ? 2 : 1).toInt();
    } else {
        return false;
    }
    return m >= 1 && m <= 12 && d >= 1 && d <= 31 && !QDate(y, m, d).isValid();
}

// The first and last moments of a datetime and of a smalldatetime.
bool momentFits(const QDateTime& dt, TypeBase base) {
    // The datetime type keeps steps of 1/300 second, so 23:59:59.999 would round up into the year
    // 10000; .998 is the last millisecond that stays within the final day.
    if (base == TypeBase::DateTime)
        return dt >= QDateTime(QDate(1753, 1, 1), QTime(0, 0)) &&
               dt <= QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 998));
    // The upper bound is open at 23:59:30 because toMoment rounds from second 30 to the next
    // minute, which here would be 2079-06-07.
    if (base == TypeBase::SmallDateTime)
        return dt >= QDateTime(QDate(1900, 1, 1), QTime(0, 0)) &&
               dt < QDateTime(QDate(2079, 6, 6), QTime(23, 59, 30));
    return true;
}

// Builds a moment from text, a date or a day count, then rounds it to what the target type can
// hold and returns it as stored text. The style is used for text alone; numbers count days from
// 1900-01-01, so 1.5 is 1900-01-02 12:00.
QVariant toMoment(const QVariant& value, const SqlType& from, const SqlType& to, int style) {
    QDateTime dt;
    if (from.isText() || (from.isUnknown() && value.typeId() == QMetaType::QString)) {
        // an empty or blank text is the first day of the server's datetime
        dt = value.toString().trimmed().isEmpty() ? QDateTime(kBaseDate, QTime(0, 0))
                                                  : dateFromStyle(value.toString(), style);
        if (!dt.isValid()) {
            // Asked only once parsing has failed, to choose between error 242 for an impossible
            // day and 241 for text that is no date.
            if (dayOutsideItsMonth(value.toString(), style))
                dateOutOfRange(from, to);
            dateFailed();
        }
        // The text was a real date but lies outside the target type, such as a day in 1752 for
        // datetime. This runs before the rounding below, so the limits allow for what rounding
        // would add.
        if (!momentFits(dt, to.base))
            dateOutOfRange(from, to);
    } else if (from.isDateTime()) {
        // The stored form is tried first; other date notations are a fallback for values that did
        // not come from a column in that form.
        dt = parseStoredDate(value.toString());
        if (!dt.isValid())
            dt = parseDateText(value.toString());
        if (!dt.isValid())
            dateFailed();
    } else if (from.isMoney()) {
        dt = momentOfDays(double(value.toLongLong()) / double(kScale));
    } else if (from.isNumeric() || from.isUnknown()) {
        dt = momentOfDays(value.toDouble());
    } else {
        throw EngineError(QStringLiteral("Explicit conversion from data type %1 to %2 is not "
                                         "allowed.")
                              .arg(plainName(from), plainName(to)),
                          529, QStringLiteral("42000"));
    }
    switch (to.base) {
        case TypeBase::DateTime:
            dt = serverDateTime(dt);
            break;
        case TypeBase::Date:
            dt.setTime(QTime(0, 0));
            break;
        case TypeBase::SmallDateTime:
            // Seconds are dropped and a minute is added from second 30 on. addSecs carries into
            // the hour and the day, so 23:59:45 becomes 00:00 of the next day.
            dt = QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()))
                     .addSecs(dt.time().second() >= 30 ? 60 : 0);
            break;
        case TypeBase::Time:
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        default:
            break;
    }
    return storedDateText(dt);
}

}  // namespace

// Error 8152, shared by text and binary values that are too long to be stored. An explicit
// conversion does not come here; it cuts the value.
void refuseTruncation() {
    throw EngineError(QStringLiteral("String or binary data would be truncated."), 8152,
                      QStringLiteral("22001"));
}

// Raises one of two overflow errors and does not return. A whole constant within int's range that
// is too large for tinyint or smallint gets error 220 with its value, such as 300 for tinyint;
// 3000000000, a missing constant or a wider column gets the general 8115.
void refuseOverflow(const SqlType& column, const QVariant& constant) {
    bool whole = false;
    const qint64 n = constant.isValid() ? constant.toString().toLongLong(&whole) : 0;
    const bool smaller = column.base == TypeBase::TinyInt || column.base == TypeBase::SmallInt;
    if (whole && smaller && inRange(n, TypeBase::Int))
        throw EngineError(QStringLiteral("Arithmetic overflow error for data type %1, value = %2.")
                              .arg(plainName(column))
                              .arg(n),
                          220, QStringLiteral("22003"));
    overflow(QStringLiteral("expression"), column);
}

// Reads an amount with optional sign, "$", commas and decimals into ten-thousandths, without going
// through a double. "$1,234.56785" gives 1234 wholes and 5678, the fifth decimal rounds that to
// 5679, and the result is 12345679. It returns false instead of throwing, so tsqlIsNumeric can use
// it as a test.
bool parseMoneyText(const QString& raw, qint64* out) {
    QString t = raw.trimmed();
    bool negative = false;
    // Takes off one leading sign and the blanks after it, and tells whether there was one. It
    // changes both t and negative, so the calls must follow the order of the text.
    auto sign = [&] {
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
            negative = t.front() == QLatin1Char('-');
            t = t.mid(1).trimmed();
            return true;
        }
        return false;
    };
    const bool signed1 = sign();
    if (t.startsWith(QLatin1Char('$'))) {
        t = t.mid(1).trimmed();
        // The sign may stand before or after the "$", but not on both sides: a second one is left
        // in place and fails as a non-digit.
        if (!signed1)
            sign();
    }
    if (t.isEmpty()) {
        *out = 0;
        // Blank text and a lone "$" count as zero, while a sign with nothing after it is not an
        // amount.
        return !signed1;
    }
    // digits with commas anywhere before the point, then decimals
    __int128 whole = 0;
    int i = 0;
    bool digits = false;
    for (; i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char(',')); ++i) {
        if (t[i] == QLatin1Char(','))
            continue;
        whole = whole * 10 + (t[i].unicode() - u'0');
        // Stops a long row of digits early, which keeps the 128-bit total from overflowing however
        // long the text is. The exact limit, fraction and sign included, is tested at the end.
        if (whole > std::numeric_limits<qint64>::max() / kScale + 1)
            return false;
        digits = true;
    }
    qint64 fraction = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        qint64 unit = kScale / 10;
        bool roundUp = false;
        int place = 0;
        for (; i < t.size() && t[i].isDigit(); ++i, ++place) {
            digits = true;
            const int d = t[i].unicode() - u'0';
            // Four decimals are added with units of 1000, 100, 10 and 1. The fifth alone decides
            // the rounding, and later digits are only checked to be digits.
            if (place < 4) {
                fraction += d * unit;
                unit /= 10;
            } else if (place == 4) {
                roundUp = d >= 5;
            }
        }
        if (roundUp)
            ++fraction;
    }
    // Leftover characters make the text invalid, as does a text without a single digit, such as
    // "." or ",".
    if (i != t.size() || !digits)
        return false;
    const __int128 v = negative ? -(whole * kScale + fraction) : whole * kScale + fraction;
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        return false;
    *out = qint64(v);
    return true;
}

// The entry to the converters. Null stays null for any target, and a target of unknown or null
// type leaves the value as it is. The value must already be in the stored form of "from": money
// passed as 1.5 instead of 15000 would be read wrongly.
QVariant convertStored(const QVariant& value, const SqlType& from, const SqlType& to, int style,
                       Conversion how) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    if (to.isUnknown() || to.isNull())
        return value;
    if (to.isText())
        return toText(value, from, to, style, how);
    if (to.isInteger())
        return toWhole(value, from, to);
    if (to.isMoney())
        return toMoney(value, from, to);
    if (to.base == TypeBase::Float || to.base == TypeBase::Real || to.base == TypeBase::Decimal)
        return toReal(value, from, to);
    if (to.base == TypeBase::Bit)
        return toBit(value, from, to);
    if (to.isDateTime())
        return toMoment(value, from, to, style);
    if (to.isBinary()) {
        QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                   : value.toString().toLatin1();
        // Follows the same rule as text: an explicit conversion cuts, storing refuses, and an
        // implicit one leaves the bytes whole. There is no allowance for trailing blanks here.
        if (to.length > 0 && bytes.size() > to.length && how != Conversion::Implicit) {
            if (how == Conversion::Stored)
                refuseTruncation();
            bytes.truncate(to.length);
        }
        return bytes;
    }
    return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
}

// The SQL type a bound value is given. It has to agree with storedOfBound, which produces the
// value itself: the converters trust the type to tell them which form they get, so a kind added to
// one switch needs its match in the other.
SqlType boundType(const QVariant& value) {
    if (!value.isValid())
        return SqlType::of(TypeBase::Null);
    // Tested before the switch because Decimal is a registered type of the program, not one of
    // Qt's built-in ids that the switch can list.
    if (value.metaType() == QMetaType::fromType<base::Decimal>())
        return SqlType::of(TypeBase::NVarChar, 4000);  // sent as its text
    switch (value.typeId()) {
        case QMetaType::Bool:
            return SqlType::of(TypeBase::Bit);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return SqlType::of(TypeBase::Int);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return SqlType::of(TypeBase::BigInt);
        case QMetaType::Double:
        case QMetaType::Float:
            return SqlType::of(TypeBase::Float);
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return SqlType::of(TypeBase::DateTime);
        case QMetaType::QTime:
            return SqlType::of(TypeBase::Time);
        case QMetaType::QByteArray:
            return SqlType::of(TypeBase::VarBinary, 8000);
        default:
            return SqlType::of(TypeBase::NVarChar, 4000);
    }
}

// Puts a bound value into the form that boundType announces: whole numbers of any width as 64
// bits, dates as stored text, a Decimal as text. A Decimal sent this way is scaled only when it is
// converted to money.
QVariant storedOfBound(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.metaType() == QMetaType::fromType<base::Decimal>())
        return value.value<base::Decimal>().toEngineText();
    switch (value.typeId()) {
        case QMetaType::Bool:
            return qint64(value.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QDateTime:
            return storedDateText(value.toDateTime());
        case QMetaType::QDate:
            return storedDateText(value.toDate());
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        case QMetaType::QByteArray:
            return value.toByteArray();
        default:
            return value.toString();
    }
}

namespace {

// A statement's value in the stored form of its type.
QVariant storedOfValue(sqlite3_value* v, const SqlType& from) {
    // SQLite's storage class may differ from the declared type, since an expression can turn
    // integers into reals. The value is brought back to the form the converters expect for "from".
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            if (from.isText())
                return QString::number(sqlite3_value_int64(v));
            return qint64(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            // A real under a money type is still a count of ten-thousandths, so it is only rounded
            // to a whole: 12345.0 becomes 12345, meaning 1.2345, and is not multiplied again.
            if (from.isMoney() || from.isInteger() || from.base == TypeBase::Bit)
                return qint64(std::llround(sqlite3_value_double(v)));
            if (from.isText())
                return QString::number(sqlite3_value_double(v), 'g', 15);
            return sqlite3_value_double(v);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)),
                              sqlite3_value_bytes(v));
        default: {
            const QString text = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            // Text under a money type is an amount as written, so it has to be parsed and scaled:
            // "1.5" becomes 15000.
            if (from.isMoney()) {
                qint64 raw = 0;
                return parseMoneyText(text, &raw) ? QVariant(raw) : QVariant(text);
            }
            return text;
        }
    }
}

// Parses a type name once and lets SQLite keep it beside the argument, which saves parsing for
// each row when the name is a constant. SQLite owns the object and frees it through the given
// destructor, so callers copy it and do not delete it. The result may be null when SQLite did not
// keep it.
const SqlType* typeArgument(sqlite3_context* ctx, sqlite3_value** argv, int i) {
    auto* kept = static_cast<SqlType*>(sqlite3_get_auxdata(ctx, i));
    if (kept)
        return kept;
    auto* parsed = new SqlType(parseSqlType(QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]))));
    if (parsed->base == TypeBase::Char || parsed->base == TypeBase::VarChar ||
        parsed->base == TypeBase::NChar || parsed->base == TypeBase::NVarChar) {
        // "varchar" written without a length in a conversion is thirty long
        const QString written =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                              sqlite3_value_bytes(argv[i]));
        // The written name is searched for a bracket because the parsed length alone would not
        // tell a missing length from "max". With a bracket, the parsed length stands.
        if (!written.contains(QLatin1Char('(')))
            parsed->length = 30;
    }
    sqlite3_set_auxdata(ctx, i, parsed, [](void* p) { delete static_cast<SqlType*>(p); });
    // set_auxdata may free it at once when it cannot keep it
    kept = static_cast<SqlType*>(sqlite3_get_auxdata(ctx, i));
    return kept;
}

// The arguments are the value, the target type, the source type, and optionally the style and a
// flag for a value about to be stored. The flag turns silent cutting into a truncation error. NULL
// is answered before the type names are looked at.
void tsqlCast(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    SqlType to, from;
    if (const SqlType* t = typeArgument(ctx, argv, 1))
        to = *t;
    else
        to = parseSqlType(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))));
    if (const SqlType* t = typeArgument(ctx, argv, 2))
        from = *t;
    else
        from = parseSqlType(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2]))));
    const int style = argc > 3 ? sqlite3_value_int(argv[3]) : 0;
    const Conversion how =
        argc > 4 && sqlite3_value_int(argv[4]) != 0 ? Conversion::Stored : Conversion::Explicit;
    // SQLite calls this from C code, through which an exception must not pass, so it is caught
    // here. Only the message goes on as the statement's error; the error number and state of the
    // exception are not handed over.
    try {
        const QVariant v = convertStored(storedOfValue(argv[0], from), from, to, style, how);
        switch (v.typeId()) {
            case QMetaType::LongLong:
                return sqlite3_result_int64(ctx, v.toLongLong());
            case QMetaType::Double:
                return sqlite3_result_double(ctx, v.toDouble());
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local array is gone when
                // the function returns.
                return sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            default: {
                if (v.isNull())
                    return sqlite3_result_null(ctx);
                const QByteArray utf8 = v.toString().toUtf8();
                return sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()),
                                           SQLITE_TRANSIENT);
            }
        }
    } catch (const EngineError& e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    }
}

// --- operators on typed values ---------------------------------------------------------

void resultVariant(sqlite3_context* ctx, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::LongLong:
            return sqlite3_result_int64(ctx, v.toLongLong());
        case QMetaType::Double:
            return sqlite3_result_double(ctx, v.toDouble());
        default: {
            if (v.isNull() || !v.isValid())
                return sqlite3_result_null(ctx);
            const QByteArray utf8 = v.toString().toUtf8();
            return sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
    }
}

void resultFailure(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

QString textValue(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// Most functions here answer NULL as soon as an operand is NULL. The count is the caller's choice,
// so an optional argument can be left out of the test.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// "+" on two values whose types only their bound values tell: texts are joined, numbers
// added, and a text beside a number converted to it.
void tsqlPlus(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL beside anything gives NULL, also for text: 'a' + NULL is not 'a'.
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    const bool textA = ta == SQLITE_TEXT, textB = tb == SQLITE_TEXT;
    if (textA && textB)
        return resultVariant(ctx, textValue(argv[0]) + textValue(argv[1]));
    try {
        // Text becomes a float if the other side is one, and an int otherwise: 1.5 + '2' is 3.5
        // and 1 + '2' is 3, but 1 + '2.5' fails because '2.5' is no whole number.
        auto number = [&](sqlite3_value* v, int type, bool real) -> QVariant {
            if (type != SQLITE_TEXT)
                return type == SQLITE_FLOAT ? QVariant(sqlite3_value_double(v))
                                            : QVariant(qint64(sqlite3_value_int64(v)));
            const SqlType from = SqlType::of(TypeBase::NVarChar, 4000);
            return convertStored(textValue(v), from,
                                 SqlType::of(real ? TypeBase::Float : TypeBase::Int));
        };
        const bool real = ta == SQLITE_FLOAT || tb == SQLITE_FLOAT;
        const QVariant a = number(argv[0], ta, real), b = number(argv[1], tb, real);
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return sqlite3_result_double(ctx, a.toDouble() + b.toDouble());
        return sqlite3_result_int64(ctx, a.toLongLong() + b.toLongLong());
    } catch (const EngineError& e) {
        resultFailure(ctx, e.message());
    }
}

// Reads the stored form first and then other date notations. The result can be invalid, which each
// caller has to test.
QDateTime momentOf(sqlite3_value* v) {
    QDateTime dt = parseStoredDate(textValue(v));
    if (!dt.isValid())
        dt = parseDateText(textValue(v));
    return dt;
}

// A moment and a number of days (with their fraction) added, as the server's datetime does.
void tsqlDatePlus(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const QDateTime dt = momentOf(argv[0]);
    if (!dt.isValid())
        return resultFailure(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                                 "time from character string."));
    const double days = sqlite3_value_double(argv[1]);
    // The sum is done in UTC, where each day has 24 hours. In local time a change to or from
    // summer time would shift the result by an hour. 1.5 days are 129600000 milliseconds.
    const QDateTime plain(dt.date(), dt.time(), Qt::UTC);
    const QDateTime sum = plain.addMSecs(qint64(std::llround(days * 86400000.0)));
    if (!withinDatetime(sum.date()))
        return resultFailure(ctx, kDatetimeOverflow);
    // The date and time are taken out and put together again without the UTC mark, so that what is
    // stored is the plain clock reading.
    resultVariant(ctx, storedDateText(QDateTime(sum.date(), sum.time())));
}

// Two moments apart: the moment that far from 1900-01-01, as the server's datetime answers.
void tsqlDateMinus(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const QDateTime a = momentOf(argv[0]), b = momentOf(argv[1]);
    if (!a.isValid() || !b.isValid())
        return resultFailure(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                                 "time from character string."));
    // The order is b to a, which gives a minus b, again in UTC so that clock changes do not count.
    // 2024-01-03 minus 2024-01-01 is two days and gives 1900-01-03; the other way round it gives
    // 1899-12-30.
    const qint64 ms =
        QDateTime(b.date(), b.time(), Qt::UTC).msecsTo(QDateTime(a.date(), a.time(), Qt::UTC));
    const QDateTime base(kBaseDate, QTime(0, 0), Qt::UTC);
    const QDateTime r = base.addMSecs(ms);
    resultVariant(ctx, storedDateText(QDateTime(r.date(), r.time())));
}

// Products and quotients of amounts, in ten-thousandths: a product rounded, a quotient cut, as
// the server's money arithmetic gives them.
void tsqlMoneyMul(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    // The raw product carries the scale twice and can pass 64 bits even when the result fits, so
    // it is held in 128. 0.01 * 0.015 is 100 * 150 = 15000; with half a unit added and divided by
    // 10000 that is 2, or 0.0002.
    const __int128 p = __int128(sqlite3_value_int64(argv[0])) * sqlite3_value_int64(argv[1]);
    const __int128 half = kScale / 2;
    const __int128 r = (p >= 0 ? p + half : p - half) / kScale;
    if (r > std::numeric_limits<qint64>::max() || r < std::numeric_limits<qint64>::min())
        return resultFailure(ctx, QStringLiteral("Arithmetic overflow error converting "
                                                 "expression to data type money."));
    sqlite3_result_int64(ctx, qint64(r));
}

void tsqlMoneyDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const qint64 d = sqlite3_value_int64(argv[1]);
    if (d == 0)
        return resultFailure(ctx, QStringLiteral("Divide by zero error encountered."));
    // The dividend is scaled up first, because the two scales cancel in the division. 2 / 3 is
    // 20000 * 10000 / 30000 = 6666, or 0.6666: integer division cuts toward zero, with no
    // rounding.
    const __int128 q = __int128(sqlite3_value_int64(argv[0])) * kScale / d;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        return resultFailure(ctx, QStringLiteral("Arithmetic overflow error converting "
                                                 "expression to data type money."));
    sqlite3_result_int64(ctx, qint64(q));
}

// ROUND(amount, places[, cut]) on ten-thousandths.
void tsqlMoneyRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Only the first two arguments are tested, as the third may be absent. A NULL there reads as
    // 0, which means rounding.
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const qint64 raw = sqlite3_value_int64(argv[0]);
    const int places = sqlite3_value_int(argv[1]);
    const bool cut = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    // An amount has four decimals, so rounding to four or more changes nothing.
    if (places >= 4)
        return sqlite3_result_int64(ctx, raw);
    // The unit is the raw value of the last place kept: 100 for two places, 10000 for none,
    // 1000000 for -2, which rounds to hundreds.
    qint64 unit = 1;
    for (int i = places; i < 4; ++i)
        unit *= 10;
    if (unit > 1000000000000000000LL / 10)
        return sqlite3_result_int64(ctx, 0);
    qint64 r = raw / unit * unit;
    // The division above has already cut toward zero; a remainder of half a unit or more moves the
    // result one unit further from zero. At two places 12355 becomes 12300, then 12400 because 55
    // * 2 >= 100, while with "cut" set it stays 12300.
    if (!cut && std::llabs(raw % unit) * 2 >= unit)
        r += raw >= 0 ? unit : -unit;
    sqlite3_result_int64(ctx, r);
}

enum class Whole { Abs, Ceiling, Floor, Sign };

// The result stays an amount in ten-thousandths, so the sign of a positive amount is 10000, not 1.
template <Whole W>
void tsqlMoneyWhole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv))
        return sqlite3_result_null(ctx);
    const qint64 raw = sqlite3_value_int64(argv[0]);
    switch (W) {
        case Whole::Abs:
            return sqlite3_result_int64(ctx, std::llabs(raw));
        case Whole::Sign:
            return sqlite3_result_int64(ctx, raw > 0 ? kScale : raw < 0 ? -kScale : 0);
        case Whole::Ceiling: {
            // Integer division cuts toward zero, which is already the ceiling of a negative
            // amount: -15000 gives -10000. A positive one with a fraction ends up below the value
            // and is moved up by one whole.
            qint64 r = raw / kScale * kScale;
            if (r < raw)
                r += kScale;
            return sqlite3_result_int64(ctx, r);
        }
        case Whole::Floor: {
            // The mirror case: -15000 is cut to -10000, which lies above the value, so one whole
            // is taken off to give -20000.
            qint64 r = raw / kScale * kScale;
            if (r > raw)
                r -= kScale;
            return sqlite3_result_int64(ctx, r);
        }
    }
}

template <Whole W>
void tsqlWhole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv))
        return sqlite3_result_null(ctx);
    // The storage class of the argument is kept: an integer has no fraction, so its ceiling and
    // floor are the integer itself, and a real is answered with a real, such as 2.0 for the
    // ceiling of 1.2.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, W == Whole::Sign ? (v > 0) - (v < 0) : v);
    }
    const double v = sqlite3_value_double(argv[0]);
    switch (W) {
        case Whole::Sign:
            return sqlite3_result_double(ctx, double((v > 0) - (v < 0)));
        case Whole::Ceiling:
            return sqlite3_result_double(ctx, std::ceil(v));
        case Whole::Floor:
            return sqlite3_result_double(ctx, std::floor(v));
        case Whole::Abs:
            return sqlite3_result_double(ctx, std::fabs(v));
    }
}

// The server's mathematical functions by name, on floats.
void tsqlMath(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const QString name = textValue(argv[0]);
    for (int i = 1; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const double x = argc > 1 ? sqlite3_value_double(argv[1]) : 0;
    const double y = argc > 2 ? sqlite3_value_double(argv[2]) : 0;
    // Whether a second operand was given cannot be seen from y, which is 0 in its absence. The
    // logarithm needs to know: with a base it divides two logarithms, so log of 8 to base 2 is 3;
    // without one it is the natural logarithm.
    const bool two = argc > 2;
    using Math = double (*)(double, double, bool);
    static const struct {
        const char* name;
        Math f;
    } kMath[] = {
        {"pi", [](double, double, bool) { return M_PI; }},
        {"power", [](double a, double b, bool) { return std::pow(a, b); }},
        {"square", [](double a, double, bool) { return a * a; }},
        {"sqrt", [](double a, double, bool) { return std::sqrt(a); }},
        {"sin", [](double a, double, bool) { return std::sin(a); }},
        {"cos", [](double a, double, bool) { return std::cos(a); }},
        {"tan", [](double a, double, bool) { return std::tan(a); }},
        {"asin", [](double a, double, bool) { return std::asin(a); }},
        {"acos", [](double a, double, bool) { return std::acos(a); }},
        {"atan", [](double a, double, bool) { return std::atan(a); }},
        {"atn2", [](double a, double b, bool) { return std::atan2(a, b); }},
        {"radians", [](double a, double, bool) { return a * M_PI / 180.0; }},
        {"degrees", [](double a, double, bool) { return a * 180.0 / M_PI; }},
        {"exp", [](double a, double, bool) { return std::exp(a); }},
        {"log", [](double a, double b,
                   bool base) { return base ? std::log(a) / std::log(b) : std::log(a); }},
        {"log10", [](double a, double, bool) { return std::log10(a); }},
    };
    double r = 0;
    for (const auto& m : kMath)
        if (name == QLatin1String(m.name)) {
            r = m.f(x, y, two);
            break;
        }
    // Turns results outside a function's domain into an error instead of handing them to SQLite:
    // the square root of -1 is NaN and the logarithm of 0 is infinite.
    if (std::isnan(r) || std::isinf(r))
        return resultFailure(ctx, QStringLiteral("An invalid floating point operation "
                                                 "occurred."));
    sqlite3_result_double(ctx, r);
}

// ISNUMERIC: 1 when the text converts to a number of some kind.
void tsqlIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Answers 0 for NULL rather than NULL, unlike the functions around it; a value that is not
    // text counts as a number.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_int(ctx, 0);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_int(ctx, 1);
    const QString t = textValue(argv[0]).trimmed();
    qint64 money = 0;
    bool ok = false;
    t.toDouble(&ok);
    // Both readings are tried: "1e5" passes as a float, "$1,000" as money. A lone "$" passes too,
    // but blank text has to be excluded by itself, because the money parser accepts it as zero.
    sqlite3_result_int(ctx, !t.isEmpty() && (ok || parseMoneyText(t, &money)) ? 1 : 0);
}

// REPLACE under the default collation: the sought text found without regard to case.
void tsqlReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    const QString text = textValue(argv[0]);
    const QString sought = textValue(argv[1]);
    // An empty sought text is found at every position and would leave "from" where it is, so the
    // loop below would not end.
    if (sought.isEmpty())
        return resultVariant(ctx, text);
    const QString with = textValue(argv[2]);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sought, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += with;
        // The search goes on behind the match in the original text, so what was put in is not
        // searched again: replacing "a" by "aa" in "aaa" gives six letters and stops.
        from = at + sought.size();
    }
    out += QStringView(text).mid(from);
    resultVariant(ctx, out);
}

}  // namespace

void registerTypedFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC promises the same answer for the same arguments, which lets SQLite
    // evaluate a call with constant arguments once. A function that reads the clock or other
    // changing state must not be registered with these flags.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Def {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite tells functions apart by name and argument count, so optional arguments need one
    // entry for each count. A count of -1 accepts any number, and such a function has to look at
    // argc itself.
    static const Def defs[] = {
        {"tsql_cast", 3, tsqlCast},
        {"tsql_cast", 4, tsqlCast},
        {"tsql_cast", 5, tsqlCast},
        {"tsql_plus", 2, tsqlPlus},
        {"tsql_date_plus", 2, tsqlDatePlus},
        {"tsql_date_minus", 2, tsqlDateMinus},
        {"tsql_money_mul", 2, tsqlMoneyMul},
        {"tsql_money_div", 2, tsqlMoneyDiv},
        {"tsql_money_round", 2, tsqlMoneyRound},
        {"tsql_money_round", 3, tsqlMoneyRound},
        {"tsql_money_abs", 1, tsqlMoneyWhole<Whole::Abs>},
        {"tsql_money_ceiling", 1, tsqlMoneyWhole<Whole::Ceiling>},
        {"tsql_money_floor", 1, tsqlMoneyWhole<Whole::Floor>},
        {"tsql_money_sign", 1, tsqlMoneyWhole<Whole::Sign>},
        {"tsql_sign", 1, tsqlWhole<Whole::Sign>},
        {"tsql_ceiling", 1, tsqlWhole<Whole::Ceiling>},
        {"tsql_floor", 1, tsqlWhole<Whole::Floor>},
        {"tsql_math", -1, tsqlMath},
        {"tsql_isnumeric", 1, tsqlIsNumeric},
        {"tsql_replace", 3, tsqlReplace},
    };
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr,
                                   nullptr);
}

}  // namespace kdv::db
