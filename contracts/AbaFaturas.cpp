/*
 * Shows a customer's invoice lines for one period as a tree, grouped by contract with a total for
 * each group and one for the whole. A month change, the zero-value box or the tab's load request
 * stores customer, period and flag in members, and leFaturas runs the list procedure from those
 * members alone. A reload therefore repeats the last stored selection, even if the contracts list
 * has moved on since. Processing a month and adding an item are database calls of their own: the
 * first ends with a reload, the second leaves the tree as it is.
 */
#include "contracts/AbaFaturas.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "contracts/AbaServicosContrato.h"
#include "contracts/UCadContratoNew.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/CursorEspera.h"
#include "platform/forms/Form.h"

using kdv::base::Decimal;
using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;
using kdv::ui::MsgButton;

namespace kdv::contracts {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// The right that decides whether the process button is enabled again after a run.
const QString kDireitoProcessar = QStringLiteral("090008014");

// The list's columns: (field, caption); the contract is the group, not a column.
const QList<std::pair<const char*, const char*>>& colunas() {
    // The order of the entries is the order of the tree's columns: mostraFaturas pairs them by
    // position, and the two constants below count into this list. An entry added or moved ahead of
    // them means changing both.
    static const QList<std::pair<const char*, const char*>> c = {
        {"VLSEQNF", "Seq Pedido"},
        {"cdProdutoFaturamento", "Código"},
        {"dsProdutoFaturamento", "Serviços"},
        {"vlQtdeReal", "Qtde utilizada"},
        {"vlQtdeFat", "Qtde faturado"},
        {"vlQtdeFranq", "Franquia"},
        {"vlQtdeFatReal", "Qtde cobrado"},
        {"vlUnit", "Valor unitário"},
        {"vlTotalItem", "Total"},
        {"flItemAdicional", "Adicional"},
        {"dsNome", "Cliente original"},
    };
    return c;
}
// Positions in colunas() counted from zero, where vlUnit is entry 7 and vlTotalItem entry 8. The
// contract footer writes its caption and its amount there, so that the total stands under the line
// totals.
constexpr int kColunaUnitario = 7;
constexpr int kColunaTotal = 8;

// Null gives the same default Decimal that the totals start from. A value already held as Decimal
// is taken unchanged, and other types go through their text form.
Decimal comoDecimal(const QVariant& v) {
    if (v.isNull())
        return Decimal();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::parseEngine(v.toString());
}

// Chooses the format by field name, and null stays blank rather than zero. The sequence is padded
// to three digits, so 7 shows as 007 while 1234 keeps its four.
QString textoCelula(const char* campo, const QVariant& v) {
    if (v.isNull())
        return {};
    const QLatin1String nome(campo);
    if (nome == QLatin1String("VLSEQNF"))
        return QStringLiteral("%1").arg(v.toInt(), 3, 10, QLatin1Char('0'));
    if (nome == QLatin1String("vlUnit"))  // as stored, up to four decimals
        return comoDecimal(v).toText();
    if (nome == QLatin1String("vlTotalItem"))
        return comoDecimal(v).format(QStringLiteral(",0.00"));
    return v.toString();
}

}  // namespace

QString TotalFatura(const Decimal& valor) {
    return valor.format(QStringLiteral("R$ ##,###,##0.00"));
}

// monta has to run before the connections, since it creates the box, the buttons and the menu
// action they attach to. The window must already have built tsFaturas and abaServicos, because
// both are used here.
AbaFaturas::AbaFaturas(TfrmCadContratoNew* janela) : QObject(janela), janela(janela) {
    setObjectName(QStringLiteral("abaFaturas"));
    referencia = janela->tsFaturas->referencia;
    qryFaturas = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryFaturas->setObjectName(QStringLiteral("qryFaturas"));
    qryFaturas->setSql(
        QStringLiteral("EXEC FATspFaturaLista :CDCLI, :DTINICIAL, :DTFINAL, :FLZERADOS"));
    monta();

    // The callback ignores its argument; the customer is read from QueryPri at the moment of the
    // call.
    janela->tsFaturas->carga = [this](const QVariant&) { cmbMesConsultaFaturaPropertiesChange(); };
    connect(referencia, &ReferenciaMes::referenciaAlterada, this,
            [this] { guarded([this] { cmbMesConsultaFaturaPropertiesChange(); }); });
    connect(ckListarZerados, &QCheckBox::toggled, this,
            [this] { guarded([this] { cmbMesConsultaFaturaPropertiesChange(); }); });
    connectGuarded(btProcessar, this, [this] { btProcessarClick(); });
    connectGuarded(btnMostrarFaturaAtual, this, [this] { cxButton3Click(); });
    connectGuarded(btnRecarregarFaturas, this, [this] { BitBtn1Click(); });
    connect(Incluiritemnafatura1, &QAction::triggered, this,
            [this] { guarded([this] { Incluiritemnafatura1Click(); }); });
}

void AbaFaturas::monta() {
    QWidget* aba = janela->tsFaturas;
    // takeAt hands the layout item to the caller, hence the delete. Left in place, the stretch
    // would sit between the month line and the list.
    auto* vertical = qobject_cast<QVBoxLayout*>(aba->layout());
    // the tab's own layout: the month picker's line, then a stretch that the list replaces
    delete vertical->takeAt(vertical->count() - 1);
    auto* linhaMes = qobject_cast<QHBoxLayout*>(vertical->itemAt(0)->layout());

    ckListarZerados = new QCheckBox(QStringLiteral("Listar itens sem valor"), aba);
    ckListarZerados->setObjectName(QStringLiteral("ckListarZerados"));
    btnRecarregarFaturas =
        newButton(aba, "btnRecarregarFaturas", QString(), "Recarregar faturas|Recarregar faturas");
    btnRecarregarFaturas->setIcon(aba->style()->standardIcon(QStyle::SP_BrowserReload));
    btnMostrarFaturaAtual =
        newButton(aba, "btnMostrarFaturaAtual", QStringLiteral("Mostrar fatura atual"),
                  "Mostrar a última fatura gerada|Mostrar a última fatura gerada");
    btProcessar = newButton(aba, "btnProcessarFatura", QStringLiteral("Processar"),
                            "Processar|Processa a fatura do mês");
    // Position 0 stays with the item the tab put there; the four widgets take 1 to 4 in the order
    // of the list.
    int i = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{ckListarZerados, btnRecarregarFaturas,
                                                      btnMostrarFaturaAtual, btProcessar})
        linhaMes->insertWidget(i++, w);

    tvFaturas = new QTreeWidget(aba);
    tvFaturas->setObjectName(QStringLiteral("tvFaturas"));
    QStringList titulos;
    for (const auto& [campo, titulo] : colunas())
        titulos << QString::fromUtf8(titulo);
    tvFaturas->setHeaderLabels(titulos);
    tvFaturas->setRootIsDecorated(true);
    tvFaturas->setUniformRowHeights(true);
    tvFaturas->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vertical->addWidget(tvFaturas, 1);
    lblTotalGeral = new QLabel(aba);
    lblTotalGeral->setObjectName(QStringLiteral("lblTotalGeral"));
    lblTotalGeral->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vertical->addWidget(lblTotalGeral);

    // The menu belongs to the services tab, so the entry shows there although this class handles
    // it.
    Incluiritemnafatura1 = janela->abaServicos->PopMenuIncluirFatura->addAction(
        QStringLiteral("Incluir item na fatura"));
    Incluiritemnafatura1->setObjectName(QStringLiteral("mnuIncluirItemFatura"));
}

// Without a contract of positive code in focus it returns early, and both the stored selection and
// the tree stay as they were.
void AbaFaturas::cmbMesConsultaFaturaPropertiesChange() {
    DataSet* contratos = janela->QueryPri;
    if (!contratos->isActive() || contratos->isEmpty() ||
        contratos->fieldByName(QStringLiteral("CDCONTRATO")).asInteger() <= 0)
        return;
    // The query gets the customer and not the focused contract, which is why the tree can hold
    // several contracts.
    cliente = contratos->fieldByName(QStringLiteral("CDCLI")).value();
    periodo = referencia->periodo();
    zerados = ckListarZerados->isChecked() ? 1 : 0;
    leFaturas();
}

// cliente is an invalid QVariant until a selection has been stored, so a reload before that does
// nothing.
void AbaFaturas::BitBtn1Click() {
    if (cliente.isValid())
        leFaturas();
}

void AbaFaturas::leFaturas() {
    // Closed first, so that the new parameter values go into a fresh open.
    qryFaturas->close();
    qryFaturas->params() = {{QStringLiteral("CDCLI"), cliente},
                            {QStringLiteral("DTINICIAL"), periodo.inicio},
                            {QStringLiteral("DTFINAL"), periodo.fim},
                            {QStringLiteral("FLZERADOS"), zerados}};
    qryFaturas->open();
    mostraFaturas();
}

// Works in two passes: row numbers are first collected by contract, then each group is built. QMap
// keeps its keys sorted, so contracts appear by ascending code whatever the order of the rows. An
// empty result leaves an empty tree and a zero overall total.
void AbaFaturas::mostraFaturas() {
    tvFaturas->clear();
    // contract -> (sequence, row)
    QMap<int, QList<std::pair<int, int>>> grupos;
    const int campoContrato = qryFaturas->fieldByName(QStringLiteral("cdContrato")).index();
    const int campoSeq = qryFaturas->fieldByName(QStringLiteral("VLSEQNF")).index();
    for (int r = 0; r < qryFaturas->rowCount(); ++r)
        grupos[qryFaturas->valueAt(r, campoContrato).toInt()].append(
            {qryFaturas->valueAt(r, campoSeq).toInt(), r});
    // Field positions are looked up once, in the order of colunas(), so indices[c] is the field
    // behind tree column c.
    QList<int> indices;
    for (const auto& [campo, titulo] : colunas())
        indices << qryFaturas->fieldByName(QString::fromLatin1(campo)).index();
    const int campoTotal = qryFaturas->fieldByName(QStringLiteral("vlTotalItem")).index();

    Decimal geral;
    for (auto g = grupos.begin(); g != grupos.end(); ++g) {
        // Sorts by sequence only; the stable sort keeps the query's order among equals. Rows 0, 1
        // and 2 with sequences 2, 1 and 2 come out as 1, 0, 2.
        std::stable_sort(g->begin(), g->end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto* grupo = new QTreeWidgetItem(tvFaturas);
        grupo->setText(0, QStringLiteral("Contrato: %1").arg(g.key()));
        grupo->setData(0, Qt::UserRole, g.key());
        // Spanning works only for an item already in a tree, which the constructor above has seen
        // to.
        grupo->setFirstColumnSpanned(true);
        Decimal doContrato;
        for (const auto& [seq, r] : std::as_const(*g)) {
            auto* linha = new QTreeWidgetItem(grupo);
            for (int c = 0; c < indices.size(); ++c)
                linha->setText(c,
                               textoCelula(colunas()[c].first, qryFaturas->valueAt(r, indices[c])));
            // Adds the stored value, not the cell's text, so display rounding doesn't pile up:
            // three lines of 1.004 each show 1,00 but total 3,01.
            doContrato += comoDecimal(qryFaturas->valueAt(r, campoTotal));
        }
        // Created after the lines, so it is the group's last child.
        auto* rodape = new QTreeWidgetItem(grupo);
        rodape->setText(kColunaUnitario, QStringLiteral("Total do contrato:"));
        rodape->setText(kColunaTotal, TotalFatura(doContrato));
        QFont negrito = rodape->font(kColunaTotal);
        negrito.setBold(true);
        rodape->setFont(kColunaUnitario, negrito);
        rodape->setFont(kColunaTotal, negrito);
        geral += doContrato;
    }
    tvFaturas->expandAll();
    lblTotalGeral->setText(TotalFatura(geral));
}

void AbaFaturas::btProcessarClick() {
    DataSet* contratos = janela->QueryPri;
    const int cdCliente = contratos->isActive() && !contratos->isEmpty()
                              ? contratos->fieldByName(QStringLiteral("CDCLI")).asInteger()
                              : 0;
    if (cdCliente < 1) {
        janela->MsgAviso(QStringLiteral("Nenhum cliente foi selecionada..."), kAtencao);
        return;
    }
    if (janela->Confirma(QStringLiteral("Deseja processar a fatura?"), QStringLiteral("Processar"),
                         1) != MsgButton::Yes)
        return;
    const PeriodoReferencia mes = referencia->periodo();
    // Disabled for the length of the call and restored on both ways out. The restore asks for the
    // access right again, so an operator without it doesn't end up with an enabled button.
    btProcessar->setEnabled(false);
    try {
        // the call blocks the window until the database has processed the month
        const ui::CursorEspera espera;
        // The customer code travels as text in strUnidades, so customer 42 is sent as "42".
        lib::conexaoAdoGeral().execute(
            QStringLiteral("EXEC FATspProcessaFaturamento NULL, :dtInicial, :dtFinal, :cdop, "
                           ":strUnidades, :cdtipofaturamento"),
            {{QStringLiteral("dtInicial"), mes.inicio},
             {QStringLiteral("dtFinal"), mes.fim},
             {QStringLiteral("cdop"), kdv::CodigoUsuario().toInt()},
             {QStringLiteral("strUnidades"), QString::number(cdCliente)},
             {QStringLiteral("cdtipofaturamento"), QStringLiteral("1,2")}});
    } catch (...) {
        // the operator may try again
        btProcessar->setEnabled(PossuiDireitoAcesso(kDireitoProcessar));
        // Passing the error on also skips the reload below.
        throw;
    }
    btProcessar->setEnabled(PossuiDireitoAcesso(kDireitoProcessar));
    // Reloads the stored selection, and does nothing if no list has been read yet.
    BitBtn1Click();
}

// Takes the month before the server's current one, not the workstation's. addMonths crosses the
// year and shortens the day where needed: 15 January 2024 leads to December 2023, and 31 March to
// the last day of February.
void AbaFaturas::cxButton3Click() {
    const QDate hoje = base::serverNow().date();
    const QDate anterior = hoje.addMonths(-1);
    {
        // With signals blocked, defineMes can't start a read through referenciaAlterada. The list
        // is read once, by the call below, even when the picker already stood on that month.
        const QSignalBlocker bloqueio(referencia);
        referencia->defineMes(anterior.month(), anterior.year());
    }
    cmbMesConsultaFaturaPropertiesChange();
}

// Works on the current row of the services tab's item list and on that tab's own month picker, not
// on the month chosen here.
void AbaFaturas::Incluiritemnafatura1Click() {
    DataSet* itens = janela->abaServicos->qryServicosContratados;
    if (!itens->isActive() || itens->isEmpty())
        return;
    if (janela->Confirma(QStringLiteral("Realmente incluir o item na fatura?"),
                         QStringLiteral("Incluir"), 1) != MsgButton::Yes)
        return;
    ReferenciaMes* mesItens = janela->abaServicos->referencia;
    const db::ExecResult r = lib::conexaoDb().execute(
        QStringLiteral("EXEC FATspIncluirItemFatura :CDITEMCONTRATO, :MES, :ANO"),
        {{QStringLiteral("CDITEMCONTRATO"),
          itens->fieldByName(QStringLiteral("CDITEMCONTRATO")).value()},
         {QStringLiteral("MES"), mesItens->mes()},
         {QStringLiteral("ANO"), mesItens->ano()}});
    // Stays 0 when the procedure returns no result set or no row, and 0 is reported below as
    // added.
    int erro = 0;
    if (!r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty()) {
        const db::ResultSet& rs = r.resultSets.first();
        // A negative column index is raised to 0, so the first column is read when ERRO isn't
        // found by name.
        erro = rs.rows.first().value(std::max(0, rs.columnIndex(QStringLiteral("ERRO")))).toInt();
    }
    if (erro <= 0)
        janela->Mensagem(QStringLiteral("Incluído com sucesso!"), 0);
    else if (erro == 1)
        janela->MsgAviso(QStringLiteral("Item não possui unidade \"fixo\"!"), kAtencao);
    else if (erro == 2)
        janela->MsgAviso(QStringLiteral("Não existe fatura gerada para o período!"), kAtencao);
    else if (erro == 3)
        janela->MsgAviso(QStringLiteral("Não foi possível inserir o registro!"), kAtencao);
}

}  // namespace kdv::contracts
