#pragma once
// Small readings of the register windows' data sets and controls: a field of the current record
// (nothing when there is none), whether a record is being edited, a control made read-only.

#include <QString>
#include <QVariant>

#include "platform/data/DataSet.h"

class QWidget;

namespace kdv::registers::campos {

// The field's value on the current record; null when the data set is closed, empty or lacks it.
QVariant valor(const data::DataSet& ds, const char* campo);
// That value's trimmed text.
QString texto(const data::DataSet& ds, const char* campo);
bool editando(const data::DataSet& ds);
// An edit becomes read-only; any other control (a list) not choosable.
void somenteLeitura(QWidget* w, bool sim);

}  // namespace kdv::registers::campos
