// The rule window's hand-off to the duplication dialog: the dialog gets the customer, the date,
// the current rule and what the rule carries, and its transporter lists; after a duplication the
// date is chosen again, so that the copies appear.

#include <QSet>

#include "contingency/ListasPicker.h"
#include "contingency/TranspRegra.h"
#include "contingency/UCadContingNew.h"
#include "contingency/uDuplicaConting.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"

using kdv::db::Params;

namespace {

// True only when the read worked and gave at least one row. A failed read therefore looks the same
// as no row, and the flags set from it become 0.
bool existe(const QString& sql, const Params& params) {
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    return kdv::SelectSQL(q, sql, params) && !q.isEmpty();
}

}  // namespace

// Fills one of the dialog's transporter lists. Mode 0 reads the transporters of the customer
// cdCli; any other mode reads the active ones (flSituacao = 1) of the current rule and does not
// use cdCli.
void TfrmCadContingencia::CarregaTranspDuplicacao(int cdCli, kdv::controls::StringGrid& lista,
                                                  int modo) {
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (modo == 0)
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT T.CDTRANSP, P.DSNOME FROM TRANSPCLI T (NOLOCK) "
                                      "INNER JOIN CADASTROPFJ P (NOLOCK) ON T.CDTRANSP = P.CDPFJ "
                                      "WHERE T.CDCLI = :CDCLI ORDER BY P.DSNOME"),
                       Params{{QStringLiteral("CDCLI"), cdCli}});
    else
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT G.CdTransp, P.DsNome FROM GerRiscoCliTransp G "
                                      "(NOLOCK) INNER JOIN CadastroPFJ P (NOLOCK) ON P.CdPFJ = "
                                      "G.cdTransp WHERE G.cdGerRiscoCli = :CD AND G.flSituacao = 1 "
                                      "ORDER BY P.DsNome"),
                       Params{{QStringLiteral("CD"), regraAtual()}});
    QList<QStringList> linhas;
    // After a failed read the data set is not active, so the list is filled with no rows. The
    // queries return code then name, while the list takes name first, hence field 1 before field
    // 0.
    if (q.isActive())
        for (q.first(); !q.eof(); q.next())
            linhas.append({q.field(1)->asString(), q.field(0)->asString()});
    kdv::contingency::preencheLista(lista, linhas);
}

void TfrmCadContingencia::pbDuplicarRegrasClick() {
    const int regra = regraAtual();
    const Params daRegra{{QStringLiteral("CD"), regra}};
    // The rule lists a technology company when its satellite or GPRS text holds a company that
    // serves the customer, as the company lists show it.
    QSet<QString> empresas;
    // Both columns hold company codes parted by "|". A text such as "12| 15|" gives the set {12,
    // 15}: empty parts are skipped, blanks trimmed, and a code present in both columns counts
    // once.
    for (const char* coluna : {"dsValidaRastSatelital", "dsValidaRastGPRS"})
        if (QueryPri->isActive() && !QueryPri->isEmpty())
            for (const QString& cd : QueryPri->fieldByName(QLatin1String(coluna))
                                         .asString()
                                         .split(QLatin1Char('|'), Qt::SkipEmptyParts))
                empresas.insert(cd.trimmed());
    bool tecnologia = false;
    if (!empresas.isEmpty()) {
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // One company common to the rule and the customer is enough, so the loop stops at the
        // first match. The codes are compared as trimmed text, in the same form in which the set
        // was filled.
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT cdEmpRastrea FROM CliEmpRastr (NOLOCK) WHERE "
                                          "cdCli = :CDCLI"),
                           Params{{QStringLiteral("CDCLI"), CdCliente}}))
            for (q.first(); !q.eof() && !tecnologia; q.next())
                tecnologia = empresas.contains(q.field(0)->asString().trimmed());
    }

    // The window is the dialog's parent, but the unique_ptr destroys it when this method ends.
    // Duplicou can therefore still be read after the modal run.
    auto dialogo = std::make_unique<TfrmDuplicaConting>(this);
    dialogo->CdCliente = CdCliente;
    dialogo->NomeCliente = cmbCli->currentText();
    dialogo->CNPJCliente = dfCNPJ->text();
    dialogo->CodigoCliente = edCdCli->text();
    dialogo->DataVigencia = cmbData->currentText().trimmed();
    dialogo->CodOperador = kdv::Parametros().value(QStringLiteral("CODUSR")).toInt();
    dialogo->CdRegraAtual = regra;
    dialogo->FlEmbarcador =
        existe(QStringLiteral("SELECT 1 FROM GerRiscoCliEmb (NOLOCK) WHERE cdGerRiscoCli = :CD"),
               daRegra)
            ? 1
            : 0;
    dialogo->FlTipoRastreador = tecnologia ? 1 : 0;
    dialogo->FlRota =
        existe(QStringLiteral("SELECT 1 FROM RotaGerRiscoCli (NOLOCK) WHERE cdGerRiscoCli = :CD"),
               daRegra)
            ? 1
            : 0;
    // The fields above are set first, so that Inicializa runs with this customer's and this rule's
    // data in place.
    dialogo->Inicializa();
    // The window's own transporter list is reloaded before the dialog's lists are read. This needs
    // a customer and a chosen rule, and happens only while transpDisponiveis gives 1 or less.
    if (CdCliente > 0 && !cmbRegrasDaVigencia->keyValue().isNull() &&
        kdv::contingency::transpDisponiveis(*this) <= 1)
        kdv::contingency::recarregaTranspRegra(*this);
    CarregaTranspDuplicacao(CdCliente, *dialogo->vsgTranspCliente, 0);
    CarregaTranspDuplicacao(CdCliente, *dialogo->vsgTranspRegra, 1);
    // The selection is emptied first, so that the row selected next is the one row the dialog
    // starts with.
    dialogo->vsgTranspCliente->unselectAllRows();
    dialogo->vsgTranspCliente->setRowSelected(1, true);
    dialogo->vsgTranspCliente->setCurrentCell(0, 0);
    kdv::ui::ModalRunner::current().run(*dialogo);
    // The dialog reports through Duplicou. Without a duplication the window keeps its current date
    // and rule.
    if (dialogo->Duplicou)
        cmbDataClick();
}
