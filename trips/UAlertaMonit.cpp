/*
 * Shows the alerts of one monitoring in a list with details, and a search page that chooses which
 * alerts the list holds. After the controls are built and FormCreate() has run, Inicializa()
 * copies the caller's values, runs a first search, derives the trip choices from its rows and
 * applies a trip filter. Later searches refill the same data set, and the filter narrows it
 * without another query. Moving to another row, searching and closing first ask
 * podeSairDoAlerta(). FlAlterou remembers that something changed, so that leaving by the return
 * button readjusts the monitoring's alert level.
 */
#include "trips/UAlertaMonit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "trips/Campos.h"
#include "trips/DialogoViagem.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;

namespace {

// Used both to write the default period into the date fields and to parse them back, so the two
// directions must share it.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// A light yellow: the rows whose alert requires a non-conformity and is still open.
const QColor kCorExigeNConf(0xFB, 0xDF, 0x9F);

// A null value reads as 0, so an alert with a null flSituacao is treated like one in situation 0.
int inteiro(const RecordView& r, const char* campo) {
    return r.value(QLatin1String(campo)).toInt();
}

// A row qualifies when cdAlertaCliente is filled and the situation is 0, 6 or 7. With
// cdAlertaCliente filled and situation 10 it does not, and neither does situation 0 with
// cdAlertaCliente null.
bool abertoExigeNConf(const RecordView& r) {
    const int sit = inteiro(r, "flSituacao");
    return !r.value(QStringLiteral("cdAlertaCliente")).isNull() &&
           (sit == 0 || sit == 6 || sit == 7);
}

// Returns an invalid QDate when the text is not a full, existing date; callers test vazia() for
// blank fields beforehand.
QDate dataDe(const QLineEdit* campo) {
    return QDate::fromString(campo->text(), kFormatoData);
}

// The slashes are removed first, since a field holding nothing but separators counts as blank.
bool vazia(const QLineEdit* campo) {
    return campo->text().remove(u'/').trimmed().isEmpty();
}

}  // namespace

TfrmAlerta::TfrmAlerta(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmAlerta"));
    setWindowTitle(QStringLiteral("Trata os alertas da Monitoração"));
    setPosition(Position::ScreenCenter);
    // CustomizeWindowHint turns off the default title bar buttons and the title hint brings back
    // just the caption, so leaving goes through pbRetorna, which is also the cancel button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    sbar->hide();

    auto* raiz = new QVBoxLayout(client());
    raiz->addLayout(montaCabecalho(client()));
    pgAlertas = new QTabWidget(client());
    pgAlertas->setObjectName(QStringLiteral("pgAlertas"));
    tbPesquisa = new QWidget;
    tbPesquisa->setObjectName(QStringLiteral("tbPesquisa"));
    tbAlertas = new QWidget;
    tbAlertas->setObjectName(QStringLiteral("tbAlertas"));
    pgAlertas->addTab(tbPesquisa, QStringLiteral("Pesquisa"));
    pgAlertas->addTab(tbAlertas, QStringLiteral("Alertas"));
    montaPesquisa(tbPesquisa);
    montaLista(tbAlertas);
    raiz->addWidget(pgAlertas, 1);
    // Comes after montaLista(), since the shortcuts store the pointers of buttons that are created
    // there and in montaAcoes().
    montaAtalhos();
    resize(1000, 680);
}

TfrmAlerta::~TfrmAlerta() = default;

void TfrmAlerta::FormCreate() {
    TfrmBase::FormCreate();
    // the window opens on the list; the search page's lists wait until it is first shown
    pgAlertas->setCurrentWidget(tbAlertas);
    // QTabWidget makes the first added page current and signals it, and that page is the search
    // page. Connecting here instead of in the constructor keeps that signal from loading the
    // search lists at once.
    connect(pgAlertas, &QTabWidget::currentChanged, this,
            [this](int i) { kdv::forms::guarded([this, i] { mudouPagina(i); }); });
}

QLayout* TfrmAlerta::montaCabecalho(QWidget* pai) {
    auto* linha = new QHBoxLayout;
    dfPlaca = kdv::trips::CampoSomenteLeitura(pai, "dfPlaca");
    cdViag = kdv::trips::CampoSomenteLeitura(pai, "cdViag");
    dfRastreador = kdv::trips::CampoSomenteLeitura(pai, "dfRastreador");
    const std::pair<const char*, QLineEdit*> campos[] = {
        {"Veiculo", dfPlaca}, {"Nº AE", cdViag}, {"Rastreador", dfRastreador}};
    for (const auto& [rotulo, campo] : campos) {
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo), pai));
        linha->addWidget(campo);
    }
    linha->addStretch();
    return linha;
}

void TfrmAlerta::montaPesquisa(QWidget* pagina) {
    auto* grade = new QGridLayout(pagina);
    // Creates a combo with its clear button and hands both back through the reference parameters.
    // Index -1 means no choice, and pesquisa() turns it into a null parameter.
    const auto lista = [&](const char* nome, const char* rotulo, const char* limpa, int linha,
                           QComboBox*& combo, QPushButton*& botao) {
        combo = new QComboBox(pagina);
        combo->setObjectName(QLatin1String(nome));
        botao = kdv::forms::newButton(pagina, limpa, QStringLiteral("X"), "Limpa|Limpa a escolha");
        botao->setMaximumWidth(28);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), linha, 0);
        grade->addWidget(combo, linha, 1, 1, 3);
        grade->addWidget(botao, linha, 4);
        connect(botao, &QPushButton::clicked, combo, [combo] { combo->setCurrentIndex(-1); });
    };
    lista("cmbTpAlerta", "Tipo do Alerta", "btnLimpaTpAlerta", 0, cmbTpAlerta, btnLimpaTpAlerta);
    lista("cmbOpInc", "Operador que Incluiu", "btnLimpaOpInc", 1, cmbOpInc, btnLimpaOpInc);
    lista("cmbOpBai", "Operador que Baixou", "btnLimpaOpBai", 2, cmbOpBai, btnLimpaOpBai);

    auto* situacoes = new QGroupBox(QStringLiteral("Situação"), pagina);
    auto* sit = new QHBoxLayout(situacoes);
    const auto caixa = [&](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), situacoes);
        c->setObjectName(QLatin1String(nome));
        sit->addWidget(c);
        // Listens to clicked, which setChecked() does not emit. situacaoMarcada() can therefore
        // change the other boxes from code without being called again for each of them.
        connect(c, &QCheckBox::clicked, this, [this, c](bool marcada) {
            kdv::forms::guarded([this, c, marcada] { situacaoMarcada(c, marcada); });
        });
        return c;
    };
    ckNovos = caixa("ckNovos", "Novos");
    ckEmAndamento = caixa("ckEmAndamento", "Em Andamento");
    ckReagendados = caixa("ckReagendados", "Reagendados");
    ckBaixados = caixa("ckBaixados", "Baixados");
    grade->addWidget(situacoes, 3, 0, 1, 5);

    // Makes a check box with its from and to fields, both disabled at first; caixaDataMarcada()
    // enables the pair when the box is ticked.
    const auto periodo = [&](const char* nome, const char* texto, const char* ini, const char* fim,
                             int linha, QCheckBox*& c, QLineEdit*& de, QLineEdit*& ate) {
        c = new QCheckBox(QString::fromUtf8(texto), pagina);
        c->setObjectName(QLatin1String(nome));
        de = kdv::trips::CampoData(pagina, ini);
        ate = kdv::trips::CampoData(pagina, fim);
        de->setEnabled(false);
        ate->setEnabled(false);
        grade->addWidget(c, linha, 0);
        grade->addWidget(de, linha, 1);
        grade->addWidget(new QLabel(QStringLiteral("até"), pagina), linha, 2);
        grade->addWidget(ate, linha, 3);
        connect(c, &QCheckBox::clicked, this, [this, c](bool marcada) {
            kdv::forms::guarded([this, c, marcada] { caixaDataMarcada(c, marcada); });
        });
    };
    periodo("ckDataAlerta", "Pesquisar pela data do alerta*", "dfDtAlertaIni", "dfDtAlertaFim", 4,
            ckDataAlerta, dfDtAlertaIni, dfDtAlertaFim);
    periodo("ckDataBaixa", "Pesquisar pela data da baixa*", "dfDtBaixaIni", "dfDtBaixaFim", 5,
            ckDataBaixa, dfDtBaixaIni, dfDtBaixaFim);
    grade->addWidget(
        new QLabel(QStringLiteral("* Para pesquisar é necessário marcar ao menos um período."),
                   pagina),
        6, 0, 1, 5);

    pbPesquisa = kdv::forms::newButton(pagina, "pbPesquisa", QStringLiteral("&Pesquisar"),
                                       "Pesquisar|Pesquisa os alertas da monitoração");
    pbLimpar = kdv::forms::newButton(pagina, "pbLimpar", QStringLiteral("&Limpar"),
                                     "Limpar|Limpa os parâmetros da pesquisa");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbPesquisa);
    botoes->addWidget(pbLimpar);
    grade->addLayout(botoes, 7, 0, 1, 5);
    grade->setRowStretch(8, 1);
    grade->setColumnStretch(5, 1);
    kdv::forms::connectGuarded(pbPesquisa, this, [this] { pbPesquisaClick(); });
    kdv::forms::connectGuarded(pbLimpar, this, [this] { pbLimparClick(); });

    // the initial state: the three pending situations, the alert date box without dates
    for (QCheckBox* c : {ckNovos, ckEmAndamento, ckReagendados})
        c->setChecked(true);
    ckDataAlerta->setChecked(true);
    dfDtAlertaIni->setEnabled(true);
    dfDtAlertaFim->setEnabled(true);
    // Stays disabled until ckBaixados is ticked, because a close date is asked for only together
    // with closed alerts.
    ckDataBaixa->setEnabled(false);
    ajustaPesquisar();
}

void TfrmAlerta::montaLista(QWidget* pagina) {
    auto* raiz = new QVBoxLayout(pagina);

    auto* topo = new QHBoxLayout;
    cbViagens = new QComboBox(pagina);
    cbViagens->setObjectName(QStringLiteral("cbViagens"));
    cbViagens->setEditable(true);
    // The combo is editable so that setEditText() can show a trip missing from its list, while the
    // read-only line edit keeps the operator from typing.
    cbViagens->lineEdit()->setReadOnly(true);
    cbViagens->setMinimumWidth(120);
    btnSelecionarAlertas = kdv::forms::newButton(
        pagina, "btnSelecionarAlertas", QStringLiteral("Selecionar alertas"),
        "Selecionar alertas|Seleciona todos os alertas que não estiverem baixados e que não "
        "exijam envio de NC ou Justificativa");
    lblQtdeAlertas = new QLabel(pagina);
    lblQtdeAlertas->setObjectName(QStringLiteral("lblQtdeAlertas"));
    topo->addWidget(new QLabel(QStringLiteral("Selecione uma AE:"), pagina));
    topo->addWidget(cbViagens);
    topo->addWidget(btnSelecionarAlertas);
    topo->addStretch();
    topo->addWidget(lblQtdeAlertas);
    raiz->addLayout(topo);

    QueryNConf = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryNConf->setObjectName(QStringLiteral("QueryNConf"));
    grdNConf = new kdv::controls::DBGrid(pagina);
    grdNConf->setObjectName(QStringLiteral("grdNConf"));
    grdNConf->setDataSet(QueryNConf);
    grdNConf->setMultiSelect(true);
    grdNConf->setToolTip(
        QStringLiteral("Alertas com letra em vermelho indicam que a baixa é feita automaticamente, "
                       "pelo sistema."));
    // Leaves an invalid colour, meaning no background of its own, on rows that are not open or
    // need no non-conformity.
    const auto fundo = [](const RecordView& r) {
        return abertoExigeNConf(r) ? kCorExigeNConf : QColor();
    };
    // The tests run from weakest to strongest and the last match wins. An open alert of type 1012
    // that requires a non-conformity is red on yellow; the same alert in situation 10 turns grey
    // and loses the yellow, because it no longer counts as open.
    const auto letra = [](const RecordView& r) {
        QColor cor;
        if (abertoExigeNConf(r))
            cor = Qt::black;
        const int tipo = inteiro(r, "cdTpNConf");
        if (tipo == 8 || tipo == 1012)
            cor = Qt::red;
        if (inteiro(r, "flSituacao") == 10)
            cor = Qt::gray;
        return cor;
    };
    QList<kdv::controls::GridColumn> colunas;
    const std::pair<const char*, const char*> campos[] = {{"CDVIAG", "Nº AE"},
                                                          {"dtNConf", "Data do Alerta"},
                                                          {"dstiponconf", "Tipo do Alerta"},
                                                          {"dsSitViag", "Situação Viagem"}};
    for (const auto& [campo, titulo] : campos) {
        kdv::controls::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
        c.foreground = letra;
        c.background = fundo;
        colunas << c;
    }
    grdNConf->dataModel()->setColumns(colunas);
    // Gives the grid the same leave test that searching and closing use, so unfinished input is
    // handled alike on each of these ways out.
    grdNConf->setRowChangeVeto([this] { return podeSairDoAlerta(); });
    connect(QueryNConf, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { QueryNConfAfterScroll(); }); });
    // Opening the query is handled like scrolling, so the details follow a new result and not just
    // a move within it.
    connect(QueryNConf, &DataSet::afterOpen, this,
            [this] { kdv::forms::guarded([this] { QueryNConfAfterScroll(); }); });

    auto* meio = new QHBoxLayout;
    meio->addWidget(grdNConf, 3);
    auto* detalhe = new QFormLayout;
    mmNConf = new QPlainTextEdit(pagina);
    mmNConf->setObjectName(QStringLiteral("mmNConf"));
    mmNConf->setReadOnly(true);
    dfOpIncl = kdv::trips::CampoSomenteLeitura(pagina, "dfOpIncl");
    dfOpBaixa = kdv::trips::CampoSomenteLeitura(pagina, "dfOpBaixa");
    dfPrioridade = kdv::trips::CampoSomenteLeitura(pagina, "dfPrioridade");
    dfJustificativa = kdv::trips::CampoSomenteLeitura(pagina, "dfJustificativa");
    detalhe->addRow(mmNConf);
    detalhe->addRow(QStringLiteral("Incluido por:"), dfOpIncl);
    detalhe->addRow(QStringLiteral("Baixado por:"), dfOpBaixa);
    detalhe->addRow(QStringLiteral("Prioridade"), dfPrioridade);
    detalhe->addRow(
        new QLabel(QStringLiteral("Justificativa do Não Envio de Não Conformidade"), pagina));
    detalhe->addRow(dfJustificativa);
    lblExigeNConf = new QLabel(
        QStringLiteral("Alerta exige envio de Não Conformidade ou Justificativa do não envio."),
        pagina);
    lblExigeNConf->setObjectName(QStringLiteral("lblExigeNConf"));
    lblExigeNConf->setAutoFillBackground(true);
    QPalette amarelo = lblExigeNConf->palette();
    amarelo.setColor(QPalette::Window, kCorExigeNConf);
    lblExigeNConf->setPalette(amarelo);
    lblExigeNConf->setWordWrap(true);
    detalhe->addRow(lblExigeNConf);
    meio->addLayout(detalhe, 2);
    raiz->addLayout(meio, 2);

    auto* botoesAlerta = new QHBoxLayout;
    pbMaisNConf =
        kdv::forms::newButton(pagina, "pbMaisNConf", QStringLiteral("Incluir novo alerta"),
                              "Incluir novo alerta|Incluir novo alerta");
    pbBaixa = kdv::forms::newButton(pagina, "pbBaixa", QStringLiteral("Baixar alerta"),
                                    "Baixar alerta|Baixar alerta");
    pbReagendamento =
        kdv::forms::newButton(pagina, "pbReagendamento", QStringLiteral("Reagendar alerta"),
                              "Reagendar alerta|Reagendar alerta");
    btnInclNConf =
        kdv::forms::newButton(pagina, "btnInclNConf", QStringLiteral("&N.Confs."),
                              "N.Confs.|Gerar Não Conformidade vinculada ao alerta selecionado.");
    // The buttons start disabled since no alert is loaded yet; Inicializa() decides about
    // pbMaisNConf from the access right and the state of the monitoring.
    for (QPushButton* b : {pbMaisNConf, pbBaixa, pbReagendamento, btnInclNConf}) {
        b->setEnabled(false);
        botoesAlerta->addWidget(b);
    }
    botoesAlerta->addStretch();
    raiz->addLayout(botoesAlerta);

    // Has to run before montaAtalhos(), which binds keys to the action buttons.
    montaAcoes(pagina);

    pbRetorna = kdv::forms::newButton(pagina, "pbRetorna", QStringLiteral("&Retornar"),
                                      "Retornar|Fecha a janela");
    setCancelButton(pbRetorna);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(pbRetorna);
    raiz->addLayout(rodape);

    // Filling the combo from code changes its index several times. The flag silences those
    // signals, and preSelecionaViagem() calls cbViagensChange() once when the choice is final.
    connect(cbViagens, &QComboBox::currentIndexChanged, this, [this] {
        if (!selecionandoViagem_)
            kdv::forms::guarded([this] { cbViagensChange(); });
    });
    kdv::forms::connectGuarded(btnSelecionarAlertas, this, [this] { btnSelecionarAlertasClick(); });
    kdv::forms::connectGuarded(pbMaisNConf, this, [this] { pbMaisNConfClick(); });
    kdv::forms::connectGuarded(pbBaixa, this, [this] { acBaixarAlertaClick(); });
    kdv::forms::connectGuarded(pbReagendamento, this, [this] { actReagendamentoClick(); });
    kdv::forms::connectGuarded(btnInclNConf, this, [this] { btnInclNConfClick(); });
    kdv::forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
}

void TfrmAlerta::montaAtalhos() {
    const std::pair<QKeySequence, QPushButton*> atalhos[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_I), pbMaisNConf},
        {QKeySequence(Qt::CTRL | Qt::Key_B), pbBaixa},
        {QKeySequence(Qt::CTRL | Qt::Key_R), pbReagendamento},
        {QKeySequence(Qt::CTRL | Qt::Key_A), pbMaisAcao},
        {QKeySequence(Qt::CTRL | Qt::Key_S), pbSalvaAcao}};
    for (const auto& [tecla, botao] : atalhos) {
        auto* atalho = new QShortcut(tecla, this);
        atalho->setContext(Qt::WindowShortcut);
        // The init capture copies the button pointer, as a structured binding could not portably
        // be captured by name before C++20.
        connect(atalho, &QShortcut::activated, this, [b = botao] {
            // QShortcut fires for the whole window, whatever page is shown. isVisibleTo() is false
            // for a button on the hidden page, so Ctrl+B pressed on the search page does not close
            // an alert unseen.
            if (b->isEnabled() && b->isVisibleTo(b->window()))
                b->click();
        });
    }
}

// --- initialisation and search

void TfrmAlerta::Inicializa() {
    // Adding an alert needs both the access right and a monitoring that is in progress.
    pbMaisNConf->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300003001")) &&
                            FlMonitAndamento);
    FlAlterou = false;
    dfPlaca->setText(NrPlaca);
    cdViag->setText(CdViag);
    dfRastreador->setText(CdEndRastr);

    // Taken from the server, so a wrong clock on the workstation does not shift the default
    // period. If today is the 15th, the period runs from the 8th to the 15th.
    const QDate hoje = kdv::DataHoraServidor().date();
    padraoIni_ = QDateTime(hoje.addDays(-7), QTime(0, 0));
    padraoFim_ = QDateTime(hoje, QTime(0, 0));

    // On first opening, the date fields are still blank here, so this search sends no period
    // although ckDataAlerta is ticked. Filling them before this call would limit the opening list
    // to the last days.
    if (CdMonit > 0)
        pesquisa(true);
    // Reads the trips out of the rows just loaded, so it must follow the search and come before a
    // trip filter hides some of them.
    preencheViagens();

    dfDtAlertaIni->setText(padraoIni_.toString(kFormatoData));
    dfDtAlertaFim->setText(padraoFim_.toString(kFormatoData));

    const bool seleciona = kdv::PossuiDireitoAcesso(QStringLiteral("300003006")) &&
                           QueryNConf->isActive() && !QueryNConf->isEmpty();
    btnSelecionarAlertas->setEnabled(seleciona);
    cbViagens->setEnabled(seleciona);
    // Ends in cbViagensChange(), which decides again about btnSelecionarAlertas; the state of
    // cbViagens set above is kept.
    preSelecionaViagem();
    ajustaBotoesAcao();
}

void TfrmAlerta::preencheViagens() {
    // Keeps clear(), addItem() and setCurrentIndex() from filtering the list while the combo is
    // half filled.
    selecionandoViagem_ = true;
    cbViagens->clear();
    // The blank first entry stands for no trip filter.
    cbViagens->addItem(QString());
    if (QueryNConf->isActive() && !QueryNConf->isEmpty()) {
        const int coluna = QueryNConf->fieldByName(QStringLiteral("CDVIAG")).index();
        QStringList viagens;
        for (int r = 0; r < QueryNConf->rowCount(); ++r) {
            const QString v = QueryNConf->valueAt(r, coluna).toString().trimmed();
            if (!viagens.contains(v))
                viagens << v;
        }
        // Shorter texts come first, which puts plain numbers in numeric order without converting
        // them: 98, 105, 1002. A plain text sort would give 1002, 105, 98.
        std::sort(viagens.begin(), viagens.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        cbViagens->addItems(viagens);
    }
    // Includes the blank entry, so 2 means that the rows carry a single distinct trip value.
    qtdeViagens_ = cbViagens->count();
    cbViagens->setCurrentIndex(0);
    selecionandoViagem_ = false;
}

// Chooses the starting trip: with flAlertaPosAtraso equal to 1 the blank entry, with one distinct
// trip that trip, and otherwise the trip the window was opened for, in red.
void TfrmAlerta::preSelecionaViagem() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    int posAtraso = 0;
    // A failed query or an unknown customer leaves posAtraso at 0, so the choice falls to the trip
    // cases below.
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT flAlertaPosAtraso FROM Cliente WHERE cdCli = :cdCli"),
                       {{QStringLiteral("cdCli"), CdCli.trimmed().toInt()}}) &&
        !q.isEmpty())
        posAtraso = q.field(0)->asInteger();
    QPalette cores = cbViagens->palette();
    const QColor normal = palette().color(QPalette::Text);
    // Starts again from the normal colour, so the red of an earlier call does not stay when
    // another case applies now.
    cores.setColor(QPalette::Text, normal);
    cbViagens->setToolTip(QString());
    selecionandoViagem_ = true;
    if (posAtraso == 1) {
        cbViagens->setCurrentIndex(0);
    } else if (qtdeViagens_ == 2) {
        cbViagens->setCurrentIndex(1);
    } else {
        // findText() gives -1 when that trip has no row in the result. Its number is then shown as
        // plain edit text and the filter leaves the list empty, instead of showing alerts of other
        // trips.
        const int indice = cbViagens->findText(CdViag.trimmed());
        if (indice >= 0)
            cbViagens->setCurrentIndex(indice);
        else
            cbViagens->setEditText(CdViag.trimmed());
        cores.setColor(QPalette::Text, Qt::red);
        cbViagens->setToolTip(QStringLiteral(
            "Texto em vermelho indica que há alertas de diversas AEs e/ou de Monitoração Sem AE"));
    }
    cbViagens->setPalette(cores);
    // The visible text of an editable combo is drawn by its line edit, so the colour has to be set
    // there as well.
    cbViagens->lineEdit()->setPalette(cores);
    selecionandoViagem_ = false;
    cbViagensChange();
}

void TfrmAlerta::cbViagensChange() {
    const QString viagem = cbViagens->currentText().trimmed();
    // The selection belongs to the rows shown so far and would not fit the list after the filter
    // changes.
    grdNConf->clearRowSelection();
    if (QueryNConf->isActive()) {
        if (viagem.isEmpty()) {
            QueryNConf->setFiltered(false);
        } else {
            // The predicate outlives this call, so it holds its own copy of the trip. Both sides
            // are trimmed, as padded database text would otherwise not match.
            QueryNConf->setFilterPredicate([viagem](const RecordView& r) {
                return r.value(QStringLiteral("CDVIAG")).toString().trimmed() == viagem;
            });
            QueryNConf->setFiltered(true);
        }
    }
    atualizaContador();
    // nothing to select in an empty list
    btnSelecionarAlertas->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300003006")) &&
                                     QueryNConf->isActive() && !QueryNConf->isEmpty() &&
                                     (cbViagens->count() <= 1 || !viagem.isEmpty()));
}

void TfrmAlerta::atualizaContador() {
    // The first number counts the records shown under the trip filter, the second is the total
    // that pesquisa() noted with the filter off: 4/30 means four of thirty.
    const int visiveis = QueryNConf->isActive() ? QueryNConf->recordCount() : 0;
    lblQtdeAlertas->setText(QStringLiteral("Qtde Alertas: ") + QString::number(visiveis) + u'/' +
                            QString::number(totalLinhas_));
}

void TfrmAlerta::pbPesquisaClick() {
    if (!podeSairDoAlerta())
        return;
    pesquisa(false);
}

// Runs the stored procedure with the choices of the search page. primeira only suppresses the
// message for an empty result, so that the window does not open with a warning.
void TfrmAlerta::pesquisa(bool primeira) {
    // The filter of the previous trip must not reduce the new result, whose full size is stored in
    // totalLinhas_ below.
    QueryNConf->setFiltered(false);
    // An unticked box is sent as null, not as 0.
    const auto marcada = [](const QCheckBox* c) {
        return c->isChecked() ? QVariant(1) : QVariant();
    };
    const auto chave = [](const QComboBox* c) {
        return c->currentIndex() >= 0 && !c->currentData().isNull() ? c->currentData() : QVariant();
    };
    // The period is sent only when the box is ticked and both dates are filled; otherwise both
    // parameters stay null. From the 8th to the 15th becomes the 8th at 00:00:00 up to the 15th at
    // 23:59:59, so alerts of the last day are included.
    const auto periodo = [](const QCheckBox* c, const QLineEdit* de, const QLineEdit* ate,
                            QVariant& ini, QVariant& fim) {
        if (!c->isChecked() || vazia(de) || vazia(ate))
            return;
        ini = QDateTime(dataDe(de), QTime(0, 0, 0));
        fim = QDateTime(dataDe(ate), QTime(23, 59, 59));
    };
    QVariant alertaIni, alertaFim, baixaIni, baixaFim;
    periodo(ckDataAlerta, dfDtAlertaIni, dfDtAlertaFim, alertaIni, alertaFim);
    periodo(ckDataBaixa, dfDtBaixaIni, dfDtBaixaFim, baixaIni, baixaFim);
    const bool leu = kdv::SelectSQL(
        *QueryNConf,
        QStringLiteral("EXEC RastrSPAlertasMonit @cdMonit = :cdMonit, @cdCli = :cdCli, "
                       "@cdTpNConf = :cdTpNConf, @flEmAndamento = :flEmAndamento, @flNovos = "
                       ":flNovos, @flReagendados = :flReagendados, @flBaixados = :flBaixados, "
                       "@dtAlertaIni = :dtAlertaIni, @dtAlertaFim = :dtAlertaFim, @dtBaixaIni = "
                       ":dtBaixaIni, @dtBaixaFim = :dtBaixaFim, @cdOpIncl = :cdOpIncl, "
                       "@cdOpBaixa = :cdOpBaixa"),
        {{QStringLiteral("cdMonit"), CdMonit},
         {QStringLiteral("cdCli"), CdCli.trimmed()},
         {QStringLiteral("cdTpNConf"), chave(cmbTpAlerta)},
         {QStringLiteral("flEmAndamento"), marcada(ckEmAndamento)},
         {QStringLiteral("flNovos"), marcada(ckNovos)},
         {QStringLiteral("flReagendados"), marcada(ckReagendados)},
         {QStringLiteral("flBaixados"), marcada(ckBaixados)},
         {QStringLiteral("dtAlertaIni"), alertaIni},
         {QStringLiteral("dtAlertaFim"), alertaFim},
         {QStringLiteral("dtBaixaIni"), baixaIni},
         {QStringLiteral("dtBaixaFim"), baixaFim},
         {QStringLiteral("cdOpIncl"), chave(cmbOpInc)},
         {QStringLiteral("cdOpBaixa"), chave(cmbOpBai)}});
    if (!leu)
        return;
    if (QueryNConf->isEmpty()) {
        if (!primeira)
            Mensagem(
                QStringLiteral("Não foram localizados alertas com base nos parâmetros informados."),
                0);
        return;
    }
    // A search started on the search page brings the operator to its result; with no rows the page
    // stays where it is.
    pgAlertas->setCurrentWidget(tbAlertas);
    totalLinhas_ = QueryNConf->recordCount();
    atualizaContador();
}

void TfrmAlerta::AtualizaLista() {
    if (!QueryNConf->isActive())
        return;
    // The key and the trip are noted before the query is closed, since the current record is lost
    // with it.
    const int alerta = alertaAtual();
    const QString viagem = cbViagens->currentText().trimmed();
    try {
        QueryNConf->disableControls();
        QueryNConf->close();
        QueryNConf->open();
        if (!viagem.isEmpty())
            QueryNConf->setFiltered(true);  // the trip filter stays
        // Returns to the alert that was current before. If no record was current, the key is -1,
        // the value alertaAtual() gives for an empty list.
        if (!QueryNConf->isEmpty())
            QueryNConf->locate({QStringLiteral("cdNConf")}, {alerta});
        QueryNConf->enableControls();
    } catch (const std::exception&) {
        // An error while reopening skips the enableControls() above, and without this call the
        // grid would stay cut off from the data set.
        if (QueryNConf->controlsDisabled())
            QueryNConf->enableControls();
    }
    QueryNConfAfterScroll();
    atualizaContador();
}

void TfrmAlerta::carregaListasPesquisa() {
    // The lists are read once per window. Reading them again on each visit to the page would clear
    // the choices already made there.
    if (listasCarregadas_)
        return;
    listasCarregadas_ = true;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // Expects the key in column 0 and the text in column 1. The key becomes the item's data, which
    // pesquisa() sends as the parameter.
    const auto carrega = [&q](QComboBox* combo, const QString& sql) {
        combo->clear();
        if (kdv::SelectSQL(q, sql))
            for (int r = 0; r < q.rowCount(); ++r)
                combo->addItem(q.valueAt(r, 1).toString(), q.valueAt(r, 0));
        // QComboBox selects the first item added to an empty list, which would act as a search
        // criterion nobody chose.
        combo->setCurrentIndex(-1);
    };
    carrega(cmbTpAlerta, QStringLiteral("SELECT cdTpNConf, dstiponconf FROM TIPONCONF (NOLOCK) "
                                        "WHERE cdClasseNConf = 0 ORDER BY DSTIPONCONF"));
    const QString operadores = QStringLiteral(
        "SELECT O.CDOP, O.DSNOMEOP FROM OP O (NOLOCK) WHERE O.CDOP IN (SELECT P.CDOP FROM OPPAS "
        "P (NOLOCK) WHERE P.CDPAS = 1) ORDER BY O.DSNOMEOP");
    carrega(cmbOpInc, operadores);
    carrega(cmbOpBai, operadores);
}

void TfrmAlerta::mudouPagina(int indice) {
    if (pgAlertas->widget(indice) == tbPesquisa)
        carregaListasPesquisa();
}

void TfrmAlerta::pbLimparClick() {
    for (QComboBox* c : {cmbTpAlerta, cmbOpInc, cmbOpBai})
        c->setCurrentIndex(-1);
    for (QLineEdit* e : {dfDtAlertaIni, dfDtAlertaFim, dfDtBaixaIni, dfDtBaixaFim})
        e->clear();
    for (QCheckBox* c : {ckNovos, ckEmAndamento, ckReagendados})
        c->setChecked(true);
    // setChecked() emits no clicked signal, so the dependent state is settled by hand. This
    // unticks ckBaixados, turns the close date off and ticks the alert date again if it was off.
    // If the alert date was already ticked, its fields stay blank and the next search sends no
    // period for it.
    situacaoMarcada(ckNovos, true);
}

// Checking "Baixados" asks for the close date and leaves the pending situations; a pending
// situation leaves "Baixados".
void TfrmAlerta::situacaoMarcada(QCheckBox* caixa, bool marcada) {
    if (caixa == ckBaixados) {
        // Only the ticking of ckBaixados clears the others. Unticking it leaves no situation
        // chosen, after which ajustaDataAlerta() drops the alert date too and searching is
        // disabled until a box is ticked.
        if (marcada)
            for (QCheckBox* c : {ckNovos, ckEmAndamento, ckReagendados})
                c->setChecked(false);
        ckDataBaixa->setEnabled(marcada);
        caixaDataMarcada(ckDataBaixa, marcada);
    } else if (marcada) {
        ckBaixados->setChecked(false);
        ckDataBaixa->setEnabled(false);
        caixaDataMarcada(ckDataBaixa, false);
    }
    ajustaDataAlerta();
}

void TfrmAlerta::ajustaDataAlerta() {
    // The alert date follows the pending situations: one ticked situation is enough to turn it on,
    // none turns it off.
    const bool pendente =
        ckNovos->isChecked() || ckEmAndamento->isChecked() || ckReagendados->isChecked();
    if (pendente && !ckDataAlerta->isChecked())
        caixaDataMarcada(ckDataAlerta, true);
    else if (!pendente && ckDataAlerta->isChecked())
        caixaDataMarcada(ckDataAlerta, false);
    // While a situation is pending the operator may still untick the date box, which disables the
    // search; the next click on a situation ticks it again through this method.
    ckDataAlerta->setEnabled(pendente);
    ajustaPesquisar();
}

void TfrmAlerta::caixaDataMarcada(QCheckBox* caixa, bool marcada) {
    // Needed for calls from code; after a real click the box already has this state, and
    // setChecked() does not trigger the click handler again.
    caixa->setChecked(marcada);
    QLineEdit* de = caixa == ckDataAlerta ? dfDtAlertaIni : dfDtBaixaIni;
    QLineEdit* ate = caixa == ckDataAlerta ? dfDtAlertaFim : dfDtBaixaFim;
    de->setEnabled(marcada);
    ate->setEnabled(marcada);
    // Ticking always puts the default period of Inicializa() back, replacing typed dates.
    // Unticking leaves the text in the disabled fields, which pesquisa() ignores because it tests
    // the box first.
    if (marcada) {
        de->setText(padraoIni_.toString(kFormatoData));
        ate->setText(padraoFim_.toString(kFormatoData));
    }
    ajustaPesquisar();
}

void TfrmAlerta::ajustaPesquisar() {
    // Enforces the note on the search page that at least one period must be ticked.
    pbPesquisa->setEnabled(ckDataAlerta->isChecked() || ckDataBaixa->isChecked());
}

// --- the list

int TfrmAlerta::situacaoAtual() const {
    // The 0 given without a current alert is also a real situation, so a caller that must tell the
    // two apart has to ask alertaAtual(), which gives -1.
    if (!QueryNConf->isActive() || QueryNConf->isEmpty())
        return 0;
    return int(QueryNConf->fieldByName(QStringLiteral("flSituacao")).asInteger());
}

int TfrmAlerta::alertaAtual() const {
    if (!QueryNConf->isActive() || QueryNConf->isEmpty())
        return -1;
    return int(QueryNConf->fieldByName(QStringLiteral("cdNConf")).asInteger());
}

void TfrmAlerta::btnSelecionarAlertasClick() {
    if (!QueryNConf->isActive() || QueryNConf->isEmpty())
        return;
    // valueAt() takes column positions, so the names are resolved once before the loop over the
    // rows.
    const QStringList campos = QueryNConf->fieldNames();
    const int exige = campos.indexOf(QStringLiteral("cdAlertaCliente"));
    const int sit = campos.indexOf(QStringLiteral("flSituacao"));
    const int sistema = campos.indexOf(QStringLiteral("CmdNBaixa"));
    QList<int> linhas;
    // Leaves out alerts that require a non-conformity (cdAlertaCliente filled), those in situation
    // 10 and those with CmdNBaixa equal to 1. A null CmdNBaixa reads as 0 and does not exclude the
    // row.
    for (int r = 0; r < QueryNConf->rowCount(); ++r)
        if (QueryNConf->valueAt(r, exige).isNull() && QueryNConf->valueAt(r, sit).toInt() != 10 &&
            QueryNConf->valueAt(r, sistema).toInt() != 1)
            linhas << r;
    // Rows count from 0 and record numbers from 1: if rows 2 and 5 qualify, the cursor goes to
    // record 3. With no qualifying row it goes to record 1.
    const int destino = linhas.isEmpty() ? 1 : linhas.first() + 1;
    // The leave test is asked only if the current record would change, and before the selection is
    // touched, so a refusal leaves both as they were.
    if (destino != QueryNConf->recNo() && !podeSairDoAlerta())
        return;
    grdNConf->selectRows(linhas);
    QueryNConf->setRecNo(destino);
}

void TfrmAlerta::mostraAlerta() {
    // Without a current record each detail field is set to an empty text, so nothing of the
    // previous alert stays on screen.
    const bool tem = QueryNConf->isActive() && !QueryNConf->isEmpty();
    const auto texto = [&](const char* campo) {
        return tem ? QueryNConf->fieldByName(QLatin1String(campo)).asString() : QString();
    };
    mmNConf->setPlainText(texto("mmNConf"));
    dfOpIncl->setText(texto("OPINCL"));
    dfOpBaixa->setText(texto("OPBAIXA"));
    dfPrioridade->setText(texto("vlPrioridade"));
    dfJustificativa->setText(texto("dsJustificaNConfAlerta"));
}

void TfrmAlerta::pbMaisNConfClick() {
    // The window is found by its registered class name and its inputs are set by property name, so
    // these texts must match the declarations in TfrmAlertaInc.
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmAlertaInc"),
                                     this,
                                     pbMaisNConf,
                                     {{"CdMonit", CdMonit}, {"CdCli", CdCli}}};
    bool inseriu = false;
    // Captures a local variable by reference, so it relies on the callback running before
    // AbreDialogoViagem() returns. The field is read here while the dialog still exists.
    pedido.aoFechar = [&inseriu](QWidget* janela, int) {
        inseriu = kdv::forms::windowField(janela, "FlInseriu").toBool();
    };
    kdv::trips::AbreDialogoViagem(pedido);
    if (!inseriu)
        return;
    // Tells pbRetornaClick() that the alert level has to be adjusted.
    FlAlterou = true;
    // With an open result the trip filter and the current alert are kept; without one there is
    // nothing to reopen and a full search is run.
    if (QueryNConf->isActive())
        AtualizaLista();
    else
        pesquisa(false);
}

bool TfrmAlerta::FormCloseQuery() {
    // pbRetornaClick() has already asked, so the operator is not asked a second time while it
    // closes the window.
    if (salvandoNaSaida_)
        return true;
    return podeSairDoAlerta();
}

void TfrmAlerta::pbRetornaClick() {
    // A refusal here comes before the level adjustment, so nothing is written for a window that
    // stays open.
    if (!podeSairDoAlerta())
        return;
    if (FlAlterou)
        kdv::lib::AjustaNivelAlertaMonitoracao(CdMonit);
    salvandoNaSaida_ = true;
    closeForm();
    // Reset after closing, so that a later close of the same window object is checked again.
    salvandoNaSaida_ = false;
}
