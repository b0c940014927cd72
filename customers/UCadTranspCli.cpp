/*
 * Edits the carriers linked to one customer in TRANSPCLI, each link with three e-mail lists.
 * CdCliente, NomeCliente and CnpjCliente must be set before CarregaTransportadoras, which fills
 * the carrier lookup and then reads the customer's rows. Rows added, changed or removed wait in
 * QueryPri as pending updates until PostRegistro writes them in one transaction, together with the
 * link clean-up for the codes gathered in removidas_. The state of QueryPri decides which buttons
 * and memos can be used, and after a save attempt the list is read again.
 */
#include "customers/UCadTranspCli.h"
#include "customers/GravaTudoOuNada.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/Exportacao.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/UTexto.h"
#include "customers/uDeParaTranspCli.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/controls/FormHelpers.h"
#include "platform/db/Connection.h"
#include "platform/forms/CursorEspera.h"
#include "platform/forms/Forms.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Shared by the memos' maximum length and the check in ValidaEmails. The warning text there spells
// out 8000 by itself, so a new limit must be changed in both places.
constexpr int kLimiteEmails = 8000;

const QString kSemTransportadora = QStringLiteral(
    "É necessário informar uma Transportadora para que o registro possa ser gravado.");

// Pairs a column of TRANSPCLI with its caption. The same caption labels the memo and names the
// list in the warnings. It holds accented letters, so it is read with fromUtf8, while the plain
// column name goes through QLatin1String.
struct ListaEmails {
    const char* campo;
    const char* rotulo;
};

// The three lists in the order they are checked.
const ListaEmails kListas[] = {
    {"DSEMAILNCONF", "E-mails para Envio de NÃO CONFORMIDADES da Transportadora"},
    {"DSEMAILFIMVIAG", "E-mails para envio de aviso de FIM DE VIAGEM"},
    {"DSEMAILINIVIAG", "E-mails para envio de aviso de INÍCIO DE VIAGEM"},
};

// Lookup source for both grid columns: CDPFJ is the stored code, DSNOME and NRCGCCPF are what the
// user sees. The subquery limits the registered persons to those that are carriers.
const QString kSqlTransportadoras = QStringLiteral(
    "SELECT C.CDPFJ, C.DSNOME, C.NRCGCCPF, C.DSNOME AS DSNOMECNPJ FROM CADASTROPFJ C (NOLOCK) "
    "WHERE C.CDPFJ IN (SELECT T.CDTRANSP FROM TRANSP T (NOLOCK)) ORDER BY C.DSNOME");

// DSNOME and NRCGCCPF come from the joined person row. The filter boxes search them here, but the
// insert and update statements leave them out, as they do not belong to TRANSPCLI.
const QString kSqlLista = QStringLiteral(
    "SELECT T.CDCLI, T.CDTRANSP, C.DSNOME, T.DSEMAILNCONF, T.DSEMAILFIMVIAG, T.DSEMAILINIVIAG, "
    "T.CDOP, T.DTINCL, T.DTALTER, C.NRCGCCPF FROM TRANSPCLI T (NOLOCK) "
    "INNER JOIN CADASTROPFJ C (NOLOCK) ON C.CDPFJ = T.CDTRANSP WHERE T.CDCLI = :CDCLI "
    "ORDER BY C.DSNOME");

// Tells whether the text is a whole number that fits in 64 bits, which leaves ample room for the
// 14 digits of a CNPJ. Empty text fails, and so does a punctuated number: "12345678000195" passes,
// "12.345.678/0001-95" does not.
bool numeroInteiro(const QString& texto) {
    bool ok = false;
    texto.toLongLong(&ok);
    return ok;
}

// A filter box: upper case, free of any field.
QLineEdit* novoFiltro(QWidget* pai, const char* nome) {
    auto* e = new kdv::controls::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setCharCase(kdv::controls::CharCase::Upper);
    return e;
}

}  // namespace

// Builds the window in code and wires QueryPri to it. The buttons and memos have to exist before
// the signals are connected and before atualizaBotoesLinha runs at the end, because that method
// uses their pointers without testing them.
TfrmCadTranspCli::TfrmCadTranspCli(QWidget* owner) : TfrmCadBaseIP1(owner) {
    setObjectName(QStringLiteral("frmCadTranspCli"));
    setWindowTitle(QStringLiteral("Transportadoras que atuam no cliente"));
    NomeTela = windowTitle();
    lTitulo->setText(QStringLiteral("Transportadoras que atuam no Cliente"));
    // The window stays on one customer, so the inherited navigation, search, new, delete and print
    // buttons have no use here. Rows are handled by the buttons created further down.
    for (QPushButton* b :
         {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbNovo, pbExclui, pbImprime})
        b->hide();

    qryTransp = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryTransp->setObjectName(QStringLiteral("qryTransp"));
    auto& updates = QueryPri->updateStatements();
    // FLATIVO is written as the constant 1, so a new link starts with that value. It is neither
    // read by the list nor touched by the update.
    updates.setInsertSql(QStringLiteral(
        "INSERT INTO TRANSPCLI (CDCLI, CDTRANSP, DSEMAILNCONF, DSEMAILFIMVIAG, DSEMAILINIVIAG, "
        "CDOP, DTINCL, DTALTER, FLATIVO) VALUES (:CDCLI, :CDTRANSP, :DSEMAILNCONF, "
        ":DSEMAILFIMVIAG, :DSEMAILINIVIAG, :CDOP, :DTINCL, :DTALTER, 1)"));
    // The carrier of an existing row may be changed, and it is part of the key. The WHERE
    // therefore uses the OLD_ values: a row changed from carrier 7 to 9 is found by 7 and stored
    // with 9.
    updates.setModifySql(QStringLiteral(
        "UPDATE TRANSPCLI SET CDCLI = :CDCLI, CDTRANSP = :CDTRANSP, DSEMAILNCONF = :DSEMAILNCONF, "
        "DSEMAILFIMVIAG = :DSEMAILFIMVIAG, DSEMAILINIVIAG = :DSEMAILINIVIAG, CDOP = :CDOP, "
        "DTINCL = :DTINCL, DTALTER = :DTALTER WHERE CDCLI = :OLD_CDCLI AND CDTRANSP = "
        ":OLD_CDTRANSP"));
    updates.setDeleteSql(QStringLiteral(
        "DELETE FROM TRANSPCLI WHERE CDCLI = :OLD_CDCLI AND CDTRANSP = :OLD_CDTRANSP"));

    auto* vertical = new QVBoxLayout(Panel1);
    auto* topo = new QGridLayout;
    // Makes a read-only box in row 1 with its label above it in row 0 of the same column. These
    // boxes show the customer and are not bound to QueryPri.
    const auto caixa = [&](const char* nome, const char* rotulo, int coluna) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        topo->addWidget(new QLabel(QString::fromUtf8(rotulo), Panel1), 0, coluna);
        topo->addWidget(e, 1, coluna);
        return e;
    };
    dfCodigo = caixa("dfCodigo", "Código", 0);
    dfCNPJ = caixa("dfCNPJ", "CNPJ", 1);
    // The mask supplies the punctuation, so CnpjCliente may arrive as bare digits: 12345678000195
    // is shown as 12.345.678/0001-95. The space after the semicolon is the blank character for
    // empty positions.
    dfCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    dfCNPJ->setMinimumWidth(160);
    dfRazaoSocial = caixa("dfRazaoSocial", "Razão Social", 2);
    edtFiltro = novoFiltro(Panel1, "edtFiltro");
    edtFiltroCNPJ = novoFiltro(Panel1, "edtFiltroCNPJ");
    // Fourteen is the length of a CNPJ without punctuation.
    edtFiltroCNPJ->setMaxLength(14);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisa Transportadora"), Panel1), 2, 0, 1, 2);
    topo->addWidget(edtFiltro, 3, 0, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisa CNPJ"), Panel1), 2, 2);
    topo->addWidget(edtFiltroCNPJ, 3, 2);
    topo->setColumnStretch(2, 1);
    vertical->addLayout(topo);
    connect(edtFiltro, &QLineEdit::textChanged, this,
            [this](const QString& t) { filtra(QStringLiteral("DSNOME"), t); });
    connect(edtFiltroCNPJ, &QLineEdit::textChanged, this,
            [this](const QString& t) { filtra(QStringLiteral("NRCGCCPF"), t); });
    // Lets eventFilter see the keys and the context menu of this box before the box itself does.
    edtFiltroCNPJ->installEventFilter(this);

    auto* meio = new QHBoxLayout;
    gtvPrincipal = new kdv::controls::DBGrid(Panel1);
    gtvPrincipal->setObjectName(QStringLiteral("gtvPrincipal"));
    gtvPrincipal->setDataSet(QueryPri);
    gtvPrincipal->setEditable(true);
    // The grid as a whole is editable, so this test is what keeps a cell closed while the row is
    // merely being browsed. It opens the carrier cells in Insert and Edit, the states entered
    // through "+" and "Alterar".
    const auto editando = [this](const kdv::data::RecordView&) {
        return QueryPri->state() == DataSetState::Insert || QueryPri->state() == DataSetState::Edit;
    };
    // Both grid columns are bound to CDTRANSP and differ just in the lookup field they display.
    // Choosing a carrier by name or by CNPJ thus sets the same code, and the other column follows
    // it.
    kdv::controls::GridColumn nome{QStringLiteral("CDTRANSP"), QStringLiteral("TRANSPORTADORA")};
    const kdv::controls::LookupColumn colunaNome{QStringLiteral("DSNOME"),
                                                 QStringLiteral("TRANSPORTADORA"), 40};
    const kdv::controls::LookupColumn colunaCnpj{QStringLiteral("NRCGCCPF"), QStringLiteral("CNPJ"),
                                                 18};
    nome.lookup = {
        qryTransp, QStringLiteral("CDPFJ"), QStringLiteral("DSNOME"), {colunaNome, colunaCnpj}};
    nome.editable = editando;
    kdv::controls::GridColumn cnpj{QStringLiteral("CDTRANSP"), QStringLiteral("CNPJ")};
    cnpj.lookup = {
        qryTransp, QStringLiteral("CDPFJ"), QStringLiteral("NRCGCCPF"), {colunaCnpj, colunaNome}};
    cnpj.editable = editando;
    gtvPrincipal->dataModel()->setColumns({nome, cnpj});
    gtvPrincipal->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    meio->addWidget(gtvPrincipal, 1);

    auto* botoes = new QVBoxLayout;
    const auto botao = [&](const char* nome, const char* texto, const char* dica) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QString::fromUtf8(dica));
        botoes->addWidget(b);
        return b;
    };
    pbMais =
        botao("pbMais", "+", "Adicionar nova transportadora e respectivos emails, caso necessário");
    pbMenos = botao("pbMenos", "-", "Remover transportadora");
    pbAlterar = botao("pbAlterar", "Alterar", "Colocar o registro atual em modo de edição");
    pbCancelar = botao("pbCancelar", "Cancelar",
                       "Cancela a operação de Inclusão ou Alteração no registro corrente");
    btnExportaExcel = botao("btnExportaExcel", "Excel", "Gera informações em excel");
    btnDePara = botao("btnDePara", "De/Para",
                      "Cadastrar pseudônimos das transportadoras do cliente selecionado");
    botoes->addStretch(1);
    meio->addLayout(botoes);
    vertical->addLayout(meio, 2);

    // Creates one memo, bound to the column named in the list entry, and stores it through the
    // reference to the member pointer. The memos share the height left below the grid equally,
    // each with stretch 1 against the grid's 2.
    const auto memo = [&](kdv::controls::DBMemo*& m, const char* nome, const ListaEmails& l) {
        m = new kdv::controls::DBMemo(Panel1);
        m->setObjectName(QLatin1String(nome));
        m->setDataSource(QueryPri, QLatin1String(l.campo));
        m->setMaxLength(kLimiteEmails);
        vertical->addWidget(new QLabel(QString::fromUtf8(l.rotulo), Panel1));
        vertical->addWidget(m, 1);
    };
    // The indexes must agree with the memos array in ValidaEmails, which uses the position in
    // kListas to pick the control that gets the focus.
    memo(mmoEmailNConf, "mmoEmailNConf", kListas[0]);
    memo(mmoEmailFimViag, "mmoEmailFimViag", kListas[1]);
    memo(mmoEmailIniViag, "mmoEmailIniViag", kListas[2]);
    // Rows are edited only after "+" or "Alterar".
    for (auto* m : {mmoEmailNConf, mmoEmailFimViag, mmoEmailIniViag})
        m->dataLink().setReadOnly(true);

    kdv::forms::connectGuarded(pbMais, this, [this] { pbMaisClick(); });
    kdv::forms::connectGuarded(pbMenos, this, [this] { pbMenosClick(); });
    kdv::forms::connectGuarded(pbAlterar, this, [this] { pbAlterarClick(); });
    kdv::forms::connectGuarded(pbCancelar, this, [this] { pbCancelarClick(); });
    kdv::forms::connectGuarded(btnExportaExcel, this, [this] { btnExportaExcelClick(); });
    kdv::forms::connectGuarded(btnDePara, this, [this] { btnDeParaClick(); });

    // Runs after a row is posted or deleted. Modificado is only ever raised here, not lowered, so
    // a change noted earlier is not forgotten. Loading the list or saving it resets the flag.
    const auto pendente = [this] {
        Modificado = Modificado || QueryPri->updatesPending();
        atualizaBotoesLinha();
    };
    connect(QueryPri, &DataSet::afterPost, this, pendente);
    connect(QueryPri, &DataSet::afterDelete, this, pendente);
    connect(QueryPri, &DataSet::stateChanged, this, [this] { atualizaBotoesLinha(); });
    // Remembers a stored carrier before its row is gone, for the clean-up in PostRegistro. Rows
    // still marked Inserted were never written, so no stored link can come from them. The old
    // value is taken because the code may have been edited first: a row changed from 7 to 9 and
    // then deleted is still 7 in the database.
    connect(QueryPri, &DataSet::beforeDelete, this, [this] {
        if (QueryPri->updateStatus() != kdv::data::UpdateStatus::Inserted)
            removidas_ << QueryPri->fieldByName(QStringLiteral("CDTRANSP")).oldValue().toInt();
    });
    atualizaBotoesLinha();
    PrimeiroCampo = gtvPrincipal;
}

void TfrmCadTranspCli::FormCreate() {
    TfrmCadBaseIP1::FormCreate();
    // The list is reloaded after every save: no new row is left ready.
    InclusaoContinua = false;
}

// Reads the customer's rows afresh and starts with nothing to save. removidas_ is emptied too,
// since codes left from an abandoned edit would otherwise have their links cleared by the next
// save.
void TfrmCadTranspCli::abreLista() {
    removidas_.clear();
    kdv::SelectSQL(*QueryPri, kSqlLista, {{QStringLiteral("CDCLI"), CdCliente}});
    Modificado = false;
    atualizaBotoesLinha();
}

// Entry point once the customer's fields are set. The carrier lookup is loaded before the list so
// that the grid can turn CDTRANSP into a name and a CNPJ as soon as rows appear.
void TfrmCadTranspCli::CarregaTransportadoras() {
    dfCodigo->setText(QString::number(CdCliente));
    dfCNPJ->setText(CnpjCliente);
    dfRazaoSocial->setText(NomeCliente);
    kdv::SelectSQL(*qryTransp, kSqlTransportadoras);
    abreLista();
}

// Derives the controls from the state of QueryPri alone, so it can be called at any time. While a
// row is open, only pbCancelar of the four row buttons is enabled; while browsing, it is the other
// way round.
void TfrmCadTranspCli::atualizaBotoesLinha() {
    const DataSetState e = QueryPri->state();
    const bool editando = e == DataSetState::Insert || e == DataSetState::Edit;
    pbMais->setEnabled(!editando);
    pbMenos->setEnabled(!editando);
    pbAlterar->setEnabled(!editando);
    pbCancelar->setEnabled(editando);
    // Both the data link and the widget are switched, so that the field binding and the typing are
    // locked or opened together.
    for (auto* m : {mmoEmailNConf, mmoEmailFimViag, mmoEmailIniViag}) {
        m->dataLink().setReadOnly(!editando);
        m->setReadOnly(!editando);
    }
}

// Works on the current row, not on the whole list. The first failure is reported, its memo gets
// the focus and the method stops. Empty lists are accepted.
bool TfrmCadTranspCli::ValidaEmails() {
    kdv::controls::DBMemo* memos[] = {mmoEmailNConf, mmoEmailFimViag, mmoEmailIniViag};
    // Reads the field rather than the memo. With QueryPri closed there is no field to read, so the
    // text counts as empty and both passes succeed.
    const auto texto = [this](int i) {
        return QueryPri->isActive()
                   ? QueryPri->fieldByName(QLatin1String(kListas[i].campo)).asString()
                   : QString();
    };
    const auto falha = [&](int i, const QString& mensagem) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("ATENÇÃO"), mensagem);
        if (memos[i]->isEnabled())
            kdv::controls::FocaControle(memos[i]);
        return false;
    };
    // The lengths of the three lists are checked before the contents of the first one. Exactly
    // 8000 characters pass, 8001 fail.
    for (int i = 0; i < 3; ++i) {
        const int tamanho = int(texto(i).size());
        if (tamanho > kLimiteEmails)
            return falha(i, QStringLiteral("O campo '%1' esta limitado a 8000 caracteres porém "
                                           "atualmente possui %2 caracteres.\r\nFavor realizar os "
                                           "devidos ajustes!")
                                .arg(QString::fromUtf8(kListas[i].rotulo))
                                .arg(tamanho));
    }
    // A list of nothing but blanks is skipped like an empty one, because having no recipients is
    // allowed.
    for (int i = 0; i < 3; ++i) {
        const QString t = texto(i);
        if (!t.trimmed().isEmpty() && !kdv::ValidaListaEmails(t))
            return falha(i, QStringLiteral("Favor verificar os endereços de e-mail informados no "
                                           "campo '%1'.")
                                .arg(QString::fromUtf8(kListas[i].rotulo)));
    }
    return true;
}

// True means the row cannot be stored, and the user has already been told. Callers stop without a
// message of their own.
bool TfrmCadTranspCli::semTransportadora() {
    if (!QueryPri->fieldByName(QStringLiteral("CDTRANSP")).isNull())
        return false;
    kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção!"), kSemTransportadora);
    return true;
}

// Last check before a row enters the pending updates, reached also when the post does not come
// from the save button. Abort stops the post, and PostRegistro turns it into a plain false because
// the message has already been shown.
void TfrmCadTranspCli::QueryPriBeforePost() {
    TfrmCadBaseIP1::QueryPriBeforePost();
    if (semTransportadora() || !ValidaEmails())
        throw kdv::data::Abort();
    // Server time is used so that the stamps do not depend on the clock of the workstation. DTINCL
    // is set on an insert and DTALTER on a later change, so a new row keeps DTALTER empty until it
    // is edited again.
    const QDateTime agora = kdv::DataHoraServidor();
    if (QueryPri->state() == DataSetState::Insert) {
        QueryPri->fieldByName(QStringLiteral("CDCLI")).setValue(CdCliente);
        QueryPri->fieldByName(QStringLiteral("DTINCL")).setValue(agora);
    } else {
        QueryPri->fieldByName(QStringLiteral("DTALTER")).setValue(agora);
    }
    QueryPri->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
}

// The rows and the links to the removed carriers in one transaction: all or nothing.
bool TfrmCadTranspCli::PostRegistro() {
    // Read before checkBrowseMode, which takes the dataset out of Insert. GravaAuditoriaAplicada
    // still needs to know further down.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    try {
        QueryPri->checkBrowseMode();
    } catch (const kdv::data::Abort&) {
        return false;
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return false;
    }
    // Row updates and link clean-up share this call, so a failed clean-up also undoes the rows.
    // For customer 10 and removed carrier 7, the rows of customer 10 whose cdTranspVinculo is 7
    // get NULL; the links of other customers stay as they are.
    const bool gravou = kdv::customers::GravaTudoOuNada([this] {
        QueryPri->applyUpdatesKept();
        kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
        for (int cd : removidas_)
            banco.execute(QStringLiteral("UPDATE TRANSPCLI SET cdTranspVinculo = NULL WHERE "
                                         "CDCLI = :CDCLI AND cdTranspVinculo = :CDTRANSP"),
                          {{QStringLiteral("CDCLI"), CdCliente}, {QStringLiteral("CDTRANSP"), cd}});
    });
    if (!gravou)
        return false;
    // Pending updates and removed codes are given up only now that the database has accepted them.
    // Done earlier, a failed transaction would leave nothing to tell what was still unsaved.
    QueryPri->commitUpdates();
    removidas_.clear();
    GravaAuditoriaAplicada(inserindo);
    Modificado = false;
    return true;
}

// The open row is checked before salva because the list is reloaded afterwards whatever the
// result. Returning here keeps the window on the row with the typed text; going on would let
// abreLista replace it.
void TfrmCadTranspCli::pbSalvaClick() {
    const DataSetState e = QueryPri->state();
    if ((e == DataSetState::Insert || e == DataSetState::Edit) &&
        (semTransportadora() || !ValidaEmails()))
        return;
    // A row still open counts as a change to save.
    Modificado = Modificado || QueryPri->updatesPending() || QueryPri->modified();
    salva();
    // Whatever came of it, the list shows what the database holds.
    abreLista();
}

// Opens the list first if it is closed, then starts a new row. The change of state enables the
// memos and pbCancelar through stateChanged.
void TfrmCadTranspCli::pbMaisClick() {
    if (!QueryPri->isActive())
        abreLista();
    QueryPri->append();
    kdv::controls::FocaControle(gtvPrincipal);
}

void TfrmCadTranspCli::pbMenosClick() {
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return;
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Deseja excluir o item selecionado?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // The row leaves the list but stays in the database until the save. beforeDelete notes its
    // code first, and afterDelete then marks the window as modified.
    QueryPri->deleteRecord();
}

void TfrmCadTranspCli::pbAlterarClick() {
    try {
        QueryPri->edit();
    } catch (const std::exception&) {
        // No row to edit: the button does nothing.
    }
}

void TfrmCadTranspCli::pbCancelarClick() {
    QueryPri->cancel();
}

// Used by both filter boxes. Each call replaces the previous predicate, so the box edited last
// decides what is shown, and emptying either box shows the full list again.
void TfrmCadTranspCli::filtra(const QString& campo, const QString& texto) {
    if (!QueryPri->isActive())
        return;
    if (texto.isEmpty()) {
        QueryPri->setFiltered(false);
        return;
    }
    // Both strings are captured by value, because the predicate is used long after this call has
    // returned. The match is on a part of the value and ignores case: "trans" finds "ABC
    // TRANSPORTES".
    QueryPri->setFilterPredicate([campo, texto](const kdv::data::RecordView& r) {
        return r.value(campo).toString().contains(texto, Qt::CaseInsensitive);
    });
    QueryPri->setFiltered(true);
}

// Runs its own query instead of exporting the grid, so the result holds what is stored: pending
// changes are not in it, and the filter boxes do not narrow it. Nothing happens when the query
// fails or finds no rows.
void TfrmCadTranspCli::btnExportaExcelClick() {
    kdv::ui::CursorEspera cursor;
    DataSet dados(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            dados,
            QStringLiteral("SELECT C.DSNOME, dbo.f_formatarCPFCGC(C.NRCGCCPF) AS NRCGCCPF, "
                           "T.DSEMAILNCONF, T.DSEMAILFIMVIAG, T.DSEMAILINIVIAG, T.DTINCL, "
                           "T.DTALTER FROM TRANSPCLI T (NOLOCK) INNER JOIN CADASTROPFJ C "
                           "(NOLOCK) ON C.CDPFJ = T.CDTRANSP WHERE T.CDCLI = :CDCLI ORDER BY "
                           "C.DSNOME"),
            {{QStringLiteral("CDCLI"), CdCliente}}) ||
        dados.isEmpty())
        return;
    kdv::ExportaDataSet(
        dados,
        {{QStringLiteral("DSNOME"), QStringLiteral("Transportadora")},
         {QStringLiteral("NRCGCCPF"), QStringLiteral("CNPJ")},
         {QStringLiteral("DSEMAILNCONF"), QStringLiteral("E-mails para envio de não conformidade")},
         {QStringLiteral("DSEMAILFIMVIAG"),
          QStringLiteral("E-mails para envio de e-mail de fim de viagem")},
         {QStringLiteral("DSEMAILINIVIAG"),
          QStringLiteral("E-mails para envio de e-mail de início de viagem")},
         {QStringLiteral("DTINCL"), QStringLiteral("Data de inclusão da transportadora")},
         {QStringLiteral("DTALTER"), QStringLiteral("Data da última alteração")}});
}

// The dialog's customer and operator must be set before its CarregaTransportadoras is called. It
// runs modally, so this window waits, and it is deleted once it closes.
void TfrmCadTranspCli::btnDeParaClick() {
    auto* dialogo = kdv::forms::Forms::create<TfrmDeParaTranspCli>(this);
    dialogo->CdCliente = dfCodigo->text();
    dialogo->CodOperador = CodOperador;
    dialogo->CarregaTransportadoras();
    kdv::ui::ModalRunner::current().run(*dialogo);
    delete dialogo;
}

// The CNPJ filter takes digits, "/", Backspace, Ctrl+C and Ctrl+V; a paste whose text is not a
// whole number empties the clipboard and is dropped, and then no context menu offers it.
bool TfrmCadTranspCli::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event, returning false lets the box have it. Events of other
    // types go on to the base class.
    if (watched == edtFiltroCNPJ) {
        QClipboard* area = QGuiApplication::clipboard();
        if (event->type() == QEvent::ContextMenu)
            return !numeroInteiro(area->text());
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The extra test for the V key leaves out other paste shortcuts. Shift+Insert has no
            // text but carries a modifier, so it ends up swallowed by the last rule below.
            if (k->matches(QKeySequence::Paste) && k->key() == Qt::Key_V) {
                if (numeroInteiro(area->text()))
                    return false;
                area->clear();
                return true;
            }
            if (k->matches(QKeySequence::Copy) && k->key() == Qt::Key_C)
                return false;
            if (k->key() == Qt::Key_Backspace)
                return false;
            const QString t = k->text();
            if (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('/')))
                return false;
            // Keys without text pass when no modifier is held, so Left and Home work while
            // Shift+Left is swallowed. The keypad flag is ignored, which lets the arrows of the
            // numeric keypad work as well. Letters have text and are swallowed.
            return k->text().isEmpty() && (k->modifiers() & ~Qt::KeypadModifier) == 0
                       ? false  // moves and the like stay with the edit
                       : true;
        }
    }
    return TfrmCadBaseIP1::eventFilter(watched, event);
}
