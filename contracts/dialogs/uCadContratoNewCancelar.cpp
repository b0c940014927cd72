/*
 * Asks for a date, has the operator confirm it, and runs FATspCancelarContrato for CdContrato
 * inside one transaction. The opener sets CdContrato, and AoCancelarPorSolicitacao if it has
 * follow-up work, before OK is pressed. The procedure's answer decides the rest: 1, 2 or 3 refuse,
 * and an accepted cancellation with the box checked runs the callback on the same connection
 * before the commit. CancelamentoSolicitacao then tells the opener the outcome. A refusal still
 * closes the window after its message, while an exception skips the close.
 */
#include "contracts/dialogs/uCadContratoNewCancelar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"

using kdv::ui::MsgButton;

const QString TfrmCadContratoNewCancelar::kNaoAtivoSuspenso =
    QStringLiteral("Contrato não está ativo/suspenso. Não será possível cancelar!");

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TfrmCadContratoNewCancelar::TfrmCadContratoNewCancelar(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewCancelar"));
    setWindowTitle(QStringLiteral("Cancelar contrato"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    auto* rotulo = new QLabel(QStringLiteral("Informe a data para cancelamento do contrato:"), c);
    edtDataCancelamento = new QDateEdit(c);
    edtDataCancelamento->setObjectName(QStringLiteral("edtDataCancelamento"));
    edtDataCancelamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataCancelamento->setCalendarPopup(true);
    rotulo->setBuddy(edtDataCancelamento);
    ckCancelamentoSolicitacao =
        new QCheckBox(QStringLiteral("Cancelamento por solicitacao/inadimplência"), c);
    ckCancelamentoSolicitacao->setObjectName(QStringLiteral("ckCancelamentoSolicitacao"));
    ckCancelamentoSolicitacao->setToolTip(
        QStringLiteral("Marcando essa opção, o PAS do cliente será desativado."));
    btnOk = kdv::forms::newButton(c, "btnOk", QStringLiteral("OK"),
                                  "Cancelar o contrato|Cancela o contrato na data informada");
    setDefaultButton(btnOk);
    // each opening makes a new window: today, the box unchecked, nothing cancelled
    edtDataCancelamento->setDate(kdv::base::serverNow().date());

    auto* vertical = new QVBoxLayout(c);
    auto* data = new QHBoxLayout;
    data->addWidget(rotulo);
    data->addWidget(edtDataCancelamento);
    data->addStretch();
    vertical->addLayout(data);
    vertical->addWidget(ckCancelamentoSolicitacao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    vertical->addLayout(botoes);
    resize(440, 140);

    kdv::forms::connectGuarded(btnOk, this, [this] { btnOkClick(); });
}

void TfrmCadContratoNewCancelar::btnOkClick() {
    // CdContrato defaults to 0, so an opener that set no contract is stopped here, before the
    // question and before the database is touched.
    if (CdContrato < 1) {
        MsgAviso(QStringLiteral("Nenhum contrato selecionado!"), kAtencao);
        return;
    }
    if (Confirma(QStringLiteral("Deseja realmente cancelar o contrato?"),
                 QStringLiteral("Confirmar"), 1) != MsgButton::Yes)
        return;
    const bool solicitacao = ckCancelamentoSolicitacao->isChecked();
    // the chosen day to its last second
    const QDateTime data(edtDataCancelamento->date(), QTime(23, 59, 59));
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Stays 0 when the procedure returns no result set or no rows, and 0 counts as accepted below.
    int erro = 0;
    conexao.beginTransaction();
    try {
        const kdv::db::ExecResult r = conexao.execute(
            QStringLiteral("EXEC FATspCancelarContrato :cdContrato, :dtCancelamento, :cdop, "
                           ":cdMotivoCancelamento"),
            {{QStringLiteral("cdContrato"), CdContrato},
             {QStringLiteral("dtCancelamento"), data},
             {QStringLiteral("cdop"), kdv::CodigoUsuario().toInt()},
             {QStringLiteral("cdMotivoCancelamento"), solicitacao ? 1 : 0}});
        if (!r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty()) {
            const kdv::db::ResultSet& rs = r.resultSets.first();
            // Only the first row is read. A negative index, for a column that was not found, is
            // raised to 0, so the first column is read instead.
            erro = rs.rows.first()
                       .value(std::max(0, rs.columnIndex(QStringLiteral("CDERRO"))))
                       .toInt();
        }
        // 1, 2 and 3 are the refusals; any other answer is a cancelled contract
        const bool cancelado = erro < 1 || erro > 3;
        // Must run before the commit: an exception in the callback then undoes the cancellation as
        // well. The callback is tested too, because calling an empty std::function throws.
        if (cancelado && solicitacao && AoCancelarPorSolicitacao)
            AoCancelarPorSolicitacao(conexao);
        // Refusals commit as well, so the transaction is already over when a message below waits
        // for the operator.
        conexao.commit();
        // Set after the commit, so a commit that throws leaves it at 0 and the opener is not told
        // of a cancellation that did not last.
        if (cancelado && solicitacao)
            CancelamentoSolicitacao = 1;
    } catch (...) {
        // The error may have come after the transaction ended; rolling back only an open one keeps
        // a second error from replacing the one rethrown.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    // The operator hears only of refusals; for example 0 or 4 falls to the default branch and the
    // window closes without a message.
    switch (erro) {
        case 1:
            MsgAviso(QStringLiteral("Existem viagens em andamento, não é possível cancelar o "
                                    "contrato! Verifique com o gerente de contas."),
                     kAtencao);
            break;
        case 2:
            MsgAviso(QStringLiteral("Data para cancelamento inválida! Existe fatura gerada após a "
                                    "data de cancelamento."),
                     kAtencao);
            break;
        case 3:
            MsgAviso(QStringLiteral("Existem monitorações ativas, não é possível cancelar o "
                                    "contrato! Verifique com o gerente de contas."),
                     kAtencao);
            break;
        default:
            break;
    }
    closeForm();
}
