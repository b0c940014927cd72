#pragma once
// What the operator may type or paste into an edit: a key filter on the typed characters, and
// the paste check of the fields that hold a whole number.

#include <QObject>
#include <functional>

class QWidget;

namespace kdv::controls {

// The typed characters an edit takes. Control keys (Backspace, Ctrl+C, Ctrl+V, the arrows) always
// pass; pasted text is not filtered. With enterMovesOn, Enter moves to the next field as a Tab
// would.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    using Accepts = std::function<bool(QChar)>;
    static KeyFilter* install(QWidget* edit, Accepts accepts, bool enterMovesOn = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter(QWidget* edit, Accepts accepts, bool enterMovesOn);
    Accepts accepts_;
    bool enterMovesOn_;
};

bool isDigitKey(QChar c);     // 0 to 9
bool isNotDigitKey(QChar c);  // anything but 0 to 9
bool isLetterKey(QChar c);    // a letter, accented ones included

// While `active` answers true, Ctrl+V (and Shift+Insert) is refused, and the clipboard emptied,
// when the clipboard holds text that is not a whole number in the 32-bit signed range; in the
// same case the edit's context menu is not shown.
class IntegerPasteCheck : public QObject {
    Q_OBJECT
public:
    static IntegerPasteCheck* install(QWidget* edit, std::function<bool()> active = {});
    // The clipboard holds no text, or text that is a whole number in the 32-bit signed range.
    static bool clipboardPasteable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IntegerPasteCheck(QWidget* edit, std::function<bool()> active);
    std::function<bool()> active_;
};

}  // namespace kdv::controls
