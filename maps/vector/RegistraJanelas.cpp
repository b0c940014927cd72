/*
 * Enters TfrmMapaPonto in the window registry under its own class name as the key.
 */
#include "maps/vector/RegistraJanelas.h"

#include "maps/vector/UMapaPonto.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::vector {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmMapaPonto>(QStringLiteral("TfrmMapaPonto"));
}

}  // namespace kdv::maps::vector
