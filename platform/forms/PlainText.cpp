#include "platform/forms/PlainText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace kdv::ui {

namespace {

// Qt's automatic format guesses markup from the text itself: a stored value decides. Every label
// is polished before it is first shown, the tool tip's too.
class PlainTextLabels final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* label = qobject_cast<QLabel*>(watched);
                label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

}  // namespace

void installPlainTextLabels() {
    static PlainTextLabels* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new PlainTextLabels(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace kdv::ui
