#pragma once
// City register: the cities that addresses, support points, targets and routes refer to, with
// their state, area code, coordinates and the name of the city's street-map file.

#include <QString>

#include "maps/places/CadastroLugar.h"

class QLineEdit;

namespace kdv::controls {
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::maps {
class CoordenadaEdit;
}

class TfrmCadCid : public TfrmCadLugar {
    Q_OBJECT
    // Set by an opener that shows one city, with FlModo "C".
    Q_PROPERTY(int CdCidConsulta MEMBER CdCidConsulta)
public:
    explicit TfrmCadCid(QWidget* owner = nullptr);

    int CdCidConsulta = 0;

    kdv::controls::DBEdit* dfNomeCid;
    kdv::controls::DBLookupComboBox* cbEstado;
    kdv::controls::DBEdit* dfDDD;
    kdv::controls::DBEdit* dfSigla;
    kdv::controls::DBCheckBox* cbCapital;
    kdv::maps::CoordenadaEdit* strCalcLat;
    kdv::maps::CoordenadaEdit* strCalcLong;
    QLineEdit* dfMapa;  // the street-map file's name, kept in CIDADEMAPAS
    kdv::data::DataSet* qryEstados;
    kdv::data::DataSet* qryMapa;

    void FormCreate() override;
    void pbNovoClick() override;
    void pbSalvaClick() override;

signals:
    // The city's row is saved (or had nothing to save); its map-file row is written next.
    void cidadeGravada();

protected:
    int codigoConsulta() const override { return CdCidConsulta; }
    TfrmPesqM2* criaPesquisa() override;

private:
    bool verificaCampos();
    bool cidadeRepetida();
    void leMapa();
    bool gravaMapa(int cdCid, const QString& mapa);
    void mapaDigitado();

    QString mapaGravado_;  // MAPA of the city shown, empty when it has no row
};
