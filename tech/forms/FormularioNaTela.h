#pragma once
// A macro's fill-in form drawn in the macro window's scroll box: fixed-pitch labels and masked
// edits placed by the form's lines and characters, and what the operator typed read back per
// input position.

#include <QList>
#include <QStringList>

#include "tech/lib/MascaraMacro.h"

class QFont;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace kdv::tech {

class FormularioNaTela {
public:
    explicit FormularioNaTela(QScrollArea* sb);

    // Removes the form's controls and draws the new form.
    void monta(const FormularioMacro& formulario);
    void limpa();

    const FormularioMacro& modelo() const { return modelo_; }
    // The labels and fields in creation order.
    const QList<QWidget*>& controles() const { return controles_; }
    QList<QLineEdit*> campos() const;
    // What was typed into each field, per input position, a blank where nothing was.
    QStringList digitados() const;

    // Pixels of a line: the font's height plus 4.
    int alturaLinha() const;

private:
    QScrollArea* sb_;
    QWidget* area_;
    FormularioMacro modelo_;
    QList<QWidget*> controles_;
};

// The form's font: fixed-pitch, regular, size 8.
QFont FonteFormulario();

}  // namespace kdv::tech
