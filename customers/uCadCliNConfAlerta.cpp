// The alert types that, for a customer, must not be closed without a non-conformity
// (CliGeraNConfAlerta).

#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;

namespace {

// Starts from the description shared by the alert-rule windows and overrides what differs here. It
// is a free function because its result is an argument to the base constructor, when no member of
// the window exists yet.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d = kdv::customers::descricaoRegraAlerta();
    d.objeto = QStringLiteral("frmCadCliNConfAlerta");
    d.legenda = QStringLiteral("Alertas do Cliente que exigem envio de Não Conformidade");
    d.titulo = d.legenda;
    d.lista.nome = QStringLiteral("CliNConfAlerta");
    // The key is read although no column shows it, because the update and the delete find their
    // row by it.
    d.lista.select = QStringLiteral(
        "SELECT cdCliGeraNConfAlerta, cdCli, cdTpNConf, dtIncl, dtAlter, CdOpIncl, CdOpAlter FROM "
        "CliGeraNConfAlerta (NOLOCK) WHERE cdCli = :CDCLI ORDER BY cdTpNConf");
    d.lista.insert = QStringLiteral(
        "INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf, dtIncl, dtAlter, CdOpIncl, CdOpAlter) "
        "VALUES (:cdCli, :cdTpNConf, :dtIncl, :dtAlter, :CdOpIncl, :CdOpAlter)");
    // The row is found by its own key, so its alert type can be changed in place. The inclusion
    // date and operator are written back too, so the row must still carry them.
    d.lista.update = QStringLiteral(
        "UPDATE CliGeraNConfAlerta SET cdCli = :cdCli, cdTpNConf = :cdTpNConf, dtIncl = :dtIncl, "
        "dtAlter = :dtAlter, CdOpIncl = :CdOpIncl, CdOpAlter = :CdOpAlter WHERE "
        "cdCliGeraNConfAlerta = :OLD_cdCliGeraNConfAlerta");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM CliGeraNConfAlerta WHERE cdCliGeraNConfAlerta = :OLD_cdCliGeraNConfAlerta");
    // Only types of class 0 with a name are offered: a NULL name becomes '' and one of blanks is
    // trimmed to '', so both drop out.
    d.lista.escolhas = {{QStringLiteral("TipoAlerta"),
                         QStringLiteral("SELECT cdtpnconf, dstiponconf FROM TipoNConf (NOLOCK) "
                                        "WHERE cdClasseNConf = 0 AND LTRIM(RTRIM(ISNULL("
                                        "dstiponconf, ''))) <> '' ORDER BY dstiponconf"),
                         QStringLiteral("cdtpnconf"), QStringLiteral("dstiponconf")}};
    auto tipo = colunaSub(QStringLiteral("cdTpNConf"), QStringLiteral("Tipo de Alerta"));
    // Must match the name given to the list in escolhas above.
    tipo.escolha = QStringLiteral("TipoAlerta");
    d.lista.colunas = {tipo};
    d.campoCliente = QStringLiteral("cdCli");
    d.perguntaExclusao = QStringLiteral("Confirma excluão do alerta selecionado do cliente??");
    return d;
}

}  // namespace

TfrmCadCliNConfAlerta::TfrmCadCliNConfAlerta(QWidget* owner)
    : TfrmCadRegraAlertaCli(owner, descricaoTela(), "actIncluirAlerta",
                            QStringLiteral("Incluir novo alerta ao cliente."), "actExcluirAlerta",
                            QStringLiteral("Excluir alerta vinculado ao cliente.")) {}

void TfrmCadCliNConfAlerta::abreListas() {
    lista_->abreEscolhas();
}
