#pragma once
// TfrmCadContratoNew: the billing desk of one customer. The customer's contracts with their
// situation, and around the focused contract the tabs of its items, the managed vehicles, the
// invoices, the services summary, the carriers' payers and the carriers holding membership
// contracts; the contract commands (new, edit, delete, search by number, reload) and the
// customer's two blocking flags.

#include <QPointer>
#include <QVariant>
#include <functional>

#include "core/forms/UCadBaseIP1.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
class RowColorDelegate;
}  // namespace kdv::controls

namespace kdv::contracts {

class ReferenciaMes;
class AbaServicosContrato;
class VeiculosGerenciados;
class CicloContrato;
class AbaFaturas;
class AbaResumoServicos;
class ExportacaoContratos;
class AbaTransportadores;

// A list's remembered row, by its key field; restored after a reload when the key is still
// listed.
struct PosicaoLembrada {
    QString campoChave;
    QVariant chave;
    void lembra(const data::DataSet& lista);
    void restaura(data::DataSet& lista);
};

// One tab of the window: what it shows belongs to a key (a contract, a customer, a customer and
// service type); the window loads it only when the key it should show is another one. The
// tab's own content sets the loader.
class AbaContrato : public QWidget {
    Q_OBJECT
public:
    explicit AbaContrato(const char* nome, QWidget* parent = nullptr);

    QVariant chave;  // key of what the tab shows; invalid when nothing was loaded
    std::function<void(const QVariant& chave)> carga;
    ReferenciaMes* referencia = nullptr;  // the month picker of a month-filtered tab

    // Loads the tab for the key when it shows another one (or always, with forcar).
    void carrega(const QVariant& novaChave, bool forcar = false);
    // What the tab shows is no longer valid: the next load reads it again.
    void invalida() { chave = QVariant(); }
};

}  // namespace kdv::contracts

class TfrmCadContratoNew : public TfrmCadBaseIP1 {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadContratoNew(QWidget* owner = nullptr);

    // The customer on show: set by the opener before Inicializa and by every customer choice.
    int CdCliente = 0;

    // The tabs shown besides the fixed ones; all false at start and on every contract change.
    bool ExibeAbaMonitorados = false;
    bool ExibeAbaRastreados = false;
    bool ExibeAbaZup = false;
    bool ExibeAbaTranspCli = false;
    bool ExibeAbaAdesao = false;

    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;

    // --- customer
    kdv::data::DataSet* qryClientes;  // first row -1 (no customer), then every customer
    kdv::data::DataSet* qryEmpresas;  // billing companies
    kdv::controls::DBLookupComboBox* edtCliente;
    QPushButton* btnPesquisaCliente;
    QLabel* lblCodCliente;
    QLabel* lblCNPJ;
    QLabel* lblBaseSegregada;  // the domain of the customer's segregated base, or "NÃO"
    QLabel* lblCarteira;
    QCheckBox* ckClienteManual;
    QCheckBox* dbchkBloqueioServicos;
    QCheckBox* dbchkBloqueioPesquisaExpressa;

    // --- contract list (QueryPri)
    QCheckBox* ckMostrarSomenteAtivos;
    QCheckBox* ckMostrarSuspensos;
    QCheckBox* ckMostrarCancelados;
    kdv::controls::DBGrid* tvContrato;
    kdv::controls::RowColorDelegate* corContratos;
    QLabel* lblTotalContratos;
    QPushButton* btnIncluiContrato;
    QPushButton* btnExcluirContrato;
    QPushButton* btPesquisarContrato;
    QPushButton* btnReverteContrato;
    QPushButton* btnSair;
    QHBoxLayout* barraContratos;  // the line under the list: the total, the export commands
    kdv::contracts::PosicaoLembrada posicaoContrato;
    kdv::contracts::PosicaoLembrada posicaoItem;  // in the items tab's list, when it has one
    kdv::data::DataSet* listaItens = nullptr;     // the items tab's list, set by that tab

    // --- tabs
    QTabWidget* pgcPrincipal;
    kdv::contracts::AbaContrato* tsContratosServicos;
    kdv::contracts::AbaContrato* tsMonitorados;
    kdv::contracts::AbaContrato* tsRastreados;
    kdv::contracts::AbaContrato* tsZup;
    kdv::contracts::AbaContrato* tsFaturas;
    kdv::contracts::AbaContrato* tsResumo;
    kdv::contracts::AbaContrato* tsTranspCli;
    kdv::contracts::AbaContrato* tsAdesao;
    kdv::contracts::AbaServicosContrato* abaServicos;  // the content of "Contratos/Serviços"
    kdv::contracts::VeiculosGerenciados* abaVeiculos;  // the content of the three vehicle tabs
    kdv::contracts::CicloContrato* ciclo;              // suspend, reactivate, cancel
    kdv::contracts::AbaFaturas* abaFaturas;            // the content of "Faturas"
    kdv::contracts::AbaResumoServicos* abaResumo;      // the content of "Resumo dos serviços"
    kdv::contracts::ExportacaoContratos* exportacao;   // the export to the ERP
    kdv::contracts::AbaTransportadores* abaTransportadores;  // carriers and membership contracts
    QVariant chaveVeiculos;  // customer and service type of the vehicle list the three tabs share

    // --- what the window does
    void edtClientePropertiesEditValueChanged();
    void CarregaBaseSegregada();
    void CorBaseSegregada();
    void ckMostrarSomenteAtivosClick();
    void ds1DataChange();
    void tvContratoFocusedRecordChanged();
    void pgcPrincipalChange();
    // Every tab visible exactly when its flag says so; run after every data change.
    void AtualizaAbas();
    void AplicaDireitosAcesso();
    void actIncluiContratoExecute();
    void tvContratoDblClick();
    void btnExcluirContratoClick();
    void btPesquisarContratoClick();
    void btnPesquisaClienteClick();
    void btnReverteContratoClick();
    void RecarregaContratos();
    void dbchkBloqueioServicosClick();
    void dbchkBloqueioPesquisaExpressaClick();

    // Set by the tabs that compute them: the vehicle and carrier-invoice flags, the membership
    // list and the membership button.
    std::function<void()> VerificaAbasVeiculos;
    std::function<void()> CarregaContratosAdesao;
    std::function<void()> HabilitaContratoAdesao;

    void FormActivate() override;

protected:
    void QueryPriBeforePost() override;
    void closeRequested() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class kdv::contracts::CicloContrato;
    void montaCliente(QWidget* painel);
    void montaLista(QWidget* painel);
    void montaAbas();
    // Reads the customer's contracts again and filters them by the situation boxes.
    void leContratos();
    void aplicaFiltroSituacao();
    void iniciaReferencias();
    void gravaFlagCliente(const char* coluna, QCheckBox* caixa);
    void editaContrato(int cdContrato, bool novo);
    void mostraCliente(int cdCliente);
    bool trataTecla(int tecla);
    void mostraTotal();
    void semIconesDeBorda();
    // Runs the steps with the list's moves gathered: the tabs and flags follow the row the list
    // ends on once, after the steps, rather than after its open and every move in between.
    void umaMudanca(const std::function<void()>& passos);
    void linhaMudou();
    int adiaMudanca_ = 0;
    bool mudouLinha_ = false;
};
