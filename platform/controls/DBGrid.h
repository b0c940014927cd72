#pragma once
// A grid over a data set: whole rows are selected, the selected row follows the cursor and a
// click moves the cursor; a double click announces the record.

#include <QTableView>

#include "platform/controls/DataSetTableModel.h"

namespace kdv::controls {

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSet(data::DataSet* dataSet);
    data::DataSet* dataSet() const { return model_ ? model_->dataSet() : nullptr; }
    DataSetTableModel* dataModel() const { return model_; }
    // The columns' own rules say which cells the operator may edit; a lookup column edits
    // through a drop-down of its list, a check-box column by a click, a date column through a
    // calendar.
    void setEditable(bool on);

signals:
    void recordDoubleClicked();

private:
    void followCursor();
    void rowChosen(const QModelIndex& current);

    DataSetTableModel* model_ = nullptr;
    bool following_ = false;
};

}  // namespace kdv::controls
