#include "platform/controls/DBCheckBox.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QStringTokenizer>

namespace kdv::controls {

namespace {

bool listed(const QString& values, const QString& text) {
    for (const QStringView v : QStringTokenizer(values, QLatin1Char(';')))
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), link_(this) {
    link_.onRefresh = [this] { showField(); };
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::userClicked);
}

void DBCheckBox::setValueChecked(const QString& values) {
    valueChecked_ = values;
    showField();
}

void DBCheckBox::setValueUnchecked(const QString& values) {
    valueUnchecked_ = values;
    showField();
}

void DBCheckBox::showField() {
    const data::Field* f = link_.field();
    Qt::CheckState state = Qt::Unchecked;
    if (f && f->isNull())
        state = Qt::PartiallyChecked;
    else if (f &&
             (f->dataType() == data::FieldType::Boolean ? f->asBoolean()
                                                        : listed(valueChecked_, f->asString())))
        state = Qt::Checked;
    if (checkState() == state)
        return;
    showState(state);
    emit fieldShown(state == Qt::Checked);
}

void DBCheckBox::showState(Qt::CheckState state) {
    const QSignalBlocker block(this);
    if (state == Qt::PartiallyChecked) {
        showState(Qt::Unchecked);
        // Greyed yet not checked: Qt's third state would count as checked, the classic one
        // does not. A button that cannot be checked keeps its unchecked mark.
        setCheckable(false);
        setCheckState(Qt::PartiallyChecked);
        setCheckable(true);
        return;
    }
    setTristate(false);
    const bool on = state == Qt::Checked;
    if (on || group() || autoExclusive()) {
        setChecked(on);
        checkStateSet();
        return;
    }
    // Unchecking a button outside any group makes Qt gather every button under its parent (the
    // whole page) to find the group's checked one; in a group of its own for that moment it
    // looks no further. Out of it again at once: a group changes what the arrow keys do.
    if (!alone_) {
        alone_ = new QButtonGroup(this);
        alone_->setExclusive(false);
    }
    alone_->addButton(this);
    setChecked(false);
    alone_->removeButton(this);
    checkStateSet();
}

void DBCheckBox::nextCheckState() {
    // A click on a greyed box checks it, as on the classic control.
    if (checkState() == Qt::PartiallyChecked) {
        setTristate(false);
        setChecked(true);
        checkStateSet();
        return;
    }
    QCheckBox::nextCheckState();
}

void DBCheckBox::userClicked(bool checked) {
    const data::Field* f = link_.field();
    if (f && f->dataType() == data::FieldType::Boolean) {
        link_.write(checked);
        return;
    }
    link_.write((checked ? valueChecked_ : valueUnchecked_).section(QLatin1Char(';'), 0, 0));
}

}  // namespace kdv::controls
