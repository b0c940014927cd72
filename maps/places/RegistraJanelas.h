#pragma once
// The windows of places that other windows open by class name.

namespace kdv::maps::places {

// TfrmCadCid and TfrmCadPRef.
void registraJanelas();

}  // namespace kdv::maps::places
