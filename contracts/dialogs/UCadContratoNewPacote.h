#pragma once
// TfrmCadContratoNewPacote: the services inside a package item, with add, delete and reload; a
// double click opens a service in its editor.

#include <QDateTime>

#include "contracts/dialogs/ListaContrato.h"

class QLineEdit;

class TfrmCadContratoNewPacote : public ListaContrato {
    Q_OBJECT
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdEmpresaFaturamento MEMBER CdEmpresaFaturamento)
    Q_PROPERTY(QString NrCGCCPFCliente MEMBER NrCGCCPFCliente)
    Q_PROPERTY(bool ContratoAdesao MEMBER ContratoAdesao)
public:
    explicit TfrmCadContratoNewPacote(QWidget* owner = nullptr);

    // Opening context: the package item, its period, the contract's customer and billing
    // company, the customer's CNPJ/CPF, and whether the contract is a membership contract.
    int CdItemContrato = 0;
    QDateTime DtVigencia;
    QDateTime DtTermino;
    int CdCliente = 0;
    int CdEmpresaFaturamento = 0;
    QString NrCGCCPFCliente;
    bool ContratoAdesao = false;

    // The current row repeated below the grid; nothing typed there is written.
    QLineEdit* edtDetalheVigencia = nullptr;
    QLineEdit* edtDetalheTermino = nullptr;
    QLineEdit* edtDetalheValor = nullptr;
    QLineEdit* edtDetalheFranquia = nullptr;

private:
    QWidget* montaDetalhe(QWidget* pai);
    void mostraDetalhe();
    void incluiServico();
    void abreServico();
};
