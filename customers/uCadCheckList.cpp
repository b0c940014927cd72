/*
 * Lets an operator pick a customer and edit its checklist settings: accessory types to be tested,
 * carriers that count as fleet, validity periods and the check made before an AE is issued.
 * Picking by name or by CNPJ ends in CarregaCliente, which reads the CLIENTE row into qryCliente,
 * checks the contracted service and fills the tabs. Edits stay in the controls, tracked by
 * Alterado, until grava writes the differences in one transaction. preenchendo_ keeps the window's
 * own fills from counting as edits, and flSituacaoCheckList (-1 not yet saved, 0 inactive, 1 in
 * use) decides what is loaded and enabled.
 */
#include "customers/uCadCheckList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/ListaVinculos.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"

using kdv::controls::PickerMove;
using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::data::DataSet;
using kdv::forms::ListaVinculos;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Stands for "no customer chosen". The tests elsewhere are CdCliente < 1 or > 0, so a replacement
// must stay below 1, and it must match no cdCli because leCliente is also run with it to get an
// empty record.
constexpr int kSemCliente = -1111;
// Sent as :GRUPO to the procedure that answers whether the customer has the service.
constexpr int kGrupoCheckList = 29;
// Selects the contract items looked at when that procedure says no, to tell a service still within
// its term from one that has ended.
constexpr int kProdutoCheckList = 1120;

// The question is whether to cancel the pending changes, so Yes discards them and No keeps the
// operator where they are.
const QString kPendentes =
    QStringLiteral("Existem alterações pendentes de atualização. Deseja cancelar?");
const QString kProblemas = QStringLiteral("Problemas durante a atualização do registro!");

// Column suffix, item name and days/flag columns of each validity item.
struct ItemValidade {
    // Completes the column names in CLIENTE as well as the names of the controls: "VeicFrot" gives
    // qtDiasCkLVeicFrot, flCkLVeicFrot, edtDiasVeicFrot and chkCadaViagemVeicFrot. Changing one
    // breaks the SQL.
    const char* sufixo;
    // Goes into the text of the history rows, so a change here affects new rows while those
    // already written keep the old wording.
    const char* nome;
};
// Indexed by the same item numbers as edtDias and chkCadaViagem. The order must follow the
// enumeration, with Frota, Agregado and Terceiro consecutive in each group, because the
// constructor and the history loops step from VeicFrot and CarrFrot by adding 1.
const ItemValidade kItens[TfrmCadCheckList::NItens] = {
    {"VeicFrot", "Veículo Principal Frota"},    {"VeicAgre", "Veículo Principal Agregado"},
    {"VeicTerc", "Veículo Principal Terceiro"}, {"CarrFrot", "Carreta/Reboque Frota"},
    {"CarrAgre", "Carreta/Reboque Agregado"},   {"CarrTerc", "Carreta/Reboque Terceiro"},
};

// The position is the value stored in flValidaCheckList, the id of the radio button and the index
// used for the history text. Reordering the lines would change the meaning of what customers
// already have stored.
const char* const kOpcoesAe[3] = {
    "Valida Check-List e bloqueia a emissão de AE",
    "Valida Check-List e não bloqueia a emissão de AE",
    "Não valida Check-List e não bloqueia a emissão de AE",
};

// Builds a name that is concatenated into SQL as it stands; the item must be from 0 to NItens - 1,
// as there is no bounds check.
QString colunaDias(int item) {
    return QStringLiteral("qtDiasCkL") + QLatin1String(kItens[item].sufixo);
}
QString colunaFlag(int item) {
    return QStringLiteral("flCkL") + QLatin1String(kItens[item].sufixo);
}

// One tab's pair of lists: the accessory types split by whether they must be tested, or the
// customer's carriers split by whether they count as fleet.
kdv::forms::DescricaoVinculos descricaoLista(const char* prefixo, const char* esquerda,
                                             const char* direita, bool acessorios) {
    // The description covers layout and names only; the constructor adds the callbacks, which need
    // the window.
    kdv::forms::DescricaoVinculos d;
    const QString p = QLatin1String(prefixo);
    d.picker.headers = acessorios
                           ? QStringList{QStringLiteral("cdtpacess"), QStringLiteral("flsugerido")}
                           : QStringList{QStringLiteral("cdtransp")};
    // Column 0, the name, stays visible. The code in column 1 and, for accessories, the suggested
    // flag in column 2 travel with the row but are hidden, so a moved row still carries what grava
    // needs.
    d.picker.hidden = acessorios ? QList<int>{1, 2} : QList<int>{1};
    d.picker.typeAhead = false;
    d.picker.doubleClickTargets = {0};
    d.picker.source = {QStringLiteral("grd") + p + QStringLiteral("Esquerda"),
                       QString::fromUtf8(esquerda),
                       {},
                       {}};
    kdv::controls::PickerTarget t;
    t.list = {
        QStringLiteral("grd") + p + QStringLiteral("Direita"), QString::fromUtf8(direita), {}, {}};
    t.keyIn = t.keyOut = 1;
    t.oneIn = {QStringLiteral("btn") + p + QStringLiteral("Inserir"), {}};
    t.allIn = {QStringLiteral("btn") + p + QStringLiteral("InserirTodos"), {}};
    t.oneOut = {QStringLiteral("btn") + p + QStringLiteral("Remover"), {}};
    t.allOut = {QStringLiteral("btn") + p + QStringLiteral("RemoverTodos"), {}};
    d.picker.targets = {t};
    // Moves change the grids alone; grava later works out what to write by comparing both grids
    // with the stored links.
    d.gravacao = kdv::forms::Gravacao::AteSalvar;
    // Must agree with the row layout built in preencheListas: name, code and, for accessories, the
    // flag. linhas relies on the same positions.
    d.colunaChave = 1;
    // Carriers have no suggested flag, hence -1 instead of a column.
    d.colunaSugerido = acessorios ? 2 : -1;
    return d;
}

// The rows of a list as (code, name).
QList<QPair<int, QString>> linhas(const StringGrid& grade) {
    QList<QPair<int, QString>> r;
    // Row 0 is the header, so data starts at 1.
    for (int i = 1; i < grade.rows(); ++i) {
        const QString codigo = grade.cell(1, i).trimmed();
        // A row without a code is skipped; toInt would turn it into code 0, which the history uses
        // for the settings as a whole.
        if (!codigo.isEmpty())
            r.append({codigo.toInt(), grade.cell(0, i)});
    }
    return r;
}

// Cuts the clock to the whole second, so 10:15:30.487 becomes 10:15:30.000. grava takes the value
// once and gives it to all the rows of a save, which therefore share one time in the history.
QDateTime agoraSemMs() {
    const QDateTime t = kdv::base::now();
    return t.addMSecs(-t.time().msec());
}

}  // namespace

TfrmCadCheckList::TfrmCadCheckList(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadCheckList"));
    setWindowTitle(QString());
    NomeTela = QStringLiteral("Cadastro de Checklist");
    lTitulo->setText(NomeTela);
    // Navigation and the base form's own save and delete make no sense here: the customer is
    // chosen in the combo and btnSalvar does the writing.
    for (QPushButton* b :
         {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbNovo, pbSalva, pbExclui})
        b->hide();
    pbImprime->setEnabled(false);
    // The base query is not used: it reads no rows.
    SQLSelect = QStringLiteral("SELECT cdPFJ FROM CADASTROPFJ (NOLOCK)");
    // No row can qualify as long as codes are positive; IniciaTela still opens this query so that
    // the base form has an active one.
    SQLWhere = QStringLiteral(" WHERE cdPFJ < 0 ");

    qryClientes = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    qryCliente = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryCliente->setObjectName(QStringLiteral("qryCliente"));

    auto* layout = new QVBoxLayout(Panel1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), Panel1));
    lkcClientes = new kdv::controls::DBLookupComboBox(Panel1);
    lkcClientes->setObjectName(QStringLiteral("lkcClientes"));
    lkcClientes->setMinimumWidth(320);
    topo->addWidget(lkcClientes, 1);
    topo->addWidget(new QLabel(QStringLiteral("CNPJ"), Panel1));
    edtNrCnpj = new QLineEdit(Panel1);
    edtNrCnpj->setObjectName(QStringLiteral("edtNrCnpj"));
    // The blank character is a space, so text() on an empty field still returns the separators,
    // "../-". edtNrCnpjExit has to strip them before it can test for empty.
    edtNrCnpj->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    edtNrCnpj->setFixedWidth(150);
    topo->addWidget(edtNrCnpj);
    topo->addWidget(new QLabel(QStringLiteral("Cód. Sistema"), Panel1));
    edtCdCli = new QLineEdit(Panel1);
    edtCdCli->setObjectName(QStringLiteral("edtCdCli"));
    // Filled from the customer list and never typed, so it cannot disagree with the chosen
    // customer.
    edtCdCli->setReadOnly(true);
    edtCdCli->setFixedWidth(80);
    topo->addWidget(edtCdCli);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), Panel1);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setEnabled(false);
    topo->addWidget(btnSalvar);
    layout->addLayout(topo);

    pgcCheckList = new QTabWidget(Panel1);
    pgcCheckList->setObjectName(QStringLiteral("pgcCheckList"));
    layout->addWidget(pgcCheckList, 1);

    const auto marca = [this] { marcaAlterado(); };
    // Builds one tab with its pair of lists and returns the lists. The callbacks passed on outlive
    // the constructor, so they capture the window and no local by reference.
    const auto aba = [this, marca](const char* nome, const char* titulo, const char* prefixo,
                                   const char* esquerda, const char* direita, bool acessorios) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QLatin1String(nome));
        auto* l = new QVBoxLayout(pagina);
        kdv::forms::DescricaoVinculos d = descricaoLista(prefixo, esquerda, direita, acessorios);
        d.aoMover = marca;
        // The same condition as ligado in HabilitaControles; the two must be changed together or
        // the move buttons and the other controls would disagree. It is evaluated at each call, so
        // it follows the customer now loaded.
        d.habilita = [this] {
            return clienteAberto() && PossuiServico && situacao() != 0 && PermiteAlterar;
        };
        // The customer is handed over as a function because CdCliente changes during the life of
        // the window.
        auto* lista = new ListaVinculos(
            std::move(d), [this] { return CdCliente; }, pagina);
        lista->picker()->setObjectName(QStringLiteral("pk") + QLatin1String(prefixo));
        // A moved row is appended; the list's title stands in its one visible header.
        for (StringGrid* g : {lista->picker()->source(), lista->picker()->target(0)})
            g->setSortColumn(-1);
        l->addWidget(lista->picker());
        pgcCheckList->addTab(pagina, QString::fromUtf8(titulo));
        return lista;
    };
    // Tabs appear in the order they are added, and paraAba(0) relies on this one being first.
    lvSensor =
        aba("tsSensor", "Sensor", "Sensor", "NÃO DEVEM SER TESTADOS", "DEVEM SER TESTADOS", true);
    lvAtuador = aba("tsAtuador", "Atuador", "Atuador", "NÃO DEVEM SER TESTADOS",
                    "DEVEM SER TESTADOS", true);
    lvPeriferico = aba("tsPeriferico", "Periférico", "Periferico", "NÃO DEVEM SER TESTADOS",
                       "DEVEM SER TESTADOS", true);

    auto* validades = new QWidget;
    validades->setObjectName(QStringLiteral("tsValidades"));
    auto* lv = new QVBoxLayout(validades);
    // Adds one group of three items starting at primeiro. With CarrFrot, row 2 is CarrFrot + 2,
    // that is Carreta/Reboque Terceiro, so the labels must keep the order of the enumeration.
    const auto grupo = [&](const char* titulo, int primeiro) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), validades);
        auto* grade = new QGridLayout(g);
        const char* rotulos[3] = {"Frota", "Agregado", "Terceiro"};
        for (int i = 0; i < 3; ++i) {
            const int item = primeiro + i;
            grade->addWidget(new QLabel(QLatin1String(rotulos[i]), g), i, 0);
            auto* dias = new QSpinBox(g);
            dias->setObjectName(QStringLiteral("edtDias") + QLatin1String(kItens[item].sufixo));
            dias->setRange(0, 999);
            dias->setSpecialValueText(QStringLiteral(" "));
            grade->addWidget(dias, i, 1);
            grade->addWidget(new QLabel(QStringLiteral("dias"), g), i, 2);
            auto* cada = new QCheckBox(QStringLiteral("a cada viagem"), g);
            cada->setObjectName(QStringLiteral("chkCadaViagem") +
                                QLatin1String(kItens[item].sufixo));
            grade->addWidget(cada, i, 3);
            edtDias[item] = dias;
            chkCadaViagem[item] = cada;
            // valueChanged fires for values set by code too; marcaAlterado filters those through
            // preenchendo_.
            connect(dias, &QSpinBox::valueChanged, this, [this] { marcaAlterado(); });
            // The item is captured by value since the loop variable is gone when the signal
            // arrives. toggled also fires while a customer is being loaded, which is why
            // cadaViagemClick has to cope with running inside a fill.
            connect(cada, &QCheckBox::toggled, this,
                    [this, item] { kdv::forms::guarded([this, item] { cadaViagemClick(item); }); });
        }
        grade->setColumnStretch(4, 1);
        lv->addWidget(g);
    };
    grupo(" Validade Check-List(Veículo) ", VeicFrot);
    grupo(" Validade Check-list(Carreta,Reboque) ", CarrFrot);
    auto* ae =
        new QGroupBox(QStringLiteral(" Verifica validade Check-List ao gerar AE "), validades);
    ae->setObjectName(QStringLiteral("rgValidaCheckList"));
    auto* lae = new QVBoxLayout(ae);
    auto* grupoAe = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbValidaCheckList[i] = new QRadioButton(QString::fromUtf8(kOpcoesAe[i]), ae);
        rbValidaCheckList[i]->setObjectName(QStringLiteral("rbValidaCheckList%1").arg(i));
        // The id i is the option's stored value and matches the position in rbValidaCheckList.
        grupoAe->addButton(rbValidaCheckList[i], i);
        lae->addWidget(rbValidaCheckList[i]);
        connect(rbValidaCheckList[i], &QRadioButton::toggled, this, [this] { marcaAlterado(); });
    }
    lv->addWidget(ae);
    lv->addStretch(1);
    pgcCheckList->addTab(validades, QStringLiteral("Validades"));

    auto* historico = new QWidget;
    historico->setObjectName(QStringLiteral("tsHistorico"));
    auto* lh = new QVBoxLayout(historico);
    // The four columns must stay in the order in which leHistorico lists its cells.
    grdHistorico = new QTableWidget(0, 4, historico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setHorizontalHeaderLabels({QStringLiteral("Data da Alteração"),
                                             QStringLiteral("Acao"), QStringLiteral("Item"),
                                             QStringLiteral("Operador")});
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistorico->verticalHeader()->hide();
    grdHistorico->setColumnWidth(0, 150);
    grdHistorico->setColumnWidth(1, 520);
    grdHistorico->setColumnWidth(2, 200);
    grdHistorico->horizontalHeader()->setStretchLastSection(true);
    lh->addWidget(grdHistorico);
    pgcCheckList->addTab(historico, QStringLiteral("Histórico"));

    // Added after Histórico, so this is the last tab although its lists are handled together with
    // the accessory ones.
    lvTransportador =
        aba("tsTransportador", "Transportador", "Transportador",
            "Transportadora Vinculada ao cliente", "Transportadora considerada Frota", false);
    lvTransportador->picker()->target(0)->setToolTip(
        QStringLiteral("Transportador que serão considerados Frota"));

    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    connect(lkcClientes, &kdv::controls::DBLookupComboBox::keyValueChanged, this, [this] {
        kdv::forms::guarded([this] {
            const QVariant k = lkcClientes->keyValue();
            // An emptied combo yields a null key, which is translated so that the handler needs to
            // know only one form of "no customer".
            lkcClientesChange(k.isNull() ? kSemCliente : k.toInt());
        });
    });
    connect(edtNrCnpj, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { edtNrCnpjExit(); }); });
    PrimeiroCampo = lkcClientes;
}

// The access right is read before anything is enabled, since HabilitaControles and the picker
// callbacks depend on it. The combo offers customers that have at least one contract in force at
// this moment; DISTINCT keeps a customer with several such contracts from appearing more than
// once.
void TfrmCadCheckList::FormCreate() {
    TfrmCadBaseM1::FormCreate();
    pbImprime->setEnabled(false);
    PermiteAlterar = kdv::PossuiDireitoAcesso(QStringLiteral("200280002"));
    limpaTela();
    HabilitaControles();
    kdv::SelectSQL(
        *qryClientes,
        QStringLiteral("SELECT DISTINCT P.CdPFJ, P.dsNome, P.nrCGCCPF FROM CADASTROPFJ P (NOLOCK) "
                       "INNER JOIN CLIENTE C (NOLOCK) ON C.cdCli = P.CdPFJ "
                       "INNER JOIN FATContrato F (NOLOCK) ON F.CdCli = C.cdCli "
                       "WHERE F.dtIniContrato <= :AGORA AND F.dtFimContrato >= :AGORA "
                       "ORDER BY P.dsNome"),
        {{QStringLiteral("AGORA"), kdv::base::now()}});
    {
        // Attaching the list and clearing the key must not run lkcClientesChange while the window
        // is still being created.
        const QSignalBlocker b(lkcClientes);
        lkcClientes->setListSource(qryClientes, QStringLiteral("CdPFJ"), QStringLiteral("dsNome"));
        lkcClientes->setKeyValue(QVariant());
    }
}

// Puts the window in its starting state. When CdClienteInicial is given, that customer is loaded
// and both ways of choosing another are locked, so the window then serves this customer alone.
void TfrmCadCheckList::IniciaTela() {
    if (!QueryPri->isActive())
        kdv::SelectSQL(*QueryPri, SQLSelect + SQLWhere);
    paraAba(0);
    // Must precede the load below, or lkcClientesChange could ask about changes that belong to no
    // customer.
    Alterado = false;
    CdCliente = kSemCliente;
    if (CdClienteInicial > 0) {
        {
            // The combo is set silently and the handler called by hand, so the customer is loaded
            // once whether or not setting the key would have raised the signal.
            const QSignalBlocker b(lkcClientes);
            lkcClientes->setKeyValue(CdClienteInicial);
        }
        lkcClientesChange(CdClienteInicial);
        lkcClientes->setEnabled(false);
        edtNrCnpj->setEnabled(false);
    }
    // Alterado is read again here because loading a customer whose settings were never saved turns
    // it on.
    btnSalvar->setEnabled(Alterado && PermiteAlterar);
}

// True means go ahead and lose the changes. Anything but Yes counts as a refusal, and it is up to
// the caller to restore what was on the screen.
bool TfrmCadCheckList::perguntaCancelar() const {
    return kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Atenção"), kPendentes,
                                MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
}

// Handles a choice in the combo, and is also called directly by IniciaTela and by an emptied CNPJ.
// It fills CNPJ and code from the customer list, then leaves the rest to CarregaCliente.
void TfrmCadCheckList::lkcClientesChange(int cdCliente) {
    if (Alterado && !perguntaCancelar()) {
        // On refusal the combo goes back to the customer still loaded. Without the blocker this
        // would re-enter the handler and ask again.
        const QSignalBlocker b(lkcClientes);
        lkcClientes->setKeyValue(CdClienteAnterior > 0 ? QVariant(CdClienteAnterior) : QVariant());
        return;
    }
    edtNrCnpj->clear();
    edtCdCli->clear();
    CdCliente = kSemCliente;
    if (cdCliente > 0) {
        CdCliente = cdCliente;
        // A customer that is not in the list, such as an initial one without a contract in force,
        // is still loaded; only the CNPJ and code fields stay blank.
        if (qryClientes->isActive() &&
            qryClientes->locate({QStringLiteral("CdPFJ")}, {QVariant(cdCliente)})) {
            edtNrCnpj->setText(qryClientes->fieldByName(QStringLiteral("nrCGCCPF")).asString());
            edtCdCli->setText(qryClientes->fieldByName(QStringLiteral("CdPFJ")).asString());
        }
    }
    CarregaCliente();
}

// Turns a typed CNPJ into a customer. An empty number clears the window, an invalid or unknown one
// clears it and returns the focus to the field, and a known one selects the customer in the combo
// and loads it.
void TfrmCadCheckList::edtNrCnpjExit() {
    // editingFinished comes on Enter as well as on leaving the field, even without an edit. The
    // comparison with the text remembered at the last load avoids a needless reload that would
    // drop pending edits.
    if (edtNrCnpj->text() == CnpjAnterior)
        return;
    if (Alterado && !perguntaCancelar()) {
        const QSignalBlocker b(edtNrCnpj);
        edtNrCnpj->setText(CnpjAnterior);
        return;
    }
    QString cnpj = edtNrCnpj->text();
    // Both the check and the lookup use bare digits: 12.345.678/0001-95 becomes 12345678000195.
    for (const QChar c : {QChar('.'), QChar('/'), QChar('-'), QChar(' ')})
        cnpj.remove(c);
    if (cnpj.isEmpty()) {
        {
            const QSignalBlocker b(lkcClientes);
            lkcClientes->setKeyValue(QVariant());
        }
        edtCdCli->clear();
        lkcClientesChange(kSemCliente);
        return;
    }
    {
        // The combo is cleared and set several times below; blocked, it loads nothing itself, and
        // the one CarregaCliente at the end does the work with the final CdCliente.
        const QSignalBlocker b(lkcClientes);
        if (!kdv::ValidaCNPJ(cnpj)) {
            CdCliente = kSemCliente;
            lkcClientes->setKeyValue(QVariant());
            edtCdCli->clear();
            edtNrCnpj->clear();
            edtNrCnpj->setFocus();
        } else {
            lkcClientes->setKeyValue(QVariant());
            edtCdCli->clear();
            if (qryClientes->isActive() &&
                qryClientes->locate({QStringLiteral("nrCGCCPF")}, {QVariant(cnpj)})) {
                CdCliente = int(qryClientes->fieldByName(QStringLiteral("CdPFJ")).asInteger());
                lkcClientes->setKeyValue(CdCliente);
                edtCdCli->setText(QString::number(CdCliente));
            } else {
                // CdCliente must be reset here, otherwise the load below would bring back the
                // previous customer under an empty CNPJ.
                CdCliente = kSemCliente;
                edtNrCnpj->clear();
                kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                                     QStringLiteral("Cliente não Localizado!"));
                edtNrCnpj->setFocus();
            }
        }
    }
    CarregaCliente();
}

// Reads the stored settings that situacao, diasGuardados and flagGuardado answer from, so it has
// to be repeated after each write that changes them. Nulls become 1 day, flag 0, option 1 and
// situation -1, which makes a customer never set up look like one with defaults. Returns false
// when the read fails.
bool TfrmCadCheckList::leCliente(int cdCli) {
    QStringList colunas;
    for (int i = 0; i < NItens; ++i)
        colunas << QStringLiteral("ISNULL(%1, 1) AS %1").arg(colunaDias(i))
                << QStringLiteral("ISNULL(%1, 0) AS %1").arg(colunaFlag(i));
    return kdv::SelectSQL(
        *qryCliente,
        QStringLiteral("SELECT cdCli, ") + colunas.join(QStringLiteral(", ")) +
            QStringLiteral(", ISNULL(flValidaCheckList, 1) AS flValidaCheckList, "
                           "ISNULL(flSituacaoCheckList, -1) AS flSituacaoCheckList "
                           "FROM CLIENTE (NOLOCK) WHERE cdCli = :CDCLI"),
        {{QStringLiteral("CDCLI"), cdCli}});
}

// An open query without a row counts as no customer; CarregaCliente uses this to switch the
// controls off.
bool TfrmCadCheckList::clienteAberto() const {
    return qryCliente->isActive() && !qryCliente->isEmpty();
}

// Also gives -1 when no customer is open, so -1 alone does not prove that there is one to set up;
// the enabling conditions test clienteAberto as well.
int TfrmCadCheckList::situacao() const {
    return clienteAberto()
               ? int(qryCliente->fieldByName(QStringLiteral("flSituacaoCheckList")).asInteger())
               : -1;
}

// The value last read from the database, not the one on the screen. The history compares the two,
// and cadaViagemClick uses it to undo a typed number.
int TfrmCadCheckList::diasGuardados(int item) const {
    return clienteAberto() ? int(qryCliente->fieldByName(colunaDias(item)).asInteger()) : 0;
}

bool TfrmCadCheckList::flagGuardado(int item) const {
    return clienteAberto() && qryCliente->fieldByName(colunaFlag(item)).asInteger() == 1;
}

void TfrmCadCheckList::limpaTela() {
    // Emptying the controls raises their change signals, which would otherwise mark the window as
    // altered.
    preenchendo_ = true;
    for (ListaVinculos* l : {lvSensor, lvAtuador, lvPeriferico, lvTransportador})
        l->limpa();
    for (int i = 0; i < NItens; ++i) {
        // The minimum comes down first: HabilitaControles may have left it at 1, and setValue(0)
        // would then be raised to 1.
        edtDias[i]->setMinimum(0);
        edtDias[i]->setValue(0);
        chkCadaViagem[i]->setChecked(false);
    }
    for (QRadioButton* rb : rbValidaCheckList) {
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
    grdHistorico->setRowCount(0);
    preenchendo_ = false;
}

// Loads CdCliente into all the tabs, or empties them if there is none. The order matters: the
// stored row first, then the service check, then a possible reactivation, which may change the
// situation, and only then the lists and validities that depend on it. The controls are enabled
// last, from the resulting state.
void TfrmCadCheckList::CarregaCliente() {
    if (CdCliente < 1) {
        limpaTela();
        // With the query closed clienteAberto is false, which disables everything even though
        // PossuiServico keeps the answer for the previous customer.
        qryCliente->close();
        Alterado = false;
    } else {
        // A failed read was shown by the select helper: nothing is offered, nothing written.
        const auto falhou = [this] {
            // Clearing PossuiServico is what turns the lists and fields off in HabilitaControles,
            // and clearing Alterado does the same for the save button.
            PossuiServico = false;
            Alterado = false;
            HabilitaControles();
        };
        if (!leCliente(CdCliente))
            return falhou();
        DataSet servico(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (!kdv::SelectSQL(servico,
                            QStringLiteral("EXEC FATspVerificaPermissaoServico :CDCLI, :GRUPO, "
                                           ":AGORA"),
                            {{QStringLiteral("CDCLI"), CdCliente},
                             {QStringLiteral("GRUPO"), kGrupoCheckList},
                             {QStringLiteral("AGORA"), agoraSemMs()}}))
            return falhou();
        // No row from the procedure counts as no permission.
        PossuiServico = !servico.isEmpty() &&
                        servico.fieldByName(QStringLiteral("POSSUIPERMISSAO")).asInteger() == 1;
        if (PossuiServico) {
            // An inactive setup is offered for reactivation only to those who may change it;
            // others get a notice and see the accessory lists empty.
            if (situacao() == 0) {
                if (PermiteAlterar)
                    ReativaParametrizacao();
                else
                    kdv::ui::showMessage(
                        MsgIcon::Information, QStringLiteral("Atenção"),
                        QStringLiteral(
                            "Seu usuário não possui provilégios para alteração do checklist."));
            }
            // situacao() is asked again because the reactivation has re-read the record: it is now
            // 1 after Yes, -1 after No, and still 0 if nothing could be written.
            preencheListas(situacao());
            mostraValidades();
            leHistorico();
            // For a situation of -1 the screen shows suggestions that are not stored yet, so the
            // save is enabled without an edit and leaving asks for confirmation. For 0 or 1 the
            // screen starts unchanged.
            Alterado = situacao() == -1;
        } else {
            // Without permission the contract items decide whether the service has really ended,
            // because only then is the setup deactivated.
            DataSet item(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
            if (!kdv::SelectSQL(
                    item,
                    QStringLiteral(
                        "SELECT TOP 1 I.dtTermino FROM FATItemContrato I (NOLOCK) "
                        "INNER JOIN FATContrato C (NOLOCK) ON C.cdcontrato = I.cdcontrato "
                        "WHERE C.CdCli = :CDCLI AND I.cdprodutofaturamento = :PRODUTO "
                        "ORDER BY C.dtFimContrato, I.dtTermino DESC"),
                    {{QStringLiteral("CDCLI"), CdCliente},
                     {QStringLiteral("PRODUTO"), kProdutoCheckList}}))
                return falhou();
            // The last day no longer counts: with a term of 10 May the service is in course on 9
            // May and not on 10 May. A missing item or a null term also counts as ended.
            const bool emCurso =
                !item.isEmpty() && !item.fieldByName(QStringLiteral("dtTermino")).isNull() &&
                kdv::base::now().date() <
                    item.fieldByName(QStringLiteral("dtTermino")).asDateTime().date();
            if (!emCurso) {
                // Skips the write when the setup is already inactive, so opening the customer
                // again does not repeat the update.
                if (situacao() != 0)
                    kdv::lib::conexaoDb().execute(
                        QStringLiteral("UPDATE CLIENTE SET flSituacaoCheckList = 0 "
                                       "WHERE cdCli = :CDCLI"),
                        {{QStringLiteral("CDCLI"), CdCliente}});
                kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                                     QStringLiteral("Cliente sem contrato de Check-List Ativo."));
            }
            limpaTela();
            // Leaves the query open without a row, so the stored values of the customer just
            // refused cannot be shown or used to enable anything.
            leCliente(kSemCliente);
            Alterado = false;
        }
    }
    // Both are kept for a refused change of customer: the combo returns to this code and the CNPJ
    // field to this text. They are taken after the load, so they describe what is really on the
    // screen.
    CdClienteAnterior = CdCliente;
    CnpjAnterior = edtNrCnpj->text();
    paraAba(0);
    HabilitaControles();
}

// Yes brings the inactive setup back as it was, with situation 1. No starts over: the accessory
// links are deleted, days go to 1, flags to 0, the AE option to 1 and the situation to -1. Neither
// answer touches the fleet carriers. One history row records the choice.
void TfrmCadCheckList::ReativaParametrizacao() {
    const bool sim =
        kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmar"),
                             QStringLiteral("Já existe uma parametrização inativa. Deseja "
                                            "reativá-la?"),
                             MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
    kdv::db::Connection& banco = kdv::lib::conexaoDb();
    const kdv::db::Params p{{QStringLiteral("CDCLI"), CdCliente},
                            {QStringLiteral("CDOP"), CodOperador},
                            {QStringLiteral("AGORA"), agoraSemMs()},
                            {QStringLiteral("ACAO"), sim ? QStringLiteral("Parametrização "
                                                                          "restaurada. ")
                                                         : QStringLiteral("Parametrização "
                                                                          "inicial definida. ")}};
    QStringList sql;
    if (sim) {
        sql << QStringLiteral("UPDATE CLIENTE SET flSituacaoCheckList = 1 WHERE cdCli = :CDCLI");
    } else {
        QStringList sets;
        for (int i = 0; i < NItens; ++i)
            sets << colunaDias(i) + QStringLiteral(" = 1")
                 << colunaFlag(i) + QStringLiteral(" = 0");
        // The situation -1 makes preencheListas propose the suggested types again and grava treat
        // the next save as an initial setup.
        sql << QStringLiteral("DELETE FROM ClienteTipoAcessorio WHERE cdCli = :CDCLI")
            << QStringLiteral("UPDATE CLIENTE SET flSituacaoCheckList = -1, ") +
                   sets.join(QStringLiteral(", ")) +
                   QStringLiteral(", flValidaCheckList = 1 WHERE cdCli = :CDCLI");
    }
    // Type code 0 marks an entry about the setup as a whole; leHistorico labels entries that find
    // no accessory type "Parametrização".
    sql << QStringLiteral(
        "INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, dsAcao, cdOp, "
        "dtAcao) VALUES (:CDCLI, 0, :ACAO, :CDOP, :AGORA)");
    if (banco.inTransaction()) {
        // Another window's writing is pending on the connection: it is not touched.
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), kProblemas);
        // The record keeps situation 0, so the caller goes on with the controls disabled.
        return;
    }
    // The change and its history row are committed together, so neither can exist without the
    // other.
    banco.beginTransaction();
    try {
        for (const QString& s : sql)
            banco.execute(s, p);
        banco.commit();
    } catch (const std::exception& e) {
        // The failure may have ended the transaction already, in which case a rollback would
        // itself be an error.
        if (banco.inTransaction())
            banco.rollback();
        kdv::MostraErroBanco(e);
    }
    // Runs after a failure as well: the record then still says 0 and the window stays disabled
    // instead of showing an answer that was not stored.
    leCliente(CdCliente);
}

// Fills the four pairs of lists. With sit -1 the accessories are split by the suggested flag, with
// 1 by the customer's stored links, and with 0 they stay empty. The carriers are read in every
// case, as their links do not depend on the situation.
void TfrmCadCheckList::preencheListas(int sit) {
    preenchendo_ = true;
    QList<QStringList> fora[3], dentro[3];
    if (sit != 0) {
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // The SQL expression answers 1 for the must-test side. A type with flSugerido = 1 and no
        // link goes right when sit is -1, but left when it is 1.
        const QString testar = sit == -1
                                   ? QStringLiteral("CASE WHEN T.flSugerido = 1 THEN 1 ELSE 0 END")
                                   : QStringLiteral(
                                         "CASE WHEN EXISTS (SELECT 1 FROM ClienteTipoAcessorio A "
                                         "(NOLOCK) WHERE A.cdCli = :CDCLI AND A.cdTpAcess = "
                                         "T.cdTpAcess) THEN 1 ELSE 0 END");
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT T.dsTpAcess, T.cdTpAcess, T.flSugerido, "
                                          "T.flSensorAtuador, ") +
                               testar +
                               QStringLiteral(" AS flTestar FROM TipoAcessorio T (NOLOCK) "
                                              "WHERE T.flAtivo = 1 ORDER BY T.dsTpAcess"),
                           {{QStringLiteral("CDCLI"), CdCliente}}))
            for (q.first(); !q.eof(); q.next()) {
                const int tipo = int(q.fieldByName(QStringLiteral("flSensorAtuador")).asInteger());
                // The values 1, 2 and 3 pick the sensor, actuator and peripheral lists through
                // tipo - 1. Other values would index outside the arrays; such types are shown
                // nowhere and grava leaves their links alone.
                if (tipo < 1 || tipo > 3)
                    continue;
                // The order name, code, suggested flag is the one descricaoLista promises to the
                // picker.
                const QStringList linha{
                    q.fieldByName(QStringLiteral("dsTpAcess")).asString().trimmed(),
                    q.fieldByName(QStringLiteral("cdTpAcess")).asString(),
                    q.fieldByName(QStringLiteral("flSugerido")).asInteger() == 1
                        ? QStringLiteral("1")
                        : QStringLiteral("0")};
                (q.fieldByName(QStringLiteral("flTestar")).asInteger() == 1 ? dentro
                                                                            : fora)[tipo - 1]
                    .append(linha);
            }
    }
    ListaVinculos* listas[3] = {lvSensor, lvAtuador, lvPeriferico};
    for (int k = 0; k < 3; ++k) {
        kdv::forms::preencheLista(*listas[k]->picker()->source(), fora[k]);
        kdv::forms::preencheLista(*listas[k]->picker()->target(0), dentro[k]);
        // Comes after both grids are filled, since it works on the rows they hold.
        listas[k]->pintaSugeridos();
        listas[k]->picker()->updateCounters();
    }

    const kdv::db::Params p{{QStringLiteral("CDCLI"), CdCliente}};
    QList<QStringList> frota, outras;
    // Lets the second query leave out carriers already on the fleet side, so a carrier stands in
    // one list only. If 5 and 8 are linked and 8 is fleet, 8 goes right and 5 left.
    QSet<int> naFrota;
    DataSet f(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(f,
                       QStringLiteral("SELECT P.dsNome AS dsNomeTransp, K.cdtransp "
                                      "FROM transpCLiChecklist K (NOLOCK) "
                                      "INNER JOIN TRANSP T (NOLOCK) ON T.cdTransp = K.cdtransp "
                                      "INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CdPFJ = T.cdTransp "
                                      "WHERE K.cdCli = :CDCLI ORDER BY P.dsNome"),
                       p))
        for (f.first(); !f.eof(); f.next()) {
            naFrota.insert(int(f.fieldByName(QStringLiteral("cdtransp")).asInteger()));
            frota.append({f.fieldByName(QStringLiteral("dsNomeTransp")).asString().trimmed(),
                          f.fieldByName(QStringLiteral("cdtransp")).asString()});
        }
    DataSet t(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(t,
                       QStringLiteral("SELECT P.dsNome AS dsNomeTransp, C.cdtransp "
                                      "FROM TRANSPCLI C (NOLOCK) "
                                      "INNER JOIN TRANSP T (NOLOCK) ON T.cdTransp = C.cdtransp "
                                      "INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CdPFJ = T.cdTransp "
                                      "WHERE C.cdcli = :CDCLI ORDER BY P.dsNome"),
                       p))
        for (t.first(); !t.eof(); t.next())
            if (!naFrota.contains(int(t.fieldByName(QStringLiteral("cdtransp")).asInteger())))
                outras.append({t.fieldByName(QStringLiteral("dsNomeTransp")).asString().trimmed(),
                               t.fieldByName(QStringLiteral("cdtransp")).asString()});
    kdv::forms::preencheLista(*lvTransportador->picker()->source(), outras);
    kdv::forms::preencheLista(*lvTransportador->picker()->target(0), frota);
    lvTransportador->picker()->updateCounters();
    preenchendo_ = false;
}

void TfrmCadCheckList::mostraValidades() {
    preenchendo_ = true;
    for (int i = 0; i < NItens; ++i) {
        // Shows the stored values; HabilitaControles afterwards sets the limits and decides which
        // fields can be edited.
        edtDias[i]->setValue(diasGuardados(i));
        chkCadaViagem[i]->setChecked(flagGuardado(i));
    }
    const int opcao =
        clienteAberto()
            ? int(qryCliente->fieldByName(QStringLiteral("flValidaCheckList")).asInteger())
            : -1;
    for (int i = 0; i < 3; ++i) {
        rbValidaCheckList[i]->setAutoExclusive(false);
        rbValidaCheckList[i]->setChecked(i == opcao);
        rbValidaCheckList[i]->setAutoExclusive(true);
    }
    preenchendo_ = false;
}

// Merges two histories by date, newest first: accessory types and settings from one table, fleet
// carriers from the other. If the read fails the grid stays empty.
void TfrmCadCheckList::leHistorico() {
    grdHistorico->setRowCount(0);
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            q,
            QStringLiteral(
                "SELECT H.dtAcao AS dtAlteracao, H.dsAcao, "
                "ISNULL(T.dsTpAcess, 'Parametrização') AS dsItem, O.DSNOMEOP AS dsOperador "
                "FROM HistClienteTipoAcessorio H (NOLOCK) "
                "LEFT JOIN TipoAcessorio T (NOLOCK) ON T.cdTpAcess = H.cdTpAcess "
                "LEFT JOIN OP O (NOLOCK) ON O.CDOP = H.cdOp WHERE H.cdCli = :CDCLI "
                "UNION "
                "SELECT K.dtAlter AS dtAlteracao, K.dsAcao, 'Grupo Cheklist' AS dsItem, "
                "O.DSNOMEOP AS dsOperador FROM HistTranspCliChecklist K (NOLOCK) "
                "LEFT JOIN OP O (NOLOCK) ON O.CDOP = K.cdOpAlter WHERE K.cdCli = :CDCLI "
                "ORDER BY dtAlteracao DESC"),
            {{QStringLiteral("CDCLI"), CdCliente}}))
        return;
    for (q.first(); !q.eof(); q.next()) {
        const int r = grdHistorico->rowCount();
        grdHistorico->insertRow(r);
        const QStringList celulas{q.fieldByName(QStringLiteral("dtAlteracao"))
                                      .asDateTime()
                                      .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                  q.fieldByName(QStringLiteral("dsAcao")).asString(),
                                  q.fieldByName(QStringLiteral("dsItem")).asString(),
                                  q.fieldByName(QStringLiteral("dsOperador")).asString()};
        for (int c = 0; c < celulas.size(); ++c)
            grdHistorico->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
}

// Derives what can be used from the customer, the service, the situation, the access right and
// Alterado. Call it after any of them changes; it reads nothing from the database.
void TfrmCadCheckList::HabilitaControles() {
    const bool ligado = clienteAberto() && PossuiServico && situacao() != 0 && PermiteAlterar;
    for (ListaVinculos* l : {lvSensor, lvAtuador, lvPeriferico, lvTransportador})
        l->habilitaBotoes();
    const bool antes = preenchendo_;
    // Raising the minimum below can change a value, and that must not count as an edit by the
    // operator.
    preenchendo_ = true;
    for (int i = 0; i < NItens; ++i) {
        chkCadaViagem[i]->setEnabled(ligado);
        // An editable validity is at least 1 day, so a stored 0 is raised to 1 here; the minimum
        // of 0 leaves room for the cleared state.
        edtDias[i]->setMinimum(ligado ? 1 : 0);
        // The days field is locked while its item is set to every trip, the rule cadaViagemClick
        // applies on each click.
        edtDias[i]->setEnabled(ligado && !chkCadaViagem[i]->isChecked());
    }
    preenchendo_ = antes;
    for (QRadioButton* rb : rbValidaCheckList)
        rb->setEnabled(ligado);
    btnSalvar->setEnabled(Alterado && PermiteAlterar);
}

// Common end of the edit signals. It does nothing during a fill, so code that sets controls must
// hold preenchendo_ for as long as it does so.
void TfrmCadCheckList::marcaAlterado() {
    if (preenchendo_)
        return;
    Alterado = true;
    btnSalvar->setEnabled(PermiteAlterar);
}

// Marking "a cada viagem" locks the days and puts the stored number back, so a number typed before
// is dropped: with 30 stored and 45 typed, the field returns to 30. Unmarking opens the field
// again but leaves the number.
void TfrmCadCheckList::cadaViagemClick(int item) {
    if (chkCadaViagem[item]->isChecked()) {
        edtDias[item]->setEnabled(false);
        // The previous value is restored instead of false because this can run inside
        // mostraValidades or limpaTela; clearing the flag there would make the rest of the fill
        // count as edits.
        const bool antes = preenchendo_;
        preenchendo_ = true;
        edtDias[item]->setValue(diasGuardados(item));
        preenchendo_ = antes;
    } else {
        // Follows the checkbox, so unmarking by code while the controls are off does not open the
        // days field.
        edtDias[item]->setEnabled(chkCadaViagem[item]->isEnabled());
    }
    marcaAlterado();
}

// Returns -1 when no option is marked; callers must handle that before using it as an index.
int TfrmCadCheckList::opcaoValida() const {
    for (int i = 0; i < 3; ++i)
        if (rbValidaCheckList[i]->isChecked())
            return i;
    return -1;
}

void TfrmCadCheckList::paraAba(int indice) {
    pgcCheckList->setCurrentIndex(indice);
}

// Confirms, writes everything in one transaction and then reads the stored state again. On failure
// the edits stay on the screen with Alterado still on, so the operator can try again.
void TfrmCadCheckList::btnSalvarClick() {
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Atenção"),
                             QStringLiteral("Deseja salvar as alterações?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    kdv::db::Connection& banco = kdv::lib::conexaoDb();
    if (banco.inTransaction()) {
        // Another window's writing is pending on the connection: it is neither discarded nor
        // mixed with this save.
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), kProblemas);
        return;
    }
    banco.beginTransaction();
    try {
        // Must run before the re-read below, because the history texts need the old values still
        // held in qryCliente.
        grava();
        banco.commit();
    } catch (const std::exception& e) {
        if (banco.inTransaction())
            banco.rollback();
#ifndef NDEBUG
        // Debug builds show the database's own message; release builds show the general one.
        kdv::ui::showMessage(
            MsgIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Erro durante a atualização do registro!\n") + kdv::MensagemDoErro(e));
#else
        (void)e;
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), kProblemas);
#endif
        return;
    }
    Alterado = false;
    leHistorico();
    // Refreshes the stored values, with the situation now 1, so the next save is compared with
    // what has just been written and not with the state before it.
    leCliente(CdCliente);
    HabilitaControles();
}

// Writes the differences between the screen and the stored links, then the settings. It neither
// commits nor catches: btnSalvarClick owns the transaction, and an exception from any statement
// undoes the whole save.
void TfrmCadCheckList::grava() {
    kdv::db::Connection& banco = kdv::lib::conexaoDb();
    const QDateTime agora = agoraSemMs();
    // One parameter set serves all the statements; CODIGO and ACAO are overwritten for each row
    // and must be set before each execute.
    kdv::db::Params p{{QStringLiteral("CDCLI"), CdCliente},
                      {QStringLiteral("CDOP"), CodOperador},
                      {QStringLiteral("AGORA"), agora}};
    const QString hist = QStringLiteral(
        "INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, dsAcao, cdOp, dtAcao) VALUES "
        "(:CDCLI, :CODIGO, :ACAO, :CDOP, :AGORA)");

    // Accessory types: those left must-not-test lose their row, the new must-test gain one.
    QSet<int> testados;
    for (const QVariantList& r :
         banco
             .execute(QStringLiteral("SELECT cdTpAcess FROM ClienteTipoAcessorio "
                                     "WHERE cdCli = :CDCLI"),
                      p)
             .resultSets.value(0)
             .rows)
        testados.insert(r.value(0).toInt());
    ListaVinculos* listas[3] = {lvSensor, lvAtuador, lvPeriferico};
    for (ListaVinculos* l : listas)
        for (const auto& [codigo, nome] : linhas(*l->picker()->source()))
            if (testados.contains(codigo)) {
                p.set(QStringLiteral("CODIGO"), codigo);
                p.set(QStringLiteral("ACAO"),
                      QStringLiteral("Alterado de \"Devem ser testados\" para \"Não devem ser "
                                     "testados\". "));
                banco.execute(QStringLiteral("DELETE FROM ClienteTipoAcessorio WHERE cdCli = "
                                             ":CDCLI AND cdTpAcess = :CODIGO"),
                              p);
                banco.execute(hist, p);
            }
    for (ListaVinculos* l : listas)
        for (const auto& [codigo, nome] : linhas(*l->picker()->target(0)))
            if (!testados.contains(codigo)) {
                p.set(QStringLiteral("CODIGO"), codigo);
                p.set(QStringLiteral("ACAO"),
                      QStringLiteral("Alterado de \"Não devem ser testados\" para \"Devem ser "
                                     "testados\". "));
                banco.execute(QStringLiteral("INSERT INTO ClienteTipoAcessorio (cdCli, "
                                             "cdTpAcess, cdOp, dtIncl) VALUES (:CDCLI, :CODIGO, "
                                             ":CDOP, :AGORA)"),
                              p);
                banco.execute(hist, p);
            }

    // Fleet carriers: one moved back leaves a history row with its own inclusion.
    QHash<int, QVariantList> frota;
    for (const QVariantList& r :
         banco
             .execute(QStringLiteral("SELECT cdtransp, cdOp, dtIncl FROM transpCLiChecklist "
                                     "WHERE cdCli = :CDCLI"),
                      p)
             .resultSets.value(0)
             .rows)
        frota.insert(r.value(0).toInt(), r);
    for (const auto& [codigo, nome] : linhas(*lvTransportador->picker()->source()))
        if (frota.contains(codigo)) {
            p.set(QStringLiteral("CODIGO"), codigo);
            p.set(QStringLiteral("ACAO"), QStringLiteral("Transp. ") + nome +
                                              QStringLiteral(" removida do grupo de frota do "
                                                             "checklist"));
            // CDOPINCL and DTINCL come from the deleted link, while CDOP and AGORA tell who
            // removed it and when.
            p.set(QStringLiteral("CDOPINCL"), frota[codigo].value(1));
            p.set(QStringLiteral("DTINCL"), frota[codigo].value(2));
            banco.execute(QStringLiteral("DELETE FROM transpCLiChecklist WHERE cdCli = :CDCLI "
                                         "AND cdtransp = :CODIGO"),
                          p);
            banco.execute(QStringLiteral("INSERT INTO HistTranspCliChecklist (cdCli, cdTransp, "
                                         "dsAcao, cdOp, dtIncl, cdOpAlter, dtAlter) VALUES "
                                         "(:CDCLI, :CODIGO, :ACAO, :CDOPINCL, :DTINCL, :CDOP, "
                                         ":AGORA)"),
                          p);
        }
    for (const auto& [codigo, nome] : linhas(*lvTransportador->picker()->target(0)))
        if (!frota.contains(codigo)) {
            p.set(QStringLiteral("CODIGO"), codigo);
            // An inclusion writes no history row; its operator and time live in the link until a
            // removal copies them.
            banco.execute(QStringLiteral("INSERT INTO transpCLiChecklist (cdCli, cdtransp, cdOp, "
                                         "dtIncl) VALUES (:CDCLI, :CODIGO, :CDOP, :AGORA)"),
                          p);
        }

    // Compares the controls with qryCliente, which keeps the old values until btnSalvarClick reads
    // the record again.
    GravaHistoricoParametros(banco, agora);

    QStringList sets;
    for (int i = 0; i < NItens; ++i) {
        sets << colunaDias(i) + QStringLiteral(" = :DIAS%1").arg(i)
             << colunaFlag(i) + QStringLiteral(" = :FLAG%1").arg(i);
        p.set(QStringLiteral("DIAS%1").arg(i), edtDias[i]->value());
        p.set(QStringLiteral("FLAG%1").arg(i), chkCadaViagem[i]->isChecked() ? 1 : 0);
    }
    // With no option marked, -1 is stored as 0, the first option.
    p.set(QStringLiteral("VALIDA"), std::max(opcaoValida(), 0));
    // Setting the situation to 1 is what turns suggestions into a stored setup; from then on the
    // lists are loaded from the customer's links.
    banco.execute(QStringLiteral("UPDATE CLIENTE SET ") + sets.join(QStringLiteral(", ")) +
                      QStringLiteral(", flValidaCheckList = :VALIDA, flSituacaoCheckList = 1 "
                                     "WHERE cdCli = :CDCLI"),
                  p);
}

// Writes one history row for each setting that changed. On an initial setup nothing is compared
// and all are recorded: six periods, six flags and one option, 13 rows. It must run in the
// caller's transaction and before qryCliente is refreshed.
void TfrmCadCheckList::GravaHistoricoParametros(kdv::db::Connection& banco,
                                                const QDateTime& agora) {
    const bool configurado = situacao() != -1;
    const auto escreve = [&](const QString& acao) {
        banco.execute(QStringLiteral("INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, "
                                     "dsAcao, cdOp, dtAcao) VALUES (:CDCLI, 0, :ACAO, :CDOP, "
                                     ":AGORA)"),
                      {{QStringLiteral("CDCLI"), CdCliente},
                       {QStringLiteral("ACAO"), acao},
                       {QStringLiteral("CDOP"), CodOperador},
                       {QStringLiteral("AGORA"), agora}});
    };
    // With 30 stored and 45 shown the text says "foi alterada de 30 para 45 dias"; on an initial
    // setup it says "inicializada para 45 dias", as the default read for a null is no real earlier
    // value.
    const auto dias = [&](int item) {
        const QString guardado = QString::number(diasGuardados(item));
        const QString mostrado = QString::number(edtDias[item]->value());
        if (configurado && guardado == mostrado)
            return;
        const QString nome = QString::fromUtf8(kItens[item].nome);
        escreve(configurado ? QStringLiteral("Validade do checklist para ") + nome +
                                  QStringLiteral(" foi alterada de ") + guardado +
                                  QStringLiteral(" para ") + mostrado + QStringLiteral(" dias. ")
                            : QStringLiteral("Validade do checklist para ") + nome +
                                  QStringLiteral(" inicializada para ") + mostrado +
                                  QStringLiteral(" dias. "));
    };
    const auto flag = [&](int item) {
        const bool marcado = chkCadaViagem[item]->isChecked();
        if (configurado && marcado == flagGuardado(item))
            return;
        escreve(QStringLiteral("A opção \"A cada viagem\" para ") +
                QString::fromUtf8(kItens[item].nome) + QStringLiteral(" foi ") +
                (marcado ? QStringLiteral("marcada.") : QStringLiteral("desmarcada.")) +
                QStringLiteral(" "));
    };
    // Periods come before flags and vehicles before trailers, which fixes the order of insertion;
    // the rows all carry the same time.
    for (int i = VeicFrot; i <= VeicTerc; ++i)
        dias(i);
    for (int i = VeicFrot; i <= VeicTerc; ++i)
        flag(i);
    for (int i = CarrFrot; i <= CarrTerc; ++i)
        dias(i);
    for (int i = CarrFrot; i <= CarrTerc; ++i)
        flag(i);
    const int opcao = opcaoValida();
    const QString guardada =
        QString::number(qryCliente->fieldByName(QStringLiteral("flValidaCheckList")).asInteger());
    // With no option marked this is empty, which differs from any stored number, so the change is
    // recorded, and kOpcoesAe is not indexed with -1.
    const QString mostrada = opcao < 0 ? QString() : QString::number(opcao);
    if (!configurado || guardada != mostrada)
        escreve(QStringLiteral("Verificação para geração de AE foi alterada para: ") +
                (opcao < 0 ? QString() : QString::fromUtf8(kOpcoesAe[opcao])) +
                QStringLiteral(".") + QStringLiteral(" "));
}

// Pending changes are asked about before the base form's own checks; a refusal keeps the window
// open with the edits intact.
bool TfrmCadCheckList::FormCloseQuery() {
    if (Alterado && !perguntaCancelar())
        return false;
    return TfrmCadBaseM1::FormCloseQuery();
}
