#include "platform/controls/DBEdit.h"

#include <QEvent>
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
    if (unseen_) {
        // Unseen, the last setting is told by the edit's text() instead of what it shows.
        if (shown_ && shown_->text == text && shown_->display == QLineEdit::text() &&
            shown_->mask == inputMask())
            return;
        if (text != QLineEdit::text()) {
            const QSignalBlocker block(this);
            setText(text);
            shown_ = Shown{text, QLineEdit::text(), inputMask()};
        }
        return;
    }
    // A mask formats the text, so the field's text is not the edit's text(): the same text is
    // not set (and laid out) again while the edit shows just what its last setting left, under
    // the same mask. Asked first: a masked edit's text() strips the mask's blanks anew each time.
    // A hidden echo shows the same dots for other texts, so there only text() tells.
    if (shown_ && shown_->text == text && QLineEdit::echoMode() == QLineEdit::Normal &&
        shown_->display == QLineEdit::displayText() && shown_->mask == inputMask())
        return;
    if (text == QLineEdit::text())
        return;
    // Laying a text out costs more than the rest of a move: an edit no one can see keeps the text
    // without echo, and lays it out when it is seen (layOutText).
    if (!isVisible() && QLineEdit::echoMode() == QLineEdit::Normal) {
        hintsWhileSeen_ = inputMethodHints();
        unseen_ = true;
        const QSignalBlocker block(this);
        QLineEdit::setEchoMode(QLineEdit::NoEcho);
        hintsUnseen_ = inputMethodHints();
        setText(text);
        shown_ = Shown{text, QLineEdit::text(), inputMask()};
        return;
    }
    {
        const QSignalBlocker block(this);
        setText(text);
    }
    shown_ = Shown{text, QLineEdit::displayText(), inputMask()};
}

void DBEdit::layOutText() const {
    if (!unseen_)
        return;
    unseen_ = false;
    auto* self = const_cast<DBEdit*>(this);
    // Another echo set meanwhile through the plain edit stays.
    if (QLineEdit::echoMode() != QLineEdit::NoEcho)
        return;
    const bool leftAsSet = shown_ && shown_->display == QLineEdit::text();
    const QSignalBlocker block(self);
    // The echo's own input hints go back to what they were while the edit was seen, unless the
    // window set others meanwhile.
    const Qt::InputMethodHints hints =
        inputMethodHints() == hintsUnseen_ ? hintsWhileSeen_ : inputMethodHints();
    self->QLineEdit::setEchoMode(QLineEdit::Normal);
    self->setInputMethodHints(hints);
    if (leftAsSet)
        self->shown_->display = QLineEdit::displayText();
    else
        self->shown_.reset();
}

QString DBEdit::displayText() const {
    layOutText();
    return QLineEdit::displayText();
}

QLineEdit::EchoMode DBEdit::echoMode() const {
    return unseen_ ? QLineEdit::Normal : QLineEdit::echoMode();
}

void DBEdit::setEchoMode(EchoMode mode) {
    layOutText();
    QLineEdit::setEchoMode(mode);
}

// Whatever reaches the edit (its showing first of all) finds the text laid out; a change of
// state the window makes to an edit it cannot see (turned on or off, read-only, colour) needs no
// text laid out.
bool DBEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::ReadOnlyChange:
        case QEvent::PaletteChange:
            break;
        default:
            layOutText();
    }
    return QLineEdit::event(event);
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
