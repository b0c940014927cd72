/*
 * Links risk areas to one contingency rule of a customer by moving them between a list of
 * available areas and a list of linked ones. The caller sets the customer and the rule and then
 * runs CarregaRegra, which fills both lists. Moves change just the lists, the record of unlinked
 * areas and the changed flag; the database is written on saving, when gravaAreas turns the
 * contents of the lists into deletions, insertions and history rows in one transaction. Saving
 * first drops the filters and reloads the available list, because the deletions are taken from it.
 * A second tab reads the history through a stored procedure, by number of changes or by period.
 */
#include "contingency/uAreaRiscoConting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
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
// The column numbers come from the shared list code, so the cells read here match the rows that
// code builds.
constexpr int kNome = Listas::kNome;
constexpr int kCodigo = Listas::kCodigo;
// Both the initial number of history lines and the smallest one accepted.
constexpr int kQuantidadeMinima = 50;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kDataVazia = QStringLiteral("  /  /    ");

// The action texts of the areas' history.
const QString kAcaoVinculacao = QStringLiteral("Vinculação");
const QString kAcaoDesvinculacao = QStringLiteral("Desvinculação");

QLineEdit* somenteLeitura(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// Gives an invalid date for incomplete text and for impossible days such as 31/02; the callers
// test isValid().
QDate dataDe(const QLineEdit* e) {
    return QDate::fromString(e->text(), kFormatoData);
}

// Qt leaves the blanks of an input mask out of text(), so an empty date field reads as "//"; the
// form with spaces is accepted as well.
bool dataVazia(const QLineEdit* e) {
    return e->text() == kDataVazia || e->text().trimmed() == QStringLiteral("//");
}

}  // namespace

// The order of building matters: spHistorico must exist before montaHistorico gives it to the
// grid, and pgAreas must be set before that method connects to its tab changes.
TFrmAreaRiscoConting::TFrmAreaRiscoConting(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("FrmAreaRiscoConting"));
    setWindowTitle(QStringLiteral("Áreas de risco do cliente"));
    consulta_ =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    spHistorico = new kdv::data::StoredProcedure(kdv::data::ConnectionFamily::Ado,
                                                 QStringLiteral("AdoDbGeral"), this);
    spHistorico->setObjectName(QStringLiteral("spHistorico"));
    spHistorico->setProcedureName(QStringLiteral("SpHistGerRiscoCliAreaRiscoLista"));

    auto* layout = new QVBoxLayout(client());
    auto* titulo = new QLabel(QStringLiteral("Áreas de risco da regra de contingência"), client());
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    layout->addWidget(titulo);

    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Cliente: "), client()));
    edtCliente = somenteLeitura(client(), "edtCliente");
    cabecalho->addWidget(edtCliente, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Regra: "), client()));
    edtRegra = somenteLeitura(client(), "edtRegra");
    cabecalho->addWidget(edtRegra, 1);
    layout->addLayout(cabecalho);

    const kdv::forms::PaginasAreasRisco paginas = kdv::forms::montaPaginasAreasRisco(*this, layout);
    pgAreas = paginas.pgAreas;
    pbSalva = paginas.pbSalva;
    pbRetorna = paginas.pbRetorna;
    montaAreas(paginas.abaAreas);
    montaHistorico(paginas.abaHistorico);
    connect(pbSalva, &QPushButton::clicked, this, [this] { pbSalvaClick(); });
    resize(1180, 640);
}

// Both move hooks are given to the picker here: antesDeMover can refuse a move, and depoisDeMover
// records one that took place. The picker's source holds the available areas and its first target
// the linked ones, so an inward move links and an outward one unlinks.
void TFrmAreaRiscoConting::montaAreas(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    listas.monta(
        aba, layout, [this](const PickerMove& m) { return antesDeMover(m); },
        [this](const PickerMove& m) { depoisDeMover(m); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    sgDisponiveis = picker->source();
    sgVinculadas = picker->target(0);
}

void TFrmAreaRiscoConting::montaHistorico(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    auto* filtro = new QHBoxLayout;
    rbUltimas = new QRadioButton(QStringLiteral("Listar as últimas"), aba);
    rbUltimas->setObjectName(QStringLiteral("rbUltimas"));
    edtQtdHist = new QLineEdit(QString::number(kQuantidadeMinima), aba);
    edtQtdHist->setObjectName(QStringLiteral("edtQtdHist"));
    // Six digits keep the number at 999999 or less, well within the range of the later toInt().
    edtQtdHist->setMaxLength(6);
    edtQtdHist->setMaximumWidth(70);
    kdv::controls::KeyFilter::install(edtQtdHist, kdv::controls::isDigitKey);
    // Leaving the field is always allowed, because normalizaQuantidade has already replaced an
    // unusable number.
    kdv::controls::ExitCheck::install(edtQtdHist, [this](QWidget*&) {
        normalizaQuantidade();
        return true;
    });
    rbPeriodo = new QRadioButton(QStringLiteral("Listar alterações de"), aba);
    rbPeriodo->setObjectName(QStringLiteral("rbPeriodo"));
    // Builds one end of the period. It starts with the server's date, so a wrong clock on the
    // workstation doesn't matter, and it keeps its last accepted text in the property
    // "ultimaValida".
    const auto data = [&](const char* nome) {
        auto* e = new QLineEdit(aba);
        e->setObjectName(QLatin1String(nome));
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMaximumWidth(100);
        e->setText(kdv::DataHoraServidor().date().toString(kFormatoData));
        e->setProperty("ultimaValida", e->text());
        kdv::controls::ExitCheck::install(e, [e](QWidget*&) {
            // An empty date passes, since a period may be open at one end; PesquisaHistorico
            // refuses the case where both are empty.
            if (dataVazia(e) || dataDe(e).isValid()) {
                e->setProperty("ultimaValida", e->text());
                return true;
            }
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Data inválida!"));
            // Puts back the last accepted text, and the false below keeps the focus in the field.
            e->setText(e->property("ultimaValida").toString());
            return false;
        });
        return e;
    };
    edtDtIni = data("edtDtIni");
    edtDtFim = data("edtDtFim");
    btnPesquisarHist = new QPushButton(QStringLiteral("Pesquisar"), aba);
    btnPesquisarHist->setObjectName(QStringLiteral("btnPesquisarHist"));
    btnPesquisarHist->setToolTip(
        QStringLiteral("Pesquisar histórico de alterações conforme o filtro selecionado"));
    filtro->addWidget(rbUltimas);
    filtro->addWidget(edtQtdHist);
    filtro->addWidget(new QLabel(QStringLiteral("alterações"), aba));
    filtro->addSpacing(24);
    filtro->addWidget(rbPeriodo);
    filtro->addWidget(edtDtIni);
    filtro->addWidget(new QLabel(QStringLiteral("  até  "), aba));
    filtro->addWidget(edtDtFim);
    filtro->addWidget(btnPesquisarHist);
    filtro->addStretch();
    layout->addLayout(filtro);
    // Checked before the signal is connected, so modoHistorico has to be run once by hand further
    // down.
    rbUltimas->setChecked(true);
    // Radio buttons with the same parent exclude each other, so the toggling of this one also
    // reports a click on rbPeriodo.
    connect(rbUltimas, &QRadioButton::toggled, this, [this] { modoHistorico(); });
    connect(btnPesquisarHist, &QPushButton::clicked, this, [this] { PesquisaHistorico(); });
    modoHistorico();

    grdHistorico = kdv::forms::montaGradeHistoricoAreas(aba, spHistorico);
    layout->addWidget(grdHistorico, 1);
    // Reads the history when its tab, index 1, is first opened in a visible window. Later visits
    // keep the result, and the search button reads it again.
    connect(pgAreas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1 && isVisible() && !historicoLido_)
            PesquisaHistorico();
    });
}

// PermiteSalvar is kept after it has set the button, because the close check needs the same right.
void TFrmAreaRiscoConting::FormCreate() {
    TfrmBase::FormCreate();
    PermiteSalvar = kdv::PossuiDireitoAcesso(QStringLiteral("200146001"));
    pbSalva->setEnabled(PermiteSalvar);
    pgAreas->setCurrentIndex(0);
    listas.carregaEmbarcadores();
}

void TFrmAreaRiscoConting::modoHistorico() {
    const bool ultimas = rbUltimas->isChecked();
    edtQtdHist->setEnabled(ultimas);
    edtDtIni->setEnabled(!ultimas);
    edtDtFim->setEnabled(!ultimas);
}

// Expects CdCliente, CdGerRiscoCli and the two names to be set beforehand. Without a customer it
// leaves the window as it is.
void TFrmAreaRiscoConting::CarregaRegra() {
    if (CdCliente <= 0)
        return;
    edtCliente->setText(QString::number(CdCliente) + QStringLiteral(" - ") + NomeCliente);
    edtRegra->setText(QString::number(CdGerRiscoCli) + QStringLiteral(" - ") + NomeRegra);
    CarregaAreasDisponiveis();
    CarregaAreasVinculadas();
}

// The query compares with the links saved in the table. An area unlinked here but not saved still
// has its row there, so sources 1 and 2 leave it out; source 3 brings it back from
// AreasDesvinculadas, otherwise it would be in neither list.
void TFrmAreaRiscoConting::CarregaAreasDisponiveis() {
    // Sources: 1 the active non-default areas of no customer or of this one that the rule may
    // take (of its shippers, when it has any); 2 the active default areas; 3 the areas unlinked
    // in this window and not saved yet. 1 and 2 leave out what the linked list shows now.
    Params p{{QStringLiteral("CLI"), CdCliente},
             {QStringLiteral("REGRA"), CdGerRiscoCli},
             {QStringLiteral("DESVINC"), AreasDesvinculadas.join(QLatin1Char(','))}};
    QString filtroNome, filtroMarcados;
    // Fills the two filter texts, so it must run before the SQL is put together. The name filter
    // applies to all three sources, filtroMarcados to sources 1 and 3 but not to the default
    // areas.
    listas.condicoes(p, filtroNome, filtroMarcados);
    const QString colunas = QStringLiteral(
        "SELECT A.cdAreaRisco, A.dsNomeAreaRisco, ISNULL(A.flPadrao, 0) AS "
        "flPadrao, %1 AS nrFonte FROM AreaRisco A (NOLOCK) WHERE ");
    const QString semVinculo = QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM GerRiscoCliAreaRisco G WHERE G.cdCli = :CLI AND "
        "G.cdGerRiscoCli = :REGRA AND G.cdAreaRisco = A.cdAreaRisco)");
    // The shipper condition in source 1: a rule with shippers 4 and 9 is offered an area of
    // shipper 9 but not one that has just shipper 7, while a rule without shippers has no such
    // limit. A UNION is sorted by column position, here by name and then by code.
    const QString sql =
        colunas.arg(1) +
        QStringLiteral(
            "ISNULL(A.flSituacao, 0) = 1 AND ISNULL(A.flPadrao, 0) <> 1 AND (A.cdCli "
            "IS NULL OR A.cdCli = :CLI)") +
        semVinculo +
        QStringLiteral(
            " AND (NOT EXISTS (SELECT 1 FROM GerRiscoCliEmb E WHERE E.cdGerRiscoCli = "
            ":REGRA) OR EXISTS (SELECT 1 FROM AreaRiscoEmbarcador AE INNER JOIN "
            "GerRiscoCliEmb E ON E.cdEmbarcador = AE.cdEmbarcador WHERE "
            "AE.cdAreaRisco = A.cdAreaRisco AND E.cdGerRiscoCli = :REGRA))") +
        filtroMarcados + filtroNome + QStringLiteral(" UNION ALL ") + colunas.arg(2) +
        QStringLiteral("ISNULL(A.flSituacao, 0) = 1 AND A.flPadrao = 1") + semVinculo + filtroNome +
        QStringLiteral(" UNION ALL ") + colunas.arg(3) +
        QStringLiteral("A.cdAreaRisco IN (SELECT * FROM dbo.f_SplitChar(:DESVINC, ','))") +
        filtroMarcados + filtroNome + QStringLiteral(" ORDER BY 2, 1");
    listas.carregaDisponiveis(sql, p);
}

void TFrmAreaRiscoConting::CarregaAreasVinculadas() {
    // Cleared before the read, so a query without a result leaves an empty list and not the areas
    // of the previous rule.
    TwoListPicker::clear(*sgVinculadas);
    if (kdv::SelectSQL(
            *consulta_,
            QStringLiteral("SELECT G.cdAreaRisco, A.dsNomeAreaRisco, "
                           "ISNULL(A.flPadrao, 0) FROM GerRiscoCliAreaRisco G (NOLOCK) "
                           "INNER JOIN AreaRisco A (NOLOCK) ON A.cdAreaRisco = "
                           "G.cdAreaRisco WHERE G.cdCli = :CLI AND G.cdGerRiscoCli = "
                           ":REGRA ORDER BY A.dsNomeAreaRisco"),
            Params{{QStringLiteral("CLI"), CdCliente}, {QStringLiteral("REGRA"), CdGerRiscoCli}}))
        for (consulta_->first(); !consulta_->eof(); consulta_->next()) {
            const QStringList l = Listas::linha(*consulta_);
            // A row without a name must not enter the list: it would sort first, and gravaAreas
            // takes an empty name in row 1 as a sign that the list is empty.
            if (!l[kNome].isEmpty())
                TwoListPicker::append(*sgVinculadas, l);
        }
    AtualizaContadores();
}

void TFrmAreaRiscoConting::AtualizaContadores() {
    picker->updateCounters();
}

// Runs before the rows move, which is the last moment their codes can be read from the list they
// leave. Linking goes through without a question; unlinking asks first, provided there is
// something to move.
bool TFrmAreaRiscoConting::antesDeMover(const PickerMove& m) {
    StringGrid& origem = m.inward ? *sgDisponiveis : *sgVinculadas;
    // Row 1 is the first data row, so a blank code there means an empty list, and no question is
    // asked about it.
    const bool temCodigo = !origem.cell(kCodigo, 1).trimmed().isEmpty();
    // Unlinking the selected areas 12 and 15 notes both codes here; depoisDeMover then records
    // them with the direction of the move.
    movidos_ = Listas::codigos(origem, m.all);
    if (!m.inward && temCodigo && (m.all || !origem.selectedRowNumbers().isEmpty())) {
        const MsgButton resposta =
            m.all ? kdv::ui::showMessage(
                        MsgIcon::Question, QStringLiteral("Confirmação"),
                        QStringLiteral(
                            "Todas as áreas de risco serão desvinculadas. Deseja continuar?"),
                        MsgButton::Yes | MsgButton::No)
                  : kdv::ui::showMessage(
                        MsgIcon::Question, QStringLiteral("Atenção"),
                        QStringLiteral("Confirma a desvinculação das áreas de risco selecionadas?"),
                        MsgButton::Yes | MsgButton::No);
        if (resposta != MsgButton::Yes) {
            // A refused move doesn't reach depoisDeMover, so the noted codes are dropped here.
            movidos_.clear();
            return false;
        }
    }
    return true;
}

// Passes on the codes noted by antesDeMover, since the rows have left their list by now. The
// direction tells whether the areas were unlinked or linked again.
void TFrmAreaRiscoConting::depoisDeMover(const PickerMove& m) {
    Listas::anotaDesvinculadas(AreasDesvinculadas, movidos_, m.inward);
    movidos_.clear();
    Alterado = true;
}

void TFrmAreaRiscoConting::LimpaFiltros() {
    listas.limpaFiltros();
}

// Without a filter the search does nothing; btnLimparClick is the way back to the full list.
void TFrmAreaRiscoConting::BtnPesquisarClick() {
    if (listas.temFiltro())
        CarregaAreasDisponiveis();
}

void TFrmAreaRiscoConting::btnLimparClick() {
    // The filters must be cleared before the load, which reads them.
    LimpaFiltros();
    CarregaAreasDisponiveis();
}

// The links as the lists show them, with a history row per change, in one transaction.
void TFrmAreaRiscoConting::gravaAreas() {
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    const QVariant operador = kdv::CodigoUsuario();
    const Params chave{{QStringLiteral("CLI"), CdCliente},
                       {QStringLiteral("REGRA"), CdGerRiscoCli}};
    banco.beginTransaction();
    try {
        // An empty name in row 1 means there are no available areas, and so nothing to unlink.
        if (!sgDisponiveis->cell(kNome, 1).isEmpty()) {
            // The history insert and the deletion share this text, so both act on the same rows.
            // Available areas without a saved link match nothing: with 3, 7 and 9 available and
            // just 7 linked in the table, one history row is written and one link deleted.
            const QString fora = QStringLiteral(
                "FROM GerRiscoCliAreaRisco WHERE cdCli = :CLI AND cdGerRiscoCli = :REGRA AND "
                "cdAreaRisco IN (SELECT * FROM dbo.f_SplitChar(:CODIGOS, ','))");
            Params p = chave;
            p.set(QStringLiteral("CODIGOS"),
                  Listas::codigos(*sgDisponiveis, true).join(QLatin1Char(',')));
            p.set(QStringLiteral("ACAO"), kAcaoDesvinculacao);
            p.set(QStringLiteral("OP"), operador);
            // Must come before the deletion, because it copies the rows that are about to go.
            banco.execute(QStringLiteral("INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, "
                                         "cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl) "
                                         "SELECT cdCli, cdGerRiscoCli, cdAreaRisco, :ACAO, "
                                         ":OP, GETDATE() ") +
                              fora,
                          p);
            banco.execute(QStringLiteral("DELETE ") + fora, p);
        }
        if (!sgVinculadas->cell(kNome, 1).isEmpty())
            for (const QString& codigo : Listas::codigos(*sgVinculadas, true)) {
                Params p = chave;
                p.set(QStringLiteral("AREA"), codigo.toInt());
                p.set(QStringLiteral("OP"), operador);
                p.set(QStringLiteral("ACAO"), kAcaoVinculacao);
                // Inserts the link only if it is missing, so areas that were linked before keep
                // their original date and operator.
                const kdv::db::ExecResult r = banco.execute(
                    QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                                   "cdAreaRisco, dtIncl, cdOpIncl) SELECT :CLI, :REGRA, :AREA, "
                                   "GETDATE(), :OP WHERE NOT EXISTS (SELECT 1 FROM "
                                   "GerRiscoCliAreaRisco WHERE cdCli = :CLI AND cdGerRiscoCli = "
                                   ":REGRA AND cdAreaRisco = :AREA)"),
                    p);
                // No affected row means the link already existed. Saving again without changes
                // therefore adds no history.
                if (r.rowsAffected > 0)
                    banco.execute(QStringLiteral("INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, "
                                                 "cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl, "
                                                 "dtIncl) VALUES (:CLI, :REGRA, :AREA, :ACAO, "
                                                 ":OP, GETDATE())"),
                                  p);
            }
        banco.commit();
    } catch (...) {
        // The transaction may already have ended by the time an error arrives; a rollback then
        // could raise an error of its own and hide the first one.
        if (banco.inTransaction())
            banco.rollback();
        // Passed on so that pbSalvaClick can show the message and keep the window marked as
        // changed.
        throw;
    }
}

void TFrmAreaRiscoConting::pbSalvaClick() {
    // gravaAreas deletes the links of the areas in the available list, so that list must be
    // complete. If area 12 was unlinked and then hidden by a name filter, saving the filtered list
    // would leave its link in the table.
    LimpaFiltros();
    CarregaAreasDisponiveis();
    try {
        gravaAreas();
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Falha durante a tentativa de gravação do registro!\r\n") +
                     QString::fromUtf8(e.what()),
                 2);
        // Leaves Alterado set, so the moves still count as unsaved and the user can try again.
        return;
    }
    Alterado = false;
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                         QStringLiteral("Alterações salvas com sucesso."));
}

// Passes the close check the right to save, the changed flag and the same save routine the button
// uses.
bool TFrmAreaRiscoConting::FormCloseQuery() {
    return kdv::forms::podeFecharAreas(*this, PermiteSalvar, Alterado, [this] { pbSalvaClick(); });
}

// Brings the number to at least 50: an empty field becomes 50 without a message, 20 becomes 50
// with a warning, and 200 stays.
void TFrmAreaRiscoConting::normalizaQuantidade() {
    const QString texto = edtQtdHist->text().trimmed();
    if (texto.isEmpty()) {
        edtQtdHist->setText(QString::number(kQuantidadeMinima));
    } else if (texto.toInt() < kQuantidadeMinima) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("A quantidade mínima de histórico de alterações para "
                                            "visualização é 50 (cinquenta)!"));
        edtQtdHist->setText(QString::number(kQuantidadeMinima));
    }
}

void TFrmAreaRiscoConting::PesquisaHistorico() {
    // Set before the checks, so an invalid period also counts as read. The switch to the history
    // tab further down then can't start a second search from the tab's signal.
    historicoLido_ = true;
    // Values left null belong to the filter not in use: a search by number sends no dates, and a
    // search by period sends no number.
    QVariant quantidade, inicio, fim;
    if (rbPeriodo->isChecked()) {
        const QDate ini = dataDe(edtDtIni);
        const QDate fimData = dataDe(edtDtFim);
        // Refuses a period with no valid date at either end or with the start after the end. One
        // date alone is enough, and the same day at both ends is accepted.
        if ((!ini.isValid() && !fimData.isValid()) ||
            (ini.isValid() && fimData.isValid() && ini > fimData)) {
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Período inválido, favor verificar!"));
            pgAreas->setCurrentIndex(1);
            edtDtIni->setFocus();
            return;
        }
        if (ini.isValid())
            inicio = ini.startOfDay();
        // The end runs to the last second of its day. The same date in both fields covers 00:00:00
        // to 23:59:59; with midnight as the end, changes made during that day would be missed.
        if (fimData.isValid())
            fim = QDateTime(fimData, QTime(23, 59, 59));
    } else {
        // Checked again here so that the number sent is at least 50 even if the field's exit check
        // hasn't run.
        normalizaQuantidade();
        quantidade = edtQtdHist->text().trimmed().toInt();
    }
    kdv::forms::abreHistoricoAreas(*spHistorico, *grdHistorico,
                                   {{QStringLiteral("cdCli"), CdCliente},
                                    {QStringLiteral("cdGerRiscoCli"), CdGerRiscoCli},
                                    {QStringLiteral("qtLinhas"), quantidade},
                                    {QStringLiteral("dtIni"), inicio},
                                    {QStringLiteral("dtFim"), fim}});
}
