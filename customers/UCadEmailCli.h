#pragma once
// The customer's e-mail address lists: one row per list of addresses of one e-mail type,
// optionally narrowed to a transporter of the customer and to the trip's origin and destination
// city or state. Each e-mail type also keeps the non-conformity types it sends; those links wait
// in memory (pending lists) and reach the database with the rows, in one transaction.

#include <QList>
#include <QMap>
#include <QString>

#include "core/forms/UCadBaseIP1.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
class DBMemo;
}  // namespace kdv::controls
namespace kdv::forms {
class SubCadastro;
}

namespace kdv::customers {

// The non-conformity types linked to one e-mail type: codes joined by ",", names by " / ".
struct ListaTipoEmailNConf {
    QString codigos;
    QString nomes;
};

// The pending link lists of one customer, by e-mail type (in type order).
using ListasTipoEmailNConf = QMap<int, ListaTipoEmailNConf>;

// The customer's links as stored, one list per e-mail type that has links: codes in code order,
// names in name order.
ListasTipoEmailNConf carregaListasTipoEmailNConf(int cdCli);

// The ORDER BY text of a title click: each title's keys, the direction word after the last key
// only; a title without an order of its own sorts by the transporter's name.
QString ordemEmails(const QString& titulo, bool descendente);

}  // namespace kdv::customers

class TfrmCadEmails : public TfrmCadBaseIP1 {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
public:
    explicit TfrmCadEmails(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString NomeGerenteConta;
    // Types whose last e-mail row left the window: their links are cleared on save.
    QList<int> TiposEmailSemEmail;
    kdv::customers::ListasTipoEmailNConf DadosTipoEmailNConf;
    bool ListasAlteradas = false;  // a pending list changed since the last save

    kdv::data::DataSet* qryClientes;
    kdv::data::DataSet* QryTipoEmail;
    kdv::data::DataSet* QueryGerConta;
    kdv::controls::DBLookupComboBox* cmbCliente;
    QLineEdit* dfCNPJ;
    QLineEdit* dfCodigo;
    QPushButton* btnLimpaCliente;
    kdv::controls::DBLookupComboBox* cmbGerConta;
    QPushButton* btnGerConta;
    QPushButton* btnPesquisar;
    QRadioButton* rbFiltraTipo;
    QRadioButton* rbDesfazFiltro;
    QPushButton* btnAjuda;
    kdv::controls::DBGrid* grdPri;
    QPushButton* btnAdiciona;
    QPushButton* btnExclui;
    QPushButton* btnLimpaCelula;
    QPushButton* btnCancela;
    QPushButton* btnAplica;
    kdv::controls::DBMemo* mmEmails;
    QLabel* lblContador;
    QPlainTextEdit* mmNConf;
    QPushButton* btnHistorico;
    QPushButton* btnExportar;

    Q_INVOKABLE void Inicializa() override;
    // Shows the customer of the combo (CNPJ, code), reopens its transporters and searches.
    void EscolheCliente();
    void cmbClienteExit();
    void btnLimpaClienteClick();
    void btnGerContaClick();
    // The rows as the combos say, in that order (blank: the transporter's name).
    void PesquisaEmails(const QString& ordem = {});
    void OrdenaPorTitulo(int coluna);
    void btnAdicionaClick();
    void btnExcluiClick();
    void btnLimpaCelulaClick();
    void btnCancelaClick();
    void btnAplicaClick();
    void FiltraTipo(bool ligado);
    void btnExportarClick();
    void btnAjudaClick();
    // The link editor of the current row's type (the "N.Conf." cell).
    void AbreTiposNConf();
    void btnHistoricoClick();
    void pbSalvaClick() override;
    bool pbPesquisaClick() override;
    // The current row's links shown, "Histórico" as they say.
    void MostraNConf();
    // After a post or a delete: a type left without rows drops its pending list and is cleared
    // on save; a type with rows again is not.
    void ControlaTiposSemEmail(int cdTpEmail);

    int colunaNConf() const;

protected:
    void QueryPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool clienteEscolhido() const;
    QString selectEmails() const;
    void reabreLinhas();
    void atualizaContador();
    void atualizaBotoesLinha();
    // Rows and links written in one transaction; false (nothing written) after the message.
    bool gravaTudo();

    kdv::forms::SubCadastro* lista_;
    QString ultimaOrdem_;
    kdv::db::Params ultimosParametros_;
    int colunaOrdem_ = -1;
    bool descendente_ = false;
    bool reabrindoNaSalva_ = false;
};
