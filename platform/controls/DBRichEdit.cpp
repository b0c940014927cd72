#include "platform/controls/DBRichEdit.h"

#include <QFocusEvent>

#include "platform/text/RtfCodec.h"

namespace kdv::controls {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent), link_(this) {
    setAcceptRichText(false);
    link_.onRefresh = [this] { showField(); };
    connect(document(), &QTextDocument::contentsChanged, this, &DBRichEdit::documentEdited);
}

void DBRichEdit::showField() {
    const data::Field* f = link_.field();
    const QString text = f ? f->asString() : QString();
    // The field took the document's own text (an edit written back): nothing to read again.
    if (text == shown_ && !document()->isEmpty())
        return;
    showing_ = true;
    shown_ = text;
    text::readRtf(text, *document());
    showing_ = false;
}

void DBRichEdit::documentEdited() {
    if (showing_)
        return;
    const QString rtf = document()->isEmpty() ? QString() : text::writeRtf(*document());
    shown_ = rtf;
    if (!link_.write(rtf.isEmpty() ? QVariant() : QVariant(rtf)))
        showField();
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit exited();
}

}  // namespace kdv::controls
