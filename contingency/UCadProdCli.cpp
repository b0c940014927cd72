/*
 * Lets an operator move products from the register into two lists of one customer, permitted and
 * not permitted, stored in CliProd and CliProdNaoPerm. Inicializa, the customer combo or the CNPJ
 * field settles CdCliente, and carregaTodas then fills the three grids through preenche. A hidden
 * mark travels with the rows and tells links made in the dialog from those read from the database,
 * which is how HabilitaSalvar knows whether there is something to store. The picker calls
 * antesDeMover before a move; removals are deleted there, while new links wait for pbSalvaClick.
 */
#include "contingency/UCadProdCli.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "contingency/ListasPicker.h"
#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::controls::PickerMove;
using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Column numbers of the grids. preenche appends its cells in this order, and the picker hides the
// last two, so code and mark accompany the name unseen.
constexpr int kNome = 0;
constexpr int kCodigo = 1;
constexpr int kMarca = 2;
constexpr int kPermitidos = 0;
constexpr int kNaoPermitidos = 1;

// The two link tables, in the order of the dialog's targets.
struct Tabela {
    // Goes into the SQL text through arg(), because a table name cannot be a bound parameter.
    const char* nome;
    const char* perguntaUm;
    const char* perguntaTodos;
};
// antesDeMover indexes this with PickerMove::target. Swapping the entries would delete and insert
// permitted products in the table of the forbidden ones.
const Tabela kTabelas[] = {
    {"CliProd",
     "Confirma exclusão do(s) produto(s) selecionado(s) da lista de produtos vinculados ao "
     "cliente?",
     "Confirma exclusão de todos os produtos vinculados ao cliente?"},
    {"CliProdNaoPerm",
     "Confirma exclusão do(s) produto(s) selecionado(s) da lista de produtos não permitidos do "
     "cliente?",
     "Confirma exclusão de todos os produtos não permitidos do cliente?"},
};

// The callers go on only when the answer equals Yes, so any other result leaves things as they
// are. The questions hold accented letters and are decoded as UTF-8.
MsgButton pergunta(const char* texto) {
    return kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                                QString::fromUtf8(texto), MsgButton::Yes | MsgButton::No,
                                MsgButton::No);
}

}  // namespace

TfrmCadProdCli::TfrmCadProdCli(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCadProdCli"));
    setWindowTitle(QStringLiteral("Produtos permitidos e não permitidos ao cliente"));
    QueryCli = new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCli->setObjectName(QStringLiteral("QueryCli"));
    // A second data set, so that list queries and deletes do not disturb QueryCli, which feeds the
    // customer combo and whose current row is read for the CNPJ.
    consulta_ =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);

    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cmbCli = new kdv::controls::DBLookupComboBox(this);
    cmbCli->setObjectName(QStringLiteral("cmbCli"));
    cmbCli->setListSource(QueryCli, QStringLiteral("cdpfj"), QStringLiteral("dsnome"));
    cmbCli->setMinimumWidth(360);
    cabecalho->addWidget(cmbCli, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("CNPJ"), this));
    dfCNPJ = new QLineEdit(this);
    dfCNPJ->setObjectName(QStringLiteral("dfCNPJ"));
    // Each 9 demands a digit and the blank after the semicolon stands for empty places. text()
    // still returns the points, slash and dash, which dfCNPJExit has to strip.
    dfCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    cabecalho->addWidget(dfCNPJ);
    layout->addLayout(cabecalho);

    auto* atencao = new QLabel(
        QStringLiteral(
            "ATENÇÃO: Esta tela possui funcionalidades distintas para Vincular e Remover os "
            "produtos do cliente:\r\n- VINCULAR: Após os produtos serem vinculados, deve-se clicar "
            "no botão SALVAR para quem sejam efetivamente gravados no banco.\r\n- REMOVER: No "
            "momento em que os produtos são removidos dos Grids, já são, também, removidos do "
            "banco, não havendo necessidade de se clicar no botão Salvar."),
        this);
    atencao->setObjectName(QStringLiteral("lblAtencao"));
    atencao->setWordWrap(true);
    layout->addWidget(atencao);

    // The descriptor must be complete before std::move hands it to the picker below; after that d
    // must not be read.
    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("CDPROD"), QStringLiteral("idControladorInclusao")};
    d.widths = {320};
    d.hidden = {kCodigo, kMarca};
    d.source = {QStringLiteral("sgSrc"),
                QStringLiteral("Produtos do CADASTRO Tarvello"),
                QStringLiteral("Produtos disponíveis no cadastro da Tarvello."),
                {}};
    // Builds one target from its names and texts. Widget names are plain ASCII and go through
    // QLatin1String, while titles and hints hold accents and need fromUtf8.
    const auto alvo = [](const char* grade, const char* titulo, const char* dica,
                         const char* umDentro, const char* todosDentro, const char* umFora,
                         const char* todosFora) {
        kdv::controls::PickerTarget t;
        t.list = {QLatin1String(grade), QString::fromUtf8(titulo), QString::fromUtf8(dica), {}};
        // Names judge the single moves and the links; codes the return of every row.
        t.keyIn = t.keyOut = kNome;
        t.keyAllOut = kCodigo;
        t.oneIn = {QLatin1String(umDentro),
                   QStringLiteral("Adicionar Não Conformidade selecionada")};
        t.allIn = {QLatin1String(todosDentro), QStringLiteral("Adicionar todos os produtos")};
        t.oneOut = {QLatin1String(umFora), QStringLiteral("Remover Não Conformidade selecionada")};
        t.allOut = {QLatin1String(todosFora), QStringLiteral("Remover todas as Não Conformidades")};
        return t;
    };
    d.targets = {alvo("sgDst", "Produtos VINCULADOS/PERMITIDOS ao cliente",
                      "Produtos vinculados/permitidos ao cliente.\r\nClique duas vezes sobre o "
                      "Produto para retirá-lo da seleção.",
                      "pbODUmProd", "pbODTudoProd", "pbDOUmProd", "pbDOTudoProd"),
                 alvo("sgDstNaoPerm", "Produtos NÃO PERMITIDOS ao cliente",
                      "Produtos não permitidos ao cliente.\r\nClique duas vezes sobre o Produto "
                      "para retirá-lo da seleção.",
                      "pbODUmProdNaoPerm", "pbODTodosProdNaoPerm", "pbDOUmProdNaoPerm",
                      "pbDOTodosProdNaoPerm")};
    d.enterMoves = true;
    // Both callbacks reach sgSrc, the targets and pbSalva, which are assigned further down, so no
    // move may be started before the constructor has finished.
    d.before = [this](const PickerMove& m) { return antesDeMover(m); };
    // Products read from the database carry no mark, so after a removal they would sit unmarked in
    // the source. Their link has been deleted by then, and adding them again must count as new,
    // hence the marking.
    d.after = [this](const PickerMove& m) {
        HabilitaSalvar();
        if (!m.inward)
            MarcaDisponiveis();
    };
    picker = new TwoListPicker(std::move(d), this);
    picker->setObjectName(QStringLiteral("pkProdCli"));
    sgSrc = picker->source();
    sgDst = picker->target(kPermitidos);
    sgDstNaoPerm = picker->target(kNaoPermitidos);
    layout->addWidget(picker, 1);

    auto* botoes = new QHBoxLayout;
    btnExportPermitidos = new QPushButton(QStringLiteral("Exportar"), this);
    btnExportPermitidos->setObjectName(QStringLiteral("btnExportPermitidos"));
    btnExportPermitidos->setToolTip(QStringLiteral("Exportar produtos  permitidos para o cliente"));
    pbSalva = new QPushButton(QStringLiteral("Salvar"), this);
    pbSalva->setObjectName(QStringLiteral("pbSalva"));
    // Stays off until HabilitaSalvar finds a marked row in a target. pbRetornaClick also reads
    // this state as the sign of unsaved links.
    pbSalva->setEnabled(false);
    pbRetorna = new QPushButton(QStringLiteral("Retornar"), this);
    pbRetorna->setObjectName(QStringLiteral("pbRetorna"));
    botoes->addWidget(btnExportPermitidos);
    botoes->addStretch();
    botoes->addWidget(pbSalva);
    botoes->addWidget(pbRetorna);
    layout->addLayout(botoes);
    resize(1100, 620);

    kdv::forms::connectGuarded(pbSalva, this, [this] { pbSalvaClick(); });
    kdv::forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
    kdv::forms::connectGuarded(btnExportPermitidos, this, [this] { btnExportPermitidosClick(); });
    connect(cmbCli, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { cmbCliClick(); }); });
    connect(dfCNPJ, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { dfCNPJExit(); }); });
}

TfrmCadProdCli::~TfrmCadProdCli() = default;

// Below 1, the combo offers the people of CADASTROPFJ who are also in CLIENTE, and the grids wait
// for a choice. With 57, say, only that row is read, combo and CNPJ are locked on it and the grids
// are filled at once; if the row is not found, nothing is locked or loaded.
void TfrmCadProdCli::Inicializa() {
    if (CdCliente < 1) {
        kdv::SelectSQL(*QueryCli,
                       QStringLiteral("SELECT CDPFJ, NRCGCCPF, DSNOME FROM CADASTROPFJ (NOLOCK) "
                                      "WHERE CDPFJ IN (SELECT cdCli FROM CLIENTE (NOLOCK)) ORDER "
                                      "BY DSNOME"));
    } else {
        kdv::SelectSQL(*QueryCli,
                       QStringLiteral("SELECT CDPFJ, NRCGCCPF, DSNOME FROM CADASTROPFJ (NOLOCK) "
                                      "WHERE CDPFJ = :CD"),
                       Params{{QStringLiteral("CD"), CdCliente}});
        if (QueryCli->isActive() && !QueryCli->isEmpty()) {
            cmbCli->setKeyValue(CdCliente);
            dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("NRCGCCPF")).asString().trimmed());
            cmbCli->setEnabled(false);
            dfCNPJ->setReadOnly(true);
            // Lets pending events, such as painting the window, run before the list queries hold
            // up the thread.
            QCoreApplication::processEvents();
            carregaTodas();
        }
    }
    Gravou = false;
}

// CdCliente has to be set first. Freshly read targets carry no marks, so the closing
// HabilitaSalvar turns "Salvar" off until a new link is made.
void TfrmCadProdCli::carregaTodas() {
    CarregaProdutosDisponiveis(CdCliente);
    CarregaProdutosPermitidos(CdCliente);
    CarregaProdutosNaoPermitidos(CdCliente);
    HabilitaSalvar();
}

// The grid holds one row per product with a name (trailing blanks aside), marked when asked.
void TfrmCadProdCli::preenche(StringGrid& grade, const QString& sql, bool marca, int cdCli) {
    // Emptied before the query, so a failed read leaves an empty grid and not the products of the
    // previous customer.
    TwoListPicker::clear(grade);
    if (!kdv::SelectSQL(*consulta_, sql, Params{{QStringLiteral("CDCLI"), cdCli}}))
        return;
    // Taken once before the loop; each asString() below reads the row the data set stands on at
    // that moment.
    const kdv::data::Field& nome = consulta_->fieldByName(QStringLiteral("DSPROD"));
    const kdv::data::Field& codigo = consulta_->fieldByName(QStringLiteral("CDPROD"));
    for (consulta_->first(); !consulta_->eof(); consulta_->next()) {
        const QString n = kdv::contingency::semBrancosADireita(nome.asString());
        if (!n.isEmpty())
            TwoListPicker::append(
                grade, {n, codigo.asString().trimmed(), marca ? QStringLiteral("1") : QString()});
    }
}

// The one list loaded with marks: a product taken from here is a new link, and its "1" arrives
// with it in the target.
void TfrmCadProdCli::CarregaProdutosDisponiveis(int cdCli) {
    preenche(*sgSrc, QStringLiteral("EXEC ZUPspProdutoClienteNaoVinculados :CDCLI"), true, cdCli);
}

void TfrmCadProdCli::CarregaProdutosPermitidos(int cdCli) {
    preenche(*sgDst, QStringLiteral("EXEC ZUPspProdutoCliente :CDCLI"), false, cdCli);
}

void TfrmCadProdCli::CarregaProdutosNaoPermitidos(int cdCli) {
    // The aliases CDPROD and DSPROD are the names preenche looks up, so they must stay as they
    // are.
    preenche(*sgDstNaoPerm,
             QStringLiteral("SELECT P.cdprod AS CDPROD, P.dsprod AS DSPROD FROM CliProdNaoPerm C "
                            "(NOLOCK) INNER JOIN produtos P (NOLOCK) ON P.cdprod = C.cdProd WHERE "
                            "C.cdCli = :CDCLI ORDER BY P.dsprod"),
             false, cdCli);
}

// Adds up the marks of both targets, leaving out row 0, the heading. An empty mark converts to 0,
// so one stored product and two new ones give 0 + 1 + 1 = 2 and the button is enabled, while
// stored products alone give 0.
void TfrmCadProdCli::HabilitaSalvar() {
    int soma = 0;
    for (const StringGrid* g : {sgDst, sgDstNaoPerm})
        for (int r = 1; r < g->rows(); ++r)
            soma += g->cell(kMarca, r).trimmed().toInt();
    pbSalva->setEnabled(soma > 0);
}

// Touches only empty marks, so it can be run repeatedly without changing the result.
void TfrmCadProdCli::MarcaDisponiveis() {
    for (int r = 1; r < sgSrc->rows(); ++r)
        if (sgSrc->cell(kMarca, r).trimmed().isEmpty())
            sgSrc->setCell(kMarca, r, QStringLiteral("1"));
}

// Links wait for "Salvar"; a removal asks, then deletes at once. A delete that fails leaves
// the rows where they are.
bool TfrmCadProdCli::antesDeMover(const PickerMove& m) {
    // Adding writes nothing to the database. Before all rows move, each gets its mark if it lacks
    // one, because HabilitaSalvar counts the marks once the rows have arrived.
    if (m.inward) {
        if (m.all)
            MarcaDisponiveis();
        return true;
    }
    StringGrid& grade = *picker->target(m.target);
    const Tabela& tabela = kTabelas[m.target];
    // Row 1 is the first data row; without a code there the list counts as empty and the move ends
    // before any question.
    if (grade.cell(kCodigo, 1).trimmed().isEmpty())
        return false;
    QStringList codigos;
    // Only a partial removal needs codes. Selected rows without one are dropped, and a selection
    // that yields none ends the move unasked.
    if (!m.all) {
        for (int r : grade.selectedRowNumbers())
            if (const QString c = grade.cell(kCodigo, r).trimmed(); !c.isEmpty())
                codigos << c;
        if (codigos.isEmpty())
            return false;
    }
    if (pergunta(m.all ? tabela.perguntaTodos : tabela.perguntaUm) != MsgButton::Yes)
        return false;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE cdCli = :CDCLI").arg(QLatin1String(tabela.nome));
    // Deletes by customer alone, so the table's rows for CdCliente go whether or not the grid
    // shows them.
    if (m.all)
        return kdv::ExecuteSQL(*consulta_, sql, Params{{QStringLiteral("CDCLI"), CdCliente}});
    // The codes travel as one string parameter, say "10,12", which the server function splits into
    // rows for IN. A selected product that was not saved yet matches no row, so its removal
    // changes nothing in the table.
    return kdv::ExecuteSQL(*consulta_,
                           sql + QStringLiteral(" AND cdProd IN (SELECT * FROM "
                                                "dbo.f_SplitChar(:CODIGOS, ','))"),
                           Params{{QStringLiteral("CDCLI"), CdCliente},
                                  {QStringLiteral("CODIGOS"), codigos.join(QLatin1Char(','))}});
}

// Both lists in one transaction: every listed product not stored yet is inserted. On failure
// nothing is written and the dialog stays with its links.
void TfrmCadProdCli::pbSalvaClick() {
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    const QVariant operador = kdv::CodigoUsuario();
    try {
        banco.beginTransaction();
        for (int t : {kPermitidos, kNaoPermitidos}) {
            const StringGrid& grade = *picker->target(t);
            // An empty list has nothing to insert, and its removed links were already deleted when
            // they were moved out.
            if (grade.cell(kNome, 1).trimmed().isEmpty())
                continue;
            const QString tabela = QLatin1String(kTabelas[t].nome);
            // Codes already stored for the customer, compared as text with the trimmed cells. With
            // 10 stored and 10, 12, 12 in the grid, 10 is passed over, the first 12 is inserted
            // and noted here, and the second 12 is then skipped.
            QSet<QString> guardados;
            const kdv::db::ExecResult lidos = banco.execute(
                QStringLiteral("SELECT cdProd FROM %1 WHERE cdCli = :CDCLI").arg(tabela),
                Params{{QStringLiteral("CDCLI"), CdCliente}});
            if (!lidos.resultSets.isEmpty())
                for (const QVariantList& l : lidos.resultSets.first().rows)
                    guardados.insert(l.value(0).toString());
            for (int r = 1; r < grade.rows(); ++r) {
                const QString codigo = grade.cell(kCodigo, r).trimmed();
                if (codigo.isEmpty() || guardados.contains(codigo))
                    continue;
                guardados.insert(codigo);
                banco.execute(QStringLiteral("INSERT INTO %1 (cdCli, cdProd, dtIncl, dtAlter, "
                                             "cdOp) VALUES (:CDCLI, :CDPROD, GETDATE(), "
                                             "GETDATE(), :CDOP)")
                                  .arg(tabela),
                              Params{{QStringLiteral("CDCLI"), CdCliente},
                                     {QStringLiteral("CDPROD"), codigo.toInt()},
                                     {QStringLiteral("CDOP"), operador}});
            }
        }
        banco.commit();
    } catch (const std::exception& e) {
        // The error may come from beginTransaction itself, and then there is nothing to roll back.
        if (banco.inTransaction())
            banco.rollback();
        kdv::ui::showMessage(MsgIcon::None, QString(),
                             QStringLiteral("Ocorreu um erro e os produtos não foram "
                                            "vinculados.\r\n\r\n") +
                                 QString::fromUtf8(e.what()));
        return;
    }
    // Set only after the commit. accept() does not pass through reject(), so no question about
    // unsaved links follows.
    Gravou = true;
    accept();
}

void TfrmCadProdCli::pbRetornaClick() {
    if (pbSalva->isEnabled() &&
        pergunta("Existem novos produtos que foram vinculados e ainda não foram gravados. Deseja "
                 "descartá-los?") != MsgButton::Yes)
        return;
    // Names the base class on purpose: a plain reject() would go through the override back into
    // this method and recurse without end.
    QDialog::reject();
}

// QDialog also calls this when a visible window is closed from its title bar, so that way out asks
// too.
void TfrmCadProdCli::reject() {
    pbRetornaClick();
}

// Reads the links from the database and not from the grid, so products added but not yet saved are
// absent. A failed or empty query ends before the export.
void TfrmCadProdCli::btnExportPermitidosClick() {
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT P.cdprod AS CODIGO, P.dsprod AS PRODUTO, CASE WHEN "
                                       "C.flprodutorisco = 1 THEN 'SIM' ELSE 'NÃO' END AS RISCO "
                                       "FROM CliProd C (NOLOCK) INNER JOIN produtos P (NOLOCK) ON "
                                       "P.cdprod = C.cdProd WHERE C.cdCli = :CDCLI ORDER BY "
                                       "P.dsprod"),
                        Params{{QStringLiteral("CDCLI"), CdCliente}}) ||
        q.isEmpty())
        return;
    // Each pair is a query column and its heading. RISCO is SIM when flprodutorisco is 1 and NÃO
    // otherwise, NULL included.
    kdv::ExportaDataSet(q, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO")},
                            {QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO")},
                            {QStringLiteral("RISCO"), QStringLiteral("PRODUTO DE RISCO")}});
}

// An empty choice keeps the current customer and grids.
void TfrmCadProdCli::cmbCliClick() {
    if (cmbCli->currentText().isEmpty() || cmbCli->keyValue().isNull())
        return;
    CdCliente = cmbCli->keyValue().toInt();
    // locate() moves QueryCli to the chosen customer, so the CNPJ read next belongs to that row.
    if (QueryCli->locate({QStringLiteral("CDPFJ")}, {CdCliente}))
        dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("NRCGCCPF")).asString().trimmed());
    carregaTodas();
}

// Reduces the masked text to digits, so 12.345.678/0001-90 is looked up in NRCGCCPF as
// 12345678000190. A field without digits is ignored, as is the read-only field of a fixed
// customer.
void TfrmCadProdCli::dfCNPJExit() {
    QString cnpj = dfCNPJ->text();
    cnpj.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (cnpj.isEmpty() || dfCNPJ->isReadOnly())
        return;
    if (!QueryCli->isActive() || !QueryCli->locate({QStringLiteral("NRCGCCPF")}, {cnpj})) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Contato Cliente"),
                             QStringLiteral("Cliente não Localizado"));
        kdv::controls::FocaControle(cmbCli);
        return;
    }
    CdCliente = int(QueryCli->fieldByName(QStringLiteral("CDPFJ")).asInteger());
    {
        // Keeps a keyValueChanged raised here from running cmbCliClick, which would load the grids
        // a second time. The inner braces end the blocking right after the key is set.
        const QSignalBlocker b(cmbCli);
        cmbCli->setKeyValue(CdCliente);
    }
    carregaTodas();
}
