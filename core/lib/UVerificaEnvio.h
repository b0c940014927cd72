#pragma once
// The small database questions asked before a command, macro or message is queued for a
// vehicle: repeats, permitted hours, driving-hours release, trip restart, logistics trips,
// on-board security level and console terminal.

#include <QDateTime>
#include <QString>

namespace kdv::lib {

// Repeats: whether the same command (or macro) was queued, or sent by the gateway, for the
// monitoring at most that many minutes ago (DATEDIFF in minutes; only the last 0.1 day is
// read). A check that cannot read the queue answers true, so the command is held back.
bool VerificaTempoComandoEnviado(int cdMonit, int cdComando);
bool VerificaTempoComandoMinutos(int cdMonit, int cdComando, int minutos);
bool VerificaTempoCMDEnvDtEnvio(int cdMonit, int cdComando, int minutos);
bool VerificaTempoMacroEnviada(const QString& nrMacro, int cdMonit, int minutos);

// Answers of VerificaHorarioPermitidoComando.
enum HorarioComando { NaoEnviar = 0, Enviar = 1, EnviarForaDoHorario = 2 };
// Whether the command may go at this time of day under the trip's risk-management rule or an
// instruction in force; asks the operator when the command is restricted and it is outside.
// A rule that cannot be read answers NaoEnviar.
int VerificaHorarioPermitidoComando(int cdViag, int cdComando);

// Asks before a rule's permitted interval is changed while trips in progress use it.
bool ConfirmaAlteracaoRegraGR(const QString& cdGerRiscoCli);

bool InstrucaoRastAtiva(int cdVeic);  // a driving-hours release in force (errors reach caller)
bool RecebeuMacro9(int cdMonit);      // macro 9 (trip restart) within 5 minutes (idem)
// A console terminal (accessory 19 or 47) on the vehicle of that plate and, when not blank,
// that code (errors reach the caller).
bool VeiculoPossuiAcessorio(const QString& nrPlaca, const QString& cdVeic);
bool ViagemLogistica(int cdMonit, int cdViag);
// The highest security level and the tracking account of the vehicle of that tracker; false
// (outputs untouched) when there is none or the read fails.
bool RetornaNivelSegVeiculo(const QString& cdEmpRastrea, const QString& nrRastr,
                            QString& nrNivelSeg, QString& nrContaEmpRastr);
// Whether a tracking company is in the module's list of codes, which nothing fills.
bool EstaNaListaCodigos(int cdEmpRastrea);

// The server's time the checks compare against (DataHoraServidor: on the embedded engine the
// program's clock with its server offset, which tests set through base::ManualClock).
QDateTime AgoraNoServidor();

}  // namespace kdv::lib
