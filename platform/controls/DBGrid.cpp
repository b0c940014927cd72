#include "platform/controls/DBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/controls/FieldDataLink.h"
#include "platform/data/Values.h"

namespace kdv::controls {

namespace {

// The drop-down of a lookup column: the list's texts, each with its key.
class LookupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (dateField(index)) {
            auto* picker = new QDateEdit(parent);
            picker->setCalendarPopup(true);
            picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            return picker;
        }
        const GridLookup* lookup = lookupOf(index);
        if (!lookup)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        const data::DataSet* list = lookup->list;
        const data::Field* k = list->findField(lookup->keyField);
        const data::Field* t = list->findField(lookup->listField);
        if (list->isActive() && k && t)
            for (int r = 0; r < list->rowCount(); ++r)
                combo->addItem(data::displayText(list->valueAt(r, t->index())),
                               list->valueAt(r, k->index()));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* picker = qobject_cast<QDateEdit*>(editor); picker && dateField(index)) {
            const data::Field* f = dateField(index);
            const QDateTime stored = f->dataSet().valueAt(index.row(), f->index()).toDateTime();
            picker->setDate(stored.isValid() ? stored.date() : QDate::currentDate());
            return;
        }
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo || !lookupOf(index))
            return QStyledItemDelegate::setEditorData(editor, index);
        const QVariant key = index.data(Qt::EditRole);
        int escolhido = -1;
        for (int i = 0; i < combo->count() && !key.isNull(); ++i)
            if (data::compareValues(combo->itemData(i), key) == 0)
                escolhido = i;
        combo->setCurrentIndex(escolhido);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* picker = qobject_cast<QDateEdit*>(editor); picker && dateField(index)) {
            model->setData(index, QDateTime(picker->date(), QTime(0, 0)));
            return;
        }
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo || !lookupOf(index))
            return QStyledItemDelegate::setModelData(editor, model, index);
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData());
    }

private:
    // The date field a plain column edits: it is picked from a calendar.
    static const data::Field* dateField(const QModelIndex& index) {
        const auto* model = qobject_cast<const DataSetTableModel*>(index.model());
        if (!model || !model->dataSet() || index.column() >= model->columns().size())
            return nullptr;
        const GridColumn& column = model->columns()[index.column()];
        if (column.lookup.list || column.checkBox || column.calculated)
            return nullptr;
        const data::Field* f = model->dataSet()->findField(column.fieldName);
        return f && f->dataType() == data::FieldType::DateTime ? f : nullptr;
    }
    static const GridLookup* lookupOf(const QModelIndex& index) {
        const auto* model = qobject_cast<const DataSetTableModel*>(index.model());
        if (!model || index.column() >= model->columns().size())
            return nullptr;
        const GridLookup& lookup = model->columns()[index.column()].lookup;
        return lookup.list ? &lookup : nullptr;
    }
};

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit recordDoubleClicked();
    });
}

void DBGrid::setEditable(bool on) {
    if (on) {
        setItemDelegate(new LookupDelegate(this));
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    } else {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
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
        // The column the operator is in stays current.
        selectionModel()->setCurrentIndex(
            model_->index(row, std::max(0, currentIndex().column())),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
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
