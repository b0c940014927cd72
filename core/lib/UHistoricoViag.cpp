/*
 * Writes the notes, history lines and events of a monitoring record to the database, and retries
 * the stored procedure that adjusts its alert level. GravaHistoricoViag writes a checkpoint and
 * then hands the same text to GravaHistoricoViagV2 for the history table. The functions differ in
 * how a failure reaches the caller: some swallow it, some record it through InsereLogIntegracao,
 * and others answer False or let the exception pass. Notes built on kInsereCheckPointSessao share
 * its text, whose %1 is the date expression.
 */
#include "core/lib/UHistoricoViag.h"

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv::lib {

namespace {

using data::ConnectionFamily;
using data::DataSet;

// A code below the minimum becomes a NULL of integer type, so with a minimum of 1 both 0 and -1
// mean none.
QVariant nuloSeMenorQue(int valor, int minimo) {
    return valor < minimo ? QVariant(QMetaType(QMetaType::Int)) : QVariant(valor);
}

// Only -1 stands for none here; 0 is stored as a real value.
QVariant nuloSeMenosUm(int valor) {
    return valor == -1 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(valor);
}

QString n(int v) {
    return QString::number(v);
}

// Read anew on each call, so a note carries the operator set at the time it is written.
int operadorDaSessao() {
    return Parametros().value(QStringLiteral("CODUSR")).toInt();
}

// The two checkpoints written through ExecuteSQL: the session's operator, no point or city.
const QString kInsereCheckPointSessao = QStringLiteral(
    "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, dtCheckPoint, dsDesc, flOrigem, "
    "dtIncl, dtAlter) VALUES (:cdMonit, :CdOp, NULL, NULL, %1, :dsDesc, 0, GETDATE(), GETDATE())");

// Must supply each name in kInsereCheckPointSessao; a :dtCheckPoint put in place of %1 has to be
// added by the caller.
db::Params paramsCheckPointSessao(int cdMonit, const QString& texto) {
    return db::Params{{QStringLiteral("cdMonit"), cdMonit},
                      {QStringLiteral("CdOp"), operadorDaSessao()},
                      {QStringLiteral("dsDesc"), texto}};
}

}  // namespace

// Depends on kInsereCheckPointSessao being initialised first, which holds because both are defined
// in this file in that order.
const QString kInsereCheckPointOperador = kInsereCheckPointSessao.arg(QStringLiteral("GETDATE()"));

QString textoDataHora(const QDateTime& dt) {
    return data::displayText(dt);
}

// The two rows are independent: a failed checkpoint insert does not prevent the history line, and
// neither failure reaches the caller as a std::exception. A point or city below 1 is stored as
// NULL.
void GravaHistoricoViag(int pnumCdMonit, int pnumOp, const QDateTime& pdtEvento, int pnumPonto,
                        int pnumCid, int pflOrigem, const QString& pstrHist) {
    try {
        conexaoDb().execute(
            QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, "
                           "dtCheckPoint, dsDesc, flOrigem, dtIncl, dtAlter) VALUES (:cdMonit, "
                           ":CdOp, :cdPonto, :CdCid, :dtCheckPoint, :dsDesc, :flOrigem, "
                           "GETDATE(), GETDATE())"),
            db::Params{{QStringLiteral("cdMonit"), pnumCdMonit},
                       {QStringLiteral("CdOp"), pnumOp},
                       {QStringLiteral("cdPonto"), nuloSeMenorQue(pnumPonto, 1)},
                       {QStringLiteral("CdCid"), nuloSeMenorQue(pnumCid, 1)},
                       {QStringLiteral("dtCheckPoint"), pdtEvento},
                       {QStringLiteral("dsDesc"), pstrHist},
                       {QStringLiteral("flOrigem"), pflOrigem}});
    } catch (const std::exception& e) {
        try {
            InsereLogIntegracao(
                0, QStringLiteral("GravaHistoricoViag"), QString(),
                QStringLiteral("Erro ocorrido ao gravar histórico na viagem. Exceção => ") +
                    mensagemErro(e) + QStringLiteral(". Parametros: pnumCdMonit => ") +
                    n(pnumCdMonit) + QStringLiteral(" pnumOp => ") + n(pnumOp) +
                    QStringLiteral(" pdtEvento => ") + textoDataHora(pdtEvento) +
                    QStringLiteral(" pnumPonto => ") + n(pnumPonto) +
                    QStringLiteral(" pnumCid => ") + n(pnumCid) + QStringLiteral(" pflOrigem => ") +
                    n(pflOrigem) + QStringLiteral(" pstrHist => ") + pstrHist,
                kAcaoDesenvolvimentoCdLog);
        } catch (const std::exception&) {
            // The note's history line is still written below.
        }
    }
    // The -1 makes GravaHistoricoViagV2 look up the trip from the monitoring record.
    GravaHistoricoViagV2(pnumCdMonit, pnumOp, -1, pdtEvento, 1, pstrHist);
}

// A cdViag of 0 or less asks for a lookup. When that finds no row or a null, the value stays as it
// was and nuloSeMenorQue turns it into NULL, so the line is still written, without a trip.
void GravaHistoricoViagV2(int cdMonit, int cdOp, int cdViag, const QDateTime& dtHist,
                          int flTipoHist, const QString& dsHist) {
    try {
        if (cdViag <= 0) {
            DataSet q(ConnectionFamily::Bde, conexaoDb().name());
            if (SelectSQL(q, QStringLiteral("SELECT cdviag FROM MONITORACAO (NOLOCK) WHERE "
                                            "cdmonit = ") +
                                 n(cdMonit)) &&
                !q.isEmpty() && !q.field(0)->isNull())
                cdViag = int(q.field(0)->asInteger());
        }
        // The inner try separates a failed insert, which is recorded with its parameters, from an
        // exception in the lookup or in the recording itself, which the outer catch drops. An
        // exception in the lookup therefore means no history line.
        try {
            conexaoDb().execute(
                QStringLiteral(
                    "INSERT INTO MONITHIST (CDMONIT, DTHIST, FLTIPOHIST, DSHIST, CDVIAG, "
                    "DTALTER, DTINCL, CDOP) VALUES (:CDMONIT, :DTHIST, :FLTIPOHIST, "
                    ":DSHIST, :CDVIAG, GETDATE(), GETDATE(), :CDOP)"),
                db::Params{{QStringLiteral("CDMONIT"), cdMonit},
                           {QStringLiteral("DTHIST"), dtHist},
                           {QStringLiteral("FLTIPOHIST"), flTipoHist},
                           {QStringLiteral("DSHIST"), dsHist},
                           {QStringLiteral("CDVIAG"), nuloSeMenorQue(cdViag, 1)},
                           {QStringLiteral("CDOP"), cdOp}});
        } catch (const std::exception& e) {
            InsereLogIntegracao(
                0, QStringLiteral("GravaHistoricoViagV2"), QString(),
                QStringLiteral("Erro ocorrido ao efetuar INSERT na tabela MONITHIST. Exceção: ") +
                    mensagemErro(e) + QStringLiteral(". Parametros: cdmonit => ") + n(cdMonit) +
                    QStringLiteral(" cdOp => ") + n(cdOp) + QStringLiteral(" cdviag => ") +
                    n(cdViag) + QStringLiteral(" flTipoHist => ") + n(flTipoHist) +
                    QStringLiteral(" dtHist => ") + textoDataHora(dtHist) +
                    QStringLiteral(" dsHist => ") + dsHist,
                kAcaoDesenvolvimentoCdLog);
        }
    } catch (const std::exception&) {
        // A note that cannot be written nor recorded must not stop the caller's action.
    }
}

// Adds a note in the session operator's name and gives no sign of failure: the answer of
// ExecuteSQL is ignored and exceptions end here.
void GravaCheckPointMonit(int cdMonit, const QString& texto) {
    try {
        DataSet q(ConnectionFamily::Bde, conexaoDb().name());
        // 0.000001 day after the server time: 86 ms, so the note sorts after the one it follows.
        ExecuteSQL(q, kInsereCheckPointSessao.arg(QStringLiteral("DATEADD(ms, 86, GETDATE())")),
                   paramsCheckPointSessao(cdMonit, texto));
    } catch (const std::exception&) {
    }
}

// With comDtAlter false the column is left out of the INSERT, so the table decides its value.
// Nothing is caught here, so the caller must be ready for an exception as well as a False answer.
bool GravaCheckPointOperador(int cdMonit, int cdOp, const QString& texto, bool comDtAlter) {
    DataSet q(ConnectionFamily::Ado, conexaoAdoGeral().name());
    const QString sql = comDtAlter ? kInsereCheckPointOperador
                                   : QStringLiteral(
                                         "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, "
                                         "CdCid, dtCheckPoint, dsDesc, flOrigem, dtIncl) VALUES "
                                         "(:cdMonit, :CdOp, NULL, NULL, GETDATE(), :dsDesc, 0, "
                                         "GETDATE())");
    return AdoExecuteSQL(q, sql,
                         db::Params{{QStringLiteral("cdMonit"), cdMonit},
                                    {QStringLiteral("CdOp"), cdOp},
                                    {QStringLiteral("dsDesc"), texto}});
}

// Runs on the caller's data set and takes the operator from the note, not from the session.
// Exceptions pass through to the caller.
bool GravaNotaMonitoracao(DataSet& q, const NotaMonitoracao& nota) {
    db::Params params{{QStringLiteral("cdMonit"), nota.cdMonit},
                      {QStringLiteral("CdOp"), nota.cdOp},
                      {QStringLiteral("dsDesc"), nota.texto}};
    // Set under the same test that puts :dtCheckPoint into the SQL below; the two must agree, or
    // the statement and its parameters no longer match. Without a valid date the server's clock is
    // used.
    if (nota.dtCheckPoint.isValid())
        params.set(QStringLiteral("dtCheckPoint"), nota.dtCheckPoint);
    return ExecuteSQL(
        q,
        kInsereCheckPointSessao.arg(nota.dtCheckPoint.isValid() ? QStringLiteral(":dtCheckPoint")
                                                                : QStringLiteral("GETDATE()")),
        params);
}

// Records that a command was sent again within ten minutes of its last sending. The interval is
// not tested here, so the caller must have done it.
void GravaCheckPointReenvio(int cdMonit, const QString& nomeComando) {
    try {
        DataSet q(ConnectionFamily::Bde, conexaoDb().name());
        ExecuteSQL(q, kInsereCheckPointOperador, false,
                   paramsCheckPointSessao(
                       cdMonit, QStringLiteral("Comando [") + nomeComando +
                                    QStringLiteral("] enviado com menos de 10 minutos do seu "
                                                   "último envio.")));
    } catch (const std::exception&) {
    }
}

// Forwards to the overload below with the general ADO connection. That connection is obtained
// outside the overload's try, so an exception raised there reaches the caller instead of filling
// erro.
bool GravaMonitEvento(int pnumCdMonit, int pnumCdViag, int pnumCdEvento, int pnumNConf,
                      int pnumCdMsg, const QDateTime& pdtPos, QString& erro,
                      const QString& pdsDados, int pcdTpAlvo, int pcdAlvo, int pcdOp,
                      const QDateTime& pdtEvt, int pcdMot1, int pcdMot2) {
    return GravaMonitEvento(conexaoAdoGeral(), pnumCdMonit, pnumCdViag, pnumCdEvento, pnumNConf,
                            pnumCdMsg, pdtPos, erro, pdsDados, pcdTpAlvo, pcdAlvo, pcdOp, pdtEvt,
                            pcdMot1, pcdMot2);
}

// True comes with erro empty, False with a description in it. A failure is also recorded with its
// parameters, where pdsDados appears whole although the row takes only its first 149 characters.
bool GravaMonitEvento(db::Connection& conexao, int pnumCdMonit, int pnumCdViag, int pnumCdEvento,
                      int pnumNConf, int pnumCdMsg, const QDateTime& pdtPos, QString& erro,
                      const QString& pdsDados, int pcdTpAlvo, int pcdAlvo, int pcdOp,
                      const QDateTime& pdtEvt, int pcdMot1, int pcdMot2) {
    erro.clear();
    // A typed null for both dates: a null :dtEvt makes ISNULL take the server's time, while a null
    // dtPos is stored as NULL.
    const QVariant nuloData{QMetaType(QMetaType::QDateTime)};
    try {
        conexao.execute(
            QStringLiteral("INSERT INTO MonitEvento (cdMonit, cdEvento, cdViag, cdNConf, cdMsg, "
                           "dtEvt, dtPos, dsDados, cdop, cdtpalvo, cdalvo, cdMot1, cdMot2) VALUES "
                           "(:cdMonit, :cdEvento, :cdViag, :cdNConf, :cdMsg, ISNULL(:dtEvt, "
                           "GETDATE()), :dtPos, :dsDados, :cdop, :cdtpalvo, :cdalvo, :cdMot1, "
                           ":cdMot2)"),
            db::Params{{QStringLiteral("cdMonit"), pnumCdMonit},
                       {QStringLiteral("cdEvento"), pnumCdEvento},
                       {QStringLiteral("cdViag"), nuloSeMenorQue(pnumCdViag, 1)},
                       {QStringLiteral("cdNConf"), nuloSeMenosUm(pnumNConf)},
                       {QStringLiteral("cdMsg"), nuloSeMenosUm(pnumCdMsg)},
                       {QStringLiteral("dtEvt"), pdtEvt.isValid() ? QVariant(pdtEvt) : nuloData},
                       {QStringLiteral("dtPos"), pdtPos.isValid() ? QVariant(pdtPos) : nuloData},
                       {QStringLiteral("dsDados"), pdsDados.left(149)},
                       {QStringLiteral("cdop"), pcdOp},
                       {QStringLiteral("cdtpalvo"), nuloSeMenorQue(pcdTpAlvo, 1)},
                       {QStringLiteral("cdalvo"), nuloSeMenorQue(pcdAlvo, 1)},
                       {QStringLiteral("cdMot1"), nuloSeMenorQue(pcdMot1, 1)},
                       {QStringLiteral("cdMot2"), nuloSeMenorQue(pcdMot2, 1)}});
        return true;
    } catch (const std::exception& e) {
        const QString msg = mensagemErro(e);
        InsereLogIntegracao(
            0, QStringLiteral("GravaMonitEvento"), QString(),
            QStringLiteral("Erro ocorrido ao gravar MonitEvento. Exceção => ") + msg +
                QStringLiteral(". Parametros: pnumCdMonit => ") + n(pnumCdMonit) +
                QStringLiteral(" pnumCdViag => ") + n(pnumCdViag) +
                QStringLiteral(" pnumCdEvento => ") + n(pnumCdEvento) +
                QStringLiteral(" pnumNConf => ") + n(pnumNConf) + QStringLiteral(" pnumCdMsg => ") +
                n(pnumCdMsg) + QStringLiteral(" pdtPos => ") + textoDataHora(pdtPos) +
                QStringLiteral(" pdsDados => ") + pdsDados + QStringLiteral(" pcdTpAlvo => ") +
                n(pcdTpAlvo) + QStringLiteral(" pcdAlvo => ") + n(pcdAlvo) +
                QStringLiteral(" pcdOp => ") + n(pcdOp) + QStringLiteral(" pdtEvt => ") +
                textoDataHora(pdtEvt) + QStringLiteral(" pcdMot1 => ") + n(pcdMot1) +
                QStringLiteral(" pcdMot2 => ") + n(pcdMot2),
            kAcaoDesenvolvimentoCdLog);
        erro = QStringLiteral("Erro ao gravar evento ") + n(pnumCdEvento) +
               QStringLiteral(", Monit=") + n(pnumCdMonit) + QStringLiteral(",Viagem=") +
               n(pnumCdViag) + QStringLiteral(",cdMsg=") + n(pnumCdMsg) + msg;
        return false;
    }
}

// Runs the procedure up to three times, without a pause, and answers True at the first 0. Another
// integer leads to a new try, as does an exception. When no try gives 0, the last one decides
// where the outcome is recorded: an answer goes to the AjustaAlerta_ log file, an error to
// InsereLogIntegracao. Answers 5, 5 and 2 leave "ERRO : 2" in the file.
bool AjustaNivelAlertaMonitoracao(int cdMonit) {
    constexpr int kTentativas = 3;
    try {
        QString ultimaResposta;  // the first column of the last try that answered
        QString ultimoErro;
        bool respondeu = false;
        for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
            DataSet q(ConnectionFamily::Bde, conexaoDb().name());
            try {
                SelectSQL(q, QStringLiteral("exec spAjustaNivelAlertaMonitoracao ") + n(cdMonit),
                          false);
                // A failed read leaves the data set closed: reading it raises the error logged.
                if (q.isEmpty())
                    throw data::DataSetError(QStringLiteral("Dataset vazio"));
                ultimaResposta = q.field(0)->asString();
                // Blanks around the number are accepted; an empty or non-numeric text is handled
                // like a failed call, not like a nonzero answer.
                bool inteiro = false;
                const qint64 valor = ultimaResposta.trimmed().toLongLong(&inteiro);
                if (!inteiro)
                    throw data::DataSetError(QStringLiteral("'") + ultimaResposta +
                                             QStringLiteral("' is not a valid integer value"));
                // Set only once the number was read and cleared by the catch below, so after the
                // loop it speaks for the last try alone: an answer of 5 followed by two errors
                // ends as an error.
                respondeu = true;
                if (valor == 0)
                    return true;
            } catch (const std::exception& e) {
                respondeu = false;
                ultimoErro = mensagemErro(e);
                // Each failed try leaves its own record, so three errors give three here and a
                // fourth from the outer catch.
                InsereLogIntegracao(
                    0, QStringLiteral("AjustaNivelAlertaMonitoracao"), QString(),
                    QStringLiteral("Erro ocorrido ao executar spAjustaNivelAlertaMonitoracao. "
                                   "Exceção: ") +
                        ultimoErro + QStringLiteral(". Parametros: pnumcdMonit => ") + n(cdMonit),
                    kAcaoEquipeIntegracao);
            }
        }
        // Thrown to reach the outer catch, which records the failure of the whole routine with the
        // last error's text.
        if (!respondeu)
            throw data::DataSetError(ultimoErro);
        // A LogFileError raised here is a std::exception too, so a log file that cannot be written
        // still ends in the catch below and in False.
        GravaLogArquivo(AppIdentity::instance().logFilePath(QStringLiteral("AjustaAlerta_")),
                        QStringLiteral("Monitoração:") + n(cdMonit),
                        QStringLiteral("ERRO : ") + ultimaResposta);
        return false;
    } catch (const std::exception& e) {
        InsereLogIntegracao(
            0, QStringLiteral("AjustaNivelAlertaMonitoracao"), QString(),
            QStringLiteral("Erro ocorrido ao executar a rotina AjustaNivelAlertaMonitoracao. "
                           "Exceção => ") +
                mensagemErro(e) + QStringLiteral(". ") +
                QStringLiteral("Parametros: pnumCdMonit => ") + n(cdMonit),
            kAcaoDesenvolvimentoCdLog);
        return false;
    }
}

}  // namespace kdv::lib
