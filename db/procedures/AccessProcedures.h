#pragma once
// Embedded procedures of the login's password-expiry question and the billing service check.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// spVerExpSenhaOper (cdOp) and FATspVerificaPermissaoServico (cdCli, cdFatGrupoProduto,
// dtConsulta).
void registerAccessProcedures(ProcedureRegistry& registry);

// The condition "an active contract of the customer holds an item, valid at the date, of a
// billed service that meets the condition on P (the product)", over the given placeholders;
// the date placeholder appears twice.
QString servicoEmVigenciaExiste(const QString& cliente, const QString& condicao,
                                const QString& data);

// Days before its expiry from which a password's notice is given.
inline constexpr int kDiasAvisoSenha = 5;

}  // namespace kdv::db
