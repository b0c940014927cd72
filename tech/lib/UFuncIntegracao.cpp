// The command-queue writers, the tracker's active monitoring and the customer's command events.
#include "tech/lib/UFuncIntegracao.h"

#include <QList>

#include "core/lib/UAcentos.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "tech/lib/EmpresasRastreamento.h"
#include "tech/lib/SituacaoComando.h"
#include "tech/lib/UFuncIntegracaoInterno.h"

namespace kdv::tech {

namespace detalhe {

// An integration-log row that cannot be written must not stop the writer that records it.
void registra(int cdEmpRastrea, const QString& rotina, const QString& excecao,
              const QString& acao) {
    try {
        lib::InsereLogIntegracao(cdEmpRastrea, rotina, QString(), excecao, acao);
    } catch (const std::exception&) {
    }
}

// The monitoring note of a row that could not be queued: operator 0, the workstation's time.
void notaNaoEnviado(int cdMonit, const QString& texto) {
    lib::GravaHistoricoViag(cdMonit, 0, QDateTime::currentDateTime(), -1, -1, 0,
                            kNaoEnviado + texto);
}

// Picks the matching monitoring with the highest cdMonit, because the rows are sorted descending
// and only the first is taken. No row gives nullopt, while a database failure is thrown, so each
// caller decides whether to log it, report it or turn it into a result.
std::optional<Monitoracao> monitoracaoDoRastreador(int cdEmpRastrea, const QString& cdEndRastr,
                                                   const QString& nrPlaca, Situacoes situacoes) {
    QString sql = QStringLiteral(
        "SELECT TOP 1 cdMonit, cdViag, nrPlacaVeic FROM MONITORACAO (NOLOCK) WHERE cdEmpRastrea "
        "= :CDEMPRASTREA AND cdEndRastr = :CDENDRASTR AND ");
    // Ativas accepts only situations 0 and 1; the other choice accepts everything except 3, so it
    // can also find monitorings that are neither 0 nor 1.
    sql += situacoes == Situacoes::Ativas ? QStringLiteral("flSituacao IN (0, 1)")
                                          : QStringLiteral("flSituacao <> 3");
    db::Params params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                      {QStringLiteral("CDENDRASTR"), cdEndRastr}};
    // The plate narrows the search only when given. The condition and its parameter are added
    // together so that the statement and its parameters stay in step.
    if (!nrPlaca.isEmpty()) {
        sql += QStringLiteral(" AND nrPlacaVeic = :NRPLACA");
        params.set(QStringLiteral("NRPLACA"), nrPlaca);
    }
    sql += QStringLiteral(" ORDER BY cdMonit DESC");
    const db::ExecResult r = lib::conexaoAdoGeral().execute(sql, params);
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return std::nullopt;
    const QVariantList& linha = r.resultSets.first().rows.first();
    return Monitoracao{linha.value(0).toInt(), linha.value(1).toInt(), linha.value(2).toString()};
}

}  // namespace detalhe

namespace {

using namespace detalhe;

using data::ConnectionFamily;
using data::DataSet;

const QString kFormatoEvento = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString n(int v) {
    return QString::number(v);
}

QString semAcentos(const QString& texto) {
    return RemoveAcentos(texto, kAcentosComando, kSemAcentosComando);
}

// Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.789 becomes
// 10:15:30.000. The date is left alone.
QDateTime aoSegundo(QDateTime dt) {
    dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return dt;
}

// The server's clock at the second, as the queue and the events carry it.
QDateTime horaServidor() {
    return aoSegundo(DataHoraServidor());
}

void caixaErro(const QString& texto) {
    ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro!"), texto);
}

void caixaSemCodigoExterno() {
    caixaErro(kSemCodigoExternoComando);
}

// --- monitoring and vehicle look-ups (AdoDbGeral; failures reach the caller)

// cdVeic of the first vehicle registered with the plate; invalid when there is none.
QVariant veiculoDaPlaca(const QString& nrPlaca) {
    const db::ExecResult r = lib::conexaoAdoGeral().execute(
        QStringLiteral("SELECT TOP 1 cdVeic FROM VEICULO (NOLOCK) WHERE nrPlaca = :NRPLACA"),
        db::Params{{QStringLiteral("NRPLACA"), nrPlaca}});
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return {};
    return r.resultSets.first().rows.first().value(0);
}

// The vehicle of a command or message row: NULL when none has the plate or the read fails (the
// failure goes to the integration log under the routine's name).
QVariant veiculoDoComando(const QString& nrPlaca, const QString& rotina) {
    // A missing vehicle does not stop the command: the row is still addressed by company, unit and
    // monitoring, so both the empty result and the failed read end in the same NULL.
    try {
        const QVariant cdVeic = veiculoDaPlaca(nrPlaca);
        return cdVeic.isValid() ? cdVeic : NuloInt();
    } catch (const std::exception& e) {
        registra(0, rotina,
                 QStringLiteral("Erro ocorrido ao efetuar SELECT na tabela VEICULO. Exceção: ") +
                     lib::mensagemErro(e) + QStringLiteral(". Parametros: nrPlaca => ") + nrPlaca,
                 lib::kAcaoDesenvolvimento);
        return NuloInt();
    }
}

QString excecaoLeituraMonitoracao(const std::exception& e, int cdEmpRastrea,
                                  const QString& cdEndRastr) {
    return QStringLiteral("Erro ocorrido ao efetuar SELECT na tabela MONITORACAO. Exceção: ") +
           lib::mensagemErro(e) + QStringLiteral(". Parametros: cdEndRastr => ") + cdEndRastr +
           QStringLiteral(" cdEmpRastrea => ") + n(cdEmpRastrea);
}

// --- the rows

// Where a row goes: the monitoring, its trip and plate, the vehicle and the unit.
struct Destino {
    int cdEmpRastrea;
    QString cdEndRastr;
    int cdMonit;
    int cdViag;
    QString nrPlaca;
    QVariant cdVeic;
};

// A row waiting for the gateway, addressed to the destination.
LinhaCmdVeic linhaPara(const Destino& d) {
    LinhaCmdVeic l;
    l.cdVeic = d.cdVeic;
    l.flsituacao = 0;
    l.cdmonit = NuloSeMenorQue1(d.cdMonit);
    l.cdviag = NuloSeMenorQue1(d.cdViag);
    l.nrPlacaVeic = d.nrPlaca;
    l.cdEmpRastrea = d.cdEmpRastrea;
    l.cdEndRastr = d.cdEndRastr;
    return l;
}

// The command writers' destination: the caller's monitoring, trip and plate, or the tracker's
// active monitoring when cdMonit is 0 or the plate empty; none when no monitoring is left.
std::optional<Destino> destinoDoComando(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit,
                                        int cdViag, QString nrPlaca, const QString& rotina) {
    // The look-up overwrites the local copies of monitoring, trip and plate together. A caller
    // that gives a monitoring but no plate therefore gets the tracker's active monitoring in place
    // of its own, which keeps the three values from the same row.
    if (cdMonit == 0 || nrPlaca.isEmpty())
        RecuperaMonitViag(cdEmpRastrea, cdEndRastr, cdMonit, cdViag, nrPlaca);
    // A failed look-up leaves cdMonit at -1, so this one test covers both a failed read and a
    // tracker without active monitoring. A negative number passed in with a plate skips the
    // look-up and ends here too.
    if (cdMonit <= 0)
        return std::nullopt;
    return Destino{cdEmpRastrea, cdEndRastr, cdMonit,
                   cdViag,       nrPlaca,    veiculoDoComando(nrPlaca, rotina)};
}

// A command row (flTipoCmd 3) by the caller's operator.
LinhaCmdVeic linhaComando(const Destino& d, int cdOp, bool flConfirma) {
    LinhaCmdVeic l = linhaPara(d);
    l.CdOp = cdOp;
    l.flConfirma = flConfirma ? 1 : 0;
    l.flTipoCmd = kTipoCmdComando;
    return l;
}

// Queues one command row and records the command's events; the note when it is not written.
ResultadoFila enfileiraComando(const LinhaCmdVeic& linha, const Destino& d, int cdComando, int cdOp,
                               const QDateTime& dtEvt, const QString& texto) {
    // The row comes first because the events state that the command was queued; a row that was not
    // written leaves only the note.
    if (!GravaLinhaCmdVeic(linha, RotaFila::AdoMaiusculas)) {
        notaNaoEnviado(d.cdMonit, texto);
        return ResultadoFila::Falhou;
    }
    // The result is not used: once the row is in the queue the command counts as queued, whether
    // or not its events could be recorded.
    GravaComandoMonitEvento(cdComando, d.cdMonit, d.cdViag, cdOp, dtEvt);
    return ResultadoFila::Enfileirado;
}

// The parts of a composite command for the company and level, with their texts and states.
bool lePartes(DataSet& partes, int cdComando, int cdEmpRastrea, const QString& nivel) {
    // The inner join drops any part that has no CMDEMPRASTR row for this company and level, so an
    // empty set can mean either that the composite has no parts or that none is registered for
    // this unit. The same level filters both the composition and the registration.
    return AdoSelectSQL(
        partes,
        QStringLiteral(
            "SELECT C.cdComando, C.flSitBau, C.flSitBloqueio, C.flSitDesengate, "
            "C.flSitSireneLed, C.flAlerta, E.flSuporteConf, C.dsCmd, E.dsCmdBin FROM CMD C "
            "(NOLOCK) INNER JOIN CMDEMPRASTR E (NOLOCK) ON E.cdComando = C.cdComando WHERE "
            "E.cdEmpRastrea = :CDEMPRASTREA AND E.nrNivelOBC = :NIVEL AND C.cdComando IN (SELECT "
            "P.cdCmdSimples FROM CMDCOMPOSTO P (NOLOCK) WHERE P.cdCmd = :CDCOMANDO AND "
            "P.cdEmpRastrea = :CDEMPRASTREA AND P.nrNivelOBC = :NIVEL)"),
        false,
        db::Params{{QStringLiteral("CDCOMANDO"), cdComando},
                   {QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                   {QStringLiteral("NIVEL"), nivel}});
}

// Every part is written or none: the codes are drawn first, the rows go in one transaction, and
// only then are the composite's events recorded and each part's states applied.
ResultadoFila enfileiraPartes(DataSet& partes, const LinhaCmdVeic& base, const Destino& d,
                              IdExterno idExterno, int cdComando, int cdOp, const QDateTime& dtEvt,
                              const QString& dsComando) {
    // Holds one code per part, in record order. With three parts and a code supplied by the
    // caller, the first part takes that code and two more are drawn; when the caller asks for a
    // draw, all three are drawn. A failed draw returns before any row is written.
    QList<IdExterno> codigos;
    for (int i = 0; i < partes.recordCount(); ++i) {
        if (i == 0 && !idExterno.aSortear()) {
            codigos << idExterno;  // the caller's, refused with its row when it is a failed draw
            continue;
        }
        const IdExterno codigo = IdExterno::Sorteia();
        if (!codigo.gravavel()) {
            caixaSemCodigoExterno();
            return ResultadoFila::Falhou;
        }
        codigos << codigo;
    }
    bool gravadas = true;
    try {
        Transacao transacao(lib::conexaoAdoGeral());
        // Codes and records are matched by position only, so the data set must start at its first
        // record and advance exactly once per code.
        partes.first();
        for (const IdExterno& codigo : codigos) {
            // Each part starts from a fresh copy of the base, which carries the destination,
            // operator, confirmation and level shared by all parts; only the texts, command and
            // external code differ.
            LinhaCmdVeic linha = base;
            linha.dsComando = partes.fieldByName(QStringLiteral("dsCmd")).asString();
            linha.dsComandoBin = partes.fieldByName(QStringLiteral("dsCmdBin")).asString();
            linha.cdComando = partes.fieldByName(QStringLiteral("cdComando")).value();
            linha.idExterno = codigo;
            if (!GravaLinhaCmdVeic(linha, RotaFila::AdoMaiusculas)) {
                gravadas = false;
                break;
            }
            partes.next();
        }
        // Confirmation happens only after every row was accepted. It stays inside the try so that
        // a commit that throws is also reported as not written.
        if (gravadas)
            transacao.confirma();
    } catch (const std::exception&) {
        gravadas = false;
    }
    if (!gravadas) {
        // One note stands for the whole composite, with the composite's own text, since no single
        // part is reported separately.
        notaNaoEnviado(d.cdMonit, dsComando);
        return ResultadoFila::Falhou;
    }
    // A second pass over the same records, made after the transaction's scope has ended, so that
    // neither events nor states are touched for rows that were not kept. The event is recorded
    // under the composite's cdComando, while the states come from the current part.
    for (partes.first(); !partes.eof(); partes.next()) {
        GravaComandoMonitEvento(cdComando, d.cdMonit, d.cdViag, cdOp, dtEvt);
        // The try sits inside the loop so that a part whose states fail does not keep the
        // following parts from being handled.
        try {
            AplicaSituacoesComando(partes, d.cdMonit, cdOp);
        } catch (const std::exception& e) {
            // The rows are queued; a state the monitoring could not take is recorded.
            registra(0, QStringLiteral("EnviaComandoVeicComposto"),
                     QStringLiteral("Erro ocorrido ao ajustar a situação do veículo. Exceção: ") +
                         lib::mensagemErro(e) + QStringLiteral(". Parametros: cdMonit => ") +
                         n(d.cdMonit) + QStringLiteral(" cdComando => ") +
                         partes.fieldByName(QStringLiteral("cdComando")).asString(),
                     lib::kAcaoDesenvolvimento);
        }
    }
    return ResultadoFila::Enfileirado;
}

}  // namespace

// Queues one plain command. The external code is passed on as received, without a draw here, and
// no vehicle state is changed. Returns SemMonitoracao when neither the caller nor the look-up
// gives a monitoring, Falhou when the row is not written and Enfileirado otherwise.
ResultadoFila EnviaComandoVeic(const QString& dsComando, const QString& dsComandoBin, int cdOp,
                               int cdEmpRastrea, const QString& cdEndRastr, bool flConfirma,
                               IdExterno idExterno, int cdComando, const QString& nrPlaca,
                               int cdMonit, int cdViag) {
    const std::optional<Destino> d = destinoDoComando(cdEmpRastrea, cdEndRastr, cdMonit, cdViag,
                                                      nrPlaca, QStringLiteral("EnviaComandoVeic"));
    if (!d)
        return ResultadoFila::SemMonitoracao;
    // Read once and used twice, so the row's dtComando and the time of its events are identical.
    const QDateTime agora = horaServidor();
    LinhaCmdVeic linha = linhaComando(*d, cdOp, flConfirma);
    linha.dsComando = dsComando;
    linha.dsComandoBin = dsComandoBin;
    linha.dtComando = agora;
    linha.idExterno = idExterno;
    linha.cdComando = cdComando;
    return enfileiraComando(linha, *d, cdComando, cdOp, agora, dsComando);
}

// Queues a command that may be composite. The type decides the path: type 1 is expanded into one
// row per simple command, any other type goes as a single row. The steps before the split (type,
// destination, level, base row) are common to both.
ResultadoFila EnviaComandoVeicComposto(const QString& dsComando, const QString& dsComandoBin,
                                       int cdOp, int cdEmpRastrea, const QString& cdEndRastr,
                                       bool flConfirma, IdExterno idExterno, int cdComando,
                                       const QString& nrPlaca, const QString& nrNivelOBC,
                                       int cdMonit, int cdViag, int flTipo) {
    // -1 stands for a type the caller does not know, so it is read from CMD. A command with no CMD
    // row is treated as type 0 and goes as a single row; a failed read ends the call before any
    // monitoring is looked up.
    if (flTipo == -1) {
        DataSet cmd(ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
        if (!AdoSelectSQL(cmd,
                          QStringLiteral("SELECT fltipo FROM CMD (NOLOCK) WHERE cdComando = "
                                         ":CDCOMANDO"),
                          true, db::Params{{QStringLiteral("CDCOMANDO"), cdComando}}))
            return ResultadoFila::Falhou;
        flTipo = cmd.isEmpty() ? 0 : int(cmd.field(0)->asInteger());
    }
    const std::optional<Destino> d =
        destinoDoComando(cdEmpRastrea, cdEndRastr, cdMonit, cdViag, nrPlaca,
                         QStringLiteral("EnviaComandoVeicComposto"));
    if (!d)
        return ResultadoFila::SemMonitoracao;
    // Omnilink's commands are registered without a level; the other companies' rows for units
    // of no known level carry the text "NULL", which the gateways read.
    const QString nivel = EhTecnologia(cdEmpRastrea, Tecnologia::Omnilink) ? QString()
                          : nrNivelOBC.isEmpty()                           ? QStringLiteral("NULL")
                                                                           : nrNivelOBC;
    const QDateTime dtEvt = horaServidor();
    LinhaCmdVeic base = linhaComando(*d, cdOp, flConfirma);
    // The level is set on the base row, so a single row and each copied part carry the same value
    // that selects the parts.
    base.nrNivelOBC = nivel;

    if (flTipo != 1) {
        // A draw that fails is reported in a box and ends the call without trying the row. A code
        // given by the caller is used as it is.
        if (idExterno.aSortear()) {
            idExterno = IdExterno::Sorteia();
            if (!idExterno.gravavel()) {
                caixaSemCodigoExterno();
                return ResultadoFila::Falhou;
            }
        }
        base.dsComando = dsComando;
        base.dsComandoBin = dsComandoBin;
        base.idExterno = idExterno;
        base.cdComando = cdComando;
        return enfileiraComando(base, *d, cdComando, cdOp, dtEvt, dsComando);
    }

    DataSet partes(ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    if (!lePartes(partes, cdComando, cdEmpRastrea, nivel)) {
        // A failed read leaves the not-sent note on the monitoring, like a failed write. An empty
        // list of parts, handled next, only shows a box, because nothing was attempted.
        notaNaoEnviado(d->cdMonit, dsComando);
        return ResultadoFila::Falhou;
    }
    if (partes.isEmpty()) {
        caixaErro(
            QStringLiteral("Não há nenhum comando simples associado a este comando para esta "
                           "tecnologia."));
        return ResultadoFila::Falhou;
    }
    return enfileiraPartes(partes, base, *d, idExterno, cdComando, cdOp, dtEvt, dsComando);
}

// Queues a macro for the tracker's active monitoring, which it always looks up itself, narrowed by
// the plate when one is given. The operator is the session's user and not a parameter. Any
// exception ends in Falhou without a log entry from this method.
ResultadoFila EnviaMacroVeic(const QString& dsComando, const QString& dsComandoBin,
                             int cdEmpRastrea, const QString& cdEndRastr, bool flConfirma,
                             IdExterno idExterno, const QString& nrMacro, int nrVersao,
                             const QString& nrPlaca) {
    const QString texto = semAcentos(dsComando);
    const QString binario = semAcentos(dsComandoBin);
    try {
        const std::optional<Monitoracao> m =
            monitoracaoDoRastreador(cdEmpRastrea, cdEndRastr, nrPlaca, Situacoes::Ativas);
        if (!m)
            return ResultadoFila::SemMonitoracao;
        const int cdOp = CodigoUsuario().toInt();
        // Called directly and not through veiculoDoComando: here a failed read throws and ends the
        // macro, and a plate without a vehicle is written as -1 and not as NULL.
        const QVariant cdVeic = veiculoDaPlaca(m->nrPlaca);
        LinhaCmdVeic linha = linhaPara({cdEmpRastrea, cdEndRastr, m->cdMonit, m->cdViag, m->nrPlaca,
                                        cdVeic.isValid() ? cdVeic : QVariant(-1)});
        // Replaces the value linhaPara has just set, since macro rows carry -1 for a monitoring
        // below 1. It must therefore stay after that call.
        linha.cdmonit = m->cdMonit < 1 ? -1 : m->cdMonit;
        linha.CdOp = cdOp;
        linha.dsComando = texto;
        // An empty binary becomes a null value of type string, so the column is told apart from an
        // empty text.
        linha.dsComandoBin = binario.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : binario;
        linha.idExterno = idExterno;
        linha.flTipoCmd = kTipoCmdMacro;
        linha.nrMacro = nrMacro;
        linha.nrVersao = nrVersao;
        linha.flConfirma = flConfirma ? 1 : 0;
        if (!GravaLinhaCmdVeic(linha, RotaFila::MantemCaixa))
            return ResultadoFila::Falhou;
        // The note follows a successful write, so the monitoring's history shows the cleaned macro
        // text under the operator only when the row is in the queue.
        lib::GravaHistoricoViag(m->cdMonit, cdOp, QDateTime::currentDateTime(), -1, -1, 0, texto);
        return ResultadoFila::Enfileirado;
    } catch (const std::exception&) {
        return ResultadoFila::Falhou;
    }
}

namespace {

// A free-text message row; without a level the column is left unwritten. A row that cannot be
// written leaves the note prefixo + the cleaned text.
ResultadoFila enviaMensagem(const QString& texto, int cdOp, int cdEmpRastrea,
                            const QString& cdEndRastr, IdExterno idExterno, const QString& nrPlaca,
                            const std::optional<QString>& nrNivelOBC, const QString& prefixoNota,
                            const QString& rotina) {
    const QString limpo = semAcentos(texto);
    std::optional<Monitoracao> m;
    try {
        // Messages search with the wider filter, so they can still reach a monitoring that
        // commands and macros, limited to situations 0 and 1, would not find.
        m = monitoracaoDoRastreador(cdEmpRastrea, cdEndRastr, nrPlaca, Situacoes::NaoCanceladas);
    } catch (const std::exception& e) {
        registra(0, rotina, excecaoLeituraMonitoracao(e, cdEmpRastrea, cdEndRastr),
                 lib::kAcaoDesenvolvimento);
        return ResultadoFila::Falhou;
    }
    if (!m)
        return ResultadoFila::SemMonitoracao;
    const Destino d{cdEmpRastrea, cdEndRastr, m->cdMonit,
                    m->cdViag,    m->nrPlaca, veiculoDoComando(m->nrPlaca, rotina)};
    LinhaCmdVeic linha = linhaPara(d);
    linha.CdOp = cdOp;
    // AutoSat rows get a marked text and binary: "Pare" becomes "Msg Livre - Pare" and
    // "MSGGSM;Pare". They also leave dtComando unset here, whereas the other companies' rows carry
    // the server's time.
    if (EhTecnologia(cdEmpRastrea, Tecnologia::AutoSat)) {
        linha.dsComando = QStringLiteral("Msg Livre - ") + limpo;
        linha.dsComandoBin = QStringLiteral("MSGGSM") + QLatin1Char(';') + limpo;
    } else {
        linha.dsComando = limpo;
        linha.dsComandoBin = limpo;
        linha.dtComando = horaServidor();
    }
    linha.idExterno = idExterno;
    linha.flTipoCmd = kTipoCmdMensagem;
    // Only an absent optional leaves the column alone. An empty level is still a value and is
    // written, so the two must not be merged.
    if (nrNivelOBC)
        linha.nrNivelOBC = *nrNivelOBC;
    if (!GravaLinhaCmdVeic(linha, RotaFila::AdoMaiusculas)) {
        // The failure note is written under operator 0 and not under cdOp. It does not use
        // notaNaoEnviado because the prefix varies with the caller.
        lib::GravaHistoricoViag(d.cdMonit, 0, QDateTime::currentDateTime(), -1, -1, 0,
                                prefixoNota + limpo);
        return ResultadoFila::Falhou;
    }
    return ResultadoFila::Enfileirado;
}

}  // namespace

// The level is handed over as a set optional even when it is empty, so this form writes the level
// column in each row it queues.
ResultadoFila EnviaMensagemVeic(const QString& texto, int cdOp, int cdEmpRastrea,
                                const QString& cdEndRastr, IdExterno idExterno,
                                const QString& nrPlaca, const QString& nrNivelOBC) {
    return enviaMensagem(texto, cdOp, cdEmpRastrea, cdEndRastr, idExterno, nrPlaca, nrNivelOBC,
                         kNaoEnviado, QStringLiteral("EnviaMensagemVeic"));
}

// Differs from EnviaMensagemVeic in three things: no level is written, the failure note has its
// own prefix, and log entries carry the routine name "EnviaMensagem".
ResultadoFila EnviaMensagemRodoSis(const QString& texto, int cdOp, int cdEmpRastrea,
                                   const QString& cdEndRastr, IdExterno idExterno,
                                   const QString& nrPlaca) {
    return enviaMensagem(texto, cdOp, cdEmpRastrea, cdEndRastr, idExterno, nrPlaca, std::nullopt,
                         QStringLiteral("Nao foi possivel enviar o comando "),
                         QStringLiteral("EnviaMensagem"));
}

namespace {

// Both forms of RecuperaMonitViag; the second gives the plate.
int recuperaMonitViag(int cdEmpRastrea, const QString& cdEndRastr, int& cdMonit, int& cdViag,
                      QString* nrPlaca) {
    // Both outputs are reset before the read, so after a failure or an empty result the caller
    // finds -1 and never its old numbers. The plate is not reset and keeps the caller's value in
    // those cases.
    cdMonit = -1;
    cdViag = -1;
    std::optional<Monitoracao> m;
    try {
        // The search goes by company and unit alone. The plate is an output here, so whatever the
        // caller had in it does not narrow the result.
        m = monitoracaoDoRastreador(cdEmpRastrea, cdEndRastr, QString(), Situacoes::Ativas);
    } catch (const db::DatabaseError& e) {
        registra(0, QStringLiteral("RecuperaMonitViag"),
                 excecaoLeituraMonitoracao(e, cdEmpRastrea, cdEndRastr),
                 nrPlaca ? lib::kAcaoDesenvolvimento : lib::kAcaoEquipeIntegracao);
        return -1;
    } catch (const std::exception& e) {
        // This handler must stay after the one for DatabaseError, which it would otherwise
        // swallow. The null plate pointer tells the two public forms apart, and each logs with its
        // own text and action.
        if (nrPlaca)
            registra(0, QStringLiteral("RecuperaMonitViag"),
                     excecaoLeituraMonitoracao(e, cdEmpRastrea, cdEndRastr),
                     lib::kAcaoDesenvolvimento);
        else
            registra(cdEmpRastrea, QStringLiteral("RecuperaMonitViag"),
                     QStringLiteral("Erro ocorrido ao recuperar monitoração e viagem do veículo. "
                                    "Exceção: ") +
                         lib::mensagemErro(e) + QStringLiteral(". ") +
                         QStringLiteral("Parametros: pstrRastreador => ") + cdEndRastr,
                     lib::kAcaoDesenvolvimentoCdLog);
        return -1;
    }
    if (!m)
        return -1;
    cdMonit = m->cdMonit;
    cdViag = m->cdViag;
    // The form without a plate passes a null pointer, so the plate may be written only after this
    // test.
    if (nrPlaca)
        *nrPlaca = m->nrPlaca;
    return 1;
}

}  // namespace

// Returns 1 when an active monitoring was found and -1 both when there is none and when the read
// failed; the two cases differ only in the integration log.
int RecuperaMonitViag(int cdEmpRastrea, const QString& cdEndRastr, int& cdMonit, int& cdViag) {
    return recuperaMonitViag(cdEmpRastrea, cdEndRastr, cdMonit, cdViag, nullptr);
}

int RecuperaMonitViag(int cdEmpRastrea, const QString& cdEndRastr, int& cdMonit, int& cdViag,
                      QString& nrPlaca) {
    return recuperaMonitViag(cdEmpRastrea, cdEndRastr, cdMonit, cdViag, &nrPlaca);
}

// Records the events that the monitoring's customer has tied to a command: it finds the customer,
// collects the events from EventoComando and inserts one MonitEvento row per event. Each step logs
// its failure under a numbered routine name, and false is returned only for a failure, not for
// having nothing to record.
bool GravaComandoMonitEvento(int cdComando, int cdMonit, int cdViag, int cdOp,
                             const QDateTime& dtEvt) {
    db::Connection& conexao = lib::conexaoAdoGeral();
    const QString rotina = QStringLiteral("GravaComandoMonitEvento");
    QVariant cdCli;
    try {
        const db::ExecResult r = conexao.execute(
            QStringLiteral("SELECT cdCli FROM MONITORACAO (NOLOCK) WHERE cdMonit = :CDMONIT AND "
                           "flSituacao IN (0, 1)"),
            db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
        // A monitoring that does not exist or is no longer in situation 0 or 1 has no events to
        // record, which counts as success.
        if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
            return true;
        cdCli = r.resultSets.first().rows.first().value(0);
    } catch (const std::exception& e) {
        registra(
            0, rotina,
            QStringLiteral("Erro ocorrido ao efetuar SELECT na tabela MONITORACAO. Exceção: ") +
                lib::mensagemErro(e) + QStringLiteral(". Parametros: cdMonit => ") + n(cdMonit),
            lib::kAcaoDesenvolvimento);
        return false;
    }
    QVariantList eventos;
    try {
        const db::ExecResult r = conexao.execute(
            QStringLiteral("SELECT cdEvento FROM EventoComando (NOLOCK) WHERE cdCli = :CDCLI AND "
                           "cdComando = :CDCOMANDO"),
            db::Params{{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("CDCOMANDO"), cdComando}});
        // value(0) yields an empty result when the statement returned no set, so the loop simply
        // does not run. The list is completed before the transaction below is opened.
        for (const QVariantList& linha : r.resultSets.value(0).rows)
            eventos << linha.value(0);
    } catch (const std::exception& e) {
        registra(0, rotina + QStringLiteral(" - 2"),
                 QStringLiteral("Erro ocorrido efetuar SELECT na tabela EVENTOCOMANDO. Exceção: ") +
                     lib::mensagemErro(e) + QStringLiteral(". Parametros: cdCli => ") +
                     cdCli.toString() + QStringLiteral(" cdComando => ") + n(cdComando),
                 lib::kAcaoDesenvolvimento);
        return false;
    }
    // Declared outside the try so that the handler can name the event being inserted when the
    // failure came. It stays invalid if the failure came before the first insert, and holds the
    // last event if the commit failed.
    QVariant evento;
    try {
        // One transaction covers all the inserts, and confirma is reached only after the last one.
        // With three events, a failure on the second leaves the loop unconfirmed. An empty list
        // passes straight through and returns true.
        Transacao transacao(conexao);
        for (const QVariant& e : eventos) {
            evento = e;
            conexao.execute(QStringLiteral("INSERT INTO MonitEvento (cdMonit, cdViag, cdEvento, "
                                           "cdOp, dtEvt) VALUES (:CDMONIT, :CDVIAG, :CDEVENTO, "
                                           ":CDOP, :DTEVT)"),
                            db::Params{{QStringLiteral("CDMONIT"), cdMonit},
                                       {QStringLiteral("CDVIAG"), NuloSeMenorQue1(cdViag)},
                                       {QStringLiteral("CDEVENTO"), e},
                                       {QStringLiteral("CDOP"), cdOp},
                                       {QStringLiteral("DTEVT"), dtEvt}});
        }
        transacao.confirma();
        return true;
    } catch (const std::exception& e) {
        // Unlike the two reads above, a failed insert is shown to the user as well as logged.
        MostraErroBanco(e);
        registra(
            0, rotina + QStringLiteral(" - 3"),
            QStringLiteral("Erro ocorrido ao executar INSERT na MONITEVENTO. Exceção: ") +
                lib::mensagemErro(e) + QStringLiteral(". Parametros: cdMonit => ") + n(cdMonit) +
                QStringLiteral(" cdViag => ") + (cdViag < 1 ? QStringLiteral("NULL") : n(cdViag)) +
                QStringLiteral(" cdEvento => ") + evento.toString() + QStringLiteral("cdOp => ") +
                n(cdOp) + QStringLiteral(" dtEvt => ") + dtEvt.toString(kFormatoEvento),
            lib::kAcaoDesenvolvimento);
        return false;
    }
}

}  // namespace kdv::tech
