/*
 * Keeps the caret of masked line edits at a place where typing can go on. One filter on the
 * application sees the events of all widgets, picks out clicks and typed characters in writable
 * masked edits, and works out the free place from the mask and the displayed text. It never
 * swallows an event; what depends on the edit's own handling is queued to run after it.
 */
#include "platform/controls/MaskedEditCaret.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVector>

namespace kdv::controls {

namespace {

// One flag per displayed position of a Qt input mask: true where the operator types.
QVector<bool> inputPositions(const QString& inputMask, QChar* blank) {
    QString mask = inputMask;
    *blank = QLatin1Char(' ');
    const qsizetype sep = mask.lastIndexOf(QLatin1Char(';'));
    // A mask may end in a semicolon and its blank character: in "99/99;_" the semicolon is at 5 =
    // 7 - 2, so the blank is "_" and "99/99" remains.
    if (sep >= 0 && sep == mask.size() - 2) {
        *blank = mask.back();
        mask.truncate(sep);
    }
    static const QString kInput = QStringLiteral("AaNnXx90DdHhBb#");
    QVector<bool> positions;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // These steer letter case and take no displayed position; counting them would shift every
        // flag after them.
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        // An escaped character is shown as a literal: two characters of the mask, one position.
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            ++i;
            positions.append(false);
            continue;
        }
        positions.append(kInput.contains(c));
    }
    return positions;
}

void placeCaret(QLineEdit* edit) {
    if (edit->hasSelectedText())
        return;
    // The caret is only ever pulled back to the free place, so the operator can still click into
    // earlier text to correct it.
    const int free = firstFreeMaskPosition(*edit);
    if (free >= 0 && edit->cursorPosition() > free)
        edit->setCursorPosition(free);
}

}  // namespace

int firstFreeMaskPosition(const QLineEdit& edit) {
    if (edit.inputMask().isEmpty())
        return -1;
    QChar blank;
    const QVector<bool> input = inputPositions(edit.inputMask(), &blank);
    const QString shown = edit.displayText();
    // The search starts after the last typed character, so gaps before it are passed over. With
    // mask "99/99;_", "12/__" gives 3, past the separator, "1_/3_" gives 4, and a full "12/34"
    // gives -1.
    int afterTyped = 0;
    for (int i = 0; i < input.size() && i < shown.size(); ++i)
        if (input[i] && shown[i] != blank)
            afterTyped = i + 1;
    for (int i = afterTyped; i < input.size(); ++i)
        if (input[i])
            return i;
    return -1;
}

bool MaskedEditCaret::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->inputMask().isEmpty() || edit->isReadOnly())
        return false;
    if (type == QEvent::MouseButtonRelease) {
        // After the line edit placed the caret where the click fell.
        QMetaObject::invokeMethod(
            edit,
            [e = QPointer<QLineEdit>(edit)] {
                if (e)
                    placeCaret(e);
            },
            Qt::QueuedConnection);
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A caret with no input place after it (the box's end) would drop what is typed.
    QChar blank;
    // In "99/99" a caret at 5 has no input position left, so it goes back to the first free one,
    // if there is one, before the edit gets the key.
    const QVector<bool> input = inputPositions(edit->inputMask(), &blank);
    if (!input.mid(edit->cursorPosition()).contains(true))
        placeCaret(edit);
    // A character the mask refused leaves text and caret as they were: the operator hears it.
    QMetaObject::invokeMethod(
        edit,
        [e = QPointer<QLineEdit>(edit), before = edit->displayText(), at = edit->cursorPosition()] {
            if (e && e->displayText() == before && e->cursorPosition() == at)
                QApplication::beep();
        },
        Qt::QueuedConnection);
    return false;
}

void installMaskedEditCaret(QApplication& app) {
    // The static pointer makes further calls do nothing; a second filter would beep twice for one
    // refused key.
    static MaskedEditCaret* filter = nullptr;
    if (!filter) {
        filter = new MaskedEditCaret(&app);
        app.installEventFilter(filter);
    }
}

}  // namespace kdv::controls
