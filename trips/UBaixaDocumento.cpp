/*
 * Records by hand the four steps of a delivery at its recipient: arrival, start and end of
 * unloading, departure. Three lists feed one another: choosing a trip loads its recipients,
 * choosing a recipient loads its documents, and the current document decides which step buttons
 * are enabled. A pressed button runs its step over the whole document list, then that list is read
 * again. The fixed data of each step sits in one table that serves both the buttons and the
 * writes. While a list is being filled, carregando_ silences the trip and recipient scroll
 * handlers, so each load calls the next one explicitly once its guard has ended.
 */
#include "trips/UBaixaDocumento.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::controls::DBGrid;
using kdv::controls::GridColumn;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;

namespace {

// The four steps of a document at its recipient. The first three write the document themselves;
// the departure is the database's (ZUPSPBAIXADOCUMENTOMANUAL).
struct DefinicaoPasso {
    // UTF-8 text, hence read through QString::fromUtf8; the ampersand marks the button's shortcut
    // letter.
    const char* legenda;
    // The button's object name. criaPaginaDocumentos finds the buttons again by these names, so a
    // change here must be repeated there.
    const char* nome;
    const char* hint;
    int situacaoExigida;  // the document's state that enables the button (0: departure's rule)
    // The access right the operator must hold for the button to be enabled.
    const char* direito;
    int nova;                // the document's new state
    const char* colunaData;  // set to now
    int anterior;            // the previous state recorded
    int campo;               // cdCampo of the step's history row
    // Goes into the step's own history row; for the departure it is handed to the procedure as
    // DSJUSTIFICATIVA.
    const char* justificativa;
    int evento;  // the monitoring event
};
// Indexed by the numeric value of Passo, so the rows must stay in the enum's order. The states
// form a chain in which each new state is the one the next row requires: 4 to 5 on arrival, 5 to 6
// when unloading starts, 6 to 1 when it ends. The departure row has no date column and zeros for
// its states, because those fields are read only for the first three steps.
const DefinicaoPasso kPassos[] = {
    {"&Chegada ao Cliente", "btnChegada", "Chegada ao Cliente|Registra a chegada ao cliente", 4,
     "300013013", 5, "dtChegadaCli", 4, 2, "Chegada no Cliente", 7},
    {"&Início de Descarga", "btnIniDescarga", "Início de Descarga|Registra o início da descarga", 5,
     "300013014", 6, "dtIniCarreg", 5, 3, "Inicio de descarga", 8},
    {"&Fim de Descarga", "btnFimDescarga", "Fim de Descarga|Registra o fim da descarga", 6,
     "300013015", 1, "dtFimCarreg", 6, 4, "Fim de descarga", 9},
    {"&Saída do Cliente", "btnSaida", "Saída do Cliente|Registra a saída do cliente (entrega)", 0,
     "300013016", 0, nullptr, 0, 0, "Entrega Realizada", 4},
};

// The reference points into the static table, so it stays valid for the whole run.
const DefinicaoPasso& definicao(TfrmBaixaDocumento::Passo p) {
    return kPassos[static_cast<int>(p)];
}

// A document's row colour by its state on the trip; state 7 also has white text.
QColor corDocumento(const RecordView& r) {
    const QVariant s = r.value(QStringLiteral("flSituacao"));
    // Tested before toInt, which would turn a null state into 0. Null and unlisted states, such as
    // 4 before the arrival, both end with an invalid QColor, meaning no colour of their own.
    if (s.isNull())
        return {};
    switch (s.toInt()) {
        case 5:
            return QColor(0xC9, 0xED, 0xCD);
        case 6:
            return QColor(0xAE, 0xC9, 0xAD);
        case 1:
            return QColor(0xD0, 0xCC, 0xE6);
        case 99:
            return QColor(0xB8, 0xB3, 0xD9);
        case 7:
            return QColor(0xB0, 0x09, 0xC4);
        default:
            return {};
    }
}

// The address, city and phones of a document: its own when it names no person, the customer's
// recipient address when it has an address sequence, else the recipient's register.
QString doEndereco(const char* doc, const char* endereco, const char* registro, const char* nome) {
    // Builds one CASE expression from the column's name in each of the three sources. The choice
    // depends on cdpfj and VLSEQDEST, not on which column is filled: a document that names a
    // person never shows its own address, even when the chosen one is null. Without nome the
    // expression gets no alias, so it can be nested in a function call, as the city code is.
    return QStringLiteral(
               "CASE WHEN d.cdpfj IS NULL THEN d.%1 WHEN d.VLSEQDEST IS NOT NULL THEN "
               "e.%2 ELSE p.%3 END")
               .arg(QLatin1String(doc), QLatin1String(endereco), QLatin1String(registro)) +
           (nome ? QStringLiteral(" AS ") + QLatin1String(nome) : QString());
}

// The text is the same for every call and is therefore built once; only the bound values change. A
// document that names a person is matched by the CNPJ in the register, one without a person by the
// name written on it. The left joins keep documents that have no register or address row. The
// state comes from DocsViagem, since it belongs to the document on this trip.
const QString& sqlDocumentos() {
    static const QString sql =
        QStringLiteral(
            "SELECT d.cdDoc, d.nrDoc, d.flTpDoc, dv.flSituacao, d.dtSaidaCli, d.dtChegadaCli, "
            "d.dtIniCarreg, d.dtFimCarreg, d.dtPrevista, d.dtPrevistaSaida, d.dtRealizada, "
            "d.vlLat, d.vlLong, COALESCE(d.dsNome, p.dsNome) AS dsNome, p.nrCGCCPF, "
            "%1, %2, %3, %4, %5, %6, %7, dbo.RETORNACIDADEUF(%8) AS dsCidade, "
            "CASE d.flTpDoc WHEN 1 THEN 'NOTA FISCAL' WHEN 2 THEN 'CONHECIMENTO DE FRETE' ELSE "
            "'OUTROS' END AS dsTpDoc, "
            "CASE d.flTpOper WHEN 1 THEN 'TRANSFERÊNCIA' WHEN 2 THEN 'COLETA' WHEN 3 THEN "
            "'ENTREGA' WHEN 4 THEN 'COLETA/ENTREGA' END AS dsTpOper, "
            "dbo.F_FLSITUACAODOCCLIENTE(dv.flSituacao) AS dsSituacao, "
            "DBO.GISCONVLATFLOATTOSTR(d.vlLat) AS dsLat, DBO.GISCONVLONGFLOATTOSTR(d.vlLong) AS "
            "dsLong "
            "FROM DocsViagem dv (NOLOCK) INNER JOIN DocsCliente d (NOLOCK) ON d.cdDoc = dv.cdDoc "
            "LEFT OUTER JOIN CADASTROPFJ p (NOLOCK) ON p.CdPFJ = d.cdpfj "
            "LEFT OUTER JOIN CLIENDERDEST e (NOLOCK) ON e.CDCLI = d.cdCli AND e.CDCLIDEST = "
            "d.cdpfj AND e.VLSEQCLI = d.VLSEQDEST "
            "WHERE dv.cdViag = :CDVIAG AND ((d.cdpfj IS NOT NULL AND p.nrCGCCPF = :CNPJ) OR "
            "(d.cdpfj IS NULL AND d.dsNome = :NOME)) ORDER BY d.cdDoc, d.flTpDoc")
            .arg(doEndereco("dsRua", "DSRUA", "dsRua", "dsRua"),
                 doEndereco("nrRua", "NRRUA", "nrRua", "nrRua"),
                 doEndereco("dsComplRua", "DSCOMPLRUA", "dsComplRua", "dsComplRua"),
                 doEndereco("dsBairro", "DSBAIRRO", "dsBairro", "dsBairro"),
                 doEndereco("nrCEP", "NRCEP", "nrCEP", "nrCEP"),
                 doEndereco("nrFone1", "NRFONE1", "nrFone1", "nrFone1"),
                 doEndereco("nrFone2", "NRFONE2", "nrFone2", "nrFone2"),
                 doEndereco("cdCid", "CDCID", "CdCid", nullptr));
    return sql;
}

// Builds a read-only grid over a dataset: the grids here serve to choose a row, and data changes
// only through the step buttons. Columns fit their contents and the last one takes the remaining
// width.
DBGrid* grade(QWidget* pai, const char* nome, DataSet* dados, const QList<GridColumn>& colunas) {
    auto* g = new DBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setDataSet(dados);
    g->dataModel()->setColumns(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The content takes all spare height; the optional footer, used for the recipient count, keeps its
// natural size below it.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QWidget* conteudo,
                 QWidget* rodape = nullptr) {
    auto* g = new QGroupBox(titulo, pai);
    auto* v = new QVBoxLayout(g);
    v->addWidget(conteudo, 1);
    if (rodape)
        v->addWidget(rodape);
    return g;
}

}  // namespace

// The order matters. The datasets come first because the pages bind their grids and fields to
// them; pgBaixa exists before the pages because it is their parent; the connections come last
// because botao returns pointers that the first page sets. Nothing is queried here: Inicializa
// does that once the caller has set the trip.
TfrmBaixaDocumento::TfrmBaixaDocumento(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmBaixaDocumento"));
    setWindowTitle(QStringLiteral("Baixa de Documentos"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();

    qryViagens = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryViagens->setObjectName(QStringLiteral("qryViagens"));
    qryDest = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryDest->setObjectName(QStringLiteral("qryDest"));
    qryDocs = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryDocs->setObjectName(QStringLiteral("qryDocs"));

    lbSitViagem = new QLabel(c);
    lbSitViagem->setObjectName(QStringLiteral("lbSitViagem"));
    QFont negrito = lbSitViagem->font();
    negrito.setBold(true);
    lbSitViagem->setFont(negrito);

    pgBaixa = new QTabWidget(c);
    pgBaixa->setObjectName(QStringLiteral("pgBaixa"));
    pgBaixa->addTab(criaPaginaDocumentos(), QStringLiteral("Documentos"));
    pgBaixa->addTab(criaPaginaDetalhes(), QStringLiteral("Detalhes do Documento"));

    btnRetornar = kdv::forms::newButton(c, "btnRetornar", QStringLiteral("&Retornar"),
                                        "Retornar|Retorna para a tela anterior");
    setCancelButton(btnRetornar);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lbSitViagem);
    rodape->addStretch();
    rodape->addWidget(btnRetornar);
    auto* v = new QVBoxLayout(c);
    v->addWidget(pgBaixa, 1);
    v->addLayout(rodape);
    resize(980, 600);

    // Moving to another trip reloads everything below it. The check of carregando_ keeps a refill
    // or a locate from starting that chain for rows the operator did not choose.
    connect(qryViagens, &DataSet::afterScroll, this, [this] {
        if (!carregando_)
            kdv::forms::guarded([this] { viagemEscolhida(); });
    });
    connect(qryDest, &DataSet::afterScroll, this, [this] {
        if (!carregando_)
            kdv::forms::guarded([this] { carregaDocumentos(); });
    });
    // Buttons follow every move and every open or close of the documents, without looking at
    // carregando_: habilitaBotoes only reads the current row and the operator's rights, and starts
    // no load.
    for (auto sinal : {&DataSet::afterOpen, &DataSet::afterScroll, &DataSet::afterClose})
        connect(qryDocs, sinal, this, [this] { habilitaBotoes(); });
    // The step is captured by value, because p is gone when the button is pressed.
    for (Passo p : {Passo::Chegada, Passo::InicioDescarga, Passo::FimDescarga, Passo::Saida})
        kdv::forms::connectGuarded(botao(p), this, [this, p] { RegistraPasso(p); });
    kdv::forms::connectGuarded(btnRetornar, this, [this] { reject(); });
}

QWidget* TfrmBaixaDocumento::criaPaginaDocumentos() {
    auto* pagina = new QWidget(pgBaixa);
    pagina->setObjectName(QStringLiteral("tsDocumentos"));

    GridColumn ae{QStringLiteral("cdViag"), QStringLiteral("Nº AE")};
    // The trip the window was opened for stays green even when another one is selected: the
    // comparison is with CdViag, not with viagem_. Both lambdas read the member when called, so a
    // CdViag set after construction counts.
    ae.background = [this](const RecordView& r) {
        return r.value(QStringLiteral("cdViag")).toInt() == CdViag ? QColor(Qt::green) : QColor();
    };
    ae.foreground = [this](const RecordView& r) {
        // The opened trip keeps the normal text colour over its green background. Among the
        // others, state 3 is shown in light red and the rest in gray.
        if (r.value(QStringLiteral("cdViag")).toInt() == CdViag)
            return QColor();
        return r.value(QStringLiteral("flSituacao")).toInt() == 3 ? QColor(0xFF, 0x80, 0x80)
                                                                  : QColor(Qt::gray);
    };
    grdViagens = grade(pagina, "grdViagens", qryViagens, {ae});

    grdDest = grade(pagina, "grdDest", qryDest,
                    {{QStringLiteral("nrDest"), QStringLiteral("Nº")},
                     {QStringLiteral("dsNome"), QStringLiteral("Nome")}});
    lbQtdeDest = new QLabel(pagina);
    lbQtdeDest->setObjectName(QStringLiteral("lbQtdeDest"));

    QList<GridColumn> colunas{
        {QStringLiteral("dsNome"), QStringLiteral("Nome/Descrição do Local de Entrega")},
        {QStringLiteral("dsCidade"), QStringLiteral("Cidade (UF)")},
        {QStringLiteral("dsTpDoc"), QStringLiteral("Tipo Documento")},
        {QStringLiteral("nrDoc"), QStringLiteral("Nº Doc.")},
        {QStringLiteral("dsSituacao"), QStringLiteral("Sit. Doc.")}};
    // Taken by reference so that the colours reach the list handed to the grid. Every column gets
    // the same functions, which colours the whole row by the document's state.
    for (GridColumn& col : colunas) {
        col.background = corDocumento;
        col.foreground = [](const RecordView& r) {
            return r.value(QStringLiteral("flSituacao")).toInt() == 7 ? QColor(Qt::white)
                                                                      : QColor();
        };
    }
    grdDocs = grade(pagina, "grdDocs", qryDocs, colunas);

    auto* botoes = new QVBoxLayout;
    for (const DefinicaoPasso& d : kPassos) {
        QPushButton* b =
            kdv::forms::newButton(pagina, d.nome, QString::fromUtf8(d.legenda), d.hint);
        // Disabled until habilitaBotoes has seen a document, the trip's state and the operator's
        // rights.
        b->setEnabled(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    // The buttons were made in a loop, so the members are filled by object name. These names must
    // equal those in kPassos, otherwise the pointer is null and the connection and habilitaBotoes
    // would use it.
    btnChegada = pagina->findChild<QPushButton*>(QStringLiteral("btnChegada"));
    btnIniDescarga = pagina->findChild<QPushButton*>(QStringLiteral("btnIniDescarga"));
    btnFimDescarga = pagina->findChild<QPushButton*>(QStringLiteral("btnFimDescarga"));
    btnSaida = pagina->findChild<QPushButton*>(QStringLiteral("btnSaida"));

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(grupo(pagina, QStringLiteral("Lista de AEs"), grdViagens), 1);
    auto* meio = new QVBoxLayout;
    meio->addWidget(grupo(pagina, QStringLiteral("Selecione o Destinatário"), grdDest, lbQtdeDest),
                    2);
    meio->addWidget(grupo(pagina, QStringLiteral("Documentos"), grdDocs), 3);
    auto* h = new QHBoxLayout(pagina);
    h->addLayout(esquerda, 1);
    h->addLayout(meio, 6);
    h->addLayout(botoes);
    return pagina;
}

QWidget* TfrmBaixaDocumento::criaPaginaDetalhes() {
    auto* pagina = new QWidget(pgBaixa);
    pagina->setObjectName(QStringLiteral("tsDetalhes"));
    nvDocs = new kdv::controls::DBNavigator(pagina);
    nvDocs->setObjectName(QStringLiteral("nvDocs"));
    // The navigator, the fields below and the grid on the first page share qryDocs and so its
    // current record: moving here also changes the row that decides the step buttons.
    nvDocs->setDataSet(qryDocs);
    struct Campo {
        const char* titulo;
        const char* nome;
    };
    // Each second entry must be a column name or alias produced by sqlDocumentos; it also gives
    // the field its object name, with "ed" in front.
    static const Campo campos[] = {{"Nº Documento", "nrDoc"},
                                   {"Tipo Documento", "dsTpDoc"},
                                   {"Data Prev Chegada", "dtPrevista"},
                                   {"Data Prev Saída", "dtPrevistaSaida"},
                                   {"Data Realizada", "dtRealizada"},
                                   {"Nome", "dsNome"},
                                   {"Logradouro", "dsRua"},
                                   {"Número", "nrRua"},
                                   {"Complemento", "dsComplRua"},
                                   {"Bairro", "dsBairro"},
                                   {"CEP", "nrCEP"},
                                   {"Cidade", "dsCidade"},
                                   {"Telefone Fixo", "nrFone1"},
                                   {"Celular", "nrFone2"},
                                   {"Latitude", "dsLat"},
                                   {"Longitude", "dsLong"},
                                   {"Tipo de Operação", "dsTpOper"},
                                   {"Nº CNPJ", "nrCGCCPF"}};
    auto* g = new QGridLayout;
    int i = 0;
    // Two label and field pairs per row. For the sixth entry, dsNome, i is 5: row 5 / 2 = 2, label
    // in column (5 % 2) * 2 = 2, field in column 3. The 18 entries fill nine rows.
    for (const Campo& c : campos) {
        auto* e = new kdv::controls::DBEdit(pagina);
        e->setObjectName(QStringLiteral("ed") + QLatin1String(c.nome));
        e->setReadOnly(true);
        e->setDataSource(qryDocs, QLatin1String(c.nome));
        g->addWidget(new QLabel(QString::fromUtf8(c.titulo), pagina), i / 2, (i % 2) * 2);
        g->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(nvDocs, 0, Qt::AlignLeft);
    v->addLayout(g);
    v->addStretch();
    return pagina;
}

// The departure leaves the switch and shares the final return, so the function returns a button
// for any value.
QPushButton* TfrmBaixaDocumento::botao(Passo passo) const {
    switch (passo) {
        case Passo::Chegada:
            return btnChegada;
        case Passo::InicioDescarga:
            return btnIniDescarga;
        case Passo::FimDescarga:
            return btnFimDescarga;
        case Passo::Saida:
            break;
    }
    return btnSaida;
}

// Starts or restarts the window. CdViag, CdMonit, CdCli and the last position must be set before
// the call, since the queries below read them.
void TfrmBaixaDocumento::Inicializa() {
    FlAlterou = false;
    lbSitViagem->clear();
    pgBaixa->setCurrentIndex(0);
    // Set before the query, so that viagem_ still holds the requested trip if no row comes back.
    viagem_ = CdViag;
    {
        // Opening the query and locating the trip both move the cursor. With the handlers silent,
        // the recipients and documents are loaded once, by the call after this block, and not also
        // for the row the query opens on.
        const QScopedValueRollback<bool> carregando(carregando_, true);
        // Without a monitoring number only the requested trip is listed; with one, all trips of
        // that monitoring, highest number first.
        if (CdMonit < 1)
            kdv::SelectSQL(*qryViagens,
                           QStringLiteral("SELECT cdViag, flSituacao FROM VIAGEM (NOLOCK) WHERE "
                                          "cdViag = :CDVIAG"),
                           {{QStringLiteral("CDVIAG"), CdViag}});
        else
            kdv::SelectSQL(*qryViagens,
                           QStringLiteral("SELECT cdViag, flSituacao FROM VIAGEM (NOLOCK) WHERE "
                                          "cdMonitViag = :CDMONIT ORDER BY cdViag DESC"),
                           {{QStringLiteral("CDMONIT"), CdMonit}});
        // With several trips listed the requested one need not be first, so it is made current
        // before viagemEscolhida reads the row.
        if (qryViagens->isActive())
            qryViagens->locate({QStringLiteral("cdViag")}, {CdViag});
    }
    viagemEscolhida();
}

void TfrmBaixaDocumento::viagemEscolhida() {
    if (qryViagens->isActive() && !qryViagens->isEmpty()) {
        viagem_ = qryViagens->fieldByName(QStringLiteral("cdViag")).value().toInt();
        situacaoViagem_ = qryViagens->fieldByName(QStringLiteral("flSituacao")).value().toInt();
        lbSitViagem->setText(QStringLiteral("Sit: ") + kdv::DescSituacaoViagem(situacaoViagem_));
    } else {
        // Steps need a trip in state 1, so 0 keeps every button disabled. The recipients are still
        // loaded, for the number viagem_ already holds.
        situacaoViagem_ = 0;
    }
    carregaDestinatarios();
}

void TfrmBaixaDocumento::carregaDestinatarios() {
    {
        const QScopedValueRollback<bool> carregando(carregando_, true);
        // One row per recipient, numbered by the lowest nrSeq among its documents and then by
        // name. dsNome is made for display, upper-cased and completed from the register; dsNomeDoc
        // keeps the name as written on the document, because carregaDocumentos compares with it.
        kdv::SelectSQL(
            *qryDest,
            QStringLiteral(
                "SELECT ROW_NUMBER() OVER (ORDER BY MIN(d.nrSeq), UPPER(COALESCE(d.dsNome, "
                "p.dsNome))) AS nrDest, UPPER(COALESCE(d.dsNome, p.dsNome)) AS dsNome, d.dsNome "
                "AS dsNomeDoc, d.cdpfj AS cdPfj, p.nrCGCCPF, d.VLSEQDEST, MIN(d.nrSeq) AS nrSeq, "
                "MAX(d.vlLat) AS vlLat, MAX(d.vlLong) AS vlLong, "
                "dbo.RETORNACIDADEUF(MAX(COALESCE(d.cdCid, p.CdCid))) AS dsCidade "
                "FROM DocsViagem dv (NOLOCK) INNER JOIN DocsCliente d (NOLOCK) ON d.cdDoc = "
                "dv.cdDoc LEFT OUTER JOIN CADASTROPFJ p (NOLOCK) ON p.CdPFJ = d.cdpfj "
                "WHERE dv.cdViag = :CDVIAG "
                "GROUP BY d.dsNome, p.dsNome, d.cdpfj, p.nrCGCCPF, d.VLSEQDEST ORDER BY 1"),
            {{QStringLiteral("CDVIAG"), viagem_}});
        const int n = qryDest->isActive() ? qryDest->recordCount() : 0;
        lbQtdeDest->setText(n > 0 ? QString::number(n) + QStringLiteral(" destinatários listados")
                                  : QString());
        // the recipient nearest to the vehicle, when its position is known
        if (n > 0 && (VlUltPosLat != 0 || VlUltPosLong != 0)) {
            // Latitude and longitude both zero count as position unknown, so this is skipped. The
            // answer is used only when the query worked, gave a row and the number is positive;
            // the && order keeps field 0 from being read otherwise. If that person is not on this
            // trip, locate has nothing to find.
            DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
            if (kdv::SelectSQL(q,
                               QStringLiteral("SELECT dbo.GetDestinatarioMaisProximo(:LAT, :LNG, "
                                              "5000, :CDCLI)"),
                               {{QStringLiteral("LAT"), VlUltPosLat},
                                {QStringLiteral("LNG"), VlUltPosLong},
                                {QStringLiteral("CDCLI"), CdCli}}) &&
                !q.isEmpty() && q.field(0)->asInteger() > 0)
                qryDest->locate({QStringLiteral("cdPfj")}, {q.field(0)->value()});
        }
    }
    // Called outside the guarded block, after the nearest recipient has been located, so the
    // documents are read once and for the final selection.
    carregaDocumentos();
}

void TfrmBaixaDocumento::carregaDocumentos() {
    if (!qryDest->isActive() || qryDest->isEmpty()) {
        // Without a recipient the previous one's documents must not stay on screen, nor their
        // buttons enabled.
        qryDocs->close();
        habilitaBotoes();
        return;
    }
    // CNPJ and name are both bound; the query uses the one that fits each document. The trip is
    // viagem_, the one selected in the list, which may differ from CdViag.
    kdv::SelectSQL(
        *qryDocs, sqlDocumentos(),
        {{QStringLiteral("CDVIAG"), viagem_},
         {QStringLiteral("CNPJ"), qryDest->fieldByName(QStringLiteral("nrCGCCPF")).value()},
         {QStringLiteral("NOME"), qryDest->fieldByName(QStringLiteral("dsNomeDoc")).value()}});
    habilitaBotoes();
}

void TfrmBaixaDocumento::habilitaBotoes() {
    const bool temDocumento = qryDocs->isActive() && !qryDocs->isEmpty();
    // Every step also needs a trip in state 1, whatever the document's own state.
    const bool podeGravar = temDocumento && situacaoViagem_ == 1;
    const QVariant situacao =
        temDocumento ? qryDocs->fieldByName(QStringLiteral("flSituacao")).value() : QVariant();
    bool algum = false;
    for (Passo p : {Passo::Chegada, Passo::InicioDescarga, Passo::FimDescarga}) {
        const DefinicaoPasso& d = definicao(p);
        // The null test comes before toInt so that a missing state is not taken for 0. The three
        // required states differ, so at most one of these buttons is enabled at a time.
        const bool pode = podeGravar && !situacao.isNull() &&
                          situacao.toInt() == d.situacaoExigida &&
                          kdv::PossuiDireitoAcesso(QLatin1String(d.direito));
        botao(p)->setEnabled(pode);
        algum = algum || pode;
    }
    // The departure is offered only when no earlier step is enabled and no departure time is
    // recorded. With state 4 and the arrival right, only the arrival is enabled; with state 1,
    // after unloading, none of the three matches and the departure opens. podeGravar comes first
    // because it proves there is a row to read.
    btnSaida->setEnabled(podeGravar && !algum &&
                         qryDocs->fieldByName(QStringLiteral("dtSaidaCli")).isNull() &&
                         kdv::PossuiDireitoAcesso(QLatin1String(definicao(Passo::Saida).direito)));
}

// Writes one of the first three steps for the current document, in a transaction of its own. The
// departure must not come here: its colunaData is null and the first UPDATE needs a column name.
bool TfrmBaixaDocumento::gravaPasso(Passo passo, const QDateTime& agora) {
    const DefinicaoPasso& d = definicao(passo);
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Uses the name of the connection that opens the transaction, so the statements run inside it.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    // One set of values serves the four statements, each using a part of it. The history table
    // receives states and times as text, hence the second forms NOVATEXTO and AGORATEXTO.
    const kdv::db::Params p{
        {QStringLiteral("CDDOC"), qryDocs->fieldByName(QStringLiteral("cdDoc")).value()},
        {QStringLiteral("CDVIAG"), viagem_},
        {QStringLiteral("AGORA"), agora},
        {QStringLiteral("AGORATEXTO"), kdv::lib::textoDataHora(agora)},
        {QStringLiteral("NOVA"), d.nova},
        {QStringLiteral("NOVATEXTO"), QString::number(d.nova)},
        {QStringLiteral("ANTERIOR"), QString::number(d.anterior)},
        {QStringLiteral("CAMPO"), d.campo},
        {QStringLiteral("JUSTIFICATIVA"), QString::fromUtf8(d.justificativa)},
        {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()}};
    // For an arrival: DocsCliente gets state 5 and dtChegadaCli, DocsViagem gets state 5 for this
    // trip, and the history gets two rows, cdCampo 1 from "4" to "5" and cdCampo 2 from null to
    // the time. The date column is put into the text because a column name cannot be a bound
    // parameter; it comes only from kPassos.
    const QString comandos[] = {
        QStringLiteral("UPDATE DocsCliente SET dtAlter = :AGORA, flTipoBaixaDocumento = 1, "
                       "flSituacao = :NOVA, %1 = :AGORA WHERE cdDoc = :CDDOC")
            .arg(QLatin1String(d.colunaData)),
        QStringLiteral("UPDATE DocsViagem SET flSituacao = :NOVA, dtAlter = :AGORA WHERE cdDoc = "
                       ":CDDOC AND cdViag = :CDVIAG"),
        QStringLiteral("INSERT INTO histDocumentoManual (cdDoc, dtIncl, cdOpIncl, cdCampo, "
                       "vlAnterior, vlAtual, dsJustificativa) VALUES (:CDDOC, :AGORA, :CDOP, 1, "
                       ":ANTERIOR, :NOVATEXTO, 'Situação alterada')"),
        QStringLiteral("INSERT INTO histDocumentoManual (cdDoc, dtIncl, cdOpIncl, cdCampo, "
                       "vlAnterior, vlAtual, dsJustificativa) VALUES (:CDDOC, :AGORA, :CDOP, "
                       ":CAMPO, NULL, :AGORATEXTO, :JUSTIFICATIVA)")};
    // every statement is checked: the first that fails undoes the document's others
    conexao.beginTransaction();
    try {
        for (const QString& sql : comandos) {
            q.setSql(sql);
            q.setParams(p);
            q.execSql();
        }
        conexao.commit();
        return true;
    } catch (const std::exception& e) {
        // The error may arrive when no transaction is open any more, and then there is nothing to
        // roll back. The rollback comes before the message, so the transaction is not held open
        // while the operator reads it.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return false;
    }
}

// Hands the current document's departure to the database procedure. Coordinates and earlier step
// times are passed as the row holds them, so a step that was not recorded goes as null.
bool TfrmBaixaDocumento::gravaSaida() {
    // Read from the server for each document, unlike the other steps, which share one time. The
    // same value serves as closing time and as departure time.
    const QDateTime baixa = kdv::DataHoraServidor();
    const auto campo = [this](const char* nome) {
        return qryDocs->fieldByName(QLatin1String(nome)).value();
    };
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    try {
        q.setSql(QStringLiteral(
            "EXEC ZUPSPBAIXADOCUMENTOMANUAL :CDDOC, :CDOP, :DSJUSTIFICATIVA, :VLLAT, :VLLONG, "
            ":FLENTREGUE, :DTBAIXA, :DTCHEGADACLI, :DTINICARREG, :DTFIMCARREG, :DTSAIDACLI, "
            ":DSREFERENCIA, :FLTIPOBAIXADOCUMENTO"));
        q.setParams(
            {{QStringLiteral("CDDOC"), campo("cdDoc")},
             {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
             {QStringLiteral("DSJUSTIFICATIVA"),
              QString::fromUtf8(definicao(Passo::Saida).justificativa)},
             {QStringLiteral("VLLAT"), campo("vlLat")},
             {QStringLiteral("VLLONG"), campo("vlLong")},
             {QStringLiteral("FLENTREGUE"), 1},
             {QStringLiteral("DTBAIXA"), baixa},
             {QStringLiteral("DTCHEGADACLI"), campo("dtChegadaCli")},
             {QStringLiteral("DTINICARREG"), campo("dtIniCarreg")},
             {QStringLiteral("DTFIMCARREG"), campo("dtFimCarreg")},
             {QStringLiteral("DTSAIDACLI"), baixa},
             {QStringLiteral("DSREFERENCIA"), QStringLiteral("BAIXADO PELO OPERADOR - RORUVODA")},
             {QStringLiteral("FLTIPOBAIXADOCUMENTO"), 1}});
        q.execSql();
        return true;
    } catch (const std::exception& e) {
        // As in gravaPasso, the error is shown here and only false goes back, so RegistraPasso
        // stops without a second message.
        kdv::MostraErroBanco(e);
        return false;
    }
}

// Every document of the recipient's list, first to last; a failing one ends the step there. The
// monitoring event is written once a document was recorded, and the list is read again so the
// screen shows what was written.
void TfrmBaixaDocumento::RegistraPasso(Passo passo) {
    if (!qryDocs->isActive() || qryDocs->isEmpty())
        return;
    const DefinicaoPasso& d = definicao(passo);
    // Taken once, so all documents of an arrival or unloading step carry the same time, as does
    // the monitoring event.
    const QDateTime agora = kdv::base::now();
    int gravados = 0;
    {
        const QScopedValueRollback<bool> carregando(carregando_, true);
        // Both write methods read the current row of qryDocs, so the loop moves the dataset
        // itself. Documents recorded before a failure stay recorded: if the second of three fails,
        // gravados is 1, the third is not tried, and the event is still written.
        for (qryDocs->first(); !qryDocs->eof(); qryDocs->next()) {
            const bool gravou = passo == Passo::Saida ? gravaSaida() : gravaPasso(passo, agora);
            if (!gravou)
                break;
            ++gravados;
        }
    }
    if (gravados > 0) {
        // Tells the caller that something was written; it goes back to false only in Inicializa.
        FlAlterou = true;
        QString erro;
        kdv::lib::GravaMonitEvento(CdMonit, viagem_, d.evento, -1, -1, QDateTime(), erro,
                                   QStringLiteral("BAIXA DE DOCUMENTOS - RORUVODA - MANUAL"), 0, 0,
                                   kdv::CodigoUsuario().toInt(), agora, 0, 0);
    }
    // Runs even when nothing was recorded. The reread states also move the buttons on: after an
    // arrival the document is in state 5, which enables the start of unloading if the operator has
    // that right.
    carregaDocumentos();
}
