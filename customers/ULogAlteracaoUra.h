#pragma once
// A customer's URA change log, newest first: who changed which settings and when, and for the
// row chosen the settings after the change with the changed ones marked and the reason.

#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

class TfrmLogAlteracaoUra : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmLogAlteracaoUra(QWidget* owner = nullptr);

    void CarregaLog(int cdCli);
    // The current row's new value of the item's column differs from its old one.
    bool CampoAlterado(const QString& coluna) const;
    // Paints a detail control red, its hint telling the row's old value of the field.
    void MarcaValorAnterior(QWidget* controle, const QString& campo, bool caixa);

    kdv::data::DataSet* QueryLog;
    kdv::controls::DBGrid* grLog;
    QLineEdit* edtGrupoDacPabx;
    QLineEdit* edtGrupoTelefoniaUra;
    QLineEdit* edtUraNovaCentral;
    QCheckBox* dbChkUtilizaURAAutomatizada;
    QCheckBox* dbChkUtilizaURAAutomatizadaCli;
    QLineEdit* cmbSenhaPadraoUra;
    QLabel* lbMotivo;
    QPushButton* btSair;

private:
    void QueryLogAfterScroll();
};
