#pragma once
// TfrmCadContratoNewGrade: one value band of a service item ("De", "Até", unit price), typed
// into the row its opener inserted in the item's band list; the band reaches the database with
// the item's save.

#include "core/forms/UFrmBase.h"

class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBEdit;
}

class TfrmCadContratoNewGrade : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
public:
    explicit TfrmCadContratoNewGrade(QWidget* owner = nullptr);

    int CdItemContrato = 0;
    int CdContrato = 0;

    // The band list whose current row the dialog edits.
    void setRegistro(kdv::data::DataSet* grade);
    int Executa();

    kdv::controls::DBEdit* edtDe;
    kdv::controls::DBEdit* edtAte;
    kdv::controls::DBEdit* edtValor;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

    void btnSalvarClick();

private:
    kdv::data::DataSet* grade_ = nullptr;
};
