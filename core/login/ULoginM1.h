#pragma once
// TfrmLogin: the modal login window. The operator chooses the working domain, which connects
// every database connection of the program, and logs in against the operator table; a success
// fills the session keys and sets LoginEfetuado.

#include <QList>

#include "core/forms/UFrmBase.h"
#include "core/login/ConexaoDominio.h"

class QAction;
class QComboBox;
class QCompleter;
class QLabel;

namespace kdv::controls {
class DBEdit;
}
namespace kdv::data {
class DataSet;
}

class TfrmLogin : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* owner = nullptr);
    ~TfrmLogin() override;

    // Creates the window, runs it modally and frees it: true when an operator logged in.
    static bool Executa(QWidget* owner = nullptr);

    bool LoginEfetuado = false;
    int CodDominio = 0;
    int CodModuloLogin = 0;
    bool ExigeRamal = false;
    bool DominioPronto = false;
    bool AplicandoDominioInicial = false;
    QString SenhaCadastrada;
    QString RamalCadastrado;
    int FlRamalOp = 0;
    int FlRamalGrupo = 0;

    void FormCreate() override;
    void FormClose() override;

    // (Re)connects db1 and AdoDbGeral for the chosen domain; a failure ends the application.
    void ConectaBases();
    void CarregaRamal();
    bool ValidaRamal();

    void cmbDominiosChange();
    void actCarregarExecute();
    void pbMudaSenhaClick();
    void pbRetornaClick();
    void cbServidorChange();
    // The enabling of the name and password fields, as the application's idle step sets it.
    void AtualizaCampos();

    QComboBox* cmbDominios;
    QLabel* lbModulo1;
    QLabel* lbModulo2;
    kdv::controls::DBEdit* dfNomeAcesso;
    kdv::controls::DBEdit* dfSenha;
    QLabel* lbServidor;
    QComboBox* cbServidor;
    QLabel* lbRamal;
    kdv::controls::DBEdit* edtRamal;
    QPushButton* pbOK;
    QPushButton* pbMudaSenha;
    QPushButton* pbRetorna;
    QAction* actCarregar;
    kdv::data::DataSet* ADOqryDominios;
    QCompleter* listaLogins;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const kdv::login::Dominio* dominioEscolhido() const;
    void carregaDominios();
    void preselecionaDominio();
    void carregaLogins();
    void aplicaDominio(const kdv::login::Dominio& dominio);
    void registraLogin();
    void dfNomeAcessoExit();
    void dfSenhaExit();
    void erroLogin(const QString& mensagem, QWidget* foco, bool seleciona);

    QList<kdv::login::Dominio> dominios_;
    bool validandoRamal_ = false;
    int indiceAoAbrirLista_ = -1;  // the domain shown when the list was opened
};
