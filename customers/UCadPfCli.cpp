// The natural persons working for a customer, with their link kind (PFCLI); "Imprimir" prints or
// exports the customer's persons.

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "customers/SubCadastrosCliente.h"
#include "customers/URelPFCLI.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"

using kdv::customers::colunaSub;
using kdv::db::Params;
using kdv::ui::MsgIcon;

namespace {

const QString kTitulo = QStringLiteral("Pessoa Física no Cliente");

void aviso(const QString& texto) {
    kdv::ui::showMessage(MsgIcon::None, kTitulo, texto);
}

// A person is an employee ("F") of one customer at most.
bool funcionarioDeOutroCliente(const QVariant& cdpfj, int cdCli) {
    // A person counts only when the link is "F" and belongs to another customer, so the person's
    // own row at cdCli never blocks itself. True takes both a SelectSQL that succeeds and at least
    // one row.
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    return kdv::SelectSQL(q,
                          QStringLiteral("SELECT cdpfj FROM PFCLI (NOLOCK) WHERE cdpfj = :PF AND "
                                         "CdCli <> :CLI AND flVinculo = 'F'"),
                          Params{{QStringLiteral("PF"), cdpfj}, {QStringLiteral("CLI"), cdCli}}) &&
           !q.isEmpty();
}

// Builds the description that the constructor hands to TfrmCadSubCliente: the SQL of the list, its
// columns and choices, the stamp fields and the repeated-person check.
kdv::customers::DescricaoSubCliente descricaoTela() {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadPFCli");
    d.legenda = QStringLiteral("Cadastro de Pessoa Física no Cliente");
    d.titulo = kTitulo;
    d.lista.nome = QStringLiteral("PFCli");
    // The inner join brings in CPF and name for display, so a link whose person has no CADASTROPFJ
    // row does not show in the list.
    d.lista.select = QStringLiteral(
        "SELECT PC.cdpfj, PC.CdCli, PC.flVinculo, PC.CdOp, PC.dtIncl, PC.dtAlter, P.nrcgccpf, "
        "P.dsnome FROM PFCLI PC (NOLOCK) JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = PC.cdpfj WHERE "
        "PC.CdCli = :CDCLI ORDER BY P.dsnome");
    // CPF and name are not written here: PFCLI keeps the person only as cdpfj, which the CPF check
    // fills in.
    d.lista.insert = QStringLiteral(
        "INSERT INTO PFCLI (cdpfj, CdCli, flVinculo, CdOp, dtIncl, dtAlter) VALUES (:cdpfj, "
        ":CdCli, :flVinculo, :CdOp, :dtIncl, :dtAlter)");
    // The person of a stored row may be changed too: the row follows the CPF shown.
    d.lista.update = QStringLiteral(
        "UPDATE PFCLI SET cdpfj = :cdpfj, flVinculo = :flVinculo, CdOp = :CdOp, dtIncl = "
        ":dtIncl, dtAlter = :dtAlter WHERE cdpfj = :OLD_cdpfj AND CdCli = :OLD_CdCli");
    // The OLD_ parameters stand for the key as loaded, needed because cdpfj can be edited in the
    // row before it is deleted.
    d.lista.exclusao =
        QStringLiteral("DELETE FROM PFCLI WHERE cdpfj = :OLD_cdpfj AND CdCli = :OLD_CdCli");
    // The code goes into flVinculo and the text is what the user sees. "F" is also written out in
    // funcionarioDeOutroCliente and in the check on lista_->aceita, so the three must change
    // together.
    d.lista.escolhas = {kdv::customers::listaFixa(
        QStringLiteral("Vinculo"), {{QStringLiteral("F"), QStringLiteral("Funcionário")},
                                    {QStringLiteral("A"), QStringLiteral("Agregado")},
                                    {QStringLiteral("T"), QStringLiteral("Terceiro")}})};
    // Read-only because the name follows from the CPF typed.
    auto nome = colunaSub(QStringLiteral("dsnome"), QStringLiteral("Nome da Pessoa Física"));
    nome.somenteLeitura = true;
    auto vinculo = colunaSub(QStringLiteral("flVinculo"), QStringLiteral("Vínculo"));
    vinculo.escolha = QStringLiteral("Vinculo");
    d.lista.colunas = {colunaSub(QStringLiteral("nrcgccpf"), QStringLiteral("CPF"),
                                 {.mask = QStringLiteral("999.999.999-99;0; ")}),
                       nome, vinculo};
    // These names must match the columns and parameters in the insert and update above.
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    d.campoRepetido = QStringLiteral("cdpfj");
    d.legendaRepetido = kTitulo;
    d.textoRepetido = [](const kdv::data::DataSet&) {
        return QStringLiteral("Existe Pessoa Física Repetida ");
    };
    d.direitos20 = "200005";
    d.direitos30 = "300089";
    d.botoesPorDireito = 5;
    return d;
}

}  // namespace

TfrmCadPFCli::TfrmCadPFCli(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTela()) {
    // The CPF typed: checked, then looked up among the registered persons.
    validaColuna(QStringLiteral("nrcgccpf"), [this](kdv::data::Field& campo, const QString& texto) {
        const QString cpf = texto.trimmed();
        if (cpf.isEmpty())
            return false;
        // The number is checked before the lookup, so a mistyped CPF gets its own message instead
        // of "não cadastrada".
        if (!kdv::ValidaCPF(cpf)) {
            aviso(QStringLiteral("CPF Inválido"));
            return false;
        }
        const auto pessoa = kdv::customers::pessoaPorDocumento(cpf);
        if (!pessoa) {
            aviso(QStringLiteral("Pessoa Física não cadastrada"));
            return false;
        }
        // The three fields change together: the CPF and name shown must belong to the cdpfj that
        // gets saved.
        campo.setValue(cpf);
        QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(pessoa->nome);
        QueryPri->fieldByName(QStringLiteral("cdpfj")).setValue(pessoa->cdpfj);
        // The name cell changed without being edited, so the grid is repainted to show it.
        grdPri->viewport()->update();
        return true;
    });
    // Only a change of flVinculo to "F" is tested. If person 50 is "F" at customer 7, choosing "F"
    // for them at customer 9 is refused, while "A" or "T" passes.
    lista_->aceita = [this](const QString& campo, const QVariant& valor) {
        if (campo.compare(QLatin1String("flVinculo"), Qt::CaseInsensitive) != 0 ||
            valor.toString() != QLatin1String("F"))
            return true;
        if (!funcionarioDeOutroCliente(QueryPri->fieldByName(QStringLiteral("cdpfj")).value(),
                                       CdCliente))
            return true;
        aviso(QStringLiteral("Esta Pessoa já esta vinculada a outro cliente como funcionário"));
        return false;
    };
    kdv::forms::connectGuarded(pbImprime, this, [this] { pbImprimeClick(); });

    // A second customer box over the same QueryCli; cmbCli stays the one the rest of the form
    // reads.
    cbbCliente = new kdv::controls::DBLookupComboBox(cmbCli->parentWidget());
    cbbCliente->setObjectName(QStringLiteral("cbbCliente"));
    cbbCliente->setListSource(QueryCli, QStringLiteral("CDPFJ"), QStringLiteral("DSNOME"));
    // Takes over the cell and spans of cmbCli, so both boxes lie on the same spot.
    if (auto* grade = qobject_cast<QGridLayout*>(cmbCli->parentWidget()->layout())) {
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        grade->getItemPosition(grade->indexOf(cmbCli), &linha, &coluna, &linhas, &colunas);
        grade->addWidget(cbbCliente, linha, coluna, linhas, colunas);
    }
    // Puts the new box on top of cmbCli, which shares its cell.
    cbbCliente->raise();
    cbbCliente->installEventFilter(this);
    // a customer found by its CNPJ shows in both boxes
    connect(dfCNPJ, &QLineEdit::editingFinished, this,
            [this] { cbbCliente->setKeyValue(cmbCli->keyValue()); });
}

// The base runs first, then its result in cmbCli, both key and enabled state, is copied to the
// visible box.
void TfrmCadPFCli::Inicializa() {
    TfrmCadSubCliente::Inicializa();
    cbbCliente->setKeyValue(cmbCli->keyValue());
    cbbCliente->setEnabled(cmbCli->isEnabled());
}

// Leaving cbbCliente with another customer acts as leaving cmbCli. With 12 in cmbCli and 15
// chosen, cmbCli takes 15 and cmbCliExit runs; an empty box or an unchanged key does nothing. The
// event still goes on to the base.
bool TfrmCadPFCli::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbbCliente && event->type() == QEvent::FocusOut &&
        !cbbCliente->keyValue().isNull() && cbbCliente->keyValue() != cmbCli->keyValue())
        kdv::forms::guarded([this] {
            // The key is set before cmbCliExit, so that the exit handling finds the new customer
            // in cmbCli.
            cmbCli->setKeyValue(cbbCliente->keyValue());
            cmbCliExit();
        });
    return TfrmCadSubCliente::eventFilter(watched, event);
}

// The name comes from cmbCli, which follows cbbCliente once that box loses focus.
void TfrmCadPFCli::pbImprimeClick() {
    kdv::customers::ImprimeRelacaoPF(this, CdCliente, cmbCli->currentText());
}
