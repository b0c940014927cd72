#pragma once
// Embedded procedures of the registers' research list: the expiry of an approved research.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// spConsDtExpVeic (cdCli, cdVeic, cdPFJ, cdOp) and spConsDtExpPF (cdPFJ, cdVeic, cdCli, cdOp).
void registerResearchProcedures(ProcedureRegistry& registry);

// The expiry of an approved research as an expression over the vehicle V (VEICULO) and its link L
// (VeicCli) to the customer, or the person P (PF) and its link L (PFCli): one rule for the
// procedures above and for the lists that compute it per row.
QString expressaoExpiracaoVeiculo();
QString expressaoExpiracaoPessoa();

}  // namespace kdv::db
