// The fleet managers' e-mail addresses of a customer, per vehicle body type (GestorFrota).

#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;

namespace {

kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadGerFrota");
    d.legenda = QStringLiteral("Gestor de Frota");
    d.titulo = QStringLiteral("Gestor de Frota");
    d.lista.nome = QStringLiteral("GerFrota");
    d.lista.select = QStringLiteral(
        "SELECT cdGestor, CdCli, cdTipoCar, dsEmail, dtIncl, dtAlter, CdOp FROM GestorFrota "
        "(NOLOCK) WHERE CdCli = :CDCLI ORDER BY dsEmail");
    d.lista.insert = QStringLiteral(
        "INSERT INTO GestorFrota (cdGestor, CdCli, cdTipoCar, dsEmail, dtIncl, dtAlter, CdOp) "
        "VALUES (:cdGestor, :CdCli, :cdTipoCar, :dsEmail, :dtIncl, :dtAlter, :CdOp)");
    // The key cdGestor is left out of the SET list, so an edit does not change it; the row is
    // found by :OLD_cdGestor, as in the delete below.
    d.lista.update = QStringLiteral(
        "UPDATE GestorFrota SET CdCli = :CdCli, cdTipoCar = :cdTipoCar, dsEmail = :dsEmail, "
        "dtIncl = :dtIncl, dtAlter = :dtAlter, CdOp = :CdOp WHERE cdGestor = :OLD_cdGestor");
    d.lista.exclusao = QStringLiteral("DELETE FROM GestorFrota WHERE cdGestor = :OLD_cdGestor");
    // Body types to choose from, as code and description. The cdTipoCar column below picks this
    // list by the name TipoCar, so the two texts must stay the same.
    d.lista.escolhas = {{QStringLiteral("TipoCar"),
                         QStringLiteral("SELECT cdtipocar, dstipocar FROM tipocarroceria (NOLOCK) "
                                        "ORDER BY dstipocar"),
                         QStringLiteral("cdtipocar"), QStringLiteral("dstipocar")}};
    auto tipo = colunaSub(QStringLiteral("cdTipoCar"), QStringLiteral("Tipo Carroceria"));
    tipo.escolha = QStringLiteral("TipoCar");
    d.lista.colunas = {
        colunaSub(QStringLiteral("dsEmail"), QStringLiteral("Email Gestor"), {.maxLength = 254}),
        tipo};
    // Key kind, key column and counter name go together. cdGestor is also the key in the update
    // and delete, so renaming it means changing those statements too.
    d.chave = kdv::customers::ChaveSubCliente::Contador;
    d.campoChave = QStringLiteral("cdGestor");
    d.contador = QStringLiteral("CDGESTOR");
    // These columns also stand in the select, insert and update above and must be renamed there as
    // well.
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    d.rodaNaGrade = true;
    return d;
}

}  // namespace

TfrmCadGerFrota::TfrmCadGerFrota(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {}

// Opens the choices of lista_, here the TipoCar query given in descricaoTela.
void TfrmCadGerFrota::abreListas() {
    lista_->abreEscolhas();
}
