/*
 * Two event filters that decide what reaches an edit, each a child of the edit it watches, so it
 * lives as long as the edit does. Returning true swallows the event, returning false lets the edit
 * handle it. One judges typed characters through a caller's function, the other judges the
 * clipboard before a paste.
 */
#include "platform/controls/InputFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace kdv::controls {

KeyFilter::KeyFilter(QWidget* edit, Accepts accepts, bool enterMovesOn)
    : QObject(edit), accepts_(std::move(accepts)), enterMovesOn_(enterMovesOn) {
    edit->installEventFilter(this);
}

KeyFilter* KeyFilter::install(QWidget* edit, Accepts accepts, bool enterMovesOn) {
    return new KeyFilter(edit, std::move(accepts), enterMovesOn);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, which is masked out so that both Enter keys count
    // as unmodified.
    if (enterMovesOn_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab passes through this filter again and gets by, because it has no text.
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Arrows bring no text and Backspace brings a control character, so neither is put to
    // accepts_.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (QChar c : text)
        if (!accepts_(c))
            return true;
    return false;
}

bool isDigitKey(QChar c) {
    // A plain range test, since QChar::isDigit would also take the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNotDigitKey(QChar c) {
    return !isDigitKey(c);
}

bool isLetterKey(QChar c) {
    return c.isLetter();
}

IntegerPasteCheck::IntegerPasteCheck(QWidget* edit, std::function<bool()> active)
    : QObject(edit), active_(std::move(active)) {
    edit->installEventFilter(this);
}

IntegerPasteCheck* IntegerPasteCheck::install(QWidget* edit, std::function<bool()> active) {
    return new IntegerPasteCheck(edit, std::move(active));
}

bool IntegerPasteCheck::clipboardPasteable() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return true;
    bool ok = false;
    // 2147483647 passes and 2147483648 does not; text of blanks alone is trimmed to nothing and
    // fails too.
    text.trimmed().toInt(&ok);
    return ok;
}

bool IntegerPasteCheck::eventFilter(QObject*, QEvent* event) {
    const bool paste = event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
    // The shortcut is first offered to the edit; it must not take it either.
    const bool offer = event->type() == QEvent::ShortcutOverride &&
                       static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
    const bool menu = event->type() == QEvent::ContextMenu;
    if (!(paste || offer || menu) || (active_ && !active_()) || clipboardPasteable())
        return false;
    // Accepting the offer keeps a window shortcut from taking the key, which then arrives as a key
    // press and is refused below.
    if (offer) {
        event->accept();
        return true;
    }
    // An emptied clipboard counts as pasteable, so the next paste or context menu gets through.
    if (paste)
        QGuiApplication::clipboard()->clear();
    return true;
}

}  // namespace kdv::controls
