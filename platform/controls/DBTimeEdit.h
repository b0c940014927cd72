#pragma once
// A time picker bound to a date-time field that holds a time of day: the field takes the time
// on the classic zero date (30/12/1899); a null field shows 00:00:00.

#include <QTimeEdit>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBTimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit DBTimeEdit(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    // Shows 00:00:00 and, while the record is being edited, empties the field.
    void clearTime();

    // The date a time of day is stored on.
    static QDate zeroDate() { return QDate(1899, 12, 30); }

private:
    void showField();
    void userChanged(const QTime& time);

    FieldDataLink link_;
    bool showing_ = false;
};

}  // namespace kdv::controls
