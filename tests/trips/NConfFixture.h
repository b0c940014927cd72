#pragma once
// The alert fixture with what the close and the non-conformities read: trip 11 of monitoring
// 900 (started, vehicle 31 "AAA1111" without security level, driver 1 JOAO), alert type 3
// "DESVIO" (no rule); non-conformity classes 101 "PROCEDIMENTO", 102 "QUALIDADE", 106 "INTERNA",
// 109 "Eventos GP"; types 160 "CARGA AVARIADA" and 161 "ATRASO NA ENTREGA" (class 102, 160 with
// a default description), 170 "FALHA DE PROCEDIMENTO" (101), 180 "EVENTO GP" (109), 190
// "INTERNA" (106). Customer 101's rule for type 5 is cleared by type 160, or justified by 3
// "ALARME FALSO". Operator 9 "NOVE" is active; the customer receives notices by mail.

#include "tests/trips/AlertasFixture.h"

namespace kdv::test {

class NConfFixture : public AlertasFixture {
public:
    NConfFixture();

    // A non-conformity of the monitoring (trip 11), dated and included at data unless told.
    void nconf(int cdNConf, int tipo, const QDateTime& data, const QVariantHash& colunas = {},
               const QDateTime& inclusao = {}) const;
    // Rows of the mail queue (subject | recipients).
    int emails() const;
    // The alerts closed (situation 10), in code order.
    QList<int> baixados() const;
};

}  // namespace kdv::test
