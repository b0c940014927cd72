#pragma once

namespace kdv::contingency {

// Registers the transporters of a rule (the two lists and their moves) and their two save
// steps (once).
void registraTranspRegra();

}  // namespace kdv::contingency
