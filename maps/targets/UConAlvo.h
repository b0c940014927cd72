#pragma once
// Target search: by the beginning of the name, the type, the city and the state, handing the
// chosen target back to its owner's RecuperaRegistro.

#include "core/forms/UPesqM2.h"

class QComboBox;
class QLineEdit;

class TfrmConAlvo : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConAlvo(QWidget* owner = nullptr);

    QLineEdit* dfNomeAlvo;
    QComboBox* cbTipoAlvo;
    QComboBox* cbCidade;
    QComboBox* cbEstado;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;
    // Stops with a message when no criterion is filled.
    void pbPesqClick() override;

private:
    void carregaListas();
};
