#pragma once
// The chooser window: the first window of a monitored vehicle's technology, offering its
// message, macro and command windows. One class serves every technology; its description says
// which buttons each shows and what they open.

#include "tech/forms/JanelasEscolha.h"
#include "tech/forms/TechnologyWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kdv::tech {

class TfrmMonitPadrao : public TechnologyWindow {
    Q_OBJECT
public:
    TfrmMonitPadrao(QWidget* owner, const DescricaoJanelaEscolha& descricao);

    const DescricaoJanelaEscolha& descricao() const { return descricao_; }

    bool Inicializa() override;
    void pbEnviaMsgClick();
    void pbEnviaMacroClick();
    void pbEnviaCmdClick();
    void pbRetornaClick();

    // Controls, by their form names; a button the chooser does not have is null.
    QLabel* lbTitulo;
    QPushButton* pbEnviaMsg = nullptr;
    QPushButton* pbEnviaMacro = nullptr;
    QPushButton* pbEnviaCmd = nullptr;
    QPushButton* pbRetorna;
    QLabel* lbAviso = nullptr;
    QCheckBox* cbProxy = nullptr;

private:
    // Runs the button's sender window with the chooser's context.
    void abreJanela(const BotaoEscolha& botao);
    void verificaConsole();

    const DescricaoJanelaEscolha& descricao_;
};

}  // namespace kdv::tech
