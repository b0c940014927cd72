#pragma once
// Tab "Alertas": the tracking types whose alerts without a trip go to the monitoring base (a
// drop-down list of check boxes made from the customer's contingency rules), the movement
// distance and the numeric guard of the distance and phone edits.

#include <QList>
#include <QString>

class QComboBox;
class QStandardItemModel;
class TfrmCadCliente;

namespace kdv::customers {

// The codes of a stored list ("1,3"): whole codes only, blanks ignored.
QList<int> codigosTipos(const QString& texto);

// Registers the part with the window's tabs.
void registraTiposRastreamento();

// The list of the window (objectName "cmbTpRastreamentoSemAE"): the items' texts and codes, and
// which are checked.
QComboBox* listaTiposRastreamento(const TfrmCadCliente& janela);
// The checked items' codes joined by "," in list order (TiposRastreamentoSelecionados).
QString TiposRastreamentoSelecionados(const QComboBox* lista);

}  // namespace kdv::customers
