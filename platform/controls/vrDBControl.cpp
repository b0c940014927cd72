/*
 * Paints a control's background by changing the Base role of its own palette. Both classes apply
 * the colour rule at their first showing; the combo also applies it whenever its mark is set,
 * while the edit waits for that showing.
 */
#include "platform/controls/vrDBControl.h"

#include <QPalette>

namespace kdv::controls {

QColor corDoControle(const QWidget& control) {
    return control.palette().color(QPalette::Base);
}

void setCorDoControle(QWidget& control, const QColor& color) {
    QPalette p = control.palette();
    p.setColor(QPalette::Base, color);
    control.setPalette(p);
}

void aplicaCorObrigatoria(QWidget& control, bool obrigatorio) {
    if (obrigatorio)
        setCorDoControle(control, kCorObrigatoria);
    else if (corDoControle(control) == kCorObrigatoria)
        setCorDoControle(control, Qt::white);
}

TvrDBEdit::TvrDBEdit(QWidget* parent) : DBEdit(parent) {
    setCharCase(CharCase::Upper);
}

// The window's creation (its first showing) applies the colour rule once.
void TvrDBEdit::showEvent(QShowEvent* event) {
    // Runs once, so a colour given after the first showing survives hiding and showing again.
    if (!colourApplied_) {
        colourApplied_ = true;
        aplicaCorObrigatoria(*this, campoObrigatorio_);
    }
    DBEdit::showEvent(event);
}

void TvrDBLookupComboBox::setCampoObrigatorio(bool on) {
    campoObrigatorio_ = on;
    aplicaCorObrigatoria(*this, on);
}

void TvrDBLookupComboBox::showEvent(QShowEvent* event) {
    if (!colourApplied_) {
        colourApplied_ = true;
        aplicaCorObrigatoria(*this, campoObrigatorio_);
    }
    DBLookupComboBox::showEvent(event);
}

}  // namespace kdv::controls
