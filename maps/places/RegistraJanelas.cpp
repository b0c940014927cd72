/*
 * Registers five place windows with the window registry, each under its class name as text, so
 * that code holding nothing but that string can create one; registraJanelas has to run before the
 * first such request is made.
 */
#include "maps/places/RegistraJanelas.h"

#include "maps/places/UCadCid.h"
#include "maps/places/UCadPApoio.h"
#include "maps/places/UCadPRef.h"
#include "maps/places/UConPApoio.h"
#include "maps/places/UPApoioQualCli.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::places {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmCadCid>(QStringLiteral("TfrmCadCid"));
    forms::WindowRegistry::registerClass<TfrmCadPRef>(QStringLiteral("TfrmCadPRef"));
    forms::WindowRegistry::registerClass<TfrmCadPApoio>(QStringLiteral("TfrmCadPApoio"));
    forms::WindowRegistry::registerClass<TfrmConPApoio>(QStringLiteral("TfrmConPApoio"));
    forms::WindowRegistry::registerClass<TfrmPApoioQualCli>(QStringLiteral("TfrmPApoioQualCli"));
}

}  // namespace kdv::maps::places
