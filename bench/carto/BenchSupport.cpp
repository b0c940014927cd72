/*
 * Gathers a time per item for each benchmark run and, at the end, prints the engine's times beside
 * the references measured under the same case. The rest prepares inputs: GEOS geometries built
 * from the point vectors the engine also uses, and random points, rings and walks drawn from the
 * caller's generator, so a fixed seed repeats them. ReportRuns fills the list that Finalize reads,
 * so the table holds only what was reported before it. The GEOS builders share one context handle,
 * which lasts as long as the Geos object.
 */
#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace kdv::carto::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A run that sets no items counter counts as one item.
        const double items = run.counters.count("items") ? double(run.counters.at("items")) : 1.0;
        // The adjusted time is per iteration in the run's own unit, so it is scaled to
        // nanoseconds: 2 ms for 10,000 items gives 2 / 10000 * 1e6 = 200 ns per item.
        m_times.emplace_back(run.benchmark_name(),
                             run.GetAdjustedRealTime() / items *
                                 (run.time_unit == benchmark::kMillisecond   ? 1e6
                                  : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                             : 1.0));
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %-10s %14s %14s %8s\n", "case", "reference", "carto ns/item",
                "ref ns/item", "ratio");
    constexpr std::string_view kCarto = "/carto";
    for (const auto& [name, carto] : m_times) {
        const auto at = name.find(kCarto);
        if (at == std::string::npos)
            continue;
        // The base keeps its slash, so "LineLine/" does not match "LineLinePrepared/geos". The
        // rest is whatever follows "/carto": for "CgfAppend100k/carto/iterations:3" it is
        // "/iterations:3", and the other name must end the same way.
        const std::string base = name.substr(0, at + 1), rest = name.substr(at + kCarto.size());
        for (const auto& [other, time] : m_times) {
            // The length test leaves at least one character for the reference and keeps prefix and
            // suffix from overlapping, so the subtraction below cannot wrap.
            if (other == name || other.size() <= base.size() + rest.size() ||
                other.compare(0, base.size(), base) != 0 ||
                other.compare(other.size() - rest.size(), rest.size(), rest) != 0)
                continue;
            const std::string reference =
                other.substr(base.size(), other.size() - base.size() - rest.size());
            // A slash left in the middle means a name with more parts, not a plain reference.
            if (reference.find('/') != std::string::npos)
                continue;
            // A ratio below 1 means the engine took less time per item.
            std::printf("%-44s %-10s %14.2f %14.2f %8.3f\n", (name.substr(0, at) + rest).c_str(),
                        reference.c_str(), carto, time, carto / time);
        }
    }
}

Geos::Geos() : m_ctx(GEOS_init_r()) {}
Geos::~Geos() {
    GEOS_finish_r(m_ctx);
}

namespace {
GEOSCoordSequence* sequence(GEOSContextHandle_t ctx, const std::vector<TFloatPoint>& points,
                            bool close) {
    const unsigned n = unsigned(points.size()) + (close ? 1 : 0);
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
    for (unsigned i = 0; i < n; ++i) {
        // With close set, the extra index wraps to the first point: for 4 points, i = 4 reads
        // points[0]. GEOS needs linear rings closed this way.
        const TFloatPoint& p = points[i % points.size()];
        GEOSCoordSeq_setXY_r(ctx, s, i, p.X, p.Y);
    }
    return s;
}
}  // namespace

GEOSGeometry* Geos::lineString(const std::vector<TFloatPoint>& points) const {
    return GEOSGeom_createLineString_r(m_ctx, sequence(m_ctx, points, false));
}

GEOSGeometry* Geos::point(const TFloatPoint& p) const {
    return GEOSGeom_createPointFromXY_r(m_ctx, p.X, p.Y);
}

// Needs at least the outer ring. The polygon takes over the shell and the holes, so the caller
// destroys only the polygon.
GEOSGeometry* Geos::polygon(const std::vector<std::vector<TFloatPoint>>& rings) const {
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(m_ctx, sequence(m_ctx, rings[0], true));
    std::vector<GEOSGeometry*> holes;
    for (std::size_t i = 1; i < rings.size(); ++i)
        holes.push_back(GEOSGeom_createLinearRing_r(m_ctx, sequence(m_ctx, rings[i], true)));
    return GEOSGeom_createPolygon_r(m_ctx, shell, holes.data(), unsigned(holes.size()));
}

std::vector<TFloatPoint> randomPoints(std::mt19937& rng, std::size_t n, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<TFloatPoint> out(n);
    for (auto& p : out)
        p = {d(rng), d(rng)};
    return out;
}

std::vector<TFloatPoint> starRing(std::mt19937& rng, std::size_t n, TFloatPoint centre, double r0,
                                  double r1) {
    std::uniform_real_distribution<double> d(r0, r1);
    std::vector<TFloatPoint> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Angles grow evenly, so the vertices keep their order around the centre whatever radii
        // are drawn. The last vertex does not repeat the first.
        const double a = 2 * std::numbers::pi * double(i) / double(n), r = d(rng);
        out[i] = {centre.X + r * std::cos(a), centre.Y + r * std::sin(a)};
    }
    return out;
}

std::vector<TFloatPoint> randomWalk(std::mt19937& rng, std::size_t n, TFloatPoint start,
                                    double step) {
    std::uniform_real_distribution<double> d(-step, step);
    std::vector<TFloatPoint> out(n);
    TFloatPoint p = start;
    for (auto& q : out) {
        q = p;
        // x changes by between -0.5 and 1.5 steps, half a step to the right on average, while y
        // has no drift.
        p = {p.X + step * 0.5 + d(rng), p.Y + d(rng)};
    }
    return out;
}

}  // namespace kdv::carto::bench
