/*
 * Lays out a source grid and one or more target grids side by side, with buttons between them that
 * move rows in and out. Buttons, double clicks and Enter all end in move(), which asks the
 * descriptor's callbacks for permission, hands the rows to its mover and refreshes the counters.
 * The event filter on each grid handles Enter, type-ahead and focus reports. Column 0 is what
 * tells a filled row from the blank one a grid keeps, so it must hold text in real rows.
 */
#include "platform/controls/TwoListPicker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/controls/StringGrid.h"

namespace kdv::controls {

namespace {

// The longest pause between two keys, in milliseconds, that still extends the typed text.
constexpr int kTypeAheadMs = 1000;

}  // namespace

TwoListPicker::TwoListPicker(PickerDescriptor descriptor, QWidget* parent, StringGrid* firstTarget)
    : QWidget(parent), d_(std::move(descriptor)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A list's column: its grid and, below, its counter.
    const auto coluna = [&](StringGrid* grid, const PickerList& list) {
        auto* box = new QVBoxLayout;
        box->addWidget(grid, 1);
        QLabel* label = nullptr;
        if (!list.counterPrefix.isEmpty()) {
            label = new QLabel(this);
            label->setObjectName(QStringLiteral("lbl") + list.name);
            box->addWidget(label);
        }
        // Added even when null, so that index 0 stays the source's counter and index t + 1 that of
        // target t.
        counters_.append(label);
        layout->addLayout(box, 1);
    };
    source_ = prepare(new StringGrid(1, this), d_.source);
    coluna(source_, d_.source);
    for (int t = 0; t < d_.targets.size(); ++t) {
        const PickerTarget& target = d_.targets[t];
        auto* botoes = new QVBoxLayout;
        botoes->addStretch();
        QList<QPushButton*> feitos;
        // The order is the one button() computes its index from: one in, all in, one out, all out.
        // A button without a name is not made but keeps its place as null.
        const std::pair<const PickerButton*, PickerMove> tabela[] = {
            {&target.oneIn, {t, true, false}},
            {&target.allIn, {t, true, true}},
            {&target.oneOut, {t, false, false}},
            {&target.allOut, {t, false, true}},
        };
        const char* textos[] = {">", ">>", "<", "<<"};
        for (int b = 0; b < 4; ++b) {
            const auto& [botao, movimento] = tabela[b];
            QPushButton* p = nullptr;
            if (!botao->name.isEmpty()) {
                p = new QPushButton(QLatin1String(textos[b]), this);
                p->setObjectName(botao->name);
                p->setToolTip(botao->hint);
                p->setFixedWidth(40);
                botoes->addWidget(p);
                connect(p, &QPushButton::clicked, this, [this, m = movimento] { move(m); });
            }
            feitos.append(p);
        }
        botoes->addStretch();
        buttons_.append(feitos);
        layout->addLayout(botoes);
        StringGrid* grid = t == 0 && firstTarget ? firstTarget : new StringGrid(1, this);
        if (grid->parentWidget() != this)
            grid->setParent(this);
        targets_.append(prepare(grid, target.list));
        coluna(grid, target.list);
    }
    updateCounters();
}

StringGrid* TwoListPicker::prepare(StringGrid* grid, const PickerList& list) {
    grid->setObjectName(list.name);
    // Column 0 carries the list's own header and the shared headers follow from column 1, so two
    // headers make three columns. Widths and hidden columns count from 0 and thus include that
    // first one.
    grid->setCols(1 + int(d_.headers.size()));
    grid->setCell(0, 0, list.header);
    for (int c = 0; c < d_.headers.size(); ++c)
        grid->setCell(c + 1, 0, d_.headers[c]);
    for (int c = 0; c < d_.widths.size(); ++c)
        grid->setColumnWidth(c, d_.widths[c]);
    for (int c : d_.hidden)
        grid->setColumnHidden(c, true);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setToolTip(list.hint);
    grid->installEventFilter(this);
    // The signal counts data rows from 0, StringGrid from 1.
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, grid](int row) { doubleClicked(grid, row + 1); });
    return grid;
}

QPushButton* TwoListPicker::button(int target, bool inward, bool all) const {
    if (target < 0 || target >= buttons_.size())
        return nullptr;
    // All outward, for example, is 2 + 1 = 3, the last of the four.
    return buttons_[target][(inward ? 0 : 2) + (all ? 1 : 0)];
}

QLabel* TwoListPicker::counter(int list) const {
    // -1 is the source and 0 the first target; an index out of range gives null, as does a list
    // without a counter.
    return counters_.value(list + 1);
}

// A refusal by allowed or before ends the move with nothing handed to the mover and after not
// called. The mover itself is called without a check, so the descriptor must supply one.
bool TwoListPicker::move(const PickerMove& m) {
    if (m.target < 0 || m.target >= targets_.size())
        return false;
    if (d_.allowed && !d_.allowed(m))
        return false;
    if (d_.before && !d_.before(m))
        return false;
    const PickerTarget& t = d_.targets[m.target];
    StringGrid& alvo = *targets_[m.target];
    QList<int> colunas;
    for (int c = 0; c < source_->cols(); ++c)
        colunas.append(c);
    if (m.inward) {
        d_.mover(*source_, alvo, colunas, t.keyIn, m.all, !d_.sourceKeepsRows);
    } else {
        // keyAllOut counts only when everything moves out and it is not negative: with keyOut 1
        // and keyAllOut -1, both ways out use 1.
        const int chave = m.all && t.keyAllOut >= 0 ? t.keyAllOut : t.keyOut;
        d_.mover(alvo, *source_, colunas, chave, m.all, true);
    }
    if (d_.after)
        d_.after(m);
    // Counted after the callback, so rows it changes are included.
    updateCounters();
    return true;
}

void TwoListPicker::updateCounters() {
    for (int i = 0; i < counters_.size(); ++i) {
        QLabel* label = counters_[i];
        if (!label)
            continue;
        const PickerList& list = i == 0 ? d_.source : d_.targets[i - 1].list;
        const StringGrid& grid = i == 0 ? *source_ : *targets_[i - 1];
        label->setText(list.counterPrefix + QString::number(dataRows(grid)));
    }
}

int TwoListPicker::dataRows(const StringGrid& grid) {
    // An empty list still shows one blank data row, which must count as 0. With rows() at 4 and
    // text in the first cell the answer is 3.
    return grid.cell(0, 1).isEmpty() ? 0 : grid.rows() - 1;
}

void TwoListPicker::clear(StringGrid& grid) {
    grid.setRows(2);
    grid.clearRow(1);
    grid.unselectAllRows();
}

void TwoListPicker::append(StringGrid& grid, const QStringList& cells) {
    // The blank row of an empty list is filled first; a new row is added only when the last one
    // has text in column 0.
    if (!grid.cell(0, grid.rows() - 1).isEmpty())
        grid.addRow();
    const int last = grid.rows() - 1;
    for (int c = 0; c < cells.size(); ++c)
        grid.setCell(c, last, cells[c]);
}

void TwoListPicker::doubleClicked(StringGrid* grid, int row) {
    // The row double-clicked is among those that move, whatever its clicks did to it.
    grid->setRowSelected(row, true);
    if (grid == source_) {
        // Each listed target is tried in turn; a refused move does not stop the next.
        for (int t : d_.doubleClickTargets)
            move({t, true, false, PickerTrigger::DoubleClick});
        return;
    }
    const int t = int(targets_.indexOf(grid));
    if (t >= 0)
        move({t, false, false, PickerTrigger::DoubleClick});
}

void TwoListPicker::typeAhead(StringGrid& grid, const QString& text) {
    // The typed text is shared by all the grids. "c" and then "a" 300 ms later look for "ca";
    // after 1500 ms they look for "a" alone.
    if (!lastKey_.isValid() || base::msecsSince(lastKey_) > kTypeAheadMs)
        search_.clear();
    lastKey_ = base::now();
    search_ += text;
    // Without a current cell the column is -1, and the search falls back to column 0.
    const int atual = std::max(0, grid.currentColumn());
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) {
            if (d_.typeAheadCurrentColumn && c != atual)
                continue;
            if (grid.isColumnHidden(c) || !grid.cell(c, r).startsWith(search_, Qt::CaseInsensitive))
                continue;
            grid.unselectAllRows();
            grid.setRowSelected(r, true);
            // NoUpdate moves the current cell without touching the selection just made.
            grid.setCurrentCell(r - 1, c, QItemSelectionModel::NoUpdate);
            // Ends the outer loop too, so the first matching row from the top wins.
            r = grid.rows();
            break;
        }
    // Reported even when no row matched, in which case the selection stays as it was.
    if (d_.status)
        d_.status(search_);
}

bool TwoListPicker::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<StringGrid*>(watched);
    if (!grid)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (d_.focus)
                d_.focus(event->type() == QEvent::FocusIn);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Left to the grid when Enter does not move; otherwise the key is consumed even if
                // move() refuses.
                if (!d_.enterMoves)
                    break;
                if (grid == source_)
                    move({0, true, false, PickerTrigger::Enter});
                else if (const int t = int(targets_.indexOf(grid)); t >= 0)
                    move({t, false, false, PickerTrigger::Enter});
                return true;
            }
            const QString text = key->text();
            // Backspace, Tab and Escape carry unprintable text and go on to the grid. A space is
            // printable, so it extends the search instead of reaching the grid.
            if (d_.typeAhead && !text.isEmpty() && text.at(0).isPrint() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                typeAhead(*grid, text);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kdv::controls
