#pragma once
// The controls the command and macro windows share at their top: the red header, the vehicle's
// plate and tracker (read-only) and the caption of the picker beside them; and the reminder memo.

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kdv::tech {

struct ControlesVeiculo {
    QLabel* cabecalho;  // "Label3"
    QLineEdit* dfPlaca;
    QLineEdit* dfEndRast;
};

// The red header "Label3" (bold, large).
QLabel* CriaCabecalho(QWidget* area, const QString& texto);

// The header, "Veículo" and "Rastreador" with their edits at the top of the
// area, and the picker's caption at x (none when empty).
ControlesVeiculo CriaControlesVeiculo(QWidget* area, const QString& cabecalho,
                                      const QString& tituloLista, int x);

// The plate and tracker edits as read-only displays: grey, out of the tab order.
void CamposSoLeitura(const ControlesVeiculo& controles);

// The memo mmLembrete: read-only, with its vertical scroll bar, hidden until a reminder is shown.
QPlainTextEdit* CriaMemoLembrete(QWidget* area);

}  // namespace kdv::tech
