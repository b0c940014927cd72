// The persons or firms responsible for, or cooperated with, a customer (cooperado).

#include "core/lib/UDocumentos.h"
#include "customers/SubCadastrosCliente.h"

using kdv::customers::colunaSub;
using kdv::ui::MsgIcon;

namespace {

const QString kTitulo = QStringLiteral("Responsável/Cooperado do Cliente");

// Shared by the refusals that need explaining; an empty document is turned down without it.
void aviso(const QString& texto) {
    kdv::ui::showMessage(MsgIcon::None, kTitulo, texto);
}

// No counter is named here, unlike a form with numbered rows: a row is identified by CdCli
// together with CdCooperado, the pair the UPDATE and DELETE look for.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadCooperCli");
    d.legenda = QStringLiteral("Cadastro de Responsável / Cooperado do Cliente");
    d.titulo = QStringLiteral("Resp/Cooperado no Cliente");
    d.lista.nome = QStringLiteral("Cooper");
    // nrcgccpf and dsnome come from the joined CADASTROPFJ and are there for display; INSERT and
    // UPDATE leave them out and store the link CdCooperado alone.
    d.lista.select = QStringLiteral(
        "SELECT C.CdCli, C.CdCooperado, C.dtIncl, C.dtAlter, C.CdOp, P.nrcgccpf, P.dsnome FROM "
        "cooperado C (NOLOCK) JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CdCooperado WHERE "
        "C.CdCli = :CDCLI ORDER BY P.dsnome");
    d.lista.insert = QStringLiteral(
        "INSERT INTO cooperado (CdCli, CdCooperado, dtIncl, dtAlter, CdOp) VALUES (:CdCli, "
        ":CdCooperado, :dtIncl, :dtAlter, :CdOp)");
    d.lista.update = QStringLiteral(
        "UPDATE cooperado SET CdCli = :CdCli, CdCooperado = :CdCooperado, dtIncl = :dtIncl, "
        "dtAlter = :dtAlter, CdOp = :CdOp WHERE CdCli = :OLD_CdCli AND CdCooperado = "
        ":OLD_CdCooperado");
    d.lista.exclusao = QStringLiteral(
        "DELETE FROM cooperado WHERE CdCli = :OLD_CdCli AND CdCooperado = :OLD_CdCooperado");
    auto nome = colunaSub(QStringLiteral("dsnome"), QStringLiteral("Nome da Pessoa Física"));
    // The name follows from the document typed beside it, and the check in the constructor fills
    // it in.
    nome.somenteLeitura = true;
    d.lista.colunas = {
        colunaSub(QStringLiteral("nrcgccpf"), QStringLiteral("CPF/CNPJ"), {.maxLength = 16}), nome};
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    // CdCooperado is the field that may not repeat within a customer; the text for it is fixed and
    // does not look at the row.
    d.campoRepetido = QStringLiteral("CdCooperado");
    d.legendaRepetido = QStringLiteral("Pessoa/Empresa no Cliente");
    d.textoRepetido = [](const kdv::data::DataSet&) {
        return QStringLiteral("Existe Pessoa/Empresa Repetida ");
    };
    return d;
}

}  // namespace

TfrmCadCooperCli::TfrmCadCooperCli(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {
    // A CPF or CNPJ is checked by its length; other lengths are looked up as typed.
    validaColuna(QStringLiteral("nrcgccpf"), [this](kdv::data::Field& campo, const QString& texto) {
        // Trimming comes before the cut, so leading blanks do not use up the 16 characters the
        // column allows.
        const QString documento = texto.trimmed().left(16);
        if (documento.isEmpty())
            return false;
        if (documento.size() == 11 && !kdv::ValidaCPF(documento)) {
            aviso(QStringLiteral("CPF Inválido"));
            return false;
        }
        if (documento.size() == 14 && !kdv::ValidaCNPJ(documento)) {
            aviso(QStringLiteral("CNPJ Inválido"));
            return false;
        }
        // Reached by valid CPFs and CNPJs and by other lengths: a text of 12 characters skips both
        // checks and is refused just when no person has it.
        const auto pessoa = kdv::customers::pessoaPorDocumento(documento);
        if (!pessoa) {
            aviso(QStringLiteral("Pessoa Física não cadastrada"));
            return false;
        }
        // The three fields are set together after the person is found, so the document and name on
        // screen belong to the CdCooperado that will be stored. A refusal above leaves them
        // untouched.
        campo.setValue(documento);
        QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(pessoa->nome);
        QueryPri->fieldByName(QStringLiteral("CdCooperado")).setValue(pessoa->cdpfj);
        return true;
    });
}
