#pragma once
// How a customer's vehicle check-list works: the accessory types that must be tested, the
// validity of a check-list for the main vehicle and for a trailer by whose the vehicle is, the
// check at AE generation, and the carriers counted as the customer's fleet. Only customers with
// the check-list service are configured; every change is kept only in the window until
// "&Salvar", which writes it with its history in one transaction.

#include <QString>

#include "core/forms/UCadBaseM1.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace kdv::controls {
class DBLookupComboBox;
}

namespace kdv::forms {
class ListaVinculos;
}

class TfrmCadCheckList : public TfrmCadBaseM1 {
    Q_OBJECT
    Q_PROPERTY(int CdClienteInicial MEMBER CdClienteInicial)
public:
    explicit TfrmCadCheckList(QWidget* owner = nullptr);

    // The validity items in the order of the settings history.
    enum Item { VeicFrot, VeicAgre, VeicTerc, CarrFrot, CarrAgre, CarrTerc, NItens };

    int CdClienteInicial = 0;
    int CdCliente = -1111;
    int CdClienteAnterior = -1111;
    QString CnpjAnterior;
    bool PossuiServico = false;
    bool Alterado = false;

    kdv::data::DataSet* qryClientes;  // customers with a contract in force
    kdv::data::DataSet* qryCliente;   // the customer row shown

    kdv::controls::DBLookupComboBox* lkcClientes;
    QLineEdit* edtNrCnpj;
    QLineEdit* edtCdCli;
    QPushButton* btnSalvar;
    QTabWidget* pgcCheckList;
    // Sensor, actuator, peripheral and transporter lists.
    kdv::forms::ListaVinculos* lvSensor;
    kdv::forms::ListaVinculos* lvAtuador;
    kdv::forms::ListaVinculos* lvPeriferico;
    kdv::forms::ListaVinculos* lvTransportador;
    QSpinBox* edtDias[NItens];
    QCheckBox* chkCadaViagem[NItens];
    QRadioButton* rbValidaCheckList[3];
    QTableWidget* grdHistorico;

    Q_INVOKABLE void IniciaTela();
    // A customer chosen in the lookup (or put there by the opener).
    void lkcClientesChange(int cdCliente);
    // Leaving the CNPJ field.
    void edtNrCnpjExit();
    void CarregaCliente();
    void HabilitaControles();
    void ReativaParametrizacao();
    void btnSalvarClick();
    // The settings shown now against those stored, as history rows.
    void GravaHistoricoParametros(kdv::db::Connection& banco, const QDateTime& agora);

    void FormCreate() override;
    bool FormCloseQuery() override;

private:
    int situacao() const;
    bool clienteAberto() const;
    bool perguntaCancelar() const;
    void limpaTela();
    bool leCliente(int cdCli);  // false: the error was shown
    void preencheListas(int situacao);
    void mostraValidades();
    void leHistorico();
    void marcaAlterado();
    void cadaViagemClick(int item);
    void grava();
    int opcaoValida() const;
    int diasGuardados(int item) const;
    bool flagGuardado(int item) const;
    void paraAba(int indice);

    bool preenchendo_ = false;  // the window fills its controls: no change is marked
};
