#include "platform/controls/DBLookupComboBox.h"

#include <QSignalBlocker>

#include "platform/data/Values.h"

namespace kdv::controls {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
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
            if (!f)
                reloadList();
        });
    reloadList();
}

// The list shows every row of the list data set, without moving its cursor.
void DBLookupComboBox::reloadList() {
    const QSignalBlocker block(this);
    clear();
    keys_.clear();
    if (list_ && list_->isActive()) {
        const data::Field* key = list_->findField(keyField_);
        const data::Field* text = list_->findField(listField_);
        if (key && text)
            for (int r = 0; r < list_->rowCount(); ++r) {
                keys_.append(list_->valueAt(r, key->index()));
                addItem(data::displayText(list_->valueAt(r, text->index())));
            }
    }
    showField();
}

void DBLookupComboBox::showField() {
    const QVariant key = link_.value();
    int index = -1;
    for (int i = 0; i < keys_.size() && !key.isNull(); ++i)
        if (data::compareValues(keys_[i], key) == 0) {
            index = i;
            break;
        }
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void DBLookupComboBox::userChose(int index) {
    if (index >= 0 && index < keys_.size())
        link_.write(keys_[index]);
}

}  // namespace kdv::controls
