/*
 * Lets the operator move a trip to another of the customer's routes, with the database procedure
 * doing the change. Inicializa expects the opener to have set the customer, route, trip and
 * monitoring codes, and fills the trip and route lists from them. After that, scrolling the trips
 * and choosing a route run separate handlers, which meet in the comparison between the chosen
 * route and rotaViagem_, the route last read from the trip. That comparison decides when a handler
 * enables the save button. While carregando_ is set, the handlers leave the trip code and the
 * button alone, so loading does not count as an operator's choice.
 */
#include "trips/UMudaRota.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"

using kdv::controls::DBGrid;
using kdv::controls::GridColumn;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

namespace {

// Builds a grid that is bound to its dataset at once but stays empty until a query opens that
// dataset. Editing is switched off because the rows are for choosing and reading, and the columns
// share the full width.
DBGrid* grade(QWidget* pai, const char* nome, DataSet* dados, const QList<GridColumn>& colunas) {
    auto* g = new DBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setDataSet(dados);
    g->dataModel()->setColumns(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

// Puts the content inside a titled box. Adding it to the layout makes the box its parent, so the
// parent given to the content at creation is temporary.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QWidget* conteudo) {
    auto* g = new QGroupBox(titulo, pai);
    auto* v = new QVBoxLayout(g);
    v->addWidget(conteudo);
    return g;
}

}  // namespace

// Builds the widgets and datasets without running a query; the data waits for Inicializa, once the
// opener has filled in the codes. The datasets belong to the window and are freed with it.
TfrmMudaRota::TfrmMudaRota(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMudaRota"));
    setWindowTitle(QStringLiteral("Alteração de Rota"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();

    lblCabecalho = new QLabel(QStringLiteral("Altera a Rota"), c);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont negrito = lblCabecalho->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lblCabecalho->setFont(negrito);

    QueryViagens = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryViagens->setObjectName(QStringLiteral("QueryViagens"));
    grdViagens = grade(c, "grdViagens", QueryViagens,
                       {{QStringLiteral("cdViag"), QStringLiteral("Autorização")}});

    QueryRotas = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryRotas->setObjectName(QStringLiteral("QueryRotas"));
    auto* rota = new QWidget(c);
    cmbRota = new kdv::controls::DBLookupComboBox(rota);
    cmbRota->setObjectName(QStringLiteral("cmbRota"));
    cmbRota->setMinimumWidth(320);
    dfCdRota = new QLineEdit(rota);
    dfCdRota->setObjectName(QStringLiteral("dfCdRota"));
    // Read-only because rotaMudou writes it from the lookup; typing here would not choose a route.
    dfCdRota->setReadOnly(true);
    dfCdRota->setMaximumWidth(90);
    auto* linhaRota = new QHBoxLayout(rota);
    linhaRota->setContentsMargins(0, 0, 0, 0);
    linhaRota->addWidget(cmbRota, 1);
    linhaRota->addWidget(new QLabel(QStringLiteral("Cód Sistema"), rota));
    linhaRota->addWidget(dfCdRota);

    QueryTrechos = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryTrechos->setObjectName(QStringLiteral("QueryTrechos"));
    grdTrechos = grade(c, "grdTrechos", QueryTrechos,
                       {{QStringLiteral("VLSEQ"), QStringLiteral("Sequência")},
                        {QStringLiteral("DSTRECHO"), QStringLiteral("Nome do Trecho")},
                        {QStringLiteral("DSRODOVIA"), QStringLiteral("Rodovia")}});

    QueryHist = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryHist->setObjectName(QStringLiteral("QueryHist"));
    grdHist = grade(c, "grdHist", QueryHist,
                    {{QStringLiteral("DTINCL"), QStringLiteral("Data Inclusão")},
                     {QStringLiteral("DSROTA"), QStringLiteral("Nome da Rota")},
                     {QStringLiteral("DSNOMEOP"), QStringLiteral("Operador")},
                     {QStringLiteral("OrdemRota"), QStringLiteral("Sequência")}});
    lblQtdeRegistros = new QLabel(c);
    lblQtdeRegistros->setObjectName(QStringLiteral("lblQtdeRegistros"));
    auto* historico = new QWidget(c);
    auto* vh = new QVBoxLayout(historico);
    vh->setContentsMargins(0, 0, 0, 0);
    vh->addWidget(grdHist, 1);
    vh->addWidget(lblQtdeRegistros);

    pbSalvar = kdv::forms::newButton(c, "pbSalvar", QStringLiteral("&Salvar"),
                                     "Salvar|Altera a rota da viagem");
    pbRetornar = kdv::forms::newButton(c, "pbRetornar", QStringLiteral("&Retornar"),
                                       "Retornar|Retorna para a tela anterior");
    setCancelButton(pbRetornar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbSalvar);
    botoes->addWidget(pbRetornar);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(grupo(c, QStringLiteral("Selecione a AE"), grdViagens), 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(grupo(c, QStringLiteral("Selecione a Nova Rota"), rota));
    direita->addWidget(grupo(c, QStringLiteral("Trechos da Rota Selecionada"), grdTrechos), 1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 1);
    meio->addLayout(direita, 3);
    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(lblCabecalho);
    vertical->addLayout(meio, 1);
    vertical->addWidget(
        grupo(c, QStringLiteral("Histórico de Alteração de Rotas (exibe a atual também)"),
              historico),
        1);
    vertical->addLayout(botoes);
    resize(820, 560);

    // The lookup shows dsRota and holds cdRota as its key, which is the value rotaEscolhida
    // returns.
    cmbRota->setListSource(QueryRotas, QStringLiteral("cdRota"), QStringLiteral("dsRota"));
    // Scrolls during the load are ignored because viagemMudou overwrites CdViag. A scroll raised
    // by opening the list could otherwise replace the opener's trip before Inicializa looks for
    // it.
    connect(QueryViagens, &DataSet::afterScroll, this, [this] {
        if (!carregando_)
            kdv::forms::guarded([this] { viagemMudou(); });
    });
    // No loading test here: rotaMudou makes its own, since it must show the route's code and
    // stretches during the load too.
    connect(cmbRota, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { rotaMudou(); }); });
    kdv::forms::connectGuarded(pbSalvar, this, [this] { pbSalvarClick(); });
    kdv::forms::connectGuarded(pbRetornar, this, [this] { reject(); });
}

bool TfrmMudaRota::direitoSalvar() const {
    return kdv::PossuiDireitoAcesso(QStringLiteral("300013002"));
}

// An empty lookup has a null key, which converts to 0, so callers test for a value above 0.
int TfrmMudaRota::rotaEscolhida() const {
    return cmbRota->keyValue().toInt();
}

// Loads in a fixed order: the trips first, as they may change CdViag, then the routes, the trip's
// own route and the lookup's key. With CdRota at 0 the trip and route lists are not read, but the
// history still is when there is a trip.
void TfrmMudaRota::Inicializa() {
    FlAlterou = false;
    {
        // The previous value comes back at the end of the block, even if a query throws, so the
        // handlers cannot stay muted.
        const QScopedValueRollback<bool> carregando(carregando_, true);
        if (CdRota > 0) {
            // Takes the trips of this monitoring whose situation is 0, 1 or null, and whose
            // tractor plate exists in VEICULO.
            kdv::SelectSQL(
                *QueryViagens,
                QStringLiteral("SELECT v.cdViag FROM ViagMonit vm INNER JOIN VIAGEM v ON v.cdViag "
                               "= vm.cdViag WHERE vm.cdMonit = :CDMONIT AND ISNULL(v.flSituacao, "
                               "0) IN (0, 1) AND EXISTS (SELECT 1 FROM VEICULO ve WHERE "
                               "ve.nrPlaca = v.nrPlacaCavalo) ORDER BY v.cdViag"),
                {{QStringLiteral("CDMONIT"), CdMonit}});
            // the opener's trip when it is listed, else the first one
            if (QueryViagens->isActive() && !QueryViagens->isEmpty() &&
                !QueryViagens->locate({QStringLiteral("cdViag")}, {CdViag})) {
                QueryViagens->first();
                // CdViag must follow the selected row, as the route and the history are read by
                // it. With CdViag 50 and a list of 61 and 72, it becomes 61.
                CdViag = QueryViagens->fieldByName(QStringLiteral("cdViag")).value().toInt();
            }
            // Offers the routes actively linked to the customer, of type 1 or without a type.
            kdv::SelectSQL(*QueryRotas,
                           QStringLiteral("SELECT rc.cdrota AS cdRota, r.dsRota FROM rotacli rc "
                                          "INNER JOIN rota r ON r.cdRota = rc.cdrota WHERE "
                                          "rc.flativo = 1 AND rc.cdcli = :CDCLI AND "
                                          "(r.flTipoRota = 1 OR r.flTipoRota IS NULL) ORDER BY "
                                          "r.dsRota"),
                           {{QStringLiteral("CDCLI"), CdCli}});
            // Must come after the trip list, which may just have changed CdViag.
            leRotaDaViagem();
            // Starts on the opener's route, or with no choice when the customer has no routes to
            // offer.
            cmbRota->setKeyValue(QueryRotas->isActive() && !QueryRotas->isEmpty() ? QVariant(CdRota)
                                                                                  : QVariant());
            // Called directly so that the code and stretches are filled whether or not setting the
            // key raised the signal. If it did, trechosDe_ already matches and the stretches are
            // not queried again.
            rotaMudou();
        }
        if (CdViag > 0)
            leHistorico();
    }
    // Sets the button both ways, while the two handlers can only turn it on. It is therefore the
    // step that gives the window a known starting state.
    pbSalvar->setEnabled(direitoSalvar() && rotaEscolhida() > 0);
}

// Clears the route before reading, so a failed query or a missing trip leaves 0 and not the
// previous trip's route.
void TfrmMudaRota::leRotaDaViagem() {
    rotaViagem_ = 0;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT v.cdRota, r.dsRota FROM VIAGEM v LEFT OUTER JOIN "
                                      "rota r ON r.cdRota = v.cdRota WHERE v.cdViag = :CDVIAG"),
                       {{QStringLiteral("CDVIAG"), CdViag}}) &&
        !q.isEmpty())
        rotaViagem_ = int(q.field(0)->asInteger());
}

// Closes the dataset when the procedure fails, so the previous trip's history is not shown under
// the new one. The count then becomes 0 and the label is blank.
void TfrmMudaRota::leHistorico() {
    if (!kdv::SelectSQL(*QueryHist, QStringLiteral("EXEC SPConsAltRota :CDVIAG, NULL, NULL"), false,
                        {{QStringLiteral("CDVIAG"), CdViag}}))
        QueryHist->close();
    const int n = QueryHist->isActive() ? QueryHist->recordCount() : 0;
    lblQtdeRegistros->setText(n > 0 ? QString::number(n) + QStringLiteral(" registros listados")
                                    : QString());
}

// Follows the grid's current row: CdViag changes first, since the route and the history are both
// read by it. An empty list leaves CdViag as it was.
void TfrmMudaRota::viagemMudou() {
    if (!QueryViagens->isActive() || QueryViagens->isEmpty())
        return;
    CdViag = QueryViagens->fieldByName(QStringLiteral("cdViag")).value().toInt();
    leRotaDaViagem();
    leHistorico();
    // Compared after the trip's route was reread. With route 12 chosen, moving to a trip on route
    // 9 enables the button, while a trip already on 12 leaves it alone.
    const int rota = rotaEscolhida();
    if (rota > 0 && rota != rotaViagem_ && direitoSalvar())
        pbSalvar->setEnabled(true);
}

void TfrmMudaRota::rotaMudou() {
    const int rota = rotaEscolhida();
    dfCdRota->setText(rota > 0 ? QString::number(rota) : QString());
    // Queries once per route. trechosDe_ starts at -1, so even the first call with no route (0)
    // runs the query and opens an empty list.
    if (rota != trechosDe_) {
        trechosDe_ = rota;
        if (!kdv::SelectSQL(*QueryTrechos,
                            QStringLiteral("SELECT tr.VLSEQ, t.DSTRECHO, t.DSRODOVIA FROM "
                                           "TRECHOSROTA tr INNER JOIN TRECHO t ON t.CDTRECHO = "
                                           "tr.CDTRECHO WHERE tr.CDROTA = :CDROTA ORDER BY "
                                           "tr.VLSEQ"),
                            {{QStringLiteral("CDROTA"), rota}}))
            QueryTrechos->close();
    }
    // the route the trip already follows leaves the button as it was
    if (!carregando_ && rota > 0 && rota != rotaViagem_ && direitoSalvar())
        pbSalvar->setEnabled(true);
}

// Asks the procedure to change the route and shows its answer. The new code is copied first
// because the lookup is cleared before the call.
void TfrmMudaRota::pbSalvarClick() {
    const int nova = rotaEscolhida();
    if (nova <= 0)
        return;
    // Marks that a save was tried: it is set before the procedure answers and stays set if the
    // change is refused.
    FlAlterou = true;
    // the choice is cleared; the chosen route's code and stretches stay shown
    cmbRota->setKeyValue(QVariant());
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // CDROTAATUAL carries the route this window last read, not a fresh one, which gives the
    // procedure something to compare with the trip's present route. The call counts as answered
    // only when it returns a row.
    const bool respondeu =
        kdv::SelectSQL(q,
                       QStringLiteral("EXEC ZUPSPINSTRUCAOTROCAROTA :CDCLI, :CDLOGIN, "
                                      ":CDROTANOVA, :CDROTAATUAL, 0, :CDVIAG, NULL, 'RORUVODA', "
                                      "1"),
                       {{QStringLiteral("CDCLI"), CdCli},
                        {QStringLiteral("CDLOGIN"), kdv::CodigoUsuario().toInt()},
                        {QStringLiteral("CDROTANOVA"), nova},
                        {QStringLiteral("CDROTAATUAL"), rotaViagem_},
                        {QStringLiteral("CDVIAG"), CdViag}}) &&
        !q.isEmpty();
    // with the choice cleared there is nothing to save until another route is chosen
    pbSalvar->setEnabled(false);
    // Reread whatever the outcome, so the next comparison and the next save start from the route
    // the trip really has.
    leRotaDaViagem();
    // Without a row there is no code or message to read.
    if (!respondeu)
        return;
    // A CODERRO of 0 or less rereads the history; a positive one leaves it as shown. The text in
    // DSERRO is displayed in both cases.
    if (q.fieldByName(QStringLiteral("CODERRO")).value().toInt() <= 0)
        leHistorico();
    kdv::ui::showMessage(kdv::ui::MsgIcon::None, QString(),
                         q.fieldByName(QStringLiteral("DSERRO")).value().toString());
}
