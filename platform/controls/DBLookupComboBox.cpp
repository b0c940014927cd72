/*
 * Fills a combo box from a list data set and keeps the chosen row in step with a key. reloadList()
 * copies the keys into keys_ in row order, so a combo row, its place in keys_ and the list row
 * share one 0-based number. Operator input, from activated or from searchKey(), passes through
 * userChose() to choose(), which writes the bound field or the control's own key. showField()
 * works the other way, from the key to the row, with signals blocked.
 */
#include "platform/controls/DBLookupComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

#include "platform/base/Clock.h"
#include "platform/data/Values.h"

namespace kdv::controls {

namespace {

// Unsigned 64-bit keys are left to the general comparison, since toLongLong() cannot hold their
// upper half.
bool isWholeNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

// The row of a key, -1 when absent or null. Whole-number keys (the usual codes) compare as
// integers, without the conversions of the general comparison.
int indexOfKey(const QVariantList& keys, const QVariant& key) {
    if (key.isNull())
        return -1;
    const bool whole = isWholeNumber(key);
    const qlonglong wanted = whole ? key.toLongLong() : 0;
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant& k = keys[i];
        // A null whole number converts to 0, so without the null check a search for key 0 would
        // stop at a row without a key.
        if (whole && isWholeNumber(k) ? !k.isNull() && k.toLongLong() == wanted
                                      : data::compareValues(k, key) == 0)
            return i;
    }
    return -1;
}

}  // namespace

void setDropDownColumns(QComboBox* combo, const data::DataSet& list,
                        const QList<LookupColumn>& columns, int shown) {
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    // Columns are laid out only in a standard item model, and a single column needs no table.
    if (!model || columns.size() < 2)
        return;
    auto* table = qobject_cast<QTableView*>(combo->view());
    if (!table) {
        table = new QTableView;
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setHighlightSections(false);
        table->horizontalHeader()->setStretchLastSection(true);
        combo->setView(table);
    }
    model->setColumnCount(int(columns.size()));
    QStringList titles;
    QList<int> fields;
    for (const LookupColumn& c : columns) {
        titles << c.title;
        const data::Field* f = list.findField(c.field);
        // A column whose field the list lacks gets -1: its title is shown and its cells keep the
        // text they have.
        fields << (f ? f->index() : -1);
    }
    model->setHorizontalHeaderLabels(titles);
    const int rows = std::min(model->rowCount(), list.isActive() ? list.rowCount() : 0);
    for (int r = 0; r < rows; ++r) {
        // Taken from column 0 before the loop below writes it to every cell of the row, so the key
        // can be read from whichever column is shown.
        const QVariant key = model->index(r, 0).data(Qt::UserRole);
        for (int c = 0; c < columns.size(); ++c) {
            QStandardItem* item = model->item(r, c);
            if (!item) {
                item = new QStandardItem;
                model->setItem(r, c, item);
            }
            if (fields[c] >= 0)
                item->setText(data::displayText(list.valueAt(r, fields[c])));
            item->setData(key, Qt::UserRole);
        }
    }
    // The shown column is also the one itemText() reads, so the typed search matches its text.
    combo->setModelColumn(shown);
    const QFontMetrics metrics(table->font());
    int width = table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
    for (int c = 0; c < columns.size(); ++c) {
        // With an average character of 7 pixels, a column of 10 characters is 7 * 10 + 12 = 82
        // pixels wide; without a count the contents decide.
        if (columns[c].chars > 0)
            table->setColumnWidth(c, metrics.averageCharWidth() * columns[c].chars + 12);
        else
            table->resizeColumnToContents(c);
        width += table->columnWidth(c);
    }
    table->setMinimumWidth(width);
}

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
    // Qt emits activated for the operator's choices, not for setCurrentIndex(), so showing a key
    // never comes back here as a choice.
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::userChose);
}

void DBLookupComboBox::setListSource(data::DataSet* list, const QString& keyField,
                                     const QString& listField) {
    if (listConnection_)
        disconnect(listConnection_);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list)
        listConnection_ = connect(list, &data::DataSet::dataChanged, this, [this](data::Field* f) {
            // A change of one field leaves the rows alone. Signals raised while choose() moves the
            // list are ignored too, or the box would be refilled in the middle of a choice.
            if (!f && !movingList_)
                reloadList();
        });
    reloadList();
}

QVariant DBLookupComboBox::keyValue() const {
    return isBound() ? link_.value() : ownKey_;
}

void DBLookupComboBox::setListText(std::function<QString(const data::RecordView&)> text) {
    listText_ = std::move(text);
    reloadList();
}

// The list shows every row of the list data set, without moving its cursor.
void DBLookupComboBox::setListColumns(const QList<LookupColumn>& columns, int shown) {
    listColumns_ = columns;
    shownColumn_ = shown;
    reloadList();
}

void DBLookupComboBox::reloadList() {
    // Clearing and refilling shift the current index (Qt selects the first item added to an empty
    // box); listeners see none of it, and showField() at the end finds the row again by key.
    const QSignalBlocker block(this);
    clear();
    keys_.clear();
    wholeKeys_.clear();
    allWhole_ = true;
    if (list_ && list_->isActive()) {
        const data::Field* key = list_->findField(keyField_);
        const data::Field* text = list_->findField(listField_);
        if (key && (text || listText_))
            for (int r = 0; r < list_->rowCount(); ++r) {
                keys_.append(list_->valueAt(r, key->index()));
                const QVariant& k = keys_.constLast();
                // Null keys do not spoil the quick lookup but are not entered in it. Of duplicate
                // keys the first row stays: keys 5, 7, 5 give 5 at row 0 and 7 at row 1, as
                // indexOfKey() would.
                if (!isWholeNumber(k) && !k.isNull())
                    allWhole_ = false;
                else if (!k.isNull() && !wholeKeys_.contains(k.toLongLong()))
                    wholeKeys_.insert(k.toLongLong(), r);
                if (!listText_) {
                    addItem(data::displayText(list_->valueAt(r, text->index())));
                    continue;
                }
                QVariantList values;
                for (int c = 0; c < list_->fieldCount(); ++c)
                    values.append(list_->valueAt(r, c));
                addItem(listText_(data::RecordView(*list_, values)));
            }
        // Runs after the rows are added, because the columns are filled into existing rows.
        if (listColumns_.size() > 1)
            setDropDownColumns(this, *list_, listColumns_, shownColumn_);
    }
    showField();
}

int DBLookupComboBox::rowOfKey(const QVariant& key) const {
    // A key of another type, such as text, takes the slower pass even when the list holds whole
    // numbers only.
    if (allWhole_ && isWholeNumber(key) && !key.isNull())
        return wholeKeys_.value(key.toLongLong(), -1);
    return indexOfKey(keys_, key);
}

void DBLookupComboBox::showField() {
    const int index = rowOfKey(keyValue());
    if (currentIndex() == index)
        return;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

// The index must be a valid row of keys_; callers check it first. The key is read again after the
// write, so a field that kept its old value counts as unchanged.
bool DBLookupComboBox::choose(int index) {
    const QVariant before = keyValue();
    if (isBound()) {
        link_.write(keys_[index]);
    } else {
        ownKey_ = keys_[index];
        if (list_ && list_->isActive()) {
            // The flag is restored even when the move throws.
            const QScopedValueRollback moving(movingList_, true);
            try {
                // Records count from 1 and combo rows from 0. If the move fails the error is shown
                // and the new key stays.
                list_->setRecNo(index + 1);
            } catch (const std::exception& error) {
                showControlError(error);
            }
        }
    }
    return before.isNull() || data::compareValues(before, keyValue()) != 0;
}

void DBLookupComboBox::userChose(int index) {
    if (index >= 0 && index < keys_.size() && choose(index))
        emit keyValueChanged();
}

void DBLookupComboBox::setKeyValue(const QVariant& key) {
    const int index = rowOfKey(key);
    if (index < 0) {
        // clearChoice() emits keyValueChanged itself; the blocker keeps the program's own choice
        // silent.
        const QSignalBlocker block(this);
        clearChoice();
        return;
    }
    choose(index);
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void DBLookupComboBox::showPopup() {
    // The drop-down (a list view with its scroll bars) is made on first use: made with the
    // control, every enabling change of the control would reach its widgets too.
    dropDownMade_ = true;
    // Installed at each opening, as setDropDownColumns() may have replaced the view; Qt keeps one
    // entry for a filter installed twice.
    view()->installEventFilter(this);
    QComboBox::showPopup();
}

bool DBLookupComboBox::droppedDown() const {
    // The flag is tested first because view() would itself create the drop-down.
    return dropDownMade_ && view()->isVisible();
}

void DBLookupComboBox::hidePopup() {
    // Read before the base class hides the view, so closedUp follows only a list that was open.
    const bool shown = droppedDown();
    QComboBox::hidePopup();
    if (shown)
        emit closedUp();
}

void DBLookupComboBox::clearChoice() {
    searchText_.clear();
    // Must be read before the key is emptied, as it decides whether there was a change to
    // announce.
    const bool hadKey = !keyValue().isNull();
    if (isBound())
        link_.write(QVariant());
    else
        ownKey_ = QVariant();
    {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
    }
    if (hadKey)
        emit keyValueChanged();
}

// Characters typed within the keyboard input interval extend the search. Over the rows Rio,
// Santos, Sao Paulo, "Sa" picks Santos and a following "o" picks Sao Paulo; an "x" instead changes
// nothing and leaves the search at "Sa". Backspace forgets the whole search but keeps the choice.
bool DBLookupComboBox::searchKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        searchText_.clear();
        return true;
    }
    const QString typed = event->text();
    // Arrows, Enter, Tab and shortcuts are not search text and go back to the caller.
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (!lastSearchKey_.isValid() ||
        base::msecsSince(lastSearchKey_) > QApplication::keyboardInputInterval())
        searchText_.clear();
    lastSearchKey_ = base::now();
    const QString wanted = searchText_ + typed;
    for (int i = 0; i < count(); ++i) {
        if (!itemText(i).startsWith(wanted, Qt::CaseSensitive))
            continue;
        searchText_ = wanted;
        if (currentIndex() != i) {
            const QSignalBlocker block(this);
            setCurrentIndex(i);
        }
        userChose(i);
        if (dropDownOnTyping_ && !droppedDown())
            showPopup();
        // The open list has its own current row, which must be moved to the hit as well.
        if (droppedDown())
            view()->setCurrentIndex(model()->index(i, modelColumn()));
        break;
    }
    return true;  // a text no row starts with is swallowed
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event) {
    // Tested before the search, so a printable clear key empties the control instead of being
    // searched for.
    if (clearKey_ != 0 && event->key() == clearKey_ && event->modifiers() == Qt::NoModifier) {
        clearChoice();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && droppedDown()) {
        hidePopup();  // the search already chose the row
        return;
    }
    if (searchKey(event))
        return;
    QComboBox::keyPressEvent(event);
}

// While the list is dropped down its view takes the keys: the search and the clear key go on.
bool DBLookupComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && dropDownMade_ && watched == view()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (clearKey_ != 0 && key->key() == clearKey_ && key->modifiers() == Qt::NoModifier) {
            // Closing first makes closedUp arrive before keyValueChanged.
            hidePopup();
            clearChoice();
            return true;
        }
        if (searchKey(key))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace kdv::controls
