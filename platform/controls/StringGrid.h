#pragma once
// A grid of texts in the classic string-grid manner: row 0 is the header, data rows start at 1,
// several rows may be selected, and a sort column orders the rows.

#include <QTableWidget>

namespace kdv::controls {

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    // A new grid has the header row and one blank data row.
    explicit StringGrid(int columns = 1, QWidget* parent = nullptr);

    int rows() const { return rowCount() + 1; }  // with the header row
    void setRows(int rows);                      // at least the header and one data row
    int cols() const { return columnCount(); }
    void setCols(int cols);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The cell of `from` moved here, as writing its text would leave it; `from` keeps an empty
    // cell. The caller blocks `from`'s model signals and repaints it.
    void takeCell(StringGrid& from, int col, int fromRow, int row);
    void addRow();            // a blank row at the end
    void deleteRow(int row);  // a data row; the only one is cleared instead
    void clearRow(int row);   // its cells become empty

    bool rowSelected(int row) const;
    void setRowSelected(int row, bool on);
    void selectAllRows();
    void unselectAllRows();
    QList<int> selectedRowNumbers() const;  // ascending
    // Deletes the data rows given in ascending order (nothing is left blank).
    void removeRows(const QList<int>& ascending);

    int sortColumn() const { return sortColumn_; }
    void setSortColumn(int column) { sortColumn_ = column; }
    // Orders the data rows by the sort column: numbers by value, other texts by their letters.
    void sortRows();

private:
    int sortColumn_ = 0;
};

}  // namespace kdv::controls
