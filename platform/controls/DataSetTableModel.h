#pragma once
// A table model over a data set's shown rows, for the grids; it reads rows without moving the
// data set's cursor.

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>

#include "platform/controls/LookupColumn.h"
#include "platform/data/DataSet.h"

namespace kdv::controls {

// A column whose field holds a key of a list data set: the cell shows and picks the list's text,
// from a drop-down of several columns when they are given (the list field among them, `shown`).
struct GridLookup {
    QPointer<data::DataSet> list;
    QString keyField;
    QString listField;
    QList<LookupColumn> columns = {};
    int shown = 0;
    int dropDownWidth = 0;  // pixels of the open drop-down; 0: as wide as its columns and cell
};

// How the operator types into a column's cells: through a classic edit mask ("999.999.999-99;0; "),
// at most so many characters, in capitals, and only a text the expression accepts whole ("\\d{0,2}"
// for a two-digit area code). A text the mask, the limit or the expression does not allow cannot be
// typed; one handed to the model otherwise is refused.
struct GridCellEdit {
    QString mask{};
    int maxLength = 0;  // 0: no limit
    bool upperCase = false;
    QString accepted{};       // a regular expression; empty: any text
    bool caretAtEnd = false;  // entering the cell puts the caret after its text, nothing selected
    bool any() const {
        return !mask.isEmpty() || maxLength > 0 || upperCase || !accepted.isEmpty() || caretAtEnd;
    }
};

struct GridColumn {
    QString fieldName;
    QString title;  // the field name when empty
    // A calculated or lookup column (the classic calculated field): its text from the row.
    std::function<QString(const data::RecordView&)> calculated = {};
    // The text colour of a cell, from its row (an invalid colour: the grid's own).
    std::function<QColor(const data::RecordView&)> foreground = {};
    // In an editable grid, whether the operator may edit the column in that row (none: never).
    std::function<bool(const data::RecordView&)> editable = {};
    GridLookup lookup = {};
    // A check box standing for 1 (checked) and 0 (unchecked or null).
    bool checkBox = false;
    // Stores the typed text in the field (a column whose cell shows a text made from the row),
    // or a lookup column's chosen key as text; false refuses it and the field keeps its value.
    // Without one the value goes to the field.
    std::function<bool(data::Field&, const QString&)> assign = {};
    // The background of a cell and whether its text is bold, from its row.
    std::function<QColor(const data::RecordView&)> background = {};
    std::function<bool(const data::RecordView&)> bold = {};
    // A read-only check mark in the cell, from its row.
    std::function<bool(const data::RecordView&)> checked = {};
    GridCellEdit cellEdit = {};
};

class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(data::DataSet* dataSet, QObject* parent = nullptr);

    data::DataSet* dataSet() const { return dataSet_; }
    // The columns shown; without any, every field of the data set.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit writes the field of that row: the cursor moves there and the data set enters Edit
    // when it only browses. A value the field refuses is shown as an error; false then.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The list text of a lookup column's key (empty when the list does not hold it).
    static QString lookupText(const GridLookup& lookup, const QVariant& key);

private:
    int fieldIndex(int column) const;
    template <class F>
    auto withRow(int row, const F& f) const;
    void dataSetChanged(data::Field* field);

    QPointer<data::DataSet> dataSet_;
    QList<GridColumn> columns_;
    int shownRows_ = 0;
    int shownColumns_ = 0;
};

}  // namespace kdv::controls
