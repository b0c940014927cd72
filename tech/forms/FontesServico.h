#pragma once
// Command lists that a provider's web service narrows (GeoControl, Cielo, Sitrack): the window
// asks the service which commands the vehicle's unit supports and offers only those of the
// commands registered for its technology.

#include <stdexcept>

namespace kdv::tech {

class TfrmMonitEnviaCmdPadrao;

// An exchange with a provider's service that failed (no connection, an error status, no answer
// within the time-out), raised to the window's opener, which shows it.
class ErroServicoWeb : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The vehicle's outputs and GeoControl's items: a command that drives an output is offered
// with the output's name, and only when the output has one. Every failure to read the lists
// shows its message and keeps the window unshown; a failed exchange raises ErroServicoWeb.
bool ListaGeoControl(TfrmMonitEnviaCmdPadrao& janela);
// The codes and the unit's level Cielo names, asked again while its answer names no commands.
bool ListaCielo(TfrmMonitEnviaCmdPadrao& janela);
// The codes Sitrack names; the level is the vehicle's.
bool ListaSitrack(TfrmMonitEnviaCmdPadrao& janela);

// Where the unit's level narrows the lists. Cielo: an operator who is no administrator gets the
// level's commands (also an empty level); an administrator only a known level's, which narrows
// the parts too. Sitrack: the list for an operator who is no administrator, the parts always.
bool NivelCielo(const TfrmMonitEnviaCmdPadrao& janela, bool partes);
bool NivelSitrack(const TfrmMonitEnviaCmdPadrao& janela, bool partes);

}  // namespace kdv::tech
