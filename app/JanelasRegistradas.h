#pragma once
// The windows the main window brings up are made by class name and reached through their
// published fields (Q_PROPERTY) and `Inicializa` (Q_INVOKABLE), so the frame needs no header of
// the subsystems that supply them.

#include <QString>
#include <QVariant>

class QWidget;

namespace kdv::app {

// A published field of the window; a window that does not publish it is left as it is
// (a warning names the field).
void setWindowField(QWidget* window, const char* field, const QVariant& value);
// Calls the window's `Inicializa`.
void callInicializa(QWidget* window);
// The window's page control `pages` shows its page named `page`.
void showWindowPage(QWidget* window, const QString& pages, const QString& page);

}  // namespace kdv::app
