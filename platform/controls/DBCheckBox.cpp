#include "platform/controls/DBCheckBox.h"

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
    bool on = false;
    if (f && !f->isNull())
        on = f->dataType() == data::FieldType::Boolean ? f->asBoolean()
                                                       : listed(valueChecked_, f->asString());
    if (isChecked() == on)
        return;
    {
        const QSignalBlocker block(this);
        setChecked(on);
    }
    emit fieldShown(on);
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
