#pragma once
// The risk areas of one rule of a customer: the areas on offer beside those linked, moved in
// memory and written by "&Salvar" in one transaction; a second tab lists the history of the
// rule's links. A rule with shippers is offered, besides the default areas, only the areas of
// its shippers.

#include <QStringList>

#include "core/forms/ListasAreasRisco.h"
#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace kdv::data {
class StoredProcedure;
class DataSet;
}  // namespace kdv::data
namespace kdv::controls {
class CheckComboBox;
class DBGrid;
class StringGrid;
class TwoListPicker;
struct PickerMove;
}  // namespace kdv::controls

class TFrmAreaRiscoConting : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(QString NomeCliente MEMBER NomeCliente)
    Q_PROPERTY(int CdGerRiscoCli MEMBER CdGerRiscoCli)
    Q_PROPERTY(QString NomeRegra MEMBER NomeRegra)
public:
    explicit TFrmAreaRiscoConting(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString NomeCliente;
    int CdGerRiscoCli = 0;
    QString NomeRegra;
    bool PermiteSalvar = false;  // the right to save the links, read at creation
    bool Alterado = false;       // moves not saved yet
    // Areas moved out of the linked list since the window opened, still linked in the database
    // until a save.
    QStringList AreasDesvinculadas;

    void FormCreate() override;
    bool FormCloseQuery() override;

    Q_INVOKABLE void CarregaRegra();
    void CarregaAreasDisponiveis();
    void CarregaAreasVinculadas();
    void AtualizaContadores();
    void LimpaFiltros();
    void BtnPesquisarClick();
    void btnLimparClick();
    void pbSalvaClick();
    void PesquisaHistorico();

    QLineEdit* edtCliente;
    QLineEdit* edtRegra;
    QTabWidget* pgAreas;
    kdv::forms::ListasAreasRisco listas;
    QLineEdit*& edtAreaRisco = listas.edtAreaRisco;
    kdv::controls::CheckComboBox*& cbEmbarcador = listas.cbEmbarcador;
    QPushButton*& BtnPesquisar = listas.BtnPesquisar;
    QPushButton*& btnLimpar = listas.btnLimpar;
    kdv::controls::TwoListPicker*& picker = listas.picker;
    kdv::controls::StringGrid* sgDisponiveis;
    kdv::controls::StringGrid* sgVinculadas;
    QRadioButton* rbUltimas;
    QRadioButton* rbPeriodo;
    QLineEdit* edtQtdHist;
    QLineEdit* edtDtIni;
    QLineEdit* edtDtFim;
    QPushButton* btnPesquisarHist;
    kdv::data::StoredProcedure* spHistorico;
    kdv::controls::DBGrid* grdHistorico;
    QPushButton* pbSalva;
    QPushButton* pbRetorna;

private:
    void montaAreas(QWidget* aba);
    void montaHistorico(QWidget* aba);
    bool antesDeMover(const kdv::controls::PickerMove& m);
    void depoisDeMover(const kdv::controls::PickerMove& m);
    void gravaAreas();
    void normalizaQuantidade();
    void modoHistorico();

    kdv::data::DataSet* consulta_;
    QStringList movidos_;
    bool historicoLido_ = false;
};
