#pragma once
// A multi-line text bound to a memo or text field.

#include <QPlainTextEdit>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }

    // The most characters the operator may type or paste; 0 for no limit. A longer text read
    // from the field is shown whole.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

private:
    void showField();
    void textEdited();
    void dropExcess();

    FieldDataLink link_;
    bool showing_ = false;
    int maxLength_ = 0;
    int previousLength_ = 0;
};

}  // namespace kdv::controls
