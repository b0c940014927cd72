#pragma once

namespace kdv::contingency {

// Registers the products of a rule (the two lists, their moves, the customer's products dialog)
// and their two save steps (once).
void registraProdutosRegra();

}  // namespace kdv::contingency
