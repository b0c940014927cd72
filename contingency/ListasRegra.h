#pragma once
// The rule window's lists (origins, products, transporters, alerts...) as parts behind one small
// interface. Each part registers once with the moments it answers to; the window makes one of
// each at creation and runs them, in their order, when the rule query moves, when a rule is
// chosen in the rules combo and after the navigation buttons.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TfrmCadContingencia;

namespace kdv::controls {
class StringGrid;
}

namespace kdv::contingency {

struct DireitosRegra;

enum class Momento {
    Movimento = 0x1,     // the rule query moved to another rule
    EscolhaRegra = 0x2,  // the operator chose a rule in the rules combo
    Navegacao = 0x4,     // after first, previous, next or last
};
Q_DECLARE_FLAGS(Momentos, Momento)

class ParteListaRegra {
public:
    virtual ~ParteListaRegra() = default;
    // Builds the part's controls on the window (once, at its creation).
    virtual void monta(TfrmCadContingencia& janela) { Q_UNUSED(janela); }
    // Reads the list of the current rule (cdGerRiscoCli below 1: a rule not saved yet).
    virtual void carrega(TfrmCadContingencia& janela, int cdGerRiscoCli) = 0;
    // Buttons and moves by the rights, with the window's on/off.
    virtual void habilita(TfrmCadContingencia& janela, const DireitosRegra& direitos,
                          bool ligado) = 0;
    // Empties the list for a new rule.
    virtual void reinicia(TfrmCadContingencia& janela) = 0;
};

struct RegistroParte {
    int ordem;  // position among the parts of one moment
    Momentos momentos;
    std::function<std::unique_ptr<ParteListaRegra>()> fabrica;
};

// Registers a part; the windows made afterwards have it.
void registraParteLista(RegistroParte registro);
const std::vector<RegistroParte>& partesRegistradas();

// Code-list texts: "|" followed by each code and "|"; empty for no code.
QString MontaListaCodigos(const QStringList& codigos);
// The texts of column 1 of the grid's data rows (blank rows left out) in mode "M"; empty in any
// other mode.
QString MontaListaCodigos(const controls::StringGrid& grade, const QString& modo);
bool ListaContemCodigo(const QString& lista, const QString& codigo);

}  // namespace kdv::contingency

Q_DECLARE_OPERATORS_FOR_FLAGS(kdv::contingency::Momentos)
