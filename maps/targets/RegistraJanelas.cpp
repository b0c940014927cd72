#include "maps/targets/RegistraJanelas.h"

#include "maps/targets/UCadAlvoCli.h"
#include "maps/targets/UConAlvo.h"
#include "maps/targets/UConVisualizaAlvos.h"
#include "maps/targets/USelPFJ.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::targets {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmConAlvo>(QStringLiteral("TfrmConAlvo"));
    forms::WindowRegistry::registerClass<TfrmSelPFJ>(QStringLiteral("TfrmSelPFJ"));
    forms::WindowRegistry::registerClass<TFrmConVisualizaAlvos>(
        QStringLiteral("TFrmConVisualizaAlvos"));
    forms::WindowRegistry::registerClass<TfrmCadAlvoCli>(QStringLiteral("TfrmCadAlvoCli"));
}

}  // namespace kdv::maps::targets
