/*
 * Converts between Windows-1252 bytes and QString, one byte to one UTF-16 unit, with a table for
 * 0x80 to 0x9F and equal codes elsewhere.
 */
#include "carto/core/Cp1252.h"

namespace kdv::carto {

namespace {

// Unicode of the codes 0x80..0x9F; 0 marks the five unassigned codes, read as the C1 control.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t mapped = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : 0;
        out.append(QChar(mapped ? mapped : char16_t(b)));
    }
    return out;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // The last case lets the unassigned codes survive a round trip: 0x81 is read as U+0081 and
        // written back as 0x81. U+0080 finds no match, since byte 0x80 means the euro sign, and
        // becomes '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0 && !kHigh[u - 0x80])) {
            out.append(char(u));
            continue;
        }
        char code = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u)
                code = char(0x80 + i);
        out.append(code);
    }
    return out;
}

}  // namespace kdv::carto
