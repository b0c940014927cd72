#pragma once
// The checks and questions before a command goes that the command windows share: the checks of
// a command that blocks the vehicle, and the question about the permitted driving time.

#include <QString>
#include <optional>

class TfrmBase;

namespace kdv::tech {

struct VerificacoesBloqueio {
    bool movimento = true;  // a moving vehicle needs right "300006002" and a confirmation
    bool instrucao = true;  // a driving-hours release in force asks
    bool macro9 = true;     // a trip restart within 5 minutes refuses (without "300006003")
    // Right "300006002" is needed to block even a vehicle that stands still.
    bool direitoMesmoParado = false;
    bool umEspaco = false;  // the release and restart texts with one blank where two stand
    // Not 0: the checks run for this command only (whatever its state columns say), and the
    // moving-vehicle check only when the command also blocks.
    int soComando = 0;
};

// The blocking checks, in order, each with its message or question. Nothing when one stopped
// the send (its message shown, or No answered); otherwise whether blocking a moving vehicle was
// confirmed. cdVeic is the vehicle whose driving-hours release is asked about (0: none).
std::optional<bool> VerificaBloqueio(TfrmBase& janela, const VerificacoesBloqueio& v, int cdMonit,
                                     int cdVeic, bool verificaMovimento = true);

enum class RespostaPermitidoRodar { Permitido, Confirmado, Recusado };
// Driving is permitted now for the trip, or the operator confirms sending the command (named by
// its list text) outside the permitted time anyway.
RespostaPermitidoRodar PerguntaPermitidoRodar(TfrmBase& janela, int cdViag, const QString& comando);

}  // namespace kdv::tech
