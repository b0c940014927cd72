/*
 * Runs a criteria search over a database query and hands the key of the chosen row to the window
 * that opened it. The constructor builds the controls and wires the signals, FormCreate looks up
 * the owner's window menu, and Inicializa, which needs that menu and Modo already set, applies the
 * mode. For a search the descendant builds the SQL parts, which are joined and run in QueryCons; a
 * selection calls the descendant's RetornaSelecao and then closes the window. The menu stays
 * disabled until the window closes or is destroyed.
 */
#include "core/forms/UPesqM2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/forms/UCadBaseM1.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/ApplicationHint.h"

TfrmPesqM2::TfrmPesqM2(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmPesqM2"));
    setMdiChild(true);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    // Glyph buttons in the classic window; here a short caption stands for the glyph.
    using kdv::forms::newButton;
    pbPesq = newButton(this, "pbPesq", QStringLiteral("Pesquisar"),
                       "Executa a pesquisa|Pesquisa as informações de acordo com os critérios "
                       "de pesquisa");
    pbLimpa = newButton(this, "pbLimpa", QStringLiteral("Limpar"),
                        "Limpa os Campos da Pesquisa|Limpa os Campos da Pesquisa");
    pbSel = newButton(this, "pbSel", QStringLiteral("Selecionar"),
                      "Retornar para a tela anterior selecionando o registro corrente|Retornar "
                      "para a tela anterior selecionando o registro corrente");
    pbImp = newButton(this, "pbImp", QStringLiteral("Imprimir"), "");
    pbRet = newButton(this, "pbRet", QStringLiteral("Retornar"),
                      "Retornar para tela anterior|Retornar para tela anterior");
    for (auto* b : {pbPesq, pbLimpa, pbSel, pbImp, pbRet})
        topo->addWidget(b);
    lNomeTela = new QLabel(QStringLiteral("Nome da Tela"), this);
    lNomeTela->setObjectName(QStringLiteral("lNomeTela"));
    topo->addWidget(lNomeTela, 1);
    layout->addLayout(topo);
    // Only the starting state: the default moves to pbSel once there are rows to pick from, and
    // pbLimpaClick brings it back here.
    setDefaultButton(pbPesq);
    setCancelButton(pbRet);

    const auto body = kdv::forms::addSearchBody(this, layout);
    pnCriterios = body.pnCriterios;
    DBGrid1 = body.DBGrid1;

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Operador:"), this));
    lOper = new QLabel(this);
    lOper->setObjectName(QStringLiteral("lOper"));
    rodape->addWidget(lOper);
    rodape->addWidget(new QLabel(QStringLiteral("Msg:"), this));
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    rodape->addWidget(lMsg, 1);
    layout->addLayout(rodape);

    QueryCons =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCons->setObjectName(QStringLiteral("QueryCons"));
    DBGrid1->setDataSet(QueryCons);
    // Covers results of several rows. A single row is left to pbPesqClick, which makes the same
    // switch after the search.
    connect(QueryCons, &kdv::data::DataSet::afterScroll, this, [this] {
        if (QueryCons->recordCount() > 1)
            setDefaultButton(pbSel);
    });

    using kdv::forms::connectGuarded;
    connectGuarded(pbPesq, this, [this] { pbPesqClick(); });
    connectGuarded(pbLimpa, this, [this] { pbLimpaClick(); });
    connectGuarded(pbSel, this, [this] { pbSelClick(); });
    connectGuarded(pbRet, this, [this] { pbRetClick(); });
    connect(DBGrid1, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { pbSelClick(); }); });
    connect(&kdv::forms::ApplicationHint::instance(), &kdv::forms::ApplicationHint::hintChanged,
            this, &TfrmPesqM2::mostraHint);
}

void TfrmPesqM2::FormCreate() {
    pbImp->hide();
    Selecionou = false;
    CampoChave.clear();
    lOper->setText(kdv::Parametros().value(QStringLiteral("NOMEUSR")));
    // The cast gives null for an owner of another type; menuJanela_ then stays empty and the later
    // menu steps are skipped.
    if (auto* cadastro = qobject_cast<TfrmCadBaseM1*>(formOwner()))
        menuJanela_ = cadastro->MenuJanela;
    lMsg->clear();
}

void TfrmPesqM2::Inicializa() {
    // pbPesqClick leaves pbSel alone in this mode, so the button stays disabled after a search
    // too.
    if (Modo == QLatin1Char('C'))
        pbSel->setEnabled(false);
    if (menuJanela_) {
        menuJanela_->setEnabled(false);
        menuJanela_->menuAction()->setEnabled(false);
    }
}

void TfrmPesqM2::DevolveChave(const QString& campoChave) {
    if (Modo == QLatin1Char('C'))
        return;
    // The key and Selecionou are set before RetornoPesquisa because the owner reads them during
    // that call. The value comes from the current row, so the query must be open on one;
    // pbSelClick checks this before it calls RetornaSelecao.
    CampoChave = campoChave;
    ValorChave = QueryCons->fieldByName(campoChave).value();
    Selecionou = true;
    if (auto* cadastro = qobject_cast<TfrmCadBaseM1*>(formOwner()))
        cadastro->RetornoPesquisa();
}

void TfrmPesqM2::FormActivate() {
    maximize();
    if (Modo == QLatin1Char('C'))
        kdv::forms::setHint(DBGrid1, QString());
}

void TfrmPesqM2::FormClose() {
    liberaMenuJanela();
}

// Also when the owning register frees the window without closing it: the frame's window menu
// must not stay disabled.
TfrmPesqM2::~TfrmPesqM2() {
    liberaMenuJanela();
}

void TfrmPesqM2::liberaMenuJanela() {
    // Reached from FormClose and again from the destructor: enabling twice changes nothing, and
    // the QPointer is null if the menu was deleted first.
    if (menuJanela_) {
        menuJanela_->setEnabled(true);
        menuJanela_->menuAction()->setEnabled(true);
    }
}

QString TfrmPesqM2::comWhere(const QString& texto) {
    if (texto.isEmpty())
        return texto;
    // Line breaks and tabs count as leading blanks too.
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace())
        ++inicio;
    // "  where A = 1" has inicio 2, its slice "where A = " contains the word, and the text returns
    // unchanged. "A = :A" becomes " WHERE A = :A"; the leading blank separates it from the select
    // part.
    if (texto.mid(inicio, 10).contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
        return texto;
    return QStringLiteral(" WHERE ") + texto;
}

bool TfrmPesqM2::temResultado() const {
    // A query not yet run, or closed by pbLimpaClick, counts as having no result.
    return QueryCons->isActive() && !QueryCons->isEmpty();
}

void TfrmPesqM2::pbPesqClick() {
    // Must come first: it fills both where parts and the values of their placeholders, which the
    // steps below complete and run.
    MontaCriterios();
    SQLWhere = comWhere(SQLWhere);
    SQLWhereRetorno = comWhere(SQLWhereRetorno);
    kdv::AjustaSQLAccess(*QueryCons, SQLWhere);
    kdv::AjustaSQLAccess(*QueryCons, SQLWhereRetorno);
    kdv::SelectSQL(*QueryCons, SQLSelect + SQLWhere + SQLOrder, ValoresCriterios);
    if (temResultado()) {
        if (QueryCons->recordCount() == 1)
            setDefaultButton(pbSel);
        else if (kdv::forms::canTakeFocus(DBGrid1))
            DBGrid1->setFocus();
    }
    if (Modo != QLatin1Char('C'))
        pbSel->setEnabled(temResultado());
}

void TfrmPesqM2::pbSelClick() {
    // Tested here as well as through the button's state, because a double click on the grid
    // arrives without passing through pbSel.
    if (Modo == QLatin1Char('C') || !temResultado())
        return;
    RetornaSelecao();
    closeForm();
}

void TfrmPesqM2::pbLimpaClick() {
    kdv::controls::LimpaCampos(this);
    // With the query closed there is no current row, so pbSel goes off and the default button
    // returns to the search.
    QueryCons->close();
    pbSel->setEnabled(false);
    setDefaultButton(pbPesq);
}

void TfrmPesqM2::pbRetClick() {
    Selecionou = false;
    closeForm();
}

void TfrmPesqM2::mostraHint(const QString& hint) {
    lMsg->setText(kdv::forms::longHint(hint));
}
