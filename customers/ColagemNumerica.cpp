/*
 * Watches the key presses of one edit, lets digits through and drops other typed text. instala
 * hangs the filter on the edit, eventFilter then decides key by key, and colavel judges the
 * clipboard text before the edit sees the paste.
 */
#include "customers/ColagemNumerica.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "platform/base/MessageService.h"

namespace kdv::customers {

ColagemNumerica::ColagemNumerica(QWidget* edit, bool shiftInsert)
    : QObject(edit), shiftInsert_(shiftInsert) {
    edit->installEventFilter(this);
}

ColagemNumerica* ColagemNumerica::instala(QWidget* edit, bool shiftInsert) {
    // The edit is the filter's QObject parent and deletes it when it is destroyed itself, so the
    // caller may ignore the returned pointer.
    return new ColagemNumerica(edit, shiftInsert);
}

bool ColagemNumerica::colavel(const QString& texto) {
    if (texto.isEmpty() || texto.contains(QLatin1Char(' ')) || texto.trimmed() != texto)
        return false;
    bool ok = false;
    // Text such as 12a or a number beyond 64 bits leaves ok false; 000 converts but is refused as
    // 0.
    const qlonglong n = texto.toLongLong(&ok);
    return ok && n != 0;
}

bool ColagemNumerica::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const bool colar =
        k->matches(QKeySequence::Paste) ||
        (k->key() == Qt::Key_V && (k->modifiers() & Qt::ControlModifier)) ||
        (shiftInsert_ && k->key() == Qt::Key_Insert && (k->modifiers() & Qt::ShiftModifier));
    if (colar) {
        // Returning false hands the key on to the edit, which does the paste itself; returning
        // true swallows it.
        if (colavel(QApplication::clipboard()->text()))
            return false;
        auto* edit = qobject_cast<QWidget*>(watched);
        ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Atenção"),
                        QStringLiteral("Somente valores numéricos são aceitos! Favor verificar."));
        edit->setFocus();
        return true;
    }
    if ((k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_C || k->key() == Qt::Key_X))
        return false;
    if (k->key() == Qt::Key_Backspace)
        return false;
    // Moving between fields is not typing.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return ||
        k->key() == Qt::Key_Enter || k->text().isEmpty())
        return false;
    const QString t = k->text();
    return !(t.size() == 1 && t.at(0).isDigit() && t.at(0) >= QLatin1Char('0') &&
             t.at(0) <= QLatin1Char('9'));
}

}  // namespace kdv::customers
