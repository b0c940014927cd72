#pragma once
// The customer's contract as the registers' customer links and choice lists read it.

#include <QString>

namespace kdv::registers {

// A derived table, one row per customer that has a contract: the customer's ContratoCliente row
// with the latest validity date, as cdCli, FLSITCONTRATO (1 active) and FLCADASTRO (NULL read
// as 0). Joined as "INNER JOIN " + ContratoVigenteCliente("CT") + " ON CT.cdCli = L.cdCli", it
// leaves out customers without a contract.
QString ContratoVigenteCliente(const QString& alias);

}  // namespace kdv::registers
