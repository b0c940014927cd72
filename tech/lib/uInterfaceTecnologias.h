#pragma once
// The one entry point through which the rest of the program changes a vehicle's position
// interval or asks its unit for an extra position: each call checks its arguments, finds the
// tracker's active monitoring when none is given, and runs the technology object of the
// tracking company once. Messages (caption "Atenção", error icon) only with mostraMensagens.

#include <QString>

namespace kdv::tech {

// EnviaAlteraPPMTec with the superfluous-change guard on.
bool EnviaAlteraPPM(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca, int cdViag,
                    int cdMonit, int cdVeic, int intervalo, int cdOp, bool mostraMensagens,
                    int duracao);

// True when the technology queued the interval command (Autotrac: recorded the interval). A
// company that does not take interval changes (EmpRastreamento.flAlteraFreqPPM not 1) is
// refused silently, before anything else; an interval of 0 becomes 60. duracao is in minutes,
// -1 for none.
bool EnviaAlteraPPMTec(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca,
                       int cdViag, int cdMonit, int cdVeic, int intervalo, int cdOp,
                       bool mostraMensagens, bool ignoraGuarda, int duracao);

// Whether the last interval change through EnviaAlteraPPM or EnviaAlteraPPMTec was refused
// because its technology found the same command queued less than 5 minutes before.
bool AlteraPPMRecusadaPorRepeticao();

// Whether the technology took the extra position request (False, after its message, for a
// company without one).
bool EnviaPosicaoAdicional(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit, int cdViag,
                           bool mostraMensagens);

// The on-board level the IriSat command window sets just before it changes the interval. Every
// later IriSat change takes it, also one asked from another window, until the window sets
// another; it is empty until then.
void DefineNivelIriSat(const QString& nivel);
QString NivelIriSat();

}  // namespace kdv::tech
