#pragma once
// While it lives, a turn of the mouse wheel anywhere in the application also reaches the
// focused control as a press of the down arrow (wheel turned towards the user, or not turned)
// or the up arrow (turned away), so a list or a grid moves one line. The wheel itself goes on
// as usual. Made by the window that wants it and freed with it: the application's filter goes
// with the object.

#include <QObject>
#include <QPoint>
#include <QPointF>

class QAbstractItemView;

namespace kdv::controls {

// For a window's event filter: a turn of the wheel over the rows of `view` becomes a press of its
// up arrow (turned away from the user) or down arrow, so the view moves one row and does not
// scroll. True when `event`, sent to `watched`, was such a turn: it is spent.
bool wheelAsArrowKey(QAbstractItemView* view, QObject* watched, QEvent* event);

class WheelAsArrowKeys : public QObject {
public:
    explicit WheelAsArrowKeys(QObject* owner);
    ~WheelAsArrowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The application's filters see one turn of the wheel at every widget it is handed on to (a
    // scroll area's scroll bar, the parents while it is unhandled): a wheel event with the last
    // one's position, turn and time is that same turn.
    bool visto_ = false;
    QPointF ultimaPosicao_;
    QPoint ultimoGiro_;
    quint64 ultimoInstante_ = 0;
};

}  // namespace kdv::controls
