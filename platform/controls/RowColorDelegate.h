#pragma once
// Paints a grid's rows by rules (background, text colour, bold; a later rule that applies wins
// over an earlier one), and its selected row grey with black text once the grid has had the
// focus; before that the selected row keeps its rules' colours.

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace kdv::controls {

struct RowColorRule {
    // Whether the rule applies to the cell (its row, and its column when it matters).
    std::function<bool(const QModelIndex&)> applies;
    std::optional<QColor> background = {};
    std::optional<QColor> text = {};
    std::optional<bool> bold = {};
    // Drawn over the selected row's grey as well (a rule that ranks after the selection).
    bool overSelection = false;
};

// What a cell looks like.
struct CellAppearance {
    QColor background;
    QColor text;
    bool bold = false;
};

class RowColorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The view's cells are painted by this delegate, which watches the view's focus.
    explicit RowColorDelegate(QAbstractItemView* view);

    void setRules(QList<RowColorRule> rules) { rules_ = std::move(rules); }
    void addRule(RowColorRule rule) { rules_.append(std::move(rule)); }

    // Whether the grid has had the focus (so its selected row is drawn grey); a change of what
    // the grid shows may clear it.
    bool focusSeen() const { return focusSeen_; }
    void setFocusSeen(bool on);

    // The look of a cell: black on white unless rules say otherwise; a selected cell once the
    // grid has had the focus is grey (206, 206, 206) with black text.
    CellAppearance appearance(const QModelIndex& index, bool selected) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAbstractItemView> view_;
    QList<RowColorRule> rules_;
    bool focusSeen_ = false;
};

}  // namespace kdv::controls
