// What the trip windows ask before a trip ends, and the hand-over of a monitoring to the
// supervisor.
#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/UMascara.h"
#include "core/lib/USQL.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UFuncIntegracaoInterno.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;
using namespace detalhe;

QString n(int v) {
    return QString::number(v);
}

// A count on "db"; a read that fails was logged and shown by the helper and ends the caller's
// action.
int contaPendencias(const QString& sql, const db::Params& params) {
    // COUNT(*) without a GROUP BY gives exactly one row even when nothing matches, so "qtd" is
    // read without testing for an empty result. The Abort below passes through
    // VerificaPendenciasViagem, which does not catch it, so a failed count is never taken for
    // "nothing pending".
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    if (!SelectSQL(q, sql, true, params))
        throw data::Abort();
    return int(q.fieldByName(QStringLiteral("qtd")).asInteger());
}

// One read of the hand-over's checks: the first column of the first row (invalid when there is
// none), or nothing when the read failed. The select helper logs (and, when asked, shows) the
// database's errors; what fails after it, such as a result that cannot be read, goes to the
// integration log under the read's routine name.
struct LeituraSupervisor {
    // Names the read in the log. EnviaMonitSupervisor numbers its reads from the second on
    // ("EnviaMonitSupervisor - 2" to " - 6"), so an entry tells which of them failed.
    const char* rotina;
    QString erro;        // "Erro ocorrido ao efetuar SELECT na tabela X. Exceção: "
    QString parametros;  // ". Parametros: ..."
};

// Callers must keep the two kinds of nothing apart: std::nullopt means the read failed and ends
// the hand-over, while an invalid QVariant means no row and converts to 0 with toInt().
std::optional<QVariant> le(const LeituraSupervisor& l, const QString& sql, bool mostraErro,
                           const db::Params& params) {
    try {
        DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
        // The result is not tested here. A dataset that the select left inactive skips the empty
        // test below and goes on to the field read, still inside the try, where an exception
        // becomes std::nullopt.
        SelectSQL(q, sql, mostraErro, params);
        if (q.isActive() && q.isEmpty())
            return QVariant();
        return q.fieldByName(QStringLiteral("valor")).value();
    } catch (const std::exception& e) {
        // The three parts join into one sentence. A failed client read gives "Erro ocorrido ao
        // efetuar SELECT na tabela CLIENTE. Exceção: ", then the exception's message, then ".
        // Parametros: cdCli => 5".
        registra(0, QLatin1String(l.rotina), l.erro + lib::mensagemErro(e) + l.parametros,
                 lib::kAcaoEquipeIntegracao);
        return std::nullopt;
    }
}

QString erroSelect(const char* tabela) {
    return QStringLiteral("Erro ocorrido ao efetuar SELECT na tabela ") + QLatin1String(tabela) +
           QStringLiteral(". Exceção: ");
}

// Gives the last word of the checkpoint note, with its full stop. A code other than 1, 2 or 3 adds
// nothing, and the note then ends at "enviada ao ".
QString destinoSupervisor(int flSupervisor) {
    switch (flSupervisor) {
        case 1:
            return QStringLiteral("SUPERVISOR.");
        case 2:
            return QStringLiteral("SUPERVISOR(GRS).");
        case 3:
            return QStringLiteral("SINISTRO.");
        default:
            return QString();
    }
}

}  // namespace

// Returns true when something is still pending and tells through tipo what it is: 0 for alerts, 1
// for unread messages, -1 for neither. Alerts come first, so a trip with both reports 0 and the
// messages are not counted.
bool VerificaPendenciasViagem(int cdMonit, int cdViag, int& tipo) {
    // Set before the first count, so the caller's variable holds -1 also when a failed count
    // leaves by exception.
    tipo = -1;
    // Alerts (classes 0 to 99) not closed, on a link not closed, of a type that does not let the
    // trip finish with them open.
    const int alertas = contaPendencias(
        QStringLiteral(
            "SELECT COUNT(*) AS qtd FROM NConf N (NOLOCK) INNER JOIN MonitNConf MN (NOLOCK) ON "
            "MN.cdNConf = N.cdNConf INNER JOIN TipoNConf T (NOLOCK) ON T.cdTpNConf = N.cdTpNConf "
            "WHERE MN.cdMonit = :CDMONIT AND MN.cdViag = :CDVIAG AND T.cdClasseNConf BETWEEN 0 AND "
            "99 AND (N.flSituacao IS NULL OR N.flSituacao IN (0, 6, 7)) AND (MN.flSituacao IS "
            "NULL OR MN.flSituacao IN (0, 6, 7)) AND (T.flPermiteEncerrarViagem IS NULL OR "
            "T.flPermiteEncerrarViagem <> 1)"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit}, {QStringLiteral("CDVIAG"), cdViag}});
    if (alertas > 0) {
        tipo = 0;
        return true;
    }
    // Messages are matched by monitoring alone, unlike the alerts, which must also belong to
    // cdViag. An unread message of the same monitoring therefore counts whatever trip is being
    // ended.
    const int mensagens = contaPendencias(
        QStringLiteral("SELECT COUNT(*) AS qtd FROM Mensagens (NOLOCK) WHERE cdMonit = :CDMONIT "
                       "AND dtLeitura IS NULL"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
    if (mensagens > 0) {
        tipo = 1;
        return true;
    }
    return false;
}

// Runs in three stages: reads that may refuse the hand-over, then the new key, then the writes in
// one transaction. It returns true when the writes were confirmed. False covers both a refusal by
// a rule and a failure, and a refusal by a rule writes no log entry here.
bool EnviaMonitSupervisor(int cdMonit, int cdViag, int flMotivoSuper, int flSituacao,
                          int flPrioridade, const QString& cdEndRastr, const QString& cdOp,
                          const QString& nrPlaca, const QString& dsMotivo, int flSupervisor,
                          int flSuperAnterior) {
    if (cdMonit <= 0)
        return false;
    const db::Params monit{{QStringLiteral("CDMONIT"), cdMonit}};
    const QString rotina = QStringLiteral("EnviaMonitSupervisor");

    // A hand-over of this reason that the system wrote and nobody has handled yet.
    const auto pendentes =
        le({"EnviaMonitSupervisor", erroSelect("MONITHISTSUPER"),
            QStringLiteral(". Parametros: cdMonit => ") + n(cdMonit) +
                QStringLiteral(" flMovitoSuper => ") + n(flMotivoSuper)},
           QStringLiteral("SELECT COUNT(*) AS valor FROM MONITHISTSUPER (NOLOCK) WHERE cdMonit = "
                          ":CDMONIT AND flMotivoSuper = :FLMOTIVOSUPER AND flSituacao = 0 AND "
                          "cdOpIncl = 0"),
           true,
           db::Params{{QStringLiteral("CDMONIT"), cdMonit},
                      {QStringLiteral("FLMOTIVOSUPER"), flMotivoSuper}});
    // One pending row is enough to refuse, so repeated calls for the same reason do not pile up
    // rows. The query counts rows with cdOpIncl = 0, so an operator's own pending hand-over does
    // not block a new one, but a pending one from the system blocks an operator too.
    if (!pendentes || pendentes->toInt() > 0)
        return false;

    const LeituraSupervisor leMonitoracao{"EnviaMonitSupervisor - 2", erroSelect("MONITORACAO"),
                                          QStringLiteral(". Parametros: cdmonit => ") + n(cdMonit)};
    const auto atual = le(leMonitoracao,
                          QStringLiteral("SELECT flsupervisor AS valor FROM MONITORACAO (NOLOCK) "
                                         "WHERE cdMonit = :CDMONIT"),
                          true, monit);
    // A missing row or a NULL flag passes this test and the next one. With the flag at 3, cdOp "0"
    // stops below, while an operator such as "12" goes on.
    if (!atual)
        return false;
    // The claims desk already has it; the system does not claim it again.
    if (!atual->isNull() && atual->toInt() == 3 && cdOp == QLatin1String("0"))
        return false;

    const QString destino = destinoSupervisor(flSupervisor);

    // The client comes from the trip when there is one, otherwise from the monitoring. From here
    // on the reads pass false for mostraErro, so their database errors are not asked to be shown.
    std::optional<QVariant> cliente;
    if (cdViag >= 1)
        cliente = le({"EnviaMonitSupervisor - 3", erroSelect("Viagem"),
                      QStringLiteral(". Parametros: cdViag => ") + n(cdViag)},
                     QStringLiteral("SELECT cdCli AS valor FROM Viagem (NOLOCK) WHERE cdViag = "
                                    ":CDVIAG"),
                     false, db::Params{{QStringLiteral("CDVIAG"), cdViag}});
    else
        cliente = le({"EnviaMonitSupervisor - 4", erroSelect("MONITORACAO"),
                      QStringLiteral(". Parametros: cdMonit => ") + n(cdMonit)},
                     QStringLiteral("SELECT cdCli AS valor FROM MONITORACAO (NOLOCK) WHERE "
                                    "cdMonit = :CDMONIT"),
                     false, monit);
    if (!cliente)
        return false;
    // No row and a NULL client both become 0, which skips the client's own rule below and lets the
    // hand-over go on.
    const int cdCli = cliente->toInt();
    if (cdCli >= 1) {
        const auto naoEnvia =
            le({"EnviaMonitSupervisor - 5", erroSelect("CLIENTE"),
                QStringLiteral(". Parametros: cdCli => ") + n(cdCli)},
               QStringLiteral("SELECT FLNAOENVIASUPER AS valor FROM CLIENTE (NOLOCK) WHERE cdCli "
                              "= :CDCLI"),
               false, db::Params{{QStringLiteral("CDCLI"), cdCli}});
        // FLNAOENVIASUPER = 1 keeps this client's monitorings from the supervisor. NULL, 0 or a
        // missing client row allows the hand-over; a failed read refuses it.
        if (!naoEnvia || (!naoEnvia->isNull() && naoEnvia->toInt() == 1))
            return false;
    }

    // A negative value means the caller did not supply the previous flag, so it is read here. A
    // NULL flag reads as 0: with flSupervisor 2 the comparison below is 2 against 0 and the flag
    // is updated.
    if (flSuperAnterior < 0) {
        const auto anterior = le({"EnviaMonitSupervisor - 6", erroSelect("monitoracao"),
                                  QStringLiteral(". Parametros: cdMonit => ") + n(cdMonit)},
                                 QStringLiteral("SELECT flsupervisor AS valor FROM monitoracao "
                                                "(NOLOCK) WHERE cdMonit = :CDMONIT"),
                                 false, monit);
        if (!anterior)
            return false;
        flSuperAnterior = anterior->toInt();
    }

    // Fetched after every check has passed, so a refused hand-over asks for no key, and before the
    // transaction opens. Zero or less ends the call with nothing written.
    const int chave = lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDMONITHISTSUPER"));
    if (chave <= 0)
        return false;

    // The flag, the note and the pending hand-over go together or not at all.
    QString falha;
    // The chain stops at the first statement that fails: its text goes to falha, the later
    // statements do not run and confirma() is not reached. Keep confirma() in the last branch,
    // since that is reached when no statement failed.
    try {
        Transacao transacao(lib::conexaoDb());
        DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
        // When the flag already has the wanted value, && skips the UPDATE and the chain goes on to
        // the note. With 2 and 2, only the two inserts run; with 2 and 0, all three statements do.
        if (flSupervisor != flSuperAnterior &&
            !ExecuteSQL(q,
                        QStringLiteral("UPDATE MONITORACAO SET flsupervisor = :FLSUPERVISOR WHERE "
                                       "cdMonit = :CDMONIT"),
                        true,
                        db::Params{{QStringLiteral("FLSUPERVISOR"), flSupervisor},
                                   {QStringLiteral("CDMONIT"), cdMonit}}))
            falha = QStringLiteral("UPDATE na tabela MONITORACAO não executado");
        else if (!ExecuteSQL(q, lib::kInsereCheckPointOperador, false,
                             db::Params{{QStringLiteral("cdMonit"), cdMonit},
                                        {QStringLiteral("CdOp"), cdOp},
                                        {QStringLiteral("dsDesc"),
                                         QStringLiteral("Monitoracao do veiculo placa ") +
                                             FormataMascara(QStringLiteral("AAAAAAA"), nrPlaca) +
                                             QStringLiteral(", rastreador ") + cdEndRastr +
                                             QStringLiteral(" e AUT. EMB. nº ") + n(cdViag) +
                                             QStringLiteral(" enviada ao ") + destino}}))
            falha = QStringLiteral("INSERT na tabela MONITCHECKPOINT não executado");
        else if (!ExecuteSQL(
                     q,
                     QStringLiteral(
                         "INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, "
                         "dsMotivoSupervisor, flPrioridade, flSituacao, dtIncl, cdOpIncl, "
                         "flMotivoSuper, flSupervisor) VALUES (:CHAVE, :CDMONIT, :DSMOTIVO, "
                         ":FLPRIORIDADE, 0, GETDATE(), :CDOP, :FLMOTIVOSUPER, :FLSUPERVISOR)"),
                     true,
                     db::Params{{QStringLiteral("CHAVE"), chave},
                                {QStringLiteral("CDMONIT"), cdMonit},
                                {QStringLiteral("DSMOTIVO"), dsMotivo},
                                {QStringLiteral("FLPRIORIDADE"), flPrioridade},
                                {QStringLiteral("CDOP"), cdOp},
                                {QStringLiteral("FLMOTIVOSUPER"), flMotivoSuper},
                                {QStringLiteral("FLSUPERVISOR"), flSupervisor}}))
            falha = QStringLiteral("INSERT na tabela MONITHISTSUPER não executado");
        else
            transacao.confirma();
    } catch (const std::exception& e) {
        // Also catches an exception thrown by confirma(), so a commit that throws is reported as a
        // failure.
        falha = lib::mensagemErro(e);
    }
    // falha is the one sign of the outcome: each failing branch must leave text in it, or the call
    // would report success.
    if (falha.isEmpty())
        return true;
    // Written after the try block, when transacao has already been destroyed, so the entry is not
    // part of that transaction. The pflSuperAnterior logged is the value read above when the
    // caller passed a negative one.
    registra(0, rotina,
             QStringLiteral("Erro ocorrido ao enviar o veículo para o Supervisor.  Exceção => ") +
                 falha + QStringLiteral(". Parametros: pCdMonit => ") + n(cdMonit) +
                 QStringLiteral(" pCdViag => ") + n(cdViag) +
                 QStringLiteral(" pFlMotivoSuper => ") + n(flMotivoSuper) +
                 QStringLiteral(" pFlSituacao => ") + n(flSituacao) +
                 QStringLiteral(" pPrioridade => ") + n(flPrioridade) +
                 QStringLiteral(" pCdEndRastr => ") + cdEndRastr + QStringLiteral(" pCdOp => ") +
                 cdOp + QStringLiteral(" pNrPlacaVeic => ") + nrPlaca +
                 QStringLiteral(" pDsMotivoSupervisor => ") + dsMotivo +
                 QStringLiteral(" pflSupervisor => ") + n(flSupervisor) +
                 QStringLiteral(" pflSuperAnterior => ") + n(flSuperAnterior),
             lib::kAcaoDesenvolvimentoCdLog);
    return false;
}

}  // namespace kdv::tech
