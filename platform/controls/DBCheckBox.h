#pragma once
// A check box bound to a field, with the values that mean checked and unchecked ("S"/"N", 1/0,
// or the Boolean's own).

#include <QCheckBox>

#include "platform/controls/FieldDataLink.h"

class QButtonGroup;

namespace kdv::controls {

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    // Several values may mean checked or unchecked, separated by ";"; the first is written.
    void setValueChecked(const QString& values);
    void setValueUnchecked(const QString& values);

signals:
    // The box changed to show its field's value (another record, a value set by code); the
    // operator's own changes come through clicked().
    void fieldShown(bool checked);

private:
    void showField();
    void showChecked(bool on);
    void userClicked(bool checked);

    FieldDataLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
    QButtonGroup* alone_ = nullptr;
};

}  // namespace kdv::controls
