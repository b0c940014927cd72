#pragma once
// A check box bound to a field, with the values that mean checked and unchecked ("S"/"N", 1/0,
// or the Boolean's own). A null value shows greyed (Qt::PartiallyChecked), as the classic
// control does, and counts as not checked (isChecked() is false); a click on it checks it.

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
    // operator's own changes come through clicked(). A null value is shown as not checked.
    void fieldShown(bool checked);

protected:
    void nextCheckState() override;

private:
    void showField();
    void showState(Qt::CheckState state);
    void userClicked(bool checked);

    FieldDataLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
    QButtonGroup* alone_ = nullptr;
};

}  // namespace kdv::controls
