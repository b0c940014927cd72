#pragma once
// A date picker bound to a date-time field; a null field shows an empty box.

#include <QDateEdit>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    bool isNull() const { return date() == minimumDate(); }
    void clearDate() { setDate(minimumDate()); }

private:
    void showField();
    void userChanged(const QDate& date);

    FieldDataLink link_;
    bool showing_ = false;
};

}  // namespace kdv::controls
