#pragma once

namespace kdv::customers {

// Registers the customer windows by class name (and removes them when the program ends).
void registraJanelas();

}  // namespace kdv::customers
