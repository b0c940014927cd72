#include "app/KdvApplication.h"

#include <exception>

#include "platform/base/MessageService.h"

KdvApplication::KdvApplication(int& argc, char** argv) : QApplication(argc, argv) {
    kdv::ui::installQtDialogs();
}

bool KdvApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, applicationDisplayName(),
                             QString::fromUtf8(e.what()));
    } catch (...) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, applicationDisplayName(),
                             QStringLiteral("Erro desconhecido."));
    }
    return false;
}
