#pragma once
// The shared routines of the technology windows: the command-queue writers (a command, a
// command that may be composite, a macro, a free-text message), the active monitoring of a
// tracker, the customer's command events, and the small decisions taken around a send (may the
// vehicle drive now, is it moving, did the customer refuse the command, which states a sent
// command sets) with the tracker-number check of the vehicle registers; the mail queue and the
// commands sent by e-mail; and what the trip windows ask before a trip ends, when a monitoring
// goes to the supervisor and when a non-conformity is notified.

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/data/DataSet.h"
#include "tech/lib/EmpresasRastreamento.h"
#include "tech/lib/FilaComandos.h"

namespace kdv::tech {

// --- queue writers (all on AdoDbGeral)

// One command. The monitoring, trip and plate are the caller's unless cdMonit is 0 or the plate
// is empty; then the tracker's active monitoring gives them. A trip of 0 is written as NULL.
// A row that cannot be written leaves the monitoring note "Não foi possivel enviar o comando ..."
// (operator 0); a written row records the customer's events for the command.
ResultadoFila EnviaComandoVeic(const QString& dsComando, const QString& dsComandoBin, int cdOp,
                               int cdEmpRastrea, const QString& cdEndRastr, bool flConfirma,
                               IdExterno idExterno, int cdComando, const QString& nrPlaca,
                               int cdMonit, int cdViag);

// A command that may be composite (flTipo 1; -1: read from CMD), written with the unit's level
// (Omnilink: always empty; otherwise the text "NULL" when none is given). A composite becomes
// one row per part of its company and level, all written or none: every part's external code
// (the first may be the caller's) is drawn before the first row, and the rows go in one
// transaction; then each part records the composite's events and applies its state columns.
ResultadoFila EnviaComandoVeicComposto(const QString& dsComando, const QString& dsComandoBin,
                                       int cdOp, int cdEmpRastrea, const QString& cdEndRastr,
                                       bool flConfirma, IdExterno idExterno, int cdComando,
                                       const QString& nrPlaca, const QString& nrNivelOBC,
                                       int cdMonit, int cdViag, int flTipo);

// A macro, for the tracker's newest active monitoring (narrowed to the plate when one is
// given), by the session's operator; its texts lose their accents and keep their letter case.
// A vehicle that no register row carries is written as -1. Leaves the macro's monitoring note.
ResultadoFila EnviaMacroVeic(const QString& dsComando, const QString& dsComandoBin,
                             int cdEmpRastrea, const QString& cdEndRastr, bool flConfirma,
                             IdExterno idExterno, const QString& nrMacro, int nrVersao,
                             const QString& nrPlaca);

// A free-text message, for the tracker's newest monitoring that is not cancelled (narrowed to
// the plate when one is given), without accents (AutoSat: with its prefixes).
ResultadoFila EnviaMensagemVeic(const QString& texto, int cdOp, int cdEmpRastrea,
                                const QString& cdEndRastr, IdExterno idExterno,
                                const QString& nrPlaca, const QString& nrNivelOBC);
// RodoSis's message row: the same row without an on-board level; a row that cannot be written
// leaves the note "Nao foi possivel enviar o comando " + the cleaned text.
ResultadoFila EnviaMensagemRodoSis(const QString& texto, int cdOp, int cdEmpRastrea,
                                   const QString& cdEndRastr, IdExterno idExterno,
                                   const QString& nrPlaca);

// --- monitoring and events

// The tracker's active monitoring (situation 0 or 1; of several, the highest cdMonit): 1 and the
// outs filled (a trip that is none reads 0), or -1 with cdMonit and cdViag at -1. A failed read
// goes to the integration log.
int RecuperaMonitViag(int cdEmpRastrea, const QString& cdEndRastr, int& cdMonit, int& cdViag);
int RecuperaMonitViag(int cdEmpRastrea, const QString& cdEndRastr, int& cdMonit, int& cdViag,
                      QString& nrPlaca);

// The customer's events tied to the command (EventoComando), written for an active monitoring
// in one transaction: all or none. A trip of 0 or less is written as NULL. True when every event
// was written or there were none; a failure is recorded in the integration log.
bool GravaComandoMonitEvento(int cdComando, int cdMonit, int cdViag, int cdOp,
                             const QDateTime& dtEvt);

// --- send decisions

// May the trip's vehicle drive at the moment (default: the server's now, the checks' clock):
// from the daily windows of the trip's rule and customer (time of day only, crossing midnight),
// the monitoring's window while it has not ended by the workstation's clock, and the
// driving-hours instruction in force. A trip without windows, or unknown, may drive. A failed
// read was shown by the select helper and ends the caller's action (Abort).
bool PermitidoRodar(int cdViag, std::optional<QDateTime> momento = std::nullopt);
bool PermitidoRodarAgora(int cdViag);

// 1 when the monitoring's vehicle is moving by its last two positions, 0 otherwise (also when
// nothing can be decided).
int VeiculoEmMovimento(int cdMonit);

enum class RespostaNaoPermCli { NaoPerguntado, Confirmado, Recusado };
// Asks the operator who holds right "300001082" to confirm a command the customer asked not to
// receive (cdCMDNaoPermitido > 0). On Recusado the caller ends its action quietly.
RespostaNaoPermCli ConfirmaEnvioCmdNaoPermCli(int cdCMDNaoPermitido);

// Applies the state columns of the chosen command (the data set's current CMD record) to the
// monitoring, by the session's operator. True when the command sets none of them.
bool AtualizaSituacaoVeicCmd(const data::DataSet& comando, int cdMonit);

// --- tracker numbers

// Whether the tracker number suits the company's kind of number (EmpRastreamento.flTpRastreador:
// 0 numeric, 1 alphanumeric without the forbidden signs). False for a company without a row.
bool ValidaRastreador(const QString& cdEndRastr, int cdEmpRastrea);
// True when the text is a 32-bit signed integer; temSinalProibido tells whether it holds any of
// the signs "!@#$%¨&*()_+/*-|\?".
bool VerificaFormatoRastreador(const QString& numero, bool& temSinalProibido);

// --- mail queue and commands by e-mail

// Queues one mail (EnvioEmail, flsituacao 0) for the outside mail service, keeping the letter
// case of every value. With guardaAnexo the file's bytes go in arAnexo and the path is NULL;
// otherwise the path is stored and arAnexo is NULL. False when no key could be drawn (nothing
// logged) or the row could not be built or written (integration log and "GravaEmail.log").
bool GravaEmail(const QString& remetente, const QString& destinatarios, const QString& copia,
                const QString& assunto, const QString& corpo, const QString& caminhoAnexo,
                const QString& modulo, const QString& flFormato, bool guardaAnexo);

// Logs a command already sent by e-mail: a CMDVEIC row (flsituacao 1) for the vehicle that
// carries the tracker of that company; none when no vehicle does. A row that cannot be written
// leaves the note "Não foi possivel enviar o comando ..." on the tracker's newest monitoring
// that is not cancelled. Nothing reaches the caller.
void GravaComandoEmail(const QString& dsComando, int cdOp, int cdEmpRastrea,
                       const QString& cdEndRastr);

// The SMTP host to try first: param_orb's dsEndServSmtp when the table has a row (also when it
// is empty), otherwise the installation's default host.
QString BuscaServidorSMTP();

// Mails a command to a unit of the technology through its gateway (first BuscaServidorSMTP,
// then the installation's fallback host) and, once it went out, logs it in the queue. When
// neither host took it: no row, the note "Não foi possivel enviar o comando " + dsComando on the
// unit's newest monitoring that is not cancelled, and False. Nothing is shown to the operator.
bool EnviaEmailTRM(const QString& cdEndRastr, const QString& dsComando, const QString& corpo,
                   int cdOp);
bool EnviaEmailGuardianCar(const QString& cdEndRastr, const QString& dsComando,
                           const QString& corpo, int cdOp);

// Settings file keys of a technology's mail gateway (compared without regard to case), "Email"
// + technology + item: the address prefix before the unit number ("EmailTrmPrefixo"), the
// gateway's mail domain after it ("EmailTrmDominio", with or without its "@") and the sender
// mailbox ("EmailTrmRemetente"); GuardianCar likewise ("EmailGuardianCarPrefixo", ...).
QString ChaveGatewayEmail(Tecnologia tecnologia, const QString& item);

// --- trips: pending items, supervisor hand-over, non-conformity notice

// Whether the trip may not be finished yet: kind 0 when the monitoring and trip hold alerts not
// closed (types of the alert classes 0 to 99 that do not let the trip finish), 1 when the
// monitoring has unread messages, -1 (and False) when nothing is pending. A failed read was
// shown by the select helper and ends the caller's action (Abort).
bool VerificaPendenciasViagem(int cdMonit, int cdViag, int& tipo);

// Hands the monitoring to the supervisor (flSupervisor 1), the risk-management team's
// supervisor (2) or the claims desk (3): the monitoring's flag (when it changes), its note and
// a pending MONITHISTSUPER row, written together or not at all. False, with nothing written,
// when a check stops it (no monitoring, a pending hand-over of that reason written by the
// system, a claim asked again by operator "0", a customer who refuses hand-overs), when no key
// could be drawn, or when a write failed (recorded in the integration log). flSuperAnterior -1
// reads the monitoring's current flag.
bool EnviaMonitSupervisor(int cdMonit, int cdViag, int flMotivoSuper, int flSituacao,
                          int flPrioridade, const QString& cdEndRastr, const QString& cdOp,
                          const QString& nrPlaca, const QString& dsMotivo, int flSupervisor,
                          int flSuperAnterior);

// Queues the e-mail notice of a non-conformity ("COMUNICADO DE NÃO CONFORMIDADE") for the
// customer, the carrier and the internal teams the type calls for. reenvio marks a notice sent
// again (and leaves a monitoring note), cancela one the recipients should disregard; extra
// recipients are added to a cancellation and replace the computed ones otherwise. True once the
// notice is in the mail queue; False when a rule held it back (after its warning, or without a
// word when the customer never receives notices), the operator declined an internal notice, the
// queue refused it (after its warning) or anything failed.
bool EnviaEmailNConf(const QString& cdViag, const QString& cdCli, const QString& cdMonit,
                     const QString& cdMot, const QString& cdTpNConf, bool reenvio, bool cancela,
                     const QString& destinatariosExtras, const QString& cdNConf);

}  // namespace kdv::tech
