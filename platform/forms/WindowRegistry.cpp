/*
 * Keeps one process-wide table of factories under lower-cased class names, while each entry
 * retains the spelling it was registered with for listing. Creating a window looks up its factory
 * and runs it inside a scope that carries the requested form.
 */
#include "platform/forms/WindowRegistry.h"

#include <QHash>

namespace kdv::forms {

namespace {

struct Entry {
    QString name;
    WindowRegistry::Factory factory;
};

// Function-local, so registrations from static initialisers find it constructed.
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> entries;
    return entries;
}

}  // namespace

bool WindowRegistry::registerClass(const QString& className, Factory factory) {
    table().insert(className.toLower(), {className, std::move(factory)});
    return true;
}

bool WindowRegistry::isRegistered(const QString& className) {
    return table().contains(className.toLower());
}

QStringList WindowRegistry::classNames() {
    QStringList names;
    for (const Entry& e : std::as_const(table()))
        names.append(e.name);
    // QHash iterates in no defined order; sorting makes the list repeatable.
    names.sort(Qt::CaseInsensitive);
    return names;
}

Form* WindowRegistry::create(const QString& className, QWidget* owner,
                             const WindowOptions& options) {
    const auto it = table().constFind(className.toLower());
    // Calling an empty std::function would throw, so such an entry counts as unknown.
    if (it == table().constEnd() || !it->factory)
        return nullptr;
    // Must stay alive until the factory returns.
    const Forms::FormScope scope(options.form);
    return it->factory(owner, options);
}

void WindowRegistry::unregisterClass(const QString& className) {
    table().remove(className.toLower());
}

}  // namespace kdv::forms
