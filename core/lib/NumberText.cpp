/*
 * Converts between short texts and numbers without using the system's locale. The readers return
 * nullopt for text they do not accept, so a caller can tell a bad entry from zero; numberText goes
 * the other way.
 */
#include "core/lib/NumberText.h"

#include <algorithm>
#include <cmath>

namespace kdv {

std::optional<int> parseIntegerText(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Stops long digit runs before the long long can overflow. 2147483648 itself passes
        // because it is valid with a minus sign; the check after the sign is applied rejects it as
        // a positive number.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return int(value);
}

std::optional<int> parseTwoDigits(QStringView text) {
    if (text.size() != 2 || !isAsciiDigit(text[0]) || !isAsciiDigit(text[1]))
        return std::nullopt;
    return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
}

std::optional<double> parseTypedNumber(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    bool comma = false;
    QString plain;  // the number in the C notation
    plain.reserve(t.size());
    if (i > 0 && t[0] == u'-')
        plain += u'-';
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            ++digits;
            plain += c;
        } else if (c == u',' && !comma) {
            comma = true;
            plain += u'.';
        } else {
            return std::nullopt;
        }
    }
    // Catches "", "-" and ",", which pass the loop without a digit.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    constexpr int kDigits = 15;
    // Rounded to the digits shown first: the decimal places depend on the rounded magnitude
    // (9,9999999999999999 reads 10).
    const QString rounded = QString::number(value, 'e', kDigits - 1);
    const int exponent = rounded.mid(rounded.indexOf(u'e') + 1).toInt();
    // Keeps 15 significant digits in all: 0.091 has exponent -2, so 16 decimals give
    // "0.0910000000000000", trimmed below to "0.091" and returned as "0,091".
    QString text = QString::number(value, 'f', std::max(0, kDigits - 1 - exponent));
    // Without a decimal point the zeros at the end belong to the number: 100 trillion must keep
    // them.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(u'.', u',');
}

}  // namespace kdv
