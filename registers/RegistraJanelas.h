#pragma once
// The register windows opened by class name: the person register (TfrmCadPFis, which the main
// window and the trip windows open).

namespace kdv::registers {

void registraJanelas();

}  // namespace kdv::registers
