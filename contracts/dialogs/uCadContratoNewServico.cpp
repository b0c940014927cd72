/*
 * Adapts the shared service editor to contract items: contexto() hands over this window's
 * properties, with CdItemContrato as the key and CdContrato as its parent.
 */
#include "contracts/dialogs/uCadContratoNewServico.h"

TfrmCadContratoNewServico::TfrmCadContratoNewServico(QWidget* owner)
    : EditorServico(kdv::contracts::saborItem(), owner) {}

EditorServico::Contexto TfrmCadContratoNewServico::contexto() const {
    Contexto c;
    c.chave = CdItemContrato;
    c.chavePai = CdContrato;
    c.inicio = DtIniContrato;
    c.fim = DtFimContrato;
    c.empresa = CdEmpresaFaturamento;
    c.pagador = NrCGCCPFPagador;
    c.fluxo = DsFluxo;
    c.vendaBase = VendaBase;
    c.somenteLeitura = SomenteLeitura;
    return c;
}
