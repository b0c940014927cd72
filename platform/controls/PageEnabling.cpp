#include "platform/controls/PageEnabling.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace kdv::controls {

void setEnabledIfChanged(QWidget* widget, bool on) {
    if (widget->testAttribute(Qt::WA_ForceDisabled) == on)
        widget->setEnabled(on);
}

PageEnabling::PageEnabling(QObject* parent) : QObject(parent) {}

bool PageEnabling::onShownPages(const QWidget* widget) {
    bool shown = true;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Asked on every record move for every container: a tab widget's pages sit in a plain
        // QStackedWidget of its own, told by its class alone before any cast.
        const QWidget* stack = w->parentWidget();
        if (!stack || stack->metaObject() != &QStackedWidget::staticMetaObject)
            continue;
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        if (!tabs)
            continue;
        if (!watched_.contains(tabs)) {
            watched_.insert(tabs);
            connect(tabs, &QTabWidget::currentChanged, this, &PageEnabling::pageChanged);
            connect(tabs, &QObject::destroyed, this,
                    [this, tabs] { watched_.remove(static_cast<const QTabWidget*>(tabs)); });
        }
        shown = shown && tabs->currentWidget() == w;
    }
    return shown;
}

void PageEnabling::setEnabled(QWidget* container, bool on, When when) {
    if (!container)
        return;
    if (when == When::Now || onShownPages(container)) {
        pending_.remove(container);
        container->setEnabled(on);
        return;
    }
    // Back to the state the container has: nothing to make.
    if (container->testAttribute(Qt::WA_ForceDisabled) == !on) {
        pending_.remove(container);
        return;
    }
    pending_.insert(container, Kept{container, on});
}

// The kept changes taken out first: a change made may lead to another one.
void PageEnabling::applyWhere(const std::function<bool(const QWidget*)>& due) {
    QList<Kept> now;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->container && !due(it->container)) {
            ++it;
            continue;
        }
        now.append(*it);
        it = pending_.erase(it);
    }
    for (const Kept& k : now)
        if (k.container)
            k.container->setEnabled(k.on);
}

void PageEnabling::settle(const QWidget* widget) {
    if (pending_.isEmpty() || !widget)
        return;
    // Read often (every look at a control): the widget's few ancestors are looked up first.
    bool due = false;
    for (const QWidget* w = widget; w && !due; w = w->isWindow() ? nullptr : w->parentWidget())
        due = pending_.contains(w);
    if (!due)
        return;
    applyWhere([widget](const QWidget* c) { return c == widget || c->isAncestorOf(widget); });
}

bool PageEnabling::enabledWhenSettled(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const auto it = pending_.constFind(w);
        const bool on = it != pending_.cend() ? it->on : !w->testAttribute(Qt::WA_ForceDisabled);
        if (!on)
            return false;
    }
    return widget != nullptr;
}

void PageEnabling::settleAll() {
    applyWhere([](const QWidget*) { return true; });
}

void PageEnabling::pageChanged() {
    applyWhere([this](const QWidget* c) { return onShownPages(c); });
}

}  // namespace kdv::controls
