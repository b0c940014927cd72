// The commands of the items tab: the dialogs it opens with their context and the reloads after
// them, the deletion of an item, the mandatory services and the workflow numbers.

#include <QLabel>
#include <QSet>
#include <memory>

#include "contracts/AbaServicosContrato.h"
#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/UCadContratoNewPacote.h"
#include "contracts/dialogs/uCadContratoNewAnexos.h"
#include "contracts/dialogs/uCadContratoNewObservacoes.h"
#include "contracts/dialogs/uCadContratoNewPercentual.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "contracts/dialogs/uCadContratoNewValidade.h"
#include "contracts/dialogs/uCadInclusaoFluxo.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

using kdv::data::DataSet;
using kdv::ui::MsgButton;

namespace kdv::contracts {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kConfirmar = QStringLiteral("Confirmar");
// A reference rather than a copy: binding it reads nothing, so it does not matter whether the
// dialog's own text has been built when this unit's constants are initialised.
const QString& kFluxoItemExiste = TfrmInclusaoFluxo::kFluxoItemExiste;

// Takes ownership of the dialog the factory makes, so that it is destroyed when the handler
// leaves, also on an exception. Handlers that reload the list call reset() first, so the dialog is
// gone before the queries run and before any warning they bring up.
template <typename Janela>
std::unique_ptr<Janela> cria(QWidget* dono) {
    return std::unique_ptr<Janela>(forms::Forms::create<Janela>(dono));
}

bool vazio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

// Gathers the context of a new item, runs the editor on key 0 and then brings the list and the
// dependent tabs up to date. Without a contract in focus there is no context to give, so it stops
// first.
void AbaServicosContrato::actIncluirServicoExecute() {
    const int contrato = cdContrato();
    if (contrato < 1) {
        janela->MsgAviso(QStringLiteral("Nenhum contrato foi selecionado."), kAtencao);
        return;
    }
    // the payer of the month's items, when they name one; else the contract's customer
    QString pagador = this->contrato("NRCGCCPF").toString();
    // An item belongs to the month when its term overlaps it: it starts no later than the month's
    // end and ends no earlier than its start. One running from 10 January to 5 February counts in
    // both months.
    const PeriodoReferencia mes = referencia->periodo();
    DataSet pagadores(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // the items without a payer name none; among those that do, the first in order
    pagadores.setSql(QStringLiteral(
        "SELECT DISTINCT NRCGCCPFPAGADOR FROM FATITEMCONTRATO (NOLOCK) WHERE CDCONTRATO = "
        ":CDCONTRATO AND DTVIGENCIA <= :DTFIM AND DTTERMINO >= :DTINI AND "
        "ISNULL(LTRIM(RTRIM(NRCGCCPFPAGADOR)), '') <> '' ORDER BY NRCGCCPFPAGADOR"));
    pagadores.params() = {{QStringLiteral("CDCONTRATO"), contrato},
                          {QStringLiteral("DTINI"), mes.inicio},
                          {QStringLiteral("DTFIM"), mes.fim}};
    pagadores.open();
    // The ordering makes the choice repeatable when the month's items name several payers: the
    // lowest text wins. With no row, the contract's own NRCGCCPF set above stays.
    if (!pagadores.isEmpty() && !vazio(pagadores.field(0)->value()))
        pagador = pagadores.field(0)->asString().trimmed();

    // a sale on a contract of another day may be a sale of the base, outside the contract's flow
    const QString fluxoContrato = this->contrato("DSFLUXO").toString().trimmed();
    const QVariant incluido = this->contrato("DTINCL");
    const bool deHoje = !incluido.isNull() && incluido.toDateTime().date() == base::now().date();
    QString fluxo;
    bool vendaBase = false;
    // Three cases: a contract of today passes on its flow without a question; an older one with a
    // flow asks, and Yes empties the flow and sets VendaBase, while another answer keeps the flow;
    // an older one without a flow asks nothing and passes an empty flow with VendaBase false.
    if (deHoje) {
        fluxo = fluxoContrato;
    } else if (!fluxoContrato.isEmpty()) {
        vendaBase = janela->Confirma(QStringLiteral("Será uma venda da base?"), kConfirmar, 1) ==
                    MsgButton::Yes;
        fluxo = vendaBase ? QString() : fluxoContrato;
    }

    auto editor = cria<TfrmCadContratoNewServico>(janela);
    editor->CdItemContrato = 0;
    editor->CdContrato = contrato;
    editor->CdCliente = this->contrato("CDCLI").toInt();
    editor->CdEmpresaFaturamento = this->contrato("CDEMPRESAFATURAMENTO").toInt();
    editor->DtIniContrato = this->contrato("DTINICONTRATO").toDateTime();
    editor->DtFimContrato = this->contrato("DTFIMCONTRATO").toDateTime();
    editor->NrCGCCPFPagador = pagador;
    editor->DsFluxo = fluxo;
    editor->VendaBase = vendaBase;
    editor->Executa();
    editor.reset();
    releItens();
    if (janela->VerificaAbasVeiculos)
        janela->VerificaAbasVeiculos();
    janela->AtualizaAbas();
    if (janela->HabilitaContratoAdesao)
        janela->HabilitaContratoAdesao();
}

void AbaServicosContrato::tvServicosDblClick() {
    if (item("CDITEMCONTRATO").isNull())
        return;
    // The place in the list must be noted before the dialog opens, because the reload of the
    // contracts below also reads the items again and would lose the row the user was on.
    janela->posicaoItem.lembra(*qryServicosContratados);
    auto editor = cria<TfrmCadContratoNewServico>(janela);
    editor->CdItemContrato = item("CDITEMCONTRATO").toInt();
    editor->CdContrato = cdContrato();
    editor->CdCliente = contrato("CDCLI").toInt();
    editor->CdEmpresaFaturamento = contrato("CDEMPRESAFATURAMENTO").toInt();
    editor->DtIniContrato = contrato("DTINICONTRATO").toDateTime();
    editor->DtFimContrato = contrato("DTFIMCONTRATO").toDateTime();
    editor->NrCGCCPFPagador = contrato("NRCGCCPF").toString();
    // An item that came from a membership contract carries the key of its source item and is
    // opened for reading only; null or 0 marks one of the contract's own.
    editor->SomenteLeitura = item("CDITEMCONTRATOADESAO").toInt() > 0;
    editor->Executa();
    editor.reset();
    // the contracts are read again with their position, and the items with the contract
    janela->RecarregaContratos();
    janela->posicaoItem.restaura(*qryServicosContratados);
    if (janela->VerificaAbasVeiculos)
        janela->VerificaAbasVeiculos();
    janela->AtualizaAbas();
}

// Deletes the item in focus after three gates: it is not billed, it exists, and the user agrees.
// On an empty list FLFATURADO reads as 0 and passes the first gate, so it is the key test below
// that stops the command.
void AbaServicosContrato::btnExcluirServicoClick() {
    if (item("FLFATURADO").toInt() == 1) {
        janela->MsgAviso(QStringLiteral("O serviço já foi faturado e não pode ser excluido"),
                         kAtencao);
        return;
    }
    const int chave = item("CDITEMCONTRATO").toInt();
    if (chave <= 0) {
        janela->MsgAviso(QStringLiteral("Nenhum serviço foi selecionado para exclusão."), kAtencao);
        return;
    }
    if (janela->Confirma(QStringLiteral("Deseja realmente excluir o serviço \"%1\" do contrato?")
                             .arg(item("DSPRODUTOFATURAMENTO").toString()),
                         kAtencao, 1) != MsgButton::Yes)
        return;
    // The deletion is left to the stored procedure, which gets the user's code along with the key.
    // An error from it is passed on after the reload, so the wrapper round the button's handler
    // still receives the original one.
    try {
        lib::conexaoDb().execute(QStringLiteral("EXEC FATspItemContratoExcluir :cdItemContrato, "
                                                ":cdOpAlter"),
                                 {{QStringLiteral("cdItemContrato"), chave},
                                  {QStringLiteral("cdOpAlter"), CodigoUsuario().toInt()}});
    } catch (...) {
        // refused: the list shows the item as it now stands
        releItens();
        throw;
    }
    releItens();
}

// The test for exactly 1 also covers the empty list, where the flag reads as null and converts to
// 0.
void AbaServicosContrato::btnItensPacoteClick() {
    if (item("FLPACOTE").toInt() != 1) {
        janela->MsgAviso(QStringLiteral("Não é um serviço do tipo pacote"), kAtencao);
        return;
    }
    auto pacote = cria<TfrmCadContratoNewPacote>(janela);
    pacote->CdItemContrato = item("CDITEMCONTRATO").toInt();
    pacote->DtVigencia = item("DTVIGENCIA").toDateTime();
    pacote->DtTermino = item("DTTERMINO").toDateTime();
    pacote->CdCliente = contrato("CDCLI").toInt();
    pacote->CdEmpresaFaturamento = contrato("CDEMPRESAFATURAMENTO").toInt();
    pacote->NrCGCCPFCliente = contrato("NRCGCCPF").toString();
    pacote->ContratoAdesao = contratoAdesao();
    pacote->Executa();
    pacote.reset();
    // The list is read again because QTITENSPACOTE decides the red warning colour of a package
    // without items, and the dialog may have changed that count.
    releItens();
}

void AbaServicosContrato::btnItensPercentualClick() {
    if (item("FLPERCENTUAL").toInt() != 1) {
        janela->MsgAviso(QStringLiteral("Não é um serviço do tipo percentual."), kAtencao);
        return;
    }
    auto percentual = cria<TfrmCadItemPercentual>(janela);
    percentual->CdContrato = cdContrato();
    percentual->CdCliente = contrato("CDCLI").toInt();
    percentual->CdItemContrato = item("CDITEMCONTRATO").toInt();
    percentual->DtVigencia = item("DTVIGENCIA").toDateTime();
    percentual->DtTermino = item("DTTERMINO").toDateTime();
    percentual->ContratoAdesao = contratoAdesao();
    percentual->Executa();
    percentual.reset();
    releItens();
}

void AbaServicosContrato::btObservacoesClick() {
    auto notas = cria<TfrmCadContratoNewObservacoes>(janela);
    notas->CdContrato = cdContrato();
    notas->DtIniContrato = contrato("DTINICONTRATO").toDateTime();
    notas->DtFimContrato = contrato("DTFIMCONTRATO").toDateTime();
    notas->Executa();
}

void AbaServicosContrato::btnAnexosClick() {
    if (cdContrato() < 1) {
        janela->MsgAviso(QStringLiteral("Selecione um contrato antes de tentar incluir um anexo!"),
                         kAtencao);
        return;
    }
    auto anexos = cria<TfrmCadContratoNewAnexos>(janela);
    anexos->CdContrato = cdContrato();
    anexos->DtIniContrato = contrato("DTINICONTRATO").toDateTime();
    anexos->DtFimContrato = contrato("DTFIMCONTRATO").toDateTime();
    anexos->Executa();
}

// Takes the customer from the window and not from the contract in focus, so it needs no contract.
void AbaServicosContrato::cxButton4Click() {
    // always the pickers' month, whatever the list shows
    const PeriodoReferencia mes = referencia->periodo();
    auto validade = cria<TfrmCadContratoNewValidade>(janela);
    validade->CdCliente = janela->CdCliente;
    validade->DtInicial = mes.inicio;
    validade->DtFinal = mes.fim;
    validade->Executa();
}

// --- mandatory services ------------------------------------------------------------------------

void AbaServicosContrato::btItemObrigatorioClick() {
    const int contrato = cdContrato();
    if (janela->Confirma(
            QStringLiteral("Deseja inserir os itens obrigatórios no contrato %1?").arg(contrato),
            kConfirmar, 1) != MsgButton::Yes)
        return;
    // All or nothing, under the write lock taken before the first read: the running services
    // are read inside, so two workstations pressing at once insert each service once.
    db::Connection& conexao = lib::conexaoDb();
    conexao.beginTransaction();
    try {
        // The column positions are an agreement with IncluiServicosObrigatorios, which reads the
        // row by number: 0 service, 1 unit, 2 quantity, 3 value. A change of order here must be
        // made there too.
        const db::ExecResult obrigatorios = conexao.execute(QStringLiteral(
            "SELECT CDPRODUTOFATURAMENTO, CDUNIDADEPRODUTOFATURAMENTO, QTPRODUTO, VLPRODUTO "
            "FROM FATSERVICOSOBRIGATORIOS ORDER BY CDSERVICOOBRIGATORIO"));
        // CarregaItensVigentes: the services of the contract's items still running
        const db::ExecResult vigentes = conexao.execute(
            QStringLiteral("SELECT CDPRODUTOFATURAMENTO FROM FATITEMCONTRATO WHERE CDCONTRATO = "
                           ":CDCONTRATO AND DTVIGENCIA >= :DTINI AND DTTERMINO >= GETDATE()"),
            {{QStringLiteral("CDCONTRATO"), contrato},
             {QStringLiteral("DTINI"), this->contrato("DTINICONTRATO")}});
        // A service is taken as present only if its item starts on or after the contract's start
        // and has not ended. One whose term is over is inserted again.
        QSet<qint64> correntes;
        for (const QVariantList& linha : vigentes.resultSets.value(0).rows)
            correntes.insert(linha.value(0).toLongLong());
        for (const QVariantList& obrigatorio : obrigatorios.resultSets.value(0).rows) {
            if (correntes.contains(obrigatorio.value(0).toLongLong()))
                continue;
            const db::ExecResult chave =
                conexao.execute(QStringLiteral("EXEC BuscaID 'cdItemContrato', 1"));
            IncluiServicosObrigatorios(chave.resultSets.value(0).rows.value(0).value(0),
                                       obrigatorio);
            // Noted at once so that a service listed twice among the mandatory ones goes in once.
            // With 10, 20, 10 in the table and 20 already running, only one item is inserted, for
            // 10.
            correntes.insert(obrigatorio.value(0).toLongLong());
        }
        conexao.commit();
    } catch (...) {
        // The server may have ended the transaction itself when the error came; a rollback without
        // one could raise a second error and hide the first.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    janela->Mensagem(QStringLiteral("Operação concluída!"), 0);
}

// Writes one mandatory service as an item over the contract's whole term, with the contract's
// customer as payer and its flow. It uses the shared connection, on which btItemObrigatorioClick
// holds the transaction open, so a failure here, a missing key included, undoes the earlier
// inserts of the same run.
void AbaServicosContrato::IncluiServicosObrigatorios(const QVariant& chave,
                                                     const QVariantList& obrigatorio) {
    if (chave.isNull() || chave.toInt() <= 0)
        throw db::EngineError(QStringLiteral("Não foi possível gerar a chave do item."));
    const QVariant servico = obrigatorio.value(0);
    const int quantidade = obrigatorio.value(2).toInt();
    // FLITEMOBRIGATORIO is set to 1, which is what the mandatory colour in montaCores looks for. A
    // quantity that is missing, 0 or negative is stored as null, and VLSEQNF is 100 for service
    // 1040 and 1 for the others.
    lib::conexaoDb().execute(
        QStringLiteral(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, FLTRANSBORDOFRANQUIA, CDFONTEPAGADORA, "
            "FLPRORATA, DTINCL, DTVIGENCIA, DTTERMINO, CDOPINCL, FLITEMADICIONAL, "
            "QTPRODUTOFATURAMENTO, FLEXPORTADO, NRCGCCPFPAGADOR, VLSEQNF, "
            "FLINIBECOBRANCACONSREGRAGR, FLITEMOBRIGATORIO, DSFLUXO) VALUES (:CDITEMCONTRATO, "
            ":CDCONTRATO, :CDPRODUTOFATURAMENTO, :CDUNIDADEFATURAMENTO, :VLPRODUTOFATURAMENTO, 0, "
            "1, 0, :DTINCL, :DTVIGENCIA, :DTTERMINO, :CDOPINCL, 0, :QTPRODUTOFATURAMENTO, 0, "
            ":NRCGCCPFPAGADOR, :VLSEQNF, 0, 1, :DSFLUXO)"),
        {{QStringLiteral("CDITEMCONTRATO"), chave},
         {QStringLiteral("CDCONTRATO"), cdContrato()},
         {QStringLiteral("CDPRODUTOFATURAMENTO"), servico},
         {QStringLiteral("CDUNIDADEFATURAMENTO"), obrigatorio.value(1)},
         {QStringLiteral("VLPRODUTOFATURAMENTO"), obrigatorio.value(3)},
         {QStringLiteral("DTINCL"), base::now()},
         {QStringLiteral("DTVIGENCIA"), contrato("DTINICONTRATO")},
         {QStringLiteral("DTTERMINO"), contrato("DTFIMCONTRATO")},
         {QStringLiteral("CDOPINCL"), CodigoUsuario().toInt()},
         {QStringLiteral("QTPRODUTOFATURAMENTO"),
          quantidade > 0 ? QVariant(quantidade) : QVariant()},
         {QStringLiteral("NRCGCCPFPAGADOR"), contrato("NRCGCCPF")},
         {QStringLiteral("VLSEQNF"), servico.toInt() == 1040 ? 100 : 1},
         {QStringLiteral("DSFLUXO"), contrato("DSFLUXO")}});
}

// --- workflow numbers --------------------------------------------------------------------------

void AbaServicosContrato::abreFluxo(int tipo) {
    // Type 0 attaches the number to the contract, another type to the item in focus. The callers
    // check beforehand that the target exists and has no flow yet; nothing is tested here.
    auto fluxo = cria<TfrmInclusaoFluxo>(janela);
    fluxo->TipoInclusao = tipo;
    fluxo->CdContrato = cdContrato();
    if (tipo == 0) {
        fluxo->lblTipo->setText(QStringLiteral("Contrato: "));
        fluxo->lblContrato->setText(QString::number(cdContrato()));
    } else {
        fluxo->CdItemContrato = item("CDITEMCONTRATO").toInt();
        fluxo->lblTipo->setText(QStringLiteral("Item: "));
        fluxo->lblContrato->setText(item("CDPRODUTOFATURAMENTO").toString() +
                                    QStringLiteral(" - ") +
                                    item("DSPRODUTOFATURAMENTO").toString());
    }
    fluxo->Executa();
}

// Refuses a membership contract and one that already has a flow. The contracts are read again
// after the dialog so that the next DSFLUXO test sees the new value.
void AbaServicosContrato::Incluirfluxo1Click() {
    if (cdContrato() <= 0)
        return;
    if (contratoAdesao()) {
        janela->MsgAviso(QStringLiteral("Contratos de adesão devem ter o fluxo vinculado no "
                                        "momento da criação!"),
                         kAtencao);
        return;
    }
    if (!vazio(contrato("DSFLUXO"))) {
        janela->MsgAviso(TfrmInclusaoFluxo::kFluxoContratoExiste, kAtencao);
        return;
    }
    abreFluxo(0);
    janela->RecarregaContratos();
}

void AbaServicosContrato::Incluirfluxo2Click() {
    if (item("CDITEMCONTRATO").isNull())
        return;
    if (item("CDITEMCONTRATOADESAO").toInt() > 0) {
        janela->MsgAviso(
            QStringLiteral("Itens de adesão devem ter o fluxo vinculado no momento da criação!"),
            kAtencao);
        return;
    }
    if (!vazio(item("DSFLUXO"))) {
        janela->MsgAviso(kFluxoItemExiste, kAtencao);
        return;
    }
    abreFluxo(1);
}

// Copies the contract's flow to the item in focus. The tests on the list give the reason early,
// but the list may be out of date, so the condition in the UPDATE decides.
void AbaServicosContrato::Vincularfluxodocontrato1Click() {
    if (item("CDITEMCONTRATO").isNull())
        return;
    if (item("CDITEMCONTRATOADESAO").toInt() > 0) {
        janela->MsgAviso(QStringLiteral("Itens de contratos de adesão devem ter o fluxo "
                                        "vinculado no momento da criação!"),
                         kAtencao);
        return;
    }
    if (!vazio(item("DSFLUXO"))) {
        janela->MsgAviso(kFluxoItemExiste, kAtencao);
        return;
    }
    qint64 alterados = 0;
    try {
        // only while the item's flow is still empty: another operator's flow is never replaced
        alterados =
            lib::conexaoDb()
                .execute(QStringLiteral(
                             "UPDATE FatItemContrato SET dsfluxo = :dsFluxo WHERE cdContrato = "
                             ":cdContrato AND cditemcontrato = :cdItemContrato AND "
                             "ISNULL(LTRIM(RTRIM(dsfluxo)), '') = ''"),
                         {{QStringLiteral("dsFluxo"), contrato("DSFLUXO").toString().trimmed()},
                          {QStringLiteral("cdContrato"), cdContrato()},
                          {QStringLiteral("cdItemContrato"), item("CDITEMCONTRATO")}})
                .rowsAffected;
    } catch (const db::EngineError&) {
        janela->MsgAviso(QStringLiteral("Problema ao vincular o item no fluxo!"), kAtencao);
        return;
    }
    // No row changed means the condition did not hold, as when someone filled the flow after the
    // list was read. Without this test the success message would appear for an update that did
    // nothing.
    if (alterados < 1) {
        janela->MsgAviso(kFluxoItemExiste, kAtencao);
        return;
    }
    janela->Mensagem(QStringLiteral("Fluxo vinculado ao item com sucesso!"), 0);
}

}  // namespace kdv::contracts
