#include "platform/controls/LineEditText.h"

#include <QLineEdit>

namespace kdv::controls {

void setTextIfChanged(QLineEdit* edit, const QString& text) {
    // A mask makes the text the edit answers another than the one it keeps: it is always set.
    if (!edit->hasFocus() && !edit->isModified() && !edit->hasSelectedText() &&
        !edit->isUndoAvailable() && !edit->isRedoAvailable() && edit->inputMask().isEmpty()) {
        const QString shown = edit->text();
        if (shown == text && edit->cursorPosition() == shown.size())
            return;
    }
    edit->setText(text);
}

}  // namespace kdv::controls
