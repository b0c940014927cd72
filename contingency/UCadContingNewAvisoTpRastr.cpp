/*
 * Builds a modal question that lists products with their tracking types and ends with the user's
 * answer as the dialog result. The constructor creates the data set, binds the read-only grid to
 * it and wires the two buttons. PreparaAviso then fills that data set for a list of product codes,
 * so it has to run before the dialog is shown or the grid has no rows to judge.
 */
#include "contingency/UCadContingNewAvisoTpRastr.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

TfrmCadContingNewAvisoTpRastr::TfrmCadContingNewAvisoTpRastr(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCadContingNewAvisoTpRastr"));
    setWindowTitle(QStringLiteral("Aviso!"));
    // With CustomizeWindowHint the title bar carries no close button. Esc still rejects the dialog
    // with result 0, which is neither Sim nor Abortar, so a caller should go on only when the
    // result is Sim.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    qryProdutos =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryProdutos->setObjectName(QStringLiteral("qryProdutos"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Verifique os tipos de rastreamento"), this));
    grdProdutos = new kdv::controls::DBGrid(this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setDataSet(qryProdutos);
    grdProdutos->setEditable(false);
    grdProdutos->dataModel()->setColumns(
        {{.fieldName = QStringLiteral("dsprod"), .title = QStringLiteral("Tipo de produto")},
         {.fieldName = QStringLiteral("dsTpRastreamento"),
          .title = QStringLiteral("Tipo de rastreamento (sugerido)")}});
    layout->addWidget(grdProdutos, 1);
    layout->addWidget(new QLabel(QStringLiteral("Confirmar configuração atual?"), this));

    auto* botoes = new QHBoxLayout;
    btnSim = new QPushButton(QStringLiteral("&Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = new QPushButton(QStringLiteral("&Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    botoes->addStretch();
    botoes->addWidget(btnSim);
    botoes->addWidget(btnNao);
    layout->addLayout(botoes);
    connect(btnSim, &QPushButton::clicked, this, [this] { done(Sim); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(Abortar); });
    // 125 average characters leave room for the 70 and 50 that PreparaAviso gives to the two
    // columns.
    resize(125 * grdProdutos->fontMetrics().averageCharWidth(), 320);
}

bool TfrmCadContingNewAvisoTpRastr::PreparaAviso(const QString& codigosProdutos) {
    // The whole code list travels as one parameter and is split on the server, so it needs no
    // quoting here.
    const bool lido = kdv::SelectSQL(
        *qryProdutos,
        QStringLiteral("SELECT P.dsprod, T.dsTpRastreamento FROM Produtos P (NOLOCK) INNER JOIN "
                       "TipoRastreamento T (NOLOCK) ON T.cdTpRastreamento = P.cdTpRastreamento "
                       "WHERE P.cdProd IN (SELECT * FROM dbo.f_SplitChar(:CODIGOS, ',')) ORDER BY "
                       "P.dsprod"),
        kdv::db::Params{{QStringLiteral("CODIGOS"), codigosProdutos}});
    // The product name in 70 characters, the suggested type in 50.
    const int caractere = grdProdutos->fontMetrics().averageCharWidth();
    grdProdutos->setColumnWidth(0, 70 * caractere);
    grdProdutos->setColumnWidth(1, 50 * caractere);
    return lido;
}
