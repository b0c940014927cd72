#pragma once
// The register windows opened by class name: the person register (TfrmCadPFis, which the main
// window and the trip windows open) and the vehicle register (TfrmCadVeic, the main window's).

namespace kdv::registers {

void registraJanelas();

}  // namespace kdv::registers
