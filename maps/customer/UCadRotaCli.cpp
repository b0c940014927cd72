/*
 * Lets an operator keep the routes of one customer (ROTACLI) and the stops of each route
 * (PONTOSROTACLI). The two halves write differently. Changes to a route go into QueryPri as
 * pending updates and reach the database in Salva, together with the stops the changed rows bring.
 * Moves between the two lower lists are written at once, through transacao, and CarregaPontos then
 * reads both lists again. CdCli and the current row of QueryPri decide what the actions work on;
 * moving to another row closes the lower lists, and aplicaDireitos and atualizaBotoesPontos bring
 * the buttons back in line.
 */
#include "maps/customer/UCadRotaCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>

#include "core/forms/Exportacao.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "maps/customer/PontosRotaCliente.h"
#include "maps/customer/URelDistanciaPontos.h"
#include "maps/customer/uCopiarPontosApoio.h"
#include "maps/places/Lugares.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using kdv::data::RecordView;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The steps passed to transacao call this again for themselves, so it has to answer the same
// connection on which the transaction was begun.
kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

// A statement without a result set reads as no rows, so callers need only test isEmpty().
QList<QVariantList> linhas(const kdv::db::ExecResult& r) {
    return r.resultSets.isEmpty() ? QList<QVariantList>{} : r.resultSets.first().rows;
}

MsgButton aviso(MsgIcon icone, const QString& titulo, const QString& texto) {
    return kdv::ui::showMessage(icone, titulo, texto);
}

// A query that uses this text must join the point as PA, the city as C and the state as E. CONCAT
// turns nulls into empty text, so a point without a city still has a name, shown as "NAME (/) ".
const QString kNomePonto = QStringLiteral(
    "CONCAT(RTRIM(PA.DSFANTASIA), ' (', RTRIM(C.DSNOMECID), '/', E.DSSIGLAUF, ') ') AS DSPONTO");

// A stop's or available point's colours: mandatory in red, risk area in yellow with the text red
// and bold when the stop is mandatory.
QColor fundo(const RecordView& r) {
    // Risk is tested first: a stop with FLRISCO 1 and FLPARADA 2 is yellow here, red in texto and
    // true in negrito. A null FLRISCO, which the left join in CarregaPontos can give, reads as 0.
    if (r.value(QStringLiteral("FLRISCO")).toInt() == 1)
        return QColor(Qt::yellow);
    return r.value(QStringLiteral("FLPARADA")).toInt() == 2 ? QColor(Qt::red) : QColor();
}
QColor texto(const RecordView& r) {
    if (r.value(QStringLiteral("FLRISCO")).toInt() == 1)
        return r.value(QStringLiteral("FLPARADA")).toInt() == 2 ? QColor(Qt::red)
                                                                : QColor(Qt::black);
    return QColor();
}
bool negrito(const RecordView& r) {
    return r.value(QStringLiteral("FLRISCO")).toInt() == 1 &&
           r.value(QStringLiteral("FLPARADA")).toInt() == 2;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const char* dica) {
    return kdv::forms::newButton(pai, nome, texto, dica);
}

}  // namespace

// Builds the window in code: first the statements that write QueryPri, then the widgets from top
// to bottom, and last the connections, which need the widgets to exist. No customer data is read
// here; Inicializa fills the combos and Pesquisa the route list.
TfrmCadRotaCli::TfrmCadRotaCli(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadRotaCli"));
    setWindowTitle(QStringLiteral("Cadastro de Rotas por Cliente"));
    lTitulo->setText(QStringLiteral("Rotas do Cliente"));
    NomeTela = QStringLiteral("Cadastro de Rotas por Cliente");
    // These statements name only columns of ROTACLI. The names that Pesquisa joins in (DSROTA,
    // DSMOTIVO and the operators) live in the rows for display and are not written back.
    auto& st = QueryPri->updateStatements();
    st.setInsertSql(QStringLiteral(
        "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli, flmotalter, flApenasPontoRota, "
        "dtincl, cdopincl, dtalter, cdop) VALUES (:cdcli, :cdrota, :flativo, :cdrotacli, "
        ":flmotalter, :flApenasPontoRota, :dtincl, :cdopincl, :dtalter, :cdop)"));
    // The update does not write cdrota, so the route of a stored row cannot be changed this way.
    // That is why cbRota is enabled, and its handler acts, only on a new row.
    st.setModifySql(QStringLiteral(
        "UPDATE ROTACLI SET flativo = :flativo, dtincl = :dtincl, cdop = :cdop, dtalter = "
        ":dtalter, cdrotacli = :cdrotacli, flmotalter = :flmotalter, flApenasPontoRota = "
        ":flApenasPontoRota WHERE cdcli = :OLD_cdcli AND cdrota = :OLD_cdrota"));
    // The customer's stops of the route go with it.
    st.setDeleteSql(QStringLiteral(
        "DELETE FROM PONTOSROTACLI WHERE CDCLI = :OLD_cdcli AND CDROTA = :OLD_cdrota; "
        "DELETE FROM ROTACLI WHERE cdcli = :OLD_cdcli AND cdrota = :OLD_cdrota"));
    qryParadas = kdv::maps::novaConsulta(this, "qryParadas");
    qryDisponiveis = kdv::maps::novaConsulta(this, "qryDisponiveis");

    auto* layout = new QVBoxLayout(Panel1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), Panel1));
    cbCliente = new QComboBox(Panel1);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(300);
    topo->addWidget(cbCliente, 1);
    topo->addWidget(new QLabel(QStringLiteral("CNPJ"), Panel1));
    edCNPJ = new QLineEdit(Panel1);
    edCNPJ->setObjectName(QStringLiteral("edCNPJ"));
    edCNPJ->setReadOnly(true);
    edCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99"));
    topo->addWidget(edCNPJ);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Rota:"), Panel1));
    edPesquisar = new QLineEdit(Panel1);
    edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
    topo->addWidget(edPesquisar);
    btPesquisarRota = botao(Panel1, "btPesquisarRota", QStringLiteral("Pesquisar"), "");
    topo->addWidget(btPesquisarRota);
    ckSomenteAtivas = new QCheckBox(QStringLiteral("Somente Rotas Ativas"), Panel1);
    ckSomenteAtivas->setObjectName(QStringLiteral("ckSomenteAtivas"));
    ckSomenteAtivas->setChecked(true);
    topo->addWidget(ckSomenteAtivas);
    layout->addLayout(topo);

    grRotas = new kdv::controls::DBGrid(Panel1);
    grRotas->setObjectName(QStringLiteral("grRotas"));
    // Several rows can be selected, but rotaAtual() reads the dataset's current row, and Remove
    // and the lower lists work on that one.
    grRotas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grRotas->setDataSet(QueryPri);
    // The formatter keeps the bare char pointer, so pass it string literals, which live as long as
    // the program. A null flag shows as "Não".
    auto simNao = [](const char* campo) {
        return [campo](const RecordView& r) {
            return r.value(QLatin1String(campo)).toInt() == 1 ? QStringLiteral("Sim")
                                                              : QStringLiteral("Não");
        };
    };
    kdv::maps::colunasDaPesquisa(
        grRotas, {{QStringLiteral("DSROTA"), QStringLiteral("Rota")},
                  {QStringLiteral("CDROTACLI"), QStringLiteral("Código Cliente")},
                  {QStringLiteral("FLATIVO"), QStringLiteral("Ativa"), simNao("FLATIVO")},
                  {QStringLiteral("FLAPENASPONTOROTA"), QStringLiteral("Apenas pontos na rota"),
                   simNao("FLAPENASPONTOROTA")},
                  {QStringLiteral("DSMOTIVO"), QStringLiteral("Motivo")},
                  {QStringLiteral("DTALTER"), QStringLiteral("Dt.Última Alteração")},
                  {QStringLiteral("OPERADORALTERACAO"), QStringLiteral("Operador Alteração")},
                  {QStringLiteral("DTINCL"), QStringLiteral("Dt.Inclusão")},
                  {QStringLiteral("OPERADORINCLUSAO"), QStringLiteral("Operador Inclusão")}});
    layout->addWidget(grRotas, 2);
    auto* linha = new QHBoxLayout;
    lbRotas = new QLabel(QStringLiteral("Rotas encontradas: 0"), Panel1);
    lbRotas->setObjectName(QStringLiteral("lbRotas"));
    linha->addWidget(lbRotas);
    btnMais = botao(Panel1, "btnMais", QStringLiteral("+"), "");
    btnMenos = botao(Panel1, "btnMenos", QStringLiteral("-"), "");
    linha->addWidget(btnMais);
    linha->addWidget(btnMenos);
    linha->addWidget(new QLabel(QStringLiteral("Rota"), Panel1));
    cbRota = new QComboBox(Panel1);
    cbRota->setObjectName(QStringLiteral("cbRota"));
    cbRota->setMinimumWidth(240);
    linha->addWidget(cbRota, 1);
    linha->addWidget(new QLabel(QStringLiteral("Código Cliente"), Panel1));
    edCodCliente = new QLineEdit(Panel1);
    edCodCliente->setObjectName(QStringLiteral("edCodCliente"));
    edCodCliente->setMaxLength(30);
    linha->addWidget(edCodCliente);
    ckAtiva = new QCheckBox(QStringLiteral("Ativa"), Panel1);
    ckAtiva->setObjectName(QStringLiteral("ckAtiva"));
    linha->addWidget(ckAtiva);
    ckApenasPontos = new QCheckBox(QStringLiteral("Apenas pontos na rota"), Panel1);
    ckApenasPontos->setObjectName(QStringLiteral("ckApenasPontos"));
    linha->addWidget(ckApenasPontos);
    linha->addWidget(new QLabel(QStringLiteral("Motivo"), Panel1));
    cbMotivo = new QComboBox(Panel1);
    cbMotivo->setObjectName(QStringLiteral("cbMotivo"));
    linha->addWidget(cbMotivo);
    layout->addLayout(linha);
    auto* exporta = new QHBoxLayout;
    btnExportaRotasCli = botao(Panel1, "btnExportaRotasCli", QStringLiteral("Exportar Rotas"),
                               "Exporta para arquivo todas as rotas do cliente.");
    ckSomenteRotaSel = new QCheckBox(QStringLiteral("Somente Rota Selecionada"), Panel1);
    ckSomenteRotaSel->setObjectName(QStringLiteral("ckSomenteRotaSel"));
    ckListarTrechos = new QCheckBox(QStringLiteral("Listar Rotas e Trechos"), Panel1);
    ckListarTrechos->setObjectName(QStringLiteral("ckListarTrechos"));
    exporta->addWidget(btnExportaRotasCli);
    exporta->addWidget(ckSomenteRotaSel);
    exporta->addWidget(ckListarTrechos);
    exporta->addStretch();
    btnVisualizar =
        botao(Panel1, "btnVisualizar", QStringLiteral("Visualizar Pontos de Apoio"), "");
    btnCopiar = botao(Panel1, "btnCopiar", QStringLiteral("Copiar Pontos de Apoio"), "");
    exporta->addWidget(btnVisualizar);
    exporta->addWidget(btnCopiar);
    layout->addLayout(exporta);

    // The lower half: stops, move buttons, available points.
    auto* baixo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(
        new QLabel(QStringLiteral("Pontos de Apoio com Parada Permitida/Obrigatória:"), Panel1));
    auto* fp = new QHBoxLayout;
    fp->addWidget(new QLabel(
        QStringLiteral("Nome/Cidade do Ponto de Apoio(Tecle ENTER para buscar)"), Panel1));
    edFiltroParadas = kdv::maps::novoEditMaiusculas(Panel1, "edFiltroParadas", 60);
    fp->addWidget(edFiltroParadas);
    esquerda->addLayout(fp);
    // One column definition for both lower grids, so a point has the same colours on either side.
    // Only the stops grid gets the check, which shows FLMARCADO, the same field marcadas()
    // collects.
    auto colunaPonto = [](bool comMarca) {
        GridColumn c{QStringLiteral("DSPONTO"), QStringLiteral("Ponto de Apoio")};
        c.foreground = texto;
        c.background = fundo;
        c.bold = negrito;
        if (comMarca)
            c.checked = [](const RecordView& r) {
                return r.value(QStringLiteral("FLMARCADO")).toInt() == 1;
            };
        return c;
    };
    grParadas = new kdv::controls::DBGrid(Panel1);
    grParadas->setObjectName(QStringLiteral("grParadas"));
    grParadas->setDataSet(qryParadas);
    grParadas->dataModel()->setColumns({colunaPonto(true)});
    grParadas->horizontalHeader()->setStretchLastSection(true);
    esquerda->addWidget(grParadas, 1);
    auto* dist = new QHBoxLayout;
    dist->addWidget(new QLabel(QStringLiteral("Distancia:"), Panel1));
    lbDistancia = new QLabel(Panel1);
    lbDistancia->setObjectName(QStringLiteral("lbDistancia"));
    dist->addWidget(lbDistancia);
    dist->addWidget(new QLabel(QStringLiteral("Tempo:"), Panel1));
    lbTempo = new QLabel(Panel1);
    dist->addWidget(lbTempo);
    dist->addWidget(new QLabel(QStringLiteral("Tempo Máximo Parada:"), Panel1));
    lbTempoMaximo = new QLabel(Panel1);
    dist->addWidget(lbTempoMaximo);
    dist->addStretch();
    esquerda->addLayout(dist);
    baixo->addLayout(esquerda, 1);

    auto* meio = new QVBoxLayout;
    meio->addStretch();
    pbODUm = botao(Panel1, "pbODUm", QStringLiteral("<"),
                   "Inclui o Ponto de Apoio somente para a rota selecionada");
    pbODTudo = botao(Panel1, "pbODTudo", QStringLiteral("<<"),
                     "Incluir todos os Pontos de Apoio para a rota selecionada");
    BitBtn4 = botao(Panel1, "BitBtn4", QStringLiteral("< Todas"),
                    "Incluir Ponto de Apoio em todas as rotas do Cliente");
    pbDOUm = botao(Panel1, "pbDOUm", QStringLiteral(">"),
                   "Excluir o Ponto de Apoio na rota selecionada");
    pbDOTudo = botao(Panel1, "pbDOTudo", QStringLiteral(">>"),
                     "Excluir todos os Pontos de Apoio para a rota selecionada");
    BitBtn3 = botao(Panel1, "BitBtn3", QStringLiteral("Todas >"),
                    "Excluir o Ponto de Apoio em todas as rotas do Cliente");
    for (QPushButton* b : {pbODUm, pbODTudo, BitBtn4, pbDOUm, pbDOTudo, BitBtn3})
        meio->addWidget(b);
    btnExportarPontos = botao(Panel1, "btnExportarPontos",
                              QStringLiteral("Exportar\nPonto de Apoio\nao Cliente"), "");
    meio->addWidget(btnExportarPontos);
    meio->addStretch();
    baixo->addLayout(meio);

    auto* direita = new QVBoxLayout;
    direita->addWidget(
        new QLabel(QStringLiteral("Pontos de Apoio Disponíveis para a Rota:"), Panel1));
    auto* fd = new QGridLayout;
    fd->addWidget(new QLabel(QStringLiteral("Nome/Cidade do Ponto de Apoio:"), Panel1), 0, 0);
    edFiltroNome = kdv::maps::novoEditMaiusculas(Panel1, "edFiltroNome", 60);
    fd->addWidget(edFiltroNome, 0, 1, 1, 3);
    fd->addWidget(new QLabel(QStringLiteral("Tipo de Ponto de Apoio:"), Panel1), 1, 0);
    cbFiltroTipo = new QComboBox(Panel1);
    cbFiltroTipo->setObjectName(QStringLiteral("cbFiltroTipo"));
    fd->addWidget(cbFiltroTipo, 1, 1);
    fd->addWidget(new QLabel(QStringLiteral("Pontos a cada:"), Panel1), 1, 2);
    edPontosCada = new QLineEdit(Panel1);
    edPontosCada->setObjectName(QStringLiteral("edPontosCada"));
    edPontosCada->setMaximumWidth(70);
    fd->addWidget(edPontosCada, 1, 3);
    btnAplicaFiltro = botao(Panel1, "btnAplicaFiltro", QStringLiteral("Aplicar Filtro"), "");
    btnCancelaFiltro = botao(Panel1, "btnCancelaFiltro", QStringLiteral("Cancelar Filtro"), "");
    fd->addWidget(btnAplicaFiltro, 2, 2);
    fd->addWidget(btnCancelaFiltro, 2, 3);
    direita->addLayout(fd);
    grDisponiveis = new kdv::controls::DBGrid(Panel1);
    grDisponiveis->setObjectName(QStringLiteral("grDisponiveis"));
    grDisponiveis->setDataSet(qryDisponiveis);
    grDisponiveis->dataModel()->setColumns({colunaPonto(false)});
    grDisponiveis->horizontalHeader()->setStretchLastSection(true);
    direita->addWidget(grDisponiveis, 1);
    baixo->addLayout(direita, 1);
    layout->addLayout(baixo, 3);

    auto* rodape = new QHBoxLayout;
    auto* legenda1 = new QLabel(QStringLiteral("Ponto de Apoio com parada Obrigatória"), Panel1);
    legenda1->setStyleSheet(QStringLiteral("background: red; padding: 2px"));
    auto* legenda2 = new QLabel(QStringLiteral("Ponto de Apoio em Área de Risco"), Panel1);
    legenda2->setStyleSheet(QStringLiteral("background: yellow; padding: 2px"));
    rodape->addWidget(legenda1);
    rodape->addWidget(legenda2);
    btnPtosPermitidos = botao(Panel1, "btnPtosPermitidos", QStringLiteral("Pontos Permitidos"),
                              "Exporta para arquivo os Pontos de Apoio Permitidos do cliente.");
    rodape->addWidget(btnPtosPermitidos);
    rodape->addStretch();
    auto* distancia = new QGroupBox(QStringLiteral("Distância Entre Pontos"), Panel1);
    auto* ld = new QHBoxLayout(distancia);
    // The field starts at 0 because ListaPontosDistancia refuses text that is not a number, and an
    // empty field is not one.
    edDistancia = new QLineEdit(QStringLiteral("0"), distancia);
    edDistancia->setObjectName(QStringLiteral("edDistancia"));
    edDistancia->setMaximumWidth(90);
    ld->addWidget(edDistancia);
    ld->addWidget(new QLabel(QStringLiteral("Mts."), distancia));
    btnListarPontos = botao(distancia, "btnListarPontos", QStringLiteral("Listar Pontos"), "");
    ld->addWidget(btnListarPontos);
    rodape->addWidget(distancia);
    layout->addLayout(rodape);

    mnParadas = new QMenu(grParadas);
    mnParadas->setObjectName(QStringLiteral("mnParadas"));
    mnParadas->addAction(QStringLiteral("Marcar/Desmarcar Parada Obrigatória"), this,
                         &TfrmCadRotaCli::MarcaParadaObrigatoria);
    // Qt emits customContextMenuRequested only under this policy. For a scroll area the position
    // comes in viewport coordinates, hence the mapping through viewport().
    grParadas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grParadas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnParadas->popup(grParadas->viewport()->mapToGlobal(p)); });

    // The handlers of the combos, edits and check boxes use activated, textEdited and clicked,
    // which Qt emits for the user's actions only. Filling the controls from code, as mostraLinha
    // does, therefore writes nothing back into the row.
    connect(cbCliente, &QComboBox::activated, this, &TfrmCadRotaCli::escolheCliente);
    connect(btPesquisarRota, &QPushButton::clicked, this, &TfrmCadRotaCli::Pesquisa);
    // Enter without a customer does nothing, while the button reaches the warning in Pesquisa.
    connect(edPesquisar, &QLineEdit::returnPressed, this, [this] {
        if (CdCli > 0)
            Pesquisa();
    });
    connect(btnMais, &QPushButton::clicked, this, &TfrmCadRotaCli::Adiciona);
    connect(btnMenos, &QPushButton::clicked, this, &TfrmCadRotaCli::Remove);
    connect(btnExportaRotasCli, &QPushButton::clicked, this, &TfrmCadRotaCli::ExportaRotas);
    // Writes both the key and the name: the grid shows DSROTA, which would otherwise stay blank
    // until the list is read again. A stored row is left alone, since its route is part of its
    // key.
    connect(cbRota, &QComboBox::activated, this, [this](int i) {
        if (!novaLinha())
            return;
        editaLinha(QStringLiteral("CDROTA"), cbRota->itemData(i));
        editaLinha(QStringLiteral("DSROTA"), cbRota->itemText(i));
    });
    // As with the route, the code is what gets saved and DSMOTIVO only keeps the grid's text in
    // step with it.
    connect(cbMotivo, &QComboBox::activated, this, [this](int i) {
        editaLinha(QStringLiteral("FLMOTALTER"), cbMotivo->itemData(i));
        editaLinha(QStringLiteral("DSMOTIVO"), cbMotivo->itemText(i));
    });
    connect(edCodCliente, &QLineEdit::textEdited, this,
            [this](const QString& t) { editaLinha(QStringLiteral("CDROTACLI"), t); });
    connect(ckAtiva, &QCheckBox::clicked, this,
            [this](bool on) { editaLinha(QStringLiteral("FLATIVO"), on ? 1 : 0); });
    connect(ckApenasPontos, &QCheckBox::clicked, this,
            [this](bool on) { editaLinha(QStringLiteral("FLAPENASPONTOROTA"), on ? 1 : 0); });
    // The lower lists belong to the route just left, so they close on each move. A freshly added
    // row has no route, so rotaAtual() is 0 and landing on it starts no save. While Salva walks
    // the rows it sets salvando_, which stops this handler from calling it again.
    connect(QueryPri, &kdv::data::DataSet::afterScroll, this, [this] {
        mostraLinha();
        fechaPontos();
        // Moving to a row with a route saves what is pending.
        if (!salvando_ && QueryPri->updatesPending() && rotaAtual() > 0)
            Salva();
    });
    connect(QueryPri, &kdv::data::DataSet::afterOpen, this, &TfrmCadRotaCli::mostraLinha);
    auto* tudo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), grRotas);
    // Limits the shortcut to the moment the grid itself has the focus; in the text fields Ctrl+A
    // goes on selecting text.
    tudo->setContext(Qt::WidgetShortcut);
    connect(tudo, &QShortcut::activated, grRotas, &QAbstractItemView::selectAll);
    auto* nada = new QShortcut(QKeySequence(QStringLiteral("Ctrl+U")), grRotas);
    nada->setContext(Qt::WidgetShortcut);
    connect(nada, &QShortcut::activated, grRotas, &QAbstractItemView::clearSelection);

    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmCadRotaCli::CarregaPontos);
    connect(pbODUm, &QPushButton::clicked, this, &TfrmCadRotaCli::IncluiUm);
    connect(pbODTudo, &QPushButton::clicked, this, &TfrmCadRotaCli::IncluiTodos);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmCadRotaCli::IncluiEmTodasAsRotas);
    connect(pbDOUm, &QPushButton::clicked, this, &TfrmCadRotaCli::ExcluiUm);
    connect(pbDOTudo, &QPushButton::clicked, this, &TfrmCadRotaCli::ExcluiTodos);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmCadRotaCli::ExcluiDeTodasAsRotas);
    connect(btnExportarPontos, &QPushButton::clicked, this,
            &TfrmCadRotaCli::ExportaPontosAoCliente);
    connect(btnAplicaFiltro, &QPushButton::clicked, this, &TfrmCadRotaCli::AplicaFiltro);
    connect(btnCancelaFiltro, &QPushButton::clicked, this, &TfrmCadRotaCli::CancelaFiltro);
    connect(edFiltroParadas, &QLineEdit::returnPressed, this, &TfrmCadRotaCli::FiltraParadas);
    connect(btnPtosPermitidos, &QPushButton::clicked, this, &TfrmCadRotaCli::ExportaPermitidos);
    connect(btnCopiar, &QPushButton::clicked, this, [this] { CopiaPontos(); });
    connect(btnListarPontos, &QPushButton::clicked, this, &TfrmCadRotaCli::ListaPontosDistancia);
    // Puts the 0 back when the field is left blank, so that listing the points does not fail on an
    // empty number.
    connect(edDistancia, &QLineEdit::editingFinished, this, [this] {
        if (edDistancia->text().trimmed().isEmpty())
            edDistancia->setText(QStringLiteral("0"));
    });
    // The dataset is tested before the field is read, so a closed or empty list clears the label.
    // The text is the VLDIST of the current stop.
    connect(qryParadas, &kdv::data::DataSet::afterScroll, this, [this] {
        lbDistancia->setText(qryParadas->isActive() && !qryParadas->isEmpty()
                                 ? qryParadas->fieldByName(QStringLiteral("VLDIST")).asString()
                                 : QString());
    });
}

// The select is cleared before the base class runs its own FormCreate, so the base finds none to
// work with; the rows come later, from Pesquisa.
void TfrmCadRotaCli::FormCreate() {
    SQLSelect.clear();  // the list starts empty
    TfrmCadBaseM1::FormCreate();
}

void TfrmCadRotaCli::FormClose() {
    qryParadas->close();
    qryDisponiveis->close();
    TfrmCadBaseM1::FormClose();
}

// Joins a family that depends on the module with a three-digit ending: module 20 with "010" asks
// for "200007010", module 30 for "300008010". In another module there is no family, and the answer
// is false without asking.
bool TfrmCadRotaCli::direito(const char* final) const {
    const char* familia = CodModulo == 20 ? "200007" : CodModulo == 30 ? "300008" : nullptr;
    return familia && kdv::PossuiDireitoAcesso(QLatin1String(familia) + QLatin1String(final));
}

// Set CdCli before calling this: above zero, the window is tied to that customer; otherwise the
// operator picks one. It can run more than once, since the customer combo is cleared and filled
// anew and the fixed combos are filled only the first time.
void TfrmCadRotaCli::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    // The blank entry of value 0 goes in first, so the count is no longer zero after the first
    // run. The same test guards cbMotivo, which would otherwise gain its entries again.
    if (cbFiltroTipo->count() == 0) {
        cbFiltroTipo->addItem(QString(), 0);
        for (const QVariantList& r : linhas(
                 banco().execute(QStringLiteral("SELECT cdtipoapoio, dstipoapoio FROM "
                                                "tipopontoapoio (NOLOCK) ORDER BY dstipoapoio"))))
            cbFiltroTipo->addItem(r.at(1).toString(), r.at(0));
        for (const QVariantList& r : linhas(banco().execute(QStringLiteral(
                 "SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE DSCHAVE = 'MOTALTERROTA' "
                 "ORDER BY DSDESC"))))
            cbMotivo->addItem(r.at(1).toString(), r.at(0));
        // A combo selects its first entry when it is filled; without this a reason would look
        // chosen when none is.
        cbMotivo->setCurrentIndex(-1);
    }
    cbCliente->clear();
    // The %1 takes the optional WHERE, or nothing when the customers are listed in full.
    const QString clientes = QStringLiteral(
        "SELECT P.CDPFJ, P.DSNOME, P.NRCGCCPF FROM CADASTROPFJ P (NOLOCK) JOIN CLIENTE C "
        "(NOLOCK) ON C.CDCLI = P.CDPFJ %1 ORDER BY P.DSNOME");
    if (CdCli > 0) {
        for (const QVariantList& r :
             linhas(banco().execute(clientes.arg(QStringLiteral("WHERE P.CDPFJ = :CDCLI")),
                                    {{QStringLiteral("CDCLI"), CdCli}}))) {
            cbCliente->addItem(r.at(1).toString(), r.at(0));
            edCNPJ->setText(r.at(2).toString());
        }
        // Setting the index from code does not emit activated, so escolheCliente does not run and
        // leCliente has to be called here.
        cbCliente->setCurrentIndex(0);
        cbCliente->setEnabled(false);
        leCliente();
    } else {
        for (const QVariantList& r : linhas(banco().execute(clientes.arg(QString()))))
            cbCliente->addItem(r.at(1).toString(), r.at(0));
        // Leaves no customer shown, in line with CdCli still being zero.
        cbCliente->setCurrentIndex(-1);
        cbCliente->setEnabled(true);
    }
    aplicaDireitos();
}

// Runs when the operator picks a customer. CdCli changes first, because the CNPJ, the customer's
// rule on route codes and the state of the buttons are all worked out from it.
void TfrmCadRotaCli::escolheCliente(int indice) {
    if (indice < 0)
        return;
    CdCli = cbCliente->itemData(indice).toInt();
    const auto r = linhas(banco().execute(
        QStringLiteral("SELECT NRCGCCPF FROM CADASTROPFJ (NOLOCK) WHERE CDPFJ = :CDCLI"),
        {{QStringLiteral("CDCLI"), CdCli}}));
    edCNPJ->setText(r.isEmpty() ? QString() : r.first().first().toString());
    leCliente();
    aplicaDireitos();
}

// Reads whether this customer demands a code of its own on each route, which Salva then enforces
// on CDROTACLI. A customer not found or a failed read turns the demand off without a message.
void TfrmCadRotaCli::leCliente() {
    try {
        const auto r = linhas(banco().execute(
            QStringLiteral(
                "SELECT flExigeCodIntegraRota FROM Cliente (NOLOCK) WHERE cdCli = :CDCLI"),
            {{QStringLiteral("CDCLI"), CdCli}}));
        ExigeCodRota = !r.isEmpty() && r.first().first().toInt() == 1;
    } catch (const std::exception&) {
        ExigeCodRota = false;
    }
}

// Works out the controls again from the rights, the customer and the current row. It keeps no
// state, so it can be called at will; call it after a change to CdCli, adicionando_ or the row, or
// the buttons show the former state.
void TfrmCadRotaCli::aplicaDireitos() {
    pbNovo->setVisible(direito("001"));
    pbSalva->setVisible(direito("002"));
    // Saving is offered only while the list holds updates not yet written.
    pbSalva->setEnabled(QueryPri->isActive() && QueryPri->updatesPending());
    pbExclui->setVisible(direito("003"));
    for (QPushButton* b : {pbPesquisa, pbPrimeiro, pbAnterior, pbProximo, pbUltimo})
        b->setVisible(direito("004"));
    const bool comCliente = CdCli > 0;
    const bool editar = direito("010");
    // The route can be chosen only while the row is new; the other fields need a row that already
    // has its route.
    cbRota->setEnabled(editar && novaLinha());
    for (QWidget* w : std::initializer_list<QWidget*>{edCodCliente, ckAtiva, ckApenasPontos})
        w->setEnabled(editar && rotaAtual() > 0);
    cbMotivo->setEnabled(editar && rotaAtual() > 0);
    // Adiciona sets adicionando_ and Salva clears it, so this button adds no second row while the
    // first still waits to be saved.
    btnMais->setEnabled(comCliente && direito("011") && !adicionando_);
    btnMenos->setEnabled(comCliente && direito("012") && QueryPri->isActive() &&
                         !QueryPri->isEmpty());
    // The column is hidden by its position in the list given in the constructor: 0 DSROTA, 1
    // CDROTACLI, 2 FLATIVO, 3 FLAPENASPONTOROTA. Inserting a column before it means changing this
    // number. The check box for the same field follows the same right.
    grRotas->setColumnHidden(3, !direito("020"));
    ckApenasPontos->setVisible(direito("020"));
    btnVisualizar->setEnabled(rotaAtual() > 0);
    lbRotas->setText(QStringLiteral("Rotas encontradas: %1")
                         .arg(QueryPri->isActive() ? QueryPri->rowCount() : 0));
    atualizaBotoesPontos();
}

// Answers 0 for a closed list, an empty list and a new row whose route is not chosen yet, since a
// null reads as 0. Callers take a value above zero as "there is a route".
int TfrmCadRotaCli::rotaAtual() const {
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return 0;
    return QueryPri->fieldByName(QStringLiteral("CDROTA")).value().toInt();
}

// Tells a row added in this window from one read from ROTACLI. The choice of route and the check
// for an existing record in Salva depend on it.
bool TfrmCadRotaCli::novaLinha() const {
    return QueryPri->isActive() && !QueryPri->isEmpty() &&
           QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted;
}

// Puts one control's value into the current row. The post leaves the change among the pending
// updates and does not write ROTACLI; it passes through QueryPriBeforePost, which records the
// operator and the time. Without a row it does nothing.
void TfrmCadRotaCli::editaLinha(const QString& campo, const QVariant& valor) {
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return;
    QueryPri->edit();
    QueryPri->fieldByName(campo).setValue(valor);
    QueryPri->post();
    Modificado = true;
    aplicaDireitos();
}

// Copies the current row into the edit controls and then works out the buttons again. Without a
// row the values are null, which empties the texts and clears the check boxes.
void TfrmCadRotaCli::mostraLinha() {
    const bool comLinha = QueryPri->isActive() && !QueryPri->isEmpty();
    auto valor = [&](const char* campo) {
        return comLinha ? QueryPri->fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    // The combo may hold only the routes of an earlier search, so a route missing from it is added
    // with the name the row carries.
    const int r = cbRota->findData(valor("CDROTA"));
    if (r < 0 && comLinha && rotaAtual() > 0)
        cbRota->addItem(valor("DSROTA").toString(), valor("CDROTA"));
    // The search is repeated because the entry may have been added just above; the first result
    // would still be -1.
    cbRota->setCurrentIndex(cbRota->findData(valor("CDROTA")));
    edCodCliente->setText(valor("CDROTACLI").toString());
    ckAtiva->setChecked(valor("FLATIVO").toInt() == 1);
    ckApenasPontos->setChecked(valor("FLAPENASPONTOROTA").toInt() == 1);
    cbMotivo->setCurrentIndex(cbMotivo->findData(valor("FLMOTALTER")));
    aplicaDireitos();
}

// Reads the customer's routes into QueryPri by the text and the check box at the top. It is also
// how Adiciona opens the list and how Remove refreshes it.
void TfrmCadRotaCli::Pesquisa() {
    if (CdCli <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Nenhum cliente selecionado"));
        return;
    }
    const QString texto = edPesquisar->text().trimmed();
    // A lone "%" would match any name, so it counts as no text. This also matters for the active
    // filter below, which depends on comTexto.
    const bool comTexto = !texto.isEmpty() && texto != QLatin1String("%");
    // A route without a type is taken as type 1, so it stays in the list.
    QString onde = QStringLiteral("WHERE R.cdcli = :CDCLI AND ISNULL(RT.FLTIPOROTA, 1) = 1 ");
    Params p{{QStringLiteral("CDCLI"), CdCli}};
    // The text is matched from the start of the name: "SUL" becomes "SUL%". The operator can type
    // a leading "%", and "%SUL" then finds the text anywhere in the name.
    if (comTexto) {
        onde += QStringLiteral("AND RT.DSROTA LIKE :TEXTO ");
        p.set(QStringLiteral("TEXTO"), texto + QLatin1Char('%'));
    }
    // There are three outcomes. Checked: active routes only. Cleared with a search text: only
    // those not active, a null flag included. Cleared without a text: no condition, so both kinds
    // are listed.
    if (ckSomenteAtivas->isChecked())
        onde += QStringLiteral("AND R.flativo = 1 ");
    else if (comTexto)
        onde += QStringLiteral("AND ISNULL(R.flativo, 0) <> 1 ");
    // The reason and the operators come through left joins, so a route without a reason, or whose
    // operator is not found, still appears with those names null.
    const QString sql =
        QStringLiteral(
            "SELECT R.cdcli, R.cdrota, R.flativo, R.cdrotacli, R.flmotalter, R.flApenasPontoRota, "
            "R.dtincl, R.cdopincl, R.dtalter, R.cdop, RT.DSROTA, M.DSDESC AS DSMOTIVO, "
            "OA.DSNOMEOP AS OPERADORALTERACAO, OI.DSNOMEOP AS OPERADORINCLUSAO "
            "FROM ROTACLI R (NOLOCK) JOIN ROTA RT (NOLOCK) ON RT.CDROTA = R.cdrota "
            "LEFT JOIN COMBOFIXA M (NOLOCK) ON M.DSCHAVE = 'MOTALTERROTA' AND M.CDCODIGO = "
            "R.flmotalter LEFT JOIN OP OA (NOLOCK) ON OA.CDOP = R.cdop "
            "LEFT JOIN OP OI (NOLOCK) ON OI.CDOP = R.cdopincl ") +
        onde + QStringLiteral("ORDER BY RT.DSROTA");
    try {
        kdv::PreparaSQL(*QueryPri, sql);
        QueryPri->setParams(p);
        QueryPri->open();
    } catch (const std::exception&) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Falha durante a tentativa de sele selecionar as rotas!"));
        return;
    }
    Modificado = false;
    // Until Adiciona has loaded the full route table, the combo needs just the routes found,
    // enough to show the current row. Once the full list is in, refilling it here would take away
    // routes the operator may want to add.
    if (!rotasTodasCarregadas_) {
        cbRota->clear();
        for (int r = 0; r < QueryPri->rowCount(); ++r)
            cbRota->addItem(
                QueryPri->valueAt(r, QueryPri->fieldByName(QStringLiteral("DSROTA")).index())
                    .toString(),
                QueryPri->valueAt(r, QueryPri->fieldByName(QStringLiteral("CDROTA")).index()));
    }
    mostraLinha();
}

// Fills the combo with the whole ROTA table, put off until a route is first added. The rows are
// read before the combo is cleared, so a failed read leaves it as it was; the flag then stays
// false and the next call tries again.
void TfrmCadRotaCli::carregaRotasTodas() {
    if (rotasTodasCarregadas_)
        return;
    try {
        const auto r = linhas(banco().execute(
            QStringLiteral("SELECT CDROTA, DSROTA FROM ROTA (NOLOCK) ORDER BY DSROTA")));
        cbRota->clear();
        for (const QVariantList& l : r)
            cbRota->addItem(l.at(1).toString(), l.at(0));
        rotasTodasCarregadas_ = true;
    } catch (const std::exception&) {
        aviso(MsgIcon::Error, QStringLiteral("Erro!"),
              QStringLiteral("Não foi possível carregar as rotas!"));
    }
}

void TfrmCadRotaCli::pbNovoClick() {
    Adiciona();
}

// Adds a blank route row for the current customer, active and stamped with the operator and the
// server's time. The row stays pending: the operator chooses the route in cbRota, and Salva writes
// it.
void TfrmCadRotaCli::Adiciona() {
    if (CdCli <= 0)
        return;
    // Loaded before the search below, which fills the combo with the found routes only while the
    // full list is not there.
    carregaRotasTodas();
    if (!QueryPri->isActive())
        Pesquisa();
    // Pesquisa reports its own failure and leaves the list closed, so it is tested again before a
    // row is appended.
    if (!QueryPri->isActive())
        return;
    const QDateTime agora = kdv::DataHoraServidor();
    const QString nome = lOper->text();
    QueryPri->append();
    auto define = [this](const char* campo, const QVariant& v) {
        QueryPri->fieldByName(QLatin1String(campo)).setValue(v);
    };
    define("CDCLI", CdCli);
    define("CDOPINCL", CodOperador);
    define("CDOP", CodOperador);
    define("OPERADORINCLUSAO", nome);
    define("OPERADORALTERACAO", nome);
    define("DTINCL", agora);
    define("DTALTER", agora);
    define("FLATIVO", 1);
    // The row is posted with its route still null. The handler of cbRota sets CDROTA later, and
    // Salva refuses the row until then.
    QueryPri->post();
    Modificado = true;
    adicionando_ = true;
    mostraLinha();
    // Shows the new row without a route, so that the operator has to pick one.
    cbRota->setCurrentIndex(-1);
    grRotas->setFocus();
}

// Every post: the row belongs to the window's customer and records the operator and the time of
// the change (the base stamps DTALTER only beside CDOPALTER, which this table lacks); then the
// base's audit row.
void TfrmCadRotaCli::QueryPriBeforePost() {
    // Only a missing customer is filled in; a row that has one keeps it.
    if (QueryPri->fieldByName(QStringLiteral("CDCLI")).value().isNull())
        QueryPri->fieldByName(QStringLiteral("CDCLI")).setValue(CdCli);
    QueryPri->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
    // A row being inserted keeps the time Adiciona gave it, equal to its DTINCL; a later change
    // gets a new one.
    if (QueryPri->state() == kdv::data::DataSetState::Edit)
        QueryPri->fieldByName(QStringLiteral("DTALTER")).setValue(kdv::DataHoraServidor());
    TfrmCadBaseM1::QueryPriBeforePost();
}

void TfrmCadRotaCli::pbSalvaClick() {
    Salva();
}

// Runs the steps between begin and commit on the window's connection and answers true only after
// the commit. An error that derives from std::exception is caught here, so a caller learns of it
// by the result and not by a throw. Draw keys before calling this, as the counter uses a
// connection of its own.
bool TfrmCadRotaCli::transacao(const std::function<void()>& passos) {
    auto& b = banco();
    // The handlers are tried in order, so Abort comes first to avoid a second message. Each asks
    // inTransaction() before rolling back, because beginTransaction itself may be what failed.
    try {
        b.beginTransaction();
        passos();
        b.commit();
        return true;
    } catch (const kdv::data::Abort&) {
        // A write of the route list failed and its error was shown already.
        if (b.inTransaction())
            b.rollback();
        return false;
    } catch (const std::exception& e) {
        if (b.inTransaction())
            b.rollback();
        kdv::MostraErroBanco(e);
        return false;
    }
}

// Writes the pending rows of the route list and the stops they bring. The order matters: checks
// that can refuse the save, the list of changed rows, the new stops with their keys, and then one
// transaction with all the writes. Answers false when the save is refused, declined or failed.
bool TfrmCadRotaCli::Salva() {
    if (!QueryPri->isActive() || QueryPri->isEmpty() || salvando_)
        return false;
    // Moving over the rows below must not start another save.
    salvando_ = true;
    // Clears salvando_ on each way out, early returns and throws included. The pointer is this
    // only because the deleter is not called for null; the deleter does not free it.
    const std::unique_ptr<void, std::function<void(void*)>> fim(
        this, [this](void*) { salvando_ = false; });
    const int cdRota = rotaAtual();
    // Besides a route, the current row needs a code when leCliente found that the customer demands
    // one; blanks alone do not count.
    if (cdRota <= 0 ||
        (ExigeCodRota &&
         QueryPri->fieldByName(QStringLiteral("CDROTACLI")).asString().trimmed().isEmpty())) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção"),
              QStringLiteral("O campo Código Cliente é de preenchimento obrigatório."));
        return false;
    }
    auto& b = banco();
    // A new row is checked against the database, because the route may be stored without being in
    // the list, for example when the search showed active routes only. The pending updates are
    // then dropped and the controls show the list as it was read.
    if (novaLinha() &&
        !linhas(b.execute(QStringLiteral("SELECT 1 FROM ROTACLI (NOLOCK) WHERE cdcli = :CDCLI AND "
                                         "cdrota = :CDROTA"),
                          {{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDROTA"), cdRota}}))
             .isEmpty()) {
        aviso(MsgIcon::Information, QStringLiteral("Informação!"),
              QStringLiteral("Esta rota já está cadastrada para este cliente.!"));
        QueryPri->cancelUpdates();
        Modificado = false;
        adicionando_ = false;
        mostraLinha();
        return false;
    }
    // Counts the type-1 points on the route's stretches. A route without them may still be saved,
    // but only if the operator says so; the default button is No.
    const auto pontos = linhas(b.execute(
        QStringLiteral("SELECT COUNT(*) FROM PONTOSTRECHO PT (NOLOCK) JOIN TRECHOSROTA TR "
                       "(NOLOCK) ON TR.CDTRECHO = PT.CDTRECHO WHERE TR.CDROTA = :CDROTA AND "
                       "PT.FLTIPOPONTO = 1"),
        {{QStringLiteral("CDROTA"), cdRota}}));
    if ((pontos.isEmpty() || pontos.first().first().toInt() == 0) &&
        kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Atenção!"),
                             QStringLiteral("A rota vinculada não possui pontos de apoio. Deseja "
                                            "continuar mesmo assim?"),
                             MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
        return false;
    // A route listed twice is refused before anything is written.
    const int col = QueryPri->fieldByName(QStringLiteral("CDROTA")).index();
    // Checks the rows already loaded, which the question to the database above cannot do for rows
    // still pending.
    QSet<int> vistas;
    for (int r = 0; r < QueryPri->rowCount(); ++r) {
        // Rows are read by index here, without moving the current one. A null route reads as 0, so
        // two rows without a route also count as a repeat.
        const int rota = QueryPri->valueAt(r, col).toInt();
        if (vistas.contains(rota)) {
            aviso(MsgIcon::Warning, QStringLiteral("Aviso"), QStringLiteral("Rota Duplicada"));
            return false;
        }
        vistas.insert(rota);
    }
    // The rows to write, for their stops afterwards.
    QList<int> escritas;
    // The update status belongs to the current row, so this pass has to move through the list,
    // unlike the one above; setRecNo counts from 1. Each move fires afterScroll, and salvando_
    // keeps that from starting another save.
    for (int r = 1; r <= QueryPri->rowCount(); ++r) {
        QueryPri->setRecNo(r);
        if (QueryPri->updateStatus() != kdv::data::UpdateStatus::Unmodified)
            escritas << QueryPri->fieldByName(QStringLiteral("CDROTA")).value().toInt();
    }
    // Goes back to the route the operator was on, which the pass above has left.
    QueryPri->locate({QStringLiteral("CDROTA")}, {cdRota});
    QList<kdv::maps::NovaParada> novas;
    try {
        // The stops are worked out and their keys drawn before the transaction starts. A row that
        // was only changed takes part too; for it, only stops that the customer's own points still
        // lack on the route come back. A failure here leaves the rows pending, with nothing
        // written.
        for (int rota : escritas)
            novas += kdv::maps::ParadasDoClienteNaRota(b, CdCli, rota, CodOperador);
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return false;
    }
    // The rows and the stops they bring are written together or not at all.
    const bool ok = transacao([&] {
        // The route rows go first and their stops after them; an error in either undoes both.
        QueryPri->applyUpdates();
        for (const auto& parada : novas)
            kdv::maps::GravaParada(b, parada);
    });
    // The rows are marked as written only after the database has committed. After a rollback they
    // stay pending, so the operator can correct them and save again.
    if (ok)
        QueryPri->commitUpdates();
    if (!ok)
        return false;
    Modificado = false;
    adicionando_ = false;
    mostraLinha();
    return true;
}

// Deletes the current route of the customer straight in the database, without going through the
// pending updates of QueryPri. The stops and the route row go in one transaction, so neither is
// left without the other.
void TfrmCadRotaCli::Remove() {
    const int cdRota = rotaAtual();
    if (cdRota <= 0 || Confirma(QStringLiteral("Confirma exclusão do registro?"),
                                QStringLiteral("Atenção!"), 1) != MsgButton::Yes)
        return;
    const Params p{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDROTA"), cdRota}};
    transacao([&] {
        banco().execute(QStringLiteral("DELETE FROM pontosrotacli WHERE cdcli = :CDCLI AND "
                                       "cdrota = :CDROTA"),
                        p);
        banco().execute(
            QStringLiteral("DELETE FROM rotacli WHERE cdcli = :CDCLI AND cdrota = :CDROTA"), p);
    });
    // Pending changes to other rows are dropped as well, since the list is read again from the
    // database. This also happens when the deletion failed and was rolled back.
    QueryPri->cancelUpdates();
    Pesquisa();
}

// Exports the customer's routes from a query of its own, so the search text above does not limit
// the file; the two check boxes for active and selected routes do.
void TfrmCadRotaCli::ExportaRotas() {
    if (CdCli <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Nenhum cliente selecionado!"));
        return;
    }
    const bool trechos = ckListarTrechos->isChecked();
    QString sql = QStringLiteral("SELECT P.DSNOME, RC.CDROTA, R.DSROTA");
    if (trechos)
        sql += QStringLiteral(", T.DSTRECHO, TR.VLSEQ");
    sql += QStringLiteral(
        " FROM rotacli RC (NOLOCK) JOIN ROTA R (NOLOCK) ON R.CDROTA = RC.cdrota "
        "JOIN cadastropfj P (NOLOCK) ON P.CDPFJ = RC.cdcli ");
    // With the stretches the file has one line per route and stretch: a route of 3 stretches gives
    // 3 lines. A route without stretches drops out, because the joins are inner ones.
    if (trechos)
        sql += QStringLiteral(
            "JOIN trechosrota TR (NOLOCK) ON TR.CDROTA = RC.cdrota "
            "JOIN trecho T (NOLOCK) ON T.CDTRECHO = TR.CDTRECHO ");
    sql += QStringLiteral("WHERE RC.cdcli = :CDCLI ");
    Params p{{QStringLiteral("CDCLI"), CdCli}};
    if (ckSomenteAtivas->isChecked())
        sql += QStringLiteral("AND RC.flativo = 1 ");
    if (ckSomenteRotaSel->isChecked()) {
        sql += QStringLiteral("AND RC.cdrota = :CDROTA ");
        p.set(QStringLiteral("CDROTA"), rotaAtual());
    }
    sql += trechos ? QStringLiteral("ORDER BY P.DSNOME, R.DSROTA, TR.VLSEQ")
                   : QStringLiteral("ORDER BY P.DSNOME, R.DSROTA");
    // This query serves a single export; each way out below has to delete it.
    auto* q = kdv::maps::novaConsulta(this, "qryExportaRotas");
    if (!kdv::SelectSQL(*q, sql, p)) {
        delete q;
        return;
    }
    QList<kdv::exporting::ExportColumn> colunas{
        {QStringLiteral("DSNOME"), QStringLiteral("NOME DO CLIENTE")},
        {QStringLiteral("CDROTA"), QStringLiteral("CÓDIGO ROTA")},
        {QStringLiteral("DSROTA"), QStringLiteral("NOME DA ROTA")}};
    // These columns exist in the select only when the stretches were asked for, so both follow the
    // same flag.
    if (trechos)
        colunas << kdv::exporting::ExportColumn{QStringLiteral("DSTRECHO"),
                                                QStringLiteral("NOME DO TRECHO")}
                << kdv::exporting::ExportColumn{QStringLiteral("VLSEQ"),
                                                QStringLiteral("SEQUENCIA")};
    const bool comLinhas = !q->isEmpty();
    if (comLinhas)
        kdv::ExportaDataSet(*q, colunas);
    btnExportaRotasCli->setEnabled(comLinhas);
    delete q;
}

// --- stops

void TfrmCadRotaCli::fechaPontos() {
    // Closed lists are enough to turn the buttons off, as atualizaBotoesPontos tests isActive().
    qryParadas->close();
    qryDisponiveis->close();
    lbDistancia->clear();
    atualizaBotoesPontos();
}

// Reads the two lower lists for the current route: the stops the customer has on it, and the
// points of its stretches that have none. A passage with a stop of type 1 or 2 is kept out of the
// second list. Inactive support points appear in neither. Every change to the stops ends by
// calling this.
void TfrmCadRotaCli::CarregaPontos() {
    const int cdRota = rotaAtual();
    if (cdRota <= 0)
        return;
    const Params p{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDROTA"), cdRota}};
    // FLMARCADO is 1 when the point is not among the customer's own points (PONTOAPOIOCLIENTE);
    // those are the ones ExportaPontosAoCliente adds. The stretch's point is joined only for its
    // risk flag, and by a left join, so a stop whose point has left the stretch is still listed.
    kdv::SelectSQL(
        *qryParadas,
        QStringLiteral("SELECT P.CDPONTOROTACLI, P.CDAPOIO, P.CDTRECHO, P.CDPONTO, P.FLPARADA, "
                       "P.VLSEQ, P.VLDIST, PT.FLRISCO, ") +
            kNomePonto +
            QStringLiteral(", CASE WHEN PAC.CDAPOIO IS NULL THEN 1 ELSE 0 END AS FLMARCADO "
                           "FROM PONTOSROTACLI P (NOLOCK) "
                           "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = P.CDAPOIO AND "
                           "PA.FLATIVO = 1 "
                           "LEFT JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = P.CDTRECHO AND "
                           "PT.CDAPOIO = P.CDAPOIO AND PT.CDPONTO = P.CDPONTO "
                           "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
                           "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
                           "LEFT JOIN PONTOAPOIOCLIENTE PAC (NOLOCK) ON PAC.CDCLI = P.CDCLI AND "
                           "PAC.CDAPOIO = P.CDAPOIO "
                           "WHERE P.CDCLI = :CDCLI AND P.CDROTA = :CDROTA AND "
                           "P.FLPARADA IN (1, 2) ORDER BY P.VLSEQ"),
        p);
    // VLSEQ is worked out as in SequenciaParada: stretch 2 and point 15 give 20015, which paradaDe
    // copies into the new stop. The constant FLPARADA feeds the colour functions shared with the
    // other grid. Points of situation 4 are not offered here, though a stop already made on one
    // remains in the first list.
    kdv::SelectSQL(
        *qryDisponiveis,
        QStringLiteral("SELECT PT.CDPONTO, PT.CDTRECHO, PT.CDAPOIO, PT.FLRISCO, "
                       "TR.VLSEQ * 10000 + PT.VLSEQ AS VLSEQ, 1 AS FLPARADA, PA.CDTIPOAPOIO, ") +
            kNomePonto +
            QStringLiteral(" FROM TRECHOSROTA TR (NOLOCK) "
                           "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO AND "
                           "PT.FLTIPOPONTO = 1 "
                           "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = PT.CDAPOIO AND "
                           "PA.FLATIVO = 1 AND ISNULL(PA.FLSITUACAO, 0) <> 4 "
                           "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
                           "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
                           "WHERE TR.CDROTA = :CDROTA AND NOT EXISTS (SELECT 1 FROM PONTOSROTACLI "
                           "P (NOLOCK) WHERE P.CDCLI = :CDCLI AND P.CDROTA = :CDROTA AND "
                           "P.CDTRECHO = PT.CDTRECHO AND P.CDAPOIO = PT.CDAPOIO AND "
                           "P.FLPARADA IN (1, 2)) ORDER BY TR.VLSEQ, PT.VLSEQ"),
        p);
    atualizaBotoesPontos();
}

// Collects the keys of the stops whose FLMARCADO is 1, a flag worked out by the select in
// CarregaPontos. A closed list gives no keys.
QList<int> TfrmCadRotaCli::marcadas() const {
    QList<int> chaves;
    if (!qryParadas->isActive())
        return chaves;
    const int chave = qryParadas->fieldByName(QStringLiteral("CDPONTOROTACLI")).index();
    const int marca = qryParadas->fieldByName(QStringLiteral("FLMARCADO")).index();
    for (int r = 0; r < qryParadas->rowCount(); ++r)
        if (qryParadas->valueAt(r, marca).toInt() == 1)
            chaves << qryParadas->valueAt(r, chave).toInt();
    return chaves;
}

// Sets the move buttons by what each list holds: the including ones need an available point, the
// excluding ones a stop. Call it after opening, closing or filtering a list.
void TfrmCadRotaCli::atualizaBotoesPontos() {
    const bool paradas = qryParadas->isActive() && !qryParadas->isEmpty();
    const bool disponiveis = qryDisponiveis->isActive() && !qryDisponiveis->isEmpty();
    for (QPushButton* b : {pbODUm, pbODTudo, BitBtn4})
        b->setEnabled(disponiveis);
    for (QPushButton* b : {pbDOUm, pbDOTudo, BitBtn3})
        b->setEnabled(paradas);
    btnExportarPontos->setEnabled(!marcadas().isEmpty());
    // These two ask only for an open list, not for rows; otherwise a filter that hides every row
    // could not be cancelled.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAplicaFiltro, btnCancelaFiltro})
        w->setEnabled(qryDisponiveis->isActive());
}

namespace {

// Makes a permitted stop from one row of the available points. The row index counts from 0 while
// recNo() counts from 1, hence the "- 1" where the current row is passed. The key is left at 0, to
// be drawn by ReservaChaves.
kdv::maps::NovaParada paradaDe(const kdv::data::DataSet& d, int linha, int cdCli, int cdRota,
                               int cdOp, const QDateTime& momento) {
    auto v = [&](const char* campo) {
        return d.valueAt(linha, d.fieldByName(QLatin1String(campo)).index());
    };
    return {.cdCli = cdCli,
            .cdRota = cdRota,
            .cdTrecho = v("CDTRECHO"),
            .cdPonto = v("CDPONTO"),
            .cdApoio = v("CDAPOIO"),
            .flParada = 1,
            .vlSeq = v("VLSEQ"),
            .cdOp = cdOp,
            .momento = momento};
}

}  // namespace

// Writes the stops in one transaction, their keys drawn before it; then the lists are read again.
void TfrmCadRotaCli::gravaParadas(QList<kdv::maps::NovaParada> paradas) {
    // If the keys cannot be drawn, nothing has been written yet and the lists stay as they are.
    try {
        kdv::maps::ReservaChaves(paradas);
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return;
    }
    // Each stop has its key by now, so GravaParada does not go to the counter inside the
    // transaction.
    transacao([&] {
        for (const auto& p : paradas)
            kdv::maps::GravaParada(banco(), p);
    });
    // Read again even after a rollback, so the lists show what the database really holds.
    CarregaPontos();
}

// Includes only the current row, that is, one passage: if the route passes the same support point
// on another stretch, that passage stays available.
void TfrmCadRotaCli::IncluiUm() {
    if (!qryDisponiveis->isActive() || qryDisponiveis->isEmpty())
        return;
    gravaParadas({paradaDe(*qryDisponiveis, qryDisponiveis->recNo() - 1, CdCli, rotaAtual(),
                           CodOperador, kdv::base::now())});
}

void TfrmCadRotaCli::IncluiTodos() {
    if (!qryDisponiveis->isActive() || qryDisponiveis->isEmpty())
        return;
    // Taken once, so the stops written together carry the same moment.
    const QDateTime agora = kdv::base::now();
    QList<kdv::maps::NovaParada> paradas;
    for (int l = 0; l < qryDisponiveis->rowCount(); ++l)
        paradas << paradaDe(*qryDisponiveis, l, CdCli, rotaAtual(), CodOperador, agora);
    gravaParadas(paradas);
}

// Gives the current support point a stop on the current route and on the customer's other routes
// that pass it. The current route's stop comes from the selected row, so only that passage is
// included there; the other routes come from ParadasQueFaltam, with one stop for each passage
// lacking it.
void TfrmCadRotaCli::IncluiEmTodasAsRotas() {
    if (!qryDisponiveis->isActive() || qryDisponiveis->isEmpty() ||
        Confirma(QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"),
                 QStringLiteral("Aviso!"), 1) != MsgButton::Yes)
        return;
    const QDateTime agora = kdv::base::now();
    const QVariant cdApoio = qryDisponiveis->fieldByName(QStringLiteral("CDAPOIO")).value();
    const int cdRota = rotaAtual();
    QList<kdv::maps::NovaParada> paradas{
        paradaDe(*qryDisponiveis, qryDisponiveis->recNo() - 1, CdCli, cdRota, CodOperador, agora)};
    try {
        // excetoRota leaves out the current route, whose stop is already in the list and would
        // otherwise be written twice. semNaoLiberados applies the same situation rule as the
        // available list. Routes marked flApenasPontoRota are not skipped, as that option stays
        // false.
        paradas += kdv::maps::ParadasQueFaltam(
            banco(), CdCli,
            {.excetoRota = cdRota, .cdApoio = cdApoio.toInt(), .semNaoLiberados = true},
            CodOperador, agora);
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return;
    }
    gravaParadas(paradas);
}

// Deletes by the stop's key, so a stop at the same support point on another stretch remains.
void TfrmCadRotaCli::ExcluiUm() {
    if (!qryParadas->isActive() || qryParadas->isEmpty())
        return;
    transacao([&] {
        banco().execute(QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDPONTOROTACLI = :CHAVE"),
                        {{QStringLiteral("CHAVE"),
                          qryParadas->fieldByName(QStringLiteral("CDPONTOROTACLI")).value()}});
    });
    CarregaPontos();
}

void TfrmCadRotaCli::ExcluiTodos() {
    // This test also keeps the list of keys from being empty, as "IN ()" is not valid SQL.
    if (!qryParadas->isActive() || qryParadas->isEmpty())
        return;
    // The keys are the program's own integers.
    QStringList chaves;
    // The keys come from the loaded rows, not from a condition on the route, so stops the select
    // leaves out, such as those at inactive points, are not deleted.
    const int col = qryParadas->fieldByName(QStringLiteral("CDPONTOROTACLI")).index();
    for (int r = 0; r < qryParadas->rowCount(); ++r)
        chaves << QString::number(qryParadas->valueAt(r, col).toInt());
    transacao([&] {
        banco().execute(QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDPONTOROTACLI IN (%1)")
                            .arg(chaves.join(QStringLiteral(", "))));
    });
    CarregaPontos();
}

// Deletes by customer and support point instead of by key, so the stops at this point go from each
// route and stretch, the current one included. PONTOAPOIOCLIENTE is not touched: if the point is
// among the customer's own, saving a changed route can bring its stop back.
void TfrmCadRotaCli::ExcluiDeTodasAsRotas() {
    if (!qryParadas->isActive() || qryParadas->isEmpty() ||
        Confirma(QStringLiteral("Desabilitar este ponto em todas as rotas do Cliente?"),
                 QStringLiteral("Aviso!"), 1) != MsgButton::Yes)
        return;
    transacao([&] {
        banco().execute(
            QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
            {{QStringLiteral("CDCLI"), CdCli},
             {QStringLiteral("CDAPOIO"),
              qryParadas->fieldByName(QStringLiteral("CDAPOIO")).value()}});
    });
    CarregaPontos();
}

// Switches stops between permitted (1) and mandatory (2). It works on the marked stops, and on the
// current one only when none is marked.
void TfrmCadRotaCli::MarcaParadaObrigatoria() {
    if (!qryParadas->isActive() || qryParadas->isEmpty())
        return;
    QList<int> chaves = marcadas();
    if (chaves.isEmpty())
        chaves << qryParadas->fieldByName(QStringLiteral("CDPONTOROTACLI")).value().toInt();
    const int atual = qryParadas->recNo();
    transacao([&] {
        // Each stop turns by its own stored value, not to a common one: marked stops of types 1, 2
        // and 1 become 2, 1 and 2.
        for (int chave : chaves)
            banco().execute(QStringLiteral("UPDATE PONTOSROTACLI SET FLPARADA = CASE WHEN "
                                           "FLPARADA = 2 THEN 1 ELSE 2 END WHERE "
                                           "CDPONTOROTACLI = :CHAVE"),
                            {{QStringLiteral("CHAVE"), chave}});
    });
    CarregaPontos();
    // Reading the list again loses the position, so it is restored by number and held within the
    // new row count, should the list have become shorter.
    qryParadas->setRecNo(std::min(atual, qryParadas->rowCount()));
}

// Adds the support points of the marked stops to the customer's own points, as permitted. Once
// they are there, CarregaPontos no longer marks their stops.
void TfrmCadRotaCli::ExportaPontosAoCliente() {
    if (!qryParadas->isActive())
        return;
    // A set, because one support point may have stops on several stretches of the route and must
    // be inserted only once.
    QSet<int> apoios;
    const int colApoio = qryParadas->fieldByName(QStringLiteral("CDAPOIO")).index();
    const int marca = qryParadas->fieldByName(QStringLiteral("FLMARCADO")).index();
    for (int r = 0; r < qryParadas->rowCount(); ++r)
        if (qryParadas->valueAt(r, marca).toInt() == 1)
            apoios.insert(qryParadas->valueAt(r, colApoio).toInt());
    // QSet has no fixed order; sorting makes the inserts run by ascending code.
    QList<int> ordem(apoios.begin(), apoios.end());
    std::sort(ordem.begin(), ordem.end());
    // One transaction for the whole group: if one insert fails, none of the points is added. The
    // SET options sent with each insert are the ones SQL Server demands for writes that touch
    // indexed views or filtered indexes.
    transacao([&] {
        for (int cdApoio : ordem)
            banco().execute(
                QStringLiteral("SET NUMERIC_ROUNDABORT OFF; SET ANSI_PADDING, ANSI_WARNINGS, "
                               "CONCAT_NULL_YIELDS_NULL, ARITHABORT, QUOTED_IDENTIFIER, ANSI_NULLS "
                               "ON; INSERT INTO PONTOAPOIOCLIENTE (CDCLI, CDAPOIO, FLPARADA, "
                               "DTINCL, DTALTER, CDOP) VALUES (:CDCLI, :CDAPOIO, 1, GETDATE(), "
                               "GETDATE(), :CDOP)"),
                {{QStringLiteral("CDCLI"), CdCli},
                 {QStringLiteral("CDAPOIO"), cdApoio},
                 {QStringLiteral("CDOP"), CodOperador}});
    });
    CarregaPontos();
}

// Filters the available points by name, type and distance; a point has to pass each condition that
// is filled in. Name and type are tested on the rows already loaded, while the distance needs a
// question to the database.
void TfrmCadRotaCli::AplicaFiltro() {
    if (!qryDisponiveis->isActive())
        return;
    const QString nome = edFiltroNome->text().trimmed().toUpper();
    const int tipo = cbFiltroTipo->currentData().toInt();
    // The distance filter of an earlier use is dropped first, so a blank, unreadable or zero
    // distance leaves only the name and type conditions.
    comFiltroDistancia_ = false;
    filtroDistancia_.clear();
    bool ok = false;
    // Read by the user's locale, so in Portuguese "12,5" is twelve and a half. The field is in
    // kilometres and the procedure gets it times 1000: 12500.
    const double km = QLocale().toDouble(edPontosCada->text().trimmed(), &ok);
    if (ok && km > 0) {
        comFiltroDistancia_ = true;
        try {
            for (const QVariantList& r : linhas(banco().execute(
                     QStringLiteral("EXEC spPontosPorDistancia :ROTA, :DIST, :TIPO"),
                     {{QStringLiteral("ROTA"), rotaAtual()},
                      {QStringLiteral("DIST"), km * 1000},
                      {QStringLiteral("TIPO"), tipo}})))
                filtroDistancia_.insert(r.at(0).toInt());
        } catch (const std::exception& e) {
            kdv::MostraErroBanco(e);
            return;
        }
    }
    // The name and type are copied into the predicate, so typing in the fields changes nothing
    // until the filter is applied again. The distance codes are members read through this when a
    // row is tested. Type 0, the blank entry, lets any type pass.
    qryDisponiveis->setFilterPredicate([this, nome, tipo](const RecordView& r) {
        if (!nome.isEmpty() &&
            !r.value(QStringLiteral("DSPONTO")).toString().toUpper().contains(nome))
            return false;
        if (tipo > 0 && r.value(QStringLiteral("CDTIPOAPOIO")).toInt() != tipo)
            return false;
        return !comFiltroDistancia_ ||
               filtroDistancia_.contains(r.value(QStringLiteral("CDAPOIO")).toInt());
    });
    qryDisponiveis->setFiltered(true);
    atualizaBotoesPontos();
}

// Takes the filter off both lists, the one set by FiltraParadas too. The texts in the fields stay,
// ready to be applied again.
void TfrmCadRotaCli::CancelaFiltro() {
    qryDisponiveis->setFiltered(false);
    qryParadas->setFiltered(false);
    atualizaBotoesPontos();
}

// Filters the stops already loaded, without going to the database. Both sides are put in upper
// case, so the case typed does not matter. DSPONTO holds name, city and state, so "/SP" finds the
// stops of that state.
void TfrmCadRotaCli::FiltraParadas() {
    const QString nome = edFiltroParadas->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        qryParadas->setFiltered(false);
    } else {
        qryParadas->setFilterPredicate([nome](const RecordView& r) {
            return r.value(QStringLiteral("DSPONTO")).toString().toUpper().contains(nome);
        });
        qryParadas->setFiltered(true);
    }
    atualizaBotoesPontos();
}

// Exports the stops of the current route, read from the database, so a filter on the grid does not
// limit the file. The select does not test FLPARADA, so mandatory stops go along with the
// permitted ones. It does demand an active route: for an inactive one the operator is told there
// are no points.
void TfrmCadRotaCli::ExportaPermitidos() {
    if (CdCli <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Nenhum cliente selecionado!"));
        return;
    }
    if (rotaAtual() <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Nenhuma rota selecionada!"));
        return;
    }
    auto* q = kdv::maps::novaConsulta(this, "qryPermitidos");
    const bool lido = kdv::SelectSQL(
        *q,
        QStringLiteral(
            "SELECT PA.DSFANTASIA AS PONTO, C.DSNOMECID AS CIDADE, E.DSSIGLAUF AS UF, "
            "dbo.GISConvLatFloatToStr(PA.VLLAT) AS LATITUDE, "
            "dbo.GISConvLongFloatToStr(PA.VLLONG) AS LONGITUDE "
            "FROM PONTOSROTACLI P (NOLOCK) JOIN ROTACLI RC (NOLOCK) ON RC.cdcli = P.CDCLI AND "
            "RC.cdrota = P.CDROTA AND RC.flativo = 1 JOIN ROTA R (NOLOCK) ON R.CDROTA = P.CDROTA "
            "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = P.CDAPOIO "
            "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
            "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
            "WHERE P.CDCLI = :CDCLI AND P.CDROTA = :CDROTA AND PA.DSFANTASIA IS NOT NULL "
            "ORDER BY R.DSROTA, P.VLSEQ"),
        {{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDROTA"), rotaAtual()}});
    // Only a read that worked and found nothing says there are no points; a failed one gets no
    // such message.
    if (lido && q->isEmpty())
        aviso(MsgIcon::Information, QStringLiteral("Informação!"),
              QStringLiteral("Não há pontos permitidos para este cliente nesta rota!"));
    else if (lido)
        kdv::ExportaDataSet(*q);
    delete q;
}

// Opens the copy window for the current route and answers it, or null when there is no route. The
// window is shown without waiting, so this returns while it is still open and the lists here are
// not read again when it closes.
TfrmCopiarPontosApoio* TfrmCadRotaCli::CopiaPontos() {
    if (rotaAtual() <= 0) {
        aviso(MsgIcon::Information, QStringLiteral("Informação!"),
              QStringLiteral("Não existe rota selecionada!"));
        return nullptr;
    }
    auto* janela = kdv::forms::Forms::create<TfrmCopiarPontosApoio>(nullptr);
    // The route, customer and operator are handed over before Inicializa() runs, the order this
    // window's own Inicializa needs for CdCli.
    janela->CdRota = rotaAtual();
    janela->DsRota = QueryPri->fieldByName(QStringLiteral("DSROTA")).asString();
    janela->CdCli = CdCli;
    janela->CodOperador = CodOperador;
    janela->Inicializa();
    janela->show();
    return janela;
}

// Shows a report of the route's points by a distance in metres, unlike the filter field above,
// which is in kilometres. Each missing choice has its own message, and the database is asked only
// when distance, customer and route are all there.
void TfrmCadRotaCli::ListaPontosDistancia() {
    bool ok = false;
    const double distancia = QLocale().toDouble(edDistancia->text().trimmed(), &ok);
    // Only text that is not a number is refused; 0, the starting value, is let through.
    if (!ok) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Informe a Distância Corretamente!"));
        return;
    }
    if (CdCli <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"),
              QStringLiteral("Selecionae o cliente!"));
        return;
    }
    // The route is taken from the combo, not from the list. An index of -1, as Adiciona leaves for
    // a new row, means no route is chosen.
    const int cdRota = cbRota->currentData().toInt();
    if (cbRota->currentIndex() < 0 || cdRota <= 0) {
        aviso(MsgIcon::Warning, QStringLiteral("Atenção!"), QStringLiteral("Selecione a rota!"));
        return;
    }
    QList<QVariantList> pontos;
    try {
        pontos = linhas(banco().execute(
            QStringLiteral("EXEC sp_ListaPontosIntervaloDistancia :CDCLI, :CDROTA, :DIST"),
            {{QStringLiteral("CDCLI"), CdCli},
             {QStringLiteral("CDROTA"), cdRota},
             {QStringLiteral("DIST"), distancia}}));
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return;
    }
    if (pontos.isEmpty()) {
        aviso(MsgIcon::Information, QStringLiteral("Informação!"),
              QStringLiteral("Não Existem Pontos para os Parâmetros Informados!"));
        return;
    }
    // The report gets the rows already read and the names as shown in the combos. It is a local
    // object, destroyed when this method returns.
    TfrmRelDistanciaPontos relatorio(cbCliente->currentText(), cbRota->currentText(), pontos);
    relatorio.Visualiza();
}
