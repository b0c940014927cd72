/*
 * Hosts windows in an MDI area: wraps each in a sub-window, gives it a name not yet in use, finds
 * it again by name or class and arranges the sub-windows. A host belongs to its area, and the last
 * one attached is the current one until that area is destroyed. Both lookups go through windows(),
 * which leaves out forms already closed, and search from the newest window back.
 */
#include "platform/forms/MdiHost.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>

#include "platform/forms/Form.h"

namespace kdv::forms {

namespace {
QPointer<MdiHost> g_current;
}

MdiHost::MdiHost(QMdiArea* area) : QObject(area), area_(area) {}

MdiHost* MdiHost::attach(QMdiArea* area) {
    auto* host = new MdiHost(area);
    g_current = host;
    return host;
}

MdiHost* MdiHost::current() {
    return g_current;
}

QMdiSubWindow* MdiHost::add(QWidget* window) {
    // Forms::finish has already named a form before its creation step; excepting the window itself
    // keeps this second pass from seeing its own name as taken and adding a suffix.
    window->setObjectName(uniqueName(window->objectName(), window));
    auto* sub = area_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window freed by its owner or its opener takes its frame with it, so the frame's window
    // list never keeps an empty sub-window.
    connect(window, &QObject::destroyed, sub, [sub] {
        sub->hide();
        sub->deleteLater();
    });
    sub->show();
    return sub;
}

QString MdiHost::uniqueName(const QString& name, const QWidget* except) const {
    if (name.isEmpty())
        return name;
    QSet<QString> taken;
    for (QWidget* w : windows())
        if (w != except)
            taken.insert(w->objectName().toLower());
    // Windows outside the frame count too, so a form shown as its own window shares the same set
    // of names.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except)
            taken.insert(w->objectName().toLower());
    // Component names are compared without regard to case.
    QString result = name;
    // With "fLista" and "flista_1" taken, a new "fLista" becomes "fLista_2".
    for (int i = 1; taken.contains(result.toLower()); ++i)
        result = name + QLatin1Char('_') + QString::number(i);
    return result;
}

QList<QWidget*> MdiHost::windows() const {
    QList<QWidget*> list;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        // A window already closed (its owner went) is on its way out.
        const auto* form = qobject_cast<const Form*>(sub->widget());
        if (sub->widget() && !(form && form->isClosed()))
            list.append(sub->widget());
    }
    return list;
}

QWidget* MdiHost::findByName(const QString& name) const {
    const auto list = windows();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

QWidget* MdiHost::findByClass(const char* className) const {
    const auto list = windows();
    // inherits also matches windows of derived classes, and the name must be the meta-object's,
    // namespace included.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->inherits(className))
            return *it;
    return nullptr;
}

void MdiHost::bringToFront(QWidget* window) {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == window) {
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            sub->raise();
            area_->setActiveSubWindow(sub);
            return;
        }
}

void MdiHost::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            subs.append(sub);
    if (subs.isEmpty())
        return;
    const QRect r = area_->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // A maximised sub-window must return to its normal state before it is given its cell.
        subs[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int w = r.width() / n;
            // The last column takes the rounding remainder: 1000 pixels for three windows give
            // 333, 333 and 334.
            subs[i]->setGeometry(r.left() + i * w, r.top(), i == n - 1 ? r.width() - i * w : w,
                                 r.height());
        } else {
            const int h = r.height() / n;
            subs[i]->setGeometry(r.left(), r.top() + i * h, r.width(),
                                 i == n - 1 ? r.height() - i * h : h);
        }
    }
}

// With the frame active, or no window at all, the form in the area's active sub-window is the
// answer; another active window, such as a dialog, is returned as it is. The result can be
// nullptr.
QWidget* activeForm() {
    QWidget* active = QApplication::activeWindow();
    if (auto* host = MdiHost::current()) {
        if (!active || active == host->area()->window())
            if (auto* sub = host->area()->activeSubWindow())
                return sub->widget();
    }
    return active;
}

void MdiHost::cascade() {
    area_->cascadeSubWindows();
}

}  // namespace kdv::forms
