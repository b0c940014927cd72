#pragma once
// The demo installation's vector map: the engine's generated demo tables, the attribute tables
// the map window reads beside them (countries, roads, other-country roads), and a street grid
// for each demo city that has a street map. Invented content, always the same.

#include <QString>

namespace kdv::maps::vector {

// A demo city's street map: the base name of its files (CIDADEMAPAS.MAPA) and the city's
// position (as CIDADE holds it in the demo rows), the middle of the grid.
struct MapaCidadeDemo {
    const char* Mapa;
    double Longitude;
    double Latitude;
};
inline constexpr MapaCidadeDemo kMapasCidadeDemo[] = {{"CAMPINAS", -47.0608, -22.9056}};

// The countries of the demo map's country table, object i + 1 named by entry i.
QStringList PaisesDemo();

// Writes what is missing from the folder. False with the reason when a file cannot be written.
bool EscreveMapaDemo(const QString& pasta, QString* erro = nullptr);

}  // namespace kdv::maps::vector
