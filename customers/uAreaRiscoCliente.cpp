/*
 * Lets the operator choose which risk areas are linked to a customer, with a list of available
 * areas, a list of linked ones and a history page. CarregaCliente needs CdCliente and NomeCliente
 * set; it reads the stored option for the default areas and then fills both lists. Moves between
 * the lists pass through antesDeMover, which may ask or refuse, and depoisDeMover, which records
 * what was unlinked. Nothing is stored until pbSalvaClick, which resets the filters and has
 * gravaAreas write what the lists show. UsaAreaRiscoPadrao holds the option as stored, while
 * chkPadrao shows the operator's current choice.
 */
#include "customers/uAreaRiscoCliente.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/BarraHistorico.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/controls/WheelAsArrowKeys.h"
#include "platform/data/DataSet.h"
#include "platform/data/StoredProcedure.h"
#include "platform/db/Connection.h"

using kdv::controls::PickerMove;
using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

using Listas = kdv::forms::ListasAreasRisco;
constexpr int kNome = Listas::kNome;
constexpr int kCodigo = Listas::kCodigo;
constexpr int kPadrao = Listas::kPadrao;
// These texts are compared literally with the kPadrao cells, so they must stay equal to what the
// rows are filled with.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");
const QString kOpcao = QStringLiteral("Cliente utiliza áreas de risco padrão Tarvello");

// Row 0 is the heading, so the search starts at 1. Rows without a name do not count as areas.
bool temPadrao(const StringGrid& g, const QString& marca) {
    for (int r = 1; r < g.rows(); ++r)
        if (!g.cell(kNome, r).isEmpty() && g.cell(kPadrao, r) == marca)
            return true;
    return false;
}

void selecionaPadrao(StringGrid& g, const QString& marca) {
    // Earlier selections are dropped first, because the move that follows takes every selected
    // row.
    g.unselectAllRows();
    for (int r = 1; r < g.rows(); ++r)
        if (!g.cell(kNome, r).isEmpty() && g.cell(kPadrao, r) == marca)
            g.setRowSelected(r, true);
}

}  // namespace

TFrmAreaRiscoCliente::TFrmAreaRiscoCliente(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("FrmAreaRiscoCliente"));
    setWindowTitle(QStringLiteral("Áreas de risco do cliente"));
    spHistorico = new kdv::data::StoredProcedure(kdv::data::ConnectionFamily::Ado,
                                                 QStringLiteral("AdoDbGeral"), this);
    spHistorico->setObjectName(QStringLiteral("spHistorico"));
    spHistorico->setProcedureName(QStringLiteral("SpHistAreaRiscoClienteLista"));

    auto* layout = new QVBoxLayout(client());
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Cliente: "), client()));
    edtCliente = new QLineEdit(client());
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setReadOnly(true);
    cabecalho->addWidget(edtCliente, 1);
    layout->addLayout(cabecalho);

    const kdv::forms::PaginasAreasRisco paginas = kdv::forms::montaPaginasAreasRisco(*this, layout);
    // pgAreas has to be set before montaHistorico, which connects to its tab changes.
    pgAreas = paginas.pgAreas;
    pbSalva = paginas.pbSalva;
    pbRetorna = paginas.pbRetorna;
    montaAreas(paginas.abaAreas);
    montaHistorico(paginas.abaHistorico);
    connect(pbSalva, &QPushButton::clicked, this, [this] { pbSalvaClick(); });
    setMinimumSize(1359, 566);
    resize(1359, 566);
}

void TFrmAreaRiscoCliente::montaAreas(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    chkPadrao = new QCheckBox(kOpcao, aba);
    chkPadrao->setObjectName(QStringLiteral("chkPadrao"));
    // Only the operator's click reacts; the window sets the box without reacting.
    connect(chkPadrao, &QCheckBox::clicked, this, [this] { chkPadraoClick(); });
    layout->addWidget(chkPadrao);

    listas.monta(
        aba, layout, [this](const PickerMove& m) { return antesDeMover(m); },
        [this](const PickerMove& m) { depoisDeMover(m); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    // The grids belong to the picker, so they can be fetched only after listas.monta has built it.
    sgDisponiveis = picker->source();
    sgVinculadas = picker->target(0);
    for (StringGrid* grade : {sgDisponiveis, sgVinculadas}) {
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Wheel events of a scrolling view arrive at its viewport, so the filter is installed
        // there and not on the grid.
        grade->viewport()->installEventFilter(this);
        connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [grade](int coluna) {
            grade->setSortColumn(coluna);
            grade->sortRows();
        });
    }
}

void TFrmAreaRiscoCliente::montaHistorico(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    auto* filtro = new QHBoxLayout;
    barraHistorico = new kdv::customers::BarraHistorico(aba);
    btnPesquisarHist = new QPushButton(QStringLiteral("Pesquisar"), aba);
    btnPesquisarHist->setObjectName(QStringLiteral("btnPesquisarHist"));
    btnPesquisarHist->setToolTip(
        QStringLiteral("Pesquisar histórico de alterações conforme o filtro selecionado"));
    filtro->addWidget(barraHistorico, 1);
    filtro->addWidget(btnPesquisarHist);
    layout->addLayout(filtro);
    connect(btnPesquisarHist, &QPushButton::clicked, this, [this] { PesquisaHistorico(); });

    grdHistorico = kdv::forms::montaGradeHistoricoAreas(aba, spHistorico);
    grdHistorico->viewport()->installEventFilter(this);
    layout->addWidget(grdHistorico, 1);
    // The history is read when its tab is first opened, not while the window is being built. After
    // that only the search button reads it again.
    connect(pgAreas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1 && isVisible() && !historicoLido_)
            PesquisaHistorico();
    });
}

void TFrmAreaRiscoCliente::FormCreate() {
    TfrmBase::FormCreate();
    // Without this right the save button stays disabled; the same flag is passed on when the
    // window is about to close.
    PermiteSalvar = kdv::PossuiDireitoAcesso(QStringLiteral("200146001"));
    pbSalva->setEnabled(PermiteSalvar);
    pgAreas->setCurrentIndex(0);
    listas.carregaEmbarcadores();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmAreaRiscoCliente::CarregaCliente() {
    if (CdCliente <= 0)
        return;
    edtCliente->setText(QString::number(CdCliente) + QStringLiteral(" - ") + NomeCliente);
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    const Params cliente{{QStringLiteral("CLI"), CdCliente}};
    // The option counts as on only if the query succeeds, finds the customer and returns 1. A
    // failed query, a missing row or a NULL all give off.
    UsaAreaRiscoPadrao =
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT ISNULL(flUsaAreaRiscoPadrao, 0) FROM CLIENTE "
                                      "(NOLOCK) WHERE cdCli = :CLI"),
                       cliente) &&
        !q.isEmpty() && q.field(0)->asInteger() == 1;
    chkPadrao->setChecked(UsaAreaRiscoPadrao);
    // Both loads bind UsaAreaRiscoPadrao as :PADRAO, so it must be read first: it decides in which
    // of the two lists the default areas appear.
    CarregaAreasDisponiveis();
    CarregaAreasVinculadas();
    // A customer that has never chosen: the default areas are proposed, not stored.
    if (!UsaAreaRiscoPadrao &&
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT COUNT(*) FROM AreaRiscoCliente (NOLOCK) WHERE "
                                      "cdCli = :CLI"),
                       cliente) &&
        q.field(0)->asInteger() == 0) {
        // The box is ticked even if there was no default area to move. UsaAreaRiscoPadrao stays
        // false until a save, so the customer is still treated as one without the option.
        movePadrao(true);
        chkPadrao->setChecked(true);
    }
}

void TFrmAreaRiscoCliente::CarregaAreasDisponiveis() {
    // Sources: 1 the active non-default areas of no customer or of this one, not linked; 2 the
    // active default areas not linked, while the stored option is off; 3 the areas unlinked in
    // this window and not saved yet. 1 and 2 leave out what the linked list shows now.
    Params p{{QStringLiteral("CLI"), CdCliente},
             {QStringLiteral("PADRAO"), UsaAreaRiscoPadrao ? 1 : 0},
             {QStringLiteral("DESVINC"), AreasDesvinculadas.join(QLatin1Char(','))}};
    QString filtroNome, filtroMarcados;
    // Adds the operator's filters to the query: the conditions come back in the two strings, their
    // values in p.
    listas.condicoes(p, filtroNome, filtroMarcados);
    // The %1 is filled in for each SELECT before the filters are joined on, so a percent sign in
    // the filters is not taken for a placeholder.
    const QString colunas = QStringLiteral(
        "SELECT A.cdAreaRisco, A.dsNomeAreaRisco, ISNULL(A.flPadrao, 0) AS flPadrao, %1 AS "
        "nrFonte FROM AreaRisco A (NOLOCK) WHERE ");
    const QString semVinculo = QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM AreaRiscoCliente C WHERE C.cdCli = :CLI AND "
        "C.cdAreaRisco = A.cdAreaRisco)");
    const QString filtros = filtroMarcados + filtroNome;
    // Source 3 is needed because an area unlinked here still has its stored link, which makes
    // semVinculo drop it from 1 and 2. With areas 12 and 45 unlinked, :DESVINC is "12,45" and
    // brings both back. With the stored option on, it is also the one source that returns default
    // areas.
    const QString sql =
        colunas.arg(1) +
        QStringLiteral(
            "ISNULL(A.flSituacao, 0) = 1 AND ISNULL(A.flPadrao, 0) <> 1 AND (A.cdCli "
            "IS NULL OR A.cdCli = :CLI)") +
        semVinculo + filtros + QStringLiteral(" UNION ALL ") + colunas.arg(2) +
        QStringLiteral("ISNULL(A.flSituacao, 0) = 1 AND A.flPadrao = 1 AND :PADRAO = 0") +
        semVinculo + filtros + QStringLiteral(" UNION ALL ") + colunas.arg(3) +
        QStringLiteral("A.cdAreaRisco IN (SELECT * FROM dbo.f_SplitChar(:DESVINC, ','))") +
        filtros + QStringLiteral(" ORDER BY 2, 1");
    listas.carregaDisponiveis(sql, p);
}

void TFrmAreaRiscoCliente::CarregaAreasVinculadas() {
    TwoListPicker::clear(*sgVinculadas);
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // The second SELECT adds the active default areas when the option is stored as on. UNION
    // without ALL merges a default area that also has a stored link, because both rows carry the
    // same three values.
    if (kdv::SelectSQL(
            q,
            QStringLiteral("SELECT C.cdAreaRisco, A.dsNomeAreaRisco, ISNULL(A.flPadrao, 0) FROM "
                           "AreaRiscoCliente C (NOLOCK) INNER JOIN AreaRisco A (NOLOCK) ON "
                           "A.cdAreaRisco = C.cdAreaRisco WHERE C.cdCli = :CLI UNION SELECT "
                           "A.cdAreaRisco, A.dsNomeAreaRisco, 1 FROM AreaRisco A (NOLOCK) WHERE "
                           ":PADRAO = 1 AND A.flPadrao = 1 AND ISNULL(A.flSituacao, 0) = 1 ORDER "
                           "BY 2"),
            Params{{QStringLiteral("CLI"), CdCliente},
                   {QStringLiteral("PADRAO"), UsaAreaRiscoPadrao ? 1 : 0}}))
        for (q.first(); !q.eof(); q.next()) {
            const QStringList l = Listas::linha(q);
            if (!l[kNome].isEmpty())
                TwoListPicker::append(*sgVinculadas, l);
        }
    // The rows were appended directly and not by a move, so the counters have to be refreshed
    // here.
    picker->updateCounters();
}

// Decides whether the picker may carry out a move: true lets it go on, false cancels it. Linking,
// an empty list and moves started by this class pass without a question.
bool TFrmAreaRiscoCliente::antesDeMover(const PickerMove& m) {
    // Every press counts as a change, even when nothing moves.
    Alterado = true;
    StringGrid& origem = m.inward ? *sgDisponiveis : *sgVinculadas;
    const bool vazia = TwoListPicker::dataRows(origem) == 0;
    // The codes are taken now because the rows leave this list during the move; depoisDeMover uses
    // them.
    movidos_ = Listas::codigos(origem, m.all);
    if (m.inward || vazia || MovimentoInterno)
        return true;
    const auto pergunta = [](const QString& texto, const QString& titulo) {
        return kdv::ui::showMessage(MsgIcon::Question, titulo, texto,
                                    MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
    };
    if (!m.all) {
        // Nothing is selected, so there is nothing to confirm.
        if (origem.selectedRowNumbers().isEmpty())
            return true;
        // currentRow() counts from 0 without the heading, while cell() has the heading as row 0:
        // current row 2 is cell row 3. No current row gives -1 + 1 = 0, which the test below
        // rejects.
        const int foco = origem.currentRow() + 1;
        if (chkPadrao->isChecked() && foco >= 1 && origem.cell(kPadrao, foco) == kSim) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Atenção"),
                QStringLiteral("Não é possível desvincular a área de risco padrão pois o cliente "
                               "está configurado para utilizar as áreas de risco padrão "
                               "Tarvello!"));
            // A cancelled move must leave no codes behind.
            movidos_.clear();
            return false;
        }
        if (!pergunta(QStringLiteral("Confirma a desvinculação das áreas de risco selecionadas?"),
                      QStringLiteral("Atenção"))) {
            movidos_.clear();
            return false;
        }
        return true;
    }
    // Unlinking everything can end in a refusal, a partial move or a full one. The codes are
    // collected again only when it is known which rows go.
    movidos_.clear();
    // With the option ticked, the default areas have to stay linked. If the list holds nothing
    // else the request is refused; otherwise only the others are offered for unlinking.
    if (chkPadrao->isChecked() && temPadrao(origem, kSim)) {
        if (!temPadrao(origem, kNao)) {
            kdv::ui::showMessage(
                MsgIcon::Information, QStringLiteral("Atenção"),
                QStringLiteral("Para desvincular as áreas de risco padrão Tarvello desmarque o "
                               "campo \"") +
                    kOpcao + QStringLiteral("\"."));
            return false;
        }
        if (pergunta(QStringLiteral("Somente serão desvinculadas as áreas de risco que não "
                                    "pertencem às áreas de risco padrão Tarvello. Deseja "
                                    "continuar?"),
                     QStringLiteral("Confirmação"))) {
            // With three default and two other areas, only the two are selected and moved by a
            // second, inner move.
            selecionaPadrao(origem, kNao);
            // The inner move comes through antesDeMover again; the flag lets it pass without a
            // second question.
            MovimentoInterno = true;
            picker->move({0, false, false});
            MovimentoInterno = false;
        }
        // The requested move of all rows is cancelled even after a yes, because the permitted rows
        // have already gone.
        return false;
    }
    if (!pergunta(QStringLiteral("Todas as áreas de risco serão desvinculadas. Deseja continuar?"),
                  QStringLiteral("Confirmação")))
        return false;
    movidos_ = Listas::codigos(origem, true);
    return true;
}

// Updates AreasDesvinculadas with the codes just moved and their direction. That list is what
// CarregaAreasDisponiveis uses to show unlinked areas again before a save.
void TFrmAreaRiscoCliente::depoisDeMover(const PickerMove& m) {
    Listas::anotaDesvinculadas(AreasDesvinculadas, movidos_, m.inward);
    movidos_.clear();
}

// Moves just the default areas, towards the linked list if vincular is true and back otherwise.
// With none in the list it starts from, the selection is left untouched.
void TFrmAreaRiscoCliente::movePadrao(bool vincular) {
    StringGrid& origem = vincular ? *sgDisponiveis : *sgVinculadas;
    if (!temPadrao(origem, kSim))
        return;
    selecionaPadrao(origem, kSim);
    MovimentoInterno = true;
    // The last false asks for the selected rows only, which selecionaPadrao has just limited to
    // the default areas.
    picker->move({0, vincular, false});
    MovimentoInterno = false;
}

void TFrmAreaRiscoCliente::chkPadraoClick() {
    // The box has already changed when clicked arrives, so this is the new state: ticked takes
    // areas from the available list, unticked from the linked one.
    const bool marcado = chkPadrao->isChecked();
    const StringGrid& lista = marcado ? *sgDisponiveis : *sgVinculadas;
    // With an empty list nothing can move, so the new state is accepted without a question.
    if (TwoListPicker::dataRows(lista) == 0)
        return;
    const QString texto =
        marcado ? QStringLiteral(
                      "Todas as áreas de risco padrão Tarvello serão vinculadas ao "
                      "cliente. Deseja continuar?")
                : QStringLiteral(
                      "Todas as áreas de risco padrão Tarvello serão desvinculadas do "
                      "cliente. Deseja continuar?");
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"), texto,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes) {
        // Restores the state before the click. setChecked does not emit clicked, so the question
        // is not asked again.
        chkPadrao->setChecked(!marcado);
        return;
    }
    movePadrao(marcado);
}

void TFrmAreaRiscoCliente::LimpaFiltros() {
    listas.limpaFiltros();
}

void TFrmAreaRiscoCliente::BtnPesquisarClick() {
    // Without a filter the search does nothing; the full list comes back through btnLimparClick.
    if (listas.temFiltro())
        CarregaAreasDisponiveis();
}

void TFrmAreaRiscoCliente::btnLimparClick() {
    LimpaFiltros();
    CarregaAreasDisponiveis();
}

// The links as the lists show them and the option, in one transaction. The default areas of a
// customer that uses them follow from the option and are never stored as links.
void TFrmAreaRiscoCliente::gravaAreas() {
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    const bool padrao = chkPadrao->isChecked();
    const Params cliente{{QStringLiteral("CLI"), CdCliente}};
    banco.beginTransaction();
    try {
        // Links to default areas stored earlier go when the option is on, as it now stands for
        // them.
        if (padrao)
            banco.execute(QStringLiteral("DELETE FROM AreaRiscoCliente WHERE cdCli = :CLI AND "
                                         "cdAreaRisco IN (SELECT cdAreaRisco FROM AreaRisco "
                                         "WHERE flPadrao = 1)"),
                          cliente);
        // Each area in the available list loses its link, whether or not it had one. The list must
        // therefore be unfiltered, or an unlinked area hidden by a filter would keep its stored
        // link.
        if (TwoListPicker::dataRows(*sgDisponiveis) > 0) {
            Params p = cliente;
            p.set(QStringLiteral("CODIGOS"),
                  Listas::codigos(*sgDisponiveis, true).join(QLatin1Char(',')));
            banco.execute(QStringLiteral("DELETE FROM AreaRiscoCliente WHERE cdCli = :CLI AND "
                                         "cdAreaRisco IN (SELECT * FROM "
                                         "dbo.f_SplitChar(:CODIGOS, ','))"),
                          p);
        }
        const QVariant operador = kdv::CodigoUsuario();
        for (int r = 1; r < sgVinculadas->rows(); ++r) {
            const QString codigo = sgVinculadas->cell(kCodigo, r).trimmed();
            // With the option on, only rows marked "Não" are stored: of area 5 marked "Sim" and
            // area 9 marked "Não", just 9 is written. With it off, each row that has a code is.
            if (codigo.isEmpty() || (padrao && sgVinculadas->cell(kPadrao, r) != kNao))
                continue;
            Params p = cliente;
            p.set(QStringLiteral("AREA"), codigo.toInt());
            p.set(QStringLiteral("OP"), operador);
            // NOT EXISTS leaves a link that is already stored alone, so it keeps its original date
            // and operator.
            banco.execute(QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco, "
                                         "dtIncl, cdOpIncl) SELECT :CLI, :AREA, GETDATE(), :OP "
                                         "WHERE NOT EXISTS (SELECT 1 FROM AreaRiscoCliente WHERE "
                                         "cdCli = :CLI AND cdAreaRisco = :AREA)"),
                          p);
        }
        Params p = cliente;
        p.set(QStringLiteral("FL"), padrao ? 1 : 0);
        // The option is changed in the same transaction as the links, because which links are
        // stored depends on it.
        banco.execute(
            QStringLiteral("UPDATE CLIENTE SET flUsaAreaRiscoPadrao = :FL WHERE cdCli = :CLI"), p);
        banco.commit();
    } catch (...) {
        // Rolls back only if the transaction is still open, then passes the error on so that
        // pbSalvaClick can report it.
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
}

void TFrmAreaRiscoCliente::pbSalvaClick() {
    // Has to come before gravaAreas, which deletes links according to the available list.
    // Reloading without filters puts back the areas that a search had hidden.
    LimpaFiltros();
    CarregaAreasDisponiveis();
    try {
        gravaAreas();
    } catch (const std::exception& e) {
        kdv::ui::showMessage(
            MsgIcon::Error, QStringLiteral("Erro!"),
            QStringLiteral("Falha durante a tentativa de gravação do registro!\r\n") +
                QString::fromUtf8(e.what()));
        // Alterado and AreasDesvinculadas are left as they were, so the changes still count as
        // unsaved and can be saved again.
        return;
    }
    // Updated only after the commit, because the list queries read it as the stored option.
    UsaAreaRiscoPadrao = chkPadrao->isChecked();
    // These links are now gone from the database, so the areas no longer need to be carried
    // separately.
    AreasDesvinculadas.clear();
    Alterado = false;
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                         QStringLiteral("Alterações salvas com sucesso."));
}

bool TFrmAreaRiscoCliente::FormCloseQuery() {
    // The save is handed over as a callback that returns nothing; if it fails, Alterado is still
    // true afterwards.
    return kdv::forms::podeFecharAreas(*this, PermiteSalvar, Alterado, [this] { pbSalvaClick(); });
}

void TFrmAreaRiscoCliente::PesquisaHistorico() {
    // Set even when the filter is then refused, so opening the tab again does not start another
    // search by itself.
    historicoLido_ = true;
    if (!barraHistorico->Valida()) {
        pgAreas->setCurrentIndex(1);
        barraHistorico->dfDataIni->setFocus();
        return;
    }
    // Either the quantity or the two dates are filled; the others remain null and are passed on
    // that way.
    QVariant quantidade, inicio, fim;
    if (barraHistorico->rbUltimas->isChecked()) {
        quantidade = barraHistorico->quantidade();
    } else {
        // Whole days are covered, from the start of the first to 23:59:59 of the last: the 10th to
        // the 12th includes all three days.
        inicio = kdv::customers::BarraHistorico::data(barraHistorico->dfDataIni).startOfDay();
        fim = QDateTime(kdv::customers::BarraHistorico::data(barraHistorico->dfDataFim),
                        QTime(23, 59, 59));
    }
    kdv::forms::abreHistoricoAreas(*spHistorico, *grdHistorico,
                                   {{QStringLiteral("cdCli"), CdCliente},
                                    {QStringLiteral("qtLinhas"), quantidade},
                                    {QStringLiteral("dtIni"), inicio},
                                    {QStringLiteral("dtFim"), fim}});
}

// The wheel moves the active grid one row, as its arrow keys do.
bool TFrmAreaRiscoCliente::eventFilter(QObject* watched, QEvent* event) {
    for (QAbstractItemView* g : {static_cast<QAbstractItemView*>(sgDisponiveis),
                                 static_cast<QAbstractItemView*>(sgVinculadas),
                                 static_cast<QAbstractItemView*>(grdHistorico)})
        if (g->hasFocus() && kdv::controls::wheelAsArrowKey(g, watched, event))
            return true;
    return TfrmBase::eventFilter(watched, event);
}
