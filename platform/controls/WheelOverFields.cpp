#include "platform/controls/WheelOverFields.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace kdv::controls {

namespace {

// The window's own wheel events are seen before the widget under the pointer is chosen and given
// the focus for the wheel: the page takes the turn when that widget is, or is inside, a list box of
// the page without the focus.
class RodaNaPagina : public QObject {
public:
    explicit RodaNaPagina(QScrollArea* area) : QObject(area), area_(area) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWindowType() || !area_)
            return false;
        QWidget* janela = area_->window();
        const QWidget* pagina = area_->widget();
        if (!pagina || static_cast<QWindow*>(watched) != janela->windowHandle())
            return false;
        const auto* roda = static_cast<QWheelEvent*>(event);
        QWidget* sob = janela->childAt(roda->position().toPoint());
        QComboBox* caixa = nullptr;
        for (QWidget* w = sob; w && w != janela && !caixa; w = w->parentWidget())
            caixa = qobject_cast<QComboBox*>(w);
        if (!caixa || caixa->hasFocus() || !pagina->isAncestorOf(caixa))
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
