#pragma once
// City search: by the name's beginning and the state's abbreviation, handing the chosen city
// back to the city register.

#include "core/forms/UPesqM2.h"

class QLineEdit;

class TfrmConCid : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConCid(QWidget* owner = nullptr);

    QLineEdit* dfNomeCid;
    QLineEdit* dfSiglaUF;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;
};
