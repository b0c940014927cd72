/*
 * Shows a field's time of day and writes the operator's changes back, with showing_ marking the
 * changes made by the code itself so that they are not written.
 */
#include "platform/controls/DBTimeEdit.h"

#include "platform/data/DataSet.h"

namespace kdv::controls {

DBTimeEdit::DBTimeEdit(QWidget* parent) : QTimeEdit(parent), link_(this) {
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    link_.onRefresh = [this] { showField(); };
    connect(this, &QTimeEdit::timeChanged, this, &DBTimeEdit::userChanged);
}

void DBTimeEdit::showField() {
    const data::Field* f = link_.field();
    const QTime shown = f && !f->isNull() ? f->asDateTime().time() : QTime(0, 0);
    if (shown == time())
        return;
    showing_ = true;
    setTime(shown);
    showing_ = false;
}

void DBTimeEdit::clearTime() {
    // Without the flag, setting midnight would store 00:00:00 in the field instead of leaving it
    // to be cleared below.
    showing_ = true;
    setTime(QTime(0, 0));
    showing_ = false;
    data::Field* f = link_.field();
    const data::DataSet* ds = link_.dataSet();
    if (f && !f->isNull() && ds &&
        (ds->state() == data::DataSetState::Edit || ds->state() == data::DataSetState::Insert))
        f->clear();
}

void DBTimeEdit::userChanged(const QTime& time) {
    if (showing_)
        return;
    // 08:30 is stored as 30/12/1899 08:30:00.
    link_.write(QDateTime(zeroDate(), time));
}

}  // namespace kdv::controls
