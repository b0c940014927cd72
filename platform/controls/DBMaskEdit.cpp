/*
 * Passes typed text through a translated classic mask on its way to the field.
 */
#include "platform/controls/DBMaskEdit.h"

namespace kdv::controls {

void DBMaskEdit::setEditMask(const QString& classicMask) {
    classic_ = classicMask;
    mask_ = translateEditMask(classicMask);
    setInputMask(classicMask.isEmpty() ? QString() : mask_.inputMask);
    showField();
}

QVariant DBMaskEdit::valueFromText(const QString& text) const {
    if (classic_.isEmpty())
        return DBEdit::valueFromText(text);
    // An entry the mask finds blank is stored as null.
    return mask_.isBlank(displayText()) ? QVariant() : QVariant(maskedValue());
}

}  // namespace kdv::controls
