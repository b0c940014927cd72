// The trip consultation's "Inteligência Embarcada" page: the candidate targets of the trip's
// on-board unit (its support points and the places of its documents), their state on the unit,
// the selection within the unit's capacity, the documents' situation and their details.

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "trips/UViagCons.h"

using kdv::controls::DBGrid;
using kdv::controls::GridColumn;
using kdv::controls::RadioGroup;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Company codes compared with the trip's cdEmpRastrea. They choose the sub-page in
// tsInteligEmbarcadaShow and decide whether corAlvo and HabilitaBotoesAutoSat look at the targets'
// state on the unit.
constexpr int kOmnilink = 37206;
constexpr int kAutoSat = 38315;
constexpr int kSascar = 164048;
const QString kGerenciamento = QStringLiteral("Gerenciamento de Monitoração");
const QString kAviso = QStringLiteral("Aviso!");

// Null becomes an empty string, so callers can trim and test isEmpty() without a separate null
// check.
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The list position is the state code, so the order of the texts must not change: 4 gives
// "Transmitido ao veículo". Null is mapped to -1 first because its toInt() would be 0 and would
// read as "Inicial"; codes outside 0 to 5 also give an empty text.
QString situacaoAlvo(const QVariant& v) {
    static const QStringList textos = {QStringLiteral("Inicial"),
                                       QStringLiteral("Solicitada a associação ao veículo"),
                                       QStringLiteral("Associação ao veículo efetuada"),
                                       QStringLiteral("Solicitada a transmissão ao veículo"),
                                       QStringLiteral("Transmitido ao veículo"),
                                       QStringLiteral("Erro!")};
    const int i = v.isNull() ? -1 : v.toInt();
    return i >= 0 && i < textos.size() ? textos.at(i) : QString();
}

// Position plus one is the situation code kept in the database. The radio group, the "Sit. Doc."
// column and the UPDATEs of btnOpEfetuadaClick share this order, so moving a text would change the
// meaning of stored codes.
const QStringList& situacoesDoc() {
    static const QStringList textos = {
        QStringLiteral("Coletado/Entregue"), QStringLiteral("Coletado Parcialmente"),
        QStringLiteral("Não Coletado"), QStringLiteral("Em Andamento")};
    return textos;
}

// Origin 2 marks a document row. Any other value, null included, counts as a support point, and
// the filter, the colours and the "Origem" column rely on that split.
bool documento(const RecordView& r) {
    return r.value(QStringLiteral("flOrigem")).toInt() == 2;
}

void plana(const QString& mensagem) {
    kdv::ui::showMessage(MsgIcon::None, QString(), mensagem);
}

void aviso(const QString& titulo, const QString& mensagem) {
    kdv::ui::showMessage(MsgIcon::Warning, titulo, mensagem);
}

// The hourglass while a statement runs.
struct Ampulheta {
    // Qt keeps override cursors on a stack, so each push needs exactly one pop. Tying the pop to
    // the destructor restores the cursor on early returns and exceptions too; a copy would pop
    // twice, hence the disabled copying.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(Ampulheta)
};

}  // namespace

// Builds the page from top to bottom, then connects the signals. It needs tsInteligEmbarcada to
// exist already, and the data sets come first because the grid, the details page and its navigator
// are bound to them.
void TfrmViagConsulta::montaInteligencia() {
    qryAlvos = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryAlvos->setObjectName(QStringLiteral("qryAlvos"));
    qryDocs = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryDocs->setObjectName(QStringLiteral("qryDocs"));

    rgVisualizar = new RadioGroup(
        QStringLiteral("Visualizar "),
        {QStringLiteral("Todos"), QStringLiteral("Documentos"), QStringLiteral("Pontos de Apoio")},
        tsInteligEmbarcada);
    rgVisualizar->setObjectName(QStringLiteral("rgVisualizar"));
    rgVisualizar->setItemIndex(0);
    rgSituacaoDocs =
        new RadioGroup(QStringLiteral("Situação do Documento"), situacoesDoc(), tsInteligEmbarcada);
    rgSituacaoDocs->setObjectName(QStringLiteral("rgSituacaoDocs"));
    cbSelecionarAlvosJaEmbarcados =
        new QCheckBox(QStringLiteral("Selecionar Alvos já Embarcados"), tsInteligEmbarcada);
    cbSelecionarAlvosJaEmbarcados->setObjectName(QStringLiteral("cbSelecionarAlvosJaEmbarcados"));
    btnRefresh = kdv::forms::newButton(tsInteligEmbarcada, "btnRefresh",
                                       QStringLiteral("Atualizar"), "Atualizar");
    lbSelecionados = new QLabel(tsInteligEmbarcada);
    lbSelecionados->setObjectName(QStringLiteral("lbSelecionados"));
    lbSelecionados->hide();
    auto* topo = new QHBoxLayout;
    topo->addWidget(rgVisualizar);
    topo->addWidget(rgSituacaoDocs);
    auto* marcas = new QVBoxLayout;
    marcas->addWidget(cbSelecionarAlvosJaEmbarcados);
    marcas->addWidget(lbSelecionados);
    marcas->addStretch();
    marcas->addWidget(btnRefresh);
    topo->addLayout(marcas);
    topo->addStretch();

    // the list with its colour legend
    PCAlvos = new QTabWidget(tsInteligEmbarcada);
    PCAlvos->setObjectName(QStringLiteral("PCAlvos"));
    tsAlvos = new QWidget(PCAlvos);
    tsAlvos->setObjectName(QStringLiteral("tsAlvos"));
    PCAlvos->addTab(tsAlvos, QStringLiteral("Alvos/Cercas Embarcados"));
    grdAlvos = new DBGrid(tsAlvos);
    grdAlvos->setObjectName(QStringLiteral("grdAlvos"));
    grdAlvos->setDataSet(qryAlvos);
    // Several rows can be marked at once; the marks are what the counter, the situation update and
    // the capacity check work on.
    grdAlvos->setMultiSelect(true);
    // The handlers use recNo() - 1 both as the data set row and as the grid row to unmark. Sorting
    // in the grid alone would let the two orders drift apart and the wrong target would be
    // unmarked.
    grdAlvos->setSortingEnabled(false);
    // One colour rule serves every column, so a whole row takes the colour corAlvo returns for its
    // record.
    const auto cor = [this](const RecordView& r) { return corAlvo(r); };
    // Builds a column from its field and title. A column given a calculo gets its text from that
    // function, which turns the codes of the record into words.
    const auto coluna = [&](const char* campo, const char* titulo,
                            std::function<QString(const RecordView&)> calculo = {}) {
        GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo), std::move(calculo)};
        c.foreground = cor;
        return c;
    };
    grdAlvos->dataModel()->setColumns(
        {coluna("dsSituacaoAlvo", "Sit. Alvo",
                [](const RecordView& r) {
                    // The state text appears just for targets already registered for the unit.
                    // With flsituacao 2 the cell reads "Associação ao veículo efetuada" when
                    // flAlvoJaCad is 1 and stays blank when it is 0.
                    return r.value(QStringLiteral("flAlvoJaCad")).toInt() == 1
                               ? situacaoAlvo(r.value(QStringLiteral("flsituacao")))
                               : QString();
                }),
         coluna("dsNome", "Nome/Descrição do Local de Entrega"), coluna("nmCidade", "Cidade (UF)"),
         coluna("nrDoc", "Nº Doc."),
         coluna("SituacaoDoc", "Sit. Doc.",
                [](const RecordView& r) {
                    // Codes 1 to 4 map to positions 0 to 3, so 3 shows "Não Coletado". A null
                    // reads as 0 and falls outside the range, which leaves support points without
                    // a situation blank.
                    const int s = r.value(QStringLiteral("flSitDoc")).toInt();
                    return s >= 1 && s <= 4 ? situacoesDoc().at(s - 1) : QString();
                }),
         coluna("dsOrigemAlvo", "Origem",
                [](const RecordView& r) {
                    return documento(r) ? QStringLiteral("Documento")
                                        : QStringLiteral("Ponto de Apoio");
                }),
         coluna("vlLat", "Latitude"), coluna("vlLong", "Longitude")});
    grdAlvos->horizontalHeader()->setStretchLastSection(true);
    auto* legenda = new QVBoxLayout;
    // These colours repeat the literals in corAlvo; a colour changed in one place has to be
    // changed in the other or the legend stops matching the rows.
    for (const auto& [titulo, rgb] : {std::pair{"Pontos de Apoio", QColor(0, 0, 128)},
                                      std::pair{"Documentos", QColor(0, 94, 47)},
                                      std::pair{"Alvos não Associados", QColor(26, 143, 215)},
                                      std::pair{"Alvos Associados", QColor(232, 116, 0)},
                                      std::pair{"Alvos Em transmissão", QColor(182, 162, 48)},
                                      std::pair{"Alvos Embarcados", QColor(Qt::red)},
                                      std::pair{"Erro ao Embarcar Alvos", QColor(128, 0, 128)},
                                      std::pair{"Sem coordenadas", QColor(128, 0, 0)}}) {
        auto* l = new QLabel(QString::fromUtf8(titulo), tsAlvos);
        l->setStyleSheet(QStringLiteral("color: %1").arg(rgb.name()));
        legenda->addWidget(l);
    }
    legenda->addStretch();
    auto* lista = new QHBoxLayout(tsAlvos);
    lista->addWidget(grdAlvos, 1);
    lista->addLayout(legenda);
    // Must run after PCAlvos and qryDocs are created, as the page is a child of the first and its
    // fields bind to the second. It also creates rgDocs, which is connected further down.
    tsDoc = montaDetalhesDoc();
    PCAlvos->addTab(tsDoc, QStringLiteral("Detalhes do Documento"));
    // The details tab stays hidden until ofereceDetalhesDoc finds that the current row is a
    // document.
    PCAlvos->setTabVisible(PCAlvos->indexOf(tsDoc), false);

    btnSelecionaAlvos =
        kdv::forms::newButton(tsInteligEmbarcada, "btnSelecionaAlvos",
                              QStringLiteral("Selecionar Alvos"), "Selecionar Alvos");
    btnOpEfetuada =
        kdv::forms::newButton(tsInteligEmbarcada, "btnOpEfetuada",
                              QStringLiteral("Atualizar Situação"), "Atualizar Situação");
    pnlBotoes = new QWidget(tsInteligEmbarcada);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    {
        auto* h = new QHBoxLayout(pnlBotoes);
        h->setContentsMargins(0, 0, 0, 0);
        // An empty spacer before the two buttons. tsInteligEmbarcadaShow sets its width to shift
        // them sideways according to the tracking company.
        espacoBotoes_ = new QWidget(pnlBotoes);
        espacoBotoes_->setFixedWidth(0);
        h->addWidget(espacoBotoes_);
        h->addWidget(btnSelecionaAlvos);
        h->addWidget(btnOpEfetuada);
        h->addStretch();
    }

    // the tracking companies' own commands (the generic page is never shown)
    PCEmpresas = new QTabWidget(tsInteligEmbarcada);
    PCEmpresas->setObjectName(QStringLiteral("PCEmpresas"));
    const auto subPagina = [this](const char* nome, const QString& titulo) {
        auto* p = new QWidget(PCEmpresas);
        p->setObjectName(QLatin1String(nome));
        PCEmpresas->addTab(p, titulo);
        return p;
    };
    const auto grupo = [](QWidget* pai, const char* nome, const QString& titulo) {
        auto* g = new QGroupBox(titulo, pai);
        g->setObjectName(QLatin1String(nome));
        // Constructing the layout with the group as parent installs it there; the botao helper
        // below depends on it when it calls g->layout().
        new QHBoxLayout(g);
        return g;
    };
    const auto botao = [](QGroupBox* g, const char* nome, const char* titulo) {
        QPushButton* b = kdv::forms::newButton(g, nome, QString::fromUtf8(titulo), titulo);
        g->layout()->addWidget(b);
        return b;
    };
    tsGenerico = subPagina("tsGenerico", QStringLiteral("Genérico"));
    tsOmnilink = subPagina("tsOmnilink", QStringLiteral("Omnilink"));
    tsSascar = subPagina("tsSascar", QStringLiteral("Sascar"));
    tsAutoSat = subPagina("tsAutoSat", QStringLiteral("AutoSat"));
    {
        auto* h = new QHBoxLayout(tsGenerico);
        gbRota = grupo(tsGenerico, "gbRota", QStringLiteral("Rota: "));
        gbAlvos = grupo(tsGenerico, "gbAlvos", QStringLiteral("Alvos"));
        gbCercas = grupo(tsGenerico, "gbCercas", QStringLiteral("Cercas"));
        for (QGroupBox* g : {gbRota, gbAlvos, gbCercas})
            h->addWidget(g);
    }
    gbAlvosOmnilink = grupo(tsOmnilink, "gbAlvosOmnilink", QStringLiteral("Alvos"));
    btnAssociarOmnilink = botao(gbAlvosOmnilink, "btnAssociarOmnilink", "Associar");
    btnTransmitirOmnilink = botao(gbAlvosOmnilink, "btnTransmitirOmnilink", "Transmitir");
    btnAssocRotaG = botao(gbAlvosOmnilink, "btnAssocRotaG", "Excluir");
    btnExportaAlvosOmn = botao(gbAlvosOmnilink, "btnExportaAlvosOmn", "Exportar Alvos (txt)");
    btnAssociarOmnilink->setEnabled(false);
    btnTransmitirOmnilink->setEnabled(false);
    gbAlvosSascar = grupo(tsSascar, "gbAlvosSascar", QStringLiteral("Alvos"));
    btnExpAlvoSascar = botao(gbAlvosSascar, "btnExpAlvoSascar", "Exportar");
    auto* gbAutoSat = grupo(tsAutoSat, "gbAlvosAutoSat", QStringLiteral("Alvos"));
    btnAvisoEmb = botao(gbAutoSat, "btnAvisoEmb", "Aviso de Embarque");
    btnTransAlvoAutoSat = botao(gbAutoSat, "btnTransAlvoAutoSat", "Transmitir");
    btnExcluirAutoSat = botao(gbAutoSat, "btnExcluirAutoSat", "Excluir");
    for (auto [pagina, g] : {std::pair{tsOmnilink, gbAlvosOmnilink},
                             std::pair{tsSascar, gbAlvosSascar}, std::pair{tsAutoSat, gbAutoSat}}) {
        auto* h = new QHBoxLayout(pagina);
        h->addWidget(g);
        h->addStretch();
    }
    // enabled once a list within the unit's capacity is read
    for (QWidget* w : std::initializer_list<QWidget*>{gbRota, gbAlvos, gbCercas, gbAlvosOmnilink,
                                                      gbAlvosSascar, rgVisualizar, rgSituacaoDocs,
                                                      btnSelecionaAlvos, btnOpEfetuada})
        w->setEnabled(false);

    auto* v = new QVBoxLayout(tsInteligEmbarcada);
    v->addLayout(topo);
    v->addWidget(PCAlvos, 1);
    v->addWidget(pnlBotoes);
    v->addWidget(PCEmpresas);

    // The connections come after every widget is built. QTabWidget emits currentChanged when its
    // first tab is added, and PCAlvosChange uses pnlBotoes, which does not exist yet at that
    // point.
    kdv::forms::connectGuarded(btnRefresh, this, [this] { btnRefreshClick(); });
    kdv::forms::connectGuarded(btnSelecionaAlvos, this, [this] { btnSelecionaAlvosClick(); });
    kdv::forms::connectGuarded(btnOpEfetuada, this, [this] { btnOpEfetuadaClick(); });
    // QCheckBox::clicked comes from the user's action and not from setChecked(), so ticking the
    // box from code does not redo the selection; CarregaAlvos calls the handler itself.
    connect(cbSelecionarAlvosJaEmbarcados, &QCheckBox::clicked, this,
            [this] { kdv::forms::guarded([this] { cbSelecionarAlvosJaEmbarcadosClick(); }); });
    connect(rgVisualizar, &RadioGroup::clicked, this,
            [this] { kdv::forms::guarded([this] { rgVisualizarClick(); }); });
    connect(rgSituacaoDocs, &RadioGroup::clicked, this,
            [this] { kdv::forms::guarded([this] { rgSituacaoDocsClick(); }); });
    connect(rgDocs, &RadioGroup::clicked, this,
            [this] { kdv::forms::guarded([this] { rgDocsClick(); }); });
    connect(PCAlvos, &QTabWidget::currentChanged, this,
            [this] { kdv::forms::guarded([this] { PCAlvosChange(); }); });
    // a released click: first the coordinate rule, then the counter of the marks it leaves
    connect(grdAlvos, &QAbstractItemView::clicked, this, [this] {
        kdv::forms::guarded([this] {
            grdAlvosDBTableView1MouseUp();
            grdAlvosDBTableView1CellClick();
        });
    });
    // Runs whenever the current record moves, including moves made by code such as the first() at
    // the end of cbSelecionarAlvosJaEmbarcadosClick. Code that must not trigger the row rules
    // clears segueLinha_ beforehand.
    connect(qryAlvos, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { qryAlvosAfterScroll(); }); });
}

// Builds the read-only document page and returns it for the caller to add as a tab. The fields are
// bound to qryDocs here but stay without data until leDocumentos opens it.
QWidget* TfrmViagConsulta::montaDetalhesDoc() {
    auto* pagina = new QWidget(PCAlvos);
    pagina->setObjectName(QStringLiteral("tsDoc"));
    rgDocs = new RadioGroup(
        QStringLiteral("Tipo de seleção de documentos"),
        {QStringLiteral("Todos os documentos"), QStringLiteral("Somente selecionado")}, pagina);
    rgDocs->setObjectName(QStringLiteral("rgDocs"));
    // Starts on the selected document alone. That agrees with the navigator being disabled below,
    // since leDocumentos enables it just for the full list.
    rgDocs->setItemIndex(1);
    nvDocs = new kdv::controls::DBNavigator(pagina);
    nvDocs->setObjectName(QStringLiteral("nvDocs"));
    nvDocs->setDataSet(qryDocs);
    nvDocs->setEnabled(false);
    lbTotDocs = new QLabel(pagina);
    lbTotDocs->setObjectName(QStringLiteral("lbTotDocs"));
    lbTotDocs->setMinimumWidth(60);
    auto* g = new QGridLayout;
    int linha = 0, coluna = 0;
    struct Campo {
        const char* titulo;
        const char* nome;
    };
    // Each second value is both the field bound to qryDocs and the suffix of the widget's name, as
    // in "ednrDoc". It has to match a column or alias in the SELECT of leDocumentos, so a rename
    // must be made in both.
    static const Campo campos[] = {{"Nº Seq:", "nrSeq"},
                                   {"Nº Documento", "nrDoc"},
                                   {"Tipo Documento", "dsTpDocumento"},
                                   {"Data Prev Chegada", "dtPrevista"},
                                   {"Data Prev Saída", "dtPrevistaSaida"},
                                   {"Data Realizada", "dtRealizada"},
                                   {"País de Origem", "dsPaisOrigem"},
                                   {"Nº CNPJ/CPF", "nrCGCCPF"},
                                   {"Nome", "dsNome"},
                                   {"Logradouro", "dsRua"},
                                   {"Número", "nrRua"},
                                   {"Complemento", "dsComplRua"},
                                   {"Bairro", "dsBairro"},
                                   {"CEP", "nrCEP"},
                                   {"Cidade", "nmCidade"},
                                   {"Telefone Fixo", "nrFone1"},
                                   {"Celular", "nrFone2"},
                                   {"Latitude", "vlLat"},
                                   {"Longitude", "vlLong"},
                                   {"Qtde Peças", "qtPecas"},
                                   {"Qtde Volumes", "qtVolumes"},
                                   {"Valor", "vlDoc"},
                                   {"Tipo de Operação", "dstpoper"}};
    // Lays the fields out three to a row, each taking a label column and an edit column. The
    // tenth, dsRua, lands on row 3 with its label in column 0 and its edit in column 1; the 23
    // fields fill seven rows and two places of an eighth.
    for (const Campo& c : campos) {
        const char* titulo = c.titulo;
        const char* campo = c.nome;
        auto* e = new kdv::controls::DBEdit(pagina);
        e->setObjectName(QStringLiteral("ed") + QLatin1String(campo));
        e->setReadOnly(true);
        e->setDataSource(qryDocs, QLatin1String(campo));
        g->addWidget(new QLabel(QString::fromUtf8(titulo), pagina), linha, coluna * 2);
        g->addWidget(e, linha, coluna * 2 + 1);
        if (++coluna == 3) {
            coluna = 0;
            ++linha;
        }
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(rgDocs);
    topo->addWidget(nvDocs);
    topo->addWidget(lbTotDocs);
    topo->addStretch();
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(topo);
    v->addLayout(g);
    v->addStretch();
    return pagina;
}

// The candidate count comes from the qtAlvos column of the first row, not from the number of rows
// listed. A closed or empty list gives 0, so callers can compare it with QtdeMaxAlvos without
// checking the data set first.
int TfrmViagConsulta::qtAlvos() const {
    if (!qryAlvos->isActive() || qryAlvos->rowCount() == 0)
        return 0;
    return qryAlvos->valueAt(0, qryAlvos->fieldByName(QStringLiteral("qtAlvos")).index()).toInt();
}

// Reads a field by row without moving the current record, so loops over the list do not fire
// afterScroll. A closed list or a row out of range, such as -1, gives an invalid QVariant, whose
// toInt() is 0 and which therefore matches neither a document nor a registered target.
QVariant TfrmViagConsulta::valorAlvo(int linha, const char* campo) const {
    if (!qryAlvos->isActive() || linha < 0 || linha >= qryAlvos->rowCount())
        return {};
    return qryAlvos->valueAt(linha, qryAlvos->fieldByName(QLatin1String(campo)).index());
}

// Each later rule overrides the earlier ones: the kind of target within capacity, then the
// state on the unit of the companies that report it.
QColor TfrmViagConsulta::corAlvo(const RecordView& r) const {
    // Stays an invalid colour when no rule below applies, for instance for an unregistered target
    // in a list above capacity.
    QColor cor;
    if (qtAlvos() <= QtdeMaxAlvos) {
        // Within capacity the order is kind, then grey for a document with situation 1, then dark
        // red for bad coordinates. A collected document with an invalid latitude therefore ends
        // dark red, not grey.
        cor = documento(r) ? QColor(0, 94, 47) : QColor(0, 0, 128);
        if (documento(r) && r.value(QStringLiteral("flSitDoc")).toInt() == 1)
            cor = QColor(128, 128, 128);
        if (kdv::CoordenadaInvalida(r.value(QStringLiteral("vlLat")),
                                    r.value(QStringLiteral("vlLong"))))
            cor = QColor(128, 0, 0);
    }
    // State colours are limited to the two companies tested here and to targets already
    // registered. They do not depend on capacity, so they show even when the rules above were
    // skipped.
    const int empresa = valor("cdEmpRastrea").toInt();
    if ((empresa == kOmnilink || empresa == kAutoSat) &&
        r.value(QStringLiteral("flAlvoJaCad")).toInt() == 1) {
        switch (r.value(QStringLiteral("flsituacao")).toInt()) {
            case 1:
                cor = QColor(26, 143, 215);
                break;
            case 2:
                cor = QColor(232, 116, 0);
                break;
            case 3:
                cor = QColor(182, 162, 48);
                break;
            default:
                break;
        }
        // The trip's overall state beats the target's own: a target with flsituacao 2 is orange,
        // but turns red when the trip's state is "4" and purple when it is "5".
        if (flAlvosViagem_ == QLatin1String("4"))
            cor = QColor(Qt::red);
        else if (flAlvosViagem_ == QLatin1String("5"))
            cor = QColor(128, 0, 128);
    }
    return cor;
}

// Entering the page: the tracking company's sub-page, then the list.
void TfrmViagConsulta::tsInteligEmbarcadaShow() {
    // The company decides three things at once: the sub-page, whether the document situation can
    // be chosen, and how far the buttons are shifted. For a company not handled below, the
    // sub-pages are hidden while the situation group and the spacer keep what they had.
    const int empresa = valor("cdEmpRastrea").toInt();
    QWidget* sub = nullptr;
    int posicao = -1;
    if (empresa == kSascar) {
        sub = tsSascar;
        rgSituacaoDocs->hide();
        posicao = 143;
    } else if (empresa == kAutoSat || empresa == kOmnilink) {
        sub = empresa == kAutoSat ? tsAutoSat : tsOmnilink;
        rgSituacaoDocs->show();
        posicao = 321;
    }
    // tsGenerico is never assigned to sub, so its tab is hidden on every pass along with those of
    // the other companies.
    for (int i = 0; i < PCEmpresas->count(); ++i)
        PCEmpresas->setTabVisible(i, PCEmpresas->widget(i) == sub);
    PCEmpresas->setVisible(sub != nullptr);
    if (sub)
        PCEmpresas->setCurrentWidget(sub);
    if (posicao >= 0)
        espacoBotoes_->setFixedWidth(posicao);
    // The list must be read before the buttons are set: HabilitaBotoesAutoSat depends on
    // AbaInteligAtiva and on the candidate count, both of which come from this call.
    CarregaAlvos();
    HabilitaBotoesAutoSat();
}

// Reads the list for the current trip, then the trip's state for the colours, and finally opens
// the commands or warns, according to the unit's capacity. It is the common path for entering the
// page, refreshing, changing the view and reloading after a situation update.
void TfrmViagConsulta::CarregaAlvos() {
    AbaInteligAtiva = true;
    // The procedure takes the route as a parameter, so a trip without one stops here. Clearing
    // AbaInteligAtiva also makes HabilitaBotoesAutoSat leave the buttons alone.
    if (valor("cdRota").isNull()) {
        AbaInteligAtiva = false;
        aviso(kGerenciamento, QStringLiteral("Autorização de Embarque não possui rota vinculada, "
                                             "dessa forma, não é possível visualizar os dados da "
                                             "aba Inteligência Embarcada."));
        return;
    }
    // If the details were open, this change of tab reaches PCAlvosChange, which shows the button
    // panel again.
    PCAlvos->setCurrentWidget(tsAlvos);
    {
        // The enclosing block ends before the capacity check, so the hourglass is already gone
        // when the warning dialog opens.
        const Ampulheta ampulheta;
        // Drops the filter an earlier rgVisualizarClick may have left, so that the new list is not
        // read through the old view. That method sets its filter again after this one returns.
        qryAlvos->setFiltered(false);
        // The view chosen goes to the procedure as its target type; an unselected group has index
        // -1, which std::max turns into 0, meaning all.
        if (!kdv::SelectSQL(*qryAlvos,
                            QStringLiteral("EXEC SPPontosEDocumentosDaViagem @pCdViag = :CDVIAG, "
                                           "@pCdRota = :CDROTA, @pCdCli = :CDCLI, @pCdOp = :CDOP, "
                                           "@pCdEmpRastrea = :EMPRESA, @pTipoAlvo = :TIPO"),
                            {{QStringLiteral("CDVIAG"), valor("cdViag")},
                             {QStringLiteral("CDROTA"), valor("cdRota")},
                             {QStringLiteral("CDCLI"), valor("CdCli")},
                             {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                             {QStringLiteral("EMPRESA"), valor("cdEmpRastrea")},
                             {QStringLiteral("TIPO"), std::max(0, rgVisualizar->itemIndex())}}))
            return;
        // the sections are made anew with each read
        int coluna = 0;
        // Seven widths for eight columns: the last one, the longitude, is stretched over the
        // remaining space by setStretchLastSection.
        for (int largura : {150, 250, 150, 90, 120, 100, 80})
            grdAlvos->setColumnWidth(coluna++, largura);
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        // Cleared before the query so that a failed read or a missing trip leaves no state,
        // instead of colouring these rows with the state of the trip read earlier.
        flAlvosViagem_.clear();
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT FLALVOS FROM VIAGEM (NOLOCK) WHERE CDVIAG = "
                                          ":CDVIAG"),
                           {{QStringLiteral("CDVIAG"), valor("cdViag")}}) &&
            !q.isEmpty())
            flAlvosViagem_ = q.field(0)->asString().trimmed();
    }
    // as many candidates as the unit holds are already too many
    if (qtAlvos() < QtdeMaxAlvos) {
        // With a capacity of 50, a count of 49 gets here and a count of 50 goes to the warning.
        // The other methods that test ">= QtdeMaxAlvos" draw the line at the same place.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 gbRota, gbAlvos, gbCercas, gbAlvosOmnilink, gbAlvosSascar, rgVisualizar,
                 rgSituacaoDocs, btnSelecionaAlvos})
            w->setEnabled(true);
        // Left out of the loop above because it also needs the user's right and a chosen
        // situation; rgSituacaoDocsClick applies the same condition.
        btnOpEfetuada->setEnabled(PodeAtualizarSituacao && rgSituacaoDocs->itemIndex() >= 0);
        // The route's state is read from the first row; when it is null the group keeps its
        // present title.
        const QVariant situacaoRota = valorAlvo(0, "dsSituacaoRota");
        if (!situacaoRota.isNull())
            gbRota->setTitle(QStringLiteral("Rota: ") + situacaoRota.toString());
        PCAlvos->setTabText(
            PCAlvos->indexOf(tsAlvos),
            QStringLiteral("Alvos/Cercas Embarcados (listados: %1)").arg(qryAlvos->recordCount()));
        // Applies the check box to the freshly read rows. It must come before the counter, which
        // counts the marks this call sets or clears.
        cbSelecionarAlvosJaEmbarcadosClick();
        AtualizaSelecionados();
    } else {
        aviso(kGerenciamento, QStringLiteral("Foram localizados muitos alvos (mais de ") +
                                  QString::number(QtdeMaxAlvos) +
                                  QStringLiteral("), o que ultrapassa a ") +
                                  QStringLiteral("capacidade do equipamento. Não poderá ser feita "
                                                 "nenhuma associação."));
    }
}

void TfrmViagConsulta::btnRefreshClick() {
    CarregaAlvos();
    AtualizaSelecionados();
    // Goes last on purpose of order: for kAutoSat, AtualizaSelecionados sets btnAvisoEmb from the
    // current row, and this call then sets it from the trip's state, which prevails for the states
    // it handles.
    HabilitaBotoesAutoSat();
}

void TfrmViagConsulta::rgVisualizarClick() {
    CarregaAlvos();
    // The reading may have stopped early, for example for lack of a route, so the filter is
    // applied just to an open list.
    if (!qryAlvos->isActive())
        return;
    // Views 1 and 2 are filtered again here by the row's kind. With index 1 the comparison keeps
    // rows where documento() is true, with index 2 those where it is false; index 0 stays
    // unfiltered.
    const int indice = rgVisualizar->itemIndex();
    if (indice == 1 || indice == 2) {
        // by the row's kind: a support point of no type is still a support point
        qryAlvos->setFilterPredicate(
            [indice](const RecordView& r) { return documento(r) == (indice == 1); });
        qryAlvos->setFiltered(true);
    }
    if (qtAlvos() < QtdeMaxAlvos)
        ofereceDetalhesDoc();
}

// Shows the details tab when the current row is a document and hides it otherwise. With no valid
// row, valorAlvo yields 0 as origin and the tab is hidden.
void TfrmViagConsulta::ofereceDetalhesDoc() {
    const int linha = qryAlvos->recNo() - 1;
    PCAlvos->setTabVisible(PCAlvos->indexOf(tsDoc), valorAlvo(linha, "flOrigem").toInt() == 2);
}

void TfrmViagConsulta::btnSelecionaAlvosClick() {
    // Situations 0 and 1 may go on, and a null reads as 0 and passes as well; from 2 upwards the
    // selection is refused.
    if (valor("flSituacao").toInt() >= 2) {
        aviso(kAviso, QStringLiteral("Só é permitido aplicar a seleção para alvos de Viagens "
                                     "Novas ou Em Andamento."));
        return;
    }
    if (!qryAlvos->isActive() || qryAlvos->isEmpty()) {
        aviso(kGerenciamento, QStringLiteral("Não há alvos e/ou cercas para serem selecionados."));
        return;
    }
    QList<int> todas;
    for (int i = 0; i < qryAlvos->rowCount(); ++i)
        todas << i;
    grdAlvos->selectRows(todas);
    QtdeAlvosListados = qryAlvos->recordCount();
    grdAlvos->setFocus();
    // The marks were set by code, not by a click on the grid, so the counter and the capacity
    // check have to be run explicitly.
    AtualizaSelecionados();
}

// Ticked, it marks the registered targets in state 2, unmarks those in state 1 and leaves other
// marks as they are. Unticked, it clears every mark, including those the user made by hand.
void TfrmViagConsulta::cbSelecionarAlvosJaEmbarcadosClick() {
    if (!qryAlvos->isActive())
        return;
    if (cbSelecionarAlvosJaEmbarcados->isChecked()) {
        // Rows are collected first and applied together after the loop, so the selection does not
        // change while the list is being walked. For states 1, 2, 2 and 4 in rows 0 to 3, row 0 is
        // unmarked, rows 1 and 2 are marked and row 3 is untouched.
        QList<int> associando, associados;
        for (int i = 0; i < qryAlvos->rowCount(); ++i) {
            if (valorAlvo(i, "flAlvoJaCad").toInt() != 1)
                continue;
            const int estado = valorAlvo(i, "flsituacao").toInt();
            if (estado == 1) {
                associando << i;
            } else if (estado == 2) {
                associados << i;
                // Each row in state 2 overwrites the value, so the nrSeqMax of the last such row
                // stands; with no such row NrSeqAlvo keeps its earlier value.
                NrSeqAlvo = valorAlvo(i, "nrSeqMax").toInt();
            }
        }
        grdAlvos->deselectRows(associando);
        grdAlvos->selectRows(associados);
    } else {
        grdAlvos->clearRowSelection();
    }
    // Returns to the top of the list and, if the current record moves, runs qryAlvosAfterScroll
    // with the marks already in place.
    qryAlvos->first();
}

void TfrmViagConsulta::grdAlvosDBTableView1CellClick() {
    AtualizaSelecionados();
}

// A target the unit cannot take stays unselected.
void TfrmViagConsulta::grdAlvosDBTableView1MouseUp() {
    // The click has already made the row current, so recNo() identifies it. Above capacity nothing
    // is checked here, as AtualizaSelecionados does not count marks then either.
    if (!qryAlvos->isActive() || qryAlvos->isEmpty() || qtAlvos() >= QtdeMaxAlvos)
        return;
    const int linha = qryAlvos->recNo() - 1;
    if (!kdv::CoordenadaInvalida(valorAlvo(linha, "vlLat"), valorAlvo(linha, "vlLong")))
        return;
    // The mark is removed before any dialog and whatever the warning setting, so silencing the
    // warning does not let the target through.
    grdAlvos->deselectRows({linha});
    if (!AvisaCoordInvalida)
        return;
    aviso(kAviso, QStringLiteral("A Latitude e/ou Longitude deste Alvo não estão corretas. Alvo "
                                 "não poderá ser selecionado e não será enviado."));
    // Answering No silences both the warning and this question for later clicks; answering Yes
    // keeps them.
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Deseja receber o aviso de Latitude e/ou Longitude "
                                            "incorretos novamente?"),
                             MsgButton::Yes | MsgButton::No) == MsgButton::No)
        AvisaCoordInvalida = false;
}

// The marks against the room the unit has left.
void TfrmViagConsulta::AtualizaSelecionados() {
    // A list that is too large gets no counter: the label keeps its text and the marks are left
    // alone.
    if (!qryAlvos->isActive() || qtAlvos() >= QtdeMaxAlvos)
        return;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // MAX over a trip with no boarded target returns one row holding null, which reads as 0, so
    // the full capacity is then available.
    int maiorSeq = 0;
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT MAX(NRSEQ) FROM ALVOEMBARCADO (NOLOCK) WHERE "
                                      "CDVIAG = :CDVIAG"),
                       {{QStringLiteral("CDVIAG"), valor("cdViag")}}) &&
        !q.isEmpty())
        maiorSeq = q.field(0)->value().toInt();
    // Room is measured from the highest sequence used, not from the number of targets on board.
    // With capacity 50 and sequences 3 and 12 it is 50 - 12 = 38; the gaps below 12 are not
    // counted as free.
    const int vaga = QtdeMaxAlvos - maiorSeq;
    const int atual = qryAlvos->recNo() - 1;
    // With room for 38, the 39th mark triggers this, and the row unmarked is the current one,
    // which after a click is the row just added.
    if (vaga < int(grdAlvos->selectedRows().size())) {
        grdAlvos->deselectRows({atual});
        aviso(QStringLiteral("Aviso"), QStringLiteral("Não foi possível selecionar ponto, pois o "
                                                      "mesmo ultrapassa o nro. máximo de "
                                                      "seleção."));
    }
    // For this company a target already registered cannot be marked again, and the boarding notice
    // is offered according to the current row.
    if (valor("cdEmpRastrea").toInt() == kAutoSat) {
        const bool aBordo = valorAlvo(atual, "flAlvoJaCad").toInt() == 1;
        if (aBordo)
            grdAlvos->deselectRows({atual});
        btnAvisoEmb->setEnabled(!aBordo);
    }
    // The selection is read again here because the steps above may have removed marks; a count
    // taken at the start could be too high.
    lbSelecionados->setText(
        QStringLiteral("Selecionados %1 de %2").arg(grdAlvos->selectedRows().size()).arg(vaga));
}

// Sets the command buttons from the trip's state FLALVOS, for both companies tested below. Call it
// after CarregaAlvos, whose result the capacity test depends on.
void TfrmViagConsulta::HabilitaBotoesAutoSat() {
    const int empresa = valor("cdEmpRastrea").toInt();
    if ((empresa != kOmnilink && empresa != kAutoSat) || !AbaInteligAtiva)
        return;
    if (qtAlvos() >= QtdeMaxAlvos) {
        btnAvisoEmb->setEnabled(false);
        btnTransAlvoAutoSat->setEnabled(false);
        return;
    }
    // The state is read from the database again instead of taken from flAlvosViagem_, which dates
    // from the last reading of the list. If the query fails, the buttons stay as they are.
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT FLALVOS FROM VIAGEM (NOLOCK) WHERE CDVIAG = "
                                       ":CDVIAG"),
                        {{QStringLiteral("CDVIAG"), valor("cdViag")}}))
        return;
    const QString estado = q.isEmpty() ? QString() : q.field(0)->asString().trimmed();
    // No state or "0" offers the boarding notice, "2" the transmission, and "4" or "5" neither of
    // them but the exclusion. For other values the buttons keep their present state.
    if (estado.isEmpty() || estado == QLatin1String("0")) {
        btnAvisoEmb->setEnabled(true);
        btnTransAlvoAutoSat->setEnabled(false);
    } else if (estado == QLatin1String("2")) {
        btnAvisoEmb->setEnabled(false);
        btnTransAlvoAutoSat->setEnabled(true);
    } else if (estado == QLatin1String("4") || estado == QLatin1String("5")) {
        btnAvisoEmb->setEnabled(false);
        btnTransAlvoAutoSat->setEnabled(false);
        btnExcluirAutoSat->setEnabled(true);
        if (estado == QLatin1String("5"))
            btnAssociarOmnilink->setEnabled(false);
    }
}

// The situation choice follows the current row while the list is within capacity.
void TfrmViagConsulta::qryAlvosAfterScroll() {
    // btnOpEfetuadaClick clears segueLinha_ while it works, so that the scrolling caused by
    // reloading the list does not touch the situation choice.
    if (!segueLinha_ || !qryAlvos->isActive() || qtAlvos() > QtdeMaxAlvos)
        return;
    // Marked rows can hold different situations, so none is preselected and all the options are
    // enabled.
    if (!grdAlvos->selectedRows().isEmpty()) {
        rgSituacaoDocs->setItemIndex(-1);
        for (int i = 0; i < rgSituacaoDocs->count(); ++i)
            rgSituacaoDocs->item(i)->setEnabled(true);
        // The index was just set to -1, so this disables the button until the user picks a
        // situation.
        btnOpEfetuada->setEnabled(PodeAtualizarSituacao && rgSituacaoDocs->itemIndex() >= 0);
        return;
    }
    if (qtAlvos() == QtdeMaxAlvos) {
        // Turns the code into a position: flSitDoc 3 selects position 2 and disables it, and
        // btnOpEfetuadaClick refuses a disabled option as the situation already recorded. A null
        // or 0 gives -1, which selects none and leaves all the options enabled.
        const int atual = valorAlvo(qryAlvos->recNo() - 1, "flSitDoc").toInt() - 1;
        rgSituacaoDocs->setItemIndex(atual);
        for (int i = 0; i < rgSituacaoDocs->count(); ++i)
            rgSituacaoDocs->item(i)->setEnabled(i != atual);
    }
    ofereceDetalhesDoc();
}

// The button needs both the user's right and a choice. The same test is repeated wherever the list
// or the current row changes either side of it.
void TfrmViagConsulta::rgSituacaoDocsClick() {
    btnOpEfetuada->setEnabled(PodeAtualizarSituacao && rgSituacaoDocs->itemIndex() >= 0);
}

// The chosen situation on every selected document, all or nothing.
void TfrmViagConsulta::btnOpEfetuadaClick() {
    // The checks run before the transaction opens, so a refusal leaves nothing to undo in the
    // database.
    const int indice = rgSituacaoDocs->itemIndex();
    if (indice < 0) {
        plana(
            QStringLiteral("Nenhuma Situação do(s) Documento(s) foi definida. Por favor, "
                           "escolha a Situação que deseja aplicar."));
        return;
    }
    // A disabled option is the one qryAlvosAfterScroll marked as the row's present situation, so
    // applying it would change nothing but the dates.
    if (!rgSituacaoDocs->item(indice)->isEnabled()) {
        plana(
            QStringLiteral("Você está tentando atualizar um item para a mesma situação já "
                           "gravada em que ele se encontra no banco. Operação não será "
                           "efetuada."));
        return;
    }
    segueLinha_ = false;
    // The guard turns the row rules on again however the method ends, including the return below
    // for a selection without documents and an exception.
    const auto retoma = qScopeGuard([this] { segueLinha_ = true; });
    // Marked support points are skipped without a message; the update goes ahead as long as at
    // least one marked row is a document. The codes are gathered before CarregaAlvos replaces the
    // rows.
    QList<int> documentos;
    for (int linha : grdAlvos->selectedRows())
        if (valorAlvo(linha, "flOrigem").toInt() == 2)
            documentos << valorAlvo(linha, "cdDoc").toInt();
    if (documentos.isEmpty()) {
        aviso(kGerenciamento, QStringLiteral("Não há alvos selecionados (do tipo Documento) para "
                                             "serem transmitidos. Verifique!"));
        return;
    }
    // Positions 0 to 3 become codes 1 to 4, so "Em Andamento" is 4.
    const int situacao = indice + 1;
    // an open situation has not been carried out yet
    const QString realizada = situacao == 4 ? QStringLiteral("NULL") : QStringLiteral("GETDATE()");
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // The data set is opened on the transaction's own connection by name; on another connection
    // its UPDATEs would fall outside the commit and rollback below.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    QString erro;
    conexao.beginTransaction();
    try {
        // Both tables receive the same situation for each document, inside one transaction, so
        // they cannot end up disagreeing if a statement fails. The rows are found by cdDoc alone,
        // which means DocsViagem changes wherever the document appears, not just in this trip.
        for (int doc : documentos) {
            const kdv::db::Params p{{QStringLiteral("SITUACAO"), situacao},
                                    {QStringLiteral("CDDOC"), doc}};
            // realizada is one of two fixed SQL fragments and is joined into the text because
            // GETDATE() is an expression and could not be passed as a parameter value. Situation 4
            // clears dtRealizada; 1 to 3 stamp it with the server's time.
            q.setSql(QStringLiteral("UPDATE DocsCliente SET flSituacao = :SITUACAO, dtAlter = "
                                    "GETDATE(), dtRealizada = ") +
                     realizada + QStringLiteral(" WHERE cdDoc = :CDDOC"));
            q.setParams(p);
            q.execSql();
            q.setSql(
                QStringLiteral("UPDATE DocsViagem SET flSituacao = :SITUACAO, dtAlter = "
                               "GETDATE() WHERE cdDoc = :CDDOC"));
            q.setParams(p);
            q.execSql();
        }
        conexao.commit();
    } catch (const std::exception& e) {
        // The error text is saved before the rollback and shown after the reload. A filled erro is
        // also what tells the end of the method that the update failed.
        erro = kdv::lib::mensagemErro(e);
        if (conexao.inTransaction())
            conexao.rollback();
    }
    // Reloads after success and failure alike, once the transaction has ended, so the list shows
    // what the database really holds before the result is announced.
    CarregaAlvos();
    if (erro.isEmpty())
        plana(QStringLiteral("Atualização de Situação de Documento(s) concluída."));
    else
        plana(QStringLiteral("Ocorreu um erro no processamento e a atualização dos documentos "
                             "não pode ser realizada.\r\n\r\n") +
              erro);
}

void TfrmViagConsulta::PCAlvosChange() {
    // The selection buttons act on the list, so they are hidden while the details are open.
    pnlBotoes->setVisible(PCAlvos->currentWidget() == tsAlvos);
    if (PCAlvos->currentWidget() == tsDoc)
        tsDocShow();
}

void TfrmViagConsulta::tsDocShow() {
    // The number identifies the document in leDocumentos, so a row without one is turned away,
    // even when the details are set to show every document.
    const QString nrDoc = texto(valorAlvo(qryAlvos->recNo() - 1, "nrDoc")).trimmed();
    if (nrDoc.isEmpty()) {
        aviso(kAviso, QStringLiteral("O Documento selecionado não possui Número de Documento "
                                     "definido. Verifique!"));
        // This raises currentChanged again; PCAlvosChange then brings back the button panel hidden
        // on the way in.
        PCAlvos->setCurrentWidget(tsAlvos);
        return;
    }
    leDocumentos();
}

void TfrmViagConsulta::rgDocsClick() {
    // The choice is kept even when the details are not open, and it takes effect when tsDocShow
    // reads them.
    if (PCAlvos->currentWidget() == tsDoc)
        leDocumentos();
}

// The trip's documents with their recipient (from the register when the document names one),
// every one or the current row's.
void TfrmViagConsulta::leDocumentos() {
    const bool todos = rgDocs->itemIndex() == 0;
    // The number comes from the list's current row, not from qryDocs, so moving the navigator does
    // not change which document "Somente selecionado" refers to.
    FiltroDoc = todos ? QString() : texto(valorAlvo(qryAlvos->recNo() - 1, "nrDoc")).trimmed();
    // Makes one column that comes from the register when the document points to a person there and
    // from the document itself otherwise. For dsRua it yields "CASE WHEN d.cdpfj > 0 THEN p.dsRua
    // ELSE d.dsRua END AS dsRua"; the alias is the name the edit field is bound to.
    const auto doDestinatario = [](const char* registro, const char* doc) {
        return QStringLiteral("CASE WHEN d.cdpfj > 0 THEN p.%1 ELSE d.%2 END AS %2")
            .arg(QLatin1String(registro), QLatin1String(doc));
    };
    // Not every recipient column follows that CASE. The name falls back to the document's when the
    // register's is null, while nrCGCCPF exists just in the register and is blank for a document
    // without one. The city takes the register's or the document's pair of joins and is shown as
    // "city/state".
    QStringList colunas = {
        QStringLiteral("d.nrSeq, d.cdDoc, d.nrDoc, tp.dsDesc AS dsTpDocumento, "
                       "d.dtPrevista, d.dtPrevistaSaida, d.dtRealizada, po.dsNomePais AS "
                       "dsPaisOrigem, p.nrCGCCPF, ISNULL(p.dsNome, d.dsNome) AS dsNome"),
        doDestinatario("dsRua", "dsRua"),
        doDestinatario("nrRua", "nrRua"),
        doDestinatario("dsComplRua", "dsComplRua"),
        doDestinatario("dsBairro", "dsBairro"),
        doDestinatario("nrCEP", "nrCEP"),
        doDestinatario("nrFone1", "nrFone1"),
        doDestinatario("nrFone2", "nrFone2"),
        doDestinatario("vlLat", "vlLat"),
        doDestinatario("vlLong", "vlLong"),
        QStringLiteral("CASE WHEN d.cdpfj > 0 THEN CONCAT(RTRIM(cp.dsnomecid), '/', ep.dssiglauf) "
                       "ELSE CONCAT(RTRIM(cd.dsnomecid), '/', ed.dssiglauf) END AS nmCidade"),
        QStringLiteral("d.qtPecas, d.qtVolumes, d.vlDoc, CASE d.flTpOper WHEN 1 THEN "
                       "'transferência' WHEN 2 THEN 'coleta' WHEN 3 THEN 'entrega' WHEN 4 THEN "
                       "'coleta/entrega' END AS dstpoper")};
    // The outer joins keep a document listed even when its city, register entry or type is
    // missing. The country of origin is reached through the trip's origin city, not through the
    // document, so it is the same for all the documents of the trip.
    QString sql =
        QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
        QStringLiteral(
            " FROM docsviagem dv (NOLOCK) INNER JOIN docscliente d (NOLOCK) ON d.cddoc = dv.cddoc "
            "INNER JOIN VIAGEM v (NOLOCK) ON v.cdViag = dv.cdViag "
            "LEFT OUTER JOIN CIDADE cd (NOLOCK) ON cd.cdcid = d.cdCid "
            "LEFT OUTER JOIN ESTADO ed (NOLOCK) ON ed.cduf = cd.cduf "
            "LEFT OUTER JOIN cadastropfj p (NOLOCK) ON p.cdpfj = d.cdpfj AND d.cdpfj > 0 "
            "LEFT OUTER JOIN CIDADE cp (NOLOCK) ON cp.cdcid = p.CdCid "
            "LEFT OUTER JOIN ESTADO ep (NOLOCK) ON ep.cduf = cp.cduf "
            "LEFT OUTER JOIN CIDADE co (NOLOCK) ON co.cdcid = v.cdCidOrig "
            "LEFT OUTER JOIN ESTADO eo (NOLOCK) ON eo.cduf = co.cduf "
            "LEFT OUTER JOIN pais po (NOLOCK) ON po.cdPais = eo.cdPais "
            "LEFT OUTER JOIN combofixa tp (NOLOCK) ON tp.dsChave = 'TPDOCUMENTO' AND "
            "tp.cdCodigo = d.flTpDoc WHERE dv.cdViag = :CDVIAG");
    kdv::db::Params p{{QStringLiteral("CDVIAG"), valor("cdViag")}};
    // The number is added as a condition alongside the trip. Several documents of the trip with
    // the same number would all be listed.
    if (!todos) {
        sql += QStringLiteral(" AND d.nrDoc = :NRDOC");
        p.set(QStringLiteral("NRDOC"), FiltroDoc);
    }
    sql += QStringLiteral(" ORDER BY d.nrSeq, d.nrDoc");
    kdv::SelectSQL(*qryDocs, sql, p);
    // A failed query can leave the data set closed, in which case the total is shown as "/0".
    lbTotDocs->setText(QStringLiteral("/%1").arg(qryDocs->isActive() ? qryDocs->recordCount() : 0));
    // Browsing is offered for the full list; in the other mode the page stays on the selected
    // document.
    nvDocs->setEnabled(todos);
}
