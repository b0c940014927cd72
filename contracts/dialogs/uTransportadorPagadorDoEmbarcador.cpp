/*
 * Lets the operator tick carriers for one shipper and creates a contract for each through a stored
 * procedure. The caller sets CdClienteEmbarcador and then calls Executa, which resets the state,
 * loads the customers and runs the window modally. The search combo and the grid share
 * qryClientes, so locating a customer also moves the grid. The ticks live in selecao_, keyed by
 * customer code and apart from the dataset; marcaLinha changes them and btnCriarClick reads them.
 * An application-wide event filter handles Enter in the combo and F6.
 */
#include "contracts/dialogs/uTransportadorPagadorDoEmbarcador.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "contracts/VerificacaoCampos.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"

using kdv::data::DataSet;
using kdv::ui::MsgButton;

namespace {

// Every active customer but the shipper, as "name - CNPJ/CPF".
const char* const kSqlClientes =
    "SELECT C.CDCLI, P.DSNOME, P.NRCGCCPF, RTRIM(CONCAT(LEFT(P.DSNOME, 50), ' - ', "
    "LEFT(P.NRCGCCPF, 14))) AS TRANSPORTADORA FROM CLIENTE C (NOLOCK) INNER JOIN CADASTROPFJ P "
    "(NOLOCK) ON P.CDPFJ = C.CDCLI WHERE C.FLSITUACAO = 1 AND C.CDCLI <> :CDCLI ORDER BY "
    "P.DSNOME";

}  // namespace

TfrmTransportadorPagadorDoEmbarcador::TfrmTransportadorPagadorDoEmbarcador(QWidget* owner)
    : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmTransportadorPagadorDoEmbarcador"));
    setWindowTitle(QStringLiteral("Seleciona o Transportador Pagador do Embarcador"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    qryClientes = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    // The query needs its :CDCLI parameter, which Inicializa binds from CdClienteEmbarcador, so
    // the dataset stays closed until then.
    qryClientes->setSql(QString::fromLatin1(kSqlClientes));

    lblEmbarcadorSelecionado =
        new QLabel(QStringLiteral("Nome do embarcador selecionado pelo usuário"), c);
    lblEmbarcadorSelecionado->setObjectName(QStringLiteral("lblEmbarcadorSelecionado"));
    QFont negrito = lblEmbarcadorSelecionado->font();
    negrito.setBold(true);
    lblEmbarcadorSelecionado->setFont(negrito);

    cbClientes = new kdv::controls::DBLookupComboBox(c);
    cbClientes->setObjectName(QStringLiteral("cbClientes"));
    cbClientes->setListSource(qryClientes, QStringLiteral("CDCLI"),
                              QStringLiteral("TRANSPORTADORA"));
    // Upper case applies to the combo's list only; the grid shows the same column as the database
    // returns it.
    cbClientes->setListText([](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("TRANSPORTADORA")).toString().toUpper();
    });
    cbClientes->setMinimumWidth(420);

    grdTransportadores = new kdv::controls::DBGrid(c);
    grdTransportadores->setObjectName(QStringLiteral("grdTransportadores"));
    grdTransportadores->setDataSet(qryClientes);
    // The first column is bound to CDCLI but shows no text: its calculated value is empty, and the
    // tick is worked out from selecao_ whenever the cell is drawn. No field of the dataset holds
    // the tick.
    kdv::controls::GridColumn marca{QStringLiteral("CDCLI"), QStringLiteral(" ")};
    marca.calculated = [](const kdv::data::RecordView&) { return QString(); };
    marca.checked = [this](const kdv::data::RecordView& r) {
        return selecao_.contem(r.value(QStringLiteral("CDCLI")).toString());
    };
    grdTransportadores->dataModel()->setColumns(
        {marca,
         {QStringLiteral("CDCLI"), QStringLiteral("Código")},
         {QStringLiteral("TRANSPORTADORA"), QStringLiteral("Transportadora")},
         {QStringLiteral("NRCGCCPF"), QStringLiteral("CNPJ")}});
    // a click on the tick column toggles it; a click on the row's indicator ticks it
    connect(grdTransportadores, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 0)
            kdv::forms::guarded(
                [this, i] { marcaLinha(i.row(), !selecao_.contem(codigoDaLinha(i.row()))); });
    });
    // Unlike the tick column, the row header passes true and does not toggle, so a second click on
    // it leaves the carrier ticked.
    connect(grdTransportadores->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int linha) { kdv::forms::guarded([this, linha] { marcaLinha(linha, true); }); });

    edtFluxo = new QLineEdit(c);
    edtFluxo->setObjectName(QStringLiteral("edtFluxo"));
    edtFluxo->setMaxLength(20);
    connect(edtFluxo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end, so its position is kept and put back; otherwise a
        // letter typed in the middle of the text would send the next one to the end. The handler
        // does not call itself, because setText emits textChanged but not textEdited.
        const int cursor = edtFluxo->cursorPosition();
        edtFluxo->setText(texto.toUpper());
        edtFluxo->setCursorPosition(cursor);
    });
    lblQtdeContratos = new QLabel(c);
    lblQtdeContratos->setObjectName(QStringLiteral("lblQtdeContratos"));
    lblQtdeContratos->hide();

    btnCriar = kdv::forms::newButton(c, "btnCriar", QStringLiteral("Criar"),
                                     "Criar|Cria os contratos de adesão dos transportadores");
    btnCriar->setEnabled(false);
    btnFechar = kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"),
                                      "Fechar|Fecha sem criar contratos");
    setCancelButton(btnFechar);

    auto* vertical = new QVBoxLayout(c);
    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Embarcador:"), c), 0, 0);
    topo->addWidget(lblEmbarcadorSelecionado, 0, 1);
    auto* rotuloBusca = new QLabel(QStringLiteral("Transportador:"), c);
    rotuloBusca->setBuddy(cbClientes);
    topo->addWidget(rotuloBusca, 1, 0);
    topo->addWidget(cbClientes, 1, 1);
    topo->setColumnStretch(1, 1);
    vertical->addLayout(topo);
    vertical->addWidget(new QLabel(QStringLiteral("Selecione o transportador:"), c));
    vertical->addWidget(grdTransportadores, 1);
    auto* base = new QHBoxLayout;
    auto* rotuloFluxo = new QLabel(QStringLiteral("Fluxo de início de operação"), c);
    rotuloFluxo->setBuddy(edtFluxo);
    base->addWidget(rotuloFluxo);
    base->addWidget(edtFluxo);
    base->addWidget(lblQtdeContratos);
    base->addStretch();
    base->addWidget(btnCriar);
    base->addWidget(btnFechar);
    vertical->addLayout(base);
    resize(720, 480);

    // The handler writes to lblQtdeContratos, so this connection has to come after the label is
    // created.
    connect(qryClientes, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { qryClientesAfterScroll(); }); });
    kdv::forms::connectGuarded(btnCriar, this, [this] { btnCriarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
    // Enter in the search combo and F6 anywhere in the window are seen before the controls
    qApp->installEventFilter(this);
}

// Inicializa runs before the modal loop, so the ticks of an earlier run are gone when the window
// appears. The return value is the modal result of the runner.
int TfrmTransportadorPagadorDoEmbarcador::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmTransportadorPagadorDoEmbarcador::Inicializa() {
    selecao_.limpa();
    VoltaParaBusca = false;
    // The parameter is read when the query opens, so a changed CdClienteEmbarcador takes effect
    // only through this close, bind and open.
    qryClientes->close();
    qryClientes->params() = {{QStringLiteral("CDCLI"), CdClienteEmbarcador}};
    qryClientes->open();
    // Section 2 is the carrier's name, which takes the spare width. Qt requires a section to exist
    // before its resize mode is set, hence the test of the count.
    if (grdTransportadores->horizontalHeader()->count() > 2) {
        grdTransportadores->setColumnWidth(0, 28);
        grdTransportadores->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    }
    btnCriar->setEnabled(false);
    cbClientes->setFocus();
}

QString TfrmTransportadorPagadorDoEmbarcador::codigoDaLinha(int linha) const {
    // Reads the cell by row number and does not move the current record, so looking up a clicked
    // row causes no scroll and no contract count.
    return qryClientes->valueAt(linha, qryClientes->fieldByName(QStringLiteral("CDCLI")).index())
        .toString();
}

// Runs on Enter in the combo, not when the combo gains the focus. The located customer becomes the
// grid's current row and the focus goes there, ready for the tick. From now until the next
// Inicializa, each accepted call of marcaLinha sends the focus back to the combo. With no customer
// chosen nothing changes.
void TfrmTransportadorPagadorDoEmbarcador::cbClientesEnter() {
    const QVariant chave = cbClientes->keyValue();
    if (!chave.isValid() || chave.isNull())
        return;
    qryClientes->locate({QStringLiteral("CDCLI")}, {chave});
    VoltaParaBusca = true;
    grdTransportadores->setFocus();
}

void TfrmTransportadorPagadorDoEmbarcador::VoltaFocoBusca() {
    cbClientes->setFocus();
}

void TfrmTransportadorPagadorDoEmbarcador::marcaLinha(int linha, bool marcada) {
    // A closed dataset or a row outside 0 to recordCount() - 1 is ignored; with 5 rows the last
    // one accepted is 4.
    if (!qryClientes->isActive() || linha < 0 || linha >= qryClientes->recordCount())
        return;
    selecao_.marca(codigoDaLinha(linha), marcada);
    // A tick changes no data in the dataset, so the grid has to be told to draw itself again.
    grdTransportadores->viewport()->update();
    // Unticking the last carrier disables the button again, so it is enabled exactly while
    // something is ticked.
    btnCriar->setEnabled(!selecao_.vazia());
    if (VoltaParaBusca)
        VoltaFocoBusca();
}

void TfrmTransportadorPagadorDoEmbarcador::qryClientesAfterScroll() {
    // Both sides are compared as text: the trimmed setting and the user's code. An empty setting
    // matches nobody, and the label is then hidden and no count is queried.
    const QString operador = kdv::Parametros().value(kChaveOperadorContagemContratos).trimmed();
    const bool conta = !operador.isEmpty() && kdv::CodigoUsuario().toString() == operador;
    lblQtdeContratos->setVisible(conta);
    if (!conta || qryClientes->isEmpty())
        return;
    // The count runs in a dataset of its own, so qryClientes keeps its rows and position. It costs
    // one query for each row the configured operator moves to.
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT COUNT(*) FROM FATCONTRATO (NOLOCK) WHERE CDCLI = :CDCLI AND FLSITUACAO = 1"));
    q.params() = {
        {QStringLiteral("CDCLI"), qryClientes->fieldByName(QStringLiteral("CDCLI")).value()}};
    q.open();
    // COUNT(*) without GROUP BY returns exactly one row, 0 when nothing matches, so the field can
    // be read without a test for an empty result.
    lblQtdeContratos->setText(QString::number(q.field(0)->asInteger()));
}

// Checks the workflow text first, then the selection, then asks for confirmation. Each of these
// exits leaves the window open with the ticks untouched; the database is called only after a Yes.
void TfrmTransportadorPagadorDoEmbarcador::btnCriarClick() {
    if (edtFluxo->text().trimmed().isEmpty()) {
        kdv::contracts::pintaControle(edtFluxo, kdv::contracts::kCorFalha);
        Mensagem(QStringLiteral("Necessário informar o fluxo."), 1);
        return;
    }
    kdv::contracts::pintaControle(edtFluxo, kdv::contracts::kCorNormal);
    // A copy of the codes, taken before the question is shown; the wording and the loop both use
    // this list.
    const QStringList transportadores = selecao_.entradas();
    if (transportadores.isEmpty())
        return;
    const bool varios = transportadores.size() > 1;
    const QString pergunta =
        QStringLiteral("Confirma a criação dos Contratos de Adesão para %1 %2 %3?")
            .arg(varios ? QStringLiteral("os") : QStringLiteral("o"),
                 varios ? QStringLiteral("transportadores") : QStringLiteral("transportador"),
                 varios ? QStringLiteral("selecionados") : QStringLiteral("selecionado"));
    if (Confirma(pergunta, QStringLiteral("Atenção"), 1) != MsgButton::Yes)
        return;

    // every carrier's answer is kept: a refusal of an early carrier is not hidden by a later one
    QString ultimoCriado;
    QStringList recusas;
    for (const QString& transportador : transportadores) {
        // Each carrier gets its own call, and the procedure answers with a row: cdResult 1 means
        // created, any other code is a refusal explained by dsResult.
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.setSql(
            QStringLiteral("EXEC FATSPCRIACONTRATODEADESAO :CDCLIEMBARCADOR, "
                           ":CDCLITRANSPORTADOR, :CDOPINCL, :DSFLUXO"));
        q.params() = {{QStringLiteral("CDCLIEMBARCADOR"), CdClienteEmbarcador},
                      {QStringLiteral("CDCLITRANSPORTADOR"), transportador.toInt()},
                      {QStringLiteral("CDOPINCL"), kdv::CodigoUsuario().toInt()},
                      {QStringLiteral("DSFLUXO"), edtFluxo->text()}};
        q.open();
        const int codigo = q.fieldByName(QStringLiteral("cdResult")).asInteger();
        const QString texto = q.fieldByName(QStringLiteral("dsResult")).asString();
        // On success only the last text is kept: when three carriers succeed, the message shows
        // the answer for the third. Each refusal adds a line of its own.
        if (codigo == 1)
            ultimoCriado = texto;
        else
            recusas << QStringLiteral("Erro: %1 - %2").arg(codigo).arg(texto);
    }
    // One refusal is enough to switch to the error message, which then lists the refusals alone,
    // one per line. The window closes after either message.
    if (recusas.isEmpty())
        Mensagem(ultimoCriado, 0);
    else
        Mensagem(recusas.join(QLatin1Char('\n')), 1);
    closeForm();
}

// The filter sits on the application, so it sees the key presses of other windows too. Returning
// true consumes the key; anything not handled goes on to the base class.
bool TfrmTransportadorPagadorDoEmbarcador::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // isAncestorOf is true only for widgets in the same window, so keys pressed in another
        // window pass through untouched.
        if (w == this || isAncestorOf(w)) {
            if (tecla == Qt::Key_F6) {
                VoltaFocoBusca();
                return true;
            }
            // The key may arrive at the combo or at a child of it, so both are tested. Consuming
            // Enter keeps it from the combo and from a default button of the window.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
                (w == cbClientes || cbClientes->isAncestorOf(w))) {
                kdv::forms::guarded([this] { cbClientesEnter(); });
                return true;
            }
        }
    }
    return TfrmBase::eventFilter(watched, event);
}
