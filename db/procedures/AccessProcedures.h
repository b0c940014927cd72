#pragma once
// Embedded procedures of the login's password-expiry question and the billing service check.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// spVerExpSenhaOper (cdOp) and FATspVerificaPermissaoServico (cdCli, cdFatGrupoProduto,
// dtConsulta).
void registerAccessProcedures(ProcedureRegistry& registry);

// The condition "an active contract of the customer holds an item, valid at the date, of a
// billed service that meets the condition on P (the service), or holds a package item valid at
// the date with a service inside it, itself valid then, that meets it", over the given
// placeholders; in order: customer, condition, date twice (the item), then customer,
// condition, date four times (the package service).
QString servicoEmVigenciaExiste(const QString& cliente, const QString& condicao,
                                const QString& data);

// Days before its expiry from which a password's notice is given.
inline constexpr int kDiasAvisoSenha = 5;

}  // namespace kdv::db
