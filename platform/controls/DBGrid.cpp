#include "platform/controls/DBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/Values.h"

namespace kdv::controls {

namespace {

// The drop-down of a lookup column: the list's texts, each with its key; a column with its own
// typing rules is typed into a masked edit.
class LookupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (const GridCellEdit* regra = cellEditOf(index)) {
            auto* edit = new DBMaskEdit(parent);
            edit->setFrame(false);
            if (!regra->mask.isEmpty())
                edit->setEditMask(regra->mask);
            if (regra->maxLength > 0)
                edit->setMaxLength(regra->maxLength);
            if (regra->upperCase)
                edit->setCharCase(CharCase::Upper);
            if (!regra->accepted.isEmpty())
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(regra->accepted), edit));
            if (regra->caretAtEnd) {
                // The view selects an editor's whole text as it opens it: undone once, so the
                // key that opened the cell is added after the text.
                auto primeira = std::make_shared<QMetaObject::Connection>();
                *primeira = connect(edit, &QLineEdit::selectionChanged, edit, [edit, primeira] {
                    QObject::disconnect(*primeira);
                    edit->deselect();
                    edit->end(false);
                });
            }
            return edit;
        }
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
        if (list->isActive() && k && t) {
            for (int r = 0; r < list->rowCount(); ++r)
                combo->addItem(data::displayText(list->valueAt(r, t->index())),
                               list->valueAt(r, k->index()));
            setDropDownColumns(combo, *list, lookup->columns, lookup->shown);
        }
        if (lookup->dropDownWidth > 0)
            combo->view()->setFixedWidth(lookup->dropDownWidth);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<DBMaskEdit*>(editor); edit && cellEditOf(index)) {
            edit->setText(index.data(Qt::EditRole).toString());
            return;
        }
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
        if (auto* edit = qobject_cast<DBMaskEdit*>(editor); edit && cellEditOf(index)) {
            // A masked cell hands its value as the mask keeps it, or the shown text when the
            // mask keeps its literals (blanks as the mask's blank); an untouched mask is empty.
            QString texto = edit->text();
            if (!edit->editMask().isEmpty()) {
                const EditMask mascara = translateEditMask(edit->editMask());
                texto = mascara.isBlank(edit->displayText())
                            ? QString()
                            : (mascara.saveLiterals ? edit->displayText() : edit->maskedValue());
            }
            model->setData(index, texto);
            return;
        }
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
    // The typing rules of a plain column (lookups, check boxes and calculated columns have none).
    static const GridCellEdit* cellEditOf(const QModelIndex& index) {
        const auto* model = qobject_cast<const DataSetTableModel*>(index.model());
        if (!model || index.column() >= model->columns().size())
            return nullptr;
        const GridColumn& column = model->columns()[index.column()];
        if (column.lookup.list || column.checkBox || !column.cellEdit.any())
            return nullptr;
        return &column.cellEdit;
    }
    static const GridLookup* lookupOf(const QModelIndex& index) {
        const auto* model = qobject_cast<const DataSetTableModel*>(index.model());
        if (!model || index.column() >= model->columns().size())
            return nullptr;
        const GridLookup& lookup = model->columns()[index.column()].lookup;
        return lookup.list ? &lookup : nullptr;
    }
};

// In a multi-select grid the cursor's row is drawn as the current one, marked or not.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(parent());
        if (view && view->currentIndex().row() == index.row())
            option->state |= QStyle::State_Selected;
    }
};

// The width a column's title needs in bold (the selected row's columns show theirs in bold).
int boldTitleWidth(const QHeaderView* header, int section, const QString& title) {
    QStyleOptionHeader option;
    option.initFrom(header);
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.section = section;
    option.text = title;
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
}

// A header that measures each title once: a grid read again shows the same row numbers and
// column titles, and measuring a title (laying its text out) costs more than the rest of the
// model's reset. The grid's model gives its headers a text and nothing else, so a title's size
// follows from its text and the header's font, style and settings alone.
class MeasuredHeader : public QHeaderView {
public:
    MeasuredHeader(Qt::Orientation orientation, QWidget* parent)
        : QHeaderView(orientation, parent) {
        // as the view's own headers
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    int keptBoldTitleWidth(int section, const QString& title) const {
        if (auto it = boldWidths_.constFind(title); it != boldWidths_.constEnd())
            return *it;
        const int width = boldTitleWidth(this, section, title);
        keep(boldWidths_, title, width);
        return width;
    }

    // Columns that share out the grid's width (set to stretch) are never made narrower than
    // their titles: the header takes them over and shares the width left by the other columns
    // evenly, a column whose title needs more keeping that much; a window too narrow for the
    // titles scrolls the grid sideways. Where every title fits, the share is the even one.
    void shareStretchedWidth() {
        if (orientation() != Qt::Horizontal || !model())
            return;
        for (int c = 0; c < count(); ++c)
            if (sectionResizeMode(c) == QHeaderView::Stretch) {
                if (!stretched_.contains(c))
                    stretched_.append(c);
                setSectionResizeMode(c, QHeaderView::Fixed);  // sized here, not by the operator
            }
        stretched_.removeIf(
            [this](int c) { return c >= count() || sectionResizeMode(c) != QHeaderView::Fixed; });
        QList<int> shared;
        QList<int> needs;
        int free = viewport()->width();
        for (int c = 0; c < count(); ++c) {
            if (isSectionHidden(c))
                continue;
            if (!stretched_.contains(c)) {
                free -= sectionSize(c);
                continue;
            }
            shared.append(c);
            needs.append(
                std::max(minimumSectionSize(),
                         keptBoldTitleWidth(c, model()->headerData(c, orientation()).toString())));
        }
        if (shared.isEmpty())
            return;
        // The even share of what the titles that need more than it leave over.
        QList<int> sorted = needs;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        int rest = free;
        qsizetype even = shared.size();
        for (int need : sorted) {
            if (need * even <= rest)
                break;
            rest -= need;
            --even;
        }
        const int share = even > 0 ? std::max(0, rest) / int(even) : 0;
        int extra = even > 0 ? std::max(0, rest) % int(even) : 0;
        for (qsizetype i = 0; i < shared.size(); ++i) {
            int width = needs[i];
            if (width <= share) {
                width = share;
                if (extra > 0) {
                    ++width;
                    --extra;
                }
            }
            if (sectionSize(shared[i]) != width)
                resizeSection(shared[i], width);
        }
    }

protected:
    // A title wider than its column shows its beginning, cut at its end, as the classic grid
    // showed it, never a middle part.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (orientation() != Qt::Horizontal ||
            sectionSize(logicalIndex) >= keptBoldTitleWidth(logicalIndex, option->text))
            return;
        option->textAlignment = (option->textAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        if (option->state & QStyle::State_On) {  // drawn in bold
            QFont bold = font();
            bold.setBold(true);
            option->fontMetrics = QFontMetrics(bold);
        }
        if (auto* v2 = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
            v2->textElideMode = Qt::ElideRight;
    }
    bool viewportEvent(QEvent* event) override {
        const bool done = QHeaderView::viewportEvent(event);
        if (event->type() == QEvent::Resize)
            shareStretchedWidth();
        return done;
    }
    // Modes set after the header was laid out take effect on a delayed timer.
    void timerEvent(QTimerEvent* event) override {
        QHeaderView::timerEvent(event);
        shareStretchedWidth();
    }
    QSize sectionSizeFromContents(int logicalIndex) const override {
        if (!qobject_cast<const DataSetTableModel*>(model()))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QString key = model()->headerData(logicalIndex, orientation()).toString() +
                            QChar(u'\x1f') + QString::number(int(defaultAlignment())) +
                            QChar(u'\x1f') + QString::number(int(textElideMode())) +
                            (isSortIndicatorShown() ? u'S' : u'-');
        if (auto it = sizes_.constFind(key); it != sizes_.constEnd())
            return *it;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        keep(sizes_, key, size);
        return size;
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ScreenChangeInternal) {
            sizes_.clear();
            boldWidths_.clear();
        }
        QHeaderView::changeEvent(event);
    }

private:
    // A grid fitted row by row to its contents measures every row: the kept ones stay few.
    template <class T>
    static void keep(QHash<QString, T>& kept, const QString& key, const T& value) {
        if (kept.size() >= 2048)
            kept.clear();
        kept.insert(key, value);
    }

    mutable QHash<QString, QSize> sizes_;
    mutable QHash<QString, int> boldWidths_;
    QList<int> stretched_;
};

}  // namespace

// Holds a move of the cursor (and the selection that comes with it) that the grid's veto
// refuses.
class VetoSelectionModel : public QItemSelectionModel {
public:
    VetoSelectionModel(QAbstractItemModel* model, DBGrid* grid)
        : QItemSelectionModel(model, grid), grid_(grid) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        refused_ = false;
        if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row() &&
            !grid_->allowRowChange(index.row())) {
            refused_ = true;
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }
    void select(const QItemSelection& selection, SelectionFlags command) override {
        if (refused_)
            return;  // the rest of a refused move
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    DBGrid* grid_;
    bool refused_ = false;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new MeasuredHeader(Qt::Horizontal, this));
    setVerticalHeader(new MeasuredHeader(Qt::Vertical, this));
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

void DBGrid::setMultiSelect(bool on) {
    multiSelect_ = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
    if (on)
        setItemDelegate(new CurrentRowDelegate(this));
    clearRowSelection();
}

QList<int> DBGrid::selectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DBGrid::selectRows(const QList<int>& rows) {
    markRows(rows, QItemSelectionModel::Select);
}

void DBGrid::deselectRows(const QList<int>& rows) {
    markRows(rows, QItemSelectionModel::Deselect);
}

void DBGrid::markRows(const QList<int>& rows, QItemSelectionModel::SelectionFlag how) {
    if (!model_)
        return;
    QItemSelection selection;
    for (int r : rows)
        if (r >= 0 && r < model_->rowCount())
            selection.select(model_->index(r, 0), model_->index(r, model_->columnCount() - 1));
    following_ = true;
    selectionModel()->select(selection, how | QItemSelectionModel::Rows);
    following_ = false;
    viewport()->update();
}

void DBGrid::clearRowSelection() {
    if (selectionModel())
        selectionModel()->clearSelection();
    viewport()->update();
}

bool DBGrid::allowRowChange(int row) {
    if (following_ || !veto_)
        return true;
    const data::DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || ds->recNo() - 1 == row)
        return true;
    return veto_();
}

QItemSelectionModel::SelectionFlags DBGrid::selectionCommand(const QModelIndex& index,
                                                             const QEvent* event) const {
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (!multiSelect_ || !event)
        return flags;
    // a plain click or key moves the cursor only; the marks go
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseMove)
        modifiers = static_cast<const QMouseEvent*>(event)->modifiers();
    else if (event->type() == QEvent::KeyPress)
        modifiers = static_cast<const QKeyEvent*>(event)->modifiers();
    else
        return flags;
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) &&
        (flags & QItemSelectionModel::Clear))
        return QItemSelectionModel::Clear;
    return flags;
}

void DBGrid::setDataSet(data::DataSet* dataSet) {
    if (model_ && model_->dataSet())
        disconnect(model_->dataSet(), nullptr, this, nullptr);
    delete model_;
    model_ = new DataSetTableModel(dataSet, this);
    setModel(model_);
    QItemSelectionModel* oldSelection = selectionModel();
    setSelectionModel(new VetoSelectionModel(model_, this));
    delete oldSelection;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::rowChosen);
    if (dataSet)
        connect(dataSet, &data::DataSet::dataChanged, this, [this] { followCursor(); });
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::followCursor);
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::fitHeaders);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &DBGrid::fitHeaders);
    followCursor();
    fitHeaders();
}

void DBGrid::fitHeaders() {
    QStringList titles;
    for (int c = 0; c < model_->columnCount(); ++c)
        titles.append(model_->headerData(c, Qt::Horizontal).toString());
    if (titles == fittedTitles_)
        return;
    fittedTitles_ = titles;
    QHeaderView* header = horizontalHeader();
    auto* measured = dynamic_cast<MeasuredHeader*>(header);
    for (int c = 0; c < titles.size(); ++c) {
        const int needed = measured ? measured->keptBoldTitleWidth(c, titles[c])
                                    : boldTitleWidth(header, c, titles[c]);
        if (header->sectionSize(c) < needed)
            header->resizeSection(c, needed);
    }
    if (measured)
        measured->shareStretchedWidth();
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
        // The column the operator is in stays current; a multi-select grid keeps its marks.
        selectionModel()->setCurrentIndex(
            model_->index(row, std::max(0, currentIndex().column())),
            multiSelect_ ? QItemSelectionModel::NoUpdate
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    following_ = false;
    if (multiSelect_)
        viewport()->update();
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
    if (multiSelect_)
        viewport()->update();
}

}  // namespace kdv::controls
