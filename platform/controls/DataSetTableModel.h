#pragma once
// A table model over a data set's shown rows, for the grids; it reads rows without moving the
// data set's cursor.

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>

#include "platform/data/DataSet.h"

namespace kdv::controls {

struct GridColumn {
    QString fieldName;
    QString title;  // the field name when empty
    // A calculated or lookup column (the classic calculated field): its text from the row.
    std::function<QString(const data::RecordView&)> calculated = {};
    // The text colour of a cell, from its row (an invalid colour: the grid's own).
    std::function<QColor(const data::RecordView&)> foreground = {};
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

private:
    int fieldIndex(int column) const;
    void dataSetChanged(data::Field* field);

    QPointer<data::DataSet> dataSet_;
    QList<GridColumn> columns_;
    int shownRows_ = 0;
    int shownColumns_ = 0;
};

}  // namespace kdv::controls
