#pragma once
// The DDRs of the customer's shippers on the page "Seguros/Pesquisa": a list edited in modes,
// written at once through the database's procedures, with its history.

namespace kdv::customers {

inline constexpr const char* kListaDDR = "CliEmbarcadorDDR";

void registraDDR();

}  // namespace kdv::customers
