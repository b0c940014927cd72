#pragma once
// TfrmCliPagadorTransp: the customer invoiced for a carrier's services for one shipper (one row
// of FatContratoTransportador per shipper and carrier).

#include "core/forms/UFrmBase.h"

class QLabel;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBLookupComboBox;
}

class TfrmCliPagadorTransp : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdTransp MEMBER CdTransp)
public:
    explicit TfrmCliPagadorTransp(QWidget* owner = nullptr);

    int CdCliente = 0;  // the shipper
    int CdTransp = 0;   // the carrier

    kdv::data::DataSet* qryClientes;  // every active customer
    kdv::controls::DBLookupComboBox* cbClientePagador;
    QLabel* lblTransportadora;  // the carrier's name
    QPushButton* btnSalvar;

    Q_INVOKABLE void Inicializa();
    int Executa();
    void btnSalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
