/*
 * Builds the window that searches trips, lists them and shows the route changes of the one
 * selected. The constructor lays out three tab pages. On the first, the lookup lists and product
 * grids are filled on demand from the database. QueryCons feeds the trip list, and its current row
 * drives the row buttons and the key used to load QueryAltRotas when the third tab is entered. Key
 * presses and loss of focus in the search fields pass through eventFilter, which checks numbers
 * and plates and moves products. The data sets must exist before the pages are built, because the
 * grids are bound to them there.
 */
#include "trips/UConsViag.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "core/widgetslib/UPlacaEdit.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/EditMask.h"
#include "platform/controls/GridHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "trips/PainelAguarde.h"

using kdv::controls::StringGrid;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::newButton;

namespace {

const QString kCaption = QStringLiteral("Consulta Alteração de Embarque");
const QString kCabecalho = QStringLiteral("Consulta Autorização de Embarque");
// Written in a three-part edit mask notation (mask, literal flag, blank character), not in Qt's
// own, so it has to go through translateEditMask before setInputMask can use it.
const QString kMascaraData = QStringLiteral("99/99/9999 99:99:99;1;_");
// Shown by colaAutEmb when the clipboard holds no number; kAENaoValida is the counterpart for a
// bad number found on leaving the field.
const QString kSoNumeros =
    QStringLiteral("Somente valores numéricos são aceitos! Favor verificar.");
const QString kAENaoValida = QStringLiteral("Número da A.E. não é válido! Favor verificar.");
const QString kCaptionAtencao = QStringLiteral("Atenção");

// The list's columns and titles; every other column of the statement stays hidden.
const QList<kdv::controls::GridColumn> kColunasLista = {
    {QStringLiteral("cdViag"), QStringLiteral("Aut.Emb.")},
    {QStringLiteral("nrPlacaCavalo"), QStringLiteral("Veículo")},
    {QStringLiteral("nrPlacaCarreta"), QStringLiteral("Carreta")},
    {QStringLiteral("nrCPFNomeMot1"), QStringLiteral("Motorista")},
    {QStringLiteral("dsSituacaoViag"), QStringLiteral("Situação")},
    {QStringLiteral("dsNomeCli"), QStringLiteral("Cliente")},
    {QStringLiteral("dsNomeTransp"), QStringLiteral("Transportadora")},
    {QStringLiteral("dsCidadeUFOrig"), QStringLiteral("Origem")},
    {QStringLiteral("dsCidadeUFDest"), QStringLiteral("Destino")},
    {QStringLiteral("dsRota"), QStringLiteral("Rota")},
    {QStringLiteral("dsNomeEmpRastrea"), QStringLiteral("Empresa de Rastreamento")},
    {QStringLiteral("cdEndRastr"), QStringLiteral("N.o Rastreador")},
    {QStringLiteral("dtPrevIni"), QStringLiteral("Data Prev. Início")},
    {QStringLiteral("dtPrevFim"), QStringLiteral("Data Prev. Término")},
    {QStringLiteral("vlCarga"), QStringLiteral("Valor Total da Carga")},
    {QStringLiteral("vlCargaOriginal"), QStringLiteral("Valor Total da Carga Original")},
    {QStringLiteral("dsNomeOpInclViag"), QStringLiteral("Incluído Por")},
    {QStringLiteral("dsNomeOpInicioViag"), QStringLiteral("Iniciado Por")},
    {QStringLiteral("dsNomeOpEnceViag"), QStringLiteral("Encerrado Por")},
    {QStringLiteral("dsProdutosViag"), QStringLiteral("Produto(s)")},
};

// Index -1 means that nothing is chosen, the state to which Backspace and pbLimparClick also
// return these lists.
QComboBox* novaLista(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(260);
    c->setCurrentIndex(-1);
    return c;
}

QLineEdit* novoCampo(QWidget* pai, const char* nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setFixedWidth(largura);
    return e;
}

QCheckBox* novaCaixa(QWidget* pai, const char* nome, const QString& texto, bool marcada) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcada);
    return c;
}

QLabel* rotulo(QWidget* pai, const QString& texto) {
    return new QLabel(texto, pai);
}

// A lookup list from a statement's first two columns (key, text); answers how many rows came.
int preencheLista(QComboBox* lista, DataSet& q) {
    // Emptying the list first makes the final count equal to the rows of this load, with nothing
    // left from an earlier one.
    lista->clear();
    // The second column becomes the visible text and the first goes into the item's user data, so
    // a choice can be turned back into its key without searching by name.
    for (q.first(); !q.eof(); q.next())
        lista->addItem(q.field(1)->asString(), q.field(0)->value());
    // Qt selects the first item by itself when an empty combo box receives one; without this reset
    // a freshly loaded list would look as if the operator had chosen its first entry.
    lista->setCurrentIndex(-1);
    return lista->count();
}

// The statement opened directly: a failure reaches the operator as the database's own message.
int carregaListaDireta(QComboBox* lista, const QString& sql) {
    // The data set lives only for this call; the list keeps its own texts and keys.
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    q.open(sql);
    return preencheLista(lista, q);
}

}  // namespace

// The order matters: the data sets come first because montaLista and montaAlteracoesRotas bind
// grids and signals to them, and the handler for page changes is connected only after the tabs
// exist.
TfrmConsAutEmb::TfrmConsAutEmb(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmConsAutEmb"));
    setWindowTitle(kCaption);
    setMdiChild(true);

    QueryCons = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCons->setObjectName(QStringLiteral("QueryCons"));
    QueryAltRotas = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryAltRotas->setObjectName(QStringLiteral("QueryAltRotas"));

    auto* raiz = new QVBoxLayout(client());
    lblCabecalho = new QLabel(kCabecalho, client());
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont fonte = lblCabecalho->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    lblCabecalho->setFont(fonte);
    raiz->addWidget(lblCabecalho);

    pgConsulta = new QTabWidget(client());
    pgConsulta->setObjectName(QStringLiteral("pgConsulta"));
    // The pages are created without a parent because addTab hands them over to the tab widget.
    tbPesq = new QWidget;
    tbPesq->setObjectName(QStringLiteral("tbPesq"));
    tbAutEmb = new QWidget;
    tbAutEmb->setObjectName(QStringLiteral("tbAutEmb"));
    tbAltRotas = new QWidget;
    tbAltRotas->setObjectName(QStringLiteral("tbAltRotas"));
    pgConsulta->addTab(tbPesq, QStringLiteral("Pesquisa"));
    pgConsulta->addTab(tbAutEmb, QStringLiteral("Autorização de Embarque"));
    pgConsulta->addTab(tbAltRotas, QStringLiteral("Alterações de Rotas da Viagem"));
    raiz->addWidget(pgConsulta, 1);
    montaPesquisa(tbPesq);
    montaLista(tbAutEmb);
    montaAlteracoesRotas(tbAltRotas);

    pbRetornar =
        newButton(client(), "pbRetornar", QStringLiteral("&Retornar"), "Retornar|Fecha a consulta");
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(pbRetornar);
    raiz->addLayout(rodape);
    setCancelButton(pbRetornar);
    connect(pbRetornar, &QPushButton::clicked, this, [this] { closeForm(); });

    const std::pair<Qt::Key, QWidget*> atalhos[] = {
        {Qt::Key_F4, tbPesq}, {Qt::Key_F5, tbAutEmb}, {Qt::Key_F6, tbAltRotas}};
    // F4, F5 and F6 only change the current tab. The change then runs through currentChanged, so
    // F6 loads the route changes just as a click on the tab does.
    for (const auto& [tecla, pagina] : atalhos) {
        auto* atalho = new QShortcut(QKeySequence(tecla), this);
        atalho->setContext(Qt::WindowShortcut);
        // The init capture p = pagina copies the pointer, since the loop's variables are gone when
        // the key is pressed and C++17 does not let a lambda capture a structured binding
        // directly.
        connect(atalho, &QShortcut::activated, this,
                [this, p = pagina] { pgConsulta->setCurrentWidget(p); });
    }
    // Connected after the addTab calls on purpose: adding the first page already emits
    // currentChanged, which would run mudouPagina during construction.
    connect(pgConsulta, &QTabWidget::currentChanged, this,
            [this](int i) { kdv::forms::guarded([this, i] { mudouPagina(i); }); });

    pnlAguarde = new kdv::trips::PainelAguarde(this);
}

TfrmConsAutEmb::~TfrmConsAutEmb() = default;

// Fills the grid layout from top to bottom with linha as the next free row, so the last widget or
// layout placed in a row has to advance it. Fields and lists that need key or focus handling get
// this window as event filter, and the buttons are connected at the end, when the widgets they use
// exist.
void TfrmConsAutEmb::montaPesquisa(QWidget* pagina) {
    auto* grade = new QGridLayout;
    int linha = 0;

    cmbEmpRast = novaLista(pagina, "cmbEmpRast");
    grade->addWidget(rotulo(pagina, QStringLiteral("Empresa de Rastreamento")), linha, 0);
    grade->addWidget(cmbEmpRast, linha++, 1);

    // Unlike the lists with a load button below, this one starts enabled. It is filled by
    // btnClientesClick according to the three state boxes, of which only the active one is ticked
    // at the start.
    cmbCli = novaLista(pagina, "cmbCli");
    btnClientes = newButton(pagina, "btnClientes", QStringLiteral("Clientes"),
                            "Clientes|Clique para atualizar os clientes");
    ckCliAtivos = novaCaixa(pagina, "ckCliAtivos", QStringLiteral("Ativos"), true);
    ckCliCancelados = novaCaixa(pagina, "ckCliCancelados", QStringLiteral("Cancelados"), false);
    ckCliSuspensos = novaCaixa(pagina, "ckCliSuspensos", QStringLiteral("Suspensos"), false);
    auto* cliente = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnClientes, ckCliAtivos, ckCliCancelados, ckCliSuspensos})
        cliente->addWidget(w);
    cliente->addStretch();
    grade->addWidget(rotulo(pagina, QStringLiteral("Cliente")), linha, 0);
    grade->addWidget(cmbCli, linha, 1);
    grade->addLayout(cliente, linha++, 2, 1, 3);

    // lookups loaded by their buttons start disabled
    auto listaComBotao = [&](QComboBox*& lista, const char* nomeLista, QPushButton*& botao,
                             const char* nomeBotao, const QString& texto, const char* dica) {
        // The list and the button are taken by reference, so each call sets the window's own
        // members. The row counter is shared as well and rises once per call, with the button, the
        // last item in the row.
        lista = novaLista(pagina, nomeLista);
        lista->setEnabled(false);
        botao = newButton(pagina, nomeBotao, QStringLiteral("Carregar"), dica);
        grade->addWidget(rotulo(pagina, texto), linha, 0);
        grade->addWidget(lista, linha, 1);
        grade->addWidget(botao, linha++, 2);
    };
    listaComBotao(cmbTra, "cmbTra", btnTransp, "btnTransp", QStringLiteral("Transportadora"),
                  "Transportadoras|Clique para carregar as transportadoras");
    listaComBotao(cmbCidOrig, "cmbCidOrig", btnCidOrigem, "btnCidOrigem", QStringLiteral("Origem"),
                  "Cidades|Clique para carregar as cidades de origem");
    listaComBotao(cmbCidDest, "cmbCidDest", btnCidDestino, "btnCidDestino",
                  QStringLiteral("Destino"), "Cidades|Clique para carregar as cidades de destino");
    listaComBotao(cmbRota, "cmbRota", btnRotas, "btnRotas", QStringLiteral("Rota"),
                  "Rotas|Clique para carregar as rotas");

    dfAutEmb = novoCampo(pagina, "dfAutEmb", 100);
    grade->addWidget(rotulo(pagina, QStringLiteral("Aut. Embarque")), linha, 0);
    grade->addWidget(dfAutEmb, linha++, 1, Qt::AlignLeft);

    dfCpfMot = novoCampo(pagina, "dfCpfMot", 110);
    // Read-only stops typing, not the code: setText and clear still work, which pbLimparClick
    // relies on to empty the driver.
    dfCpfMot->setReadOnly(true);
    dfNomeMot = novoCampo(pagina, "dfNomeMot", 260);
    dfNomeMot->setReadOnly(true);
    sbtPesMot = newButton(pagina, "sbtPesMot", QStringLiteral("..."),
                          "Motorista|Clique aqui para localizar um motorista.");
    auto* motorista = new QHBoxLayout;
    motorista->addWidget(dfCpfMot);
    motorista->addWidget(dfNomeMot);
    motorista->addWidget(sbtPesMot);
    motorista->addStretch();
    grade->addWidget(rotulo(pagina, QStringLiteral("Motorista")), linha, 0);
    grade->addLayout(motorista, linha++, 1, 1, 4);

    // One validator serves both plate fields; it limits the characters only, while the length
    // comes from setMaxLength.
    auto* placa =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), pagina);
    dfCavalo = novoCampo(pagina, "dfCavalo", 80);
    dfCarreta = novoCampo(pagina, "dfCarreta", 80);
    for (QLineEdit* e : {dfCavalo, dfCarreta}) {
        e->setMaxLength(7);
        e->setValidator(placa);
        // The signal textEdited fires for the operator's input and not for setText, so changing
        // the text here does not call the handler again.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText puts the cursor at the end. Restoring it lets a letter be corrected in the
            // middle of a plate: with the cursor after the third character of ABC1234, typing
            // continues there.
            const int cursor = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(cursor);
        });
        // The filter is needed for the loss of focus, when eventFilter passes the plate to
        // ValidaPlacaEdit.
        e->installEventFilter(this);
    }
    dfNumRast = novoCampo(pagina, "dfNumRast", 140);
    auto* veiculo = new QHBoxLayout;
    veiculo->addWidget(dfCavalo);
    veiculo->addWidget(rotulo(pagina, QStringLiteral("Carreta")));
    veiculo->addWidget(dfCarreta);
    veiculo->addWidget(rotulo(pagina, QStringLiteral("N.o Rastreador")));
    veiculo->addWidget(dfNumRast);
    veiculo->addStretch();
    grade->addWidget(rotulo(pagina, QStringLiteral("Cavalo")), linha, 0);
    grade->addLayout(veiculo, linha++, 1, 1, 4);

    // A field with an input mask keeps the separators in text(), so an untouched date is not an
    // empty string; code that reads these fields cannot rely on isEmpty.
    const QString mascara = kdv::controls::translateEditMask(kMascaraData).inputMask;
    dfDataIni = novoCampo(pagina, "dfDataIni", 150);
    dfDataFim = novoCampo(pagina, "dfDataFim", 150);
    dfDataIni->setInputMask(mascara);
    dfDataFim->setInputMask(mascara);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(dfDataIni);
    periodo->addWidget(rotulo(pagina, QStringLiteral("até")));
    periodo->addWidget(dfDataFim);
    periodo->addStretch();
    grade->addWidget(rotulo(pagina, QStringLiteral("Período")), linha, 0);
    grade->addLayout(periodo, linha++, 1, 1, 4);

    auto* valores = new QGroupBox(QStringLiteral("Valores"), pagina);
    dfValorIni = novoCampo(valores, "dfValorIni", 110);
    dfValorFim = novoCampo(valores, "dfValorFim", 110);
    auto* lv = new QHBoxLayout(valores);
    lv->addWidget(rotulo(valores, QStringLiteral("Inicial")));
    lv->addWidget(dfValorIni);
    lv->addWidget(rotulo(valores, QStringLiteral("Final")));
    lv->addWidget(dfValorFim);
    auto* situacao = new QGroupBox(QStringLiteral("Situação"), pagina);
    ckNova = novaCaixa(situacao, "ckNova", QStringLiteral("Nova"), false);
    ckEmAnda = novaCaixa(situacao, "ckEmAnda", QStringLiteral("Em Andamento"), false);
    ckEnc = novaCaixa(situacao, "ckEnc", QStringLiteral("Encerrada"), false);
    ckCan = novaCaixa(situacao, "ckCan", QStringLiteral("Cancelada"), false);
    auto* ls = new QHBoxLayout(situacao);
    for (QCheckBox* c : {ckNova, ckEmAnda, ckEnc, ckCan})
        ls->addWidget(c);
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(valores);
    caixas->addWidget(situacao);
    caixas->addStretch();
    grade->addLayout(caixas, linha++, 0, 1, 5);

    // products: name in the first column, code in a second one kept hidden
    auto* produtos = new QGroupBox(QStringLiteral("Produtos"), pagina);
    // Cells are addressed by column and then row, and row 0 holds the title, so the first product
    // is in row 1. Column 1 carries the product code and is hidden in FormCreate.
    sgSrc = new StringGrid(2, produtos);
    sgSrc->setObjectName(QStringLiteral("sgSrc"));
    sgDst = new StringGrid(2, produtos);
    sgDst->setObjectName(QStringLiteral("sgDst"));
    for (StringGrid* g : {sgSrc, sgDst}) {
        g->setMinimumSize(260, 150);
        // The last visible column takes the free width, so once the code column is hidden the
        // product name fills the grid.
        g->horizontalHeader()->setStretchLastSection(true);
        // Both grids and the four move buttons stay disabled until pbProdutosClick has found
        // products.
        g->setEnabled(false);
        // Lets eventFilter use Enter to move products in both grids and typed text to search in
        // the grid of available ones.
        g->installEventFilter(this);
    }
    sgSrc->setCell(0, 0, QStringLiteral("Produtos disponíveis"));
    sgDst->setCell(0, 0, QStringLiteral("Produtos selecionados"));
    pbProdutos = newButton(produtos, "pbProdutos", QStringLiteral("Produtos"),
                           "Produtos|Clique para carregar tabela de produtos");
    btnAdicionaProduto = newButton(produtos, "btnAdicionaProduto", QStringLiteral(">"),
                                   "Adicionar|Adicionar cliente selecionado");
    btnAdicionaTodos = newButton(produtos, "btnAdicionaTodos", QStringLiteral(">>"),
                                 "Adicionar todos|Adicionar todos os clientes");
    btnRemoveProduto = newButton(produtos, "btnRemoveProduto", QStringLiteral("<"),
                                 "Remover|Remover cliente selecionado");
    btnRemoveTodos = newButton(produtos, "btnRemoveTodos", QStringLiteral("<<"),
                               "Remover todos|Remover todos os clientes");
    auto* movers = new QVBoxLayout;
    movers->addStretch();
    for (QPushButton* b :
         {btnAdicionaProduto, btnAdicionaTodos, btnRemoveProduto, btnRemoveTodos}) {
        b->setEnabled(false);
        movers->addWidget(b);
    }
    movers->addStretch();
    auto* lp = new QHBoxLayout(produtos);
    lp->addWidget(sgSrc);
    lp->addLayout(movers);
    lp->addWidget(sgDst);
    lp->addWidget(pbProdutos, 0, Qt::AlignTop);
    grade->addWidget(produtos, linha++, 0, 1, 5);

    pbPesquisa = newButton(pagina, "pbPesquisa", QStringLiteral("&Pesquisar"),
                           "Pesquisar|Pesquisa as autorizações de embarque");
    pbLimpar = newButton(pagina, "pbLimpar", QStringLiteral("&Limpar"),
                         "Limpar|Limpa os campos da pesquisa");
    setDefaultButton(pbPesquisa);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbPesquisa);
    botoes->addWidget(pbLimpar);

    auto* vertical = new QVBoxLayout(pagina);
    vertical->addLayout(grade);
    vertical->addStretch();
    vertical->addLayout(botoes);
    // Column 4 is the last one reached by the spanning rows, such as column 1 with a span of 4.
    // Giving it the spare width keeps labels, lists and buttons together on the left when the
    // window grows.
    grade->setColumnStretch(4, 1);

    // Gives Backspace its meaning in these lists: eventFilter takes the key and removes the
    // choice.
    for (QComboBox* c : {cmbEmpRast, cmbCli, cmbTra, cmbCidOrig, cmbCidDest, cmbRota})
        c->installEventFilter(this);
    dfAutEmb->installEventFilter(this);

    connectGuarded(btnClientes, this, [this] { btnClientesClick(); });
    connectGuarded(btnTransp, this, [this] { btnTranspClick(); });
    connectGuarded(btnCidOrigem, this, [this] { btnCidOrigemClick(); });
    connectGuarded(btnCidDestino, this, [this] { btnCidDestinoClick(); });
    connectGuarded(btnRotas, this, [this] { btnRotasClick(); });
    connectGuarded(pbProdutos, this, [this] { pbProdutosClick(); });
    connectGuarded(sbtPesMot, this, [this] { sbtPesMotClick(); });
    connectGuarded(pbPesquisa, this, [this] { pbPesquisaClick(); });
    connectGuarded(pbLimpar, this, [this] { pbLimparClick(); });
    // The first argument is the direction, true towards the selected products, and the second asks
    // for all rows instead of the marked ones.
    connectGuarded(btnAdicionaProduto, this, [this] { moveProdutos(true, false); });
    connectGuarded(btnAdicionaTodos, this, [this] { moveProdutos(true, true); });
    connectGuarded(btnRemoveProduto, this, [this] { moveProdutos(false, false); });
    connectGuarded(btnRemoveTodos, this, [this] { moveProdutos(false, true); });
    // The row and column of the signal are ignored; a double click makes the same call as the > or
    // < button.
    connect(sgSrc, &QTableWidget::cellDoubleClicked, this, [this] { moveProdutos(true, false); });
    connect(sgDst, &QTableWidget::cellDoubleClicked, this, [this] { moveProdutos(false, false); });
}

// Builds the trip list on QueryCons and the buttons that act on its current row. The grid gets its
// columns straight from kColunasLista, and grConsTitleClick depends on that order to turn a
// clicked header into a field name.
void TfrmConsAutEmb::montaLista(QWidget* pagina) {
    grCons = new kdv::controls::DBGrid(pagina);
    grCons->setObjectName(QStringLiteral("grCons"));
    grCons->setDataSet(QueryCons);
    grCons->dataModel()->setColumns(kColunasLista);
    grCons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grCons->horizontalHeader()->setSectionsClickable(true);
    // sectionClicked gives the logical index of the column, which stays the same if the column is
    // shown in another position.
    connect(grCons->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        kdv::forms::guarded([this, coluna] { grConsTitleClick(coluna); });
    });
    lblTotal = new QLabel(pagina);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->hide();

    pbIniViag = newButton(pagina, "pbIniViag", QStringLiteral("Iniciar Viagem"),
                          "Iniciar Viagem|Inicia a viagem da monitoração");
    pbEncViag = newButton(pagina, "pbEncViag", QStringLiteral("Encerrar Viagem"),
                          "Encerrar Viagem|Encerra a viagem em andamento");
    pbCanViag = newButton(pagina, "pbCanViag", QStringLiteral("Cancelar Viagem"),
                          "Cancelar Viagem|Cancela a viagem");
    pbDetViag = newButton(pagina, "pbDetViag", QStringLiteral("Detalhe da Viagem"),
                          "Detalhe da Viagem|Mostra os detalhes da viagem");
    btnBaixaDoc = newButton(pagina, "btnBaixaDoc", QStringLiteral("Documentos"),
                            "Documentos|Baixa/Consulta documentos da viagem.");
    btnMot1 = newButton(pagina, "btnMot1", QStringLiteral("1º Motorista"),
                        "1º Motorista|Acessar informações do primeiro motorista.");
    btnMot2 = newButton(pagina, "btnMot2", QStringLiteral("2º Motorista"),
                        "2º Motorista|Acessar informações do segundo motorista.");
    btnExportarExcel = newButton(pagina, "btnExportarExcel", QStringLiteral("Exportar"),
                                 "Exportar|Exportar dados para o Excel");
    bbVisualRotas = newButton(pagina, "bbVisualRotas", QStringLiteral("Visualiza Rota"),
                              "Visualiza Rota|Mostra a rota da viagem no mapa web");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {pbIniViag, pbEncViag, pbCanViag, pbDetViag, btnBaixaDoc, btnMot1,
                           btnMot2, bbVisualRotas, btnExportarExcel})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(lblTotal);
    auto* vertical = new QVBoxLayout(pagina);
    vertical->addWidget(grCons, 1);
    vertical->addLayout(botoes);

    connectGuarded(pbIniViag, this, [this] { pbIniViagClick(); });
    connectGuarded(pbEncViag, this, [this] { pbEncViagClick(); });
    connectGuarded(pbCanViag, this, [this] { pbCanViagClick(); });
    connectGuarded(pbDetViag, this, [this] { pbDetViagClick(); });
    connectGuarded(btnBaixaDoc, this, [this] { btnBaixaDocClick(); });
    connectGuarded(btnMot1, this, [this] { btnMot1Click(); });
    connectGuarded(btnMot2, this, [this] { btnMot2Click(); });
    connectGuarded(btnExportarExcel, this, [this] { actPlanilhaExecute(); });
    connectGuarded(bbVisualRotas, this, [this] { actBtnAEExecute(); });
    // The buttons depend on the current row, so they are updated when the row changes and also
    // when the query opens or closes.
    connect(QueryCons, &DataSet::afterScroll, this, &TfrmConsAutEmb::atualizaBotoesLinha);
    connect(QueryCons, &DataSet::afterOpen, this, &TfrmConsAutEmb::atualizaBotoesLinha);
    connect(QueryCons, &DataSet::afterClose, this, &TfrmConsAutEmb::atualizaBotoesLinha);
}

// The field names of these columns have to match those selected by the statement in mudouPagina,
// the place where QueryAltRotas is opened.
void TfrmConsAutEmb::montaAlteracoesRotas(QWidget* pagina) {
    grAltRotas = new kdv::controls::DBGrid(pagina);
    grAltRotas->setObjectName(QStringLiteral("grAltRotas"));
    grAltRotas->setDataSet(QueryAltRotas);
    grAltRotas->dataModel()->setColumns({
        {QStringLiteral("dtincl"), QStringLiteral("Data da Alteração")},
        {QStringLiteral("dsrota"), QStringLiteral("Descrição da Rota")},
        {QStringLiteral("dsnomeop"), QStringLiteral("Operador")},
    });
    grAltRotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* vertical = new QVBoxLayout(pagina);
    vertical->addWidget(grAltRotas);
}

// Sets the starting state once the widgets exist: search page in front, product codes hidden,
// buttons adjusted. The tracking companies are the one lookup loaded here without a click, and
// they come last, so the rest of the state is already set if that load fails.
void TfrmConsAutEmb::FormCreate() {
    TfrmBase::FormCreate();
    pgConsulta->setCurrentWidget(tbPesq);
    sgSrc->setColumnHidden(1, true);
    sgDst->setColumnHidden(1, true);
    ajustaBotoesJanelas();
    atualizaBotoesLinha();
    kdv::forms::guarded([this] { carregaEmpresasRastreamento(); });
}

// Repeats the two button updates of FormCreate, so the buttons are evaluated again each time the
// window is activated and not only when it opens.
void TfrmConsAutEmb::FormActivate() {
    maximize();
    ajustaBotoesJanelas();
    atualizaBotoesLinha();
}

// The subquery limits the registered persons and companies to those that are tracking companies.
// The row count is ignored, so this list stays enabled even when nothing was found.
void TfrmConsAutEmb::carregaEmpresasRastreamento() {
    carregaListaDireta(
        cmbEmpRast, QStringLiteral("SELECT p.CdPFJ, p.dsNome FROM cadastropfj p WHERE p.cdpfj IN "
                                   "(SELECT CdEmpRastrea FROM emprastreamento) ORDER BY p.dsnome"));
}

// Builds an IN list with one named parameter for each ticked state. With active and suspended
// ticked, the statement ends up with :SITUACAO1, :SITUACAO3 and the values 1 and 3.
void TfrmConsAutEmb::btnClientesClick() {
    QStringList situacoes;
    kdv::db::Params valores;
    const std::pair<QCheckBox*, int> caixas[] = {
        {ckCliAtivos, 1}, {ckCliCancelados, 2}, {ckCliSuspensos, 3}};
    for (const auto& [caixa, situacao] : caixas) {
        if (!caixa->isChecked())
            continue;
        // The state number is part of the name, which keeps the names distinct and ties each
        // placeholder in the text to its value.
        const QString nome = QStringLiteral("SITUACAO%1").arg(situacao);
        situacoes.append(u':' + nome);
        valores.set(nome, situacao);
    }
    // no state ticked: no customer can match
    if (situacoes.isEmpty()) {
        // Leaving here also avoids an empty IN (), which is not valid SQL.
        cmbCli->clear();
        return;
    }
    // The list is refilled only after SelectSQL succeeds; when it answers false, the customers
    // loaded before stay in place.
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT c.cdcli, p.dsNome FROM cliente c INNER JOIN "
                                       "cadastropfj p ON p.cdpfj = c.cdcli WHERE c.flSituacao IN "
                                       "(%1) ORDER BY p.dsNome")
                            .arg(situacoes.join(QStringLiteral(", "))),
                        valores))
        return;
    preencheLista(cmbCli, q);
}

// The list is disabled before the load and enabled again only if rows came. If the load ends in an
// exception, the second call is never reached and the list stays disabled. A repeated load also
// drops the earlier choice.
void TfrmConsAutEmb::btnTranspClick() {
    cmbTra->setEnabled(false);
    cmbTra->setEnabled(
        carregaListaDireta(cmbTra, QStringLiteral("SELECT p.CdPFJ, p.dsnome FROM cadastropfj p "
                                                  "WHERE p.cdpfj IN (SELECT cdtransp FROM transp) "
                                                  "ORDER BY p.dsnome")) > 0);
}

namespace {

// Shared by origin and destination. The state's abbreviation is added to the name, as in
// Santos/SP, so cities of the same name in different states can be told apart; the key remains the
// city's code.
const QString kCidades = QStringLiteral(
    "SELECT c.cdCid, CONCAT(c.DSNOMECID, '/', e.dsSiglaUF) FROM cidade c INNER JOIN Estado e ON "
    "e.cdUf = c.CDUF ORDER BY c.DSNOMECID, e.dsSiglaUF");

}  // namespace

void TfrmConsAutEmb::btnCidOrigemClick() {
    cmbCidOrig->setEnabled(false);
    cmbCidOrig->setEnabled(carregaListaDireta(cmbCidOrig, kCidades) > 0);
}

void TfrmConsAutEmb::btnCidDestinoClick() {
    cmbCidDest->setEnabled(false);
    cmbCidDest->setEnabled(carregaListaDireta(cmbCidDest, kCidades) > 0);
}

void TfrmConsAutEmb::btnRotasClick() {
    cmbRota->setEnabled(false);
    cmbRota->setEnabled(
        carregaListaDireta(cmbRota,
                           QStringLiteral("SELECT cdrota, dsRota FROM rota ORDER BY dsRota")) > 0);
}

// The statement selects the name before the code, the reverse of the combo box lookups, because
// the product grids show the name in column 0 and keep the code in column 1.
void TfrmConsAutEmb::pbProdutosClick() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    q.open(QStringLiteral("SELECT dsProd, cdProd FROM Produtos ORDER BY dsProd"));
    // Without products the grids keep their content, but they and the move buttons are disabled.
    const bool tem = !q.isEmpty();
    if (tem)
        kdv::controls::PreencheGrid(*sgSrc, q);
    for (QWidget* w : std::initializer_list<QWidget*>{
             sgSrc, sgDst, btnAdicionaProduto, btnAdicionaTodos, btnRemoveProduto, btnRemoveTodos})
        w->setEnabled(tem);
}

// Serves both directions by swapping origin and destination. The columns 0 and 1 are passed
// together so that the hidden code goes along with the name.
void TfrmConsAutEmb::moveProdutos(bool paraSelecionados, bool todos) {
    StringGrid& origem = paraSelecionados ? *sgSrc : *sgDst;
    StringGrid& destino = paraSelecionados ? *sgDst : *sgSrc;
    kdv::controls::MoveLinhasGrid(origem, destino, {0, 1}, 1, todos, true);
}

// Searches the available products by the text typed so far. Each key restarts the comparison at
// the first product, and when nothing matches the selection stays where it was while the text is
// kept, so later keys still extend it until a pause.
void TfrmConsAutEmb::buscaProduto(const QString& tecla) {
    // keys less than a second apart build one text; a longer pause starts a new one
    const QDateTime agora = kdv::base::now();
    // The pause is measured from the previous key, not from the first. With A at 0 ms and R at 400
    // ms the text is AR; a key at 1400 ms is exactly 1000 ms later and starts a new text. An
    // invalid time means that no key has been typed yet.
    if (!ultimaTeclaProduto_.isValid() || ultimaTeclaProduto_.msecsTo(agora) >= 1000)
        buscaProduto_.clear();
    ultimaTeclaProduto_ = agora;
    buscaProduto_ += tecla;
    for (int linha = 1; linha < sgSrc->rows(); ++linha) {
        if (sgSrc->cell(0, linha).startsWith(buscaProduto_, Qt::CaseInsensitive)) {
            // Earlier marks are removed first, so that only the product found is selected and a
            // following Enter does not move others with it.
            sgSrc->unselectAllRows();
            sgSrc->setRowSelected(linha, true);
            // The table counts its rows without the title, so grid row 5 is table row 4. NoUpdate
            // moves the current cell without touching the selection made just before.
            sgSrc->setCurrentCell(linha - 1, 0, QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

// Removes the choices but leaves the loaded items in the lists, so no lookup has to run again. The
// check boxes keep their state.
void TfrmConsAutEmb::pbLimparClick() {
    for (QComboBox* c : {cmbEmpRast, cmbCli, cmbTra, cmbCidOrig, cmbCidDest, cmbRota})
        c->setCurrentIndex(-1);
    for (QLineEdit* e : {dfAutEmb, dfCpfMot, dfNomeMot, dfCavalo, dfCarreta, dfNumRast, dfDataIni,
                         dfDataFim, dfValorIni, dfValorFim})
        e->clear();
    // Sends all selected products back to the available ones.
    moveProdutos(false, true);
}

// Only checks the clipboard and inserts nothing. On true, eventFilter lets the key through and the
// field pastes by itself. Empty text, letters and numbers too large for 64 bits give false after
// the message.
bool TfrmConsAutEmb::colaAutEmb() {
    bool numero = false;
    QApplication::clipboard()->text().trimmed().toLongLong(&numero);
    if (!numero)
        kdv::ui::showMessage(kdv::ui::MsgIcon::Information, kCaptionAtencao, kSoNumeros);
    return numero;
}

// Checks the whole text on leaving the field, which also covers input that did not come through
// the key filter, such as a paste from the context menu. An empty field is accepted, since the
// number is an optional criterion.
bool TfrmConsAutEmb::saiAutEmb() {
    const QString texto = dfAutEmb->text().trimmed();
    bool numero = texto.isEmpty();
    // Digits alone are not enough: a number of twenty digits passes the key filter but does not
    // fit in 64 bits, so the conversion fails.
    if (!numero)
        texto.toLongLong(&numero);
    if (numero)
        return true;
    kdv::ui::showMessage(kdv::ui::MsgIcon::Information, kCaptionAtencao, kAENaoValida);
    // With the field emptied, the next exit finds no text and is accepted, so the operator is not
    // held in the field.
    dfAutEmb->clear();
    dfAutEmb->setFocus();
    return false;
}

// Returning true consumes the event, and returning false lets the widget handle it as usual.
// Events not decided here go on to the base class, which has to stay the last step.
bool TfrmConsAutEmb::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (auto* lista = qobject_cast<QComboBox*>(watched);
            lista && tecla->key() == Qt::Key_Backspace) {
            lista->setCurrentIndex(-1);
            return true;
        }
        if (watched == dfAutEmb) {
            // The negation turns the answer around: a numeric clipboard gives false and the paste
            // goes ahead, anything else consumes the key.
            if (tecla == QKeySequence::Paste)
                return !colaAutEmb();
            if (tecla == QKeySequence::Copy || tecla == QKeySequence::Cut ||
                tecla->key() == Qt::Key_Backspace)
                return false;
            const QString texto = tecla->text();
            // keys without a character (arrows, Tab) move as usual; other characters only digits
            if (texto.isEmpty() || !texto.at(0).isPrint())
                return false;
            // Compares with 0 to 9 directly because QChar::isDigit would also accept digits of
            // other scripts.
            return !(texto.size() == 1 && texto.at(0) >= u'0' && texto.at(0) <= u'9');
        }
        // The key is consumed so that the table's own keyboard search does not run as well. Enter
        // yields a control character, which is not printable, and therefore reaches the test
        // below.
        if (watched == sgSrc && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            buscaProduto(tecla->text());
            return true;
        }
        // Return and the keypad's Enter are different key codes in Qt, so both are tested. The
        // grid with the focus decides the direction of the move.
        if ((watched == sgSrc || watched == sgDst) &&
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            moveProdutos(watched == sgSrc, false);
            return true;
        }
    } else if (tipo == QEvent::FocusOut) {
        // These checks do not consume the event: it continues to the base class, and the field
        // still processes its loss of focus.
        if (watched == dfAutEmb)
            saiAutEmb();
        else if (watched == dfCavalo || watched == dfCarreta)
            kdv::ValidaPlacaEdit(static_cast<QLineEdit*>(watched));
    }
    return TfrmBase::eventFilter(watched, event);
}

// Loads the route history of the list's current trip each time the tab is entered, so it follows a
// row chosen in the meantime. Without an open list with rows there is no trip code to ask for, and
// nothing is queried.
void TfrmConsAutEmb::mudouPagina(int indice) {
    if (pgConsulta->widget(indice) != tbAltRotas || !QueryCons->isActive() || QueryCons->isEmpty())
        return;
    // The outer joins keep a change in the history even when its route or operator has no matching
    // record; only the description or name is then blank. The newest change comes first.
    kdv::SelectSQL(
        *QueryAltRotas,
        QStringLiteral("SELECT h.dtincl, r.dsrota, o.dsnomeop FROM viaghistrota h LEFT "
                       "OUTER JOIN rota r ON r.cdrota = h.cdrota LEFT OUTER JOIN op o ON "
                       "o.cdop = h.cdop WHERE h.cdviag = :CDVIAG ORDER BY h.dtincl DESC"),
        {{QStringLiteral("CDVIAG"), valorLinha("cdViag")}});
}

// The column index is valid for kColunasLista because montaLista gave the grid that same list.
// Sorting is done by running the query again, not in the grid, so the new order has to be stored
// before ReexecutaConsulta is called.
void TfrmConsAutEmb::grConsTitleClick(int coluna) {
    if (coluna < 0 || coluna >= kColunasLista.size())
        return;
    ordem_ = kdv::trips::ordemDaColuna(kColunasLista[coluna].fieldName);
    ReexecutaConsulta();
}
