#pragma once

namespace kdv::contingency {

// The contingency-plan windows made by class name, with the rule window's list parts.
void registraJanelas();

}  // namespace kdv::contingency
