/*
 * Reads fields of a data set's current record without failing on an absent one, and locks controls
 * against editing.
 */
#include "registers/CamposRegistro.h"

#include "platform/controls/DBEdit.h"

namespace kdv::registers::campos {

QVariant valor(const data::DataSet& ds, const char* campo) {
    const data::Field* f = ds.findField(QLatin1String(campo));
    return f && ds.isActive() && ds.rowCount() > 0 ? f->value() : QVariant();
}

QString texto(const data::DataSet& ds, const char* campo) {
    // A null value gives empty text, so a missing field and a blank one look alike to the caller.
    return valor(ds, campo).toString().trimmed();
}

bool editando(const data::DataSet& ds) {
    return ds.state() == data::DataSetState::Edit || ds.state() == data::DataSetState::Insert;
}

void somenteLeitura(QWidget* w, bool sim) {
    if (auto* e = qobject_cast<controls::DBEdit*>(w)) {
        e->setReadOnly(sim);
        e->dataLink().setReadOnly(sim);
    } else {
        w->setEnabled(!sim);
    }
}

}  // namespace kdv::registers::campos
