#pragma once
// The vehicle states a command changes: five columns of its CMD row (blocked, trunk, uncoupling,
// siren and lights, hazard lights), each applied to the monitoring by its state setter.

#include "platform/data/DataSet.h"

namespace kdv::tech {

// Applies the state columns of the data set's current record that are not NULL, in the fixed
// order, each with its monitoring note, the workstation's time and the record's flSuporteConf
// (blank when the record has no such column). True only when all five are NULL. A missing
// state column reaches the caller as a data-set error.
bool AplicaSituacoesComando(const data::DataSet& comando, int cdMonit, int cdOp);

}  // namespace kdv::tech
