#pragma once
// TfrmCadContratoNewAnexos: the documents of a contract; a double click opens one, delete drops
// its row (the file stays in the folder), add attaches a new one.

#include <QDateTime>

#include "contracts/dialogs/ListaContrato.h"

class TfrmCadContratoNewAnexos : public ListaContrato {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(QDateTime DtIniContrato MEMBER DtIniContrato)
    Q_PROPERTY(QDateTime DtFimContrato MEMBER DtFimContrato)
public:
    explicit TfrmCadContratoNewAnexos(QWidget* owner = nullptr);

    // Opening context: the contract and its period.
    int CdContrato = 0;
    QDateTime DtIniContrato;
    QDateTime DtFimContrato;

private:
    void incluiAnexo();
    void abreAnexo();
};
