// Point location in a 10,000-vertex region set with holes, and crossing tests between
// 1,000-vertex lines, engine and GEOS.

#include <memory>

#include "BenchSupport.h"
#include "carto/core/RegionSet.h"

namespace kdv::carto::bench {
namespace {

constexpr int kQueries = 10000;
constexpr int kLinePairs = 50;

// The same rings feed both sides: the engine through region, GEOS through the polygon built from
// rings.
struct RegionData {
    std::vector<std::vector<TFloatPoint>> rings;  // outer 8,000 vertices, four holes of 500
    std::unique_ptr<TSimplePolyRgnSetD2> region;
    std::vector<TFloatPoint> queries;
};

const RegionData& regionData() {
    static const RegionData d = [] {
        RegionData d;
        std::mt19937 rng(12);
        d.rings.push_back(starRing(rng, 8000, {0, 0}, 80, 100));
        // The centres lie about 42.4 from the origin and the radii stay within 20, so the holes
        // reach at most 62.4, inside the outer ring's smallest radius of 80. Neighbouring centres
        // are 60 apart, so the holes do not meet.
        for (const TFloatPoint c : {TFloatPoint{30, 30}, {-30, 30}, {-30, -30}, {30, -30}})
            d.rings.push_back(starRing(rng, 500, c, 10, 20));
        d.region = std::make_unique<TSimplePolyRgnSetD2>();
        for (const auto& r : d.rings)
            d.region->Outline().AddPolygon(TPolyLineD2(r));
        // The square's corners lie outside the outer ring, and some points fall in the holes, so
        // both answers occur.
        d.queries = randomPoints(rng, kQueries, -100, 100);
        return d;
    }();
    return d;
}

void PointInRegion_carto(benchmark::State& state) {
    const RegionData& d = regionData();
    // Summed over all iterations, so dividing by their number gives the hits of one pass. A point
    // on the boundary counts too, as it does with the GEOS intersects test.
    std::size_t inside = 0;
    for (auto _ : state)
        for (const TFloatPoint& p : d.queries)
            inside += d.region->Locate(p) != plOutside;
    benchmark::DoNotOptimize(inside);
    state.counters["items"] = kQueries;
    state.counters["hits"] = double(inside) / double(state.iterations());
}

void PointInRegionRayCast_carto(benchmark::State& state) {
    const RegionData& d = regionData();
    const std::vector<RingSpan> rings = d.region->Outline().Rings();
    std::size_t inside = 0;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            inside += locateByRayCast(rings, d.queries[i]) != plOutside;
    benchmark::DoNotOptimize(inside);
    state.counters["items"] = 100;
}

// One query on a freshly changed set: the band index is built again every time.
void PointInRegionCold_carto(benchmark::State& state) {
    const RegionData& d = regionData();
    const TVectorD2 none(0, 0);
    std::size_t inside = 0, i = 0;
    for (auto _ : state) {
        // A shift by zero leaves the coordinates as they are but counts as a change. The const
        // reference protects the pointer, not the region behind it, so this acts on the set the
        // other benchmarks share.
        d.region->Translate(none);
        // The index wraps around the query list, so the loop can run for any number of iterations.
        inside += d.region->Locate(d.queries[i++ % d.queries.size()]) != plOutside;
    }
    benchmark::DoNotOptimize(inside);
}

void PointInRegion_geos(benchmark::State& state) {
    const RegionData& d = regionData();
    Geos geos;
    GEOSGeometry* polygon = geos.polygon(d.rings);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.ctx(), polygon);
    // The point geometries are made up front, so the loop times the tests alone.
    std::vector<GEOSGeometry*> points;
    for (const TFloatPoint& p : d.queries)
        points.push_back(geos.point(p));
    GEOSPreparedIntersects_r(geos.ctx(), prepared, points[0]);  // builds the locator
    std::size_t inside = 0;
    for (auto _ : state)
        for (GEOSGeometry* p : points)
            inside += GEOSPreparedIntersects_r(geos.ctx(), prepared, p) == 1;
    benchmark::DoNotOptimize(inside);
    state.counters["items"] = kQueries;
    state.counters["hits"] = double(inside) / double(state.iterations());
    for (GEOSGeometry* p : points)
        GEOSGeom_destroy_r(geos.ctx(), p);
    // The prepared geometry refers to the polygon, so it is destroyed first. All of this must
    // happen while the context is still alive.
    GEOSPreparedGeom_destroy_r(geos.ctx(), prepared);
    GEOSGeom_destroy_r(geos.ctx(), polygon);
}

// a and b hold the plain vertices for GEOS, and setA and setB the same lines for the engine;
// position i in all four belongs to pair i.
struct LineData {
    std::vector<std::vector<TFloatPoint>> a, b;
    std::vector<std::unique_ptr<TPolyLineSetD2>> setA, setB;
};

// Walks of 1,000 vertices heading right; pairs start at different heights, so some cross.
const LineData& lineData() {
    static const LineData d = [] {
        LineData d;
        std::mt19937 rng(13);
        for (int i = 0; i < kLinePairs; ++i) {
            d.a.push_back(randomWalk(rng, 1000, {0, 0}, 1));
            // Start heights run 0, 2, ... 48 and then repeat, so pairs 0 and 25 both start at
            // height 0, on the very point where their partner starts, and are sure to touch.
            d.b.push_back(randomWalk(rng, 1000, {0, double(i % 25) * 2}, 1));
            for (auto* side : {&d.setA, &d.setB}) {
                side->push_back(std::make_unique<TPolyLineSetD2>());
                // The address of the vector being filled tells which of the two walks to add.
                side->back()->AddLine(TPolyLineD2(side == &d.setA ? d.a.back() : d.b.back()));
            }
        }
        return d;
    }();
    return d;
}

// Warm runs keep whatever the lines built in earlier tests, and cold runs drop it before each
// pair. The cold time therefore includes the rebuilding and is set against plain GEOS, the warm
// one against prepared GEOS.
void lineLineCarto(benchmark::State& state, bool warm) {
    const LineData& d = lineData();
    std::size_t crossings = 0;
    const TVectorD2 none(0, 0);
    for (auto _ : state)
        for (int i = 0; i < kLinePairs; ++i) {
            if (!warm) {  // drop what the lines keep between tests
                d.setA[i]->Translate(none);
                d.setB[i]->Translate(none);
            }
            crossings += d.setA[i]->Intersects(*d.setB[i]);
        }
    benchmark::DoNotOptimize(crossings);
    state.counters["items"] = kLinePairs;
    state.counters["crossings"] = double(crossings) / double(state.iterations());
}

void LineLine_carto(benchmark::State& state) {
    lineLineCarto(state, false);
}
void LineLinePrepared_carto(benchmark::State& state) {
    lineLineCarto(state, true);
}

void lineLineGeos(benchmark::State& state, bool prepare) {
    const LineData& d = lineData();
    Geos geos;
    std::vector<GEOSGeometry*> a, b;
    std::vector<const GEOSPreparedGeometry*> prepared;
    for (int i = 0; i < kLinePairs; ++i) {
        a.push_back(geos.lineString(d.a[i]));
        b.push_back(geos.lineString(d.b[i]));
        // Only the first line of each pair is prepared. The extra test before the loop makes GEOS
        // build what it creates on first use, so that work is not timed.
        if (prepare) {
            prepared.push_back(GEOSPrepare_r(geos.ctx(), a.back()));
            GEOSPreparedIntersects_r(geos.ctx(), prepared.back(), b.back());
        }
    }
    std::size_t crossings = 0;
    for (auto _ : state)
        for (int i = 0; i < kLinePairs; ++i)
            crossings += (prepare ? GEOSPreparedIntersects_r(geos.ctx(), prepared[i], b[i])
                                  : GEOSIntersects_r(geos.ctx(), a[i], b[i])) == 1;
    benchmark::DoNotOptimize(crossings);
    state.counters["items"] = kLinePairs;
    state.counters["crossings"] = double(crossings) / double(state.iterations());
    // Without prepare this list is empty and the loop does nothing. Prepared geometries go before
    // the lines they refer to.
    for (auto* p : prepared)
        GEOSPreparedGeom_destroy_r(geos.ctx(), p);
    for (auto* g : a)
        GEOSGeom_destroy_r(geos.ctx(), g);
    for (auto* g : b)
        GEOSGeom_destroy_r(geos.ctx(), g);
}

void LineLine_geos(benchmark::State& state) {
    lineLineGeos(state, false);
}
void LineLinePrepared_geos(benchmark::State& state) {
    lineLineGeos(state, true);
}

BENCHMARK(PointInRegion_carto)->Name("PointInRegionSet/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(PointInRegion_geos)->Name("PointInRegionSet/geos")->Unit(benchmark::kMillisecond);
// This name and the ray-cast one below have no "/carto" part, so they appear in the normal output
// but not in the ratio table.
BENCHMARK(PointInRegionCold_carto)
    ->Name("PointInRegionSetFirstQuery")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PointInRegionRayCast_carto)
    ->Name("PointInRegionSetRayCast")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LineLine_carto)->Name("LineLine/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(LineLine_geos)->Name("LineLine/geos")->Unit(benchmark::kMillisecond);
BENCHMARK(LineLinePrepared_carto)->Name("LineLinePrepared/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(LineLinePrepared_geos)->Name("LineLinePrepared/geos")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
