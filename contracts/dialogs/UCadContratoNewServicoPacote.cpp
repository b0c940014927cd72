/*
 * Adapts the shared service editor to package items by choosing the package variant and mapping
 * the opening fields.
 */
#include "contracts/dialogs/UCadContratoNewServicoPacote.h"

TfrmCadContratoNewPacoteServico::TfrmCadContratoNewPacoteServico(QWidget* owner)
    : EditorServico(kdv::contracts::saborPacote(), owner) {}

// Copies the fields at each call, so later changes count.
EditorServico::Contexto TfrmCadContratoNewPacoteServico::contexto() const {
    Contexto c;
    c.chave = CdItemContratoPacote;
    c.chavePai = CdItemContrato;
    c.inicio = DtVigencia;
    c.fim = DtTermino;
    c.empresa = CdEmpresaFaturamento;
    c.pagador = NrCGCCPFPagador;
    c.somenteLeitura = SomenteLeitura;
    return c;
}
