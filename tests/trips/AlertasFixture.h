#pragma once
// The trip fixture with the alerts of monitoring 900 (customer 101): alert types 2 "PARADA", 5
// "PORTA ABERTA" (customer 101 requires a non-conformity for it), 8 "VIAGEM NAO INICIADA", 1012
// "POSICAO EM ATRASO", 1310 "NIVEL SEGURANCA" and non-conformity type 150; action types 1
// "CONTATO" (default text "LIGUEI PARA: ") and 2 "MAPA" (none); operator 7 of service post 1.

#include <QStringList>
#include <QVariantHash>

#include "tests/trips/CicloFixture.h"

class TfrmAlerta;

namespace kdv::test {

// Every right of the alert window: actions new and stored, select-all and trip selector,
// non-conformities, reschedule, close.
inline const QStringList kDireitosAlertas = {"300003001", "300003002", "300003006",
                                             "300003009", "300003010", "300003011"};

class AlertasFixture : public CicloFixture {
public:
    AlertasFixture();

    // An alert raised at dtnconf (default: an hour before the fixture's time), linked to
    // monitoring 900 and the trip (0: none), with further NConf columns.
    void alerta(int cdNConf, int cdViag, int tipo, const QVariant& situacao = {},
                const QVariantHash& colunas = {}) const;
    // A stored action of the alert.
    void acao(int cdNConf, const QDateTime& dtAcao, const QString& texto, int tipo = 1) const;

    // The alert window as the route viewer opens it (trip 11 of monitoring 900, running), with
    // the rights given, initialised.
    TfrmAlerta* abreAlertas(const QStringList& direitos, int cdMonit = kMonit,
                            const QString& cdViag = QStringLiteral("11"));
    // The listed alerts, in order.
    static QList<int> listados(const TfrmAlerta& w);
};

}  // namespace kdv::test
