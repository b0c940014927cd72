#pragma once
// The MDI frame's service: adds windows as children of the frame's area with unique names, finds
// them by name or class, brings them to the front and arranges them.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kdv::forms {

class MdiHost : public QObject {
    Q_OBJECT
public:
    // The one line for the main window: MdiHost::attach(mdiArea). The host lives as long as the
    // area and becomes the current one.
    static MdiHost* attach(QMdiArea* area);
    // The host every window reaches; nullptr when no frame is up (windows then stand alone).
    static MdiHost* current();

    QMdiArea* area() const { return area_; }

    // Adds the window to the frame under a unique name and shows it.
    QMdiSubWindow* add(QWidget* window);
    // The name itself when no window has it, else the first free name + "_1", "_2", ... as the
    // classic frame names a second copy of a form. `except` is left out of the comparison.
    QString uniqueName(const QString& name, const QWidget* except = nullptr) const;

    // The frame's windows in the order they were added.
    QList<QWidget*> windows() const;
    // The last window of that name, nullptr when none.
    QWidget* findByName(const QString& name) const;
    // The last window whose class is, or derives from, the named one (classes with Q_OBJECT).
    QWidget* findByClass(const char* className) const;
    template <class T>
    T* findLast() const {
        const auto list = windows();
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (auto* w = qobject_cast<T*>(*it))
                return w;
        return nullptr;
    }

    // Activates the window's sub-window and raises it.
    void bringToFront(QWidget* window);
    // Side by side: Qt::Horizontal puts the windows in columns (the classic vertical tiling),
    // Qt::Vertical stacks them in rows.
    void tile(Qt::Orientation orientation);
    void cascade();

private:
    explicit MdiHost(QMdiArea* area);
    QMdiArea* area_;
};

// The window active on the screen: the frame's active child while the frame is the active
// window (or none is), otherwise the application's active window; nullptr when there is none.
QWidget* activeForm();

}  // namespace kdv::forms
