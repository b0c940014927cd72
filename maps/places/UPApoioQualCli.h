#pragma once
// The active customers that use a support point, through a stop of one of their routes or their
// own list of points.

#include "core/forms/UFrmBase.h"

class QPushButton;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmPApoioQualCli : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
    Q_PROPERTY(int CdApoio MEMBER CdApoio)
public:
    explicit TfrmPApoioQualCli(QWidget* owner = nullptr);

    int CodModulo = 0;
    int CdApoio = 0;

    kdv::data::DataSet* qryClientes;
    kdv::controls::DBGrid* grClientes;
    QPushButton* btnRetornar;

    // Reads the customers of the point CdApoio, by name.
    Q_INVOKABLE void Carrega();
    Q_INVOKABLE void Inicializa() { Carrega(); }
};
