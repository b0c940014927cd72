#pragma once
// Windows made by class name (WindowRegistry) are reached through their published fields
// (Q_PROPERTY) and invokable methods (Q_INVOKABLE `Inicializa`), so an opener needs no header of
// the subsystem that supplies them.

#include <QString>
#include <QVariant>

class QWidget;

namespace kdv::forms {

// Sets a published field of the window; a window that does not publish it is left as it is
// (a warning names the field).
void setWindowField(QWidget* window, const char* field, const QVariant& value);
// A published field's value; an invalid QVariant when the window does not publish it.
QVariant windowField(const QWidget* window, const char* field);
// Calls an invokable method without arguments: its answer when it answers a Boolean, true when
// it answers nothing. A window without the method is left as it is (a warning names it; true).
bool callWindowMethod(QWidget* window, const char* method);
// Calls the window's `Inicializa`; false only when it answers false (a window whose list came
// out empty, which the opener then does not show).
bool callInicializa(QWidget* window);
// The window's page control `pages` shows its page named `page`.
void showWindowPage(QWidget* window, const QString& pages, const QString& page);

}  // namespace kdv::forms
