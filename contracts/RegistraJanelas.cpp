#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::contracts {

// The contract dialogs made by class name: the contract header editor.
void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmCadContratoNewContrato>(
        QStringLiteral("TfrmCadContratoNewContrato"));
}

}  // namespace kdv::contracts
