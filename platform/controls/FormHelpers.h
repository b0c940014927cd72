#pragma once
// Focusing, clearing and required-field checks over a window's controls.

#include <QString>

class QWidget;

namespace kdv::controls {

// A window that names its first field (the register windows).
class PrimeiroCampoHolder {
public:
    virtual ~PrimeiroCampoHolder() = default;
    virtual QWidget* primeiroCampo() const = 0;
};

// On a window that names its first field, focuses it when it can take the focus.
void FocaPrimeiroCampo(QWidget* window);
// Focuses the control when it is set and can take the focus.
void FocaControle(QWidget* control);
// Empties the window's enabled and visible plain combos, line edits (plain, data-aware and
// masked) and plain check boxes, in creation order.
void LimpaCampos(QWidget* window);
// "O Campo <hint up to its first |> deve ser preenchido!" ("Campo Obrigatório", OK).
void MsgCampoObrigatorio(const QString& hint);
// False, after the message and with the focus on it, for the first enabled, visible required
// control left empty; True when there is none.
bool VerificaCamposObrigatorios(QWidget* window);

}  // namespace kdv::controls
