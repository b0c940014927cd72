#pragma once
// The checks some command windows make while they are filled; each shows its own message and
// answers false when the window must not be shown.

namespace kdv::tech {

class TfrmMonitEnviaCmdPadrao;

// The vehicle of the plate must be registered with the window's company, an account, the same
// tracker and an on-board level, which becomes the window's NivelOBC.
bool VerificaVeiculoAutotrac(TfrmMonitEnviaCmdPadrao& janela);

// The vehicle must have its account at the tracking company.
bool VerificaContaOmnilink(TfrmMonitEnviaCmdPadrao& janela);

}  // namespace kdv::tech
