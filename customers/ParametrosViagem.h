#pragma once
// The customer's trip and AE-issuing parameters that are more than a bound box: the pairs of a
// switch and the number it opens (one table), the dynamic route, temperature, briefing and
// forecast e-mail groups, and the key rules of the numeric edits.

#include <span>

class QCheckBox;
class TfrmCadCliente;

namespace kdv::customers {

// What a pair does beyond the common rules of the table.
enum class RegraPar {
    SemSinal,              // AE blocked for a vehicle without a position for so many minutes
    PrevisaoInicio,        // AE blocked by the forecast start, in days
    Tolerancia,            // late-position tolerance, 1 to 60 minutes
    Simultaneas,           // simultaneous AEs per vehicle
    RetirarGrid,           // days without AE before the vehicle leaves the grid
    CancelaDocumentos,     // days before unlinked documents may be cancelled
    Permanencia,           // maximum stay, 1 to 99 hours
    IntervaloTemperatura,  // gap between temperatures, 1 to 9999 minutes
};

// When the switch is ticked as a customer is shown.
enum class Marcacao {
    Ligada,        // a box bound to its flag column
    MaiorQueZero,  // the number is above 0
    NaoNulo,       // the number is not null
};

// When the number is enabled as a customer is shown.
enum class HabilitaNaCarga {
    Marcada,            // the switch is ticked
    MarcadaComDireito,  // ticked, right 018 held and the row may be edited
    Nunca,              // only a click of the switch (or a new customer's defaults) opens it
};

struct ParChaveNumero {
    RegraPar regra;
    const char* chave;   // the window's own box (object name), or the flag column of a bound one
    const char* numero;  // the number's column
    Marcacao marcacao;
    HabilitaNaCarga habilita;
    const char*
        textoDesmarcada;  // the number's text while unticked after a load (nullptr: its value)
    bool zeroMostraUm;    // a text that becomes "0" is shown as "1" (the column keeps 0)
};

std::span<const ParChaveNumero> paresChaveNumero();
QCheckBox* chaveDe(const TfrmCadCliente& janela, const ParChaveNumero& par);

// The switches, enablings and texts of the pairs for the customer shown, with their click rules
// detached and no pending change.
void mostraPares(TfrmCadCliente& janela);

// The window's part of these parameters, made with each customer window.
void registraParametrosViagem();

}  // namespace kdv::customers
