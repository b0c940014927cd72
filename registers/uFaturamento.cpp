/*
 * Asks a stored procedure whether a customer has a billing product, and counts no row, no column,
 * a null or a value other than 1 as not contracted.
 */
#include "registers/uFaturamento.h"

#include "platform/data/StoredProcedure.h"

namespace kdv {

bool VerificaServicoContratado(int cdCli, int cdProdutoFaturamento) {
    data::StoredProcedure sp(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    sp.setProcedureName(QStringLiteral("FATspVerificaServicoContratado"));
    sp.setParam(QStringLiteral("cdCli"), cdCli);
    sp.setParam(QStringLiteral("cdProdutoFaturamento"), cdProdutoFaturamento);
    sp.open();
    return !sp.isEmpty() && sp.fieldCount() > 0 && !sp.field(0)->isNull() &&
           sp.field(0)->asInteger() == 1;
}

}  // namespace kdv
