#pragma once
// A combo box bound to a key field that shows the matching text of another data set (the list
// data set, its key field and its list field).

#include <QComboBox>
#include <QPointer>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    void setListSource(data::DataSet* list, const QString& keyField, const QString& listField);

    QVariant keyValue() const { return link_.value(); }
    QString displayText() const { return currentText(); }

private:
    void reloadList();
    void showField();
    void userChose(int index);

    FieldDataLink link_;
    QPointer<data::DataSet> list_;
    QString keyField_;
    QString listField_;
    QVariantList keys_;
    QMetaObject::Connection listConnection_;
};

}  // namespace kdv::controls
