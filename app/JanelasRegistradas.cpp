/*
 * Reaches windows by property, method and object names alone, so a wrong field or method name
 * appears as a warning at run time, not as a compile error.
 */
#include "app/JanelasRegistradas.h"

#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

namespace kdv::app {

void setWindowField(QWidget* window, const char* field, const QVariant& value) {
    // setProperty with an undeclared name would quietly add a dynamic property, hence the check
    // first.
    if (window->metaObject()->indexOfProperty(field) < 0)
        qWarning("%s does not publish the field %s", window->metaObject()->className(), field);
    else
        window->setProperty(field, value);
}

void callInicializa(QWidget* window) {
    if (!QMetaObject::invokeMethod(window, "Inicializa", Qt::DirectConnection))
        qWarning("%s has no invokable Inicializa", window->metaObject()->className());
}

void showWindowPage(QWidget* window, const QString& pages, const QString& page) {
    auto* tabs = window->findChild<QTabWidget*>(pages);
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == page)
            tabs->setCurrentIndex(i);
}

}  // namespace kdv::app
