/*
 * Searches the non-conformities of a monitoring and lets the operator read, add, delete and resend
 * them. The opener sets the codes and then calls Inicializa, which loads the filter lists, applies
 * the user's rights and runs the first search. The search turns the filters into one query whose
 * rows also carry the details, so moving through the grid fills the detail fields without going
 * back to the database. Adding and deleting end by running the same search again, with whatever
 * filters are then set. Deleting and resending work on the dataset's current row, read through a
 * helper that gives a null value when there is none.
 */
#include "trips/UNConfViag.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "tech/lib/UFuncIntegracao.h"
#include "trips/DialogoViagem.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::ui::MsgButton;

namespace {

// Must agree with the mask in campoData, since periodo parses the field's text with it.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");
const QString kAtencao = QStringLiteral("Atenção!");
// Product code that marks non-conformity lines in the customer invoices; pbMenosClick uses it to
// see whether a record was billed.
constexpr int kProdutoNConf = 5;

bool direito(const char* codigo) {
    return kdv::PossuiDireitoAcesso(QLatin1String(codigo));
}

// The mask keeps the slashes in the text even when no digit was typed, so an untouched field reads
// "//" and not an empty string. Use vazia to test it.
QLineEdit* campoData(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

QLineEdit* somenteLeitura(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// Drops the mask's slashes before testing. "//" counts as empty, while a lone day such as "12//"
// does not and goes on to fail as a date in periodo.
bool vazia(const QLineEdit* campo) {
    return campo->text().remove(u'/').trimmed().isEmpty();
}

// A "De"/"Até" pair: false when it is half filled, does not convert or ends before it starts.
bool periodo(const QLineEdit* de, const QLineEdit* ate, QDateTime& ini, QDateTime& fim) {
    // Both results start invalid, and an empty pair returns true with them still so. Callers must
    // check isValid to tell "no period" from a real one.
    ini = fim = {};
    if (vazia(de) && vazia(ate))
        return true;
    // A half-filled pair fails here because the empty side does not parse, and so does an
    // impossible day such as 31/02.
    const QDate d1 = QDate::fromString(de->text(), kFormatoData);
    const QDate d2 = QDate::fromString(ate->text(), kFormatoData);
    if (!d1.isValid() || !d2.isValid() || d2 < d1)
        return false;
    // Stretches the pair to whole days. From 10/03 to 10/03 becomes 00:00:00 to 23:59:59 of that
    // day, so records with a time of day still fall inside.
    ini = QDateTime(d1, QTime(0, 0, 0));
    fim = QDateTime(d2, QTime(23, 59, 59));
    return true;
}

}  // namespace

// Builds both tabs and connects the buttons, but reads nothing; the data waits for Inicializa,
// when the opener's codes are known.
TfrmNConfViag::TfrmNConfViag(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmNConfViag"));
    setWindowTitle(QStringLiteral("Não Conformidades"));
    setPosition(Position::OwnerFormCenter);
    // Asks for a fixed-size dialog frame with a title and no system menu or close button, which
    // leaves pbRetorna as the visible way out. Set before the window is shown, as changing the
    // flags of a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    auto* raiz = new QVBoxLayout(client());
    auto* titulo = new QLabel(QStringLiteral("Histórico de Não Conformidades"), client());
    titulo->setObjectName(QStringLiteral("lTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    raiz->addWidget(titulo);
    pgNConf = new QTabWidget(client());
    pgNConf->setObjectName(QStringLiteral("pgNConf"));
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    tbPesquisa = new QWidget;
    tbPesquisa->setObjectName(QStringLiteral("tbPesquisa"));
    tbLista = new QWidget;
    tbLista->setObjectName(QStringLiteral("tbLista"));
    // Added first so that the window opens on the list and not on the filters.
    pgNConf->addTab(tbLista, QStringLiteral("Não Conformidades"));
    pgNConf->addTab(tbPesquisa, QStringLiteral("Pesquisa"));
    montaPesquisa(tbPesquisa);
    montaLista(tbLista);
    raiz->addWidget(pgNConf, 1);
    pbRetorna = kdv::forms::newButton(client(), "pbRetorna", QStringLiteral("&Retornar"),
                                      "Retornar|Fecha a janela");
    setCancelButton(pbRetorna);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(pbRetorna);
    raiz->addLayout(rodape);
    connect(pbRetorna, &QPushButton::clicked, this, [this] { closeForm(); });
    resize(980, 620);
}

// Lays out the filters on a six-column grid. Nothing is searched while they change; the search
// reads them when the button is pressed.
void TfrmNConfViag::montaPesquisa(QWidget* pagina) {
    auto* grade = new QGridLayout(pagina);
    ckEnviadas = new QCheckBox(QStringLiteral("Enviadas ao cliente"), pagina);
    ckEnviadas->setObjectName(QStringLiteral("ckEnviadas"));
    ckNaoEnviadas = new QCheckBox(QStringLiteral("Não enviadas"), pagina);
    ckNaoEnviadas->setObjectName(QStringLiteral("ckNaoEnviadas"));
    // Both boxes start checked, the same state pbLimparClick restores; keep the two in step.
    ckEnviadas->setChecked(true);
    ckNaoEnviadas->setChecked(true);
    auto* situacoes = new QHBoxLayout;
    situacoes->addWidget(ckEnviadas);
    situacoes->addWidget(ckNaoEnviadas);
    situacoes->addStretch();
    grade->addLayout(situacoes, 0, 0, 1, 6);
    // Adds a label and a combo box on one row and returns the combo for its member. The items come
    // later, from Inicializa.
    const auto lista = [&](const char* nome, const char* rotulo, int linha) {
        auto* c = new QComboBox(pagina);
        c->setObjectName(QLatin1String(nome));
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), linha, 0);
        grade->addWidget(c, linha, 1, 1, 5);
        return c;
    };
    cbTipo = lista("cbTipo", "Tipo de Não Conformidade", 1);
    cbOperador = lista("cbOperador", "Operador que Incluiu", 2);
    cbClasse = lista("cbClasse", "Classe de Não Conformidade", 3);
    // Takes the two member pointers by reference because it creates the fields and must store them
    // in the class, where the search and the clearing find them.
    const auto datas = [&](const char* rotulo, int linha, QLineEdit*& de, QLineEdit*& ate,
                           const char* nomeDe, const char* nomeAte) {
        de = campoData(pagina, nomeDe);
        ate = campoData(pagina, nomeAte);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), linha, 0);
        grade->addWidget(new QLabel(QStringLiteral("De"), pagina), linha, 1);
        grade->addWidget(de, linha, 2);
        grade->addWidget(new QLabel(QStringLiteral("Até"), pagina), linha, 3);
        grade->addWidget(ate, linha, 4);
    };
    datas("Data da Não Conformidade", 4, dfDtNConfIni, dfDtNConfFim, "dfDtNConfIni",
          "dfDtNConfFim");
    datas("Data da Inclusão:", 5, dfDtInclIni, dfDtInclFim, "dfDtInclIni", "dfDtInclFim");
    lbl30Dias = new QLabel(
        QStringLiteral("*** Listando somente as NCs geradas nos últimos 30 dias"), pagina);
    lbl30Dias->setObjectName(QStringLiteral("lbl30Dias"));
    // Hidden until a search without periods applies the 30-day limit; pbPesquisarClick shows or
    // hides it each time it gets past the date checks.
    lbl30Dias->setVisible(false);
    grade->addWidget(lbl30Dias, 6, 0, 1, 6);
    pbPesquisar = kdv::forms::newButton(pagina, "pbPesquisar", QStringLiteral("&Pesquisar"),
                                        "Pesquisar|Pesquisa as Não Conformidades");
    pbLimpar = kdv::forms::newButton(pagina, "pbLimpar", QStringLiteral("&Limpar"),
                                     "Limpar|Limpa os parâmetros da pesquisa");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbPesquisar);
    botoes->addWidget(pbLimpar);
    grade->addLayout(botoes, 7, 0, 1, 6);
    // The empty row 8 takes the spare height, which keeps the filters together at the top.
    grade->setRowStretch(8, 1);
    grade->setColumnStretch(5, 1);
    kdv::forms::connectGuarded(pbPesquisar, this, [this] { pbPesquisarClick(); });
    kdv::forms::connectGuarded(pbLimpar, this, [this] { pbLimparClick(); });
}

// Builds the grid, the detail fields and the action buttons. The signals are connected last, when
// the widgets that mostraLinha writes to already exist.
void TfrmNConfViag::montaLista(QWidget* pagina) {
    auto* raiz = new QVBoxLayout(pagina);
    QueryNConf = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryNConf->setObjectName(QStringLiteral("QueryNConf"));
    grdNConf = new kdv::controls::DBGrid(pagina);
    grdNConf->setObjectName(QStringLiteral("grdNConf"));
    grdNConf->setDataSet(QueryNConf);
    // Several rows can be marked, but deleting and resending read the dataset's current row and
    // not the marked set.
    grdNConf->setMultiSelect(true);
    kdv::controls::GridColumn data{QStringLiteral("dtNConf"), QStringLiteral("Data da Não Conf.")};
    // Formats the date with its time for display. A null date gives an empty cell, as an invalid
    // date converts to empty text.
    data.calculated = [](const RecordView& r) {
        return r.value(QStringLiteral("dtNConf")).toDateTime().toString(kFormatoDataHora);
    };
    kdv::controls::GridColumn situacao{QStringLiteral("flSituacao"), QStringLiteral("Situação")};
    // Shows the description in place of the stored number; a null situation is converted to 0
    // first.
    situacao.calculated = [](const RecordView& r) {
        return kdv::DescSituacaoNConf(r.value(QStringLiteral("flSituacao")).toInt());
    };
    grdNConf->dataModel()->setColumns(
        {data,
         {QStringLiteral("dstiponconf"), QStringLiteral("Tipo da Não Conformidade")},
         {QStringLiteral("cdClasseNConf"), QStringLiteral("Classe")},
         {QStringLiteral("dsClasse"), QStringLiteral("Classe")},
         {QStringLiteral("dsNomeOpIncl"), QStringLiteral("Operador que Incluiu")},
         {QStringLiteral("NomeMot"), QStringLiteral("Motorista que Recebeu a NC")},
         situacao});
    raiz->addWidget(grdNConf, 3);

    mmDescricao = new QPlainTextEdit(pagina);
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));
    mmDescricao->setReadOnly(true);
    dfIncluidoPor = somenteLeitura(pagina, "dfIncluidoPor");
    dfDtIncl = somenteLeitura(pagina, "dfDtIncl");
    dfDtIncl->setMinimumWidth(150);
    dfAE = somenteLeitura(pagina, "dfAE");
    dfPlaca = somenteLeitura(pagina, "dfPlaca");
    dfRastreador = somenteLeitura(pagina, "dfRastreador");
    btnCopiar =
        kdv::forms::newButton(pagina, "btnCopiar", QStringLiteral("&Copiar Descrição da NC"),
                              "Copiar|Copia a descrição da Não Conformidade");
    auto* detalhe = new QGridLayout;
    detalhe->addWidget(mmDescricao, 0, 0, 4, 1);
    detalhe->addWidget(new QLabel(QStringLiteral("Incluido por"), pagina), 0, 1);
    detalhe->addWidget(dfIncluidoPor, 0, 2);
    detalhe->addWidget(new QLabel(QStringLiteral("em"), pagina), 0, 3);
    detalhe->addWidget(dfDtIncl, 0, 4);
    detalhe->addWidget(new QLabel(QStringLiteral("Nº A. E."), pagina), 1, 1);
    detalhe->addWidget(dfAE, 1, 2);
    detalhe->addWidget(new QLabel(QStringLiteral("Placa"), pagina), 2, 1);
    detalhe->addWidget(dfPlaca, 2, 2);
    detalhe->addWidget(new QLabel(QStringLiteral("Rastreador"), pagina), 2, 3);
    detalhe->addWidget(dfRastreador, 2, 4);
    detalhe->addWidget(btnCopiar, 3, 1, 1, 2);
    detalhe->setColumnStretch(0, 1);
    raiz->addLayout(detalhe, 2);

    // These addresses are passed along both when resending and when asking for a record to be
    // disregarded after its deletion.
    lblEmails =
        new QLabel(QStringLiteral("Email(s) exclusivo(s) para REENVIO da NC selecionada"), pagina);
    lblEmails->setObjectName(QStringLiteral("lblEmails"));
    dfEmails = new QLineEdit(pagina);
    dfEmails->setObjectName(QStringLiteral("dfEmails"));
    pbMais = kdv::forms::newButton(pagina, "pbMais", QStringLiteral("+"),
                                   "Inclui nova Não Conformidade.|Inclui nova Não Conformidade.");
    pbMenos = kdv::forms::newButton(pagina, "pbMenos", QStringLiteral("-"),
                                    "Exclui Não Conformidade.|Exclui Não Conformidade.");
    btnReenvia = kdv::forms::newButton(
        pagina, "btnReenvia", QStringLiteral("Reenviar"),
        "Reenvia a Não Conformidade selecionada.|Reenvia a Não Conformidade selecionada.");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(pbMais);
    botoes->addWidget(pbMenos);
    botoes->addWidget(btnReenvia);
    botoes->addWidget(lblEmails);
    botoes->addWidget(dfEmails, 1);
    raiz->addLayout(botoes);

    // Keeps the detail fields on the current row as the operator moves through the grid.
    connect(QueryNConf, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { mostraLinha(); }); });
    // Opening refreshes the details as well, so a search that finds nothing blanks them and does
    // not leave the last record's text.
    connect(QueryNConf, &DataSet::afterOpen, this,
            [this] { kdv::forms::guarded([this] { mostraLinha(); }); });
    kdv::forms::connectGuarded(btnCopiar, this, [this] { btnCopiarClick(); });
    kdv::forms::connectGuarded(pbMais, this, [this] { pbMaisClick(); });
    kdv::forms::connectGuarded(pbMenos, this, [this] { pbMenosClick(); });
    kdv::forms::connectGuarded(btnReenvia, this, [this] { btnReenviaClick(); });
}

// To be called after the opener has set the codes. The lists and rights come first and the search
// last, since the search reads the combos' current choice.
void TfrmNConfViag::Inicializa() {
    // Expects the code in column 0 and the text in column 1 of the query. The code is kept as item
    // data, which the search passes on as the parameter. A failed query leaves the list empty.
    const auto carrega = [](QComboBox* combo, const QString& sql, const kdv::db::Params& p = {}) {
        combo->clear();
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        if (kdv::SelectSQL(q, sql, p))
            for (int r = 0; r < q.rowCount(); ++r)
                combo->addItem(q.valueAt(r, 1).toString(), q.valueAt(r, 0));
        // Needed because a combo box selects its first item when it is filled. Left that way, the
        // first search would be filtered by a choice nobody made.
        combo->setCurrentIndex(-1);
    };
    // Uses the same class range, 100 to 200, as the search, so the types offered are ones it can
    // return.
    carrega(cbTipo, QStringLiteral("SELECT cdTpNConf, dstiponconf FROM tiponconf (NOLOCK) WHERE "
                                   "cdclassenconf BETWEEN 100 AND 200 ORDER BY dstiponconf, "
                                   "cdclassenconf"));
    // Lists the operators that have an OPPAS row with CDPAS 1.
    carrega(cbOperador,
            QStringLiteral("SELECT O.CDOP, O.DSNOMEOP FROM OP O (NOLOCK) WHERE O.CDOP IN (SELECT "
                           "P.CDOP FROM OPPAS P (NOLOCK) WHERE P.CDPAS = 1) ORDER BY O.DSNOMEOP"));
    // With the right, :todas is 1 and the classes in the range are listed; without it, :todas is 0
    // and 106, 107 and 108 drop out. The search repeats this exclusion, so change both together.
    carrega(cbClasse,
            QStringLiteral("SELECT cdcodigo, dsdesc FROM COMBOFIXA (NOLOCK) WHERE dschave = "
                           "'NCONFCLASSE' AND cdcodigo BETWEEN 100 AND 200 AND (:todas = 1 OR "
                           "cdcodigo NOT IN (106, 107, 108)) ORDER BY dsdesc"),
            {{QStringLiteral("todas"), direito("300002009") ? 1 : 0}});
    // Adding depends on the monitoring being in progress, as told by the opener, while deleting
    // and resending depend on the user's rights.
    pbMais->setEnabled(FlMonitAndamento);
    pbMenos->setEnabled(direito("300002001"));
    btnReenvia->setEnabled(direito("300002002"));
    lblEmails->setVisible(direito("300002003"));
    dfEmails->setVisible(direito("300002003"));
    // The plate and the tracker come from the opener and not from the selected row, which is why
    // mostraLinha does not touch them.
    dfPlaca->setText(NrPlaca);
    dfRastreador->setText(CdEndRastr);
    // Without a monitoring code the window opens with no search, as the query is tied to it.
    if (CdMonit > 0)
        pbPesquisarClick();
}

// The grid takes the focus at each showing, after the base class has done its part, so the arrow
// keys move through the rows at once.
void TfrmNConfViag::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    grdNConf->setFocus();
}

// Collects conditions in filtros and their values in p, then joins them to a fixed query. A
// condition and its parameter are added together, so the query text and the values stay matched.
void TfrmNConfViag::pbPesquisarClick() {
    QDateTime nconfIni, nconfFim, inclIni, inclFim;
    // A wrong period in either pair ends the search before anything changes: the list and the
    // 30-day notice stay as they were.
    if (!periodo(dfDtNConfIni, dfDtNConfFim, nconfIni, nconfFim) ||
        !periodo(dfDtInclIni, dfDtInclFim, inclIni, inclFim))
        return;
    kdv::db::Params p{{QStringLiteral("cdMonit"), CdMonit}};
    QStringList filtros;
    QStringList situacoes;
    if (ckEnviadas->isChecked())
        situacoes << QStringLiteral("1");
    if (ckNaoEnviadas->isChecked())
        situacoes << QStringLiteral("0");
    // Records without a situation pass whichever boxes are checked. With just "Enviadas" the
    // condition accepts null or 1; with both, null, 1 or 0; with neither, null alone. This also
    // means filtros is never empty.
    filtros << (situacoes.isEmpty()
                    ? QStringLiteral("N.FLSITUACAO IS NULL")
                    : QStringLiteral("(N.FLSITUACAO IS NULL OR N.FLSITUACAO IN (") +
                          situacoes.join(QStringLiteral(", ")) + QStringLiteral("))"));
    // A combo at index -1 adds no condition. Otherwise the selected code goes in as a parameter,
    // under the name its condition uses.
    const auto escolha = [&](QComboBox* c, const char* nome, const char* condicao) {
        if (c->currentIndex() < 0)
            return;
        p.set(QLatin1String(nome), c->currentData());
        filtros << QLatin1String(condicao);
    };
    escolha(cbTipo, "cdTpNConf", "N.CDTPNCONF = :cdTpNConf");
    escolha(cbOperador, "cdOpIncl", "N.CDOPINCL = :cdOpIncl");
    escolha(cbClasse, "cdClasse", "T.cdClasseNConf = :cdClasse");
    if (nconfIni.isValid()) {
        p.set(QStringLiteral("nconfIni"), nconfIni);
        p.set(QStringLiteral("nconfFim"), nconfFim);
        filtros << QStringLiteral("N.DTNCONF BETWEEN :nconfIni AND :nconfFim");
    }
    // The 30-day limit applies when both periods are empty. Filling in the non-conformity period
    // alone lifts it, and the inclusion date is then not filtered.
    const bool ultimos30 = !nconfIni.isValid() && !inclIni.isValid();
    if (ultimos30) {
        // Counts back from the server's clock, so a wrong clock on the workstation does not shift
        // the window. There is no upper limit in this case.
        inclIni = kdv::DataHoraServidor().addDays(-30);
        filtros << QStringLiteral("N.DTINCL > :inclIni") << QStringLiteral("M.DTINCL > :inclIni");
        p.set(QStringLiteral("inclIni"), inclIni);
    } else if (inclIni.isValid()) {
        // The inclusion period is required of both the non-conformity and its link to the
        // monitoring, as each table has its own DTINCL.
        p.set(QStringLiteral("inclIni"), inclIni);
        p.set(QStringLiteral("inclFim"), inclFim);
        filtros << QStringLiteral("N.DTINCL BETWEEN :inclIni AND :inclFim")
                << QStringLiteral("M.DTINCL BETWEEN :inclIni AND :inclFim");
    }
    lbl30Dias->setVisible(ultimos30);
    // Applies even when no class is chosen; shortening the class list alone would not keep these
    // records out of the result.
    if (!direito("300002009"))
        filtros << QStringLiteral("T.cdClasseNConf NOT IN (106, 107, 108)");

    // The fixed part ends in AND, which is valid because filtros holds at least the situation
    // condition. The left joins keep a record whose class text, operator or driver is not found.
    // The details, the deletion and the resending read their columns from this SELECT, so dropping
    // one breaks them.
    const bool leu = kdv::SelectSQL(
        *QueryNConf,
        QStringLiteral(
            "SELECT N.cdNConf, N.dtNConf, T.dstiponconf, T.cdClasseNConf, C.dsdesc AS dsClasse, "
            "O.DSNOMEACESSO AS dsNomeOpIncl, P.dsNome AS NomeMot, N.flSituacao, N.mmNConf, "
            "N.dtIncl, M.cdViag, N.cdTpNConf, N.cdmot "
            "FROM MONITNCONF M (NOLOCK) INNER JOIN NCONF N (NOLOCK) ON N.cdNConf = M.cdNConf "
            "INNER JOIN TIPONCONF T (NOLOCK) ON T.cdTpNConf = N.cdTpNConf "
            "LEFT JOIN COMBOFIXA C (NOLOCK) ON C.dschave = 'NCONFCLASSE' AND C.cdcodigo = "
            "T.cdClasseNConf "
            "LEFT JOIN OP O (NOLOCK) ON O.CDOP = N.CDOPINCL "
            "LEFT JOIN CADASTROPFJ P (NOLOCK) ON P.CdPFJ = N.cdmot "
            "WHERE M.cdMonit = :cdMonit AND (M.FLSITUACAO IS NULL OR M.FLSITUACAO IN (0, 1)) AND "
            "T.cdClasseNConf BETWEEN 100 AND 200 AND ") +
            filtros.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY N.DTNCONF DESC"),
        p);
    // A failed or empty search stays on the current tab, so the filters remain at hand for another
    // try.
    if (!leu || QueryNConf->isEmpty())
        return;
    grdNConf->resizeColumnsToContents();
    pgNConf->setCurrentWidget(tbLista);
}

// Returns the filters to their starting state without searching; the list keeps the last result
// until the next search.
void TfrmNConfViag::pbLimparClick() {
    // Index -1 is what the search takes as "no filter".
    for (QComboBox* c : {cbTipo, cbOperador, cbClasse})
        c->setCurrentIndex(-1);
    for (QLineEdit* e : {dfDtNConfIni, dfDtNConfFim, dfDtInclIni, dfDtInclFim})
        e->clear();
    ckEnviadas->setChecked(true);
    ckNaoEnviadas->setChecked(true);
}

// Guards the actions on the current row: the dataset may never have been opened, or may have come
// back empty.
bool TfrmNConfViag::temLinha() const {
    return QueryNConf->isActive() && !QueryNConf->isEmpty();
}

// Reads a column of the current row. Without a row it gives a null value, which callers turn into
// empty text or 0 with no test of their own.
QVariant TfrmNConfViag::campo(const char* nome) const {
    return temLinha() ? QueryNConf->fieldByName(QLatin1String(nome)).value() : QVariant();
}

// Fills the details from columns the search already brought. With no current row each value is
// null and the fields are blanked.
void TfrmNConfViag::mostraLinha() {
    mmDescricao->setPlainText(campo("mmNConf").toString());
    dfIncluidoPor->setText(campo("dsNomeOpIncl").toString());
    dfDtIncl->setText(campo("dtIncl").toDateTime().toString(kFormatoDataHora));
    dfAE->setText(campo("cdViag").toString());
}

// Copies the text as shown in the detail field, which mostraLinha keeps on the current row.
void TfrmNConfViag::btnCopiarClick() {
    QApplication::clipboard()->setText(mmDescricao->toPlainText());
}

// Opens the inclusion dialog with the opener's codes and searches again if something was added.
void TfrmNConfViag::pbMaisClick() {
    bool inseriu = false;
    // The dialog is named by its class and its properties are filled by name, so these keys must
    // match the ones that window declares.
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmNConfViagInc"),
                                     this,
                                     pbMais,
                                     {{"CdMonit", CdMonit},
                                      {"CdCli", CdCli},
                                      {"CdViag", CdViag},
                                      {"CdMot", CdMot},
                                      {"StrCdMotoristas", StrCdMotoristas},
                                      {"NrPlaca", NrPlaca},
                                      {"CdEndRastr", CdEndRastr}}};
    // Reads the result while the dialog still exists. The variable is a local captured by
    // reference and tested right after the call, so this relies on AbreDialogoViagem returning
    // only once the dialog has closed.
    pedido.aoFechar = [&inseriu](QWidget* janela, int) {
        inseriu = kdv::forms::windowField(janela, "FlInseriu").toBool();
    };
    kdv::trips::AbreDialogoViagem(pedido);
    if (!inseriu)
        return;
    // The search uses the current filters, so a new record that does not match them will not
    // appear. The cursor then goes to the first row, the one with the latest date.
    pbPesquisarClick();
    if (temLinha())
        QueryNConf->first();
}

// Deletes the current record after a confirmation and a check that it was not billed. The order
// matters: the questions come before the transaction, so it is not held open waiting for the
// operator, and the e-mail goes out after the commit.
void TfrmNConfViag::pbMenosClick() {
    if (!temLinha()) {
        Mensagem(QStringLiteral("Não há Não Conformidades para excluir."), 1);
        return;
    }
    if (ConfirmaSimNao(QStringLiteral("Confirma exclusão da Não Conformidade selecionada?"),
                       kAtencao) != MsgButton::Yes)
        return;
    const int cdNConf = campo("cdNConf").toInt();
    DataSet q(ConnectionFamily::Bde, kdv::lib::conexaoDb().name());
    // If the billing check cannot be made, the deletion stops here, since nothing shows that the
    // record is free to go.
    if (!kdv::SelectSQL(
            q,
            QStringLiteral("SELECT 1 FROM fatfaturaclidet D (NOLOCK) INNER JOIN "
                           "fatfaturacli F (NOLOCK) ON F.cdFaturaCli = D.cdFaturaCli "
                           "WHERE D.cdProduto = :produto AND D.cdNConf = :n"),
            {{QStringLiteral("produto"), kProdutoNConf}, {QStringLiteral("n"), cdNConf}}))
        return;
    if (!q.isEmpty()) {
        Mensagem(
            QStringLiteral("Não Conformidade já foi faturada para o cliente. Não será possível "
                           "excluí-la."),
            1);
        return;
    }
    // Classes 101 to 104 bring the second question. For 105, say, the range test fails first, so
    // the operator is not asked and no e-mail is sent.
    const int classe = campo("cdClasseNConf").toInt();
    const bool desconsidera =
        classe >= 101 && classe <= 104 &&
        ConfirmaSimNao(QStringLiteral("Deseja também enviar um e-mail solicitando que a NC seja "
                                      "desconsiderada?"),
                       kAtencao) == MsgButton::Yes;
    // Copied before the deletion, so the e-mail does not depend on the dataset's row afterwards.
    const QString viagem = campo("cdViag").toString();
    const QString tipo = campo("cdTpNConf").toString();
    const QString motorista = campo("cdmot").toString();
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // The two statements go together: a failure between them would leave the link gone with no
    // note of who removed it or when.
    conexao.beginTransaction();
    try {
        // Only the link to the monitoring is removed. The NCONF row stays, marked with the
        // operator and the server's time, and leaves the list because the search needs the link.
        conexao.execute(QStringLiteral("DELETE FROM MONITNCONF WHERE CDNCONF = :n"),
                        {{QStringLiteral("n"), cdNConf}});
        conexao.execute(QStringLiteral("UPDATE NCONF SET cdOpExclusao = :op, dtExclusao = :d "
                                       "WHERE CDNCONF = :n"),
                        {{QStringLiteral("op"), kdv::CodigoUsuario().toInt()},
                         {QStringLiteral("d"), kdv::DataHoraServidor()},
                         {QStringLiteral("n"), cdNConf}});
        conexao.commit();
    } catch (const std::exception& e) {
        // The error may come after the transaction has already ended, so it is undone only if
        // still open.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        // Leaves before the e-mail, so no message goes out about a deletion that failed.
        return;
    }
    // Sent after the commit, with the two flags the opposite way round from btnReenviaClick: here
    // false and true, there true and false.
    if (desconsidera)
        kdv::tech::EnviaEmailNConf(viagem, CdCli.trimmed(), QString::number(CdMonit), motorista,
                                   tipo, false, true, dfEmails->text().trimmed(),
                                   QString::number(cdNConf));
    // Searches again so that the deleted record leaves the grid and the details move to another
    // row.
    pbPesquisarClick();
}

// Sends the current record's e-mail again after a confirmation that names its type and date, so
// the operator can see which row is meant. Nothing is written here and the list is not read again.
void TfrmNConfViag::btnReenviaClick() {
    if (!temLinha())
        return;
    if (ConfirmaSimNao(QStringLiteral("Confirma reenvio da Não Conformidade do tipo \"") +
                           campo("dstiponconf").toString() + QStringLiteral(", de ") +
                           campo("dtNConf").toDateTime().toString(kFormatoDataHora) + u'?',
                       QStringLiteral("Atenção")) != MsgButton::Yes)
        return;
    // The trip, driver, type and record number come from the row, while the customer and the
    // monitoring come from the opener. The addresses typed in dfEmails go along trimmed, and may
    // be empty.
    kdv::tech::EnviaEmailNConf(campo("cdViag").toString(), CdCli.trimmed(),
                               QString::number(CdMonit), campo("cdmot").toString(),
                               campo("cdTpNConf").toString(), true, false,
                               dfEmails->text().trimmed(), campo("cdNConf").toString());
}
