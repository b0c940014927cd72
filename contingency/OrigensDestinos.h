#pragma once

namespace kdv::contingency {

// Registers the origin and destination lists of a rule (once).
void registraOrigensDestinos();

}  // namespace kdv::contingency
