#pragma once
// The register windows opened by class name: the person register (TfrmCadPFis, which the main
// window and the trip windows open), the vehicle register (TfrmCadVeic, the main window's) and
// the vehicle consultation (TFrmConVeic, which the trip route viewer opens in its modal form).

namespace kdv::registers {

void registraJanelas();

}  // namespace kdv::registers
