#pragma once
// The application's current hint: the status text of the control under the mouse, announced to
// every window that shows hints. Hints are written "short|long": the tool tip takes the short
// part, the status text the long one.

#include <QObject>
#include <QString>

class QWidget;

namespace kdv::forms {

// The text before the first "|", or the whole hint.
QString shortHint(const QString& hint);
// The text after the first "|", or the whole hint.
QString longHint(const QString& hint);
// Gives the control its hint: tool tip the short part, status text the long part.
void setHint(QWidget* control, const QString& hint);
// The hint as given to setHint (empty when none was given).
QString hintOf(const QWidget* control);

class ApplicationHint : public QObject {
    Q_OBJECT
public:
    // Process-wide; watches the application's status-tip events from its first use.
    static ApplicationHint& instance();
    const QString& hint() const { return hint_; }
    // Sets the hint as the mouse would (empty clears it).
    void setHint(const QString& hint);

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationHint();
    QString hint_;
};

}  // namespace kdv::forms
