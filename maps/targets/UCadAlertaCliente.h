#pragma once
// A customer's alert rules: for each alert type, how the monitoring raises it on the customer's
// trips (after a distance or a time, only the first, only without an active one, already
// cleared, with a non-conformity), one row per customer and type, edited in a grid.

#include <QVariant>

#include "core/forms/UCadBaseM1.h"

class QLineEdit;
class QPushButton;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls

class TfrmCadAlertaCliente : public TfrmCadBaseM1 {
    Q_OBJECT
public:
    explicit TfrmCadAlertaCliente(QWidget* owner = nullptr);

    kdv::data::DataSet* qryClientes;
    kdv::data::DataSet* qryAlertas;  // the alert types offered
    kdv::data::DataSet* qryTipoAcao;

    kdv::controls::DBLookupComboBox* cbCliente;
    QLineEdit* edCNPJ;
    QLineEdit* edCodigo;
    QPushButton* btnLimpaCliente;
    kdv::controls::DBGrid* grAlertas;

    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;
    void pbNovoClick() override;
    void FormActivate() override;

    void clienteEscolhido();
    void btnLimpaClienteClick();

protected:
    void QueryPriBeforePost() override;

private:
    void abreAlertas(const QVariant& cdCli);
    void regraDoCampo(kdv::data::Field* campo);

    QVariant cliente_;
    bool aplicandoRegra_ = false;
};
