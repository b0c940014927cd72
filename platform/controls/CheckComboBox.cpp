/*
 * A combo box with tickable rows that shows the ticked texts on its closed face. The ticks live
 * only in the model's items: a click or Space reaches eventFilter, which flips the row through
 * toggle and setChecked, and the model's itemChanged then repaints the box and raises
 * checkedChanged. Ticks set by the program take the same path, so they raise the signal too.
 */
#include "platform/controls/CheckComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace kdv::controls {

namespace {

// The callers use the result unchecked: they rely on the model the constructor sets, and another
// model type would give null here.
QStandardItemModel* modelo(const QComboBox& box) {
    return qobject_cast<QStandardItemModel*>(box.model());
}

}  // namespace

CheckComboBox::CheckComboBox(QWidget* parent) : QComboBox(parent) {
    setModel(new QStandardItemModel(this));
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(modelo(*this), &QStandardItemModel::itemChanged, this, [this] {
        update();
        emit checkedChanged();
    });
}

void CheckComboBox::addCheckItem(const QString& text, const QVariant& data) {
    // Filled in before it joins the model, so adding a row raises no checkedChanged.
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    item->setData(data, Qt::UserRole);
    modelo(*this)->appendRow(item);
}

bool CheckComboBox::isChecked(int index) const {
    const QStandardItem* item = modelo(*this)->item(index);
    return item && item->checkState() == Qt::Checked;
}

void CheckComboBox::setChecked(int index, bool on) {
    // An index outside the list finds no item and is ignored.
    if (QStandardItem* item = modelo(*this)->item(index); item && isChecked(index) != on)
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Raises checkedChanged once for each row that really changes: with one of three already ticked,
// ticking all raises it twice.
void CheckComboBox::setAllChecked(bool on) {
    for (int i = 0; i < count(); ++i)
        setChecked(i, on);
}

int CheckComboBox::checkedCount() const {
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += isChecked(i) ? 1 : 0;
    return n;
}

QStringList CheckComboBox::checkedTexts() const {
    QStringList l;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            l << itemText(i);
    return l;
}

// In row order, like checkedTexts, so the two lists match position by position.
QList<QVariant> CheckComboBox::checkedData() const {
    QList<QVariant> l;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            l << itemData(i, Qt::UserRole);
    return l;
}

QString CheckComboBox::displayText() const {
    return checkedTexts().join(QStringLiteral(", "));
}

void CheckComboBox::toggle(int index) {
    // The row is -1 when Space is pressed with no current item.
    if (index >= 0 && index < count())
        setChecked(index, !isChecked(index));
}

// Installed after the list's own filter, so it runs first and the release that ticks an item
// never reaches the code that would close the list.
bool CheckComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index =
            view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) {
            toggle(index.row());
            return true;
        }
    } else if (watched == view() && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggle(view()->currentIndex().row());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Changes only what is painted, not the current item: with A and C ticked the face reads "A,
    // C".
    opt.currentText = displayText();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

}  // namespace kdv::controls
