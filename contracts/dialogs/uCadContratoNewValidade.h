#pragma once
// TfrmCadContratoNewValidade: for how many months a customer's researches and consultations of
// persons and of vehicles stay valid under its services of a month (or every term), the terms
// that come through its shippers' membership contracts included. Reads only.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QLabel;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
class RowColorDelegate;
}  // namespace kdv::controls

class TfrmCadContratoNewValidade : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(QDateTime DtInicial MEMBER DtInicial)
    Q_PROPERTY(QDateTime DtFinal MEMBER DtFinal)
public:
    explicit TfrmCadContratoNewValidade(QWidget* owner = nullptr);

    // Opening context: the customer and the month (its first day, its last day at 23:59:59).
    int CdCliente = 0;
    QDateTime DtInicial;
    QDateTime DtFinal;

    QCheckBox* ckVisualizarTudo;
    kdv::data::DataSet* qryPessoas;
    kdv::data::DataSet* qryVeiculos;
    kdv::controls::DBGrid* grdPessoas;
    kdv::controls::DBGrid* grdVeiculos;
    kdv::controls::RowColorDelegate* corPessoas;
    kdv::controls::RowColorDelegate* corVeiculos;
    QLabel* lblTotalPessoas;
    QLabel* lblTotalVeiculos;

    int Executa();
    // Both grids read again with the box as it stands.
    void Carrega();
};
