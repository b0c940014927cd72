#include "platform/controls/DBGrid.h"

#include <QHeaderView>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit recordDoubleClicked();
    });
}

void DBGrid::setDataSet(data::DataSet* dataSet) {
    if (model_ && model_->dataSet())
        disconnect(model_->dataSet(), nullptr, this, nullptr);
    delete model_;
    model_ = new DataSetTableModel(dataSet, this);
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::rowChosen);
    if (dataSet)
        connect(dataSet, &data::DataSet::dataChanged, this, [this] { followCursor(); });
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::followCursor);
    followCursor();
}

void DBGrid::followCursor() {
    const data::DataSet* ds = dataSet();
    if (!ds || following_)
        return;
    const int row = ds->isActive() ? ds->recNo() - 1 : -1;
    if (row == currentIndex().row())
        return;
    following_ = true;
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    following_ = false;
}

void DBGrid::rowChosen(const QModelIndex& current) {
    data::DataSet* ds = dataSet();
    if (following_ || !ds || !current.isValid() || !ds->isActive())
        return;
    following_ = true;
    try {
        ds->setRecNo(current.row() + 1);
    } catch (const std::exception& error) {
        showControlError(error);
    }
    following_ = false;
    followCursor();
}

}  // namespace kdv::controls
