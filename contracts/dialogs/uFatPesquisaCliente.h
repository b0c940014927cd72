#pragma once
// TfrmFATPesquisaCliente: finds a customer by a part of its name, code or CNPJ and hands its
// code back in CdClienteSelecionado (-1 when the window closes without a choice).

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmFATPesquisaCliente : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdClienteSelecionado MEMBER CdClienteSelecionado)
public:
    explicit TfrmFATPesquisaCliente(QWidget* owner = nullptr);

    int CdClienteSelecionado = -1;

    // "Pesquisar o cliente por:" Nome, Código, CNPJ.
    QRadioButton* rbNome;
    QRadioButton* rbCodigo;
    QRadioButton* rbCNPJ;
    QLineEdit* edtPesquisa;
    QCheckBox* ckIncremental;
    QPushButton* btnPesquisar;
    kdv::data::DataSet* qryClientes;
    kdv::controls::DBGrid* grdClientes;

    // The customers whose chosen column holds the trimmed text anywhere, by name.
    void Pesquisa();
    // The focused row's customer becomes the result and the window closes.
    void grdClientesDblClick();

protected:
    void showEvent(QShowEvent* event) override;
};
