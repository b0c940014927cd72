#include "platform/forms/Forms.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "platform/forms/AskingWindow.h"
#include "platform/forms/MdiHost.h"

namespace kdv::forms {

namespace {

WindowForm g_nextForm = WindowForm::Designed;

void makeOwnWindow(Form* window, bool onTop, bool modalDialog) {
    window->setMdiChild(false);
    // A window already in the frame leaves it, and its empty sub-window goes.
    QMdiSubWindow* sub = window->mdiSubWindow();
    QWidget* parent = sub ? window->formOwner() : window->parentWidget();
    // A window whose owner is blocked by a modal one would be blocked with it.
    if (QWidget* modal = blockingModal(window))
        parent = modal;
    Qt::WindowFlags flags = (modalDialog ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!modalDialog)
        flags |= Qt::WindowMinMaxButtonsHint;
    else
        flags |= Qt::WindowMaximizeButtonHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    const bool visible = window->isVisible();
    if (sub)
        sub->setWidget(nullptr);
    window->setParent(parent, flags);
    if (sub)
        sub->deleteLater();
    if (visible && !modalDialog)
        window->show();
}

}  // namespace

Forms::FormScope::FormScope(WindowForm form) : previous_(g_nextForm) {
    g_nextForm = form;
}

Forms::FormScope::~FormScope() {
    g_nextForm = previous_;
}

void Forms::applyForm(Form* window, WindowForm form) {
    switch (form) {
        case WindowForm::Designed:
            if (window->isMdiChild() && blockingModal(window))
                makeOwnWindow(window, false, false);
            break;
        case WindowForm::MdiChild:
            window->setMdiChild(true);
            break;
        case WindowForm::Normal:
            makeOwnWindow(window, false, false);
            break;
        case WindowForm::StayOnTop:
            makeOwnWindow(window, true, false);
            break;
        case WindowForm::Modal:
            makeOwnWindow(window, false, true);
            window->setVisibleOnCreate(false);
            break;
    }
}

Form* Forms::finish(Form* window) {
    const WindowForm form = g_nextForm;
    // Windows made by this one's creation step take their own designed form.
    const FormScope own(WindowForm::Designed);
    applyForm(window, form);
    auto* host = MdiHost::current();
    // The classic frame names a second copy of a form before its creation step runs.
    if (window->isMdiChild() && host)
        window->setObjectName(host->uniqueName(window->objectName(), window));
    window->FormCreate();
    if (window->isClosed()) {
        window->deleteLater();
        return nullptr;
    }
    if (window->isMdiChild() && host)
        host->add(window);
    else if (window->isMdiChild() || window->visibleOnCreate() || form == WindowForm::Normal ||
             form == WindowForm::StayOnTop)
        window->show();
    return window;
}

}  // namespace kdv::forms
