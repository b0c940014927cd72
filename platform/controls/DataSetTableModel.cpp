#include "platform/controls/DataSetTableModel.h"

namespace kdv::controls {

DataSetTableModel::DataSetTableModel(data::DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
    if (dataSet)
        connect(dataSet, &data::DataSet::dataChanged, this, &DataSetTableModel::dataSetChanged);
    shownRows_ = rowCount();
    shownColumns_ = columnCount();
}

void DataSetTableModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
    shownRows_ = rowCount();
    shownColumns_ = columnCount();
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->isActive())
        return 0;
    return dataSet_->rowCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->isActive())
        return 0;
    return columns_.isEmpty() ? dataSet_->fieldCount() : int(columns_.size());
}

int DataSetTableModel::fieldIndex(int column) const {
    if (columns_.isEmpty())
        return column;
    const data::Field* f = dataSet_->findField(columns_.value(column).fieldName);
    return f ? f->index() : -1;
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataSet_)
        return {};
    const auto doRegistro = [&](const auto& funcao) -> QVariant {
        QVariantList values;
        values.reserve(dataSet_->fieldCount());
        for (int i = 0; i < dataSet_->fieldCount(); ++i)
            values.append(dataSet_->valueAt(index.row(), i));
        return funcao(data::RecordView(*dataSet_, values));
    };
    if (role == Qt::ForegroundRole) {
        if (columns_.isEmpty() || !columns_.value(index.column()).foreground)
            return {};
        const QVariant cor = doRegistro(columns_[index.column()].foreground);
        return cor.value<QColor>().isValid() ? cor : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    if (!columns_.isEmpty() && columns_.value(index.column()).calculated)
        return doRegistro(columns_[index.column()].calculated);
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    return data::displayText(dataSet_->valueAt(index.row(), field));
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!columns_.isEmpty()) {
        const GridColumn& c = columns_.value(section);
        return c.title.isEmpty() ? c.fieldName : c.title;
    }
    if (dataSet_ && section < dataSet_->fieldCount())
        return dataSet_->field(section)->fieldName();
    return {};
}

// A change of shape resets the model; otherwise the shown cells are repainted.
void DataSetTableModel::dataSetChanged(data::Field* field) {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows != shownRows_ || cols != shownColumns_) {
        beginResetModel();
        shownRows_ = rows;
        shownColumns_ = cols;
        endResetModel();
        return;
    }
    if (rows == 0 || cols == 0)
        return;
    if (field) {
        const int row = dataSet_->recNo() - 1;
        emit dataChanged(index(row, 0), index(row, cols - 1));
    } else {
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    }
}

}  // namespace kdv::controls
