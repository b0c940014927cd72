#pragma once
// The support points of one customer: the links (allowed or mandatory stop) with their stop
// rules, written also into the stops of the customer's routes.

#include <QList>
#include <QString>

#include "core/forms/UCadBaseM1.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace kdv::controls {
class DBGrid;
class DBNavigator;
}  // namespace kdv::controls

class TfrmPApoioCliente : public TfrmCadBaseM1 {
    Q_OBJECT
    // The trip consultation hands the customer over as CdCli, the customer window as CdCliente.
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CdCliente MEMBER CdCli)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
public:
    explicit TfrmPApoioCliente(QWidget* owner = nullptr);

    int CdCli = 0;

    QComboBox* cbCliente;
    QLineEdit* edCNPJ;
    QLabel* lbCodSistema;
    QTabWidget* pgPrincipal;
    kdv::controls::DBGrid* grPontos;
    QLabel* lbQuantidade;
    QPushButton* btnIncluir;
    QPushButton* btnExcluir;
    QPushButton* btnDuplicar;
    QPushButton* btnExportar;
    QLineEdit* edFiltroCidade;
    QPushButton* btnFiltrar;
    QPushButton* btnDesfazFiltro;
    // "Dados Adicionais"
    QLabel* lbNome;
    QLabel* lbTipo;
    QLabel* lbCidade;
    QLabel* lbUF;
    QLabel* lbLatitude;
    QLabel* lbLongitude;
    QLabel* lbTelefone;
    kdv::controls::DBNavigator* navDados;
    QTimeEdit* tmMaxPermanencia;
    QTimeEdit* tmIniPermitido;
    QTimeEdit* tmFimPermitido;
    QPushButton* btnIncluiDadosAdicionais;
    // "Tipo Ponto Apoio Cliente": the customer's default rules per type, edited in the fields
    // under the grid (the type only while a rule is being added).
    kdv::controls::DBGrid* grTipos;
    QComboBox* cbTipo;
    QList<QLineEdit*> edRegra;  // the eight times, in the grid's order
    QPushButton* btnAdicionaTipo;
    QPushButton* btnExcluiTipo;
    QPushButton* btnSalvaTipo;
    QMenu* mnPontos;                // the links' pop-up menu
    kdv::data::DataSet* qryPontos;  // the links, cached updates
    kdv::data::DataSet* qryTipos;   // the customer's rules per type
    // The choices of the flag columns edited in the grid.
    kdv::data::DataSet* qrySimNao;
    kdv::data::DataSet* qryMatrizFilial;

    void Inicializa() override;
    void FormCreate() override;
    void pbSalvaClick() override;

    // "Incluir Ponto de Apoio": the search for this customer, which hands points back.
    class TfrmConPApoioCliente* AbrePesquisa();
    // The search's hand-over: one chosen point (linked once; its times from the customer's
    // rule for its type) and every listed point.
    void IncluiPonto(int cdApoio);
    void IncluiTodos(const QList<int>& cdApoios);
    void ExcluiPontos();
    void MarcaParadaObrigatoria();
    // An in-grid edit of one of the four flag columns of the current link.
    void AlteraColuna(const QString& campo, int valor);
    void IncluiDadosAdicionais();
    void FiltraCidade();
    void DesfazFiltro();
    void Exporta();
    // "Duplicar": the copy of this customer's links to another customer, modal.
    void Duplica();
    void SelecionaTodos();

    // Rules per type: reading them, a new one, deletion, and the save that also rewrites the
    // times of the customer's links of that type.
    void AbreTipos(int cdTipoAtual = 0);
    void AdicionaTipo();
    void ExcluiTipo();
    void SalvaTipo();
    bool editandoTipo() const { return editandoTipo_; }

    // The links chosen: the selected rows, or the current one.
    QList<int> linhasSelecionadas() const;

private:
    void escolheCliente(int indice);
    void abrePontos(int cdApoioAtual = 0);
    void aplicaDireitos();
    void mostraDadosAdicionais();
    bool direito(const char* final) const;
    int inserePonto(int cdApoio, bool comRegra);
    void mostraRegra();
    void cancelaTipo();

    bool temAlteracoes_ = false;
    bool rotaDinamica_ = false;  // the customer routes dynamically: "Ponto fixo" may change
    bool editandoTipo_ = false;  // a rule's fields changed or a rule is being added
    bool novoTipo_ = false;
    int paginaAtual_ = 0;
};
