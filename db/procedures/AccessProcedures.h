#pragma once
// Embedded procedures of the login's password-expiry question and the billing service check.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// spVerExpSenhaOper (cdOp) and FATspVerificaPermissaoServico (cdCli, cdFatGrupoProduto,
// dtConsulta).
void registerAccessProcedures(ProcedureRegistry& registry);

// Days before its expiry from which a password's notice is given.
inline constexpr int kDiasAvisoSenha = 5;

}  // namespace kdv::db
