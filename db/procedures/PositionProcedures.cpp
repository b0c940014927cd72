#include <QtMath>

#include "core/lib/UGeometriaPlana.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// GISCalcDistEntrePontos(lat1, long1, lat2, long2): planar metres between the two points, a
// degree counting as 105984 metres on both axes, as every distance the workstation computes;
// NULL when a coordinate is NULL.
NumbersAnswer distanciaEntrePontos(const double* a) {
    return DistanciaPlana(a[0], a[1], a[2], a[3]);
}

// GISCalcBearing(lat1, long1, lat2, long2): the 8-point compass direction, in Portuguese
// letters, in which the second point lies seen from the first (planar, north up); empty for the
// same point, NULL when a coordinate is NULL.
NumbersAnswer rumo(const double* a) {
    const double norte = a[2] - a[0];
    const double leste = a[3] - a[1];
    if (norte == 0 && leste == 0)
        return NumbersAnswer::fixed("");
    // every place of a search asks for one: the letters are the program's own, not copied
    static const char* const kRumos[] = {"N", "NE", "L", "SE", "S", "SO", "O", "NO"};
    double graus = qRadiansToDegrees(std::atan2(leste, norte));
    if (graus < 0)
        graus += 360;
    return NumbersAnswer::fixed(kRumos[int(std::floor((graus + 22.5) / 45)) % 8]);
}

// The recipients procedures share one body: the recipients (persons of CADASTROPFJ with
// coordinates) that the filter admits, within the distance (metres, inclusive) of the point,
// nearest first: dsNome, vlLat, vlLong, vlDistancia (metres), cdDest.
ProcResult destinatariosPorDistancia(ProcedureContext& context, QList<ProcParam>& params,
                                     const QString& filtro) {
    const double lat = procParam(params, QStringLiteral("vlLat")).toDouble();
    const double lng = procParam(params, QStringLiteral("vlLong")).toDouble();
    const double distancia = procParam(params, QStringLiteral("vlDistancia")).toDouble();
    double latMin = 0, lngMin = 0, latMax = 0, lngMax = 0;
    RetanguloRaio(lat, lng, distancia, latMin, lngMin, latMax, lngMax);
    Params p;
    p.set(QStringLiteral("LAT"), lat);
    p.set(QStringLiteral("LNG"), lng);
    p.set(QStringLiteral("DIST"), distancia);
    p.set(QStringLiteral("LATMIN"), latMin);
    p.set(QStringLiteral("LATMAX"), latMax);
    p.set(QStringLiteral("LNGMIN"), lngMin);
    p.set(QStringLiteral("LNGMAX"), lngMax);
    for (const char* nome : {"cdCli", "cdViag", "cdPfj"}) {
        bool passou = false;
        const QVariant v = procParam(params, QLatin1String(nome), &passou);
        if (passou)
            p.set(QString::fromLatin1(nome).toUpper(), v);
    }
    return selectResult(
        context,
        QStringLiteral("SELECT dsNome, vlLat, vlLong, vlDistancia, cdDest FROM (SELECT p.dsNome, "
                       "p.vlLat, p.vlLong, dbo.GISCalcDistEntrePontos(:LAT, :LNG, p.vlLat, "
                       "p.vlLong) AS vlDistancia, p.CdPFJ AS cdDest FROM CADASTROPFJ p WHERE "
                       "p.vlLat BETWEEN :LATMIN AND :LATMAX AND p.vlLong BETWEEN :LNGMIN AND "
                       ":LNGMAX AND %1) x WHERE vlDistancia <= :DIST ORDER BY vlDistancia, cdDest")
            .arg(filtro),
        p);
}

// The persons that are recipients of the trip's documents.
const char* const kDaViagem =
    "p.CdPFJ IN (SELECT d.cdpfj FROM DocsViagem dv INNER JOIN DocsCliente d ON d.cdDoc = "
    "dv.cdDoc WHERE dv.cdViag = :CDVIAG";

}  // namespace

void registerPositionProcedures(ProcedureRegistry& registry, FunctionRegistry& functions) {
    functions.addNumbers(QStringLiteral("GISCalcDistEntrePontos"), 4, distanciaEntrePontos);
    functions.addNumbers(QStringLiteral("GISCalcBearing"), 4, rumo);
    const QStringList ponto{QStringLiteral("vlLat"), QStringLiteral("vlLong"),
                            QStringLiteral("vlDistancia")};
    // sp_ListaDestinatariosPorDistancia: the customer's recipients (CliDestinatario).
    registry.add(QStringLiteral("sp_ListaDestinatariosPorDistancia"),
                 ponto + QStringList{QStringLiteral("cdCli")},
                 [](ProcedureContext& c, QList<ProcParam>& params) {
                     return destinatariosPorDistancia(
                         c, params,
                         QStringLiteral("p.CdPFJ IN (SELECT cdCliDest FROM CliDestinatario "
                                        "WHERE cdCli = :CDCLI)"));
                 });
    // sp_ListaDestinatariosDaViagemPorDistancia: the recipients of the trip's documents.
    registry.add(QStringLiteral("sp_ListaDestinatariosDaViagemPorDistancia"),
                 ponto + QStringList{QStringLiteral("cdViag")},
                 [](ProcedureContext& c, QList<ProcParam>& params) {
                     return destinatariosPorDistancia(c, params,
                                                      QLatin1String(kDaViagem) + QLatin1Char(')'));
                 });
    // sp_ListaDestinatariosPorDistanciaViagem: one recipient, when the customer's documents on
    // the trip go to it.
    registry.add(QStringLiteral("sp_ListaDestinatariosPorDistanciaViagem"),
                 ponto + QStringList{QStringLiteral("cdCli"), QStringLiteral("cdViag"),
                                     QStringLiteral("cdPfj")},
                 [](ProcedureContext& c, QList<ProcParam>& params) {
                     return destinatariosPorDistancia(c, params,
                                                      QStringLiteral("p.CdPFJ = :CDPFJ AND ") +
                                                          QLatin1String(kDaViagem) +
                                                          QStringLiteral(" AND d.cdCli = :CDCLI)"));
                 });
}

}  // namespace kdv::db
