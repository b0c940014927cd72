// The position-interval change of the technology objects; the extra position request is in
// uObjPosicaoAdicional.cpp.
#include "tech/lib/uObjTecnologias.h"

#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "tech/lib/FilaComandos.h"
#include "tech/lib/UFuncIntegracaoInterno.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;

const QString kNaoDefinido =
    QStringLiteral("Comando não definido para esta tecnologia. Verifique.");

// Shows the text unconditionally, so callers test mostraMensagens first.
void atencao(const QString& texto) {
    ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Atenção"), texto);
}

// The position-request duration code by hours, for units of level "2" or "3" and for the rest;
// hours outside every range get -1.
struct DuracaoHoras {
    int de;
    int ate;
    int nivelAlto;
    int outros;
};
// The rows run from -1 to 99 without gap or overlap, so the first match is the only one. The row
// for -1 gives a request without a duration the same codes as the longest range.
constexpr DuracaoHoras kDuracoes[] = {{-1, -1, 48, 18}, {0, 1, 1, 1},     {2, 2, 2, 2},
                                      {3, 5, 4, 4},     {6, 9, 6, 6},     {10, 16, 12, 12},
                                      {17, 18, 12, 18}, {19, 36, 24, 18}, {37, 99, 48, 18}};

// The level is compared as exact text, so it must arrive trimmed. For 17 hours, level "2" gives 12
// and level "1" gives 18.
int codigoDuracao(int horas, const QString& nivel) {
    const bool alto = nivel == QLatin1String("2") || nivel == QLatin1String("3");
    for (const DuracaoHoras& d : kDuracoes)
        if (horas >= d.de && horas <= d.ate)
            return alto ? d.nivelAlto : d.outros;
    return -1;
}

// The last range is taken as the highest, so faixas must stay in ascending order for the "above"
// text to be chosen rightly. A profile without recusaAcima uses its general refusal text for both
// directions.
QString recusa(const AlteracaoIntervalo& a, int intervalo) {
    const bool acima = !a.faixas.empty() && intervalo > a.faixas.back().ate;
    return QString::fromUtf8(acima && a.recusaAcima ? a.recusaAcima : a.recusa);
}

// A command of CMD with its company row.
struct Comando {
    int cdComando;
    QString dsCmd;
    QVariant dsCmdBin;  // null when the row holds NULL or the lookup reads CMD alone
};

}  // namespace

// Turns the asked interval into a command code and the interval to record. The first range that
// holds the interval wins; a registrado of 0 means that the asked interval itself is recorded.
std::optional<TObjTecnologias::Escolha> TObjTecnologias::EscolheComando(const AlteracaoIntervalo& a,
                                                                        int intervalo,
                                                                        bool mostra) {
    for (const FaixaIntervalo& f : a.faixas)
        if (intervalo >= f.de && intervalo <= f.ate)
            return Escolha{f.cdComando, f.registrado ? f.registrado : intervalo};
    // Silent calls have a fallback that calls with messages do not: an interval that fits no range
    // may still get a code when it is below 0 or above 60. One from 0 to 60 that fits no range is
    // refused in both modes.
    if (!mostra) {
        const CodigoSilencioso* s = intervalo < 0    ? &a.abaixoDeZero
                                    : intervalo > 60 ? &a.acimaDeSessenta
                                                     : nullptr;
        // A cdComando of 0 marks a profile without such a fallback, and the interval is then
        // refused.
        if (s && s->cdComando)
            return Escolha{s->cdComando, s->registrado ? s->registrado : intervalo};
    }
    return std::nullopt;
}

namespace detalhe {

// Null stands both for a failed read and for no row, and callers cannot tell which. A returned set
// has at least one row and belongs to the caller.
std::unique_ptr<DataSet> leLinha(const db::Connection& conexao, const QString& sql,
                                 const db::Params& params) {
    auto q = std::make_unique<DataSet>(ConnectionFamily::Ado, conexao.name());
    if (!AdoSelectSQL(*q, sql, true, params) || q->isEmpty())
        return nullptr;
    return q;
}

}  // namespace detalhe

TObjTecnologias::TObjTecnologias(const PerfilTecnologia& perfil, QObject* dono,
                                 db::Connection& conexao)
    : perfil_(perfil), dono_(dono), conexao_(conexao) {}

// Null for a company without a profile, so the result must be tested before use.
std::unique_ptr<TObjTecnologias> TObjTecnologias::Cria(int cdEmpRastrea, QObject* dono,
                                                       db::Connection& conexao) {
    const PerfilTecnologia* perfil = PerfilDaEmpresa(cdEmpRastrea);
    if (!perfil)
        return nullptr;
    return std::make_unique<TObjTecnologias>(*perfil, dono, conexao);
}

// Answers true when the change may go ahead and false when the monitoring already holds this
// interval, which is the reverse of what the name suggests. The interval passed in is the one to
// be recorded, since that is what vlIntervMonit holds.
bool TObjTecnologias::TimerJaSetado(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit,
                                    int intervalo, int cdOp, bool ignoraGuarda) {
    if (ignoraGuarda)
        return true;
    // A profile marked refazIgual sends the command again even for an unchanged interval, so the
    // monitoring is not read.
    const PerfilTecnologia* empresa = PerfilDaEmpresa(cdEmpRastrea);
    if (empresa && empresa->intervalo && empresa->intervalo->refazIgual)
        return true;
    // Should more than one row match, the order puts flsituacao 1 ahead of 0, and the first row
    // decides. Finding none does not block the change.
    const std::unique_ptr<DataSet> q = detalhe::leLinha(
        conexao_,
        QStringLiteral("SELECT vlIntervMonit,vlDuracaoPedPos,dtIniPedPos FROM monitoracao (NOLOCK) "
                       "WHERE cdMonit = :CDMONIT AND cdemprastrea = :CDEMPRASTREA AND cdendRastr = "
                       ":CDENDRASTR AND flsituacao IN (0, 1) ORDER BY flSituacao DESC, cdMonit"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit},
                   {QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                   {QStringLiteral("CDENDRASTR"), cdEndRastr}});
    if (!q)
        return true;
    // A monitoring that records no interval yet takes any.
    const data::Field& atual = q->fieldByName(QStringLiteral("vlIntervMonit"));
    if (atual.isNull() || atual.asInteger() != intervalo)
        return true;
    // The operator checkpoint is the only trace of this refusal: no message is shown, even when
    // the caller asked for messages.
    lib::GravaCheckPointOperador(cdMonit, cdOp,
                                 QStringLiteral("Timer já está setado para este valor (") +
                                     QString::number(intervalo) + QLatin1Char(')'));
    return false;
}

// Replaces whatever follows the first hyphen of the company's text with the duration code, or
// appends hyphen and code when there is none. With 7 hours the code is 6, so "AB-4" becomes "AB-6"
// and "AB" becomes "AB-6" too.
void TObjTecnologias::CodigoDuracaoHoras(int horas, const QString& nivel, QString& binario,
                                         const QString& dsCmdBin) {
    const int codigo = codigoDuracao(horas, nivel.trimmed());
    const qsizetype traco = dsCmdBin.indexOf(QLatin1Char('-'));
    binario =
        (traco < 0 ? dsCmdBin : dsCmdBin.left(traco)) + QLatin1Char('-') + QString::number(codigo);
    // From here on duracao_ holds the code and no longer the asked hours; alteraIntervaloFila
    // multiplies it by 60 for the monitoring, which thus records what the unit was told.
    duracao_ = codigo;
}

bool TObjTecnologias::AlteraPPM(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca,
                                int cdViag, int cdMonit, int cdVeic, int intervalo, int cdOp,
                                bool mostraMensagens, bool ignoraGuarda, int duracao) {
    // Cleared on entry so that a duration left by an earlier call on the same object cannot reach
    // this one's monitoring update.
    duracao_ = 0;
    // Without a monitoring there is no unit under watch to change (the dispatch passes -1 for a
    // tracker that has none).
    if (!perfil_.intervalo || cdMonit < 1)
        return false;
    // These technologies queue no command: the asked interval is written straight to the
    // monitoring, without the range choice or the unchanged-interval guard, and the answer is
    // whether the statement ran.
    if (perfil_.intervalo->curso == AlteracaoIntervalo::Curso::SoMonitoracao) {
        DataSet q(ConnectionFamily::Ado, conexao_.name());
        return AdoExecuteSQL(q,
                             QStringLiteral("UPDATE MONITORACAO SET vlIntervMonit = :INTERVALO "
                                            "WHERE cdMonit = :CDMONIT AND cdemprastrea = "
                                            ":CDEMPRASTREA AND cdendRastr = :CDENDRASTR"),
                             db::Params{{QStringLiteral("INTERVALO"), intervalo},
                                        {QStringLiteral("CDMONIT"), cdMonit},
                                        {QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                                        {QStringLiteral("CDENDRASTR"), cdEndRastr}});
    }
    return alteraIntervaloFila(cdEmpRastrea, cdEndRastr, nrPlaca, cdViag, cdMonit, cdVeic,
                               intervalo, cdOp, mostraMensagens, ignoraGuarda, duracao);
}

namespace {

// Empty when no vehicle has this tracker at this company. The result is trimmed because it is
// compared as text and used as a key in the command lookup.
QString nivelDoVeiculo(const db::Connection& conexao, int cdEmpRastrea, const QString& cdEndRastr) {
    const auto q =
        detalhe::leLinha(conexao,
                         QStringLiteral("SELECT nrNivelSeg FROM VEICULO (NOLOCK) WHERE "
                                        "cdEnderRastr = :CDENDERRASTR AND cdEmpRastrea = "
                                        ":CDEMPRASTREA"),
                         db::Params{{QStringLiteral("CDENDERRASTR"), cdEndRastr},
                                    {QStringLiteral("CDEMPRASTREA"), cdEmpRastrea}});
    return q ? q->field(0)->asString().trimmed() : QString();
}

// Both queries return code, description and binary text in this order, because the Comando is
// filled by column position. No row, or a failed read, gives no command.
std::optional<Comando> leComando(const db::Connection& conexao, BuscaComando busca, int cdComando,
                                 int cdEmpRastrea, const QString& nivel) {
    db::Params params{{QStringLiteral("CDCOMANDO"), cdComando}};
    QString sql;
    // The NULL column keeps the third position filled, so this lookup always yields a null
    // dsCmdBin.
    if (busca == BuscaComando::SoComando) {
        sql = QStringLiteral(
            "SELECT cdComando, dsCmd, NULL AS dsCmdBin FROM CMD (NOLOCK) WHERE cdComando = "
            ":CDCOMANDO");
    } else {
        sql = QStringLiteral(
            "SELECT C.cdComando, C.dsCmd, E.dsCmdBin FROM CMD C (NOLOCK) INNER JOIN CMDEMPRASTR "
            "E (NOLOCK) ON E.cdComando = C.cdComando WHERE C.cdComando = :CDCOMANDO AND "
            "E.cdEmpRastrea = :CDEMPRASTREA");
        params.set(QStringLiteral("CDEMPRASTREA"), cdEmpRastrea);
        // Just this kind of lookup narrows the company's rows by level; the others ignore the
        // nivel argument.
        if (busca == BuscaComando::EmpresaNivel) {
            sql += QStringLiteral(" AND E.nrNivelOBC = :NIVEL");
            params.set(QStringLiteral("NIVEL"), nivel);
        }
    }
    const auto q = detalhe::leLinha(conexao, sql, params);
    if (!q)
        return std::nullopt;
    return Comando{int(q->field(0)->asInteger()), q->field(1)->asString(), q->field(2)->value()};
}

// The hours left of the trip by the server: now to the planned end moved by the start's delay.
std::optional<QString> novoTemporizador(const db::Connection& conexao, int cdViag) {
    // Example: a trip planned for 08:00 to 18:00 that began at 10:00 is 120 minutes late, so its
    // end moves to 20:00, and at 15:00 the result is 5. DATEDIFF counts the hour boundaries
    // crossed, so 15:59 gives 5 as well. After the moved end the number is negative.
    const auto q = detalhe::leLinha(
        conexao,
        QStringLiteral("SELECT DATEDIFF(HOUR,GETDATE(),DATEADD(MINUTE,DATEDIFF(MINUTE,DTPREVINI,"
                       "DTINI),DTPREVFIM)) AS NovoTemporizador FROM Viagem V (NOLOCK) INNER JOIN "
                       "ViagMonit VM (NOLOCK) ON VM.cdViag = V.cdViag INNER JOIN monitoracao M "
                       "(NOLOCK) ON M.cdMonit = VM.cdMonit WHERE V.cdViag = :CDVIAG"),
        db::Params{{QStringLiteral("CDVIAG"), cdViag}});
    // A trip not started (or without a planned end) has no hours left to give.
    if (!q || q->field(0)->isNull())
        return std::nullopt;
    return q->field(0)->asString();
}

// Pads with zeros on the left, so 3600 becomes "00003600". A longer number is not cut, which would
// shift whatever is joined after it.
QString oitoDigitos(int valor) {
    return QStringLiteral("%1").arg(valor, 8, 10, QLatin1Char('0'));
}

// The technology's command row, waiting for the gateway.
LinhaCmdVeic linhaIntervalo(const QVariant& cdVeic, int cdOp, const QString& dsComando,
                            const QString& binario, int cdMonit, int cdViag, int idExterno,
                            const QString& nrPlaca, int cdEmpRastrea, const QString& cdEndRastr,
                            int cdComando) {
    // gravaComEnvioAutoTrac dereferences the vehicle, company, tracker, plate, command code,
    // description and external code of this row without testing them, so they must stay filled
    // here.
    LinhaCmdVeic l;
    l.cdVeic = cdVeic;
    l.CdOp = cdOp;
    l.flsituacao = 0;
    l.dsComando = dsComando;
    l.dsComandoBin = binario;
    l.flConfirma = 0;
    l.cdmonit = cdMonit;
    l.cdviag = NuloSeMenorQue1(cdViag);
    l.idExterno = IdExterno::Sorteado(idExterno);
    l.nrPlacaVeic = nrPlaca;
    l.cdEmpRastrea = cdEmpRastrea;
    l.cdEndRastr = cdEndRastr;
    l.cdComando = cdComando;
    l.flTipoCmd = kTipoCmdComando;
    return l;
}

// The queue row and the gateway's EnvioCMDAutoTrac row, both or neither.
bool gravaComEnvioAutoTrac(const LinhaCmdVeic& linha, const db::Connection& conexao) {
    // An exception counts as not written, so the caller reports it like any other failed write.
    try {
        // Opened before the first insert so that it covers both. Each way out ahead of confirma()
        // leaves the transaction unconfirmed.
        detalhe::Transacao transacao(lib::conexaoAdoGeral());
        if (!GravaLinhaCmdVeic(linha, RotaFila::AdoMaiusculas))
            return false;
        DataSet q(ConnectionFamily::Ado, conexao.name());
        if (!AdoExecuteSQL(
                q,
                QStringLiteral(
                    "INSERT INTO EnvioCMDAutoTrac (cdVeic, CdEmpRastrea, cdEndRastr, nrPlacaVeic, "
                    "cdComando, dsComando, dtComando, dtIncl, flSituacao, idExterno, CdOp) VALUES "
                    "(:CDVEIC, :CDEMPRASTREA, :CDENDRASTR, :NRPLACAVEIC, :CDCOMANDO, :DSCOMANDO, "
                    "GETDATE(), GETDATE(), 1, :IDEXTERNO, 0)"),
                db::Params{{QStringLiteral("CDVEIC"), *linha.cdVeic},
                           {QStringLiteral("CDEMPRASTREA"), *linha.cdEmpRastrea},
                           {QStringLiteral("CDENDRASTR"), *linha.cdEndRastr},
                           {QStringLiteral("NRPLACAVEIC"), *linha.nrPlacaVeic},
                           {QStringLiteral("CDCOMANDO"), *linha.cdComando},
                           {QStringLiteral("DSCOMANDO"), *linha.dsComando},
                           {QStringLiteral("IDEXTERNO"), linha.idExterno->valor()}}))
            return false;
        transacao.confirma();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Runs in a fixed order: choose the command, check the guard, gather the command text and vehicle,
// draw the external code, then write. Refusals before the queue row leave queue and monitoring
// untouched, at most adding an operator checkpoint; once the row is written, the answer is true
// whatever happens to the later steps. AlteraPPM has already made sure that the profile has an
// interval part.
bool TObjTecnologias::alteraIntervaloFila(int cdEmpRastrea, const QString& cdEndRastr,
                                          const QString& nrPlaca, int cdViag, int cdMonit,
                                          int cdVeic, int intervalo, int cdOp, bool mostraMensagens,
                                          bool ignoraGuarda, int duracao) {
    const AlteracaoIntervalo& a = *perfil_.intervalo;
    const std::optional<Escolha> escolha = EscolheComando(a, intervalo, mostraMensagens);
    if (!escolha) {
        if (mostraMensagens)
            atencao(recusa(a, intervalo));
        return false;
    }
    // Compares the interval that will be recorded, not the asked one. If a range records 60 for an
    // asked 50, a monitoring already at 60 counts as unchanged.
    if (!TimerJaSetado(cdEmpRastrea, cdEndRastr, cdMonit, escolha->registrado, cdOp, ignoraGuarda))
        return false;

    const db::Connection& conexao = conexao_;
    const QString nivel = a.busca == BuscaComando::EmpresaNivel
                              ? nivelDoVeiculo(conexao, cdEmpRastrea, cdEndRastr)
                              : QString();
    const std::optional<Comando> comando =
        leComando(conexao, a.busca, escolha->cdComando, cdEmpRastrea, nivel);
    if (!comando) {
        if (mostraMensagens)
            atencao(kNaoDefinido);
        return false;
    }
    // Minutes become whole hours, rounded down: 90 gives 1 and 45 gives 0. A duration of -1 skips
    // this and stays -1, which the code table knows as its own row.
    if (a.atualiza == AtualizaMonitoracao::PedidoPosicaoHoras && duracao >= 0) {
        duracao /= 60;
        duracao_ = duracao;
    }

    // The gateways read the four letters "NULL" where the company row holds no binary text.
    const QString nulo = QStringLiteral("NULL");
    const QString dsCmdBin = comando->dsCmdBin.toString();
    QString binario;
    // Builds the text for the gateway in the form the profile names. The cases differ mainly in
    // what a NULL dsCmdBin becomes and in what is added to it.
    switch (a.binario) {
        case TextoBinario::DsCmdBin:
            binario = comando->dsCmdBin.isNull() ? nulo : dsCmdBin;
            break;
        // The duration code is added to real company text alone. With NULL there, duracao_ keeps
        // the whole hours set above instead of a code from the table.
        case TextoBinario::DsCmdBinDuracao:
            if (comando->dsCmdBin.isNull())
                binario = nulo;
            else
                CodigoDuracaoHoras(duracao, nivel, binario, dsCmdBin);
            break;
        // The remaining hours follow a semicolon, so "AB" with 5 hours left becomes "AB;5".
        // Without a trip, or when the hours cannot be worked out, the company's text goes out
        // alone.
        case TextoBinario::DsCmdBinTemporizador:
            binario = comando->dsCmdBin.isNull() ? nulo : dsCmdBin;
            if (cdViag > 0 && !comando->dsCmdBin.isNull())
                if (const std::optional<QString> horas = novoTemporizador(conexao, cdViag))
                    binario += QLatin1Char(';') + *horas;
            break;
        // A NULL row gives empty text here, not the word "NULL" as in the cases above.
        case TextoBinario::DsCmdBinOuVazio:
            binario = dsCmdBin;
            break;
        case TextoBinario::Nulo:
            binario = nulo;
            break;
        case TextoBinario::Codigo:
            binario = QString::number(escolha->cdComando);
            break;
        case TextoBinario::SegundosDia:
            // Two joined eight-digit fields, the interval in seconds and the seconds of a day. An
            // interval of 60 gives "0000360000086400".
            binario = oitoDigitos(intervalo * 60) + oitoDigitos(24 * 60 * 60);
            break;
        case TextoBinario::Minutos:
            binario = oitoDigitos(intervalo);
            break;
    }

    // Stays invalid until a vehicle is found, which the test below relies on. A given vehicle code
    // is used as it is; the plate is looked up only when there is none.
    QVariant veiculo;
    if (cdVeic > 0) {
        veiculo = cdVeic;
    } else if (const auto q = detalhe::leLinha(
                   conexao,
                   QStringLiteral("SELECT cdVeic FROM VEICULO (NOLOCK) WHERE nrPlaca = :NRPLACA"),
                   db::Params{{QStringLiteral("NRPLACA"), nrPlaca}})) {
        veiculo = q->field(0)->value();
    }
    if (!veiculo.isValid()) {
        if (mostraMensagens)
            atencao(QStringLiteral("Veículo não localizado através da placa ") + nrPlaca +
                    QStringLiteral(". Verifique!"));
        return false;
    }

    // One failure path for the steps around the write: a message when the caller wants messages,
    // otherwise a checkpoint for the operator, so that silent failures leave a trace. The answer
    // is false either way.
    const auto naoEnviado = [&] {
        if (mostraMensagens)
            atencao(QStringLiteral("Ocorreu um erro ao Enviar o Comando (") + comando->dsCmd +
                    QStringLiteral("). ") + QStringLiteral("Envio não efetuado. Verifique!"));
        else
            lib::GravaCheckPointOperador(cdMonit, cdOp,
                                         QStringLiteral("Erro! Comando (") + comando->dsCmd +
                                             QStringLiteral(") nao foi enviado."));
        return false;
    };
    // A value below 1 means that no external code could be drawn. The row would have none to
    // carry, so nothing is written; with messages on, the user gets the specific text instead of
    // the general one.
    const int idExterno = IdExterno::Sorteia().valor();
    if (idExterno < 1) {
        if (!mostraMensagens)
            return naoEnviado();
        atencao(kSemCodigoExternoComando);
        return false;
    }
    // The flag lets the caller tell this refusal from the others through RecusouRepeticao(). It is
    // checked before the insert, since the new row would itself be a recent command.
    if (a.repeticao5Minutos && lib::VerificaTempoComandoMinutos(cdMonit, escolha->cdComando, 5)) {
        recusouRepeticao_ = true;
        return false;
    }

    LinhaCmdVeic linha =
        linhaIntervalo(veiculo, cdOp, comando->dsCmd, binario, cdMonit, cdViag, idExterno, nrPlaca,
                       cdEmpRastrea, cdEndRastr, escolha->cdComando);
    if (a.nivelNaLinha)
        linha.nrNivelOBC = nivel_;
    // AutoTrac needs its second row written together with the queue row; the other technologies
    // write the queue row alone.
    const bool gravada = a.seguimento == Seguimento::EnvioAutoTrac
                             ? gravaComEnvioAutoTrac(linha, conexao_)
                             : GravaLinhaCmdVeic(linha, RotaFila::AdoMaiusculas);
    // The monitoring must not show an interval whose command was never queued, so the update below
    // waits for this result.
    if (!gravada)
        return naoEnviado();

    // The monitoring records the change.
    db::Params params{{QStringLiteral("CDMONIT"), cdMonit},
                      {QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                      {QStringLiteral("CDENDRASTR"), cdEndRastr}};
    QString colunas;
    // Chooses the columns by profile. Each case must set every parameter that its own text names,
    // as the three key parameters are all that is set so far.
    switch (a.atualiza) {
        case AtualizaMonitoracao::Intervalo:
            colunas = QStringLiteral("vlIntervMonit = :INTERVALO");
            params.set(QStringLiteral("INTERVALO"), escolha->registrado);
            break;
        case AtualizaMonitoracao::PedidoPosicaoHoras:
        case AtualizaMonitoracao::PedidoPosicaoMinutos:
            colunas = QStringLiteral(
                "dtIniPedPos = GETDATE(), vlDuracaoPedPos = :DURACAO, vlIntervMonitOper = "
                ":INTERVALO, vlIntervMonit = :INTERVALO");
            // The column takes minutes, so the hours in duracao_ are multiplied back. A request of
            // 300 minutes is 5 hours and code 4, which records 240 when the company has binary
            // text and 300 when it has none. The minutes variant records the duration as it was
            // given.
            params.set(
                QStringLiteral("DURACAO"),
                a.atualiza == AtualizaMonitoracao::PedidoPosicaoHoras ? duracao_ * 60 : duracao);
            params.set(QStringLiteral("INTERVALO"), escolha->registrado);
            break;
    }
    // The result is not looked at: the command is already in the queue, so the answer stays true.
    DataSet atualiza(ConnectionFamily::Ado, conexao_.name());
    AdoExecuteSQL(atualiza,
                  QStringLiteral("UPDATE MONITORACAO SET ") + colunas +
                      QStringLiteral(" WHERE cdMonit = :CDMONIT AND cdemprastrea = :CDEMPRASTREA "
                                     "AND cdendRastr = :CDENDRASTR"),
                  params);

    // Rows that follow the interval command; whether they are written does not change the
    // answer.
    switch (a.seguimento) {
        case Seguimento::Complemento:
            // The loop does not stop at the first match, so one interval command can bring several
            // complements, written in list order.
            for (const ComandoComplementar& c : a.complementos) {
                if (c.cdComando != escolha->cdComando)
                    continue;
                const std::optional<Comando> complemento =
                    leComando(conexao, a.busca, c.complemento, cdEmpRastrea, nivel);
                // Each complement gets an external code of its own, and one is drawn only when its
                // command exists. With 0 the complement is skipped and the loop goes on.
                const int id = complemento ? IdExterno::Sorteia().valor() : 0;
                if (id > 0)
                    GravaLinhaCmdVeic(
                        linhaIntervalo(veiculo, cdOp, complemento->dsCmd,
                                       QString::number(c.complemento), cdMonit, cdViag, id, nrPlaca,
                                       cdEmpRastrea, cdEndRastr, c.complemento),
                        RotaFila::AdoMaiusculas);
            }
            break;
        // Reuses the external code of the interval row instead of drawing a new one. Without a
        // trip there is no risk area to read, and no second command is queued.
        case Seguimento::AreaRisco: {
            // The gateway pairs the risk-area command with the interval command by their code.
            const std::unique_ptr<DataSet> viagem =
                cdViag > 0 ? detalhe::leLinha(conexao,
                                              QStringLiteral("SELECT flAreaRisco FROM "
                                                             "Viagem (NOLOCK) WHERE cdViag "
                                                             "= :CDVIAG"),
                                              db::Params{{QStringLiteral("CDVIAG"), cdViag}})
                           : nullptr;
            if (!viagem)
                break;
            const data::Field& area = viagem->fieldByName(QStringLiteral("flAreaRisco"));
            // An empty or 0 flAreaRisco selects command 332 and 1 selects 333. Another value gives
            // 0, which ends the step without a row.
            const int cdArea = area.isNull() || area.asInteger() == 0 ? 332
                               : area.asInteger() == 1                ? 333
                                                                      : 0;
            if (cdArea == 0)
                break;
            // Looked up by company without a level, whatever lookup the interval command used.
            if (const std::optional<Comando> c =
                    leComando(conexao, BuscaComando::Empresa, cdArea, cdEmpRastrea, QString()))
                GravaLinhaCmdVeic(
                    linhaIntervalo(veiculo, cdOp, c->dsCmd, c->dsCmdBin.toString(), cdMonit, cdViag,
                                   idExterno, nrPlaca, cdEmpRastrea, cdEndRastr, cdArea),
                    RotaFila::AdoMaiusculasMostra);
            break;
        }
        // AutoTrac has nothing left to do here, because its extra row was written along with the
        // queue row.
        case Seguimento::Nenhum:
        case Seguimento::EnvioAutoTrac:
            break;
    }
    return true;
}

}  // namespace kdv::tech
