#pragma once
// Reference-point register: named places of a type, with their coordinates, used to say where a
// vehicle is.

#include <QString>

#include "maps/places/CadastroLugar.h"

namespace kdv::controls {
class DBEdit;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::maps {
class CoordenadaEdit;
}

class TfrmCadPRef : public TfrmCadLugar {
    Q_OBJECT
    // Set by an opener that shows one reference point, with FlModo "C".
    Q_PROPERTY(int CdRefConsulta MEMBER CdRefConsulta)
public:
    explicit TfrmCadPRef(QWidget* owner = nullptr);

    int CdRefConsulta = 0;

    kdv::controls::DBEdit* dfDescricao;
    kdv::controls::DBLookupComboBox* cbTipo;
    kdv::maps::CoordenadaEdit* strCalcLat;
    kdv::maps::CoordenadaEdit* strCalcLong;
    kdv::data::DataSet* qryTipos;

    void FormCreate() override;
    void pbSalvaClick() override;

protected:
    int codigoConsulta() const override { return CdRefConsulta; }
    TfrmPesqM2* criaPesquisa() override;
};
