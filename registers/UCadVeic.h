#pragma once
// TfrmCadVeic: the register of vehicles: the VEICULO row with its tracker pairs, its owner (a
// CADASTROPFJ row with its PF row for a natural person) and alienator, the research page and the
// attached documents. The main window opens it with F3, its menu and the "veic" and "prop"
// macros.

#include <QAction>
#include <QChar>
#include <QMenu>
#include <QPointer>
#include <optional>

#include "core/forms/UCadBaseM1.h"
#include "registers/AttachmentPage.h"
#include "registers/PendingGroup.h"
#include "registers/ResearchPage.h"
#include "registers/SelectDoRegistro.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kdv::forms {
class SubCadastro;
}
namespace kdv::controls {
class DBCheckBox;
class DBDateText;
class DBEdit;
class DBLookupComboBox;
class DBMaskEdit;
class TvrDBEdit;
}  // namespace kdv::controls

class TfrmCadVeic : public TfrmCadBaseM1,
                    public kdv::registers::ResearchHost,
                    public kdv::registers::AttachmentHost {
    Q_OBJECT
    Q_PROPERTY(int CdVeicConsulta MEMBER CdVeicConsulta)
    // One character; published as text, so openers by class name set it with a string.
    Q_PROPERTY(QString FlModo READ flModo WRITE setFlModo)
    Q_PROPERTY(QAction* MenuChamador READ menuChamador WRITE setMenuChamador)
    Q_PROPERTY(QMenu* MenuJanela READ menuJanela WRITE setMenuJanela)
public:
    explicit TfrmCadVeic(QWidget* owner = nullptr);
    ~TfrmCadVeic() override;

    // --- state
    QChar FlModo;  // 'C': open the vehicle CdVeicConsulta
    int CdVeicConsulta = 0;
    bool Salvando = false;  // a save started by the Save button is running
    // The next exit from the plate field skips its lookup once. Each window has its own.
    bool IgnoraSaidaPlaca = false;
    int TipoVeicAnterior = -1;  // the vehicle type before the operator's change (-1: none)

    // --- data: QueryPri is the vehicle
    kdv::data::DataSet* qProp;    // the owner (CADASTROPFJ with its city's NRDDD)
    kdv::data::DataSet* qPFProp;  // the owner's PF row
    // lookup lists
    kdv::data::DataSet* qMarca;
    kdv::data::DataSet* qModelo;
    kdv::data::DataSet* qCombustivel;
    kdv::data::DataSet* qTipoVeic;
    kdv::data::DataSet* qCarroceria;
    kdv::data::DataSet* qCor;
    kdv::data::DataSet* qCidade;
    kdv::data::DataSet* qEmpRastr;
    kdv::data::DataSet* qEmpRastr2;
    kdv::data::DataSet* qNivelSeg;
    kdv::data::DataSet* qOrgaoEmissor;
    // Look-ups read on every open of a vehicle: a plate's code, a count of customers.
    kdv::data::DataSet* qPlaca;
    kdv::data::DataSet* qContagem;
    // The owner and the vehicle's lists and their order of writing.
    kdv::registers::PendingGroup* Pendencias;
    // The vehicle's lists (UCadVeicListas.cpp).
    kdv::forms::SubCadastro* scAcessorios;
    kdv::forms::SubCadastro* scSensores;
    kdv::forms::SubCadastro* scAtuadores;
    kdv::forms::SubCadastro* scVinculos;

    // --- pages and controls
    QTabWidget* pg;
    QWidget* tbVeiculo;
    QWidget* tbProprietario;
    QWidget* tbAcessorios;
    QWidget* tbRastreador;
    kdv::registers::ResearchPage* tbPesq;
    QWidget* tbVinculo;
    kdv::registers::AttachmentPage* tbAnexos;

    // "Veículo"
    kdv::controls::DBMaskEdit* dfPlaca;
    kdv::controls::DBEdit* dfFrota;
    kdv::controls::TvrDBEdit* dfChassi;
    kdv::controls::DBLookupComboBox* cbMarca;
    kdv::controls::DBLookupComboBox* cbModelo;
    kdv::controls::DBLookupComboBox* cbCombustivel;
    kdv::controls::DBLookupComboBox* cbTipoVeic;
    kdv::controls::DBLookupComboBox* cbCarroceria;
    kdv::controls::DBLookupComboBox* cbCor;
    kdv::controls::DBEdit* dfAnoFab;
    kdv::controls::DBEdit* dfAnoMod;
    kdv::controls::DBEdit* dfRenavam;
    kdv::controls::DBEdit* dfCert;
    kdv::controls::DBEdit* dfOdometro;
    kdv::controls::DBEdit* dfCapPeso;
    kdv::controls::DBEdit* dfCapVol;
    kdv::controls::DBEdit* dfCapPallets;
    kdv::controls::DBEdit* dfTara;
    kdv::controls::DBLookupComboBox* cbCidadeLicencia;
    kdv::controls::DBDateText* dfDtEmis;
    kdv::controls::DBDateText* dfDtTransf;
    kdv::controls::DBEdit* dfMetaKM;  // "Meta KM diária" of the link shown
    // "Rastreador"
    kdv::controls::DBLookupComboBox* cbEmpRastr;
    kdv::controls::TvrDBEdit* dfRastreador;
    QPushButton* pbLimpaEmpRastr;
    kdv::controls::DBLookupComboBox* cbEmpRastr2;
    kdv::controls::TvrDBEdit* dfRastreador2;
    QPushButton* pbLimpaEmpRastr2;
    kdv::controls::DBLookupComboBox* cbNivelSeg;
    kdv::controls::TvrDBEdit* dfVersaoFirmware;
    kdv::controls::DBCheckBox* ckPermiteIE;
    kdv::controls::DBCheckBox* ckPossuiIE;
    kdv::controls::DBCheckBox* ckSatelital;
    kdv::controls::DBCheckBox* ckGPRS;
    QGroupBox* gbSensores;  // open while a principal tracker is set
    QGroupBox* gbAtuadores;
    // "Proprietário"
    kdv::controls::DBMaskEdit* dfCGCCPF;
    kdv::controls::TvrDBEdit* dfNomeProp;
    kdv::controls::TvrDBEdit* dfRua;
    kdv::controls::TvrDBEdit* dfNrRua;
    kdv::controls::TvrDBEdit* dfComplRua;
    kdv::controls::TvrDBEdit* dfBairro;
    kdv::controls::DBEdit* dfCEP;
    kdv::controls::DBLookupComboBox* cbCidadeProp;
    kdv::controls::DBEdit* dfDDD1;
    kdv::controls::DBEdit* dfFone1;
    kdv::controls::DBEdit* dfDDD2;
    kdv::controls::DBEdit* dfFone2;
    kdv::controls::DBEdit* dfDDDFax;
    kdv::controls::DBEdit* dfFax;
    kdv::controls::DBEdit* dfEmail;
    kdv::controls::DBEdit* dfRNTRC;
    kdv::controls::DBDateText* dfValidadeRNTRC;
    QGroupBox* gbPerfil;  // "Perfil Profissional": the owner's PF row
    kdv::controls::TvrDBEdit* dfMae;
    kdv::controls::TvrDBEdit* dfPai;
    kdv::controls::TvrDBEdit* dfRG;
    kdv::controls::DBLookupComboBox* cbOrgaoEmissor;
    kdv::controls::DBDateText* dfDtExped;
    kdv::controls::DBDateText* dfDtNasc;
    kdv::controls::DBLookupComboBox* cbNaturalidade;
    // "Dados do alienador": not bound, copied into the vehicle at the save
    QLineEdit* edAlienadoDoc;
    QLineEdit* edAlienadoNome;

    // --- operations
    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;
    bool SalvaRegistro(bool perguntar) override;
    void CancelaPendencias() override;

    void CarregaVeiculoPorPlaca(const QString& placa);
    // The owner and the vehicle's lists, the levels of its tracking company.
    void CarregaDadosVeiculo(int cdVeic, int cdPropVeic);
    // The plate field's exit; False when the plate was refused.
    Q_INVOKABLE bool dfPlacaExit();
    // The owner document's exit: check, look-up, mask and the "Perfil Profissional" group.
    bool dfCGCCPFExit();
    void LocalizaProprietario(const QString& documento);
    void BloqueiaNomeCliente(const QString& documento);
    // The tracker checks; False after the message of the first that fails.
    bool ValidaRastreadores();

    bool pbPesquisaClick() override;
    void pbNovoClick() override;
    // The delete button, relabelled "&Cancelar": discards the pending changes.
    void pbExcluiClick() override;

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

    // The vehicle's code; 0 when none.
    int codigoVeiculo() const;
    // The owner's code; 0 when none.
    int codigoProprietario() const;

protected:
    void QueryPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString flModo() const { return FlModo.isNull() ? QString() : QString(FlModo); }
    void setFlModo(const QString& modo) { FlModo = modo.isEmpty() ? QChar() : modo.at(0); }
    QAction* menuChamador() const { return MenuChamador; }
    void setMenuChamador(QAction* a) { MenuChamador = a; }
    QMenu* menuJanela() const { return MenuJanela; }
    void setMenuJanela(QMenu* m) { MenuJanela = m; }

    // construction (UCadVeicTela.cpp)
    void montaPaginas();
    void mostraPagina(QWidget* pagina);
    QWidget* montaVeiculo();
    QWidget* montaProprietario();
    QWidget* montaRastreador();
    // data (UCadVeicDados.cpp)
    void montaDados();
    void abreListas();
    void reabreVeiculo(int codigo);
    void reabreModelos();
    void reabreCarrocerias();
    void reabreNiveis();
    void depoisDeAbrir();
    void depoisDeMover();
    // rules of the fields (UCadVeicRegras.cpp)
    void montaRegras();
    void ajustaRastreador();
    void empresaAlterada();
    void limpaEmpresa(int qual);
    void regraDoCliente();
    void regraDoClientePF();
    bool donoCliente(int codigo);
    void mascaraDocumento();
    void preencheDDDs();
    void alienadoAlterado();
    void saiAlienadoDoc();
    void copiaAlienado();
    bool confereDatas(QWidget* campo);
    // lists (UCadVeicListas.cpp)
    void montaListas();
    void abreEscolhasDasListas();
    void reabreTiposAcessorio();
    void ajustaSensores();
    void acessorioRepetido();
    void tipoVeiculoAlterado();
    // saving (UCadVeicGravacao.cpp)
    bool camposObrigatorios();
    bool confereTelefones();
    bool confereRNTRC();
    // editava: the vehicle was being edited or inserted when Save was pressed; the alienator
    // typed is then copied into it.
    bool recusaSalvamento(bool editava);
    bool confereAlienado(bool editava);
    bool gravaProprietario();
    void depoisDeGravar(bool vinculosPendentes);

    std::optional<kdv::forms::AuditRow> auditoria_;  // of the vehicle row, written with the save
    QString documentoCarregado_;      // the owner document the owner shown was read or started by
    QString rastreadorCarregado_[2];  // the tracker numbers as loaded
    QString placaCarregada_;          // the plate of the vehicle shown, as loaded or started
    kdv::registers::SelectDoRegistro selectPorCodigo_;  // the record read by its code
    kdv::registers::SelectDoRegistro selectDoDono_;     // the owner read by its code
    // Whether the owner read is a customer, asked once per reading of the owner (its rules run
    // after the owner's and its PF row's opening and scrolling).
    struct ClienteDoDono {
        quint64 leitura = 0;  // the owner data set's fields version
        int codigo = 0;
        bool cliente = false;
    } clienteDoDono_;
    bool paginaEmTroca_ = false;
    bool trocandoTipo_ = false;  // the type goes back after the operator's No
};
