#pragma once
// The customer register: one customer at a time, its person row (CADASTROPFJ), its firm or
// natural-person row (PJ / PF) and its parameter row (CLIENTE), with the tabs of its settings.
// Made by class name by the modules that open it; the tabs' behaviour lives in parts of their
// own (AbaCliente).

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "core/forms/UCadBaseM1.h"
#include "customers/AbaCliente.h"
#include "customers/DireitosCliente.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kdv::customers {
class EditHoraMinuto;
}

namespace kdv::db {
class Connection;
}

namespace kdv::controls {
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBMaskEdit;
class DBMemo;
class DBRadioGroup;
class RadioGroup;
}  // namespace kdv::controls

class TfrmCadCliente : public TfrmCadBaseM1 {
    Q_OBJECT
    Q_PROPERTY(QString FlModo MEMBER FlModo)
    Q_PROPERTY(int CdCliConsulta MEMBER CdCliConsulta)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadCliente(QWidget* owner = nullptr);
    ~TfrmCadCliente() override;

    QString FlModo;  // "C": show the customer CdCliConsulta
    int CdCliConsulta = 0;
    kdv::customers::DireitosCliente Direitos;
    // Role rows the save creates or removes.
    bool CriaEmbarcador = false;
    bool CriaTransportadora = false;
    bool RemoveEmbarcador = false;
    bool RemoveTransportadora = false;
    QVariant CdSegCarregado;  // the insurer as loaded
    QVariant RodarIniCarregado, RodarFimCarregado;
    int IndiceSituacao = -1;  // the situation chosen last
    bool VinculosPesquisaAlterados = false;
    int CdPerfilConducao = 0;  // key of the loaded driving profile, 0 when the customer has none
    bool PerfilConducaoAlterado = false;

    // --- data sets
    kdv::data::DataSet* QueryPJ;
    kdv::data::DataSet* QueryPF;
    kdv::data::DataSet* QueryCli;
    kdv::data::DataSet* QueryCid;
    kdv::data::DataSet* qryOperacao;
    kdv::data::DataSet* QueryCom;
    kdv::data::DataSet* QueryGerConta;
    kdv::data::DataSet* QueryGerConSubs;
    kdv::data::DataSet* QueryCorret;
    kdv::data::DataSet* QuerySeg;
    kdv::data::DataSet* qryMacro;
    kdv::data::DataSet* QuerySitCon;

    // --- pages
    QTabWidget* PCCliente;
    QTabWidget* PCIdentificacao;
    QTabWidget* pcParametrosGerais;
    QTabWidget* pcParametrosSistema;

    // --- tab "Cadastro"
    kdv::controls::DBEdit* dfNome;
    kdv::controls::DBMaskEdit* dfCNPJ;
    kdv::controls::DBEdit* dfNomeFantasia;
    kdv::controls::DBEdit* dfInscEst;
    QCheckBox* ckTransportadora;
    QCheckBox* ckEmbarcador;
    kdv::controls::DBEdit* dfFone1;
    kdv::controls::DBEdit* dfFone2;
    kdv::controls::DBEdit* dfFax;
    kdv::controls::DBLookupComboBox* cmbCid;
    QLabel* lDDD;
    kdv::controls::RadioGroup* rgSituacao;
    kdv::controls::RadioGroup* rgContrato;
    kdv::controls::DBLookupComboBox* cmbGerConta;
    kdv::controls::DBLookupComboBox* cmbGerContaSub;
    kdv::controls::DBLookupComboBox* cmbComercial;
    QLineEdit* edFoneGerConta;
    QLineEdit* edFoneGerContaSub;
    kdv::controls::DBLookupComboBox* cmbOperacaoPadrao;
    kdv::controls::DBLookupComboBox* cmbCorret;
    kdv::controls::DBLookupComboBox* cmbSeg;
    kdv::controls::DBRadioGroup* rgExtrato;
    QPushButton* pbArqPCont;
    // Choice lists whose item index maps to a column value.
    QComboBox* cmbBloqueiaVeicPossuiIE;
    QComboBox* cmbPermiteEnvioCMD;
    QComboBox* cmbProntaResposta;

    // --- the switches that follow a number of the row
    QCheckBox* ckBloqueioSemSinal;
    QCheckBox* ckBloqueioDtIniAE;
    QCheckBox* ckToleranciaAtraso;
    QCheckBox* ckRetirarVeiculo;
    QCheckBox* ckTempoMaxPermanencia;
    QCheckBox* ckTempoEntreTemperaturas;

    // --- tab "Macros/NCs/Velocidades/Controles"
    kdv::controls::DBRadioGroup* rgOperacaoPadrao;  // flTpOpPadrao 1..4
    kdv::controls::DBEdit* dfVMTransferencia;
    kdv::controls::DBEdit* dfVMColeta;
    kdv::controls::DBEdit* dfVMEntrega;
    kdv::controls::DBEdit* dfVMColetaEntrega;
    kdv::controls::DBRadioGroup* rgNConfViag;  // flEnviaNconfViag 0..2
    QPushButton* btnLimparIntervalo;           // "Limpar" of "Intervalo para Rodar"
    kdv::customers::EditHoraMinuto* edJornadaTrabalho;
    kdv::customers::EditHoraMinuto* edTempoMinPernoite;
    // Pop-up menu of the situation group.
    QMenu* pmSituacao;
    QAction* Reativarcliente1;

    // --- operations
    Q_INVOKABLE void Inicializa() override;
    void CarregaDireitosAcesso(int codModulo);
    void AplicaDireitosAcesso();
    void AplicaPermissoesCampos();
    void CarregaQuery(int cdCli);
    int VerificaPessoaExistente(const QString& texto, bool porDocumento);
    void MostraDDDCidade();
    void AplicaPadroesNovoCliente();
    bool ValidaCancelamentoDocumentos();

    void FormCreate() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void pbNovoClick() override;
    bool pbPesquisaClick() override;
    void dfCNPJEnter();
    void dfCNPJExit();
    void dfNomeExit();
    void rgSituacaoClick(int indice);
    void dfArqPContExit();
    void pbArqPContClick();
    void GerenteExit();

    // --- the save: "Salvar", the writing of the customer, delete and reactivation
    void pbSalvaClick() override;
    // Before a sub-register opens: pending changes of the customer are offered for saving (the
    // save of "Salvar" without its question); false when the command stops.
    bool ConfirmaSalvarAlteracoes();
    // Writes the person row, its side row, CLIENTE and everything the save carries in one
    // transaction; false (nothing written, the changes still pending) when a check or a write
    // fails.
    bool PostRegistro() override;
    void pbExcluiClick() override;
    void Reativarcliente1Click();
    bool ValidaDadosCliente();
    bool ValidaBriefing();

    // --- control labels, speeds, operation types, driving profile and parameter checks
    bool ValidaControleViagem();  // false: a mandatory label is empty (shown and focused)
    bool ValidaControleBis();
    bool ValidaParametrosCliente();
    void AtualizaVelocidadeMedia();
    void AtualizaOperacaoPadrao();
    void rgOperacaoPadraoClick();
    void rgNConfViagClick();
    bool dfRemetenteNConfExit();
    void btnLimparIntervaloClick();
    void CarregaPerfilConducao(int cdCli);
    // Stores the profile on the save's connection; a failure shows its message and throws Abort.
    void GravaPerfilConducao(int cdCli, kdv::db::Connection& banco);

    // --- URA settings (group "URA" of "Cadastro") and their change log
    QComboBox* cmbSenhaPadraoUra = nullptr;  // the default password kind, item i stores i + 1
    QPushButton* btConsultaLogURA = nullptr;
    // The bound values of the LogUra row the running save inserts (empty: none).
    QVariantMap ValoresLogUra;
    // Called by "Salvar" before the base save: fills the pending insert when a URA setting of a
    // stored customer changed and the operator gave the reason; false when the reason dialog was
    // cancelled (the save stops, the changes stay).
    bool VerificaAlteracaoUra();
    // Paints a control of the reason dialog red, its hint telling the field's value before the
    // edit.
    void MarcaValorAnterior(QWidget* controle, const QString& campo, bool caixa);
    // A setting's value before the edit or now, as the log stores it (null when none).
    QVariant ValorCampoUra(const QString& campo, bool antes) const;
    void MostraSenhaPadraoUra();
    void cmbSenhaPadraoUraSelect();
    void btConsultaLogURAClick();

    // The plain control made for a column (nullptr when it has none), by column or read name.
    QWidget* controle(const QString& coluna) const;
    // A page or group of the column table: "tab", "tab/page", "tab/page/sub-page", with
    // "#group" at the end for a group box.
    QWidget* container(const QString& caminho) const { return containers_.value(caminho); }
    QWidget* aba(const QString& legenda) const;
    // A customer's code is shown (the person row has a code above 0).
    int codigoAtual() const;
    bool clienteEditavel() const;
    bool podeEditar() const;  // right 001 or 002 (the base's flags without a module)

protected:
    // The window stamps the person row's columns but writes no audit row for the customer.
    void QueryPriBeforePost() override;

private:
    enum class ResultadoSalvaCliente { Parou, NaoGravou, Gravou };
    ResultadoSalvaCliente salvaCliente(bool confirmar);
    bool gravacaoFalhou_ = false;  // the last save reached its writes and they failed
    void montaTela();
    void montaControles();
    void ligaControles();
    void perfilDigitado();
    // A typed value its column cannot take (a small whole number out of range).
    void erroConversao(const QString& coluna, const QString& texto);
    bool haAlteracao() const;
    // The customer has alert recipients but no answer to "alerts only without AE".
    bool alertaSemAEIndefinido(int codigo) const;
    // Its message, with the unanswered box shown and focused.
    void pedeAlertaSemAE();
    void antesPostCliente(kdv::data::DataSet& ds);
    void gravaCliente(kdv::db::Connection& banco, int codigo, const QVariant& cdSegNovo);
    void propagaHorario(kdv::db::Connection& banco, int codigo);
    void gravaPapeis(kdv::db::Connection& banco, int codigo);
    void montaCadastro(QWidget* pagina);
    void montaColunas();
    void montaChavesDerivadas();
    QWidget* paginaDe(const char* aba, const char* pagina);
    QWidget* grupoDe(const char* aba, const char* pagina, const char* grupo);
    void ligaEventos();
    void QueryPriAfterScroll();  // the person-row step
    void QueryCliAfterOpen();    // the load states
    void QueryCliNovo();
    void atualizaModificado(kdv::data::DataSet* ds);
    void pessoaAlterada();
    void coloreSituacao();
    void carregaSituacaoContrato(int cdCli);
    void marcaDerivadas();
    void mostraListasIndice();
    void listaIndiceEscolhida(QComboBox* lista, const char* coluna);
    void mostraFoneGerente(kdv::controls::DBLookupComboBox* combo, QLineEdit* fone);
    void deixaMascara();
    void leListas();
    void rodaAbas(const std::function<void(kdv::customers::AbaCliente&)>& passo);
    bool pendenteAoFechar() const;

    QHash<QString, QWidget*> controles_;   // by column, lower case
    QHash<QString, QWidget*> containers_;  // page and group paths
    std::vector<std::unique_ptr<kdv::customers::AbaCliente>> abas_;
    bool autoEdicao_ = true;
    bool autoEdicaoEmail_ = true;
    bool carregando_ = false;
    bool ajustandoControles_ = false;  // the window itself sets a field its handlers watch
};
