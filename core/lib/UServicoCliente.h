#pragma once
// Whether a customer has contracted a billing service of a product group.

#include <QDateTime>

namespace kdv {

// Asks the billing procedure FATspVerificaPermissaoServico on AdoDbGeral. False at once for a
// customer or group of 0 or less or no date; a failure is written to the "uGeral" log and
// answers False.
bool ClientePossuiServico(int cdCli, int cdGrupoProduto, const QDateTime& dtConsulta);
// The same at the database server's current time.
bool ClientePossuiServico(int cdCli, int cdGrupoProduto);

}  // namespace kdv
