/*
 * Shows a field's RTF in a text document and writes the document back as RTF after each change the
 * operator makes. showField reads and documentEdited writes; shown_ holds the text both sides last
 * agreed on, and showing_ keeps a load from counting as an edit. Formatting changes go through the
 * document too, so they reach the field by the same path.
 */
#include "platform/controls/DBRichEdit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QMenu>
#include <memory>

#include "platform/base/MessageService.h"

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
    // Loading makes the document emit contentsChanged; the flag stops documentEdited from writing
    // the text back re-encoded.
    showing_ = true;
    shown_ = text;
    text::readRtf(text, *document());
    showing_ = false;
}

void DBRichEdit::documentEdited() {
    if (showing_)
        return;
    // An emptied document is stored as null, not as RTF markup without text.
    const QString rtf = document()->isEmpty() ? QString() : text::writeRtf(*document());
    // Set before the write, so that a refresh it causes finds equal text and leaves document and
    // caret alone. After a refused write the texts differ, and showField restores the field's.
    shown_ = rtf;
    if (!link_.write(rtf.isEmpty() ? QVariant() : QVariant(rtf)))
        showField();
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit exited();
}

bool DBRichEdit::Formata() {
    if (isReadOnly())
        return false;
    QFontDialog dialogo(currentFont(), this);
    dialogo.setObjectName(QStringLiteral("dlgFormatar"));
    dialogo.setWindowTitle(QStringLiteral("Formatar"));
    if (ui::ModalRunner::current().run(dialogo) != QDialog::Accepted)
        return false;
    QTextCharFormat formato;
    formato.setFont(dialogo.currentFont());
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    // Works on a copy of the cursor, so the editor's own selection stays as it was; merging keeps
    // properties outside the font, such as colour.
    c.mergeCharFormat(formato);
    return true;
}

void DBRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The caller owns the standard menu; exec blocks, so it outlives its use.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (formatMenu_) {
        menu->addSeparator();
        QAction* formatar = menu->addAction(QStringLiteral("Formatar..."));
        formatar->setEnabled(!isReadOnly());
        connect(formatar, &QAction::triggered, this, [this] { Formata(); });
    }
    menu->exec(event->globalPos());
}

}  // namespace kdv::controls
