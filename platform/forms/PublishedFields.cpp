/*
 * Reaches a window's properties and methods by name through its meta-object, so callers hold
 * nothing but a QWidget pointer. Field access first checks that the class declares the property;
 * method calls look up a signature without arguments and run it directly on the caller's thread.
 */
#include "platform/forms/PublishedFields.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

namespace kdv::forms {

void setWindowField(QWidget* window, const char* field, const QVariant& value) {
    // setProperty on an undeclared name would create a dynamic property, and a misspelt field
    // would go unnoticed.
    if (window->metaObject()->indexOfProperty(field) < 0)
        qWarning("%s does not publish the field %s", window->metaObject()->className(), field);
    else
        window->setProperty(field, value);
}

QVariant windowField(const QWidget* window, const char* field) {
    if (window->metaObject()->indexOfProperty(field) < 0)
        return {};
    return window->property(field);
}

bool callWindowMethod(QWidget* window, const char* method) {
    const QMetaObject* meta = window->metaObject();
    const int index = meta->indexOfMethod(QByteArray(method) + "()");
    if (index < 0) {
        qWarning("%s has no invokable %s", meta->className(), method);
        return true;
    }
    const QMetaMethod m = meta->method(index);
    // An answer of another type is dropped and counts as true.
    if (m.returnType() == QMetaType::Bool) {
        bool answer = true;
        m.invoke(window, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
        return answer;
    }
    m.invoke(window, Qt::DirectConnection);
    return true;
}

bool callInicializa(QWidget* window) {
    return callWindowMethod(window, "Inicializa");
}

void showWindowPage(QWidget* window, const QString& pages, const QString& page) {
    auto* tabs = window->findChild<QTabWidget*>(pages);
    if (!tabs)
        return;
    // Without a match the current page stays; among pages of equal name the last one wins.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == page)
            tabs->setCurrentIndex(i);
}

}  // namespace kdv::forms
