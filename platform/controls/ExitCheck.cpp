#include "platform/controls/ExitCheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

namespace {

int g_suspensions = 0;

// The window a control belongs to: its MDI sub-window when it has one, else its top level.
const QWidget* windowOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p) || p->isWindow())
            return p;
    return nullptr;
}

// A focus moved by the operator (or by the window itself) between its controls; a box, a menu
// or another window taking the focus is no exit.
bool leftForAnotherControl(const QWidget* control, const QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return false;
        default:
            break;
    }
    const QWidget* next = QApplication::focusWidget();
    return next && next != control && !control->isAncestorOf(next) &&
           windowOf(next) == windowOf(control);
}

}  // namespace

ExitCheck::Suspension::Suspension() {
    ++g_suspensions;
}

ExitCheck::Suspension::~Suspension() {
    --g_suspensions;
}

bool ExitCheck::suspended() {
    return g_suspensions > 0;
}

ExitCheck::ExitCheck(QWidget* control, Check check)
    : QObject(control), control_(control), check_(std::move(check)) {
    setObjectName(QStringLiteral("exitCheck"));
    control->installEventFilter(this);
}

ExitCheck* ExitCheck::install(QWidget* control, Check check) {
    delete of(control);
    return new ExitCheck(control, std::move(check));
}

ExitCheck* ExitCheck::of(const QWidget* control) {
    return control ? control->findChild<ExitCheck*>(QStringLiteral("exitCheck"),
                                                    Qt::FindDirectChildrenOnly)
                   : nullptr;
}

bool ExitCheck::run() {
    if (running_ || !control_ || !check_)
        return true;
    running_ = true;
    QWidget* foco = control_;
    bool aceito = true;
    try {
        aceito = check_(foco);
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
    if (!aceito)
        giveFocusBack(foco);
    return aceito;
}

// Queued: the focus change that ran the check is still under way (a page control may be
// showing another page).
void ExitCheck::giveFocusBack(QWidget* target) {
    QPointer<QWidget> alvo(target);
    QMetaObject::invokeMethod(
        this,
        [alvo] {
            if (!alvo)
                return;
            // Going back to the refused control is no exit of the control that had the focus.
            const Suspension suspensa;
            ShowPagesOf(alvo);
            alvo->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool ExitCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::FocusOut && !suspended() &&
        leftForAnotherControl(control_, static_cast<QFocusEvent*>(event))) {
        // An error of the check ends in its box here: nothing escapes into the event loop.
        try {
            run();
        } catch (const std::exception& e) {
            showControlError(e);
        }
    }
    return false;
}

void ShowPagesOf(QWidget* control) {
    const ExitCheck::Suspension suspensa;
    QWidget* filho = control;
    for (QWidget* p = control ? control->parentWidget() : nullptr; p;
         filho = p, p = p->parentWidget()) {
        if (auto* pilha = qobject_cast<QStackedWidget*>(p)) {
            const int i = pilha->indexOf(filho);
            if (i < 0)
                continue;
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentIndex(i);
            else
                pilha->setCurrentIndex(i);
        }
    }
}

}  // namespace kdv::controls
