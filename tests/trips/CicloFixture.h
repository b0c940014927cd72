#pragma once
// The trip fixture with what starting, finishing and cancelling read: monitoring 900 of customer
// 101 (in progress, planned 01/05/2024 08:00 to 20/05/2024 18:00, tracker "777" of company
// 211, horse "AAA1111"), the vehicle of that plate, CAMPINAS (city 1) at -22, -47 and SANTOS
// (city 2) at -24, -46, and a manual clock (workstation and server at 10/05/2024 10:00:00).

#include <QDateTime>

#include "platform/base/Clock.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"  // the fixture frees the consult it opened

namespace kdv::test {

constexpr int kMonit = 900;
inline const QDateTime kAgora(QDate(2024, 5, 10), QTime(10, 0));
inline const QDateTime kMonitIni(QDate(2024, 5, 1), QTime(8, 0));
inline const QDateTime kMonitFim(QDate(2024, 5, 20), QTime(18, 0));

class CicloFixture : public ViagensFixture {
public:
    CicloFixture();

    base::ManualClock relogio{kAgora};

    // A trip of monitoring 900 (linked in VIAGMONIT): horse "AAA1111", first driver JOAO, from
    // CAMPINAS to SANTOS, included 09/05/2024, planned 10/05 08:00 to 12/05 08:00, then the given
    // columns.
    void viagemDaMonitoracao(int cdViag, const QVariantHash& colunas = {}) const;
    // An alert of the trip (NConf and its link), of the given type and situation.
    void alerta(int cdNConf, int cdViag, int tipo, const QVariant& situacao = {}) const;
    QVariant campoViagem(int cdViag, const QString& coluna) const;
    QVariant campoMonitoracao(const QString& coluna) const;
    // Notes of the monitoring, oldest first.
    QStringList notas() const;
};

}  // namespace kdv::test
