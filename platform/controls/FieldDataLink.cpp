/*
 * Carries values between one field of a data set and a control, in both directions. The data set
 * reports changes through dataSetChanged, which ends in onRefresh, where the control can read
 * value(). Input comes back through write(), which keeps writing_ set so that its own change is
 * not echoed into the control. The field is found by name and cached under the data set's fields
 * version.
 */
#include "platform/controls/FieldDataLink.h"

#include "platform/base/MessageService.h"

namespace kdv::controls {

void showControlError(const std::exception& error) {
    if (dynamic_cast<const data::Abort*>(&error))
        return;
    QString text;
    if (const auto* e = dynamic_cast<const db::DatabaseError*>(&error))
        text = e->message();
    else if (const auto* p = dynamic_cast<const db::ProviderError*>(&error))
        text = p->message();
    else
        text = QString::fromUtf8(error.what());
    ui::showMessage(ui::MsgIcon::Error, ui::applicationTitle(), text);
}

FieldDataLink::FieldDataLink(QObject* control) : QObject(control) {}

FieldDataLink::~FieldDataLink() {
    if (dataSet_)
        dataSet_->removeLink(this);
}

void FieldDataLink::setDataSource(data::DataSet* dataSet, const QString& fieldName) {
    if (dataSet_)
        dataSet_->removeLink(this);
    dataSet_ = dataSet;
    fieldName_ = fieldName;
    // The cached pointer belongs to the previous data set and is dropped with its version: if both
    // stayed and the new set had the same version number, field() would hand out the old set's
    // field.
    field_ = nullptr;
    fieldsVersion_ = 0;
    if (dataSet)
        dataSet->addLink(this);
    refresh();
}

data::Field* FieldDataLink::field() const {
    if (!dataSet_ || !dataSet_->isActive() || fieldName_.isEmpty())
        return nullptr;
    // A move refreshes every bound control: the name is looked up again only when the data set
    // made its fields anew (a reopen with the same columns keeps them).
    if (fieldsVersion_ != dataSet_->fieldObjectsVersion()) {
        field_ = dataSet_->findField(fieldName_);
        fieldsVersion_ = dataSet_->fieldObjectsVersion();
    }
    return field_;
}

QVariant FieldDataLink::value() const {
    const data::Field* f = field();
    return f ? f->value() : QVariant();
}

bool FieldDataLink::write(const QVariant& value, Typing typing) {
    data::Field* f = field();
    if (!f || readOnly_)
        return false;
    writing_ = true;
    try {
        if (dataSet_->state() == data::DataSetState::Browse)
            dataSet_->edit();
        // The value is tried with convert first: on failure the half-typed text stays in the
        // control, with no box and no refresh, though the data set may already be in Edit.
        if (typing == Typing::InProgress) {
            try {
                f->convert(value);
            } catch (const data::DataSetError&) {
                writing_ = false;
                return false;
            }
        }
        f->setValue(value);
        writing_ = false;
        return true;
    } catch (const std::exception& error) {
        // Lowered before the box is shown, so that changes reported from then on reach the
        // control.
        writing_ = false;
        showControlError(error);
        refresh();
        return false;
    }
}

void FieldDataLink::refresh() {
    if (onRefresh)
        onRefresh();
}

// The control that is writing keeps its own text (and cursor) while the field takes it.
void FieldDataLink::dataSetChanged(data::Field* changed) {
    if (writing_)
        return;
    if (!changed || changed == field())
        refresh();
}

}  // namespace kdv::controls
