/*
 * Shows one customer's contracts in a list and keeps the tabs below in step with the focused
 * contract or the customer. Choosing a customer sets CdCliente, fills the header and reads
 * QueryPri; opening or scrolling QueryPri reaches ds1DataChange through linhaMudou, which reloads
 * the tabs and adjusts the buttons. umaMudanca merges several cursor moves into one such refresh.
 * The tab classes are separate objects that get the window pointer, and some hook in through
 * optional callbacks. Rights are applied by object name, so the widgets must be built and named
 * before Inicializa runs.
 */
#include "contracts/UCadContratoNew.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "contracts/AbaFaturas.h"
#include "contracts/AbaResumoServicos.h"
#include "contracts/AbaServicosContrato.h"
#include "contracts/AbaTransportadores.h"
#include "contracts/AbaVeiculos.h"
#include "contracts/CicloContrato.h"
#include "contracts/EditorContrato.h"
#include "contracts/ExportacaoContratos.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "contracts/dialogs/uCadContratoNewProcurar.h"
#include "contracts/dialogs/uFatPesquisaCliente.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

using kdv::contracts::AbaContrato;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;
using kdv::ui::MsgButton;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kTituloFaturamento = QStringLiteral("KDV-Faturamento");
// This is both the text shown when no row is found and the value CorBaseSegregada compares with to
// choose red, so the two uses must stay the same string.
const QString kSemBaseSegregada = QStringLiteral("NÃO");

// The first row is a blank choice with key -1, kept on top by ORDEM 0 while the customers carry 1
// and sort by name. Its flags are 0, so choosing it unticks the three boxes, and the tests for
// CdCliente > 0 treat it as no customer.
const char* const kSqlClientes =
    "SELECT CDCLI, DSCLIENTE, NRCGCCPF, DSSITUACAO, FLBLOQUEARSERVICOS, FLNAOPERMITEPESQEXPRESSA, "
    "FLFATCLIENTEMANUAL, FLNAOEXPORTARERP FROM ("
    "SELECT -1 AS CDCLI, '' AS DSCLIENTE, '' AS NRCGCCPF, '' AS DSSITUACAO, 0 AS "
    "FLBLOQUEARSERVICOS, "
    "0 AS FLNAOPERMITEPESQEXPRESSA, 0 AS FLFATCLIENTEMANUAL, 0 AS FLNAOEXPORTARERP, 0 AS ORDEM "
    "UNION ALL "
    "SELECT C.CDCLI, CONCAT(P.DSNOME, ' - ', P.NRCGCCPF), P.NRCGCCPF, "
    "DBO.FC_SITUACAOCLIENTE(C.FLSITUACAO), C.FLBLOQUEARSERVICOS, C.FLNAOPERMITEPESQEXPRESSA, "
    "C.FLFATCLIENTEMANUAL, C.FLNAOEXPORTARERP, 1 "
    "FROM CLIENTE C (NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI) X "
    "ORDER BY ORDEM, DSCLIENTE";

// One read of the customer's contracts, newest first, with the texts the list shows.
const char* const kSqlContratos =
    "SELECT C.*, P.DSNOME, P.NRCGCCPF, CA.CDCLI AS CDCLIADESAO, PA.DSNOME AS DSEMBARCADOR, "
    "OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER, OC.DSNOMEOP AS DSOPCANCELAMENTO, "
    "E.DSEMPRESAFATURAMENTO, I.DSINDICECORRECAO, G.DSDESCRICAOGRUPOCLIENTE, "
    "T.DSDESC AS DSTPCONTRATO, CL.DSCARTEIRACLIENTE, "
    "DBO.FC_SITUACAOCONTRATO(C.FLSITUACAO) AS DSSITUACAO, "
    "CONVERT(VARCHAR(10), C.DTPROXREAJUSTE, 103) AS DATAREAJUSTE, "
    "CASE WHEN EXISTS (SELECT 1 FROM FATCONTRATOANEXO AX (NOLOCK) WHERE AX.CDCONTRATO = "
    "C.CDCONTRATO) THEN 1 ELSE 0 END AS FLPOSSUIANEXO "
    "FROM FATCONTRATO C (NOLOCK) "
    "INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI "
    "LEFT OUTER JOIN FATCONTRATO CA (NOLOCK) ON CA.CDCONTRATO = C.CDCONTRATOADESAO "
    "LEFT OUTER JOIN CADASTROPFJ PA (NOLOCK) ON PA.CDPFJ = CA.CDCLI "
    "LEFT OUTER JOIN OP OI (NOLOCK) ON OI.CDOP = C.CDOPINCL "
    "LEFT OUTER JOIN OP OA (NOLOCK) ON OA.CDOP = C.CDOPALTER "
    "LEFT OUTER JOIN OP OC (NOLOCK) ON OC.CDOP = C.CDOPCANCELAMENTO "
    "LEFT OUTER JOIN FATEMPRESAFATURAMENTO E (NOLOCK) ON E.CDEMPRESAFATURAMENTO = "
    "C.CDEMPRESAFATURAMENTO "
    "LEFT OUTER JOIN FATINDICECORRECAO I (NOLOCK) ON I.CDINDICECORRECAO = C.CDINDICECORRECAO "
    "LEFT OUTER JOIN FATGRUPOCLIENTE G (NOLOCK) ON G.CDFATGRUPOCLIENTE = C.CDFATGRUPOCLIENTE "
    "LEFT OUTER JOIN COMBOFIXA T (NOLOCK) ON T.DSCHAVE = 'CDTPCONTRATO' AND T.CDCODIGO = "
    "C.CDTPCONTRATO "
    "LEFT OUTER JOIN CLIENTE CL (NOLOCK) ON CL.CDCLI = C.CDCLI "
    "WHERE C.CDCLI = :CDCLI ORDER BY C.CDCONTRATO DESC";

// At most one row comes back; an empty result is a normal answer and is shown as
// kSemBaseSegregada.
const char* const kSqlBaseSegregada =
    "SELECT TOP 1 D.DSNOMEDOMINIO FROM TARVELLO.DBO.BASECLIENTE B (NOLOCK) "
    "INNER JOIN TARVELLO.DBO.DOMINIO D (NOLOCK) ON D.CDDOMINIO = B.CDBASE "
    "WHERE B.cdCliTarv = :CDCLI";

// Situation colours of the list's "Situação" column.
const QColor kCorAtivo(0xB0, 0xFF, 0xB0);
const QColor kCorSuspenso(0xC5, 0xC5, 0xC5);
const QColor kCorCancelado(0xFF, 0x75, 0x75);
// Used for a situation other than 1, 2 and 3, for example 4, which the list also shows under the
// cancelled filter.
const QColor kCorOutraSituacao(0xAE, 0xFF, 0xFF);
const QColor kCorAdesao(0xFF, 0x9F, 0x40);
const QColor kVerde(0, 128, 0);
const QColor kVermelho(Qt::red);

// Both positions count from zero in the column list built by montaLista: FLPOSSUIANEXO is the
// eighth entry and DSSITUACAO the ninth. Inserting or moving a column before them means changing
// these numbers too, or the icon and the colours land in another column.
constexpr int kColunaAnexos = 7;
constexpr int kColunaSituacao = 8;

// What a right does to its controls.
enum class Efeito { Habilita, HabilitaEMostra, HabilitaAba };

// One row links a right to the controls it governs and to the way they react: enabled, enabled and
// shown, or a tab page enabled in the tab bar. AplicaDireitosAcesso evaluates the right once per
// row and applies the result to the names listed.
struct Direito {
    const char* codigo;
    Efeito efeito;
    QStringList controles;  // object names; the controls that exist take the effect
};

// Every right of the window; a control named here that is not built yet is skipped.
const QList<Direito>& direitos() {
    // The names must match the objectName given where each control is built. Since a name that is
    // not found is skipped without an error, renaming a control on one side alone silently
    // detaches it from its right.
    static const QList<Direito> tabela = {
        {"090008002", Efeito::Habilita, {QStringLiteral("btnIncluiContrato")}},
        {"090008003", Efeito::Habilita, {QStringLiteral("btnExcluirContrato")}},
        {"090008004", Efeito::Habilita, {QStringLiteral("btPesquisarContrato")}},
        {"090008006", Efeito::Habilita, {QStringLiteral("btnIncluirItem")}},
        {"090008007", Efeito::Habilita, {QStringLiteral("btnExcluirItem")}},
        {"090008009", Efeito::Habilita, {QStringLiteral("btnIncluirVeiculos")}},
        {"090008010", Efeito::Habilita, {QStringLiteral("btnExcluirVeiculo")}},
        {"090008011", Efeito::Habilita, {QStringLiteral("btnAlterarVeiculos")}},
        {"090008013", Efeito::Habilita, {QStringLiteral("btnExportarVeiculos")}},
        {"090008014", Efeito::Habilita, {QStringLiteral("btnProcessarFatura")}},
        {"090008015", Efeito::HabilitaAba, {QStringLiteral("tsFaturas")}},
        {"090008016", Efeito::Habilita, {QStringLiteral("btnObservacoesInternas")}},
        {"090008026", Efeito::Habilita, {QStringLiteral("btnSuspenderContrato")}},
        {"090008027", Efeito::Habilita, {QStringLiteral("btnCancelarContrato")}},
        {"090008028",
         Efeito::HabilitaEMostra,
         {QStringLiteral("btnExportarContratos"), QStringLiteral("btAtualizarClientes")}},
        {"090008029", Efeito::Habilita, {QStringLiteral("btnReativarContrato")}},
        {"090008030", Efeito::HabilitaEMostra, {QStringLiteral("btnExportarContrato")}},
        {"090008036", Efeito::Habilita, {QStringLiteral("dbchkBloqueioServicos")}},
        {"090008037", Efeito::Habilita, {QStringLiteral("btnEditarTranspCli")}},
        {"090008038", Efeito::Habilita, {QStringLiteral("btnExportarTranspCli")}},
        {"090008039", Efeito::Habilita, {QStringLiteral("dbchkBloqueioPesquisaExpressa")}},
        {"090008040", Efeito::Habilita, {QStringLiteral("btnAnexos")}},
        {"090008041", Efeito::Habilita, {QStringLiteral("mnuIncluirItemFatura")}},
    };
    return tabela;
}

// The object name is more than a label: direitos() and the findChild calls in this window reach
// controls through it.
QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QLabel* rotulo(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

int situacao(const RecordView& r) {
    return r.value(QStringLiteral("FLSITUACAO")).toInt();
}

// A null date gives an empty cell; converting it without the test would rely on how an invalid
// date is printed.
QString dataHora(const RecordView& r, const char* campo) {
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString soData(const RecordView& r, const char* campo) {
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// The list's colours, and the attachment column's icon by FLPOSSUIANEXO.
class DelegateContratos : public kdv::controls::RowColorDelegate {
public:
    DelegateContratos(kdv::controls::DBGrid* grade, const QIcon& anexo)
        : RowColorDelegate(grade), grade_(grade), anexo_(anexo) {}

protected:
    // The base class fills in the option first, so the icon is added to a finished style. The
    // column's own formatter returns an empty text, which leaves the icon alone in the cell.
    // HasDecoration has to be set as well, because the style draws the icon only with that feature
    // flag.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        RowColorDelegate::initStyleOption(option, index);
        if (index.column() != kColunaAnexos)
            return;
        DataSet* q = grade_->dataSet();
        const QVariant possui =
            q->valueAt(index.row(), q->fieldByName(QStringLiteral("FLPOSSUIANEXO")).index());
        if (possui.toInt() == 1) {
            option->icon = anexo_;
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }

private:
    kdv::controls::DBGrid* grade_;
    QIcon anexo_;
};

}  // namespace

// --- remembered positions and tabs ------------------------------------------------------------

namespace kdv::contracts {

// Call this before the list is closed, since the key is taken from the current row. A closed or
// empty list stores an invalid value, which turns the next restaura into a no-op instead of
// jumping to an older key.
void PosicaoLembrada::lembra(const data::DataSet& lista) {
    chave =
        lista.isActive() && !lista.isEmpty() ? lista.fieldByName(campoChave).value() : QVariant();
}

// The result of locate is ignored: the remembered row may be gone or hidden after the new read,
// and that is not treated as an error.
void PosicaoLembrada::restaura(data::DataSet& lista) {
    if (chave.isValid() && !chave.isNull() && lista.isActive())
        lista.locate({campoChave}, {chave});
}

AbaContrato::AbaContrato(const char* nome, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(nome));
}

// Loading is skipped when the tab already holds this key, so going back and forth between tabs
// does not query again. A page with no key yet, or a call with forcar, goes through. The key 0
// passed for an empty list is a valid QVariant, so it is remembered like a contract number and an
// empty list is not loaded over and over.
void AbaContrato::carrega(const QVariant& novaChave, bool forcar) {
    if (!forcar && chave.isValid() && chave == novaChave)
        return;
    chave = novaChave;
    // The loader is a callback filled in from outside this class; a page without one just records
    // the key.
    if (carga)
        carga(novaChave);
}

}  // namespace kdv::contracts

// --- the window --------------------------------------------------------------------------------

TfrmCadContratoNew::TfrmCadContratoNew(QWidget* owner) : TfrmCadBaseIP1(owner) {
    setObjectName(QStringLiteral("frmCadContratoNew"));
    setWindowTitle(QStringLiteral("Contratos do Cliente"));
    NomeTela = windowTitle();
    lTitulo->setText(windowTitle());
    // contract rows change only through the header editor and the procedures
    for (QPushButton* b : {pbNovo, pbSalva, pbExclui, pbPesquisa, pbRetorna})
        b->hide();
    // With no default or cancel button in the window, Enter and Esc do not trigger a command by
    // accident.
    setCancelButton(nullptr);
    setDefaultButton(nullptr);

    // The key fields have to be set before the first lembra or restaura, because both look the
    // field up by this name.
    posicaoContrato.campoChave = QStringLiteral("CDCONTRATO");
    posicaoItem.campoChave = QStringLiteral("CDITEMCONTRATO");

    qryClientes = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    // the flags written by the window are kept in the row without writing it again
    qryClientes->setCachedUpdates(true);
    qryEmpresas = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryEmpresas->setObjectName(QStringLiteral("qryEmpresas"));
    QueryPri->setObjectName(QStringLiteral("qryContratos"));

    auto* vertical = new QVBoxLayout(Panel1);
    auto* topo = new QWidget(Panel1);
    montaCliente(topo);
    vertical->addWidget(topo);
    auto* lista = new QWidget(Panel1);
    montaLista(lista);
    vertical->addWidget(lista, 2);
    pgcPrincipal = new QTabWidget(Panel1);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    montaAbas();
    // These objects come after montaCliente, montaLista and montaAbas because they work on the
    // widgets made there; the export object, for one, adds its buttons to barraContratos. They
    // also come before the connections below, so no refresh can reach a half-built window.
    abaServicos = new kdv::contracts::AbaServicosContrato(this);
    abaVeiculos = new kdv::contracts::VeiculosGerenciados(this);
    ciclo = new kdv::contracts::CicloContrato(this);
    abaFaturas = new kdv::contracts::AbaFaturas(this);
    abaResumo = new kdv::contracts::AbaResumoServicos(this);
    exportacao = new kdv::contracts::ExportacaoContratos(this);
    abaTransportadores = new kdv::contracts::AbaTransportadores(this);
    vertical->addWidget(pgcPrincipal, 3);

    // Opening and scrolling lead to the same handler, and one read can raise both signals.
    // linhaMudou and umaMudanca exist to reduce that to one refresh.
    connect(QueryPri, &DataSet::afterScroll, this, &TfrmCadContratoNew::linhaMudou);
    connect(QueryPri, &DataSet::afterOpen, this, &TfrmCadContratoNew::linhaMudou);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { pgcPrincipalChange(); }); });
    // the window previews F5, F6 and F12 of every control it holds
    qApp->installEventFilter(this);
}

void TfrmCadContratoNew::montaCliente(QWidget* painel) {
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    edtCliente = new kdv::controls::DBLookupComboBox(painel);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setListSource(qryClientes, QStringLiteral("CDCLI"), QStringLiteral("DSCLIENTE"));
    edtCliente->setMinimumWidth(320);
    btnPesquisaCliente = newButton(painel, "btnPesquisaCliente", QString(),
                                   "Pesquisar cliente|Procura o cliente por nome, código ou CNPJ");
    btnPesquisaCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    lblCodCliente = rotulo(painel, "lblCodCliente");
    lblCNPJ = rotulo(painel, "lblCNPJ");
    lblBaseSegregada = rotulo(painel, "lblBaseSegregada");
    QFont negrito = lblBaseSegregada->font();
    negrito.setBold(true);
    lblBaseSegregada->setFont(negrito);
    lblCarteira = rotulo(painel, "lblCarteira");
    ckClienteManual = caixa(painel, "ckClienteManual", QStringLiteral("Cliente manual"));
    ckClienteManual->setToolTip(
        QStringLiteral("A atualização desta informação deve ser feita no ERP."));
    // The box only displays a value. Ignoring the mouse and refusing focus keeps the operator from
    // changing it, without the grey look of a disabled control.
    ckClienteManual->setAttribute(Qt::WA_TransparentForMouseEvents);
    ckClienteManual->setFocusPolicy(Qt::NoFocus);
    dbchkBloqueioServicos =
        caixa(painel, "dbchkBloqueioServicos",
              QStringLiteral("Bloquear utilização de serviços não contratados"));
    dbchkBloqueioPesquisaExpressa =
        caixa(painel, "dbchkBloqueioPesquisaExpressa",
              QStringLiteral("Contratação da pesquisa expressa não autorizada"));

    grade->addWidget(new QLabel(QStringLiteral("Cliente:"), painel), 0, 0);
    grade->addWidget(edtCliente, 0, 1);
    grade->addWidget(btnPesquisaCliente, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Código:"), painel), 0, 3);
    grade->addWidget(lblCodCliente, 0, 4);
    grade->addWidget(new QLabel(QStringLiteral("CNPJ:"), painel), 0, 5);
    grade->addWidget(lblCNPJ, 0, 6);
    grade->addWidget(new QLabel(QStringLiteral("Base Segregada:"), painel), 1, 0);
    grade->addWidget(lblBaseSegregada, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Carteira do cliente:"), painel), 1, 3);
    grade->addWidget(lblCarteira, 1, 4);
    grade->addWidget(ckClienteManual, 1, 5, 1, 2);
    grade->addWidget(dbchkBloqueioServicos, 2, 0, 1, 2);
    grade->addWidget(dbchkBloqueioPesquisaExpressa, 2, 3, 1, 4);
    grade->setColumnStretch(7, 1);

    // The handler reads the key back from the combo box, so a choice by the operator and one set
    // by code take the same path.
    connect(edtCliente, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { guarded([this] { edtClientePropertiesEditValueChanged(); }); });
    connectGuarded(btnPesquisaCliente, this, [this] { btnPesquisaClienteClick(); });
    // only an operator's click writes a flag; showing a customer's values does not
    connect(dbchkBloqueioServicos, &QCheckBox::clicked, this,
            [this] { guarded([this] { dbchkBloqueioServicosClick(); }); });
    connect(dbchkBloqueioPesquisaExpressa, &QCheckBox::clicked, this,
            [this] { guarded([this] { dbchkBloqueioPesquisaExpressaClick(); }); });
}

void TfrmCadContratoNew::montaLista(QWidget* painel) {
    auto* vertical = new QVBoxLayout(painel);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* comandos = new QHBoxLayout;
    ckMostrarSomenteAtivos = caixa(painel, "ckMostrarSomenteAtivos", QStringLiteral("Ativos"));
    // The list starts with contracts in situation 1 only. No filter handler is connected yet, and
    // the later connection listens to clicked, which setChecked does not emit.
    ckMostrarSomenteAtivos->setChecked(true);
    ckMostrarSuspensos = caixa(painel, "ckMostrarSuspensos", QStringLiteral("Suspensos"));
    ckMostrarCancelados =
        caixa(painel, "ckMostrarCancelados", QStringLiteral("Cancelados/Encerrados"));
    btnIncluiContrato = newButton(painel, "btnIncluiContrato", QStringLiteral("Novo contrato"),
                                  "Inclusão de novo serviço|Inclusão de novo serviço");
    btnExcluirContrato = newButton(painel, "btnExcluirContrato", QStringLiteral("Excluir contrato"),
                                   "Excluir contrato|Exclui o contrato selecionado");
    btPesquisarContrato =
        newButton(painel, "btPesquisarContrato", QString(),
                  "Procurar um contrato por número|Procurar um contrato por número");
    btPesquisarContrato->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnReverteContrato = newButton(painel, "btnReverteContrato", QStringLiteral("Recarregar (F5)"),
                                   "Recarregar|Lê os contratos novamente");
    btnSair = newButton(painel, "btnSair", QStringLiteral("Sair"), "Sair (F12)|Fecha a janela");
    for (QWidget* w : std::initializer_list<QWidget*>{ckMostrarSomenteAtivos, ckMostrarSuspensos,
                                                      ckMostrarCancelados})
        comandos->addWidget(w);
    comandos->addStretch();
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnIncluiContrato, btnExcluirContrato, btPesquisarContrato,
                                         btnReverteContrato, btnSair})
        comandos->addWidget(w);
    vertical->addLayout(comandos);

    tvContrato = new kdv::controls::DBGrid(painel);
    tvContrato->setObjectName(QStringLiteral("tvContrato"));
    tvContrato->setDataSet(QueryPri);
    using kdv::controls::GridColumn;
    QList<GridColumn> colunas = {
        {QStringLiteral("CDCONTRATO"), QStringLiteral("Contrato")},
        {QStringLiteral("DSTPCONTRATO"), QStringLiteral("Serviço do contrato ")},
        {QStringLiteral("DSEMPRESAFATURAMENTO"), QStringLiteral("Empresa de faturamento")},
        {QStringLiteral("DSDESCRICAOGRUPOCLIENTE"), QStringLiteral("Grupo")},
        {QStringLiteral("DTINICONTRATO"), QStringLiteral("Dt. início"),
         [](const RecordView& r) { return soData(r, "DTINICONTRATO"); }},
        {QStringLiteral("DTFIMCONTRATO"), QStringLiteral("Dt. fim"),
         [](const RecordView& r) { return soData(r, "DTFIMCONTRATO"); }},
        {QStringLiteral("DATAREAJUSTE"), QStringLiteral("Data Próx. Reajuste")},
        {QStringLiteral("FLPOSSUIANEXO"), QStringLiteral("Anexos"),
         [](const RecordView&) { return QString(); }},
        {QStringLiteral("DSSITUACAO"), QStringLiteral("Situação")},
        {QStringLiteral("DSINDICECORRECAO"), QStringLiteral("Índice correção")},
        {QStringLiteral("FLNAOEXPORTARERP"), QStringLiteral("Cliente manual")},
        {QStringLiteral("FLEXPORTAREXCEL"), QStringLiteral("Fatura em excel")},
        {QStringLiteral("FLFATURADO"), QStringLiteral("Faturado")},
        {QStringLiteral("DTINCL"), QStringLiteral("Incluído"),
         [](const RecordView& r) { return dataHora(r, "DTINCL"); }},
        {QStringLiteral("DSOPINCL"), QStringLiteral("Usuário que incluiu")},
        {QStringLiteral("DSOPALTER"), QStringLiteral("Usuário que alterou")},
        {QStringLiteral("DTALTER"), QStringLiteral("Alterado"),
         [](const RecordView& r) { return dataHora(r, "DTALTER"); }},
        {QStringLiteral("CDCONTRATOADESAO"), QStringLiteral("Contrato de Adesão")},
        {QStringLiteral("DSEMBARCADOR"), QStringLiteral("Embarcador")},
    };
    // Counted from zero, these are FLNAOEXPORTARERP, FLEXPORTAREXCEL and FLFATURADO, whose 0 or 1
    // is drawn as a tick box. Like kColunaAnexos and kColunaSituacao, the numbers depend on the
    // order of the list above.
    for (int i : {10, 11, 12})
        colunas[i].checkBox = true;
    tvContrato->dataModel()->setColumns(colunas);
    tvContrato->resizeColumnsToContents();  // the titles, while the list is empty

    corContratos = new DelegateContratos(tvContrato, style()->standardIcon(QStyle::SP_FileIcon));
    // situation and membership of a shown row, read without moving the cursor
    const auto registro = [this](const QModelIndex& i, const std::function<bool(int, int)>& teste) {
        // The value is read by row index and not from the current record, because painting visits
        // rows that are not focused.
        const auto valor = [&](const char* campo) {
            return QueryPri
                ->valueAt(i.row(), QueryPri->fieldByName(QString::fromLatin1(campo)).index())
                .toInt();
        };
        return teste(valor("FLSITUACAO"), valor("CDCONTRATOADESAO"));
    };
    using kdv::controls::RowColorRule;
    // The rules overlap: the membership rule has no column test and covers a whole row, and the
    // general situation rule matches cells that the rules for 1, 2 and 3 match as well. Keep the
    // general rule ahead of the specific ones when adding a situation.
    corContratos->setRules({
        RowColorRule{[registro](const QModelIndex& i) {
                         return registro(i, [](int, int adesao) { return adesao > 0; });
                     },
                     kCorAdesao},
        RowColorRule{[](const QModelIndex& i) { return i.column() == kColunaSituacao; },
                     kCorOutraSituacao},
        RowColorRule{[registro](const QModelIndex& i) {
                         return i.column() == kColunaSituacao &&
                                registro(i, [](int sit, int) { return sit == 1; });
                     },
                     kCorAtivo},
        RowColorRule{[registro](const QModelIndex& i) {
                         return i.column() == kColunaSituacao &&
                                registro(i, [](int sit, int) { return sit == 2; });
                     },
                     kCorSuspenso, std::nullopt, true},
        RowColorRule{[registro](const QModelIndex& i) {
                         return i.column() == kColunaSituacao &&
                                registro(i, [](int sit, int) { return sit == 3; });
                     },
                     kCorCancelado, std::nullopt, true},
    });
    vertical->addWidget(tvContrato, 1);
    lblTotalContratos = rotulo(painel, "lblTotalContratos");
    // Kept as a member because the export object appends its buttons here later; the stretch
    // pushes them to the right, away from the total.
    barraContratos = new QHBoxLayout;
    barraContratos->addWidget(lblTotalContratos);
    barraContratos->addStretch();
    vertical->addLayout(barraContratos);

    for (QCheckBox* c : {ckMostrarSomenteAtivos, ckMostrarSuspensos, ckMostrarCancelados})
        connect(c, &QCheckBox::clicked, this,
                [this] { guarded([this] { ckMostrarSomenteAtivosClick(); }); });
    connectGuarded(btnIncluiContrato, this, [this] { actIncluiContratoExecute(); });
    connectGuarded(btnExcluirContrato, this, [this] { btnExcluirContratoClick(); });
    connectGuarded(btPesquisarContrato, this, [this] { btPesquisarContratoClick(); });
    connectGuarded(btnReverteContrato, this, [this] { btnReverteContratoClick(); });
    connectGuarded(btnSair, this, [this] { closeForm(); });
    connect(tvContrato, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { tvContratoDblClick(); }); });
}

void TfrmCadContratoNew::montaAbas() {
    // Builds a page, names it and adds it to the tab widget. With comReferencia the page gets a
    // month picker at the top, named after the page, as in "tsFaturasReferencia"; a page without
    // it is left with no layout.
    const auto aba = [this](const char* nome, const QString& titulo, bool comReferencia) {
        auto* a = new AbaContrato(nome);
        if (comReferencia) {
            a->referencia = new kdv::contracts::ReferenciaMes(a);
            a->referencia->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Referencia"));
            auto* v = new QVBoxLayout(a);
            auto* h = new QHBoxLayout;
            h->addWidget(a->referencia);
            h->addStretch();
            v->addLayout(h);
            v->addStretch();
        }
        pgcPrincipal->addTab(a, titulo);
        return a;
    };
    // This page must stay first: ds1DataChange and Inicializa return to it by index 0. The two
    // pages built without a picker are also left out of iniciaReferencias, which uses referencia
    // without testing it.
    tsContratosServicos = aba("tsContratosServicos", QStringLiteral("Contratos/Serviços"), true);
    tsMonitorados =
        aba("tsMonitorados", QStringLiteral("Veículos gerenciados I (Monitorados)"), true);
    tsRastreados = aba("tsRastreados", QStringLiteral("Veículos gerenciados (Rastreados)"), true);
    tsZup = aba("tsZup", QStringLiteral("Veículos gerenciados (ZUP)"), true);
    tsFaturas = aba("tsFaturas", QStringLiteral("Faturas"), true);
    tsResumo = aba("tsResumo", QStringLiteral("Resumo dos serviços"), true);
    tsTranspCli = aba("tsTranspCli", QStringLiteral("Fatura Transportador x Cliente"), false);
    tsAdesao = aba("tsAdesao", QStringLiteral("Transportadores com Contratos de Adesão"), false);
}

// --- opening -----------------------------------------------------------------------------------

void TfrmCadContratoNew::Inicializa() {
    // Also called again after a customer search, so it must stand being repeated: the queries are
    // closed before they are opened, and the month pickers and tab flags go back to their starting
    // values. The base class step runs first.
    TfrmCadBaseIP1::Inicializa();
    semIconesDeBorda();
    // from here on the process-wide list holds the codes of every system of the group
    kdv::CarregaDireitosAcesso(kdv::CodigoUsuario(), QString());
    iniciaReferencias();

    {
        // Without the block, going back to the first tab would run pgcPrincipalChange and load
        // contract data before the customer has been set.
        const QSignalBlocker bloqueio(pgcPrincipal);
        pgcPrincipal->setCurrentIndex(0);
    }
    qryClientes->close();
    qryClientes->open(QString::fromLatin1(kSqlClientes));
    qryEmpresas->close();
    qryEmpresas->open(QStringLiteral(
        "SELECT CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO FROM FATEMPRESAFATURAMENTO (NOLOCK) "
        "ORDER BY DSEMPRESAFATURAMENTO"));

    // Setting the focus is tried only when the control can take it, for example not while it is
    // disabled from an earlier pass.
    if (kdv::forms::canTakeFocus(edtCliente))
        edtCliente->setFocus();
    ExibeAbaMonitorados = ExibeAbaRastreados = ExibeAbaZup = ExibeAbaTranspCli = ExibeAbaAdesao =
        false;
    // The flags have just been lowered, so this hides the five optional tabs until a customer's
    // data brings them up.
    AtualizaAbas();
    tvContrato->setToolTip(QString());

    // The rights come before the customer is shown. mostraCliente then narrows some buttons
    // further, such as btnExcluirItem for a copied item; in the reverse order this call would
    // enable them again by right alone.
    AplicaDireitosAcesso();

    if (CdCliente > 0) {
        mostraCliente(CdCliente);
        // With a customer already given, the combo box stays open for another choice only when the
        // application's display name equals kTituloFaturamento; under another name the window is
        // tied to that customer.
        edtCliente->setEnabled(QGuiApplication::applicationDisplayName().trimmed() ==
                               kTituloFaturamento);
    }
}

void TfrmCadContratoNew::iniciaReferencias() {
    const QDate hoje = kdv::base::now().date();
    // setting the pickers reads nothing: the tabs load when shown
    for (AbaContrato* a : {tsContratosServicos, tsResumo, tsMonitorados, tsRastreados, tsZup}) {
        // Blocking the picker itself is enough: its two inner controls still signal, but they are
        // connected to its own referenciaAlterada, which is what the block holds back.
        const QSignalBlocker bloqueio(a->referencia);
        a->referencia->defineMes(hoje.month(), hoje.year());
    }
    // The invoices tab starts on the month before. addMonths handles the turn of the year and
    // short months: 15/01/2024 gives 12/2023, and 31/03/2024 gives 29/02/2024, of which just the
    // month and year are used.
    const QDate anterior = hoje.addMonths(-1);
    const QSignalBlocker bloqueio(tsFaturas->referencia);
    tsFaturas->referencia->defineMes(anterior.month(), anterior.year());
}

void TfrmCadContratoNew::AplicaDireitosAcesso() {
    for (const Direito& d : direitos()) {
        const bool possui = kdv::PossuiDireitoAcesso(QString::fromLatin1(d.codigo));
        for (const QString& nome : d.controles) {
            // For a page the right acts on its entry in the tab bar, so the tab stays visible but
            // cannot be selected without the right.
            if (d.efeito == Efeito::HabilitaAba) {
                if (auto* aba = findChild<QWidget*>(nome))
                    pgcPrincipal->setTabEnabled(pgcPrincipal->indexOf(aba), possui);
                continue;
            }
            // widgets and menu actions alike: several tabs may hold a control of one name
            for (QObject* o : findChildren<QObject*>(nome)) {
                // The property is set by name because QWidget and QAction share no class that has
                // setEnabled, yet both have "enabled" and "visible" properties.
                o->setProperty("enabled", possui);
                if (d.efeito == Efeito::HabilitaEMostra)
                    o->setProperty("visible", possui);
            }
        }
    }
}

// --- customer ----------------------------------------------------------------------------------

void TfrmCadContratoNew::mostraCliente(int cdCliente) {
    // The handler is called directly as well, so the header and the contracts are read again even
    // when the combo box already had this key.
    edtCliente->setKeyValue(cdCliente);
    edtClientePropertiesEditValueChanged();
}

void TfrmCadContratoNew::edtClientePropertiesEditValueChanged() {
    const QVariant chave = edtCliente->keyValue();
    // No choice becomes 0, while the blank row keeps its -1. Code that needs a real customer
    // therefore tests for a value above zero and not for a value other than zero.
    CdCliente = chave.isValid() && !chave.isNull() ? chave.toInt() : 0;
    corContratos->setFocusSeen(false);
    if (auto* adesao = findChild<QWidget*>(QStringLiteral("btnCriaContratosVinculados")))
        adesao->setEnabled(false);

    // The flags and the tax number are read from the current row of qryClientes, so that row has
    // to be the chosen customer's. Without a usable row the flags are false and the boxes are
    // cleared, which keeps the previous customer's ticks from staying on screen.
    const bool temLinha = CdCliente != 0 && !qryClientes->isEmpty();
    const auto flag = [&](const char* campo) {
        return temLinha && qryClientes->fieldByName(QString::fromLatin1(campo)).asInteger() == 1;
    };
    dbchkBloqueioServicos->setChecked(flag("FLBLOQUEARSERVICOS"));
    dbchkBloqueioPesquisaExpressa->setChecked(flag("FLNAOPERMITEPESQEXPRESSA"));
    ckClienteManual->setChecked(flag("FLNAOEXPORTARERP"));
    lblCodCliente->setText(CdCliente > 0 ? QString::number(CdCliente) : QString());
    lblCNPJ->setText(CdCliente > 0 && temLinha
                         ? qryClientes->fieldByName(QStringLiteral("NRCGCCPF")).asString()
                         : QString());

    // the lookup's text changed with the choice
    CarregaBaseSegregada();
    leContratos();
    // The callback is optional and runs after leContratos, when the new customer's contracts are
    // already in QueryPri. The button it may concern was disabled at the top of this method.
    if (HabilitaContratoAdesao)
        HabilitaContratoAdesao();
}

void TfrmCadContratoNew::CarregaBaseSegregada() {
    const QVariant chave = edtCliente->keyValue();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QString::fromLatin1(kSqlBaseSegregada));
    q.params() = {{QStringLiteral("CDCLI"), chave.isValid() ? chave.toInt() : 0}};
    q.open();
    // The colour is derived from this text, so CorBaseSegregada must run after it is set.
    lblBaseSegregada->setText(q.isEmpty() ? kSemBaseSegregada : q.field(0)->asString());
    CorBaseSegregada();
}

void TfrmCadContratoNew::CorBaseSegregada() {
    // A copy of the label's palette is changed in one role and put back, so its other colours stay
    // as they were.
    QPalette p = lblBaseSegregada->palette();
    p.setColor(QPalette::WindowText,
               lblBaseSegregada->text() == kSemBaseSegregada ? kVermelho : kVerde);
    lblBaseSegregada->setPalette(p);
}

void TfrmCadContratoNew::dbchkBloqueioServicosClick() {
    gravaFlagCliente("FLBLOQUEARSERVICOS", dbchkBloqueioServicos);
}

void TfrmCadContratoNew::dbchkBloqueioPesquisaExpressaClick() {
    gravaFlagCliente("FLNAOPERMITEPESQEXPRESSA", dbchkBloqueioPesquisaExpressa);
}

// Writes one flag of the customer at once, without a save command. The column name is put into the
// statement because identifiers cannot be bound; the two callers pass literals. If the update
// throws, the lookup row below is left untouched.
void TfrmCadContratoNew::gravaFlagCliente(const char* coluna, QCheckBox* caixa) {
    const int valor = caixa->isChecked() ? 1 : 0;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral("UPDATE CLIENTE SET %1 = :VALOR WHERE CDCLI = :CDCLI")
                 .arg(QLatin1String(coluna)));
    q.params() = {{QStringLiteral("VALOR"), valor}, {QStringLiteral("CDCLI"), CdCliente}};
    q.execSql();
    // the lookup's row keeps the value, so choosing the customer again shows it
    if (qryClientes->isEmpty() ||
        qryClientes->fieldByName(QStringLiteral("CDCLI")).asInteger() != CdCliente)
        return;
    // The database already has the value, so this changes just the local copy: post puts it in the
    // update cache and commitUpdates clears the cache, leaving nothing pending for this row.
    qryClientes->edit();
    qryClientes->fieldByName(QString::fromLatin1(coluna)).setValue(valor);
    qryClientes->post();
    qryClientes->commitUpdates();
}

// --- contract list -----------------------------------------------------------------------------

void TfrmCadContratoNew::leContratos() {
    // Closing, opening and the moves they cause count as one change, so the tabs are refreshed
    // once at the end. The filter is set before opening so that the first row reported already
    // passes it. The list ends up on whatever row the open leaves; callers that want the old row
    // back use posicaoContrato.
    umaMudanca([this] {
        QueryPri->close();
        QueryPri->setSql(QString::fromLatin1(kSqlContratos));
        QueryPri->params() = {{QStringLiteral("CDCLI"), CdCliente}};
        aplicaFiltroSituacao();
        QueryPri->open();
    });
    mostraTotal();
}

void TfrmCadContratoNew::linhaMudou() {
    // While umaMudanca is running its steps, the event is just noted; outside it the refresh runs
    // right away.
    if (adiaMudanca_ > 0)
        mudouLinha_ = true;
    else
        guarded([this] { ds1DataChange(); });
}

void TfrmCadContratoNew::umaMudanca(const std::function<void()>& passos) {
    // Calls can nest, and the counter shows the depth. RecarregaContratos raises it to 1 and
    // leContratos inside it to 2; when the inner call ends at 1 nothing is refreshed, and when the
    // outer one reaches 0 a single refresh runs for the final row. The mark is cleared only at the
    // outermost level, or an inner call would lose a change already noted.
    if (adiaMudanca_ == 0)
        mudouLinha_ = false;
    {
        // The rollback object lowers the counter even when a step throws. Without that, one failed
        // read would leave the counter above 0 and the window would stop following the list.
        const QScopedValueRollback adia(adiaMudanca_, adiaMudanca_ + 1);
        passos();
    }
    // exchange clears the mark before the refresh starts. If no step moved or opened the list, the
    // mark is still false and no refresh runs.
    if (adiaMudanca_ == 0 && std::exchange(mudouLinha_, false))
        guarded([this] { ds1DataChange(); });
}

void TfrmCadContratoNew::aplicaFiltroSituacao() {
    const bool ativos = ckMostrarSomenteAtivos->isChecked();
    const bool suspensos = ckMostrarSuspensos->isChecked();
    const bool cancelados = ckMostrarCancelados->isChecked();
    // With no box ticked the filter is switched off, so the list shows every situation, including
    // values that none of the boxes covers.
    if (!ativos && !suspensos && !cancelados) {
        QueryPri->setFiltered(false);
        return;
    }
    // The predicate holds copies of the three ticks, so a later click has no effect until this
    // method runs again. The third box covers two values: with just that one ticked, contracts in
    // situations 3 and 4 stay and those in 1 and 2 are hidden.
    QueryPri->setFilterPredicate([=](const RecordView& r) {
        const int s = situacao(r);
        return (ativos && s == 1) || (suspensos && s == 2) || (cancelados && (s == 3 || s == 4));
    });
    QueryPri->setFiltered(true);
}

// A filter change may leave no row or a different one, so the cursor goes to the first row and the
// refresh is called explicitly instead of waiting for a scroll event. The total comes last because
// the filter changes the number of rows.
void TfrmCadContratoNew::ckMostrarSomenteAtivosClick() {
    aplicaFiltroSituacao();
    if (QueryPri->isActive())
        QueryPri->first();
    ds1DataChange();
    mostraTotal();
}

void TfrmCadContratoNew::mostraTotal() {
    // "Total: ####": the count without leading zeros (nothing for none)
    const int n = QueryPri->isActive() ? QueryPri->recordCount() : 0;
    lblTotalContratos->setText(QStringLiteral("Total: ") +
                               (n > 0 ? QString::number(n) : QString()));
}

// Brings the window in line with the current row. The tab flags are lowered first and AtualizaAbas
// runs after the two callbacks, so a flag raised in between takes effect and one from the previous
// contract does not linger. Returning to the first tab emits currentChanged when another tab was
// open, and that loads the services page for this contract.
void TfrmCadContratoNew::ds1DataChange() {
    ExibeAbaMonitorados = ExibeAbaRastreados = ExibeAbaZup = ExibeAbaTranspCli = ExibeAbaAdesao =
        false;
    pgcPrincipalChange();
    if (VerificaAbasVeiculos)
        VerificaAbasVeiculos();
    if (CarregaContratosAdesao)
        CarregaContratosAdesao();
    pgcPrincipal->setCurrentIndex(0);
    AtualizaAbas();
    tvContratoFocusedRecordChanged();
    CorBaseSegregada();
}

// Works for an empty list too: the portfolio text and the tooltip are cleared and the membership
// number counts as 0.
void TfrmCadContratoNew::tvContratoFocusedRecordChanged() {
    const bool vazio = !QueryPri->isActive() || QueryPri->isEmpty();
    lblCarteira->setText(
        vazio ? QString() : QueryPri->fieldByName(QStringLiteral("DSCARTEIRACLIENTE")).asString());
    const int adesao =
        vazio ? 0 : QueryPri->fieldByName(QStringLiteral("CDCONTRATOADESAO")).asInteger();
    // the shipper's items copied into a membership contract are never deleted here
    if (auto* excluiItem = findChild<QWidget*>(QStringLiteral("btnExcluirItem"))) {
        // Whether the focused item is a copy is read from the item list, so that list has to be
        // loaded for this contract already; ds1DataChange calls this method last but one for that
        // reason.
        const bool copia =
            listaItens && listaItens->isActive() && !listaItens->isEmpty() &&
            listaItens->fieldByName(QStringLiteral("CDITEMCONTRATOADESAO")).asInteger() > 0;
        // In a contract without membership the right alone decides. With a membership number, such
        // as 120, an item whose CDITEMCONTRATOADESAO is above zero cannot be deleted, while one
        // added locally still can.
        excluiItem->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("090008007")) &&
                               (adesao <= 0 || !copia));
    }
    // mandatory services are billable items: they need the new-item right too
    if (auto* obrigatorios = findChild<QWidget*>(QStringLiteral("btnInserirItensObrigatorios")))
        obrigatorios->setEnabled(
            !vazio && adesao <= 0 &&
            QueryPri->fieldByName(QStringLiteral("CDTPCONTRATO")).asInteger() == 3 &&
            kdv::PossuiDireitoAcesso(QStringLiteral("090008006")));
    tvContrato->setToolTip(
        adesao > 0 ? QStringLiteral("Contrato do Embarcador: ") + QString::number(adesao) +
                         QLatin1Char('\r') + QStringLiteral("Embarcador: ") +
                         QueryPri->fieldByName(QStringLiteral("DSEMBARCADOR")).asString()
                   : QString());
}

void TfrmCadContratoNew::AtualizaAbas() {
    // A hidden tab keeps its page and its index, so the other tabs do not shift and index 0 stays
    // the services page.
    const std::pair<AbaContrato*, bool> abas[] = {{tsMonitorados, ExibeAbaMonitorados},
                                                  {tsRastreados, ExibeAbaRastreados},
                                                  {tsZup, ExibeAbaZup},
                                                  {tsTranspCli, ExibeAbaTranspCli},
                                                  {tsAdesao, ExibeAbaAdesao}};
    for (const auto& [aba, exibe] : abas)
        pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(aba), exibe);
}

// Loads the current tab and no other, so the remaining ones cost no query until they are opened.
// The first tab follows the contract, the others follow the customer.
void TfrmCadContratoNew::pgcPrincipalChange() {
    QWidget* atual = pgcPrincipal->currentWidget();
    const bool temContrato = QueryPri->isActive() && !QueryPri->isEmpty();
    if (atual == tsContratosServicos) {
        tsContratosServicos->carrega(
            temContrato ? QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).value()
                        : QVariant(0));
        return;
    }
    const std::pair<AbaContrato*, int> veiculos[] = {
        {tsMonitorados, 1}, {tsRastreados, 2}, {tsZup, 3}};
    for (const auto& [aba, tipo] : veiculos) {
        if (atual != aba)
            continue;
        // The key joins customer and vehicle type and is shared by the three pages. For customer
        // 50, opening the first sets [50, 1] and the second [50, 2]; going back to the first finds
        // a different key and reads again. Staying on the same key reads nothing, and carrega is
        // forced because this comparison has already decided.
        const QVariant chave = QVariantList{CdCliente, tipo};
        if (CdCliente > 0 && chaveVeiculos != chave) {
            chaveVeiculos = chave;
            aba->carrega(chave, true);
        }
        return;
    }
    // These two pages are read once per customer and then kept, while the two below are read again
    // each time they are shown.
    if (atual == tsFaturas || atual == tsResumo)
        static_cast<AbaContrato*>(atual)->carrega(CdCliente);
    else if (atual == tsTranspCli || atual == tsAdesao)
        static_cast<AbaContrato*>(atual)->carrega(CdCliente, true);
}

// --- commands ----------------------------------------------------------------------------------

void TfrmCadContratoNew::editaContrato(int cdContrato, bool novo) {
    // The unique_ptr deletes the dialog when this method ends, also when the editor throws. For an
    // existing contract the caller must make sure that QueryPri has a current row, since the
    // membership number is read from it.
    std::unique_ptr<TfrmCadContratoNewContrato> editor(
        kdv::forms::Forms::create<TfrmCadContratoNewContrato>(this));
    editor->CdContrato = cdContrato;
    if (novo) {
        editor->CdCliente = CdCliente;
        editor->FlNaoExportarERP =
            qryClientes->isEmpty()
                ? 0
                : qryClientes->fieldByName(QStringLiteral("FLNAOEXPORTARERP")).asInteger();
        editor->NovaVenda = ConfirmaSimNao(QStringLiteral("Será incluída uma nova venda?"),
                                           QStringLiteral("Confirmar")) == MsgButton::Yes;
    } else {
        // A contract that belongs to a membership opens for viewing only.
        editor->SomenteLeitura =
            QueryPri->fieldByName(QStringLiteral("CDCONTRATOADESAO")).asInteger() > 0;
    }
    editor->Executa();
}

void TfrmCadContratoNew::actIncluiContratoExecute() {
    if (CdCliente <= 0) {
        MsgAviso(QStringLiteral("Nenhum cliente foi selecionado."), kAtencao);
        return;
    }
    editaContrato(0, true);
    // The list is read again whether or not the editor saved, so no result has to be passed back.
    leContratos();
}

void TfrmCadContratoNew::tvContratoDblClick() {
    const QVariant chave = edtCliente->keyValue();
    if (!chave.isValid() || chave.toInt() <= 0) {
        Mensagem(QStringLiteral("Cliente não Selecionado"), 0);
        return;
    }
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return;
    // Both positions are taken before the editor opens, because the later read closes the list and
    // the row would be lost.
    posicaoContrato.lembra(*QueryPri);
    if (listaItens)
        posicaoItem.lembra(*listaItens);
    editaContrato(QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(), false);
    // The contract number may be the same afterwards, and carrega would then skip the load;
    // dropping the remembered key forces the items to be read again.
    tsContratosServicos->invalida();
    leContratos();
    // The contract goes back first: moving to it refreshes the services tab, and the item can be
    // found only once that contract's items are listed.
    posicaoContrato.restaura(*QueryPri);
    if (listaItens)
        posicaoItem.restaura(*listaItens);
}

void TfrmCadContratoNew::btnExcluirContratoClick() {
    const bool vazio = !QueryPri->isActive() || QueryPri->isEmpty();
    // This answers from the row already on screen and saves a pointless question. The invoiced
    // state may have changed since the list was read, which is why the procedure's own refusal is
    // handled further down.
    if (!vazio && QueryPri->fieldByName(QStringLiteral("FLFATURADO")).asInteger() == 1) {
        MsgAviso(QStringLiteral("O contrato já foi faturado e não pode ser excluido"), kAtencao);
        return;
    }
    const int contrato =
        vazio ? 0 : QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).asInteger();
    if (contrato <= 0) {
        MsgAviso(QStringLiteral("Nenhum contrato foi selecionado para a exclusão."), kAtencao);
        return;
    }
    if (Confirma(QStringLiteral("Deseja realmente excluir o contrato \"%1\"").arg(contrato),
                 kAtencao, 1) != MsgButton::Yes)
        return;
    try {
        // The contract is not removed by a DELETE here; the procedure does the work and receives
        // the operator's code along with the contract number.
        kdv::lib::conexaoDb().execute(
            QStringLiteral("EXEC FATspContratoCancelar :cdContrato, :cdOpAlter"),
            {{QStringLiteral("cdContrato"), contrato},
             {QStringLiteral("cdOpAlter"), kdv::CodigoUsuario().toInt()}});
    } catch (...) {
        // refused (invoiced meanwhile by another workstation): the list shows the contract as
        // it now stands
        leContratos();
        // The error still goes on to the caller after the list has been refreshed, so the operator
        // sees why the command was refused.
        throw;
    }
    leContratos();
}

void TfrmCadContratoNew::btPesquisarContratoClick() {
    std::unique_ptr<TfrmCadContratoNewProcurar> procura(
        kdv::forms::Forms::create<TfrmCadContratoNewProcurar>(this));
    kdv::ui::ModalRunner::current().run(*procura);
    // The result is copied out of the dialog after it closes; a value of zero or less means there
    // is no customer to show, and the current one stays.
    const int encontrado = procura->CdClienteEncontrado;
    if (encontrado > 0) {
        CdCliente = encontrado;
        mostraCliente(encontrado);
    }
}

void TfrmCadContratoNew::btnPesquisaClienteClick() {
    std::unique_ptr<TfrmFATPesquisaCliente> pesquisa(
        kdv::forms::Forms::create<TfrmFATPesquisaCliente>(this));
    kdv::ui::ModalRunner::current().run(*pesquisa);
    const int escolhido = pesquisa->CdClienteSelecionado;
    // Here -1 stands for no choice. Other values go through Inicializa, which reads the customer
    // list again before showing the customer, so a customer added since the window opened can be
    // found as well.
    if (escolhido == -1)
        return;
    CdCliente = escolhido;
    Inicializa();
}

void TfrmCadContratoNew::btnReverteContratoClick() {
    RecarregaContratos();
}

void TfrmCadContratoNew::RecarregaContratos() {
    // the item list is read again too, although the contract stays the same
    tsContratosServicos->invalida();
    // Without this wrapper the tabs would load twice, first for the row the read lands on and then
    // for the restored one. The position is remembered inside it, but before leContratos closes
    // the list.
    umaMudanca([this] {
        posicaoContrato.lembra(*QueryPri);
        leContratos();
        posicaoContrato.restaura(*QueryPri);
    });
    if (HabilitaContratoAdesao)
        HabilitaContratoAdesao();
}

// --- saving and closing ------------------------------------------------------------------------

void TfrmCadContratoNew::QueryPriBeforePost() {
    const int operador = kdv::CodigoUsuario().toInt();
    for (const char* campo : {"CDOPALTER", "CDOPINCL"})
        if (kdv::data::Field* f = QueryPri->findField(QString::fromLatin1(campo)))
            f->setValue(operador);
    TfrmCadBaseIP1::QueryPriBeforePost();
}

bool TfrmCadContratoNew::PostRegistro() {
    const int operador = kdv::CodigoUsuario().toInt();
    const kdv::data::DataSetState estado = QueryPri->state();
    if (estado == kdv::data::DataSetState::Insert || estado == kdv::data::DataSetState::Edit)
        for (const char* campo : {"CDOPALTER", "CDOPINCL"})
            if (kdv::data::Field* f = QueryPri->findField(QString::fromLatin1(campo)))
                f->setValue(operador);
    return TfrmCadBaseIP1::PostRegistro();
}

void TfrmCadContratoNew::FormActivate() {
    TfrmCadBaseIP1::FormActivate();
    // Read again on each activation, so a change made while another window was in front is picked
    // up.
    abaServicos->LeCorObrigatorio();
    semIconesDeBorda();
}

void TfrmCadContratoNew::semIconesDeBorda() {
    // CustomizeWindowHint with just the title hint leaves a title bar without system menu,
    // minimize, maximize or close buttons. When the window is not inside an MDI area there is no
    // subwindow and nothing changes.
    const Qt::WindowFlags semIcones = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (auto* sub = mdiSubWindow())
        sub->setWindowFlags(Qt::SubWindow | semIcones);
}

void TfrmCadContratoNew::closeRequested() {
    // closed only through "Sair" (F12)
}

// True tells eventFilter that the key was used and must not travel further.
bool TfrmCadContratoNew::trataTecla(int tecla) {
    switch (tecla) {
        case Qt::Key_F5:
            guarded([this] { RecarregaContratos(); });
            return true;
        case Qt::Key_F6:
            edtCliente->setFocus();
            return true;
        case Qt::Key_F12:
            // Going through the button keeps one closing path; click() does nothing while the
            // button is disabled.
            btnSair->click();
            return true;
        default:
            return false;
    }
}

// Installed on the application, this sees the events of every object, so the cheap tests come
// first and the widget test guards the cast. isAncestorOf is true only for widgets in the same
// window, so a dialog opened from here keeps its own F5, F6 and F12. A key pressed with Ctrl,
// Shift or Alt is not taken over.
bool TfrmCadContratoNew::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->modifiers() == Qt::NoModifier && (w == this || isAncestorOf(w)) &&
            trataTecla(tecla->key()))
            return true;
    }
    return TfrmCadBaseIP1::eventFilter(watched, event);
}
