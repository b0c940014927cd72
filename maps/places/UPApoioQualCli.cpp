/*
 * Shows in a grid which active customers use the support point CdApoio. The constructor ties the
 * grid to qryClientes while that query is still closed, so the window starts empty. The caller
 * sets CdApoio and then calls Carrega, or Inicializa, which does the same; the rows appear through
 * the dataset the grid already has.
 */
#include "maps/places/UPApoioQualCli.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "maps/places/Lugares.h"
#include "platform/controls/DBGrid.h"
#include "platform/forms/Forms.h"

TfrmPApoioQualCli::TfrmPApoioQualCli(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmPApoioQualCli"));
    setWindowTitle(QStringLiteral("Ponto de Apoio -> Quais Clientes"));
    qryClientes = kdv::maps::novaConsulta(this, "qryClientes");

    auto* layout = new QVBoxLayout(client());
    auto* titulo = new QLabel(
        QStringLiteral("Ponto de Apoio Sendo Utilizado pelos Sequintes Clientes"), client());
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    layout->addWidget(titulo);
    grClientes = new kdv::controls::DBGrid(client());
    grClientes->setObjectName(QStringLiteral("grClientes"));
    grClientes->setDataSet(qryClientes);
    kdv::maps::colunasDaPesquisa(grClientes,
                                 {{QStringLiteral("DSNOME"), QStringLiteral("Clientes")}});
    grClientes->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grClientes, 1);
    auto* rodape = new QHBoxLayout;
    auto* legenda = new QLabel(QStringLiteral("INATIVOS"), client());
    legenda->setObjectName(QStringLiteral("lbInativos"));
    legenda->setStyleSheet(QStringLiteral("color: red"));
    rodape->addWidget(legenda);
    rodape->addStretch();
    btnRetornar = kdv::forms::newButton(client(), "btnRetornar", QStringLiteral("&Retornar"), "");
    rodape->addWidget(btnRetornar);
    layout->addLayout(rodape);
    setCancelButton(btnRetornar);
    connect(btnRetornar, &QPushButton::clicked, this, [this] { closeForm(); });
    resize(480, 400);
}

void TfrmPApoioQualCli::Carrega() {
    // The two subqueries are joined by OR inside one pair of parentheses, so the active test
    // applies to both. Because they are IN tests and not joins, a customer who has the point in
    // three route stops and also in the own list still comes out once. The single CDAPOIO value
    // serves both placeholders.
    kdv::SelectSQL(
        *qryClientes,
        QStringLiteral(
            "SELECT CADASTROPFJ.DSNOME FROM CLIENTE (NOLOCK), CADASTROPFJ (NOLOCK) "
            "WHERE CLIENTE.CDCLI = CADASTROPFJ.CDPFJ AND CLIENTE.FLSITUACAO = 1 "
            "AND (CLIENTE.CDCLI IN (SELECT PONTOSROTACLI.CDCLI FROM PONTOSROTACLI (NOLOCK) "
            "WHERE PONTOSROTACLI.CDAPOIO = :CDAPOIO) "
            "OR CLIENTE.CDCLI IN (SELECT PONTOAPOIOCLIENTE.CDCLI FROM PONTOAPOIOCLIENTE (NOLOCK) "
            "WHERE PONTOAPOIOCLIENTE.CDAPOIO = :CDAPOIO)) "
            "ORDER BY CADASTROPFJ.DSNOME"),
        kdv::db::Params{{QStringLiteral("CDAPOIO"), CdApoio}});
}
