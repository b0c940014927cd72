/*
 * Shows the logged additions and removals of links between e-mail types and non-conformity types
 * for one customer. Inicializa fills the type list, selects the type the opener asked for and runs
 * the first search, so the customer and type codes must be set before it is called. Pesquisa then
 * serves both that first call and the search button: it gathers the conditions and their bound
 * values side by side, reads into the data set the grid shows, and refreshes the counter from the
 * same set.
 */
#include "customers/uConHistTipoEmailNConf.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "customers/BarraHistorico.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

using kdv::data::DataSet;

TfrmConHistTipoEmailNConf::TfrmConHistTipoEmailNConf(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmConHistTipoEmailNConf"));
    setWindowTitle(
        QStringLiteral("Histórico de alterações - Tipos de e-mail X Tipos de não conformidades"));
    QryTipoEmail = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QryHist = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QryHist->setObjectName(QStringLiteral("QryHist"));

    auto* v = new QVBoxLayout(client());
    auto* topo = new QHBoxLayout;
    cmbTipoEmail = new QComboBox(client());
    cmbTipoEmail->setObjectName(QStringLiteral("cmbTipoEmail"));
    cmbTipoEmail->setMinimumWidth(240);
    topo->addWidget(new QLabel(QStringLiteral("Tipo de Email:"), client()));
    topo->addWidget(cmbTipoEmail);
    topo->addStretch(1);
    v->addLayout(topo);
    barra = new kdv::customers::BarraHistorico(client());
    v->addWidget(barra);
    grdHist = new kdv::controls::DBGrid(client());
    grdHist->setObjectName(QStringLiteral("grdHist"));
    grdHist->setDataSet(QryHist);
    QList<kdv::controls::GridColumn> colunas;
    // The field names must match the aliases of the SELECT in Pesquisa, since the grid finds its
    // values by them. Titles pass through fromUtf8 because they carry accents.
    for (const auto& [campo, titulo] :
         QList<std::pair<const char*, const char*>>{{"dsAcao", "Ação"},
                                                    {"dsTipoEmail", "Tipo de e-mail"},
                                                    {"dstiponconf", "Tipo de não conformidade"},
                                                    {"dsnomeop", "Operador"},
                                                    {"dtAlter", "Data"}}) {
        kdv::controls::GridColumn c;
        c.fieldName = QLatin1String(campo);
        c.title = QString::fromUtf8(titulo);
        colunas << c;
    }
    grdHist->dataModel()->setColumns(colunas);
    grdHist->setEditable(false);
    v->addWidget(grdHist, 1);
    auto* baixo = new QHBoxLayout;
    lblContador = new QLabel(QStringLiteral("Alterações: 0"), client());
    lblContador->setObjectName(QStringLiteral("lblContador"));
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), client());
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar histórico"));
    btnPesquisar->setDefault(true);
    btnRetornar = new QPushButton(QStringLiteral("&Retornar"), client());
    btnRetornar->setObjectName(QStringLiteral("btnRetornar"));
    btnRetornar->setToolTip(QStringLiteral("Retornar"));
    // Escape is a shortcut of this button, so the key and the click leave through the same guarded
    // handler.
    btnRetornar->setShortcut(Qt::Key_Escape);
    baixo->addWidget(lblContador);
    baixo->addStretch(1);
    baixo->addWidget(btnPesquisar);
    baixo->addWidget(btnRetornar);
    v->addLayout(baixo);
    kdv::forms::connectGuarded(btnPesquisar, this, [this] { Pesquisa(); });
    kdv::forms::connectGuarded(btnRetornar, this, [this] { closeForm(); });
}

void TfrmConHistTipoEmailNConf::Inicializa() {
    cmbTipoEmail->clear();
    // The blank entry sits at index 0 with code -1 and stands for no type filter. It is also all
    // the list holds when the read below fails, and the search still runs then.
    cmbTipoEmail->addItem(QString(), -1);
    if (kdv::SelectSQL(*QryTipoEmail, QStringLiteral("SELECT CdTpEmail, dsTipoEmail FROM "
                                                     "TipoEmail (NOLOCK) ORDER BY dsTipoEmail")))
        for (QryTipoEmail->first(); !QryTipoEmail->eof(); QryTipoEmail->next())
            cmbTipoEmail->addItem(
                QryTipoEmail->fieldByName(QStringLiteral("dsTipoEmail")).asString(),
                QryTipoEmail->fieldByName(QStringLiteral("CdTpEmail")).asInteger());
    // findData gives -1 for a code that is not in the list. A type found at index 3 selects 3; a
    // code of 0 or a type no longer in the table falls back to the blank entry.
    const int i = cmbTipoEmail->findData(CdTipoEmail);
    cmbTipoEmail->setCurrentIndex(CdTipoEmail > 0 && i >= 0 ? i : 0);
    Pesquisa();
}

void TfrmConHistTipoEmailNConf::Pesquisa() {
    // A refused bar ends the search before any read, so the grid and the counter keep the previous
    // result.
    if (!barra->Valida())
        return;
    kdv::db::Params p{{QStringLiteral("CDCLI"), CdCliente}};
    QStringList condicoes{QStringLiteral("H.cdCli = :CDCLI")};
    const QString periodo = barra->condicao(QStringLiteral("H.dtAlter"), p);
    if (!periodo.isEmpty())
        condicoes << periodo;
    const int tipo = cmbTipoEmail->currentData().toInt();
    // The blank entry adds neither condition nor bound value, so the marker and its parameter
    // appear together or not at all.
    if (tipo != -1 && cmbTipoEmail->currentIndex() > 0) {
        condicoes << QStringLiteral("H.cdTpEmail = :CDTPEMAIL");
        p.set(QStringLiteral("CDTPEMAIL"), tipo);
    }
    const int n = barra->quantidade();
    // Outer joins keep a history row whose type, non-conformity or operator has no record any
    // more. Rows with the same date are ordered by the history key, the highest first. A quantity
    // of 50 puts "TOP 50" after SELECT, and 0 leaves the place empty, which reads every row.
    const QString sql =
        QStringLiteral(
            "SELECT %1 CASE WHEN H.flAcao = 1 THEN 'Inclusão' ELSE 'Exclusão' END AS dsAcao, "
            "T.dsTipoEmail, N.dstiponconf, O.DSNOMEOP AS dsnomeop, H.dtAlter FROM "
            "HistTipoEmailNConf H (NOLOCK) LEFT OUTER JOIN TipoEmail T (NOLOCK) ON T.CdTpEmail = "
            "H.cdTpEmail LEFT OUTER JOIN TipoNConf N (NOLOCK) ON N.cdTpNConf = H.cdTpNConf LEFT "
            "OUTER JOIN OP O (NOLOCK) ON O.CDOP = H.cdOpAlter WHERE %2 ORDER BY H.dtAlter DESC, "
            "H.cdHistTipoEmailNConf DESC")
            .arg(n > 0 ? QStringLiteral("TOP %1").arg(n) : QString(),
                 condicoes.join(QStringLiteral(" AND ")));
    kdv::SelectSQL(*QryHist, sql, p);
    // A set left inactive by the read counts as 0 instead of being asked for its rows.
    lblContador->setText(
        QStringLiteral("Alterações: %1").arg(QryHist->isActive() ? QryHist->rowCount() : 0));
}
