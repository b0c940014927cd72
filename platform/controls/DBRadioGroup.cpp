/*
 * Shows a field's value as the checked button and writes the clicked button's value back. The
 * link's refresh runs showField, while a click runs userClicked; both translate through valueOf,
 * with the button id serving as index into the captions and values.
 */
#include "platform/controls/DBRadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kdv::controls {

DBRadioGroup::DBRadioGroup(QWidget* parent) : QGroupBox(parent), link_(this) {
    setLayout(new QVBoxLayout);
    link_.onRefresh = [this] { showField(); };
    connect(&buttons_, &QButtonGroup::idClicked, this, &DBRadioGroup::userClicked);
}

void DBRadioGroup::setItems(const QStringList& captions, const QStringList& values) {
    // buttons() returns a copy of the list, so removing while looping is sound.
    for (QAbstractButton* b : buttons_.buttons()) {
        buttons_.removeButton(b);
        delete b;
    }
    captions_ = captions;
    values_ = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        layout()->addWidget(b);
        buttons_.addButton(b, i);
    }
    showField();
}

QString DBRadioGroup::valueOf(int index) const {
    // Values may be fewer than captions: with captions A, B and the single value 1, index 1 yields
    // B.
    return index < values_.size() ? values_[index] : captions_.value(index);
}

void DBRadioGroup::showField() {
    const data::Field* f = link_.field();
    const QString text = f ? f->asString() : QString();
    // Stays -1, so nothing is checked, for a missing or null field or a value no button has; with
    // duplicate values the first button wins.
    int index = -1;
    for (int i = 0; i < captions_.size() && f && !f->isNull(); ++i)
        if (valueOf(i) == text) {
            index = i;
            break;
        }
    const QList<QAbstractButton*> buttons = buttons_.buttons();
    if (std::all_of(buttons.begin(), buttons.end(), [&](QAbstractButton* b) {
            return b->isChecked() == (buttons_.id(b) == index);
        }))
        return;
    // An exclusive group cannot be left with nothing checked otherwise.
    buttons_.setExclusive(false);
    // setChecked does not emit idClicked, so showing a value never writes it back.
    for (QAbstractButton* b : buttons)
        b->setChecked(buttons_.id(b) == index);
    buttons_.setExclusive(true);
}

void DBRadioGroup::userClicked(int index) {
    link_.write(valueOf(index));
}

}  // namespace kdv::controls
