/*
 * Shifts a-z by the fixed 32 between cases, so "ç" stays "ç".
 */
#include "core/lib/UpperAscii.h"

namespace kdv {

QString upperAscii(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

}  // namespace kdv
