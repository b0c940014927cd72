// 10,000,000 segment-segment intersection tests and point-segment distances, engine and GEOS.

#include <memory>

#include "BenchSupport.h"
#include "carto/core/Segment.h"

namespace kdv::carto::bench {
namespace {

// One benchmark iteration covers all kPairs pairs, so each reported time is for 10,000 operations,
// not for one.
constexpr int kPairs = 10000;
constexpr int kRounds = 1000;  // kPairs x kRounds = 10,000,000 operations

// The same geometry in two forms: engine objects, and the plain coordinates from which the GEOS
// geometries are built. Index i means the same shape in a and aEnds, in b and bEnds, and in points
// and pointPos.
struct SegmentData {
    std::vector<std::unique_ptr<TLineSegD2>> a, b;
    std::vector<std::unique_ptr<TPointD2>> points;
    std::vector<std::vector<TFloatPoint>> aEnds, bEnds;
    std::vector<TFloatPoint> pointPos;
};

// Built on the first call and then shared, read-only, by the four benchmarks. The generator is
// seeded with a constant and drawn from in a fixed order; moving one of the randomPoints calls
// changes the data.
const SegmentData& data() {
    static const SegmentData d = [] {
        SegmentData d;
        std::mt19937 rng(11);
        const auto starts = randomPoints(rng, 2 * kPairs, 0, 100);
        const auto steps = randomPoints(rng, 2 * kPairs, -60, 60);
        d.pointPos = randomPoints(rng, kPairs, 0, 100);
        for (int i = 0; i < 2 * kPairs; ++i) {
            // The second end is the first plus a step: a start of (10, 20) with a step of (-30, 5)
            // ends at (-20, 25).
            const TFloatPoint p0 = starts[i], p1{p0.X + steps[i].X, p0.Y + steps[i].Y};
            (i % 2 ? d.b : d.a).push_back(std::make_unique<TLineSegD2>(p0, p1));
            (i % 2 ? d.bEnds : d.aEnds).push_back({p0, p1});
        }
        for (const auto& p : d.pointPos)
            d.points.push_back(std::make_unique<TPointD2>(p));
        return d;
    }();
    return d;
}

void SegSeg_carto(benchmark::State& state) {
    const SegmentData& d = data();
    std::size_t crossings = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            bool cross, parallel;
            double t1, t2;
            IntersectSegSeg(*d.a[i], *d.b[i], cross, parallel, t1, t2);
            crossings += cross;
        }
    }
    benchmark::DoNotOptimize(crossings);
    state.counters["items"] = kPairs;
    // The sum runs over every round, so it is divided by the rounds: 2,500,000 hits in 1,000
    // rounds show as 2,500 per pass. The engine and GEOS figures can then be compared as a check
    // on the results.
    state.counters["crossings"] = double(crossings) / double(state.iterations());
}

void SegSeg_geos(benchmark::State& state) {
    const SegmentData& d = data();
    Geos geos;
    std::vector<GEOSGeometry*> a, b;
    // The geometries are made before the timed loop, so their construction is not measured. They
    // belong to this function and are destroyed below, while the context of geos still exists.
    for (int i = 0; i < kPairs; ++i) {
        a.push_back(geos.lineString(d.aEnds[i]));
        b.push_back(geos.lineString(d.bEnds[i]));
    }
    std::size_t crossings = 0;
    // GEOSIntersects_r answers 1 for true, 0 for false and 2 for an exception; the comparison
    // keeps a 2 from being added as two crossings.
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            crossings += GEOSIntersects_r(geos.ctx(), a[i], b[i]) == 1;
    benchmark::DoNotOptimize(crossings);
    state.counters["items"] = kPairs;
    state.counters["crossings"] = double(crossings) / double(state.iterations());
    for (auto* g : a)
        GEOSGeom_destroy_r(geos.ctx(), g);
    for (auto* g : b)
        GEOSGeom_destroy_r(geos.ctx(), g);
}

void PointSeg_carto(benchmark::State& state) {
    const SegmentData& d = data();
    double sum = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            sum += SqrDistPointSeg(*d.points[i], *d.a[i]);
    // Using the sum after the loop keeps the compiler from dropping the distance calls as dead
    // code.
    benchmark::DoNotOptimize(sum);
    state.counters["items"] = kPairs;
}

void PointSeg_geos(benchmark::State& state) {
    const SegmentData& d = data();
    Geos geos;
    std::vector<GEOSGeometry*> lines, points;
    for (int i = 0; i < kPairs; ++i) {
        lines.push_back(geos.lineString(d.aEnds[i]));
        points.push_back(geos.point(d.pointPos[i]));
    }
    double sum = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            double dist = 0;
            GEOSDistance_r(geos.ctx(), points[i], lines[i], &dist);
            // GEOS gives the plain distance and the engine the squared one, so it is squared here:
            // a distance of 3 adds 9 on both sides.
            sum += dist * dist;
        }
    benchmark::DoNotOptimize(sum);
    state.counters["items"] = kPairs;
    for (auto* g : lines)
        GEOSGeom_destroy_r(geos.ctx(), g);
    for (auto* g : points)
        GEOSGeom_destroy_r(geos.ctx(), g);
}

BENCHMARK(SegSeg_carto)
    ->Name("SegmentSegment/carto")
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SegSeg_geos)
    ->Name("SegmentSegment/geos")
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PointSeg_carto)
    ->Name("PointSegment/carto")
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PointSeg_geos)
    ->Name("PointSegment/geos")
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
