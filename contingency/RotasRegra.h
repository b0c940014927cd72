#pragma once

namespace kdv::contingency {

// Registers the route, escort and convoy lists of a rule (once).
void registraRotasRegra();

}  // namespace kdv::contingency
