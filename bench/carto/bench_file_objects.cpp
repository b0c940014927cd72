// The map tables' objects against the plain ones, in the same run: building the file objects of
// every record of a 100,000-object mixed table (against the plain geometry of the same records
// from the generic factory), and 2,000 haloed text lines drawn through their file objects on a
// 1280 x 800 image (against a QPainter loop with the same nine draws of each text).

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "BenchSupport.h"
#include "carto/core/ByteStream.h"
#include "carto/core/CgfFile.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "carto/paint/QtCanvas.h"
#include "carto/paint/QtTextMeasurer.h"

namespace kdv::carto::bench {
namespace {

struct StoredObject {
    TSpatialObjInfo Info;
    QByteArray Data;
};

// Writes a table of 25,000 objects of each kind in memory, walks its chain once and keeps every
// record's info and data. Both builders then start from the same list, with no table reading in
// their time.
const std::vector<StoredObject>& mixedRecords() {
    static const std::vector<StoredObject> records = [] {
        MapSetOptions s;
        s.Seed = 202;
        s.Extents = {-54, -19, -44, -26};
        s.Regions = 25000;
        s.Roads = 25000;
        s.Points = 25000;
        s.Texts = 25000;
        TableStore store(MapSetGenerator::images(s).Graphic);
        CgfFile table(store, QStringLiteral("mixed.cgf"));
        table.open({});
        std::vector<StoredObject> out;
        CgfFile::ChainWalk walk(table);
        std::int32_t offset;
        CgfRecord r;
        while (walk.next(offset, r))
            out.push_back({r.info(), table.readData(r)});
        return out;
    }();
    return records;
}

// Both factories run through this one loop, so only the factory call differs between them.
template <class Factory>
void buildAll(benchmark::State& state, Factory factory) {
    const auto& records = mixedRecords();
    for (auto _ : state) {
        for (const StoredObject& o : records) {
            // A new stream for each object, so reading begins at the start of its data on every
            // pass.
            ByteStream data(o.Data);
            // The object goes out of scope at the end of this step, so the time covers its release
            // as well as its construction.
            auto obj = factory(o.Info, data);
            benchmark::DoNotOptimize(obj.get());
        }
    }
    state.counters["items"] = double(records.size());
}

void Build_carto(benchmark::State& state) {
    buildAll(state, &TSpatialObjE2_CGF::CreateFromObjInfo);
}

void Build_plain(benchmark::State& state) {
    buildAll(state, &TSpatialObjE2::CreateFromObjInfo);
}

constexpr int kTexts = 2000;
// The top is 800 and the bottom 0: map y grows upwards, while device rows grow downwards.
const TFloatRect kView{0, 800, 1280, 0};  // one map unit a pixel

// QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
// When an application already exists, nothing is done, the text measurer included.
void ensureGui() {
    static int argc = 1;
    static char name[] = "bench_carto";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt reads the platform name while the application is constructed, so it must be set
        // first. Offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        InstallQtTextMeasurer();
    }
}

const std::vector<std::unique_ptr<TTextlineD2_CGF>>& haloTexts() {
    static const std::vector<std::unique_ptr<TTextlineD2_CGF>> texts = [] {
        // Both text benchmarks fetch these texts before they paint, so this call also makes sure
        // the application exists by then.
        ensureGui();
        std::mt19937 rng(303);
        std::uniform_real_distribution<double> x(0, 1200), y(20, 800), h(10, 24), a(-60, 60);
        const QString fonts[] = {"Arial", "Liberation Sans", "DejaVu Sans"};
        std::vector<std::unique_ptr<TTextlineD2_CGF>> out;
        for (int i = 0; i < kTexts; ++i) {
            auto t = std::make_unique<TTextlineD2_CGF>();
            t->SetText(QStringLiteral("Rua %1").arg(i));
            t->SetFontName(fonts[i % 3]);
            t->SetHeight(h(rng));
            // Every fourth text is level and the others turn by up to 60 degrees either way, so
            // both kinds of drawing are measured.
            t->SetAngle(i % 4 == 0 ? 0 : a(rng));
            t->Position().SetXY(x(rng), y(rng));
            // The three colour bytes are equal, so their order does not matter, and the value
            // matches the QColor(0x20, 0x20, 0x20) of the painter loop.
            t->TextColor = 0x202020;
            t->Brush = {0xFFFFFF, bsSolid};
            t->Effect = efHalo;
            out.push_back(std::move(t));
        }
        return out;
    }();
    return texts;
}

void HaloText_carto(benchmark::State& state) {
    const auto& texts = haloTexts();
    QImage image(1280, 800, QImage::Format_RGB32);
    const TWDTransform t(kView, {0, 0, 1280, 800});
    for (auto _ : state) {
        image.fill(Qt::white);
        QtCanvas canvas(image, 96);
        for (const auto& text : texts)
            text->Draw(canvas, t);
    }
    state.counters["items"] = kTexts;
}

void HaloText_painter(benchmark::State& state) {
    const auto& texts = haloTexts();
    QImage image(1280, 800, QImage::Format_RGB32);
    const TWDTransform t(kView, {0, 0, 1280, 800});
    // The eight neighbours at one pixel; with the text itself this makes the nine draws.
    const QPoint halo[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const auto& text : texts) {
            QFont font(text->FontName());
            // setPixelSize needs a positive size, so the sign of the converted length is dropped.
            font.setPixelSize(std::abs(t.LengthToDevice(text->Height())));
            const QFontMetricsF metrics(font, &image);
            const QPoint p = t.ToDevice(text->Position().Pos());
            painter.setFont(font);
            // save and restore bracket each draw, so the shift and rotation of one do not add to
            // the next.
            const auto draw = [&](QPoint at, const QColor& color) {
                painter.save();
                painter.translate(at);
                // QPainter turns clockwise for positive angles, hence the minus sign for angles
                // counted the other way.
                painter.rotate(-text->Angle());
                painter.setPen(color);
                // drawText places the baseline, so it is raised by the descent to put the bottom
                // of the text at the anchor: with a descent of 4 the baseline is at y = -4.
                painter.drawText(QPointF(0, -metrics.descent()), text->Text());
                painter.restore();
            };
            for (QPoint d : halo)
                draw(p + d, Qt::white);
            // Drawn last, so the dark text lies over its white halo.
            draw(p, QColor(0x20, 0x20, 0x20));
        }
    }
    state.counters["items"] = kTexts;
}

}  // namespace

BENCHMARK(Build_carto)->Name("CgfFileObjects100k/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(Build_plain)->Name("CgfFileObjects100k/plain")->Unit(benchmark::kMillisecond);
BENCHMARK(HaloText_carto)->Name("CgfHaloText2000/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(HaloText_painter)->Name("CgfHaloText2000/painter")->Unit(benchmark::kMillisecond);

}  // namespace kdv::carto::bench
