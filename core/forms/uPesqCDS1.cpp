/*
 * Searches by filtering a client data set and lets the operator hand one of its rows back.
 * MontaCriterios turns the criteria into Filtro, pbPesqClick applies it to CDSCon and opens the
 * set if it is closed, and the set's open and close signals switch the buttons that need rows. A
 * selection goes through the descendant's RetornaSelecao, after which the window closes. The
 * descendant must give CDSCon its statement before the first search.
 */
#include "core/forms/uPesqCDS1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/ApplicationHint.h"

using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;

TfrmPesqCDS1::TfrmPesqCDS1(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmPesqCDS1"));
    setPosition(Position::ScreenCenter);
    setVisibleOnCreate(true);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    // Glyph buttons in the classic window; here a short caption stands for the glyph.
    using kdv::forms::newButton;
    pbPesq = newButton(this, "pbPesq", QStringLiteral("Pesquisar"),
                       "Pesquisa as informações de acordo com os critérios de pesquisa");
    pbLimpa = newButton(this, "pbLimpa", QStringLiteral("Limpar"), "Limpa os Campos da Pesquisa");
    pbSel = newButton(this, "pbSel", QStringLiteral("Selecionar"),
                      "Retornar para a tela anterior selecionando o registro corrente");
    pbImp = newButton(this, "pbImp", QStringLiteral("Imprimir"),
                      "Imprimir ou visualizar as informações pesquisadas");
    pbRet = newButton(this, "pbRet", QStringLiteral("Retornar"), "Retornar para tela anterior");
    pbCSV = newButton(this, "pbCSV", QStringLiteral("CSV"),
                      "Grava no formato CSV as informações pesquisadas");
    for (auto* b : {pbPesq, pbLimpa, pbSel, pbImp, pbRet, pbCSV})
        topo->addWidget(b);
    pbCSV->hide();
    lNomeTela = new QLabel(QStringLiteral("<Consulta>"), this);
    lNomeTela->setObjectName(QStringLiteral("lNomeTela"));
    lNomeTela->setTextFormat(Qt::PlainText);
    topo->addWidget(lNomeTela, 1);
    layout->addLayout(topo);
    setDefaultButton(pbPesq);
    setCancelButton(pbRet);

    const auto body = kdv::forms::addSearchBody(this, layout);
    pnCriterios = body.pnCriterios;
    DBGrid1 = body.DBGrid1;

    CDSCon = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    CDSCon->setObjectName(QStringLiteral("CDSCon"));
    CDSCon->setProviderMode(true);
    CDSCon->setFiltered(true);
    DBGrid1->setDataSet(CDSCon);
    // An opening without rows returns early and leaves the buttons disabled, as FormCreate or the
    // last close set them.
    connect(CDSCon, &DataSet::afterOpen, this, [this] {
        if (CDSCon->isEmpty())
            return;
        pbSel->setEnabled(true);
        pbCSV->setEnabled(true);
        pbImp->setEnabled(false);
    });
    // Runs on every close of the set, so these buttons do not outlive the rows they act on.
    connect(CDSCon, &DataSet::afterClose, this, [this] {
        for (auto* b : {pbSel, pbCSV, pbImp})
            b->setEnabled(false);
    });

    connectGuarded(pbPesq, this, [this] { pbPesqClick(); });
    connectGuarded(pbLimpa, this, [this] { pbLimpaClick(); });
    connectGuarded(pbSel, this, [this] { pbSelClick(); });
    connectGuarded(pbRet, this, [this] { pbRetClick(); });
    connect(DBGrid1, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { pbSelClick(); }); });
}

void TfrmPesqCDS1::FormCreate() {
    // Clears any earlier choice, so that an owner testing Selecionou sees true only after a row
    // was handed back.
    Selecionou = false;
    CampoChave.clear();
    for (auto* b : {pbSel, pbImp, pbCSV})
        b->setEnabled(false);
}

void TfrmPesqCDS1::Inicializa() {
    if (Modo == QLatin1Char('C'))
        pbSel->setEnabled(false);
    pbImp->hide();
}

void TfrmPesqCDS1::FormActivate() {
    maximize();
}

void TfrmPesqCDS1::pbPesqClick() {
    MontaCriterios();
    // The filter is set before the set is opened, so the first opening already shows just the
    // matching rows. Filtro must be complete by now, which is why MontaCriterios runs first.
    CDSCon->setFilter(Filtro);
    CDSCon->setFiltered(true);
    // An open set is only filtered again: its rows are not read anew.
    if (!CDSCon->isActive())
        CDSCon->open();
}

void TfrmPesqCDS1::pbSelClick() {
    // Neither the mode nor the presence of a row is tested here: that is up to the descendant's
    // override, and the window closes whatever it did.
    RetornaSelecao();
    closeForm();
}

void TfrmPesqCDS1::pbLimpaClick() {
    kdv::controls::LimpaCampos(this);
    // Closing also makes the next search open the set again and read its rows anew, which a
    // repeated search on an open set does not do.
    CDSCon->close();
    pbSel->setEnabled(false);
}

void TfrmPesqCDS1::pbRetClick() {
    Selecionou = false;
    closeForm();
}
