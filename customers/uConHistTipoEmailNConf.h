#pragma once
// The history of a customer's links between e-mail types and non-conformity types, newest first.

#include "core/forms/UFrmBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}
namespace kdv::customers {
class BarraHistorico;
}

class TfrmConHistTipoEmailNConf : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmConHistTipoEmailNConf(QWidget* owner = nullptr);

    int CdCliente = 0;
    int CdTipoEmail = 0;  // 0: none

    kdv::data::DataSet* QryTipoEmail;
    kdv::data::DataSet* QryHist;
    QComboBox* cmbTipoEmail;
    kdv::customers::BarraHistorico* barra;
    kdv::controls::DBGrid* grdHist;
    QLabel* lblContador;
    QPushButton* btnPesquisar;
    QPushButton* btnRetornar;

    // The type list, the opener's type chosen and the first search.
    Q_INVOKABLE void Inicializa();
    void Pesquisa();
};
