/*
 * Shows the URA change log of one customer as a grid with a detail panel below it. The item table
 * returned by itensUra drives both: an item gives a grid column comparing its new and old fields,
 * and names the detail control that shows its new value. CarregaLog fills QueryLog, whose
 * afterOpen and afterScroll signals lead to QueryLogAfterScroll. That method clears the marks of
 * the previous row, writes the values of the current one and marks what changed. Nothing is
 * written back to the database.
 */
#include "customers/ULogAlteracaoUra.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "customers/ItensUra.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::customers::ItemUra;
using kdv::customers::itensUra;
using kdv::customers::TipoItemUra;

namespace {

// The log has two fields per setting, the item's column name with "old_" or "new_" in front.
// CampoAlterado and MarcaValorAnterior build the same names themselves, so a change of prefix must
// be made there too.
QString velho(const char* coluna) {
    return QStringLiteral("old_") + QLatin1String(coluna);
}

QString novo(const char* coluna) {
    return QStringLiteral("new_") + QLatin1String(coluna);
}

}  // namespace

TfrmLogAlteracaoUra::TfrmLogAlteracaoUra(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmLogAlteracaoUra"));
    setWindowTitle(QStringLiteral("Log de Alterações URA"));
    setPosition(Position::OwnerFormCenter);
    resize(760, 520);
    QueryLog = new kdv::data::DataSet(kdv::data::ConnectionFamily::Ado,
                                      QStringLiteral("AdoDbGeral"), this);
    QueryLog->setObjectName(QStringLiteral("QueryLog"));
    auto* l = new QVBoxLayout(this);

    grLog = new kdv::controls::DBGrid(this);
    grLog->setObjectName(QStringLiteral("grLog"));
    // Date and operator take columns 0 and 1 and the items start at column 2; CarregaLog sets its
    // widths by these positions.
    QList<kdv::controls::GridColumn> colunas{
        {.fieldName = QStringLiteral("DtAlter"), .title = QStringLiteral("Dt.Alteração")},
        {.fieldName = QStringLiteral("dsNomeOp"), .title = QStringLiteral("Operador")}};
    for (const ItemUra& item : itensUra()) {
        const QString n = novo(item.coluna), v = velho(item.coluna);
        // An item column has no field of its own: its text is worked out from the row, "X" when
        // the new value differs from the old and blank otherwise. The lambda holds copies of both
        // names because it is called long after the loop variables are gone.
        colunas.append({.fieldName = QString(),
                        .title = QString::number(item.item),
                        .calculated = [n, v](const kdv::data::RecordView& r) {
                            return kdv::customers::valorUraDiferente(r.value(n), r.value(v))
                                       ? QStringLiteral("X")
                                       : QString();
                        }});
    }
    grLog->setDataSet(QueryLog);
    grLog->dataModel()->setColumns(colunas);
    l->addWidget(grLog, 1);

    auto* detalhe = new QGroupBox(QStringLiteral("Detalhamento das alterações:"), this);
    auto* gd = new QGridLayout(detalhe);
    // The object names are more than labels: QueryLogAfterScroll finds the controls by them
    // through item.controle. Renaming a control means changing the item table as well, or
    // findChild returns null there.
    const auto edit = [detalhe](const char* nome) {
        auto* e = new QLineEdit(detalhe);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        return e;
    };
    edtGrupoDacPabx = edit("edtGrupoDacPabx");
    edtGrupoTelefoniaUra = edit("edtGrupoTelefoniaUra");
    edtUraNovaCentral = edit("edtUraNovaCentral");
    dbChkUtilizaURAAutomatizada =
        new QCheckBox(QStringLiteral("4-Motorista Utiliza URA Automatizada"), detalhe);
    dbChkUtilizaURAAutomatizada->setObjectName(QStringLiteral("dbChkUtilizaURAAutomatizada"));
    dbChkUtilizaURAAutomatizadaCli =
        new QCheckBox(QStringLiteral("5-Cliente Utiliza URA Automatizada"), detalhe);
    dbChkUtilizaURAAutomatizadaCli->setObjectName(QStringLiteral("dbChkUtilizaURAAutomatizadaCli"));
    cmbSenhaPadraoUra = edit("cmbSenhaPadraoUra");
    gd->addWidget(new QLabel(QStringLiteral("1-Ura PABX"), detalhe), 0, 0);
    gd->addWidget(new QLabel(QStringLiteral("2-Ura 0800"), detalhe), 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("3-Ura nova central"), detalhe), 0, 2);
    gd->addWidget(edtGrupoDacPabx, 1, 0);
    gd->addWidget(edtGrupoTelefoniaUra, 1, 1);
    gd->addWidget(edtUraNovaCentral, 1, 2);
    gd->addWidget(dbChkUtilizaURAAutomatizada, 2, 0, 1, 2);
    gd->addWidget(dbChkUtilizaURAAutomatizadaCli, 3, 0, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("6-Senha Padrão URA:"), detalhe), 4, 0);
    gd->addWidget(cmbSenhaPadraoUra, 4, 1, 1, 2);
    lbMotivo = new QLabel(QStringLiteral("Motivo da Alteração: "), detalhe);
    lbMotivo->setObjectName(QStringLiteral("lbMotivo"));
    lbMotivo->setWordWrap(true);
    gd->addWidget(lbMotivo, 5, 0, 1, 3);
    l->addWidget(detalhe);
    // The boxes only show the row: a click puts them back.
    for (QCheckBox* ck : {dbChkUtilizaURAAutomatizada, dbChkUtilizaURAAutomatizadaCli})
        kdv::customers::caixaSoMostra(ck);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("* Passe o mouse sobre o s campos em vermelho "
                                                "para conhecer o valor anterior"),
                                 this),
                      1);
    btSair = new QPushButton(QStringLiteral("[ESC] - Sair"), this);
    btSair->setObjectName(QStringLiteral("btSair"));
    rodape->addWidget(btSair);
    l->addLayout(rodape);
    setCancelButton(btSair);
    connect(btSair, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Connected last, when the controls the handler writes to already exist.
    connect(QueryLog, &kdv::data::DataSet::afterScroll, this, [this] { QueryLogAfterScroll(); });
    connect(QueryLog, &kdv::data::DataSet::afterOpen, this, [this] { QueryLogAfterScroll(); });
}

void TfrmLogAlteracaoUra::CarregaLog(int cdCli) {
    // Rows whose operator is no longer in op are left out.
    kdv::AdoSelectSQL(*QueryLog,
                      QStringLiteral("SELECT l.*, o.dsNomeOp FROM LogUra l (NOLOCK) INNER JOIN op "
                                     "o (NOLOCK) ON o.cdOp = l.cdOp WHERE l.cdCli = :cdCli ORDER "
                                     "BY l.DtAlter DESC"),
                      kdv::db::Params{{QStringLiteral("cdCli"), cdCli}});
    // A separate local data set, so that reading the name leaves the log rows in QueryLog alone.
    kdv::data::DataSet nome(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    QString texto;
    // The name is taken only if the query succeeds and finds a row; otherwise texto stays empty
    // and the title shows no name.
    if (kdv::AdoSelectSQL(nome,
                          QStringLiteral("SELECT dsNome FROM CadastroPFJ (NOLOCK) WHERE cdPFJ = "
                                         ":CD"),
                          kdv::db::Params{{QStringLiteral("CD"), cdCli}}) &&
        !nome.isEmpty())
        texto = nome.field(0)->asString().trimmed();
    setWindowTitle(QStringLiteral("Log de Alterações URA (Cliente: ") + texto +
                   QStringLiteral(" )"));
    // The six item columns are narrow: a mark each.
    grLog->setColumnWidth(0, 130);
    grLog->setColumnWidth(1, 220);
    // Columns 2 to 7 are the items. A seventh item in the table would need a higher limit here to
    // get the same width.
    for (int c = 2; c < 8; ++c)
        grLog->setColumnWidth(c, 40);
    // Called directly so that the panel matches the data set whichever signals the load raised;
    // with no rows this empties it.
    QueryLogAfterScroll();
}

// Takes the bare column name, without prefix. With no current row nothing counts as changed and no
// field is read. The comparison is the one used by the grid, so a marked control and an "X" in the
// row agree.
bool TfrmLogAlteracaoUra::CampoAlterado(const QString& coluna) const {
    if (!QueryLog->isActive() || QueryLog->isEmpty())
        return false;
    return kdv::customers::valorUraDiferente(
        QueryLog->fieldByName(QStringLiteral("new_") + coluna).value(),
        QueryLog->fieldByName(QStringLiteral("old_") + coluna).value());
}

// Reads the old value without checking for a row, so it may be called only while QueryLog has a
// current one; QueryLogAfterScroll tests this first. The item type is passed along with the value
// because the hint depends on both.
void TfrmLogAlteracaoUra::MarcaValorAnterior(QWidget* controle, const QString& campo, bool caixa) {
    const TipoItemUra tipo = kdv::customers::tipoItemUra(campo, caixa);
    kdv::customers::marcaItemUra(
        controle, kdv::customers::dicaValorAnteriorUra(
                      tipo, QueryLog->fieldByName(QStringLiteral("old_") + campo).value()));
}

// The detail follows the row: the settings after the change, the changed ones marked.
void TfrmLogAlteracaoUra::QueryLogAfterScroll() {
    const bool linha = QueryLog->isActive() && !QueryLog->isEmpty();
    // Without a row this gives a null value and leaves the fields unread, so the code below
    // empties the texts and unchecks the boxes without a separate branch.
    const auto valor = [&](const QString& nome) {
        return linha ? QueryLog->fieldByName(nome).value() : QVariant();
    };
    lbMotivo->setText(QStringLiteral("Motivo da Alteração: ") +
                      valor(QStringLiteral("dsMotivo")).toString());
    for (const ItemUra& item : itensUra()) {
        QWidget* w = findChild<QWidget*>(QLatin1String(item.controle));
        // The old mark goes first, for every item: the previous row may have changed a setting
        // that this one did not. Doing it after the switch could also wipe the hint set for an
        // empty password.
        kdv::customers::desmarcaItemUra(w);
        const QVariant v = valor(novo(item.coluna));
        switch (item.tipo) {
            case TipoItemUra::Grupo:
                static_cast<QLineEdit*>(w)->setText(v.isNull() ? QString() : v.toString());
                break;
            case TipoItemUra::Marca: {
                auto* ck = static_cast<QCheckBox*>(w);
                // Signals are blocked so that filling the box from the row is not taken for a
                // change made by the user.
                const QSignalBlocker b(ck);
                // Only 1 checks the box; null, 0 or another number leaves it unchecked.
                ck->setChecked(!v.isNull() && v.toInt() == 1);
                break;
            }
            case TipoItemUra::Senha: {
                auto* e = static_cast<QLineEdit*>(w);
                e->setText(kdv::customers::textoSenhaUra(v));
                // An empty password text would tell the user nothing, so the hint says that none
                // is selected. If the setting changed, the marking below runs afterwards and has
                // the last word on the hint.
                if (e->text().isEmpty()) {
                    e->setToolTip(QStringLiteral("Nenhuma seleção"));
                    e->setStatusTip(e->toolTip());
                }
                break;
            }
        }
        if (linha && CampoAlterado(QLatin1String(item.coluna)))
            MarcaValorAnterior(w, QLatin1String(item.coluna), item.tipo == TipoItemUra::Marca);
    }
}
