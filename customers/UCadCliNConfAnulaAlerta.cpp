// The non-conformity types that satisfy one of a customer's alert rules (CliNConfAnulaAlerta).

#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;

namespace {

constexpr int kLarguraLista = 400;  // pixels of the open NC-type drop-down

// Starts from the description shared by the alert-rule screens and replaces what differs here;
// whatever is not assigned below keeps the shared value.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d = kdv::customers::descricaoRegraAlerta();
    d.objeto = QStringLiteral("frmCadCliNConfAnulaAlerta");
    d.legenda = QStringLiteral("Não Conformidades vinculadas a Alertas");
    d.titulo = d.legenda;
    d.lista.nome = QStringLiteral("CliNConfAnulaAlerta");
    // The link row holds no customer, so the filter goes through the alert rule G. The type T is
    // joined on the rule's type, not on A.cdTpNConf, so the rows are ordered by the name of the
    // alert and not by the type that satisfies it.
    d.lista.select = QStringLiteral(
        "SELECT A.cdCliNConfAnulaAlerta, A.cdCliGeraNConfAlerta, A.cdTpNConf, A.dtAlter, "
        "A.dtIncl, A.cdOpIncl, A.cdOpAlter FROM CliNConfAnulaAlerta A (NOLOCK) JOIN "
        "CliGeraNConfAlerta G (NOLOCK) ON G.cdCliGeraNConfAlerta = A.cdCliGeraNConfAlerta JOIN "
        "TipoNConf T (NOLOCK) ON T.cdTpNConf = G.cdTpNConf WHERE G.cdCli = :CDCLI ORDER BY "
        "T.dsTipoNConf");
    // The key is left out of the columns, so the database has to supply it.
    d.lista.insert = QStringLiteral(
        "INSERT INTO CliNConfAnulaAlerta (cdCliGeraNConfAlerta, cdTpNConf, dtAlter, dtIncl, "
        "cdOpIncl, cdOpAlter) VALUES (:cdCliGeraNConfAlerta, :cdTpNConf, :dtAlter, :dtIncl, "
        ":cdOpIncl, :cdOpAlter)");
    // The row is found by its key alone; the other columns are not compared with what was read.
    d.lista.update = QStringLiteral(
        "UPDATE CliNConfAnulaAlerta SET cdCliGeraNConfAlerta = :cdCliGeraNConfAlerta, cdTpNConf "
        "= :cdTpNConf, dtAlter = :dtAlter, dtIncl = :dtIncl, cdOpIncl = :cdOpIncl, cdOpAlter = "
        ":cdOpAlter WHERE cdCliNConfAnulaAlerta = :OLD_cdCliNConfAnulaAlerta");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM CliNConfAnulaAlerta WHERE cdCliNConfAnulaAlerta = "
        ":OLD_cdCliNConfAnulaAlerta");
    // The lists are known by name, and a column picks one through its escolha. For the types, both
    // class limits, 100 and 200, are included, and types whose description is null or blank are
    // left out.
    d.lista.escolhas = {
        kdv::customers::listaAlertasCliente(),
        {QStringLiteral("TipoNConf"),
         QStringLiteral("SELECT cdClasseNConf, cdTpNConf, dsTipoNConf FROM TipoNConf (NOLOCK) "
                        "WHERE cdClasseNConf BETWEEN 100 AND 200 AND "
                        "LTRIM(RTRIM(ISNULL(dsTipoNConf, ''))) <> '' ORDER BY cdClasseNConf, "
                        "dsTipoNConf"),
         QStringLiteral("cdTpNConf"),
         QStringLiteral("dsTipoNConf"),
         {{QStringLiteral("cdClasseNConf"), QStringLiteral("Classe NC"), 9},
          {QStringLiteral("dsTipoNConf"), QStringLiteral("Tipo Não Conformidade"), 40}},
         1,
         kLarguraLista}};
    auto alerta =
        colunaSub(QStringLiteral("cdCliGeraNConfAlerta"), QStringLiteral("Alerta do Cliente"));
    // This name must match that of a list in escolhas, as "TipoNConf" does for the column below.
    alerta.escolha = QStringLiteral("Alertas");
    auto nconf = colunaSub(QStringLiteral("cdTpNConf"),
                           QStringLiteral("Não Conformidade que Anula o Alerta"));
    nconf.escolha = QStringLiteral("TipoNConf");
    d.lista.colunas = {alerta, nconf};
    // Cleared because these rows have no customer column to fill.
    d.campoCliente.clear();
    d.perguntaExclusao = QStringLiteral(
        "Confirma exclusão do vínculo do Alerta com a Não Conformidade selecionada?");
    return d;
}

// Does not return: the exception ends the post under way, so the callers need no return after it.
void recusa(const QString& texto) {
    kdv::ui::showMessage(kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(), texto);
    throw kdv::data::Abort();
}

}  // namespace

TfrmCadCliNConfAnulaAlerta::TfrmCadCliNConfAnulaAlerta(QWidget* owner)
    : TfrmCadRegraAlertaCli(owner, descricaoTela(), "actIncluirAlerta",
                            QStringLiteral("Incluir novo alerta ao cliente."), "actExcluirAlerta",
                            QStringLiteral("Excluir alerta vinculado ao cliente.")) {}

// Opens the two lists from which the columns take their choices.
void TfrmCadCliNConfAnulaAlerta::abreListas() {
    lista_->abreEscolha(QStringLiteral("TipoNConf"));
    abreAlertasCliente();
}

// Both ends of the link are required. The alert is tested first, so with both missing the operator
// is told about the alert alone.
void TfrmCadCliNConfAnulaAlerta::antesDoPostProprio() {
    if (QueryPri->fieldByName(QStringLiteral("cdCliGeraNConfAlerta")).isNull())
        recusa(QStringLiteral("Você deve escolher um Alerta vinculado ao cliente."));
    if (QueryPri->fieldByName(QStringLiteral("cdTpNConf")).isNull())
        recusa(QStringLiteral("Você deve escolher uma Não Conformidade para vincular ao Alerta."));
}
