#pragma once
// Reading ASCII digits, letters and numbers from short texts (coordinates, hours, check digits,
// numbers typed by the operator).

#include <QString>
#include <QStringView>
#include <optional>

namespace kdv {

inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
inline bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Leading blanks and a sign allowed, nothing after the digits.
std::optional<int> parseIntegerText(QStringView text);

// Two ASCII digits read as a number ("05" gives 5); nothing else is accepted.
std::optional<int> parseTwoDigits(QStringView text);

// A number as the operator types it on the workstation: digits with a decimal comma, a sign
// allowed, blanks around it; no group separators, no decimal point, no exponent ("5", "0,5",
// "-12,75"; not "5.5", "1.000", "1e3" or "").
std::optional<double> parseTypedNumber(QStringView text);

// A number as the operator reads it in a label or a message: a decimal comma, no group
// separators, no exponent, and the shortest text that reads back as the value at the 15
// significant digits the program shows of a floating value ("0,091", "2", "-0,25", "0,00001").
QString numberText(double value);

}  // namespace kdv
