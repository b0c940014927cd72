#include "platform/controls/WheelOverFields.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace kdv::controls {

namespace {

bool caixaDeValor(const QObject* o) {
    return qobject_cast<const QComboBox*>(o);
}

class RodaNaPagina : public QObject {
public:
    explicit RodaNaPagina(QScrollArea* area) : QObject(area), area_(area) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !caixaDeValor(watched))
            return false;
        auto* caixa = static_cast<QWidget*>(watched);
        const QWidget* pagina = area_ ? area_->widget() : nullptr;
        if (caixa->hasFocus() || !pagina || !pagina->isAncestorOf(caixa))
            return false;
        QCoreApplication::sendEvent(area_->verticalScrollBar(), event);
        return true;
    }

private:
    QPointer<QScrollArea> area_;
};

}  // namespace

void wheelScrollsPageOverFields(QScrollArea* area) {
    new RodaNaPagina(area);
}

}  // namespace kdv::controls
