#pragma once
// Reading ASCII digits, letters and integers from short fixed-position texts (coordinates,
// hours, check digits).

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

}  // namespace kdv
