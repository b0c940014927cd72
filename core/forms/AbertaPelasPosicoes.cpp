#include "core/forms/AbertaPelasPosicoes.h"

#include <QPushButton>

#include "core/forms/UCadBaseM1.h"

namespace kdv::forms {

namespace {

void desabilitaBarra(TfrmCadBaseM1& janela) {
    for (QPushButton* b :
         {janela.pbPrimeiro, janela.pbAnterior, janela.pbProximo, janela.pbUltimo, janela.pbImprime,
          janela.pbPesquisa, janela.pbNovo, janela.pbSalva, janela.pbExclui})
        b->setEnabled(false);
}

}  // namespace

void BloqueiaBarraPelasPosicoes(TfrmCadBaseM1& janela, const QString& nomeDaTela) {
    // a new window flag hides a window on screen: it is shown again before its notice
    const bool visivel = janela.isVisible();
    janela.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visivel)
        janela.show();
    desabilitaBarra(janela);
    // connected after the base's own button states, so a move cannot bring the bar back
    for (auto sinal : {&data::DataSet::afterOpen, &data::DataSet::afterScroll})
        QObject::connect(janela.QueryPri, sinal, &janela, [&janela] { desabilitaBarra(janela); });
    janela.Mensagem(QStringLiteral("Na tela de %1, quando aberta através da tela do "
                                   "VisualRotas/Posições, a barra de botões do alto da tela não "
                                   "estará disponível.")
                        .arg(nomeDaTela),
                    0);
}

}  // namespace kdv::forms
