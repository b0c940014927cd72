/*
 * Runs a dialog-based window that stands alone or sits in an MDI sub-window, and asks one close
 * query before it closes, except when its owner is destroyed. closeForm marks a close as the
 * form's own and closeEvent then runs the query; an unmarked close is put off and becomes
 * closeRequested, while done runs the same query for a dialog that ends with a result. closed_
 * keeps the close step from running twice and is cleared at the next show. The rest places the
 * window, routes Enter and Esc to buttons and reports activation.
 */
#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "platform/forms/ApplicationHint.h"
#include "platform/forms/MdiHost.h"

namespace kdv::forms {

QPushButton* newButton(QWidget* parent, const char* name, const QString& caption,
                       const char* hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    setHint(b, QString::fromUtf8(hint));
    return b;
}

bool canTakeFocus(const QWidget* control) {
    return control && control->isVisible() && control->isEnabled();
}

Form::Form(QWidget* owner) : QDialog(owner), owner_(owner) {
    // The owner need not stay the parent: once the form is hosted in a sub-window it is no longer
    // deleted as the owner's child, so the link is kept by signal.
    if (owner)
        connect(owner, &QObject::destroyed, this, &Form::ownerGone);
}

Form::~Form() = default;

void Form::setMdiChild(bool on) {
    mdiChild_ = on;
    // An MDI child frees itself when it closes; a dialog is freed by its caller.
    setAttribute(Qt::WA_DeleteOnClose, on);
}

QMdiSubWindow* Form::mdiSubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

namespace {

// The push buttons of this form, not of a form placed inside it.
QList<QPushButton*> ownButtons(const Form* form) {
    QList<QPushButton*> list;
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        const QWidget* w = b->parentWidget();
        while (w && !qobject_cast<const Form*>(w))
            w = w->parentWidget();
        if (w == form)
            list.append(b);
    }
    return list;
}

}  // namespace

void Form::setDefaultButton(QPushButton* button) {
    for (QPushButton* b : ownButtons(this))
        if (b != button)
            b->setDefault(false);
    if (button)
        button->setDefault(true);
}

QPushButton* Form::defaultButton() const {
    for (QPushButton* b : ownButtons(this))
        if (b->isDefault() && !b->isHidden())
            return b;
    return nullptr;
}

void Form::maximize() {
    if (auto* sub = mdiSubWindow())
        sub->showMaximized();
    else
        showMaximized();
}

bool Form::closeForm() {
    if (closed_)
        return true;
    ownPath_ = true;
    // An MDI child may be gone when close returns, so the members are touched only while the guard
    // holds, and a vanished form counts as closed. Resetting ownPath_ after a refusal lets the
    // next title-bar close go through closeRequested again.
    QPointer<Form> self(this);
    if (auto* sub = mdiSubWindow())
        sub->close();  // asks this widget first, then frees the sub-window with it
    else
        close();
    if (self)
        ownPath_ = false;
    return !self || closed_;
}

void Form::closeRequested() {
    if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled())
        cancelButton_->click();
    else
        closeForm();
}

void Form::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!ownPath_) {
        // Nested closes are refused while one is running, so the request runs afterwards.
        event->ignore();
        // The queued call is tied to this form and is dropped if the form is destroyed before it
        // runs.
        QMetaObject::invokeMethod(this, &Form::closeRequested, Qt::QueuedConnection);
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set before FormClose, so that a closeForm called from inside that step returns at once
    // instead of asking the query again.
    closed_ = true;
    FormClose();
    event->accept();
}

// accept and reject end here. A refused query returns before QDialog::done, so the dialog stays up
// and a modal run goes on.
void Form::done(int result) {
    if (!closed_) {
        if (!FormCloseQuery())
            return;
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
            cancelButton_->click();
            return;
        }
        // Without a usable cancel button an MDI child leaves Esc alone, since QDialog would reject
        // and so close it; a plain dialog falls through to that reject, which reaches done.
        if (mdiChild_) {
            event->ignore();
            return;
        }
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        // Enter on the numeric keypad arrives with KeypadModifier. A disabled default button still
        // uses up the key, so nothing else answers it.
        if (QPushButton* b = defaultButton()) {
            if (b->isEnabled())
                b->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    closed_ = false;  // a dialog may be shown again after it closed
    if (positioned_ || !isWindow() || position_ == Position::Designed)
        return;
    // Placed once only: a later show leaves the window where the operator moved it.
    positioned_ = true;
    // a window shown maximised keeps the place the window system gives it
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QRect around;
    if (position_ == Position::OwnerFormCenter && owner_)
        around = owner_->window()->frameGeometry();
    // A null rectangle passes the choice on: owner's window, then the MDI frame's window, then the
    // screen. For a 400x300 frame around a 1000x800 rectangle at (100, 100), the centre is (599,
    // 499) and the top left becomes (400, 350).
    if (around.isNull() &&
        (position_ == Position::MainFormCenter || position_ == Position::OwnerFormCenter)) {
        if (auto* host = MdiHost::current())
            around = host->area()->window()->frameGeometry();
    }
    if (around.isNull()) {
        if (auto* screen = this->screen())
            around = screen->availableGeometry();
    }
    if (!around.isNull()) {
        QRect frame = frameGeometry();
        frame.moveCenter(around.center());
        move(frame.topLeft());
    }
}

void Form::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Serves a form that is its own window; a hosted one is not, and gets its activation through
    // watchSubWindow.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        FormActivate();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    return QDialog::event(event);
}

void Form::watchSubWindow() {
    auto* sub = mdiSubWindow();
    // Every parent change comes here, so an unchanged sub-window must return early or its signal
    // would be connected twice.
    if (sub == watchedSub_)
        return;
    if (watchedSub_)
        disconnect(watchedSub_, nullptr, this, nullptr);
    watchedSub_ = sub;
    frameCurrent_ = false;
    if (!sub)
        return;
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
                if (before.testFlag(Qt::WindowActive) || !now.testFlag(Qt::WindowActive))
                    return;
                followFrame(sub->mdiArea());
                // The frame marks its child inactive while the program is in the background
                // and active again when it comes back: the same child going on is no activation.
                if (frameCurrent_)
                    return;
                frameCurrent_ = true;
                FormActivate();
            });
}

void Form::followFrame(QMdiArea* area) {
    if (area == watchedArea_)
        return;
    if (watchedArea_)
        disconnect(watchedArea_, nullptr, this, nullptr);
    watchedArea_ = area;
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // The signal also comes with nullptr when no child is active; that is no other child
            // taking over, so the mark stays.
            if (active && active != watchedSub_)
                frameCurrent_ = false;
        });
}

void Form::ownerGone() {
    // The classic owner frees what it owns: no close query, no close step.
    closed_ = true;
    // The sub-window takes the hosted form with it. Hiding acts at once, while the free waits for
    // the event loop.
    if (auto* sub = mdiSubWindow()) {
        sub->hide();
        sub->deleteLater();
    } else {
        hide();
        deleteLater();
    }
}

}  // namespace kdv::forms
