#pragma once
// The statement of the trip-authorization list: every trip column by name, the computed texts
// (names, state, driver, cities, route, products), the search's conditions with every value
// bound, the driver's second seat as a second select, and the ordering the list is kept in.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Connection.h"

namespace kdv::trips {

// What the search page asks; an unset QVariant, an empty text or list leaves its condition out.
struct FiltroViagens {
    QVariant cdCli;
    QVariant cdViag;
    QString cpfMotorista;  // first or second driver
    QString placaCavalo;
    QString placaCarreta;
    QList<int> situacoes;  // ticked states; a trip without a state passes whenever any is ticked
    QVariant cdEmpRastrea;
    QString nrRastreador;
    QVariant cdTransp;
    QVariant cdCidOrig;
    QVariant cdCidDest;
    QVariant cdRota;
    QDateTime inicio;  // with fim: the period
    QDateTime fim;
    QList<int> produtos;
    qint64 valorInicial = 0;  // the range counts when the two add up above 0
    qint64 valorFinal = 0;
    int cdOperador = 0;  // the list holds only the customers of this operator's user group
};

struct ComandoConsulta {
    QString sql;
    db::Params params;
};

// The 137 trip columns the list reads, in its order.
const QStringList& colunasViagem();
// The texts the list computes (names, state, driver, cities, route, products, cdmonit).
const QStringList& colunasCalculadas();

inline const QString kOrdemInicial = QStringLiteral(" ORDER BY v.cdviag ");

ComandoConsulta montaConsultaViagens(const FiltroViagens& filtro,
                                     const QString& ordem = kOrdemInicial);

// The statement with the text from its first "ORDER BY " to its end replaced by the ordering
// (appended after a blank when it has none).
QString trocaOrdem(const QString& sql, const QString& ordem);
// The ordering a title click asks: a trip column by its name on the trip ("ORDER BY v.dtPrevIni"),
// a computed one by its select-list name ("ORDER BY dsNomeCli").
QString ordemDaColuna(const QString& campo);

}  // namespace kdv::trips
