// The map view's interaction modes driven by mouse events in world coordinates over memory and
// disk tables: zoom and pan, the ruler, creation of every kind (also read back from disk),
// selection across layers, vertex drags and selection moves, the gesture's end on errors and
// cancels; and a few real mouse sequences on the offscreen widget with the overlay and cursors.
#include <QBitmap>
#include <QGuiApplication>
#include <QtTest>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/Errors.h"
#include "carto/paint/ColorMap.h"
#include "carto/paint/QtTextMeasurer.h"
#include "carto/widgets/GraphicViewport.h"
#include "carto/widgets/MapCursors.h"
#include "support/MemoryTables.h"
#include "support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

// A 500 x 500 control showing 0..100 on both axes: one pixel is 0.2 map units.
std::unique_ptr<TGraphicViewport> squareViewport() {
    auto vp = std::make_unique<TGraphicViewport>();
    vp->setObjectName(QStringLiteral("vpMapa"));
    vp->resize(500, 500);
    vp->show();
    return vp;
}

void showSquare(TGraphicViewport& vp) {
    vp.Display().SetRequested({0, 100, 100, 0});
    vp.Redraw();
}

// The table as the one editable layer of a shown square view in vpmSelectIndiv, the object
// at pick clicked, so that it is being edited.
std::unique_ptr<TGraphicViewport> editing(TCGFTable& t, const TFloatPoint& pick) {
    auto vp = squareViewport();
    vp->Layers().AddLayer(&t);
    vp->Layers().GetItem(0)->State().SetEditable(true);
    showSquare(*vp);
    vp->SetMode(vpmSelectIndiv);
    vp->MouseDown({vp->WorldToDevice(pick), pick, Qt::LeftButton, {}});
    vp->MouseUp({vp->WorldToDevice(pick), pick, Qt::LeftButton, {}});
    return vp;
}

// The table as the one layer of a shown square view in the given mode.
std::unique_ptr<TGraphicViewport> showing(TCGFTable& t, TViewportMode mode) {
    auto vp = squareViewport();
    vp->Layers().AddLayer(&t);
    showSquare(*vp);
    vp->SetMode(mode);
    return vp;
}

// The table as the one editable layer of a shown square view in the given creation mode.
std::unique_ptr<TGraphicViewport> creating(TCGFTable& t, TViewportMode mode) {
    auto vp = squareViewport();
    vp->Layers().AddLayer(&t);
    vp->Layers().GetItem(0)->State().SetEditable(true);
    showSquare(*vp);
    vp->SetMode(mode);
    return vp;
}

// The points of a stored one-part geometry record.
QList<TFloatPoint> storedPoints(const ByteStream& record) {
    ByteStream s(record.data());
    QList<TFloatPoint> points;
    s.readI32();
    const int n = s.readI32();
    for (int i = 0; i < n; ++i) {
        const double x = s.readF64();
        points << TFloatPoint{x, s.readF64()};
    }
    return points;
}

int addLine(TCGFTable& t, std::initializer_list<TFloatPoint> points) {
    ByteStream s = onePart(points);
    // Blue: the gestures' figures are the black pixels.
    return t.AddPolyline(s, CanvasPen{0xFF0000, 2, psSolid, pmCopy});
}

MapMouseEvent at(const TGraphicViewport& vp, const TFloatPoint& w, Qt::KeyboardModifiers m = {}) {
    return {vp.WorldToDevice(w), w, Qt::LeftButton, m};
}

void click(TGraphicViewport& vp, const TFloatPoint& w, Qt::KeyboardModifiers m = {}) {
    vp.MouseDown(at(vp, w, m));
    vp.MouseUp(at(vp, w, m));
}

void drag(TGraphicViewport& vp, const TFloatPoint& from, const TFloatPoint& to,
          Qt::KeyboardModifiers m = {}) {
    vp.MouseDown(at(vp, from, m));
    vp.MouseMove(at(vp, to, m));
    vp.MouseUp(at(vp, to, m));
}

// As Qt sends it: press, release, double click, release.
void doubleClick(TGraphicViewport& vp, const TFloatPoint& w) {
    click(vp, w);
    vp.DblClick(at(vp, w));
    vp.MouseUp(at(vp, w));
}

// Presses on a handle of the edited object, holds until the move timer engages the drag, moves
// to drop and releases there; the kind of drag the press prepared.
int dragHandle(TGraphicViewport& vp, const TFloatPoint& grab, const TFloatPoint& drop) {
    vp.MouseDown(at(vp, grab));
    const int kind = vp.Gesture().PendingDrag;
    vp.MoveTimerFired();
    vp.MouseMove(at(vp, drop));
    vp.MouseUp(at(vp, drop));
    return kind;
}

QString rect(const TFloatRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// KDV_MAP_TOOLS_PNG=<folder> keeps what the gestures showed, to look at.
void keep(const QImage& image, const QString& name) {
    if (const QString dir = qEnvironmentVariable("KDV_MAP_TOOLS_PNG"); !dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

bool near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

QImage cursorImage(const QCursor& c) {
    return c.bitmap().toImage().convertToFormat(QImage::Format_Mono);
}

bool sameCursor(const QCursor& a, const QCursor& b) {
    return a.hotSpot() == b.hotSpot() && cursorImage(a) == cursorImage(b) &&
           a.mask().toImage() == b.mask().toImage();
}

int blackPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

// A memory table that can be selected and queried but not shown: its layer stays invisible
// even when asked to be visible, and keeps the Selectable it had.
class UnshownTable : public TCGFTable {
public:
    int Capabilities() override { return tcQuery | tcSelect | tcEdit; }
};

// A paint device that keeps the outlines drawn on it, in device pixels: what a widget's paint
// draws, vertex by vertex, without the pixels of a dotted pen.
class OutlineRecorder : public QPaintDevice {
public:
    explicit OutlineRecorder(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Each closed outline drawn, as "x,y x,y ...".
    QStringList Outlines() const { return m_engine.Outlines; }
    // Each line drawn, as "x,y x,y".
    QStringList Lines() const { return m_engine.Lines; }
    // Where each picture was drawn, as "x,y".
    QStringList Images() const { return m_engine.Images; }
    // Each open path drawn, as "x,y x,y ...".
    QStringList Paths() const { return m_engine.Paths; }
    // Each rectangle drawn, as its top-left and bottom-right pixels "x,y x,y".
    QStringList Rects() const { return m_engine.Rects; }
    // The pen of each line, path, outline and rectangle drawn, as "colour width style".
    QStringList Pens() const { return m_engine.Pens; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen)
                m_pen = state.pen();
        }
        void penUsed() {
            Pens << QStringLiteral("%1 %2 %3")
                        .arg(m_pen.color().name())
                        .arg(m_pen.width())
                        .arg(int(m_pen.style()));
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF& r, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {
            Images << QStringLiteral("%1,%2").arg(r.x()).arg(r.y());
        }
        void drawLines(const QLine* lines, int n) override {
            for (int i = 0; i < n; ++i)
                Lines << QStringLiteral("%1,%2 %3,%4")
                             .arg(lines[i].x1())
                             .arg(lines[i].y1())
                             .arg(lines[i].x2())
                             .arg(lines[i].y2());
            penUsed();
        }
        void drawLines(const QLineF* lines, int n) override {
            for (int i = 0; i < n; ++i) {
                const QLine l = lines[i].toLine();
                drawLines(&l, 1);
            }
        }
        Type type() const override { return User; }
        void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override {
            QStringList xy;
            for (int i = 0; i < n; ++i)
                xy << QStringLiteral("%1,%2").arg(points[i].x()).arg(points[i].y());
            (mode == PolylineMode ? Paths : Outlines) << xy.join(u' ');
            penUsed();
        }
        void drawRects(const QRect* rects, int n) override {
            for (int i = 0; i < n; ++i)
                Rects << QStringLiteral("%1,%2 %3,%4")
                             .arg(rects[i].left())
                             .arg(rects[i].top())
                             .arg(rects[i].right())
                             .arg(rects[i].bottom());
            penUsed();
        }
        void drawRects(const QRectF* rects, int n) override {
            for (int i = 0; i < n; ++i) {
                const QRect r = rects[i].toRect();
                drawRects(&r, 1);
            }
        }
        void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
            QPolygon whole;
            for (int i = 0; i < n; ++i)
                whole << points[i].toPoint();
            drawPolygon(whole.constData(), n, mode);
        }
        QStringList Outlines, Lines, Images, Paths, Rects, Pens;
        QPen m_pen;
    };
    QSize m_size;
    mutable Engine m_engine;
};

}  // namespace

class TestMapTools : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { InstallQtTextMeasurer(); }
    void cleanup() { QVERIFY(!QGuiApplication::overrideCursor()); }

    void zoomAndPan_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("zoomFactor");
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<QString>("requested");
        QTest::newRow("zoom in click")
            << int(vpmZoomIn) << 25 << P(50, 50) << P(50, 50) << "10 90 90 10";
        // 3 pixels right and 50 down.
        QTest::newRow("zoom in 3 x 50 drag is a click")
            << int(vpmZoomIn) << 25 << P(40, 60) << P(40.6, 50) << "0 100 80 20";
        // 4 pixels either way is a drag; under 4 down is a click however far right.
        QTest::newRow("zoom in 4 x 50 drag is a rectangle")
            << int(vpmZoomIn) << 25 << P(40, 60) << P(40.8, 50) << "40 60 40.8 50";
        QTest::newRow("zoom in 50 x 3 drag is a click")
            << int(vpmZoomIn) << 25 << P(40, 60) << P(50, 59.4) << "0 100 80 20";
        QTest::newRow("zoom in 50 x 4 drag is a rectangle")
            << int(vpmZoomIn) << 25 << P(40, 60) << P(50, 59.2) << "40 60 50 59.2";
        QTest::newRow("zoom in rectangle")
            << int(vpmZoomIn) << 25 << P(20, 80) << P(60, 40) << "20 80 60 40";
        QTest::newRow("zoom out") << int(vpmZoomOut) << 10 << P(50, 50) << P(50, 50)
                                  << "-5 105 105 -5";
        // 50 pixels right on a 500-pixel control showing 100 units.
        QTest::newRow("pan") << int(vpmPan) << 25 << P(20, 50) << P(30, 50) << "-10 100 90 0";
        // 50 pixels down: the view moves up by 10; up and right: down and left.
        QTest::newRow("pan down") << int(vpmPan) << 25 << P(50, 50) << P(50, 40) << "0 110 100 10";
        QTest::newRow("pan up and right")
            << int(vpmPan) << 25 << P(20, 50) << P(30, 60) << "-10 90 90 -10";
    }
    void zoomAndPan() {
        QFETCH(int, mode);
        QFETCH(int, zoomFactor);
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(QString, requested);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->ZoomFactor = std::uint16_t(zoomFactor);
        vp->SetMode(TViewportMode(mode));
        if (from == to)
            click(*vp, from);
        else
            drag(*vp, from, to);
        QCOMPARE(rect(vp->Display().Requested()), requested);
        QVERIFY(!vp->Gesture().RubberBand);
        // The view was drawn again for the new request.
        QVERIFY(vp->Display().HasSize());
    }

    // The rubber rectangle's corner follows the pointer leftward (to its X) and upward (to its
    // Y less 2, once the pointer is no more than a pixel below the corner), never back.
    void rubberCornerFollows_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("corner");
        for (const TViewportMode mode : {vpmZoomIn, vpmSelectRect}) {
            const char* name = mode == vpmZoomIn ? "zoom" : "select";
            const auto row = [&](const char* what, QPoint pointer, QPoint corner) {
                QTest::addRow("%s, %s", name, what) << int(mode) << pointer << corner;
            };
            row("right and down", {150, 150}, {100, 100});
            row("two pixels below", {150, 102}, {100, 100});
            row("one pixel below", {150, 101}, {100, 99});
            row("level with it", {150, 100}, {100, 98});
            row("above it", {150, 50}, {100, 48});
            row("one pixel left", {99, 150}, {99, 100});
            row("straight below", {100, 150}, {100, 100});
        }
    }
    void rubberCornerFollows() {
        QFETCH(int, mode);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, corner);
        auto vp = squareViewport();
        showSquare(*vp);
        vp->SetMode(TViewportMode(mode));
        const QPoint down(100, 100);
        vp->MouseDown({down, vp->DeviceToWorld(down), Qt::LeftButton, {}});
        vp->MouseMove({pointer, vp->DeviceToWorld(pointer), Qt::LeftButton, {}});
        QCOMPARE(vp->Gesture().DownPoint, corner);
        vp->MouseUp({pointer, vp->DeviceToWorld(pointer), Qt::LeftButton, {}});
    }

    void ruler_data() {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QList<double>>("reports");
        QTest::newRow("map units") << false << QList<double>{0, 0, 5, 11, 0};
        QTest::newRow("measured by the host") << true << QList<double>{0, 0, 10, 22, 0};
    }
    // Each click reports the length so far; the double click reports 0 and ends the gesture.
    void ruler() {
        QFETCH(bool, measured);
        QFETCH(QList<double>, reports);
        auto t = memoryTable(QStringLiteral("r"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        QList<double> seen;
        vp->OnRulerChange = [&](TGraphicViewport*, double d) { seen << d; };
        if (measured)
            vp->OnMeasureDistance = [](TGraphicViewport*, TFloatPoint, TFloatPoint, double& d) {
                d *= 2;
            };
        vp->SetMode(vpmRuler);
        click(*vp, P(0, 0));
        click(*vp, P(3, 4));
        doubleClick(*vp, P(3, 10));
        QCOMPARE(seen, reports);
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QVERIFY(!vp->Gesture().IgnoreNextMouseDown);
        QVERIFY(vp->NeedsRedraw());
        // The next real click starts a new gesture.
        click(*vp, P(50, 50));
        QCOMPARE(vp->Gesture().ClickPoints.size(), std::size_t(1));
        QVERIFY(vp->Gesture().RubberBand);
    }

    void createdObjects_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("point") << int(vpmCreatePoint);
        QTest::newRow("ellipse") << int(vpmCreateEllipse);
        QTest::newRow("circle with shift") << int(vpmCreateEllipse) + 100;
        QTest::newRow("text") << int(vpmCreateText);
        QTest::newRow("polygon") << int(vpmCreatePolygon);
        QTest::newRow("polyline") << int(vpmCreatePolyline);
        QTest::newRow("poly-Bezier") << int(vpmCreatePolyBezier);
    }
    // What each creation mode stores, with the default style, read back after reopening.
    void createdObjects() {
        QFETCH(int, mode);
        const bool shift = mode >= 100;
        mode %= 100;
        const QString file =
            m_dir.filePath(QStringLiteral("criados_%1.cgf").arg(QTest::currentDataTag()));
        auto top = memoryTable(QStringLiteral("fixa"));  // not editable: skipped
        int dpi = 0;
        {
            TCGFTable t;
            t.setObjectName(QStringLiteral("edicao"));
            t.setDiskLocation(file);
            t.setReadOnly(false);
            QVERIFY(t.CreateTable());
            auto vp = squareViewport();
            vp->Layers().AddLayer(top.get());
            vp->Layers().AddLayer(&t);
            vp->Layers().GetItem(1)->State().SetEditable(true);
            showSquare(*vp);
            dpi = vp->logicalDpiY();
            vp->SetMode(TViewportMode(mode));
            int events = 0;
            vp->OnPreCreatePoint = [&](TGraphicViewport*, TGraphicTable*& gt, double&, double&,
                                       std::int16_t&, TColor&, std::int16_t&, bool&) {
                QCOMPARE(gt, &t);
                ++events;
            };
            vp->OnPreCreateEllipse = [&](auto...) { ++events; };
            vp->OnPreCreateText = [&](auto...) { ++events; };
            vp->OnPreCreatePolygon = [&](auto...) { ++events; };
            vp->OnPreCreatePolyline = [&](auto...) { ++events; };
            vp->OnPreCreatePolyBezier = [&](auto...) { ++events; };
            if (mode == vpmCreateEllipse) {
                drag(*vp, P(50, 50), P(60, 45), shift ? Qt::ShiftModifier : Qt::NoModifier);
            } else if (mode == vpmCreatePoint || mode == vpmCreateText) {
                click(*vp, P(20, 30));
            } else {
                click(*vp, P(0, 0));
                click(*vp, P(3, 0));
                doubleClick(*vp, P(3, 3));
                // The press that comes with the double click starts no new figure.
                QVERIFY(vp->Gesture().ClickPoints.empty());
                QVERIFY(!vp->Gesture().RubberBand);
            }
            QCOMPARE(events, 1);
            QCOMPARE(t.GetObjectCount(), 1);
            QCOMPARE(top->GetObjectCount(), 0);
        }
        TCGFTable reopened;
        reopened.setDiskLocation(file);
        reopened.setActive(true);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(reopened.ReadObject(1, info, &record));
        const TObjStyle pen{clBlack, pmCopy, 1, psSolid, 0, 0};
        const TColor creamPalette = 49347583;
        switch (mode) {
            case vpmCreatePoint: {
                QCOMPARE(info.ObjectType, std::uint8_t(3));
                QCOMPARE(info.Centroid, P(20, 30));
                QCOMPARE(info.Style.BrushColor, TColor(255));
                ByteStream s(record.data());
                QCOMPARE(s.readI32(), 1 | 8 << 16);  // shape 1, size 8
                break;
            }
            case vpmCreateEllipse: {
                QCOMPARE(info.ObjectType, std::uint8_t(4));
                const double r = shift ? std::sqrt(125.0) : 0;
                const TFloatRect expected =
                    shift ? TFloatRect{50 - r, 50 + r, 50 + r, 50 - r} : TFloatRect{40, 55, 60, 45};
                QCOMPARE(rect(info.Extents), rect(expected));
                QCOMPARE(info.Style.BrushColor, creamPalette);
                QCOMPARE(info.Style.BrushStyle, std::uint8_t(bsSolid));
                QCOMPARE(info.Style.PenColor, pen.PenColor);
                QCOMPARE(info.Style.PenWidth, pen.PenWidth);
                break;
            }
            case vpmCreateText: {
                QCOMPARE(info.ObjectType, std::uint8_t(2));
                const TTextRec text = TTextRec::decode(record.data());
                QCOMPARE(text.Text, QStringLiteral("Text String"));
                QCOMPARE(text.FontName, QStringLiteral("Arial"));
                QCOMPARE(text.X, 20.0);
                QCOMPARE(text.Y, 30.0);
                QCOMPARE(text.FixedSize, std::int16_t(0));
                // Its pixel width in an 8-point Arial, in map units, and Arial's proportions.
                QFont arial(QStringLiteral("Arial"));
                arial.setPixelSize(int(std::lround(8 * dpi / 72.0)));
                const double pixels = QFontMetricsF(arial).horizontalAdvance(text.Text);
                QVERIFY2(std::abs(text.Width - pixels * 0.2) < 0.05,
                         qPrintable(QString::number(text.Width)));
                QVERIFY(text.Height > 0 && text.Height < text.Width);
                // A background above the plain colours leaves the box clear.
                QCOMPARE(info.Style.BrushColor, TColor(0xF0FBFF));
                QCOMPARE(info.Style.BrushStyle, std::uint8_t(bsClear));
                break;
            }
            case vpmCreatePolygon:
            case vpmCreatePolyline: {
                QCOMPARE(info.ObjectType, std::uint8_t(mode == vpmCreatePolygon ? 0 : 1));
                QCOMPARE(storedPoints(record).mid(0, 3),
                         (QList<TFloatPoint>{P(0, 0), P(3, 0), P(3, 3)}));
                QCOMPARE(info.Style.PenColor, pen.PenColor);
                QCOMPARE(info.Style.PenStyle, pen.PenStyle);
                QCOMPARE(info.Style.PenMode, pen.PenMode);
                if (mode == vpmCreatePolygon)
                    QCOMPARE(info.Style.BrushColor, creamPalette);
                break;
            }
            case vpmCreatePolyBezier: {
                QCOMPARE(info.ObjectType, std::uint8_t(5));
                QCOMPARE(storedPoints(record),
                         (QList<TFloatPoint>{P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(3, 1), P(3, 2),
                                             P(3, 3)}));
                QCOMPARE(info.Style.PenColor, pen.PenColor);
                QCOMPARE(info.Style.PenWidth, pen.PenWidth);
                break;
            }
        }
    }

    // What the pre-create events may change, and what a cancel leaves.
    void preCreateEvents() {
        auto t = memoryTable(QStringLiteral("a"));
        auto other = memoryTable(QStringLiteral("b"));
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmCreateText);
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*& gt, QString& text, double&,
                                  double&, double& w, double& h, double&, CanvasFont&, CanvasBrush&,
                                  bool&) {
            gt = other.get();
            text.clear();
            w = 0;
            h = 4;
        };
        click(*vp, P(10, 10));
        QCOMPARE(t->GetObjectCount(), 0);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(other->ReadObject(1, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        // An empty text is measured as the blank it is stored as: a width, no NaN.
        QCOMPARE(text.Text, QStringLiteral(" "));
        QCOMPARE(text.Height, 4.0);
        QVERIFY(std::isfinite(text.Width) && text.Width > 0);

        vp->SetMode(vpmCreatePolygon);
        bool fired = false;
        vp->OnPreCreatePolygon = [&](TGraphicViewport*, TGraphicTable*&, ByteStream&, CanvasPen&,
                                     CanvasBrush&, bool& cancel) {
            fired = true;
            cancel = true;
        };
        vp->Redraw();
        // Two clicks make no polygon: nothing added, no event, the view drawn again.
        click(*vp, P(10, 10));
        doubleClick(*vp, P(20, 20));
        QVERIFY(!fired);
        QCOMPARE(t->GetObjectCount(), 0);
        QVERIFY(vp->NeedsRedraw());
        vp->Redraw();
        click(*vp, P(10, 10));
        click(*vp, P(20, 10));
        doubleClick(*vp, P(20, 20));
        QVERIFY(fired);
        QCOMPARE(t->GetObjectCount(), 0);
        QVERIFY(vp->NeedsRedraw());
    }

    void creationErrors_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("viewShown");
        QTest::addColumn<QString>("message");
        QTest::newRow("point, no layer")
            << int(vpmCreatePoint) << true << "vpMapa: vpmCreatePoint - No editable/visible layers";
        QTest::newRow("text, no view")
            << int(vpmCreateText) << false
            << "vpMapa: vpmCreateText - Viewport extents is zero. Cannot create object";
        QTest::newRow("ellipse, no layer")
            << int(vpmCreateEllipse) << true
            << "vpMapa: vpmCreateEllipse - No editable/visible layers";
        QTest::newRow("polyline, no view")
            << int(vpmCreatePolyline) << false
            << "vpMapa: vpmCreatePoly - Viewport extents is zero. Cannot create object";
        QTest::newRow("poly-Bezier, no layer")
            << int(vpmCreatePolyBezier) << true
            << "vpMapa: vpmCreatePoly - No editable/visible layers";
    }
    // The error names the viewport and ends the gesture.
    void creationErrors() {
        QFETCH(int, mode);
        QFETCH(bool, viewShown);
        QFETCH(QString, message);
        auto t = memoryTable(QStringLiteral("t"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        if (!viewShown)
            vp->hide();  // never drawn: no view
        vp->Layers().AddLayer(t.get());
        // Editable but hidden does not count.
        vp->Layers().GetItem(0)->State().SetEditable(true);
        vp->Layers().GetItem(0)->State().SetVisible(!viewShown);
        if (viewShown)
            showSquare(*vp);
        vp->SetMode(TViewportMode(mode));
        const MapMouseEvent e{{100, 100}, P(20, 80), Qt::LeftButton, {}};
        const MapMouseEvent e2{{150, 100}, P(30, 80), Qt::LeftButton, {}};
        QString error;
        if (mode == vpmCreatePolyline || mode == vpmCreatePolyBezier) {
            vp->MouseDown(e);
            vp->MouseUp(e);
            vp->MouseDown(e2);
            vp->MouseUp(e2);
            error = errorText([&] { vp->DblClick(e2); });
        } else {
            vp->MouseDown(e);
            error = errorText([&] { vp->MouseUp(e); });
        }
        QCOMPARE(error, message);
        QVERIFY(!vp->Gesture().RubberBand);
        QVERIFY(!vp->Gesture().MouseIsDown);
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QVERIFY(vp->AutoRedraw());
    }

    void selectionAcrossLayers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("pointsSelectable");
        QTest::addColumn<QList<int>>("selected");  // per layer: points, regions, lines
        const auto row = [](const char* tag, TViewportMode mode, bool multi, bool shift,
                            QList<int> selected, bool pointsSelectable = true) {
            QTest::newRow(tag) << int(mode) << multi << shift << pointsSelectable << selected;
        };
        row("click, single", vpmSelectIndiv, false, false, {0, 0, 1});
        row("click, multi, shift", vpmSelectIndiv, true, true, {1, 0, 1});
        row("click, multi, no key", vpmSelectIndiv, true, false, {0, 0, 1});
        row("rectangle, single", vpmSelectRect, false, false, {2, 0, 0});
        // The region meets the rectangle: with MultiSelect each layer selects what meets it.
        row("rectangle, multi", vpmSelectRect, true, false, {2, 1, 1});
        row("rectangle, multi, shift", vpmSelectRect, true, true, {3, 1, 1});
        // A layer that is not asked keeps its selection only with the key held...
        row("rectangle, multi, points fixed", vpmSelectRect, true, false, {0, 1, 1}, false);
        row("rectangle, multi, shift, points fixed", vpmSelectRect, true, true, {1, 1, 1}, false);
        row("circle", vpmSelectCirc, false, false, {1, 0, 0});
        row("polygon", vpmSelectPoly, false, false, {2, 0, 0});
        // ...but for the polygon MultiSelect alone keeps it.
        row("polygon, multi, points fixed", vpmSelectPoly, true, false, {1, 1, 0}, false);
        row("containing", vpmSelectContaining, false, false, {2, 0, 0});
    }
    void selectionAcrossLayers() {
        QFETCH(int, mode);
        QFETCH(bool, multiSelect);
        QFETCH(bool, shift);
        QFETCH(bool, pointsSelectable);
        QFETCH(QList<int>, selected);
        auto points = memoryTable(QStringLiteral("pontos"));
        auto regions = memoryTable(QStringLiteral("regioes"));
        auto lines = memoryTable(QStringLiteral("linhas"));
        points->AddSymbolPoint(1, clBlack, 8, 20, 20);
        points->AddSymbolPoint(1, clBlack, 8, 25, 25);
        const int far = points->AddSymbolPoint(1, clBlack, 8, 80, 80);
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        regions->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        addLine(*lines, {P(60, 20), P(90, 20)});
        auto vp = squareViewport();
        for (TCGFTable* t : {points.get(), regions.get(), lines.get()})
            vp->Layers().AddLayer(t);
        showSquare(*vp);
        vp->MultiSelect = multiSelect;
        vp->Layers().GetItem(0)->State().SetSelectable(pointsSelectable);
        QVERIFY(points->AddSelectionObject(far, false));
        vp->SetMode(TViewportMode(mode));
        const Qt::KeyboardModifiers keys = shift ? Qt::ShiftModifier : Qt::NoModifier;
        switch (mode) {
            case vpmSelectIndiv:
                click(*vp, P(75, 20), keys);
                break;
            case vpmSelectRect:
                drag(*vp, P(15, 45), P(95, 5), keys);
                break;
            case vpmSelectCirc:
                // Radius 4 about (25, 25): the point at (20, 20) lies 7 away.
                drag(*vp, P(25, 25), P(25, 29), keys);
                break;
            case vpmSelectPoly:
                click(*vp, P(15, 15));
                click(*vp, P(30, 15));
                click(*vp, P(30, 30));
                doubleClick(*vp, P(15, 30));
                break;
            case vpmSelectContaining:
                click(*vp, P(35, 35));
                break;
        }
        const QList<int> counts{points->GetSelectionCount(), regions->GetSelectionCount(),
                                lines->GetSelectionCount()};
        QCOMPARE(counts, selected);
        QVERIFY(vp->AutoRedraw());
        QVERIFY(!vp->Gesture().RubberBand);
    }

    // A layer whose table is gone (freed without telling the view) stops every selection with
    // the message of its mode; the cursor and AutoRedraw come back.
    void selectionOverAGoneTable_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("click") << int(vpmSelectIndiv) << "SelectIndiv: Invalid GraphicTable";
        QTest::newRow("rectangle") << int(vpmSelectRect) << "SelectRect: Invalid GraphicTable";
        QTest::newRow("circle") << int(vpmSelectCirc) << "SelectCirc: Invalid GraphicTable";
        QTest::newRow("polygon") << int(vpmSelectPoly) << "SelectPoly: Invalid GraphicTable";
        QTest::newRow("containing")
            << int(vpmSelectContaining) << "SelectContaining: Invalid GraphicTable";
    }
    void selectionOverAGoneTable() {
        QFETCH(int, mode);
        QFETCH(QString, message);
        auto regions = memoryTable(QStringLiteral("regioes"));
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        regions->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        auto gone = memoryTable(QStringLiteral("sumida"));
        addLine(*gone, {P(60, 20), P(90, 20)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(regions.get());
        vp->Layers().AddLayer(gone.get());
        showSquare(*vp);
        gone->RemoveViewport(vp.get());
        gone.reset();
        QCOMPARE(vp->Layers().Count(), 2);
        vp->SetMode(TViewportMode(mode));
        QString error;
        if (mode == vpmSelectPoly) {
            click(*vp, P(15, 15));
            click(*vp, P(30, 15));
            error = errorText([&] { doubleClick(*vp, P(15, 30)); });
        } else {
            // Away from the region: the containing search goes on to the gone layer.
            error = errorText([&] { drag(*vp, P(70, 70), P(80, 80)); });
        }
        QCOMPARE(error, message);
        QVERIFY(vp->AutoRedraw());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // An invisible layer loses Selectable when a selection reaches it and is not asked.
    void selectionSkipsAnInvisibleLayer_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("click") << int(vpmSelectIndiv);
        QTest::newRow("rectangle") << int(vpmSelectRect);
        QTest::newRow("circle") << int(vpmSelectCirc);
    }
    void selectionSkipsAnInvisibleLayer() {
        QFETCH(int, mode);
        UnshownTable hidden;
        hidden.setObjectName(QStringLiteral("oculta"));
        hidden.setReadOnly(false);
        hidden.setRamFile(true);
        QVERIFY(hidden.CreateTable());
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        hidden.AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        auto vp = squareViewport();
        vp->MultiSelect = true;
        vp->Layers().AddLayer(&hidden);
        TLayerState& state = vp->Layers().GetItem(0)->State();
        state.SetVisible(true);
        QVERIFY(!state.Visible());
        QVERIFY(state.Selectable());
        showSquare(*vp);
        vp->SetMode(TViewportMode(mode));
        if (mode == vpmSelectIndiv)
            click(*vp, P(20, 20));
        else
            drag(*vp, P(25, 25), P(45, 5));
        QVERIFY(!state.Selectable());
        QCOMPARE(hidden.GetSelectionCount(), 0);
    }

    // A selection that raises still gives back the cursor and AutoRedraw.
    void selectionErrorRestores() {
        auto t = memoryTable(QStringLiteral("t"));
        addLine(*t, {P(10, 10), P(20, 20)});
        t->OnSelectionChange = [](TSpatialObjTable*) { throw CEError("handler failed"); };
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        for (TViewportMode mode : {vpmSelectIndiv, vpmSelectRect}) {
            vp->SetMode(mode);
            const QString error = errorText([&] { drag(*vp, P(15, 15), P(25, 5)); });
            QCOMPARE(error, QStringLiteral("handler failed"));
            QVERIFY(vp->AutoRedraw());
            QVERIFY(!QGuiApplication::overrideCursor());
            QVERIFY(!vp->Gesture().MouseIsDown);
        }
    }

    // Held for the move delay, a corner of the edited ellipse is dragged: the box stays a
    // rectangle about the opposite corner. Also after reopening the table.
    void ellipseCornerDrag() {
        const QString file = m_dir.filePath(QStringLiteral("elipse.cgf"));
        {
            TCGFTable t;
            t.setDiskLocation(file);
            t.setReadOnly(false);
            QVERIFY(t.CreateTable());
            const int id = t.AddEllipsePen({40, 55, 60, 45}, CanvasPen{}, CanvasBrush{});
            auto vp = squareViewport();
            vp->Layers().AddLayer(&t);
            vp->Layers().GetItem(0)->State().SetEditable(true);
            showSquare(*vp);
            vp->SetMode(vpmSelectIndiv);
            click(*vp, P(50, 50));
            QVERIFY(vp->Editor().EditActive);
            QCOMPARE(vp->Editor().EditId, id);
            QCOMPARE(vp->Editor().EditVertices.size(), std::size_t(4));
            // The handle of the top-right corner is drawn in the selection colour.
            vp->Redraw();
            const QPoint corner = vp->WorldToDevice(P(60, 55));
            QCOMPARE(QColor(vp->SelectionPicture().pixel(corner + QPoint(2, 2))),
                     toQColor(vp->SelectColor()));
            vp->MouseDown(at(*vp, P(60.4, 55.4)));  // 2 pixels off the corner
            QVERIFY(vp->MoveTimer().isActive());
            QCOMPARE(vp->Gesture().PendingDrag, int(dkBoxCorner));
            vp->MoveTimerFired();
            vp->MouseMove(at(*vp, P(70, 60)));
            vp->MouseUp(at(*vp, P(70, 60)));
            TFloatRect e;
            t.GetObjectExtents(id, e);
            QCOMPARE(rect(e), QStringLiteral("40 60 70 45"));
            // Still edited, with the new corners.
            QVERIFY(vp->Editor().EditActive);
            QCOMPARE(vp->Editor().EditVertices[2].X, 70.0);
        }
        TCGFTable reopened;
        reopened.setDiskLocation(file);
        reopened.setActive(true);
        TSpatialObjInfo info;
        QVERIFY(reopened.ReadObject(1, info, nullptr));
        QCOMPARE(rect(info.Extents), QStringLiteral("40 60 70 45"));
    }

    // Every corner of an edited ellipse's box can be dragged: the opposite corner stays and the
    // ellipse fills the box between it and the dropped corner.
    void ellipseEachCornerDrag_data() {
        QTest::addColumn<TFloatPoint>("grab");
        QTest::addColumn<TFloatPoint>("drop");
        QTest::addColumn<QString>("extents");
        // The box runs 40..60 by 45..55.
        QTest::newRow("bottom left") << P(40, 45) << P(30, 35) << "30 55 60 35";
        QTest::newRow("top left") << P(40, 55) << P(30, 65) << "30 65 60 45";
        QTest::newRow("top right") << P(60, 55) << P(70, 60) << "40 60 70 45";
        QTest::newRow("bottom right") << P(60, 45) << P(75, 40) << "40 55 75 40";
    }
    void ellipseEachCornerDrag() {
        QFETCH(TFloatPoint, grab);
        QFETCH(TFloatPoint, drop);
        QFETCH(QString, extents);
        auto t = memoryTable(QStringLiteral("elipses"));
        const int id = t->AddEllipsePen({40, 55, 60, 45}, CanvasPen{}, CanvasBrush{});
        auto vp = editing(*t, P(50, 50));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, grab));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkBoxCorner));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, drop));
        vp->MouseUp(at(*vp, drop));
        TFloatRect e;
        t->GetObjectExtents(id, e);
        QCOMPARE(rect(e), extents);
    }

    // Only the left button works the modes: another button reaches OnMouseDown and OnMouseUp
    // and nothing else.
    void otherButtonsOnlyReachTheEvents_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("zoom in") << int(vpmZoomIn);
        QTest::newRow("rectangle selection") << int(vpmSelectRect);
        QTest::newRow("pan") << int(vpmPan);
    }
    void otherButtonsOnlyReachTheEvents() {
        QFETCH(int, mode);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->SetMode(TViewportMode(mode));
        QList<int> downs, ups;
        vp->OnMouseDown = [&](TGraphicViewport*, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                              int) { downs << int(b); };
        vp->OnMouseUp = [&](TGraphicViewport*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
            ups << int(b);
        };
        const auto right = [&](const TFloatPoint& w) {
            return MapMouseEvent{vp->WorldToDevice(w), w, Qt::RightButton, {}};
        };
        vp->MouseDown(right(P(5, 60)));
        QVERIFY(!vp->Gesture().MouseIsDown);
        QVERIFY(!vp->Gesture().RubberBand);
        vp->MouseMove(right(P(45, 40)));
        vp->MouseUp(right(P(45, 40)));
        QCOMPARE(downs, QList<int>{int(Qt::RightButton)});
        QCOMPARE(ups, QList<int>{int(Qt::RightButton)});
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("0 100 100 0"));
        QCOMPARE(t->GetSelectionCount(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A click selects what lies within one pixel of it (0.2 map units here), no further.
    void clickSelectsWithinOnePixel_data() {
        QTest::addColumn<int>("pixelsBelow");
        QTest::addColumn<int>("selected");
        QTest::newRow("on the line") << 0 << 1;
        QTest::newRow("one pixel below") << 1 << 1;
        QTest::newRow("two pixels below") << 2 << 0;
    }
    void clickSelectsWithinOnePixel() {
        QFETCH(int, pixelsBelow);
        QFETCH(int, selected);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        const MapMouseEvent e =
            vp->MouseEventAt(vp->WorldToDevice(P(25, 50)) + QPoint(0, pixelsBelow));
        vp->MouseDown(e);
        vp->MouseUp(e);
        QCOMPARE(t->GetSelectionCount(), selected);
    }

    // An info click reports the object under the pointer, and nothing where there is none.
    void infoClick_data() {
        QTest::addColumn<TFloatPoint>("where");
        QTest::addColumn<int>("reported");  // the id, 0 for no report
        QTest::newRow("on the line") << P(25, 50) << 1;
        QTest::newRow("away from it") << P(25, 70) << 0;
    }
    void infoClick() {
        QFETCH(TFloatPoint, where);
        QFETCH(int, reported);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->SetMode(vpmInfo);
        QList<int> ids;
        vp->OnInfoClick = [&](TGraphicViewport*, TGraphicTable*& table, int id) {
            QCOMPARE(table, static_cast<TGraphicTable*>(t.get()));
            ids << id;
        };
        click(*vp, where);
        QCOMPARE(ids, reported ? QList<int>{reported} : QList<int>{});
    }

    // A new object goes to the first layer that is editable and visible: an editable layer
    // that cannot be shown is passed over.
    void creationPassesOverAnInvisibleEditableLayer() {
        UnshownTable hidden;
        hidden.setReadOnly(false);
        hidden.setRamFile(true);
        QVERIFY(hidden.CreateTable());
        auto shown = memoryTable(QStringLiteral("visivel"));
        auto vp = squareViewport();
        vp->Layers().AddLayer(&hidden);
        vp->Layers().AddLayer(shown.get());
        TLayerState& first = vp->Layers().GetItem(0)->State();
        first.SetEditable(true);
        first.SetVisible(true);
        QVERIFY(first.Editable() && !first.Visible());
        vp->Layers().GetItem(1)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmCreatePoint);
        click(*vp, P(30, 30));
        QCOMPARE(hidden.GetObjectCount(), 0);
        QCOMPARE(shown->GetObjectCount(), 1);
    }

    // A selection is moved only in editable layers: a layer made read-only after its object was
    // selected keeps the object where it is, although the press still engages the move.
    void selectionMoveOnlyInEditableLayers() {
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        QVERIFY(vp->Gesture().SelectionMovable);
        vp->Layers().GetItem(0)->State().SetEditable(false);
        vp->MouseDown(at(*vp, P(25, 50)));
        vp->MoveTimerFired();
        QCOMPARE(vp->Gesture().DragKind, int(dkMoveSelection));
        vp->MouseMove(at(*vp, P(35, 50)));
        vp->MouseUp(at(*vp, P(35, 50)));
        TFloatRect e;
        t->GetObjectExtents(id, e);
        QCOMPARE(rect(e), QStringLiteral("10 50 40 50"));
    }

    // In the middle of a multi-click gesture another button's click adds no point.
    void rulerIgnoresOtherButtons() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->SetMode(vpmRuler);
        QList<double> lengths;
        vp->OnRulerChange = [&](TGraphicViewport*, double d) { lengths << d; };
        click(*vp, P(10, 10));
        click(*vp, P(10, 20));
        QCOMPARE(lengths, (QList<double>{0, 10}));
        const MapMouseEvent right{vp->WorldToDevice(P(30, 20)), P(30, 20), Qt::RightButton, {}};
        vp->MouseDown(right);
        vp->MouseUp(right);
        QCOMPARE(lengths, (QList<double>{0, 10}));
        QCOMPARE(vp->Gesture().ClickPoints.size(), std::size_t(2));
    }

    // A handle is hit by a press less than 4 pixels from its vertex on both axes.
    void handleReach_data() {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("hit");
        QTest::newRow("3 right") << QPoint(3, 0) << true;
        QTest::newRow("4 right") << QPoint(4, 0) << false;
        QTest::newRow("3 up") << QPoint(0, -3) << true;
        QTest::newRow("4 up") << QPoint(0, -4) << false;
        QTest::newRow("3 left, 3 down") << QPoint(-3, 3) << true;
        QTest::newRow("3 left, 4 down") << QPoint(-3, 4) << false;
    }
    void handleReach() {
        QFETCH(QPoint, offset);
        QFETCH(bool, hit);
        auto t = memoryTable(QStringLiteral("alcance"));
        t->AddEllipsePen({40, 55, 60, 45}, CanvasPen{}, CanvasBrush{});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        click(*vp, P(50, 50));
        QVERIFY(vp->Editor().EditActive);
        const QPoint corner = vp->WorldToDevice(P(60, 55));
        QCOMPARE(vp->Editor().HitHandle(corner + offset), hit ? int(dkBoxCorner) : int(dkNone));
    }

    // The rotation handle turns the text about its anchor towards the pointer; its size stays.
    void textTurnedAboutAnchor() {
        auto t = memoryTable(QStringLiteral("textos"));
        const int id = t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        click(*vp, P(30, 22));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, P(40, 20)));  // the bottom-right corner turns
        QCOMPARE(vp->Gesture().PendingDrag, int(dkTurnText));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(20, 50)));
        vp->MouseUp(at(*vp, P(20, 50)));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QVERIFY2(near(text.Angle, 90) && near(text.Width, 20) && near(text.Height, 5),
                 qPrintable(
                     QStringLiteral("%1 %2 %3").arg(text.Angle).arg(text.Width).arg(text.Height)));
        QCOMPARE(P(text.X, text.Y), P(20, 20));
    }

    // A press on a vertex of an edited polygon prepares a drag between its two ring
    // neighbours: the ring's first vertex joins the last one, the last joins the first.
    void ringVertexNeighbours_data() {
        QTest::addColumn<TFloatPoint>("grab");
        QTest::addColumn<TFloatPoint>("before");
        QTest::addColumn<TFloatPoint>("after");
        QTest::newRow("first vertex") << P(10, 10) << P(10, 40) << P(40, 10);
        QTest::newRow("inner vertex") << P(40, 10) << P(10, 10) << P(40, 40);
        QTest::newRow("last vertex") << P(10, 40) << P(40, 40) << P(10, 10);
    }
    void ringVertexNeighbours() {
        QFETCH(TFloatPoint, grab);
        QFETCH(TFloatPoint, before);
        QFETCH(TFloatPoint, after);
        auto t = memoryTable(QStringLiteral("areas"));
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        t->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        auto vp = editing(*t, P(25, 25));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, grab));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkVertex));
        QCOMPARE(vp->Editor().NeighbourA, vp->WorldToDevice(before));
        QCOMPARE(vp->Editor().NeighbourB, vp->WorldToDevice(after));
        vp->MouseUp(at(*vp, grab));
    }

    // The handles in the selection picture: a text's turning handle is a circle of radius 5 in
    // the selection colour with a black dot of radius 2; a box corner a square in the selection
    // colour reaching 3 pixels from the vertex.
    void handlePictures() {
        auto t = memoryTable(QStringLiteral("textos"));
        t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        t->AddEllipsePen({60, 75, 80, 65}, CanvasPen{}, CanvasBrush{});
        auto vp = editing(*t, P(30, 22));
        const auto along = [&](QPoint c, QPoint step) {
            QString out;
            const QImage& picture = vp->SelectionPicture();
            for (int k = 1; k <= 7; ++k) {
                const QRgb px = picture.pixel(c + k * step);
                out += qAlpha(px) == 0                             ? u'.'
                       : (px & 0xFFFFFF) == 0                      ? u'k'
                       : QColor(px) == toQColor(vp->SelectColor()) ? u'r'
                                                                   : u'?';
            }
            return out;
        };
        QVERIFY(vp->Editor().EditActive);
        vp->Redraw();
        // Right of and below the text's bottom-right corner, outside its box.
        const QPoint turn = vp->WorldToDevice(P(40, 20));
        QCOMPARE(along(turn, {1, 0}).left(4), QStringLiteral("kkrr"));
        QCOMPARE(along(turn, {0, 1}).left(4), QStringLiteral("kkrr"));
        QCOMPARE(along(turn, {1, 0}).mid(6), QStringLiteral("."));
        click(*vp, P(70, 70));
        QVERIFY(vp->Editor().EditActive);
        vp->Redraw();
        // Up and right of the ellipse box's top-right corner: the square's fill, its black
        // outline (the selection pen) 3 pixels away, then nothing.
        const QPoint corner = vp->WorldToDevice(P(80, 75));
        QCOMPARE(along(corner, {1, -1}), QStringLiteral("rrk...."));
    }

    void lineVertexDrag_data() {
        QTest::addColumn<TFloatPoint>("grab");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<TFloatPoint>>("after");
        QTest::addColumn<TFloatPoint>("onFigure");  // a point of the dragged lines
        QTest::newRow("line end") << P(50, 10) << int(dkLineEnd)
                                  << QList{P(10, 10), P(30, 10), P(50, 30)} << P(40, 20);
        QTest::newRow("inner vertex")
            << P(30, 10) << int(dkVertex) << QList{P(10, 10), P(30, 30), P(50, 10)} << P(40, 20);
        QTest::newRow("line start")
            << P(10, 10) << int(dkLineEnd) << QList{P(10, 30), P(30, 10), P(50, 10)} << P(20, 20);
    }
    void lineVertexDrag() {
        QFETCH(TFloatPoint, grab);
        QFETCH(int, kind);
        QFETCH(QList<TFloatPoint>, after);
        QFETCH(TFloatPoint, onFigure);
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 10), P(30, 10), P(50, 10)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        click(*vp, P(20, 10));
        vp->MouseDown(at(*vp, grab));
        QCOMPARE(vp->Gesture().PendingDrag, kind);
        vp->MoveTimerFired();
        const TFloatPoint to{grab.X, 30};
        vp->MouseMove(at(*vp, to));
        // The figure is drawn over the pictures while dragging, and gone after.
        const QRect around(vp->WorldToDevice(onFigure) - QPoint(2, 2), QSize(5, 5));
        const QImage during = vp->grab().toImage();
        keep(during, QStringLiteral("drag_%1").arg(kind));
        QVERIFY(blackPixels(during, around) > 0);
        vp->MouseUp(at(*vp, to));
        QCOMPARE(blackPixels(vp->grab().toImage(), around), 0);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        QCOMPARE(storedPoints(record), after);
    }

    void selectionMove_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<double>("shift");
        QTest::newRow("released before the delay") << false << 0.0;
        QTest::newRow("held for the delay") << true << 10.0;
    }

    // Only a press held for the move delay moves the selection, by the pointer's offset.
    void selectionMove() {
        QFETCH(bool, held);
        QFETCH(double, shift);
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 50), P(40, 50), P(40, 60)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        vp->SetMoveDelay(20);
        click(*vp, P(20, 50));
        QVERIFY(vp->Gesture().SelectionMovable);
        vp->MouseDown(at(*vp, P(25, 50)));
        QCOMPARE(vp->MoveTimer().interval(), 20);
        QVERIFY(vp->MoveTimer().isSingleShot());
        if (held) {
            QTRY_COMPARE(vp->Gesture().DragKind, int(dkMoveSelection));
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        }
        vp->MouseMove(at(*vp, P(35, 50)));
        vp->MouseUp(at(*vp, P(35, 50)));
        QVERIFY(!vp->MoveTimer().isActive());
        TFloatRect e;
        t->GetObjectExtents(id, e);
        QCOMPARE(rect(e), rect({10 + shift, 60, 40 + shift, 50}));
        QCOMPARE(t->GetSelectionCount(), 1);
        QVERIFY(vp->Editor().EditActive);
        QCOMPARE(vp->Editor().EditVertices[0].X, 10 + shift);
    }

    // The selection can be moved only when it lies in editable layers alone: a press then
    // starts the move timer.
    void selectionMovableOnlyInEditableLayers_data() {
        QTest::addColumn<bool>("editableSelected");
        QTest::addColumn<bool>("fixedSelected");
        QTest::addColumn<bool>("movable");
        QTest::newRow("editable layer only") << true << false << true;
        QTest::newRow("fixed layer only") << false << true << false;
        QTest::newRow("both layers") << true << true << false;
        QTest::newRow("nothing") << false << false << false;
    }
    void selectionMovableOnlyInEditableLayers() {
        QFETCH(bool, editableSelected);
        QFETCH(bool, fixedSelected);
        QFETCH(bool, movable);
        auto editable = memoryTable(QStringLiteral("editavel"));
        auto fixed = memoryTable(QStringLiteral("fixa"));
        const int e = addLine(*editable, {P(10, 50), P(40, 50)});
        const int f = addLine(*fixed, {P(60, 50), P(90, 50)});
        auto vp = squareViewport();
        vp->MultiSelect = true;
        vp->Layers().AddLayer(editable.get());
        vp->Layers().AddLayer(fixed.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        vp->Layers().GetItem(1)->State().SetEditable(false);
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        vp->SetMoveDelay(5000);
        if (editableSelected)
            QVERIFY(editable->AddSelectionObject(e, true));
        if (fixedSelected)
            QVERIFY(fixed->AddSelectionObject(f, true));
        QCOMPARE(vp->Gesture().SelectionMovable, movable);
        vp->MouseDown(at(*vp, P(50, 90)));
        QCOMPARE(vp->MoveTimer().isActive(), movable);
        vp->MouseUp(at(*vp, P(50, 90)));
        QVERIFY(!vp->MoveTimer().isActive());
    }

    // Presses wait while a pass runs; a release after an aborted pass only reaches OnMouseUp.
    void passesAndCancels() {
        auto t = memoryTable(QStringLiteral("t"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->SetMode(vpmZoomOut);
        int downs = 0, ups = 0;
        vp->OnMouseDown = [&](auto...) { ++downs; };
        vp->OnMouseUp = [&](auto...) { ++ups; };
        vp->OnPreRedraw = [&](TGraphicViewport* v, Canvas&) { v->MouseDown(at(*v, P(50, 50))); };
        vp->Redraw();
        vp->OnPreRedraw = nullptr;
        QCOMPARE(downs, 0);
        QVERIFY(!vp->Gesture().MouseIsDown);
        vp->MouseDown(at(*vp, P(50, 50)));
        vp->CancelRedraw();
        vp->MouseUp(at(*vp, P(50, 50)));
        QCOMPARE(ups, 1);
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("0 100 100 0"));

        // A cancel ends a multi-click gesture; so does a change of mode.
        vp->SetMode(vpmRuler);
        click(*vp, P(10, 10));
        click(*vp, P(20, 10));
        QCOMPARE(vp->Gesture().ClickPoints.size(), std::size_t(2));
        vp->CancelRedraw();
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QVERIFY(!vp->Gesture().RubberBand);
        QVERIFY(vp->NeedsRedraw());
        vp->Redraw();
        vp->SetMode(vpmPan);
        vp->MouseDown(at(*vp, P(10, 10)));
        QVERIFY(QGuiApplication::overrideCursor());
        vp->SetMode(vpmSelectRect);
        QVERIFY(!vp->Gesture().RubberBand);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void cursors_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("number");  // 0: a shape of Qt's own
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("user defined")
            << int(vpmUserDefined) << 0 << int(Qt::ArrowCursor) << QPoint();
        QTest::newRow("info") << int(vpmInfo) << 30008 << 0 << QPoint(0, 0);
        QTest::newRow("pan") << int(vpmPan) << 30003 << 0 << QPoint(6, 18);
        QTest::newRow("zoom in") << int(vpmZoomIn) << 30001 << 0 << QPoint(13, 13);
        QTest::newRow("zoom out") << int(vpmZoomOut) << 30002 << 0 << QPoint(13, 13);
        QTest::newRow("ruler") << int(vpmRuler) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("select indiv")
            << int(vpmSelectIndiv) << 0 << int(Qt::ArrowCursor) << QPoint();
        QTest::newRow("select circle") << int(vpmSelectCirc) << 30007 << 0 << QPoint(0, 0);
        QTest::newRow("select rect") << int(vpmSelectRect) << 30006 << 0 << QPoint(0, 0);
        QTest::newRow("select poly") << int(vpmSelectPoly) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("containing")
            << int(vpmSelectContaining) << 0 << int(Qt::ArrowCursor) << QPoint();
        QTest::newRow("polygon") << int(vpmCreatePolygon) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("polyline") << int(vpmCreatePolyline) << 0 << int(Qt::CrossCursor)
                                  << QPoint();
        QTest::newRow("point") << int(vpmCreatePoint) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("text") << int(vpmCreateText) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("ellipse") << int(vpmCreateEllipse) << 0 << int(Qt::CrossCursor) << QPoint();
        QTest::newRow("bezier") << int(vpmCreatePolyBezier) << 0 << int(Qt::CrossCursor)
                                << QPoint();
    }
    void cursors() {
        QFETCH(int, mode);
        QFETCH(int, number);
        QFETCH(int, shape);
        QFETCH(QPoint, hotSpot);
        auto vp = squareViewport();
        vp->SetMode(vpmCreatePoint);
        vp->SetMode(TViewportMode(mode));
        if (number == 0) {
            QCOMPARE(int(vp->cursor().shape()), shape);
            return;
        }
        QCOMPARE(vp->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(vp->cursor().hotSpot(), hotSpot);
        const auto registered = ApplicationCursor(number);
        QVERIFY(registered);
        QVERIFY(sameCursor(vp->cursor(), *registered));
        // The pictures differ from one another.
        for (int other : {30001, 30002, 30003, 30004, 30006, 30007, 30008, 30009})
            if (other != number)
                QVERIFY(!sameCursor(*ApplicationCursor(other), *registered));
    }

    // 258 bytes: hot spot and the AND and XOR masks; any other length is refused aloud.
    void generateCursor() {
        QStringList shown;
        auto previous = CartoShowMessage();
        CartoShowMessage() = [&](const QString& text) { shown << text; };
        QVERIFY(!TGraphicViewport::GenerateCursor(QByteArray(257, '\0')));
        CartoShowMessage() = previous;
        QCOMPARE(shown, QStringList{"Data Error in GenerateCursor!"});
        if (qEnvironmentVariableIsSet("KDV_MAP_TOOLS_PNG")) {
            // The eight pictures side by side, black and white on grey, four times their size.
            RegisterMapCursors();
            QImage sheet(8 * 36, 36, QImage::Format_RGB32);
            sheet.fill(Qt::gray);
            int i = 0;
            for (int n : {30001, 30002, 30003, 30004, 30006, 30007, 30008, 30009}) {
                const QCursor c = *ApplicationCursor(n);
                const QImage b = c.bitmap().toImage(), m = c.mask().toImage();
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (m.pixelIndex(x, y) == 1)
                            sheet.setPixel(
                                i * 36 + 2 + x, 2 + y,
                                b.pixelIndex(x, y) == 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                ++i;
            }
            keep(sheet.scaled(sheet.size() * 4), QStringLiteral("cursors"));
        }
        QByteArray data(258, '\0');
        data[0] = 5;
        data[1] = 7;
        // First row: pixel 0 black (0/0), pixel 1 white (0/1), pixel 2 the ground (1/0).
        for (int i = 2; i < 2 + 128; ++i)
            data[i] = char(0xFF);
        data[2] = char(0x3F);
        data[2 + 128] = char(0x40);
        const auto cursor = TGraphicViewport::GenerateCursor(data);
        QVERIFY(cursor);
        QCOMPARE(cursor->hotSpot(), QPoint(5, 7));
        const QImage bitmap = cursor->bitmap().toImage(), mask = cursor->mask().toImage();
        // A Qt cursor draws black where bitmap and mask are set, white where only the mask is.
        QCOMPARE(bitmap.pixelIndex(0, 0) != 0, mask.pixelIndex(0, 0) != 0);
        QVERIFY(mask.pixelIndex(0, 0) != 0 && mask.pixelIndex(1, 0) != 0);
        QVERIFY(QColor(bitmap.pixel(0, 0)) != QColor(bitmap.pixel(1, 0)));
        QVERIFY(mask.pixel(2, 0) == mask.pixel(5, 5));
        QVERIFY(mask.pixel(2, 0) != mask.pixel(0, 0));
    }

    // Real mouse events on the widget: each reaches the events and the tool; the rubber band is
    // drawn over the pictures and gone after the release; the pan shows the shifted picture.
    void mouseSequences() {
        auto t = memoryTable(QStringLiteral("t"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        QStringList seen;
        vp->OnMouseDown = [&](TGraphicViewport*, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                              int y) { seen << QStringLiteral("down %1,%2").arg(x).arg(y); };
        vp->OnMouseUp = [&](TGraphicViewport*, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                            int y) { seen << QStringLiteral("up %1,%2").arg(x).arg(y); };
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int x, int y, double wx,
                              double wy) {
            seen << QStringLiteral("move %1,%2 %3,%4").arg(x).arg(y).arg(wx).arg(wy);
        };
        vp->OnClick = [&](TGraphicViewport*) { seen << QStringLiteral("click"); };
        vp->OnDblClick = [&](TGraphicViewport*) { seen << QStringLiteral("dblclick"); };
        vp->SetMode(vpmSelectRect);
        QTest::mousePress(vp.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(vp.get(), QPoint(300, 200));
        const QImage during = vp->grab().toImage();
        keep(during, QStringLiteral("rubber_rectangle"));
        QTest::mouseRelease(vp.get(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(seen, (QStringList{"down 100,100", "move 300,200 60,60", "click", "up 300,200"}));
        // The dotted rectangle's top edge, away from the line under it.
        const QRect edge(200, 99, 80, 3);
        QVERIFY(blackPixels(during, edge) > 10);
        QCOMPARE(blackPixels(vp->grab().toImage(), edge), 0);

        // Ruler by real clicks; the double click ends it and the next click starts anew.
        seen.clear();
        double reported = -1;
        vp->OnRulerChange = [&](TGraphicViewport*, double d) { reported = d; };
        vp->SetMode(vpmRuler);
        QTest::mouseClick(vp.get(), Qt::LeftButton, {}, QPoint(100, 400));
        QTest::mouseMove(vp.get(), QPoint(400, 400));
        QVERIFY(blackPixels(vp->grab().toImage(), QRect(200, 399, 100, 3)) > 10);
        QTest::mouseClick(vp.get(), Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(reported, 60.0);
        // The measured segment stays in view while the pointer goes on.
        QTest::mouseMove(vp.get(), QPoint(400, 200));
        QVERIFY(blackPixels(vp->grab().toImage(), QRect(200, 399, 100, 3)) > 10);
        QTest::mouseDClick(vp.get(), Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(seen.contains(QStringLiteral("dblclick")));
        QCOMPARE(reported, 0.0);
        QVERIFY(!vp->Gesture().IgnoreNextMouseDown);
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QTest::mouseClick(vp.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(vp->Gesture().ClickPoints.size(), std::size_t(1));

        // Pan: the grip hand while dragging, the picture shifted, the background uncovered.
        vp->SetMode(vpmPan);
        vp->Redraw();
        const QImage before = vp->MainPicture().copy();
        QTest::mousePress(vp.get(), Qt::LeftButton, {}, QPoint(200, 250));
        QVERIFY(QGuiApplication::overrideCursor());
        QVERIFY(sameCursor(*QGuiApplication::overrideCursor(), *ApplicationCursor(30004)));
        QTest::mouseMove(vp.get(), QPoint(250, 250));
        const QImage shifted = vp->grab().toImage();
        keep(shifted, QStringLiteral("pan"));
        QCOMPARE(shifted.pixel(20, 480), qRgb(255, 255, 255));
        QCOMPARE(shifted.pixel(40 + 50, 460), before.pixel(40, 460));
        QTest::mouseRelease(vp.get(), Qt::LeftButton, {}, QPoint(250, 250));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("-10 100 90 0"));
    }

    // While the hand drags, the bands the shifted picture leaves uncovered show the background:
    // columns 0..dx-1 (or width+dx..width-1 leftward), rows 0..dy-1 (or height+dy..height-1).
    void panUncoversTheBands_data() {
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<QString>("across");  // row 100 at x 0, 29, 30, 31, 469, 470, 499
        QTest::addColumn<QString>("down");    // column 100 at y 0, 29, 30, 31, 469, 470, 499
        QTest::newRow("right") << QPoint(30, 0) << "gg+++++"
                               << "+++++++";
        QTest::newRow("left") << QPoint(-30, 0) << "+++++gg"
                              << "+++++++";
        QTest::newRow("down") << QPoint(0, 30) << "+++++++"
                              << "gg+++++";
        QTest::newRow("up") << QPoint(0, -30) << "+++++++"
                            << "+++++gg";
        QTest::newRow("up and left") << QPoint(-30, -30) << "+++++gg"
                                     << "+++++gg";
        QTest::newRow("down and right") << QPoint(31, 30) << "ggg++++"
                                        << "gg+++++";
    }
    void panUncoversTheBands() {
        QFETCH(QPoint, shift);
        QFETCH(QString, across);
        QFETCH(QString, down);
        auto t = memoryTable(QStringLiteral("fundo"));
        ByteStream all = onePart({P(-50, -50), P(150, -50), P(150, 150), P(-50, 150)});
        t->AddPolygonPen(all, CanvasPen{}, CanvasBrush{0xFF0000, bsSolid});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->SetBackgroundColor(0x00FF00);
        showSquare(*vp);
        vp->SetMode(vpmPan);
        const QPoint from(250, 250);
        vp->MouseDown({from, vp->DeviceToWorld(from), Qt::LeftButton, {}});
        vp->MouseMove({from + shift, vp->DeviceToWorld(from + shift), Qt::LeftButton, {}});
        const QImage shown = vp->grab().toImage();
        keep(shown, QStringLiteral("pan_bands"));
        const auto kind = [&](int x, int y) {
            const QRgb px = shown.pixel(x, y) & 0xFFFFFF;
            return px == 0x00FF00 ? u'g' : px == 0x0000FF ? u'+' : u'?';
        };
        QString seenAcross, seenDown;
        for (int k : {0, 29, 30, 31, 469, 470, 499}) {
            seenAcross += kind(k, 100);
            seenDown += kind(100, k);
        }
        QCOMPARE(seenAcross, across);
        QCOMPARE(seenDown, down);
        vp->MouseUp({from + shift, vp->DeviceToWorld(from + shift), Qt::LeftButton, {}});
    }

    // The rubber figures centred at the press: the selection circle's radius is the distance
    // to the pointer rounded, the ellipse's radii the distances along each axis, or with Shift
    // a circle of the rounded distance.
    void rubberCircles_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("pointer");  // from the press
        QTest::addColumn<QSize>("radii");
        QTest::newRow("circle 7, 7")
            << int(vpmSelectCirc) << false << QPoint(7, 7) << QSize(10, 10);
        QTest::newRow("circle 15, -20")
            << int(vpmSelectCirc) << false << QPoint(15, -20) << QSize(25, 25);
        QTest::newRow("circle -10, 5")
            << int(vpmSelectCirc) << false << QPoint(-10, 5) << QSize(11, 11);
        QTest::newRow("ellipse 20, 8")
            << int(vpmCreateEllipse) << false << QPoint(20, 8) << QSize(20, 8);
        QTest::newRow("ellipse -12, -30")
            << int(vpmCreateEllipse) << false << QPoint(-12, -30) << QSize(12, 30);
        QTest::newRow("shift circle 7, 7")
            << int(vpmCreateEllipse) << true << QPoint(7, 7) << QSize(10, 10);
        QTest::newRow("shift circle 14, -14")
            << int(vpmCreateEllipse) << true << QPoint(14, -14) << QSize(20, 20);
        QTest::newRow("shift circle 10, 5")
            << int(vpmCreateEllipse) << true << QPoint(10, 5) << QSize(11, 11);
    }
    void rubberCircles() {
        QFETCH(int, mode);
        QFETCH(bool, shift);
        QFETCH(QPoint, pointer);
        QFETCH(QSize, radii);
        auto vp = squareViewport();
        showSquare(*vp);
        vp->SetMode(TViewportMode(mode));
        const QPoint c(250, 250);
        const Qt::KeyboardModifiers keys = shift ? Qt::ShiftModifier : Qt::NoModifier;
        vp->MouseDown({c, vp->DeviceToWorld(c), Qt::LeftButton, {}});
        vp->MouseMove({c + pointer, vp->DeviceToWorld(c + pointer), Qt::LeftButton, keys});
        const QImage shown = vp->grab().toImage();
        QRect black;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) & 0xFFFFFF) == 0)
                    black |= QRect(x, y, 1, 1);
        // The dots may leave out an extreme pixel on one side, never on both.
        const QSize reach(std::max(c.x() - black.left(), black.right() - c.x()),
                          std::max(c.y() - black.top(), black.bottom() - c.y()));
        QCOMPARE(reach, radii);
        // The selection circle's radius line to the pointer, half way along.
        const QPoint mid = c + pointer / 2;
        if (mode == vpmSelectCirc)
            QVERIFY(blackPixels(shown, QRect(mid - QPoint(2, 2), QSize(5, 5))) > 0);
        vp->SetMode(vpmUserDefined);
    }

    // Each registered cursor with its hot spot; no cursor 30005.
    void registeredCursors_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("zoom in") << 30001 << QPoint(13, 13);
        QTest::newRow("zoom out") << 30002 << QPoint(13, 13);
        QTest::newRow("flat hand") << 30003 << QPoint(6, 18);
        QTest::newRow("gripping hand") << 30004 << QPoint(6, 18);
        QTest::newRow("rectangle") << 30006 << QPoint(0, 0);
        QTest::newRow("circle") << 30007 << QPoint(0, 0);
        QTest::newRow("info") << 30008 << QPoint(0, 0);
        QTest::newRow("lasso") << 30009 << QPoint(0, 0);
    }
    void registeredCursors() {
        QFETCH(int, number);
        QFETCH(QPoint, hotSpot);
        auto vp = squareViewport();
        const auto cursor = ApplicationCursor(number);
        QVERIFY(cursor);
        QCOMPARE(cursor->hotSpot(), hotSpot);
        QVERIFY(!ApplicationCursor(30005));
        QVERIFY(!ApplicationCursor(30000));
        QVERIFY(!ApplicationCursor(30010));
    }

    // The minus glass is the plus glass without the plus's upright bar: every pixel drawn in
    // the minus is drawn alike in the plus, and the plus has more, around the lens centre.
    void zoomGlasses() {
        auto vp = squareViewport();
        const QCursor plus = *ApplicationCursor(30001), minus = *ApplicationCursor(30002);
        const QImage pb = cursorImage(plus), mb = cursorImage(minus);
        const QImage pm = plus.mask().toImage(), mm = minus.mask().toImage();
        int extra = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (mm.pixelIndex(x, y)) {
                    QVERIFY(pm.pixelIndex(x, y));
                    if (mb.pixelIndex(x, y) != pb.pixelIndex(x, y))
                        extra += std::abs(x - 13) <= 2 || std::abs(y - 13) <= 2 ? 1 : 100;
                }
            }
        QVERIFY(extra > 0);
        QVERIFY(extra < 100);
    }

    // Shift or Ctrl held adds to the selection; neither (nor Alt) starts it anew.
    void multiKeys_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("selected");
        for (const TViewportMode mode :
             {vpmSelectIndiv, vpmSelectRect, vpmSelectCirc, vpmSelectPoly}) {
            const char* name = mode == vpmSelectIndiv  ? "click"
                               : mode == vpmSelectRect ? "rectangle"
                               : mode == vpmSelectCirc ? "circle"
                                                       : "polygon";
            const auto row = [&](const char* what, Qt::KeyboardModifiers keys, int selected) {
                QTest::addRow("%s, %s", name, what) << int(mode) << int(keys) << selected;
            };
            row("no key", Qt::NoModifier, 1);
            row("shift", Qt::ShiftModifier, 2);
            row("ctrl", Qt::ControlModifier, 2);
            row("shift and ctrl", Qt::ShiftModifier | Qt::ControlModifier, 2);
            row("alt", Qt::AltModifier, 1);
        }
    }
    void multiKeys() {
        QFETCH(int, mode);
        QFETCH(int, keys);
        QFETCH(int, selected);
        auto t = memoryTable(QStringLiteral("pontos"));
        const int first = t->AddSymbolPoint(1, clBlack, 8, 20, 20);
        t->AddSymbolPoint(1, clBlack, 8, 80, 80);
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        QVERIFY(t->AddSelectionObject(first, false));
        vp->SetMode(TViewportMode(mode));
        const Qt::KeyboardModifiers m(keys);
        if (mode == vpmSelectIndiv) {
            click(*vp, P(80, 80), m);
        } else if (mode == vpmSelectRect) {
            drag(*vp, P(70, 90), P(90, 70), m);
        } else if (mode == vpmSelectCirc) {
            drag(*vp, P(80, 80), P(80, 83), m);
        } else {
            click(*vp, P(70, 70), m);
            click(*vp, P(90, 70), m);
            click(*vp, P(80, 90), m);
            vp->DblClick(at(*vp, P(80, 90), m));
            vp->MouseUp(at(*vp, P(80, 90), m));
        }
        QCOMPARE(t->GetSelectionCount(), selected);
    }

    // A second object added to the selection ends the edit: the first one's handles go.
    void handlesLeaveWithTheEdit() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 10), P(30, 10)});
        addLine(*t, {P(60, 80), P(90, 80)});
        auto vp = editing(*t, P(20, 10));
        QVERIFY(vp->Editor().EditActive);
        vp->Redraw();
        // Inside the square of the line's first vertex, away from the line.
        const QPoint corner = vp->WorldToDevice(P(10, 10)) + QPoint(2, -2);
        const auto painted = [&] {
            return QColor(vp->SelectionPicture().pixel(corner)) == toQColor(vp->SelectColor());
        };
        QVERIFY(painted());
        click(*vp, P(75, 80), Qt::ControlModifier);
        QCOMPARE(t->GetSelectionCount(), 2);
        QVERIFY(!vp->Editor().EditActive);
        QVERIFY(!painted());
    }

    // On a control twice as wide as high (or the other way) each axis keeps its own scale.
    void zoomAndPanOffSquare_data() {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("zoomFactor");
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<QString>("requested");
        const QSize wide(500, 250), tall(250, 500);
        QTest::newRow("wide, zoom in click")
            << wide << int(vpmZoomIn) << 25 << P(50, 25) << P(50, 25) << "10 45 90 5";
        QTest::newRow("wide, zoom out")
            << wide << int(vpmZoomOut) << 10 << P(50, 25) << P(50, 25) << "-5 52.5 105 -2.5";
        // 50 pixels right and 50 down.
        QTest::newRow("wide, pan")
            << wide << int(vpmPan) << 25 << P(20, 25) << P(30, 15) << "-10 60 90 10";
        QTest::newRow("tall, zoom in click")
            << tall << int(vpmZoomIn) << 25 << P(25, 50) << P(25, 50) << "5 90 45 10";
        QTest::newRow("tall, zoom out")
            << tall << int(vpmZoomOut) << 10 << P(25, 50) << P(25, 50) << "-2.5 105 52.5 -5";
        // 25 pixels left and 100 up.
        QTest::newRow("tall, pan")
            << tall << int(vpmPan) << 25 << P(25, 50) << P(20, 70) << "5 80 55 -20";
    }
    void zoomAndPanOffSquare() {
        QFETCH(QSize, control);
        QFETCH(int, mode);
        QFETCH(int, zoomFactor);
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(QString, requested);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(50, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->resize(control);
        // One pixel is 0.2 map units on both axes.
        vp->Display().SetRequested({0, control.height() / 5.0, control.width() / 5.0, 0});
        vp->Redraw();
        vp->ZoomFactor = std::uint16_t(zoomFactor);
        vp->SetMode(TViewportMode(mode));
        if (from == to)
            click(*vp, from);
        else
            drag(*vp, from, to);
        QCOMPARE(rect(vp->Display().Requested()), requested);
    }

    // The info click asks for the object under the press, wherever the button comes up.
    void infoAtThePress_data() {
        QTest::addColumn<TFloatPoint>("press");
        QTest::addColumn<TFloatPoint>("release");
        QTest::addColumn<int>("reported");  // the id, 0 for no report
        QTest::newRow("pressed on the line") << P(25, 50) << P(25, 80) << 1;
        QTest::newRow("released on the line") << P(25, 80) << P(25, 50) << 0;
    }
    void infoAtThePress() {
        QFETCH(TFloatPoint, press);
        QFETCH(TFloatPoint, release);
        QFETCH(int, reported);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = showing(*t, vpmInfo);
        QList<int> ids;
        vp->OnInfoClick = [&](TGraphicViewport*, TGraphicTable*&, int id) { ids << id; };
        drag(*vp, press, release);
        QCOMPARE(ids, reported ? QList<int>{reported} : QList<int>{});
    }

    // While a text is turned its box follows the pointer: the baseline from the anchor toward
    // the pointer, as long as from the anchor to the grabbed handle, the box as high as before.
    void textTurnFigure_data() {
        QTest::addColumn<TFloatPoint>("pointer");
        QTest::addColumn<QPolygon>("box");  // pixels: anchor, top left, top right, bottom right
        QTest::addColumn<QPoint>("away");   // a pixel beyond the box, left blank
        // The anchor at (100, 400), the grabbed handle 100 pixels right of it, the box 25 high.
        QTest::newRow("upright") << P(20, 60)
                                 << QPolygon({{100, 400}, {75, 400}, {75, 300}, {100, 300}})
                                 << QPoint(50, 350);
        QTest::newRow("3 up in 4 across")
            << P(36, 32) << QPolygon({{100, 400}, {85, 380}, {165, 320}, {180, 340}})
            << QPoint(110, 330);
    }
    void textTurnFigure() {
        QFETCH(TFloatPoint, pointer);
        QFETCH(QPolygon, box);
        QFETCH(QPoint, away);
        auto t = memoryTable(QStringLiteral("textos"));
        t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        auto vp = editing(*t, P(30, 22));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, P(40, 20)));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkTurnText));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(30, 45)));
        vp->MouseMove(at(*vp, pointer));
        const QImage during = vp->grab().toImage();
        keep(during, QStringLiteral("turn_figure"));
        for (int i = 0; i < 4; ++i) {
            const QPoint mid = (box[i] + box[(i + 1) % 4]) / 2;
            QVERIFY2(blackPixels(during, QRect(mid - QPoint(2, 2), QSize(5, 5))) > 0,
                     qPrintable(QStringLiteral("side %1").arg(i)));
        }
        QCOMPARE(blackPixels(during, QRect(away - QPoint(3, 3), QSize(7, 7))), 0);
        // The first figure is gone: nothing left of its line from the pointer to the anchor.
        QCOMPARE(blackPixels(during, QRect(137, 297, 7, 7)), 0);
        vp->MouseUp(at(*vp, pointer));
    }

    // Each pre-create event sees the geometry and style of the gesture and the first editable
    // layer's table; what it changes is what is stored, in the table it names.
    void preCreateSeesAndChanges_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");  // type, extents, pen colour / width, brush, more
        // The default pen: black, width 1, solid (0), copy mode (4); the default brush solid.
        QTest::newRow("point") << int(vpmCreatePoint) << "20 30 shape 1 colour 255 size 8"
                               << "3 | 25 35 25 35 | 0 1 | 65280 0 | shape 2 size 12";
        QTest::newRow("ellipse") << int(vpmCreateEllipse) << "40 55 60 45 | 0 1 0 4 | 49347583 0"
                                 << "4 | 10 20 30 15 | 16711680 3 | 49347583 1 | ";
        QTest::newRow("polygon") << int(vpmCreatePolygon) << "0,0 3,0 3,3 | 0 1 0 4 | 49347583 0"
                                 << "0 | 1 2 2 1 | 255 1 | 65280 0 | 1,1 2,1 2,2";
        QTest::newRow("polyline") << int(vpmCreatePolyline) << "0,0 3,0 3,3 | 0 1 0 4"
                                  << "1 | 1 2 2 1 | 0 2 | - | 1,1 2,2";
        QTest::newRow("bezier") << int(vpmCreatePolyBezier) << "0,0 3,0 3,3 | 0 1 0 4"
                                << "5 | 0 0 6 0 | 0 2 | - | 0,0 2,0 4,0 6,0";
    }
    void preCreateSeesAndChanges() {
        QFETCH(int, mode);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        auto t = memoryTable(QStringLiteral("a"));
        auto other = memoryTable(QStringLiteral("b"));
        auto vp = creating(*t, TViewportMode(mode));
        QString seen;
        const auto penText = [](const CanvasPen& p) {
            return QStringLiteral("%1 %2 %3 %4").arg(p.Color).arg(p.Width).arg(p.Style).arg(p.Mode);
        };
        const auto brushText = [](const CanvasBrush& b) {
            return QStringLiteral("%1 %2").arg(b.Color).arg(b.Style);
        };
        const auto pointsText = [](ByteStream& s) {
            QStringList out;
            for (const TFloatPoint& p : storedPoints(s))
                out << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
            return out.join(u' ');
        };
        const auto target = [&](TGraphicTable*& gt) {
            QCOMPARE(gt, static_cast<TGraphicTable*>(t.get()));
            gt = other.get();
        };
        vp->OnPreCreatePoint = [&](TGraphicViewport*, TGraphicTable*& gt, double& x, double& y,
                                   std::int16_t& shape, TColor& color, std::int16_t& size, bool&) {
            target(gt);
            seen = QStringLiteral("%1 %2 shape %3 colour %4 size %5")
                       .arg(x)
                       .arg(y)
                       .arg(shape)
                       .arg(color)
                       .arg(size);
            x = 25;
            y = 35;
            shape = 2;
            color = 0x00FF00;
            size = 12;
        };
        vp->OnPreCreateEllipse = [&](TGraphicViewport*, TGraphicTable*& gt, TFloatRect& extents,
                                     CanvasPen& pen, CanvasBrush& brush, bool&) {
            target(gt);
            seen = rect(extents) + " | " + penText(pen) + " | " + brushText(brush);
            extents = {10, 20, 30, 15};
            pen.Color = 0xFF0000;
            pen.Width = 3;
            brush.Style = bsClear;
        };
        vp->OnPreCreatePolygon = [&](TGraphicViewport*, TGraphicTable*& gt, ByteStream& s,
                                     CanvasPen& pen, CanvasBrush& brush, bool&) {
            target(gt);
            seen = pointsText(s) + " | " + penText(pen) + " | " + brushText(brush);
            s = onePart({P(1, 1), P(2, 1), P(2, 2)});
            pen.Color = 0x0000FF;
            brush.Color = 0x00FF00;
        };
        const auto line = [&](TGraphicViewport*, TGraphicTable*& gt, ByteStream& s, CanvasPen& pen,
                              bool&) {
            target(gt);
            seen = pointsText(s) + " | " + penText(pen);
            s = mode == vpmCreatePolyline ? onePart({P(1, 1), P(2, 2)})
                                          : onePart({P(0, 0), P(6, 0)});
            pen.Width = 2;
        };
        vp->OnPreCreatePolyline = line;
        vp->OnPreCreatePolyBezier = line;
        if (mode == vpmCreatePoint) {
            click(*vp, P(20, 30));
        } else if (mode == vpmCreateEllipse) {
            drag(*vp, P(50, 50), P(60, 45));
        } else {
            click(*vp, P(0, 0));
            click(*vp, P(3, 0));
            doubleClick(*vp, P(3, 3));
        }
        QCOMPARE(seen, given);
        QCOMPARE(t->GetObjectCount(), 0);
        QCOMPARE(other->GetObjectCount(), 1);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(other->ReadObject(1, info, &record));
        QString more;
        if (mode == vpmCreatePoint) {
            ByteStream r(record.data());
            const int shapeAndSize = r.readI32();
            more = QStringLiteral("shape %1 size %2")
                       .arg(shapeAndSize & 0xFFFF)
                       .arg(shapeAndSize >> 16);
        } else if (mode != vpmCreateEllipse) {
            more = pointsText(record);
        }
        const TObjStyle& st = info.Style;
        // Lines have no brush to give.
        const bool brushless = mode == vpmCreatePolyline || mode == vpmCreatePolyBezier;
        const QString row =
            QStringLiteral("%1 | %2 | %3 %4 | %5 | %6")
                .arg(info.ObjectType)
                .arg(rect(info.Extents))
                .arg(st.PenColor)
                .arg(st.PenWidth)
                .arg(brushless ? QStringLiteral("-")
                               : QStringLiteral("%1 %2").arg(st.BrushColor).arg(st.BrushStyle))
                .arg(more);
        QCOMPARE(row, stored);
    }

    // A cancelled creation adds nothing; the view is drawn again, but for a point.
    void cancelledCreation_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("point") << int(vpmCreatePoint) << false;
        QTest::newRow("text") << int(vpmCreateText) << true;
        QTest::newRow("ellipse") << int(vpmCreateEllipse) << true;
    }
    void cancelledCreation() {
        QFETCH(int, mode);
        QFETCH(bool, redrawn);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, TViewportMode(mode));
        int events = 0;
        vp->OnPreCreatePoint = [&](TGraphicViewport*, TGraphicTable*&, double&, double&,
                                   std::int16_t&, TColor&, std::int16_t&, bool& cancel) {
            ++events;
            cancel = true;
        };
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*&, QString&, double&, double&,
                                  double&, double&, double&, CanvasFont&, CanvasBrush&,
                                  bool& cancel) {
            ++events;
            cancel = true;
        };
        vp->OnPreCreateEllipse = [&](TGraphicViewport*, TGraphicTable*&, TFloatRect&, CanvasPen&,
                                     CanvasBrush&, bool& cancel) {
            ++events;
            cancel = true;
        };
        vp->Redraw();
        QVERIFY(!vp->NeedsRedraw());
        drag(*vp, P(50, 50), P(60, 45));
        QCOMPARE(events, 1);
        QCOMPARE(t->GetObjectCount(), 0);
        QCOMPARE(vp->NeedsRedraw(), redrawn);
    }

    // Dragging a box corner shows the box between the pointer and the opposite corner, its
    // sides along the grabbed corner's sides; the arrow cursor from the drag's first move.
    void boxCornerFigure() {
        auto t = memoryTable(QStringLiteral("elipses"));
        t->AddEllipsePen({40, 55, 60, 45}, CanvasPen{}, CanvasBrush{});
        auto vp = editing(*t, P(50, 50));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, P(60, 55)));  // the top-right corner; the opposite one at (200, 275)
        QCOMPARE(vp->Gesture().PendingDrag, int(dkBoxCorner));
        vp->MoveTimerFired();
        QVERIFY(!QGuiApplication::overrideCursor());
        vp->MouseMove(at(*vp, P(50, 70)));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        vp->MouseMove(at(*vp, P(70, 60)));  // pixel (350, 200)
        const QImage during = vp->grab().toImage();
        keep(during, QStringLiteral("corner_figure"));
        // The box (200, 200)-(350, 275): each side's middle is drawn.
        for (const QPoint mid :
             {QPoint(275, 200), QPoint(350, 237), QPoint(275, 275), QPoint(200, 237)})
            QVERIFY2(blackPixels(during, QRect(mid - QPoint(2, 2), QSize(5, 5))) > 0,
                     qPrintable(QStringLiteral("%1 %2").arg(mid.x()).arg(mid.y())));
        // The first figure, up to (250, 150), is gone.
        QCOMPARE(blackPixels(during, QRect(220, 147, 20, 7)), 0);
        // Its sides lie on whole pixels: the bottom on row 275, the right side on column 350.
        QVERIFY(blackPixels(during, QRect(310, 275, 30, 1)) > 0);
        QCOMPARE(blackPixels(during, QRect(310, 272, 30, 3)), 0);
        QCOMPARE(blackPixels(during, QRect(310, 276, 30, 3)), 0);
        QVERIFY(blackPixels(during, QRect(350, 210, 1, 50)) > 0);
        QCOMPARE(blackPixels(during, QRect(346, 210, 4, 50)) +
                     blackPixels(during, QRect(351, 210, 4, 50)),
                 0);
        vp->MouseUp(at(*vp, P(70, 60)));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The events of the pointer entering and leaving the control.
    void enterAndLeave() {
        auto vp = squareViewport();
        QStringList seen;
        vp->OnMouseEnter = [&](TGraphicViewport* sender) {
            QCOMPARE(sender, vp.get());
            seen << QStringLiteral("enter");
        };
        vp->OnMouseLeave = [&](TGraphicViewport* sender) {
            QCOMPARE(sender, vp.get());
            seen << QStringLiteral("leave");
        };
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(vp.get(), &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(vp.get(), &leave);
        QCOMPARE(seen, (QStringList{"enter", "leave"}));
    }

    // The text event's changes are stored: text, place, size, angle and font name.
    void preCreateTextChanges() {
        auto t = memoryTable(QStringLiteral("a"));
        auto other = memoryTable(QStringLiteral("b"));
        auto vp = creating(*t, vpmCreateText);
        QString seen;
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*& gt, QString& text, double& x,
                                  double& y, double& w, double& h, double& angle, CanvasFont& font,
                                  CanvasBrush& brush, bool&) {
            QCOMPARE(gt, static_cast<TGraphicTable*>(t.get()));
            seen = QStringLiteral("%1 | %2 %3 %4 %5 %6 | %7 %8 %9")
                       .arg(text)
                       .arg(x)
                       .arg(y)
                       .arg(w)
                       .arg(h)
                       .arg(angle)
                       .arg(font.Name)
                       .arg(font.Style)
                       .arg(brush.Color);
            gt = other.get();
            text = QStringLiteral("Rua Nova");
            x = 25;
            y = 35;
            w = 30;
            h = 6;
            angle = 45;
            font.Name = QStringLiteral("Courier New");
            brush.Color = 0x00FF00;
        };
        click(*vp, P(20, 30));
        QCOMPARE(seen, QStringLiteral("Text String | 20 30 0 0 0 | Arial 0 49347583"));
        QCOMPARE(t->GetObjectCount(), 0);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(other->ReadObject(1, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QCOMPARE(QStringLiteral("%1 | %2 %3 %4 %5 %6 | %7")
                     .arg(text.Text)
                     .arg(text.X)
                     .arg(text.Y)
                     .arg(text.Width)
                     .arg(text.Height)
                     .arg(text.Angle)
                     .arg(text.FontName),
                 QStringLiteral("Rua Nova | 25 35 30 6 45 | Courier New"));
        QCOMPARE(info.Style.BrushColor, TColor(0x00FF00));
    }

    // A containing selection clears the layers that select nothing, unless both MultiSelect
    // and the multi key keep them.
    void containingKeepsOthers_data() {
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("linesKept");
        QTest::newRow("single, no key") << false << int(Qt::NoModifier) << 0;
        QTest::newRow("single, shift") << false << int(Qt::ShiftModifier) << 0;
        QTest::newRow("multi, no key") << true << int(Qt::NoModifier) << 0;
        QTest::newRow("multi, shift") << true << int(Qt::ShiftModifier) << 1;
        QTest::newRow("multi, ctrl") << true << int(Qt::ControlModifier) << 1;
    }
    void containingKeepsOthers() {
        QFETCH(bool, multiSelect);
        QFETCH(int, keys);
        QFETCH(int, linesKept);
        auto points = memoryTable(QStringLiteral("pontos"));
        auto regions = memoryTable(QStringLiteral("regioes"));
        auto lines = memoryTable(QStringLiteral("linhas"));
        points->AddSymbolPoint(1, clBlack, 8, 20, 20);
        points->AddSymbolPoint(1, clBlack, 8, 25, 25);
        points->AddSymbolPoint(1, clBlack, 8, 80, 80);
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        regions->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        const int road = addLine(*lines, {P(60, 20), P(90, 20)});
        auto vp = squareViewport();
        for (TCGFTable* t : {points.get(), regions.get(), lines.get()})
            vp->Layers().AddLayer(t);
        showSquare(*vp);
        vp->MultiSelect = multiSelect;
        QVERIFY(lines->AddSelectionObject(road, false));
        vp->SetMode(vpmSelectContaining);
        click(*vp, P(35, 35), Qt::KeyboardModifiers(keys));
        QCOMPARE(points->GetSelectionCount(), 2);
        QCOMPARE(lines->GetSelectionCount(), linesKept);
    }

    // Cursor data of exactly 258 bytes makes a cursor; any other length is refused aloud.
    void cursorDataLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("made");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("257") << 257 << false;
        QTest::newRow("258") << 258 << true;
        QTest::newRow("259") << 259 << false;
        QTest::newRow("516") << 516 << false;
    }
    void cursorDataLength() {
        QFETCH(int, length);
        QFETCH(bool, made);
        QStringList shown;
        auto previous = CartoShowMessage();
        CartoShowMessage() = [&](const QString& text) { shown << text; };
        const auto cursor = TGraphicViewport::GenerateCursor(QByteArray(length, '\0'));
        CartoShowMessage() = previous;
        QCOMPARE(bool(cursor), made);
        QCOMPARE(shown, made ? QStringList{} : QStringList{"Data Error in GenerateCursor!"});
    }

    // A corner dropped beyond the opposite one turns the box over: it lies between the two
    // (the ellipse read back from the turned corners has its extents turned as well).
    void boxCornerPastTheOpposite_data() {
        QTest::addColumn<TFloatPoint>("drop");
        QTest::addColumn<QString>("extents");
        // The top-right corner of the box 40..60 by 45..55 is grabbed.
        QTest::newRow("past it both ways") << P(30, 35) << "30 45 40 35";
        QTest::newRow("left of it") << P(30, 65) << "30 65 40 45";
        QTest::newRow("below it") << P(70, 35) << "40 45 70 35";
    }
    void boxCornerPastTheOpposite() {
        QFETCH(TFloatPoint, drop);
        QFETCH(QString, extents);
        auto t = memoryTable(QStringLiteral("elipses"));
        const int id = t->AddEllipsePen({40, 55, 60, 45}, CanvasPen{}, CanvasBrush{});
        auto vp = editing(*t, P(50, 50));
        QCOMPARE(dragHandle(*vp, P(60, 55), drop), int(dkBoxCorner));
        TFloatRect e;
        t->GetObjectExtents(id, e);
        NormalizeFloatRect(e);
        QCOMPARE(rect(e), extents);
        // The four corners as stored, each a corner of that box.
        QSet<QString> corners;
        for (const TVertexRec& v : vp->Editor().EditVertices)
            corners << QStringLiteral("%1 %2").arg(v.X).arg(v.Y);
        const QStringList x = extents.split(u' ');
        QCOMPARE(corners, (QSet<QString>{x[0] + " " + x[1], x[0] + " " + x[3], x[2] + " " + x[1],
                                         x[2] + " " + x[3]}));
    }

    // Without OnRulerChange nothing is measured: OnMeasureDistance is not asked.
    void rulerMeasuresOnlyForItsReport() {
        auto t = memoryTable(QStringLiteral("r"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        int asked = 0;
        vp->OnMeasureDistance = [&](TGraphicViewport*, TFloatPoint, TFloatPoint, double&) {
            ++asked;
        };
        vp->SetMode(vpmRuler);
        click(*vp, P(0, 0));
        click(*vp, P(3, 4));
        click(*vp, P(3, 10));
        QCOMPARE(asked, 0);
        QList<double> seen;
        vp->OnRulerChange = [&](TGraphicViewport*, double d) { seen << d; };
        click(*vp, P(6, 14));
        // Every pair of the clicks so far, each once.
        QCOMPARE(asked, 3);
        QCOMPARE(seen, QList<double>{16});
        doubleClick(*vp, P(6, 14));
    }

    // A text box's corner dragged keeps the box's sides upright and level with the opposite
    // corner fixed; the text is read back from the new corners (anchor, height to the second,
    // width and direction to the fourth).
    void textBoxCornerDrag_data() {
        QTest::addColumn<TFloatPoint>("grab");
        QTest::addColumn<TFloatPoint>("drop");
        QTest::addColumn<QString>("stored");  // x y width height angle
        // The box of "Rua" runs 20..40 by 20..25.
        QTest::newRow("top right, widened") << P(40, 25) << P(50, 30) << "20 20 30 10 0";
        QTest::newRow("top right, past the anchor") << P(40, 25) << P(10, 15) << "20 20 10 5 180";
        QTest::newRow("top left") << P(20, 25) << P(15, 30) << "15 20 25 10 0";
    }
    void textBoxCornerDrag() {
        QFETCH(TFloatPoint, grab);
        QFETCH(TFloatPoint, drop);
        QFETCH(QString, stored);
        auto t = memoryTable(QStringLiteral("textos"));
        const int id = t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        auto vp = editing(*t, P(30, 22));
        QVERIFY(vp->Editor().EditActive);
        QCOMPARE(dragHandle(*vp, grab, drop), int(dkBoxCorner));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        const auto r = [](double v) { return QString::number(std::round(v * 1e6) / 1e6); };
        QCOMPARE(QStringList({r(text.X), r(text.Y), r(text.Width), r(text.Height), r(text.Angle)})
                     .join(u' '),
                 stored);
    }

    // A drag released after its layer went away stores nothing and ends the edit.
    void dragOfAGoneLayer() {
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 10), P(30, 10), P(50, 10)});
        auto vp = editing(*t, P(20, 10));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, P(50, 10)));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkLineEnd));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(50, 30)));
        QVERIFY(vp->Layers().Delete(0));
        vp->MouseUp(at(*vp, P(50, 30)));
        QVERIFY(!vp->Editor().EditActive);
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        QCOMPARE(storedPoints(record), (QList{P(10, 10), P(30, 10), P(50, 10)}));
        // A press where the handle was prepares nothing.
        vp->MouseDown(at(*vp, P(50, 10)));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkNone));
        vp->MouseUp(at(*vp, P(50, 10)));
    }

    // The world point of OnMouseMove on a control twice as wide as high.
    void movePointOnAWideControl() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->resize(500, 250);
        vp->Display().SetRequested({0, 50, 100, 0});
        vp->Redraw();
        QString seen;
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int x, int y, double wx,
                              double wy) {
            seen = QStringLiteral("%1,%2 %3,%4").arg(x).arg(y).arg(wx).arg(wy);
        };
        vp->MouseMove({QPoint(100, 200), vp->DeviceToWorld(QPoint(100, 200)), Qt::NoButton, {}});
        QCOMPARE(seen, QStringLiteral("100,200 20,10"));
    }

    // A new text given a height but no width is as wide as its text at that height.
    void newTextWidthFromItsHeight() {
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateText);
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*&, QString&, double&, double&,
                                  double&, double& h, double&, CanvasFont&, CanvasBrush&,
                                  bool&) { h = 4; };
        click(*vp, P(20, 30));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(1, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QCOMPARE(text.Height, 4.0);
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(200);
        const QFontMetricsF m(arial);
        const double expected = 4 * m.horizontalAdvance(QStringLiteral("Text String")) / m.height();
        QVERIFY2(std::abs(text.Width - expected) < expected * 0.05,
                 qPrintable(QStringLiteral("%1 against %2").arg(text.Width).arg(expected)));
    }

    // An area selection that selects nothing has the view drawn afresh (the figure goes); one
    // that selects leaves the pictures as they are.
    void emptyAreaSelectionRedraws_data() {
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<bool>("redrawn");
        QTest::addColumn<bool>("layer");
        QTest::newRow("nothing inside") << P(60, 60) << P(90, 40) << true << true;
        QTest::newRow("a point inside") << P(10, 30) << P(30, 10) << false << true;
        QTest::newRow("no layers") << P(10, 30) << P(30, 10) << true << false;
    }
    void emptyAreaSelectionRedraws() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(bool, redrawn);
        QFETCH(bool, layer);
        auto t = memoryTable(QStringLiteral("pontos"));
        t->AddSymbolPoint(1, clBlack, 8, 20, 20);
        auto vp = squareViewport();
        if (layer)
            vp->Layers().AddLayer(t.get());
        showSquare(*vp);
        vp->Redraw();
        vp->SetMode(vpmSelectRect);
        QVERIFY(!vp->NeedsRedraw());
        drag(*vp, from, to);
        QCOMPARE(t->GetSelectionCount(), redrawn ? 0 : 1);
        QCOMPARE(vp->NeedsRedraw(), redrawn);
    }

    // The fewest clicked points of each poly creation: two for lines and curves, three for a
    // polygon (the double click's point counts).
    void fewestClicks_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("created");
        QTest::newRow("polyline, 2") << int(vpmCreatePolyline) << 2 << 1;
        QTest::newRow("bezier, 2") << int(vpmCreatePolyBezier) << 2 << 1;
        QTest::newRow("polygon, 2") << int(vpmCreatePolygon) << 2 << 0;
        QTest::newRow("polygon, 3") << int(vpmCreatePolygon) << 3 << 1;
    }
    void fewestClicks() {
        QFETCH(int, mode);
        QFETCH(int, clicks);
        QFETCH(int, created);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, TViewportMode(mode));
        for (int i = 1; i < clicks; ++i)
            click(*vp, P(10 * i, 10 + 5 * i * i));
        doubleClick(*vp, P(10 * clicks, 10));
        QCOMPARE(t->GetObjectCount(), created);
        QVERIFY(vp->Gesture().ClickPoints.empty());
    }

    // A double click during a layer pass, whose press is ignored, still ends the rubber line.
    void doubleClickDuringAPass() {
        auto t = memoryTable(QStringLiteral("a"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = creating(*t, vpmCreatePolyline);
        click(*vp, P(10, 10));
        QVERIFY(vp->Gesture().RubberBand);
        int doubles = 0;
        vp->OnDblClick = [&](TGraphicViewport*) { ++doubles; };
        vp->OnPreRedraw = [&](TGraphicViewport* v, Canvas&) { v->DblClick(at(*v, P(10, 10))); };
        vp->Redraw();
        vp->OnPreRedraw = nullptr;
        QCOMPARE(doubles, 1);
        QVERIFY(!vp->Gesture().RubberBand);
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QCOMPARE(t->GetObjectCount(), 1);
    }

    // A double click on the first point of a multi-click gesture ends nothing: no figure is
    // made or selected with one point, and the press that follows starts the gesture again.
    void doubleClickOnTheFirstPoint_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("polygon") << int(vpmCreatePolygon);
        QTest::newRow("polyline") << int(vpmCreatePolyline);
        QTest::newRow("bezier") << int(vpmCreatePolyBezier);
        QTest::newRow("polygon selection") << int(vpmSelectPoly);
    }
    void doubleClickOnTheFirstPoint() {
        QFETCH(int, mode);
        auto t = memoryTable(QStringLiteral("pontos"));
        const int id = t->AddSymbolPoint(1, clBlack, 8, 80, 80);
        auto vp = creating(*t, TViewportMode(mode));
        QVERIFY(t->AddSelectionObject(id, false));
        doubleClick(*vp, P(20, 20));
        QCOMPARE(t->GetObjectCount(), 1);
        QCOMPARE(t->GetSelectionCount(), 1);
        QVERIFY(!vp->Gesture().IgnoreNextMouseDown);
        QVERIFY(vp->Gesture().RubberBand);
        QCOMPARE(vp->Gesture().ClickPoints, std::vector<TFloatPoint>{P(20, 20)});
    }

    // A held selection moves by the pointer's offset on both axes.
    void selectionMoveBothWays_data() {
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<QString>("extents");
        // The line runs 10..40 by 50..60, grabbed at (25, 50).
        QTest::newRow("right and up") << P(35, 55) << "20 65 50 55";
        QTest::newRow("left and down") << P(20, 40) << "5 50 35 40";
    }
    void selectionMoveBothWays() {
        QFETCH(TFloatPoint, to);
        QFETCH(QString, extents);
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 50), P(40, 50), P(40, 60)});
        auto vp = editing(*t, P(20, 50));
        QVERIFY(vp->Gesture().SelectionMovable);
        QCOMPARE(dragHandle(*vp, P(25, 50), to), int(dkNone));
        TFloatRect e;
        t->GetObjectExtents(id, e);
        QCOMPARE(rect(e), extents);
    }

    // The press that comes with a double click ending the ruler is ignored: no OnMouseDown,
    // no new gesture; the next press starts one.
    void pressAfterTheRulersDoubleClick() {
        auto t = memoryTable(QStringLiteral("r"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmRuler);
        int downs = 0;
        vp->OnMouseDown = [&](auto...) { ++downs; };
        click(*vp, P(10, 10));
        vp->MouseDown(at(*vp, P(20, 10)));
        vp->MouseUp(at(*vp, P(20, 10)));
        vp->DblClick(at(*vp, P(20, 10)));
        QCOMPARE(downs, 2);
        QVERIFY(!vp->Gesture().RubberBand);
        QVERIFY(vp->Gesture().ClickPoints.empty());
        vp->MouseUp(at(*vp, P(20, 10)));
        QVERIFY(vp->Gesture().ClickPoints.empty());
        vp->MouseDown(at(*vp, P(30, 10)));
        QCOMPARE(downs, 3);
        QVERIFY(vp->Gesture().RubberBand);
        vp->MouseUp(at(*vp, P(30, 10)));
    }

    // With MultiSelect the edit goes to the first editable layer, from the top, that has exactly
    // one object selected.
    void editInTheFirstEditableLayer_data() {
        QTest::addColumn<bool>("topEditable");
        QTest::addColumn<int>("topSelected");
        QTest::addColumn<int>("edited");  // layer index, -1 none
        QTest::newRow("both editable") << true << 1 << 0;
        QTest::newRow("top fixed") << false << 1 << 1;
        QTest::newRow("top with two selected") << true << 2 << 1;
    }
    void editInTheFirstEditableLayer() {
        QFETCH(bool, topEditable);
        QFETCH(int, topSelected);
        QFETCH(int, edited);
        auto top = memoryTable(QStringLiteral("cima"));
        auto below = memoryTable(QStringLiteral("baixo"));
        const int a = addLine(*top, {P(10, 10), P(20, 10)});
        const int b = addLine(*top, {P(10, 30), P(20, 30)});
        const int c = addLine(*below, {P(60, 60), P(80, 60)});
        auto vp = squareViewport();
        vp->MultiSelect = true;
        vp->Layers().AddLayer(top.get());
        vp->Layers().AddLayer(below.get());
        vp->Layers().GetItem(0)->State().SetEditable(topEditable);
        vp->Layers().GetItem(1)->State().SetEditable(true);
        showSquare(*vp);
        QVERIFY(below->AddSelectionObject(c, false));
        QVERIFY(top->AddSelectionObject(a, false));
        if (topSelected == 2)
            QVERIFY(top->AddSelectionObject(b, true));
        QVERIFY(vp->Editor().EditActive);
        TGraphicTable* tables[] = {top.get(), below.get()};
        QCOMPARE(vp->Editor().EditTable, tables[edited]);
        QCOMPARE(vp->Editor().EditId, edited == 0 ? a : c);
    }

    // A press of the middle or a side button reaches OnMouseDown and works no mode: a click
    // selects nothing, the ruler starts no line.
    void pressOfAnotherButton_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        for (const auto& [name, button] :
             {std::pair{"middle", Qt::MiddleButton}, std::pair{"side", Qt::BackButton}}) {
            QTest::addRow("click selection, %s", name) << int(vpmSelectIndiv) << int(button);
            QTest::addRow("ruler, %s", name) << int(vpmRuler) << int(button);
        }
    }
    void pressOfAnotherButton() {
        QFETCH(int, mode);
        QFETCH(int, button);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = showing(*t, TViewportMode(mode));
        int downs = 0;
        vp->OnMouseDown = [&](auto...) { ++downs; };
        const QPoint at = vp->WorldToDevice(P(25, 50));
        vp->MouseDown({at, P(25, 50), Qt::MouseButton(button), {}});
        QCOMPARE(downs, 1);
        QVERIFY(!vp->Gesture().MouseIsDown);
        QVERIFY(!vp->Gesture().RubberBand);
        QCOMPARE(t->GetSelectionCount(), 0);
        vp->MouseUp({at, P(25, 50), Qt::MouseButton(button), {}});
        QCOMPARE(t->GetSelectionCount(), 0);
        QVERIFY(vp->Gesture().ClickPoints.empty());
    }

    // The selection circle's radius is the distance from the press to the pointer in map
    // units, along a slant as well: 5 for a pointer 3 across and 4 up.
    void selectionCircleRadius_data() {
        QTest::addColumn<TFloatPoint>("point");
        QTest::addColumn<int>("selected");
        QTest::newRow("4.5 away, down and right") << P(53.2, 46.8) << 1;
        QTest::newRow("4.5 away, left") << P(45.5, 50) << 1;
        QTest::newRow("5.5 away, up and left") << P(46.1, 53.9) << 0;
        QTest::newRow("5.5 away, down") << P(50, 44.5) << 0;
    }
    void selectionCircleRadius() {
        QFETCH(TFloatPoint, point);
        QFETCH(int, selected);
        auto t = memoryTable(QStringLiteral("pontos"));
        t->AddSymbolPoint(1, clBlack, 8, point.X, point.Y);
        auto vp = showing(*t, vpmSelectCirc);
        drag(*vp, P(50, 50), P(53, 54));
        QCOMPARE(t->GetSelectionCount(), selected);
    }

    // Only the left button's release acts, once: another button let go while the left one is
    // held does nothing, and a release with no press before it does nothing either.
    void releaseActsOnceForTheLeftButton() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmZoomOut);
        vp->ZoomFactor = 100;
        vp->MouseDown(at(*vp, P(50, 50)));
        vp->MouseUp({vp->WorldToDevice(P(50, 50)), P(50, 50), Qt::MiddleButton, {}});
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("0 100 100 0"));
        QVERIFY(vp->Gesture().MouseIsDown);
        vp->MouseUp(at(*vp, P(50, 50)));
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("-50 150 150 -50"));
        QVERIFY(!vp->Gesture().MouseIsDown);
        vp->MouseUp(at(*vp, P(50, 50)));
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("-50 150 150 -50"));
    }

    // A click of a multi-click gesture pressed at one place and let go at another keeps the
    // press point and anchors the next rubber line where the button came up.
    void clickAnchorsWhereReleased() {
        auto t = memoryTable(QStringLiteral("r"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmRuler);
        vp->MouseDown(at(*vp, P(10, 10)));
        vp->MouseMove(at(*vp, P(30, 20)));
        vp->MouseUp(at(*vp, P(30, 20)));
        QCOMPARE(vp->Gesture().ClickPoints, std::vector<TFloatPoint>{P(10, 10)});
        QCOMPARE(vp->Gesture().DownPoint, vp->WorldToDevice(P(30, 20)));
        QCOMPARE(vp->Gesture().DownWorld, P(30, 20));
        doubleClick(*vp, P(50, 50));
    }

    // OnMouseMove is told of every move, also while a drag is engaged.
    void moveEventsDuringADrag() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50), P(40, 60)});
        auto vp = editing(*t, P(20, 50));
        QStringList seen;
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int, int, double wx,
                              double wy) { seen << QStringLiteral("%1,%2").arg(wx).arg(wy); };
        vp->MouseDown(at(*vp, P(25, 50)));
        vp->MoveTimerFired();
        QCOMPARE(vp->Gesture().DragKind, int(dkMoveSelection));
        vp->MouseMove(at(*vp, P(30, 50)));
        vp->MouseMove(at(*vp, P(35, 55)));
        vp->MouseUp(at(*vp, P(35, 55)));
        QCOMPARE(seen, (QStringList{"30,50", "35,55"}));
    }

    // Shift held at the last move, not at the release, makes the new ellipse a circle.
    void circleFromTheLastMove_data() {
        QTest::addColumn<int>("moveKeys");
        QTest::addColumn<int>("releaseKeys");
        QTest::addColumn<QString>("extents");
        const double r = std::sqrt(125.0);
        const QString circle = rect({50 - r, 50 + r, 50 + r, 50 - r});
        QTest::newRow("shift while moving") << int(Qt::ShiftModifier) << 0 << circle;
        QTest::newRow("shift only at the release")
            << 0 << int(Qt::ShiftModifier) << QStringLiteral("40 55 60 45");
        QTest::newRow("ctrl while moving") << int(Qt::ControlModifier) << int(Qt::ControlModifier)
                                           << QStringLiteral("40 55 60 45");
    }
    void circleFromTheLastMove() {
        QFETCH(int, moveKeys);
        QFETCH(int, releaseKeys);
        QFETCH(QString, extents);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateEllipse);
        vp->MouseDown(at(*vp, P(50, 50)));
        vp->MouseMove(at(*vp, P(60, 45), Qt::KeyboardModifiers(moveKeys)));
        vp->MouseUp(at(*vp, P(60, 45), Qt::KeyboardModifiers(releaseKeys)));
        TSpatialObjInfo info;
        QVERIFY(t->ReadObject(1, info, nullptr));
        QCOMPARE(rect(info.Extents), extents);
    }

    // The world point of OnMouseMove on a view that does not start at 0.
    void movePointOnAShiftedView() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(50, 0), P(150, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({50, 100, 150, 0});
        vp->Redraw();
        QString seen;
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int, int, double wx,
                              double wy) { seen = QStringLiteral("%1,%2").arg(wx).arg(wy); };
        vp->MouseMove({QPoint(100, 100), vp->DeviceToWorld(QPoint(100, 100)), Qt::NoButton, {}});
        QCOMPARE(seen, QStringLiteral("70,80"));
    }

    // A new text on a control twice as wide as high is as wide as its pixels at the width's
    // scale.
    void newTextOnAWideControl() {
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        vp->resize(500, 250);
        vp->Display().SetRequested({0, 50, 100, 0});
        vp->Redraw();
        vp->SetMode(vpmCreateText);
        click(*vp, P(20, 30));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(1, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(int(std::lround(8 * vp->logicalDpiY() / 72.0)));
        const double pixels = QFontMetricsF(arial).horizontalAdvance(text.Text);
        QVERIFY2(std::abs(text.Width - pixels * 0.2) < 0.05,
                 qPrintable(QString::number(text.Width)));
    }

    // A click selection on a view without layers does nothing: a stale view stays as it is.
    void clickWithoutLayers() {
        auto vp = squareViewport();
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        vp->InvalidateView();
        QVERIFY(vp->NeedsRedraw());
        click(*vp, P(50, 50));
        QVERIFY(vp->NeedsRedraw());
        QVERIFY(vp->AutoRedraw());
    }

    // The figure of a corner dragged on a turned box: the sides along the box's own directions,
    // their lengths rounded to whole pixels before the offsets are cut to pixels.
    void turnedBoxCornerFigure_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("outline");
        // "Rua" turned 30 degrees: the top-left corner (88, 378) is grabbed, the bottom-right one
        // (187, 350) stays.
        QTest::newRow("up and left") << QPoint(85, 300) << "85,300 139,269 187,350 131,381";
        QTest::newRow("further left") << QPoint(80, 330) << "80,330 151,289 187,350 115,391";
        QTest::newRow("far left") << QPoint(60, 380) << "60,380 168,318 187,350 78,412";
    }
    void turnedBoxCornerFigure() {
        QFETCH(QPoint, pointer);
        QFETCH(QString, outline);
        auto t = memoryTable(QStringLiteral("textos"));
        t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 30);
        auto vp = editing(*t, P(28, 27));
        QVERIFY(vp->Editor().EditActive);
        const QPoint topLeft = vp->WorldToDevice(P(17.5, 20 + 5 * std::sqrt(3.0) / 2));
        QCOMPARE(topLeft, QPoint(88, 378));
        vp->MouseDown(vp->MouseEventAt(topLeft));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkBoxCorner));
        vp->MoveTimerFired();
        vp->MouseMove(vp->MouseEventAt(pointer));
        OutlineRecorder drawn(vp->size());
        vp->render(&drawn);
        QCOMPARE(drawn.Outlines(), QStringList{outline});
        vp->MouseUp(vp->MouseEventAt(pointer));
    }

    // The containing selection looks for the clicked object within one pixel; a click that
    // finds none leaves every selection as it was.
    void containingFindsWithinOnePixel_data() {
        QTest::addColumn<int>("pixelsBelow");
        QTest::addColumn<int>("pointsKept");
        QTest::newRow("on the line") << 0 << 0;
        QTest::newRow("one pixel below") << 1 << 0;
        QTest::newRow("two pixels below") << 2 << 1;
    }
    void containingFindsWithinOnePixel() {
        QFETCH(int, pixelsBelow);
        QFETCH(int, pointsKept);
        auto points = memoryTable(QStringLiteral("pontos"));
        auto lines = memoryTable(QStringLiteral("linhas"));
        const int point = points->AddSymbolPoint(1, clBlack, 8, 80, 80);
        addLine(*lines, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(points.get());
        vp->Layers().AddLayer(lines.get());
        showSquare(*vp);
        QVERIFY(points->AddSelectionObject(point, false));
        vp->SetMode(vpmSelectContaining);
        const MapMouseEvent e =
            vp->MouseEventAt(vp->WorldToDevice(P(25, 50)) + QPoint(0, pixelsBelow));
        vp->MouseDown(e);
        vp->MouseUp(e);
        // A line holds nothing: once found, every layer selects nothing and is cleared.
        QCOMPARE(points->GetSelectionCount(), pointsKept);
        QCOMPARE(lines->GetSelectionCount(), 0);
    }

    // A new text without a height is as wide as its text in the font the host leaves, which
    // is size 8 only when no size was given.
    void newTextWidthFromItsFont_data() {
        QTest::addColumn<int>("pixelHeight");  // the font's character height the host sets
        QTest::addColumn<int>("measuredAt");   // pixel height of the font it is measured in
        QTest::newRow("no size") << 0 << 11;
        QTest::newRow("32 pixels") << -32 << 32;
        QTest::newRow("6 pixels") << -6 << 6;
    }
    void newTextWidthFromItsFont() {
        QFETCH(int, pixelHeight);
        QFETCH(int, measuredAt);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateText);
        QCOMPARE(vp->logicalDpiY(), 96);
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*&, QString&, double&, double&,
                                  double&, double&, double&, CanvasFont& font, CanvasBrush&,
                                  bool&) { font.Height = pixelHeight; };
        click(*vp, P(20, 30));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(1, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(measuredAt);
        // One pixel is 0.2 units.
        const double expected =
            QFontMetricsF(arial).horizontalAdvance(QStringLiteral("Text String")) * 0.2;
        QVERIFY2(std::abs(text.Width - expected) < expected * 0.1,
                 qPrintable(QStringLiteral("%1 against %2").arg(text.Width).arg(expected)));
    }

    // Less than 4 pixels right of or below the press is a click (zoom about the press); 4 or
    // more both ways is the rectangle dragged.
    void zoomInClickLimits_data() {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QString>("requested");
        // Pressed at pixel (100, 100), world (20, 80); ZoomFactor 25.
        QTest::newRow("3 right, 50 down") << QPoint(103, 150) << "-20 120 60 40";
        QTest::newRow("4 right, 50 down") << QPoint(104, 150) << "20 80 20.8 70";
        QTest::newRow("50 right, 3 down") << QPoint(150, 103) << "-20 120 60 40";
        QTest::newRow("50 right, 4 down") << QPoint(150, 104) << "20 80 30 79.2";
    }
    void zoomInClickLimits() {
        QFETCH(QPoint, release);
        QFETCH(QString, requested);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmZoomIn);
        vp->ZoomFactor = 25;
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt(release));
        vp->MouseUp(vp->MouseEventAt(release));
        QCOMPARE(rect(vp->Display().Requested()), requested);
    }

    // The double click that ends a polygon selection has the view drawn afresh unless the
    // polygon selected something.
    void polygonSelectionRedraws_data() {
        QTest::addColumn<QList<TFloatPoint>>("corners");
        QTest::addColumn<int>("selected");
        QTest::newRow("around the point")
            << QList<TFloatPoint>{P(10, 10), P(30, 10), P(30, 30), P(10, 30)} << 1;
        QTest::newRow("beside it")
            << QList<TFloatPoint>{P(60, 60), P(90, 60), P(90, 90), P(60, 90)} << 0;
    }
    void polygonSelectionRedraws() {
        QFETCH(QList<TFloatPoint>, corners);
        QFETCH(int, selected);
        auto t = memoryTable(QStringLiteral("pontos"));
        t->AddSymbolPoint(1, clBlack, 8, 20, 20);
        auto vp = showing(*t, vpmSelectPoly);
        vp->Redraw();
        QVERIFY(!vp->NeedsRedraw());
        for (qsizetype i = 0; i + 1 < corners.size(); ++i)
            click(*vp, corners[i]);
        doubleClick(*vp, corners.last());
        QCOMPARE(t->GetSelectionCount(), selected);
        QCOMPARE(vp->NeedsRedraw(), selected == 0);
    }

    // Moves with no gesture under way change nothing of the last one: its corner and pointer
    // stay where the release left them.
    void movesWithoutAGesture_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("zoom in") << int(vpmZoomIn);
        QTest::newRow("select rectangle") << int(vpmSelectRect);
        QTest::newRow("ruler, ended") << int(vpmRuler);
    }
    void movesWithoutAGesture() {
        QFETCH(int, mode);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, TViewportMode(mode));
        vp->ZoomFactor = 25;
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt({150, 150}));
        vp->MouseUp(vp->MouseEventAt({150, 150}));
        if (mode == vpmRuler) {
            vp->DblClick(vp->MouseEventAt({150, 150}));
            vp->MouseUp(vp->MouseEventAt({150, 150}));
        }
        QVERIFY(!vp->Gesture().RubberBand);
        const QPoint down = vp->Gesture().DownPoint, last = vp->Gesture().LastPoint;
        int moves = 0;
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int, int, double, double) {
            ++moves;
        };
        for (const QPoint pointer : {QPoint(50, 50), QPoint(300, 20), QPoint(20, 300)})
            vp->MouseMove(vp->MouseEventAt(pointer, Qt::NoButton));
        QCOMPARE(moves, 3);
        QCOMPARE(vp->Gesture().DownPoint, down);
        QCOMPARE(vp->Gesture().LastPoint, last);
    }

    // A containing selection leaves a layer that is not selectable alone: it is neither asked
    // to select nor cleared.
    void containingPassesOverAnUnselectableLayer_data() {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QList<int>>("pointsSelected");
        QTest::newRow("selectable") << true << QList<int>{1, 2};
        QTest::newRow("not selectable") << false << QList<int>{3};
    }
    void containingPassesOverAnUnselectableLayer() {
        QFETCH(bool, selectable);
        QFETCH(QList<int>, pointsSelected);
        auto points = memoryTable(QStringLiteral("pontos"));
        auto regions = memoryTable(QStringLiteral("regioes"));
        points->AddSymbolPoint(1, clBlack, 8, 20, 20);
        points->AddSymbolPoint(1, clBlack, 8, 25, 25);
        const int outside = points->AddSymbolPoint(1, clBlack, 8, 80, 80);
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        regions->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        auto vp = squareViewport();
        vp->Layers().AddLayer(points.get());
        vp->Layers().AddLayer(regions.get());
        showSquare(*vp);
        vp->Layers().GetItem(0)->State().SetSelectable(selectable);
        // Selections in several layers stay side by side.
        vp->MultiSelect = true;
        QVERIFY(points->AddSelectionObject(outside, false));
        vp->SetMode(vpmSelectContaining);
        click(*vp, P(35, 35), Qt::ShiftModifier);
        QList<int> ids;
        points->GetSelectedIds(ids);
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, pointsSelected);
    }

    // The double click that ends a creation has the view drawn afresh, whether the object
    // was added or was too short.
    void creationDoubleClickRedraws_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("added");
        QTest::newRow("polygon") << int(vpmCreatePolygon) << 3 << 1;
        QTest::newRow("polygon, too short") << int(vpmCreatePolygon) << 2 << 0;
        QTest::newRow("polyline") << int(vpmCreatePolyline) << 2 << 1;
        QTest::newRow("curve") << int(vpmCreatePolyBezier) << 3 << 1;
    }
    void creationDoubleClickRedraws() {
        QFETCH(int, mode);
        QFETCH(int, clicks);
        QFETCH(int, added);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, TViewportMode(mode));
        vp->Redraw();
        const QList<TFloatPoint> points{P(20, 20), P(60, 30), P(40, 70)};
        for (int i = 0; i + 1 < clicks; ++i)
            click(*vp, points[i]);
        QVERIFY(!vp->NeedsRedraw());
        doubleClick(*vp, points[clicks - 1]);
        QCOMPARE(t->GetObjectCount(), added);
        QVERIFY(vp->NeedsRedraw());
    }

    // The turn of a text shows the line from the pointer to the anchor and the box turned
    // about the anchor, nothing else.
    void turnFigureWhole() {
        auto t = memoryTable(QStringLiteral("textos"));
        t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        auto vp = editing(*t, P(30, 22));
        QVERIFY(vp->Editor().EditActive);
        vp->MouseDown(at(*vp, P(40, 20)));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkTurnText));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(36, 32)));
        OutlineRecorder drawn(vp->size());
        vp->render(&drawn);
        // The anchor at (100, 400), the box 100 by 25 pixels, turned 3 up in 4 across.
        QCOMPARE(drawn.Lines(), QStringList{"180,340 100,400"});
        QCOMPARE(drawn.Outlines(), QStringList{"100,400 85,380 165,320 180,340"});
        vp->MouseUp(at(*vp, P(36, 32)));
    }

    // While the selection is moved its picture is drawn shifted by the pointer's offset from
    // the press, over the main picture drawn in place.
    void selectionPictureFollows_data() {
        QTest::addColumn<TFloatPoint>("pointer");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("right and down") << P(35, 40) << QStringList{"0,0", "50,50"};
        QTest::newRow("left and up") << P(20, 60) << QStringList{"0,0", "-25,-50"};
    }
    void selectionPictureFollows() {
        QFETCH(TFloatPoint, pointer);
        QFETCH(QStringList, pictures);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        QVERIFY(vp->Gesture().SelectionMovable);
        vp->MouseDown(at(*vp, P(25, 50)));
        vp->MoveTimerFired();
        QCOMPARE(vp->Gesture().DragKind, int(dkMoveSelection));
        vp->MouseMove(at(*vp, pointer));
        OutlineRecorder drawn(vp->size());
        vp->render(&drawn);
        QCOMPARE(drawn.Images(), pictures);
        vp->MouseUp(at(*vp, pointer));
    }

    // The rubber rectangle of a zoom or a selection runs from its corner to the pointer, both
    // pixels included.
    void rubberRectangleFigure_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("drawn");
        for (const TViewportMode mode : {vpmZoomIn, vpmSelectRect}) {
            const char* name = mode == vpmZoomIn ? "zoom" : "select";
            QTest::addRow("%s, right and down", name)
                << int(mode) << QPoint(150, 150) << "100,100 150,150";
            QTest::addRow("%s, wide", name) << int(mode) << QPoint(170, 130) << "100,100 170,130";
        }
    }
    void rubberRectangleFigure() {
        QFETCH(int, mode);
        QFETCH(QPoint, pointer);
        QFETCH(QString, drawn);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, TViewportMode(mode));
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt(pointer));
        OutlineRecorder figure(vp->size());
        vp->render(&figure);
        QCOMPARE(figure.Rects(), QStringList{drawn});
        vp->MouseUp(vp->MouseEventAt(pointer));
    }

    // While the view is dragged a line runs from the press to the pointer.
    void panLine() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmPan);
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt({150, 120}));
        OutlineRecorder figure(vp->size());
        vp->render(&figure);
        QCOMPARE(figure.Lines(), QStringList{"100,100 150,120"});
        vp->MouseUp(vp->MouseEventAt({150, 120}));
    }

    // Between clicks the ruler's rubber line runs from the anchor, where the last click was
    // released, to the pointer; the segments clicked before it stay in view.
    void rulerRubberLine() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmRuler);
        // Pressed at (100, 100), released after a drag at (150, 100): that is the anchor.
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt({150, 100}));
        vp->MouseUp(vp->MouseEventAt({150, 100}));
        vp->MouseMove(vp->MouseEventAt({150, 150}, Qt::NoButton));
        OutlineRecorder figure(vp->size());
        vp->render(&figure);
        QCOMPARE(figure.Paths(), QStringList{"100,100 150,100 150,150"});
        vp->DblClick(vp->MouseEventAt({150, 150}));
    }

    // The turn's box is as long as the press lies from the anchor: a press a little beside
    // the handle makes it as much longer.
    void turnFigureFromThePress() {
        auto t = memoryTable(QStringLiteral("textos"));
        t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        auto vp = editing(*t, P(30, 22));
        // The handle at (200, 400), pressed 3 pixels right of it: 103 pixels from the anchor.
        vp->MouseDown(vp->MouseEventAt({203, 400}));
        QCOMPARE(vp->Gesture().PendingDrag, int(dkTurnText));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(36, 32)));
        OutlineRecorder drawn(vp->size());
        vp->render(&drawn);
        QCOMPARE(drawn.Outlines(), QStringList{"100,400 85,380 167,319 182,339"});
        vp->MouseUp(at(*vp, P(36, 32)));
    }

    // Each creation fires its own pre-create event and no other, with every event assigned.
    void eachCreationItsOwnEvent_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fired");
        QTest::newRow("point") << int(vpmCreatePoint) << "point";
        QTest::newRow("text") << int(vpmCreateText) << "text";
        QTest::newRow("ellipse") << int(vpmCreateEllipse) << "ellipse";
        QTest::newRow("polygon") << int(vpmCreatePolygon) << "polygon";
        QTest::newRow("polyline") << int(vpmCreatePolyline) << "polyline";
        QTest::newRow("curve") << int(vpmCreatePolyBezier) << "curve";
    }
    void eachCreationItsOwnEvent() {
        QFETCH(int, mode);
        QFETCH(QString, fired);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, TViewportMode(mode));
        QStringList events;
        vp->OnPreCreatePoint = [&](auto...) { events << QStringLiteral("point"); };
        vp->OnPreCreateText = [&](auto...) { events << QStringLiteral("text"); };
        vp->OnPreCreateEllipse = [&](auto...) { events << QStringLiteral("ellipse"); };
        vp->OnPreCreatePolygon = [&](auto...) { events << QStringLiteral("polygon"); };
        vp->OnPreCreatePolyline = [&](auto...) { events << QStringLiteral("polyline"); };
        vp->OnPreCreatePolyBezier = [&](auto...) { events << QStringLiteral("curve"); };
        if (mode == vpmCreatePoint || mode == vpmCreateText) {
            click(*vp, P(20, 20));
        } else if (mode == vpmCreateEllipse) {
            drag(*vp, P(20, 20), P(30, 25));
        } else {
            click(*vp, P(20, 20));
            click(*vp, P(60, 30));
            doubleClick(*vp, P(40, 70));
        }
        QCOMPARE(events, QStringList{fired});
        QCOMPARE(t->GetObjectCount(), 1);
    }

    // The press and release events carry the viewport, the button, the keys and the pixel.
    void pressAndReleaseEventsWhole_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("keys");
        QTest::newRow("left, shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
        QTest::newRow("right, ctrl") << int(Qt::RightButton) << int(Qt::ControlModifier);
    }
    void pressAndReleaseEventsWhole() {
        QFETCH(int, button);
        QFETCH(int, keys);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = showing(*t, vpmZoomOut);
        QStringList seen;
        const auto record = [&](const char* what) {
            return [&, what](TGraphicViewport* sender, Qt::MouseButton b, Qt::KeyboardModifiers m,
                             int x, int y) {
                QCOMPARE(sender, vp.get());
                seen << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(QLatin1String(what))
                            .arg(int(b))
                            .arg(int(m))
                            .arg(x)
                            .arg(y);
            };
        };
        vp->OnMouseDown = record("down");
        vp->OnMouseUp = record("up");
        const Qt::MouseButton b = Qt::MouseButton(button);
        const Qt::KeyboardModifiers m(keys);
        vp->MouseDown({QPoint(120, 340), vp->DeviceToWorld(QPoint(120, 340)), b, m});
        vp->MouseUp({QPoint(130, 310), vp->DeviceToWorld(QPoint(130, 310)), b, m});
        QCOMPARE(seen, (QStringList{QStringLiteral("down %1 %2 120 340").arg(button).arg(keys),
                                    QStringLiteral("up %1 %2 130 310").arg(button).arg(keys)}));
    }

    // The map position of a move is taken from the view actually shown, which the control's
    // proportions widen beyond the one asked for.
    void movePointOnAWidenedView_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("map");
        // 0..50 across asked on a square control: 100 units are shown, from -25 to 75.
        QTest::newRow("top left") << QPoint(0, 0) << "-25,100";
        QTest::newRow("centre") << QPoint(250, 250) << "25,50";
        QTest::newRow("right") << QPoint(500, 100) << "75,80";
    }
    void movePointOnAWidenedView() {
        QFETCH(QPoint, pixel);
        QFETCH(QString, map);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(50, 100)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 100, 50, 0});
        vp->Redraw();
        QString seen;
        vp->OnMouseMove = [&](TGraphicViewport*, Qt::KeyboardModifiers, int, int, double wx,
                              double wy) { seen = QStringLiteral("%1,%2").arg(wx).arg(wy); };
        vp->MouseMove(vp->MouseEventAt(pixel, Qt::NoButton));
        QCOMPARE(seen, map);
    }

    // An edit ends with the selection that leaves no single object: no handles, no vertices,
    // no vertex grabbed.
    void editEndsWhole() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        QVERIFY(vp->Editor().EditActive);
        QVERIFY(!vp->Editor().EditVertices.empty());
        click(*vp, P(80, 80));
        QCOMPARE(t->GetSelectionCount(), 0);
        QVERIFY(!vp->Editor().EditActive);
        QVERIFY(vp->Editor().EditVertices.empty());
        QCOMPARE(vp->Editor().EditVertexPos, -1);
    }

    // Without MultiSelect a selection made in one layer, however it is made, clears every
    // other layer's, the top one's too; with it they stay side by side.
    void selectionInOneLayerOnly_data() {
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<int>("chosen");  // the layer whose table selects last
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("single, bottom layer") << false << 2 << QList<int>{0, 0, 1};
        QTest::newRow("single, middle layer") << false << 1 << QList<int>{0, 1, 0};
        QTest::newRow("single, top layer") << false << 0 << QList<int>{1, 0, 0};
        QTest::newRow("multi, bottom layer") << true << 2 << QList<int>{1, 1, 1};
    }
    void selectionInOneLayerOnly() {
        QFETCH(bool, multiSelect);
        QFETCH(int, chosen);
        QFETCH(QList<int>, counts);
        std::vector<std::unique_ptr<TCGFTable>> tables;
        auto vp = squareViewport();
        vp->MultiSelect = multiSelect;
        for (int i = 0; i < 3; ++i) {
            tables.push_back(memoryTable(QStringLiteral("t%1").arg(i)));
            addLine(*tables.back(), {P(10, 10 + 20 * i), P(40, 10 + 20 * i)});
            vp->Layers().AddLayer(tables.back().get());
        }
        showSquare(*vp);
        vp->MultiSelect = true;
        for (int i = 0; i < 3; ++i)
            if (i != chosen)
                QVERIFY(tables[std::size_t(i)]->AddSelectionObject(1, false));
        vp->MultiSelect = multiSelect;
        QVERIFY(tables[std::size_t(chosen)]->AddSelectionObject(1, false));
        QList<int> after;
        for (const auto& t : tables)
            after << t->GetSelectionCount();
        QCOMPARE(after, counts);
    }

    // Every event names the viewport as its sender.
    void eventsFromTheViewport() {
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        vp->Layers().GetItem(0)->State().SetEditable(true);
        showSquare(*vp);
        QStringList seen;
        const auto from = [&](TGraphicViewport* sender, const char* what) {
            seen << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(sender == vp.get());
        };
        vp->OnInfoClick = [&](TGraphicViewport* v, TGraphicTable*& gt, int recordId) {
            from(v, "info");
            QCOMPARE(gt, static_cast<TGraphicTable*>(t.get()));
            QCOMPARE(recordId, id);
        };
        vp->OnMeasureDistance = [&](TGraphicViewport* v, TFloatPoint, TFloatPoint, double&) {
            from(v, "measure");
        };
        vp->OnRulerChange = [&](TGraphicViewport* v, double) { from(v, "ruler"); };
        vp->OnDblClick = [&](TGraphicViewport* v) { from(v, "double"); };
        vp->OnPreCreatePoint = [&](TGraphicViewport* v, auto&...) { from(v, "point"); };
        vp->SetMode(vpmInfo);
        click(*vp, P(25, 50));
        vp->SetMode(vpmRuler);
        click(*vp, P(10, 10));
        click(*vp, P(20, 10));
        doubleClick(*vp, P(20, 10));
        vp->SetMode(vpmCreatePoint);
        click(*vp, P(60, 60));
        // Each change of mode reports a ruler of 0; each ruler click its length, measuring
        // every segment so far; the double click reports 0 again.
        QCOMPARE(seen, (QStringList{"ruler 1", "info 1", "ruler 1", "ruler 1", "measure 1",
                                    "ruler 1", "measure 1", "measure 1", "ruler 1", "double 1",
                                    "ruler 1", "ruler 1", "point 1"}));
    }

    // The host measures each clicked segment from its earlier point to its later one.
    void measuredSegmentsInClickOrder() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = showing(*t, vpmRuler);
        QStringList measured;
        vp->OnMeasureDistance = [&](TGraphicViewport*, TFloatPoint a, TFloatPoint b, double& d) {
            measured << QStringLiteral("%1,%2 %3,%4 %5").arg(a.X).arg(a.Y).arg(b.X).arg(b.Y).arg(d);
        };
        QList<double> lengths;
        vp->OnRulerChange = [&](TGraphicViewport*, double d) { lengths << d; };
        click(*vp, P(0, 0));
        click(*vp, P(3, 4));
        click(*vp, P(3, 10));
        QCOMPARE(measured, (QStringList{"0,0 3,4 5", "0,0 3,4 5", "3,4 3,10 6"}));
        QCOMPARE(lengths, (QList<double>{0, 5, 11}));
    }

    // A vertex drag and a selection move end with the whole view drawn again: the view is fitted
    // afresh to a control widened meanwhile.
    void editsRedrawTheWholeView_data() {
        QTest::addColumn<bool>("vertex");
        QTest::newRow("vertex dragged") << true;
        QTest::newRow("selection moved") << false;
    }
    void editsRedrawTheWholeView() {
        QFETCH(bool, vertex);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        QVERIFY(vp->Editor().EditActive);
        vp->resize(600, 500);
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("0 100 100 0"));
        if (vertex)
            QCOMPARE(dragHandle(*vp, P(40, 50), P(45, 60)), int(dkLineEnd));
        else
            QCOMPARE(dragHandle(*vp, P(25, 50), P(30, 60)), int(dkNone));
        // 0..100 asked on a control 600 by 500 pixels: 120 units across.
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("-10 100 110 0"));
    }

    // A pre-create event that reads the clicked points leaves them to be stored all the same.
    void preCreateReadsThePoints_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("polygon") << int(vpmCreatePolygon);
        QTest::newRow("polyline") << int(vpmCreatePolyline);
        QTest::newRow("curve") << int(vpmCreatePolyBezier);
    }
    void preCreateReadsThePoints() {
        QFETCH(int, mode);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, TViewportMode(mode));
        QList<TFloatPoint> read;
        const auto readAll = [&](ByteStream& s) {
            s.readI32();
            const int n = s.readI32();
            for (int i = 0; i < n; ++i) {
                const double x = s.readF64();
                read << TFloatPoint{x, s.readF64()};
            }
        };
        vp->OnPreCreatePolygon = [&](TGraphicViewport*, TGraphicTable*&, ByteStream& s, CanvasPen&,
                                     CanvasBrush&, bool&) { readAll(s); };
        vp->OnPreCreatePolyline = [&](TGraphicViewport*, TGraphicTable*&, ByteStream& s, CanvasPen&,
                                      bool&) { readAll(s); };
        vp->OnPreCreatePolyBezier = vp->OnPreCreatePolyline;
        click(*vp, P(20, 20));
        click(*vp, P(60, 30));
        doubleClick(*vp, P(40, 70));
        QCOMPARE(read, (QList<TFloatPoint>{P(20, 20), P(60, 30), P(40, 70)}));
        QCOMPARE(t->GetObjectCount(), 1);
        TFloatRect e;
        t->GetObjectExtents(1, e);
        QCOMPARE(rect(e), QStringLiteral("20 70 60 20"));
    }

    // The four arrow cursors share the arrow: their top-left corner, clear of the figure each
    // adds, is the same arrow in each.
    void arrowCursorsShareTheArrow() {
        auto vp = squareViewport();
        const QRect corner(0, 0, 13, 15);
        const auto arrowOf = [&](int number) {
            const QCursor c = *ApplicationCursor(number);
            return QPair<QImage, QImage>(cursorImage(c).copy(corner),
                                         c.mask().toImage().copy(corner));
        };
        const auto rectangle = arrowOf(30006);
        QVERIFY(!rectangle.second.isNull());
        int shown = 0;
        for (int y = 0; y < corner.height(); ++y)
            for (int x = 0; x < corner.width(); ++x)
                shown += rectangle.second.pixelIndex(x, y) != 0;
        QVERIFY(shown > 20);
        for (const int number : {30007, 30008, 30009})
            QVERIFY2(arrowOf(number) == rectangle, qPrintable(QString::number(number)));
    }

    // Turning a text already turned: the box takes the pointer's direction from the anchor.
    void turnOfATurnedText_data() {
        QTest::addColumn<TFloatPoint>("pointer");
        QTest::addColumn<double>("angle");
        // "Rua" at (20, 20) turned 30 degrees, its handle 20 units along that direction.
        QTest::newRow("straight up") << P(20, 60) << 90.0;
        QTest::newRow("level") << P(60, 20) << 0.0;
    }
    void turnOfATurnedText() {
        QFETCH(TFloatPoint, pointer);
        QFETCH(double, angle);
        auto t = memoryTable(QStringLiteral("textos"));
        const int id = t->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 30);
        auto vp = editing(*t, P(28, 27));
        QVERIFY(vp->Editor().EditActive);
        const TFloatPoint handle{20 + 20 * std::sqrt(3.0) / 2, 30};
        QCOMPARE(dragHandle(*vp, handle, pointer), int(dkTurnText));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        const TTextRec text = TTextRec::decode(record.data());
        QVERIFY2(std::abs(text.Angle - angle) < 0.5 && std::abs(text.Width - 20) < 0.1 &&
                     std::abs(text.Height - 5) < 0.1,
                 qPrintable(
                     QStringLiteral("%1 %2 %3").arg(text.Angle).arg(text.Width).arg(text.Height)));
        QCOMPARE(P(text.X, text.Y), P(20, 20));
    }

    // A layer is drawn in its own style list only while CustomDraw is on; a style list alone
    // leaves each object its own style.
    void customDrawTakesTheLayerStyles_data() {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("custom draw") << true << QColor(Qt::red);
        QTest::newRow("own styles") << false << QColor(Qt::blue);
    }
    void customDrawTakesTheLayerStyles() {
        QFETCH(bool, custom);
        QFETCH(QColor, drawn);
        auto t = memoryTable(QStringLiteral("linhas"));
        const int id = addLine(*t, {P(10, 50), P(40, 50)});  // blue, 2 pixels wide
        auto vp = squareViewport();
        vp->Layers().AddLayer(t.get());
        TLayerListItem* layer = vp->Layers().GetItem(0);
        // One style record of 12 bytes per object id; the line's is red, 3 pixels wide.
        QByteArray styles((id + 1) * TObjStyle::Size, '\0');
        TObjStyle red;
        red.PenColor = 0x0000FF;
        red.PenWidth = 3;
        red.encode(styles, id * TObjStyle::Size);
        layer->StyleStream.writeBytes(styles);
        layer->State().SetCustomDraw(custom);
        QCOMPARE(layer->State().CustomDraw(), custom);
        showSquare(*vp);
        const QImage shown = vp->grab().toImage();
        QCOMPARE(QColor(shown.pixel(125, 250)), drawn);
    }

    // While the view is dragged the bands it uncovers are filled to their full length, and the
    // line to the pointer is drawn with the dotted pen.
    void panBandsWhole_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QStringList>("bands");
        // Pressed at (250, 250) on the 500 by 500 control.
        QTest::newRow("left and up")
            << QPoint(200, 220) << QStringList{"450,0 499,499", "0,470 499,499"};
        QTest::newRow("right and down")
            << QPoint(290, 270) << QStringList{"0,0 39,499", "0,0 499,19"};
    }
    void panBandsWhole() {
        QFETCH(QPoint, pointer);
        QFETCH(QStringList, bands);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmPan);
        vp->MouseDown(vp->MouseEventAt({250, 250}));
        vp->MouseMove(vp->MouseEventAt(pointer));
        OutlineRecorder figure(vp->size());
        vp->render(&figure);
        QCOMPARE(figure.Rects(), bands);
        QCOMPARE(figure.Lines(),
                 QStringList{QStringLiteral("250,250 %1,%2").arg(pointer.x()).arg(pointer.y())});
        // The bands without a pen, the line black, one pixel, dotted.
        QCOMPARE(figure.Pens().last(), QStringLiteral("#000000 1 %1").arg(int(Qt::DotLine)));
        vp->MouseUp(vp->MouseEventAt(pointer));
    }

    // Every rubber figure is drawn with a black, one-pixel, dotted pen.
    void rubberFiguresDotted_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("ruler") << int(vpmRuler);
        QTest::newRow("zoom in") << int(vpmZoomIn);
        QTest::newRow("select rectangle") << int(vpmSelectRect);
        QTest::newRow("select polygon") << int(vpmSelectPoly);
        QTest::newRow("polyline") << int(vpmCreatePolyline);
    }
    void rubberFiguresDotted() {
        QFETCH(int, mode);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = creating(*t, TViewportMode(mode));
        vp->MouseDown(vp->MouseEventAt({100, 100}));
        vp->MouseMove(vp->MouseEventAt({180, 160}));
        OutlineRecorder figure(vp->size());
        vp->render(&figure);
        QCOMPARE(figure.Pens(), QStringList{QStringLiteral("#000000 1 %1").arg(int(Qt::DotLine))});
        vp->SetMode(vpmUserDefined);
    }

    // The font the text event leaves is the stored text's: its style and colour as well.
    void preCreateTextFontKept_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("color");
        QTest::newRow("bold, green") << int(fsBold) << 0x00FF00;
        QTest::newRow("italic and underlined, blue") << int(fsItalic | fsUnderline) << 0xFF0000;
    }
    void preCreateTextFontKept() {
        QFETCH(int, style);
        QFETCH(int, color);
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateText);
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*&, QString&, double&, double&,
                                  double&, double&, double&, CanvasFont& font, CanvasBrush&,
                                  bool&) {
            font.Style = std::uint8_t(style);
            font.Color = TColor(color);
        };
        click(*vp, P(20, 30));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(1, info, &record));
        QCOMPARE(int(TTextRec::decode(record.data()).FontStyle), style);
        QCOMPARE(info.Style.PenColor, TColor(color));
    }

    // A zoom out is centred on the click, wherever it is.
    void zoomOutAboutTheClick_data() {
        QTest::addColumn<TFloatPoint>("clicked");
        QTest::addColumn<QString>("requested");
        // ZoomFactor 10 on the view 0..100: 110 units each way.
        QTest::newRow("left, high") << P(20, 70) << "-35 125 75 15";
        QTest::newRow("right, low") << P(90, 10) << "35 65 145 -45";
    }
    void zoomOutAboutTheClick() {
        QFETCH(TFloatPoint, clicked);
        QFETCH(QString, requested);
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = showing(*t, vpmZoomOut);
        vp->ZoomFactor = 10;
        click(*vp, clicked);
        QCOMPARE(rect(vp->Display().Requested()), requested);
    }

    // A change of mode while the button is held stops the move timer: no drag follows.
    void modeChangeStopsTheMoveTimer() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        vp->SetMoveDelay(5000);
        QVERIFY(vp->Gesture().SelectionMovable);
        vp->MouseDown(at(*vp, P(25, 50)));
        QVERIFY(vp->MoveTimer().isActive());
        vp->SetMode(vpmPan);
        QVERIFY(!vp->MoveTimer().isActive());
    }
    // Two handles within reach of the press: the one earlier in the object is dragged.
    void firstHandleInReachDragged() {
        auto t = memoryTable(QStringLiteral("linhas"));
        // The line comes back to within 2 pixels of its start.
        const int id = addLine(*t, {P(10, 50), P(40, 50), P(10.4, 50)});
        auto vp = editing(*t, P(25, 50));
        QVERIFY(vp->Editor().EditActive);
        QCOMPARE(dragHandle(*vp, P(10, 50), P(20, 70)), int(dkLineEnd));
        TSpatialObjInfo info;
        ByteStream record;
        QVERIFY(t->ReadObject(id, info, &record));
        QCOMPARE(storedPoints(record), (QList<TFloatPoint>{P(20, 70), P(40, 50), P(10.4, 50)}));
    }

    // A selection moved with MultiSelect moves in every editable layer that holds one.
    void selectionMovesInEveryEditableLayer() {
        auto upper = memoryTable(QStringLiteral("cima"));
        auto lower = memoryTable(QStringLiteral("baixo"));
        const int u = addLine(*upper, {P(10, 50), P(40, 50)});
        const int l = addLine(*lower, {P(10, 20), P(40, 20)});
        auto vp = squareViewport();
        vp->MultiSelect = true;
        for (TCGFTable* t : {upper.get(), lower.get()}) {
            vp->Layers().AddLayer(t);
            vp->Layers().GetItem(vp->Layers().Count() - 1)->State().SetEditable(true);
        }
        showSquare(*vp);
        vp->SetMode(vpmSelectIndiv);
        QVERIFY(upper->AddSelectionObject(u, true));
        QVERIFY(lower->AddSelectionObject(l, true));
        QVERIFY(vp->Gesture().SelectionMovable);
        // Pressed with Shift beside both lines: nothing is cleared, and the hold moves both.
        vp->MouseDown(at(*vp, P(70, 80), Qt::ShiftModifier));
        vp->MoveTimerFired();
        vp->MouseMove(at(*vp, P(80, 90), Qt::ShiftModifier));
        vp->MouseUp(at(*vp, P(80, 90), Qt::ShiftModifier));
        TFloatRect e;
        upper->GetObjectExtents(u, e);
        QCOMPARE(rect(e), QStringLiteral("20 60 50 60"));
        lower->GetObjectExtents(l, e);
        QCOMPARE(rect(e), QStringLiteral("20 30 50 30"));
    }
    // A new text left as it is is stored in black.
    void newTextInBlack() {
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateText);
        TColor seen = 1;
        vp->OnPreCreateText = [&](TGraphicViewport*, TGraphicTable*&, QString&, double&, double&,
                                  double&, double&, double&, CanvasFont& font, CanvasBrush&,
                                  bool&) { seen = font.Color; };
        click(*vp, P(20, 30));
        QCOMPARE(seen, TColor(0));
        TSpatialObjInfo info;
        QVERIFY(t->ReadObject(1, info, nullptr));
        QCOMPARE(info.Style.PenColor, TColor(0));
    }

    // Shift let go before the last move draws an ellipse again, not a circle.
    void ellipseOnceShiftIsLetGo() {
        auto t = memoryTable(QStringLiteral("a"));
        auto vp = creating(*t, vpmCreateEllipse);
        vp->MouseDown(at(*vp, P(20, 20)));
        vp->MouseMove(at(*vp, P(30, 25), Qt::ShiftModifier));
        vp->MouseMove(at(*vp, P(30, 25)));
        vp->MouseUp(at(*vp, P(30, 25)));
        TFloatRect e;
        t->GetObjectExtents(1, e);
        QCOMPARE(rect(e), QStringLiteral("10 25 30 15"));
    }
    // With nothing selected there is nothing to move: a press starts no move timer.
    void nothingSelectedNothingToMove() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(10, 50), P(40, 50)});
        auto vp = editing(*t, P(20, 50));
        vp->SetMoveDelay(5000);
        QVERIFY(vp->Gesture().SelectionMovable);
        click(*vp, P(80, 80));
        QCOMPARE(t->GetSelectionCount(), 0);
        QVERIFY(!vp->Gesture().SelectionMovable);
        vp->MouseDown(at(*vp, P(80, 80)));
        QVERIFY(!vp->MoveTimer().isActive());
        vp->MouseUp(at(*vp, P(80, 80)));
    }
};

QTEST_MAIN(TestMapTools)
#include "tst_map_tools.moc"
