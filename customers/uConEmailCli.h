#pragma once
// Search over one customer's e-mail rows, by the transporter's name and the address list; the
// chosen row positions the e-mail window's rows, without a new search there.

#include "core/forms/UPesqM2.h"
#include "customers/UCadEmailCli.h"

class QLineEdit;
class QPlainTextEdit;

class TfrmConEmailCli : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConEmailCli(QWidget* owner = nullptr);

    int CdCliente = 0;
    kdv::data::DataSet* DadosEmail = nullptr;
    const kdv::customers::ListasTipoEmailNConf* DadosTipoEmailNConf = nullptr;

    QLineEdit* dfTransp;
    QLineEdit* dfEmail;
    QPushButton* btnPctTransp;
    QPushButton* btnPctEmail;
    QPlainTextEdit* mmEmails;
    QPlainTextEdit* mmNConf;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;
    void pbLimpaClick() override;
    // "%" in front of the edit's text (once), the cursor at its end.
    static void PoePercentual(QLineEdit* edit);

private:
    void mostraLinha();
};
