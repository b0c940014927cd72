/*
 * Puts two loosely typed values in order, and turns dates into text and back. compareValues looks
 * for common ground between its two sides, trying dates first, then exact amounts, then doubles
 * and last plain text, with the helpers above it doing the conversions. In the other direction,
 * dateTimeText and dateText go through escreveNoFormato, which writes simple formats itself and
 * answers with an empty string where Qt has to take over.
 */
#include "platform/data/Values.h"

#include <QStringList>
#include <iterator>

#include "platform/base/Decimal.h"

namespace kdv::data {

namespace {

template <class T>
int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A bare date counts as the start of its day in local time. Types other than these three, numbers
// among them, give an invalid QDateTime, which compareValues reads as not comparable.
QDateTime toDateTime(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate:
            return value.toDate().startOfDay();
        case QMetaType::QString:
            return dateTimeFromText(value.toString());
        default:
            return {};
    }
}

bool isDecimal(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<base::Decimal>();
}

// An amount against an amount or a whole number compares exactly.
std::optional<base::Decimal> exactAmount(const QVariant& value) {
    if (isDecimal(value))
        return value.value<base::Decimal>();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            try {
                return base::Decimal::fromInt(value.toLongLong());
            } catch (const base::DecimalError&) {
                // A number that fromInt refuses is no error here: without an exact pair,
                // compareValues goes on to doubles.
                return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return isDecimal(value);
    }
}

bool isDateLike(const QVariant& value) {
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

QDateTime dateTimeFromText(const QString& text) {
    // The formats are tried in turn until one fits. The slashed forms put the day before the
    // month, so "5/3/2024" is 5 March 2024, and a form without a time gives the start of the day.
    static const QStringList formats = {
        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm"),
        QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("d/M/yyyy H:m:s"),
        QStringLiteral("d/M/yyyy"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd"),
    };
    const QString t = text.trimmed();
    for (const QString& format : formats) {
        QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    return {};
}

namespace {

// The date and time in a format of days, months, two- or four-digit years, 24-hour hours,
// minutes, seconds and separators, put together in place and made a string once; an empty
// answer for any other format (Qt writes those).
QString escreveNoFormato(const QDate& date, const QTime& time, const QString& format) {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    char16_t out[64];
    qsizetype size = 0;
    // the value's digits, at least width of them (zeros before)
    const auto digits = [&](int value, qsizetype width) {
        char16_t reversed[12];
        qsizetype n = 0;
        // Runs at least once, so that 0 still gives a digit. Digits come out lowest first and are
        // turned round at the end: 7 with width 2 is kept as "7", "0" and written as "07".
        do {
            reversed[n++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 10);
        while (n < width)
            reversed[n++] = u'0';
        while (n > 0)
            out[size++] = reversed[--n];
    };
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format[i].unicode();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].unicode() == c)
            ++n;
        i += n;
        // A run adds at most n characters or ten digits, so this test keeps the writes inside out;
        // a longer format goes to Qt.
        if (size + n + 10 > qsizetype(std::size(out)))
            return {};
        // day, month, hour, minute and second: one or two digits
        int campo = -1;
        switch (c) {
            case u'd':
                campo = day;
                break;
            case u'M':
                campo = month;
                break;
            // Both letters mean hours 0 to 23. A format with an AM/PM mark also holds an "a" or
            // "A", which the second switch leaves to Qt.
            case u'h':
            case u'H':
                campo = time.hour();
                break;
            case u'm':
                campo = time.minute();
                break;
            case u's':
                campo = time.second();
                break;
        }
        // 0 is a real value (midnight), hence -1 for "no such field". From three letters on, as in
        // "ddd", Qt writes names, so those are left to it.
        if (campo >= 0) {
            if (n > 2)
                return {};
            digits(campo, n);
            continue;
        }
        switch (c) {
            case u'y':
                if ((n != 2 && n != 4) || year < 0 || year > 9999)
                    return {};
                digits(n == 2 ? year % 100 : year, n);
                break;
            default:
                // Other Latin letters and the quote can have a meaning in Qt's formats; the
                // remaining characters stand for themselves.
                if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'')
                    return {};
                for (qsizetype k = 0; k < n; ++k)
                    out[size++] = c;
        }
    }
    return QString(reinterpret_cast<const QChar*>(out), size);
}

}  // namespace

QString dateTimeText(const QDateTime& dt, const QString& format) {
    if (!dt.isValid())
        return {};
    const QString fast = escreveNoFormato(dt.date(), dt.time(), format);
    // A format that escreveNoFormato accepts writes at least one character, so an empty result
    // from a non-empty format means it gave up.
    return fast.isEmpty() && !format.isEmpty() ? dt.toString(format) : fast;
}

QString dateText(QDate date) {
    // written from the date alone: its start of day in the local zone need not be worked out
    if (!date.isValid())
        return {};
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QString fast = escreveNoFormato(date, QTime(0, 0), format);
    return fast.isEmpty() ? date.toString(format) : fast;
}

QString dateTimeText(const QDateTime& moment) {
    return dateTimeText(moment, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

std::optional<int> compareValues(const QVariant& a, const QVariant& b,
                                 Qt::CaseSensitivity textCase) {
    if (a.isNull() || b.isNull())
        return std::nullopt;
    // One date is enough to compare moments: a text opposite it is parsed as a date, and a number
    // makes the pair not comparable.
    if (isDateLike(a) || isDateLike(b)) {
        const QDateTime x = toDateTime(a);
        const QDateTime y = toDateTime(b);
        if (!x.isValid() || !y.isValid())
            return std::nullopt;
        return order(x, y);
    }
    if (isDecimal(a) || isDecimal(b)) {
        // An amount against a text or a double has no exact pair and falls through to the doubles
        // below.
        const auto x = exactAmount(a);
        const auto y = exactAmount(b);
        if (x && y)
            return order(*x, *y);
    }
    // One number makes both sides numbers: 10 against the text "9" gives 1, while the texts "10"
    // and "9" give -1.
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (!okA || !okB)
            return std::nullopt;
        return order(x, y);
    }
    const int c = a.toString().compare(b.toString(), textCase);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace kdv::data
