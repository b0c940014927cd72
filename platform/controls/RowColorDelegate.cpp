/*
 * Works out a cell's colours and boldness from the rules and the selection, then has the style
 * draw the cell with them. paint decides whether the row counts as selected and asks appearance
 * for the look, which greys a selected row only while focusSeen_ is set. The event filter sets
 * that flag when the focus arrives, and setFocusSeen repaints the view when the flag changes.
 */
#include "platform/controls/RowColorDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "platform/controls/DBGrid.h"

namespace kdv::controls {

namespace {
const QColor kSelecionada(206, 206, 206);
}

RowColorDelegate::RowColorDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), view_(view) {
    // The view does not own a delegate set this way; being the view's child is what ties their
    // lifetimes.
    view->setItemDelegate(this);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void RowColorDelegate::setFocusSeen(bool on) {
    if (focusSeen_ == on)
        return;
    focusSeen_ = on;
    if (view_)
        view_->viewport()->update();
}

bool RowColorDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Losing the focus is not acted on, so the grey stays until setFocusSeen(false).
    if (event->type() == QEvent::FocusIn)
        setFocusSeen(true);
    return QStyledItemDelegate::eventFilter(watched, event);
}

// The grey replaces background and text but not bold: a plain rule giving red and bold leaves a
// selected cell grey, black and bold. Without the grey, one pass takes the rules in list order,
// whatever their overSelection.
CellAppearance RowColorDelegate::appearance(const QModelIndex& index, bool selected) const {
    CellAppearance look{Qt::white, Qt::black, false};
    const bool grey = selected && focusSeen_;
    // rules drawn over the selection run after it
    const auto apply = [&](bool overSelection) {
        for (const RowColorRule& rule : rules_) {
            if ((grey && rule.overSelection != overSelection) || !rule.applies ||
                !rule.applies(index))
                continue;
            if (rule.background)
                look.background = *rule.background;
            if (rule.text)
                look.text = *rule.text;
            if (rule.bold)
                look.bold = *rule.bold;
        }
    };
    apply(false);
    if (grey) {
        look.background = kSelecionada;
        look.text = Qt::black;
        apply(true);
    }
    return look;
}

void RowColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // a multi-select grid's cursor row is drawn as selected, marked or not
    const auto* grade = qobject_cast<const DBGrid*>(view_.data());
    const bool cursor = grade && grade->multiSelect() && grade->currentIndex().row() == index.row();
    const CellAppearance look = appearance(index, cursor || (opt.state & QStyle::State_Selected));
    // the style paints the prepared option: our colours instead of the selection's
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // Set after initStyleOption, so these replace the colours the model may have given the cell.
    opt.backgroundBrush = look.background;
    opt.palette.setColor(QPalette::Text, look.text);
    opt.palette.setColor(QPalette::WindowText, look.text);
    opt.font.setBold(look.bold);
    painter->fillRect(opt.rect, look.background);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

}  // namespace kdv::controls
