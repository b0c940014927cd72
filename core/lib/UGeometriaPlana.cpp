/*
 * Computes boxes, distances, midpoints and projections in degrees, with metres entering only
 * through kMetrosPorGrau. The functions keep no state, and those returning bool answer true on
 * every path.
 */
#include "core/lib/UGeometriaPlana.h"

#include <cmath>

namespace kdv {

bool RetanguloRaio(double latitude, double longitude, double distancia, double& latMin,
                   double& lonMin, double& latMax, double& lonMax) {
    const double d = distancia / kMetrosPorGrau;
    latMin = latitude - d;
    lonMin = longitude - d;
    latMax = latitude + d;
    lonMax = longitude + d;
    return true;
}

double DistanciaPlana(double lat1, double lon1, double lat2, double lon2) {
    return std::sqrt((lat1 - lat2) * (lat1 - lat2) + (lon1 - lon2) * (lon1 - lon2)) *
           kMetrosPorGrau;
}

bool PontoMedio(double lat1, double lon1, double lat2, double lon2, double& latMedio,
                double& lonMedio) {
    latMedio = (lat1 + lat2) / 2;
    lonMedio = (lon1 + lon2) / 2;
    return true;
}

bool ProjecaoPontoReta(double x1, double y1, double x2, double y2, double px, double py,
                       double& xProj, double& yProj) {
    // A line of constant x has no finite slope, and the division below would be by zero.
    if (x1 == x2) {
        xProj = x1;
        yProj = y1 == y2 ? y1 : py;
        return true;
    }
    const double k = (y2 - y1) / (x2 - x1);
    // For the line through (0, 0) and (2, 2) and the point (2, 0), k is 1, xProj is (0 + 0 + 2) /
    // 2 = 1 and yProj is 1.
    xProj = (k * k * x1 + k * (py - y1) + px) / (k * k + 1);
    yProj = y1 + k * (xProj - x1);
    return true;
}

int PosicaoPontoSegmento(double xIni, double yIni, double xFim, double yFim, double px, double py,
                         double tolerancia) {
    const double length = DistanciaPlana(xIni, yIni, xFim, yFim);
    const double a = DistanciaPlana(xIni, yIni, px, py);
    const double b = DistanciaPlana(xFim, yFim, px, py);
    // The ends are tested first, so a point near both ends of a short segment counts as near the
    // start. After that the longer distance decides: with length 10, a = 13 and b = 3 give 4.
    if (a < tolerancia)
        return 1;
    if (b < tolerancia)
        return 2;
    if (a > b && a > length)
        return 4;
    if (a < b && b > length)
        return 3;
    return 5;
}

}  // namespace kdv
