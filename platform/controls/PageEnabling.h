#pragma once
// Turning containers on tab pages on and off. Qt tells every control inside a container of the
// change, which on a record move that switches services on whole tabs costs more than the
// move's reads. A change that may wait, to a container whose page is not the current one of its
// tab widget (at any level), is kept and made when that page becomes current, or when the
// program asks for the container or a control inside it (settle). A change made at once drops
// the kept one, so the last change always wins.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QTabWidget;
class QWidget;

namespace kdv::controls {

// QWidget::setEnabled, skipped when the widget's own setting already is the one asked: Qt then
// changes nothing but still walks its way there, which windows that set many controls on every
// record move pay each time.
void setEnabledIfChanged(QWidget* widget, bool on);

class PageEnabling : public QObject {
    Q_OBJECT
public:
    explicit PageEnabling(QObject* parent = nullptr);

    enum class When { Now, PageShown };
    void setEnabled(QWidget* container, bool on, When when = When::Now);
    // Makes the kept change of each container that is the widget or holds it.
    void settle(const QWidget* widget);
    void settleAll();
    bool pending(const QWidget* container) const { return pending_.contains(container); }
    // Whether the widget is enabled once the kept changes are made, without making them.
    bool enabledWhenSettled(const QWidget* widget) const;

private:
    struct Kept {
        QPointer<QWidget> container;
        bool on;
    };
    // Whether every page the widget sits on is its tab widget's current page; the tab widgets
    // met on the way are watched.
    bool onShownPages(const QWidget* widget);
    void pageChanged();
    void applyWhere(const std::function<bool(const QWidget*)>& due);

    QHash<const QWidget*, Kept> pending_;
    QSet<const QTabWidget*> watched_;
};

}  // namespace kdv::controls
