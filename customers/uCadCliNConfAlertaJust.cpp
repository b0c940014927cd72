// The justifications an operator may give instead of the non-conformity for one of a customer's
// alert rules (CliGeraNConfAlertaJust).

#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;
using kdv::data::DataSet;

namespace {

// Must be the name that listaAlertasCliente() gives its list, since the column, the constructor
// and depoisDosCarimbos all look the list up by it.
const QString kAlertas = QStringLiteral("Alertas");
const QString kAlerta = QStringLiteral("cdCliGeraNConfAlerta");
constexpr int kLarguraLista = 400;  // pixels of the open justification drop-down

kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d = kdv::customers::descricaoRegraAlerta();
    d.objeto = QStringLiteral("frmCadCliNConfAlertaJust");
    d.legenda = QStringLiteral("Justificativas para Alertas");
    d.titulo = d.legenda;
    d.lista.nome = QStringLiteral("CliNConfAlertaJust");
    // The link table holds no customer, so the filter goes through the alert rule. The joins are
    // inner: a link whose rule or alert type no longer exists is not listed.
    d.lista.select = QStringLiteral(
        "SELECT J.cdCliGeraNConfAlertaJust, J.cdCliGeraNConfAlerta, J.cdJustificaNConfAlerta, "
        "J.dtIncl, J.dtAlter, J.CdOpIncl, J.CdOpAlter FROM CliGeraNConfAlertaJust J (NOLOCK) JOIN "
        "CliGeraNConfAlerta G (NOLOCK) ON G.cdCliGeraNConfAlerta = J.cdCliGeraNConfAlerta JOIN "
        "TipoNConf T (NOLOCK) ON T.cdTpNConf = G.cdTpNConf WHERE G.cdCli = :CDCLI ORDER BY "
        "T.dsTipoNConf");
    d.lista.insert = QStringLiteral(
        "INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta, "
        "dtIncl, dtAlter, CdOpIncl, CdOpAlter) VALUES (:cdCliGeraNConfAlerta, "
        ":cdJustificaNConfAlerta, :dtIncl, :dtAlter, :CdOpIncl, :CdOpAlter)");
    d.lista.update = QStringLiteral(
        "UPDATE CliGeraNConfAlertaJust SET cdCliGeraNConfAlerta = :cdCliGeraNConfAlerta, "
        "cdJustificaNConfAlerta = :cdJustificaNConfAlerta, dtIncl = :dtIncl, dtAlter = :dtAlter, "
        "CdOpIncl = :CdOpIncl, CdOpAlter = :CdOpAlter WHERE cdCliGeraNConfAlertaJust = "
        ":OLD_cdCliGeraNConfAlertaJust");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM CliGeraNConfAlertaJust WHERE cdCliGeraNConfAlertaJust = "
        ":OLD_cdCliGeraNConfAlertaJust");
    d.lista.escolhas = {
        kdv::customers::listaAlertasCliente(),
        {QStringLiteral("Justificativa"),
         QStringLiteral("SELECT cdJustificaNConfAlerta, dsJustificaNConfAlerta FROM "
                        "JustificaNConfAlerta (NOLOCK) ORDER BY dsJustificaNConfAlerta"),
         QStringLiteral("cdJustificaNConfAlerta"),
         QStringLiteral("dsJustificaNConfAlerta"),
         {},
         0,
         kLarguraLista}};
    auto alerta = colunaSub(kAlerta, QStringLiteral("Alerta do Cliente"));
    alerta.escolha = kAlertas;
    auto just =
        colunaSub(QStringLiteral("cdJustificaNConfAlerta"), QStringLiteral("Justificativa"));
    just.escolha = QStringLiteral("Justificativa");
    d.lista.colunas = {alerta, just};
    // There is no customer column in this table to fill; the customer is implied by the chosen
    // alert, so the field name is left empty.
    d.campoCliente.clear();
    d.perguntaExclusao =
        QStringLiteral("Confirma exclusão do vínculo do Alerta com a Justificativa selecionada?");
    return d;
}

// Does not return: after the message it throws Abort, so the caller's remaining steps are skipped.
void recusa(const QString& texto) {
    kdv::ui::showMessage(kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(), texto);
    throw kdv::data::Abort();
}

}  // namespace

TfrmCadCliNConfAlertaJust::TfrmCadCliNConfAlertaJust(QWidget* owner)
    : TfrmCadRegraAlertaCli(owner, descricaoTela(), "actIncluirJustificativa",
                            QStringLiteral("Incluir nova justificativa para o alerta"),
                            "actExcluirJustificativa",
                            QStringLiteral("Excluir justificativa do alerta")) {
    // The alerts list follows the alert of the row in hand: the one picked, or the row's own.
    const auto segue = [this](const QVariant& alerta) {
        // A null alert, as in a row not yet filled, leaves the list where it stands, and so does a
        // list that is missing or closed.
        if (DataSet* alertas = lista_->escolha(kAlertas);
            alertas && alertas->isActive() && !alerta.isNull())
            alertas->locate({kAlerta}, {alerta});
    };
    // Only a pick in the alert column moves the list, whatever the case of the field name; every
    // value is accepted, as the result is always true.
    lista_->aceita = [segue](const QString& campo, const QVariant& valor) {
        if (campo.compare(kAlerta, Qt::CaseInsensitive) == 0)
            segue(valor);
        return true;
    };
    // Passing this as context ends the connection with the window, whose lista_ the lambda uses.
    connect(QueryPri, &DataSet::afterScroll, this,
            [this, segue] { segue(QueryPri->fieldByName(kAlerta).value()); });
}

void TfrmCadCliNConfAlertaJust::abreListas() {
    lista_->abreEscolha(QStringLiteral("Justificativa"));
    abreAlertasCliente();
}

// Each refusal throws, so with both fields empty only the alert message appears.
void TfrmCadCliNConfAlertaJust::antesDoPostProprio() {
    if (QueryPri->fieldByName(kAlerta).isNull())
        recusa(QStringLiteral("Você deve escolher um Alerta vinculado ao cliente."));
    if (QueryPri->fieldByName(QStringLiteral("cdJustificaNConfAlerta")).isNull())
        recusa(QStringLiteral("Você deve escolher uma Justificativa para vincular ao Alerta."));
}

// The row takes the alert that is current in the customer's alerts list.
void TfrmCadCliNConfAlertaJust::depoisDosCarimbos() {
    // The list's current row overrides the alert already in the record, which is why the
    // constructor keeps the two in step. If the record has alert 7 and the list stood on 3, saving
    // a new justification would also change the alert to 3; with the list moved to 7, it writes 7
    // back. With a closed or empty list the record keeps its own alert.
    DataSet* alertas = lista_->escolha(kAlertas);
    if (alertas && alertas->isActive() && !alertas->isEmpty())
        QueryPri->fieldByName(kAlerta).setValue(alertas->fieldByName(kAlerta).value());
}
