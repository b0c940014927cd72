// Centroids as GetObjInfo computes them for the map tables: an area of 10,000 vertices at map
// coordinates (engine and GEOS), and Bezier pieces, smooth and turning back on themselves.

#include <memory>

#include "BenchSupport.h"
#include "carto/core/Bezier.h"
#include "carto/core/RegionSet.h"

namespace kdv::carto::bench {
namespace {

struct AreaData {
    std::vector<std::vector<TFloatPoint>> rings;  // outer 9,000 vertices, two holes of 500
    std::unique_ptr<TSimplePolyRgnSetD2> region;
};

// Degrees around Sao Paulo, a few kilometres across.
const AreaData& areaData() {
    static const AreaData d = [] {
        AreaData d;
        std::mt19937 rng(14);
        const TFloatPoint c{-46.63, -23.55};
        d.rings.push_back(starRing(rng, 9000, c, 0.02, 0.03));
        for (const double dx : {0.01, -0.01}) {  // holes run the other way round
            auto hole = starRing(rng, 500, {c.X + dx, c.Y}, 0.002, 0.004);
            d.rings.emplace_back(hole.rbegin(), hole.rend());
        }
        d.region = std::make_unique<TSimplePolyRgnSetD2>();
        for (const auto& r : d.rings)
            d.region->Outline().AddPolygon(TPolyLineD2(r));
        return d;
    }();
    return d;
}

void AreaCentroid_carto(benchmark::State& state) {
    const AreaData& d = areaData();
    TPointD2 c;
    for (auto _ : state)
        d.region->GetCentroid(c);
    benchmark::DoNotOptimize(c.X());
    state.counters["items"] = 1;
}

void AreaCentroid_geos(benchmark::State& state) {
    const AreaData& d = areaData();
    Geos geos;
    GEOSGeometry* polygon = geos.polygon(d.rings);
    for (auto _ : state) {
        GEOSGeometry* c = GEOSGetCentroid_r(geos.ctx(), polygon);
        benchmark::DoNotOptimize(c);
        GEOSGeom_destroy_r(geos.ctx(), c);
    }
    state.counters["items"] = 1;
    GEOSGeom_destroy_r(geos.ctx(), polygon);
}

void curveCentroid(benchmark::State& state, std::vector<TFloatPoint> points) {
    const TPolyBezierCurveD2 chain(std::move(points));
    TPointD2 c;
    for (auto _ : state)
        chain.GetCentroid(c);
    benchmark::DoNotOptimize(c.X());
}

// An arch in degrees: the integral settles on its own.
void CurveCentroidSmooth(benchmark::State& state) {
    curveCentroid(state, {{-46.63, -23.55}, {-46.62, -23.54}, {-46.61, -23.54}, {-46.60, -23.55}});
}

// Stops and runs back twice: the rounds run to their cap.
void CurveCentroidTurningBack(benchmark::State& state) {
    curveCentroid(state, {{0, 0}, {5, 0}, {-1, 0}, {2, 0}});
}

BENCHMARK(AreaCentroid_carto)->Name("AreaCentroid/carto")->Unit(benchmark::kMicrosecond);
BENCHMARK(AreaCentroid_geos)->Name("AreaCentroid/geos")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveCentroidSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(CurveCentroidTurningBack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
