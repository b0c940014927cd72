#pragma once
// The risk areas of a customer: the areas on offer beside those linked, moved in memory and
// written by "&Salvar" in one transaction with the option that takes the firm's default areas
// as a whole (those are shown as linked but never stored as links). A second tab lists the
// history of the links.

#include <QStringList>

#include "core/forms/ListasAreasRisco.h"
#include "core/forms/UFrmBase.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace kdv::data {
class StoredProcedure;
}
namespace kdv::controls {
class CheckComboBox;
class DBGrid;
class StringGrid;
class TwoListPicker;
struct PickerMove;
}  // namespace kdv::controls
namespace kdv::customers {
class BarraHistorico;
}

class TFrmAreaRiscoCliente : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(QString NomeCliente MEMBER NomeCliente)
public:
    explicit TFrmAreaRiscoCliente(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString NomeCliente;
    bool UsaAreaRiscoPadrao = false;  // the option as stored
    bool PermiteSalvar = false;       // the right to save, read at creation
    bool Alterado = false;
    // Areas moved out of the linked list since the window opened or last saved: still linked in
    // the database until the save.
    QStringList AreasDesvinculadas;
    bool MovimentoInterno = false;  // a move the window starts itself asks nothing

    void FormCreate() override;
    bool FormCloseQuery() override;

    Q_INVOKABLE void CarregaCliente();
    void CarregaAreasDisponiveis();
    void CarregaAreasVinculadas();
    void LimpaFiltros();
    void BtnPesquisarClick();
    void btnLimparClick();
    void chkPadraoClick();
    void pbSalvaClick();
    void PesquisaHistorico();

    QLineEdit* edtCliente;
    QTabWidget* pgAreas;
    QCheckBox* chkPadrao;
    kdv::forms::ListasAreasRisco listas;
    QLineEdit*& edtAreaRisco = listas.edtAreaRisco;
    kdv::controls::CheckComboBox*& cbEmbarcador = listas.cbEmbarcador;
    QPushButton*& BtnPesquisar = listas.BtnPesquisar;
    QPushButton*& btnLimpar = listas.btnLimpar;
    kdv::controls::TwoListPicker*& picker = listas.picker;
    kdv::controls::StringGrid* sgDisponiveis;
    kdv::controls::StringGrid* sgVinculadas;
    kdv::customers::BarraHistorico* barraHistorico;
    QPushButton* btnPesquisarHist;
    kdv::data::StoredProcedure* spHistorico;
    kdv::controls::DBGrid* grdHistorico;
    QPushButton* pbSalva;
    QPushButton* pbRetorna;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaAreas(QWidget* aba);
    void montaHistorico(QWidget* aba);
    bool antesDeMover(const kdv::controls::PickerMove& m);
    void depoisDeMover(const kdv::controls::PickerMove& m);
    // The rows marked default ("Sim") of a list selected and moved as the window's own move.
    void movePadrao(bool vincular);
    void gravaAreas();

    QStringList movidos_;
    bool historicoLido_ = false;
};
