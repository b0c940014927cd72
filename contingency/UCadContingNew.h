#pragma once
// The contingency-plan register: the risk-management rules of one customer and one validity
// date, chosen in the header, shown one at a time with their settings on the tabs above and
// their lists on the tabs below. One class; its tab groups are built in files of their own.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "contingency/DireitosRegra.h"
#include "contingency/EditHoraRodar.h"
#include "contingency/ListasRegra.h"
#include "core/forms/UCadBaseIP1.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;

namespace kdv::controls {
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;
class PageEnabling;
class StringGrid;
}  // namespace kdv::controls

namespace kdv::db {
class Connection;
}

// How the rule's save asks: idle (the next save asks), with its confirmation, or without it
// when the base's own offer to save (before a move) has already asked.
enum class ModoSalvarRegra { Ocioso, ComConfirmacao, SemConfirmacao };

class TfrmCadContingencia : public TfrmCadBaseIP1 {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadContingencia(QWidget* owner = nullptr);
    ~TfrmCadContingencia() override;

    int CdCliente = 0;  // below 1: the operator chooses the customer
    QString ModoTexto;  // "INC": the chosen date has no rule; "ALT": it has rules
    QString FiltroSituacao = QStringLiteral("1");
    QString FiltroPesquisa;  // the rules the search window last listed
    ModoSalvarRegra ModoSalvar = ModoSalvarRegra::Ocioso;
    kdv::contingency::DireitosRegra Direitos;

    // --- header
    kdv::controls::DBLookupComboBox* cmbCli;
    QLineEdit* dfCNPJ;
    QLineEdit* edCdCli;
    QComboBox* cmbData;
    kdv::controls::DBLookupComboBox* cmbRegrasDaVigencia;
    QPushButton* btnFiltrarRegrasOn;
    QPushButton* btnFiltrarRegrasOff;
    kdv::controls::DBEdit* edtDsNomeRegra;
    kdv::controls::DBEdit* cxDBMaskEdit1;
    kdv::controls::DBEdit* cxDBMaskEdit2;
    kdv::controls::DBEdit* edtCdGerRiscoCli;
    kdv::controls::DBRadioGroup* rbFlSituacao;
    kdv::controls::DBCheckBox* ckRegraRetorno;
    kdv::controls::DBRadioGroup* dbrgTipoSeguro;
    QGroupBox* gbSelSeguRegra;
    kdv::controls::DBLookupComboBox* cbSelSeguRegra;
    QGroupBox* grpFiltroSituacao;
    QCheckBox* chkAtivas;
    QCheckBox* chkInativas;
    QPushButton* pbDuplicarRegras;

    // --- the two page controls; each tab's page holds its notice label and its content
    QTabWidget* pg;
    QTabWidget* PCProdutos;
    QTabWidget* pgRastreamento;
    QTabWidget* pgParametros;
    QTabWidget* pgVelocidade;

    // --- controls beyond the column table's plain ones
    kdv::controls::DBLookupComboBox* lkpTipoRastreamento;
    kdv::controls::DBLookupComboBox* cmbOpRastr;
    kdv::controls::DBLookupComboBox* cmbOperacaoCli;
    kdv::controls::DBLookupComboBox* cmbGerenciadoraRisco;
    QComboBox* cmbBloqueiaVeicPossuiIE;
    QComboBox* cmbPermiteEnvioCMD;
    QGroupBox* gbSegAdicional;
    QCheckBox* ckEscolta;
    QCheckBox* ckbClienteUtilizaRotaDinam;
    QPushButton* btnAreaRisco;
    QPushButton* btLimparChecklist;
    // The place lists' grids and rows (made by their list part).
    kdv::controls::DBGrid* grdOrigem = nullptr;
    kdv::controls::DBGrid* grdDestino = nullptr;

    // --- data sets
    kdv::data::DataSet* QueryCli;
    kdv::data::DataSet* qryRegrasVigencia;
    kdv::data::DataSet* qryTipoRastreamento;
    kdv::data::DataSet* qryOpRastr;
    kdv::data::DataSet* qryOperacoesCliente;
    kdv::data::DataSet* qryGerenciadoras;
    kdv::data::DataSet* qryOrigens = nullptr;
    kdv::data::DataSet* qryDestinos = nullptr;

    // --- the save
    bool RegraSalva = false;  // the last save was written
    // Changes of the lists waiting for a save; they survive moves between rules.
    bool ProdutosIncluidos = false;
    bool ProdutosRemovidos = false;
    bool TranspIncluidas = false;
    bool TranspRemovidas = false;
    bool EmbarcadoresAlterados = false;
    bool TipoRastrAlterado = false;  // during a save: the stored tracking type changes (or is 2)
    int CdRegraInicioSalva = 0;      // the rule shown when "&Salvar" was pressed
    int CdUltimaRegraSalva = 0;      // the rule after its post (a new rule: its new key)
    QStringList ListaCodProdutos;    // built during a save from the linked products
    QStringList ListaNomeProdutos;
    kdv::controls::StringGrid* sgDst;  // the products linked to the rule: name, code

    // --- the running window, on the monitoring tab and on the tracking tab
    kdv::contingency::EditHoraRodar* dfDtRodarIniMonit;
    kdv::contingency::EditHoraRodar* dfDtRodarFimMonit;
    kdv::contingency::EditHoraRodar* dfDtRodarIniRastrea;
    kdv::contingency::EditHoraRodar* dfDtRodarFimRastrea;
    QPushButton* bpListCMDNaoPermRegra;

    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;
    void pbNovoClick() override;
    void pbExcluiClick() override;
    // A stored rule shown in browse is put into edit, so that a save always posts it.
    void EditaRegraAtual();
    void ValidaHrRodarSetText(kdv::contingency::EditHoraRodar& campo, const QString& texto);
    static bool HoraValida(const QString& texto);
    void ValidaIntervaloRodar(kdv::contingency::EditHoraRodar& deixado);
    void bpListCMDNaoPermRegraClick();
    bool pbPesquisaClick() override;
    void FormCreate() override;
    void FormClose() override;

    void CarregaDireitosAcesso(int codModulo);
    void CarregaDatasVigencia();
    void CarregaRegras(int cdCli, const QDate& data);
    void CarregaRegrasVigencia(int cdCli, const QDate& data);
    void HabilitaListas(bool ligado);
    void HabilitaAbasServicos();
    void MontaFiltroSituacao();
    void CarregaRotaDinamicaCliente(int cdCli);
    void VerificaBloqAE();
    void AtualizaAvisosAbas();

    void cmbDataClick();
    void cmbRegrasDaVigenciaChange();
    void cmbRegrasDaVigenciaClick();
    void cmbCliClick();
    void dfCNPJExit();
    void FiltroSituacaoClick(QCheckBox* clicado);
    // The search window's answer: the chosen rule, its validity date as text and every rule it
    // listed.
    void RetornoPesquisaRegra(int cdGerRiscoCli, const QString& vigencia,
                              const QList<int>& listadas);
    void btnFiltrarRegrasOnClick();
    void btnFiltrarRegrasOffClick();
    // The duplication dialog for the rules of the chosen date (UCadContingNewDuplica.cpp).
    void pbDuplicarRegrasClick();
    // The dialog's transporter lists: mode 0 the customer's transporters, 1 the current rule's
    // active ones; name then code.
    void CarregaTranspDuplicacao(int cdCli, kdv::controls::StringGrid& lista, int modo);
    void Navega(void (TfrmCadBaseIP1::*mover)());
    void Fecha();

    // --- service options, AE parameters, dynamic route, insurance and check list
    // (UCadContingNewOpcoes.cpp)
    kdv::data::DataSet* QueryApolice = nullptr;  // the customer's insurer and policy validity
    kdv::data::DataSet* QueryDDR = nullptr;      // the customer's DDRs per shipper
    // The window shows what escapes its own handlers; off when it was started for a customer.
    bool TrataExcecoes = true;
    void montaOpcoesServico();
    void ckMonitFonePropertiesChange();
    void ckRastrPropertiesChange();
    void ckLogisticaClick();
    void cbxflNPermAEcomAEClick();
    void ControleCamposRotaDinamica();
    void HabilitaParadaKm(bool ligado, QLineEdit* edit, const QString& coluna);
    void LimitaValorCampo(const QString& coluna, long long valor);
    void dbrgTipoSeguroChange();
    void btnAreaRiscoClick();
    void btLimparChecklistClick();
    // The check-list choice and its reset button, by the rights and the customer's service 29.
    void HabilitaCheckList(int cdCli);
    void TrataExcecao(const std::exception& erro);

    // The control made for a column of the table (nullptr when it has none), with the enabling
    // its tab still owes it made.
    QWidget* controle(const QString& coluna) const { return assenta(controlePorNome(coluna)); }
    // A tab's content (enabled or not as the service rules say) and its notice label.
    QWidget* conteudoAba(const QString& aba) const;
    QLabel* avisoAba(const QString& aba) const;
    // The rule query is in edit or insert.
    bool editando() const;
    bool regraNova() const;
    int regraAtual() const;  // the current rule's code; 0 when it has none

protected:
    void QueryPriBeforePost() override;
    bool salva() override;

private:
    struct Aba {
        QWidget* conteudo;
        QLabel* aviso;
    };

    // Builders, each in the source of its tab group.
    void montaCabecalho(QWidget* painel);
    void montaAbas(QWidget* painel);
    void montaControlesColunas();
    void montaServicos();
    void montaRastreamento();
    void montaParametros();
    void montaRota();
    void montaListasInferiores();
    Aba& novaAba(QTabWidget* paginas, const QString& objeto, const QString& legenda);
    QWidget* paginaColuna(const char* aba, const char* pagina, const char* grupo);

    void montaIntervaloRodar();
    bool verificaRegra();
    bool gravaRegra(bool nova, const QString& destinatario, const QString& tipoTexto);
    void gravaAviso(kdv::db::Connection& banco, const QString& destinatario,
                    const QString& tipoTexto);
    void gravaRemocaoIntervalo(kdv::db::Connection& banco);
    void gravaJanelaCliente(kdv::db::Connection& banco);
    void janelaClienteSemGravacao();
    bool avisoTipoRastreamento();
    void depoisDeSalvar(QWidget* foco, bool ultima, int marcador);
    bool semIntervaloRastreamento() const;

    void ligaEventos();
    void QueryPriAfterScroll();
    void QueryPriNewRecord();
    void campoAlterado(kdv::data::Field* campo);
    void ValidaCheckBoxes(QObject* clicado);
    // With tracking ticked "Operação Omnilink" may be used (leaving the type combo: only with a
    // type shown); without it the operation is taken off.
    void regraTipoRastreamento(bool exigeTipo = false);
    void ckOperaEmbarqueClick();
    void agendaAtualizacao();
    void atualizaContinuo();
    void mostraComboTecnologia(QComboBox* combo, const char* coluna);
    void comboTecnologiaEscolhido(QComboBox* combo, const char* coluna);
    void leClientes();
    void leCliente(int cdCli);
    void escolheData(const QDate& data);
    void limpaRegras();
    void aplicaFiltroPesquisa(bool ligado);
    void carregaGerenciadoras();
    void carregaOperacoesCliente();
    void rodaPartes(kdv::contingency::Momento momento);
    bool marcado(const char* coluna) const;
    bool marcada(QCheckBox* caixa) const;  // the box's tick as the current rule has it

    // While one lives (a move, a rule chosen), a list part already read for the rule shown is
    // not read again at a later moment of the same move: the next button reads a part registered
    // for the move and for navigation once.
    class LeituraUnica {
    public:
        explicit LeituraUnica(TfrmCadContingencia& janela);
        ~LeituraUnica();
        LeituraUnica(const LeituraUnica&) = delete;
        LeituraUnica& operator=(const LeituraUnica&) = delete;

    private:
        TfrmCadContingencia& janela_;
    };
    // A move of the rule query (navigation, a locate, a new read): the enabling of the service
    // tabs and the tab notices asked for during it run once, at the end of the outermost move.
    class Movimento {
    public:
        explicit Movimento(TfrmCadContingencia& janela);
        ~Movimento();
        Movimento(const Movimento&) = delete;
        Movimento& operator=(const Movimento&) = delete;

    private:
        TfrmCadContingencia& janela_;
        int excecoes_;
        LeituraUnica leitura_;
    };
    void resolveTabelas();
    // Makes the enabling still owed to the widget's tab content (after a move, the contents of
    // the tabs not shown are turned on and off when their tab is shown or looked at).
    QWidget* assenta(QWidget* w) const;

    int movendo_ = 0;
    bool fimDeMovimento_ = false;  // the reactions run at the end of a move
    kdv::controls::PageEnabling* habilitacao_ = nullptr;
    bool servicosPendentes_ = false;
    bool avisosPendentes_ = false;
    bool avisosAdiados_ = false;  // notices on tabs not shown wait to be made
    // The tab notices as the services' enabling says; with soDaAbaMostrada, only the one on the
    // tab shown.
    void mostraAvisos(bool soDaAbaMostrada);
    // The controls of the enabling tables, found once by name (nullptr: not built); the data sets
    // the list parts read, held while they are read.
    std::vector<QWidget*> controlesListas_;
    std::vector<std::pair<QWidget*, QCheckBox*>> controlesServicos_;
    // Whether the service boxes and rights let the container be enabled (true for a container
    // no service drives).
    bool servicoPermite(const QWidget* w) const;
    std::vector<kdv::data::DataSet*> dadosListas_;

    QHash<QString, QWidget*> controles_;  // by column, lower case
    // The control of a column as the code spells it (the lower-case look-up made once per name).
    QWidget* controlePorNome(const QString& coluna) const;
    mutable QHash<QString, QWidget*> porNome_;
    mutable QHash<const char*, std::pair<QByteArray, QCheckBox*>> caixaPorTexto_;
    // The dynamic-route options' boxes and edits, found once (run on every move); the insurance
    // list the lookup holds ("apolice:" or "ddr:" and the customer).
    std::vector<std::pair<QCheckBox*, QWidget*>> opcoesRota_;
    QString listaSeguro_;
    QHash<QString, Aba> abas_;          // by tab object name
    QHash<QString, QWidget*> paginas_;  // "tab/page/group" -> container
    std::vector<std::pair<kdv::contingency::RegistroParte,
                          std::unique_ptr<kdv::contingency::ParteListaRegra>>>
        partes_;
    // Per part, the rule it was read for in the current single-read scope (kNaoLida: none).
    static constexpr int kNaoLida = std::numeric_limits<int>::min();
    std::vector<int> lidaPara_;
    int leituraUnica_ = 0;
    QTimer* atualizacao_;
    QList<int> listadasPesquisa_;
    bool mostrandoTecnologia_ = false;
    bool removeIntervalo_ = false;
    bool enviaAviso_ = false;  // this save queues the tracking notice  // this save also removes
                               // the stored running window
    bool autoEdicao_ = false;
};

namespace kdv::contingency {
// The part that wires and shows the service options of every rule window (once).
void registraOpcoesServico();
}  // namespace kdv::contingency
