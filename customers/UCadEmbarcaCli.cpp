/*
 * Edits the shippers linked to one customer by moving rows between an available and a selected
 * list, with a panel for the link data of the current selected row. Lists, panel and buttons work
 * in memory only: the panel writes into the grid's cells, and GravaEmbarcadores later rewrites the
 * customer's links from those cells in one transaction. Three flags steer the window:
 * transferindo_ while a long operation runs, editando_ while the panel holds unsaved typing,
 * mostrando_ while code fills the panel. modoLista and modoEdicao turn these into enabled
 * controls, so call modoLista again after rows, rights or flags change.
 */
#include "customers/UCadEmbarcaCli.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/controls/WheelAsArrowKeys.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::base::Decimal;
using kdv::controls::PickerMove;
using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::db::Params;
using kdv::ui::MsgButton;

namespace {

// Columns of both lists; the available list shows only the name and the CPF/CNPJ.
enum Coluna {
    // The picker takes this column's heading from the list title, so the headers list in the
    // constructor starts at kCpfCnpj: heading i belongs to column i + 1. Inserting a column here
    // means shifting the headers and checking the hidden and width lists.
    kNome,
    kCpfCnpj,
    kSigla,
    kCodigo,
    kIntegracao,
    kFreeTime,
    kNrProposta,
    kVlProposta,
    // The last three columns are hidden and hold plain values beside their formatted twins. The
    // save takes the flag and the proposal value from here, so code that changes one of them must
    // write both the plain and the shown cell.
    kCpfCnpjBruto,
    kFlIntegracao,
    kVlPropostaBruto,
    // Not a column but the number of them; it sizes each row's QStringList, so a new column must
    // go above it.
    kColunas
};

// These two texts are both the cell text and the combo's items, and btSalvaEditEmbarcadorClick
// compares the combo with them to set the flag.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");
// Stored as the action text of the history rows that DesvinculaEmbarcadoresRegras writes.
const QString kRemoveDasRegras = QStringLiteral("Desvinc.");

// NULL and 0 both become "0" in the cells; nuloSeZero turns that back into NULL on save, so a NULL
// number survives a load and a save unchanged.
QString textoInteiro(const QVariant& v) {
    return QString::number(v.isNull() ? 0 : v.toLongLong());
}

// NULL for 0 or empty, as the link row keeps its numbers. The cells hold the value in the
// program's own notation (a point before the cents), whatever the workstation shows.
QVariant nuloSeZero(const QString& texto, bool dinheiro) {
    // Money goes through Decimal rather than a binary floating-point number, so the cents reach
    // the database exactly as the hidden cell has them.
    if (dinheiro) {
        const Decimal v = Decimal::parseEngine(texto.trimmed());
        return v.isZero() ? QVariant() : QVariant::fromValue(v);
    }
    const QStringView t = QStringView(texto).trimmed();
    // Plain digits, as the cells hold them, read without a conversion of the text.
    qint64 n = 0;
    // Eighteen digits are the most that fit a qint64 whatever their values (the limit is about
    // 9.22 × 10^18), so the loop below needs no overflow check. Empty text also passes this test,
    // leaves n at 0 and ends as NULL.
    if (t.size() <= 18 && std::all_of(t.begin(), t.end(), [](QChar c) {
            return c.unicode() >= u'0' && c.unicode() <= u'9';
        })) {
        // For "90" n goes 0, 9, 90.
        for (const QChar c : t)
            n = n * 10 + (c.unicode() - u'0');
    } else {
        // Signed, longer or otherwise unusual text lands here; toLongLong gives 0 when it can't
        // read the text or the number overflows, and the result is then NULL.
        n = t.toLongLong();
    }
    return n == 0 ? QVariant() : QVariant(n);
}

// The window answers the operator and repaints its progress during a long transfer, a few
// times a second rather than after every row.
// The gauge is the slow part: it repaints at once.
void atendeJanela(QElapsedTimer& relogio, QProgressBar* medidor, int valor) {
    // The gate of 100 ms is shared by the gauge and the event loop; a quick transfer may end
    // without passing it once.
    if (relogio.elapsed() < 100)
        return;
    medidor->setValue(valor);
    // This lets clicks and keys in while the caller is halfway through its loop. The callers first
    // run progresso(true), which disables the lists, the move buttons, Salvar and Retornar, so no
    // second move or save can start from them here.
    QCoreApplication::processEvents();
    // Restarted after the events were handled, so the time they took doesn't count toward the next
    // interval.
    relogio.restart();
}

// The list holds the rows given: sized once, its cells written over (a reload after a save
// finds them all in place) and repainted once. `mostradas`: the rows are those the list shows,
// in its order, text for text, so only the selection and the paint are renewed.
void preenche(StringGrid& grade, const QList<QStringList>& linhas, bool mostradas = false) {
    if (linhas.isEmpty()) {
        TwoListPicker::clear(grade);
        return;
    }
    grade.unselectAllRows();
    if (!mostradas) {
        // One row more than the data, because row 0 of the grid's cell numbering is the heading;
        // data row r of `linhas` goes to r + 1.
        grade.setRows(int(linhas.size()) + 1);
        // With the model's signals blocked, the view isn't told of each cell written, which would
        // cost a notification per cell. The price is the explicit viewport update at the end,
        // without which the old texts could stay on screen.
        const QSignalBlocker bloqueio(grade.model());
        for (int r = 0; r < linhas.size(); ++r)
            for (int c = 0; c < linhas[r].size(); ++c)
                grade.setCell(c, r + 1, linhas[r][c]);
    }
    grade.viewport()->update();
}

}  // namespace

TfrmCadEmbarcaCli::TfrmCadEmbarcaCli(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadEmbarcaCli"));
    setWindowTitle(QStringLiteral("Vincula Embarcador ao Cliente"));
    auto* layout = new QVBoxLayout(client());

    auto* cabecalho = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Embarcador"), client());
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    cabecalho->addWidget(titulo);
    cabecalho->addStretch();
    pbSalva = kdv::forms::newButton(client(), "pbSalva", QStringLiteral("Salvar"),
                                    "Salvar registro|Consolida a operação de inclusão/alteração "
                                    "do registro");
    pbRetorna = kdv::forms::newButton(client(), "pbRetorna", QStringLiteral("Retornar"),
                                      "Retornar|Retorna para a tela anterior");
    cabecalho->addWidget(pbSalva);
    cabecalho->addWidget(pbRetorna);
    layout->addLayout(cabecalho);
    connect(pbSalva, &QPushButton::clicked, this, [this] { GravaEmbarcadores(); });
    connect(pbRetorna, &QPushButton::clicked, this, [this] { closeForm(); });
    setDefaultButton(pbSalva);
    setCancelButton(pbRetorna);

    // The search boxes are created before the picker exists and get their place in the layout
    // further down, in agrupa.
    const auto pesquisa = [&](const char* nome) {
        auto* e = new QLineEdit(client());
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtPesquisarEsq = pesquisa("edtPesquisarEsq");
    edtPesquisarDir = pesquisa("edtPesquisarDir");
    connect(edtPesquisarEsq, &QLineEdit::textChanged, this, [this] { edtPesquisarEsqChange(); });
    connect(edtPesquisarDir, &QLineEdit::textChanged, this, [this] { edtPesquisarDirChange(); });

    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("CPF/CNPJ"),
                 QStringLiteral("Sigla"),
                 QString(),
                 QStringLiteral("Integração"),
                 QStringLiteral("Tmp.Carência"),
                 QStringLiteral("Nº Proposta"),
                 QStringLiteral("Valor Proposta"),
                 QString(),
                 QString(),
                 QString()};
    d.widths = {230, 145, 100};
    // Hidden in both lists; the available list hides more columns once the picker has built it.
    d.hidden = {kCodigo, kCpfCnpjBruto, kFlIntegracao, kVlPropostaBruto};
    d.source = {QStringLiteral("dbgEmbarcadorEsq"), QStringLiteral("Embarcador"), {}, {}};
    kdv::controls::PickerTarget alvo;
    alvo.list = {QStringLiteral("dbgEmbarcadorDir"), QStringLiteral("Embarcador"), {}, {}};
    // Rows are identified by shipper code in both directions, since two shippers may share a name.
    alvo.keyIn = alvo.keyOut = kCodigo;
    alvo.oneIn = {QStringLiteral("btnEsqParaDir"), QStringLiteral("Adicionar embarcador")};
    alvo.allIn = {QStringLiteral("btnEsqParaDirTodos"),
                  QStringLiteral("Adicionar todos os embarcadores")};
    alvo.oneOut = {QStringLiteral("btnDirParaEsq"), QStringLiteral("Remover embarcador")};
    alvo.allOut = {QStringLiteral("btnDirParaEsqTodos"),
                   QStringLiteral("Remover todos os embarcadores")};
    d.targets = {alvo};
    // The window has its own search boxes, handled by edtPesquisarEsqChange and
    // edtPesquisarDirChange.
    d.typeAhead = false;
    // A double click moves only while its button is enabled; the moves are the window's own.
    d.allowed = [this](const PickerMove& m) {
        // Buttons carry the access rights and the window's mode, as modoLista and modoEdicao set
        // them, so asking the button keeps a double click under the same rules as a click.
        QPushButton* b = picker->button(0, m.inward, m.all);
        return b && b->isEnabled();
    };
    d.before = [this](const PickerMove& m) {
        if (m.all)
            m.inward ? AdicionaTodos() : RemoveTodos();
        else
            m.inward ? AdicionaEmbarcador() : RemoveEmbarcador();
        // The move has already been made by the window's methods, which also fill in the link data
        // and set Modificado; false keeps the picker from moving the row itself as well.
        return false;
    };
    picker = new TwoListPicker(std::move(d), client());
    picker->setObjectName(QStringLiteral("pkEmbarcadores"));
    dbgEmbarcadorEsq = picker->source();
    dbgEmbarcadorDir = picker->target(0);
    // Available shippers have no link data to show. The columns still exist, so both grids share
    // one set of column numbers and moveUm can copy cell by cell.
    for (int c : {kSigla, kIntegracao, kFreeTime, kNrProposta, kVlProposta})
        dbgEmbarcadorEsq->setColumnHidden(c, true);
    for (StringGrid* g : {dbgEmbarcadorEsq, dbgEmbarcadorDir}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // Both objects need the filter: Qt delivers wheel events to the viewport of a scroll area,
        // but key presses to the grid that has the focus.
        g->viewport()->installEventFilter(this);
        g->installEventFilter(this);
    }
    btnEsqParaDir = picker->button(0, true, false);
    btnEsqParaDirTodos = picker->button(0, true, true);
    btnDirParaEsq = picker->button(0, false, false);
    btnDirParaEsqTodos = picker->button(0, false, true);
    layout->addWidget(picker, 1);
    // While a row is being edited the panel holds typed values that aren't in the cells yet;
    // refreshing it then would throw them away.
    connect(dbgEmbarcadorDir, &QTableWidget::currentCellChanged, this, [this] {
        if (!editando_)
            mostraLinha();
    });
    connect(dbgEmbarcadorDir->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                // Salvar being enabled stands for three conditions at once: the operator may save,
                // no transfer is running and no row is being edited.
                if (coluna == kIntegracao && pbSalva->isEnabled() &&
                    TwoListPicker::dataRows(*dbgEmbarcadorDir) > 0)
                    MarcaIntegracaoTodos();
            });

    gbEdicao = new QGroupBox(QStringLiteral("Edição"), client());
    gbEdicao->setObjectName(QStringLiteral("gbEdicao"));
    auto* g = new QGridLayout(gbEdicao);
    const auto caixa = [&](const char* nome, const QString& rotulo, int linha, int coluna) {
        g->addWidget(new QLabel(rotulo, gbEdicao), linha, coluna);
        auto* e = new QLineEdit(gbEdicao);
        e->setObjectName(QLatin1String(nome));
        g->addWidget(e, linha, coluna + 1);
        return e;
    };
    edtEmbarcador = caixa("edtEmbarcador", QStringLiteral("Embarcador"), 0, 0);
    edtCnpjCpf = caixa("edtCnpjCpf", QStringLiteral("CNPJ / CPF"), 0, 2);
    edtEmbarcador->setReadOnly(true);
    edtCnpjCpf->setReadOnly(true);
    edtSigla = caixa("edtSigla", QStringLiteral("Sigla"), 1, 0);
    edtSigla->setMaxLength(40);
    edtFreeTime = caixa("edtFreeTime", QStringLiteral("Tempo Carência (min)"), 1, 2);
    edtNrProposta = caixa("edtNrProposta", QStringLiteral("Nº Proposta Comercial"), 2, 0);
    edtVlProposta = caixa("edtVlProposta", QStringLiteral("Valor Proposta Comercial"), 2, 2);
    kdv::controls::KeyFilter::install(edtFreeTime, kdv::controls::isDigitKey);
    kdv::controls::KeyFilter::install(edtNrProposta, kdv::controls::isDigitKey);
    g->addWidget(new QLabel(QStringLiteral("Utiliza Integração"), gbEdicao), 3, 0);
    cbIntegracao = new QComboBox(gbEdicao);
    cbIntegracao->setObjectName(QStringLiteral("cbIntegracao"));
    cbIntegracao->addItems({kSim, kNao});
    g->addWidget(cbIntegracao, 3, 1);
    btSalvaEditEmbarcador =
        kdv::forms::newButton(gbEdicao, "btSalvaEditEmbarcador", QStringLiteral("Salvar"), "");
    btCancelaEditEmbarcador =
        kdv::forms::newButton(gbEdicao, "btCancelaEditEmbarcador", QStringLiteral("Cancelar"), "");
    g->addWidget(btSalvaEditEmbarcador, 3, 2);
    g->addWidget(btCancelaEditEmbarcador, 3, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Each list in its group with its search box; the edit panel under the selected ones.
    const auto agrupa = [this](const char* nome, const QString& titulo, StringGrid* grade,
                               QLineEdit* busca, QWidget* abaixo) {
        auto* grupo = new QGroupBox(titulo, picker);
        grupo->setObjectName(QLatin1String(nome));
        delete picker->layout()->replaceWidget(grade, grupo);
        auto* v = new QVBoxLayout(grupo);
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Pesquisar"), grupo));
        linha->addWidget(busca, 1);
        v->addLayout(linha);
        v->addWidget(grade, 1);
        if (abaixo)
            v->addWidget(abaixo);
    };
    agrupa("gbDisponiveis", QStringLiteral("Disponíveis"), dbgEmbarcadorEsq, edtPesquisarEsq,
           nullptr);
    agrupa("gbSelecionados", QStringLiteral("Selecionados"), dbgEmbarcadorDir, edtPesquisarDir,
           gbEdicao);
    connect(btSalvaEditEmbarcador, &QPushButton::clicked, this,
            [this] { btSalvaEditEmbarcadorClick(); });
    connect(btCancelaEditEmbarcador, &QPushButton::clicked, this,
            [this] { btCancelaEditEmbarcadorClick(); });
    // The first change of a value puts the window in edit mode.
    connect(edtSigla, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtSigla->cursorPosition();
        edtSigla->setText(t.toUpper());
        edtSigla->setCursorPosition(pos);
        modoEdicao();
    });
    for (QLineEdit* e : {edtFreeTime, edtNrProposta, edtVlProposta})
        connect(e, &QLineEdit::textEdited, this, [this] { modoEdicao(); });
    // `activated` comes from the operator's choice, not from setCurrentIndex, so showing another
    // row doesn't start an edit.
    connect(cbIntegracao, &QComboBox::activated, this, [this] { modoEdicao(); });

    paTransferindo = new QWidget(client());
    paTransferindo->setObjectName(QStringLiteral("paTransferindo"));
    auto* p = new QHBoxLayout(paTransferindo);
    lblTransferindo = new QLabel(QStringLiteral("Transferindo..."), paTransferindo);
    lblTransferindo->setObjectName(QStringLiteral("lblTransferindo"));
    ggTransferindo = new QProgressBar(paTransferindo);
    ggTransferindo->setObjectName(QStringLiteral("ggTransferindo"));
    p->addWidget(lblTransferindo);
    p->addWidget(ggTransferindo, 1);
    paTransferindo->hide();
    layout->addWidget(paTransferindo);
}

void TfrmCadEmbarcaCli::FormCreate() {
    TfrmBase::FormCreate();
    setFixedSize(940, 539);
    modoLista();
}

// A code of 0 or below means that no customer is chosen; nothing is loaded then and the rights
// stay off.
bool TfrmCadEmbarcaCli::clienteValido() const {
    return codigoCliente() > 0;
}

// Loaded once, when the window first shows: a later activation (after a box) keeps what the
// operator moved.
void TfrmCadEmbarcaCli::FormActivate() {
    carrega();
}

// Showing and activating both end in carrega, whichever comes first; carregado_ makes the second
// one do nothing.
void TfrmCadEmbarcaCli::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    carrega();
}

void TfrmCadEmbarcaCli::carrega() {
    if (carregado_)
        return;
    // Set before the queries, so an activation that arrives while they run doesn't load the lists
    // a second time.
    carregado_ = true;
    if (clienteValido()) {
        CarregaDisponiveis();
        CarregaSelecionados();
    }
    // Comes after the lists are filled, because modoLista, which it calls last, enables the edit
    // fields according to the number of selected rows.
    AplicaDireitosAcesso();
    edtPesquisarEsq->setFocus();
}

// Lists the shippers without a link row for this customer, as stored in the database. It reads
// nothing of the moves still in memory, so calling it in the middle of the operator's work would
// offer shippers already moved to the other list.
void TfrmCadEmbarcaCli::CarregaDisponiveis() {
    QList<QStringList> linhas;
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT P.CDPFJ, P.DSNOME, P.NRCGCCPF FROM EMBARCADOR E "
                                      "(NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = "
                                      "E.CDEMBARCADOR WHERE NOT EXISTS (SELECT 1 FROM EMBARCACLI "
                                      "C (NOLOCK) WHERE C.CDCLI = :CLI AND C.CDEMBARCADOR = "
                                      "P.CDPFJ) ORDER BY P.DSNOME"),
                       Params{{QStringLiteral("CLI"), codigoCliente()}}))
        for (q.first(); !q.eof(); q.next()) {
            QStringList l(kColunas);
            l[kNome] = q.field(1)->asString();
            l[kCpfCnpjBruto] = q.field(2)->asString();
            l[kCpfCnpj] = kdv::FormataCPFCNPJ(l[kCpfCnpjBruto]);
            l[kCodigo] = q.field(0)->asString();
            linhas.append(l);
        }
    // Also reached when the query gives nothing: an empty list of rows clears the grid.
    preenche(*dbgEmbarcadorEsq, linhas);
}

namespace {

// A selected shipper's row of the list from its link row's values. `mostrada`, when given, is
// the same shipper's row as the list shows it: its formatted texts are kept where their values
// are the same.
QStringList linhaSelecionada(const QString& codigo, const QString& cpfCnpjBruto,
                             const QString& nome, const QString& sigla, const QVariant& integracao,
                             const QVariant& freeTime, const QVariant& nrProposta,
                             const QVariant& vlProposta, const QStringList* mostrada = nullptr) {
    QStringList l(kColunas);
    l[kCodigo] = codigo;
    l[kCpfCnpjBruto] = cpfCnpjBruto;
    // The formatted text is taken over only when the plain number is the same, which spares a
    // formatting call per row after a save without risking an outdated text.
    l[kCpfCnpj] = mostrada && mostrada->at(kCpfCnpjBruto) == cpfCnpjBruto
                      ? mostrada->at(kCpfCnpj)
                      : kdv::FormataCPFCNPJ(cpfCnpjBruto);
    l[kNome] = nome;
    l[kSigla] = sigla;
    l[kFlIntegracao] = textoInteiro(integracao);
    // Exactly 1 counts as using the integration; NULL arrives here as "0" and shows "NÃO".
    l[kIntegracao] = l[kFlIntegracao] == QLatin1String("1") ? kSim : kNao;
    l[kFreeTime] = textoInteiro(freeTime);
    l[kNrProposta] = textoInteiro(nrProposta);
    // NULL becomes "0", the same text moveUm gives a new row, so a row saved with no proposal
    // value compares equal to the one on screen.
    l[kVlPropostaBruto] =
        vlProposta.isNull() ? QStringLiteral("0") : vlProposta.value<Decimal>().toEngineText();
    l[kVlProposta] = mostrada && mostrada->at(kVlPropostaBruto) == l[kVlPropostaBruto]
                         ? mostrada->at(kVlProposta)
                         : TfrmCadEmbarcaCli::formataValor(l[kVlPropostaBruto]);
    return l;
}

}  // namespace

// The customer's link rows in the list, in the database's order. After a save, `escritas` holds
// the rows it wrote by shipper code: only the order is read then, and a row the save does not
// know has the whole list read again. `mostrados`: the codes of the list's rows in its order when
// the save wrote each as the list shows it; read back in that order, the list is left as it is.
void TfrmCadEmbarcaCli::CarregaSelecionados(const QHash<int, QStringList>& escritas,
                                            const QList<int>& mostrados) {
    // This list is the reference for the next save, which compares it with what was written to
    // find the shippers removed. It must therefore mirror the database, and is rebuilt here and
    // nowhere else.
    EmbarcadoresCarregados.clear();
    QList<QStringList> linhas;
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    const Params cliente{{QStringLiteral("CLI"), codigoCliente()}};
    // Starts false when the caller gave no codes, and the cells are then written in full.
    bool mesmaOrdem = !mostrados.isEmpty();
    if (!escritas.isEmpty()) {
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT C.CDEMBARCADOR FROM EMBARCACLI C (NOLOCK) INNER "
                                          "JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = "
                                          "C.CDEMBARCADOR WHERE C.CDCLI = :CLI ORDER BY P.DSNOME"),
                           cliente))
            for (q.first(); !q.eof(); q.next()) {
                const int codigo = int(q.field(0)->asInteger());
                const auto l = escritas.constFind(codigo);
                if (l == escritas.cend()) {
                    // The shipper read has no row in `escritas`, for instance because someone else
                    // linked it meanwhile. Called without arguments, the method takes the full
                    // query instead, and clears the half-filled list of codes first.
                    CarregaSelecionados();
                    return;
                }
                // Compares position by position, the size check keeping the index within range.
                // With 7, 3 on screen, reading 7, 3 keeps it true, while 3, 7 makes it false at
                // the first row. A shipper just added stands at the end of the list but is read
                // back by name, so adding often changes the order.
                mesmaOrdem = mesmaOrdem && linhas.size() < mostrados.size() &&
                             mostrados[linhas.size()] == codigo;
                linhas.append(*l);
                EmbarcadoresCarregados.append(codigo);
            }
    } else if (kdv::SelectSQL(
                   q,
                   QStringLiteral("SELECT C.CDEMBARCADOR, P.NRCGCCPF, P.DSNOME, C.DSSIGLA, "
                                  "C.FLINTEGRACAO, C.VLFREETIME, C.NRPROPCOMERCIAL, "
                                  "C.VLPROPCOMERCIAL FROM EMBARCACLI C (NOLOCK) INNER JOIN "
                                  "CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDEMBARCADOR WHERE "
                                  "C.CDCLI = :CLI ORDER BY P.DSNOME"),
                   cliente)) {
        for (q.first(); !q.eof(); q.next()) {
            linhas.append(linhaSelecionada(q.field(0)->asString(), q.field(1)->asString(),
                                           q.field(2)->asString(), q.field(3)->asString(),
                                           q.field(4)->value(), q.field(5)->value(),
                                           q.field(6)->value(), q.field(7)->value()));
            EmbarcadoresCarregados.append(q.field(0)->asInteger());
        }
    }
    // Equal sizes are needed too: with 7, 3, 9 on screen and only 7, 3 read back, each comparison
    // held, yet the list has a row too many.
    preenche(*dbgEmbarcadorDir, linhas, mesmaOrdem && linhas.size() == mostrados.size());
    if (TwoListPicker::dataRows(*dbgEmbarcadorDir) > 0)
        dbgEmbarcadorDir->setCurrentCell(0, kNome);
    // Called even after setCurrentCell, because the grid sends no change signal when that cell was
    // already current, and because an empty list must blank the panel.
    mostraLinha();
}

void TfrmCadEmbarcaCli::AplicaDireitosAcesso() {
    // The right's code is this prefix plus a three-digit suffix: in module 20 the right to save is
    // "200210005", elsewhere "300210005".
    const QString prefixo = CodModulo == 20 ? QStringLiteral("200210") : QStringLiteral("300210");
    const auto direito = [&](const char* sufixo) {
        return kdv::PossuiDireitoAcesso(prefixo + QLatin1String(sufixo));
    };
    // Without a customer nothing is offered.
    const bool cliente = clienteValido();
    DireitoSalvar = cliente && direito("005");
    // Moving rows makes sense only for someone who can save the result, so each of the four move
    // rights also depends on DireitoSalvar. With no customer that is false, and the && leaves the
    // rights unqueried.
    DireitoAdiciona = DireitoSalvar && direito("001");
    DireitoAdicionaTodos = DireitoSalvar && direito("002");
    DireitoRemove = DireitoSalvar && direito("003");
    DireitoRemoveTodos = DireitoSalvar && direito("004");
    modoLista();
}

// Single place where the normal state of the controls is worked out, from transferindo_, the
// rights and the number of selected rows. It ends edit mode as well, so calling it during an edit
// frees the lists while the panel still shows typed values.
void TfrmCadEmbarcaCli::modoLista() {
    editando_ = false;
    const bool livre = !transferindo_;
    for (QWidget* w :
         {static_cast<QWidget*>(dbgEmbarcadorEsq), static_cast<QWidget*>(dbgEmbarcadorDir),
          static_cast<QWidget*>(edtPesquisarEsq), static_cast<QWidget*>(edtPesquisarDir)})
        w->setEnabled(livre);
    pbRetorna->setEnabled(livre);
    pbSalva->setEnabled(livre && DireitoSalvar);
    btnEsqParaDir->setEnabled(livre && DireitoAdiciona);
    btnEsqParaDirTodos->setEnabled(livre && DireitoAdicionaTodos);
    btnDirParaEsq->setEnabled(livre && DireitoRemove);
    btnDirParaEsqTodos->setEnabled(livre && DireitoRemoveTodos);
    btSalvaEditEmbarcador->setEnabled(false);
    btCancelaEditEmbarcador->setEnabled(false);
    // With no selected row there is nothing the fields could be written to, so they stay disabled
    // until a shipper is added.
    const bool edita = livre && TwoListPicker::dataRows(*dbgEmbarcadorDir) > 0;
    for (QWidget* w : {static_cast<QWidget*>(edtSigla), static_cast<QWidget*>(edtFreeTime),
                       static_cast<QWidget*>(edtNrProposta), static_cast<QWidget*>(edtVlProposta),
                       static_cast<QWidget*>(cbIntegracao)})
        w->setEnabled(edita);
}

void TfrmCadEmbarcaCli::modoEdicao() {
    // The second key of an edit finds editando_ already set and returns; mostrando_ covers changes
    // made by mostraLinha itself.
    if (editando_ || mostrando_)
        return;
    editando_ = true;
    // Locking the lists keeps the current row fixed until the edit is confirmed or cancelled,
    // which btSalvaEditEmbarcadorClick relies on: it writes to whatever row is current. Salvar is
    // locked too, since it reads the cells and would miss the typed values.
    for (QWidget* w :
         {static_cast<QWidget*>(dbgEmbarcadorEsq), static_cast<QWidget*>(dbgEmbarcadorDir),
          static_cast<QWidget*>(edtPesquisarEsq), static_cast<QWidget*>(edtPesquisarDir),
          static_cast<QWidget*>(pbSalva), static_cast<QWidget*>(pbRetorna),
          static_cast<QWidget*>(btnEsqParaDir), static_cast<QWidget*>(btnEsqParaDirTodos),
          static_cast<QWidget*>(btnDirParaEsq), static_cast<QWidget*>(btnDirParaEsqTodos)})
        w->setEnabled(false);
    btSalvaEditEmbarcador->setEnabled(true);
    btCancelaEditEmbarcador->setEnabled(true);
}

// The edit panel shows the selected list's current row.
void TfrmCadEmbarcaCli::mostraLinha() {
    mostrando_ = true;
    // Qt counts the current row from 0 and gives -1 for none, while cell() counts data from 1. No
    // current row thus becomes 0, and `tem` is false.
    const int r = dbgEmbarcadorDir->currentRow() + 1;
    const bool tem = r >= 1 && !dbgEmbarcadorDir->cell(kNome, r).isEmpty();
    const auto celula = [&](int c) { return tem ? dbgEmbarcadorDir->cell(c, r) : QString(); };
    edtEmbarcador->setText(celula(kNome));
    edtCnpjCpf->setText(celula(kCpfCnpj));
    edtSigla->setText(celula(kSigla));
    edtFreeTime->setText(celula(kFreeTime));
    edtNrProposta->setText(celula(kNrProposta));
    edtVlProposta->setText(tem ? formataValor(celula(kVlPropostaBruto)) : QString());
    // Index 0 is "SIM", 1 is "NÃO", and -1 leaves the combo blank when there is no row to show.
    cbIntegracao->setCurrentIndex(celula(kFlIntegracao) == QLatin1String("1") ? 0 : tem ? 1 : -1);
    mostrando_ = false;
}

// Confirms the panel into the current row's cells; nothing reaches the database before
// GravaEmbarcadores.
void TfrmCadEmbarcaCli::btSalvaEditEmbarcadorClick() {
    const int r = dbgEmbarcadorDir->currentRow() + 1;
    if (editando_ && r >= 1 && !dbgEmbarcadorDir->cell(kNome, r).isEmpty()) {
        StringGrid& g = *dbgEmbarcadorDir;
        g.setCell(kSigla, r, edtSigla->text().toUpper());
        // Reading the text as a number and writing it back normalizes it: "015" becomes "15", and
        // an empty box becomes "0".
        g.setCell(kFreeTime, r, textoInteiro(edtFreeTime->text().trimmed().toLongLong()));
        g.setCell(kNrProposta, r, textoInteiro(edtNrProposta->text().trimmed().toLongLong()));
        const QVariant valor = leValor(edtVlProposta->text());
        // The plain text goes to the hidden cell that the save reads, the formatted one to the
        // visible cell. An amount that leValor returns as null is kept as "0", which the save
        // writes as NULL.
        const QString motor =
            valor.isNull() ? QStringLiteral("0") : valor.value<Decimal>().toEngineText();
        g.setCell(kVlPropostaBruto, r, motor);
        g.setCell(kVlProposta, r, formataValor(motor));
        // Only "SIM" and "NÃO" change the flag.
        if (cbIntegracao->currentText() == kSim || cbIntegracao->currentText() == kNao) {
            const bool sim = cbIntegracao->currentText() == kSim;
            g.setCell(kFlIntegracao, r, sim ? QStringLiteral("1") : QStringLiteral("0"));
            g.setCell(kIntegracao, r, sim ? kSim : kNao);
        }
        Modificado = true;
    }
    modoLista();
    mostraLinha();
}

// The cells weren't touched while typing, so reading the current row again is enough to undo the
// edit.
void TfrmCadEmbarcaCli::btCancelaEditEmbarcadorClick() {
    modoLista();
    mostraLinha();
}

// Sets the flag of all selected rows to the opposite of the current row's. If the current row has
// "1", the question offers to turn the integration off and a yes gives each row "0" and "NÃO",
// including rows that already had it; with no current row it offers to turn it on.
void TfrmCadEmbarcaCli::MarcaIntegracaoTodos() {
    const int atual = dbgEmbarcadorDir->currentRow() + 1;
    const bool usa = atual >= 1 &&
                     dbgEmbarcadorDir->cell(kFlIntegracao, atual) != QLatin1String("0") &&
                     !dbgEmbarcadorDir->cell(kFlIntegracao, atual).isEmpty();
    const QString pergunta =
        usa ? QStringLiteral(
                  "Deseja marcar todos os embarcadores para não utilizarem a integração?")
            : QStringLiteral("Deseja marcar todos os embarcadores para utilizarem a integração?");
    if (Confirma(pergunta, QStringLiteral("ATENÇÃO"), 1) != MsgButton::Yes)
        return;
    for (int r = 1; r < dbgEmbarcadorDir->rows(); ++r) {
        dbgEmbarcadorDir->setCell(kFlIntegracao, r,
                                  usa ? QStringLiteral("0") : QStringLiteral("1"));
        dbgEmbarcadorDir->setCell(kIntegracao, r, usa ? kNao : kSim);
    }
    Modificado = true;
    // The panel still shows the flag from before, and changing cells doesn't move the current
    // cell, so no signal would refresh it.
    mostraLinha();
}

// One row from the current row of one list to the end of the other.
bool TfrmCadEmbarcaCli::moveUm(bool paraSelecionados) {
    StringGrid& origem = paraSelecionados ? *dbgEmbarcadorEsq : *dbgEmbarcadorDir;
    StringGrid& destino = paraSelecionados ? *dbgEmbarcadorDir : *dbgEmbarcadorEsq;
    if (TwoListPicker::dataRows(origem) == 0)
        return false;
    // Without a current row, currentRow() is -1 and the first row is taken.
    const int r = std::max(1, origem.currentRow() + 1);
    QStringList l(kColunas);
    // The sigla travels in both directions, so a shipper removed and added again before saving
    // still has it, while the flag, free time and proposal start again from zero.
    for (int c : {kNome, kCpfCnpj, kSigla, kCodigo, kCpfCnpjBruto})
        l[c] = origem.cell(c, r);
    // A shipper gained starts without link data; one given back loses it.
    if (paraSelecionados) {
        l[kFlIntegracao] = QStringLiteral("0");
        l[kIntegracao] = kNao;
        l[kFreeTime] = l[kNrProposta] = QStringLiteral("0");
        l[kVlPropostaBruto] = QStringLiteral("0");
        l[kVlProposta] = formataValor(l[kVlPropostaBruto]);
    }
    TwoListPicker::append(destino, l);
    // The row is deleted after its cells were copied; r would point to the next shipper if this
    // came first.
    origem.deleteRow(r);
    return true;
}

void TfrmCadEmbarcaCli::AdicionaEmbarcador() {
    if (moveUm(true)) {
        Modificado = true;
        modoLista();
    }
}

void TfrmCadEmbarcaCli::RemoveEmbarcador() {
    if (moveUm(false)) {
        Modificado = true;
        modoLista();
        // Deleting a row can put another shipper under the same row number, which need not raise a
        // change signal, so the panel is refreshed here.
        mostraLinha();
    }
}

void TfrmCadEmbarcaCli::AdicionaTodos() {
    transfere(true);
}

void TfrmCadEmbarcaCli::RemoveTodos() {
    transfere(false);
}

// Opens and closes a long operation. transferindo_ has to be set before modoLista runs, since
// modoLista reads it to lock or free the controls. Each start must be paired with progresso(false)
// on each way out, or the window stays locked.
void TfrmCadEmbarcaCli::progresso(bool visivel, int maximo) {
    transferindo_ = visivel;
    // A maximum of 0 would turn the bar into Qt's endless busy indicator, so an empty list uses 1.
    ggTransferindo->setMaximum(std::max(maximo, 1));
    ggTransferindo->setValue(0);
    paTransferindo->setVisible(visivel);
    modoLista();
    if (!visivel)
        mostraLinha();
}

// Every row of one list to the other, from the first, with the count still to go.
void TfrmCadEmbarcaCli::transfere(bool paraSelecionados) {
    StringGrid& origem = paraSelecionados ? *dbgEmbarcadorEsq : *dbgEmbarcadorDir;
    // Counted once before the loop, because the source shrinks with each move. With three rows the
    // label counts 3, 2, 1 while the gauge rises to 3.
    const int total = TwoListPicker::dataRows(origem);
    if (total == 0)
        return;
    progresso(true, total);
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < total; ++i) {
        lblTransferindo->setText((paraSelecionados ? QStringLiteral("Transferindo...>> ")
                                                   : QStringLiteral("Transferindo...<< ")) +
                                 QString::number(TwoListPicker::dataRows(origem)));
        // moveUm takes the current row, so selecting the first one each time keeps the order of
        // the source list in the destination.
        origem.setCurrentCell(0, kNome);
        moveUm(paraSelecionados);
        atendeJanela(relogio, ggTransferindo, i + 1);
    }
    Modificado = true;
    progresso(false);
}

// Jumps to the first name that begins with the text, ignoring case. Empty text or no match leaves
// the selection where it was.
void TfrmCadEmbarcaCli::edtPesquisarEsqChange() {
    const QString texto = edtPesquisarEsq->text().trimmed();
    if (texto.isEmpty())
        return;
    for (int r = 1; r < dbgEmbarcadorEsq->rows(); ++r)
        if (dbgEmbarcadorEsq->cell(kNome, r).startsWith(texto, Qt::CaseInsensitive)) {
            dbgEmbarcadorEsq->setCurrentCell(r - 1, kNome);
            return;
        }
}

void TfrmCadEmbarcaCli::edtPesquisarDirChange() {
    const QString texto = edtPesquisarDir->text().trimmed();
    if (texto.isEmpty())
        return;
    // All names are tried before any sigla: for "AB", a name match in row 5 wins over a sigla
    // match in row 2.
    for (int coluna : {int(kNome), int(kSigla)})
        for (int r = 1; r < dbgEmbarcadorDir->rows(); ++r)
            if (!dbgEmbarcadorDir->cell(kNome, r).isEmpty() &&
                dbgEmbarcadorDir->cell(coluna, r).startsWith(texto, Qt::CaseInsensitive)) {
                dbgEmbarcadorDir->setCurrentCell(r - 1, kNome);
                return;
            }
}

// The customer's rows written again from the selected list, and the shippers that left it taken
// out of the customer's active rules, all in one transaction.
bool TfrmCadEmbarcaCli::GravaEmbarcadores() {
    const int total = TwoListPicker::dataRows(*dbgEmbarcadorDir);
    // Locks the window before the first write, because atendeJanela handles events between the
    // inserts.
    progresso(true, total);
    lblTransferindo->setText(QStringLiteral("Desvinculando registros..."));
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    const QVariant cdCliente = codigoCliente();
    const Params cliente{{QStringLiteral("CLI"), cdCliente}};
    QHash<int, QStringList> gravados;  // the rows written, by shipper code
    QList<int> mostrados;              // their codes in the list's order, while written as shown
    bool comoMostrados = true;
    try {
        banco.beginTransaction();
        banco.execute(QStringLiteral("DELETE FROM EMBARCACLI WHERE CDCLI = :CLI"), cliente);
        // Read once, so the rows of one save share a single time, in both the inclusion and the
        // change column.
        const QDateTime agora = kdv::base::now();
        QElapsedTimer relogio;
        relogio.start();
        // The rows as the list shows them, read before the writes (the list is disabled while
        // they run): the inserts then follow one another without the grid's code between them.
        const StringGrid& g = *dbgEmbarcadorDir;
        QList<QStringList> mostradas(total, QStringList(kColunas));
        for (int r = 1; r <= total; ++r)
            for (int c = 0; c < kColunas; ++c)
                mostradas[r - 1][c] = g.cell(c, r);
        struct Escrita {
            int linha;
            int codigo;
            QVariant integracao, freeTime, nrProposta, vlProposta;
        };
        QList<Escrita> escritas;
        escritas.reserve(total);
        for (int r = 1; r <= total; ++r) {
            const QStringList& mostrada = mostradas[r - 1];
            if (mostrada[kNome].trimmed().isEmpty()) {
                // A row without a name isn't written, so the list on screen no longer matches what
                // was stored and must be filled again after the save.
                comoMostrados = false;
                continue;
            }
            // Keeps the values exactly as sent to the database, NULLs included, so the later
            // comparison is made with what was stored and not with what the cells say.
            Escrita e{r - 1,
                      mostrada[kCodigo].toInt(),
                      mostrada[kFlIntegracao].toInt(),
                      nuloSeZero(mostrada[kFreeTime], false),
                      nuloSeZero(mostrada[kNrProposta], false),
                      nuloSeZero(mostrada[kVlPropostaBruto], true)};
            const Params p{{QStringLiteral("CLI"), cdCliente},
                           {QStringLiteral("EMB"), e.codigo},
                           {QStringLiteral("SIGLA"), mostrada[kSigla]},
                           {QStringLiteral("AGORA"), agora},
                           {QStringLiteral("OP"), CodOperador},
                           {QStringLiteral("INTEG"), e.integracao},
                           {QStringLiteral("FREE"), e.freeTime},
                           {QStringLiteral("NRPROP"), e.nrProposta},
                           {QStringLiteral("VLPROP"), e.vlProposta}};
            banco.execute(QStringLiteral("INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, "
                                         "DTINCL, DTALTER, CDOP, FLINTEGRACAO, VLFREETIME, "
                                         "NRPROPCOMERCIAL, VLPROPCOMERCIAL) VALUES (:CLI, :EMB, "
                                         ":SIGLA, :AGORA, :AGORA, :OP, :INTEG, :FREE, :NRPROP, "
                                         ":VLPROP)"),
                          p);
            escritas.append(std::move(e));
            // Must stand before atendeJanela, which restarts the clock once 100 ms have passed;
            // after it, this test would almost never hold. Here the new text is set just before
            // the window repaints.
            if (relogio.elapsed() >= 100)
                lblTransferindo->setText(QStringLiteral("Salvando... %1 de %2").arg(r).arg(total));
            atendeJanela(relogio, ggTransferindo, r);
        }
        // The rows as the list reads them back, so that the list needs no reload.
        for (const Escrita& e : std::as_const(escritas)) {
            const QStringList& mostrada = mostradas[e.linha];
            QStringList escrita = linhaSelecionada(
                QString::number(e.codigo), mostrada[kCpfCnpjBruto], mostrada[kNome],
                mostrada[kSigla], e.integracao, e.freeTime, e.nrProposta, e.vlProposta, &mostrada);
            // Once one row differs from its cells this stays false, and the codes gathered so far
            // are dropped when the list is loaded again.
            comoMostrados = comoMostrados && escrita == mostrada;
            if (comoMostrados)
                mostrados.append(e.codigo);
            gravados.insert(e.codigo, std::move(escrita));
        }
        ggTransferindo->setValue(0);
        lblTransferindo->setText(QStringLiteral("Finalizando... "));
        QList<int> removidos;
        // The shippers loaded earlier but not written now: with 5, 8, 9 loaded and 5, 9, 12
        // written, only 8 is removed from the rules. A shipper added and removed again before the
        // save was never loaded and so isn't touched.
        for (int c : std::as_const(EmbarcadoresCarregados))
            if (!gravados.contains(c) && !removidos.contains(c))
                removidos.append(c);
        // Before the commit, so the links and the rules change together or not at all.
        DesvinculaEmbarcadoresRegras(removidos);
        banco.commit();
    } catch (const std::exception&) {
        // beginTransaction itself may be what failed, and then there is nothing to roll back.
        if (banco.inTransaction())
            banco.rollback();
        progresso(false);
        MsgAviso(QStringLiteral("Não foi possível atualizar as Informações!"),
                 QStringLiteral("Aviso"));
        return false;
    }
    // Also makes EmbarcadoresCarregados match the new links; without that, the next save would
    // compare with the old ones. If nothing was written, `gravados` is empty and the full query
    // runs.
    CarregaSelecionados(gravados, comoMostrados ? mostrados : QList<int>());
    lblTransferindo->setText(QStringLiteral("Processo finalizado."));
    // Compares the rows read back with the count at the start. They differ, for example, when a
    // row without a name was skipped or another user changed the customer's links in the meantime.
    MsgAviso(
        TwoListPicker::dataRows(*dbgEmbarcadorDir) != total
            ? QStringLiteral("Alguns Embarcadores podem não terem sido atualizados corretamente.")
            : QStringLiteral("Informações atualizadas com sucesso!"),
        QStringLiteral("Aviso"));
    // From here on, closing the window asks nothing until the next change.
    Modificado = false;
    progresso(false);
    return true;
}

// Each shipper given leaves the shipper list of every active rule of the customer, with a
// history row per rule. Runs inside the save's transaction.
void TfrmCadEmbarcaCli::DesvinculaEmbarcadoresRegras(const QList<int>& removidos) {
    if (removidos.isEmpty())
        return;
    QStringList codigos;
    for (int c : removidos)
        codigos << QString::number(c);
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    // The codes travel as one text parameter, such as "8,12", which dbo.f_SplitChar turns back
    // into rows on the server; one statement thus serves any number of shippers.
    const Params p{{QStringLiteral("CLI"), codigoCliente()},
                   {QStringLiteral("CODIGOS"), codigos.join(QLatin1Char(','))},
                   {QStringLiteral("OP"), CodOperador},
                   {QStringLiteral("ACAO"), kRemoveDasRegras}};
    // Shared by both statements, so the rows recorded in the history are chosen by the same
    // condition as the rows deleted.
    const QString regras = QStringLiteral(
        "cdEmbarcador IN (SELECT * FROM dbo.f_SplitChar(:CODIGOS, ',')) AND cdGerRiscoCli IN "
        "(SELECT G.cdGerRiscoCli FROM GerRiscoCli G WHERE G.CdCli = :CLI AND G.flSituacao = 1)");
    // The history has to be written first, because it is selected from the very rows the DELETE
    // takes away.
    banco.execute(QStringLiteral("INSERT INTO GerRiscoCliEmbHist (cdGerRiscoCli, cdEmbarcador, "
                                 "cdOp, dtIncl, dsAcao) SELECT cdGerRiscoCli, cdEmbarcador, :OP, "
                                 "GETDATE(), :ACAO FROM GerRiscoCliEmb WHERE ") +
                      regras,
                  p);
    banco.execute(QStringLiteral("DELETE FROM GerRiscoCliEmb WHERE ") + regras, p);
}

// Asks only when there are unsaved changes and Salvar is enabled; an operator without the right to
// save could do nothing with the question.
bool TfrmCadEmbarcaCli::FormCloseQuery() {
    if (!pbSalva->isEnabled() || !Modificado)
        return true;
    switch (ConfirmaSimNaoCancela(
        QStringLiteral("Este registro foi modificado!\r\nVocê deseja salvar estas alterações?"),
        QStringLiteral("Aviso"))) {
        case MsgButton::Yes:
            GravaEmbarcadores();
            return true;
        case MsgButton::No:
            return true;
        // Cancel, or any answer other than yes and no, keeps the window open.
        default:
            return false;
    }
}

// The mask always shows two decimals and at least one digit before them, so "0" appears as a zero
// with cents rather than as a blank.
QString TfrmCadEmbarcaCli::formataValor(const QString& valorMotor) {
    return Decimal::parseEngine(valorMotor).format(QStringLiteral("###,###,##0.00"));
}

// Typed with either separator: the workstation's form first, then the other one, where the
// last "," or "." starts the cents.
QVariant TfrmCadEmbarcaCli::leValor(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // The order decides ambiguous amounts: a text valid in the workstation's notation is taken
    // that way, even if it could be read otherwise.
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        QString s = t;
        // For "1.234,56" on a workstation that writes a point before the cents, the comma is the
        // last separator and stays. The point is removed, giving "1234,56", and the comma then
        // becomes a point: 1234.56.
        const int decimal =
            std::max(s.lastIndexOf(QLatin1Char(',')), s.lastIndexOf(QLatin1Char('.')));
        // Runs backwards because remove() shifts what follows; the indexes still to be visited
        // keep their meaning.
        for (int i = s.size() - 1; i >= 0; --i)
            if ((s[i] == QLatin1Char(',') || s[i] == QLatin1Char('.')) && i != decimal)
                s.remove(i, 1);
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        v = s.toDouble(&ok);
    }
    if (!ok)
        return {};
    try {
        // Goes through a text with four decimals and a point, the notation parseEngine reads;
        // digits beyond the fourth decimal are rounded away. A number Decimal refuses ends as
        // null, like unreadable text.
        return QVariant::fromValue(Decimal::parseEngine(QString::number(v, 'f', 4)));
    } catch (const kdv::base::DecimalError&) {
        return {};
    }
}

// The wheel moves the active grid one row, as its arrow keys do; Ctrl+Del does nothing.
bool TfrmCadEmbarcaCli::eventFilter(QObject* watched, QEvent* event) {
    for (StringGrid* g : {dbgEmbarcadorEsq, dbgEmbarcadorDir}) {
        // Only the grid with the focus reacts, so turning the wheel over the other list doesn't
        // move its selection.
        if (g->hasFocus() && kdv::controls::wheelAsArrowKey(g, watched, event))
            return true;
        if (watched == g && event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Returning true ends the event here, so the key never reaches the grid; rows leave a
            // list through the move buttons and double clicks, which check the rights.
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
                return true;
        }
    }
    return TfrmBase::eventFilter(watched, event);
}
