/*
 * Shows one trip, or the trips of a monitoring one at a time, with their details, histories and
 * support points on tabbed pages. CarregaViagem opens QueryViag, and moving its cursor runs
 * mudouViagem, which refills the detail boxes and the product list. The other pages are read when
 * their tab is opened, through mudouPagina, and they take the trip from the current row of
 * QueryViag. Boxes are found by object name, so the names given while building the pages are the
 * keys used when filling them. Dialogs are opened through PedidoDialogo requests, and some lead to
 * a reload afterwards.
 */
#include "trips/UViagCons.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UMascara.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "trips/DialogoViagem.h"
#include "trips/UViagConsLeitura.h"
#include "trips/uIncluirPA.h"

using kdv::controls::DBGrid;
using kdv::controls::GridColumn;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

namespace {

// Compared with the trip's cdEmpRastrea in defineCapacidade; for this one company code the
// vehicle's level and firmware are looked up as well.
constexpr int kOmnilink = 37206;
// A fixed text, so the mask tells nothing about the length of the value it replaces.
const QString kMascara = QStringLiteral("******");

// The null test is needed because a null variant of a numeric type can still convert to "0", which
// would show as a real value.
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// One lookup of a calculated field; empty when the source is empty or nothing is found.
QString busca(const QString& sql, const QVariant& chave) {
    // An absent key, such as the second driver's CPF on a trip with one driver, costs no query.
    if (chave.isNull() || chave.toString().trimmed().isEmpty())
        return {};
    // A DataSet of its own for the lookup, so QueryViag keeps its row while the details are being
    // filled.
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, sql, {{QStringLiteral("CHAVE"), chave}}) || q.isEmpty())
        return {};
    // Just the first column of the first row is used. A statement passed in has to select the
    // wanted value first and name its parameter :CHAVE.
    return q.field(0)->asString();
}

// A money column of a grid, two decimals in the workstation's format.
GridColumn colunaValor(const char* campo, const char* titulo) {
    // The lambda keeps a QLatin1String, which points at the characters without copying them. The
    // field name must therefore outlive the grid, as the string literals passed in this file do.
    return {QLatin1String(campo), QString::fromUtf8(titulo),
            [nome = QLatin1String(campo)](const kdv::data::RecordView& r) {
                // A null amount stays blank, so it can be told from a real zero. With a Brazilian
                // locale 1234.5 shows as "1.234,50", and zero as "0,00".
                const QVariant v = r.value(nome);
                return v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 2);
            }};
}

// The short form with a two-digit year, used between brackets after an operator's login; the date
// boxes themselves use four digits.
QString dataCurta(const QVariant& v) {
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yy HH:mm"));
}

}  // namespace

// A history page: its procedure call over the trip and the grid of its columns.
struct TfrmViagConsulta::Historico {
    // The key by which gradeHistorico and leHistorico find the entry.
    QWidget* pagina;
    QString chamada;  // the statement, :CDVIAG the trip
    // Chooses between the two SelectSQL calls in leHistorico: true uses the plain call, false
    // passes an extra false.
    bool mostraErro;
    // Created with the form as parent, while the grid is a child of the page. The struct just
    // points at both and must not delete them.
    DataSet* dados;
    DBGrid* grade;
};

// Builds in a fixed order: datasets, empty tabs, the contents of the tabs, then the signals. The
// builders use the page pointers and QueryProdutos, so these have to exist first. The tab and
// scroll signals are connected last because adding the first tab already changes the current page,
// and the handler would then meet grids not yet created.
TfrmViagConsulta::TfrmViagConsulta(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmViagConsulta"));
    setWindowTitle(QStringLiteral("Consulta Autorização de Embarque"));
    setPosition(Position::OwnerFormCenter);
    CodOperador = kdv::CodigoUsuario().toInt();  // the route viewer hands its own in
    QueryViag = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryViag->setObjectName(QStringLiteral("QueryViag"));
    QueryProdutos = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);

    PCAutEmbarque = new QTabWidget(client());
    PCAutEmbarque->setObjectName(QStringLiteral("PCAutEmbarque"));
    // The object name is more than a label: montaHistoricos derives the grid's name from it, so
    // tsAltRotas gives "tsAltRotasGrade".
    const auto pagina = [this](const char* nome, const QString& titulo) {
        auto* p = new QWidget(PCAutEmbarque);
        p->setObjectName(QLatin1String(nome));
        PCAutEmbarque->addTab(p, titulo);
        return p;
    };
    tsViagem = pagina("tsViagem", QStringLiteral("&Detalhes da Viagem"));
    tsPontosApoio = pagina("tsPontosApoio", QStringLiteral("Pontos de Apoio"));
    tsAltRotas = pagina("tsAltRotas", QStringLiteral("Alterações de Rotas"));
    tsHistMotoristas = pagina("tsHistMotoristas", QStringLiteral("Motoristas da viagem"));
    tsTrocaCavalo = pagina("tsTrocaCavalo", QStringLiteral("Trocas de Cavalo"));
    tsAlvosEmbarcados = pagina("tsAlvosEmbarcados", QStringLiteral("Alvos Embarcados"));
    tsInteligEmbarcada = pagina("tsInteligEmbarcada", QStringLiteral("Inteligência Embarcada"));
    tsHistEdicaoDoc =
        pagina("tsHistEdicaoDoc", QStringLiteral("Histórico de alteração de regra de viagem"));
    tsHistTrocaTransp = pagina("tsHistTrocaTransp", QStringLiteral("Troca de Transportadora"));
    tsDesvincularVincular =
        pagina("tsDesvincularVincular", QStringLiteral("Desvinculações/Vinculações"));
    TabIsca = pagina("TabIsca", QStringLiteral("Isca"));
    // Hidden, not removed, so the page keeps its index and its widget and can be shown again with
    // setTabVisible.
    PCAutEmbarque->setTabVisible(PCAutEmbarque->indexOf(tsAlvosEmbarcados), false);

    // Each builder installs the contents of pages created just above. A new page has to be added
    // there before its builder runs.
    montaDetalhes(tsViagem);
    montaHistoricos();
    montaPontosApoio();
    montaInteligencia();
    ligaComandosAlvos();

    pbRetorna = kdv::forms::newButton(client(), "pbRetorna", QStringLiteral("&Retornar"),
                                      "Retornar|Retorna para a tela anterior");
    pbAnterior = kdv::forms::newButton(client(), "pbAnterior", QStringLiteral("&Anterior"),
                                       "Anterior|Viagem anterior");
    pbProximo = kdv::forms::newButton(client(), "pbProximo", QStringLiteral("Próxim&o"),
                                      "Próximo|Próxima viagem");
    pbPtoApoio = kdv::forms::newButton(client(), "pbPtoApoio", QStringLiteral("Pt.Apoio"),
                                       "Pontos de apoio do cliente");
    setCancelButton(pbRetorna);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {pbAnterior, pbProximo, pbPtoApoio})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(pbRetorna);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(PCAutEmbarque, 1);
    vertical->addLayout(botoes);
    resize(1280, 700);

    kdv::forms::connectGuarded(pbRetorna, this, [this] { closeForm(); });
    kdv::forms::connectGuarded(pbAnterior, this, [this] { pbAnteriorClick(); });
    kdv::forms::connectGuarded(pbProximo, this, [this] { pbProximoClick(); });
    kdv::forms::connectGuarded(pbPtoApoio, this, [this] { pbPtoApoioClick(); });
    // The index is passed on but mudouPagina reads the current widget instead, so reordering the
    // tabs does not affect it.
    connect(PCAutEmbarque, &QTabWidget::currentChanged, this,
            [this](int indice) { kdv::forms::guarded([this, indice] { mudouPagina(indice); }); });
    // This is what makes the previous and next buttons work: they just move the cursor, and the
    // refresh comes from here.
    connect(QueryViag, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { mudouViagem(); }); });
}

TfrmViagConsulta::~TfrmViagConsulta() {
    // The entries are plain structs without a Qt parent, so they are freed by hand. The datasets
    // and grids they point to belong to the form and its pages.
    qDeleteAll(historicos_);
}

// Lays out the first page: trip data on the left, products and drivers on the right. It sets no
// values; preencheDetalhes finds the boxes by the object names given here, so a renamed box must
// be renamed there too. Where a value comes straight from QueryViag, the name is usually the
// column's own.
void TfrmViagConsulta::montaDetalhes(QWidget* pagina) {
    const auto campoTexto = [](QWidget* pai, const char* nome) {
        auto* e = new QLineEdit(pai);
        // Copies the characters into a QString, so callers may pass a pointer into a temporary
        // QByteArray, as the driver rows below do.
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        // a value longer than the box shows its beginning, not its end
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        return e;
    };
    // A row of "label field" pairs in a grid; each field stretches by its weight.
    struct Par {
        const char* rotulo;
        const char* nome;
        // Counts grid columns spanned by the field, not a stretch factor.
        int peso = 1;
    };
    // Places pairs from left to right while c tracks the next free column. Two pairs of weight 1
    // take label 0, field 1, label 2, field 3; one pair of weight 3 takes label 0 and fields 1 to
    // 3. Both rows end at the same column, which keeps the boxes aligned.
    const auto linha = [&](QWidget* pai, QGridLayout* g, int l, std::initializer_list<Par> pares) {
        int c = 0;
        for (const Par& p : pares) {
            // An empty label adds no cell, so the field starts one column earlier.
            if (*p.rotulo)
                g->addWidget(new QLabel(QString::fromUtf8(p.rotulo), pai), l, c++);
            g->addWidget(campoTexto(pai, p.nome), l, c, 1, p.peso);
            c += p.peso;
        }
    };
    // Returns the box with the grid already installed as its layout, so the caller only fills the
    // rows and adds the box to a column.
    const auto grupo = [](QWidget* pai, const char* titulo) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), pai);
        return std::pair{g, new QGridLayout(g)};
    };

    auto* esquerda = new QVBoxLayout;
    auto* topo = new QGridLayout;
    linha(pagina, topo, 0, {{"Cliente", "strCalcNomeCli", 3}});
    linha(pagina, topo, 1, {{"Transportadora", "strCalcNomeTra", 3}});
    linha(pagina, topo, 2, {{"Aut. Embarque", "cdViag"}, {"Situação da Viagem", "strCalcSitViag"}});
    // the tracking company's whole name, as wide as the customer's
    linha(pagina, topo, 3, {{"Empresa Rastr.", "strCalcEmpRast", 3}});
    linha(pagina, topo, 4, {{"Rastreador", "cdEndRastr"}});
    esquerda->addLayout(topo);

    // A panel of its own, so that aplicaDireitos can hide both amounts with their labels in one
    // call.
    pnlValores = new QWidget(pagina);
    {
        auto* g = new QGridLayout(pnlValores);
        g->setContentsMargins(0, 0, 0, 0);
        linha(pnlValores, g, 0,
              {{"Valor Total da Carga", "vlCarga"},
               {"Valor Total da Carga Original", "vlCargaOriginal"}});
    }
    esquerda->addWidget(pnlValores);
    // Grouped for the same reason as the amounts: one access right shows or hides both rule rows.
    pnlRegras = new QWidget(pagina);
    {
        auto* g = new QGridLayout(pnlRegras);
        g->setContentsMargins(0, 0, 0, 0);
        linha(pnlRegras, g, 0,
              {{"GR.:", "strCalcNomeGrCli"}, {"Tipo Rastreamento: ", "dsTipoRastreamentoViag"}});
        linha(pnlRegras, g, 1,
              {{"GR. Original:", "strCalcNomeGrCliOriginal"},
               {"Tipo Rastreamento: ", "dsTipoRastreamentoViagOrig"}});
    }
    esquerda->addWidget(pnlRegras);
    {
        auto* g = new QGridLayout;
        linha(pagina, g, 0,
              {{"Horário permitido para rodar(definido na regra GR):", "dtRodarIni"},
               {"à", "dtRodarFim"}});
        esquerda->addLayout(g);
    }
    {
        auto [caixa, g] = grupo(pagina, "Veículo(s):");
        linha(caixa, g, 0,
              {{"Cavalo", "nrPlacaCavalo"},
               {"Carreta 1ª", "nrPlacaCarreta"},
               {"2ª", "nrPlacaCarreta2"}});
        esquerda->addWidget(caixa);
    }
    {
        auto [caixa, g] = grupo(pagina, "Origem/Destino: ");
        linha(caixa, g, 0, {{"Origem", "strCalcCidOrig"}, {"Destino", "strCalcCidDest"}});
        linha(caixa, g, 1, {{"Rota a ser Utilizada", "strCalcRota", 3}});
        esquerda->addWidget(caixa);
    }
    {
        auto [caixa, g] = grupo(pagina, "Duração da Viagem: ");
        linha(caixa, g, 0,
              {{"Previsão de Início", "dtPrevIni"}, {"Previsão de Término", "dtPrevFim"}});
        linha(caixa, g, 1, {{"Início", "dtIni"}, {"Término", "dtFim"}});
        esquerda->addWidget(caixa);
    }
    {
        auto [caixa, g] = grupo(pagina, "Operador: ");
        linha(caixa, g, 0, {{"Incluído por", "strCalcOpInc"}, {"Cancelado por", "strCalcOpCan"}});
        linha(caixa, g, 1, {{"Encerrado por", "strCalcOpEnc"}, {"Iniciado por", "strCalcOpIni"}});
        pbDetMotCan = kdv::forms::newButton(caixa, "pbDetMotCan", QStringLiteral("..."),
                                            "Motivo do cancelamento da AE");
        pbDetMotCan->setMaximumWidth(28);
        // The two pairs of row 0 fill columns 0 to 3, so column 4 puts the button right beside the
        // box of who cancelled.
        g->addWidget(pbDetMotCan, 0, 4);
        esquerda->addWidget(caixa);
    }
    auto* rodape = new QHBoxLayout;
    {
        auto [caixa, g] = grupo(pagina, "Embarcador");
        linha(caixa, g, 0, {{"Nº Controle Carga", "nrControleCarga"}, {"Nome", "nmEmbarcador"}});
        // Column 3 holds the shipper's name, after label, number and label; the stretch gives it
        // the spare width.
        g->setColumnStretch(3, 2);
        rodape->addWidget(caixa, 3);
    }
    {
        auto [caixa, g] = grupo(pagina, "Tipo de Operação");
        linha(caixa, g, 0, {{"", "dsFLTpOper"}});
        pbAlteraTipoOper = kdv::forms::newButton(caixa, "pbAlteraTipoOper", QStringLiteral("..."),
                                                 "Altera o tipo de operação da viagem");
        pbAlteraTipoOper->setMaximumWidth(28);
        // The box above has an empty label and sits in column 0, which leaves column 1 for the
        // button.
        g->addWidget(pbAlteraTipoOper, 0, 1);
        rodape->addWidget(caixa, 1);
    }
    esquerda->addLayout(rodape);
    lbUsa0800 = new QLabel(pagina);
    lbUsa0800->setObjectName(QStringLiteral("lbUsa0800"));
    QFont negrito = lbUsa0800->font();
    negrito.setBold(true);
    lbUsa0800->setFont(negrito);
    esquerda->addWidget(lbUsa0800);
    esquerda->addStretch();

    // products, then the drivers' two pages
    auto* direita = new QVBoxLayout;
    lbProdutos = new QLabel(QStringLiteral("Produtos"), pagina);
    lbProdutos->setObjectName(QStringLiteral("lbProdutos"));
    grProdutos = new DBGrid(pagina);
    grProdutos->setObjectName(QStringLiteral("grProdutos"));
    // The grid follows QueryProdutos, so leProdutos just reopens that dataset to change the list.
    grProdutos->setDataSet(QueryProdutos);
    grProdutos->dataModel()->setColumns(
        {{QStringLiteral("dsprod"), QStringLiteral("Produto")},
         colunaValor("vlProdCarga", "Valor Embarcado"),
         {QStringLiteral("dsGrupoProd"), QStringLiteral("Grupo do Produto")}});
    grProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grProdutos->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Stands in for the product list when the operator lacks the right to see it directly;
    // aplicaDireitos shows one or the other.
    btnVisProdViag =
        kdv::forms::newButton(pagina, "btnVisProdViag", QStringLiteral("Visualizar produtos da AE"),
                              "Visualizar produtos da AE");
    direita->addWidget(lbProdutos);
    direita->addWidget(grProdutos, 1);
    direita->addWidget(btnVisProdViag);

    pcMotoristas = new QTabWidget(pagina);
    pcMotoristas->setObjectName(QStringLiteral("pcMotoristas"));
    auto* motoristas = new QWidget(pcMotoristas);
    auto* telefones = new QWidget(pcMotoristas);
    pcMotoristas->addTab(motoristas, QStringLiteral("Motoristas"));
    pcMotoristas->addTab(telefones, QStringLiteral("Telefones"));
    {
        // Row 0 and column 0 carry the headings and ordinals, so driver m sits in row m and the
        // data in columns 1 to 4. That is why headings are placed at c + 1.
        auto* g = new QGridLayout(motoristas);
        const QStringList titulos = {QStringLiteral("CPF"), QStringLiteral("Nome"),
                                     QStringLiteral("Celular"), QStringLiteral("Vínculo")};
        for (int c = 0; c < titulos.size(); ++c)
            g->addWidget(new QLabel(titulos.at(c), motoristas), 0, c + 1);
        for (int m = 1; m <= 2; ++m) {
            // The driver's number completes the object names: for m = 2 they are nrCPFMot2,
            // strCalcNomeMot2 and edVinculoMot2.
            const QByteArray n = QByteArray::number(m);
            g->addWidget(new QLabel(QStringLiteral("%1º").arg(m), motoristas), m, 0);
            g->addWidget(campoTexto(motoristas, QByteArray("nrCPFMot" + n).constData()), m, 1);
            g->addWidget(campoTexto(motoristas, QByteArray("strCalcNomeMot" + n).constData()), m,
                         2);
            // both drivers show the trip's cell phone
            g->addWidget(campoTexto(motoristas, "dddNrFoneCel"), m, 3);
            g->addWidget(campoTexto(motoristas, QByteArray("edVinculoMot" + n).constData()), m, 4);
        }
        // each box as wide as the longest value it holds: a CPF with its points and dash, a
        // cell phone with its area code, a bond, a driver's full name
        const QFontMetrics medida(motoristas->font());
        // Measures a sample text in the page's font and adds 16 pixels to it, so the widths follow
        // the font in use.
        const auto largura = [&medida](const char* modelo) {
            return medida.horizontalAdvance(QString::fromUtf8(modelo)) + 16;
        };
        // In the order of the columns: entry 0 is for column 1, the CPF, and entry 3 for column 4,
        // the bond. A column added to the grid needs an entry here and a larger loop limit below.
        const int larguras[] = {largura("999.999.999-99"), largura("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                largura("(99) 999999999"), largura("Funcionário")};
        // itemAtPosition returns null for an empty cell and the result is used unchecked, so these
        // limits must stay within the cells filled by the loop above.
        for (int c = 1; c <= 4; ++c)
            for (int m = 1; m <= 2; ++m)
                g->itemAtPosition(m, c)->widget()->setMinimumWidth(larguras[c - 1]);
        // The spare width goes to the names. The empty row 3 takes the spare height, which keeps
        // the two driver rows together at the top.
        g->setColumnStretch(2, 1);
        g->setRowStretch(3, 1);
    }
    {
        auto* g = new QGridLayout(telefones);
        const QStringList titulos = {QStringLiteral("Nome"), QStringLiteral("Telefone 1"),
                                     QStringLiteral("Telefone 2")};
        for (int c = 0; c < titulos.size(); ++c)
            g->addWidget(new QLabel(titulos.at(c), telefones), 0, c + 1);
        // Both buttons are created before the loop, which then places the one that belongs to the
        // row.
        btnCopiarMot1 = kdv::forms::newButton(telefones, "btnCopiarMot1", QStringLiteral("Copiar"),
                                              "Copiar nome e telefones do Motorista 1.");
        btnCopiarMot2 = kdv::forms::newButton(telefones, "btnCopiarMot2", QStringLiteral("Copiar"),
                                              "Copiar nome e telefones do Motorista 2.");
        for (int m = 1; m <= 2; ++m) {
            const QByteArray n = QByteArray::number(m);
            g->addWidget(new QLabel(QStringLiteral("%1º").arg(m), telefones), m, 0);
            // The name box has the same object name as the one on the drivers page. That is
            // intended: the filling routine writes to both, and the text may be read from either.
            g->addWidget(campoTexto(telefones, QByteArray("strCalcNomeMot" + n).constData()), m, 1);
            g->addWidget(campoTexto(telefones, QByteArray("mot" + n + "NrFone1").constData()), m,
                         2);
            g->addWidget(campoTexto(telefones, QByteArray("mot" + n + "NrFone2").constData()), m,
                         3);
            g->addWidget(m == 1 ? btnCopiarMot1 : btnCopiarMot2, m, 4);
        }
        // Caps the two telephone columns, so that the width gained by a larger window goes to the
        // name.
        for (int c : {2, 3})
            for (int m = 1; m <= 2; ++m)
                g->itemAtPosition(m, c)->widget()->setMaximumWidth(105);
        g->setColumnStretch(1, 1);
        g->setRowStretch(3, 1);
    }
    direita->addWidget(pcMotoristas);

    // Gives the details three fifths of the spare width and the products and drivers two fifths.
    auto* colunas = new QHBoxLayout(pagina);
    colunas->addLayout(esquerda, 3);
    colunas->addLayout(direita, 2);

    kdv::forms::connectGuarded(pbAlteraTipoOper, this, [this] { pbAlteraTipoOperClick(); });
    kdv::forms::connectGuarded(pbDetMotCan, this, [this] { pbDetMotCanClick(); });
    kdv::forms::connectGuarded(btnVisProdViag, this, [this] { btnVisProdViagClick(); });
    // One handler serves both buttons; the number passed selects the driver.
    kdv::forms::connectGuarded(btnCopiarMot1, this, [this] { btnCopiarMotClick(1); });
    kdv::forms::connectGuarded(btnCopiarMot2, this, [this] { btnCopiarMotClick(2); });
}

// Registers the pages that differ only in statement and columns. A call to the local builder is
// enough for a new history page, because leHistorico works from the stored entry and mudouPagina
// sends it there without a case of its own.
void TfrmViagConsulta::montaHistoricos() {
    const auto historico = [this](QWidget* pagina, const QString& chamada, bool mostraErro,
                                  const QList<GridColumn>& colunas) {
        // A dataset for each page, so a history already read stays in its grid while another is
        // opened.
        auto* dados = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
        auto* grade = new DBGrid(pagina);
        grade->setObjectName(pagina->objectName() + QStringLiteral("Grade"));
        grade->setDataSet(dados);
        grade->dataModel()->setColumns(colunas);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        auto* v = new QVBoxLayout(pagina);
        v->addWidget(grade);
        // The list takes ownership of the entry, and the destructor frees it.
        historicos_.append(new Historico{pagina, chamada, mostraErro, dados, grade});
        // Returned so that a caller can add more under the grid, as the rule history does with its
        // count and button.
        return v;
    };
    // The page filled with mostraErro false; the histories registered after it pass true. The trip
    // is the one bound value, and the remaining arguments are given as NULL.
    historico(tsAltRotas, QStringLiteral("EXEC SPConsAltRota :CDVIAG, NULL, NULL"), false,
              {{"DTINCL", "Data Inclusão"},
               {"DSROTA", "Nome da Rota"},
               {"DSNOMEOP", "Operador"},
               {"OrdemRota", "Sequência"}});
    historico(tsHistMotoristas, QStringLiteral("EXEC SPConsAltMot :CDVIAG, NULL"), true,
              {{"dtIncl", "Data Inclusão"},
               {"Motorista1", "1º Motorista"},
               {"Motorista2", "2º Motorista"},
               {"dsNomeOp", "Operador"},
               {"OrdemMot", "Sequência"}});
    historico(tsTrocaCavalo, QStringLiteral("EXEC SPConsAltVeic :CDVIAG, NULL, NULL"), true,
              {{"DTINCL", "Data Inclusão"},
               {"nrPlaca", "Placa Cavalo"},
               {"DSNOMEOP", "Operador"},
               {"OrdemVeic", "Sequência"}});
    // The layout is kept here because this page gets a footer below its grid.
    QVBoxLayout* regras =
        historico(tsHistEdicaoDoc,
                  QStringLiteral("EXEC RASTRSPHISTRECALCULOREGRAVIAGEM @cdViag = :CDVIAG"), true,
                  {{"DSNOMEREGRA", "Regra"},
                   colunaValor("VLCARGAORIGINAL", "Valor da carga"),
                   {"DTINCL", "Data"}});
    auto* rodape = new QHBoxLayout;
    auto* qtde = new QLabel(tsHistEdicaoDoc);
    // No member points to this label; leHistorico looks it up by this name to write the number of
    // rows.
    qtde->setObjectName(QStringLiteral("lbQtdeRegras"));
    // Rereads the list without leaving the page, since opening a tab is otherwise what loads it.
    BitBtn27 = kdv::forms::newButton(tsHistEdicaoDoc, "BitBtn27", QStringLiteral("Atualizar"),
                                     "Atualizar");
    rodape->addWidget(qtde);
    rodape->addStretch();
    rodape->addWidget(BitBtn27);
    regras->addLayout(rodape);
    kdv::forms::connectGuarded(BitBtn27, this, [this] { BitBtn27Click(); });
    historico(tsHistTrocaTransp, QStringLiteral("EXEC ZUPSpHistTrocaTransp :CDVIAG"), true,
              {{"cdViag", "Aut. Embarque"},
               {"dsnomeop", "Nome do usuário"},
               {"dtAlt", "Data Alteração"},
               {"dsTransp", "Transportadora Antiga"},
               {"dsTranspNova", "Transportadora Nova"}});
    historico(tsDesvincularVincular, QStringLiteral("EXEC SpHistVinculacaoViag :CDVIAG"), true,
              {{"dsAcao", "Tipo de ação"},
               {"nmMot1", "Nome do motorista 1"},
               {"nrCPFMot1", "CPF do motorista 1"},
               {"nmMot2", "Nome do motorista 2"},
               {"nrCPFMot2", "CPF do motorista 2"},
               {"nrPlacaVeic", "Placa do veículo"},
               {"dsNomeOp", "Operador alteração"},
               {"dtAlter", "Data alteração"}});
    // the credentials of a bait show only while the trip is new or in progress
    const auto credencial = [this](const char* coluna) {
        return [this, coluna](const kdv::data::RecordView& r) {
            const int situacao = valor("flSituacao").toInt();
            return situacao == 0 || situacao == 1 ? texto(r.value(QLatin1String(coluna)))
                                                  : kMascara;
        };
    };
    // This procedure is given the trip as text, through :CDVIAGTEXTO, where the others take the
    // integer :CDVIAG.
    historico(TabIsca, QStringLiteral("EXEC ZupSpViagRastrIsca @cdViag = :CDVIAGTEXTO"), true,
              {{"dsNomeEmpRastrea", "Empresa rastreamento"},
               {"nrIsca", "Isca"},
               {"dsSiteIsca", "Site"},
               {"dsUsuSiteIsca", "Usuário", credencial("dsUsuSiteIsca")},
               {"dsSenhaSiteIsca", "Senha", credencial("dsSenhaSiteIsca")}});
}

// Returns null for a page without a history entry, such as the details page, so the result must be
// tested.
DBGrid* TfrmViagConsulta::gradeHistorico(QWidget* pagina) const {
    for (const Historico* h : historicos_)
        if (h->pagina == pagina)
            return h->grade;
    return nullptr;
}

// Gives one match or null. For a name present on two pages that is enough to read the text, but to
// write it preencheDetalhes has to go through all the matches.
QLineEdit* TfrmViagConsulta::campo(const QString& nome) const {
    return findChild<QLineEdit*>(nome);
}

QVariant TfrmViagConsulta::valor(const char* campo) const {
    // With no trip loaded the result is an invalid variant: isNull is true, toInt gives 0 and the
    // text is empty. The handlers below rely on this when they test cdViag for null to find out
    // whether there is a trip.
    if (!QueryViag->isActive() || QueryViag->isEmpty())
        return {};
    return QueryViag->fieldByName(QLatin1String(campo)).value();
}

// Reloads from the database and starts again on the first page. It is also called after the
// operation type was changed, so what it sets up must stand being run repeatedly.
bool TfrmViagConsulta::CarregaViagem() {
    PCAutEmbarque->setCurrentWidget(tsViagem);
    pcMotoristas->setCurrentIndex(0);
    // A positive CdViag wins. With CdViag = 0 and CdMonit = 77 the statement is the one by
    // monitoring, and its rows are what the previous and next buttons step through.
    const bool porMonitoracao = CdViag <= 0;
    kdv::db::Params p;
    if (porMonitoracao)
        p.set(QStringLiteral("CDMONIT"), CdMonit);
    else
        p.set(QStringLiteral("CDVIAG"), CdViag);
    // Forces the products to be read again even if the same trip comes back. It is set before the
    // query because moving the cursor of QueryViag is connected to mudouViagem, which compares
    // against it.
    viagemProdutos_ = -1;
    if (!kdv::SelectSQL(*QueryViag, kdv::trips::sqlConsultaViagem(porMonitoracao), p))
        return true;
    if (!QueryViag->isEmpty()) {
        // When opened by trip, the monitoring is taken from the row, as pbAlteraTipoOperClick
        // passes it to its dialog. A code that was already given is kept.
        if (CdMonit == 0)
            CdMonit = valor("cdMonitViag").toInt();
        defineCapacidade();
    }
    const QVariant usa0800 = valor("flNaoUtiliza0800");
    if (usa0800.isNull()) {
        // Clears the text left by an earlier load.
        lbUsa0800->clear();
    } else if (usa0800.toInt() == 0) {
        lbUsa0800->setText(QStringLiteral("Não autoriza 0800"));
        lbUsa0800->setStyleSheet(QStringLiteral("color: red"));
    } else {
        lbUsa0800->setText(QStringLiteral("Autoriza 0800"));
        lbUsa0800->setStyleSheet(QStringLiteral("color: green"));
    }
    FlAlterou = 0;
    // Also hides the product list again if btnVisProdViagClick had revealed it before the reload.
    aplicaDireitos();
    AvisaCoordInvalida = true;
    // Called directly, so the page is brought up to date without depending on a scroll signal,
    // also when the query found no row.
    mudouViagem();
    return true;
}

// Decides from the tracking company whether the embedded intelligence page is offered and how many
// targets it may hold. A company with vlInteligenciaEmb = 200 gives QtdeMaxAlvos 200; a vehicle of
// the special company that passes UnidadeMilAlvos raises this to 1000.
void TfrmViagConsulta::defineCapacidade() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    const QVariant empresa = valor("cdEmpRastrea");
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT vlInteligenciaEmb FROM EmpRastreamento (NOLOCK) "
                                       "WHERE CdEmpRastrea = :EMPRESA"),
                        {{QStringLiteral("EMPRESA"), empresa}}))
        return;
    // Copied out of q because the same dataset is reopened for the vehicle further down.
    const QVariant capacidade = q.isEmpty() ? QVariant() : q.field(0)->value();
    // Null hides the page, whereas a capacity of 0 still shows it.
    PCAutEmbarque->setTabVisible(PCAutEmbarque->indexOf(tsInteligEmbarcada), !capacidade.isNull());
    if (capacidade.isNull())
        return;
    QtdeMaxAlvos = capacidade.toInt();
    // The vehicle is found by its tracker's address, so without one the company's figure stands.
    const QString rastreador = texto(valor("cdEndRastr")).trimmed();
    if (empresa.toInt() != kOmnilink || rastreador.isEmpty())
        return;
    // The conditions run in this order: the fields are read only after the query succeeded and
    // returned a row. If one of them fails, the limit taken from the company remains.
    if (kdv::SelectSQL(
            q,
            QStringLiteral("SELECT NRNIVELSEG, NRVERSAOFIRMWARE FROM VEICULO (NOLOCK) "
                           "WHERE CDEMPRASTREA = :EMPRESA AND CDENDERRASTR = "
                           ":RASTREADOR"),
            {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("RASTREADOR"), rastreador}}) &&
        !q.isEmpty() && kdv::trips::UnidadeMilAlvos(q.field(0)->asString(), q.field(1)->asString()))
        QtdeMaxAlvos = 1000;
}

// Turns the operator's access rights into what is enabled or visible. The operation type button is
// merely disabled, the other controls disappear, and the right to update the situation is kept in
// a flag.
void TfrmViagConsulta::aplicaDireitos() {
    pbAlteraTipoOper->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300010001")));
    PodeAtualizarSituacao = kdv::PossuiDireitoAcesso(QStringLiteral("300010002"));
    pnlValores->setVisible(kdv::PossuiDireitoAcesso(QStringLiteral("300010003")));
    pnlRegras->setVisible(kdv::PossuiDireitoAcesso(QStringLiteral("300010004")));
    // List and button exclude each other: with the right the products show at once, without it the
    // operator has to ask for them by the button, which records the viewing.
    const bool produtos = kdv::PossuiDireitoAcesso(QStringLiteral("300010005"));
    lbProdutos->setVisible(produtos);
    grProdutos->setVisible(produtos);
    btnVisProdViag->setVisible(!produtos);
    PCAutEmbarque->setTabVisible(PCAutEmbarque->indexOf(tsHistEdicaoDoc),
                                 kdv::PossuiDireitoAcesso(QStringLiteral("300010006")));
}

// Runs after a load and on each cursor move. It leaves the history pages alone: previous and next
// are disabled away from the details page and a load returns to it, so those pages are read afresh
// when next opened.
void TfrmViagConsulta::mudouViagem() {
    preencheDetalhes();
    // Loading can lead here more than once for the same row; comparing with the trip last read
    // avoids repeating the product query. With no trip the value is 0, which differs from the -1
    // set by the load.
    if (valor("cdViag").toInt() != viagemProdutos_)
        leProdutos();
    // Without a route code the support points page is not offered.
    PCAutEmbarque->setTabVisible(PCAutEmbarque->indexOf(tsPontosApoio), !valor("cdRota").isNull());
    ajustaNavegacao();
}

void TfrmViagConsulta::ajustaNavegacao() {
    // Moving between trips is tied to the details page, so the trip cannot change under a history
    // being shown.
    const bool detalhes = PCAutEmbarque->currentWidget() == tsViagem;
    const bool ativo = QueryViag->isActive() && !QueryViag->isEmpty();
    // recNo is compared as a position starting at 1. With 3 trips, position 1 enables just the
    // next button, 2 enables both, and 3 just the previous one.
    pbAnterior->setEnabled(detalhes && ativo && QueryViag->recNo() > 1);
    pbProximo->setEnabled(detalhes && ativo && QueryViag->recNo() < QueryViag->recordCount());
}

// Fills the details page from the current row. Columns of QueryViag are copied or formatted first,
// then the names behind its codes are looked up one by one with busca. The boxes keep their text
// from trip to trip, so a missing value has to be written as an empty text.
void TfrmViagConsulta::preencheDetalhes() {
    // a field may show on more than one page (the drivers' names, the trip's cell phone)
    const auto poe = [this](const char* nome, const QString& t) {
        for (QLineEdit* e : findChildren<QLineEdit*>(QLatin1String(nome)))
            e->setText(t);
    };
    const bool vazio = !QueryViag->isActive() || QueryViag->isEmpty();
    // These boxes have the same name as their column, so one more plain column needs just its box
    // and an entry in this list.
    for (const char* nome :
         {"cdViag", "cdEndRastr", "nrPlacaCavalo", "nrPlacaCarreta", "nrPlacaCarreta2",
          "nrControleCarga", "nmEmbarcador", "dsFLTpOper", "dtRodarIni", "dtRodarFim",
          "mot1NrFone1", "mot1NrFone2", "mot2NrFone1", "mot2NrFone2"})
        poe(nome, vazio ? QString() : texto(valor(nome)).trimmed());
    for (const char* nome : {"nrCPFMot1", "nrCPFMot2"}) {
        // An empty CPF is written as it is, without going through the mask.
        const QString cpf = vazio ? QString() : texto(valor(nome)).trimmed();
        poe(nome, cpf.isEmpty() ? cpf : kdv::FormataMascara(QStringLiteral("999.999.999-99"), cpf));
    }
    // Null shows blank and zero shows "0,00" with a Brazilian locale, so a value not informed can
    // be told from none.
    for (const char* nome : {"vlCarga", "vlCargaOriginal"})
        poe(nome, vazio || valor(nome).isNull()
                      ? QString()
                      : QLocale().toString(valor(nome).toDouble(), 'f', 2));
    for (const char* nome : {"dtPrevIni", "dtPrevFim", "dtIni", "dtFim"})
        poe(nome, vazio || valor(nome).isNull()
                      ? QString()
                      : valor(nome).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (vazio)
        return;
    // The statements below share the form busca needs: one selected value and a :CHAVE parameter.
    // People are found by code for the customer, the carrier and the tracking company, and by CPF
    // for the drivers.
    const QString nomePessoa =
        QStringLiteral("SELECT dsnome FROM CADASTROPFJ WHERE CDPFJ = :CHAVE");
    const QString nomePorCpf =
        QStringLiteral("SELECT dsnome FROM CADASTROPFJ WHERE NRCGCCPF = :CHAVE");
    const QString login = QStringLiteral("SELECT dsnomeacesso FROM OP WHERE CDOP = :CHAVE");
    // Gives city and state joined by a slash, as in "Recife/Pernambuco". The inner join means that
    // a city without a matching state yields no text.
    const QString cidade = QStringLiteral(
        "SELECT CONCAT(c.dsnomecid, '/', e.dsnomeuf) FROM CIDADE c INNER JOIN ESTADO e ON "
        "e.CDUF = c.CDUF WHERE c.CDCID = :CHAVE");
    poe("strCalcNomeCli", busca(nomePessoa, valor("CdCli")));
    poe("strCalcNomeMot1", busca(nomePorCpf, valor("nrCPFMot1")));
    poe("strCalcNomeMot2", busca(nomePorCpf, valor("nrCPFMot2")));
    poe("strCalcEmpRast", busca(nomePessoa, valor("cdEmpRastrea")));
    poe("strCalcNomeTra", busca(nomePessoa, valor("CdTransp")));
    const QString rota =
        busca(QStringLiteral("SELECT dsrota FROM ROTA WHERE CDROTA = :CHAVE"), valor("cdRota"));
    poe("strCalcRota", rota);
    // Repeats the whole name, since a long route may not fit in the box.
    campo("strCalcRota")->setToolTip(rota);
    poe("strCalcCidOrig", busca(cidade, valor("cdCidOrig")));
    poe("strCalcCidDest", busca(cidade, valor("CdCidDest")));
    // Joins login and moment, as in "ana (05/03/24 14:07)". A null operator code gives an empty
    // text, so a trip not cancelled shows no stray brackets.
    const auto operador = [&](const char* cdOp, const char* data) {
        const QString nome = busca(login, valor(cdOp));
        return nome.isEmpty() && valor(cdOp).isNull()
                   ? QString()
                   : nome + QStringLiteral(" (") + dataCurta(valor(data)) + u')';
    };
    poe("strCalcOpInc", operador("CdOpIncl", "dtIncl"));
    // The box holds the login; the tooltip gives the operator's name from another column of the
    // same table.
    campo("strCalcOpInc")
        ->setToolTip(busca(QStringLiteral("SELECT dsnomeop FROM OP WHERE CDOP = :CHAVE"),
                           valor("CdOpIncl")));
    // Cancelling and closing both take dtFim as their moment; starting takes dtIni.
    poe("strCalcOpCan", operador("cdOpCancela", "dtFim"));
    poe("strCalcOpIni", operador("cdOpInicio", "dtIni"));
    poe("strCalcOpEnc", operador("CdOpEncerra", "dtFim"));
    poe("strCalcSitViag", kdv::DescSituacaoViagem(valor("flSituacao").toInt()));
    // The outer join keeps a rule that has no tracking type: its name still comes back and the
    // type is null.
    const QString regra = QStringLiteral(
        "SELECT g.dsNomeRegra, t.dsTpRastreamento FROM GerRiscoCli g LEFT OUTER JOIN "
        "TipoRastreamento t ON t.cdTpRastreamento = g.cdTipoRastreamento WHERE "
        "g.cdGerRiscoCli = :CHAVE");
    // The same lookup runs for the current rule and for the original one; each tuple holds the
    // code column and the two boxes it fills.
    for (const auto& [coluna, nome, tipo] :
         {std::tuple{"cdGerRiscoCli", "strCalcNomeGrCli", "dsTipoRastreamentoViag"},
          std::tuple{"cdGerRiscoCliOriginal", "strCalcNomeGrCliOriginal",
                     "dsTipoRastreamentoViagOrig"}}) {
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        // Both texts start empty on each pass, so a trip without a rule, or a failed lookup,
        // clears its boxes instead of keeping those of the trip before.
        QString dsNome, dsTipo;
        if (!valor(coluna).isNull() &&
            kdv::SelectSQL(q, regra, {{QStringLiteral("CHAVE"), valor(coluna)}}) && !q.isEmpty()) {
            dsNome = q.field(0)->asString();
            dsTipo = q.field(1)->asString().trimmed();
            // Reached only when the rule was found. A rule without a type shows "Viagem logística"
            // if flViagemLogistica is not zero, and "Não selecionado" if it is zero or null.
            if (dsTipo.isEmpty())
                dsTipo = valor("flViagemLogistica").toInt() != 0
                             ? QStringLiteral("Viagem logística")
                             : QStringLiteral("Não selecionado");
        }
        poe(nome, dsNome);
        poe(tipo, dsTipo);
    }
    // The column is named Telefone but the box dddNrFoneCel, which is why it is not in the list of
    // plain columns.
    poe("dddNrFoneCel", texto(valor("Telefone")).trimmed());
    poe("edVinculoMot1", kdv::trips::TextoVinculo(valor("VincMot1")));
    // Without a second CPF the bond is left blank, whatever VincMot2 holds.
    poe("edVinculoMot2", texto(valor("nrCPFMot2")).trimmed().isEmpty()
                             ? QString()
                             : kdv::trips::TextoVinculo(valor("VincMot2")));
    // Read from the boxes, so this has to come after the names were written. A driver whose name
    // was not found cannot be copied.
    btnCopiarMot1->setEnabled(!campo("strCalcNomeMot1")->text().isEmpty());
    btnCopiarMot2->setEnabled(!campo("strCalcNomeMot2")->text().isEmpty());
}

void TfrmViagConsulta::leProdutos() {
    // Noted before the query, so a failing one is not repeated until the trip changes or a load
    // resets the mark.
    viagemProdutos_ = valor("cdViag").toInt();
    // A product without a group is still listed, because the group comes through an outer join;
    // the product itself is required.
    kdv::SelectSQL(*QueryProdutos,
                   QStringLiteral("SELECT vp.cdviag, p.dsprod, g.dsgrupoprod AS dsGrupoProd, "
                                  "vp.vlProdCarga FROM viagprod vp (NOLOCK) INNER JOIN produtos p "
                                  "(NOLOCK) ON p.cdprod = vp.cdprod LEFT OUTER JOIN grupoprod g "
                                  "(NOLOCK) ON g.cdgrupoprod = p.cdgrupoprod WHERE vp.cdviag = "
                                  ":CDVIAG ORDER BY p.dsprod"),
                   {{QStringLiteral("CDVIAG"), viagemProdutos_}});
}

// Reads a page each time its tab is opened, so its contents belong to the current trip. The
// navigation buttons are adjusted first, before the details page returns early.
void TfrmViagConsulta::mudouPagina(int) {
    QWidget* pagina = PCAutEmbarque->currentWidget();
    ajustaNavegacao();
    if (pagina == tsViagem)
        return;
    if (pagina == tsPontosApoio)
        lePontosApoio();
    else if (pagina == tsInteligEmbarcada)
        tsInteligEmbarcadaShow();
    else
        leHistorico(pagina);
}

// Runs the stored statement of the page for the current trip and refills its grid.
void TfrmViagConsulta::leHistorico(QWidget* pagina) {
    for (Historico* h : historicos_) {
        if (h->pagina != pagina)
            continue;
        // Offers the trip both as a number and as text, because the bait procedure uses the
        // second; with no trip they are 0 and an empty text.
        const kdv::db::Params p{{QStringLiteral("CDVIAG"), valor("cdViag").toInt()},
                                {QStringLiteral("CDVIAGTEXTO"), texto(valor("cdViag"))}};
        if (h->mostraErro) {
            kdv::SelectSQL(*h->dados, h->chamada, p);
        } else {
            // the route changes' errors are only logged
            kdv::SelectSQL(*h->dados, h->chamada, false, p);
        }
        // Only the rule history has a count. It is set after the query and falls back to 0 when
        // the dataset did not open.
        if (pagina == tsHistEdicaoDoc)
            if (auto* qtde = findChild<QLabel*>(QStringLiteral("lbQtdeRegras")))
                qtde->setText(QStringLiteral("Qtde.: %1")
                                  .arg(h->dados->isActive() ? h->dados->recordCount() : 0));
    }
}

void TfrmViagConsulta::pbAnteriorClick() {
    // Nothing else is needed here: the scroll signal of QueryViag refreshes the page and the
    // buttons.
    QueryViag->prior();
}

void TfrmViagConsulta::pbProximoClick() {
    // Relies on the scroll signal in the same way as the previous button.
    QueryViag->next();
}

void TfrmViagConsulta::BitBtn27Click() {
    const QCursor espera(Qt::WaitCursor);
    QApplication::setOverrideCursor(espera);
    // The guard has to be a named object: it restores the cursor on leaving the method, also when
    // the reading throws.
    const auto volta = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    leHistorico(tsHistEdicaoDoc);
}

void TfrmViagConsulta::btnVisProdViagClick() {
    if (valor("cdViag").isNull())  // no trip loaded
        return;
    // The products were already read with the trip, even while hidden, so showing the grid is
    // enough. It stays visible until aplicaDireitos runs again.
    lbProdutos->show();
    grProdutos->show();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // Records which operator saw the products of which trip, with the database server's clock. It
    // uses CodOperador, which the opener may have replaced, rather than the session's code.
    kdv::ExecuteSQL(q,
                    QStringLiteral("INSERT INTO HistVisualizaProdViag (cdviag, cdop, dtincl) "
                                   "VALUES (:CDVIAG, :CDOP, GETDATE())"),
                    {{QStringLiteral("CDVIAG"), valor("cdViag").toInt()},
                     {QStringLiteral("CDOP"), CodOperador}});
}

// Copies one driver's name and telephones as text. Expects 1 or 2.
void TfrmViagConsulta::btnCopiarMotClick(int motorista) {
    const QByteArray n = QByteArray::number(motorista);
    QApplication::clipboard()->setText(kdv::trips::TextoCopiaMotorista(
        campo(QStringLiteral("strCalcNomeMot") + QChar(u'0' + motorista))->text(),
        campo(QStringLiteral("dddNrFoneCel"))->text(),
        texto(valor(QByteArray("mot" + n + "NrFone1").constData())),
        texto(valor(QByteArray("mot" + n + "NrFone2").constData()))));
}

void TfrmViagConsulta::pbPtoApoioClick() {
    if (valor("cdViag").isNull())  // no trip loaded
        return;
    // Class and property names are passed as text, so the compiler does not check them; a renamed
    // property has to be changed here as well.
    kdv::trips::PedidoDialogo pedido{
        QStringLiteral("TfrmPApoioCliente"), this, pbPtoApoio, {{"CdCli", valor("CdCli").toInt()}}};
    // the register takes the session's operator in its own initialisation
    kdv::trips::AbreDialogoViagem(pedido);
}

void TfrmViagConsulta::pbDetMotCanClick() {
    const QString motivo = texto(valor("dsMotivoCancela"));
    // A trip without a recorded reason opens no window.
    if (motivo.trimmed().isEmpty())
        return;
    kdv::trips::PedidoDialogo pedido{
        QStringLiteral("TfrmViagMotCan"), this, pbDetMotCan, {{"DsMotivo", motivo}}};
    pedido.inicializa = "MostraMotivo";
    kdv::trips::AbreDialogoViagem(pedido);
}

void TfrmViagConsulta::pbAlteraTipoOperClick() {
    if (valor("cdViag").isNull())  // no trip loaded
        return;
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmViagTpOper"),
                                     this,
                                     pbAlteraTipoOper,
                                     {{"CdViag", valor("cdViag").toInt()},
                                      {"TpOperAtual", valor("flTpOper").toInt()},
                                      {"CdMonit", CdMonit}}};
    pedido.inicializa = "MostraTpOper";
    // Only a reported change reloads the trip, which also takes the operator back to the details
    // page. Closing the dialog without one leaves everything as it was.
    if (kdv::trips::AbreDialogoViagem(pedido) == kdv::trips::ResultadoDialogo::Alterou)
        CarregaViagem();
}

// Builds the support points page with its own dataset. Nothing is read here; lePontosApoio does
// that whenever the tab is opened.
void TfrmViagConsulta::montaPontosApoio() {
    QueryPtoApoio = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryPtoApoio->setObjectName(QStringLiteral("QueryPtoApoio"));
    lbDescPontosApoio = new QLabel(tsPontosApoio);
    lbDescPontosApoio->setObjectName(QStringLiteral("lbDescPontosApoio"));
    grPontosApoio = new DBGrid(tsPontosApoio);
    grPontosApoio->setObjectName(QStringLiteral("grPontosApoio"));
    grPontosApoio->setDataSet(QueryPtoApoio);
    // One set of columns serves two sources, so both the trip's statement and the route procedure
    // must supply these names.
    grPontosApoio->dataModel()->setColumns({{"vlseq", "Seq."},
                                            {"dsfantasia", "Descrição do ponto de apoio"},
                                            {"flParada", "Parada"},
                                            {"dsnomecid", "Cidade"},
                                            {"dssiglauf", "UF"},
                                            {"nrDDD", "DDD"},
                                            {"NrFone", "Telefone"}});
    grPontosApoio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grPontosApoio->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lbQtdePontosApoio = new QLabel(tsPontosApoio);
    lbQtdePontosApoio->setObjectName(QStringLiteral("lbQtdePontosApoio"));
    btnIncluirPontosApoio =
        kdv::forms::newButton(tsPontosApoio, "btnIncluirPontosApoio",
                              QStringLiteral("Incluir Ponto de Apoio"), "Incluir Ponto de Apoio");
    btnExpOmnilink = kdv::forms::newButton(tsPontosApoio, "btnExpOmnilink",
                                           QStringLiteral("Exportar Pontos para Omnilink (txt)"),
                                           "Exportar Pontos para Omnilink (txt)");
    btnExportarPtoApoio = kdv::forms::newButton(
        tsPontosApoio, "btnExportarPtoApoio", QStringLiteral("Exportar para arquivo"),
        "Exportar para arquivo|Exporta para arquivo os pontos de apoio permitidos do cliente.");
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lbQtdePontosApoio);
    rodape->addStretch();
    rodape->addWidget(btnExpOmnilink);
    rodape->addWidget(btnExportarPtoApoio);
    rodape->addWidget(btnIncluirPontosApoio);
    // The list takes the spare height; the description above and the row of count and buttons
    // below keep their own.
    auto* v = new QVBoxLayout(tsPontosApoio);
    v->addWidget(lbDescPontosApoio);
    v->addWidget(grPontosApoio, 1);
    v->addLayout(rodape);
    kdv::forms::connectGuarded(btnIncluirPontosApoio, this,
                               [this] { btnIncluirPontosApoioClick(); });
}

// The trip's own support points in their order; else the permitted stops of the customer's
// route that have a support point.
void TfrmViagConsulta::lePontosApoio() {
    // The aliases fit the columns of the grid. flParada is a constant here, since these points are
    // on the trip already, and NrFone takes the first telephone or, when that is null, the second.
    const QString proprios = QStringLiteral(
        "SELECT pv.vlSeq AS vlseq, pa.dsfantasia, 'Permitida' AS flParada, RTRIM(c.dsnomecid) "
        "AS dsnomecid, e.dssiglauf, c.nrDDD, ISNULL(pa.nrfone1, pa.nrfone2) AS NrFone, "
        "pa.vllat, pa.vllong, pa.dsrua, pa.nrnum, pa.dscompl, pa.dsbairro, pa.nrcep, "
        "pa.nrfone1 AS nrFone1, pa.nrfone2 AS nrFone2, pa.nrfax, pv.cdApoio "
        "FROM PontosApoioViagem pv (NOLOCK) INNER JOIN PONTOAPOIO pa (NOLOCK) ON pa.cdapoio = "
        "pv.cdApoio LEFT OUTER JOIN CIDADE c (NOLOCK) ON c.cdcid = pa.cdcid LEFT OUTER JOIN "
        "ESTADO e (NOLOCK) ON e.cduf = c.cduf WHERE pv.cdViag = :CDVIAG ORDER BY pv.vlSeq");
    // Switched off first, as the filter set for a route's points would otherwise still apply to
    // the trip's own.
    QueryPtoApoio->setFiltered(false);
    kdv::SelectSQL(*QueryPtoApoio, proprios, {{QStringLiteral("CDVIAG"), valor("cdViag").toInt()}});
    // A query that failed counts as having no points of its own, so the route's list is tried
    // next.
    const bool temProprios = QueryPtoApoio->isActive() && !QueryPtoApoio->isEmpty();
    if (temProprios) {
        lbDescPontosApoio->setText(QStringLiteral("Pontos de apoio da viagem"));
        // Points can be added only while the trip's own are listed. btnIncluirPontosApoioClick
        // depends on this, because it takes the listed points as those already on the trip.
        btnIncluirPontosApoio->show();
    } else {
        kdv::SelectSQL(*QueryPtoApoio,
                       QStringLiteral("EXEC SPWS_GETPASPARADAROTACLI :CDCLI, :CDROTA, 0, 0"),
                       {{QStringLiteral("CDCLI"), valor("CdCli")},
                        {QStringLiteral("CDROTA"), valor("cdRota")}});
        if (QueryPtoApoio->isActive()) {
            // The procedure also returns stops without a support point; these have a null cdApoio
            // and are left out by the filter.
            QueryPtoApoio->setFilterPredicate([](const kdv::data::RecordView& r) {
                return !r.value(QStringLiteral("cdApoio")).isNull();
            });
            // Set before the description and the count below are worked out, since these are meant
            // for the filtered list.
            QueryPtoApoio->setFiltered(true);
        }
        lbDescPontosApoio->setText(
            QueryPtoApoio->isActive() && !QueryPtoApoio->isEmpty()
                ? QStringLiteral("Pontos de apoio da rota do cliente, com parada permitida")
                : QStringLiteral("Não há pontos de apoio definidos"));
        btnIncluirPontosApoio->hide();
    }
    // The two export buttons follow this number, so an empty or unopened list cannot be exported.
    const int listados = QueryPtoApoio->isActive() ? QueryPtoApoio->recordCount() : 0;
    lbQtdePontosApoio->setText(QStringLiteral("Pontos listados: %1").arg(listados));
    btnExpOmnilink->setEnabled(listados > 0);
    btnExportarPtoApoio->setEnabled(listados > 0);
    grPontosApoio->setFocus();
}

// Adds the points picked in the dialog and renumbers those already on the trip, all or nothing.
void TfrmViagConsulta::btnIncluirPontosApoioClick() {
    if (valor("cdViag").isNull())  // no trip loaded
        return;
    // Taken once before the dialog opens, so the dialog and the later statements work with the
    // same trip.
    const int cdViag = valor("cdViag").toInt();
    QList<TfrmIncluirPA::Ponto> novos;
    QList<TfrmIncluirPA::Renumeracao> renumeracoes;
    bool confirmou = false;
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmIncluirPA"),
                                     this,
                                     btnIncluirPontosApoio,
                                     {{"CdViag", cdViag},
                                      {"CdCli", valor("CdCli").toInt()},
                                      {"CdRota", valor("cdRota").toInt()}}};
    // The callback receives the window, and the lists are copied out of it so that they no longer
    // depend on it once it has closed. It captures local variables by reference, so it must not
    // run after this method has ended. An answer other than 1 leaves confirmou false and nothing
    // is written.
    pedido.aoFechar = [&](QWidget* janela, int resposta) {
        auto* d = qobject_cast<TfrmIncluirPA*>(janela);
        if (!d || resposta != 1)
            return;
        confirmou = true;
        novos = d->cdsPontos;
        renumeracoes = d->renumeracoes;
    };
    kdv::trips::AbreDialogoViagem(pedido);
    if (!confirmou)
        return;
    // The points already on the trip, used to skip a pick that would enter twice. With 10 and 12
    // listed and 12 and 15 picked, just 15 is inserted. The loop moves the cursor of the grid's
    // dataset, which is read again at the end.
    QSet<int> listados;
    if (QueryPtoApoio->isActive())
        for (QueryPtoApoio->first(); !QueryPtoApoio->eof(); QueryPtoApoio->next())
            listados.insert(QueryPtoApoio->fieldByName(QStringLiteral("cdApoio")).asInteger());
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Bound to the name of the same connection that holds the transaction, so that the statements
    // below belong to it.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    conexao.beginTransaction();
    try {
        // Carries the first failure forward: the statements after it are skipped and the
        // transaction is rolled back.
        bool ok = true;
        // Renumbering goes first to free the places. If 10 and 12 stand at 1 and 2 and 15 is to be
        // second, 12 moves to 3 here and 15 is then inserted with 2.
        for (const auto& r : renumeracoes)
            ok = ok && kdv::ExecuteSQL(q,
                                       QStringLiteral("UPDATE PontosApoioViagem SET vlSeq = :SEQ, "
                                                      "dtAlter = GETDATE() WHERE cdViag = :CDVIAG "
                                                      "AND cdApoio = :CDAPOIO"),
                                       {{QStringLiteral("SEQ"), r.vlSeq},
                                        {QStringLiteral("CDVIAG"), cdViag},
                                        {QStringLiteral("CDAPOIO"), r.cdApoio}});
        for (const auto& p : novos) {
            // After a failure the loop still runs to its end but executes nothing more.
            if (!ok || listados.contains(p.cdApoio))
                continue;
            // the route distance goes in as the plain number
            ok = kdv::ExecuteSQL(
                q,
                QStringLiteral("INSERT INTO PontosApoioViagem (cdViag, cdApoio, dtIncl, CdOp, "
                               "cdRota, vlDist, vlSeq, cdTrecho) VALUES (:CDVIAG, :CDAPOIO, "
                               "GETDATE(), :CDOP, :CDROTA, :VLDIST, :VLSEQ, :CDTRECHO)"),
                {{QStringLiteral("CDVIAG"), cdViag},
                 {QStringLiteral("CDAPOIO"), p.cdApoio},
                 {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                 {QStringLiteral("CDROTA"), valor("cdRota")},
                 {QStringLiteral("VLDIST"), p.vlDist},
                 {QStringLiteral("VLSEQ"), p.vlSeq},
                 {QStringLiteral("CDTRECHO"), p.cdTrecho}});
        }
        // Commits only when every statement that ran succeeded; otherwise the renumbering is
        // undone together with the inserts.
        if (ok)
            conexao.commit();
        else
            conexao.rollback();  // the failure was shown
    } catch (...) {
        // The exception may come from the commit or the rollback itself, so the transaction is
        // tested before it is rolled back here.
        if (conexao.inTransaction())
            conexao.rollback();
        // Passed on to the guard around the button's handler; the list is then not read again.
        throw;
    }
    // Reached after a commit and after a rollback alike, so the page shows what the database now
    // holds.
    lePontosApoio();
}
