#pragma once
// A combo box bound to a text field: the field takes the chosen or typed text.

#include <QComboBox>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    void setEditable(bool on);

private:
    void showField();
    void userChose(const QString& text);

    FieldDataLink link_;
};

}  // namespace kdv::controls
