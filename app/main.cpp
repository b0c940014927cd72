// Korvid: the "Posto Avançado de Serviço" module of the KDV client.

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ArquivosChromium.h"
#include "app/KdvApplication.h"
#include "app/MPrincPas.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "app/Repasse.h"
#include "core/data/EncerraAplicacao.h"
#include "core/data/UDM.h"
#include "core/data/UDataModuleUnidac.h"
#include "core/data/USocketDM.h"
#include "core/lib/AppIdentity.h"
#include "core/login/ULoginM1.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/controls/GridHelpers.h"

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The login window, modal, owned by the application; true when an operator logged in.
bool executaLogin() {
    return TfrmLogin::Executa(nullptr);
}

// Start-up measurement: with KDV_QUIT_WHEN_SHOWN the process ends as soon as its first window
// (the main window, or a box that start-up shows before it) is up.
class QuitWhenFirstWindowShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Korvid: no display. Start one, for example with\n"
                     "  xvfb-run -a ./kdv run\n"
                     "or run without a window system: QT_QPA_PLATFORM=offscreen ./kdv run\n");
        return 2;
    }
    // The browser engine shares its GL contexts with the windows; it must be said before the
    // application exists. Its sub-processes are QtWebEngineProcess, never this program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    KdvApplication app(argc, argv);
    QuitWhenFirstWindowShown quitWhenShown;
    if (qEnvironmentVariableIsSet("KDV_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);

    auto& identity = kdv::AppIdentity::instance();
    if (!qEnvironmentVariableIsSet("KDV_PROGRAM_DIR"))
        identity.setProgramDir(QCoreApplication::applicationDirPath());
    kdv::controls::setProgramFileName(identity.exeFileName());

    // The browser's runtime files beside the executable, then the browser pointed at them.
    kdv::app::initBrowserRuntimeResources();
    kdv::app::ExtraiArquivosChromium();
    kdv::app::pointBrowserAtRuntimeFiles();

    // The application's title; not Qt's display name, which would end every window's title.
    kdv::ui::setApplicationTitle(QStringLiteral("KDV - Sistema de Gerenciamento Risco"));

    QString error;
    if (!kdv::demo::ensureDemoInstallation(identity.programDir(), identity.settingsFilePath(),
                                           &error)) {
        std::fprintf(stderr, "Korvid: could not create the demo installation: %s\n",
                     qPrintable(error));
        return 1;
    }

    // The embedded engine's stored procedures; the SQL Server engine has them in the database.
    kdv::db::registerEmbeddedProcedures();
    // The windows of the subsystems, made by class name from the menus and the DDE macros.
    kdv::app::registraJanelasSubsistemas();

    auto dm = std::make_unique<kdv::data::Tdm>();
    auto socketDM = std::make_unique<kdv::data::TSocketDM>();
    auto unidacDM = std::make_unique<kdv::data::TunidacDM>();
    if (kdv::data::EncerramentoPedido())
        return 0;

    const bool logado = kdv::app::identifyOperator(app.arguments(), executaLogin);
    std::unique_ptr<TfrmModPrincPas> principal;
    if (logado && !kdv::data::EncerramentoPedido()) {
        principal = std::make_unique<TfrmModPrincPas>();
        principal->show();
    }
    const int result = principal ? app.exec() : 0;
    principal.reset();
    return result;
}
