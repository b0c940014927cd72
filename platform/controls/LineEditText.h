#pragma once
// Setting a line edit's text only when that changes anything.

#include <QString>

class QLineEdit;

namespace kdv::controls {

// QLineEdit::setText, skipped when the edit already is as that would leave it: the same text
// and no mask, the cursor at its end, nothing selected, no undo or redo, not modified and without
// the focus (where an input method may be composing). Qt goes through the whole setting even when
// the text is the same, which windows that set plain edits on every record move pay each time.
void setTextIfChanged(QLineEdit* edit, const QString& text);

}  // namespace kdv::controls
