#pragma once
// The tab "Resumo dos serviços" of the contracts window: every service the customer had
// contracted in a month, its own and those it receives through membership contracts (drawn in
// orange with the shipper as origin), with the panel of the registration-check validity terms.

#include <QObject>
#include <QVariant>

#include "contracts/EditorContrato.h"

class QGroupBox;
class QLineEdit;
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

class AbaResumoServicos : public QObject {
    Q_OBJECT
public:
    explicit AbaResumoServicos(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    ReferenciaMes* referencia;
    QPushButton* btnRecarregarResumo;
    QPushButton* btnValidadeCadastros;  // shows or hides the validity panel
    data::DataSet* qryResumo;
    controls::DBGrid* tvResumo;
    controls::RowColorDelegate* corResumo;
    QGroupBox* pnlValidades;
    // The panel's eleven edits: research and consultation terms of drivers by kind, and of
    // vehicles, trailers and owners.
    QLineEdit* edtPesqMotFrota;
    QLineEdit* edtPesqMotAgregado;
    QLineEdit* edtPesqMotTerceiro;
    QLineEdit* edtPesqVeiculo;
    QLineEdit* edtPesqCarreta;
    QLineEdit* edtPesqProprietario;
    QLineEdit* edtConsMotFrota;
    QLineEdit* edtConsMotAgregado;
    QLineEdit* edtConsMotTerceiro;
    QLineEdit* edtConsVeiculo;
    QLineEdit* edtConsCarreta;

    QVariant cliente;  // the customer of the summary on show

    void cmbMesResumoPropertiesChange();
    void btnCancelarReajustePainelValidadesClick();
    void qryResumoAfterScroll();

private:
    void monta();
    void montaValidades(QWidget* aba);
    void preencheValidades(const QVariant& cdCliente, int tipo);
    int clienteFocado() const;
};

}  // namespace kdv::contracts
