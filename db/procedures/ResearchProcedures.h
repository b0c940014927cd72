#pragma once
// Embedded procedures of the registers' research list: the expiry of an approved research.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// spConsDtExpVeic (cdCli, cdVeic, cdPFJ, cdOp) and spConsDtExpPF (cdPFJ, cdVeic, cdCli, cdOp).
void registerResearchProcedures(ProcedureRegistry& registry);

}  // namespace kdv::db
