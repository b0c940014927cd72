#pragma once
// The data-aware edit and lookup combo that carry a "required" mark, painted in the required
// colour and checked by VerificaCamposObrigatorios.

#include <QColor>

#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"

namespace kdv::controls {

// RGB(204, 255, 250), the classic colour value 16449484.
inline const QColor kCorObrigatoria = QColor(204, 255, 250);

// The control's background colour (the classic Color property).
QColor corDoControle(const QWidget& control);
void setCorDoControle(QWidget& control, const QColor& color);
// Required: the required colour; otherwise a control in the required colour turns white and
// one given another colour keeps it.
void aplicaCorObrigatoria(QWidget& control, bool obrigatorio);

class TvrDBEdit : public DBEdit {
    Q_OBJECT
public:
    explicit TvrDBEdit(QWidget* parent = nullptr);

    bool CampoObrigatorio() const { return campoObrigatorio_; }
    // Only stored: the colour follows when the window is shown.
    void setCampoObrigatorio(bool on) { campoObrigatorio_ = on; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool campoObrigatorio_ = false;
    bool colourApplied_ = false;
};

class TvrDBLookupComboBox : public DBLookupComboBox {
    Q_OBJECT
public:
    explicit TvrDBLookupComboBox(QWidget* parent = nullptr) : DBLookupComboBox(parent) {}

    bool CampoObrigatorio() const { return campoObrigatorio_; }
    void setCampoObrigatorio(bool on);  // the colour follows at once

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool campoObrigatorio_ = false;
    bool colourApplied_ = false;
};

}  // namespace kdv::controls
