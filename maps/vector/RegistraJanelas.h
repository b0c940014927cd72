#pragma once
// The vector-map windows that other windows open by class name.

namespace kdv::maps::vector {

// TfrmMapaPonto.
void registraJanelas();

}  // namespace kdv::maps::vector
