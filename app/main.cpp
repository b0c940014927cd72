// Korvid: the "Posto Avançado de Serviço" module of the KDV client.

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Arranque.h"
#include "app/KdvApplication.h"
#include "core/data/EncerraAplicacao.h"
#include "core/data/ModulosDados.h"
#include "core/login/ULoginM1.h"

namespace {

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
    if (!kdv::app::temTela()) {
        std::fprintf(stderr,
                     "Korvid: no display. Start one, for example with\n"
                     "  xvfb-run -a ./kdv run\n"
                     "or run without a window system: QT_QPA_PLATFORM=offscreen ./kdv run\n");
        return 2;
    }
    KdvApplication app(argc, argv);
    QuitWhenFirstWindowShown quitWhenShown;
    if (qEnvironmentVariableIsSet("KDV_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);

    QString error;
    if (!kdv::app::preparaPrograma(QCoreApplication::applicationDirPath(), &error)) {
        std::fprintf(stderr, "Korvid: could not create the demo installation: %s\n",
                     qPrintable(error));
        return 1;
    }

    auto modulos = std::make_unique<kdv::data::ModulosDados>();
    if (kdv::data::EncerramentoPedido())
        return 0;

    return kdv::app::executaSessao(app.arguments(), executaLogin);
}
