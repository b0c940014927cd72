#pragma once
// Window classes registered by class name at start-up, so that a window can be made from its
// class name alone.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/forms/Forms.h"

namespace kdv::forms {

// How an opener wants the window made. `modal`: the classic modal flag of a register's
// constructor; the window is then a dialog of its owner, not an MDI child, and the opener sizes,
// places and runs it.
struct WindowOptions {
    bool modal = false;
    // The form the opener gives the window (Forms::createAs).
    WindowForm form = WindowForm::Designed;
};

class WindowRegistry {
public:
    using Factory = std::function<Form*(QWidget* owner, const WindowOptions& options)>;

    // Registers (or replaces) the factory of a class name; names compare without regard to case.
    static bool registerClass(const QString& className, Factory factory);
    // A factory that has no modal form: asked for one, the registry makes nothing.
    using PlainFactory = std::function<Form*(QWidget* owner)>;
    static bool registerClass(const QString& className, PlainFactory factory) {
        return registerClass(
            className, Factory([f = std::move(factory)](QWidget* owner, const WindowOptions& o) {
                return o.modal ? nullptr : f(owner);
            }));
    }
    // Registers class T, made through Forms::create(owner). It has no modal form: asked for one,
    // the registry makes nothing.
    template <class T>
    static bool registerClass(const QString& className) {
        return registerClass(className, PlainFactory([](QWidget* owner) -> Form* {
                                 return Forms::create<T>(owner);
                             }));
    }
    // Registers class T whose constructor takes (owner, modal flag).
    template <class T>
    static bool registerModalClass(const QString& className) {
        return registerClass(className, [](QWidget* owner, const WindowOptions& o) -> Form* {
            return Forms::create<T>(owner, o.modal);
        });
    }

    static bool isRegistered(const QString& className);
    static QStringList classNames();
    // A new window of the registered class; nullptr when the class is unknown, cannot be made
    // the way asked, or the window closed itself during its creation.
    static Form* create(const QString& className, QWidget* owner,
                        const WindowOptions& options = {});
    static void unregisterClass(const QString& className);
};

}  // namespace kdv::forms
