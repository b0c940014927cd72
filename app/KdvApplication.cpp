/*
 * Installs the dialogs, caret handling and translation once the Qt base object exists, then wraps
 * the delivery of each event so that an exception becomes a message box.
 */
#include "app/KdvApplication.h"

#include <exception>

#include "platform/base/MessageService.h"
#include "platform/controls/MaskedEditCaret.h"

KdvApplication::KdvApplication(int& argc, char** argv) : QApplication(argc, argv) {
    kdv::ui::installQtDialogs();
    kdv::controls::installMaskedEditCaret(*this);
    if (!kdv::ui::installQtTranslation())
        qWarning(
            "Korvid: Qt's Portuguese translation is not installed; Qt's own dialogs stay in "
            "English.");
}

bool KdvApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, kdv::ui::applicationTitle(),
                             QString::fromUtf8(e.what()));
    } catch (...) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, kdv::ui::applicationTitle(),
                             QStringLiteral("Erro desconhecido."));
    }
    // Reached only after an exception: the event is reported as not handled and the message loop
    // carries on.
    return false;
}
