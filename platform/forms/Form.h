#pragma once
// Stand-in for the classic desktop form: made in two phases (Forms::create), lives as an MDI
// child or a dialog, closes only through its own close path and clicks its cancel button on Esc.

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

class QMdiArea;
class QMdiSubWindow;

namespace kdv::forms {

// The form an opener gives the window it makes.
enum class WindowForm {
    Designed,   // as the window's class sets itself up (MDI child, or a dialog of its owner)
    MdiChild,   // a child of the frame, freed when it closes
    Normal,     // a window of its own (not MDI), owned by the opener, shown without waiting
    Modal,      // a window of its own, left hidden: the opener runs it modally and frees it
    StayOnTop,  // as Normal, kept above the other windows
};

class Form : public QDialog {
    Q_OBJECT
public:
    // OwnerFormCenter: centred on the owner's window, else as MainFormCenter.
    enum class Position { Designed, MainFormCenter, OwnerFormCenter, ScreenCenter };

    // The owner is the window that made this one; when it goes, this window goes with it.
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    // Creation step, run by Forms::create right after the constructor, so that descendants'
    // overrides take part; descendants that extend it call the base first.
    virtual void FormCreate() {}
    // The window became the active one (MDI child activated in place of another or as it came up,
    // or dialog activated). The frame's child is not activated again when the program comes back
    // from the background.
    virtual void FormActivate() {}
    // Asked before the window closes through its own path; false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // The window is closing; an MDI child frees itself afterwards.
    virtual void FormClose() {}

    QWidget* formOwner() const { return owner_; }

    bool isMdiChild() const { return mdiChild_; }
    void setMdiChild(bool on);
    // The MDI frame's sub-window holding this form, when it is hosted.
    QMdiSubWindow* mdiSubWindow() const;

    // Shown by Forms::create even when not an MDI child (MDI children are always shown).
    bool visibleOnCreate() const { return visibleOnCreate_; }
    void setVisibleOnCreate(bool on) { visibleOnCreate_ = on; }

    void setPosition(Position position) { position_ = position; }

    // The button that Enter clicks (the classic Default property); the form's other buttons lose
    // the mark. Kept by the form itself, since a dialog hosted in an MDI frame is no window of
    // its own for QPushButton::setDefault.
    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const;

    // The button that Esc clicks (the classic Cancel property).
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    QAbstractButton* cancelButton() const { return cancelButton_; }

    // Maximises the window, or its sub-window when hosted.
    void maximize();
    // Closes through the window's own path: close query, FormClose, and the free of an MDI child.
    // True when the window closed.
    bool closeForm();
    // The window has closed (also when it closed itself during its creation step).
    bool isClosed() const { return closed_; }

protected:
    // A close asked from outside the window's own path (title bar, frame): the cancel button is
    // clicked when there is one, so its own rules apply; otherwise the window closes.
    virtual void closeRequested();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void watchSubWindow();
    void followFrame(QMdiArea* area);
    void ownerGone();

    QPointer<QWidget> owner_;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<QMdiSubWindow> watchedSub_;
    QPointer<QMdiArea> watchedArea_;
    Position position_ = Position::Designed;
    bool mdiChild_ = false;
    bool visibleOnCreate_ = false;
    bool ownPath_ = false;
    bool closed_ = false;
    bool positioned_ = false;
    // The frame's active child is this window's sub-window, and no other child was activated
    // since its activation step ran.
    bool frameCurrent_ = false;
};

// A push button with its control name, caption and "short|long" hint. Only the form's default
// button answers Enter: focus does not make a button the default one.
QPushButton* newButton(QWidget* parent, const char* name, const QString& caption, const char* hint);

// The control exists and can take the focus: it and its parents are visible and enabled.
bool canTakeFocus(const QWidget* control);

}  // namespace kdv::forms
