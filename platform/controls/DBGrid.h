#pragma once
// A grid over a data set: whole rows are selected, the selected row follows the cursor and a
// click moves the cursor; a double click announces the record. A multi-select grid keeps the
// rows the operator marks (Ctrl and Shift clicks) apart from the cursor, as the classic grid's
// bookmark list; a plain click or key moves the cursor and empties the marks.

#include <QTableView>
#include <functional>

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

    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    // The marked rows of a multi-select grid (shown rows, 0-based, ascending).
    QList<int> selectedRows() const;
    void selectRows(const QList<int>& rows);  // adds to the marks
    void deselectRows(const QList<int>& rows);
    void clearRowSelection();

    // Asked before the operator moves the cursor to another row (click, key); false keeps the
    // row and the marks as they were. Moves made by the program are not asked.
    void setRowChangeVeto(std::function<bool()> veto) { veto_ = std::move(veto); }

signals:
    void recordDoubleClicked();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QStringList fittedTitles_;
    friend class VetoSelectionModel;
    void followCursor();
    // Widens every column narrower than its title once per set of titles, so no header is cut.
    void fitHeaders();
    void markRows(const QList<int>& rows, QItemSelectionModel::SelectionFlag how);
    void rowChosen(const QModelIndex& current);
    bool allowRowChange(int row);

    DataSetTableModel* model_ = nullptr;
    bool following_ = false;
    bool multiSelect_ = false;
    std::function<bool()> veto_;
};

}  // namespace kdv::controls
