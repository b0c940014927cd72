#pragma once
// The targets that already have a new target's centre: their names, and "Fechar".

#include "platform/forms/Form.h"

class QPushButton;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TFrmConVisualizaAlvos : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TFrmConVisualizaAlvos(QWidget* owner = nullptr);

    kdv::controls::DBGrid* grdAlvos;
    QPushButton* btnFechar;

    // The register's duplicate-centre query (CDALVO, DSNOMEALVO); the code is not shown.
    void mostra(kdv::data::DataSet* alvos);
    int Executa();
};
