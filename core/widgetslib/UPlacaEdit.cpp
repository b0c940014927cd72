#include "core/widgetslib/UPlacaEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/lib/UPlaca.h"
#include "platform/base/MessageService.h"

namespace kdv {

bool ValidaPlacaEdit(QLineEdit* edit) {
    if (!edit || edit->text().trimmed().isEmpty() || PlacaValida(edit->text()))
        return true;
    ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção"),
                    QStringLiteral("A placa informada não é válida, favor verificar!"));
    edit->clear();
    if (edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus)
        edit->setFocus();
    return false;
}

void FiltraTeclaPlaca(QLineEdit* edit, QChar& tecla) {
    if (!edit) {
        tecla = QChar(0);
        return;
    }
    FiltraTeclaPlaca(edit->text(), tecla);
}

void PlateKeyFilter::install(QLineEdit* edit) {
    edit->installEventFilter(new PlateKeyFilter(edit));
}

bool PlateKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The window's own keys (Esc cancels, Return confirms, Tab moves on) are not typed into the
    // plate: they go on to the window as in any other edit.
    switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
    }
    const QString typed = key->text();
    if (typed.size() != 1)
        return false;  // navigation and other keys without a character
    QChar tecla = typed[0];
    FiltraTeclaPlaca(edit, tecla);
    return tecla.isNull();
}

}  // namespace kdv
