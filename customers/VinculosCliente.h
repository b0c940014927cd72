#pragma once
// The customer window's two-list pickers over link tables (groups, forbidden commands, AE print
// types, alert lists), as one part of the window.

namespace kdv::customers {

void registraVinculosCliente();

}  // namespace kdv::customers
