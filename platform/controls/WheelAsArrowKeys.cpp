/*
 * Turns wheel movements into arrow key presses in two ways. wheelAsArrowKey() is called from a
 * window's own filter and replaces the wheel over one view; WheelAsArrowKeys filters the whole
 * application and adds a key press while the wheel goes on. Both send the key directly, so it is
 * handled before they return.
 */
#include "platform/controls/WheelAsArrowKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace kdv::controls {

namespace {

// A vertical angle of 120 gives Up; -120 gives Down, and so does 0, as in a purely sideways turn.
int setaDoGiro(const QWheelEvent* roda) {
    return roda->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
}

}  // namespace

bool wheelAsArrowKey(QAbstractItemView* view, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || watched != view->viewport())
        return false;
    QKeyEvent aperto(QEvent::KeyPress, setaDoGiro(static_cast<const QWheelEvent*>(event)),
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &aperto);
    return true;
}

WheelAsArrowKeys::WheelAsArrowKeys(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
}

WheelAsArrowKeys::~WheelAsArrowKeys() {
    // The application object may already be gone when this one is freed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WheelAsArrowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    if (!watched->isWidgetType())
        return false;  // the window system's window hands it on to its widget
    const auto* roda = static_cast<const QWheelEvent*>(event);
    // visto_ keeps the first turn from being compared with the members' starting values.
    const bool repassada = visto_ && roda->globalPosition() == ultimaPosicao_ &&
                           roda->angleDelta() == ultimoGiro_ &&
                           roda->timestamp() == ultimoInstante_;
    if (repassada)
        return false;
    visto_ = true;
    ultimaPosicao_ = roda->globalPosition();
    ultimoGiro_ = roda->angleDelta();
    ultimoInstante_ = roda->timestamp();
    if (QWidget* foco = QApplication::focusWidget()) {
        QKeyEvent pressao(QEvent::KeyPress, setaDoGiro(roda), Qt::NoModifier);
        QCoreApplication::sendEvent(foco, &pressao);
    }
    return false;
}

}  // namespace kdv::controls
