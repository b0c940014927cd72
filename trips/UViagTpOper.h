#pragma once
// The change of a trip's operation type (transfer, collection, delivery, both), written with a
// monitoring note in one transaction.

#include "core/forms/UFrmBase.h"

class QPushButton;
class QRadioButton;

class TfrmViagTpOper : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int TpOperAtual MEMBER TpOperAtual)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmViagTpOper(QWidget* owner = nullptr);

    int CdViag = 0;
    int TpOperAtual = 0;  // VIAGEM.FLTPOPER
    int CdMonit = 0;
    QString DsTpOperAtual;
    QString DsTpOperNova;
    bool FlAlterou = false;

    // Checks the current type and remembers its caption.
    Q_INVOKABLE void MostraTpOper();

    QRadioButton* rbTransferencia;
    QRadioButton* rbColeta;
    QRadioButton* rbEntrega;
    QRadioButton* rbColetaEntrega;
    QPushButton* pbConfirma;
    QPushButton* pbCancela;

    void pbConfirmaClick();

private:
    // The checked type, 0 when none.
    int tipoEscolhido() const;
    QRadioButton* botaoDoTipo(int tipo) const;
    bool grava(int tipo);
    void ajustaConfirma();
};
