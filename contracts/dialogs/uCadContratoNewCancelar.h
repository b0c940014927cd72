#pragma once
// TfrmCadContratoNewCancelar: cancels a contract at a chosen date through the database's
// cancellation procedure, optionally as asked by the customer or for default (which also
// deactivates the customer's service post).

#include <QString>
#include <functional>

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace kdv::db {
class Connection;
}

class TfrmCadContratoNewCancelar : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CancelamentoSolicitacao MEMBER CancelamentoSolicitacao)
public:
    explicit TfrmCadContratoNewCancelar(QWidget* owner = nullptr);

    int CdContrato = 0;
    // 1 once the contract was cancelled with the box "Cancelamento por
    // solicitacao/inadimplência" checked; 0 otherwise.
    int CancelamentoSolicitacao = 0;
    // Run inside the cancellation's transaction when it was accepted with the box checked.
    std::function<void(kdv::db::Connection&)> AoCancelarPorSolicitacao;

    QDateEdit* edtDataCancelamento;
    QCheckBox* ckCancelamentoSolicitacao;
    QPushButton* btnOk;

    void btnOkClick();

    // A contract that is neither active nor suspended.
    static const QString kNaoAtivoSuspenso;
};
