#pragma once
// The reason asked when the URA settings of a stored customer change: what changed (red, the
// previous value in the hint), when, by whom, for which customer, and why.

#include "platform/forms/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kdv::base {
class ClockTimer;
}

class TfrmMotivoAlteracaoUra : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmMotivoAlteracaoUra(QWidget* owner = nullptr);

    void FormCreate() override;
    void CarregaOperador(int cdOp);
    void CarregaCliente(int cdCli);

    QLineEdit* edtGrupoDacPabx;
    QLineEdit* edtGrupoTelefoniaUra;
    QLineEdit* edtUraNovaCentral;
    QCheckBox* dbChkUtilizaURAAutomatizada;
    QCheckBox* dbChkUtilizaURAAutomatizadaCli;
    QLineEdit* cmbSenhaPadraoUra;  // the list's text, read-only here
    QLineEdit* edData;
    QLineEdit* edOp;
    QLineEdit* edCli;
    QLineEdit* edMotivo;
    QPushButton* btSalva;
    QPushButton* btCancela;
    kdv::base::ClockTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1Timer();
    void btSalvaClick();
};
