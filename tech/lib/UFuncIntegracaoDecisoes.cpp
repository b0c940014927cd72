// The decisions taken around a send, and the tracker-number check of the vehicle registers.
#include <QRegularExpression>

#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/MessageService.h"
#include "tech/lib/SituacaoComando.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;

// A window of permitted driving; set when both bounds are.
struct Janela {
    QVariant inicio;
    QVariant fim;
    bool definida() const { return !inicio.isNull() && !fim.isNull(); }
};

// A NULL column travels as a null QVariant instead of becoming a default date, so one missing
// bound is enough to make definida() false.
Janela janela(const DataSet& q, const char* inicio, const char* fim) {
    return {q.fieldByName(QLatin1String(inicio)).value(),
            q.fieldByName(QLatin1String(fim)).value()};
}

// A daily window holds times of day only; one whose end comes before its start crosses
// midnight (22:00 to 06:00 admits 23:00 and 03:00).
bool naJanelaDiaria(const Janela& j, const QTime& hora) {
    if (!j.definida())
        return false;
    const QTime inicio = j.inicio.toDateTime().time();
    const QTime fim = j.fim.toDateTime().time();
    // On a same-day window both ends count: 06:00 to 22:00 admits 22:00:00 itself. A window across
    // midnight leaves its end out: 22:00 to 06:00 admits 05:59:59 but not 06:00:00. Equal bounds
    // fall in the first case and admit just that one time.
    if (fim >= inicio)
        return inicio <= hora && hora <= fim;
    return hora >= inicio || hora < fim;
}

// A window with dates.
bool noPeriodo(const Janela& j, const QDateTime& momento) {
    return j.definida() && j.inicio.toDateTime() <= momento && momento <= j.fim.toDateTime();
}

}  // namespace

bool PermitidoRodar(int cdViag, std::optional<QDateTime> momento) {
    // The argument of value_or is evaluated in any case, so the server clock is asked even when
    // the caller passes a moment.
    const QDateTime t = momento.value_or(lib::AgoraNoServidor());
    DataSet q(ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    // Outer joins: a trip without a rule, monitoring or customer row still has its other windows.
    if (!AdoSelectSQL(
            q,
            QStringLiteral(
                "SELECT GR.dtRodarIni AS dtRodarIniGR, GR.dtRodarFim AS dtRodarFimGR, "
                "C.dtRodarIniCli, C.dtRodarFimCli, M.dtRodarIni AS dtRodarIniMonit, M.dtRodarFim "
                "AS dtRodarFimMonit, IR.dtIni AS dtIniInstrucao, IR.dtFim AS dtFimInstrucao FROM "
                "Viagem V (NOLOCK) LEFT JOIN GerRiscoCli GR (NOLOCK) ON GR.cdGerRiscoCli = "
                "V.cdGerRiscoCli LEFT JOIN Monitoracao M (NOLOCK) ON M.cdMonit = V.cdMonitViag "
                "LEFT JOIN Cliente C (NOLOCK) ON C.cdCli = M.cdCli LEFT JOIN InstrucaoRast IR "
                "(NOLOCK) ON IR.cdmonit = M.cdMonit AND IR.cdviag = V.cdViag AND IR.cdoperacao = 1 "
                "AND IR.flsituacao = 0 WHERE V.cdViag = :CDVIAG"),
            db::Params{{QStringLiteral("CDVIAG"), cdViag}}))
        throw data::Abort();  // the helper has shown the error
    if (q.isEmpty())
        return true;
    const Janela regra = janela(q, "dtRodarIniGR", "dtRodarFimGR");
    const Janela cliente = janela(q, "dtRodarIniCli", "dtRodarFimCli");
    const Janela monitoracao = janela(q, "dtRodarIniMonit", "dtRodarFimMonit");
    const Janela instrucao = janela(q, "dtIniInstrucao", "dtFimInstrucao");
    // Cut to whole seconds for the daily windows: at 22:00:00.700 the time becomes 22:00:00 and
    // still fits a window that closes at 22:00:00. The dated windows compare the full t.
    const QTime hora(t.time().hour(), t.time().minute(), t.time().second());

    // While the monitoring's window is open or still to come, it is joined with one daily window
    // by "or", the rule's before the customer's. With a window from the 10th 08:00 to the 12th
    // 18:00 and a rule of 06:00 to 22:00, the 10th at 07:00 is outside the first but allowed by
    // the second. The instruction is not consulted in this branch.
    if (monitoracao.definida() && QDateTime::currentDateTime() < monitoracao.fim.toDateTime()) {
        const bool monit = noPeriodo(monitoracao, t);
        if (regra.definida())
            return monit || naJanelaDiaria(regra, hora);
        if (cliente.definida())
            return monit || naJanelaDiaria(cliente, hora);
        return monit;
    }
    // Without a current monitoring window, the first defined one decides alone, in the order rule,
    // customer, instruction. A refusal by the rule is final: neither the customer's window nor the
    // instruction can overturn it.
    if (regra.definida())
        return naJanelaDiaria(regra, hora);
    if (cliente.definida())
        return naJanelaDiaria(cliente, hora);
    if (instrucao.definida())
        return noPeriodo(instrucao, t);
    return true;
}

bool PermitidoRodarAgora(int cdViag) {
    return PermitidoRodar(cdViag);
}

namespace {

// A column the movement rule cannot do without; NULL ends the decision where it stands.
double exigido(const data::Field& campo) {
    if (campo.isNull())
        throw data::DataSetError(campo.fieldName() + QStringLiteral(" is null"));
    return campo.asFloat();
}

QDateTime exigidoData(const data::Field& campo) {
    if (campo.isNull())
        throw data::DataSetError(campo.fieldName() + QStringLiteral(" is null"));
    return campo.asDateTime();
}

// The newest row by inclusion date gives the speed; a monitoring without positions gives 0, which
// the caller's ">= 0" test accepts like a real reading.
double ultimaVelocidade(int cdMonit) {
    const db::ExecResult r = lib::conexaoDb().execute(
        QStringLiteral("SELECT TOP 1 vlVelocidade FROM monithistpos (NOLOCK) WHERE cdMonit = "
                       ":CDMONIT ORDER BY dtIncl DESC"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return 0;
    return r.resultSets.first().rows.first().value(0).toDouble();
}

}  // namespace

// Compares distance over time between the last two positions, then lets reported speeds and the
// stored flag correct a slow result. A failure of the procedure is shown to the operator, while
// one during the calculation is swallowed.
int VeiculoEmMovimento(int cdMonit) {
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    try {
        q.setSql(QStringLiteral(" EXEC GERSPRECUPERAMONITORACAOGERRASTREA :CDMONIT "));
        q.setParams(db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
        q.open();
    } catch (const std::exception& e) {
        ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro!"),
                        QStringLiteral("Ocorreu um erro, tente novamente. Se o problema continuar, "
                                       "apresente esta mensagem ao desenvolvimento: ") +
                            lib::mensagemErro(e));
        return 0;
    }
    if (q.isEmpty())
        return 0;
    const auto campo = [&q](const char* nome) -> const data::Field& {
        return q.fieldByName(QLatin1String(nome));
    };
    const data::Field& situacao = campo("FLSITUACAO");
    if (situacao.isNull() || (situacao.asInteger() != 0 && situacao.asInteger() != 1) ||
        campo("FLTIPOMONIT").asInteger() == 1)
        return 0;

    // Declared outside the try so that its value survives an exception: a NULL coordinate or date
    // throws before anything is set, and the answer is 0.
    bool movendo = false;
    try {
        const double d =
            DistanciaPlana(exigido(campo("VLPOSANTLAT")), exigido(campo("VLPOSANTLONG")),
                           exigido(campo("VLULTPOSLAT")), exigido(campo("VLULTPOSLONG")));
        // Positive only when the last position is later than the previous one; otherwise the speed
        // test below is skipped, which also avoids dividing by zero.
        const double s =
            exigidoData(campo("DTPOSANT")).msecsTo(exigidoData(campo("DTULTPOS"))) / 1000.0;
        const double velocUlt = campo("VLULTVELOCTEC").asFloat();
        const double velocAnt = campo("VLVELOCTECANT").asFloat();
        bool lento = false;
        // Only a recorded 0 counts as ignition off; NULL lets the calculation go on. With ignition
        // off or the vehicle blocked, lento stays false, and since both later corrections require
        // it, the answer stays 0.
        const data::Field& ignicao = campo("FLIGNICAO");
        if (!(!ignicao.isNull() && ignicao.asInteger() == 0) &&
            campo("FLBLOQUEADO").asInteger() != 1) {
            if (d >= 0 && s > 0) {
                movendo = d / s >= 1;  // a metre per second or more
                lento = !movendo;
            }
            // A slow average gets a second chance when either reported speed is at least 1. For
            // example, 30 m in 45 s is about 0.67 m/s, so lento is true, yet positions of the same
            // type within 60 s still give moving. Positions of different types are allowed up to
            // 300 s.
            if (lento && (velocUlt >= 1 || velocAnt >= 1)) {
                if (campo("FLULTTPPOS").value() == campo("FLTPPOSANT").value())
                    // Speeds are never negative, so past a minute this always says stopped.
                    movendo = !(s > 60 && ultimaVelocidade(cdMonit) >= 0);
                else
                    movendo = !(s > 300);
            }
        }
        // The stored movement flag: "M" moving, "P" stopped.
        const QString registrado = campo("FLVEICMOV").asString().trimmed();
        // Slow progress still counts once it covers enough ground: 450 m in 900 s is only 0.5 m/s,
        // but turns a vehicle recorded as "P" into moving.
        if (registrado == QLatin1String("P") && lento && d >= 400)
            movendo = true;
        // As movendo must be false here, this reaches only vehicles whose stored flag is not "P".
        // Unlike the case above it also needs a last speed over 0, and exactly 400 m is not
        // enough.
        if (registrado != (movendo ? QLatin1String("M") : QLatin1String("P")) && !movendo &&
            velocUlt > 0 && d > 400 && lento)
            movendo = true;
    } catch (const std::exception&) {
        // The answer reached so far stands.
    }
    return movendo ? 1 : 0;
}

RespostaNaoPermCli ConfirmaEnvioCmdNaoPermCli(int cdCMDNaoPermitido) {
    // NaoPerguntado covers both a command the customer did not refuse and an operator without the
    // right, and the caller cannot tell them apart.
    if (!PossuiDireitoAcesso(QStringLiteral("300001082")) || cdCMDNaoPermitido <= 0)
        return RespostaNaoPermCli::NaoPerguntado;
    const ui::MsgButton resposta = ui::showMessage(
        ui::MsgIcon::Question, QStringLiteral("Confirmação"),
        QStringLiteral("O cliente solicitou o Não Envio deste comando. Confirma o envio assim "
                       "mesmo?"),
        ui::MsgButton::Yes | ui::MsgButton::No);
    return resposta == ui::MsgButton::Yes ? RespostaNaoPermCli::Confirmado
                                          : RespostaNaoPermCli::Recusado;
}

bool AtualizaSituacaoVeicCmd(const DataSet& comando, int cdMonit) {
    return AplicaSituacoesComando(comando, cdMonit, CodigoUsuario().toInt());
}

bool ValidaRastreador(const QString& cdEndRastr, int cdEmpRastrea) {
    DataSet q(ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    if (!AdoSelectSQL(q,
                      QStringLiteral(" select flTpRastreador from EmpRastreamento (nolock) where "
                                     "CdEmpRastrea = :CDEMPRASTREA"),
                      db::Params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea}}))
        throw data::Abort();  // the helper has shown the error
    if (q.isEmpty() || q.field(0)->isNull())
        return false;  // a company of no known kind accepts no number
    const qint64 tipo = q.field(0)->asInteger();
    bool temSinalProibido = false;
    // An integer is accepted only by kind 0, whatever the sign flag says, so "-15" passes there
    // although "-" is a forbidden sign. "12345678901" exceeds 32 bits, so it counts as text: kind
    // 1 takes it and kind 0 does not.
    if (VerificaFormatoRastreador(cdEndRastr, temSinalProibido))
        return tipo == 0;
    return !temSinalProibido && tipo == 1;
}

bool VerificaFormatoRastreador(const QString& numero, bool& temSinalProibido) {
    static const QString kSinais = QStringLiteral("!@#$%¨&*()_+/*-|\\?");
    // Filled before the integer test, so the flag is valid on both outcomes.
    temSinalProibido = false;
    for (const QChar sinal : kSinais)
        if (numero.contains(sinal))
            temSinalProibido = true;
    // Checked first because Qt's conversion ignores surrounding spaces, which a tracker number
    // must not carry.
    static const QRegularExpression kInteiro(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kInteiro.match(numero).hasMatch())
        return false;
    bool ok = false;
    // Read in 64 bits and then compared with the 32-bit range: 2147483647 passes, 2147483648 does
    // not. Digits too many even for 64 bits leave ok false.
    const qint64 valor = numero.toLongLong(&ok);
    return ok && valor >= std::numeric_limits<qint32>::min() &&
           valor <= std::numeric_limits<qint32>::max();
}

}  // namespace kdv::tech
