#pragma once
// The place chooser of a rule's origins and destinations: a country, optionally narrowed to one
// of its states and one of that state's active cities.

#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBLookupComboBox;
}

class TfrmGRDest : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGRDest(QWidget* owner = nullptr);

    bool Confirmou = false;

    // Reads the countries; the states and cities follow the current row of the list above them.
    void Inicializa();
    void btnConfirmaClick();
    void btnCancelaClick();

    // The chosen keys (a state and a city may be empty).
    QVariant cdpais() const;
    QVariant cduf() const;
    QVariant cdCid() const;

    kdv::data::DataSet* qryPais;
    kdv::data::DataSet* qryEstado;
    kdv::data::DataSet* qryCidade;
    kdv::controls::DBLookupComboBox* cmbPais;
    kdv::controls::DBLookupComboBox* cmbEstado;
    kdv::controls::DBLookupComboBox* cmbCidade;
    QLabel* lblTitulo;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

private:
    void leEstados();
    void leCidades();
};
