/*
 * Turns a classic mask into a Qt input mask and converts displayed text back into the value to
 * keep. translateEditMask splits off the optional trailing parts, then translates the body one
 * character at a time, recording for each displayed position whether it is literal. isBlank and
 * valueFromText rely on that record lining up with the displayed text.
 */
#include "platform/controls/EditMask.h"

namespace kdv::controls {

namespace {

// Classic mask character -> Qt mask character.
QChar qtMaskChar(QChar c) {
    // A character outside Latin-1 becomes 0 here, reaches the default and is treated as a literal.
    switch (c.toLatin1()) {
        case 'L':
            return QLatin1Char('A');  // letter, required
        case 'l':
            return QLatin1Char('a');  // letter, optional
        case 'A':
            return QLatin1Char('N');  // letter or digit, required
        case 'a':
            return QLatin1Char('n');
        case 'C':
            return QLatin1Char('X');  // any character, required
        case 'c':
            return QLatin1Char('x');
        case '0':
            return QLatin1Char('9');  // digit, required
        case '9':
            return QLatin1Char('0');  // digit, optional
        case '#':
            return QLatin1Char('#');  // digit or sign, optional
        default:
            return QChar();
    }
}

// Characters Qt reads as mask characters; a literal one needs a backslash.
bool qtSpecial(QChar c) {
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

}  // namespace

// For example, !99/99/9999;1;_ becomes 00/00/0000;_ with literalPositions --L--L---- and
// saveLiterals true.
EditMask translateEditMask(const QString& classicMask) {
    EditMask out;
    // The mask's own text may hold ';' only escaped; the last two fields are optional.
    QString body = classicMask;
    int cut = -1;
    for (int i = 0, fields = 0; i < classicMask.size() && fields < 2; ++i) {
        // Skips the escaped character, so an escaped semicolon does not end the body.
        if (classicMask[i] == QLatin1Char('\\')) {
            ++i;
        } else if (classicMask[i] == QLatin1Char(';')) {
            if (cut < 0)
                cut = i;
            ++fields;
        }
    }
    if (cut >= 0) {
        body = classicMask.left(cut);
        const QStringList rest = classicMask.mid(cut + 1).split(QLatin1Char(';'));
        // Only an exact 0 drops the literals; a missing part keeps them.
        out.saveLiterals = rest.value(0) != QLatin1String("0");
        if (rest.size() > 1 && !rest[1].isEmpty())
            out.blank = rest[1][0];
    }
    QString mask;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('!'))
            continue;  // keep leading blanks: no Qt equivalent needed
        // Must be tested before the single < below. Case markers occupy no displayed position, so
        // they add nothing to literalPositions.
        if (c == QLatin1Char('<') && i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
            mask += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            mask += c;
            continue;
        }
        QChar literal;
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            literal = body[++i];
        } else if (const QChar m = qtMaskChar(c); !m.isNull()) {
            mask += m;
            out.literalPositions += QLatin1Char('-');
            continue;
        } else {
            literal = c == QLatin1Char('_') ? QLatin1Char(' ') : c;
        }
        // Also covers characters special only to Qt: a literal D would otherwise become an input
        // position.
        if (qtSpecial(literal))
            mask += QLatin1Char('\\');
        mask += literal;
        out.literalPositions += QLatin1Char('L');
    }
    out.inputMask = mask + QLatin1Char(';') + out.blank;
    return out;
}

bool EditMask::isBlank(const QString& displayed) const {
    // A typed space counts as blank too.
    for (int i = 0; i < displayed.size(); ++i)
        if (!isLiteral(i) && displayed[i] != blank && displayed[i] != QLatin1Char(' '))
            return false;
    return true;
}

QString EditMask::valueFromText(const QString& displayed) const {
    QString value;
    for (int i = 0; i < displayed.size(); ++i) {
        const bool literal = isLiteral(i);
        if (literal && !saveLiterals)
            continue;
        // With literals saved, 12/__/____ gives 12/, two spaces and a slash after trimming;
        // without them, just 12.
        value += displayed[i] == blank && !literal ? QLatin1Char(' ') : displayed[i];
    }
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

}  // namespace kdv::controls
