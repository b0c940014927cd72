/*
 * Builds one radio button per text and uses each button's position as its id in the button group,
 * so the group's checked id already is the item index.
 */
#include "platform/controls/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kdv::controls {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        buttons_->addButton(b, i);
        layout->addWidget(b);
        items_.append(b);
    }
    // setChecked does not raise idClicked, which is why setItemIndex stays silent.
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

// Any index outside the list unchecks everything, not only -1: with three items, 3 does it too.
void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < items_.size()) {
        items_.at(index)->setChecked(true);
        return;
    }
    // an exclusive group keeps one button checked; unchecking needs it off for a moment
    buttons_->setExclusive(false);
    for (QRadioButton* b : items_)
        b->setChecked(false);
    buttons_->setExclusive(true);
}

QRadioButton* RadioGroup::item(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

}  // namespace kdv::controls
