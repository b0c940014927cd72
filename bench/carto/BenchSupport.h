#pragma once
// Shared pieces of the engine's benchmarks: a reporter that prints the engine's time against
// each reference's, seeded random geometry and a GEOS context.

#define GEOS_USE_ONLY_R_API
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <random>
#include <vector>

#include "carto/core/FloatGeom.h"

namespace kdv::carto::bench {

// A benchmark named "<case>/carto" is paired with every "<case>/<reference>" (GEOS, a plain
// file read, the unindexed walk...); the ratio is carto / reference, per item.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, double>> m_times;  // name, ns per item
};

class Geos {
public:
    Geos();
    ~Geos();
    GEOSContextHandle_t ctx() const { return m_ctx; }
    GEOSGeometry* lineString(const std::vector<TFloatPoint>& points) const;
    GEOSGeometry* point(const TFloatPoint& p) const;
    // Rings as [outer, holes...].
    GEOSGeometry* polygon(const std::vector<std::vector<TFloatPoint>>& rings) const;

private:
    GEOSContextHandle_t m_ctx;
};

std::vector<TFloatPoint> randomPoints(std::mt19937& rng, std::size_t n, double lo, double hi);
// A star-shaped ring of n vertices around a centre, radius varying between r0 and r1.
std::vector<TFloatPoint> starRing(std::mt19937& rng, std::size_t n, TFloatPoint centre, double r0,
                                  double r1);
// A random walk of n vertices.
std::vector<TFloatPoint> randomWalk(std::mt19937& rng, std::size_t n, TFloatPoint start,
                                    double step);

}  // namespace kdv::carto::bench
