#pragma once
// The vehicle-state flags a monitoring keeps (blocked, trailer release, trunk, siren, hazard
// lights), set after a command that changes them, each with its monitoring note.

#include <QDateTime>
#include <QString>

namespace kdv::lib {

// Each setter: on stores 2 when flSuporteConf is "1", else 1; off stores 0 when it is "1", else
// NULL. With gravaHist, a successful update also writes the note "... as dd/mm/yyyy hh:nn:ss".
// Setters that run through ExecuteSQL answer false when it failed (already logged there);
// those that run the statement directly let the error reach the caller.
bool AjustaSitBloqueio(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                       const QString& flSuporteConf);
bool AjustaSitDesengate(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                        const QString& flSuporteConf);
bool AjustaSitBau(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                  const QString& flSuporteConf);
bool AjustaSitSireneLed(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                        const QString& flSuporteConf);
bool AjustaSitAlerta(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                     const QString& flSuporteConf);

// The block flag as the e-mail command windows keep it: 1 and the time, or NULL in both.
bool AjustaBloqueioVeiculo(int pnumCdMonit, int pnumOp, const QDateTime& pdtOper,
                           bool pbolBloqueiaVeic, bool pbolGravaHist);

}  // namespace kdv::lib
