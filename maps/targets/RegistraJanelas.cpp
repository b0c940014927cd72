/*
 * Ties class names to window classes in WindowRegistry, so that code holding just a name can
 * create one of these windows; registraJanelas has to run before the first such request.
 */
#include "maps/targets/RegistraJanelas.h"

#include "maps/targets/UCadAlertaCliente.h"
#include "maps/targets/UCadAlvo.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "maps/targets/UCadAlvoCli.h"
#include "maps/targets/UConAlvo.h"
#include "maps/targets/UConVisualizaAlvos.h"
#include "maps/targets/USelPFJ.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::targets {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmCadAlvo>(QStringLiteral("TfrmCadAlvo"));
    forms::WindowRegistry::registerClass<TfrmConAlvo>(QStringLiteral("TfrmConAlvo"));
    forms::WindowRegistry::registerClass<TfrmSelPFJ>(QStringLiteral("TfrmSelPFJ"));
    // The text repeats the class name letter by letter, here with an upper-case F; a caller has to
    // use the same spelling.
    forms::WindowRegistry::registerClass<TFrmConVisualizaAlvos>(
        QStringLiteral("TFrmConVisualizaAlvos"));
    forms::WindowRegistry::registerClass<TfrmCadAlvoCli>(QStringLiteral("TfrmCadAlvoCli"));
    forms::WindowRegistry::registerClass<TfrmCadAlvoAcao>(QStringLiteral("TfrmCadAlvoAcao"));
    forms::WindowRegistry::registerClass<TfrmCadAlertaCliente>(
        QStringLiteral("TfrmCadAlertaCliente"));
}

}  // namespace kdv::maps::targets
