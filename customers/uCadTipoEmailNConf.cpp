/*
 * Builds a two-list picker that splits the active non-conformity types into available and linked
 * ones and lets the user move them across. The opener sets DsTipoEmail and ListaCdTpNConf before
 * Inicializa, which fills both grids from one query. From then on the grids themselves hold the
 * state: Move shifts rows between them, Filtra only hides rows, and Salva reads the linked grid
 * back into the opener's map. Alterado links these steps: Move sets it, Salva refuses to run
 * without it, and FormCloseQuery asks before discarding while it is set.
 */
#include "customers/uCadTipoEmailNConf.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/controls/FormHelpers.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Sorting stays off because Move collects row numbers first and uses them afterwards; a grid that
// reordered itself would make those numbers point at other rows.
QTableWidget* lista(const QString& nome, const QString& titulo, QWidget* pai) {
    auto* g = new QTableWidget(0, 1, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({titulo});
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortingEnabled(false);
    return g;
}

// Appends at the end and keeps the type's code in the item's UserRole. Move and Salva read the
// code from there, so a row added in any other way would lose its code.
void poeLinha(QTableWidget* g, int codigo, const QString& nome) {
    const int r = g->rowCount();
    g->insertRow(r);
    auto* item = new QTableWidgetItem(nome);
    item->setData(Qt::UserRole, codigo);
    g->setItem(r, 0, item);
}

}  // namespace

TfrmCadTipoEmailNConf::TfrmCadTipoEmailNConf(QWidget* owner) : TfrmCadBaseCDS1(owner) {
    setObjectName(QStringLiteral("frmCadTipoEmailNConf"));
    setWindowTitle(QStringLiteral("Cadastro Tipo de email X Tipo de não conformidade"));
    NomeTela = windowTitle();
    setVisibleOnCreate(false);
    lTitulo->setText(QStringLiteral("Tipo de email X Tipo de não conformidade"));
    for (QPushButton* b :
         {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbNovo, pbExclui})
        b->hide();
    // The save only touches the pending lists.
    disconnect(pbSalva, &QPushButton::clicked, this, nullptr);
    // The disconnect above removes all connections from the button's clicked signal to this form,
    // so this one has to be made after it.
    kdv::forms::connectGuarded(pbSalva, this, [this] { Salva(); });

    auto* grade = new QGridLayout(Panel1);
    dfTipoEmail = new QLineEdit(Panel1);
    dfTipoEmail->setObjectName(QStringLiteral("dfTipoEmail"));
    dfTipoEmail->setReadOnly(true);
    grade->addWidget(new QLabel(QStringLiteral("Tipo de E-mail:"), Panel1), 0, 0);
    grade->addWidget(dfTipoEmail, 0, 1, 1, 2);
    dfFiltroDisponiveis = new QLineEdit(Panel1);
    dfFiltroDisponiveis->setObjectName(QStringLiteral("dfFiltroDisponiveis"));
    dfFiltroVinculados = new QLineEdit(Panel1);
    dfFiltroVinculados->setObjectName(QStringLiteral("dfFiltroVinculados"));
    grdDisponiveis = lista(QStringLiteral("grdDisponiveis"),
                           QStringLiteral("Tipo de não conformidade disponível"), Panel1);
    grdVinculados = lista(QStringLiteral("grdVinculados"),
                          QStringLiteral("Tipo de não conformidade vinculada"), Panel1);
    const auto botao = [this](const char* nome, const char* texto, const char* dica) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QString::fromUtf8(dica));
        return b;
    };
    btnVincularNConf = botao("btnVincularNConf", ">",
                             "Vincular os tipos de não conformidades selecionados ao tipo de "
                             "e-mail");
    btnVincularTodosNConf = botao("btnVincularTodosNConf", ">>",
                                  "Vincular todos os tipos de não conformidades ao tipo de "
                                  "e-mail");
    btnDesvincNConf = botao("btnDesvincNConf", "<",
                            "Desvincular os tipos de não conformidades selecionados do tipo de "
                            "e-mail");
    btnDesvincTodasNConf = botao("btnDesvincTodasNConf", "<<",
                                 "Desvincular todos os tipos de não conformidades do tipo de "
                                 "e-mail");
    // The stretch above and below the four buttons keeps them together at mid-height between the
    // grids.
    auto* meio = new QVBoxLayout;
    meio->addStretch(1);
    for (QPushButton* b :
         {btnVincularNConf, btnVincularTodosNConf, btnDesvincNConf, btnDesvincTodasNConf})
        meio->addWidget(b);
    meio->addStretch(1);
    grade->addWidget(dfFiltroDisponiveis, 1, 0);
    grade->addWidget(dfFiltroVinculados, 1, 2);
    grade->addWidget(grdDisponiveis, 2, 0);
    grade->addLayout(meio, 2, 1);
    grade->addWidget(grdVinculados, 2, 2);

    using kdv::forms::connectGuarded;
    connectGuarded(btnVincularNConf, this, [this] { Move(true, false); });
    connectGuarded(btnVincularTodosNConf, this, [this] { Move(true, true); });
    connectGuarded(btnDesvincNConf, this, [this] { Move(false, false); });
    connectGuarded(btnDesvincTodasNConf, this, [this] { Move(false, true); });
    // A double-click takes the same path as the single-arrow button: it moves the selected rows,
    // which is normally just the row that was clicked.
    connect(grdDisponiveis, &QTableWidget::cellDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { Move(true, false); }); });
    connect(grdVinculados, &QTableWidget::cellDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { Move(false, false); }); });
    // textChanged also fires when code sets the text, so the hidden rows follow the field however
    // it is changed.
    connect(dfFiltroDisponiveis, &QLineEdit::textChanged, this,
            [this](const QString& t) { Filtra(grdDisponiveis, t); });
    connect(dfFiltroVinculados, &QLineEdit::textChanged, this,
            [this](const QString& t) { Filtra(grdVinculados, t); });
}

void TfrmCadTipoEmailNConf::Inicializa() {
    TfrmCadBaseCDS1::Inicializa();
    dfTipoEmail->setText(DsTipoEmail);
    QSet<int> ligados;
    // Blanks around a code and empty parts are tolerated: "3, 7,,9" gives the set 3, 7 and 9. An
    // empty list links nothing, and every type then loads on the left.
    for (const QString& c : ListaCdTpNConf.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ligados.insert(c.trimmed().toInt());
    grdDisponiveis->setRowCount(0);
    grdVinculados->setRowCount(0);
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // Only types with flSitNConf = 1 take part, so a linked code without such a type appears in
    // neither grid. The name order holds for the initial load only, since Move appends rows at the
    // end.
    if (kdv::SelectSQL(q, QStringLiteral("SELECT cdtpnconf, dstiponconf FROM TipoNConf (NOLOCK) "
                                         "WHERE flSitNConf = 1 ORDER BY dstiponconf")))
        for (q.first(); !q.eof(); q.next()) {
            const int cd = q.fieldByName(QStringLiteral("cdtpnconf")).asInteger();
            poeLinha(ligados.contains(cd) ? grdVinculados : grdDisponiveis, cd,
                     q.fieldByName(QStringLiteral("dstiponconf")).asString().trimmed());
        }
    // Cleared last, so that a freshly loaded window counts as unchanged.
    Alterado = false;
}

void TfrmCadTipoEmailNConf::Filtra(QTableWidget* grade, const QString& texto) {
    if (texto.isEmpty()) {
        for (int r = 0; r < grade->rowCount(); ++r)
            grade->setRowHidden(r, false);
        return;
    }
    // LIKE '%TEXT': the name must end with the typed text (no "%" after it).
    const QString fim = texto.toUpper();
    // With "aso" typed, "Atraso" stays visible; with "atra" it is hidden, because the match is at
    // the end of the name. Hidden rows remain in the grid: Move passes over them, but Salva still
    // stores those that are linked.
    for (int r = 0; r < grade->rowCount(); ++r)
        grade->setRowHidden(
            r, !grade->item(r, 0)->text().toUpper().endsWith(fim, Qt::CaseInsensitive));
}

// Moves rows from one grid to the other in three steps: collect the row numbers, copy those rows
// to the target, then delete them from the source. The lists change only in memory until Salva.
void TfrmCadTipoEmailNConf::Move(bool vincular, bool todos) {
    QTableWidget* origem = vincular ? grdDisponiveis : grdVinculados;
    QTableWidget* destino = vincular ? grdVinculados : grdDisponiveis;
    QList<int> linhas;
    for (int r = 0; r < origem->rowCount(); ++r) {
        // Rows hidden by the filter never move, so "all" means all the rows the user can see, and
        // a selected row that was filtered out afterwards stays where it is.
        if (origem->isRowHidden(r))
            continue;
        if (todos || origem->item(r, 0)->isSelected())
            linhas << r;
    }
    if (linhas.isEmpty()) {
        kdv::ui::showMessage(
            MsgIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Não existe(m) tipo(s) de não conformidade(s) "
                           "selecionado(s) para %1, favor verificar!")
                .arg(vincular ? QStringLiteral("vinculação") : QStringLiteral("desvinculação")));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copying comes before any removal, while the collected numbers still match the source rows.
    for (int r : linhas)
        poeLinha(destino, origem->item(r, 0)->data(Qt::UserRole).toInt(),
                 origem->item(r, 0)->text());
    // Removal runs from the bottom up so that the remaining numbers stay valid. For rows 1 and 3,
    // taking out 3 leaves 1 in place; taking out 1 first would turn row 3 into row 2.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        origem->removeRow(*it);
    // Without a selection, pressing the button again moves nothing the user has not picked anew.
    origem->clearSelection();
    // New rows arrive visible, so the target's own filter is applied again. The source needs no
    // such step, as it only lost rows.
    Filtra(destino, (vincular ? dfFiltroVinculados : dfFiltroDisponiveis)->text());
    if (todos) {
        // NoUpdate makes the first cell current without selecting it, so it does not count as
        // chosen for the next move.
        origem->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        destino->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    }
    QApplication::restoreOverrideCursor();
    Alterado = true;
}

void TfrmCadTipoEmailNConf::Salva() {
    if (!Alterado) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso"),
                             QStringLiteral("Não há operações a consolidar!"));
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Confirma ALTERAÇÃO?"), MsgButton::Yes | MsgButton::No,
                             MsgButton::No) != MsgButton::Yes)
        return;
    QStringList codigos;
    QStringList nomes;
    // Codes and names are gathered in the same row order, hidden rows included. Linked types 4
    // "Atraso" and 9 "Avaria" give "4,9" and "Atraso / Avaria"; the first string has the form
    // Inicializa splits.
    for (int r = 0; r < grdVinculados->rowCount(); ++r) {
        codigos << QString::number(grdVinculados->item(r, 0)->data(Qt::UserRole).toInt());
        nomes << grdVinculados->item(r, 0)->text();
    }
    // With nothing linked, two empty strings are stored under the e-mail type. Without a map from
    // the opener this step is skipped.
    if (DadosTipoEmailNConf)
        DadosTipoEmailNConf->insert(
            CdTipoEmail, {codigos.join(QLatin1Char(',')), nomes.join(QStringLiteral(" / "))});
    // Runs after the map is updated, so the callback already sees the new lists.
    if (aoGravar)
        aoGravar();
    // Reset before closing, because FormCloseQuery asks about discarding changes while it is set.
    Alterado = false;
    closeForm();
}

// Returns true without asking when nothing is pending. Otherwise only an explicit Yes gives true;
// No is the default button, so a stray Enter keeps the changes.
bool TfrmCadTipoEmailNConf::FormCloseQuery() {
    if (!Alterado)
        return true;
    return kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                                QStringLiteral("Há alterações que ainda não foram gravadas. "
                                               "Deseja descartá-las?"),
                                MsgButton::Yes | MsgButton::No, MsgButton::No) == MsgButton::Yes;
}
