#include "platform/controls/StringGrid.h"

#include <QHeaderView>
#include <algorithm>

namespace kdv::controls {

StringGrid::StringGrid(int columns, QWidget* parent) : QTableWidget(1, columns, parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void StringGrid::setRows(int rows) {
    setRowCount(std::max(rows, 2) - 1);
}

void StringGrid::setCols(int cols) {
    setColumnCount(cols);
}

QString StringGrid::cell(int col, int row) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (row == 0) {
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (row > rowCount())
        setRowCount(row);
    if (QTableWidgetItem* it = item(row - 1, col))
        it->setText(text);
    else
        setItem(row - 1, col, new QTableWidgetItem(text));
}

void StringGrid::addRow() {
    insertRow(rowCount());
}

void StringGrid::deleteRow(int row) {
    if (row < 1 || row > rowCount())
        return;
    if (rowCount() == 1)
        clearRow(row);
    else
        removeRow(row - 1);
}

void StringGrid::clearRow(int row) {
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* it = item(row - 1, c))
            it->setText(QString());
}

bool StringGrid::rowSelected(int row) const {
    return row >= 1 && selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void StringGrid::setRowSelected(int row, bool on) {
    if (row < 1 || row > rowCount())
        return;
    const QModelIndex index = model()->index(row - 1, 0);
    selectionModel()->select(index,
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void StringGrid::selectAllRows() {
    for (int r = 1; r < rows(); ++r)
        setRowSelected(r, true);
}

void StringGrid::unselectAllRows() {
    selectionModel()->clearSelection();
}

QList<int> StringGrid::selectedRowNumbers() const {
    QList<int> out;
    for (int r = 1; r < rows(); ++r)
        if (rowSelected(r))
            out.append(r);
    return out;
}

void StringGrid::sortRows() {
    struct Line {
        QStringList cells;
        bool selected;
    };
    QList<Line> lines;
    for (int r = 1; r < rows(); ++r) {
        Line line{{}, rowSelected(r)};
        for (int c = 0; c < cols(); ++c)
            line.cells.append(cell(c, r));
        lines.append(line);
    }
    const int key = sortColumn_;
    std::stable_sort(lines.begin(), lines.end(), [key](const Line& a, const Line& b) {
        bool numA = false;
        bool numB = false;
        const double x = a.cells.value(key).toDouble(&numA);
        const double y = b.cells.value(key).toDouble(&numB);
        if (numA && numB)
            return x < y;
        return a.cells.value(key) < b.cells.value(key);
    });
    unselectAllRows();
    for (int r = 0; r < lines.size(); ++r) {
        for (int c = 0; c < cols(); ++c)
            setCell(c, r + 1, lines[r].cells[c]);
        setRowSelected(r + 1, lines[r].selected);
    }
}

}  // namespace kdv::controls
