// Korvid: the "Posto Avançado de Serviço" module of the KDV client.

#include <cstdio>
#include <cstdlib>

#include "app/KdvApplication.h"
#include "app/MPrincPas.h"
#include "core/lib/AppIdentity.h"
#include "db/DemoInstallation.h"

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Korvid: no display. Start one, for example with\n"
                     "  xvfb-run -a ./kdv run\n"
                     "or run without a window system: QT_QPA_PLATFORM=offscreen ./kdv run\n");
        return 2;
    }
    KdvApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("KDV - Sistema de Gerenciamento Risco"));

    auto& identity = kdv::AppIdentity::instance();
    if (!qEnvironmentVariableIsSet("KDV_PROGRAM_DIR"))
        identity.setProgramDir(QCoreApplication::applicationDirPath());
    QString error;
    if (!kdv::demo::ensureDemoInstallation(identity.programDir(), identity.settingsFilePath(),
                                           &error)) {
        std::fprintf(stderr, "Korvid: could not create the demo installation: %s\n",
                     qPrintable(error));
        return 1;
    }

    TfrmModPrincPas main;
    main.show();
    return app.exec();
}
