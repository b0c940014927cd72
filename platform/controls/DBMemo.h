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

private:
    void showField();
    void textEdited();

    FieldDataLink link_;
    bool showing_ = false;
};

}  // namespace kdv::controls
