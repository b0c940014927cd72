#pragma once
// The managed-vehicle tabs of the contracts window: one tab per service type billed per vehicle
// (1 monitored, 2 tracked, 3 ZUP), each with its own month, "Visualizar tudo" and commands, over
// one vehicle list shared by the three and loaded for the active tab's type; and the check of
// the customer's items that says which of the tabs (and the carrier-invoice tab) are shown.

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class TfrmCadContratoNew;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
class RowColorDelegate;
}  // namespace kdv::controls

namespace kdv::contracts {

class AbaContrato;
class ReferenciaMes;

// What sets one vehicle tab apart from the others.
struct DescricaoAbaVeiculos {
    int tipo;                    // FLTIPOSERVICO of the vehicles it lists
    AbaContrato* aba;            // the window's tab it fills
    const char* visualizarTudo;  // object name of its "Visualizar tudo" box
    const char* dicaAlterar;     // hint of its "edit the selected vehicles" button
};

class AbaVeiculos : public QObject {
    Q_OBJECT
public:
    AbaVeiculos(TfrmCadContratoNew* janela, data::DataSet* lista, DescricaoAbaVeiculos descricao);

    TfrmCadContratoNew* janela;
    data::DataSet* qryVeiculosGerenciados;  // shared by the three tabs
    const DescricaoAbaVeiculos descricao;
    ReferenciaMes* referencia;
    QCheckBox* ckbVisualizarTodos;
    QPushButton* btnRecarregar;
    QPushButton* btnIncluir;
    QPushButton* btnAlterar;
    QPushButton* btnExcluir;
    QPushButton* btnExportar;
    controls::DBGrid* gtvVeiculosGerenciados;
    controls::RowColorDelegate* cores;
    QLabel* lblTotal;

    // Reads the list for the focused contract's customer, this tab's type and period.
    void Carrega();
    void btnRecarregarClick();
    void actInsereVeiculoExecute();
    void gtvVeiculosGerenciadosDblClick();
    void btnEditarMultiplosClick();
    void actRemoverVeiculoExecute();
    void actExportaVeicExecute();
    void mostraTotal();

private:
    void monta();
    // The dialog for this tab's type, with the 'A' rows given (none: inclusion); the list is
    // read again afterwards.
    void abreDialogo(const QList<int>& linhasAlterar);
    bool temVeiculo() const;
    QVariant campo(const char* nome) const;
};

// The three vehicle tabs of the window and the shared list; sets the window's
// VerificaAbasVeiculos.
class VeiculosGerenciados : public QObject {
    Q_OBJECT
public:
    explicit VeiculosGerenciados(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    data::DataSet* qryVeiculosGerenciados;
    AbaVeiculos* abaMonitorados;
    AbaVeiculos* abaRastreados;
    AbaVeiculos* abaZup;

    // The vehicle-tab and carrier-invoice flags from the customer's items in force in the items
    // tab's month (every item with "Exibir todos os itens").
    void VerificaAbasVeiculos();
};

}  // namespace kdv::contracts
