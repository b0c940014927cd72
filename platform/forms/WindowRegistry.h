#pragma once
// Window classes registered by class name at start-up, so that a window can be made from its
// class name alone.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/forms/Forms.h"

namespace kdv::forms {

class WindowRegistry {
public:
    using Factory = std::function<Form*(QWidget* owner)>;

    // Registers (or replaces) the factory of a class name; names compare without regard to case.
    static bool registerClass(const QString& className, Factory factory);
    // Registers class T, made through Forms::create. Usable as a static initialiser:
    //   static const bool registered = WindowRegistry::registerClass<TfrmX>("TfrmX");
    // (a static library drops an object file nobody references: keep one reference to it).
    template <class T>
    static bool registerClass(const QString& className) {
        return registerClass(className,
                             [](QWidget* owner) -> Form* { return Forms::create<T>(owner); });
    }

    static bool isRegistered(const QString& className);
    static QStringList classNames();
    // A new window of the registered class; nullptr when the class is unknown or the window
    // closed itself during its creation.
    static Form* create(const QString& className, QWidget* owner);
    static void unregisterClass(const QString& className);
};

}  // namespace kdv::forms
