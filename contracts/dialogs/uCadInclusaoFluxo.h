#pragma once
// TfrmInclusaoFluxo: records the workflow number of a contract (TipoInclusao 0) or of an item
// (1) that has none; a number another operator recorded meanwhile is never replaced.

#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmInclusaoFluxo : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int TipoInclusao MEMBER TipoInclusao)
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
public:
    explicit TfrmInclusaoFluxo(QWidget* owner = nullptr);

    // Opening context: the contract, and the item in item mode; the opener also fills the
    // labels (lblTipo "Contrato: " or "Item: ", lblContrato the contract or the item's service).
    int TipoInclusao = 0;
    int CdContrato = 0;
    int CdItemContrato = 0;

    QLabel* lblTipo;
    QLabel* lblContrato;
    QLineEdit* edtFluxo;  // upper case, at most 20 characters
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

    int Executa();
    void btnSalvarClick();

    static const QString kFluxoContratoExiste;
    static const QString kFluxoItemExiste;
};
