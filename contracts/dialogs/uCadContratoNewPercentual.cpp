/*
 * Configures the ListaContrato base to show the services linked to CdItemContrato, with procedures
 * for both reading and deleting. The constructor hands monta() a DescricaoLista whose callbacks
 * lead to abreVinculacao(). That method fills the linking dialog either from the selected row or
 * from this window's own context, runs it modally and reloads the list.
 */
#include "contracts/dialogs/uCadContratoNewPercentual.h"

#include <memory>

#include "contracts/dialogs/uCadContratoNewPercentualVinculacao.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using namespace kdv::contracts;

TfrmCadItemPercentual::TfrmCadItemPercentual(QWidget* owner) : ListaContrato(owner) {
    // The callbacks read the members through this when called, so the opener can set the item and
    // ContratoAdesao after construction.
    DescricaoLista d;
    d.nome = QStringLiteral("frmCadItemPercentual");
    d.titulo = [] { return QStringLiteral("Itens para cálculo do valor percentual"); };
    d.leitura = QStringLiteral("EXEC FATSPCONTRATOSERVICOSPERCENTUALLISTA :CDITEMCONTRATO");
    d.parametros = [this] {
        return kdv::db::Params{{QStringLiteral("CDITEMCONTRATO"), CdItemContrato}};
    };
    d.colunas = {
        colunaData(QStringLiteral("DTVIGENCIA"), QStringLiteral("Dt. vigência")),
        colunaData(QStringLiteral("DTTERMINO"), QStringLiteral("Dt. término")),
        GridColumn{QStringLiteral("DSPRODUTOFATURAMENTO"), QStringLiteral("Serviço")},
        colunaDataHora(QStringLiteral("DTINCL"), QStringLiteral("Incluído")),
        GridColumn{QStringLiteral("DSOPINCL"), QStringLiteral("Usuário que incluiu")},
        colunaDataHora(QStringLiteral("DTALTER"), QStringLiteral("Alterado")),
        GridColumn{QStringLiteral("DSOPALTER"), QStringLiteral("Usuário que alterou")},
        GridColumn{QStringLiteral("CDITEMCONTRATOPERCENTUAL"),
                   QStringLiteral("Nº Item Percentual")},
        GridColumn{QStringLiteral("CDITEMCONTRATOPERCENTUALADESAO"),
                   QStringLiteral("Nº Item Percental Adesão")},
    };
    d.rodape = QStringLiteral("Total de serviços no pacote: ");
    d.direitoIncluir = QStringLiteral("090008021");
    d.direitoExcluir = QStringLiteral("090008021");
    d.campoChave = QStringLiteral("CDITEMCONTRATOPERCENTUAL");
    d.campoDescricao = QStringLiteral("DSPRODUTOFATURAMENTO");
    d.perguntaInicio = QStringLiteral("Deseja realmente excluir o serviço ");
    d.perguntaFim = QStringLiteral(" dos itens de percentual?");
    d.exclusao = QStringLiteral(
        " EXEC FATspItemContratoPercentualExcluir :cdItemContratoPercentual, :cdOPAlter ");
    // This name and the operator's below must be spelled as the placeholders in the delete command
    // above, since the values are bound by name.
    d.parametroChave = QStringLiteral("cdItemContratoPercentual");
    d.parametroOperador = QStringLiteral("cdOPAlter");
    d.campoFaturado = QStringLiteral("FLFATURADO");
    d.campoCopia = QStringLiteral("CDITEMCONTRATOPERCENTUALADESAO");
    d.contratoAdesao = [this] { return ContratoAdesao; };
    d.inclui = [this] { abreVinculacao(false); };
    d.duploClique = [this] { abreVinculacao(true); };
    monta(std::move(d));
}

// Opens the linking dialog for the selected link when existente is true, or for new links
// otherwise. Its members have to be filled before Executa(), which loads its data from them.
void TfrmCadItemPercentual::abreVinculacao(bool existente) {
    std::unique_ptr<TfrmCadContratoNewPercentualVinculacao> dlg(
        kdv::forms::Forms::create<TfrmCadContratoNewPercentualVinculacao>(this));
    dlg->CdContrato = CdContrato;
    dlg->CdCliente = CdCliente;
    if (existente) {
        // An existing link brings its own item, period and key from the row, as its period may
        // differ from that of the percentage item.
        dlg->CdItemContrato = valor(QStringLiteral("CDITEMCONTRATO")).toInt();
        dlg->DtVigencia = valor(QStringLiteral("DTVIGENCIA")).toDateTime();
        dlg->DtTermino = valor(QStringLiteral("DTTERMINO")).toDateTime();
        dlg->CdItemContratoPercentual = valor(QStringLiteral("CDITEMCONTRATOPERCENTUAL")).toInt();
        // Makes the dialog view-only for links of a membership contract. The new-link branch
        // leaves the flag alone, and the dialog looks the contract up itself before enabling its
        // button.
        dlg->SomenteLeitura = ContratoAdesao;
    } else {
        // New links take the percentage item's own period; the dialog shows it but does not let it
        // be changed.
        dlg->CdItemContrato = CdItemContrato;
        dlg->DtVigencia = DtVigencia;
        dlg->DtTermino = DtTermino;
    }
    dlg->Executa();
    // The dialog is gone before the list is read again, and the reload also happens when it was
    // closed without linking.
    dlg.reset();
    Carrega();
}
