#include "trips/DialogoViagem.h"

#include <QPointer>
#include <QScopeGuard>
#include <memory>

#include "platform/base/MessageService.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::trips {

ResultadoDialogo AbreDialogoViagem(const PedidoDialogo& pedido) {
    QPointer<QAbstractButton> botao = pedido.botao;
    if (botao)
        botao->setEnabled(false);
    // the button comes back however the dialog ends, also on an error
    const auto devolve = qScopeGuard([botao] {
        if (botao)
            botao->setEnabled(true);
    });
    // a window of its own, run modally over its opener, whatever form its class designs
    forms::Form* criada = forms::WindowRegistry::create(pedido.classe, pedido.dono,
                                                        {.form = forms::WindowForm::Modal});
    if (!criada)
        return ResultadoDialogo::Indisponivel;
    // freed on every way out; the owner may already have taken it down with itself
    QPointer<forms::Form> janela = criada;
    const auto libera = qScopeGuard([janela] { delete janela.data(); });
    for (const auto& [campo, valor] : pedido.campos)
        forms::setWindowField(janela, campo, valor);
    if (!forms::callWindowMethod(janela, pedido.inicializa)) {
        if (pedido.listaVazia)
            pedido.listaVazia();
        return ResultadoDialogo::ListaVazia;
    }
    const int resposta = ui::ModalRunner::current().run(*janela);
    if (!janela)
        return ResultadoDialogo::SemAlteracao;
    if (pedido.aoFechar)
        pedido.aoFechar(janela, resposta);
    return forms::windowField(janela, "FlAlterou").toInt() != 0 ? ResultadoDialogo::Alterou
                                                                : ResultadoDialogo::SemAlteracao;
}

}  // namespace kdv::trips
