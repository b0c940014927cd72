/*
 * Maintains, for one customer, the pseudonyms of its carriers and the links that make one carrier
 * stand for another. The current record of the carrier query drives the screen: when it changes,
 * the pseudonyms and the two picker lists are read again for it. A link or unlink is written to
 * TRANSPCLI straight away and both lists are then reread, so the screen follows the database and
 * not the gesture. The list filters work on rows kept in memory. The customer must be set before
 * CarregaTransportadoras is called, and the operator code before a pseudonym is added or removed.
 */
#include "customers/uDeParaTranspCli.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/CursorEspera.h"

using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kErroVincular = QStringLiteral("Erro ao gravar transportadora vinculada.\r\n");
const QString kErroDesvincular = QStringLiteral("Erro ao desvincular trasportadora.\r\n");
const QString kJaVinculada =
    QStringLiteral("Transportadora já possui uma transportadora vinculada.");

// The edit is bound to no data set here; it serves as a plain text box that turns typing into
// capitals and stops at the given length.
QLineEdit* caixaMaiusculas(QWidget* pai, const char* nome, int tamanho) {
    auto* e = new kdv::controls::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setCharCase(kdv::controls::CharCase::Upper);
    e->setMaxLength(tamanho);
    return e;
}

// Builds a read-only grid over a data set the caller owns. Its columns share the whole width, so a
// single-column grid fills its place.
kdv::controls::DBGrid* grade(QWidget* pai, const char* nome, DataSet* dados,
                             QList<kdv::controls::GridColumn> colunas) {
    auto* g = new kdv::controls::DBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setDataSet(dados);
    g->setEditable(false);
    g->dataModel()->setColumns(colunas);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

// The rows of a read: name and code, in the order read.
QList<QStringList> linhasLidas(DataSet& q, const char* nome) {
    QList<QStringList> linhas;
    // A set that is not open yields an empty list, which callers show as an empty grid.
    if (!q.isActive())
        return linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << QStringList{q.fieldByName(QLatin1String(nome)).asString(),
                              q.fieldByName(QStringLiteral("cdtransp")).asString()};
    q.close();
    return linhas;
}

// "IN (:C0, :C1...)" with each code bound.
QString listaCodigos(const QList<int>& codigos, kdv::db::Params& p) {
    // The codes 12 and 40 return ":C0, :C1" and add C0 = 12 and C1 = 40 to p. The same p must
    // therefore go with the statement that receives the text, and it must hold no other names of
    // that form.
    QStringList marcas;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString nome = QStringLiteral("C%1").arg(i);
        marcas << QLatin1Char(':') + nome;
        p.set(nome, codigos[i]);
    }
    return marcas.join(QStringLiteral(", "));
}

}  // namespace

TfrmDeParaTranspCli::TfrmDeParaTranspCli(QWidget* owner) : kdv::forms::Form(owner) {
    setObjectName(QStringLiteral("frmDeParaTranspCli"));
    setWindowTitle(QStringLiteral("De/Para Transportadora"));
    // The form is the parent of these sets, so they live as long as the grids that show them.
    const auto ado = [this](const char* nome) {
        auto* q = new DataSet(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
        q->setObjectName(QLatin1String(nome));
        return q;
    };
    qryTransp = ado("qryTransp");
    qryPseudonimos = ado("qryPseudonimos");
    qryHistorico = ado("qryHistorico");

    auto* raiz = new QVBoxLayout(this);
    pcDePara = new QTabWidget(this);
    pcDePara->setObjectName(QStringLiteral("pcDePara"));
    raiz->addWidget(pcDePara);

    auto* tsDePara = new QWidget;
    tsDePara->setObjectName(QStringLiteral("tsDePara"));
    pcDePara->addTab(tsDePara, QStringLiteral("De/Para"));
    auto* corpo = new QGridLayout(tsDePara);
    edtFiltroTransp = caixaMaiusculas(tsDePara, "edtFiltroTransp", 40);
    corpo->addWidget(new QLabel(QStringLiteral("Transportadora"), tsDePara), 0, 0);
    corpo->addWidget(edtFiltroTransp, 1, 0);
    grdTransp = grade(tsDePara, "grdTransp", qryTransp,
                      {{QStringLiteral("dsNomeTransp"),
                        QStringLiteral("Transportadoras do cliente selecionado")}});
    corpo->addWidget(grdTransp, 2, 0, 3, 1);

    edtPseudonimo = caixaMaiusculas(tsDePara, "edtPseudonimo", 40);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), tsDePara);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("Remover"), tsDePara);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    corpo->addWidget(new QLabel(QStringLiteral("Pseudônimo da Transportadora"), tsDePara), 0, 1);
    auto* linhaPseudo = new QHBoxLayout;
    linhaPseudo->addWidget(edtPseudonimo, 1);
    linhaPseudo->addWidget(btnAdicionar);
    linhaPseudo->addWidget(btnRemover);
    corpo->addLayout(linhaPseudo, 1, 1);
    grdPseudonimos = grade(tsDePara, "grdPseudonimos", qryPseudonimos,
                           {{QStringLiteral("dsPseudonimo"),
                             QStringLiteral("Pseudônimos da transportadora selecionada")}});
    corpo->addWidget(grdPseudonimos, 2, 1);

    auto* grupo =
        new QGroupBox(QStringLiteral(" De/Para de transportadoras para integração NFE "), tsDePara);
    grupo->setObjectName(QStringLiteral("gbDePara"));
    auto* gl = new QGridLayout(grupo);
    edtFiltroDisponiveis = caixaMaiusculas(grupo, "edtFiltroDisponiveis", 40);
    edtFiltroVinculadas = caixaMaiusculas(grupo, "edtFiltroVinculadas", 40);
    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("Código")};
    // Each row is a name followed by its code. Column 1, the code, is hidden from the user but is
    // what codigoDaLinha reads to know which carrier to write.
    d.hidden = {1};
    d.typeAhead = false;
    d.source = {
        QStringLiteral("grdDisponiveis"), QStringLiteral("Transportadoras disponíveis"), {}, {}};
    kdv::controls::PickerTarget alvo;
    alvo.list = {QStringLiteral("grdVinculadas"),
                 QStringLiteral("Transportadoras vinculadas a transportadora do cliente"),
                 {},
                 {}};
    alvo.oneIn = {QStringLiteral("BtnRight"), {}};
    alvo.allIn = {QStringLiteral("BtnAllRight"), {}};
    alvo.oneOut = {QStringLiteral("btnLeft"), {}};
    alvo.allOut = {QStringLiteral("BtnAllLeft"), {}};
    d.targets = {alvo};
    // Every move is written here and both lists read again: the rows never move by themselves.
    d.before = [this](const kdv::controls::PickerMove& m) {
        // The handlers count the header as row 0, while currentRow counts data rows from 0, hence
        // the + 1. With nothing selected currentRow is -1, the handler gets 0, and codigoDaLinha
        // turns that into no carrier.
        if (m.inward && m.all)
            vinculaTodas();
        else if (m.inward)
            vinculaUma(grdDisponiveis->currentRow() + 1);
        else if (m.all)
            desvinculaTodas();
        else
            desvinculaUma(grdVinculadas->currentRow() + 1);
        return false;
    };
    picker = new TwoListPicker(d, grupo);
    // The move handler above reaches these grids through the form when a button is used, so
    // assigning them after the picker is built is early enough.
    grdDisponiveis = picker->source();
    grdVinculadas = picker->target(0);
    BtnRight = picker->button(0, true, false);
    BtnAllRight = picker->button(0, true, true);
    btnLeft = picker->button(0, false, false);
    BtnAllLeft = picker->button(0, false, true);
    gl->addWidget(edtFiltroDisponiveis, 0, 0);
    gl->addWidget(edtFiltroVinculadas, 0, 1);
    gl->addWidget(picker, 1, 0, 1, 2);
    corpo->addWidget(grupo, 3, 1, 2, 1);

    auto* tsHistorico = new QWidget;
    tsHistorico->setObjectName(QStringLiteral("tsHistorico"));
    pcDePara->addTab(tsHistorico, QStringLiteral("Histórico"));
    const auto acao = [](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("dsAcao"));
    };
    // Additions get a light green row and other actions a light red one. A row without an action
    // gets an invalid colour, which Qt treats as none set.
    const auto fundo = [acao](const kdv::data::RecordView& r) {
        const QVariant a = acao(r);
        if (a.isNull())
            return QColor();
        return a.toString().toUpper() == u"ADICIONADO" ? QColor(226, 253, 225)
                                                       : QColor(255, 221, 221);
    };
    // Bold marks the same rows that are painted red, so a removal can be told apart without
    // relying on colour.
    const auto negrito = [acao](const kdv::data::RecordView& r) {
        const QVariant a = acao(r);
        return !a.isNull() && a.toString().toUpper() != u"ADICIONADO";
    };
    QList<kdv::controls::GridColumn> colunas;
    for (const auto& [campo, titulo] :
         {std::pair{"dsTransp", "Transportadora"}, std::pair{"dsPseudonimo", "Pseudônimo"},
          std::pair{"dtAlteracao", "Data"}, std::pair{"dsAcao", "Ação"},
          std::pair{"dsOp", "Usuário"}}) {
        kdv::controls::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
        c.background = fundo;
        c.bold = negrito;
        colunas << c;
    }
    grdHistorico = grade(tsHistorico, "grdHistorico", qryHistorico, colunas);
    (new QVBoxLayout(tsHistorico))->addWidget(grdHistorico);

    // Moving through the carriers grid is what reloads the right-hand side; no button is involved.
    connect(qryTransp, &DataSet::afterScroll, this, &TfrmDeParaTranspCli::transportadoraMudou);
    // The text is captured by value because the predicate outlives this call. An empty text
    // switches the filter off. The dependent lists are reloaded explicitly, since filtering can
    // leave another carrier, or none, as the current one.
    connect(edtFiltroTransp, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!qryTransp->isActive())
            return;
        qryTransp->setFilterPredicate([t](const kdv::data::RecordView& r) {
            return r.value(QStringLiteral("dsNomeTransp"))
                .toString()
                .contains(t, Qt::CaseInsensitive);
        });
        qryTransp->setFiltered(!t.isEmpty());
        transportadoraMudou();
    });
    // Typing here redraws from the rows already read, without going to the database; the same
    // holds for the linked list below.
    connect(edtFiltroDisponiveis, &QLineEdit::textChanged, this,
            [this](const QString& t) { mostraLista(*grdDisponiveis, disponiveis_, t); });
    connect(edtFiltroVinculadas, &QLineEdit::textChanged, this,
            [this](const QString& t) { mostraLista(*grdVinculadas, vinculadas_, t); });
    connect(edtPseudonimo, &QLineEdit::textChanged, this, &TfrmDeParaTranspCli::atualizaBotoes);
    // This ties to the selection model the grid has at this moment. If the grid were given another
    // model later, the connection would have to be made again or the remove button would stop
    // following the selection.
    connect(grdPseudonimos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmDeParaTranspCli::atualizaBotoes);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmDeParaTranspCli::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmDeParaTranspCli::btnRemoverClick);
    connect(grdDisponiveis, &QTableWidget::cellClicked, this,
            &TfrmDeParaTranspCli::CarregaPseudonimos);
    // The history is read each time its tab is opened, so changes just made on the first tab are
    // included.
    connect(pcDePara, &QTabWidget::currentChanged, this, [this](int aba) {
        if (pcDePara->widget(aba)->objectName() == u"tsHistorico")
            CarregaHistorico();
        if (QScreen* tela = screen())
            move((tela->geometry().width() - width()) / 2, y());
    });
    // Sets the starting state of the two buttons; it reads the edit, the pseudonym set and its
    // grid, so all three must exist by now.
    atualizaBotoes();
    resize(900, 620);
}

// Returns 0 when the list is closed, empty or filtered down to nothing. The loading methods take a
// value below 1 as no carrier and show empty lists.
int TfrmDeParaTranspCli::transportadoraAtual() const {
    if (!qryTransp->isActive() || qryTransp->isEmpty())
        return 0;
    return qryTransp->fieldByName(QStringLiteral("cdtransp")).value().toInt();
}

// The customer code is held as text and converted here; text that is not a number becomes 0. The
// inner joins leave out a carrier without a row in TRANSP or CADASTROPFJ. After a successful read
// the dependent lists are loaded explicitly, and after a failed one they are left alone.
void TfrmDeParaTranspCli::CarregaTransportadoras() {
    kdv::ui::CursorEspera cursor;
    if (kdv::AdoSelectSQL(
            *qryTransp,
            QStringLiteral("SELECT T.cdtransp, C.dsNome AS dsNomeTransp FROM TRANSPCLI T (NOLOCK) "
                           "INNER JOIN TRANSP R (NOLOCK) ON R.cdTransp = T.cdtransp "
                           "INNER JOIN CADASTROPFJ C (NOLOCK) ON C.CdPFJ = T.cdtransp "
                           "WHERE T.cdcli = :CDCLI ORDER BY C.dsNome"),
            {{QStringLiteral("CDCLI"), CdCliente.toInt()}}))
        transportadoraMudou();
}

void TfrmDeParaTranspCli::transportadoraMudou() {
    CarregaPseudonimos();
    recarregaListas();
}

void TfrmDeParaTranspCli::recarregaListas() {
    CarregaDisponiveis();
    CarregaVinculadas();
}

// Without a current carrier the set is closed, so the grid does not go on showing the pseudonyms
// of the previous one. Both paths end in atualizaBotoes, because the remove button depends on
// these rows.
void TfrmDeParaTranspCli::CarregaPseudonimos() {
    const int atual = transportadoraAtual();
    if (atual < 1) {
        qryPseudonimos->close();
        atualizaBotoes();
        return;
    }
    kdv::ui::CursorEspera cursor;
    kdv::AdoSelectSQL(
        *qryPseudonimos, QStringLiteral("EXEC ZupSpPseudoTranspLista :CDCLI, :CDTRANSP"),
        {{QStringLiteral("CDCLI"), CdCliente.toInt()}, {QStringLiteral("CDTRANSP"), atual}});
    atualizaBotoes();
}

// Offers the carriers that can still be linked to the current one, keeping links one level deep.
// Take carriers 10, 20 and 30 with 20 linked to 10. With 10 current, only 30 is offered, as 20
// already has a link. With 30 current nothing is offered, as 10 is itself the target of a link.
// With 20 current the list is empty, because a linked carrier cannot become a target.
void TfrmDeParaTranspCli::CarregaDisponiveis() {
    disponiveis_.clear();
    const int atual = transportadoraAtual();
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    // The NULL test inside the NOT IN subquery is essential: in SQL a single NULL in that list
    // keeps NOT IN from ever being true, and no carrier would be offered. The memory list was
    // cleared beforehand, so a failed read shows an empty grid and not the rows of another
    // carrier.
    if (atual > 0 &&
        kdv::AdoSelectSQL(
            q,
            QStringLiteral(
                "SELECT T.cdtransp, dbo.RETORNADSNOMEPFJ(T.cdtransp) AS dsNomeTransp "
                "FROM TRANSPCLI T (NOLOCK) WHERE T.cdcli = :CDCLI AND T.cdtransp <> :CDTRANSP "
                "AND T.cdTranspVinculo IS NULL AND T.cdtransp NOT IN (SELECT V.cdTranspVinculo "
                "FROM TRANSPCLI V (NOLOCK) WHERE V.cdcli = :CDCLI AND V.cdTranspVinculo IS NOT "
                "NULL) AND NOT EXISTS (SELECT 1 FROM TRANSPCLI A (NOLOCK) WHERE A.cdcli = :CDCLI "
                "AND A.cdtransp = :CDTRANSP AND A.cdTranspVinculo IS NOT NULL) "
                "ORDER BY dsNomeTransp"),
            {{QStringLiteral("CDCLI"), CdCliente.toInt()}, {QStringLiteral("CDTRANSP"), atual}}))
        disponiveis_ = linhasLidas(q, "dsNomeTransp");
    mostraLista(*grdDisponiveis, disponiveis_, edtFiltroDisponiveis->text());
}

// Reads the link from its other end: the rows whose link points at the current carrier. If 20 is
// linked to 10, then 20 appears here while 10 is current.
void TfrmDeParaTranspCli::CarregaVinculadas() {
    vinculadas_.clear();
    const int atual = transportadoraAtual();
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    if (atual > 0 &&
        kdv::AdoSelectSQL(
            q,
            QStringLiteral("SELECT T.cdtransp, dbo.RETORNADSNOMEPFJ(T.cdtransp) AS "
                           "dsTranspVinculo FROM TRANSPCLI T (NOLOCK) WHERE T.cdTranspVinculo = "
                           ":CDTRANSP AND T.cdcli = :CDCLI ORDER BY dsTranspVinculo"),
            {{QStringLiteral("CDTRANSP"), atual}, {QStringLiteral("CDCLI"), CdCliente.toInt()}}))
        vinculadas_ = linhasLidas(q, "dsTranspVinculo");
    mostraLista(*grdVinculadas, vinculadas_, edtFiltroVinculadas->text());
}

// Rebuilds a grid from the rows in memory, matching the filter against the name and ignoring case.
// The rows left out are absent from the grid, so the move-all buttons act on the filtered rows
// alone. The counters are refreshed by hand because the rows change outside the picker's own
// moves.
void TfrmDeParaTranspCli::mostraLista(StringGrid& g, const QList<QStringList>& linhas,
                                      const QString& filtro) {
    TwoListPicker::clear(g);
    for (const QStringList& l : linhas)
        if (filtro.isEmpty() || l.value(0).contains(filtro, Qt::CaseInsensitive))
            TwoListPicker::append(g, l);
    picker->updateCounters();
}

void TfrmDeParaTranspCli::CarregaHistorico() {
    kdv::ui::CursorEspera cursor;
    kdv::AdoSelectSQL(*qryHistorico, QStringLiteral("EXEC ZupSpPseudoTranspHist :CDCLI"),
                      {{QStringLiteral("CDCLI"), CdCliente.toInt()}});
}

// A pseudonym of blanks alone does not enable adding. Removing needs an open set with rows as well
// as a selection, since btnRemoverClick takes the pseudonym from the set's current record.
void TfrmDeParaTranspCli::atualizaBotoes() {
    btnAdicionar->setEnabled(!edtPseudonimo->text().trimmed().isEmpty());
    btnRemover->setEnabled(qryPseudonimos->isActive() && !qryPseudonimos->isEmpty() &&
                           grdPseudonimos->selectionModel()->hasSelection());
}

void TfrmDeParaTranspCli::btnAdicionarClick() {
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    if (kdv::AdoSelectSQL(
            q, QStringLiteral("EXEC ZupSpPseudoTranspInsere :CDCLI, :CDTRANSP, :PSEUDO, :CDOP"),
            {{QStringLiteral("CDCLI"), CdCliente.toInt()},
             {QStringLiteral("CDTRANSP"), transportadoraAtual()},
             {QStringLiteral("PSEUDO"), edtPseudonimo->text()},
             {QStringLiteral("CDOP"), CodOperador}})) {
        // The procedure answers with the name of the carrier that already owns the pseudonym. No
        // row, or a null name, means it was accepted, and the edit is cleared for the next one.
        // Otherwise the text stays so the user can correct it.
        const QVariant dono =
            q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("dsTransp")).value();
        if (dono.isNull())
            edtPseudonimo->clear();
        else
            kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Atenção!"),
                                 QStringLiteral("Transportadora \"%1\" já possui este pseudônimo.")
                                     .arg(dono.toString()));
    }
    // Focus and reload happen on every outcome, a failed call included, so several pseudonyms can
    // be typed in a row against an up-to-date list.
    kdv::controls::FocaControle(edtPseudonimo);
    CarregaPseudonimos();
}

void TfrmDeParaTranspCli::btnRemoverClick() {
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Confirma exclusão do Pseudônimo selecionado?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    // The text sent is the one stored in the record, not what is typed in the edit.
    kdv::AdoExecuteSQL(q,
                       QStringLiteral("EXEC ZupSpPseudoTranspExclui :CDCLI, :CDTRANSP, :PSEUDO, "
                                      ":CDOP"),
                       {{QStringLiteral("CDCLI"), CdCliente.toInt()},
                        {QStringLiteral("CDTRANSP"), transportadoraAtual()},
                        {QStringLiteral("PSEUDO"),
                         qryPseudonimos->fieldByName(QStringLiteral("dsPseudonimo")).value()},
                        {QStringLiteral("CDOP"), CodOperador}});
    CarregaPseudonimos();
}

// Asks the database again instead of relying on the list on screen, which another user's change
// may have outdated. A failed read refuses the link. A NULL or 0 link reads as 0 and allows it,
// while a link to 25 refuses it. A code without a row also passes, and the later update then finds
// nothing to change.
bool TfrmDeParaTranspCli::PodeVincular(int cdTransp) {
    if (cdTransp < 1)
        return false;
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    if (!kdv::AdoSelectSQL(
            q,
            QStringLiteral("SELECT cdTranspVinculo FROM TRANSPCLI (NOLOCK) WHERE "
                           "cdcli = :CDCLI AND cdtransp = :CDTRANSP"),
            {{QStringLiteral("CDCLI"), CdCliente.toInt()}, {QStringLiteral("CDTRANSP"), cdTransp}}))
        return false;
    return q.isEmpty() || !(q.fieldByName(QStringLiteral("cdTranspVinculo")).value().toInt() > 0);
}

namespace {

// One update of the customer's rows whose code is in the list; a failure shows its text.
bool atualizaVinculo(const QString& cdCliente, const QVariant& alvo, const QList<int>& codigos,
                     const QString& erro) {
    // With no codes the statement would end in "IN ()", which is not valid SQL, so an empty list
    // counts as done without reaching the database.
    if (codigos.isEmpty())
        return true;
    kdv::ui::CursorEspera cursor;
    kdv::db::Params p{{QStringLiteral("ALVO"), alvo}, {QStringLiteral("CDCLI"), cdCliente.toInt()}};
    // listaCodigos adds its bound codes to p while the text is being built, so this must come
    // before execute. All the codes go in one UPDATE, so they change together or not at all.
    const QString sql = QStringLiteral(
                            "UPDATE TRANSPCLI SET cdTranspVinculo = :ALVO WHERE "
                            "cdcli = :CDCLI AND CdTransp IN (%1)")
                            .arg(listaCodigos(codigos, p));
    // Connection errors arrive as exceptions. They are caught here so that the callers get false
    // and go on to reread their lists.
    try {
        kdv::db::Connection::named(QStringLiteral("AdoDbGeral")).execute(sql, p);
    } catch (const std::exception& e) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Atenção"),
                             erro + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Returns 0 for the header, for a row outside the grid and for a code that is not a number, so
// callers need a single test for above 0. The cell is addressed by column first, then row.
int codigoDaLinha(const StringGrid& g, int linha) {
    return linha >= 1 && linha < g.rows() ? g.cell(1, linha).toInt() : 0;
}

}  // namespace

// The target is the carrier the others will point to; the codes are the rows that receive the
// link.
bool TfrmDeParaTranspCli::VinculaTransportadoras(int alvo, const QList<int>& codigos) {
    return atualizaVinculo(CdCliente, alvo, codigos, kErroVincular);
}

// The empty QVariant is bound as NULL, and that is what removes the link. The carriers themselves
// stay with the customer.
bool TfrmDeParaTranspCli::DesvinculaTransportadoras(const QList<int>& codigos) {
    return atualizaVinculo(CdCliente, QVariant(), codigos, kErroDesvincular);
}

// The lists are reread even when the link is refused or fails, so a carrier that someone else
// linked in the meantime disappears from the available side.
void TfrmDeParaTranspCli::vinculaUma(int linha) {
    const int cd = codigoDaLinha(*grdDisponiveis, linha);
    if (cd > 0) {
        if (PodeVincular(cd))
            VinculaTransportadoras(transportadoraAtual(), {cd});
        else
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), kJaVinculada);
    }
    recarregaListas();
}

// Each row is checked on its own, and a refused carrier brings up its message without stopping the
// rest. With codes 12, 12 and 30 on screen and 30 already linked, one warning appears and the
// update goes out for 12 alone.
void TfrmDeParaTranspCli::vinculaTodas() {
    QList<int> codigos;
    for (int linha = 1; linha < grdDisponiveis->rows(); ++linha) {
        const int cd = codigoDaLinha(*grdDisponiveis, linha);
        if (cd < 1 || codigos.contains(cd))
            continue;
        if (PodeVincular(cd))
            codigos << cd;
        else
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), kJaVinculada);
    }
    VinculaTransportadoras(transportadoraAtual(), codigos);
    recarregaListas();
}

// Needs no check like PodeVincular, since clearing a link that is already gone leaves the row as
// it was.
void TfrmDeParaTranspCli::desvinculaUma(int linha) {
    const int cd = codigoDaLinha(*grdVinculadas, linha);
    if (cd > 0)
        DesvinculaTransportadoras({cd});
    recarregaListas();
}

// Takes the codes from the rows on screen, so with a filter typed the hidden links are kept. The
// codes go out in one update.
void TfrmDeParaTranspCli::desvinculaTodas() {
    QList<int> codigos;
    for (int linha = 1; linha < grdVinculadas->rows(); ++linha) {
        const int cd = codigoDaLinha(*grdVinculadas, linha);
        if (cd > 0 && !codigos.contains(cd))
            codigos << cd;
    }
    DesvinculaTransportadoras(codigos);
    recarregaListas();
}

// Escape ends the dialog as accepted, where QDialog would reject it. Changes are written as they
// are made, so there is nothing to discard.
void TfrmDeParaTranspCli::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Accepted);
        return;
    }
    kdv::forms::Form::keyPressEvent(event);
}
