// Drawing a whole map table onto a 1280 x 800 RGB32 image, against a plain QPainter loop drawing
// the same shapes (already in device pixels, same pen and brush) on the same image: 100,000
// polyline sets and 20,000 filled region sets, caches on.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include "BenchDraw.h"
#include "BenchSupport.h"
#include "carto/core/CgfTable.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/paint/ColorMap.h"
#include "carto/paint/QtCanvas.h"

namespace kdv::carto::bench {
namespace {

const TRect kDevice{0, 0, 1280, 800};

// The directory object removes its files when it is destroyed, so it is kept beside the path that
// points into it.
struct DrawCase {
    QTemporaryDir dir;
    QString file;
    TFloatRect view;
    std::vector<CaptureCanvas::Shape> shapes;
    int objects = 0;
};

// Each of the two cases is built on its first use and then kept until the program ends. A file
// name that is still empty marks a case not yet built.
const DrawCase& drawCase(bool regions) {
    static DrawCase cases[2];
    DrawCase& c = cases[regions ? 1 : 0];
    if (!c.file.isEmpty())
        return c;
    MapSetOptions s;
    s.Seed = regions ? 411 : 409;
    s.Columns = 32;
    s.Rows = 32;
    if (regions) {
        s.Regions = c.objects = 20000;
        s.MaxRingVertices = 20;
    } else {
        s.Roads = c.objects = 100000;
        s.MaxRoadVertices = 10;
    }
    c.file = c.dir.filePath(QStringLiteral("draw.cgf"));
    MapSetGenerator::write(s, c.file);
    TCGFTable t;
    t.setDiskLocation(c.file);
    t.setActive(true);
    t.GetTableExtents(c.view);
    // Draws the table once onto a canvas that records shapes instead of painting them. The
    // QPainter loop replays these, so it has no reading or map transform to do.
    CaptureCanvas capture;
    bool cancel = false;
    t.DrawObjects(c.view, capture, cancel, 0, nullptr, nullptr, kDevice);
    c.shapes = std::move(capture.shapes);
    return c;
}

// Opens its own table on the stored file. Opening is not timed, but the caches start empty, so the
// first iteration may also pay for filling them.
void Draw_carto(benchmark::State& state, bool regions) {
    const DrawCase& c = drawCase(regions);
    TCGFTable t;
    t.setDiskLocation(c.file);
    t.setActive(true);
    t.setCacheGraphic(true);
    t.setCacheIndex(true);
    QImage image(kDevice.Right, kDevice.Bottom, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QtCanvas canvas(image);
        bool cancel = false;
        t.DrawObjects(c.view, canvas, cancel, 0, nullptr, nullptr, kDevice);
    }
    state.counters["items"] = c.objects;
}

void Draw_qpainter(benchmark::State& state, bool regions) {
    const DrawCase& c = drawCase(regions);
    QImage image(kDevice.Right, kDevice.Bottom, QImage::Format_RGB32);
    for (auto _ : state) {
        // Clearing the image is timed here as it is in the engine's loop, so it weighs on both
        // sides alike.
        image.fill(Qt::white);
        drawShapes(image, c.shapes);
    }
    state.counters["items"] = c.objects;
}

// The last argument arrives as regions. Name replaces the default name, so that the two sides pair
// by case.
BENCHMARK_CAPTURE(Draw_carto, lines, false)
    ->Name("CgfDrawPolylines100k/carto")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw_qpainter, lines, false)
    ->Name("CgfDrawPolylines100k/qpainter")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw_carto, regions, true)
    ->Name("CgfDrawRegions20k/carto")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw_qpainter, regions, true)
    ->Name("CgfDrawRegions20k/qpainter")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
