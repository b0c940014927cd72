/*
 * Splits a control's "short|long" hint into tool tip and status tip, and keeps one
 * application-wide current hint. Storing a hint on a control announces nothing by itself. When Qt
 * sends the control's status tip, the application-level event filter passes its text to
 * ApplicationHint::setHint, which emits hintChanged.
 */
#include "platform/forms/ApplicationHint.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace kdv::forms {

namespace {
constexpr char kHintProperty[] = "kdvHint";
}

QString shortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Only the first bar splits: "a|b|c" gives "b|c" here and "a" in shortHint.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QWidget* control, const QString& hint) {
    control->setProperty(kHintProperty, hint);
    control->setToolTip(shortHint(hint));
    control->setStatusTip(longHint(hint));
}

QString hintOf(const QWidget* control) {
    return control->property(kHintProperty).toString();
}

ApplicationHint::ApplicationHint() {
    // The application object must exist before the first instance() call, since the filter is
    // installed only here.
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ApplicationHint& ApplicationHint::instance() {
    static auto* hint = new ApplicationHint;  // lives for the run, as the application does
    return *hint;
}

void ApplicationHint::setHint(const QString& hint) {
    // The same tip delivered again to each parent stops here, so listeners hear it once.
    if (hint == hint_)
        return;
    hint_ = hint;
    emit hintChanged(hint_);
}

bool ApplicationHint::eventFilter(QObject* watched, QEvent* event) {
    // A status tip travels from the control up to its window: the first delivery tells it.
    if (event->type() == QEvent::StatusTip)
        setHint(static_cast<QStatusTipEvent*>(event)->tip());
    // The base filter returns false, so the tip still reaches its widget.
    return QObject::eventFilter(watched, event);
}

}  // namespace kdv::forms
