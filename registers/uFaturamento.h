#pragma once
// Billing checks the registers make.

namespace kdv {

// Whether the customer has the billing product contracted (the procedure
// FATspVerificaServicoContratado on AdoDbGeral answers 1 in its first column). Database errors
// reach the caller.
bool VerificaServicoContratado(int cdCli, int cdProdutoFaturamento);

}  // namespace kdv
