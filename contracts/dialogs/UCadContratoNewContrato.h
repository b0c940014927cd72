#pragma once
// TfrmCadContratoNewContrato: creates a contract of a customer or edits the header of one (its
// period, billing company, adjustment index and date, customer group, type, notes, spreadsheet
// invoice and the sale's workflow number), writing the FATCONTRATO row directly.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QLabel;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
}  // namespace kdv::controls

class TfrmCadContratoNewContrato : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int FlNaoExportarERP MEMBER FlNaoExportarERP)
    Q_PROPERTY(bool NovaVenda MEMBER NovaVenda)
    Q_PROPERTY(bool SomenteLeitura MEMBER SomenteLeitura)
public:
    explicit TfrmCadContratoNewContrato(QWidget* owner = nullptr);

    // Opening context: a new contract (CdContrato 0) of CdCliente, or an existing contract.
    int CdContrato = 0;
    int CdCliente = 0;
    int FlNaoExportarERP = 0;
    bool NovaVenda = false;
    bool SomenteLeitura = false;

    // The date plus that many whole years; a day the target month lacks becomes its last day
    // (29 February plus one year is 28 February); the time of day is kept.
    static QDateTime CalcularDataFuturaPorAno(int anos, const QDateTime& data);

    // Prepares the window for its context (the showing steps) and shows it modally.
    int Executa();
    // The showing steps: the record, the flow field, the locks, the rights, the lists.
    Q_INVOKABLE void Inicializa();

    kdv::data::DataSet* qryContrato;
    kdv::data::DataSet* qryEmpresas;
    kdv::data::DataSet* qryIndices;
    kdv::data::DataSet* qryGrupos;
    kdv::data::DataSet* qryTipos;

    QLabel* lblCliente;
    QLabel* lblSituacao;
    kdv::controls::DBDateEdit* edtDtInicio;
    kdv::controls::DBDateEdit* edtDtFim;
    kdv::controls::DBLookupComboBox* cmbEmpresa;
    kdv::controls::DBLookupComboBox* cmbIndice;
    kdv::controls::DBDateEdit* edtProxReajuste;
    kdv::controls::DBCheckBox* ckParticularidades;
    kdv::controls::DBLookupComboBox* cmbGrupo;
    kdv::controls::DBLookupComboBox* cmbTipo;
    kdv::controls::DBMemo* mmObs;
    kdv::controls::DBCheckBox* ckExportarExcel;
    kdv::controls::DBEdit* edtFluxo;
    kdv::controls::DBCheckBox* ckNaoExportarERP;
    kdv::controls::DBCheckBox* ckFisicoValido;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

    // Leaving the start date while the record is inserted or edited proposes the end (five
    // years on) and the next adjustment (one year on).
    void edtDtInicioExit();
    void btnSalvarClick();
    void btnFecharClick();

    bool FormCloseQuery() override;

private:
    void abreListas();
    void mostraCliente();
    void travaCampos(bool travar, bool incluiFluxoERP);
    // The checks of the save; false after the message was shown.
    bool verificaCampos();
    // The stored contract still has the change stamp the window read.
    bool inalteradoNoBanco();
    void gravaRegistro();
    void antesDeGravar();
};
