#pragma once
// The window on whose behalf a box or a dialog opens, and what makes the box or dialog belong to
// it. The asking window is the one the operator last acted in (a click or a key) while it is
// still up, or the dialog being run modally; failing those, the modal window that is up, else the
// active one. The active window alone is no good owner: between two dialogs no window is active,
// and a window that keeps itself above the others would then hide the next dialog.

#include <QPointer>

class QWidget;

namespace kdv::forms {

// The asking window now; nullptr when no window of the program is up.
QWidget* askingWindow();

// The modal window that is up and blocks the given window (one that is neither that modal window
// nor a window it owns); nullptr when none does.
QWidget* blockingModal(const QWidget* window);

// Starts following the operator's input, once per run (installQtDialogs does it).
void followAskingWindow();

// A box or dialog about to run modally belongs to the asking window: one without a parent is
// kept above it by the window system, and one whose owner stays above the other windows stays
// above them too.
void belongToAskingWindow(QWidget& dialog);

// While a modal run lasts its dialog is the asking window; the window that asked before asks
// again once the run is over, whatever was clicked inside the dialog.
class AskingScope {
public:
    explicit AskingScope(QWidget* dialog);
    ~AskingScope();
    AskingScope(const AskingScope&) = delete;
    AskingScope& operator=(const AskingScope&) = delete;

private:
    QPointer<QWidget> previous_;
};

}  // namespace kdv::forms
