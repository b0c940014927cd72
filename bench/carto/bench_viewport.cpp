// The map viewport against plain references, in the same run: a full redraw of a 1280 x 800 view
// of 100,000 polylines (against a QPainter loop drawing the same polylines), a view of 1% of a
// 1,000,000-object indexed table (against the loop drawing only that view's objects, and the
// same view of the table unindexed), the partial redraw after moving one object (against the
// full redraw), automatic labels of 2,000 roads without overlaps (against overlaps allowed), and
// a mouse move during a pan and during a selection drag (event and paint onto an image, against a
// QPainter loop drawing the same pictures at the same offsets on the same image).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchDraw.h"
#include "BenchSupport.h"
#include "carto/core/CgfTable.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/widgets/GraphicViewport.h"

namespace kdv::carto::bench {
namespace {

// The origin is 0, so Right and Bottom also serve as the width and height of the widget and of the
// images.
const TRect kDevice{0, 0, 1280, 800};
// Left, top, right, bottom in map units, with y growing upwards: 10 wide and 7 high.
const TFloatRect kExtents{-54, -19, -44, -26};

// A generated table on disk and the viewport that shows it. The viewport's layer list refers to
// the table, so the viewport is declared after it and would be destroyed before it.
struct Map {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TCGFTable> table;
    std::unique_ptr<TGraphicViewport> viewport;
    std::vector<CaptureCanvas::Shape> shapes;  // the view's objects in device pixels
    int objects = 0;

    // Writes the file once; later changes of index mode go through reopen, which reads the same
    // file again without generating it.
    void open(const MapSetOptions& o, bool indexed = true) {
        file = dir.filePath(QStringLiteral("map.cgf"));
        MapSetGenerator::write(o, file);
        objects = o.objectCount();
        reopen(indexed);
    }
    void reopen(bool indexed) {
        // The old viewport goes first, because its layers still point at the table that the next
        // line replaces.
        viewport.reset();
        table = std::make_unique<TCGFTable>();
        table->setObjectName(QStringLiteral("cgfMapa"));
        table->setDiskLocation(file);
        table->setReadOnly(false);
        table->setActive(true);
        // The index is switched off only once the table is active. The caches are turned on for
        // both kinds, so the indexed and unindexed views differ just in the index.
        if (!indexed)
            table->setIndexed(false);
        table->setCacheGraphic(true);
        table->setCacheIndex(true);
        viewport = std::make_unique<TGraphicViewport>();
        viewport->resize(kDevice.Right, kDevice.Bottom);
        viewport->show();
        viewport->Layers().AddLayer(table.get());
    }
    // Shows r in the viewport, then draws the same table onto a capturing canvas to collect the
    // shapes for the QPainter references. It asks for Actual(), the rectangle the viewport settled
    // on, not r, so both sides cover the same area.
    void view(const TFloatRect& r) {
        viewport->Display().SetRequested(r);
        viewport->Redraw();
        CaptureCanvas capture;
        bool cancel = false;
        shapes.clear();
        table->DrawObjects(viewport->Display().Actual(), capture, cancel, 0, nullptr, nullptr,
                           kDevice);
        shapes = std::move(capture.shapes);
    }
};

// Built on first use and shared by the redraw, move and gesture benchmarks, so a view, mode or
// object position left by one is what the next one finds. The Map is held by reference and not
// deleted, which keeps its widget from being destroyed after the QApplication at exit.
Map& roadsMap() {
    static Map& m = *[] {
        MapSetOptions o;
        o.Seed = 501;
        o.Extents = kExtents;
        o.Roads = 100000;
        o.MaxRoadVertices = 10;
        o.Columns = 64;
        o.Rows = 64;
        auto* m = new Map;
        m->open(o);
        m->view({});
        return m;
    }();
    return m;
}

void Redraw_carto(benchmark::State& state) {
    Map& m = roadsMap();
    for (auto _ : state)
        m.viewport->Redraw();
    state.counters["items"] = m.objects;
}

void Redraw_qpainter(benchmark::State& state) {
    Map& m = roadsMap();
    QImage image(kDevice.Right, kDevice.Bottom, QImage::Format_RGB32);
    for (auto _ : state) {
        // The clearing is timed too, since a full redraw also has to produce the background.
        image.fill(Qt::white);
        drawShapes(image, m.shapes);
    }
    state.counters["items"] = m.objects;
}

// A tenth of the width and of the height: 1% of the area.
const TFloatRect kOnePercent{-50.3, -22.1, -49.3, -22.8};

// The 1,000,000 objects (700,000 + 250,000 + 40,000 + 10,000) are written once, on the first call,
// and opened indexed. Asking for the other mode reopens that file with a new table and viewport.
Map& bigMap(bool indexed) {
    static Map& m = *[] {
        MapSetOptions o;
        o.Seed = 202;
        o.Extents = kExtents;
        o.Points = 700000;
        o.Roads = 250000;
        o.Regions = 40000;
        o.Texts = 10000;
        o.Columns = 64;
        o.Rows = 64;
        auto* m = new Map;
        m->open(o);
        return m;
    }();
    if (m.table->Indexed() != indexed) {
        m.reopen(indexed);
    }
    // A new viewport does not have this view requested yet, so the first call and each reopening
    // set it and capture the shapes again; otherwise the existing view and shapes are kept.
    if (m.viewport->Display().Requested() != kOnePercent)
        m.view(kOnePercent);
    return m;
}

void View_carto(benchmark::State& state) {
    Map& m = bigMap(true);
    for (auto _ : state)
        m.viewport->Redraw();
    state.counters["items"] = 1;
    // The number of shapes captured for the view, to set beside the time: it is what the QPainter
    // loop draws.
    state.counters["shapes"] = double(m.shapes.size());
}

void View_unindexed(benchmark::State& state) {
    Map& m = bigMap(false);
    for (auto _ : state)
        m.viewport->Redraw();
    state.counters["items"] = 1;
}

void View_qpainter(benchmark::State& state) {
    Map& m = bigMap(true);
    QImage image(kDevice.Right, kDevice.Bottom, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        drawShapes(image, m.shapes);
    }
    state.counters["items"] = 1;
}

void Move_carto(benchmark::State& state) {
    Map& m = roadsMap();
    // The empty rectangle brings back the full view, whatever an earlier benchmark requested.
    m.viewport->Display().SetRequested({});
    m.viewport->Redraw();
    double d = 0.01;
    for (auto _ : state) {
        // No Redraw follows: what is timed is the move and the repainting it sets off itself. The
        // sign of d flips each time, so object 1 goes 0.01 out and 0.01 back and does not drift
        // away over many iterations.
        m.table->MoveObject(1, d, d);
        d = -d;
    }
    state.counters["items"] = 1;
}

void Move_full(benchmark::State& state) {
    Map& m = roadsMap();
    for (auto _ : state)
        m.viewport->Redraw();
    state.counters["items"] = 1;
}

// A road map and the in-memory table, inserted as a second layer, whose object count gives the
// number of labels.
struct Labelled {
    Map roads;
    std::unique_ptr<TCGFTable> labels;
};

Labelled& labelledRoads() {
    static Labelled& l = *[] {
        MapSetOptions o;
        o.Seed = 777;
        o.Extents = kExtents;
        o.Roads = 2000;
        o.RoadStep = 0.02;
        auto* l = new Labelled;
        l->roads.open(o);
        l->labels = std::make_unique<TCGFTable>();
        l->labels->setObjectName(QStringLiteral("cgfRotulos"));
        l->labels->setRamFile(true);
        l->labels->CreateTable();
        l->roads.viewport->Layers().InsertLayer(l->labels.get(), 0);
        l->roads.viewport->Display().SetRequested({});
        l->roads.viewport->Redraw();
        // The label table was inserted at 0, which pushed the roads to index 1. Labels() relies on
        // the same order.
        TLayerListItem* roads = l->roads.viewport->Layers().GetItem(1);
        roads->State().SetAutoLabel(true);
        // Each road gets its own text from its id, for example "Rodovia 5" for id 5.
        roads->AutoLabelParams.OnGetLabelText = [](int, QString& text, int id) {
            text = QStringLiteral("Rodovia %1").arg(id);
        };
        return l;
    }();
    return l;
}

// The two variants share one map and differ only in AllowOverlap, which is set on every call
// because the previous variant leaves its value behind.
void Labels(benchmark::State& state, bool allowOverlap) {
    Labelled& l = labelledRoads();
    TLayerList& layers = l.roads.viewport->Layers();
    layers.GetItem(1)->AutoLabelParams.AllowOverlap = allowOverlap;
    // With automatic redraw off, the loop times the generation of the labels and not the
    // repainting they would cause.
    l.roads.viewport->SetAutoRedraw(false);
    for (auto _ : state) {
        bool cancel = false;
        layers.GenerateAutoLabels(cancel);
    }
    state.counters["items"] = 2000;
    // Read after the loop, so it is the table's content after the last generation, not a sum over
    // the iterations.
    state.counters["labels"] = l.labels->GetObjectCount();
}

void Labels_carto(benchmark::State& state) {
    Labels(state, false);
}
void Labels_overlap(benchmark::State& state) {
    Labels(state, true);
}

// A gesture on the 100,000-polyline view: the pointer moving to and fro, each move painted.
struct Gesture {
    QImage surface{kDevice.Right, kDevice.Bottom, QImage::Format_RGB32};
    QPoint down{640, 400};

    // Leaves any earlier gesture mode first, then redraws the full view, makes the layer editable,
    // and only then enters the mode and presses the button at down. The pictures the moves use are
    // therefore those of the full view.
    explicit Gesture(TViewportMode mode) {
        Map& m = roadsMap();
        m.viewport->SetMode(vpmUserDefined);
        m.viewport->Display().SetRequested({});
        m.viewport->Redraw();
        m.viewport->Layers().GetItem(0)->State().SetEditable(true);
        m.viewport->SetMode(mode);
        m.viewport->MouseDown(m.viewport->MouseEventAt(down));
        // The selection drag also waits on the move timer; calling its handler here gets past it
        // without running the event loop.
        if (mode == vpmSelectIndiv)
            m.viewport->MoveTimerFired();
    }
    // Leaves the gesture mode, so the shared viewport is not still in a drag when the next
    // benchmark uses it.
    ~Gesture() { roadsMap().viewport->SetMode(vpmUserDefined); }
    // Alternates between two places, (677, 389) for odd i and (617, 419) for even i, so each move
    // really changes the offset.
    QPoint pointer(int i) const { return down + QPoint(i % 2 ? 37 : -23, i % 2 ? -11 : 19); }
};

void GestureMove_carto(benchmark::State& state, TViewportMode mode) {
    Map& m = roadsMap();
    Gesture g(mode);
    int i = 0;
    for (auto _ : state) {
        const QPointF p = g.pointer(++i);
        QMouseEvent move(QEvent::MouseMove, p, m.viewport->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the move before it returns, and render paints the widget onto the
        // surface at once. Each iteration therefore holds exactly one move and one paint, with no
        // merging of updates by the event loop.
        QCoreApplication::sendEvent(m.viewport.get(), &move);
        m.viewport->render(&g.surface, {}, {}, QWidget::RenderFlags());
    }
    state.counters["items"] = 1;
}

void PanMove_carto(benchmark::State& state) {
    GestureMove_carto(state, vpmPan);
}

void DragMove_carto(benchmark::State& state) {
    GestureMove_carto(state, vpmSelectIndiv);
}

void PanMove_qpainter(benchmark::State& state) {
    Map& m = roadsMap();
    Gesture g(vpmPan);
    // The same Gesture as in the measured case prepares this picture; the loop only copies it.
    const QImage& main = m.viewport->MainPicture();
    const int w = kDevice.Right, h = kDevice.Bottom;
    int i = 0;
    for (auto _ : state) {
        const QPoint p = g.pointer(++i), d = p - g.down;
        QPainter painter(&g.surface);
        // Fills just the strips that the shifted picture leaves bare. For an offset of (37, -11)
        // they are 37 pixels at the left and 11 at the bottom, from y = 789; for (-23, 19), 23
        // pixels at the right, from x = 1257, and 19 at the top.
        painter.fillRect(d.x() < 0 ? QRect(w + d.x(), 0, -d.x(), h) : QRect(0, 0, d.x(), h),
                         Qt::white);
        painter.fillRect(d.y() < 0 ? QRect(0, h + d.y(), w, -d.y()) : QRect(0, 0, w, d.y()),
                         Qt::white);
        painter.drawImage(d, main);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(g.down, p);
    }
    state.counters["items"] = 1;
}

void DragMove_qpainter(benchmark::State& state) {
    Map& m = roadsMap();
    Gesture g(vpmSelectIndiv);
    const QImage &main = m.viewport->MainPicture(), &selection = m.viewport->SelectionPicture();
    int i = 0;
    for (auto _ : state) {
        const QPoint d = g.pointer(++i) - g.down;
        QPainter painter(&g.surface);
        // The main picture stays in place and covers the whole surface, so nothing needs clearing;
        // only the selection is drawn at the offset.
        painter.drawImage(0, 0, main);
        painter.drawImage(d, selection);
    }
    state.counters["items"] = 1;
}

BENCHMARK(Redraw_carto)->Name("ViewportRedraw100k/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(Redraw_qpainter)->Name("ViewportRedraw100k/qpainter")->Unit(benchmark::kMillisecond);
BENCHMARK(View_carto)->Name("ViewportView1pctOf1M/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(View_qpainter)->Name("ViewportView1pctOf1M/qpainter")->Unit(benchmark::kMillisecond);
// Registered after the two indexed cases, so running in this order reopens the big table only
// once.
BENCHMARK(View_unindexed)->Name("ViewportView1pctOf1M/unindexed")->Unit(benchmark::kMillisecond);
BENCHMARK(Move_carto)->Name("ViewportMoveOne/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(Move_full)->Name("ViewportMoveOne/full")->Unit(benchmark::kMillisecond);
BENCHMARK(Labels_carto)->Name("AutoLabels2000/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(Labels_overlap)->Name("AutoLabels2000/overlap")->Unit(benchmark::kMillisecond);
BENCHMARK(PanMove_carto)->Name("PanMove100k/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(PanMove_qpainter)->Name("PanMove100k/qpainter")->Unit(benchmark::kMillisecond);
BENCHMARK(DragMove_carto)->Name("SelectionDragMove100k/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(DragMove_qpainter)->Name("SelectionDragMove100k/qpainter")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
