/*
 * Builds the SQL text of a derived table that matches each customer's contract to that customer's
 * latest dtVigencia, ending in the caller's alias.
 */
#include "registers/ContratoCliente.h"

namespace kdv::registers {

QString ContratoVigenteCliente(const QString& alias) {
    return QStringLiteral(
               "(SELECT C.cdCli, C.flSitContrato AS FLSITCONTRATO, ISNULL(C.flCadastro, 0) AS "
               "FLCADASTRO FROM ContratoCliente C (NOLOCK) WHERE C.dtVigencia = (SELECT "
               "MAX(U.dtVigencia) FROM ContratoCliente U (NOLOCK) WHERE U.cdCli = C.cdCli)) ") +
           alias;
}

}  // namespace kdv::registers
