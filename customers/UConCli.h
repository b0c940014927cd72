#pragma once
// Customer search of the customer window: persons found by name, document, city, billing code
// and customer situation, painted by situation, exported, and one customer handed back.

#include <QColor>
#include <QVariant>

#include "core/forms/UPesqM2.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kdv::controls {
class DBEdit;
}

class TfrmConCliente : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConCliente(QWidget* owner = nullptr);

    QGroupBox* gbPesquisa;
    kdv::controls::DBEdit* dfNome;
    QLineEdit* dfCnpj;
    QComboBox* cmbCid;  // key: cdcid
    QPushButton* btnLimpaCidade;
    kdv::controls::DBEdit* dfFaturamento;
    QGroupBox* gbSituacao;
    QCheckBox* cbAtivos;
    QCheckBox* cbSuspensos;
    QCheckBox* cbCancelados;
    QCheckBox* cbEncerrados;
    QCheckBox* cbClientesNaoInclusos;
    QLineEdit* cdPfj;
    QLabel* lbQtClientes;
    QPushButton* btnExportar;
    kdv::data::DataSet* QueryCid;

    // The colour of a customer situation (null: not a customer), in the grid and its legend.
    static QColor corSituacao(const QVariant& flSituacao);

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

    void btnLimpaCidadeClick();
    void btnExportarClick();
    // Entering the document field drops its mask; leaving it with text sets the CPF mask for 11
    // digits and the CNPJ mask otherwise.
    void dfCnpjEnter();
    void dfCnpjExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void carregaCidades();
    void limpa();
    void resultadoMudou();
    QString documentoDigitado() const;
};
