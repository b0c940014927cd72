#pragma once
// Monitoring notes: checkpoints (MONITCHECKPOINT), history lines (MONITHIST), customer events
// (MonitEvento), and the recomputation of a monitoring's alert level.

#include <QDateTime>
#include <QString>

namespace kdv::data {
class DataSet;
}
namespace kdv::db {
class Connection;
}

namespace kdv::lib {

// One checkpoint and its history line. A point or city of 0 or less is stored as NULL. Failures
// go to the integration log and never reach the caller.
void GravaHistoricoViag(int pnumCdMonit, int pnumOp, const QDateTime& pdtEvento, int pnumPonto,
                        int pnumCid, int pflOrigem, const QString& pstrHist);

// One history line; a trip of 0 or less is looked up from the monitoring (NULL when it has none).
void GravaHistoricoViagV2(int cdMonit, int cdOp, int cdViag, const QDateTime& dtHist,
                          int flTipoHist, const QString& dsHist);

// A checkpoint by the session's operator at the server time plus 0.000001 day, written in upper
// case (errors logged and shown).
void GravaCheckPointMonit(int cdMonit, const QString& texto);

// The insert of a checkpoint at the server's time, with no point or city; parameters cdMonit,
// CdOp and dsDesc.
extern const QString kInsereCheckPointOperador;

// A checkpoint by an operator at the server's time, with no point or city (dtAlter too when
// asked), through AdoExecuteSQL on AdoDbGeral: stored in capitals (a-z only); a failure is
// logged and shown, and answered false.
bool GravaCheckPointOperador(int cdMonit, int cdOp, const QString& texto, bool comDtAlter = true);

// A monitoring note a trip window writes itself: its operator and note time, no point or city,
// origin 0, dtIncl and dtAlter the server's now. Through ExecuteSQL on q (in capitals, errors
// logged and shown, false), so it joins a transaction the caller opened on q's connection.
struct NotaMonitoracao {
    int cdMonit = 0;
    int cdOp = 0;
    QString texto;
    QDateTime dtCheckPoint;  // invalid: the server's now
};
bool GravaNotaMonitoracao(data::DataSet& q, const NotaMonitoracao& nota);

// The checkpoint of a command sent again within 10 minutes (errors only logged).
void GravaCheckPointReenvio(int cdMonit, const QString& nomeComando);

// A customer-visible event. Codes of -1 (cdNConf, cdMsg) or below 1 (trip, target type, target,
// drivers) are stored as NULL; a null pdtPos is NULL and a null pdtEvt the server time. On
// failure the row goes to the integration log, erro describes it and the answer is false.
bool GravaMonitEvento(int pnumCdMonit, int pnumCdViag, int pnumCdEvento, int pnumNConf,
                      int pnumCdMsg, const QDateTime& pdtPos, QString& erro,
                      const QString& pdsDados, int pcdTpAlvo, int pcdAlvo, int pcdOp,
                      const QDateTime& pdtEvt, int pcdMot1, int pcdMot2);
// The same through a given connection, so the event joins a transaction open on it.
bool GravaMonitEvento(db::Connection& conexao, int pnumCdMonit, int pnumCdViag, int pnumCdEvento,
                      int pnumNConf, int pnumCdMsg, const QDateTime& pdtPos, QString& erro,
                      const QString& pdsDados, int pcdTpAlvo, int pcdAlvo, int pcdOp,
                      const QDateTime& pdtEvt, int pcdMot1, int pcdMot2);

// Asks the database to recompute the monitoring's alert level, up to three tries.
bool AjustaNivelAlertaMonitoracao(int cdMonit);

// The workstation's text of a date and time ("dd/mm/yyyy hh:nn:ss", the date alone at midnight).
QString textoDataHora(const QDateTime& dt);

}  // namespace kdv::lib
