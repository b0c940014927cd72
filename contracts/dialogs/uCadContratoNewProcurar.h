#pragma once
// TfrmCadContratoNewProcurar: finds the customer of a contract by the contract's number.

#include "core/forms/UFrmBase.h"

class QLineEdit;
class QPushButton;

class TfrmCadContratoNewProcurar : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdClienteEncontrado MEMBER CdClienteEncontrado)
public:
    explicit TfrmCadContratoNewProcurar(QWidget* owner = nullptr);

    // The customer of the contract found; 0 while none was found.
    int CdClienteEncontrado = 0;

    QLineEdit* edtContrato;
    QPushButton* btnPesquisar;

    // The search: a whole number of at least 1 that names a contract closes the window.
    void btnPesquisarClick();

protected:
    void showEvent(QShowEvent* event) override;
};
