/*
 * Shows and changes how often a monitored vehicle's unit reports its position, and asks it for one
 * extra position. The public context fields must be set before Inicializa, which turns them and
 * two database reads into the texts and enabled buttons. Confirming passes the typed values
 * through leIntervalo and leDuracao before the tracking service is tried; if it does not take the
 * command, the choice goes to the monitoring record, except for one technology that reports
 * repeats. The extra position follows a separate path.
 */
#include "trips/UMonitPPM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USQLLinhas.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "tech/lib/uInterfaceTecnologias.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;

namespace {

// The technology whose unit takes no interval change nor extra position from this window.
constexpr int kSemAcoes = 696234;
// The technology that reports a change repeated within 5 minutes, and records nothing else.
constexpr int kRepeticaoInformada = 17803;
// The technology whose extra position waits on a pending request of the monitoring.
constexpr int kPedidoPendente = 211;

const char* const kDireitoPedePosicao = "300013003";
const char* const kDireitoConfirma = "300013004";

// The edit belongs to pai. digitos caps the typed characters, not the value: three digits admit
// 999, so leIntervalo has to check the range.
QLineEdit* campo(QWidget* pai, const char* nome, int digitos) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(digitos);
    e->setFixedWidth(60);
    return e;
}

QString textoBanco(const QDateTime& momento) {
    return momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

TfrmMonitPPM::TfrmMonitPPM(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitPPM"));
    setWindowTitle(QStringLiteral("Altera a Situação Atual das Posições Por Minuto de um Veículo"));
    setPosition(Position::OwnerFormCenter);
    auto* cabecalho = new QLabel(QStringLiteral("Situação Atual da Posição por Minuto"), client());
    cabecalho->setObjectName(QStringLiteral("lbCabecalho"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    cabecalho->setFont(fonte);

    gbAreaRisco = new QGroupBox(QStringLiteral("Área de Risco"), client());
    gbAreaRisco->setObjectName(QStringLiteral("gbAreaRisco"));
    dfDentro = campo(gbAreaRisco, "dfDentro", 3);
    dfFora = campo(gbAreaRisco, "dfFora", 3);
    dfDentro->setReadOnly(true);
    dfFora->setReadOnly(true);
    auto* risco = new QGridLayout(gbAreaRisco);
    risco->addWidget(new QLabel(QStringLiteral("Dentro"), gbAreaRisco), 0, 0);
    risco->addWidget(dfDentro, 0, 1);
    risco->addWidget(new QLabel(QStringLiteral("Fora"), gbAreaRisco), 1, 0);
    risco->addWidget(dfFora, 1, 1);

    gbMonitoracao = new QGroupBox(QStringLiteral("Monitoração "), client());
    gbMonitoracao->setObjectName(QStringLiteral("gbMonitoracao"));
    dfIntervOper = campo(gbMonitoracao, "dfIntervOper", 3);
    dfDuraOper = campo(gbMonitoracao, "dfDuraOper", 5);
    // With this mask the text keeps its colon even when nothing was typed, so an empty field reads
    // as ":". leDuracao relies on that to detect emptiness and to split hours from minutes. The
    // mask limits the characters to digits but sets no range.
    dfDuraOper->setInputMask(QStringLiteral("99:99"));
    auto* monit = new QGridLayout(gbMonitoracao);
    monit->addWidget(new QLabel(QStringLiteral("Intervalo"), gbMonitoracao), 0, 0);
    monit->addWidget(dfIntervOper, 0, 1);
    monit->addWidget(new QLabel(QStringLiteral("(Em minutos)"), gbMonitoracao), 0, 2);
    monit->addWidget(new QLabel(QStringLiteral("Duração"), gbMonitoracao), 1, 0);
    monit->addWidget(dfDuraOper, 1, 1);
    monit->addWidget(new QLabel(QStringLiteral("(em HH:MM)"), gbMonitoracao), 1, 2);

    lbSit = new QLabel(client());
    lbSit->setObjectName(QStringLiteral("lbSit"));

    bbtConfirma = kdv::forms::newButton(client(), "bbtConfirma", QStringLiteral("C&onfirma"),
                                        "Confirma|Envia o intervalo ao veículo");
    bbtCancela = kdv::forms::newButton(client(), "bbtCancela", QStringLiteral("&Cancela"),
                                       "Cancela|Retorna sem alterar");
    bbtPedePosicao =
        kdv::forms::newButton(client(), "bbtPedePosicao", QStringLiteral("Pede Uma Posição"),
                              "Pede Uma Posição|Solicita uma posição adicional ao veículo");
    setCancelButton(bbtCancela);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(gbAreaRisco);
    grupos->addWidget(gbMonitoracao, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bbtPedePosicao);
    botoes->addStretch();
    botoes->addWidget(bbtConfirma);
    botoes->addWidget(bbtCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(cabecalho);
    vertical->addLayout(grupos);
    vertical->addWidget(lbSit);
    vertical->addLayout(botoes);
    resize(520, 230);

    kdv::forms::connectGuarded(bbtConfirma, this, [this] { bbtConfirmaClick(); });
    kdv::forms::connectGuarded(bbtCancela, this, [this] { bbtCancelaClick(); });
    kdv::forms::connectGuarded(bbtPedePosicao, this, [this] { bbtPedePosicaoClick(); });
}

// The order matters: the fields are filled from the stored change and then emptied if that change
// is over, and the technology's restriction comes last so that it wins over the access rights.
void TfrmMonitPPM::Inicializa() {
    FlAlterou = false;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (CdViag > 0) {
        QString dentro, fora;
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT g.vlIntervMonitRisco, g.vlIntervMonitNorm FROM "
                                          "GERRISCOCLI g, VIAGEM v WHERE g.CDGERRISCOCLI = "
                                          "v.cdGerRiscoCli AND v.cdViag = :CDVIAG"),
                           {{QStringLiteral("CDVIAG"), CdViag}}) &&
            !q.isEmpty()) {
            dentro = q.field(0)->asString();
            fora = q.field(1)->asString();
        }
        // A missing rule, a failed query and a null column all end up as 60, each field on its
        // own: a rule with 10 inside and nothing outside shows 10 and 60.
        dfDentro->setText(dentro.isEmpty() ? QStringLiteral("60") : dentro);
        dfFora->setText(fora.isEmpty() ? QStringLiteral("60") : fora);
    }
    gbAreaRisco->setEnabled(false);

    if (VLIntervMonitOper != 0)
        dfIntervOper->setText(QString::number(VLIntervMonitOper));
    // Both parts are padded to fit the mask: 125 minutes gives 125 / 60 = 2 and 125 % 60 = 5,
    // shown as 02:05. Zero and negative values, such as the -2 written by bbtPedePosicaoClick,
    // fill nothing.
    if (VlDuracaoPedPos > 0)
        dfDuraOper->setText(QStringLiteral("%1:%2")
                                .arg(VlDuracaoPedPos / 60, 2, 10, QLatin1Char('0'))
                                .arg(VlDuracaoPedPos % 60, 2, 10, QLatin1Char('0')));
    // a request still running says how long it has left; one that ran out (or never started)
    // leaves nothing set
    const QDateTime agora = kdv::base::now();
    // A start still ahead of the clock skips this block and the fields keep the stored values. An
    // invalid start enters it and counts as zero minutes left.
    if (!DtIniPedPos.isValid() || agora > DtIniPedPos) {
        // Only whole elapsed minutes are subtracted: 30 minutes begun 12 min 40 s ago gives 760 /
        // 60 = 12 and leaves 18.
        const qint64 restantes =
            DtIniPedPos.isValid() ? VlDuracaoPedPos - DtIniPedPos.secsTo(agora) / 60 : 0;
        if (restantes > 0) {
            lbSit->setText(QStringLiteral("Em Andamento -> Restando ") +
                           QString::number(restantes) + QStringLiteral(" Minuto(s) para concluir"));
        } else {
            // Also reached when an interval was stored with duration 0, because nothing can then
            // remain; the operator starts from empty fields.
            dfIntervOper->clear();
            dfDuraOper->clear();
        }
    }

    // With no customer row or a null default, intervaloPadrao_ keeps its earlier value, which is
    // 60 on the first call.
    if (kdv::SelectSQL(q, QStringLiteral("SELECT vlPPMPadrao FROM CLIENTE WHERE cdCli = :CDCLI"),
                       {{QStringLiteral("CDCLI"), CdCli}}) &&
        !q.isEmpty() && !q.field(0)->asString().isEmpty())
        intervaloPadrao_ = q.field(0)->asString();

    bbtPedePosicao->setEnabled(kdv::PossuiDireitoAcesso(QLatin1String(kDireitoPedePosicao)));
    bbtConfirma->setEnabled(kdv::PossuiDireitoAcesso(QLatin1String(kDireitoConfirma)));
    if (CdEmpRastrea == kSemAcoes) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{dfIntervOper, dfDuraOper, bbtConfirma, bbtPedePosicao})
            w->setEnabled(false);
    }
}

bool TfrmMonitPPM::leIntervalo(int& intervalo) {
    const QString texto = dfIntervOper->text().trimmed();
    if (texto.isEmpty()) {
        dfIntervOper->setText(intervaloPadrao_);
        intervalo = intervaloPadrao_.toInt();
        return true;
    }
    bool ok = false;
    intervalo = texto.toInt(&ok);
    QString erro;
    // The conversion is tested first because a failed toInt leaves 0, which the range tests would
    // accept. Both ends are allowed: 0 and 60 pass, 61 is refused.
    if (!ok)
        erro = QStringLiteral("Intervalo Inválido");
    else if (intervalo > 60)
        erro = QStringLiteral("Valor Inválido (Maior do que 60)");
    else if (intervalo < 0)
        erro = QStringLiteral("Valor Inválido (Menor do que 0)");
    if (erro.isEmpty())
        return true;
    Mensagem(erro, 1);
    dfIntervOper->setFocus();
    return false;
}

// An empty field is settled by asking the operator; other text is split at the colon and checked
// part by part. On success minutos is 0 to 1439, for example 02:15 gives 2 * 60 + 15 = 135, or -1
// for no duration. The -1 keeps that case apart from a typed 00:00, which is stored as 0 and not
// as null.
bool TfrmMonitPPM::leDuracao(int& minutos) {
    const QString texto = dfDuraOper->text();
    if (QString(texto).remove(u':').trimmed().isEmpty()) {
        if (ConfirmaSimNao(QStringLiteral("Não foi informada a duração, será gravado nula a "
                                          "informação no sistema, deseja continuar?"),
                           QStringLiteral("Confirmação")) != MsgButton::Yes) {
            dfDuraOper->setFocus();
            return false;
        }
        dfDuraOper->setText(QStringLiteral("0"));
        minutos = -1;
        return true;
    }
    const auto recusa = [this](const QString& mensagem) {
        Mensagem(mensagem, 1);
        dfDuraOper->setFocus();
        return false;
    };
    const QString invalida =
        QStringLiteral("Duração informada não é válida, preencha o campo corretamente");
    const qsizetype separador = texto.indexOf(u':');
    bool ok = false;
    const int horas = texto.left(separador).trimmed().toInt(&ok);
    if (!ok)
        return recusa(invalida);
    if (horas < 0 || horas > 23)
        return recusa(QStringLiteral(
            "Hora informada deve estar entre 0 e 23. Por favor, informe novamente."));
    const int mins = texto.mid(separador + 1, 2).trimmed().toInt(&ok);
    if (!ok)
        return recusa(invalida);
    if (mins < 0 || mins > 59)
        return recusa(QStringLiteral(
            "Minutos informados devem estar entre 0 e 59. Por favor, informe novamente."));
    minutos = horas * 60 + mins;
    return true;
}

void TfrmMonitPPM::gravaNota(const QString& texto, const QDateTime& momento) {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    kdv::lib::GravaNotaMonitoracao(q, {CdMonit, CdOp, texto, momento});
}

// The checks come first, then the question, then the sending; a refusal at either stage returns
// with the window open and nothing sent or recorded. Past that point every outcome closes the
// window.
void TfrmMonitPPM::bbtConfirmaClick() {
    FlAlterou = true;
    int intervalo = 0;
    if (!leIntervalo(intervalo))
        return;
    int duracao = -1;
    if (!leDuracao(duracao))
        return;
    // Read once, before the question, so that the note, the monitoring record and DtIniPedPos all
    // carry the same start.
    const QDateTime inicio = kdv::base::now();
    if (ConfirmaSimNao(QStringLiteral("Confirma envio do comando para o veículo?"),
                       QStringLiteral("Confirmação")) != MsgButton::Yes)
        return;
    // The service is given 0 when no duration was asked for, while the UPDATE below tests duracao
    // itself and stores null.
    const int minutos = duracao < 0 ? 0 : duracao;
    const QString duracaoTexto = dfDuraOper->text();
    if (kdv::tech::EnviaAlteraPPM(CdEmpRastrea, CdEndRastr, NrPlaca, CdViag, CdMonit, 0, intervalo,
                                  CdOp, true, minutos)) {
        gravaNota(QStringLiteral("Enviado Comando de Altera PPM com: Intervalo=") +
                      QString::number(intervalo) + QStringLiteral("min; Duração=") + duracaoTexto +
                      QStringLiteral("h/m; Início em ") + textoBanco(inicio) +
                      QStringLiteral(". Área de Risco: Dentro=") + dfDentro->text() +
                      QStringLiteral("; Fora=") + dfFora->text(),
                  inicio);
    } else if (CdEmpRastrea == kRepeticaoInformada) {
        if (kdv::tech::AlteraPPMRecusadaPorRepeticao())
            Mensagem(QStringLiteral("Este comando foi enviado há menos de 5 minutos e não poderá "
                                    "ser enviado novamente neste momento."),
                     1);
    } else {
        // the technology did not take it: the operator's choice is kept on the monitoring
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        // An integer QVariant without a value binds as null, which is how a duration left out
        // differs in the record from a typed 00:00.
        kdv::ExecuteSQL(q,
                        QStringLiteral("UPDATE MONITORACAO SET vlIntervMonitOper = :INTERVALO, "
                                       "vlDuracaoPedPos = :DURACAO, dtIniPedPos = :INICIO WHERE "
                                       "CDMONIT = :CDMONIT"),
                        {{QStringLiteral("INTERVALO"), intervalo},
                         {QStringLiteral("DURACAO"),
                          duracao < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(duracao)},
                         {QStringLiteral("INICIO"), inicio},
                         {QStringLiteral("CDMONIT"), CdMonit}});
        gravaNota(QStringLiteral("Alterada a PPM para Monitoração: Intervalo=") +
                      QString::number(intervalo) + QStringLiteral("min; Duração=") + duracaoTexto +
                      QStringLiteral("h/m; Início em ") + kdv::lib::textoDataHora(inicio) +
                      QStringLiteral(". Área de Risco: Dentro=") + dfDentro->text() +
                      QStringLiteral(" e Fora=") + dfFora->text(),
                  inicio);
        // The public fields follow the record for whoever reads them after the window closes. A
        // duration left out becomes 0 here, since a plain int cannot hold null.
        VLIntervMonitOper = intervalo;
        VlDuracaoPedPos = minutos;
        DtIniPedPos = inicio;
    }
    accept();
}

void TfrmMonitPPM::bbtCancelaClick() {
    FlAlterou = false;
    reject();
}

// Technologies other than kPedidoPendente go straight to the service; that one must first mark the
// monitoring. The window closes whatever the result, and the history entry is written only after
// the service returns true.
void TfrmMonitPPM::bbtPedePosicaoClick() {
    bbtPedePosicao->setEnabled(false);
    bool pede = true;
    if (CdEmpRastrea == kPedidoPendente) {
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        qint64 linhas = -1;
        // Testing and marking in one statement means that, of two operators asking together, one
        // changes the row and the other finds it no longer matching. The mark is the -2 in
        // vlDuracaoPedPos, which fails the >= 0 test next time. Null needs its own test because
        // comparing null with 0 is not true in SQL. The stored interval and start are cleared
        // along with it.
        pede = kdv::ExecuteSQL(
            q,
            QStringLiteral("UPDATE MONITORACAO SET vlIntervMonitOper = NULL, vlDuracaoPedPos = -2, "
                           "dtIniPedPos = NULL WHERE CDMONIT = :CDMONIT AND ISNULL(NRPEDPOS, 0) = "
                           "0 AND (vlDuracaoPedPos IS NULL OR vlDuracaoPedPos >= 0)"),
            {{QStringLiteral("CDMONIT"), CdMonit}}, linhas);
        // No changed row means the conditions did not hold. A failed statement has already made
        // pede false, so it skips this message.
        if (pede && linhas <= 0) {
            Mensagem(QStringLiteral("Já existe um pedido de posição pendente."), 1);
            pede = false;
        }
    }
    if (pede && kdv::tech::EnviaPosicaoAdicional(CdEmpRastrea, CdEndRastr, CdMonit, CdViag, true))
        kdv::lib::GravaHistoricoViag(CdMonit, kdv::CodigoUsuario().toInt(), kdv::base::now(), 0, 0,
                                     0, QStringLiteral("FORCADO POSICAO"));
    accept();
}
