#pragma once
// The carriers of a shipper on the contracts window: the tab "Fatura Transportador x Cliente"
// (each carrier of the customer with the customer invoiced for it), the button that creates
// membership contracts for carriers, and the tab "Transportadores com Contratos de Adesão" that
// lists the carriers holding one and opens their contracts.

#include <QObject>
#include <QPointer>

class QPushButton;
class TfrmCadContratoNew;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

namespace kdv::contracts {

class AbaTransportadores : public QObject {
    Q_OBJECT
public:
    explicit AbaTransportadores(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    // "Fatura Transportador x Cliente"
    data::DataSet* qryTranspCli;
    controls::DBGrid* gtvTranspCli;
    QPushButton* btnRecarregarTranspCli;
    QPushButton* btnExportarTranspCli;
    QPushButton* btnEditarTranspCli;
    // "Transportadores com Contratos de Adesão"
    data::DataSet* qryContratosAdesao;
    controls::DBGrid* gtvContratosAdesao;
    QPushButton* btnRecarregarContratosAdesao;
    // "Criar contrato de adesão"
    QPushButton* btnCriaContratosVinculados;

    void CarregaTranspCli();
    void btnRecarregarTranspCliClick();
    void btnExportarTranspCliClick();
    void btnEditarTranspCliClick();
    void gtvTranspCliCellDblClick();
    void HabilitaContratoAdesao();
    void btnCriaContratosVinculadosClick();
    void CarregaContratosAdesao();
    void tabTranspContratoAdesaoShow();
    void btnRecarregarContratosAdesaoClick();
    // The carrier's contracts window, owned by this one (nullptr when the list is empty).
    TfrmCadContratoNew* gtvContratosAdesaoCellDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTranspCli();
    void montaAdesao();
    void larguraNome();
};

}  // namespace kdv::contracts
