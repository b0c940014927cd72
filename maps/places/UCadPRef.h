#pragma once
// Reference-point register: named places of a type, with their coordinates, used to say where a
// vehicle is.

#include <QString>

#include "core/forms/UCadBaseM1.h"

namespace kdv::controls {
class DBEdit;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::maps {
class CoordenadaEdit;
}

class TfrmCadPRef : public TfrmCadBaseM1 {
    Q_OBJECT
    // Set by an opener that shows one reference point: FlModo "C" and the point's code.
    Q_PROPERTY(QString FlModo MEMBER FlModo)
    Q_PROPERTY(int CdRefConsulta MEMBER CdRefConsulta)
public:
    explicit TfrmCadPRef(QWidget* owner = nullptr);

    QString FlModo;
    int CdRefConsulta = 0;

    kdv::controls::DBEdit* dfDescricao;
    kdv::controls::DBLookupComboBox* cbTipo;
    kdv::maps::CoordenadaEdit* strCalcLat;
    kdv::maps::CoordenadaEdit* strCalcLong;
    kdv::data::DataSet* qryTipos;

    void FormCreate() override;
    void Inicializa() override;
    void FormActivate() override;
    void FormClose() override;
    bool PostRegistro() override;
    bool pbPesquisaClick() override;
    void pbSalvaClick() override;

protected:
    void QueryPriBeforePost() override;
};
