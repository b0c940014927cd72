/*
 * Builds the tab that lists a contract's services and keeps the list, its buttons, colours, total
 * and attachment mark in step with the contract and month in focus. CarregaServicosContrato opens
 * the item query; its afterOpen signal leads to the total, the warning and the mark, and its
 * afterScroll signal to the state of the buttons for the current row. The code here and the
 * commands in AbaServicosComandos.cpp read the current records through contrato() and item(),
 * which give a null value when there is none. Reloads after a command go through releItens and the
 * tab page.
 */
#include "contracts/AbaServicosContrato.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/ListaContrato.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

using kdv::controls::GridColumn;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;

namespace kdv::contracts {

const QString AbaServicosContrato::kAvisoUmGerenciado = QStringLiteral(
    "Existe serviço de veículos gerenciados no contrato, mas não existe a cobrança de "
    "diárias/viagens. Verifique!");
const QString AbaServicosContrato::kAvisoGerenciados = QStringLiteral(
    "Existem serviços de veículos gerenciados no contrato, mas não existem as cobranças de "
    "diárias/viages. Verifique!");

namespace {

// Marks a package or percentage item without sub-items and, in the value column, a missing or
// non-positive unit value.
const QColor kCorFaltaSubItens(0xFF, 0x75, 0x75);

// Managed-vehicle services and the two sets of their daily and trip charges.
const QSet<int> kGerenciados{4, 31, 425, 595};
const QSet<int> kCobrancasDiarias{461, 462, 572, 32};
const QSet<int> kCobrancasViagens{33, 454, 448, 566};

QString soData(const RecordView& r, const char* campo) {
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// Turns a number from the engine into text. Null gives an empty cell and not a zero, and an empty
// mask gives the number's plain text.
QString valor(const QVariant& v, const QString& mascara) {
    if (v.isNull())
        return {};
    const base::Decimal d = v.userType() == qMetaTypeId<base::Decimal>()
                                ? v.value<base::Decimal>()
                                : base::Decimal::parseEngine(v.toString());
    return mascara.isEmpty() ? d.toText() : d.format(mascara);
}

GridColumn colunaValor(const char* campo, const QString& titulo, const QString& mascara) {
    const QString nome = QString::fromLatin1(campo);
    return {nome, titulo,
            [nome, mascara](const RecordView& r) { return valor(r.value(nome), mascara); }};
}

// The column keeps the bare pointer campo for as long as it lives, so the name must be a string
// literal, as the callers here pass. colunaValor copies its name and has no such condition.
GridColumn colunaSoData(const char* campo, const QString& titulo) {
    return {QString::fromLatin1(campo), titulo,
            [campo](const RecordView& r) { return soData(r, campo); }};
}

// VCL colour names, $BBGGRR.
const QHash<QString, quint32>& coresNomeadas() {
    static const QHash<QString, quint32> nomes{
        {"clblack", 0x000000},      {"clmaroon", 0x000080},  {"clgreen", 0x008000},
        {"clolive", 0x008080},      {"clnavy", 0x800000},    {"clpurple", 0x800080},
        {"clteal", 0x808000},       {"clgray", 0x808080},    {"clgrey", 0x808080},
        {"clsilver", 0xC0C0C0},     {"clred", 0x0000FF},     {"cllime", 0x00FF00},
        {"clyellow", 0x00FFFF},     {"clblue", 0xFF0000},    {"clfuchsia", 0xFF00FF},
        {"claqua", 0xFFFF00},       {"clwhite", 0xFFFFFF},   {"clltgray", 0xC0C0C0},
        {"clltgrey", 0xC0C0C0},     {"cldkgray", 0x808080},  {"cldkgrey", 0x808080},
        {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xF0CAA6}, {"clcream", 0xF0FBFF},
        {"clmedgray", 0xA4A0A0},    {"clmedgrey", 0xA4A0A0}};
    return nomes;
}

}  // namespace

// The folder for exported items: the parameter when it holds more than blanks, else
// ItensExportados under the user's home. Only the path is worked out here; the folder is not
// created.
QString PastaItensExportados() {
    const QString pasta = Parametros().value(kChavePastaItensExportados).trimmed();
    return pasta.isEmpty() ? QDir::home().filePath(QStringLiteral("ItensExportados")) : pasta;
}

// Reads a colour from text written as a name in any case, as $ and hexadecimal digits, or as a
// decimal number. clRed, $0000FF and 255 all give the same red. Empty or unreadable text gives an
// invalid QColor, which montaCores takes as no colour for the mandatory items.
QColor CorDoTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    quint32 bgr = 0;
    if (const auto nome = coresNomeadas().constFind(t.toLower()); nome != coresNomeadas().cend()) {
        bgr = *nome;
    } else {
        bool ok = false;
        const qlonglong n =
            t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
        // Only 24-bit values are colours here. A negative number or one with a higher byte, such
        // as VCL's system colour $FF000005, gives no colour.
        if (!ok || n < 0 || n > 0xFFFFFF)
            return {};
        bgr = quint32(n);
    }
    // Red lies in the lowest byte, the reverse of the usual RRGGBB. $FF0000 therefore gives red 0,
    // green 0 and blue 255.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The order of the steps matters: monta() hands the query to the grid, so the query must exist;
// the colour delegate needs the grid; and the signals need the widgets monta() creates. The
// mandatory colour is not read here; that is left to LeCorObrigatorio.
AbaServicosContrato::AbaServicosContrato(TfrmCadContratoNew* janela)
    : QObject(janela), janela(janela) {
    setObjectName(QStringLiteral("abaServicos"));
    referencia = janela->tsContratosServicos->referencia;
    qryServicosContratados = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryServicosContratados->setObjectName(QStringLiteral("qryServicosContratados"));
    qryServicosContratados->setSql(
        QStringLiteral("EXEC FATSPCONTRATOSERVICOSLISTA :CDCONTRATO, :DTINI, :DTFIM"));
    monta();
    corServicos = new controls::RowColorDelegate(tvServicos);
    // the item list draws its selected row grey from the start
    corServicos->setFocusSeen(true);
    montaCores();

    janela->listaItens = qryServicosContratados;
    // The tab page loads its content through this callback. It ignores the value it is given and
    // reads the contract in focus, and the true tells CarregaServicosContrato that the page asked.
    janela->tsContratosServicos->carga = [this](const QVariant&) { CarregaServicosContrato(true); };
    // The handlers run inside guarded because Qt does not support an exception leaving a slot, and
    // these ones query the database.
    connect(qryServicosContratados, &DataSet::afterOpen, this,
            [this] { guarded([this] { qryServicosContratadosAfterOpen(); }); });
    connect(qryServicosContratados, &DataSet::afterScroll, this,
            [this] { guarded([this] { dsServicosContratadosDataChange(); }); });
    connect(referencia, &ReferenciaMes::referenciaAlterada, this,
            [this] { guarded([this] { ckbVisualizarTodosServicosClick(); }); });
    // toggled is sent only when the state really changes, so the reset below reloads the list when
    // the box was ticked and does nothing otherwise.
    connect(ckbVisualizarTodosServicos, &QCheckBox::toggled, this,
            [this] { guarded([this] { ckbVisualizarTodosServicosClick(); }); });
    // a click on a contract row brings the month back
    connect(janela->tvContrato, &QAbstractItemView::clicked, this,
            [this] { ckbVisualizarTodosServicos->setChecked(false); });
}

// Lays the tab out inside the page's own layout. It relies on that layout being a QVBoxLayout
// whose first entry is the month picker's line and whose last is a stretch, so a change to the
// page's layout has to be matched here.
void AbaServicosContrato::monta() {
    QWidget* aba = janela->tsContratosServicos;
    auto* vertical = qobject_cast<QVBoxLayout*>(aba->layout());
    // the tab's own layout: the month picker's line, then a stretch that the list replaces
    delete vertical->takeAt(vertical->count() - 1);
    auto* linhaMes = qobject_cast<QHBoxLayout*>(vertical->itemAt(0)->layout());

    ckbVisualizarTodosServicos = new QCheckBox(QStringLiteral("Exibir todos os itens"), aba);
    ckbVisualizarTodosServicos->setObjectName(QStringLiteral("ckbVisualizarTodosServicos"));
    imgAnexo = new QLabel(aba);
    imgAnexo->setObjectName(QStringLiteral("imgAnexo"));
    imgAnexo->setPixmap(aba->style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    imgAnexo->setToolTip(QStringLiteral("O contrato possui anexos no período"));
    imgAnexo->hide();
    linhaMes->insertWidget(1, ckbVisualizarTodosServicos);
    linhaMes->insertWidget(2, imgAnexo);

    const auto icone = [aba](QPushButton* b, QStyle::StandardPixmap p) {
        b->setIcon(aba->style()->standardIcon(p));
        return b;
    };
    btnIncluirItem = icone(
        newButton(aba, "btnIncluirItem", QString(), "Incluir novo serviço|Incluir novo serviço"),
        QStyle::SP_FileDialogNewFolder);
    btnExcluirItem =
        icone(newButton(aba, "btnExcluirItem", QString(), "Apagar serviço|Apagar serviço"),
              QStyle::SP_TrashIcon);
    btnReverterServico = icone(newButton(aba, "btnReverterServico", QString(),
                                         "Recarregar serviços|Recarregar serviços (F5)"),
                               QStyle::SP_BrowserReload);
    btnItensPacote = newButton(aba, "btnItensPacote", QStringLiteral("Itens do pacote"),
                               "Itens do pacote|Serviços do item de pacote");
    btnItensPercentual = newButton(aba, "btnItensPercentual", QStringLiteral("Itens percentual"),
                                   "Itens percentual|Serviços base do item percentual");
    btObservacoes = newButton(aba, "btnObservacoesInternas", QStringLiteral("Observações internas"),
                              "Observações internas|Observações internas do contrato");
    btnValidade = newButton(aba, "btnValidade", QStringLiteral("Validade de cadastros"),
                            "Validade de cadastros|Validade de consultas e pesquisas");
    btnAnexos = newButton(aba, "btnAnexos", QStringLiteral("Anexos"), "Anexos|Anexos do contrato");
    btItemObrigatorio = icone(newButton(aba, "btnInserirItensObrigatorios", QString(),
                                        "Inserir itens obrigatórios|Inserir itens obrigatórios"),
                              QStyle::SP_DialogApplyButton);
    btnExportarExcel = icone(
        newButton(aba, "btnExportarExcel", QString(), "Exportar para Excel|Exportar para Excel"),
        QStyle::SP_DialogSaveButton);
    btItemObrigatorio->setEnabled(false);
    btnItensPacote->setEnabled(false);
    btnItensPercentual->setEnabled(false);

    auto* comandos = new QHBoxLayout;
    for (QPushButton* b :
         {btnIncluirItem, btnExcluirItem, btnReverterServico, btItemObrigatorio, btnExportarExcel})
        comandos->addWidget(b);
    comandos->addStretch();
    for (QPushButton* b :
         {btnItensPacote, btnItensPercentual, btObservacoes, btnValidade, btnAnexos})
        comandos->addWidget(b);
    vertical->addLayout(comandos);

    tvServicos = new controls::DBGrid(aba);
    tvServicos->setObjectName(QStringLiteral("tvServicos"));
    tvServicos->setDataSet(qryServicosContratados);
    // The positions in this list are used below by number: 3, 13 and 16 become check boxes and 8
    // is the value column that montaCores colours. A column put in before one of them shifts those
    // numbers.
    QList<GridColumn> colunas = {
        colunaSoData("DTVIGENCIA", QStringLiteral("Dt. vigência")),
        colunaSoData("DTTERMINO", QStringLiteral("Dt.Termino")),
        colunaZeros(QStringLiteral("VLSEQNF"), QStringLiteral("Seq Pedido"), 3),
        {QStringLiteral("FLITEMADICIONAL"), QStringLiteral("Adicional")},
        {QStringLiteral("CDPRODUTOFATURAMENTO"), QStringLiteral("Código Serviço")},
        {QStringLiteral("DSPRODUTOFATURAMENTO"), QStringLiteral("Serviço")},
        {QStringLiteral("DSUNIDADEFATURAMENTO"), QStringLiteral("Unidade")},
        {QStringLiteral("QTPRODUTOFATURAMENTO"), QStringLiteral("Quantidade")},
        colunaValor("VLPRODUTOFATURAMENTO", QStringLiteral("Valor unitário / %"),
                    QStringLiteral(",0.00")),
        {QStringLiteral("DSFLUXO"), QStringLiteral("Fluxo")},
        {QStringLiteral("DSTIPONCONF"), QStringLiteral("Não conformidade")},
        {QStringLiteral("DSCLASSENCONF"), QStringLiteral("Classe de não conformidade")},
        {QStringLiteral("DSFONTEPAGADORA"), QStringLiteral("Fonte pagadora")},
        {QStringLiteral("FLPRORATA"), QStringLiteral("Pró-rata")},
        {QStringLiteral("DSUNIDADEFATURAMENTOFRANQUIA"), QStringLiteral("Unidade franquia")},
        colunaValor("VLFRANQUIA", QStringLiteral("Qt. franquia"), QString()),
        {QStringLiteral("FLTRANSBORDOFRANQUIA"), QStringLiteral("Transbordo")},
        {QStringLiteral("CDPRODUTOFATURAMENTOTRANSBORDO"), QStringLiteral("Serviço transbordo"),
         [](const RecordView& r) {
             const QVariant cd = r.value(QStringLiteral("CDPRODUTOFATURAMENTOTRANSBORDO"));
             return cd.isNull()
                        ? QString()
                        : cd.toString() + QStringLiteral(" - ") +
                              r.value(QStringLiteral("DSPRODUTOFATURAMENTOTRANSBORDO")).toString();
         }},
        {QStringLiteral("DSUNIDADEFATURAMENTOTRANSBORDO"), QStringLiteral("Unidade transbordo")},
        colunaValor("VLPRODUTOFATTRANSBORDO", QStringLiteral("Valor transbordo"),
                    QStringLiteral(",0.00")),
        {QStringLiteral("DSCENTROCUSTOCLIENTE"), QStringLiteral("Centro custo cliente")},
        colunaDataHora(QStringLiteral("DTINCL"), QStringLiteral("Incluído")),
        {QStringLiteral("DSOPINCL"), QStringLiteral("Usuário que incluiu")},
        colunaDataHora(QStringLiteral("DTALTER"), QStringLiteral("Alteração")),
        {QStringLiteral("DSOPALTER"), QStringLiteral("Usuário que alterou")},
        {QStringLiteral("CDITEMCONTRATO"), QStringLiteral("Item KDV")},
        {QStringLiteral("CDITEMCONTRATOADESAO"), QStringLiteral("Item KDV Adesão")},
        colunaSoData("DTREAJUSTE", QStringLiteral("Data reajuste")),
        colunaValor("VLINDICEREAJUSTE", QStringLiteral("Índice Reajuste"), QString()),
    };
    for (int i : {3, 13, 16})
        colunas[i].checkBox = true;
    colunaValor_ = 8;
    tvServicos->dataModel()->setColumns(colunas);
    tvServicos->resizeColumnsToContents();
    vertical->addWidget(tvServicos, 1);
    lblTotalServicos = new QLabel(QStringLiteral("Total de serviços: "), aba);
    lblTotalServicos->setObjectName(QStringLiteral("lblTotalServicos"));
    vertical->addWidget(lblTotalServicos);

    PopMenuIncluirFatura = new QMenu(tvServicos);
    PopMenuIncluirFatura->setObjectName(QStringLiteral("PopMenuIncluirFatura"));
    Vincularfluxodocontrato1 =
        PopMenuIncluirFatura->addAction(QStringLiteral("Vincular item ao fluxo do contrato"));
    Vincularfluxodocontrato1->setObjectName(QStringLiteral("Vincularfluxodocontrato1"));
    Incluirfluxo2 = PopMenuIncluirFatura->addAction(QStringLiteral("Incluir fluxo"));
    Incluirfluxo2->setObjectName(QStringLiteral("Incluirfluxo2"));
    tvServicos->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are set just before the menu opens, so they fit the row in focus at that moment.
    // The point comes in the viewport's coordinates, hence the mapping through the viewport.
    connect(tvServicos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopMenuIncluirFaturaPopup();
        PopMenuIncluirFatura->popup(tvServicos->viewport()->mapToGlobal(p));
    });
    PopMenuContratos = new QMenu(janela->tvContrato);
    PopMenuContratos->setObjectName(QStringLiteral("PopMenuContratos"));
    Incluirfluxo1 = PopMenuContratos->addAction(QStringLiteral("Incluir fluxo"));
    Incluirfluxo1->setObjectName(QStringLiteral("Incluirfluxo1"));
    janela->tvContrato->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(janela->tvContrato, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) {
                PopMenuContratos->popup(janela->tvContrato->viewport()->mapToGlobal(p));
            });

    connectGuarded(btnIncluirItem, this, [this] { actIncluirServicoExecute(); });
    connectGuarded(btnExcluirItem, this, [this] { btnExcluirServicoClick(); });
    connectGuarded(btnReverterServico, this, [this] { btnReverterServicoClick(); });
    connectGuarded(btnItensPacote, this, [this] { btnItensPacoteClick(); });
    connectGuarded(btnItensPercentual, this, [this] { btnItensPercentualClick(); });
    connectGuarded(btObservacoes, this, [this] { btObservacoesClick(); });
    connectGuarded(btnValidade, this, [this] { cxButton4Click(); });
    connectGuarded(btnAnexos, this, [this] { btnAnexosClick(); });
    connectGuarded(btItemObrigatorio, this, [this] { btItemObrigatorioClick(); });
    connectGuarded(btnExportarExcel, this, [this] { cxButton1Click(); });
    connect(tvServicos, &controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { tvServicosDblClick(); }); });
    connect(Vincularfluxodocontrato1, &QAction::triggered, this,
            [this] { guarded([this] { Vincularfluxodocontrato1Click(); }); });
    connect(Incluirfluxo2, &QAction::triggered, this,
            [this] { guarded([this] { Incluirfluxo2Click(); }); });
    connect(Incluirfluxo1, &QAction::triggered, this,
            [this] { guarded([this] { Incluirfluxo1Click(); }); });
}

// Gives the value of one field in the row of a cell, for the colour rules. These run while the
// grid is painted, so the field numbers are looked up by name once and kept until fieldsVersion()
// shows that the query's fields have changed. campo points to the member that holds the wanted
// number.
QVariant AbaServicosContrato::celula(const QModelIndex& indice, int CamposCor::*campo) const {
    DataSet* q = qryServicosContratados;
    if (campos_.versao != q->fieldsVersion()) {
        const auto indiceDe = [q](const char* nome) {
            const data::Field* f = q->findField(QString::fromLatin1(nome));
            return f ? f->index() : -1;
        };
        // Filled by position, so the order must be that of CamposCor's members. A field that the
        // query does not return is kept as -1 and reads as null.
        campos_ = {q->fieldsVersion(),
                   indiceDe("CDITEMCONTRATOADESAO"),
                   indiceDe("FLPACOTE"),
                   indiceDe("QTITENSPACOTE"),
                   indiceDe("FLPERCENTUAL"),
                   indiceDe("QTITENSPERCENTUAL"),
                   indiceDe("VLPRODUTOFATURAMENTO"),
                   indiceDe("FLITEMOBRIGATORIO")};
    }
    const int coluna = campos_.*campo;
    return coluna < 0 ? QVariant() : q->valueAt(indice.row(), coluna);
}

// Builds the whole rule list anew, from the constructor and again when LeCorObrigatorio has read
// the colour. The rules look at the data through celula when they are applied, so a reload of the
// list needs no new rules.
void AbaServicosContrato::montaCores() {
    // Makes the test for a row whose flag is 1 and whose count of sub-items is null or not above
    // 0. FLPACOTE 1 with QTITENSPACOTE null is coloured and with 3 it is not; with FLPACOTE 0 the
    // count is of no account.
    const auto semSubItens = [this](int CamposCor::*flag, int CamposCor::*quantidade) {
        return [=, this](const QModelIndex& i) {
            return celula(i, flag).toInt() == 1 && celula(i, quantidade).toInt() <= 0;
        };
    };
    using controls::RowColorRule;
    QList<RowColorRule> regras{
        RowColorRule{
            [this](const QModelIndex& i) { return celula(i, &CamposCor::adesao).toInt() > 0; },
            kCorCopiaAdesao},
        RowColorRule{semSubItens(&CamposCor::pacote, &CamposCor::qtPacote), kCorFaltaSubItens,
                     std::nullopt, true},
        RowColorRule{semSubItens(&CamposCor::percentual, &CamposCor::qtPercentual),
                     kCorFaltaSubItens, std::nullopt, true},
        RowColorRule{[this](const QModelIndex& i) {
                         if (i.column() != colunaValor_)
                             return false;
                         const QVariant v = celula(i, &CamposCor::valor);
                         return v.isNull() || v.value<base::Decimal>() <= base::Decimal();
                     },
                     kCorFaltaSubItens, std::nullopt, true},
    };
    // the mandatory items' colour is drawn over the selected row's grey too
    if (corObrigatorio.isValid())
        regras.append(RowColorRule{[this](const QModelIndex& i) {
                                       return celula(i, &CamposCor::obrigatorio).toInt() == 1;
                                   },
                                   corObrigatorio, QColor(Qt::black), std::nullopt, true});
    corServicos->setRules(regras);
}

// Reads a field of the contract in focus. With the query closed or empty it gives a null value,
// which converts to 0 or to empty text, so callers can test for a missing contract without
// touching the query.
QVariant AbaServicosContrato::contrato(const char* campo) const {
    DataSet* q = janela->QueryPri;
    if (!q->isActive() || q->isEmpty())
        return {};
    return q->fieldByName(QString::fromLatin1(campo)).value();
}

int AbaServicosContrato::cdContrato() const {
    return contrato("CDCONTRATO").toInt();
}

bool AbaServicosContrato::contratoAdesao() const {
    return contrato("CDCONTRATOADESAO").toInt() > 0;
}

QVariant AbaServicosContrato::item(const char* campo) const {
    DataSet* q = qryServicosContratados;
    if (!q->isActive() || q->isEmpty())
        return {};
    return q->fieldByName(QString::fromLatin1(campo)).value();
}

// Loads the items of the contract in focus. pelaAba is true when the tab page asks: the load then
// keeps to the pickers' month and leaves the other tabs alone. With false, for the box, the month
// and the refresh button, a ticked box widens the period and the dependent tabs are updated.
void AbaServicosContrato::CarregaServicosContrato(bool pelaAba) {
    const int contrato = cdContrato();
    if (contrato <= 0) {
        // another customer's items never stay on show
        qryServicosContratados->close();
        lblTotalServicos->setText(QStringLiteral("Total de serviços: "));
        imgAnexo->hide();
        // Called by hand because without an open no afterOpen signal comes; it switches the
        // buttons off and clears the hint.
        dsServicosContratadosDataChange();
        return;
    }
    PeriodoReferencia periodo = referencia->periodo();
    // With March in the picker and a contract from 1 January to 31 December, a ticked box lists
    // the whole year. If either date is null the month stays.
    if (!pelaAba && ckbVisualizarTodosServicos->isChecked()) {
        const QVariant ini = this->contrato("DTINICONTRATO");
        const QVariant fim = this->contrato("DTFIMCONTRATO");
        if (!ini.isNull() && !fim.isNull())
            periodo = {ini.toDateTime(), fim.toDateTime()};
    }
    qryServicosContratados->close();
    qryServicosContratados->params() = {{QStringLiteral("CDCONTRATO"), contrato},
                                        {QStringLiteral("DTINI"), periodo.inicio},
                                        {QStringLiteral("DTFIM"), periodo.fim}};
    // open() sends afterOpen, so the total, the warning and the attachment mark are already up to
    // date when the tabs are refreshed below.
    qryServicosContratados->open();
    if (!pelaAba) {
        if (janela->VerificaAbasVeiculos)
            janela->VerificaAbasVeiculos();
        janela->AtualizaAbas();
    }
}

void AbaServicosContrato::ckbVisualizarTodosServicosClick() {
    CarregaServicosContrato(false);
}

// Goes through the tab page, whose callback passes true: after a command the list shows the
// pickers' month, even with the box for all items ticked.
void AbaServicosContrato::releItens() {
    janela->tsContratosServicos->carrega(cdContrato(), true);
}

void AbaServicosContrato::qryServicosContratadosAfterOpen() {
    const int n = qryServicosContratados->recordCount();
    lblTotalServicos->setText(QStringLiteral("Total de serviços: ") +
                              (n > 0 ? QString::number(n) : QString()));
    verificaGerenciados();
    mostraAnexo();
    dsServicosContratadosDataChange();
}

// Weighs managed-vehicle services against their daily and trip charges: each of the first adds
// one, each of the second takes one away, and other services do not count. Items 4, 31 and 461
// leave 1 and the singular message; 4 and 31 alone leave 2 and the plural one; 4 and 33 leave 0
// and no message. A negative balance is silent too.
void AbaServicosContrato::verificaGerenciados() {
    DataSet* q = qryServicosContratados;
    const int coluna = q->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).index();
    int contador = 0;
    // Rows are read by number so that the current record stays put and no afterScroll is set off.
    for (int i = 0; i < q->rowCount(); ++i) {
        const int servico = q->valueAt(i, coluna).toInt();
        if (kGerenciados.contains(servico))
            ++contador;
        else if (kCobrancasDiarias.contains(servico) || kCobrancasViagens.contains(servico))
            --contador;
    }
    if (contador == 1)
        janela->MsgAviso(kAvisoUmGerenciado, QStringLiteral("Atenção"));
    else if (contador >= 2)
        janela->MsgAviso(kAvisoGerenciados, QStringLiteral("Atenção"));
}

// Shows the mark when at least one attachment of the contract overlaps the pickers' month, even
// while the list shows all items. One valid from 15 January to 10 March shows in February.
void AbaServicosContrato::mostraAnexo() {
    const int contrato = cdContrato();
    if (contrato <= 0) {
        imgAnexo->hide();
        return;
    }
    const PeriodoReferencia mes = referencia->periodo();
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT COUNT(*) FROM FATCONTRATOANEXO (NOLOCK) WHERE CDCONTRATO = :CDCONTRATO "
        "AND DTVIGENCIA <= :DTFIM AND DTTERMINO >= :DTINI"));
    q.params() = {{QStringLiteral("CDCONTRATO"), contrato},
                  {QStringLiteral("DTINI"), mes.inicio},
                  {QStringLiteral("DTFIM"), mes.fim}};
    q.open();
    imgAnexo->setVisible(q.field(0)->asInteger() > 0);
}

// Fits the buttons and the hint to the current row; with no row both flags read as 0 and the
// buttons go off. The hint appears only for a row of a membership contract, naming the source item
// and the shipper. Last, it runs the window's own handler for the contract in focus, so that
// handler also runs when the item row changes.
void AbaServicosContrato::dsServicosContratadosDataChange() {
    btnItensPacote->setEnabled(item("FLPACOTE").toInt() == 1);
    btnItensPercentual->setEnabled(item("FLPERCENTUAL").toInt() == 1);
    if (contratoAdesao() && !item("CDITEMCONTRATO").isNull())
        tvServicos->setToolTip(QStringLiteral("Item KDV do Embarcador: ") +
                               item("CDITEMCONTRATOADESAO").toString() + QLatin1Char('\r') +
                               QStringLiteral("Embarcador: ") +
                               contrato("DSEMBARCADOR").toString());
    else
        tvServicos->setToolTip(QString());
    janela->tvContratoFocusedRecordChanged();
}

// Both entries need a row that is the contract's own. Null and 0 in CDITEMCONTRATOADESAO both
// count as own, and the click handlers check the row again.
void AbaServicosContrato::PopMenuIncluirFaturaPopup() {
    const bool proprio =
        !item("CDITEMCONTRATO").isNull() && item("CDITEMCONTRATOADESAO").toInt() == 0;
    Vincularfluxodocontrato1->setEnabled(proprio);
    Incluirfluxo2->setEnabled(proprio);
}

// One colour serves all mandatory items: that of the first entry by key. With no entry the colour
// becomes invalid and montaCores leaves the rule out. The grid is repainted without a new item
// query, as the rules work on the rows already loaded.
void AbaServicosContrato::LeCorObrigatorio() {
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.open(
        QStringLiteral("SELECT TOP 1 DSCORLINHA FROM FATSERVICOSOBRIGATORIOS (NOLOCK) "
                       "ORDER BY CDSERVICOOBRIGATORIO"));
    corObrigatorio = q.isEmpty() ? QColor() : CorDoTexto(q.field(0)->asString());
    montaCores();
    tvServicos->viewport()->update();
}

// The colour is read first so that the reloaded list is drawn with it. The false lets a ticked box
// keep the contract's whole term.
void AbaServicosContrato::btnReverterServicoClick() {
    LeCorObrigatorio();
    CarregaServicosContrato(false);
}

}  // namespace kdv::contracts
