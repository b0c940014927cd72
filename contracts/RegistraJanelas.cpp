#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "contracts/dialogs/UCadContratoNewServicoPacote.h"
#include "contracts/dialogs/uCadContratoNewGrade.h"
#include "contracts/dialogs/uCadContratoNewProcurar.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "contracts/dialogs/uFatPesquisaCliente.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::contracts {

// The contract windows made by class name: the contracts window (opened by the customer window
// and by its own membership tab), the header editor, the two search dialogs and the editors of
// items, package services and value bands.
void registraJanelas() {
    using forms::WindowRegistry;
    WindowRegistry::registerClass<TfrmCadContratoNew>(QStringLiteral("TfrmCadContratoNew"));
    WindowRegistry::registerClass<TfrmCadContratoNewContrato>(
        QStringLiteral("TfrmCadContratoNewContrato"));
    WindowRegistry::registerClass<TfrmCadContratoNewProcurar>(
        QStringLiteral("TfrmCadContratoNewProcurar"));
    WindowRegistry::registerClass<TfrmFATPesquisaCliente>(QStringLiteral("TfrmFATPesquisaCliente"));
    WindowRegistry::registerClass<TfrmCadContratoNewServico>(
        QStringLiteral("TfrmCadContratoNewServico"));
    WindowRegistry::registerClass<TfrmCadContratoNewPacoteServico>(
        QStringLiteral("TfrmCadContratoNewPacoteServico"));
    WindowRegistry::registerClass<TfrmCadContratoNewGrade>(
        QStringLiteral("TfrmCadContratoNewGrade"));
}

}  // namespace kdv::contracts
