#pragma once
// The monitoring notes that the command windows write inline in MONITCHECKPOINT, beside those of
// the queue writers: a command sent outside the permitted driving time, or outside the hours of
// the trip's risk-management rule.

#include <QString>

namespace kdv::tech {

// "O comando <command> foi enviado fora do horario permitido para rodar, definido no ..." (long)
// or "O comando <command> foi enviado fora do horário permitido para rodar." (short).
QString NotaForaHorarioRodar(const QString& comando, bool curta);
// "O comando <command> foi enviado FORA do horario permitido para rodar, determinado na ...".
QString NotaForaHorarioRegra(const QString& comando);

// One checkpoint of the monitoring by the session's operator, at the server's time (dtAlter too
// when asked), through AdoExecuteSQL: stored in capitals (a-z only); a failure is logged and
// shown, and answered false.
bool GravaNotaComando(int cdMonit, const QString& texto, bool comDtAlter);

}  // namespace kdv::tech
