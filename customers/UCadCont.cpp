// The contact persons of a customer (CONTATOCLIENTE): name and sector in upper case, kind of
// contact, phones and e-mail.

#include <QPushButton>

#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;
using kdv::ui::MsgIcon;

namespace {

// Gathers SQL, columns, key and stamp fields into one value that the constructor hands to
// TfrmCadSubCliente. The parts are tied by name: a column's field must occur in the SELECT, and
// the INSERT and UPDATE placeholders repeat the field names.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadContato");
    d.legenda = QStringLiteral("Cadastro de Contatos");
    d.titulo = QStringLiteral("Cadastro de contatos");
    d.nota = QStringLiteral("* Campos obrigatórios");
    d.lista.nome = QStringLiteral("Contato");
    d.lista.select = QStringLiteral(
        "SELECT cdcli, cdcontcli, dscontcli, dssetor, fltipocontato, nrddd, nrfone1, nrfone2, "
        "dsemail, dtincl, dtalter, CdOp FROM CONTATOCLIENTE (NOLOCK) WHERE cdcli = :CDCLI ORDER "
        "BY DSCONTCLI");
    d.lista.insert = QStringLiteral(
        "INSERT INTO CONTATOCLIENTE (cdcli, cdcontcli, dscontcli, dssetor, fltipocontato, nrddd, "
        "nrfone1, nrfone2, dsemail, dtincl, dtalter, CdOp) VALUES (:cdcli, :cdcontcli, "
        ":dscontcli, :dssetor, :fltipocontato, :nrddd, :nrfone1, :nrfone2, :dsemail, :dtincl, "
        ":dtalter, :CdOp)");
    // The SET list writes cdcli and cdcontcli too, so the WHERE clause takes separate OLD_
    // parameters; with the plain ones an altered key would look for a row that does not exist yet.
    d.lista.update = QStringLiteral(
        "UPDATE CONTATOCLIENTE SET cdcli = :cdcli, cdcontcli = :cdcontcli, dscontcli = "
        ":dscontcli, dssetor = :dssetor, fltipocontato = :fltipocontato, nrddd = :nrddd, nrfone1 "
        "= :nrfone1, nrfone2 = :nrfone2, dsemail = :dsemail, dtincl = :dtincl, dtalter = "
        ":dtalter, CdOp = :CdOp WHERE cdcli = :OLD_cdcli AND cdcontcli = :OLD_cdcontcli");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM CONTATOCLIENTE WHERE cdcli = :OLD_cdcli AND cdcontcli = :OLD_cdcontcli");
    // fltipocontato holds the number and the grid shows the text, so a stored 2 reads OPERACIONAL.
    // Renumbering an entry would change the meaning of rows already saved.
    d.lista.escolhas = {kdv::customers::listaFixa(QStringLiteral("TipoContato"),
                                                  {{1, QStringLiteral("COMERCIAL")},
                                                   {2, QStringLiteral("OPERACIONAL")},
                                                   {3, QStringLiteral("ADMINISTRATIVO")},
                                                   {4, QStringLiteral("FINANCEIRO")}})};
    // Built apart from the list below because its link to the choice set is added after colunaSub
    // returns; the name must equal the one given to listaFixa.
    auto tipo = colunaSub(QStringLiteral("fltipocontato"), QStringLiteral("Tipo de Contato"));
    tipo.escolha = QStringLiteral("TipoContato");
    const QString fone = QStringLiteral("##999-9999;0; ");
    d.lista.colunas = {
        colunaSub(QStringLiteral("dscontcli"), QStringLiteral("Nome"),
                  {.maxLength = 50, .upperCase = true}),
        colunaSub(QStringLiteral("dssetor"), QStringLiteral("Setor*"),
                  {.maxLength = 40, .upperCase = true}),
        tipo,
        colunaSub(QStringLiteral("nrddd"), QStringLiteral("DDD"),
                  {.accepted = QStringLiteral("\\d{0,2}")}),
        colunaSub(QStringLiteral("nrfone1"), QStringLiteral("Telefone (1.o)"), {.mask = fone}),
        colunaSub(QStringLiteral("nrfone2"), QStringLiteral("Telefone (2.o)"), {.mask = fone}),
        colunaSub(QStringLiteral("dsemail"), QStringLiteral("Email"), {.maxLength = 50})};
    d.campoCliente = QStringLiteral("cdcli");
    // The second half of the key comes from the counter CDCONTCLI and not from the operator, which
    // is why cdcontcli has no column in the grid.
    d.chave = kdv::customers::ChaveSubCliente::Contador;
    d.campoChave = QStringLiteral("cdcontcli");
    d.contador = QStringLiteral("CDCONTCLI");
    d.carimbos = {.inclusao = "dtincl", .alteracao = "dtalter", .operador = "CdOp"};
    d.direitos20 = "200003";
    d.direitos30 = "300085";
    return d;
}

}  // namespace

TfrmCadContato::TfrmCadContato(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {
    pbRetorna->setText(QStringLiteral("Fecha&r"));
}

// A contact's key begins with the customer's code, so without a chosen customer the operator is
// told and false refuses the new row.
bool TfrmCadContato::podeAdicionar() {
    if (clienteEscolhido())
        return true;
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Atenção"),
                         QStringLiteral("Necessário selecionar um cliente."));
    return false;
}
