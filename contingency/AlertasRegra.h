#pragma once

namespace kdv::contingency {

// Registers the alerts a rule does not raise inside and outside risk areas (the three lists,
// their moves and counters) and the write of the two code-list texts (once).
void registraAlertasRegra();

}  // namespace kdv::contingency
