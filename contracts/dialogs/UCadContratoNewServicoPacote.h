#pragma once
// TfrmCadContratoNewPacoteServico: the editor of one service inside a package item of a
// contract, opened by the package's list for a new service or for a row of the list.

#include "contracts/dialogs/EditorServico.h"

class TfrmCadContratoNewPacoteServico : public EditorServico {
    Q_OBJECT
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(int CdItemContratoPacote MEMBER CdItemContratoPacote)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdEmpresaFaturamento MEMBER CdEmpresaFaturamento)
    Q_PROPERTY(QString NrCGCCPFPagador MEMBER NrCGCCPFPagador)
    Q_PROPERTY(bool SomenteLeitura MEMBER SomenteLeitura)
public:
    explicit TfrmCadContratoNewPacoteServico(QWidget* owner = nullptr);

    // Opening context: the package item, and a new service (CdItemContratoPacote 0) starting
    // with the period DtVigencia to DtTermino, or an existing one.
    int CdItemContrato = 0;
    int CdItemContratoPacote = 0;
    QDateTime DtVigencia;
    QDateTime DtTermino;
    int CdCliente = 0;
    int CdEmpresaFaturamento = 0;
    QString NrCGCCPFPagador;
    bool SomenteLeitura = false;  // a service copied from a shipper's package

protected:
    Contexto contexto() const override;
    void chaveGravada(int chave) override { CdItemContratoPacote = chave; }
};
