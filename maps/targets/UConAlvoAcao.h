#pragma once
// The search of the target actions: every action read once, filtered in memory by customer,
// target type, risk rule, trip, plate and kind; the register gets the codes listed and the one
// chosen.

#include "core/forms/uPesqCDS1.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace kdv::controls {
class DBLookupComboBox;
}

class TfrmConAlvoAcao : public TfrmPesqCDS1 {
    Q_OBJECT
public:
    explicit TfrmConAlvoAcao(QWidget* owner = nullptr);

    kdv::data::DataSet* cdsCliente;
    kdv::data::DataSet* cdsTpAlvo;
    kdv::data::DataSet* cdsGerRiscoCli;

    kdv::controls::DBLookupComboBox* cbCliente;
    QPushButton* btnCliente;
    kdv::controls::DBLookupComboBox* cbTipoAlvo;
    QPushButton* btnTipoAlvo;
    kdv::controls::DBLookupComboBox* cbGerRiscoCli;
    QPushButton* btnGerRiscoCli;
    QLineEdit* edViag;
    QLineEdit* edPlaca;
    QButtonGroup* rgTpEntSai;  // 0 "Entrada", 1 "Saída"

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

    void btnClienteClick();
    void btnTipoAlvoClick();
    void btnGerRiscoCliClick();

private:
    void limpa();
    void abreLista(kdv::data::DataSet* lista, const char* provedor);
};
