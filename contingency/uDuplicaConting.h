#pragma once
// Copies rules of any active customer into the rule window's customer and validity date: the
// operator ticks the source rules, may name a series made from one of them, chooses what else
// goes with the copies and the transporters of the new rules; the database makes the copies.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class CheckComboBox;
class DBLookupComboBox;
class StringGrid;
class TwoListPicker;
}  // namespace kdv::controls

class TfrmDuplicaConting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDuplicaConting(QWidget* owner = nullptr);
    ~TfrmDuplicaConting() override;

    // Set by the rule window before Inicializa.
    int CdCliente = 0;  // the customer that receives the copies
    QString NomeCliente;
    QString CNPJCliente;
    QString CodigoCliente;
    QString DataVigencia;  // "dd/mm/yyyy"
    int CodOperador = 0;
    int CdRegraAtual = 0;
    int FlEmbarcador = 0;
    int FlTipoRastreador = 0;
    int FlRota = 0;

    bool Duplicou = false;  // the copy procedure was called

    void Inicializa();
    void QueryCliAfterScroll();
    void cmbRegrasClientePropertiesChange();
    void edtNomeNovasRegrasChange();
    void btnMarcarTodasClick();
    void btnDesmarcarRegrasClick();
    void pbOkClick();
    void pbCancelaClick();

    QLineEdit* edtClienteAtual;
    QLineEdit* edtCNPJAtual;
    QLineEdit* edtCodigoAtual;
    kdv::data::DataSet* QueryCli;
    kdv::controls::DBLookupComboBox* cmbCli;
    QLineEdit* dfCNPJ;
    QLineEdit* edtCdCli;
    kdv::controls::CheckComboBox* cmbRegrasCliente;
    QPushButton* btnMarcarTodas;
    QPushButton* btnDesmarcarRegras;
    QLineEdit* edtNomeNovasRegras;
    QLineEdit* edtProxNumeroSeq;
    QLineEdit* edtQtdeRegras;
    QToolButton* udQtdeRegrasMais;
    QToolButton* udQtdeRegrasMenos;
    QCheckBox* cbxProdutos;
    QCheckBox* cbxOrigens;
    QCheckBox* cbxDestinos;
    QCheckBox* cbxServicos;
    kdv::controls::TwoListPicker* picker;
    kdv::controls::StringGrid* vsgTranspCliente;
    kdv::controls::StringGrid* vsgTranspRegra;
    QPushButton* pbOk;
    QPushButton* pbCancela;

private:
    void passoQuantidade(int passo);
    QString codigosRegras() const;
    QString codigosTransportadoras() const;

    kdv::data::DataSet* consulta_;
};
