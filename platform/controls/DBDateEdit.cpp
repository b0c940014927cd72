/*
 * Shows a date field in a calendar picker and writes the operator's choice back, the minimum date
 * being read and written as null.
 */
#include "platform/controls/DBDateEdit.h"

namespace kdv::controls {

// The smallest date stands for "no date" and shows as a blank.
DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), link_(this) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    clearDate();
    link_.onRefresh = [this] { showField(); };
    connect(this, &QDateEdit::dateChanged, this, &DBDateEdit::userChanged);
}

void DBDateEdit::showField() {
    const data::Field* f = link_.field();
    const QDate date = f && !f->isNull() ? f->asDateTime().date() : minimumDate();
    // setDate emits dateChanged, so without the flag userChanged would write the value just shown
    // back to the field.
    showing_ = true;
    setDate(date);
    showing_ = false;
}

void DBDateEdit::userChanged(const QDate& date) {
    if (showing_)
        return;
    link_.write(date == minimumDate() ? QVariant() : QVariant(date.startOfDay()));
}

}  // namespace kdv::controls
