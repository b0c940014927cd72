#pragma once
// The page "Pesquisar" that the vehicle and the person registers place: the per-customer
// research list of the record shown, and the automatic research request for a chosen customer.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "registers/ResearchList.h"
#include "registers/ResearchProfile.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace kdv::data {
class DataSet;
}

namespace kdv::registers {

// A field of the person's PF row and the value a request gives it.
struct CampoPF {
    QString nome;
    QVariant valor;
};

// What the page asks of the register window that places it.
class ResearchHost {
public:
    virtual ~ResearchHost() = default;
    // The record's code (cdVeic or CdPFJ); 0 or less when there is none.
    virtual int codigoPesquisa() const = 0;
    // Vehicles: the owner (cdPropVeic); null when none is chosen. Persons are never asked.
    virtual QVariant proprietario() const = 0;
    // Persons: the licence expiry (MOTORISTA.dtVctoCNH) of the person shown; null when missing.
    // Vehicles are never asked.
    virtual QDate vencimentoCNH() const = 0;
    // Persons: the fields go into the person's PF row and the person is saved through the
    // register's own save: the Save button's checks, then PostRegistro with its status-log row,
    // with no question and no commit (the page ends the transaction). False when a check refused
    // (after its message) or the save failed (after its error box); the register then leaves the
    // PF row as it was. Vehicles are never asked.
    virtual bool salvaPessoa(const QList<CampoPF>& campos) = 0;
};

class ResearchPage : public QWidget {
    Q_OBJECT
public:
    // tipo: kAnexoVeiculo or kAnexoPessoa. The host outlives the page.
    ResearchPage(int tipo, ResearchHost* host, QWidget* parent = nullptr);

    QGroupBox* gbPesquisaAutomatica;  // "Pesquisa Automática "
    QComboBox* cbCliente;             // "Cliente:": the list's customers by name
    QRadioButton* rbTarvello;         // group "PAS"; the default
    QRadioButton* rbWelkand;
    QRadioButton* rbEmail;  // group "Cadastro Via"; neither is chosen at first
    QRadioButton* rbFax;
    QPushButton* pbPesquisaAutomatica;
    QTableView* grdPesquisa;  // read-only

    // Rebuilds the list for the code. With manterLista it keeps exactly the customers it held;
    // without it a customer is listed when the research product is contracted. Database errors
    // reach the caller after the list and its views are settled.
    void CarregaListaPesquisa(int codigo, bool manterLista);
    // The "Cliente:" choice is cleared.
    void LimpaCliente();
    // "Pesquisa Automática": the request for the chosen customer.
    void pbPesquisaAutomaticaClick();

    const QList<LinhaPesquisa>& linhas() const { return lista_->linhas(); }
    // The chosen customer's code; null when none is chosen.
    QVariant clienteEscolhido() const;

    // The billing product whose contract lets a customer be researched.
    static constexpr int kProdutoPesquisa = 11;
    // PAS codes of the request.
    static constexpr int kPasTarvello = 1;
    static constexpr int kPasWelkand = 821;

private:
    void completaAprovada(LinhaPesquisa& linha, int codigo) const;
    // False when an open request stops a new one (after its box) or the check failed.
    bool semPesquisaAberta(int codigo) const;
    // The request row and what follows it, in one transaction; False after the failure's box.
    bool gravaSolicitacao(int chave, int codigo, int cdCli);
    void escolheCliente(const QVariant& cdCli);

    const ResearchProfile& perfil_;
    ResearchHost* host_;
    ResearchListModel* lista_;
    QSortFilterProxyModel* porNome_;
    // The research rows of a record, read into the same data set on every load of a record.
    data::DataSet* origem_;
};

}  // namespace kdv::registers
