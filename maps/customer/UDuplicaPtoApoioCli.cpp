/*
 * Copies support-point links (PONTOAPOIOCLIENTE) from one customer to another through two grids,
 * source on the left and destination on the right. Hidden columns carry the point's key, a mark
 * and the customer the link was read from; the mark decides the colours, the buttons and which
 * rows Salvar writes. Added rows exist only in the destination grid until Salvar, while removing a
 * saved row deletes it from the database at once. After a change the source marks are brought in
 * line with the destination, and atualiza derives the display from them. The destination therefore
 * has to be loaded before marcaOrigem runs.
 */
#include "maps/customer/UDuplicaPtoApoioCli.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/GridHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/Forms.h"

using kdv::controls::StringGrid;
using kdv::db::Params;
using kdv::ui::MsgButton;

namespace {

// Only customers with FLSITUACAO = 1 are offered. Inicializa reads the columns by position: key,
// CNPJ, name.
const QString kSqlClientes = QStringLiteral(
    "SELECT P.CDPFJ, P.NRCGCCPF, P.DSNOME FROM CADASTROPFJ P (NOLOCK) WHERE P.CDPFJ IN "
    "(SELECT CDCLI FROM CLIENTE (NOLOCK) WHERE FLSITUACAO = 1) ORDER BY P.DSNOME");

// Returns a reference to the one named connection, so the statements of Salvar run on the
// connection that holds its transaction.
kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

// Gives the rows of the first result set. A database error is shown here and becomes an empty
// list, so callers need no handling of their own but cannot tell a failure from a query without
// rows.
QList<QVariantList> le(const QString& sql, const Params& p = {}) {
    try {
        const auto r = banco().execute(sql, p);
        return r.resultSets.isEmpty() ? QList<QVariantList>{} : r.resultSets.first().rows;
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
        return {};
    }
}

}  // namespace

TfrmDuplicaPtoApoioCli::TfrmDuplicaPtoApoioCli(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmDuplicaPtoApoioCli"));
    setWindowTitle(QStringLiteral("Duplicar pontos de apoio entre clientes"));
    setMdiChild(false);
    // CustomizeWindowHint with only the title leaves out the close button, so the window is left
    // through Retornar, which asks about unsaved rows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(client());
    // Builds one customer line and hands the new widgets back through the reference parameters,
    // which are the form's members. It serves source and destination alike.
    auto cliente = [this, layout](const char* rotulo, const char* nCombo, const char* nCNPJ,
                                  const char* nCod, QComboBox*& combo, QLineEdit*& cnpj,
                                  QLabel*& cod) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo), client()));
        combo = new QComboBox(client());
        combo->setObjectName(QLatin1String(nCombo));
        combo->setMinimumWidth(300);
        linha->addWidget(combo, 1);
        linha->addWidget(new QLabel(QStringLiteral("CNPJ"), client()));
        cnpj = new QLineEdit(client());
        cnpj->setObjectName(QLatin1String(nCNPJ));
        linha->addWidget(cnpj);
        linha->addWidget(new QLabel(QStringLiteral("Cód Sistema"), client()));
        cod = new QLabel(client());
        cod->setObjectName(QLatin1String(nCod));
        linha->addWidget(cod);
        layout->addLayout(linha);
    };
    cliente("Cliente origem", "cbOrigem", "edCNPJOrigem", "lbCodOrigem", cbOrigem, edCNPJOrigem,
            lbCodOrigem);
    cliente("Cliente destino", "cbDestino", "edCNPJDestino", "lbCodDestino", cbDestino,
            edCNPJDestino, lbCodDestino);
    auto* nota = new QLabel(
        QStringLiteral("Pontos adicionados ao grid de destino só são gravados ao clicar em "
                       "\"Salvar\"; pontos removidos do grid de destino são excluídos do banco "
                       "de dados imediatamente."),
        client());
    nota->setWordWrap(true);
    layout->addWidget(nota);

    auto* grades = new QGridLayout;
    auto novaGrade = [this](const char* nome, const QString& titulo) {
        auto* g = new StringGrid(4, client());
        g->setObjectName(QLatin1String(nome));
        g->setHorizontalHeaderLabels(
            {titulo, QStringLiteral("cdApoio"), QString(), QStringLiteral("cdCli")});
        // Only the text column is visible. The other three hold the point's key, the mark and the
        // customer's key for the methods below.
        for (int c = 1; c < 4; ++c)
            g->setColumnHidden(c, true);
        g->setColumnWidth(0, 360);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // eventFilter receives the grid's keys through this: Enter transfers or removes, and
        // printable characters search.
        g->installEventFilter(this);
        return g;
    };
    grOrigem = novaGrade("grOrigem", QStringLiteral("Pontos de Apoio do Cliente Origem"));
    grDestino = novaGrade("grDestino", QStringLiteral("Pontos de Apoio do Cliente Destino"));
    lbQtdOrigem = new QLabel(client());
    lbQtdDestino = new QLabel(client());
    auto* botoes = new QVBoxLayout;
    btnAdiciona = kdv::forms::newButton(client(), "btnAdiciona", QStringLiteral(">"), "");
    btnAdicionaTodos =
        kdv::forms::newButton(client(), "btnAdicionaTodos", QStringLiteral(">>"), "");
    btnRemove = kdv::forms::newButton(client(), "btnRemove", QStringLiteral("<"), "");
    btnRemoveTodos = kdv::forms::newButton(client(), "btnRemoveTodos", QStringLiteral("<<"),
                                           "Remover todos os Pontos de Apoio do cliente destino");
    btnDesfaz = kdv::forms::newButton(client(), "btnDesfaz", QStringLiteral("Desfazer"),
                                      "Desfaz a transferência dos pontos para o Grid de destino "
                                      "(somente enquanto não forem gravados)");
    for (QPushButton* b : {btnAdiciona, btnAdicionaTodos, btnRemove, btnRemoveTodos, btnDesfaz})
        botoes->addWidget(b);
    botoes->addStretch();
    grades->addWidget(grOrigem, 0, 0);
    grades->addLayout(botoes, 0, 1);
    grades->addWidget(grDestino, 0, 2);
    grades->addWidget(lbQtdOrigem, 1, 0);
    grades->addWidget(lbQtdDestino, 1, 2);
    layout->addLayout(grades, 1);
    auto* legenda =
        new QLabel(QStringLiteral("Pontos de Apoio em azul ainda não foram gravados."), client());
    legenda->setStyleSheet(QStringLiteral("color: blue"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(legenda);
    rodape->addStretch();
    btnSalvar = kdv::forms::newButton(client(), "btnSalvar", QStringLiteral("Salvar"), "");
    btnRetornar = kdv::forms::newButton(client(), "btnRetornar", QStringLiteral("Retornar"), "");
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnRetornar);
    layout->addLayout(rodape);
    setCancelButton(btnRetornar);

    // activated is emitted for a choice by the user, not for setCurrentIndex. Code that sets the
    // index itself must therefore call escolheOrigem or escolheDestino as well.
    connect(cbOrigem, &QComboBox::activated, this, &TfrmDuplicaPtoApoioCli::escolheOrigem);
    connect(cbDestino, &QComboBox::activated, this, &TfrmDuplicaPtoApoioCli::escolheDestino);
    // Connects a CNPJ field to its combo box: a number found there selects the customer as if it
    // had been picked from the list. The texts and the method to call differ between source and
    // destination.
    auto porCNPJ = [this](QComboBox* combo, QLineEdit* cnpj, const QString& falta,
                          const QString& titulo, void (TfrmDuplicaPtoApoioCli::*escolhe)(int)) {
        // The captures are copies because the parameters of porCNPJ are gone by the time the
        // signal arrives.
        connect(cnpj, &QLineEdit::editingFinished, this, [=, this] {
            if (cnpj->text().trimmed().isEmpty())
                return;
            // The typed text, trimmed, must equal the stored one, which Inicializa keeps under
            // Qt::UserRole + 1. The first match ends the search, so the message below appears only
            // when there is none.
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemData(i, Qt::UserRole + 1).toString() == cnpj->text().trimmed()) {
                    combo->setCurrentIndex(i);
                    (this->*escolhe)(i);
                    return;
                }
            MsgAviso(falta, titulo);
            combo->setFocus();
        });
    };
    porCNPJ(cbOrigem, edCNPJOrigem, QStringLiteral("Cliente não Localizado"),
            QStringLiteral("Contato Cliente"), &TfrmDuplicaPtoApoioCli::escolheOrigem);
    porCNPJ(cbDestino, edCNPJDestino, QStringLiteral("Cliente destino não Localizado"),
            QStringLiteral("Cliente"), &TfrmDuplicaPtoApoioCli::escolheDestino);
    connect(btnAdiciona, &QPushButton::clicked, this, [this] { Adiciona(false); });
    connect(btnAdicionaTodos, &QPushButton::clicked, this, [this] { Adiciona(true); });
    connect(btnRemove, &QPushButton::clicked, this, &TfrmDuplicaPtoApoioCli::Remove);
    connect(btnRemoveTodos, &QPushButton::clicked, this, &TfrmDuplicaPtoApoioCli::RemoveTodos);
    connect(btnDesfaz, &QPushButton::clicked, this, &TfrmDuplicaPtoApoioCli::Desfaz);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmDuplicaPtoApoioCli::Salvar);
    connect(btnRetornar, &QPushButton::clicked, this, &TfrmDuplicaPtoApoioCli::Retornar);
    connect(grOrigem, &QTableWidget::cellDoubleClicked, this, [this] { Adiciona(false); });
    connect(grDestino, &QTableWidget::cellDoubleClicked, this, [this] { Remove(); });
    resize(900, 600);
}

// Number of rows with data; row 0 is the header. An empty grid still has a blank row 1, so two
// rows with no text count as 0, two rows with text as 1, and five rows as 4.
int TfrmDuplicaPtoApoioCli::linhasDados(const StringGrid& g) {
    return g.rows() == 2 && g.cell(ColTexto, 1).isEmpty() ? 0 : g.rows() - 1;
}

// Fills both customer lists, empties both grids and, for a key above 0, chooses the source
// customer.
void TfrmDuplicaPtoApoioCli::Inicializa(int cdCliOrigem) {
    for (QComboBox* c : {cbOrigem, cbDestino}) {
        c->clear();
        for (const QVariantList& r : le(kSqlClientes)) {
            c->addItem(r.at(2).toString(), r.at(0));
            // The item's data is the customer's key; the CNPJ goes under a second role for the
            // search by number.
            c->setItemData(c->count() - 1, r.at(1).toString().trimmed(), Qt::UserRole + 1);
        }
        // Adding the first item makes it current, so the index is reset to leave no customer
        // chosen.
        c->setCurrentIndex(-1);
    }
    for (StringGrid* g : {grOrigem, grDestino}) {
        // Two rows with row 1 cleared is the empty state that linhasDados recognises.
        g->setRows(2);
        g->clearRow(1);
    }
    if (cdCliOrigem > 0) {
        // findData gives -1 for a customer that is not in the list; escolheOrigem then returns
        // without loading anything.
        cbOrigem->setCurrentIndex(cbOrigem->findData(cdCliOrigem));
        escolheOrigem(cbOrigem->currentIndex());
    }
    atualiza();
}

// Replaces the source list and leaves the destination grid alone. Rows already transferred from an
// earlier source stay there and can still be saved, because each one carries its own customer in
// ColCli.
void TfrmDuplicaPtoApoioCli::escolheOrigem(int indice) {
    if (indice < 0)
        return;
    CdCliOrigem = cbOrigem->itemData(indice).toInt();
    edCNPJOrigem->setText(cbOrigem->itemData(indice, Qt::UserRole + 1).toString());
    lbCodOrigem->setText(QString::number(CdCliOrigem));
    carregaOrigem();
    // Without a destination there is nothing to compare with, and the rows keep the "1" they were
    // loaded with.
    if (CdCliDestino > 0)
        marcaOrigem();
    atualiza();
}

// Loads the new customer's saved links over the destination grid, so rows not saved yet are
// dropped. marcaOrigem comes after the load because it searches the new content.
void TfrmDuplicaPtoApoioCli::escolheDestino(int indice) {
    if (indice < 0)
        return;
    CdCliDestino = cbDestino->itemData(indice).toInt();
    edCNPJDestino->setText(cbDestino->itemData(indice, Qt::UserRole + 1).toString());
    lbCodDestino->setText(QString::number(CdCliDestino));
    carregaDestino();
    marcaOrigem();
    atualiza();
}

// Fills a grid with the customer's links, giving each row the mark passed in. The grid is first
// brought back to its empty state, so a failed query leaves it empty.
void TfrmDuplicaPtoApoioCli::carregaGrade(StringGrid* g, int cdCli, const QString& marca) {
    g->setRows(2);
    g->clearRow(1);
    // The text is the point's name, followed by city and state when it has a city, as in "Name
    // (City/UF)". The outer joins keep points without a city in the list.
    const auto linhas =
        le(QStringLiteral(
               "SELECT CONCAT(LTRIM(RTRIM(PA.DSFANTASIA)), CASE WHEN C.CDCID IS NULL "
               "THEN '' ELSE CONCAT(' (', C.DSNOMECID, '/', E.DSSIGLAUF, ')') END) AS TEXTO, "
               "PAC.CDAPOIO, PAC.CDCLI FROM PONTOAPOIOCLIENTE PAC (NOLOCK) "
               "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = PAC.CDAPOIO "
               "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
               "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
               "WHERE PAC.CDCLI = :CDCLI ORDER BY LTRIM(RTRIM(PA.DSFANTASIA))"),
           {{QStringLiteral("CDCLI"), cdCli}});
    for (const QVariantList& r : linhas) {
        // The first record goes into the blank row 1; a row is added only once the last one has
        // text. Three records thus take the grid from 2 rows to 4, header included.
        if (!g->cell(ColTexto, g->rows() - 1).isEmpty())
            g->addRow();
        const int l = g->rows() - 1;
        g->setCell(ColTexto, l, r.at(0).toString());
        g->setCell(ColApoio, l, r.at(1).toString());
        g->setCell(ColMarca, l, marca);
        g->setCell(ColCli, l, r.at(2).toString());
    }
}

// "1" stands for a point not in the destination; marcaOrigem changes it to "2" where needed.
void TfrmDuplicaPtoApoioCli::carregaOrigem() {
    carregaGrade(grOrigem, CdCliOrigem, QStringLiteral("1"));
}

// An empty mark means the row is stored in the database. Remove, Salvar and temNaoGravados depend
// on this.
void TfrmDuplicaPtoApoioCli::carregaDestino() {
    carregaGrade(grDestino, CdCliDestino, QString());
}

// Source rows whose point is in the destination grid are marked "2", the others "1".
void TfrmDuplicaPtoApoioCli::marcaOrigem() {
    // The points are compared by key. The search result is a grid row number, and since row 0 is
    // the header, a match among the data is above 0.
    for (int r = 1; r <= linhasDados(*grOrigem); ++r)
        grOrigem->setCell(
            ColMarca, r,
            kdv::controls::LocalizaLinhaGrid(grOrigem->cell(ColApoio, r), *grDestino, ColApoio) > 0
                ? QStringLiteral("2")
                : QStringLiteral("1"));
}

// A destination row with a non-empty mark, whatever its value, came from the source grid and is
// not stored yet.
bool TfrmDuplicaPtoApoioCli::temNaoGravados() const {
    for (int r = 1; r <= linhasDados(*grDestino); ++r)
        if (!grDestino->cell(ColMarca, r).isEmpty())
            return true;
    return false;
}

// Counts, buttons and colours: grey for source rows already in the destination, blue for
// destination rows not saved yet.
void TfrmDuplicaPtoApoioCli::atualiza() {
    // Everything shown here is derived from the marks and the destination customer, so the methods
    // that change them call this last.
    lbQtdOrigem->setText(QStringLiteral("Pontos: %1").arg(linhasDados(*grOrigem)));
    lbQtdDestino->setText(QStringLiteral("Pontos: %1").arg(linhasDados(*grDestino)));
    const bool destino = CdCliDestino > 0;
    for (QPushButton* b : {btnAdiciona, btnAdicionaTodos, btnRemove, btnRemoveTodos})
        b->setEnabled(destino);
    // Saving and undoing make sense only while the destination holds unsaved rows.
    btnSalvar->setEnabled(temNaoGravados());
    btnDesfaz->setEnabled(temNaoGravados());
    // cell counts the header as row 0, while item counts data rows from 0, hence r - 1. Cells that
    // have no item yet are skipped.
    auto pinta = [](StringGrid* g, auto cor) {
        for (int r = 1; r <= linhasDados(*g); ++r)
            for (int c = 0; c < g->cols(); ++c)
                if (QTableWidgetItem* it = g->item(r - 1, c))
                    it->setForeground(cor(g->cell(ColMarca, r)));
    };
    pinta(grOrigem, [](const QString& m) {
        return m == QLatin1String("2") ? QBrush(Qt::gray) : QBrush(Qt::black);
    });
    pinta(grDestino,
          [](const QString& m) { return m.isEmpty() ? QBrush(Qt::black) : QBrush(Qt::blue); });
}

// Transfers the selected source rows, or the whole list with todas, to the destination grid.
// Nothing is written to the database until Salvar.
void TfrmDuplicaPtoApoioCli::Adiciona(bool todas) {
    if (CdCliDestino <= 0 || linhasDados(*grOrigem) == 0)
        return;
    if (!todas && grOrigem->selectedRowNumbers().isEmpty())
        return;
    // The row numbers count from 1, as cell expects, in both cases.
    const QList<int> linhas = todas ? [this] {
        QList<int> t;
        for (int r = 1; r <= linhasDados(*grOrigem); ++r)
            t << r;
        return t;
    }()
                                    : grOrigem->selectedRowNumbers();
    // The mark has to be set before the transfer, because the mark column is copied along and a
    // non-empty mark is what makes the new destination row count as unsaved. The rows are compared
    // by their text here, not by key as in marcaOrigem.
    for (int r : linhas)
        if (kdv::controls::LocalizaLinhaGrid(grOrigem->cell(ColTexto, r), *grDestino, ColTexto) < 0)
            grOrigem->setCell(ColMarca, r, QStringLiteral("2"));
    // The source keeps its rows: with "all" they are selected rather than moved out.
    if (todas)
        grOrigem->selectAllRows();
    // ColCli travels with the row so that Salvar knows which customer's link to copy, even if
    // another source is chosen before saving.
    kdv::controls::MoveLinhasGridSel(*grOrigem, *grDestino, {ColTexto, ColApoio, ColMarca, ColCli},
                                     ColTexto, false, false);
    atualiza();
}

// The mark of the current row decides the path. An unsaved current row just leaves the grid, alone
// and without a question. For a saved one the user confirms, and the selected rows are deleted
// from the database and then from the grid.
void TfrmDuplicaPtoApoioCli::Remove() {
    if (CdCliDestino <= 0 || linhasDados(*grDestino) == 0)
        return;
    // currentRow counts from 0 and is -1 without a current row, so the sum is 0 in that case and
    // the method ends.
    const int atual = grDestino->currentRow() + 1;
    if (atual < 1)
        return;
    const QString apoio = grDestino->cell(ColApoio, atual);
    QList<int> removidas;
    if (!grDestino->cell(ColMarca, atual).isEmpty()) {
        removidas << atual;
    } else {
        QList<int> selecionadas = grDestino->selectedRowNumbers();
        // An empty selection ends the method before the question is asked.
        if (selecionadas.isEmpty() ||
            Confirma(QStringLiteral("Confirma exclusão dos Pontos de Apoio selecionados na lista "
                                    "de pontos do cliente destino?"),
                     QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
            return;
        if (selecionadas.size() == 1)
            selecionadas = {atual};
        try {
            // The selection may mix saved and unsaved rows. Only the saved ones need a DELETE; the
            // others are just taken out of the grid further down.
            for (int r : selecionadas)
                if (grDestino->cell(ColMarca, r).isEmpty())
                    banco().execute(QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE CDCLI = "
                                                   ":CDCLI AND CDAPOIO = :CDAPOIO"),
                                    {{QStringLiteral("CDCLI"), CdCliDestino},
                                     {QStringLiteral("CDAPOIO"), grDestino->cell(ColApoio, r)}});
        } catch (const kdv::db::DatabaseError& e) {
            // No transaction is opened for these deletes, so some may have taken effect before the
            // error. Reading the destination again shows what is really stored.
            kdv::MostraErroBanco(e);
            carregaDestino();
            marcaOrigem();
            atualiza();
            return;
        }
        removidas = selecionadas;
    }
    QStringList apoios;
    // Rows are deleted from the bottom up so that the remaining numbers stay valid. With rows 2
    // and 5, deleting 2 first would turn row 5 into row 4.
    std::sort(removidas.begin(), removidas.end());
    for (auto it = removidas.crbegin(); it != removidas.crend(); ++it) {
        apoios << grDestino->cell(ColApoio, *it);
        grDestino->deleteRow(*it);
    }
    apoios << apoio;
    // The removed points become available again in the source grid. A point the current source
    // customer does not have is not found there and is passed over.
    for (const QString& a : apoios)
        if (const int r = kdv::controls::LocalizaLinhaGrid(a, *grOrigem, ColApoio); r > 0)
            grOrigem->setCell(ColMarca, r, QStringLiteral("1"));
    for (int r = 1; r <= linhasDados(*grOrigem); ++r)
        if (grOrigem->cell(ColMarca, r).isEmpty())
            grOrigem->setCell(ColMarca, r, QStringLiteral("1"));
    grDestino->unselectAllRows();
    atualiza();
}

// Deletes the destination customer's links with a single statement, including links to points the
// source does not have. The question comes only when a destination is chosen and its grid has
// rows.
void TfrmDuplicaPtoApoioCli::RemoveTodos() {
    if (CdCliDestino <= 0 || linhasDados(*grDestino) == 0 ||
        Confirma(QStringLiteral("Confirma exclusão de todos os Pontos de Apoio do cliente destino "
                                "(serão removidos permanentemente)?"),
                 QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
        return;
    try {
        banco().execute(QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE CDCLI = :CDCLI"),
                        {{QStringLiteral("CDCLI"), CdCliDestino}});
    } catch (const kdv::db::DatabaseError& e) {
        // After an error the method goes on to the reload, so the grids show the stored state
        // either way. Unsaved destination rows disappear with it.
        kdv::MostraErroBanco(e);
    }
    carregaDestino();
    carregaOrigem();
    marcaOrigem();
    atualiza();
}

// Every unsaved destination row is copied from the source's link in one transaction: all of
// them or none.
void TfrmDuplicaPtoApoioCli::Salvar() {
    if (linhasDados(*grDestino) == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The same reference serves the start, the inserts, the commit and the rollback.
    auto& b = banco();
    QString erro;
    try {
        b.beginTransaction();
        for (int r = 1; r <= linhasDados(*grDestino); ++r) {
            // An empty mark means the link is already stored.
            if (grDestino->cell(ColMarca, r).isEmpty())
                continue;
            // The new link takes over the stop and time settings of the source link, but gets the
            // current date and user. ORIGEM comes from the row itself, so one save can copy from
            // several customers. If the destination already has the point, or the source link no
            // longer exists, the SELECT yields nothing and no row is inserted, without an error.
            // DESTINO and DESTINO2 carry the same value for its two places in the statement.
            b.execute(
                QStringLiteral(
                    "INSERT INTO PONTOAPOIOCLIENTE (CDCLI, CDAPOIO, FLPARADA, DTINCL, CDOP, "
                    "FLNAOPERMITEPERNOITE, FLPARADAOBRIGATORIA, HRMAXPERMANENCIA, HRINIPERMITIDO, "
                    "HRFIMPERMITIDO, FLATIVO) SELECT :DESTINO, O.CDAPOIO, O.FLPARADA, GETDATE(), "
                    ":CDOP, O.FLNAOPERMITEPERNOITE, O.FLPARADAOBRIGATORIA, O.HRMAXPERMANENCIA, "
                    "O.HRINIPERMITIDO, O.HRFIMPERMITIDO, O.FLATIVO FROM PONTOAPOIOCLIENTE O "
                    "WHERE O.CDCLI = :ORIGEM AND O.CDAPOIO = :CDAPOIO AND NOT EXISTS (SELECT 1 "
                    "FROM PONTOAPOIOCLIENTE D WHERE D.CDCLI = :DESTINO2 AND "
                    "D.CDAPOIO = O.CDAPOIO)"),
                {{QStringLiteral("DESTINO"), CdCliDestino},
                 {QStringLiteral("DESTINO2"), CdCliDestino},
                 {QStringLiteral("ORIGEM"), grDestino->cell(ColCli, r).toInt()},
                 {QStringLiteral("CDAPOIO"), grDestino->cell(ColApoio, r).toInt()},
                 {QStringLiteral("CDOP"), kdv::CodigoUsuario()}});
        }
        b.commit();
    } catch (const std::exception& e) {
        // The error may come from beginTransaction itself, in which case there is no transaction
        // to roll back.
        if (b.inTransaction())
            b.rollback();
        erro = QString::fromUtf8(e.what());
    }
    // The normal cursor returns before the message opens, after success and failure alike.
    QApplication::restoreOverrideCursor();
    if (erro.isEmpty())
        MsgAviso(QStringLiteral("Duplicação de pontos efetuada com sucesso!"),
                 QStringLiteral("Duplicação de Pontos de Apoio"));
    else
        Mensagem(
            QStringLiteral("Ocorreu um erro e os Pontos de Apoio não foram duplicados.\n\n") + erro,
            2);
    // Saved rows come back from the database with an empty mark and so turn black. After a
    // rollback the reload shows only what was stored before, without the pending rows.
    carregaDestino();
    marcaOrigem();
    atualiza();
}

// Additions exist only in the grid, so reading both lists from the database again is enough to
// undo them. Rows already deleted by Remove do not come back.
void TfrmDuplicaPtoApoioCli::Desfaz() {
    if (Confirma(QStringLiteral("Esta ação irá desfazer a transferência dos pontos para o grid do "
                                "cliente destino que ainda não tiverem sido gravados. Confirma?"),
                 QStringLiteral("Confirmação"), 0) != MsgButton::Yes ||
        !temNaoGravados())
        return;
    carregaOrigem();
    carregaDestino();
    marcaOrigem();
    atualiza();
}

void TfrmDuplicaPtoApoioCli::Retornar() {
    // The question appears only while unsaved rows exist, and answering No keeps the window open.
    if (temNaoGravados() &&
        Confirma(QStringLiteral("Existem Pontos de Apoio que foram transferidos para o grid do "
                                "cliente destino e ainda não foram gravados. Deseja descartá-los?"),
                 QStringLiteral("Confirmação"), 0) == MsgButton::No)
        return;
    closeForm();
}

// Type-ahead: the keys typed within a second of each other form the text looked for in the
// current column.
void TfrmDuplicaPtoApoioCli::digita(StringGrid* g, const QString& tecla) {
    // With "p" and "o" typed 300 ms apart the search is for "po"; an "o" typed 1500 ms later
    // starts a new search for "o". The first key has no earlier time to compare with and also
    // starts afresh.
    if (!ultimaTecla_.isValid() || kdv::base::msecsSince(ultimaTecla_) > 1000)
        busca_.clear();
    ultimaTecla_ = kdv::base::now();
    busca_ += tecla;
    // currentColumn is -1 when no cell is current; the text column is searched then.
    const int coluna = std::max(0, g->currentColumn());
    // Each key searches again from the first row, ignoring case, and stops at the first match.
    // Without a match the current row stays where it is.
    for (int r = 1; r <= linhasDados(*g); ++r)
        if (g->cell(coluna, r).startsWith(busca_, Qt::CaseInsensitive)) {
            // setCurrentCell counts data rows from 0, while r includes the header.
            g->setCurrentCell(r - 1, coluna);
            break;
        }
    MsgStatus(busca_);
}

// Handles the keys of both grids. Returning true keeps a key from the grid's own handling; the
// remaining events go on to the base class.
bool TfrmDuplicaPtoApoioCli::eventFilter(QObject* obj, QEvent* event) {
    auto* g = qobject_cast<StringGrid*>(obj);
    if (g && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter does the same as a double click: it transfers from the source grid and removes
            // from the destination grid.
            g == grOrigem ? Adiciona(false) : Remove();
            return true;
        }
        // Arrow keys carry no text and control characters are not printable, so they pass through
        // to the grid, and moving and selecting with the keyboard keep working.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            digita(g, k->text());
            return true;
        }
    }
    return TfrmBase::eventFilter(obj, event);
}
