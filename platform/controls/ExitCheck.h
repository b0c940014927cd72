#pragma once
// The check a control runs when the operator leaves it (the classic exit event that can refuse):
// it runs when the focus moves from the control to another control of the same window, not when
// the window itself loses the focus. On refusal the focus comes back, with the pages that hold
// the control shown again. Checks can be suspended, as during a page change.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kdv::controls {

class ExitCheck : public QObject {
    Q_OBJECT
public:
    // Answers whether the focus may go. On refusal `foco` (the control at first) is the control
    // that gets the focus back.
    using Check = std::function<bool(QWidget*& foco)>;

    // Installs the check on the control; the check object is owned by it. A second install
    // replaces the first.
    static ExitCheck* install(QWidget* control, Check check);
    static ExitCheck* of(const QWidget* control);

    // Runs the check as if the control had been left (an opener calling the exit action); on
    // refusal the focus goes back. Runs also while checks are suspended.
    bool run();

    // While one lives, no check runs on a focus change.
    class Suspension {
    public:
        Suspension();
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;
    };
    static bool suspended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExitCheck(QWidget* control, Check check);
    void giveFocusBack(QWidget* target);

    QPointer<QWidget> control_;
    Check check_;
    bool running_ = false;
};

// Shows the control: every page of a page control that holds it becomes the current page. The
// page change runs no exit check.
void ShowPagesOf(QWidget* control);

}  // namespace kdv::controls
