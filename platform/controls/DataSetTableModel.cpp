/*
 * Presents a data set to Qt views as a flat table, either with configured columns or with one
 * column per field. Reads take values by row number and build a temporary record for the column
 * callbacks, so painting leaves the cursor alone. Edits do the opposite: setData moves the cursor
 * to the row, puts the data set in Edit if needed and writes the field. Changes come back through
 * dataSetChanged, which compares the current shape with shownRows_ and shownColumns_ to choose
 * between a reset and a repaint.
 */
#include "platform/controls/DataSetTableModel.h"

#include <QRegularExpression>

#include <QFont>
#include "platform/controls/FieldDataLink.h"
#include "platform/data/Values.h"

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
    // Records the new shape, so the next dataSetChanged does not take the new columns for another
    // change and reset again.
    shownRows_ = rowCount();
    shownColumns_ = columnCount();
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children.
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
    // Gives -1 when no field has the column's name, as a purely calculated column may; callers
    // must test for it before reading a value.
    const data::Field* f = dataSet_->findField(columns_.value(column).fieldName);
    return f ? f->index() : -1;
}

// Runs f on a view of the shown row, without moving the cursor.
template <class F>
auto DataSetTableModel::withRow(int row, const F& f) const {
    // Copies every field of the row on each call, and data may call this for several roles of one
    // cell, so column callbacks should stay cheap.
    QVariantList values;
    values.reserve(dataSet_->fieldCount());
    for (int i = 0; i < dataSet_->fieldCount(); ++i)
        values.append(dataSet_->valueAt(row, i));
    return f(data::RecordView(*dataSet_, values));
}

QString DataSetTableModel::lookupText(const GridLookup& lookup, const QVariant& key) {
    const data::DataSet* list = lookup.list;
    if (key.isNull() || !list || !list->isActive())
        return {};
    const data::Field* k = list->findField(lookup.keyField);
    const data::Field* t = list->findField(lookup.listField);
    if (!k || !t)
        return {};
    // Scans the list from the top for each cell painted, and the first row with an equal key wins;
    // long lists make painting slower.
    for (int r = 0; r < list->rowCount(); ++r)
        if (data::compareValues(list->valueAt(r, k->index()), key) == 0)
            return data::displayText(list->valueAt(r, t->index()));
    return {};
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataSet_)
        return {};
    const auto doRegistro = [&](const auto& funcao) -> QVariant {
        return withRow(index.row(), funcao);
    };
    const GridColumn* coluna = columns_.isEmpty() ? nullptr : &columns_[index.column()];
    if (coluna && coluna->checkBox) {
        const int field = fieldIndex(index.column());
        // Only 1 is checked: null converts to 0 and shows unchecked, as does 2. Every other role
        // returns nothing, so such a column shows no text and its colour callbacks are not asked.
        if (role == Qt::CheckStateRole && field >= 0)
            return dataSet_->valueAt(index.row(), field).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // A cell whose text is made from the row is edited from the text it shows; a lookup cell
    // from its key.
    if (role == Qt::EditRole && coluna && coluna->assign && !coluna->lookup.list)
        role = Qt::DisplayRole;
    if (role == Qt::EditRole && coluna) {
        const int field = fieldIndex(index.column());
        if (field < 0)
            return {};
        const QVariant v = dataSet_->valueAt(index.row(), field);
        // A lookup cell hands its editor the raw key, other cells the text as displayed.
        return coluna->lookup.list ? v : QVariant(data::displayText(v));
    }
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
        if (!coluna)
            return {};
        const auto& funcao = role == Qt::ForegroundRole ? coluna->foreground : coluna->background;
        if (!funcao)
            return {};
        const QVariant cor = doRegistro(funcao);
        // An invalid colour becomes an empty variant, which leaves the view its own colour.
        return cor.value<QColor>().isValid() ? cor : QVariant();
    }
    if (role == Qt::FontRole) {
        if (!coluna || !coluna->bold || !doRegistro(coluna->bold).toBool())
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::CheckStateRole) {
        if (!coluna || !coluna->checked)
            return {};
        return doRegistro(coluna->checked).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole)
        return {};
    // Comes before the field is looked up, because a calculated column needs no field; it also
    // takes precedence over a lookup.
    if (coluna && coluna->calculated)
        return doRegistro(coluna->calculated);
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    if (coluna && coluna->lookup.list)
        return lookupText(coluna->lookup, dataSet_->valueAt(index.row(), field));
    return data::displayText(dataSet_->valueAt(index.row(), field));
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || columns_.isEmpty() || !dataSet_)
        return f;
    const GridColumn& coluna = columns_[index.column()];
    // Editing needs all three: an editable callback, an existing field and the callback's consent
    // for this row. A column with only a checked callback never becomes user-checkable.
    if (!coluna.editable || fieldIndex(index.column()) < 0 ||
        !withRow(index.row(), coluna.editable))
        return f;
    return f | (coluna.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Asks flags again, so a write made from code obeys the same per-row rule as the operator.
    if (!index.isValid() || !dataSet_ || columns_.isEmpty() ||
        !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn& coluna = columns_[index.column()];
    // A check box column accepts only CheckStateRole, any other column only EditRole.
    if (coluna.checkBox != (role == Qt::CheckStateRole) ||
        (!coluna.checkBox && role != Qt::EditRole))
        return false;
    try {
        // Rows count from 0 and records from 1, so row 4 is record 5. The move must precede
        // edit(), which acts on the current record.
        if (dataSet_->recNo() != index.row() + 1)
            dataSet_->setRecNo(index.row() + 1);
        if (dataSet_->state() == data::DataSetState::Browse)
            dataSet_->edit();
        data::Field* field = dataSet_->field(fieldIndex(index.column()));
        QVariant valor = value;
        // A lookup's value is a key, not typed text, so these rules do not apply to it.
        if (!coluna.checkBox && coluna.cellEdit.any() && !coluna.lookup.list) {
            const GridCellEdit& regra = coluna.cellEdit;
            QString texto = value.toString();
            if (regra.upperCase)
                texto = texto.toUpper();
            // Checked after the capitals are applied, so the expression sees the final text. It
            // must match whole: \d{0,2} accepts 11 and refuses 011.
            if ((regra.maxLength > 0 && texto.size() > regra.maxLength) ||
                (!regra.accepted.isEmpty() &&
                 !QRegularExpression(QRegularExpression::anchoredPattern(regra.accepted))
                      .match(texto)
                      .hasMatch()))
                return false;
            valor = texto;
        }
        // The box stores 1 or 0, never null; an assign callback decides the result itself;
        // otherwise an empty text is stored as null.
        if (coluna.checkBox)
            field->setValue(valor.toInt() == Qt::Checked ? 1 : 0);
        else if (coluna.assign)
            return coluna.assign(*field, valor.toString());
        else
            field->setValue(valor.typeId() == QMetaType::QString && valor.toString().isEmpty()
                                ? QVariant()
                                : valor);
        // No dataChanged is emitted here: the repaint relies on the data set's own signal reaching
        // dataSetChanged.
        return true;
    } catch (const std::exception& error) {
        showControlError(error);
        return false;
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!columns_.isEmpty()) {
        // A section beyond the columns yields a default column, hence an empty header.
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
        // Updated inside the reset, so a change arriving afterwards is compared with the shape the
        // views have just read.
        shownRows_ = rows;
        shownColumns_ = cols;
        endResetModel();
        return;
    }
    if (rows == 0 || cols == 0)
        return;
    // Repaints the whole current row, not one cell, since calculated texts and colours may depend
    // on any field. Without a field, every cell is repainted.
    if (field) {
        const int row = dataSet_->recNo() - 1;
        emit dataChanged(index(row, 0), index(row, cols - 1));
    } else {
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    }
}

}  // namespace kdv::controls
