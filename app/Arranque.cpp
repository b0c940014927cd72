#include "app/Arranque.h"

#include <QApplication>

#include "app/ArquivosChromium.h"
#include "app/MPrincPas.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "core/data/EncerraAplicacao.h"
#include "core/lib/AppIdentity.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/controls/GridHelpers.h"

namespace kdv::app {

bool temTela() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool preparaPrograma(const QString& pastaPadrao, QString* erro) {
    auto& identity = AppIdentity::instance();
    if (!qEnvironmentVariableIsSet("KDV_PROGRAM_DIR"))
        identity.setProgramDir(pastaPadrao);
    controls::setProgramFileName(identity.exeFileName());

    // The browser's runtime files beside the executable, then the browser pointed at them.
    initBrowserRuntimeResources();
    ExtraiArquivosChromium();
    pointBrowserAtRuntimeFiles();

    // The application's title; not Qt's display name, which would end every window's title.
    ui::setApplicationTitle(QStringLiteral("KDV - Sistema de Gerenciamento Risco"));

    if (!demo::ensureDemoInstallation(identity.programDir(), identity.settingsFilePath(), erro))
        return false;
    // The embedded engine's stored procedures; the SQL Server engine has them in the database.
    db::registerEmbeddedProcedures();
    // The windows of the subsystems, made by class name from the menus and the DDE macros.
    registraJanelasSubsistemas();
    return true;
}

int executaSessao(const QStringList& arguments, const LoginStep& login) {
    if (!identifyOperator(arguments, login) || data::EncerramentoPedido())
        return 0;
    TfrmModPrincPas principal;
    principal.show();
    return QApplication::exec();
}

}  // namespace kdv::app
