#pragma once
// A label that shows a field's value.

#include <QLabel>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBLabel : public QLabel {
    Q_OBJECT
public:
    explicit DBLabel(QWidget* parent = nullptr) : QLabel(parent), link_(this) {
        setTextFormat(Qt::PlainText);  // a stored value is never markup
        link_.onRefresh = [this] {
            const data::Field* f = link_.field();
            setText(f ? f->asString() : QString());
        };
    }
    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }

private:
    FieldDataLink link_;
};

}  // namespace kdv::controls
