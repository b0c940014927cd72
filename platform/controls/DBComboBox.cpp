/*
 * Keeps a combo box and its bound field in step: a refresh of the link runs showField, and a
 * choice or a keystroke runs userChose.
 */
#include "platform/controls/DBComboBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace kdv::controls {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
    connect(this, &QComboBox::textActivated, this, &DBComboBox::userChose);
}

void DBComboBox::setEditable(bool on) {
    QComboBox::setEditable(on);
    if (on)
        connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::userChose,
                Qt::UniqueConnection);
    showField();
}

void DBComboBox::showField() {
    const data::Field* f = link_.field();
    const QString text = f ? f->asString() : QString();
    const QSignalBlocker block(this);
    // A text missing from the list gives -1, which leaves nothing selected; only an editable box
    // can still show it, through setEditText.
    const int index = findText(text);
    setCurrentIndex(index);
    if (isEditable() && currentText() != text)
        setEditText(text);
}

void DBComboBox::userChose(const QString& text) {
    link_.write(text.isEmpty() ? QVariant() : QVariant(text));
}

}  // namespace kdv::controls
