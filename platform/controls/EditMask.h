#pragma once
// The classic edit masks ("!99/99/9999;1;_") translated into Qt input masks, with what the
// mask's second and third parts say: whether the literals are saved with the value, and the
// character shown for a blank.

#include <QChar>
#include <QString>

namespace kdv::controls {

struct EditMask {
    QString inputMask;         // for QLineEdit::setInputMask, blank character included
    bool saveLiterals = true;  // the value keeps the mask's literal characters
    QChar blank = QLatin1Char('_');
    QString literalPositions;  // one character per mask position: 'L' literal, '-' input

    // The value kept for a displayed text: the literals dropped unless they are saved, the
    // blanks as spaces, trailing blanks trimmed.
    QString valueFromText(const QString& displayed) const;
    bool isLiteral(int position) const {
        return position < literalPositions.size() && literalPositions[position] == QLatin1Char('L');
    }
    // Whether nothing was typed in any input position.
    bool isBlank(const QString& displayed) const;
};

EditMask translateEditMask(const QString& classicMask);

}  // namespace kdv::controls
