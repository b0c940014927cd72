/*
 * Runs two tabs of the contracts window: the customer's carriers with the payer chosen for each,
 * and the carriers holding membership contracts tied to that customer's contracts. It also adds a
 * button to the window's contract list for creating such membership contracts. The constructor
 * creates both datasets, builds the controls over them and then hands the window callbacks,
 * through which the window triggers the loading. The customer number is read from the window at
 * each load rather than kept here, so a change of customer shows only after the next load. Edits
 * happen in dialogs, after which the affected list is read again.
 */
#include "contracts/AbaTransportadores.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <memory>

#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/ListaContrato.h"
#include "contracts/dialogs/uCliPagadorTransp.h"
#include "contracts/dialogs/uTransportadorPagadorDoEmbarcador.h"
#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;

namespace kdv::contracts {

namespace {

// Checked when a carrier row is double-clicked or Enter is pressed on it, before the payer dialog
// opens.
const QString kDireitoEditarPagador = QStringLiteral("090008037");
// Decides, at each load of the carrier list, whether the export button is enabled.
const QString kDireitoExportarTransp = QStringLiteral("090008038");
// One of two conditions for the membership button; the other is that the customer has items or
// packages the carrier pays for.
const QString kDireitoNovoContrato = QStringLiteral("090008002");

// Every carrier of the customer, with its payer when one was chosen.
const char* const kSqlTranspCli =
    "SELECT T.CDTRANSP, LEFT(P.NRCGCCPF, 16) AS CNPJ, LEFT(P.DSNOME, 50) AS DSTRANSP, "
    "F.CDCLIPAGADOR, LEFT(PP.DSNOME, 50) AS DSCLIPAGADOR, LEFT(PP.NRCGCCPF, 16) AS "
    "nrCGCCPFPagador, F.DTINCL, OI.DSNOMEOP AS DSOPINCL, F.DTALTER, OA.DSNOMEOP AS DSOPALTER "
    "FROM TRANSPCLI T (NOLOCK) "
    "INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = T.CDTRANSP "
    "LEFT OUTER JOIN FATCONTRATOTRANSPORTADOR F (NOLOCK) ON F.CDCLI = T.CDCLI AND F.CDTRANSP = "
    "T.CDTRANSP "
    "LEFT OUTER JOIN CADASTROPFJ PP (NOLOCK) ON PP.CDPFJ = F.CDCLIPAGADOR "
    "LEFT OUTER JOIN OP OI (NOLOCK) ON OI.CDOP = F.CDOPINCL "
    "LEFT OUTER JOIN OP OA (NOLOCK) ON OA.CDOP = F.CDOPALTER "
    "WHERE T.CDCLI = :CDCLI ORDER BY P.DSNOME";

// The carriers holding an active membership contract on an active contract of the customer.
const char* const kSqlContratosAdesao =
    "SELECT DISTINCT C.CDCLI, LEFT(CONCAT(P.DSNOME, ' - ', P.NRCGCCPF), 69) AS DSNOME "
    "FROM FATCONTRATO C (NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI "
    "WHERE C.FLSITUACAO = 1 AND C.CDCONTRATOADESAO IN (SELECT E.CDCONTRATO FROM FATCONTRATO E "
    "(NOLOCK) WHERE E.CDCLI = :CDCLI AND E.FLSITUACAO = 1) ORDER BY DSNOME";

// Carrier-paid items and package services in force of the customer's active own contracts. An
// item without an end date is in force from its start on.
const char* const kSqlItensPagosTransportador =
    "SELECT (SELECT COUNT(*) FROM FATITEMCONTRATO I (NOLOCK) INNER JOIN FATCONTRATO C (NOLOCK) "
    "ON C.CDCONTRATO = I.CDCONTRATO WHERE C.CDCLI = :CDCLI AND C.FLSITUACAO = 1 AND "
    "C.CDCONTRATOADESAO IS NULL AND I.CDFONTEPAGADORA = 2 AND I.DTVIGENCIA <= GETDATE() AND "
    "(I.DTTERMINO IS NULL OR I.DTTERMINO >= GETDATE())) AS QTITENS, "
    "(SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE K (NOLOCK) INNER JOIN FATITEMCONTRATO I "
    "(NOLOCK) ON I.CDITEMCONTRATO = K.CDITEMCONTRATO INNER JOIN FATCONTRATO C (NOLOCK) ON "
    "C.CDCONTRATO = I.CDCONTRATO WHERE C.CDCLI = :CDCLI AND C.FLSITUACAO = 1 AND "
    "C.CDCONTRATOADESAO IS NULL AND K.CDFONTEPAGADORA = 2 AND K.DTVIGENCIA <= GETDATE() AND "
    "(K.DTTERMINO IS NULL OR K.DTTERMINO >= GETDATE())) AS QTPACOTES";

// Callers pass an empty text for buttons that show just an icon, so the hint is what tells the
// user their purpose.
QPushButton* botao(QWidget* aba, const char* nome, const QString& texto, const char* dica,
                   QStyle::StandardPixmap icone) {
    QPushButton* b = newButton(aba, nome, texto, dica);
    b->setIcon(aba->style()->standardIcon(icone));
    return b;
}

}  // namespace

// The order matters: the datasets must exist before the two build methods, which attach grids to
// them, and the callbacks come last because they use the finished controls. The SQL is set once
// here; the loading methods only bind the customer and open.
AbaTransportadores::AbaTransportadores(TfrmCadContratoNew* janela)
    : QObject(janela), janela(janela) {
    setObjectName(QStringLiteral("abaTransportadores"));
    qryTranspCli = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryTranspCli->setObjectName(QStringLiteral("qryTranspCli"));
    qryTranspCli->setSql(QString::fromLatin1(kSqlTranspCli));
    qryContratosAdesao = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryContratosAdesao->setObjectName(QStringLiteral("qryContratosAdesao"));
    qryContratosAdesao->setSql(QString::fromLatin1(kSqlContratosAdesao));
    montaTranspCli();
    montaAdesao();

    btnCriaContratosVinculados =
        newButton(janela->lblTotalContratos->parentWidget(), "btnCriaContratosVinculados",
                  QStringLiteral("Criar contrato de adesão"),
                  "Criar contrato de adesão|Cria contratos de adesão para transportadores");
    // Stays off until HabilitaContratoAdesao has found something the carrier pays for.
    btnCriaContratosVinculados->setEnabled(false);
    if (QHBoxLayout* linha = janela->barraContratos)
        linha->addWidget(btnCriaContratosVinculados);
    connectGuarded(btnCriaContratosVinculados, this, [this] { btnCriaContratosVinculadosClick(); });

    // The window passes a value to its loading hooks, but both ignore it and work from the
    // window's current customer or from rows already loaded.
    janela->tsTranspCli->carga = [this](const QVariant&) { CarregaTranspCli(); };
    janela->tsAdesao->carga = [this](const QVariant&) { tabTranspContratoAdesaoShow(); };
    janela->HabilitaContratoAdesao = [this] { HabilitaContratoAdesao(); };
    janela->CarregaContratosAdesao = [this] { CarregaContratosAdesao(); };
}

// Builds the carrier tab: a row of buttons above a grid that takes all the remaining height.
void AbaTransportadores::montaTranspCli() {
    QWidget* aba = janela->tsTranspCli;
    auto* vertical = new QVBoxLayout(aba);
    auto* botoes = new QHBoxLayout;
    btnRecarregarTranspCli = botao(aba, "btnRecarregarTranspCli", QString(),
                                   "Recarregar|Recarregar", QStyle::SP_BrowserReload);
    btnExportarTranspCli = botao(aba, "btnExportarTranspCli", QString(), "Exportar|Exportar",
                                 QStyle::SP_DialogSaveButton);
    btnEditarTranspCli = botao(aba, "btnEditarTranspCli", QString(), "Editar|Editar",
                               QStyle::SP_FileDialogDetailedView);
    for (QPushButton* b : {btnRecarregarTranspCli, btnExportarTranspCli, btnEditarTranspCli})
        botoes->addWidget(b);
    botoes->addStretch();
    vertical->addLayout(botoes);

    gtvTranspCli = new controls::DBGrid(aba);
    gtvTranspCli->setObjectName(QStringLiteral("gtvTranspCli"));
    gtvTranspCli->setDataSet(qryTranspCli);
    // The first argument of each column must match a field name or alias in kSqlTranspCli, so
    // renaming an alias there means changing it here. The two columns titled "Código" differ: the
    // first is the carrier, the second the payer, which is empty while none was chosen.
    gtvTranspCli->dataModel()->setColumns({
        {QStringLiteral("CDTRANSP"), QStringLiteral("Código")},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
        {QStringLiteral("DSTRANSP"), QStringLiteral("Transportadora")},
        {QStringLiteral("CDCLIPAGADOR"), QStringLiteral("Código")},
        {QStringLiteral("DSCLIPAGADOR"), QStringLiteral("Cliente de Faturamento")},
        {QStringLiteral("nrCGCCPFPagador"), QStringLiteral("CNPJ Cliente Faturamento")},
        colunaDataHora(QStringLiteral("DTINCL"), QStringLiteral("Inclusão")),
        {QStringLiteral("DSOPINCL"), QStringLiteral("Usuário que incluiu")},
        colunaDataHora(QStringLiteral("DTALTER"), QStringLiteral("Alteração")),
        {QStringLiteral("DSOPALTER"), QStringLiteral("Usuário que alterou")},
    });
    gtvTranspCli->resizeColumnsToContents();
    // Lets eventFilter see the grid's key presses before the grid does, so that Enter can act like
    // a double-click.
    gtvTranspCli->installEventFilter(this);
    vertical->addWidget(gtvTranspCli, 1);

    connectGuarded(btnRecarregarTranspCli, this, [this] { btnRecarregarTranspCliClick(); });
    connectGuarded(btnExportarTranspCli, this, [this] { btnExportarTranspCliClick(); });
    connectGuarded(btnEditarTranspCli, this, [this] { btnEditarTranspCliClick(); });
    // A plain connect is used here, so the handler is wrapped in guarded by hand; the buttons
    // above get that from connectGuarded.
    connect(gtvTranspCli, &controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { gtvTranspCliCellDblClick(); }); });
}

// Builds the membership tab in the same way, with a single reload button.
void AbaTransportadores::montaAdesao() {
    QWidget* aba = janela->tsAdesao;
    auto* vertical = new QVBoxLayout(aba);
    auto* botoes = new QHBoxLayout;
    btnRecarregarContratosAdesao = botao(
        aba, "btnRecarregarContratosAdesao", QString(),
        "Recarregar Contratos de Adesão|Recarregar Contratos de Adesão", QStyle::SP_BrowserReload);
    botoes->addWidget(btnRecarregarContratosAdesao);
    botoes->addStretch();
    vertical->addLayout(botoes);
    gtvContratosAdesao = new controls::DBGrid(aba);
    gtvContratosAdesao->setObjectName(QStringLiteral("gtvContratosAdesao"));
    gtvContratosAdesao->setDataSet(qryContratosAdesao);
    // larguraNome addresses these columns by position, code as 0 and name as 1, so changing their
    // order or adding one affects the width calculation.
    gtvContratosAdesao->dataModel()->setColumns(
        {{QStringLiteral("CDCLI"), QStringLiteral("Código")},
         {QStringLiteral("DSNOME"), QStringLiteral("Nome")}});
    vertical->addWidget(gtvContratosAdesao, 1);

    connectGuarded(btnRecarregarContratosAdesao, this,
                   [this] { btnRecarregarContratosAdesaoClick(); });
    connect(gtvContratosAdesao, &controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { gtvContratosAdesaoCellDblClick(); }); });
}

// --- carriers and their payers -----------------------------------------------------------------

void AbaTransportadores::CarregaTranspCli() {
    // Closing comes before the customer check, so that without a customer the previous customer's
    // rows do not stay on screen.
    qryTranspCli->close();
    if (janela->CdCliente < 1) {
        btnExportarTranspCli->setEnabled(false);
        return;
    }
    // Assigns the whole parameter list, so nothing from an earlier run is left in it.
    qryTranspCli->params() = {{QStringLiteral("CDCLI"), janela->CdCliente}};
    qryTranspCli->open();
    gtvTranspCli->resizeColumnsToContents();
    btnExportarTranspCli->setEnabled(PossuiDireitoAcesso(kDireitoExportarTransp));
    // The load may run while the grid cannot receive the focus, hence the test before asking for
    // it.
    if (forms::canTakeFocus(gtvTranspCli))
        gtvTranspCli->setFocus();
}

void AbaTransportadores::btnRecarregarTranspCliClick() {
    CarregaTranspCli();
}

void AbaTransportadores::btnExportarTranspCliClick() {
    qryTranspCli->params() = {{QStringLiteral("CDCLI"), janela->CdCliente}};
    ExportaDataSet(*qryTranspCli);
}

void AbaTransportadores::btnEditarTranspCliClick() {
    // Without a current row there is no carrier to hand to the dialog.
    if (!qryTranspCli->isActive() || qryTranspCli->isEmpty())
        return;
    // Reloading closes and reopens the dataset, which loses the current row. The row is therefore
    // remembered by its carrier code, not its position, and looked up again after the reload.
    PosicaoLembrada posicao{QStringLiteral("CDTRANSP"), {}};
    posicao.lembra(*qryTranspCli);
    {
        // The block destroys the dialog before the list is read again. The result of Executa is
        // not examined, so the reload happens even if the user changed nothing.
        std::unique_ptr<TfrmCliPagadorTransp> dialogo(
            forms::Forms::create<TfrmCliPagadorTransp>(janela));
        dialogo->CdCliente = janela->CdCliente;
        dialogo->CdTransp = qryTranspCli->fieldByName(QStringLiteral("CDTRANSP")).asInteger();
        dialogo->Executa();
    }
    CarregaTranspCli();
    posicao.restaura(*qryTranspCli);
}

// Shared by the double-click and the Enter key; a user without the right gets no dialog and no
// message.
void AbaTransportadores::gtvTranspCliCellDblClick() {
    if (PossuiDireitoAcesso(kDireitoEditarPagador))
        btnEditarTranspCliClick();
}

bool AbaTransportadores::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gtvTranspCli && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            guarded([this] { gtvTranspCliCellDblClick(); });
            // Returning true consumes the key, so the grid does not process it as well, even when
            // the missing right meant that nothing opened.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- membership contracts ----------------------------------------------------------------------

void AbaTransportadores::HabilitaContratoAdesao() {
    // Switched off first, so the early return, or an exception from the query, cannot leave the
    // button enabled for the previous customer.
    btnCriaContratosVinculados->setEnabled(false);
    if (janela->CdCliente < 1)
        return;
    // A local dataset is enough, since the counts are needed only for this decision and it goes
    // away with the method.
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QString::fromLatin1(kSqlItensPagosTransportador));
    q.params() = {{QStringLiteral("CDCLI"), janela->CdCliente}};
    q.open();
    // The query always yields one row holding two counts, so no empty check is needed. One
    // positive count suffices: 0 items and 2 packages give true, 0 and 0 give false.
    const bool pagosPeloTransportador = q.fieldByName(QStringLiteral("QTITENS")).asInteger() > 0 ||
                                        q.fieldByName(QStringLiteral("QTPACOTES")).asInteger() > 0;
    // creating a carrier's contract is creating a contract
    btnCriaContratosVinculados->setEnabled(pagosPeloTransportador &&
                                           PossuiDireitoAcesso(kDireitoNovoContrato));
}

// Passes the customer's number and displayed name to the dialog that creates the contracts, and
// does nothing with its result.
void AbaTransportadores::btnCriaContratosVinculadosClick() {
    {
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> dialogo(
            forms::Forms::create<TfrmTransportadorPagadorDoEmbarcador>(janela));
        dialogo->CdClienteEmbarcador = janela->CdCliente;
        dialogo->lblEmbarcadorSelecionado->setText(janela->edtCliente->displayText());
        dialogo->Executa();
    }
    // Runs after the dialog is destroyed, however it ended, so that contracts created in it show
    // in the window's list.
    janela->RecarregaContratos();
}

// Reads the membership carriers for the current customer. Rows found raise the window's
// ExibeAbaAdesao flag; an empty result leaves the flag as it was, as this class only ever sets it
// to true.
void AbaTransportadores::CarregaContratosAdesao() {
    qryContratosAdesao->close();
    qryContratosAdesao->params() = {{QStringLiteral("CDCLI"), janela->CdCliente}};
    qryContratosAdesao->open();
    if (!qryContratosAdesao->isEmpty()) {
        janela->ExibeAbaAdesao = true;
        larguraNome();
    }
}

// Gives the name column what the code column leaves over: in a grid 600 wide with a code column of
// 100, the name gets 600 - 100 - 2 = 498. The result holds for the grid's width at the time of the
// call, so it has to be called again after a resize.
void AbaTransportadores::larguraNome() {
    gtvContratosAdesao->setColumnWidth(
        1, gtvContratosAdesao->width() - gtvContratosAdesao->columnWidth(0) - 2);
}

// Runs no query when the tab loads; it relies on the rows CarregaContratosAdesao read earlier and
// fits the name column to the grid's present width.
void AbaTransportadores::tabTranspContratoAdesaoShow() {
    if (qryContratosAdesao->isActive() && !qryContratosAdesao->isEmpty()) {
        janela->ExibeAbaAdesao = true;
        larguraNome();
    }
}

void AbaTransportadores::btnRecarregarContratosAdesaoClick() {
    CarregaContratosAdesao();
}

// Opens a second contracts window on the chosen carrier and returns it, or null when there is no
// row or no window was created. The double-click handler discards the result.
TfrmCadContratoNew* AbaTransportadores::gtvContratosAdesaoCellDblClick() {
    if (!qryContratosAdesao->isActive() || qryContratosAdesao->isEmpty())
        return nullptr;
    // owned by this window, which closes it when it closes; no module code
    auto* w = forms::Forms::create<TfrmCadContratoNew>(janela);
    if (!w)
        return nullptr;
    // The customer is set before Inicializa, which takes no argument and so has to find it already
    // in the window.
    w->CdCliente = qryContratosAdesao->fieldByName(QStringLiteral("CDCLI")).asInteger();
    w->Inicializa();
    return w;
}

}  // namespace kdv::contracts
