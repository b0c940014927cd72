// The vehicles of a customer with their operation type and responsible person (VEICULOCLIENTE).

#include "core/lib/UPlaca.h"
#include "core/lib/USQL.h"
#include "customers/SubCadastrosCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/FormHelpers.h"

using kdv::customers::colunaSub;
using kdv::db::Params;
using kdv::ui::MsgIcon;

namespace {

const QString kTitulo = QStringLiteral("Veículo do Cliente");
const QString kCooper = QStringLiteral("Cooper");
// Position of flTpOper in d.lista.colunas, counted from 0: plate, responsible person, operation
// type. It must change when a column is put before it, or tipoOperacaoInformado will lead the user
// to the wrong cell.
const int kColunaTipoOperacao = 2;

// Describes the window as data for the base class: statements, choice lists, columns, stamps and
// the duplicate rule. It is a free function because its result is an argument of the base
// constructor, which runs before the derived object exists.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadVeicCli");
    d.legenda = QStringLiteral("Veículos do Cliente");
    d.titulo = QStringLiteral("Veículos do Cliente");
    d.lista.nome = QStringLiteral("VeicCli");
    // nrplaca and nrfrota come from VEICULO for display. The insert and update below write cdVeic
    // instead, which the plate validation fills in.
    d.lista.select = QStringLiteral(
        "SELECT VC.CdCli, VC.cdVeic, VC.flSituacao, VC.dtAlter, VC.dtIncl, VC.CdOp, VC.flTpOper, "
        "VC.CdCooperado, VC.flNaoVisualizaSite, V.nrplaca, V.nrfrota FROM VEICULOCLIENTE VC "
        "(NOLOCK) JOIN VEICULO V (NOLOCK) ON V.cdVeic = VC.cdVeic WHERE VC.CdCli = :CDCLI ORDER "
        "BY V.nrplaca");
    d.lista.insert = QStringLiteral(
        "INSERT INTO VEICULOCLIENTE (CdCli, cdVeic, flSituacao, dtAlter, dtIncl, CdOp, flTpOper, "
        "CdCooperado, flNaoVisualizaSite) VALUES (:CdCli, :cdVeic, :flSituacao, :dtAlter, "
        ":dtIncl, :CdOp, :flTpOper, :CdCooperado, :flNaoVisualizaSite)");
    // The row is located by the OLD_ key, so giving it another vehicle still updates the stored
    // row.
    d.lista.update = QStringLiteral(
        "UPDATE VEICULOCLIENTE SET CdCli = :CdCli, cdVeic = :cdVeic, flSituacao = :flSituacao, "
        "dtAlter = :dtAlter, dtIncl = :dtIncl, CdOp = :CdOp, flTpOper = :flTpOper, CdCooperado "
        "= :CdCooperado, flNaoVisualizaSite = :flNaoVisualizaSite WHERE CdCli = :OLD_CdCli AND "
        "cdVeic = :OLD_cdVeic");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM VEICULOCLIENTE WHERE CdCli = :OLD_CdCli AND cdVeic = :OLD_cdVeic");
    // The cooperative list depends on the customer and takes :CDCLI when opened. The operation
    // types are fixed pairs of stored code and caption, so they need no query.
    d.lista.escolhas = {
        {kCooper,
         QStringLiteral("SELECT C.CdCooperado, P.dsnome AS dsCooperado, P.nrcgccpf FROM cooperado "
                        "C (NOLOCK) JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CdCooperado WHERE "
                        "C.CdCli = :CDCLI ORDER BY P.dsnome"),
         QStringLiteral("CdCooperado"),
         QStringLiteral("dsCooperado"),
         {{QStringLiteral("dsCooperado"), QStringLiteral("Nome"), 40},
          {QStringLiteral("nrcgccpf"), QStringLiteral("CPF/CNPJ"), 16}},
         0},
        kdv::customers::listaFixa(QStringLiteral("TipoOper"),
                                  {{1, QStringLiteral("TRANSFERÊNCIA")},
                                   {2, QStringLiteral("COLETA")},
                                   {3, QStringLiteral("ENTREGA")},
                                   {4, QStringLiteral("COLETA/ENTREGA")}})};
    auto cooper = colunaSub(QStringLiteral("CdCooperado"), QStringLiteral("Resp./Cooper."));
    cooper.escolha = kCooper;
    auto tipo = colunaSub(QStringLiteral("flTpOper"), QStringLiteral("Tipo Operação"));
    tipo.escolha = QStringLiteral("TipoOper");
    auto site =
        colunaSub(QStringLiteral("flNaoVisualizaSite"), QStringLiteral("Visualiza no site"));
    site.caixa = true;
    auto frota = colunaSub(QStringLiteral("nrfrota"), QStringLiteral("Frota"));
    frota.somenteLeitura = true;
    d.lista.colunas = {colunaSub(QStringLiteral("nrplaca"), QStringLiteral("Placa"),
                                 {.maxLength = 9, .upperCase = true}),
                       cooper, tipo, site, frota};
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    // Duplicates are judged by the vehicle code, while the message shows the plate, which is what
    // the user typed.
    d.campoRepetido = QStringLiteral("cdVeic");
    d.legendaRepetido = kTitulo;
    d.textoRepetido = [](const kdv::data::DataSet& ds) {
        return QStringLiteral("Veículo Repetido - ") +
               ds.fieldByName(QStringLiteral("nrplaca")).asString();
    };
    return d;
}

}  // namespace

TfrmCadVeicCli::TfrmCadVeicCli(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {
    // Turns a typed plate into a vehicle. It returns true only after the plate, the code and the
    // fleet number have been set together; the earlier exits leave those fields untouched, and an
    // empty plate gives no message.
    validaColuna(QStringLiteral("nrplaca"), [this](kdv::data::Field& campo, const QString& texto) {
        const QString placa = texto.trimmed().toUpper();
        if (placa.isEmpty())
            return false;
        if (!kdv::PlacaValida(placa)) {
            kdv::ui::showMessage(
                MsgIcon::None, QStringLiteral("Atenção"),
                QStringLiteral("A placa informada não é válida, favor verificar!"));
            return false;
        }
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (!kdv::SelectSQL(q,
                            QStringLiteral("SELECT cdVeic, nrfrota FROM VEICULO (NOLOCK) WHERE "
                                           "nrplaca = :PLACA"),
                            Params{{QStringLiteral("PLACA"), placa}}) ||
            q.isEmpty()) {
            kdv::ui::showMessage(MsgIcon::None, kTitulo, QStringLiteral("Veículo não cadastrado"));
            return false;
        }
        // The trimmed, upper-case form is stored, the same one used in the query: " abc1234 "
        // becomes "ABC1234".
        campo.setValue(placa);
        // The grid has no column for cdVeic, so this is where a new row gets its key. The fleet
        // number is copied too, because its column is read-only and would otherwise not follow the
        // new plate.
        QueryPri->fieldByName(QStringLiteral("cdVeic"))
            .setValue(q.fieldByName(QStringLiteral("cdVeic")).value());
        QueryPri->fieldByName(QStringLiteral("nrfrota"))
            .setValue(q.fieldByName(QStringLiteral("nrfrota")).value());
        return true;
    });
}

void TfrmCadVeicCli::abreListas() {
    lista_->abreEscolha(QStringLiteral("TipoOper"));
    lista_->abreEscolha(kCooper, Params{{QStringLiteral("CDCLI"), CdCliente}});
}

// Only the cooperative list is opened again for another customer; the operation types are the same
// for all of them.
void TfrmCadVeicCli::clienteEscolhidoProprio() {
    lista_->abreEscolha(kCooper, Params{{QStringLiteral("CDCLI"), CdCliente}});
}

// The operation type is required: the grid goes to its column.
bool TfrmCadVeicCli::tipoOperacaoInformado() {
    if (!QueryPri->fieldByName(QStringLiteral("flTpOper")).isNull())
        return true;
    kdv::ui::showMessage(MsgIcon::None, QStringLiteral("Atenção"),
                         QStringLiteral("Favor informar o tipo da operação!"));
    grdPri->setFocus();
    // recNo counts from 1 and model rows from 0, so record 3 is row 2. The lower bound of 0 keeps
    // the row valid when there is no record number.
    grdPri->setCurrentIndex(
        grdPri->model()->index(std::max(QueryPri->recNo() - 1, 0), kColunaTipoOperacao));
    return false;
}

// Covers rows posted without the save button. The message has already been shown, so Abort just
// stops the post.
void TfrmCadVeicCli::antesDoPostProprio() {
    if (!tipoOperacaoInformado())
        throw kdv::data::Abort();
}

void TfrmCadVeicCli::pbSalvaClick() {
    // A new row left untouched is dropped by the save, not checked.
    const bool intocada =
        QueryPri->state() == kdv::data::DataSetState::Insert && !QueryPri->modified();
    // Checked before the base save so that the user stays on the row. With the list closed or
    // empty there is no row to check, and the base class takes over directly.
    if (QueryPri->isActive() && QueryPri->rowCount() > 0 && !intocada && !tipoOperacaoInformado())
        return;
    TfrmCadSubCliente::pbSalvaClick();
}
