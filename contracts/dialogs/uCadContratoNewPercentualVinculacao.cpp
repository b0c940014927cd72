/*
 * Lists the customer's services for a period, lets the operator tick some, and inserts one link
 * per distinct service to the percentage item. Executa() calls Inicializa(), which fills the grid
 * and the period, before the window is shown. Ticks live in selecao_ as text entries
 * "service|item", not in the DataSet; entradaDaLinha() builds them and marcaLinha() changes them.
 * After each change habilitaVincular() decides whether linking is allowed. btnVincularClick()
 * turns the entries into inserts within one transaction.
 */
#include "contracts/dialogs/uCadContratoNewPercentualVinculacao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::DataSet;

TfrmCadContratoNewPercentualVinculacao::TfrmCadContratoNewPercentualVinculacao(QWidget* owner)
    : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewPercentualVinculacao"));
    setWindowTitle(QStringLiteral("Vincular serviço para cálculo percentual"));
    setPosition(Position::OwnerFormCenter);
    qryListaServicosContrato =
        new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryListaServicosContrato->setObjectName(QStringLiteral("qryListaServicosContrato"));
    // Holds the period shown in the two date edits; the links themselves are written by separate
    // SQL.
    qryVinculo = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryVinculo->setObjectName(QStringLiteral("qryVinculo"));

    QWidget* c = client();
    auto* vertical = new QVBoxLayout(c);
    auto* periodo = new QHBoxLayout;
    edtDtVigencia = new kdv::controls::DBDateEdit(c);
    edtDtVigencia->setObjectName(QStringLiteral("edtDtVigencia"));
    edtDtVigencia->setDataSource(qryVinculo, QStringLiteral("DTVIGENCIA"));
    edtDtTermino = new kdv::controls::DBDateEdit(c);
    edtDtTermino->setObjectName(QStringLiteral("edtDtTermino"));
    edtDtTermino->setDataSource(qryVinculo, QStringLiteral("DTTERMINO"));
    for (auto* e : {edtDtVigencia, edtDtTermino}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setEnabled(false);  // the period comes from the item or the link
    }
    periodo->addWidget(new QLabel(QStringLiteral("Vigência:"), c));
    periodo->addWidget(edtDtVigencia);
    periodo->addWidget(new QLabel(QStringLiteral("Término:"), c));
    periodo->addWidget(edtDtTermino);
    periodo->addStretch();
    vertical->addLayout(periodo);

    grdServicos = new kdv::controls::DBGrid(c);
    grdServicos->setObjectName(QStringLiteral("grdServicos"));
    grdServicos->setDataSet(qryListaServicosContrato);
    kdv::controls::GridColumn marca{QStringLiteral("CDITEMCONTRATO"), QStringLiteral(" ")};
    // The column is bound to CDITEMCONTRATO, so an empty text is returned to show the tick alone
    // instead of the item number.
    marca.calculated = [](const kdv::data::RecordView&) { return QString(); };
    // Must build exactly the text entradaDaLinha() builds, such as "12|345" for service 12 of item
    // 345; otherwise a ticked row would not be drawn as ticked.
    marca.checked = [this](const kdv::data::RecordView& r) {
        return selecao_.contem(r.value(QStringLiteral("CDPRODUTOFATURAMENTO")).toString() +
                               QLatin1Char('|') +
                               r.value(QStringLiteral("CDITEMCONTRATO")).toString());
    };
    grdServicos->dataModel()->setColumns(
        {marca,
         {QStringLiteral("DSPRODUTOFATURAMENTO"), QStringLiteral("Serviço")},
         {QStringLiteral("CDCONTRATO"), QStringLiteral("Contrato")}});
    vertical->addWidget(grdServicos, 1);
    // a click on the tick column or on the row's indicator ticks it
    connect(grdServicos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Toggles the row: the new mark is the opposite of whether its entry is in the selection
        // now. Clicks on the other columns do not tick.
        if (i.column() == 0)
            kdv::forms::guarded(
                [this, i] { marcaLinha(i.row(), !selecao_.contem(entradaDaLinha(i.row()))); });
    });
    // The row indicator only ticks; a second click on it leaves the row ticked, and the tick
    // column is the way to untick.
    connect(grdServicos->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int linha) { kdv::forms::guarded([this, linha] { marcaLinha(linha, true); }); });

    auto* botoes = new QHBoxLayout;
    btnVincular = kdv::forms::newButton(c, "btnVincular", QStringLiteral("Vincular"),
                                        "Vincular|Vincula os serviços marcados ao item");
    btnFechar = kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"),
                                      "Fechar|Fecha sem vincular");
    setCancelButton(btnFechar);
    botoes->addStretch();
    botoes->addWidget(btnVincular);
    botoes->addWidget(btnFechar);
    vertical->addLayout(botoes);
    resize(560, 420);

    kdv::forms::connectGuarded(btnVincular, this, [this] { btnVincularClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
}

int TfrmCadContratoNewPercentualVinculacao::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

// Reloads everything from the context members, so these must be set first. The selection is
// emptied too, since its entries refer to the list loaded before.
void TfrmCadContratoNewPercentualVinculacao::Inicializa() {
    selecao_.limpa();
    qryListaServicosContrato->close();
    qryListaServicosContrato->setSql(
        QStringLiteral("EXEC FATSPCONTRATOSERVICOSCLIENTELISTA :CDCLI, :DTINI, :DTFIM"));
    qryListaServicosContrato->params() = {{QStringLiteral("CDCLI"), CdCliente},
                                          {QStringLiteral("DTINI"), DtVigencia},
                                          {QStringLiteral("DTFIM"), DtTermino}};
    qryListaServicosContrato->open();
    // The column sizes are applied after the open, and only if the header has a second section to
    // stretch.
    if (grdServicos->horizontalHeader()->count() > 1) {
        grdServicos->setColumnWidth(0, 28);
        grdServicos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }

    qryVinculo->close();
    qryVinculo->setSql(QStringLiteral(
        "SELECT * FROM FATITEMCONTRATOPERCENTUAL (NOLOCK) WHERE CDITEMCONTRATOPERCENTUAL = :K"));
    qryVinculo->params() = {{QStringLiteral("K"), CdItemContratoPercentual}};
    qryVinculo->open();
    // Without a stored link, or when it no longer exists, a row is started in memory just so the
    // date edits have the item's period to show. A link that was found stays unedited and shows
    // its own dates.
    if (CdItemContratoPercentual < 1 || qryVinculo->isEmpty()) {
        qryVinculo->insert();
        qryVinculo->fieldByName(QStringLiteral("DTVIGENCIA")).setValue(DtVigencia);
        qryVinculo->fieldByName(QStringLiteral("DTTERMINO")).setValue(DtTermino);
        qryVinculo->fieldByName(QStringLiteral("CDITEMCONTRATO")).setValue(CdItemContrato);
    }
    // The selection is empty at this point, so the button starts disabled.
    habilitaVincular();
}

// Reads the given row by its number, independent of which record is current. The service goes
// first because btnVincularClick() takes the part before the bar.
QString TfrmCadContratoNewPercentualVinculacao::entradaDaLinha(int linha) const {
    const auto v = [&](const char* campo) {
        return qryListaServicosContrato
            ->valueAt(linha,
                      qryListaServicosContrato->fieldByName(QString::fromLatin1(campo)).index())
            .toString();
    };
    return v("CDPRODUTOFATURAMENTO") + QLatin1Char('|') + v("CDITEMCONTRATO");
}

void TfrmCadContratoNewPercentualVinculacao::marcaLinha(int linha, bool marcada) {
    // A row outside the loaded list is ignored, since entradaDaLinha() would have no values to
    // read there.
    if (!qryListaServicosContrato->isActive() || linha < 0 ||
        linha >= qryListaServicosContrato->recordCount())
        return;
    selecao_.marca(entradaDaLinha(linha), marcada);
    // A tick changes selecao_ and not the DataSet, so the grid has to be told to repaint.
    grdServicos->viewport()->update();
    habilitaVincular();
}

// Asks the database whether the contract has a membership contract behind it. A NULL link reads as
// 0, and both that and a contract not found give false.
bool TfrmCadContratoNewPercentualVinculacao::contratoDeAdesao() const {
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT ISNULL(CDCONTRATOADESAO, 0) FROM FATCONTRATO (NOLOCK) WHERE CDCONTRATO = :C"));
    q.params() = {{QStringLiteral("C"), CdContrato}};
    q.open();
    return !q.isEmpty() && q.field(0)->asInteger() > 0;
}

// The tests run from left to right and stop at the first that fails, so the database query in
// contratoDeAdesao() is made only when something is ticked and the operator has the right.
void TfrmCadContratoNewPercentualVinculacao::habilitaVincular() {
    btnVincular->setEnabled(!SomenteLeitura && !selecao_.vazia() &&
                            kdv::PossuiDireitoAcesso(QStringLiteral("090008022")) &&
                            !contratoDeAdesao());
}

void TfrmCadContratoNewPercentualVinculacao::btnVincularClick() {
    // Repeats the button's state for calls that do not come from a click, as the method itself
    // tests no rights.
    if (!btnVincular->isEnabled())
        return;
    const QVariant inicio = qryVinculo->fieldByName(QStringLiteral("DTVIGENCIA")).value();
    const QVariant fim = qryVinculo->fieldByName(QStringLiteral("DTTERMINO")).value();
    // one link per service: two ticked items of one service would count it twice
    QStringList servicos;
    // Only the service part survives: the entries "12|345", "12|346" and "15|347" leave 12 and 15,
    // hence two inserts.
    for (const QString& entrada : selecao_.entradas()) {
        const QString servico = entrada.section(QLatin1Char('|'), 0, 0);
        if (!servicos.contains(servico))
            servicos << servico;
    }
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // All links go in together: if the second of three inserts fails, the first is rolled back
    // with it.
    conexao.beginTransaction();
    try {
        // CdItemContrato is the percentage item that receives the links, not the item of the
        // ticked row, whose number was dropped above.
        for (const QString& servico : servicos)
            conexao.execute(
                QStringLiteral("INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, "
                               "CDPRODUTOFATURAMENTO, DTINCL, CDOPINCL, DTVIGENCIA, DTTERMINO) "
                               "VALUES (:CDITEMCONTRATO, :CDPRODUTOFATURAMENTO, GETDATE(), "
                               ":CDOPINCL, :DTVIGENCIA, :DTTERMINO)"),
                {{QStringLiteral("CDITEMCONTRATO"), CdItemContrato},
                 {QStringLiteral("CDPRODUTOFATURAMENTO"), servico.toInt()},
                 {QStringLiteral("CDOPINCL"), kdv::CodigoUsuario().toInt()},
                 {QStringLiteral("DTVIGENCIA"), inicio},
                 {QStringLiteral("DTTERMINO"), fim}});
        conexao.commit();
    } catch (const std::exception& e) {
        // Rolls back only if the transaction is still open, then shows the error. The return keeps
        // the window and its ticks for another attempt.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return;
    }
    // The row started by Inicializa() served only to show the period, so it is dropped here and
    // never posted.
    if (qryVinculo->state() == kdv::data::DataSetState::Insert)
        qryVinculo->cancel();
    closeForm();
}
