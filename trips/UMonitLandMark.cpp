/*
 * Shows the recorded positions of one monitoring in an upper grid and, for the position in focus,
 * the places near it in a lower grid. CarregaPosicoes fills QueryPos from the period and type
 * filters; opening or scrolling that dataset starts pbPesqClick, which stores the coordinates in
 * VlLatRef and VlLongRef and lists the places found. From there a place opens in its register,
 * texts go to the clipboard, both lists go to files, and the route map opens with the same
 * context. The opener has to set CdMonit before positions can be loaded, and buscaSuspensa_ holds
 * the place search back during exports.
 */
#include "trips/UMonitLandMark.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

#include "core/forms/AbertaPelasPosicoes.h"
#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/forms/UCadBaseM1.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/UDatas.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/export/Exporter.h"
#include "platform/forms/CursorEspera.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "trips/UVisualRotas.h"

using kdv::controls::DBGrid;
using kdv::controls::GridColumn;
using kdv::controls::StringGrid;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
namespace trips = kdv::trips;

namespace {

const char* const kDireitoPosicoes = "300014001";
// More listed positions than this: the map starts with the latest of them.
constexpr int kMaxPosicoesMapa = 50;
const char* const kDireitoReferencias = "300014002";
// The places grid: a fixed column, the text, the distance (sort key) and four key columns.
constexpr int kColunasLugares = 7;
constexpr int kColunaTexto = 1;
// Hidden from the user, yet it decides the order of the rows: mostraLugares writes the key here
// and sortRows goes by it.
constexpr int kColunaDistancia = 2;

// These two texts are also markers. They enter the combo without item data, and criterios()
// recognises the trip entry by comparing its text, so the combo and the comparison must keep using
// the same constant.
const QString kTodosDoCliente = QStringLiteral("TODOS DESTINATARIOS DO CLIENTE");
const QString kTodosDaViagem = QStringLiteral("TODOS DESTINATARIOS DA VIAGEM");

// A null or unreadable date gives an empty cell, because toDateTime() then returns an invalid
// date.
QString dataHora(const RecordView& r, const char* campo) {
    const QDateTime d = r.value(QLatin1String(campo)).toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// The name is copied into a QString, so the caller may pass a pointer that lives no longer than
// the call. It is read as Latin-1.
QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, bool marcada) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcada);
    return c;
}

}  // namespace

// QueryPos is created before the two panels because criaPosicoes binds the grid to it at once. The
// signals are connected last, when the fields the place search reads already exist.
TfrmMonitLand::TfrmMonitLand(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitLand"));
    setWindowTitle(
        QStringLiteral("Mostra as Posições do Veículo e os Pontos de Referências mais Próximos"));
    setMdiChild(true);
    QueryPos = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryPos->setObjectName(QStringLiteral("QueryPos"));

    auto* divisor = new QSplitter(Qt::Vertical, client());
    divisor->addWidget(criaPosicoes());
    divisor->addWidget(criaLugares());
    auto* v = new QVBoxLayout(client());
    v->addWidget(divisor);
    resize(1000, 680);

    // Both signals are needed: afterOpen covers the row that is current right after a load,
    // afterScroll each later move. Either one ends in a new place search for the current position.
    for (auto sinal : {&DataSet::afterOpen, &DataSet::afterScroll})
        connect(QueryPos, sinal, this,
                [this] { kdv::forms::guarded([this] { QueryPosAfterScroll(); }); });
}

// Builds the upper panel: the period, number and type filters, the positions grid and its copy
// menu. The start values are set before the signals are connected at the end, so building the
// panel does not run dfNumRegChange and does not move the start date.
QWidget* TfrmMonitLand::criaPosicoes() {
    auto* pagina = new QWidget(this);
    dfVeiculo = new QLineEdit(pagina);
    dfVeiculo->setObjectName(QStringLiteral("dfVeiculo"));
    dfVeiculo->setReadOnly(true);
    dfRastreador = new QLineEdit(pagina);
    dfRastreador->setObjectName(QStringLiteral("dfRastreador"));
    dfRastreador->setReadOnly(true);
    const auto dataEdit = [pagina](const char* nome) {
        auto* e = new QDateTimeEdit(pagina);
        e->setObjectName(QLatin1String(nome));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        e->setCalendarPopup(true);
        return e;
    };
    dfDtIni = dataEdit("dfDtIni");
    dfDtFim = dataEdit("dfDtFim");
    dfNumReg = new QLineEdit(QStringLiteral("50"), pagina);
    dfNumReg->setObjectName(QStringLiteral("dfNumReg"));
    dfNumReg->setMaximumWidth(60);
    // The dot is let through as a thousands separator; the readers of this field remove it before
    // converting, so "1.000" counts as 1000.
    kdv::controls::KeyFilter::install(
        dfNumReg, [](QChar c) { return kdv::controls::isDigitKey(c) || c == u'.'; });
    udNumReg = new QSpinBox(pagina);
    udNumReg->setObjectName(QStringLiteral("udNumReg"));
    udNumReg->setRange(0, 2000);
    udNumReg->setSingleStep(10);
    udNumReg->setValue(50);
    // only its arrows show: the number is the edit's
    udNumReg->setFixedWidth(18);
    cbTrazerTodos = caixa(pagina, "cbTrazerTodos",
                          QStringLiteral("Trazer todos os registros do período"), false);
    // The order matters: the index of a text is the flTpPos code that CarregaPosicoes puts into
    // its filter. Moving an entry would make its box select another type.
    static const char* const kTipos[] = {"INDEFINIDA", "GPRS-MEMÓRIA", "GPRS-ONLINE", "SATELITE"};
    auto* tipos = new QGroupBox(QStringLiteral("Tipo Posição"), pagina);
    auto* ht = new QGridLayout(tipos);
    for (int i = 0; i < 4; ++i) {
        // The temporary byte array behind constData() lives until the end of this statement, which
        // is enough because caixa copies the name.
        ckTpPos[i] = caixa(tipos, QStringLiteral("ckTpPos%1").arg(i).toLatin1().constData(),
                           QString::fromUtf8(kTipos[i]), true);
        ht->addWidget(ckTpPos[i], i / 2, i % 2);
    }
    pbPesqReg = kdv::forms::newButton(pagina, "pbPesqReg", QStringLiteral("Pesquisar"),
                                      "Pesquisar|Lista as posições do período");
    lbQtdePos = new QLabel(QStringLiteral("Qtde posições listadas: "), pagina);
    lbQtdePos->setObjectName(QStringLiteral("lbQtdePos"));

    grdPos = new DBGrid(pagina);
    grdPos->setObjectName(QStringLiteral("grdPos"));
    grdPos->setDataSet(QueryPos);
    grdPos->setMultiSelect(true);
    grdPos->setWordWrap(false);
    // The field names must match the columns and aliases of the SELECT in CarregaPosicoes. The two
    // dates have a function of their own so that seconds are shown and a null stays blank.
    grdPos->dataModel()->setColumns(
        {{QStringLiteral("dtPos"), QStringLiteral("Data Posição"),
          [](const RecordView& r) { return dataHora(r, "dtPos"); }},
         {QStringLiteral("strCalcLat"), QStringLiteral("Latitude")},
         {QStringLiteral("strCalcLong"), QStringLiteral("Longitude")},
         {QStringLiteral("strCalcIgnicao"), QStringLiteral("Ignição")},
         {QStringLiteral("vlVelocidade"), QStringLiteral("Velocidade")},
         {QStringLiteral("strTpPos"), QStringLiteral("Tipo Posição")},
         {QStringLiteral("dtIncl"), QStringLiteral("Data Chegada TarVello"),
          [](const RecordView& r) { return dataHora(r, "dtIncl"); }}});
    grdPos->setContextMenuPolicy(Qt::CustomContextMenu);
    pmCopia = new QMenu(grdPos);
    pmCopia->setObjectName(QStringLiteral("pmCopia"));
    pmCopia->setToolTip(
        QStringLiteral("Clique nas opções ou tecle o número ou letra para copiar para a memória"));
    pmCopia->setToolTipsVisible(true);
    // The position in this list plus one is the item number given to copiaPosicao, so the order
    // must follow its switch. The & makes the digit a shortcut key while the menu is open.
    static const char* const kItens[] = {"&1 - Copiar Última Posição Latitude (formato decimal)",
                                         "&2 - Copiar Última Posição Longitude (formato decimal)",
                                         "&3 - Copiar Última Posição Lat e Long (formato decimal)",
                                         "&4 - Copiar Última Posição Latitude (graus)",
                                         "&5 - Copiar Última Posição Longitude (graus)"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = pmCopia->addAction(QString::fromUtf8(kItens[i]));
        a->setObjectName(QStringLiteral("miCopia%1").arg(i + 1));
        connect(a, &QAction::triggered, this,
                [this, i] { kdv::forms::guarded([this, i] { copiaPosicao(i + 1); }); });
    }
    // For a scroll area Qt reports this point in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid itself would shift the menu by the size of the headers.
    connect(grdPos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmCopia->popup(grdPos->viewport()->mapToGlobal(p)); });

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Veículo"), pagina), 0, 0);
    g->addWidget(dfVeiculo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Rastreador"), pagina), 0, 2);
    g->addWidget(dfRastreador, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Período"), pagina), 1, 0);
    g->addWidget(dfDtIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), pagina), 1, 2);
    g->addWidget(dfDtFim, 1, 3);
    auto* numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Nº de Registros"), pagina));
    numero->addWidget(dfNumReg);
    numero->addWidget(udNumReg);
    numero->addWidget(cbTrazerTodos);
    numero->addStretch();
    g->addLayout(numero, 2, 0, 1, 4);
    g->addWidget(tipos, 0, 4, 3, 1);
    g->addWidget(pbPesqReg, 0, 5, 3, 1);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(g);
    v->addWidget(grdPos, 1);
    v->addWidget(lbQtdePos);

    // The arrows and the edit feed each other. An arrow click writes the text, whose change runs
    // dfNumRegChange, and that sets the spin box with its signals blocked, which ends the circle.
    connect(udNumReg, &QSpinBox::valueChanged, this,
            [this](int n) { dfNumReg->setText(QString::number(n)); });
    connect(dfNumReg, &QLineEdit::textChanged, this, [this] { dfNumRegChange(); });
    connect(cbTrazerTodos, &QCheckBox::toggled, this, [this] { cbTrazerTodosClick(); });
    kdv::forms::connectGuarded(pbPesqReg, this, [this] { pbPesqRegClick(); });
    return pagina;
}

// Builds the lower panel: the search criteria, the places grid, the export buttons and the map
// button. The recipients combo starts hidden because its box starts unticked; ckDestinatarioClick
// keeps the two in step afterwards.
QWidget* TfrmMonitLand::criaLugares() {
    auto* pagina = new QWidget(this);
    ckCidade = caixa(pagina, "ckCidade", QStringLiteral("Cidade"), true);
    ckPRef = caixa(pagina, "ckPRef", QStringLiteral("Ponto referência"), true);
    ckPApoio = caixa(pagina, "ckPApoio", QStringLiteral("Ponto de apoio"), true);
    cbTipoApoio = new QComboBox(pagina);
    cbTipoApoio->setObjectName(QStringLiteral("cbTipoApoio"));
    dfDistancia = new QLineEdit(QStringLiteral("2"), pagina);
    dfDistancia->setObjectName(QStringLiteral("dfDistancia"));
    dfDistancia->setMaximumWidth(50);
    ckDestinatario = caixa(pagina, "ckDestinatario", QStringLiteral("Destinatário(s)"), false);
    cbDestinatario = new QComboBox(pagina);
    cbDestinatario->setObjectName(QStringLiteral("cbDestinatario"));
    cbDestinatario->setMinimumWidth(220);
    cbDestinatario->hide();
    ckSomenteCliente =
        caixa(pagina, "ckSomenteCliente", QStringLiteral("Lista somente pontos do cliente"), false);
    pbPesq = kdv::forms::newButton(pagina, "pbPesq", QStringLiteral("Pesquisa"),
                                   "Pesquisa|Pesquisa os locais próximos da posição");
    btnCopiarRef = kdv::forms::newButton(pagina, "btnCopiarRef", QStringLiteral("Copiar"),
                                         "Copiar o texto da referência para a memória.");
    btnCopiarRef->setEnabled(false);

    grdRefPos = new StringGrid(kColunasLugares, pagina);
    grdRefPos->setObjectName(QStringLiteral("grdRefPos"));
    grdRefPos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRefPos->setHorizontalHeaderLabels({QString(), QStringLiteral("Referência"),
                                          QStringLiteral("Distância"), QStringLiteral("cdApoio"),
                                          QStringLiteral("cdCid"), QStringLiteral("cdRef"),
                                          QStringLiteral("cdDest")});
    // The distance key and the four register keys are hidden, not left out: double-click, sorting
    // and the export of the references all read them.
    for (int c = kColunaDistancia; c < kColunasLugares; ++c)
        grdRefPos->setColumnHidden(c, true);
    grdRefPos->setColumnWidth(0, 12);
    grdRefPos->setSortColumn(kColunaDistancia);

    btnExportPosicoes = kdv::forms::newButton(pagina, "btnExportPosicoes",
                                              QStringLiteral("Posições"), "Exporta as posições");
    btnExportReferencias = kdv::forms::newButton(
        pagina, "btnExportReferencias", QStringLiteral("Referênc."), "Exporta as referências");
    btnExportPosAlvos =
        kdv::forms::newButton(pagina, "btnExportPosAlvos", QStringLiteral("Exp.Alvos"),
                              "Exporta as coordenadas das posições selecionadas");
    btnExportPosAlvos->setEnabled(false);
    bbVisualRotas =
        kdv::forms::newButton(pagina, "bbVisualRotas", QStringLiteral("Mapa"), "Visualiza mapa");

    auto* criterios = new QHBoxLayout;
    criterios->addWidget(new QLabel(QStringLiteral("Critérios: "), pagina));
    for (QWidget* w : std::initializer_list<QWidget*>{ckCidade, ckPRef, ckPApoio, cbTipoApoio})
        criterios->addWidget(w);
    criterios->addWidget(new QLabel(QStringLiteral("Distância"), pagina));
    criterios->addWidget(dfDistancia);
    criterios->addWidget(new QLabel(QStringLiteral("Km"), pagina));
    criterios->addStretch();
    auto* criterios2 = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ckDestinatario, cbDestinatario, ckSomenteCliente})
        criterios2->addWidget(w);
    criterios2->addStretch();
    criterios2->addWidget(pbPesq);
    criterios2->addWidget(btnCopiarRef);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Exportar:"), pagina));
    for (QWidget* w : std::initializer_list<QWidget*>{btnExportPosicoes, btnExportReferencias,
                                                      btnExportPosAlvos})
        botoes->addWidget(w);
    botoes->addStretch();
    botoes->addWidget(bbVisualRotas);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(criterios);
    v->addLayout(criterios2);
    v->addWidget(grdRefPos, 1);
    v->addLayout(botoes);

    connect(ckPApoio, &QCheckBox::toggled, this, [this] { ckPApoioClick(); });
    connect(ckDestinatario, &QCheckBox::toggled, this, [this] { ckDestinatarioClick(); });
    kdv::forms::connectGuarded(pbPesq, this, [this] { pbPesqClick(); });
    kdv::forms::connectGuarded(btnCopiarRef, this, [this] { btnCopiarRefClick(); });
    kdv::forms::connectGuarded(btnExportPosicoes, this, [this] { btnExportPosicoesClick(); });
    kdv::forms::connectGuarded(btnExportReferencias, this, [this] { btnExportReferenciasClick(); });
    kdv::forms::connectGuarded(btnExportPosAlvos, this, [this] { btnExportPosAlvosClick(); });
    kdv::forms::connectGuarded(bbVisualRotas, this, [this] { bbVisualRotasClick(); });
    connect(grdRefPos, &QTableWidget::cellDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { grdRefPosDblClickCell(); }); });
    return pagina;
}

// Sets the first period, from three days before up to five minutes after the server's time, then
// applies the user's rights and fills the support-point types. With a server time of 10:00 on the
// 10th, the period runs from 10:05 on the 7th to 10:05 on the 10th.
void TfrmMonitLand::FormCreate() {
    TfrmBase::FormCreate();
    const QDateTime fim = kdv::DataHoraServidor().addSecs(5 * 60);
    {
        const QSignalBlocker bloqueio(dfDtIni);
        dfDtFim->setDateTime(fim);
        dfDtIni->setDateTime(fim.addDays(-3));
    }
    // The rights are applied by hiding the buttons, and they are read just this once, when the
    // window is created.
    btnExportPosicoes->setVisible(kdv::PossuiDireitoAcesso(QLatin1String(kDireitoPosicoes)));
    btnExportReferencias->setVisible(kdv::PossuiDireitoAcesso(QLatin1String(kDireitoReferencias)));
    // the support-point types, by name, after "no type"
    cbTipoApoio->addItem(QString(), 0);
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q, QStringLiteral("SELECT cdtipoapoio, dstipoapoio FROM tipoPontoapoio "
                                         "(NOLOCK) ORDER BY dstipoapoio")))
        for (q.first(); !q.eof(); q.next())
            cbTipoApoio->addItem(q.field(1)->asString(), int(q.field(0)->asInteger()));
    LimpaGrid();
}

void TfrmMonitLand::FormActivate() {
    maximize();
    if (kdv::forms::canTakeFocus(grdPos))
        grdPos->setFocus();
}

// Keeps the arrows in step with the typed number and moves the start of the period back in
// proportion to it. Empty text converts to 0, which sets the start to the present time.
void TfrmMonitLand::dfNumRegChange() {
    const int n = dfNumReg->text().remove(u'.').toInt();
    // A number outside the spin box's range, such as 5000, stays in the edit and is the one the
    // query uses; the arrows just keep their last value.
    if (n >= udNumReg->minimum() && n <= udNumReg->maximum()) {
        // Without the blocker the spin box would write its number back into the edit, turning a
        // typed "1.000" into "1000" under the user's cursor.
        const QSignalBlocker bloqueio(udNumReg);
        udNumReg->setValue(n);
    }
    // Each record asked for stands for 2520 seconds: 50 records put the start 126000 seconds, or
    // 35 hours, before now. The product is made in 64 bits so that a long typed number does not
    // overflow an int. The period is left alone when all its records are wanted.
    if (!cbTrazerTodos->isChecked())
        dfDtIni->setDateTime(kdv::base::now().addSecs(-qint64(n) * 7 * 360));
}

void TfrmMonitLand::cbTrazerTodosClick() {
    dfNumReg->setEnabled(!cbTrazerTodos->isChecked());
    udNumReg->setEnabled(!cbTrazerTodos->isChecked());
}

void TfrmMonitLand::ckPApoioClick() {
    cbTipoApoio->setVisible(ckPApoio->isChecked());
}

void TfrmMonitLand::ckDestinatarioClick() {
    cbDestinatario->setVisible(ckDestinatario->isChecked());
}

// The length of the period is checked here and not in CarregaPosicoes, so code that calls that
// method directly loads whatever the date fields hold.
void TfrmMonitLand::pbPesqRegClick() {
    // whole days of the period, the part of a day left over not counted
    const qint64 dias = dfDtIni->dateTime().secsTo(dfDtFim->dateTime()) / 86400;
    // The division drops the remainder: 15 days and 23 hours give 15 and pass, 16 full days are
    // refused.
    if (dias >= 16) {
        MsgAviso(QStringLiteral("O período não pode exceder 15 dias"), QStringLiteral("Atenção!"));
        return;
    }
    CarregaPosicoes();
}

// Brings the grid back to its heading and one blank row. Grid rows count the heading as row 0, so
// data starts at row 1; mostraLugares relies on that blank row being there for its first place.
void TfrmMonitLand::LimpaGrid() {
    grdRefPos->setRows(2);
    grdRefPos->clearRow(1);
    grdRefPos->setColumnWidth(kColunaTexto, 615);
}

// Loads the positions of the monitoring that meet the filters, newest first, then refreshes the
// counter, the buttons and the recipients. Without a monitoring it stops after showing the vehicle
// and clearing the places, and QueryPos keeps what it had.
void TfrmMonitLand::CarregaPosicoes() {
    dfVeiculo->setText(NrPlaca);
    dfRastreador->setText(CdEndRastr);
    LimpaGrid();
    QStringList tipos;
    for (int i = 0; i < 4; ++i)
        if (ckTpPos[i]->isChecked())
            tipos << QString::number(i);
    if (CdMonit <= 0)
        return;
    kdv::Criterios filtro =
        kdv::MontaFiltroPeriodo(QStringLiteral("I"), QStringLiteral("h.dtPos"), QString(),
                                dfDtIni->dateTime(), dfDtFim->dateTime(), QStringLiteral("PER"));
    filtro.linhas.prepend(QStringLiteral("h.cdMonit = :CDMONIT"));
    filtro.valores.set(QStringLiteral("CDMONIT"), CdMonit);
    // With INDEFINIDA and GPRS-ONLINE ticked this adds "h.flTpPos IN (0, 2)". With no box ticked
    // no criterion is added, so positions of any type are listed, the same as leaving the type out
    // of the search.
    if (!tipos.isEmpty())
        filtro.linhas << QStringLiteral("h.flTpPos IN (%1)").arg(tipos.join(QStringLiteral(", ")));
    // Every criterion has to be in the list before this call: the lines are afterwards joined with
    // no more than a blank between them.
    kdv::JuntaCriterios(filtro);
    // The blank after the number is needed because the placeholder stands right against the first
    // column name. "1.000" becomes "TOP 1000 ", and an empty field becomes "TOP 0 ", which brings
    // no rows.
    const QString topo = cbTrazerTodos->isChecked()
                             ? QString()
                             : QStringLiteral("TOP %1 ").arg(dfNumReg->text().remove(u'.').toInt());
    // The descending order makes TOP keep the latest positions of the period. A coordinate that is
    // null or zero is shown as blank text, while vlLat and vlLong also come raw for the search,
    // the copies and the export. The outer join keeps positions whose type has no description.
    // Both placeholders are filled in one arg() call, so a percent sign inside the criteria is not
    // taken for a placeholder.
    const QString sql =
        QStringLiteral(
            "SELECT %1h.dtPos, CASE WHEN ISNULL(h.vlLat, 0) = 0 THEN '' ELSE "
            "dbo.GISConvLatFloatToStr(h.vlLat) END AS strCalcLat, CASE WHEN ISNULL(h.vlLong, 0) "
            "= 0 THEN '' ELSE dbo.GISConvLongFloatToStr(h.vlLong) END AS strCalcLong, CASE "
            "h.flIgnicao WHEN 1 THEN ' Lig  ' WHEN 0 THEN 'DesLig' ELSE '  ?  ' END AS "
            "strCalcIgnicao, h.vlVelocidade, c.DSDESC AS strTpPos, h.dtIncl, h.flIgnicao, "
            "h.dtReceb, h.cdMonit, h.vlLat, h.vlLong FROM MONITHISTPOS h (NOLOCK) LEFT OUTER "
            "JOIN COMBOFIXA c (NOLOCK) ON c.CDCODIGO = h.FLTPPOS AND c.DSCHAVE = 'TIPOPOS' "
            "WHERE %2 ORDER BY h.dtPos DESC")
            .arg(topo, filtro.linhas.join(QLatin1Char(' ')));
    // Opening QueryPos raises afterOpen, so the places of the first position are searched from
    // within this call, before the lines below run.
    kdv::SelectSQL(*QueryPos, sql, filtro.valores);
    grdPos->resizeColumnsToContents();
    // A failed query leaves the dataset inactive; it then counts as zero rows and the two buttons
    // below are disabled.
    const int linhas = QueryPos->isActive() ? QueryPos->recordCount() : 0;
    lbQtdePos->setText(QStringLiteral("Qtde posições listadas: ") + QString::number(linhas));
    btnExportPosAlvos->setEnabled(linhas > 0);
    btnCopiarRef->setEnabled(linhas > 0);
    // A window opened from the route viewer must not open another map on top of it;
    // bbVisualRotasClick tests the same flag.
    if (FlAbertaDaRota)
        bbVisualRotas->setEnabled(false);
    SelecionaDestinatarios();
}

// Refills the combo with the recipients of this client's documents in the trip. The grouping gives
// one entry to a recipient with several documents. If the query fails, the two fixed entries are
// still offered.
void TfrmMonitLand::SelecionaDestinatarios() {
    cbDestinatario->clear();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT p.cdpfj, p.dsnome FROM DocsViagem dv (NOLOCK) INNER "
                                      "JOIN DocsCliente d (NOLOCK) ON d.cdDoc = dv.cdDoc INNER "
                                      "JOIN cadastropfj p (NOLOCK) ON p.cdpfj = d.cdpfj WHERE "
                                      "dv.cdViag = :CDVIAG AND d.cdCli = :CDCLI GROUP BY "
                                      "p.cdpfj, p.dsnome ORDER BY p.dsnome"),
                       {{QStringLiteral("CDVIAG"), CdViag}, {QStringLiteral("CDCLI"), CdCli}}))
        for (q.first(); !q.eof(); q.next())
            cbDestinatario->addItem(q.field(1)->asString(), int(q.field(0)->asInteger()));
    cbDestinatario->addItem(kTodosDoCliente);
    cbDestinatario->addItem(kTodosDaViagem);
    // Qt selects the first item added to an empty combo by itself. This undoes it, so that no
    // recipient counts as chosen until the user picks one.
    cbDestinatario->setCurrentIndex(-1);
}

bool TfrmMonitLand::temPosicao() const {
    return QueryPos->isActive() && !QueryPos->isEmpty();
}

// While an export holds buscaSuspensa_, moving through the rows starts no search; otherwise each
// row passed would cost one.
void TfrmMonitLand::QueryPosAfterScroll() {
    if (!buscaSuspensa_ && temPosicao())
        pbPesqClick();
}

// Turns the state of the criteria controls into the search's parameters. It changes nothing, so it
// can be called at any time after the panels are built.
trips::CriteriosLugares TfrmMonitLand::criterios() const {
    trips::CriteriosLugares c;
    c.raio = trips::RaioDaBusca(dfDistancia->text());
    c.cidades = ckCidade->isChecked();
    c.pontosRef = ckPRef->isChecked();
    c.pontosApoio = ckPApoio->isChecked();
    c.tipoApoio = cbTipoApoio->currentData().toInt();
    c.somenteDoCliente = ckSomenteCliente->isChecked();
    c.destinatarios = ckDestinatario->isChecked();
    c.cdCli = CdCli;
    c.cdViag = CdViag;
    // What tells the entries apart is the item data: a real recipient carries its cdpfj, the two
    // fixed entries carry none. A recipient whose name happened to equal the trip text would thus
    // still be searched as one recipient. With nothing selected, or with the client entry, quais
    // keeps its default.
    const int i = cbDestinatario->currentIndex();
    const QVariant pfj = cbDestinatario->currentData();
    if (i >= 0 && cbDestinatario->itemText(i) == kTodosDaViagem && !pfj.isValid())
        c.quais = trips::DestinatariosBusca::DaViagem;
    else if (i >= 0 && pfj.isValid()) {
        c.quais = trips::DestinatariosBusca::Um;
        c.cdPfj = pfj.toInt();
    }
    return c;
}

// Searches around the current position. When there is none, the last reference coordinates stay in
// VlLatRef and VlLongRef and the search is made around them.
void TfrmMonitLand::pbPesqClick() {
    if (temPosicao()) {
        VlLatRef = QueryPos->fieldByName(QStringLiteral("vlLat")).asFloat();
        VlLongRef = QueryPos->fieldByName(QStringLiteral("vlLong")).asFloat();
    }
    LimpaGrid();
    mostraLugares(trips::BuscaLugares(VlLatRef, VlLongRef, criterios()));
}

// Writes one row per place and sorts them by the distance key. It must follow LimpaGrid, which
// leaves row 1 blank: the first place uses that row and a row is added only from the second on, so
// three places fill rows 1 to 3.
void TfrmMonitLand::mostraLugares(const QList<trips::LugarProximo>& lugares) {
    int linha = 0;
    for (const trips::LugarProximo& l : lugares) {
        if (++linha > 1)
            grdRefPos->addRow();
        grdRefPos->setCell(kColunaTexto, linha, l.texto);
        grdRefPos->setCell(kColunaDistancia, linha, trips::ChaveDistancia(l.distancia));
        // Just one of the four key columns is filled in each row, and which one tells the kind of
        // place. grdRefPosDblClickCell depends on the other three staying empty.
        grdRefPos->setCell(l.coluna, linha, QString::number(l.chave));
    }
    grdRefPos->sortRows();
    grdRefPos->unselectAllRows();
    // Here the row is the table's own, counted from 0 without the heading, so this is the place
    // the sort put first. It becomes the text that the copy button takes if the user picks no
    // other cell.
    grdRefPos->setCurrentCell(0, kColunaTexto);
}

void TfrmMonitLand::grdRefPosDblClickCell() {
    // Converts the table's row to the grid's count, where the heading is row 0. With no current
    // cell currentRow() is -1, which gives 0 and ends the method.
    const int linha = grdRefPos->currentRow() + 1;
    if (linha < 1)
        return;
    for (int coluna :
         {trips::kColunaCidade, trips::kColunaApoio, trips::kColunaRef, trips::kColunaDest}) {
        // The first key column that is not empty names the register to open. The blank row of an
        // empty result has no key, so a double-click on it does nothing.
        const QString chave = grdRefPos->cell(coluna, linha);
        if (!chave.isEmpty()) {
            abreRegistro(coluna, chave.toInt());
            return;
        }
    }
}

// Opens the register that belongs to a key column, on the record with the given key. coluna must
// be one of the four listed in kRegistros, because the entry found is used straight away.
void TfrmMonitLand::abreRegistro(int coluna, int chave) {
    using kdv::forms::setWindowField;
    // Ties a key column to the window class to create and to the property that receives the key. A
    // null nomeDaTela means the register's toolbar is not restricted when it is opened from the
    // positions module.
    struct Registro {
        int coluna;
        const char* classe;
        const char* campoChave;
        const char* nomeDaTela;  // under module 301
    };
    static const Registro kRegistros[] = {
        {trips::kColunaCidade, "TfrmCadCid", "CdCidConsulta", "Cidades"},
        {trips::kColunaApoio, "TfrmCadPApoio", "CdApoioConsulta", nullptr},
        {trips::kColunaRef, "TfrmCadPRef", "CdRefConsulta", "Pontos de Referência"},
        {trips::kColunaDest, "TfrmAtualizaDadosDest", "CdPfj", "Cadastro de Destinatário"}};
    const Registro* r = std::find_if(std::begin(kRegistros), std::end(kRegistros),
                                     [coluna](const Registro& x) { return x.coluna == coluna; });
    // The registers are windows of their own, not children of this one. Opened from the route
    // viewer, this window stays above it; the register it opens stays above both.
    const bool acimaDoVisualizador = isWindow() && windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QWidget* janela = kdv::forms::WindowRegistry::create(
        QLatin1String(r->classe), nullptr,
        {.form = acimaDoVisualizador ? kdv::forms::WindowForm::StayOnTop
                                     : kdv::forms::WindowForm::Designed});
    if (!janela)
        return;
    // The properties are set by name and before the window's loading method is called further
    // down, so that the method finds its context complete.
    setWindowField(janela, r->campoChave, chave);
    // The recipient's window takes client, trip and monitoring as context and loads through a
    // method of its own; the other three are opened in mode "C" and start through Inicializa.
    if (coluna == trips::kColunaDest) {
        setWindowField(janela, "CdCli", CdCli);
        setWindowField(janela, "CdViag", CdViag);
        setWindowField(janela, "CdMonit", CdMonit);
        setWindowField(janela, "CodModulo", CodModulo);
        kdv::forms::callWindowMethod(janela, "CarregaDestinatario");
    } else {
        setWindowField(janela, "FlModo", QStringLiteral("C"));
        // the support-point register always answers to the places' module
        setWindowField(janela, "CodModulo", coluna == trips::kColunaApoio ? 30 : CodModulo);
        if (coluna == trips::kColunaApoio) {
            setWindowField(janela, "Externo", false);
            if (auto* f = qobject_cast<kdv::forms::Form*>(janela))
                f->maximize();
        }
        kdv::forms::callInicializa(janela);
    }
    if (r->nomeDaTela && CodModulo == kdv::forms::kModuloPosicoes)
        if (auto* cadastro = qobject_cast<TfrmCadBaseM1*>(janela))
            kdv::forms::BloqueiaBarraPelasPosicoes(*cadastro, QString::fromUtf8(r->nomeDaTela));
    // Brought to the front after its notice: the closed box gives the focus back to this window,
    // and the register would stay behind it.
    janela->show();
    janela->raise();
    janela->activateWindow();
}

// Copies the coordinates of the current record of QueryPos, in the form the menu item asks for.
// The clipboard is emptied first, so without a position the user is not left pasting an older
// text.
void TfrmMonitLand::copiaPosicao(int item) {
    QClipboard* area = QGuiApplication::clipboard();
    area->clear();
    if (!temPosicao())
        return;
    const double lat = QueryPos->fieldByName(QStringLiteral("vlLat")).asFloat();
    const double lng = QueryPos->fieldByName(QStringLiteral("vlLong")).asFloat();
    QString texto;
    switch (item) {
        case 1:
            texto = trips::CoordenadaDecimal(lat);
            break;
        case 2:
            texto = trips::CoordenadaDecimal(lng);
            break;
        case 3:
            texto =
                trips::CoordenadaDecimal(lat) + QLatin1Char(' ') + trips::CoordenadaDecimal(lng);
            break;
        case 4:
            texto = kdv::GrausParaLatitude(lat);
            break;
        case 5:
            texto = kdv::GrausParaLongitude(lng);
            break;
    }
    area->setText(texto);
}

// Takes the cell in focus, which after a search is the text of the first place. If there is no
// current cell, the clipboard is left empty.
void TfrmMonitLand::btnCopiarRefClick() {
    QClipboard* area = QGuiApplication::clipboard();
    area->clear();
    if (const QTableWidgetItem* item = grdRefPos->currentItem())
        area->setText(item->text());
}

void TfrmMonitLand::btnExportPosicoesClick() {
    // Keeps the place search from running for rows the export passes through. The old value comes
    // back when the method is left, by an exception too.
    const QScopedValueRollback suspensa(buscaSuspensa_, true);
    kdv::ExportaDataSet(*QueryPos);
}

void TfrmMonitLand::btnExportReferenciasClick() {
    kdv::ui::FileRequest pedido;
    pedido.mode = kdv::ui::FileDialogMode::Save;
    pedido.title = QStringLiteral("Exportar referências");
    pedido.filters =
        kdv::ui::parseFileFilter(QStringLiteral("Arquivos Microsft Excel (*.xlsx)|*.xlsx"));
    pedido.defaultSuffix = QStringLiteral("xlsx");
    const QString arquivo = kdv::ui::chooseFile(pedido);
    if (arquivo.isEmpty())
        return;
    kdv::exporting::ExportTable tabela;
    tabela.title = windowTitle();
    // Starts after the fixed column and includes the hidden ones, so the file also holds the
    // distance key and the register keys.
    for (int c = kColunaTexto; c < kColunasLugares; ++c)
        tabela.captions << grdRefPos->horizontalHeaderItem(c)->text();
    // Row 0 is the heading, already taken into the captions above.
    for (int l = 1; l < grdRefPos->rows(); ++l) {
        QStringList linha;
        for (int c = kColunaTexto; c < kColunasLugares; ++c)
            linha << grdRefPos->cell(c, l);
        tabela.rows << linha;
    }
    const kdv::exporting::Exporter exportador(kdv::exporting::Exporter::gridOptions());
    const kdv::exporting::ExportResult r = exportador.exportTable(tabela, arquivo);
    if (!r.written)
        kdv::ui::showMessage(
            MsgIcon::Error, QStringLiteral("Erro!"),
            QStringLiteral("Não foi possível gravar o arquivo %1.\n%2").arg(arquivo, r.detail));
}

// Writes the coordinates of the selected positions as a text script. With none selected it offers
// to take them all, and any answer but Yes ends it with nothing changed.
void TfrmMonitLand::btnExportPosAlvosClick() {
    if (!temPosicao())
        return;
    if (grdPos->selectedRows().isEmpty()) {
        if (Confirma(QStringLiteral("Não há posições selecionadas para exportação. Deseja "
                                    "exportar todas?"),
                     QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
            return;
        QList<int> todas;
        for (int i = 0; i < QueryPos->rowCount(); ++i)
            todas << i;
        grdPos->selectRows(todas);
    }
    {
        // The inner block sets how long the hourglass and the suspended search last: both end
        // before the closing pbPesqClick.
        const kdv::ui::CursorEspera ampulheta;
        const QScopedValueRollback suspensa(buscaSuspensa_, true);
        // The column indexes are looked up once, and valueAt then reads each row by its number
        // without moving the current record.
        const int lat = QueryPos->fieldByName(QStringLiteral("vlLat")).index();
        const int lng = QueryPos->fieldByName(QStringLiteral("vlLong")).index();
        QList<QPair<double, double>> posicoes;
        for (int linha : grdPos->selectedRows())
            posicoes.append({QueryPos->valueAt(linha, lat).toDouble(),
                             QueryPos->valueAt(linha, lng).toDouble()});
        const QStringList linhas = trips::ScriptCoordenadas(posicoes);
        // The coordinates are already in linhas, so the selection can go now. It is cleared even
        // if the user then cancels the file dialog.
        grdPos->clearRowSelection();
        const QString arquivo = kdv::ui::chooseFile(
            {kdv::ui::FileDialogMode::Save, QStringLiteral("Exportar coordenadas das posições"),
             kdv::ui::parseFileFilter(QStringLiteral("Arquivos Texto (*.txt)|*.txt")), QString(),
             QStringLiteral("CoordenadasPosicoes.txt"), QStringLiteral("txt")});
        if (!arquivo.isEmpty()) {
            // QSaveFile writes to a temporary file and replaces the target only in commit(). After
            // a failed or short write an existing file of that name keeps its old content.
            QSaveFile f(arquivo);
            const QByteArray dados =
                (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
            if (f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size() && f.commit())
                kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                                     QStringLiteral("Arquivo de coordenadas gerado com sucesso!"));
            else
                kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro!"),
                                     QStringLiteral("Não foi possível gravar o arquivo %1.\n%2")
                                         .arg(arquivo, f.errorString()));
        }
        // Done while the search is still suspended, so the move itself starts none; the call after
        // the block then searches once for the first position.
        QueryPos->first();
    }
    pbPesqClick();
}

// Prepares the route map with this window's context and opens it. Each property has to be set
// before AbreMapa, which is why that call comes last.
void TfrmMonitLand::bbVisualRotasClick() {
    if (FlAbertaDaRota)
        return;
    // The pointer owns the window, so it is destroyed when this method ends, at the early returns
    // as well. Being destroyed first, it also leaves its parent's list of children and is not
    // deleted twice.
    std::unique_ptr<kdv::forms::Form> janela(
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmVisualRotas"), this));
    auto* mapa = qobject_cast<TfrmVisualRotas*>(janela.get());
    if (!mapa)
        return;
    // With a trip the user chooses whether its route is loaded, and the period is not checked.
    // Without one the map receives the period instead.
    if (CdViag > 0) {
        mapa->FlCarregaRota =
            ConfirmaSimNao(QStringLiteral("Para agilizar a abertura do mapa, a rota não está sendo "
                                          "carregada. Deseja carregar a rota desta viagem?"),
                           QStringLiteral("Confirmação")) == MsgButton::Yes;
    } else {
        // Counted in seconds, so exactly 24 hours (86400) still pass and one second more is
        // refused.
        if (dfDtIni->dateTime().secsTo(dfDtFim->dateTime()) > 24 * 60 * 60) {
            MsgAviso(QStringLiteral("Período informado não pode ser maior que 1 (um) dia!"),
                     QStringLiteral("Alerta"));
            return;
        }
        mapa->DtIni = dfDtIni->dateTime();
        mapa->DtFim = dfDtFim->dateTime();
    }
    // Exactly 50 positions set no limit and show no notice; from 51 on the limit is handed to the
    // map as text.
    if (temPosicao() && QueryPos->recordCount() > kMaxPosicoesMapa) {
        MsgAviso(QStringLiteral("Somente as últimas 50 (cinquenta) posições serão carregadas "
                                "inicialmente no mapa."),
                 QStringLiteral("Aviso"));
        mapa->LimitePosicoes = QString::number(kMaxPosicoesMapa);
    }
    // Centres on the current position and falls back to the coordinates of the last search when
    // the list is empty.
    mapa->VlLatPos =
        temPosicao() ? QueryPos->fieldByName(QStringLiteral("vlLat")).asFloat() : VlLatRef;
    mapa->VlLongPos =
        temPosicao() ? QueryPos->fieldByName(QStringLiteral("vlLong")).asFloat() : VlLongRef;
    mapa->VlDistancia = trips::RaioDaBusca(dfDistancia->text());
    mapa->FlPontosApoio = true;
    mapa->CdMonit = CdMonit;
    mapa->CdViag = CdViag;
    mapa->CdCli = CdCli;
    mapa->NrPlaca = NrPlaca;
    mapa->CdEndRastr = CdEndRastr;
    // Stays 0 when there is no trip, when the query fails or when the trip has no row; the map is
    // opened in those cases too.
    int cdRota = 0;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (CdViag > 0 &&
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT cdRota FROM VIAGEM (NOLOCK) WHERE cdViag = :CDVIAG"),
                       {{QStringLiteral("CDVIAG"), CdViag}}) &&
        !q.isEmpty())
        cdRota = int(q.field(0)->asInteger());
    mapa->AbreMapa(cdRota, CdViag);
}
