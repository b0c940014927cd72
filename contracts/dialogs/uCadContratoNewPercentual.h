#pragma once
// TfrmCadItemPercentual: the base services linked to a percentage item, on which the database
// works the percentage out; add, delete and reload.

#include <QDateTime>

#include "contracts/dialogs/ListaContrato.h"

class TfrmCadItemPercentual : public ListaContrato {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
    Q_PROPERTY(bool ContratoAdesao MEMBER ContratoAdesao)
public:
    explicit TfrmCadItemPercentual(QWidget* owner = nullptr);

    // Opening context: the contract, its customer, the percentage item and its period, and
    // whether the contract is a membership contract.
    int CdContrato = 0;
    int CdCliente = 0;
    int CdItemContrato = 0;
    QDateTime DtVigencia;
    QDateTime DtTermino;
    bool ContratoAdesao = false;

private:
    void abreVinculacao(bool existente);
};
