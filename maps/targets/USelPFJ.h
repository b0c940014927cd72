#pragma once
// The person or firm picker: a name's or a CPF/CNPJ's beginning, the matching rows, and the
// chosen person's code, number and name kept for the opener.

#include <QString>
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmSelPFJ : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmSelPFJ(QWidget* owner = nullptr);

    // Kept on confirming; empty after cancelling.
    QString CdPFJ;
    QString nrCGCCPF;
    QString DsNome;

    QLineEdit* edtLocalizar;
    QPushButton* btnPesquisar;
    QPushButton* btnConfirmar;
    QPushButton* btnCancelar;
    kdv::controls::DBGrid* grdPFJ;
    kdv::data::DataSet* qryPFJ;

    // Shown modally; the modal result (Accepted on confirming).
    int Executa();

    void btnPesquisarClick();
    void btnConfirmarClick();
    void btnCancelarClick();
};
