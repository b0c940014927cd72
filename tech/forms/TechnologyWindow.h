#pragma once
// Base of the technology windows (choosers, message, macro and command windows): a fixed-size
// dialog without border icons, centred on its owner, with the context its opener fills, and
// the opening protocol every opener follows.

#include <QString>
#include <functional>
#include <optional>

#include "core/forms/UFrmBase.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::tech {

class TechnologyWindow : public TfrmBase {
    Q_OBJECT
public:
    explicit TechnologyWindow(QWidget* owner = nullptr);

    // Context, filled by the opener before Inicializa (Lembrete is TfrmBase's).
    int CdMonit = 0;
    int CdViag = 0;    // 0: none given
    QString EndRastr;  // tracker number
    QString NrPlaca;
    int CdCli = 0;
    int CdEmpRastrea = 0;  // the tracking company of the window's technology
    int CdOp = 0;          // the session's CODUSR
    QString NivelOBC;
    QString ContaEmpRastr;

    // Result: 1 once something was queued, 0 otherwise.
    quint8 Retorno = 0;

    // Fills the window from its context. False when an opening check failed (after that check
    // showed its message): the window must not be shown.
    virtual bool Inicializa() = 0;
};

// Fills a window's context.
using FillContext = std::function<void(TechnologyWindow&)>;

// The opening protocol: creates the window registered under the class name with the owner,
// lets fill set its context, runs Inicializa, shows the window through the modal runner only
// when Inicializa answered true, and frees it in every case (also when fill or Inicializa
// throw, whose error reaches the caller). Answers the window's Retorno; nothing when no window
// of that class could be made. Without initialise, the window is shown as its definition sets
// it, Inicializa not run.
std::optional<int> openTechnologyWindow(const QString& className, QWidget* owner,
                                        const FillContext& fill, bool initialise = true);

// Registers a window of class Janela for each description, under the description's class name
// and made with that description (which lives as long as the program).
template <class Janela, class Descricoes>
void registraPorDescricao(const Descricoes& descricoes) {
    for (const auto& d : descricoes)
        forms::WindowRegistry::registerClass(QLatin1String(d.classe),
                                             [&d](QWidget* owner) -> forms::Form* {
                                                 return forms::Forms::create<Janela>(owner, d);
                                             });
}

}  // namespace kdv::tech
