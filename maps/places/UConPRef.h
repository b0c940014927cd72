#pragma once
// Reference-point search: by the description's beginning, the type and a square around typed
// coordinates, handing the chosen point back to the reference-point register.

#include <QHash>

#include "core/forms/UPesqM2.h"

class QComboBox;
class QLineEdit;

namespace kdv::maps {
class CoordenadaEdit;
}

class TfrmConPRef : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConPRef(QWidget* owner = nullptr);

    QLineEdit* dfDescricao;
    QComboBox* cbTipo;  // first item: any type
    kdv::maps::CoordenadaEdit* edLatitude;
    kdv::maps::CoordenadaEdit* edLongitude;
    QLineEdit* dfRaio;  // kilometres

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

private:
    void carregaTipos();

    QHash<qint64, QString> tipos_;  // the type names the grid shows
};
