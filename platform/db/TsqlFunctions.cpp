/*
 * Gives an SQLite handle the functions that translated T-SQL statements call: text, rounding,
 * date, conversion, overflow-checked arithmetic and sums, and the program's own C++ functions.
 * registerTsqlFunctions() installs the built-in set, and registerUserFunctions() installs program
 * functions either as scalars or as table-valued virtual tables. A call reads its sqlite3_value
 * arguments, deals with NULL and bad input, and leaves one result or error on the context. Dates
 * come in as stored text or as day numbers, are worked on as QDateTime, and leave as stored text.
 * The identity values are shared by raw pointer with the caller, so they must outlive the
 * functions registered with them.
 */
#include "platform/db/TsqlFunctions.h"

#include "platform/db/TsqlCompiler.h"
#include "platform/db/TsqlConvert.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/db/ColumnStorage.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/db/StoredDate.h"
#include "platform/db/TsqlCollation.h"
#include "platform/db/TsqlRewriter.h"

namespace kdv::db {

namespace {

// The length comes from SQLite and not from a terminator, so a text with a zero character inside
// keeps its tail. A NULL value has no bytes and becomes an empty string.
QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    // A short text in ASCII (a code, a direction, a date) is handed over without a conversion
    // buffer of its own: many a statement asks a function for one a row.
    char ascii[64];
    if (text.size() <= qsizetype(sizeof ascii)) {
        const QChar* c = text.constData();
        qsizetype n = 0;
        // The copy stops at the first character outside ASCII. In that case n stays below the
        // size, the buffer is dropped and the whole text goes through toUtf8() below.
        while (n < text.size() && c[n].unicode() < 0x80) {
            ascii[n] = char(c[n].unicode());
            ++n;
        }
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because
        // the buffer ends with this function.
        if (n == text.size())
            return sqlite3_result_text(ctx, ascii, int(n), SQLITE_TRANSIENT);
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite copies the message, so the local byte array may end here. Setting an error does not leave
// the caller: callers return right after it, so that no later result replaces the error.
void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// A value as text the way SQL Server converts it: integers plainly, floats without noise.
QString displayText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            // Fifteen significant digits hide the binary remainder of a sum: 0.1 + 0.2 reads "0.3"
            // and not "0.30000000000000004".
            return QString::number(sqlite3_value_double(v), 'g', 15);
        case SQLITE_NULL:
            // NULL becomes an empty text. concat() relies on this to skip NULL arguments, while
            // functions that must answer NULL test for it before they call here.
            return QString();
        default:
            return textOf(v);
    }
}

const QDate kBaseDate(1900, 1, 1);  // day 0 of SQL Server's datetime

// Reads a date argument: a number counts days from kBaseDate, a text goes through parseDateText().
// False means the value is NULL, a blob or an unreadable text, and callers turn that into a
// conversion error.
bool dateOf(sqlite3_value* v, QDateTime* out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double days = sqlite3_value_double(v);
            // Rounding down, not toward zero, keeps the time of day positive for days before 1900.
            // For -0.25 the whole part is -1 and the rest 0.75, which gives 31 Dec 1899 18:00.
            const double whole = std::floor(days);
            *out = QDateTime(kBaseDate.addDays(qint64(whole)), QTime(0, 0))
                       .addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
            return true;
        }
        case SQLITE_TEXT:
            *out = parseDateText(textOf(v));
            return out->isValid();
        default:
            return false;
    }
}

// Date arithmetic without the workstation's daylight-saving gaps, as SQL Server's datetime.
QDateTime plain(const QDateTime& dt) {
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}
// The counterpart of plain(): it takes the date and clock reading as they stand and labels them
// local, where a conversion from UTC would move the hour.
QDateTime local(const QDateTime& dt) {
    return QDateTime(dt.date(), dt.time());
}

// Day, DayOfYear and Weekday differ for tsql_datepart only; dateadd() and datediff() treat the
// three as plain days.
enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Ms };

// Looks a part name up without regard to case. The short names are easy to mix up: "y" is the day
// of the year while "yy" is the year, and "m" is the month while "mi" and "n" are minutes. An
// unknown name leaves *part unset, so callers must stop on false.
bool partOf(const QString& name, Part* part) {
    static const QHash<QString, Part> parts = {{QStringLiteral("year"), Part::Year},
                                               {QStringLiteral("yy"), Part::Year},
                                               {QStringLiteral("yyyy"), Part::Year},
                                               {QStringLiteral("quarter"), Part::Quarter},
                                               {QStringLiteral("qq"), Part::Quarter},
                                               {QStringLiteral("q"), Part::Quarter},
                                               {QStringLiteral("month"), Part::Month},
                                               {QStringLiteral("mm"), Part::Month},
                                               {QStringLiteral("m"), Part::Month},
                                               {QStringLiteral("dayofyear"), Part::DayOfYear},
                                               {QStringLiteral("dy"), Part::DayOfYear},
                                               {QStringLiteral("y"), Part::DayOfYear},
                                               {QStringLiteral("day"), Part::Day},
                                               {QStringLiteral("dd"), Part::Day},
                                               {QStringLiteral("d"), Part::Day},
                                               {QStringLiteral("week"), Part::Week},
                                               {QStringLiteral("wk"), Part::Week},
                                               {QStringLiteral("ww"), Part::Week},
                                               {QStringLiteral("weekday"), Part::Weekday},
                                               {QStringLiteral("dw"), Part::Weekday},
                                               {QStringLiteral("w"), Part::Weekday},
                                               {QStringLiteral("hour"), Part::Hour},
                                               {QStringLiteral("hh"), Part::Hour},
                                               {QStringLiteral("minute"), Part::Minute},
                                               {QStringLiteral("mi"), Part::Minute},
                                               {QStringLiteral("n"), Part::Minute},
                                               {QStringLiteral("second"), Part::Second},
                                               {QStringLiteral("ss"), Part::Second},
                                               {QStringLiteral("s"), Part::Second},
                                               {QStringLiteral("millisecond"), Part::Ms},
                                               {QStringLiteral("ms"), Part::Ms}};
    auto it = parts.constFind(name.toLower());
    if (it == parts.constEnd())
        return false;
    *part = it.value();
    return true;
}

// Sunday-based week number since an epoch: changes exactly at each Sunday (DATEFIRST 7).
qint64 weekIndex(const QDate& d) {
    // Julian day numbers divide evenly by 7 on Mondays, so adding 1 moves the step to Sunday.
    // Saturday 30 Dec 2023 is day 2460309 and gives 351472; Sunday 31 Dec gives 2460311 / 7 =
    // 351473, and Monday 1 Jan stays at 351473.
    return (d.toJulianDay() + 1) / 7;
}

int weekdayOf(const QDate& d) {
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 before the 1 is added, and
    // Monday becomes 2.
    return d.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
}

// The server's time by the program's clock (tests move it and set its offset).
void getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, storedDateText(serverDateTime(base::serverNow())));
}

// Zero stands for "no identity value yet" in IdentityValues and is shown to the statement as NULL.
void identityValue(sqlite3_context* ctx, qint64 id) {
    if (id == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, id);
}

// The registered pointer is read at the time of the call, so the function sees the identity value
// as it stands then and not as it was at registration. That is why it is registered without
// SQLITE_DETERMINISTIC.
void sessionIdentity(sqlite3_context* ctx, int, sqlite3_value**) {
    identityValue(ctx, static_cast<const IdentityValues*>(sqlite3_user_data(ctx))->session);
}

void scopeIdentity(sqlite3_context* ctx, int, sqlite3_value**) {
    identityValue(ctx, static_cast<const IdentityValues*>(sqlite3_user_data(ctx))->scope);
}

// Trailing spaces do not count, leading ones do: "ab  " gives 2, " ab" gives 3 and a text of
// spaces gives 0. A number is measured by its displayText(), so 12.50 has the length of "12.5",
// which is 4.
void len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = displayText(argv[0]);
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    sqlite3_result_int(ctx, n);
}

// Finds a text without regard to case and answers its position counted from 1, or 0 when it is not
// there. A start below 1 searches from the beginning.
void charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString needle = displayText(argv[0]);
    const QString hay = displayText(argv[1]);
    const qint64 start = argc > 2 ? std::max<qint64>(sqlite3_value_int64(argv[2]), 1) : 1;
    // An empty needle has to be answered here, because indexOf() would report a match for it at
    // the starting position.
    if (needle.isEmpty())
        return sqlite3_result_int(ctx, 0);
    // Positions count from 1 in the statement and from 0 in QString, hence the - 1 going in and
    // the + 1 coming out: 'b' in 'ABC' is found at index 1 and answered as 2.
    const qsizetype at = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// Shared body of tsql_left and tsql_right. NULL in either argument wins over the check of the
// length; a negative length is an error, and a length beyond the end gives the whole text.
void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx,
                           QStringLiteral("Invalid length parameter passed to the %1 function.")
                               .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const QString s = displayText(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void tsqlLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    leftRight(ctx, argv, true);
}
void tsqlRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    leftRight(ctx, argv, false);
}

// Works on the window from `from` up to but not including `to`, both counted from 1. For
// substring('abcdef', 0, 3) the end is 3 and the start is raised to 1, so two characters come
// back: "ab".
void substring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : INT32_MAX;
    if (length < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring "
                                               "function."));
    // SQL Server counts the characters before position 1 as part of the length; the end
    // (exclusive) saturates at the largest bigint
    qint64 to = 0;
    // The length is known not to be negative here, so the sum can overflow only upward, and the
    // largest value is the right replacement.
    if (__builtin_add_overflow(start, length, &to))
        to = std::numeric_limits<qint64>::max();
    const qint64 from = std::max<qint64>(start, 1);
    // A blob is cut by bytes and stays a blob; going through displayText() would decode its bytes
    // as UTF-8 and change them.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
        const QByteArray b(static_cast<const char*>(sqlite3_value_blob(argv[0])),
                           sqlite3_value_bytes(argv[0]));
        // The window is empty when it ends before the first position: start -5 with length 3 ends
        // at -2. Without the test mid() would get a negative length, which it takes as "up to the
        // end".
        const QByteArray part = to > from ? b.mid(from - 1, to - from) : QByteArray();
        return sqlite3_result_blob(ctx, part.constData(), int(part.size()), SQLITE_TRANSIENT);
    }
    const QString s = displayText(argv[0]);
    resultText(ctx, to > from ? s.mid(from - 1, to - from) : QString());
}

// A negative count answers NULL and not an error, unlike the lengths of leftRight() and
// substring(). A count of 0 gives an empty text.
void replicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, displayText(argv[0]).repeated(n));
}

// Registered for a free number of arguments. NULL adds nothing and does not make the result NULL:
// concat('a', NULL, 1) gives "a1".
void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString s;
    for (int i = 0; i < argc; ++i)
        s += displayText(argv[i]);
    resultText(ctx, s);
}

// Rounds to a number of digits after the point, or before it when the number is negative; a third
// argument other than 0 cuts instead of rounding. The value is scaled by a power of ten, brought
// to a whole number and scaled back, and an integer input gives an integer result.
void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    // The numeric type also recognises a text that holds a number, so '12' is handled as an
    // integer.
    const bool integer = sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER;
    // A whole number has nothing to round after the point. Returning it directly also keeps values
    // above 2^53 exact, which a trip through double would not.
    if (integer && digits >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double x = sqlite3_value_double(argv[0]);
    const double factor = std::pow(10.0, digits);
    const double v = x * factor;
    const double whole = std::trunc(v);
    double r;
    // Cutting drops the rest whatever its size: round(2.79, 1, 1) scales to 27.9, keeps 27 and
    // gives 2.7.
    if (truncate) {
        r = whole;
    } else {
        // half away from zero, on the decimal value the operator wrote (2.675 -> 2.68)
        const double frac = std::fabs(v - whole);
        // The small allowance makes up for binary fractions that fall just short of a half. 1.005
        // * 100 is 100.49999999999999 in a double; with the allowance it goes to 101 and the
        // result is 1.01. The sign decides the direction, so -1.005 becomes -1.01.
        r = frac + 1e-9 >= 0.5 ? whole + (v < 0 ? -1 : 1) : whole;
    }
    const double result = r / factor;
    if (integer)
        return sqlite3_result_int64(ctx, sqlite3_int64(result));
    sqlite3_result_double(ctx, result);
}

// Shared by tsql_datepart and by year(), month() and day(), so that they agree on the same date.
// The caller has already made sure that the date is valid.
void datePartValue(sqlite3_context* ctx, Part part, const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    int v = 0;
    switch (part) {
        case Part::Year:
            v = d.year();
            break;
        case Part::Quarter:
            // Integer division groups the months by three: March gives 2 / 3 + 1 = 1 and April
            // gives 3 / 3 + 1 = 2.
            v = (d.month() - 1) / 3 + 1;
            break;
        case Part::Month:
            v = d.month();
            break;
        case Part::DayOfYear:
            v = d.dayOfYear();
            break;
        case Part::Day:
            v = d.day();
            break;
        case Part::Week:
            // Week 1 is the one that holds 1 January, however short, and a new week begins on
            // Sunday. In 2024 Saturday 6 January is still in week 1 and Sunday 7 January starts
            // week 2.
            v = int(weekIndex(d) - weekIndex(QDate(d.year(), 1, 1))) + 1;
            break;
        case Part::Weekday:
            v = weekdayOf(d);
            break;
        case Part::Hour:
            v = t.hour();
            break;
        case Part::Minute:
            v = t.minute();
            break;
        case Part::Second:
            v = t.second();
            break;
        case Part::Ms:
            v = t.msec();
            break;
    }
    sqlite3_result_int(ctx, v);
}

void datePartOf(sqlite3_context* ctx, sqlite3_value* partArg, sqlite3_value* dateArg,
                const char* fn) {
    Part part;
    // The part is checked before the date, so an unknown part is an error even when the date is
    // NULL.
    if (!partOf(textOf(partArg), &part))
        return resultError(
            ctx, QStringLiteral("Invalid parameter 1 specified for %1.").arg(QLatin1String(fn)));
    if (sqlite3_value_type(dateArg) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!dateOf(dateArg, &dt))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    datePartValue(ctx, part, dt);
}

void datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    datePartOf(ctx, argv[0], argv[1], "datepart");
}

// One function serves year(), month() and day(): the part to answer is the user data given at
// registration, a pointer to one of the static Part values there.
void yearFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (!dateOf(argv[0], &dt))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    const Part part = *static_cast<const Part*>(sqlite3_user_data(ctx));
    datePartValue(ctx, part, dt);
}

}  // namespace

// The range of SQL Server's datetime, both ends included. dateadd() applies it to its result, not
// to the date it starts from.
bool withinDatetime(const QDate& day) {
    return day >= QDate(1753, 1, 1) && day <= QDate(9999, 12, 31);
}

namespace {

// Adds a number of parts to a date. The order of the checks matters: the part name first, then
// NULL, then the date, then the shift, and last the range of the result.
void dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Part part;
    if (!partOf(textOf(argv[0]), &part))
        return resultError(ctx, QStringLiteral("Invalid parameter 1 specified for dateadd."));
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!dateOf(argv[2], &dt))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    // A fraction is cut toward zero before the shift, so 1.9 adds 1 and -1.9 takes away 1.
    const qint64 n = qint64(std::trunc(sqlite3_value_double(argv[1])));
    // The shift runs on the UTC copy, where every day has 24 hours. In local time, adding hours
    // across a clock change would move the result by an hour.
    QDateTime p = plain(dt);
    switch (part) {
        case Part::Year:
            // Qt moves a day that the target month lacks to that month's last day: 29 Feb 2024
            // plus one year is 28 Feb 2025. The month and quarter shifts below do the same, so 31
            // Jan plus one month is the end of February.
            p = p.addYears(int(n));
            break;
        case Part::Quarter:
            p = p.addMonths(int(n * 3));
            break;
        case Part::Month:
            p = p.addMonths(int(n));
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            p = p.addDays(n);
            break;
        case Part::Week:
            p = p.addDays(n * 7);
            break;
        case Part::Hour:
            p = p.addSecs(n * 3600);
            break;
        case Part::Minute:
            p = p.addSecs(n * 60);
            break;
        case Part::Second:
            p = p.addSecs(n);
            break;
        case Part::Ms:
            p = p.addMSecs(n);
            break;
    }
    // Tested after the shift, because a large count can carry a valid date out of the range.
    if (!withinDatetime(p.date()))
        return resultError(ctx, kDatetimeOverflow);
    resultText(ctx, storedDateText(local(p)));
}

// DATEDIFF counts the boundaries of the part crossed between the two dates, as SQL Server does:
// from 31 Dec to 1 Jan is one year.
void datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Part part;
    if (!partOf(textOf(argv[0]), &part))
        return resultError(ctx, QStringLiteral("Invalid parameter 1 specified for datediff."));
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    QDateTime a, b;
    if (!dateOf(argv[1], &a) || !dateOf(argv[2], &b))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    const QDate da = a.date(), db = b.date();
    const qint64 days = da.daysTo(db);
    // Whole seconds on one running scale, with the milliseconds dropped before the subtraction.
    // From 12:00:00.900 to 12:00:01.100 this counts 1, since a second boundary is crossed,
    // although only 200 ms have passed.
    auto secondsOf = [](const QDateTime& x) {
        return x.date().toJulianDay() * 86400 + x.time().msecsSinceStartOfDay() / 1000;
    };
    qint64 v = 0;
    switch (part) {
        case Part::Year:
            v = db.year() - da.year();
            break;
        case Part::Quarter:
            // Year and quarter are joined into one running number, so a change of year needs no
            // special case: the last quarter of 2023 is 2023 * 4 + 3 = 8095, the first of 2024 is
            // 8096, and the difference is 1.
            v = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
            break;
        case Part::Month:
            v = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            v = days;
            break;
        case Part::Week:
            // Counts the Sundays reached between the dates: Saturday to the next day is 1, Sunday
            // to the following Saturday is 0.
            v = weekIndex(db) - weekIndex(da);
            break;
        case Part::Hour:
            // Only the hour numbers are compared, and the minutes are ignored: 10:59 to 11:01 is
            // 1. Across midnight the day adds 24, so 23:30 to 00:10 is 24 + 0 - 23 = 1.
            v = days * 24 + b.time().hour() - a.time().hour();
            break;
        case Part::Minute:
            v = (days * 24 + b.time().hour() - a.time().hour()) * 60 + b.time().minute() -
                a.time().minute();
            break;
        case Part::Second:
            v = secondsOf(b) - secondsOf(a);
            break;
        case Part::Ms:
            // Both moments are taken as UTC so that a clock change between them does not add or
            // remove an hour.
            v = plain(a).msecsTo(plain(b));
            break;
    }
    // The answer must fit a 32-bit int. Milliseconds reach that limit after a little less than 25
    // days, so longer spans need a coarser part.
    if (v > INT32_MAX || v < INT32_MIN)
        return resultError(ctx, QStringLiteral("The datediff function resulted in an overflow."));
    sqlite3_result_int64(ctx, v);
}

}  // namespace

// Date as text in one of CONVERT's styles.
QString dateStyleText(const QDateTime& dt, int style) {
    // In the date-only styles a number below 100 writes a two-digit year and the same number plus
    // 100 writes four digits. dateStyleOfStored() holds the same date-only layouts as patterns; a
    // layout changed here must be changed there too, or the two paths will write different texts.
    static const QHash<int, QString> formats = {{1, QStringLiteral("MM/dd/yy")},
                                                {101, QStringLiteral("MM/dd/yyyy")},
                                                {2, QStringLiteral("yy.MM.dd")},
                                                {102, QStringLiteral("yyyy.MM.dd")},
                                                {3, QStringLiteral("dd/MM/yy")},
                                                {103, QStringLiteral("dd/MM/yyyy")},
                                                {4, QStringLiteral("dd.MM.yy")},
                                                {104, QStringLiteral("dd.MM.yyyy")},
                                                {5, QStringLiteral("dd-MM-yy")},
                                                {105, QStringLiteral("dd-MM-yyyy")},
                                                {8, QStringLiteral("HH:mm:ss")},
                                                {108, QStringLiteral("HH:mm:ss")},
                                                {10, QStringLiteral("MM-dd-yy")},
                                                {110, QStringLiteral("MM-dd-yyyy")},
                                                {11, QStringLiteral("yy/MM/dd")},
                                                {111, QStringLiteral("yyyy/MM/dd")},
                                                {12, QStringLiteral("yyMMdd")},
                                                {112, QStringLiteral("yyyyMMdd")},
                                                {14, QStringLiteral("HH:mm:ss:zzz")},
                                                {114, QStringLiteral("HH:mm:ss:zzz")},
                                                {20, QStringLiteral("yyyy-MM-dd HH:mm:ss")},
                                                {120, QStringLiteral("yyyy-MM-dd HH:mm:ss")},
                                                {21, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")},
                                                {121, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")},
                                                {126, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")}};
    // A style that is not in the table is no error: it falls through to the layout of style 0.
    auto it = formats.constFind(style);
    if (it != formats.constEnd())
        return dt.toString(it.value());
    // style 0/100: "Feb 29 2024  1:45PM"
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QTime t = dt.time();
    // Midnight and noon both leave a remainder of 0 and are shown as 12, while 13 becomes 1.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // Day and hour are padded with a space to two places and the minute with a zero, which keeps
    // the text at a constant width for four-digit years.
    return QStringLiteral("%1 %2 %3 %4:%5%6")
        .arg(QLatin1String(months[dt.date().month() - 1]))
        .arg(dt.date().day(), 2)
        .arg(dt.date().year())
        .arg(h12, 2)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

// A text date in a CONVERT style (103 dd/mm/yyyy, 112 yyyymmdd, ...); no style: any form the
// layer reads.
QDateTime dateFromStyle(const QString& raw, int style) {
    // Styles without a case of their own, 103 and 112 among them, are left to parseDateText(). A
    // text that does not match its style gives an invalid QDateTime, which convert() reports as an
    // error.
    const QString text = raw.trimmed();
    switch (style) {
        case 101:
            return QDateTime::fromString(text, QStringLiteral("MM/dd/yyyy"));
        case 104:
            return QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy"));
        case 105:
            return QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy"));
        case 110:
            return QDateTime::fromString(text, QStringLiteral("MM-dd-yyyy"));
        case 111:
            return QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd"));
        default:
            return parseDateText(text);
    }
}

namespace {

// A stored moment in one of the date-only styles, from its digits: the same text as the
// moment's own formatting, without the local time, written to `out` (10 characters at most);
// its length, or 0 for another style or a date that does not exist.
int dateStyleOfStored(const char* t, int style, char* out) {
    const char* forma = nullptr;  // y: year, Y: two-digit year, M: month, D: day
    switch (style) {
        case 1:
            forma = "M/D/Y";
            break;
        case 101:
            forma = "M/D/y";
            break;
        case 2:
            forma = "Y.M.D";
            break;
        case 102:
            forma = "y.M.D";
            break;
        case 3:
            forma = "D/M/Y";
            break;
        case 103:
            forma = "D/M/y";
            break;
        case 4:
            forma = "D.M.Y";
            break;
        case 104:
            forma = "D.M.y";
            break;
        case 5:
            forma = "D-M-Y";
            break;
        case 105:
            forma = "D-M-y";
            break;
        case 10:
            forma = "M-D-Y";
            break;
        case 110:
            forma = "M-D-y";
            break;
        case 11:
            forma = "Y/M/D";
            break;
        case 111:
            forma = "y/M/D";
            break;
        case 12:
            forma = "YMD";
            break;
        case 112:
            forma = "yMD";
            break;
        default:
            return {};
    }
    // Reads n digits starting at offset `de`. Neither the length nor the digits are checked here,
    // and the offsets reach up to 22, so callers must have passed the text through
    // looksLikeStoredDate() first.
    const auto numero = [t](int de, int n) {
        int v = 0;
        for (int i = de; i < de + n; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    // Text of the right shape can still name a day such as 30 February. The time is checked as
    // well, although it is not written, so that a moment with an impossible time is left to the
    // general path.
    if (!QDate::isValid(numero(0, 4), numero(5, 2), numero(8, 2)) ||
        !QTime::isValid(numero(11, 2), numero(14, 2), numero(17, 2), numero(20, 3)))
        return 0;
    char* o = out;
    const auto copia = [&o](const char* de, int n) {
        memcpy(o, de, size_t(n));
        o += n;
    };
    // Walks the pattern, copying the digits for a letter and copying separators as they are. Style
    // 3, "D/M/Y", on 29 February 2024 writes "29/02/24" and returns 8. No terminator is written,
    // so the length returned is the only end mark.
    for (const char* c = forma; *c; ++c) {
        switch (*c) {
            case 'y':
                copia(t, 4);
                break;
            case 'Y':
                copia(t + 2, 2);
                break;
            case 'M':
                copia(t + 5, 2);
                break;
            case 'D':
                copia(t + 8, 2);
                break;
            default:
                *o++ = *c;
        }
    }
    return int(o - out);
}

// A stored moment converted to a character type with a date style, as the lists show their
// dates, and an integer converted to characters, as a number is read into a text field: straight
// from the stored bytes to the result's. False when the call is another one.
bool convertToCharsOnBytes(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Nothing is set on the context before the last step, so a false return at any point leaves
    // convert() free to do the whole conversion itself.
    if (argc < 2)
        return false;
    const int storage = sqlite3_value_type(argv[1]);
    const bool date = storage == SQLITE_TEXT;
    // A stored date without a style, or with a NULL one, goes the general way, which writes it in
    // style 0.
    if (date && (argc < 3 || sqlite3_value_type(argv[2]) == SQLITE_NULL))
        return false;
    if (!date && storage != SQLITE_INTEGER)
        return false;
    const char* value = date ? reinterpret_cast<const char*>(sqlite3_value_text(argv[1])) : nullptr;
    if (date && !looksLikeStoredDate(value, sqlite3_value_bytes(argv[1])))
        return false;
    // the type as the rewriter writes it ("varchar(10)"), spaces left out
    const char* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int rawLength = sqlite3_value_bytes(argv[0]);
    char type[32];
    int n = 0;
    for (int i = 0; i < rawLength; ++i)
        if (raw[i] != ' ') {
            // A type name that does not fit the buffer is left to the general path rather than
            // cut, since a cut name could be taken for another type.
            if (n == int(sizeof type))
                return false;
            type[n++] = raw[i];
        }
    int name = n;
    int length = -1;
    if (const void* paren = memchr(type, '(', size_t(n))) {
        // Counting the brackets, 3 to 6 characters mean one to four digits: "(8000)" is 6. The
        // digit loop below then refuses anything that is not a plain number, such as "(max)".
        name = int(static_cast<const char*>(paren) - type);
        // only a plain count of characters; "max" and the like take the general way
        if (n - name < 3 || n - name > 6 || type[n - 1] != ')')
            return false;
        length = 0;
        for (int i = name + 1; i < n - 1; ++i) {
            if (type[i] < '0' || type[i] > '9')
                return false;
            length = length * 10 + (type[i] - '0');
        }
    }
    // Matches char, varchar, nchar and nvarchar. Types ending in "text" are not taken here because
    // their length rule differs.
    const QLatin1String typeName(type, name);
    if (!typeName.endsWith(QLatin1String("char")))
        return false;
    char text[32];
    int size = 0;
    if (date) {
        size = dateStyleOfStored(value, sqlite3_value_int(argv[2]), text);
        if (size == 0)
            return false;
    } else {
        // The longest 64-bit integer takes 20 characters with its sign, so to_chars() has room in
        // the buffer.
        size =
            int(std::to_chars(text, text + sizeof text, sqlite3_value_int64(argv[1])).ptr - text);
    }
    // A given length is the limit, a type without brackets gets 30, and a length of 0 means no
    // limit. This must stay in step with the limit in convert(), as both answer the same calls.
    const int limit = length > 0 ? length : (length < 0 ? 30 : -1);
    // A type without "var" in its name has a fixed width and is filled up with spaces. The fill is
    // written into `text`, hence the test that the width fits it.
    const bool padded = limit > 0 && !typeName.contains(QLatin1String("var"));
    if (padded && limit > int(sizeof text))
        return false;
    // The result is cut without an error: style 103 into varchar(5) keeps "29/02" of "29/02/2024".
    if (limit > 0 && size > limit)
        size = limit;
    if (padded)
        for (; size < limit; ++size)
            text[size] = ' ';
    sqlite3_result_text(ctx, text, size, SQLITE_TRANSIENT);
    return true;
}

// The body of tsql_convert(type, value[, style]). After the fast path it splits the type name into
// name, length and scale, then tries the type families in turn: characters, whole numbers, money,
// floats and decimals, bit, dates. The result is in the storage form that the target type has in
// the engine.
void convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (convertToCharsOnBytes(ctx, argc, argv))
        return;
    // Spaces are removed so that "decimal(10, 2)" and "decimal(10,2)" read the same.
    QString type = textOf(argv[0]).remove(QLatin1Char(' '));
    sqlite3_value* v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const bool hasStyle = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const int style = hasStyle ? sqlite3_value_int(argv[2]) : 0;
    int length = -1, scale = -1;
    const int paren = type.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        const QStringList sizes =
            type.mid(paren + 1, type.size() - paren - 2).split(QLatin1Char(','));
        // "decimal(10,2)" gives length 10 and scale 2. "max" gives -1, the same as no length; the
        // character branch tells the two apart by whether there was a bracket.
        length = sizes.value(0).compare(QLatin1String("max")) == 0 ? -1 : sizes.value(0).toInt();
        scale = sizes.size() > 1 ? sizes[1].toInt() : -1;
        type.truncate(paren);
    }
    const QString source = displayText(v);
    auto fail = [&](const QString& target) {
        resultError(ctx, QStringLiteral("Conversion failed when converting the %1 value '%2' to "
                                        "data type %3.")
                             .arg(QStringLiteral("varchar"), source, target));
    };
    if (type.endsWith(QLatin1String("char")) || type.endsWith(QLatin1String("text"))) {
        QString text;
        const QByteArray raw = source.toUtf8();
        // A text in the stored form of a date is rewritten in the style even when none is given,
        // so a date converted to varchar reads like "Feb 29 2024  1:45PM". Other texts pass
        // unchanged.
        if (sqlite3_value_type(v) == SQLITE_TEXT &&
            looksLikeStoredDate(raw.constData(), int(raw.size()))) {
            char chars[16];
            const int size = dateStyleOfStored(raw.constData(), style, chars);
            text = QString::fromLatin1(chars, size);
            // A length of 0 means that the style is not a date-only one or the date does not
            // exist; the slower formatting by QDateTime then takes over.
            if (size == 0)
                text = dateStyleText(parseStoredDate(raw.constData(), int(raw.size())), style);
        } else
            text = source;
        // Without brackets the limit is 30 characters, except for the text types. With "(max)"
        // there is a bracket but no length, so nothing is cut.
        const int limit =
            length > 0 ? length : (paren < 0 && !type.endsWith(QLatin1String("text")) ? 30 : -1);
        if (limit > 0)
            text.truncate(limit);
        if (limit > 0 && !type.contains(QLatin1String("var")))
            text = text.leftJustified(limit, QLatin1Char(' '));
        return resultText(ctx, text);
    }
    if (type == QLatin1String("int") || type == QLatin1String("bigint") ||
        type == QLatin1String("smallint") || type == QLatin1String("tinyint")) {
        switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
            case SQLITE_FLOAT:
                // A float loses its fraction and is not rounded: 2.9 gives 2 and -2.9 gives -2.
                return sqlite3_result_int64(ctx,
                                            sqlite3_int64(std::trunc(sqlite3_value_double(v))));
            default: {
                bool ok = false;
                // The text must be a whole number, with spaces around it allowed: " 12 " gives 12
                // and "12.5" fails.
                const qlonglong n = source.trimmed().toLongLong(&ok);
                if (!ok)
                    return fail(type);
                return sqlite3_result_int64(ctx, n);
            }
        }
    }
    if (type == QLatin1String("money") || type == QLatin1String("smallmoney")) {
        // a money value is kept as its count of ten-thousandths (the money columns' storage)
        switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 n = sqlite3_value_int64(v);
                // Tested by division before the multiplication, because an overflowing signed
                // product is undefined. With four decimal places the largest whole amount that
                // passes is 922337203685477.
                if (n > std::numeric_limits<qint64>::max() / base::Decimal::kScale ||
                    n < std::numeric_limits<qint64>::min() / base::Decimal::kScale)
                    return resultError(ctx, QStringLiteral("Arithmetic overflow error converting "
                                                           "expression to data type money."));
                return sqlite3_result_int64(ctx, n * base::Decimal::kScale);
            }
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v) * base::Decimal::kScale;
                // Written as a negated "less than" so that a NaN is refused too. The bound lies a
                // little below 2^63, so llround() has a result that fits 64 bits.
                if (!(std::fabs(d) < 9.2e18))
                    return resultError(ctx, QStringLiteral("Arithmetic overflow error converting "
                                                           "expression to data type money."));
                return sqlite3_result_int64(ctx, std::llround(d));
            }
            default:
                try {
                    // The parser reports a bad text by throwing. The exception has to be caught
                    // here, since it must not travel through SQLite's C code.
                    return sqlite3_result_int64(ctx,
                                                base::Decimal::parseEngine(source.trimmed()).raw());
                } catch (const base::DecimalError&) {
                    return fail(type);
                }
        }
    }
    if (type == QLatin1String("float") || type == QLatin1String("real") ||
        type == QLatin1String("decimal") || type == QLatin1String("numeric")) {
        double d;
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            bool ok = false;
            d = source.trimmed().toDouble(&ok);
            if (!ok)
                return fail(type);
        } else {
            d = sqlite3_value_double(v);
        }
        // A decimal without a scale has no digits after the point, so 2.5 becomes 3. A float or
        // real without a scale is not rounded.
        if (scale < 0 && (type == QLatin1String("decimal") || type == QLatin1String("numeric")))
            scale = 0;
        if (scale >= 0) {
            // Rounds halves away from zero at the wanted digit: 3.14159 with scale 2 goes through
            // 314.159 and 314 to 3.14. Precision is not checked here; decimalFits() is the
            // function that tests the count of whole digits.
            const double f = std::pow(10.0, scale);
            d = std::round(d * f) / f;
        }
        return sqlite3_result_double(ctx, d);
    }
    // Besides "true" and "false", a text must hold a number, and a number other than 0 gives 1, so
    // '0.5' is 1.
    if (type == QLatin1String("bit")) {
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            const QString t = source.trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return sqlite3_result_int(ctx, 1);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return sqlite3_result_int(ctx, 0);
            bool ok = false;
            const double n = t.toDouble(&ok);
            if (!ok)
                return fail(type);
            return sqlite3_result_int(ctx, n != 0);
        }
        return sqlite3_result_int(ctx, sqlite3_value_double(v) != 0);
    }
    // Matches by the word inside the name, which takes in date, datetime and smalldatetime; the
    // differences between them are settled after the parsing.
    if (type.contains(QLatin1String("date")) || type == QLatin1String("time")) {
        QDateTime dt;
        if (sqlite3_value_type(v) == SQLITE_TEXT)
            dt = dateFromStyle(source, style);
        else
            dateOf(v, &dt);
        // dt starts out invalid and stays so when dateOf() refuses a blob, so this one test covers
        // both ways of reading.
        if (!dt.isValid())
            return resultError(ctx, QStringLiteral("Conversion failed when converting date "
                                                   "and/or time from character string."));
        if (type == QLatin1String("date"))
            dt.setTime(QTime(0, 0));
        // smalldatetime holds whole minutes: 10:15:29 becomes 10:15 and 10:15:30 becomes 10:16.
        // Adding the 60 seconds to the full moment lets 23:59:30 carry into the next day.
        if (type == QLatin1String("smalldatetime"))
            dt = QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()))
                     .addSecs(dt.time().second() >= 30 ? 60 : 0);
        if (type == QLatin1String("time"))
            return resultText(ctx, dt.time().toString(QStringLiteral("HH:mm:ss")));
        return resultText(ctx, storedDateText(dt));
    }
    // A type name that no branch above knows hands the value back unchanged instead of failing.
    sqlite3_result_value(ctx, v);
}

// Maps a value by its storage class, not by the declared SQL type. A money value, kept as a count
// of ten-thousandths, therefore reaches a body as that whole number and not as a Decimal. Texts
// and blobs are copied, so the result may outlive the call.
QVariant argumentOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)),
                              sqlite3_value_bytes(v));
        default:
            return textOf(v);
    }
}

// A value as SQLite takes a function's answer: its storage class and its value.
struct SqlAnswer {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    QByteArray bytes;  // a text's (UTF-8) or a blob's
};

// Turns a C++ answer into a storage class. The order matters: null first, then Decimal, which as a
// type of the program has no case in the switch, then the built-in types. What remains is sent as
// QVariant's own text form.
SqlAnswer sqlAnswerOf(const QVariant& value) {
    SqlAnswer a;
    if (value.isNull())
        return a;
    if (value.metaType() == QMetaType::fromType<base::Decimal>()) {
        a.type = SQLITE_INTEGER;
        // An amount is answered as its count of ten-thousandths, the same form that convert()
        // gives to money.
        a.integer = value.value<base::Decimal>().raw();
        return a;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            a.type = SQLITE_INTEGER;
            a.integer = value.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            a.type = SQLITE_FLOAT;
            a.real = value.toDouble();
            break;
        case QMetaType::QByteArray:
            a.type = SQLITE_BLOB;
            a.bytes = value.toByteArray();
            break;
        default:
            a.type = SQLITE_TEXT;
            a.bytes = value.toString().toUtf8();
    }
    return a;
}

// Bytes are passed as SQLITE_TRANSIENT because the answer may be the kept one, which the next call
// can replace while SQLite still needs this row's text.
void give(sqlite3_context* ctx, const SqlAnswer& a) {
    switch (a.type) {
        case SQLITE_INTEGER:
            return sqlite3_result_int64(ctx, a.integer);
        case SQLITE_FLOAT:
            return sqlite3_result_double(ctx, a.real);
        case SQLITE_BLOB:
            return sqlite3_result_blob(ctx, a.bytes.constData(), int(a.bytes.size()),
                                       SQLITE_TRANSIENT);
        case SQLITE_TEXT:
            return sqlite3_result_text(ctx, a.bytes.constData(), int(a.bytes.size()),
                                       SQLITE_TRANSIENT);
        default:
            return sqlite3_result_null(ctx);
    }
}

void resultOf(sqlite3_context* ctx, const QVariant& value) {
    give(ctx, sqlAnswerOf(value));
}

// One registered function on one handle: its slot, and the statements its body prepared there
// for its lookups.
class InstalledFunction final : public FunctionContext {
public:
    InstalledFunction(std::shared_ptr<FunctionRegistry::Slot> slot, sqlite3* db,
                      const IdentityValues* identity, bool deterministic)
        : slot_(std::move(slot)), db_(db), identity_(identity), deterministic_(deterministic) {}
    // Runs when SQLite drops the function. The statements cached by run() are finalized here and
    // nowhere else; Prepared frees nothing by itself, so its copies do not finalize anything
    // twice.
    ~InstalledFunction() override {
        for (const Prepared& p : std::as_const(statements_))
            sqlite3_finalize(p.stmt);
        forget();
    }

    using Body = std::shared_ptr<const FunctionRegistry::Body>;
    // Asks the slot on each call, so a body put into the slot later takes effect without
    // registering the function again. The shared pointer keeps the body alive while the call runs,
    // even if it is replaced meanwhile.
    Body body() const { return slot_->body(); }

    // The answer of the last call when this call has its arguments and its body: a statement
    // that shows a code's text or names a customer on each of its rows works it out once. A
    // body that reads the database answers so only within the same statement run with no row
    // written since, which sees the same data.
    const SqlAnswer* kept(const Body& body, int argc, sqlite3_value** argv) const {
        // The body is compared before pure(*body) is asked, so the purity tested is that of the
        // body whose answer was kept. For one that is not pure, keep() stored an answer only with
        // identity_ set, which makes the access to it here valid. A function not declared
        // deterministic follows the same rule as one that reads.
        if (!keptValid_ || keptBody_ != body || int(keptArguments_.size()) != argc ||
            (!pure(*body) && (keptStatement_ != identity_->statement ||
                              keptChanges_ != sqlite3_total_changes64(db_))))
            return nullptr;
        for (int i = 0; i < argc; ++i)
            if (!sameValue(keptArguments_[size_t(i)], argv[i]))
                return nullptr;
        // Points into this object and holds until the next keep() or forget(), so the caller must
        // hand it to SQLite at once.
        return &keptAnswer_;
    }
    void keep(const Body& body, int argc, sqlite3_value** argv, SqlAnswer answer) {
        forget();
        // Without identity values there is no statement number to tell one run from the next, so
        // such an answer is not kept. forget() has already run, which means an older answer does
        // not linger either.
        if (!pure(*body) && !identity_)
            return;
        // numbers are kept in place, texts and bytes copied: a function of coordinates is
        // called with other numbers on every row
        keptArguments_.resize(size_t(argc));
        for (int i = 0; i < argc; ++i) {
            KeptArgument& k = keptArguments_[size_t(i)];
            k.type = sqlite3_value_type(argv[i]);
            switch (k.type) {
                case SQLITE_INTEGER:
                    k.integer = sqlite3_value_int64(argv[i]);
                    break;
                case SQLITE_FLOAT:
                    k.real = sqlite3_value_double(argv[i]);
                    break;
                case SQLITE_NULL:
                    break;
                case SQLITE_BLOB:
                    // The memory behind argv belongs to SQLite and lasts only for this call, hence
                    // a copy for the comparison in the next one.
                    k.bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(argv[i])),
                                         sqlite3_value_bytes(argv[i]));
                    break;
                default:
                    k.bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                                         sqlite3_value_bytes(argv[i]));
            }
        }
        keptBody_ = body;  // held, so that a body put in its place is never taken for it
        if (!pure(*body)) {
            // Taken after the body has run, so the count already includes rows written up to this
            // moment. A row written later raises the count, and kept() then refuses the answer.
            keptStatement_ = identity_->statement;
            keptChanges_ = sqlite3_total_changes64(db_);
        }
        keptAnswer_ = std::move(answer);
        keptValid_ = true;
    }

    // Answers the first column of the first row; the callback returns false to stop stepping
    // there. No row and a NULL in the row both give an empty QVariant, so a caller cannot tell
    // them apart.
    QVariant lookup(const QString& sql, const QVariantList& values) override {
        QVariant value;
        run(sql, values, [&](sqlite3_stmt* stmt) {
            value = argumentOf(sqlite3_column_value(stmt, 0));
            return false;
        });
        return value;
    }

    // Collects the first column of every row. NULLs stay in the list as empty entries, so its size
    // is the number of rows.
    QVariantList column(const QString& sql, const QVariantList& values) override {
        QVariantList column;
        run(sql, values, [&](sqlite3_stmt* stmt) {
            column.append(argumentOf(sqlite3_column_value(stmt, 0)));
            return true;
        });
        return column;
    }

private:
    // `positions` and `refs` run in parallel: entry i belongs to SQLite's parameter i + 1. A
    // position of -1 marks a parameter known by name, for which a lookup has no value.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        QList<int> positions;  // the value each "?" takes
        QList<ParamRef> refs;
    };

    // Translates a lookup's T-SQL and prepares it. A text that is not exactly one select is
    // refused, which keeps a function from writing through this path. Failures are thrown as
    // EngineError and become the SQL error of the outer call in userFunction().
    Prepared prepare(const QString& sql) const {
        const std::shared_ptr<const BatchPlan> plan = planTsql(sql);
        if (plan->statements.size() != 1 || plan->statements.first().kind != StatementPlan::Query)
            throw EngineError(QStringLiteral("A database function may only run one select."));
        SqliteCatalog catalog(db_);
        // A deferred statement has no final SQL in its plan yet; it is compiled now against the
        // catalogue of this handle.
        const StatementPlan statement =
            plan->statements.first().deferred
                ? compileDataStatement(*plan, plan->statements.first(), catalog)
                : plan->statements.first();
        Prepared p;
        // When preparing fails SQLite leaves the statement pointer null, so the throw leaves
        // nothing to finalize.
        if (sqlite3_prepare_v2(db_, statement.sql.constData(), int(statement.sql.size()), &p.stmt,
                               nullptr) != SQLITE_OK)
            throw EngineError(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_errcode(db_));
        for (const ParamRef& ref : statement.params) {
            p.positions.append(ref.name.isEmpty() ? ref.position : -1);
            p.refs.append(ref);
        }
        return p;
    }

    // Steps the statement; `row` answers whether to go on.
    template <class Row>
    void run(const QString& sql, const QVariantList& values, Row row) {
        auto it = statements_.find(sql);
        if (it == statements_.end())
            it = statements_.insert(sql, prepare(sql));
        // A copy, not a reference: a nested call of this function may add a statement to the hash
        // while this one is stepping, and that could move the entry.
        Prepared p = *it;
        // the same lookup still stepping further out (the function nested in its own lookup)
        // keeps its statement; this call steps one of its own
        const bool own = sqlite3_stmt_busy(p.stmt);
        if (own)
            p = prepare(sql);
        // Runs on the normal end, on the early return and on a throw. The reset is what makes the
        // cached statement count as free again for the next call; without it sqlite3_stmt_busy()
        // would stay true after a lookup that stopped at its first row.
        const auto done = qScopeGuard([&p, own] {
            if (own) {
                sqlite3_finalize(p.stmt);
            } else {
                sqlite3_reset(p.stmt);
                sqlite3_clear_bindings(p.stmt);
            }
        });
        // SQLite numbers its parameters from 1. values.value() gives an empty QVariant beyond the
        // end of the list, so a short list does not read out of range.
        for (int i = 0; i < p.positions.size(); ++i)
            bindParameter(p.stmt, i + 1,
                          p.positions[i] >= 0 ? values.value(p.positions[i]) : QVariant(),
                          p.refs[i]);
        int rc;
        while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW)
            if (!row(p.stmt))
                return;
        // The message is read while the exception is being built, before the guard resets the
        // statement.
        if (rc != SQLITE_DONE)
            throw EngineError(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_errcode(db_));
    }

    // Answers from its arguments alone (a body put in the place of another may read).
    bool pure(const FunctionRegistry::Body& body) const { return deterministic_ && !body.reading; }
    // An argument as the last call had it: a number in place, a text's or a blob's bytes.
    struct KeptArgument {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        QByteArray bytes;
    };
    // The storage class has to match first, so 1 and 1.0 count as different: a body receives a
    // qint64 for one and a double for the other. Texts are compared byte by byte, so a difference
    // in case is a difference.
    static bool sameValue(const KeptArgument& a, sqlite3_value* b) {
        if (a.type != sqlite3_value_type(b))
            return false;
        switch (a.type) {
            case SQLITE_NULL:
                return true;
            case SQLITE_INTEGER:
                return a.integer == sqlite3_value_int64(b);
            case SQLITE_FLOAT:
                return a.real == sqlite3_value_double(b);
            case SQLITE_BLOB: {
                const int n = sqlite3_value_bytes(b);
                // SQLite may give a null pointer for an empty blob, which must not reach memcmp();
                // equal lengths of 0 already settle the comparison.
                return n == a.bytes.size() &&
                       (n == 0 || memcmp(a.bytes.constData(), sqlite3_value_blob(b), n) == 0);
            }
            default: {
                const unsigned char* t = sqlite3_value_text(b);
                const int n = sqlite3_value_bytes(b);
                return n == a.bytes.size() && memcmp(a.bytes.constData(), t, size_t(n)) == 0;
            }
        }
    }
    // Clearing the vector keeps its storage, so keep() can fill it again on the next row without a
    // new allocation. The body is released too, which lets a replaced one be freed.
    void forget() {
        keptArguments_.clear();
        keptValid_ = false;
        keptAnswer_ = {};
        keptBody_.reset();
    }

    std::shared_ptr<FunctionRegistry::Slot> slot_;
    sqlite3* db_;
    QHash<QString, Prepared> statements_;
    // Not owned and possibly null; it is read on each call for the number of the running
    // statement.
    const IdentityValues* identity_;
    const bool deterministic_;
    bool keptValid_ = false;
    Body keptBody_;
    // This and the change count are set for bodies that are not pure, and kept() looks at them for
    // those alone.
    quint64 keptStatement_ = 0;
    sqlite3_int64 keptChanges_ = 0;
    std::vector<KeptArgument> keptArguments_;
    SqlAnswer keptAnswer_;
};

// A body of numbers: its arguments read in place, its answer given as it comes.
void numbersCall(sqlite3_context* ctx, const NumbersFunction& body, int argc,
                 sqlite3_value** argv) {
    // Up to eight arguments stay on the stack. The body receives a bare pointer without a count,
    // so it must have been registered with the number of arguments it reads.
    QVarLengthArray<double, 8> numbers(argc);
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
            case SQLITE_NULL:
                // One NULL argument makes the answer NULL, and the body is not called.
                return sqlite3_result_null(ctx);
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                numbers[i] = sqlite3_value_double(argv[i]);
                break;
            default:
                // A text or blob is read as a number by QVariant, which gives 0 when it cannot be
                // read.
                numbers[i] = argumentOf(argv[i]).toDouble();
        }
    }
    const NumbersAnswer answer = body(numbers.constData());
    switch (answer.kind()) {
        case NumbersAnswer::Kind::Number:
            return sqlite3_result_double(ctx, answer.number());
        case NumbersAnswer::Kind::Fixed:
            // SQLITE_STATIC means that SQLite keeps the pointer and makes no copy. A fixed text
            // must therefore stay in memory unchanged after the call, as a string literal does;
            // the -1 has its length found by the terminator.
            return sqlite3_result_text(ctx, answer.fixedText(), -1, SQLITE_STATIC);
        case NumbersAnswer::Kind::Value:
            return resultOf(ctx, answer.value());
    }
}

// Entry point for the scalar functions of the program. A body of numbers is called directly,
// without the kept answer; the others first try kept(), then convert their arguments, run, answer
// and store the answer for the next row.
void userFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* installed = static_cast<InstalledFunction*>(sqlite3_user_data(ctx));
    // Exceptions must not pass through SQLite's C frames, so they end here as an SQL error. A body
    // that throws does not reach keep().
    try {
        const InstalledFunction::Body body = installed->body();
        if (body->numbers)
            return numbersCall(ctx, body->numbers, argc, argv);
        if (const SqlAnswer* answer = installed->kept(body, argc, argv))
            return give(ctx, *answer);
        QVariantList arguments;
        arguments.reserve(argc);
        for (int i = 0; i < argc; ++i)
            arguments.append(argumentOf(argv[i]));
        // A reading body gets the installed function itself as its context, and runs its lookups
        // through lookup() and column().
        SqlAnswer answer = sqlAnswerOf(body->reading ? body->reading(*installed, arguments)
                                                     : body->scalar(arguments));
        // The answer is given before it is moved into the store; the other way round SQLite would
        // receive an emptied value.
        give(ctx, answer);
        installed->keep(body, argc, argv, std::move(answer));
    } catch (const std::exception& e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

// A table-valued function as an eponymous virtual table: the declared columns, then one hidden
// column per argument, which the statement's "name(args)" binds by equality.
struct TableModule {
    // The slot is shared with the registry, and this object is owned by SQLite, which deletes it
    // through the callback given at registration.
    std::shared_ptr<FunctionRegistry::Slot> slot;
    int arguments;
};

// `base` must stay the first member: SQLite holds a pointer to it, and the callbacks cast that
// pointer back to the whole object. The same holds for TableCursor. `columns` is fixed when
// connecting and divides the declared columns from the hidden arguments.
struct TableVtab {
    sqlite3_vtab base{};
    TableModule* module = nullptr;
    int columns = 0;
};

struct TableCursor {
    sqlite3_vtab_cursor base{};
    QList<QVariantList> rows;
    QVariantList arguments;
    qsizetype row = 0;
    // Rows given as pieces of the first argument's text (`rows` then unused).
    bool byPieces = false;
    // The cursor's own copy of the text. Each piece is a start and a length in bytes within it, so
    // it must not change while the rows are read.
    QByteArray text;
    QList<TextPiece> pieces;
    qsizetype count() const { return byPieces ? pieces.size() : rows.size(); }
};

int tableConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out,
                 char** error) {
    auto* module = static_cast<TableModule*>(aux);
    const std::shared_ptr<const FunctionRegistry::Body> body = module->slot->body();
    QStringList declared;
    for (const QString& c : body->columns)
        declared << QLatin1Char('"') + c + QLatin1Char('"');
    // A function with columns a and b and two arguments is declared as x("a", "b", arg0 HIDDEN,
    // arg1 HIDDEN). Hidden columns stay out of "select *", and SQLite matches the arguments in
    // brackets to them in order.
    for (int i = 0; i < module->arguments; ++i)
        declared << QStringLiteral("arg%1 HIDDEN").arg(i);
    const QByteArray ddl =
        (QStringLiteral("CREATE TABLE x(") + declared.join(QStringLiteral(", ")) + u')').toUtf8();
    // The message is allocated with sqlite3_mprintf() because SQLite frees it with its own
    // allocator.
    if (const int rc = sqlite3_declare_vtab(db, ddl.constData()); rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    auto* vtab = new TableVtab;
    vtab->module = module;
    vtab->columns = int(body->columns.size());
    *out = &vtab->base;
    return SQLITE_OK;
}

int tableDisconnect(sqlite3_vtab* vtab) {
    delete reinterpret_cast<TableVtab*>(vtab);
    return SQLITE_OK;
}

// Every argument must come by equality; its constraint becomes the filter's value of that place.
int tableBestIndex(sqlite3_vtab* base, sqlite3_index_info* info) {
    auto* vtab = reinterpret_cast<TableVtab*>(base);
    QList<bool> given(vtab->module->arguments, false);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // With two declared columns, column 3 is argument 1. Declared columns and the rowid, which
        // is -1, come out negative and are left for SQLite to test.
        const int argument = c.iColumn - vtab->columns;
        if (argument < 0 || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The value depends on a table that this plan has not read yet. SQLITE_CONSTRAINT rejects
        // this plan alone and lets the planner try another order of the join.
        if (!c.usable)
            return SQLITE_CONSTRAINT;
        // A second equality on the same argument is not taken over, so SQLite checks it itself
        // against the argument that tableColumn() returns.
        if (given[argument])
            continue;
        given[argument] = true;
        // Places in argv count from 1. Tying them to the argument's number hands tableFilter() the
        // arguments in their declared order, whatever the order of the constraints. `omit` tells
        // SQLite that it need not test the equality again.
        info->aConstraintUsage[i].argvIndex = argument + 1;
        info->aConstraintUsage[i].omit = 1;
    }
    // A gap would give tableFilter() too few values, so the statement is stopped here with a
    // message. An earlier message is freed before it is replaced.
    for (bool g : given)
        if (!g) {
            sqlite3_free(base->zErrMsg);
            base->zErrMsg = sqlite3_mprintf("a table-valued function needs all its arguments");
            return SQLITE_ERROR;
        }
    // Fixed guesses, not measured from the data; they tell the planner that the call is cheap and
    // gives few rows.
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int tableOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* cursor = new TableCursor;
    *out = &cursor->base;
    return SQLITE_OK;
}

int tableClose(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<TableCursor*>(cursor);
    return SQLITE_OK;
}

// Starts a scan. In a join SQLite calls this again on the same cursor for new argument values, so
// everything left from the previous scan is cleared first.
int tableFilter(sqlite3_vtab_cursor* base, int, const char*, int argc, sqlite3_value** argv) {
    auto* cursor = reinterpret_cast<TableCursor*>(base);
    auto* vtab = reinterpret_cast<TableVtab*>(base->pVtab);
    cursor->arguments.clear();
    for (int i = 0; i < argc; ++i)
        cursor->arguments.append(argumentOf(argv[i]));
    cursor->row = 0;
    cursor->rows.clear();
    cursor->pieces.clear();
    cursor->byPieces = false;
    try {
        const std::shared_ptr<const FunctionRegistry::Body> body = vtab->module->slot->body();
        // The route by pieces needs a real text as first argument. When the body declines by
        // returning false, the rows come from its table function instead.
        if (body->pieces && argc > 0 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            // Copied into the cursor because the argument's memory may be gone when the rows are
            // read, after this call has returned.
            cursor->text = QByteArray(text, sqlite3_value_bytes(argv[0]));
            cursor->byPieces = body->pieces(cursor->text, cursor->arguments, cursor->pieces);
        }
        if (!cursor->byPieces)
            cursor->rows = body->table(cursor->arguments);
    } catch (const std::exception& e) {
        sqlite3_free(vtab->base.zErrMsg);
        vtab->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int tableNext(sqlite3_vtab_cursor* base) {
    ++reinterpret_cast<TableCursor*>(base)->row;
    return SQLITE_OK;
}

int tableEof(sqlite3_vtab_cursor* base) {
    auto* cursor = reinterpret_cast<TableCursor*>(base);
    // An empty result is at its end at once, since row and count are both 0.
    return cursor->row >= cursor->count();
}

int tableColumn(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int column) {
    auto* cursor = reinterpret_cast<TableCursor*>(base);
    const int columns = reinterpret_cast<TableVtab*>(base->pVtab)->columns;
    // A hidden column answers the argument it was called with, which SQLite needs when it checks
    // an equality that was not taken over.
    if (column >= columns) {
        resultOf(ctx, cursor->arguments.value(column - columns));
    } else if (!cursor->byPieces) {
        // value() gives an empty QVariant beyond the end, so a row shorter than the declared
        // columns reads NULL in the rest.
        resultOf(ctx, cursor->rows.at(cursor->row).value(column));
    } else if (column == 0) {
        const TextPiece& p = cursor->pieces.at(cursor->row);
        sqlite3_result_text(ctx, cursor->text.constData() + p.first, int(p.second),
                            SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(ctx);
    }
    return SQLITE_OK;
}

int tableRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
    *rowid = reinterpret_cast<TableCursor*>(base)->row + 1;
    return SQLITE_OK;
}

// Eponymous only (no xCreate): the function is there without CREATE VIRTUAL TABLE.
const sqlite3_module& tableModule() {
    static const sqlite3_module m = [] {
        // The callbacks not set here stay null. Without xUpdate the tables are read-only.
        sqlite3_module t{};
        t.xConnect = tableConnect;
        t.xBestIndex = tableBestIndex;
        t.xDisconnect = tableDisconnect;
        t.xDestroy = tableDisconnect;
        t.xOpen = tableOpen;
        t.xClose = tableClose;
        t.xFilter = tableFilter;
        t.xNext = tableNext;
        t.xEof = tableEof;
        t.xColumn = tableColumn;
        t.xRowid = tableRowid;
        return t;
    }();
    return m;
}

}  // namespace

void registerUserFunctions(sqlite3* db, const QList<FunctionRegistry::Entry>& functions,
                           const IdentityValues* identity) {
    for (const FunctionRegistry::Entry& f : functions) {
        // Whether a function is a table or a scalar is settled here, from the body in the slot at
        // this moment. A body put in later must be of the same kind, because SQLite keeps the
        // callbacks chosen now.
        if (f.slot->body()->table) {
            // SQLite calls the deleter when the module is dropped or the handle closes, and also
            // when the registration itself fails, so nothing needs to be freed here.
            sqlite3_create_module_v2(db, f.name.toUtf8().constData(), &tableModule(),
                                     new TableModule{f.slot, f.arguments},
                                     [](void* p) { delete static_cast<TableModule*>(p); });
            continue;
        }
        // The handle keeps the function's slot and its lookups, and frees them with the function.
        // A body that reads the database is not innocuous.
        const bool reads = bool(f.slot->body()->reading);
        // Two notions of "deterministic" part here: the kept answers treat a reading body as not
        // pure, while the flag passed to SQLite below follows the declaration alone.
        auto* installed = new InstalledFunction(f.slot, db, identity, f.deterministic && !reads);
        sqlite3_create_function_v2(db, f.name.toUtf8().constData(), f.arguments,
                                   SQLITE_UTF8 | (reads ? 0 : SQLITE_INNOCUOUS) |
                                       (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   installed, userFunction, nullptr, nullptr,
                                   [](void* p) { delete static_cast<InstalledFunction*>(p); });
    }
}

// The right side of "/" and "%": zero is the server's error 8134 (ARITHABORT is on), where SQLite
// would answer NULL.
void divisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    // The numeric type makes a text '0' count as zero too. NULL is neither integer nor float and
    // passes through, so a division by NULL still gives NULL.
    const int type = sqlite3_value_numeric_type(v);
    if ((type == SQLITE_INTEGER && sqlite3_value_int64(v) == 0) ||
        (type == SQLITE_FLOAT && sqlite3_value_double(v) == 0.0))
        return resultError(ctx, QStringLiteral("Divide by zero error encountered."));
    sqlite3_result_value(ctx, v);
}

// The result of whole-number or money arithmetic kept to its type: SQLite widens an int to 64
// bits and turns a 64-bit overflow into a float, where the server stops with error 8115.
void inRange(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    const QString type = textOf(argv[1]);
    bool fits = true;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            // An int must fit 32 bits: 2147483647 + 1 arrives as the 64-bit 2147483648 and is
            // refused. For other type names an integer result has already fitted 64 bits.
            if (type == QLatin1String("int")) {
                const qint64 i = sqlite3_value_int64(v);
                fits = i >= std::numeric_limits<qint32>::min() &&
                       i <= std::numeric_limits<qint32>::max();
            }
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            // The upper bounds are exclusive because 2^63 is a double while 2^63 - 1 is not; an
            // overflowed sum arrives as about 2^63 and is refused. A float inside the range passes
            // unchanged.
            fits = type == QLatin1String("int") ? d >= -0x1p31 && d < 0x1p31
                                                : d >= -0x1p63 && d < 0x1p63;
            break;
        }
        default:
            break;
    }
    if (!fits)
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                     .arg(type));
    sqlite3_result_value(ctx, v);
}

// A sum of 64-bit values (amounts in ten-thousandths, bigints) that stops at the type's limits
// with the server's error; SQLite's own sum() answers "integer overflow". The type's name is the
// function's user data.
struct ExactSum {
    // SQLite hands out this memory filled with zeros on the first value of a group, so it needs no
    // constructor. `count` holds how many non-NULL values are in the sum and tells "no values"
    // from a total of 0.
    qint64 total;
    qint64 count;
};

void exactSumAdd(sqlite3_context* ctx, sqlite3_value* v, bool add) {
    // NULL is skipped before the state is asked for, so a group of NULLs has no state and
    // exactSumValue() answers NULL.
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return;
    auto* sum = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!sum)
        return sqlite3_result_error_nomem(ctx);
    const qint64 x = sqlite3_value_int64(v);
    // The builtins report the overflow instead of wrapping silently. Subtraction serves window
    // frames, where a row that leaves the frame is taken out of the running total.
    const bool overflow = add ? __builtin_add_overflow(sum->total, x, &sum->total)
                              : __builtin_sub_overflow(sum->total, x, &sum->total);
    if (overflow)
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                     .arg(QLatin1String(static_cast<const char*>(sqlite3_user_data(ctx)))));
    sum->count += add ? 1 : -1;
}

void exactSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    exactSumAdd(ctx, argv[0], true);
}

void exactSumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    exactSumAdd(ctx, argv[0], false);
}

// Serves both as the final and as the running value of a window, so it must leave the state as it
// is. Asking for 0 bytes does not allocate, and gives null for a group without values. A count of
// 0 also occurs when a frame has moved past its values; 5 and -5 have a count of 2 and give 0.
void exactSumValue(sqlite3_context* ctx) {
    auto* sum = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!sum || sum->count == 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sum->total);
}

// A value given to a decimal: no more whole digits than the decimal holds.
void decimalFits(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    // The second argument is the number of whole digits: with 3, 999.99 passes and 1000 is
    // refused. The third names the source type in the message. The value itself is not rounded
    // here.
    if (sqlite3_value_type(v) != SQLITE_NULL &&
        std::fabs(sqlite3_value_double(v)) >= std::pow(10.0, sqlite3_value_int(argv[1])))
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.")
                     .arg(textOf(argv[2])));
    sqlite3_result_value(ctx, v);
}

// Kept apart from the other functions so that a handle can be given just the collations and the
// column storage.
void registerSchemaFunctions(sqlite3* db) {
    registerTsqlCollations(db);
    registerColumnStorage(db);
}

// Installs the built-in set on one handle. `identity` is stored as a bare pointer without a
// deleter and read on later calls, so the caller keeps it alive as long as the handle uses these
// functions.
void registerTsqlFunctions(sqlite3* db, const IdentityValues* identity) {
    registerTypedFunctions(db);
    struct Def {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // The number of arguments is part of a function's identity in SQLite, so a name with an
    // optional argument has one entry per count; -1 accepts a free number. An entry such as round
    // or substring replaces SQLite's function of that name and count. getdate is not
    // deterministic, as its answer changes with the clock.
    static const Def defs[] = {
        {"getdate", 0, getdate, false},
        {"len", 1, len, true},
        {"charindex", 2, charindex, true},
        {"charindex", 3, charindex, true},
        {"tsql_left", 2, tsqlLeft, true},
        {"tsql_right", 2, tsqlRight, true},
        {"substring", 3, substring, true},
        {"replicate", 2, replicate, true},
        {"concat", -1, concat, true},
        {"round", 1, round, true},
        {"round", 2, round, true},
        {"round", 3, round, true},
        {"tsql_datepart", 2, datepart, true},
        {"tsql_dateadd", 3, dateadd, true},
        {"tsql_datediff", 3, datediff, true},
        {"tsql_convert", 2, convert, true},
        {"tsql_convert", 3, convert, true},
        {"tsql_divisor", 1, divisor, true},
        {"tsql_in_range", 2, inRange, true},
        {"tsql_decimal_fits", 3, decimalFits, true},
    };
    registerSchemaFunctions(db);
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.args,
                                   flags | (d.deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                                   d.fn, nullptr, nullptr, nullptr);
    // Static because the pointers are kept as user data, where exactSumAdd() reads the type's name
    // for its message. The loop below picks the function's name by comparing pointers, which works
    // because it runs over these same arrays.
    static const char money[] = "money", bigint[] = "bigint";
    for (const char* type : {money, bigint})
        sqlite3_create_window_function(db, type == money ? "tsql_sum_money" : "tsql_sum_bigint", 1,
                                       flags | SQLITE_DETERMINISTIC, const_cast<char*>(type),
                                       exactSumStep, exactSumValue, exactSumValue, exactSumInverse,
                                       nullptr);
    void* values = const_cast<IdentityValues*>(identity);
    sqlite3_create_function_v2(db, "tsql_identity", 0, flags, values, sessionIdentity, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "scope_identity", 0, flags, values, scopeIdentity, nullptr,
                               nullptr, nullptr);
    // Static for the same reason: SQLite keeps the addresses and yearFn() reads the part through
    // them on each call.
    static const Part year = Part::Year, month = Part::Month, day = Part::Day;
    sqlite3_create_function_v2(db, "year", 1, flags | SQLITE_DETERMINISTIC,
                               const_cast<Part*>(&year), yearFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "month", 1, flags | SQLITE_DETERMINISTIC,
                               const_cast<Part*>(&month), yearFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "day", 1, flags | SQLITE_DETERMINISTIC, const_cast<Part*>(&day),
                               yearFn, nullptr, nullptr, nullptr);
}

}  // namespace kdv::db
