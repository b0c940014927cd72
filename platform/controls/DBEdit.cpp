#include "platform/controls/DBEdit.h"

#include <QSignalBlocker>

namespace kdv::controls {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::editingDone);
}

QVariant DBEdit::valueFromText(const QString& text) const {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString DBEdit::textFromValue(const data::Field& field) const {
    return field.asString();
}

void DBEdit::showField() {
    unwritten_ = false;
    const data::Field* f = link_.field();
    const QString text = f ? textFromValue(*f) : QString();
    // A mask formats the text, so the field's text is not the edit's text(): the same text is
    // not set (and laid out) again while the edit shows just what its last setting left, under
    // the same mask. Asked first: a masked edit's text() strips the mask's blanks anew each time.
    // A hidden echo shows the same dots for other texts, so there only text() tells.
    if (shown_ && shown_->text == text && echoMode() == QLineEdit::Normal &&
        shown_->display == displayText() && shown_->mask == inputMask())
        return;
    if (text == this->text())
        return;
    {
        const QSignalBlocker block(this);
        setText(text);
    }
    shown_ = Shown{text, displayText(), inputMask()};
}

void DBEdit::userEdited(const QString& typed) {
    QString text = inputFilter_ ? inputFilter_(typed) : typed;
    if (charCase_ != CharCase::Normal)
        text = charCase_ == CharCase::Upper ? text.toUpper() : text.toLower();
    if (text != typed) {
        // Characters the filter dropped were typed before the cursor.
        const int at = cursorPosition() - int(typed.size() - text.size());
        const QSignalBlocker block(this);
        setText(text);
        setCursorPosition(qBound(0, at, int(text.size())));
    }
    unwritten_ = !link_.write(valueFromText(text), FieldDataLink::Typing::InProgress);
}

// Leaving the control settles what was typed: a value the field refuses is reported now.
void DBEdit::editingDone() {
    if (!unwritten_)
        return;
    unwritten_ = false;
    link_.write(valueFromText(text()));
}

}  // namespace kdv::controls
