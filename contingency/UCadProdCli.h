#pragma once
// The products permitted and those not permitted to a customer, chosen from the product
// register. Links are kept in the dialog until "Salvar"; removals are written at once.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBLookupComboBox;
class StringGrid;
class TwoListPicker;
struct PickerMove;
}  // namespace kdv::controls

class TfrmCadProdCli : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadProdCli(QWidget* owner = nullptr);
    ~TfrmCadProdCli() override;

    int CdCliente = 0;  // below 1: the operator chooses the customer
    int CodModulo = 0;
    bool Gravou = false;  // "Salvar" wrote the links

    Q_INVOKABLE void Inicializa();
    void CarregaProdutosDisponiveis(int cdCli);
    void CarregaProdutosPermitidos(int cdCli);
    void CarregaProdutosNaoPermitidos(int cdCli);
    void HabilitaSalvar();
    void MarcaDisponiveis();
    void pbSalvaClick();
    void pbRetornaClick();
    void btnExportPermitidosClick();
    void cmbCliClick();
    void dfCNPJExit();
    void reject() override;  // Esc asks as "Retornar" does

    kdv::data::DataSet* QueryCli;
    kdv::controls::DBLookupComboBox* cmbCli;
    QLineEdit* dfCNPJ;
    kdv::controls::TwoListPicker* picker;
    kdv::controls::StringGrid* sgSrc;
    kdv::controls::StringGrid* sgDst;
    kdv::controls::StringGrid* sgDstNaoPerm;
    QPushButton* pbSalva;
    QPushButton* pbRetorna;
    QPushButton* btnExportPermitidos;

private:
    bool antesDeMover(const kdv::controls::PickerMove& m);
    void carregaTodas();
    void preenche(kdv::controls::StringGrid& grade, const QString& sql, bool marca, int cdCli);

    kdv::data::DataSet* consulta_;
};
