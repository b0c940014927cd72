#include "platform/controls/DBMemo.h"

#include <QTextCursor>

#include <algorithm>

namespace kdv::controls {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::textEdited);
}

void DBMemo::showField() {
    const data::Field* f = link_.field();
    const QString text = f ? f->asString() : QString();
    if (text == toPlainText())
        return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
    previousLength_ = int(text.size());
}

void DBMemo::textEdited() {
    if (showing_)
        return;
    if (maxLength_ > 0)
        dropExcess();
    const QString text = toPlainText();
    previousLength_ = int(text.size());
    link_.write(text.isEmpty() ? QVariant() : QVariant(text));
}

// Typing and pasting stop at the limit: the characters past it, those just put before the
// cursor, are taken out again. A text already longer than the limit only keeps from growing.
void DBMemo::dropExcess() {
    const int limit = std::max(maxLength_, previousLength_);
    const int excess = int(toPlainText().size()) - limit;
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(std::max(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    showing_ = true;
    cursor.removeSelectedText();
    showing_ = false;
    setTextCursor(cursor);
}

}  // namespace kdv::controls
