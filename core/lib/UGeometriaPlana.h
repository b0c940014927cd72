#pragma once
// Planar computations on decimal degrees: latitude and longitude taken as plane coordinates,
// a degree counting as 105984 metres on both axes.

namespace kdv {

inline constexpr double kMetrosPorGrau = 105984.0;

// The square around the point whose half side is the distance (metres): least latitude, least
// longitude, greatest latitude, greatest longitude.
bool RetanguloRaio(double latitude, double longitude, double distancia, double& latMin,
                   double& lonMin, double& latMax, double& lonMax);

// Metres between two points.
double DistanciaPlana(double lat1, double lon1, double lat2, double lon2);

bool PontoMedio(double lat1, double lon1, double lat2, double lon2, double& latMedio,
                double& lonMedio);

// The foot of the perpendicular from (px, py) to the line through (x1, y1) and (x2, y2). A line
// of constant first coordinate gives (x1, py); two equal points give that point.
bool ProjecaoPontoReta(double x1, double y1, double x2, double y2, double px, double py,
                       double& xProj, double& yProj);

// Where a point of a segment's line lies, within the tolerance (metres): 1 near the start,
// 2 near the end, 3 before the start, 4 beyond the end, 5 between them.
int PosicaoPontoSegmento(double xIni, double yIni, double xFim, double yFim, double px, double py,
                         double tolerancia);

}  // namespace kdv
