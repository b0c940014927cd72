#include "platform/forms/AskingWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kdv::forms {

namespace {

QPointer<QWidget> g_asking;

// The window a widget acts for: a popup (menu, list of a combo box) acts for the window it
// dropped from.
QWidget* actingWindow(QWidget* widget) {
    QWidget* w = widget ? widget->window() : nullptr;
    while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

class InputFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:  // a shortcut's key reaches no widget as a key press
                if (watched->isWidgetType())
                    if (QWidget* w = actingWindow(static_cast<QWidget*>(watched)))
                        g_asking = w;
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

QWidget* blockingModal(const QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return nullptr;
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w == modal)
            return nullptr;
    return modal;
}

QWidget* askingWindow() {
    QWidget* w = g_asking;
    if (w && (!w->isVisible() || w->isMinimized()))
        w = nullptr;
    if (w)
        if (QWidget* modal = blockingModal(w))
            w = modal;
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

void followAskingWindow() {
    static InputFollower* follower = nullptr;
    if (follower || !QCoreApplication::instance())
        return;
    follower = new InputFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

void belongToAskingWindow(QWidget& dialog) {
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : askingWindow();
    if (!owner || owner == &dialog)
        return;
    if (owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!dialog.parentWidget()) {
        // No parent (the dialog's lifetime is its caller's): the window system keeps it above
        // the asking window all the same.
        dialog.winId();
        owner->winId();
        if (QWindow* window = dialog.windowHandle())
            window->setTransientParent(owner->windowHandle());
    }
}

AskingScope::AskingScope(QWidget* dialog) : previous_(g_asking) {
    if (dialog)
        g_asking = dialog;
}

AskingScope::~AskingScope() {
    g_asking = previous_;
}

}  // namespace kdv::forms
