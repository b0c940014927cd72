#pragma once
// A formatted text bound to a memo field that holds Rich Text Format. The stored text is shown
// through the RTF codec and kept as it is: only a document the operator changed is written back
// to the field, so an unedited text is saved byte for byte.

#include <QTextEdit>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }

    // Offers "Formatar..." in the context menu.
    void setFormatMenu(bool on) { formatMenu_ = on; }
    // The formatting dialog (font, style, size) for the selection, or the word at the caret;
    // false when cancelled or read-only.
    bool Formata();

signals:
    // The operator left the editor (the caret position is final).
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showField();
    void documentEdited();

    FieldDataLink link_;
    QString shown_;  // the field's text the document was read from
    bool showing_ = false;
    bool formatMenu_ = false;
};

}  // namespace kdv::controls
