/*
 * Fits a text into an input mask in two passes. The mask is first parsed into one position per
 * character of the result, either a literal or a slot with its letter case. The result then starts
 * as the literals with blanks in the slots, and a cursor moves from slot to slot as the text is
 * consumed. With ">LLL-9999", "abc1234" gives "ABC-1234": after "C" the cursor jumps from 2 to 4,
 * over the dash.
 */
#include "core/lib/UMascara.h"

#include <QList>

#include "core/lib/NumberText.h"

namespace kdv {

namespace {

enum class Case { Keep, Upper, Lower };

struct Position {
    QChar kind;  // 0 for a literal
    QChar literal;
    Case letterCase = Case::Keep;
};

bool isSlotKind(QChar c) {
    return QStringView(u"LlAaCc09#").contains(c);
}

// Option characters add no entry, so an index into this list is also the index into the result.
QList<Position> parseMask(const QString& mask) {
    QList<Position> positions;
    Case current = Case::Keep;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // The pair is tested before the single signs; otherwise "<>" would read as lower case
        // followed by upper case.
        if (c == u'<' && i + 1 < mask.size() && mask[i + 1] == u'>') {
            current = Case::Keep;
            ++i;
        } else if (c == u'>') {
            current = Case::Upper;
        } else if (c == u'<') {
            current = Case::Lower;
        } else if (c == u'!') {
            // leading-blank option: no position of its own
        } else if (c == u'\\' && i + 1 < mask.size()) {
            // The increment consumes the escaped character, so it is not read again as a slot or
            // an option. A backslash that ends the mask has nothing to escape and stays as a
            // literal.
            positions.append({QChar(), mask[++i]});
        } else if (c == u'_') {
            positions.append({QChar(), u' '});
        } else if (isSlotKind(c)) {
            positions.append({c, QChar(), current});
        } else {
            positions.append({QChar(), c});
        }
    }
    return positions;
}

// Folding the kind to lower case lets the required and optional forms share one test.
bool fits(QChar kind, QChar c) {
    switch (kind.toLower().unicode()) {
        case u'l':
            return c.isLetter();
        case u'a':
            return c.isLetter() || isAsciiDigit(c);
        case u'c':
            return true;
        case u'#':
            return isAsciiDigit(c) || c == u'+' || c == u'-';
        default:  // 0 and 9
            return isAsciiDigit(c);
    }
}

// Answers the size of the list when no slot is left, which ends the typing loop.
qsizetype nextSlot(const QList<Position>& positions, qsizetype from) {
    while (from < positions.size() && positions[from].kind.isNull())
        ++from;
    return from;
}

}  // namespace

QString FormataMascara(const QString& mascara, const QString& texto) {
    const QList<Position> positions = parseMask(mascara);
    QString result;
    result.reserve(positions.size());
    for (const Position& p : positions)
        result += p.kind.isNull() ? p.literal : QChar(u' ');

    qsizetype cursor = nextSlot(positions, 0);
    for (QChar c : texto) {
        if (cursor >= positions.size())
            break;
        const Position& slot = positions[cursor];
        if (fits(slot.kind, c)) {
            if (slot.letterCase == Case::Upper)
                c = c.toUpper();
            else if (slot.letterCase == Case::Lower)
                c = c.toLower();
            result[cursor] = c;
            cursor = nextSlot(positions, cursor + 1);
            continue;
        }
        // A literal typed where it does not fit skips the rest of the field up to it, when it
        // is among the literals that close the field.
        for (qsizetype i = cursor + 1; i < positions.size() && positions[i].kind.isNull(); ++i) {
            if (positions[i].literal == c) {
                cursor = nextSlot(positions, i + 1);
                break;
            }
        }
    }
    return result;
}

}  // namespace kdv
