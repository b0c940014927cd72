/*
 * Enters three register windows in the window registry under their class names, two through the
 * modal registration and the vehicle register through the plain one.
 */
#include "registers/RegistraJanelas.h"

#include "platform/forms/WindowRegistry.h"
#include "registers/UCadPFis.h"
#include "registers/UCadVeic.h"
#include "registers/UConVeic.h"

namespace kdv::registers {

void registraJanelas() {
    forms::WindowRegistry::registerModalClass<TfrmCadPFis>(QStringLiteral("TfrmCadPFis"));
    forms::WindowRegistry::registerClass<TfrmCadVeic>(QStringLiteral("TfrmCadVeic"));
    forms::WindowRegistry::registerModalClass<TFrmConVeic>(QStringLiteral("TFrmConVeic"));
}

}  // namespace kdv::registers
