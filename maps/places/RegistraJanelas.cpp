#include "maps/places/RegistraJanelas.h"

#include "maps/places/UCadCid.h"
#include "maps/places/UCadPRef.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::places {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmCadCid>(QStringLiteral("TfrmCadCid"));
    forms::WindowRegistry::registerClass<TfrmCadPRef>(QStringLiteral("TfrmCadPRef"));
}

}  // namespace kdv::maps::places
