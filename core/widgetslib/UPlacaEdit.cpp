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
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.size() != 1)
        return false;  // navigation and other keys without a character
    QChar key = typed[0];
    FiltraTeclaPlaca(edit, key);
    return key.isNull();
}

}  // namespace kdv
