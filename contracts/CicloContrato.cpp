/*
 * Adds the suspend, reactivate and cancel buttons to the contracts window and carries out what
 * they ask. A click first checks the contract in focus and its situation in the loaded list, then
 * changes the contract inside a transaction, in which the customer's PAS is switched as well, and
 * reads the list again. Reactivation goes one step further: once the change is committed, a
 * contract whose adjustment date has come is readjusted. VerificaDataReajuste must run before
 * ReajustaContratos, because it leaves the index month in MesIndiceReajuste.
 */
#include "contracts/CicloContrato.h"

#include <algorithm>
#include <initializer_list>

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <memory>

#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/uCadContratoNewCancelar.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"

using kdv::forms::connectGuarded;
using kdv::ui::MsgButton;

namespace kdv::contracts {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kConfirmar = QStringLiteral("Confirmar");
const QString kNenhumContrato = QStringLiteral("Nenhum contrato foi selecionado!");
const QString kNaoAtivo =
    QStringLiteral("O contrato selecionado não está ativo. Não é possível efetuar a suspensão!");
const QString kNaoSuspenso = QStringLiteral(
    "O contrato selecionado não está suspenso. Não é possível efetuar a reativação!");

// The layout that holds the widget, searched from the given one down.
QBoxLayout* layoutDe(QLayout* raiz, QWidget* w) {
    // An item that is a widget or a spacer has no layout, so the recursion arrives here with null
    // and stops.
    if (!raiz)
        return nullptr;
    // A holder that is not a box layout gives null here, and the caller then leaves the buttons
    // out of any layout.
    if (raiz->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout*>(raiz);
    for (int i = 0; i < raiz->count(); ++i)
        if (QBoxLayout* l = layoutDe(raiz->itemAt(i)->layout(), w))
            return l;
    return nullptr;
}

// Runs passo in a transaction of the connection; a failure rolls it back and passes on.
template <typename Passo>
auto emTransacao(db::Connection& conexao, Passo passo) {
    // Begun outside the try, so a failure to begin is passed on without an attempt to roll back.
    conexao.beginTransaction();
    try {
        // The step must return a value, because the result is kept until the commit has succeeded.
        auto r = passo();
        conexao.commit();
        return r;
    } catch (...) {
        // Rolls back only if the transaction is still open; the original error is then thrown on
        // unchanged.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

// Reads one number from the first row of the first result, and gives 0 when there is no result or
// no row.
int primeiroInteiro(const db::ExecResult& r, const QString& coluna) {
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return 0;
    const db::ResultSet& rs = r.resultSets.first();
    // A column name that is not found gives a negative index, which is raised to 0, so the first
    // column is read.
    const int i = std::max(0, rs.columnIndex(coluna));
    return rs.rows.first().value(i).toInt();
}

int operador() {
    return kdv::CodigoUsuario().toInt();
}

}  // namespace

CicloContrato::CicloContrato(TfrmCadContratoNew* janela) : QObject(janela), janela(janela) {
    QWidget* painel = janela->btnExcluirContrato->parentWidget();
    btnSuspenderContrato =
        forms::newButton(painel, "btnSuspenderContrato", QStringLiteral("Suspender"),
                         "Suspender o contrato|Suspender o contrato");
    btnReativarContrato =
        forms::newButton(painel, "btnReativarContrato", QStringLiteral("Reativar"),
                         "Reativar o contrato suspenso|Reativar o contrato suspenso");
    btnCancelarContrato =
        forms::newButton(painel, "btnCancelarContrato", QStringLiteral("Cancelar"),
                         "Cancelar o contrato|Cancelar o contrato");
    // Puts the buttons right after the delete button. If that one is at index 2, they land at 3, 4
    // and 5.
    if (QBoxLayout* linha = layoutDe(painel->layout(), janela->btnExcluirContrato)) {
        int i = linha->indexOf(janela->btnExcluirContrato);
        for (QPushButton* b : {btnSuspenderContrato, btnReativarContrato, btnCancelarContrato})
            linha->insertWidget(++i, b);
    }
    connectGuarded(btnSuspenderContrato, this, [this] { btnSuspenderClick(); });
    connectGuarded(btnReativarContrato, this, [this] { btnReativarClick(); });
    connectGuarded(btnCancelarContrato, this, [this] { btnCancelarClick(); });
}

// Gives 0 when the list is closed or empty, which contratoNaSituacao takes as no contract
// selected.
int CicloContrato::contratoFocado() const {
    data::DataSet* q = janela->QueryPri;
    return q->isActive() && !q->isEmpty() ? q->fieldByName(QStringLiteral("CDCONTRATO")).asInteger()
                                          : 0;
}

int CicloContrato::situacaoFocada() const {
    data::DataSet* q = janela->QueryPri;
    return q->isActive() && !q->isEmpty() ? q->fieldByName(QStringLiteral("FLSITUACAO")).asInteger()
                                          : 0;
}

void CicloContrato::releLista() {
    janela->tsContratosServicos->invalida();
    janela->leContratos();
}

// Returns the contract in focus, or 0 after telling the user why not, so callers just stop on 0.
// The situation comes from the loaded list and may be out of date.
int CicloContrato::contratoNaSituacao(std::initializer_list<int> situacoes,
                                      const QString& recusa) const {
    const int contrato = contratoFocado();
    if (contrato <= 0) {
        janela->MsgAviso(kNenhumContrato, kAtencao);
        return 0;
    }
    if (std::find(situacoes.begin(), situacoes.end(), situacaoFocada()) == situacoes.end()) {
        janela->MsgAviso(recusa, kAtencao);
        return 0;
    }
    return contrato;
}

// Accepts only situation 1. Refusals by the procedure come back as codes, not as errors.
void CicloContrato::btnSuspenderClick() {
    const int contrato = contratoNaSituacao({1}, kNaoAtivo);
    if (contrato == 0)
        return;
    if (janela->Confirma(QStringLiteral("Deseja realmente suspender o contrato? "), kConfirmar,
                         1) != MsgButton::Yes)
        return;
    db::Connection& conexao = lib::conexaoDb();
    const int erro = emTransacao(conexao, [&] {
        const int codigo = primeiroInteiro(
            conexao.execute(
                QStringLiteral("EXEC FATspSuspenderContrato :cdCONTRATO, :CDOP"),
                {{QStringLiteral("cdCONTRATO"), contrato}, {QStringLiteral("CDOP"), operador()}}),
            QStringLiteral("CDERRO"));
        // Codes 1 to 3 are refusals and leave the PAS alone; with 0, for example, it is switched
        // off in the same transaction, so both changes hold or neither does.
        if (codigo < 1 || codigo > 3)
            AtualizaSituacaoPAS(conexao, contrato, 0);
        return codigo;
    });
    // The messages wait until the transaction has ended, so none is held open while a box is on
    // the screen.
    if (erro == 1)
        janela->MsgAviso(
            QStringLiteral("Existem viagens em andamento, não é possível suspender o contrato!"),
            kAtencao);
    else if (erro == 2)
        janela->MsgAviso(QStringLiteral("Data para suspensão inválida! Existe fatura gerada após "
                                        "a data de suspensão."),
                         kAtencao);
    else if (erro == 3)  // another workstation changed the contract meanwhile
        janela->MsgAviso(kNaoAtivo, kAtencao);
    releLista();
}

// Accepts only situation 2. The contract number is kept in a local variable, since the list is
// read again before the readjustment uses it.
void CicloContrato::btnReativarClick() {
    const int contrato = contratoNaSituacao({2}, kNaoSuspenso);
    if (contrato == 0)
        return;
    if (janela->Confirma(QStringLiteral("Deseja realmente reativar o contrato "), kConfirmar, 1) !=
        MsgButton::Yes)
        return;
    db::Connection& conexao = lib::conexaoAdoGeral();
    try {
        emTransacao(conexao, [&] {
            conexao.execute(
                QStringLiteral("EXEC FATspReativarContrato :CDCONTRATO, :CDOP"),
                {{QStringLiteral("CDCONTRATO"), contrato}, {QStringLiteral("CDOP"), operador()}});
            AtualizaSituacaoPAS(conexao, contrato, 1);
            // The value is unused; emTransacao just needs one to return.
            return 0;
        });
    } catch (...) {
        // After a failure the list is still read again, then the error goes on and the
        // readjustment is not reached.
        releLista();
        throw;
    }
    releLista();
    // Runs after the commit, so a failure in the readjustment leaves the contract reactivated.
    if (VerificaDataReajuste(contrato))
        ReajustaContratos(contrato);
}

// Takes active and suspended contracts alike, situations 1 and 2. The cancellation itself is done
// by the dialog.
void CicloContrato::btnCancelarClick() {
    const int contrato = contratoNaSituacao({1, 2}, TfrmCadContratoNewCancelar::kNaoAtivoSuspenso);
    if (contrato == 0)
        return;
    std::unique_ptr<TfrmCadContratoNewCancelar> dialogo(
        forms::Forms::create<TfrmCadContratoNewCancelar>(janela));
    dialogo->CdContrato = contrato;
    // the PAS is switched inside the transaction the dialog holds around the cancellation
    dialogo->AoCancelarPorSolicitacao = [this, contrato](db::Connection& conexao) {
        AtualizaSituacaoPAS(conexao, contrato, 0);
    };
    ui::ModalRunner::current().run(*dialogo);
    // Read again however the dialog was closed, as its result is not examined.
    releLista();
}

// Sets the customer's PAS to active (1) or inactive (0). The connection comes from the caller so
// that these statements belong to the transaction already open on it.
void CicloContrato::AtualizaSituacaoPAS(db::Connection& conexao, int cdContrato, int situacao) {
    const db::ExecResult tipo = conexao.execute(
        QStringLiteral("SELECT CDTPCONTRATO FROM FATCONTRATO (NOLOCK) WHERE CDCONTRATO = :C"),
        {{QStringLiteral("C"), cdContrato}});
    const int tp = primeiroInteiro(tipo, QStringLiteral("CDTPCONTRATO"));
    // Only types 0 to 11, except 5, go on. The others return without an error, so the change to
    // the contract is still committed.
    if (tp < 0 || tp == 5 || tp > 11)
        return;
    const db::ExecResult pas = conexao.execute(
        QStringLiteral("SELECT CDPAS FROM PAS (NOLOCK) WHERE CDCLI = :CDCLI ORDER BY CDPAS"),
        {{QStringLiteral("CDCLI"), janela->CdCliente}});
    if (pas.resultSets.isEmpty() || pas.resultSets.first().rows.isEmpty())
        return;
    // Only the first row is updated: for a customer with CDPAS 40 and 52, just 40 changes.
    conexao.execute(QStringLiteral("UPDATE PAS SET FLATIVO = :FLATIVO, DTALTER = GETDATE() WHERE "
                                   "CDPAS = :CDPAS"),
                    {{QStringLiteral("FLATIVO"), situacao},
                     {QStringLiteral("CDPAS"), pas.resultSets.first().rows.first().value(0)}});
}

// Tells whether the adjustment is due and, as a side effect, sets the index month for
// ReajustaContratos.
bool CicloContrato::VerificaDataReajuste(int cdContrato) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "SELECT S.DTSUSPENSAO, C.DTPROXREAJUSTE FROM FATCONTRATOSUSPENSO S (NOLOCK) INNER JOIN "
        "FATCONTRATO C (NOLOCK) ON C.CDCONTRATO = S.CDCONTRATO WHERE S.CDCONTRATO = :CDCONTRATO "
        "ORDER BY S.CDCONTRATOSUSPENSO"));
    q.params() = {{QStringLiteral("CDCONTRATO"), cdContrato}};
    q.open();
    const QVariant proximo =
        q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("DTPROXREAJUSTE")).value();
    // A contract without a suspension record gives no row through the inner join, and is treated
    // like one with a null date: due now, with month 12.
    if (proximo.isNull()) {
        MesIndiceReajuste = 12;
        return true;
    }
    const QDate data = proximo.toDateTime().date();
    MesIndiceReajuste = data.month();
    // The day itself counts. A date of 10 May sets month 5 and gives true from 10 May onwards.
    return base::serverNow().date() >= data;
}

void CicloContrato::ReajustaContratos(int cdContrato) {
    const QDate hoje = base::serverNow().date();
    const db::ExecResult r = lib::conexaoDb().execute(
        QStringLiteral("EXEC FATspReajustarContratos :cdcontrato, :anoinicioreajuste, "
                       ":mesinicioreajuste, :anoindicereajuste, :mesindicereajuste, :cdop"),
        {{QStringLiteral("cdcontrato"), cdContrato},
         {QStringLiteral("anoinicioreajuste"), hoje.year()},
         {QStringLiteral("mesinicioreajuste"), hoje.month() + 1},
         {QStringLiteral("anoindicereajuste"), hoje.year()},
         {QStringLiteral("mesindicereajuste"), MesIndiceReajuste},
         {QStringLiteral("cdop"), operador()}});
    // Cases 1 to 3 report that no adjustment was made, though the contract remains reactivated.
    // Codes outside 0 to 3 end without a message.
    switch (primeiroInteiro(r, QStringLiteral("CODERRO"))) {
        case 0:
            janela->Mensagem(QStringLiteral("Contrato ") + QString::number(cdContrato) +
                                 QStringLiteral(" reativado e reajustado."),
                             0);
            break;
        case 1:
            janela->Mensagem(QStringLiteral("Processo de reajuste: Sem valor no índice de "
                                            "reajuste. Necessário reajuste manual."),
                             1);
            break;
        case 2:
            janela->Mensagem(QStringLiteral("Processo de reajuste: Sem índice de reajuste "
                                            "cadastrado no contrato. Necessário reajuste manual."),
                             1);
            break;
        case 3:
            janela->Mensagem(
                QStringLiteral("Processo de reajuste: Contrato já reajustado a menos de 12 meses."),
                1);
            break;
        default:
            break;
    }
}

}  // namespace kdv::contracts
