#pragma once
// The driver picker: natural persons found by the beginning of their name or CPF; the opener
// reads the chosen person's code, CPF and name after an OK.

#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmSelMot : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmSelMot(QWidget* owner = nullptr);
    ~TfrmSelMot() override;

    // The result, read by the opener when the window closed with OK.
    int CdPFJ = 0;
    QString NrCGCCPF;
    QString DsNome;

    QLineEdit* edtDsNome;
    QPushButton* btnPesquisa;
    QPushButton* btnSeleciona;
    QPushButton* btnRetorna;
    kdv::data::DataSet* qryMotorista;
    kdv::controls::DBGrid* grdMotorista;

    void btnPesquisaClick();
    void btnSelecionaClick();
    void btnRetornaClick();
};
