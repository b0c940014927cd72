#include "platform/controls/DBMemo.h"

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
}

void DBMemo::textEdited() {
    if (showing_)
        return;
    const QString text = toPlainText();
    link_.write(text.isEmpty() ? QVariant() : QVariant(text));
}

}  // namespace kdv::controls
