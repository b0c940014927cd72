#pragma once
// Synthetic map tables from a seed: region sets (some with a hole), road polylines, symbol points
// and texts inside given extents. The same seed gives the same bytes; a table is written in one
// pass, so that a million objects take seconds. Tests, benchmarks, the fuzz corpus and the demo
// map are made with it.

#include <QByteArray>
#include <QString>
#include <random>

#include "carto/core/CartoIndexBuilder.h"

class QIODevice;

namespace kdv::carto {

struct MapSetOptions {
    std::uint32_t Seed = 1;
    // Every object lies within these extents.
    TFloatRect Extents{-54.0, -19.0, -44.0, -26.0};
    int Regions = 0;
    int Roads = 0;
    int Points = 0;
    int Texts = 0;
    int MaxRingVertices = 24;
    int MaxRoadVertices = 12;
    // Region radius and road step, as fractions of the shorter side of Extents.
    double MinRegionSize = 0.002;
    double MaxRegionSize = 0.02;
    double RoadStep = 0.004;
    // A CartoIndex grid over Extents; 0 writes no index files.
    int Columns = 0;
    int Rows = 0;
    QString Password;

    int objectCount() const { return Regions + Roads + Points + Texts; }
};

class MapSetGenerator {
public:
    explicit MapSetGenerator(const MapSetOptions& options);

    std::uint16_t tableId() const { return m_tableId; }
    // The next object in storage order: its header (centroid and extents as the objects compute
    // them) and its extended data record. False after the last.
    bool next(TSpatialObjInfo& info, QByteArray& data);

    struct Images {
        QByteArray Graphic;
        QByteArray CartoIndex;   // empty without a grid
        QByteArray RecordIndex;  // empty without a grid
    };
    static Images images(const MapSetOptions& options);
    // Writes the ".cgf", and the ".cgi" and ".cgr" when the options give a grid, each all or
    // nothing.
    static void write(const MapSetOptions& options, const QString& cgfPath);

private:
    // Streams the graphic file into a seekable device; with a grid, also builds its indexes.
    static std::optional<CartoIndexBuilder> writeGraphic(const MapSetOptions& options,
                                                         QIODevice& out);
    double uniform(double lo, double hi);
    int between(int lo, int hi);
    TFloatPoint pointIn(double margin);
    TObjStyle style(std::uint8_t brushStyle);
    void region(TSpatialObjInfo& info, QByteArray& data);
    void road(TSpatialObjInfo& info, QByteArray& data);
    void point(TSpatialObjInfo& info, QByteArray& data);
    void text(TSpatialObjInfo& info, QByteArray& data);

    MapSetOptions m_options;
    std::mt19937_64 m_rng;
    std::uint16_t m_tableId;
    int m_left[4];
};

}  // namespace kdv::carto
