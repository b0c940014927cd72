#pragma once
// The start-up that the program and the window tool (korvid-janela) share, from the display
// check to the windows registered by class name.

#include <QString>

namespace kdv::app {

// Whether a window system is reachable: a display, Wayland, or a Qt platform chosen by hand.
bool temTela();

// After the application object: the program folder (KDV_PROGRAM_DIR, else `pastaPadrao`), the
// browser's runtime files beside it, the application's title, the demo installation where it is
// missing, the embedded engine's procedures and the subsystems' windows by class name. False,
// with the reason, when the installation cannot be made.
bool preparaPrograma(const QString& pastaPadrao, QString* erro);

}  // namespace kdv::app
