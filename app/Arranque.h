#pragma once
// The start-up that the program and the window tool (korvid-janela) share, from the display
// check to the windows registered by class name.

#include <QString>
#include <QStringList>

#include "app/Repasse.h"

namespace kdv::app {

// Whether a window system is reachable: a display, Wayland, or a Qt platform chosen by hand.
bool temTela();

// After the application object: the program folder (KDV_PROGRAM_DIR, else `pastaPadrao`), the
// browser's runtime files beside it, the application's title, the demo installation where it is
// missing, the embedded engine's procedures and the subsystems' windows by class name. False,
// with the reason, when the installation cannot be made.
bool preparaPrograma(const QString& pastaPadrao, QString* erro);

// After the data modules: the hand-over or the login, then, when an operator is in and the run
// was not asked to end, the main window and the message loop until it closes. Without an
// operator no main window is made and the answer is 0 at once.
int executaSessao(const QStringList& arguments, const LoginStep& login);

}  // namespace kdv::app
