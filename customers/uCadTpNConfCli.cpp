// The addresses that receive a customer's notices of each non-conformity type (CLITIPONCONF).
// Every posted row is written at once; a row without an address is dropped.

#include <QTimer>

#include "customers/SubCadastrosCliente.h"
#include "platform/controls/FieldDataLink.h"

using kdv::customers::colunaSub;
using kdv::data::DataSetState;

namespace {

// Describes the screen as data for the base form: the statements, the pick list, the grid columns
// and the stamp columns. Column names must agree between the select, the parameters and colunas.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadTpNConfCli");
    d.legenda = QStringLiteral("Emails p/Envio de NConfs do Cliente");
    d.titulo = QStringLiteral("Emails p/Envio de NConfs do Cliente");
    d.lista.nome = QStringLiteral("TpNConfCli");
    d.lista.select = QStringLiteral(
        "SELECT CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp FROM CLITIPONCONF (NOLOCK) "
        "WHERE CdCli = :CDCLI ORDER BY cdTpNConf");
    d.lista.insert = QStringLiteral(
        "INSERT INTO CLITIPONCONF (CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp) VALUES "
        "(:CdCli, :cdTpNConf, :dsEmailNconf, :dtAlter, :dtIncl, :CdOp)");
    // The type is part of the key and can itself be edited in the grid, so the row is found by the
    // OLD_ values while SET writes the new ones.
    d.lista.update = QStringLiteral(
        "UPDATE CLITIPONCONF SET CdCli = :CdCli, cdTpNConf = :cdTpNConf, dsEmailNconf = "
        ":dsEmailNconf, dtAlter = :dtAlter, dtIncl = :dtIncl, CdOp = :CdOp WHERE CdCli = "
        ":OLD_CdCli AND cdTpNConf = :OLD_cdTpNConf");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM CLITIPONCONF WHERE CdCli = :OLD_CdCli AND cdTpNConf = :OLD_cdTpNConf");
    // BETWEEN includes both ends, so classes 100 and 200 are offered too. The user sees text such
    // as "120 - Atraso", while the row stores cdtpnconf.
    d.lista.escolhas = {
        {QStringLiteral("TipoNConf"),
         QStringLiteral("SELECT cdtpnconf, CONCAT(cdClasseNConf, ' - ', dstiponconf) AS dsTexto, "
                        "cdClasseNConf FROM TipoNConf (NOLOCK) WHERE cdClasseNConf BETWEEN 100 "
                        "AND 200 ORDER BY dsTexto, cdClasseNConf"),
         QStringLiteral("cdtpnconf"), QStringLiteral("dsTexto")}};
    auto tipo = colunaSub(QStringLiteral("cdTpNConf"), QStringLiteral("Tipo de Não Conformidade"));
    // Must match the name given to the entry in escolhas, which is how the column finds its
    // choices.
    tipo.escolha = QStringLiteral("TipoNConf");
    d.lista.colunas = {tipo, colunaSub(QStringLiteral("dsEmailNconf"),
                                       QStringLiteral("Email destino"), {.maxLength = 1000})};
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    d.novaLinhaAoAbrir = false;
    d.rodaNaGrade = true;
    d.auditoria = false;
    return d;
}

// Null, an empty string and a string of blanks all count as not filled in.
bool vazio(const kdv::data::Field& f) {
    return f.isNull() || f.asString().trimmed().isEmpty();
}

}  // namespace

TfrmCadTpNConfCli::TfrmCadTpNConfCli(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {
    connect(QueryPri, &kdv::data::DataSet::afterPost, this, [this] { gravaLinha(); });
    // A deletion takes the same route as a post, so it too is written immediately.
    connect(QueryPri, &kdv::data::DataSet::afterDelete, this, [this] { gravaLinha(); });
    // Nothing waits for a save: leaving the window asks nothing.
    connect(QueryPri, &kdv::data::DataSet::dataChanged, this, [this] { Modificado = false; });
}

void TfrmCadTpNConfCli::abreListas() {
    lista_->abreEscolhas();
}

void TfrmCadTpNConfCli::antesDoPostProprio() {
    if (!vazio(QueryPri->fieldByName(QStringLiteral("dsEmailNconf"))))
        return;
    // Dropped once the post is refused: the list is read again.
    QTimer::singleShot(0, this, [this] { carregaLinhas(CdCliente); });
    // The exception stops the post. The reload queued above runs only once control is back in the
    // event loop, so it does not replace the rows while the post is still under way.
    throw kdv::data::Abort();
}

// On success the pending changes are marked as applied. On failure the rows are read again, so the
// grid shows what the database holds; the reload is deferred because this runs inside the
// dataset's own afterPost or afterDelete signal.
void TfrmCadTpNConfCli::gravaLinha() {
    if (aplicaEmTransacao())
        QueryPri->commitUpdates();
    else
        QTimer::singleShot(0, this, [this] { carregaLinhas(CdCliente); });
    Modificado = false;
}

void TfrmCadTpNConfCli::pbSalvaClick() {
    const DataSetState estado = QueryPri->state();
    // Outside insert and edit there is no open row to post. A row lacking its type or address is
    // left open, without a message, for the user to complete.
    if ((estado != DataSetState::Insert && estado != DataSetState::Edit) ||
        vazio(QueryPri->fieldByName(QStringLiteral("cdTpNConf"))) ||
        vazio(QueryPri->fieldByName(QStringLiteral("dsEmailNconf"))))
        return;
    pbSalva->setEnabled(false);
    try {
        // Posting is all that is needed here: afterPost leads to gravaLinha, which does the
        // writing.
        QueryPri->post();
    } catch (const std::exception& e) {
        // The error is shown here rather than passed on, so the button is enabled again after a
        // failed post as well.
        kdv::controls::showControlError(e);
    }
    pbSalva->setEnabled(true);
}
