#pragma once
// TfrmTransportadorPagadorDoEmbarcador: the shipper's carriers that get a membership contract on
// the shipper's contract. The operator finds carriers in the search combo, ticks them in the
// grid and types the workflow number; the database creates one contract per carrier.

#include <QStringList>

#include "contracts/SelecaoMarcada.h"
#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls

// The setting that names the operator who sees each carrier's count of active contracts.
inline const QString kChaveOperadorContagemContratos = QStringLiteral("OperadorContagemContratos");

class TfrmTransportadorPagadorDoEmbarcador : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdClienteEmbarcador MEMBER CdClienteEmbarcador)
public:
    explicit TfrmTransportadorPagadorDoEmbarcador(QWidget* owner = nullptr);

    int CdClienteEmbarcador = 0;
    // After a carrier was found in the search combo, each tick returns the focus to it.
    bool VoltaParaBusca = false;

    // The codes of the ticked carriers, in the order ticked.
    QStringList TransportadoresSelecionados() const { return selecao_.entradas(); }

    QLabel* lblEmbarcadorSelecionado;  // the shipper: name - CNPJ
    kdv::data::DataSet* qryClientes;
    kdv::controls::DBLookupComboBox* cbClientes;
    kdv::controls::DBGrid* grdTransportadores;
    QLineEdit* edtFluxo;       // "Fluxo de início de operação"
    QLabel* lblQtdeContratos;  // the current carrier's active contracts, for one operator only
    QPushButton* btnCriar;
    QPushButton* btnFechar;

    Q_INVOKABLE void Inicializa();
    int Executa();

    void cbClientesEnter();
    void VoltaFocoBusca();
    // Ticks or unticks a shown row (0-based), as a click on its tick box does.
    void marcaLinha(int linha, bool marcada);
    void qryClientesAfterScroll();
    void btnCriarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString codigoDaLinha(int linha) const;
    kdv::contracts::SelecaoMarcada selecao_;
};
