/*
 * Ends a trip in progress, and with it the monitoring when nothing else remains to be run.
 * Inicializa has to come first: it lists the monitoring's trips, selects the requested one and
 * judges the vehicle's distance from the destination, leaving the verdict in podeFinalizar_ and
 * mais20km_. The confirm click then checks the closing date and the pending items, looks for the
 * next trip and hands everything to one stored procedure, which reports success or an error code.
 * After a success the vehicle's default position interval may be sent again.
 */
#include "trips/UViagFinaliza.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <utility>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/uInterfaceTecnologias.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The two titles differ by one letter: plain warnings use the first, yes-or-no questions the
// second.
const QString kEncerramentoDa = QStringLiteral("Encerramento da Viagem");
const QString kEncerramentoDe = QStringLiteral("Encerramento de Viagem");
const QString kAtencao = QStringLiteral("Atenção!");
// The tracking company whose vehicles keep their interval after a trip.
constexpr int kEmpresaSemIntervaloPadrao = 696234;

// Texts for the CodErro returned by SPViagemFinaliza; the caller handles 0, the success, before
// coming here. Codes without a text of their own are shown by number, so 5 ends in "Código de erro
// retornado: 5".
QString mensagemCodErro(int codigo) {
    switch (codigo) {
        case 1:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível atualizar os "
                "dados da viagem. Tente novamente.");
        case 2:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível gravar o "
                "checkpoint de viagem finalizada a mais de 20km. Tente "
                "novamente");
        case 3:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível atualizar os "
                "dados da monitoração. Tente novamente. ");
        case 4:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível finalizar a "
                "monitoração do veículo. Tente novamente. ");
        case 6:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível atualizar a "
                "monitoração com os dados da próxima viagem. Tente novamente.");
        case 7:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível gerar o "
                "evento de fim de viagem. Tente novamente. ");
        case 10:
            return QStringLiteral(
                "A viagem não foi finalizada porque não foi possível criar o "
                "checkpoint de desbloqueio/finalização da monitoração/Ativa PPM. "
                "Tente novamente. ");
        case 11:
            return QStringLiteral(
                "A viagem não pode ser finalizada porque o cliente possui uma "
                "configuração que impede que as autorizações sejam finalizadas "
                "caso existam documentos de entrega não baixados.");
        case 99999:
            return QStringLiteral(
                "A viagem que está sendo finalizada não está em andamento. "
                "Processo de finalização não foi executado!");
        default:
            return QStringLiteral(
                       "Ocorreu um erro durante o processo de Finalização da Viagem. "
                       "Código de erro retornado: ") +
                   QString::number(codigo);
    }
}

// Equal to the minute; two missing dates are equal, one missing is not.
bool mesmoMinuto(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Seconds are cut off, not rounded: 10:15:02 and 10:15:58 are equal, 10:15:59 and 10:16:00 are
    // not.
    const auto minuto = [](const QDateTime& d) {
        return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute()));
    };
    return minuto(a) == minuto(b);
}

// The first value of a statement on "db"; null when it gave no row. A failed read was shown and
// logged, and ends the click.
QVariant primeiroValor(const QString& sql, const kdv::db::Params& params) {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // Abort leaves the whole click, so no caller goes on to end a trip on the strength of a check
    // that could not be read.
    if (!kdv::SelectSQL(q, sql, params))
        throw kdv::data::Abort();
    // Callers convert the result to a number, so no row and a null both count as 0 for them.
    return q.isEmpty() ? QVariant() : q.field(0)->value();
}

}  // namespace

TfrmViagFinaliza::TfrmViagFinaliza(QWidget* owner)
    : CicloViagem(owner, QStringLiteral("frmViagFinaliza"), QStringLiteral("Finalizando a Viagem"),
                  QStringLiteral("Finalizando a Viagem"), true) {
    dfDataFim = campoDataHora("dfDataFim", QStringLiteral("Data de Encerramento:"));
    ckFimSucesso = new QCheckBox(QStringLiteral("Finalizar com Sucesso"), client());
    ckFimSucesso->setObjectName(QStringLiteral("ckFimSucesso"));
    // Starts as a success; the choice reaches the procedure only when the monitoring ends together
    // with the trip.
    ckFimSucesso->setChecked(true);
    formulario()->addRow(QString(), ckFimSucesso);
    grViag->dataModel()->setColumns(
        {{QStringLiteral("cdViag"), QStringLiteral("Autorização")},
         {QStringLiteral("nrFrota"), QStringLiteral("Frota")},
         {QStringLiteral("dsNomeTransp"), QStringLiteral("Transportadora")}});
}

// Puts back the state a former use may have left, then loads the list. The monitoring, the trip
// and the vehicle's last position have to be set before the call, since the query and the distance
// check read them. False means the monitoring has no listed trip in progress, and the distance is
// then not judged.
bool TfrmViagFinaliza::Inicializa() {
    FlAlterou = false;
    podeFinalizar_ = true;
    mais20km_ = false;
    pbConfirma->setEnabled(true);
    // a trip whose horse has no vehicle row is not listed
    abreLista(QStringLiteral("SELECT v.cdViag, v.nrPlacaCavalo, v.nrPlacaCarreta, v.nrCPFMot1, "
                             "v.dtPrevIni, v.dtPrevFim, v.dtIni, v.CdCli, v.cdRota, v.cdCidOrig, "
                             "v.CdCidDest, cl.flemailfimviag, ve.nrFrota, ve.cdVeic, (SELECT "
                             "t.dsNome FROM CADASTROPFJ t WHERE t.CdPFJ = v.CdTransp) AS "
                             "dsNomeTransp, (SELECT r.dsNome FROM CADASTROPFJ r WHERE r.CdPFJ = "
                             "v.cdEmpRastrea) AS dsNomeEmpRastrea, (SELECT e.dsSiglaUF FROM "
                             "CIDADE c INNER JOIN estado e ON e.cdUF = c.CDUF WHERE c.cdCid = "
                             "v.cdCidOrig) AS dsUFOrig, ") +
                  kColunasCalculadas +
                  QStringLiteral(" FROM VIAGEM v INNER JOIN VEICULO ve ON ve.nrPlaca = "
                                 "v.nrPlacaCavalo LEFT OUTER JOIN Cliente cl ON cl.cdCli = v.CdCli "
                                 "WHERE v.cdViag IN (SELECT vm.cdViag FROM VIAGMONIT vm WHERE "
                                 "vm.CDMONIT = :CDMONIT) AND v.flSituacao = 1 ORDER BY v.cdViag"),
              {{QStringLiteral("CDMONIT"), CdMonit}});
    // The present moment is proposed as the closing date; the operator may change it, and
    // podeEncerrar checks what was typed.
    dfDataFim->setText(kdv::trips::textoDataHora(kdv::base::now()));
    if (listaVazia())
        return false;
    // the trip asked for, when the monitoring has more than one in progress
    QueryViag->locate({QStringLiteral("cdViag")}, {CdViag});
    // Has to follow the locate, because it reads the destination of the current row.
    verificaDestino();
    return true;
}

// Decides whether the distance to the destination city allows the closing. podeFinalizar_ is
// already true on entry, so each early return leaves the trip free to be ended.
void TfrmViagFinaliza::verificaDestino() {
    const QVariant cidade = valor("CdCidDest");
    if (cidade.isNull())
        return;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("SELECT vlLat, vlLong FROM CIDADE WHERE cdCid = :CDCID"),
                        {{QStringLiteral("CDCID"), cidade}}))
        return;
    // A city code without a row only brings a warning; the trip can still be ended.
    if (q.isEmpty()) {
        MsgAviso(QStringLiteral("Cidade de destino da viagem não localizada no banco de dados!"),
                 kEncerramentoDa);
        return;
    }
    // without the vehicle's position or the city's there is no distance to judge
    if ((VlUltPosLat == 0 && VlUltPosLong == 0) || q.field(0)->isNull() || q.field(1)->isNull())
        return;
    const double metros = kdv::DistanciaPlana(q.field(0)->asFloat(), q.field(1)->asFloat(),
                                              VlUltPosLat, VlUltPosLong);
    // The distance is in metres and the limit itself still passes: 20000 asks nothing, 20001 does.
    if (metros <= 20000)
        return;
    // Kilometres with one decimal in Brazilian notation: 25340 metres are shown as "25,3".
    const QString km =
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(metros / 1000, 'f', 1);
    // With this right the operator may confirm the distant closing, which is remembered in
    // mais20km_ for the procedure. Without the right, or after a No, podeFinalizar_ turns false.
    if (kdv::PossuiDireitoAcesso(QStringLiteral("300004001"))) {
        if (ConfirmaSimNao(QStringLiteral("O veículo está há %1km (+ de 20km) cidade de DESTINO. "
                                          "Confirma finalização da viagem?")
                               .arg(km),
                           kEncerramentoDe) == MsgButton::Yes)
            mais20km_ = true;
        else
            podeFinalizar_ = false;
    } else {
        MsgAviso(QStringLiteral("O veículo está há %1km (+ de 20km) cidade de DESTINO. Viagem não "
                                "pode ser finalizada!")
                     .arg(km),
                 kEncerramentoDa);
        podeFinalizar_ = false;
    }
    pbConfirma->setEnabled(podeFinalizar_);
}

// The checks go from those on the typed date to those that need the database, and the first
// failure tells the operator why and stops. The date left in fim is meant for use only when the
// result is true.
bool TfrmViagFinaliza::podeEncerrar(QDateTime& fim) {
    fim = kdv::trips::leDataHora(dfDataFim->text());
    if (!fim.isValid()) {
        MsgAviso(QStringLiteral("A data informada não é válida. Verifique."), kEncerramentoDa);
        dfDataFim->setFocus();
        return false;
    }
    const QDateTime inicio = dataHora("dtIni");
    // An end equal to the start is accepted, and a trip without a recorded start is not compared.
    if (inicio.isValid() && fim < inicio) {
        MsgAviso(QStringLiteral("A data de Encerramento não pode ser menor do que a de início! "),
                 kEncerramentoDa);
        dfDataFim->setFocus();
        return false;
    }
    if (fim > kdv::base::now()) {
        MsgAviso(QStringLiteral("A data de Encerramento não pode ser maior do que a atual! "),
                 kEncerramentoDa);
        dfDataFim->setFocus();
        return false;
    }
    const QDateTime previstoIni = dataHora("dtPrevIni");
    const QDateTime previstoFim = dataHora("dtPrevFim");
    if (inicio.isValid() && previstoIni.isValid() && previstoFim.isValid()) {
        // how much longer than planned the trip ran, in days
        const qint64 planejado = previstoIni.msecsTo(previstoFim);
        const double atraso = double(inicio.addMSecs(planejado).msecsTo(fim)) / 86400000.0;
        // Up to one full day passes without a question. The number shown is cut to whole days, so
        // 1.5 appears as 1.
        if (atraso > 1 &&
            ConfirmaSimNao(QStringLiteral("Esta viagem está atrasada há %1 dia(s). A data "
                                          "informada está correta?")
                               .arg(qint64(atraso)),
                           kEncerramentoDe) != MsgButton::Yes) {
            dfDataFim->setFocus();
            return false;
        }
    }
    if (CdViag == 0) {
        Mensagem(QStringLiteral("A AE informada na Monitoração %1 está em branco. Favor contactar "
                                "o setor de Desenvolvimento.")
                     .arg(CdMonit),
                 1);
        return false;
    }
    const kdv::db::Params viagem{{QStringLiteral("CDVIAG"), CdViag}};
    // The state is read again from the database because the list was loaded when the window opened
    // and the trip may have been ended since. A trip that is not found counts as 0 and is refused
    // too.
    if (primeiroValor(QStringLiteral("SELECT flSituacao FROM viagem WHERE cdViag = :CDVIAG"),
                      viagem)
            .toInt() != 1) {
        Mensagem(QStringLiteral("A AE que está para ser finalizada (%1) não está em Andamento. "
                                "Favor verificar ou contactar o setor de Desenvolvimento. A "
                                "finalização desta viagem não será efetuada!")
                     .arg(CdViag),
                 1);
        return false;
    }
    // An entry in state 0 or 1 holds the trip back as soon as either of its dates, reading or
    // closing, is still empty.
    if (primeiroValor(QStringLiteral("SELECT COUNT(*) FROM monithistsuper WHERE cdMonit = "
                                     ":CDMONIT AND flSituacao IN (0, 1) AND (dtLeitura IS NULL OR "
                                     "dtBaixa IS NULL)"),
                      {{QStringLiteral("CDMONIT"), CdMonit}})
            .toInt() > 0) {
        Mensagem(
            QStringLiteral("A Monitoração (%1) da AE que está sendo finalizada possui registro "
                           "não Lido/Baixado no Supervisor. Por favor, verifique e trate "
                           "esta situação antes de efetuar a finalização da Viagem!")
                .arg(CdMonit),
            1);
        return false;
    }
    // The call reports by its result whether something is pending and through this variable what
    // it is: 0 for alerts, any other value for messages or macros.
    int pendencia = -1;
    if (kdv::tech::VerificaPendenciasViagem(CdMonit, CdViag, pendencia)) {
        Mensagem(pendencia == 0
                     ? QStringLiteral("Existem alertas não lidos para esta monitoração. Por favor, "
                                      "trate-os para que seja possível efetuar a finalização da "
                                      "viagem.")
                     : QStringLiteral("Existem mensagens/macros não lidos para esta monitoração. "
                                      "Por favor, trate-os para que seja possível efetuar a "
                                      "finalização da viagem."),
                 0);
        return false;
    }
    return true;
}

void TfrmViagFinaliza::pbConfirmaClick() {
    // Repeats the button's disabled state as a condition of its own, so the verdict on the
    // distance holds however the click arrives.
    if (!podeFinalizar_)
        return;
    QDateTime fim;
    if (!podeEncerrar(fim))
        return;
    FlAlterou = true;
    const kdv::db::Params monitoracao{{QStringLiteral("CDMONIT"), CdMonit},
                                      {QStringLiteral("CDVIAG"), CdViag}};
    // Of the monitoring's trips not yet started, a null state included, the one with the earliest
    // planned start follows this one. 0 means there is none, and it is sent to the procedure like
    // that.
    proximaViagem_ =
        primeiroValor(QStringLiteral("SELECT TOP 1 v.cdViag FROM VIAGEM v WHERE v.cdViag IN "
                                     "(SELECT vm.cdViag FROM VIAGMONIT vm WHERE vm.CDMONIT = "
                                     ":CDMONIT) AND (v.flSituacao IS NULL OR v.flSituacao = 0) "
                                     "ORDER BY v.dtPrevIni"),
                      monitoracao)
            .toInt();
    // the monitoring ends with its last trip when that trip ran the monitoring's planned period
    bool finalizaMonit = proximaViagem_ == 0 && mesmoMinuto(dataHora("dtPrevFim"), DtFimMonit) &&
                         mesmoMinuto(dataHora("dtPrevIni"), DtIniMonit);
    // The search above found no trip waiting to start, so what this wider one adds is another trip
    // already in progress, state 1. Such a trip must not lose its monitoring.
    if (finalizaMonit) {
        const QVariant outra = primeiroValor(
            QStringLiteral("SELECT TOP 1 v.cdViag FROM VIAGEM v WHERE v.cdViag IN (SELECT "
                           "vm.cdViag FROM VIAGMONIT vm WHERE vm.CDMONIT = :CDMONIT) AND v.cdViag "
                           "<> :CDVIAG AND (v.flSituacao IS NULL OR v.flSituacao IN (0, 1)) ORDER "
                           "BY v.cdViag"),
            monitoracao);
        if (!outra.isNull()) {
            // Anything but Yes leaves the window open, with the procedure not yet called.
            if (Confirma(
                    QStringLiteral("A monitoração desta AE está para ser finalizada, porém, há "
                                   "outra(s) AE(s) (%1) vinculada(s) a monitoração. Deseja "
                                   "finalizar a AE? A monitoração NÃO será finalizada!")
                        .arg(outra.toString()),
                    kAtencao, 1) != MsgButton::Yes)
                return;
            // The trip is still ended, but the procedure gets "N" and keeps the monitoring running
            // for the other one.
            finalizaMonit = false;
        }
    }
    // Read and cleared in one step, so the confirmation given for a distant closing counts for a
    // single call. It comes after the question above, so answering No there keeps the confirmation
    // for the next click.
    const bool mais20km = std::exchange(mais20km_, false);
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // ResultFimMonit is 1 only when the monitoring ends and the success box is checked. A trip
    // closed without its monitoring sends 2 whatever the box says.
    if (kdv::SelectSQL(
            q,
            QStringLiteral("EXEC SPViagemFinaliza @pCdMonit = :pCdMonit, @pCdViag = :pCdViag, "
                           "@pDtFim = :pDtFim, @pCdOpFim = :pCdOpFim, @pFlSitViag = 2, "
                           "@pFlSitBaixaAlerta = 10, @pCdTpNConfFimViag = 9, @pCdNewViag = "
                           ":pCdNewViag, @ResultFimMonit = :ResultFimMonit, @FinalizaMonit = "
                           ":FinalizaMonit, @pFlChkPointViagemMais20km = :pFlChk"),
            {{QStringLiteral("pCdMonit"), CdMonit},
             {QStringLiteral("pCdViag"), CdViag},
             {QStringLiteral("pDtFim"), fim},
             {QStringLiteral("pCdOpFim"), kdv::CodigoUsuario()},
             {QStringLiteral("pCdNewViag"), proximaViagem_},
             {QStringLiteral("ResultFimMonit"), finalizaMonit && ckFimSucesso->isChecked() ? 1 : 2},
             {QStringLiteral("FinalizaMonit"),
              finalizaMonit ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral("pFlChk"), mais20km ? QStringLiteral("1") : QStringLiteral("0")}}) &&
        !q.isEmpty()) {
        // Any code other than 0 is an error and only shown. The interval is restored after a
        // success alone, and not for the company whose vehicles keep theirs.
        const int codigo = int(q.fieldByName(QStringLiteral("CodErro")).asInteger());
        if (codigo != 0)
            kdv::ui::showMessage(MsgIcon::None, QString(), mensagemCodErro(codigo));
        else if (CdEmpRastrea != kEmpresaSemIntervaloPadrao)
            restauraIntervalo();
    }
    // Reached after an error message as well: the window closes once the procedure has been
    // called, whatever it answered.
    accept();
}

// Sends the customer's default interval to the vehicle's unit now that the trip is over. A failed
// read ends it without touching the unit.
void TfrmViagFinaliza::restauraIntervalo() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("SELECT vlPpmPadrao FROM Cliente WHERE cdCli = :CDCLI"),
                        {{QStringLiteral("CDCLI"), CdCli}}))
        return;
    // no customer row, or no default interval, leaves the vehicle as it is
    const int intervalo = q.isEmpty() || q.field(0)->isNull() ? -1 : int(q.field(0)->asInteger());
    // An interval of 0 is a valid default and is sent; only -1, set above when there is no value,
    // holds the command back.
    if (intervalo >= 0)
        kdv::tech::EnviaAlteraPPM(CdEmpRastrea, CdEndRastr, NrPlaca, CdViag, CdMonit, 0, intervalo,
                                  CdOp, true, -1);
}
