#pragma once
// The protocol every trip window opens its dialogs by: made by class name with the opener as
// owner, given its context in published fields, initialised, shown modally through the modal
// runner and freed; the opener's button stays disabled meanwhile. An initialisation that answers
// false (its list came out empty) shows the opener's message instead of the dialog. A dialog that
// changed something says so in its published FlAlterou, and the opener then re-runs its list.
//
//   PedidoDialogo pedido{"TfrmViagCancela", this, pbCanViag, {{"CdMonit", 7}, {"CdViag", 12}}};
//   pedido.listaVazia = [this] { Mensagem("Não existe viagem para cancelar", 1); };
//   if (AbreDialogoViagem(pedido) == ResultadoDialogo::Alterou) ReexecutaConsulta();

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class QWidget;

namespace kdv::trips {

struct PedidoDialogo {
    PedidoDialogo(QString classe_, QWidget* dono_, QAbstractButton* botao_,
                  QList<std::pair<const char*, QVariant>> campos_)
        : classe(std::move(classe_)), dono(dono_), botao(botao_), campos(std::move(campos_)) {}

    QString classe;                                  // registered window class ("TfrmViagInicia")
    QWidget* dono = nullptr;                         // the opener, owner of the dialog
    QAbstractButton* botao = nullptr;                // disabled while the dialog lives; may be null
    QList<std::pair<const char*, QVariant>> campos;  // context, set in this order
    const char* inicializa = "Inicializa";           // the invokable that loads the dialog
    std::function<void()> listaVazia;                // when the initialisation answers false
    // After the modal run, before the window is freed: the opener reads what the window
    // hands back (its answer is the modal result).
    std::function<void(QWidget* janela, int resposta)> aoFechar;
};

enum class ResultadoDialogo {
    Indisponivel,  // the class is not registered (or the window closed itself while created)
    ListaVazia,    // initialised, nothing to show; not shown
    SemAlteracao,  // shown and closed, nothing changed
    Alterou,       // shown and closed, FlAlterou set
};

ResultadoDialogo AbreDialogoViagem(const PedidoDialogo& pedido);

}  // namespace kdv::trips
