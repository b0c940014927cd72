#pragma once
// Before a rule is saved: the tracking type each of its products suggests, with the choice to
// go on ("&Sim") or stop the save ("&Não").

#include <QDialog>

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

class QPushButton;

class TfrmCadContingNewAvisoTpRastr : public QDialog {
    Q_OBJECT
public:
    // The dialog's answers.
    enum Resultado { Sim = 6, Abortar = 3 };

    explicit TfrmCadContingNewAvisoTpRastr(QWidget* owner = nullptr);

    // Reads the products of the comma-separated codes that have a tracking type, by name;
    // false when the read failed (shown).
    bool PreparaAviso(const QString& codigosProdutos);

    kdv::data::DataSet* qryProdutos;
    kdv::controls::DBGrid* grdProdutos;
    QPushButton* btnSim;
    QPushButton* btnNao;
};
