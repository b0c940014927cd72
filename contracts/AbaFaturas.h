#pragma once
// The tab "Faturas" of the contracts window: the customer's invoice of a month grouped by
// contract with the contracts' and the overall totals, its (re)processing, and the item list's
// menu entry that adds an item to an invoice already generated.

#include <QObject>
#include <QVariant>

#include "contracts/EditorContrato.h"
#include "platform/base/Decimal.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TfrmCadContratoNew;

namespace kdv::data {
class DataSet;
}

namespace kdv::contracts {

// An amount as the invoice totals show it: "R$ 1.234.567,89".
QString TotalFatura(const base::Decimal& valor);

class AbaFaturas : public QObject {
    Q_OBJECT
public:
    explicit AbaFaturas(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    ReferenciaMes* referencia;
    QCheckBox* ckListarZerados;  // "Listar itens sem valor"
    QPushButton* btProcessar;
    QPushButton* btnMostrarFaturaAtual;
    QPushButton* btnRecarregarFaturas;
    data::DataSet* qryFaturas;
    QTreeWidget* tvFaturas;  // one group per contract, its lines and its total
    QLabel* lblTotalGeral;
    QAction* Incluiritemnafatura1;

    // The parameters of the list on show.
    QVariant cliente;
    PeriodoReferencia periodo;
    int zerados = 0;

    void cmbMesConsultaFaturaPropertiesChange();
    void btProcessarClick();
    void cxButton3Click();
    void BitBtn1Click();
    void Incluiritemnafatura1Click();

private:
    void monta();
    void leFaturas();
    void mostraFaturas();
};

}  // namespace kdv::contracts
