#pragma once
// The technology windows' shared routines that work on controls.

#include <QString>

class QPlainTextEdit;

namespace kdv::tech {

// Shows the monitoring's reminder as the memo's only line, in white bold letters on red, and
// makes the memo visible.
void ExibeLembrete(QPlainTextEdit* memo, const QString& texto);

// Registers the technology windows that are opened by class name (called at start-up).
void registraJanelas();

}  // namespace kdv::tech
