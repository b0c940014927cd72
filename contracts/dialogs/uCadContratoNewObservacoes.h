#pragma once
// TfrmCadContratoNewObservacoes: a contract's dated internal notes of a month (or of the whole
// contract with "Visualizar tudo"); add, edit by a double click, delete.

#include <QDateTime>

#include "contracts/dialogs/ListaContrato.h"

class TfrmCadContratoNewObservacoes : public ListaContrato {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(QDateTime DtIniContrato MEMBER DtIniContrato)
    Q_PROPERTY(QDateTime DtFimContrato MEMBER DtFimContrato)
public:
    explicit TfrmCadContratoNewObservacoes(QWidget* owner = nullptr);

    // Opening context: the contract and its period.
    int CdContrato = 0;
    QDateTime DtIniContrato;
    QDateTime DtFimContrato;

private:
    kdv::contracts::PeriodoReferencia periodo() const;
    void abreObservacao(bool nova);
};
