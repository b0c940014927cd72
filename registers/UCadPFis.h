#pragma once
// TfrmCadPFis: the register of natural persons, above all drivers: the person's CADASTROPFJ row,
// its PF row and its driver's licence (MOTORISTA), the photo, the names confirmed by the outside
// consultations, the research page and the attached documents. The main window opens it with
// F2, its menu and the "pf" macro; the trip windows open it by class name, as a modal dialog
// (route viewer) or an MDI child (trip consult), for a driver's code.

#include <QAction>
#include <QChar>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <optional>

#include "core/forms/UCadBaseM1.h"
#include "registers/AttachmentPage.h"
#include "registers/PendingGroup.h"
#include "registers/ResearchPage.h"
#include "registers/SelectDoRegistro.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace kdv::forms {
class SubCadastro;
}
namespace kdv::controls {
class DBDateText;
class DBEdit;
class DBLookupComboBox;
class DBMaskEdit;
class DBMemo;
class DBRadioGroup;
class TvrDBEdit;
}  // namespace kdv::controls

class TfrmCadPFis : public TfrmCadBaseM1,
                    public kdv::registers::ResearchHost,
                    public kdv::registers::AttachmentHost {
    Q_OBJECT
    Q_PROPERTY(int CdPFJConsulta MEMBER CdPFJConsulta)
    // One character; published as text, so openers by class name set it with a string.
    Q_PROPERTY(QString FlModo READ flModo WRITE setFlModo)
    Q_PROPERTY(QAction* MenuChamador READ menuChamador WRITE setMenuChamador)
    Q_PROPERTY(QMenu* MenuJanela READ menuJanela WRITE setMenuJanela)
public:
    // flModal: the window is a dialog its opener runs (not an MDI child, never maximised).
    explicit TfrmCadPFis(QWidget* owner = nullptr, bool flModal = false);
    ~TfrmCadPFis() override;

    // --- state
    bool FlModal;
    QChar FlModo;  // 'C': open the person CdPFJConsulta
    int CdPFJConsulta = 0;
    bool TemDireitoNomesValidados = false;  // right "200092001"
    bool HistoricoRFAusente = true;         // the consultation data held no validated name
    bool HistoricoCDLAusente = true;        // nor a validated mother's name

    // --- data: QueryPri is the person (CADASTROPFJ with its city's NRDDD)
    kdv::data::DataSet* qPF;
    kdv::data::DataSet* qMotorista;
    kdv::data::DataSet* qFoto;
    kdv::data::DataSet* qConsulta;     // the validated names, written by GravaConsultasValidadas
    kdv::data::DataSet* qLocalizaCPF;  // the code of a CPF, read on every lookup
    // lookup lists
    kdv::data::DataSet* qOrgaoEmissor;
    kdv::data::DataSet* qEstadoCivil;
    kdv::data::DataSet* qCidade;
    kdv::data::DataSet* qProfissao;
    kdv::data::DataSet* qUF;
    kdv::data::DataSet* qEntidadeMOPP;
    kdv::data::DataSet* qPaisNac;
    // Child lists of the person and their order of writing.
    kdv::registers::PendingGroup* Pendencias;
    // The person's lists (UCadPFisListas.cpp).
    kdv::forms::SubCadastro* scReferencias;
    kdv::forms::SubCadastro* scContas;
    kdv::forms::SubCadastro* scVinculos;

    // --- pages and controls
    QTabWidget* pg;
    QWidget* tbDocs;
    QWidget* tbDadosPessoais;
    QWidget* tbEndereco;
    QWidget* tbRefPes;
    QWidget* tbRefBanc;
    QWidget* tbFoto;
    QWidget* tbVinculo;
    kdv::registers::ResearchPage* tbPesq;
    kdv::registers::AttachmentPage* tbAnexos;

    // "Documentos"
    kdv::controls::DBMaskEdit* dfCPF;
    QComboBox* cbPais;  // "País de origem (para formatação de CPF)", not bound
    kdv::controls::TvrDBEdit* dfRG;
    kdv::controls::DBLookupComboBox* cbOrgaoEmissor;
    kdv::controls::DBDateText* dfDtExped;
    kdv::controls::DBLookupComboBox* cbUFCNH;
    kdv::controls::DBDateText* dfDtEmisCNH;
    kdv::controls::DBDateText* dfDtVctoCNH;
    kdv::controls::DBEdit* dfNrCNH;
    kdv::controls::TvrDBEdit* dfCatCNH;
    kdv::controls::DBMaskEdit* dfNrRegisCNH;
    kdv::controls::DBDateText* dfDtVctoAso;
    kdv::controls::DBDateText* dfDtVctoPsi;
    kdv::controls::DBDateText* dfDtVctoRec;
    kdv::controls::DBDateText* dfDtVctoMOOP;
    kdv::controls::DBEdit* dfNrMOPP;
    kdv::controls::DBLookupComboBox* cbEntidadeMOPP;
    // "Dados Pessoais"
    kdv::controls::TvrDBEdit* dfNome;
    kdv::controls::TvrDBEdit* dfNomeRF;
    kdv::controls::DBDateText* dfDtConsultaRF;
    kdv::controls::DBLookupComboBox* cbEstadoCivil;
    kdv::controls::TvrDBEdit* dfConjuge;
    kdv::controls::DBDateText* dfDtNasc;
    kdv::controls::DBLookupComboBox* cbNaturalidade;
    kdv::controls::DBLookupComboBox* cbProfissao;
    kdv::controls::TvrDBEdit* dfApelido;
    kdv::controls::TvrDBEdit* dfPai;
    kdv::controls::TvrDBEdit* dfMae;
    kdv::controls::TvrDBEdit* dfNomeMaeCDL;
    kdv::controls::DBDateText* dfDtConsultaCDL;
    kdv::controls::DBRadioGroup* rgSitResid;
    kdv::controls::DBEdit* dfAnoResid;
    kdv::controls::DBEdit* dfMesResid;
    kdv::controls::DBRadioGroup* rgSexo;               // hidden
    kdv::controls::DBLookupComboBox* cbNacionalidade;  // hidden
    // "Endereço"
    kdv::controls::TvrDBEdit* dfRua;
    kdv::controls::TvrDBEdit* dfNrRua;
    kdv::controls::TvrDBEdit* dfComplRua;
    kdv::controls::TvrDBEdit* dfBairro;
    kdv::controls::DBEdit* dfCEP;
    kdv::controls::DBLookupComboBox* cbCidade;
    kdv::controls::DBEdit* dfDDD1;
    kdv::controls::DBEdit* dfFone1;
    kdv::controls::DBEdit* dfDDD2;
    kdv::controls::DBEdit* dfFone2;
    kdv::controls::DBEdit* dfDDDFax;
    kdv::controls::DBEdit* dfFax;
    kdv::controls::DBMemo* dfObs;
    // "Ref. Pessoais": the reference shown
    kdv::controls::DBLookupComboBox* cbRefCidade;
    kdv::controls::DBEdit* dfRefDDD1;
    kdv::controls::DBEdit* dfRefFone1;
    kdv::controls::DBEdit* dfRefDDD2;
    kdv::controls::DBEdit* dfRefFone2;
    // "Foto"
    QLabel* imFoto;
    QPushButton* pbFoto;

    // --- operations
    Q_INVOKABLE void Inicializa() override;
    // The CPF field's exit: the person of a valid CPF is loaded (country 1 or none chosen).
    // False when the CPF was refused (its message shown, the field focused).
    Q_INVOKABLE bool dfCPFExit();
    bool PostRegistro() override;
    bool SalvaRegistro(bool perguntar) override;
    void CancelaPendencias() override;

    void LocalizaPorCPF(const QString& cpf);
    void CarregaDadosPessoa(int cd);
    bool ValidaCamposPessoa();
    void HabilitaNomesValidados();
    // The validated names of the person; inside the save's transaction.
    void GravaConsultasValidadas();
    // The photo button: a JPEG file becomes the person's photo.
    void pbFotoClick();

    bool pbPesquisaClick() override;
    void pbNovoClick() override;
    // The delete button, relabelled "Cancelar": discards the pending changes.
    void pbExcluiClick() override;

    // A database error of this window: one about the licence number ("NRCNH") gets its own box
    // and the licence number the focus; any other the usual box. True when it was shown.
    void MostraErro(const std::exception& e);

    // ResearchHost
    int codigoPesquisa() const override;
    QVariant proprietario() const override;
    QDate vencimentoCNH() const override;
    bool salvaPessoa(const QList<kdv::registers::CampoPF>& campos) override;
    // AttachmentHost
    QString chaveAnexo() const override;
    QString nomeAnexo() const override;
    bool registroExibido() const override;
    bool registroSalvo() const override;

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    // The person's code; 0 when none.
    int codigoPessoa() const;

protected:
    void QueryPriBeforePost() override;

private:
    QString flModo() const { return FlModo.isNull() ? QString() : QString(FlModo); }
    void setFlModo(const QString& modo) { FlModo = modo.isEmpty() ? QChar() : modo.at(0); }
    QAction* menuChamador() const { return MenuChamador; }
    void setMenuChamador(QAction* a) { MenuChamador = a; }
    QMenu* menuJanela() const { return MenuJanela; }
    void setMenuJanela(QMenu* m) { MenuJanela = m; }

    // construction (UCadPFisTela.cpp)
    void montaPaginas();
    // The window's own page change: the field that had the focus runs no exit check.
    void mostraPagina(QWidget* pagina);
    QWidget* montaDocumentos();
    QWidget* montaDadosPessoais();
    QWidget* montaEndereco();
    QWidget* montaFoto();
    void ligaAtalhos();
    // data (UCadPFisDados.cpp)
    void montaDados();
    void abreListas();
    void reabrePessoa(int codigo);
    void carregaDados(int cd, bool comFoto);
    void carregaFoto();
    void mostraFoto();
    void reabreConsulta();
    void mostraSexo();
    void posicionaPais();
    // rules of the fields (UCadPFisRegras.cpp)
    void montaRegras();
    bool confereDataExpedicao(QWidget*& foco);
    bool confereDataEmissaoCNH(QWidget*& foco);
    bool confereDataVencimentoCNH(QWidget*& foco);
    bool confereDataNascimento(QWidget*& foco);
    void cidadeEscolhida();
    bool paisBrasil() const;
    // lists (UCadPFisListas.cpp)
    void montaListas();
    void montaReferencia();
    void abreEscolhasDasListas();
    void preencheDDDReferencia();
    bool confereTelefonesReferencia();
    bool podeVincular();
    // saving (UCadPFisGravacao.cpp)
    bool gravaPessoa(bool& nomesGravados);
    bool gravaFoto();
    void depoisDeGravar(bool nomesGravados, bool fotoGravada, bool vinculosPendentes);
    // Runs a handler of the window: a licence-number error gets its box, others the usual one.
    void protege(const std::function<void()>& acao);

    std::optional<kdv::forms::AuditRow> auditoria_;  // of the person row, written with the save
    QImage foto_;
    QString cpfCarregado_;                              // the CPF the person shown was looked up by
    kdv::registers::SelectDoRegistro selectPorCodigo_;  // the record read by its code
};

// A CPF typed with its dots and dash ("123.456.789-09") without them; any other text as it is.
QString DesformataCPF(const QString& cpf);
