#pragma once
// A group of radio buttons bound to a field: each button stands for one value (its caption
// when no values are given).

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    void setItems(const QStringList& captions, const QStringList& values = {});
    int itemIndex() const { return buttons_.checkedId(); }  // -1 when none is checked

private:
    QString valueOf(int index) const;
    void showField();
    void userClicked(int index);

    FieldDataLink link_;
    QButtonGroup buttons_;
    QStringList captions_;
    QStringList values_;
};

}  // namespace kdv::controls
