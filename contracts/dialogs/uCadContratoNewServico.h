#pragma once
// TfrmCadContratoNewServico: the editor of one service item of a contract (and of its value
// bands), opened by the contracts window for a new item or for an item of its list.

#include "contracts/dialogs/EditorServico.h"

class TfrmCadContratoNewServico : public EditorServico {
    Q_OBJECT
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdEmpresaFaturamento MEMBER CdEmpresaFaturamento)
    Q_PROPERTY(QDateTime DtIniContrato MEMBER DtIniContrato)
    Q_PROPERTY(QDateTime DtFimContrato MEMBER DtFimContrato)
    Q_PROPERTY(QString NrCGCCPFPagador MEMBER NrCGCCPFPagador)
    Q_PROPERTY(QString DsFluxo MEMBER DsFluxo)
    Q_PROPERTY(bool VendaBase MEMBER VendaBase)
    Q_PROPERTY(bool SomenteLeitura MEMBER SomenteLeitura)
public:
    explicit TfrmCadContratoNewServico(QWidget* owner = nullptr);

    // Opening context: a new item (CdItemContrato 0) of CdContrato, or an existing item.
    int CdItemContrato = 0;
    int CdContrato = 0;
    int CdCliente = 0;
    int CdEmpresaFaturamento = 0;
    QDateTime DtIniContrato;
    QDateTime DtFimContrato;
    QString NrCGCCPFPagador;  // a new item's payer
    QString DsFluxo;
    bool VendaBase = false;
    bool SomenteLeitura = false;  // an item copied from a shipper's contract

protected:
    Contexto contexto() const override;
    void chaveGravada(int chave) override { CdItemContrato = chave; }
};
