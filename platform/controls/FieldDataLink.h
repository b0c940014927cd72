#pragma once
// The tie between a data-aware control and one field of a data set: it refreshes the control
// when the record or the field changes, and writes the operator's input back, putting the data
// set into Edit first when it only browses.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/data/DataSet.h"

namespace kdv::controls {

class FieldDataLink : public QObject, private data::DataLink {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* control);
    ~FieldDataLink() override;

    void setDataSource(data::DataSet* dataSet, const QString& fieldName);
    data::DataSet* dataSet() const { return dataSet_; }
    const QString& fieldName() const { return fieldName_; }
    data::Field* field() const;  // nullptr while the data set is closed or lacks the field

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }

    QVariant value() const;  // null without a field
    // Writes the operator's value; a failure (a refused edit, a value the field does not take)
    // is shown as an error box, an Abort silently, and the control shows the field again.
    // While typing, a value the field does not take yet ("-", "1,") is only answered false.
    enum class Typing { Done, InProgress };
    bool write(const QVariant& value, Typing typing = Typing::Done);

    // Called to show the field's value again.
    std::function<void()> onRefresh;

    void refresh();

private:
    void dataSetChanged(data::Field* field) override;

    QPointer<data::DataSet> dataSet_;
    QString fieldName_;
    // The field as last found, while the data set's fields stay the same.
    mutable data::Field* field_ = nullptr;
    mutable quint64 fieldsVersion_ = 0;
    bool readOnly_ = false;
    bool writing_ = false;
};

// Shows an error that escaped a control's handler: Abort is silent, others go to an error box.
void showControlError(const std::exception& error);

}  // namespace kdv::controls
