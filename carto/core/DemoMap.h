#pragma once
// The demo installation's map: a small set of generated tables (regions and roads over an
// invented land) under the names the map windows open, each with its objects' invented names.

#include <QString>
#include <QStringList>

namespace kdv::carto {

struct DemoMapTable {
    const char* File;  // as the map windows name it
    bool Regions;
};

inline constexpr DemoMapTable kDemoMapTables[] = {
    {"AMERICADOSUL_.CGF", true},
    {"ESTADOS_.CGF", true},
    {"RODOVIAS_.CGF", false},
    {"RODOVIASAS_.CGF", false},
};

// Beside each table, "<table>.nomes": one "id;name" line per object, UTF-8.
QString DemoMapNamesFile(const QString& cgfPath);

// Writes the tables that are missing from the folder (with their indexes and names), always the
// same for the same table. False with the reason when a file cannot be written.
bool WriteDemoMap(const QString& folder, QString* error = nullptr);

// The names of a table's objects, index i holding object i + 1's.
QStringList DemoMapNames(const QString& cgfPath);

}  // namespace kdv::carto
