#pragma once
// The justification an operator gives for raising no non-conformity on an alert whose customer
// requires one: one of the reasons of the customer's rule for the alert's type.

#include "core/forms/UFrmBase.h"

class QComboBox;
class QLabel;

namespace kdv::data {
class DataSet;
}

class TfrmNConfAlertaJust : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CdTpNConf MEMBER CdTpNConf)
    Q_PROPERTY(QString CdJustificativa MEMBER CdJustificativa)
public:
    explicit TfrmNConfAlertaJust(QWidget* owner = nullptr);

    int CdCli = 0;
    int CdTpNConf = 0;
    // The chosen cdJustificaNConfAlerta, after "&Justificar".
    QString CdJustificativa;

    Q_INVOKABLE void Inicializa();

    QLabel* lTitulo;
    kdv::data::DataSet* qryJustificativas;
    QComboBox* cbJustificativa;
    QPushButton* btnJustificar;
    QPushButton* btnCancelar;

    void btnJustificarClick();

private:
    void escolheu();
};
