#include "platform/controls/FormHelpers.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/vrDBControl.h"
#include "platform/forms/ApplicationHint.h"

namespace kdv::controls {

namespace {

// The control's own Enabled and Visible settings, whatever its parents'.
bool enabledAndVisible(const QWidget* w) {
    return !w->isHidden() && !w->testAttribute(Qt::WA_ForceDisabled);
}

bool canFocus(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// The line edit inside a combo or spin box belongs to that control, not to the window.
bool partOfAnotherControl(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

QString hintText(const QWidget* w) {
    const QString hint = forms::hintOf(w);
    return hint.isEmpty() ? w->toolTip() : hint;
}

}  // namespace

void FocaPrimeiroCampo(QWidget* window) {
    if (const auto* holder = dynamic_cast<const PrimeiroCampoHolder*>(window))
        FocaControle(holder->primeiroCampo());
}

void FocaControle(QWidget* control) {
    if (canFocus(control))
        control->setFocus(Qt::OtherFocusReason);
}

// Data-aware combo and check boxes are no plain combo or check boxes in the classic library, so
// they keep their field's value; data-aware edits are edits and are emptied.
void LimpaCampos(QWidget* window) {
    if (!window)
        return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!enabledAndVisible(w) || partOfAnotherControl(w))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (qobject_cast<DBComboBox*>(w) || qobject_cast<DBLookupComboBox*>(w))
                continue;
            combo->clear();
            combo->clearEditText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->clear();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (!qobject_cast<DBCheckBox*>(w))
                check->setChecked(false);
        }
    }
}

void MsgCampoObrigatorio(const QString& hint) {
    ui::showMessage(ui::MsgIcon::None, QStringLiteral("Campo Obrigatório"),
                    QStringLiteral("O Campo ") + forms::shortHint(hint) +
                        QStringLiteral(" deve ser preenchido!"),
                    ui::MsgButton::Ok);
}

bool VerificaCamposObrigatorios(QWidget* window) {
    if (!window)
        return true;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool empty = false;
        if (const auto* edit = qobject_cast<TvrDBEdit*>(w))
            empty = edit->CampoObrigatorio() && edit->text().isEmpty();
        else if (const auto* combo = qobject_cast<TvrDBLookupComboBox*>(w))
            empty = combo->CampoObrigatorio() && combo->displayText().isEmpty();
        if (empty && enabledAndVisible(w)) {
            MsgCampoObrigatorio(hintText(w));
            FocaControle(w);
            return false;
        }
    }
    return true;
}

}  // namespace kdv::controls
