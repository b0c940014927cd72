/*
 * Lists the trips that may be cancelled and has a stored procedure cancel the one chosen.
 * Inicializa fills the list inherited from CicloViagem, from a monitoring or from a single trip,
 * and returns false when nothing is listed. pbConfirmaClick then checks the reason and the trip's
 * situation, may ask whether the monitoring ends too, and runs SPViagemCancela. The opener sets
 * CdMonit or CdViag, and DtFimMonit, before Inicializa runs.
 */
#include "trips/UViagCancela.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;

namespace {

const QString kCancelamento = QStringLiteral("Cancelamento da Viagem");

}  // namespace

TfrmViagCancela::TfrmViagCancela(QWidget* owner)
    : CicloViagem(owner, QStringLiteral("frmViagCancela"), QStringLiteral("Cancelando a Viagem"),
                  QStringLiteral("Cancelamento de Viagem"), true,
                  QStringLiteral("AEs localizadas")) {
    dfMotCan = new QLineEdit(client());
    dfMotCan->setObjectName(QStringLiteral("dfMotCan"));
    // Limits the typed reason to 250 characters; it later goes to the procedure as pDsMsg.
    dfMotCan->setMaxLength(250);
    formulario()->addRow(QStringLiteral("Motivo do cancelamento:"), dfMotCan);
    grViag->dataModel()->setColumns({{QStringLiteral("cdViag"), QStringLiteral("Autorização")},
                                     {QStringLiteral("dsSituacao"), QStringLiteral("Situação")}});
}

bool TfrmViagCancela::Inicializa() {
    FlAlterou = false;
    // A monitoring code takes precedence over CdViag. With CdMonit = 7 and CdViag = 90 the list
    // holds the open trips of monitoring 7, and 90 is not used as a filter.
    const bool daMonitoracao = CdMonit > 0;
    // One :CODIGO parameter serves both filters. Situation 1 is listed as well as null and 0,
    // although pbConfirmaClick refuses it with an explanation.
    abreLista(QStringLiteral("SELECT v.cdViag, v.flSituacao, dbo.GetStrSitViagem(v.flSituacao) AS "
                             "dsSituacao, v.nrPlacaCavalo, v.nrPlacaCarreta, v.nrCPFMot1, "
                             "v.dtPrevIni, v.dtPrevFim, v.dtIni, v.cdRota, v.cdCidOrig, "
                             "v.CdCidDest, ") +
                  kColunasCalculadas +
                  QStringLiteral(" FROM VIAGEM v WHERE (v.flSituacao IS NULL OR v.flSituacao IN "
                                 "(0, 1)) AND ") +
                  (daMonitoracao ? QStringLiteral("v.cdViag IN (SELECT vm.cdViag FROM VIAGMONIT "
                                                  "vm INNER JOIN MONITORACAO m ON m.cdMonit = "
                                                  "vm.cdMonit WHERE vm.cdMonit = :CODIGO)")
                                 : QStringLiteral("v.cdViag = :CODIGO")) +
                  QStringLiteral(" ORDER BY v.cdViag DESC"),
              {{QStringLiteral("CODIGO"), daMonitoracao ? CdMonit : CdViag}});
    return !listaVazia();
}

void TfrmViagCancela::pbConfirmaClick() {
    const QString motivo = dfMotCan->text().trimmed();
    if (motivo.isEmpty()) {
        MsgAviso(QStringLiteral("Não foi informado o motivo do cancelamento"), kCancelamento);
        dfMotCan->setFocus();
        return;
    }
    if (listaVazia())
        return;
    // A null situation converts to 0 and so passes as not started; another value stops here with
    // its description in the message.
    if (const int situacao = valor("flSituacao").toInt(); situacao != 0) {
        MsgAviso(
            QStringLiteral("Somente AEs ainda não iniciadas podem ser canceladas. Esta AE está "
                           "com situaçao de ") +
                kdv::DescSituacaoViagem(situacao) +
                QStringLiteral(", Se estiver Em Andamento, deve ser encerrada pelo método "
                               "normal, para que os dias viajados sejam computados no "
                               "faturamento."),
            kCancelamento);
        return;
    }
    int finalizaMonit = 0;
    const QDateTime previstoFim = dataHora("dtPrevFim");
    // The question comes last in the chain, so it is put just when this is the one trip listed and
    // its planned end reaches the monitoring's. With DtFimMonit at 18:00, a trip planned to end at
    // 20:00 the same day asks, and one ending at 12:00 sends 0 without asking.
    if (QueryViag->recordCount() == 1 && previstoFim.isValid() && DtFimMonit.isValid() &&
        previstoFim >= DtFimMonit &&
        ConfirmaSimNao(QStringLiteral("Deseja encerrar esta monitoração após o cancelamento da "
                                      "Autorização de Embarque?"),
                       kCancelamento) == MsgButton::Yes)
        finalizaMonit = 1;
    FlAlterou = true;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // the reason is the operator's text: a bound value, as typed
    if (kdv::SelectSQL(q,
                       QStringLiteral("EXEC SPViagemCancela @pCdOp = :pCdOp, @pCdViag = :pCdViag, "
                                      "@pDsMsg = :pDsMsg, @pFinalizaMonit = :pFinalizaMonit"),
                       {{QStringLiteral("pCdOp"), kdv::CodigoUsuario()},
                        {QStringLiteral("pCdViag"), valor("cdViag")},
                        {QStringLiteral("pDsMsg"), motivo},
                        {QStringLiteral("pFinalizaMonit"), finalizaMonit}}) &&
        !q.isEmpty())
        MsgAviso(q.fieldByName(QStringLiteral("DsErro")).asString(),
                 QStringLiteral("Cancelamento de Viagem"));
    accept();
}
