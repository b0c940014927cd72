#pragma once
// The additional security measures of a rule: five items (escort, lock, immobiliser, bait,
// secondary tracker), each with the items that may replace it, a minimum quantity and what the
// trip authorization does when the requirement is not met. One table of five rows drives the
// controls, their rules, the check before a save and the write of the two tables.

#include <QString>
#include <array>

class TfrmCadContingencia;

namespace kdv::contingency {

// When the row's minimum is asked.
enum class RegraMinimo {
    ItemOuTroca,  // the item ticked, or one of the countable exchanges ticked
    ItemETroca,   // the item ticked and one of the countable exchanges ticked
};

// What ticking the item does to its action.
enum class AcaoAoMarcar {
    Sempre,          // "Validar e não bloquear emissão da AE"
    ComTrocaEscolta  // the same, when the exchange "Escolta" is ticked
};

struct LinhaSegAdicional {
    int codigo;  // cdSegAdicional
    const char* legenda;
    const char* item;    // item box
    const char* sufixo;  // the row's part of the exchange boxes' names
    const char* minimo;
    const char* rotuloMinimo;
    const char* acao;
    const char* rotuloAcao;
    std::array<int, 4> trocas;     // the exchange boxes' codes, in storing order
    std::array<int, 2> contaveis;  // exchanges that make the minimum countable (0: none)
    RegraMinimo regraMinimo;
    AcaoAoMarcar acaoAoMarcar;
    bool rotuloSegueMinimo;   // the minimum label takes the edit's enabled state
    bool trocaEscoltaAjusta;  // ticking its exchange "Escolta" chooses the non-blocking action
    bool exigeUm;             // the check refuses a minimum below 1 (else: of 0)
    const char* mensagemMinimo;
};

// The exchange box of a row for an item code ("ckTrEscoltaTrava").
QString nomeTroca(const LinhaSegAdicional& linha, int codigoTroca);

// The group's consistency; false after the warning was shown on the tab "Serviços".
bool ValidaSegAdicional(TfrmCadContingencia& janela);

// The group's controls, rules, load and save step (once).
void registraSegurancaAdicional();

}  // namespace kdv::contingency
