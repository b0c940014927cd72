// The map viewport on the offscreen platform: what it shows (aspect fit, extents, zoom bands),
// partial redraws of changed objects and selections, long passes with progress and cancel, and
// the demo map drawn through the renderer.
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/CgfTable.h"
#include "carto/core/DemoMap.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/TextMeasure.h"
#include "carto/paint/MapRenderer.h"
#include "carto/paint/QtTextMeasurer.h"
#include "carto/widgets/GraphicViewport.h"
#include "support/MemoryTables.h"
#include "support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

int addLine(TCGFTable& t, std::initializer_list<TFloatPoint> points, int width = 1) {
    ByteStream s = onePart(points);
    CanvasPen pen;
    pen.Width = width;
    return t.AddPolyline(s, pen);
}

std::unique_ptr<TGraphicViewport> shownViewport(int w = 200, int h = 100) {
    auto vp = std::make_unique<TGraphicViewport>();
    vp->setObjectName(QStringLiteral("vpMapa"));
    vp->resize(w, h);
    vp->show();
    return vp;
}

// Pixels of the picture that differ from another, as a bounding rectangle (null when none).
QRect changed(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

int opaque(const QImage& selection) {
    int n = 0;
    for (int y = 0; y < selection.height(); ++y)
        for (int x = 0; x < selection.width(); ++x)
            n += qAlpha(selection.pixel(x, y)) != 0;
    return n;
}

int inked(const QImage& image, QRgb background = qRgb(255, 255, 255)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000) != (background | 0xFF000000);
    return n;
}

// A 200 x 200 viewport drawn showing 0..100 on both axes with the table as its one layer.
std::unique_ptr<TGraphicViewport> drawnSquare(TCGFTable& t) {
    auto vp = shownViewport(200, 200);
    vp->Layers().AddLayer(&t);
    vp->Display().SetRequested({0, 100, 100, 0});
    vp->Redraw();
    return vp;
}

// Two hundred generated roads written to the file and opened in the table.
void openRoads(TCGFTable& t, const QString& file, int seed) {
    MapSetOptions o;
    o.Seed = seed;
    o.Roads = 200;
    MapSetGenerator::write(o, file);
    t.setDiskLocation(file);
    t.setActive(true);
}

QString rect(const TFloatRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

}  // namespace

class TestViewport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void whatIsShown_data() {
        QTest::addColumn<TFloatRect>("point");      // a one-point layer, or
        QTest::addColumn<TFloatRect>("requested");  // this request
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QSize>("control");
        const QSize wide(200, 100), tall(100, 200);
        QTest::newRow("single point widened")
            << TFloatRect{10, -20, 10, -20} << TFloatRect{} << "9 -18 11 -22"
            << "6 -18 14 -22" << wide;
        QTest::newRow("origin not widened") << TFloatRect{0, 0, 0, 0} << TFloatRect{} << "0 0 0 0"
                                            << "0 0 0 0" << wide;
        QTest::newRow("aspect fit")
            << TFloatRect{1, 1, 1, 1} << TFloatRect{0, 100, 100, 0} << "0 100 100 0"
            << "-50 100 150 0" << wide;
        // The other axis: the height grows about the middle.
        QTest::newRow("aspect fit, tall control")
            << TFloatRect{1, 1, 1, 1} << TFloatRect{0, 100, 100, 0} << "0 100 100 0"
            << "0 150 100 -50" << tall;
        QTest::newRow("already the control's shape")
            << TFloatRect{1, 1, 1, 1} << TFloatRect{0, 50, 100, 0} << "0 50 100 0"
            << "0 50 100 0" << wide;
        QTest::newRow("single point widened, tall control")
            << TFloatRect{10, -20, 10, -20} << TFloatRect{} << "9 -18 11 -22"
            << "9 -18 11 -22" << tall;
        QTest::newRow("single point on the left of the origin")
            << TFloatRect{-10, 20, -10, 20} << TFloatRect{} << "-11 22 -9 18"
            << "-14 22 -6 18" << wide;
    }
    void whatIsShown() {
        QFETCH(TFloatRect, point);
        QFETCH(TFloatRect, requested);
        QFETCH(QString, stored);
        QFETCH(QString, actual);
        QFETCH(QSize, control);
        auto t = memoryTable(QStringLiteral("pontos"));
        t->AddSymbolPoint(1, clBlack, 8, point.Left, point.Top);
        auto vp = shownViewport(control.width(), control.height());
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested(requested);
        int viewChanges = 0, postRedraws = 0;
        vp->Display().OnViewChange = [&](TViewportParameters*, Canvas*) { ++viewChanges; };
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++postRedraws; };
        vp->Redraw();
        QCOMPARE(rect(vp->Display().Requested()), stored);
        QCOMPARE(rect(vp->Display().Actual()), actual);
        QCOMPARE(viewChanges, 1);
        // Once by the pass, once with the new view published.
        QCOMPARE(postRedraws, actual == QLatin1String("0 0 0 0") ? 1 : 2);
        QVERIFY(!vp->RedrawBusy());
        QVERIFY(!vp->NeedsRedraw());
    }

    void mappingAndCentre() {
        auto t = memoryTable(QStringLiteral("linhas"));
        addLine(*t, {P(0, 0), P(100, 100)});
        auto vp = std::make_unique<TGraphicViewport>();
        vp->resize(200, 100);
        vp->Layers().AddLayer(t.get());
        // No view yet: nothing happens.
        int redraws = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++redraws; };
        vp->CenterOn({50, 50});
        QCOMPARE(redraws, 0);
        QCOMPARE(vp->Display().Requested(), TFloatRect{});
        QCOMPARE(vp->DeviceToWorld({100, 50}), (TFloatPoint{0, 0}));
        vp->show();
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        QCOMPARE(vp->DeviceToWorld({100, 50}), (TFloatPoint{50, 50}));
        QCOMPARE(vp->WorldToDevice({150, 0}), QPoint(200, 100));
        vp->CenterOn({0, 0});
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("-100 50 100 -50"));
        int id = 0;
        TGraphicTable* table = nullptr;
        const QPoint onLine = vp->WorldToDevice({20, 20});
        QVERIFY(vp->FindObjectAt(onLine.x(), onLine.y(), id, table));
        QCOMPARE(table, t.get());
        vp->ZoomToExtents();
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("-50 100 150 0"));
    }

    // Drawn at the band's upper width, not beyond; selectable again once back in the band.
    void zoomBand() {
        auto t = memoryTable(QStringLiteral("faixa"));
        addLine(*t, {P(0, 0), P(4, 2)});
        auto vp = shownViewport();
        vp->Layers().AddLayer(t.get());
        TLayerState& s = vp->Layers().GetItem(0)->State();
        s.SetZoomLimited(true);
        s.MinViewWidth = 0;
        s.MaxViewWidth = 4;
        int drawn = 0;
        t->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++drawn; };
        vp->Display().SetRequested({0, 2, 4, 0});
        vp->Redraw();
        QCOMPARE(vp->Display().ViewWidth(), 4.0);
        QCOMPARE(drawn, 1);
        QVERIFY(s.SelectableAt(vp->Display().ViewWidth()));
        vp->Display().SetRequested({0, 2.25, 4.5, 0});
        vp->Redraw();
        QCOMPARE(drawn, 1);
        QVERIFY(!s.SelectableAt(vp->Display().ViewWidth()));
        QVERIFY(s.Selectable());
        vp->Display().SetRequested({0, 2, 4, 0});
        vp->Redraw();
        QCOMPARE(drawn, 2);
        QVERIFY(s.SelectableAt(vp->Display().ViewWidth()));
    }

    // A layer drawn with its own styles draws each object in the style its stream holds for the
    // object's id; otherwise in the object's stored style, the stream unread.
    void customDrawnLayer_data() {
        QTest::addColumn<bool>("custom");
        QTest::newRow("the layer's styles") << true;
        QTest::newRow("the stored styles") << false;
    }
    void customDrawnLayer() {
        QFETCH(bool, custom);
        auto t = memoryTable(QStringLiteral("estilos"));
        const int id = addLine(*t, {P(10, 50), P(90, 50)}, 3);
        auto vp = shownViewport(200, 200);
        vp->Layers().AddLayer(t.get());
        TLayerListItem* item = vp->Layers().GetItem(0);
        QByteArray styles((id + 1) * TObjStyle::Size, '\0');
        TObjStyle red;
        red.PenColor = 0x0000FF;
        red.PenWidth = 3;
        red.encode(styles, id * TObjStyle::Size);
        item->StyleStream = ByteStream(styles);
        item->State().SetCustomDraw(custom);
        QCOMPARE(item->State().CustomDraw(), custom);
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        int reds = 0, blacks = 0;
        const QImage& picture = vp->MainPicture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = picture.pixel(x, y);
                reds += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
                blacks += qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        QCOMPARE(reds > 100, custom);
        QCOMPARE(blacks > 100, !custom);
    }

    // A full redraw tells OnPostRedraw twice: from the pass, before the new view is published
    // (the request emptied it), and after OnViewChange, seeing the new view.
    void postRedrawSeesTheNewViewSecond() {
        auto t = memoryTable(QStringLiteral("ordem"));
        addLine(*t, {P(10, 10), P(90, 90)});
        auto vp = shownViewport(200, 100);
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 100, 100, 0});
        QStringList seen;
        vp->Display().OnViewChange = [&](TViewportParameters* d, Canvas*) {
            seen << QStringLiteral("view ") + rect(d->Actual());
        };
        vp->OnPostRedraw = [&](TGraphicViewport* v, Canvas&) {
            seen << QStringLiteral("post ") + rect(v->Display().Actual());
        };
        vp->Redraw();
        QCOMPARE(seen, QStringList({"post 0 0 0 0", "view -50 100 150 0", "post -50 100 150 0"}));
    }

    // A zoom-limited layer is drawn and selectable while its lower width <= the view width <=
    // its upper width; a layer without the limit at any width.
    void zoomBandEdges_data() {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("below the band") << true << 1.9 << false;
        QTest::newRow("at its lower width") << true << 2.0 << true;
        QTest::newRow("just inside the lower width") << true << 2.1 << true;
        QTest::newRow("just inside the upper width") << true << 3.9 << true;
        QTest::newRow("at its upper width") << true << 4.0 << true;
        QTest::newRow("above the band") << true << 4.1 << false;
        QTest::newRow("no limit, narrow") << false << 1.0 << true;
        QTest::newRow("no limit, wide") << false << 100.0 << true;
    }
    void zoomBandEdges() {
        QFETCH(bool, limited);
        QFETCH(double, width);
        QFETCH(bool, shown);
        auto t = memoryTable(QStringLiteral("faixa"));
        addLine(*t, {P(0.1, 0.1), P(0.5, 0.25)});
        auto vp = shownViewport();
        vp->Layers().AddLayer(t.get());
        TLayerState& s = vp->Layers().GetItem(0)->State();
        s.SetZoomLimited(limited);
        s.MinViewWidth = 2;
        s.MaxViewWidth = 4;
        int drawn = 0;
        t->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++drawn; };
        vp->Display().SetRequested({0, width / 2, width, 0});
        vp->Redraw();
        QCOMPARE(vp->Display().ViewWidth(), width);
        QCOMPARE(drawn, shown ? 1 : 0);
        QCOMPARE(s.SelectableAt(vp->Display().ViewWidth()), shown);
    }

    // A hidden layer is not drawn; shown again, it is.
    void hiddenLayerIsNotDrawn() {
        auto t = memoryTable(QStringLiteral("oculta"));
        addLine(*t, {P(0, 0), P(4, 2)});
        auto vp = shownViewport();
        vp->Layers().AddLayer(t.get());
        int drawn = 0;
        t->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++drawn; };
        vp->Layers().GetItem(0)->State().SetVisible(false);
        vp->Display().SetRequested({0, 2, 4, 0});
        vp->Redraw();
        QCOMPARE(drawn, 0);
        vp->Layers().GetItem(0)->State().SetVisible(true);
        vp->Redraw();
        QCOMPARE(drawn, 1);
    }

    void partialRedraw_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("added") << "add";
        QTest::newRow("moved") << "move";
        QTest::newRow("deleted") << "delete";
    }
    // Only the area of the changed object is redrawn: every other pixel stays as it was.
    void partialRedraw() {
        QFETCH(QString, change);
        MapSetOptions o;
        o.Seed = 12;
        o.Extents = {0, 100, 100, 0};
        o.Regions = 30;
        o.Roads = 60;
        const QString file = m_dir.filePath(QStringLiteral("partial_%1.cgf").arg(change));
        MapSetGenerator::write(o, file);
        TCGFTable base;
        base.setDiskLocation(file);
        base.setReadOnly(false);
        base.setActive(true);
        auto top = memoryTable(QStringLiteral("topo"));
        const int id = addLine(*top, {P(20, 20), P(30, 25)}, 2);
        auto vp = shownViewport(400, 400);
        vp->Layers().AddLayer(top.get());
        vp->Layers().AddLayer(&base);
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        const QImage before = vp->MainPicture().copy();
        int redrawn = 0;
        base.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            ++redrawn;
        };
        TFloatRect area;
        if (change == QLatin1String("add")) {
            addLine(*top, {P(70, 70), P(80, 60)}, 2);
            area = {70, 70, 80, 60};
        } else if (change == QLatin1String("move")) {
            QVERIFY(top->MoveObject(id, 50, 40));
            area = {20, 65, 80, 20};
        } else {
            QVERIFY(top->DeleteObject(id));
            area = {20, 25, 30, 20};
        }
        const QRect diff = changed(before, vp->MainPicture());
        QVERIFY(!diff.isNull());
        // Below the change only what meets its area is drawn again (a deletion clears the area
        // and redraws the layers there).
        QVERIFY(redrawn < o.objectCount() / 2);
        const QPoint a = vp->WorldToDevice({area.Left, area.Top}),
                     b = vp->WorldToDevice({area.Right, area.Bottom});
        // The object's area widened by its pen and a pixel of rounding.
        const QRect allowed = QRect(a, b).adjusted(-4, -4, 4, 4);
        QVERIFY2(allowed.contains(diff), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(diff.x())
                                                        .arg(diff.y())
                                                        .arg(diff.width())
                                                        .arg(diff.height())));
    }

    // A changed area with no height (a horizontal line) or no width (a vertical one) is still
    // redrawn over at least one pixel: the line on it is drawn again.
    void flatAreaRedrawsAPixel_data() {
        QTest::addColumn<TFloatRect>("area");
        QTest::newRow("no height") << TFloatRect{10, 50, 90, 50};
        QTest::newRow("no width") << TFloatRect{50, 90, 50, 10};
    }
    void flatAreaRedrawsAPixel() {
        QFETCH(TFloatRect, area);
        auto t = memoryTable(QStringLiteral("flat"));
        addLine(*t, {P(area.Left, area.Top), P(area.Right, area.Bottom)});
        auto vp = drawnSquare(*t);
        int redrawn = 0;
        t->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            ++redrawn;
        };
        vp->InvalidateWorldRect(t.get(), area, false);
        QCOMPARE(redrawn, 1);
    }

    void selectionFollows() {
        auto t = memoryTable(QStringLiteral("sel"));
        const int id = addLine(*t, {P(10, 10), P(40, 40)}, 3);
        addLine(*t, {P(60, 60), P(90, 90)}, 3);
        auto vp = drawnSquare(*t);
        const QImage main = vp->MainPicture().copy();
        QCOMPARE(opaque(vp->SelectionPicture()), 0);
        QVERIFY(t->AddSelectionObject(id, true));
        const int selected = opaque(vp->SelectionPicture());
        QVERIFY(selected > 0);
        // Only around the selected line; the main picture is untouched.
        QImage sel = vp->SelectionPicture();
        const QPoint far = vp->WorldToDevice({75, 75});
        QCOMPARE(qAlpha(sel.pixel(far)), 0);
        QVERIFY(changed(main, vp->MainPicture()).isNull());
        t->ClearSelection();
        QCOMPARE(opaque(vp->SelectionPicture()), 0);
    }

    // A changed selection is drawn again over its area widened by five pixels on every side:
    // whatever lay in the selection picture within those five pixels is cleared, beyond them
    // it stays.
    void selectionAreaWidenedByFivePixels() {
        auto t = memoryTable(QStringLiteral("margem"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        const QPoint a = vp->WorldToDevice({40, 60}), b = vp->WorldToDevice({60, 40});
        QCOMPARE(QRect(a, b), QRect(80, 80, 41, 41));
        // Marks left of, above, right of and below the area, 1 to 8 pixels away.
        auto& picture = const_cast<QImage&>(vp->SelectionPicture());
        for (int k = 1; k <= 8; ++k) {
            picture.setPixel(80 - k, 100, qRgba(255, 0, 0, 255));
            picture.setPixel(100, 80 - k, qRgba(255, 0, 0, 255));
            picture.setPixel(120 + k, 100, qRgba(255, 0, 0, 255));
            picture.setPixel(100, 120 + k, qRgba(255, 0, 0, 255));
        }
        vp->SelectionChanged(t.get(), {40, 60, 60, 40});
        QString left, top, right, bottom;
        for (int k = 1; k <= 8; ++k) {
            left += qAlpha(picture.pixel(80 - k, 100)) ? u'x' : u'.';
            top += qAlpha(picture.pixel(100, 80 - k)) ? u'x' : u'.';
            right += qAlpha(picture.pixel(120 + k, 100)) ? u'x' : u'.';
            bottom += qAlpha(picture.pixel(100, 120 + k)) ? u'x' : u'.';
        }
        QCOMPARE(left, QStringLiteral(".....xxx"));
        QCOMPARE(top, QStringLiteral(".....xxx"));
        QCOMPARE(right, QStringLiteral(".....xxx"));
        QCOMPARE(bottom, QStringLiteral(".....xxx"));
    }

    // With AutoRedraw off two distant changes wait and are then drawn as one area.
    void autoRedrawMerges() {
        auto t = memoryTable(QStringLiteral("merge"));
        addLine(*t, {P(50, 50), P(51, 51)});
        auto vp = drawnSquare(*t);
        int passes = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++passes; };
        const QImage before = vp->MainPicture().copy();
        vp->SetAutoRedraw(false);
        addLine(*t, {P(5, 5), P(10, 10)});
        addLine(*t, {P(90, 90), P(95, 95)});
        QCOMPARE(passes, 0);
        QVERIFY(changed(before, vp->MainPicture()).isNull());
        const TFloatRect dirty = vp->DirtyRect();
        QVERIFY(dirty.Left <= 5 && dirty.Bottom <= 5 && dirty.Right >= 95 && dirty.Top >= 95);
        vp->SetAutoRedraw(true);
        QCOMPARE(passes, 1);
        QCOMPARE(vp->DirtyRect(), TFloatRect{});
        const QImage after = vp->MainPicture();
        for (const TFloatPoint& p : {P(7, 7), P(92, 92)})
            QVERIFY(after.pixel(vp->WorldToDevice(p)) != before.pixel(vp->WorldToDevice(p)));
    }

    // With AutoRedraw off a deleted object waits; switched back on, its area is cleared and
    // drawn again, so the object is gone from the picture.
    void autoRedrawClearsWhatWentAway() {
        auto t = memoryTable(QStringLiteral("apaga"));
        const int id = addLine(*t, {P(20, 20), P(40, 40)}, 3);
        addLine(*t, {P(80, 80), P(90, 90)});
        auto vp = drawnSquare(*t);
        const QPoint onLine = vp->WorldToDevice(P(30, 30));
        QVERIFY(inked(vp->MainPicture().copy(QRect(onLine, QSize(1, 1)))));
        vp->SetAutoRedraw(false);
        QVERIFY(t->DeleteObject(id));
        QVERIFY(inked(vp->MainPicture().copy(QRect(onLine, QSize(1, 1)))));
        vp->SetAutoRedraw(true);
        QCOMPARE(inked(vp->MainPicture().copy(QRect(onLine, QSize(1, 1)))), 0);
        QVERIFY(inked(vp->MainPicture().copy(QRect(vp->WorldToDevice(P(85, 85)), QSize(1, 1)))));
    }

    // A click finds an object within one pixel of map units, the view's width over the
    // control's width (not its height): on a 200 x 100 control showing 100 by 50 that is 0.5.
    void clickToleranceIsOnePixelAcross_data() {
        QTest::addColumn<int>("pixelsBelow");
        QTest::addColumn<bool>("found");
        QTest::newRow("on the line") << 0 << true;
        QTest::newRow("one pixel below") << 1 << true;
        QTest::newRow("two pixels below") << 2 << false;
    }
    void clickToleranceIsOnePixelAcross() {
        QFETCH(int, pixelsBelow);
        QFETCH(bool, found);
        auto t = memoryTable(QStringLiteral("linha"));
        addLine(*t, {P(10, 25), P(90, 25)});
        auto vp = shownViewport(200, 100);
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 50, 100, 0});
        vp->Redraw();
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("0 50 100 0"));
        const QPoint onLine = vp->WorldToDevice(P(50, 25));
        int id = 0;
        TGraphicTable* table = nullptr;
        QCOMPARE(vp->FindObjectAt(onLine.x(), onLine.y() + pixelsBelow, id, table), found);
        QCOMPARE(id, found ? 1 : 0);
    }

    void cancelFromPreRedraw() {
        auto t = memoryTable(QStringLiteral("c"));
        addLine(*t, {P(0, 0), P(10, 10)}, 3);
        auto vp = shownViewport();
        vp->Layers().AddLayer(t.get());
        vp->OnPreRedraw = [&](TGraphicViewport* v, Canvas&) { v->CancelRedraw(); };
        vp->Redraw();
        QVERIFY(!vp->RedrawBusy());
        QCOMPARE(inked(vp->MainPicture()), 0);
        vp->OnPreRedraw = nullptr;
        vp->Redraw();
        QVERIFY(inked(vp->MainPicture()) > 0);
    }

    // A change that reaches beyond the view on two opposite sides is redrawn over the whole
    // view between them: the area is cut at the view's left or top edge and then to the view's
    // width or height.
    void changeBeyondTheViewRedrawnAcrossIt_data() {
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::newRow("taller than the view") << P(50, -50) << P(50, 180);
        QTest::newRow("wider than the view") << P(-80, 50) << P(150, 50);
    }
    void changeBeyondTheViewRedrawnAcrossIt() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        auto t = memoryTable(QStringLiteral("alem"));
        addLine(*t, {P(1, 1), P(2, 2)});
        auto vp = drawnSquare(*t);
        QVERIFY(!vp->NeedsRedraw());
        addLine(*t, {from, to}, 3);
        QString drawn;
        for (double k : {5.0, 25.0, 50.0, 75.0, 95.0}) {
            const TFloatPoint p = from.X == to.X ? P(from.X, k) : P(k, from.Y);
            drawn += inked(vp->MainPicture().copy(QRect(vp->WorldToDevice(p), QSize(1, 1)))) ? u'x'
                                                                                             : u'.';
        }
        QCOMPARE(drawn, QStringLiteral("xxxxx"));
    }

    // Assign copies the request, the background colour and the layers (with their states).
    void assignCopiesViewBackgroundAndLayers() {
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        addLine(*a, {P(0, 0), P(10, 10)});
        auto source = shownViewport(200, 100);
        source->Layers().AddLayer(a.get());
        source->Layers().AddLayer(b.get());
        source->Layers().GetItem(1)->State().SetEditable(true);
        source->SetBackgroundColor(TColor(0x00FF8000));
        source->Display().SetRequested({-5, 30, 25, 10});
        TGraphicViewport copy;
        copy.Assign(*source);
        QCOMPARE(copy.Display().Requested(), (TFloatRect{-5, 30, 25, 10}));
        QCOMPARE(copy.BackgroundColor(), TColor(0x00FF8000));
        QCOMPARE(copy.Layers().Count(), 2);
        QCOMPARE(copy.Layers().GetItem(0)->GraphicTable(), static_cast<TGraphicTable*>(a.get()));
        QCOMPARE(copy.Layers().GetItem(1)->GraphicTable(), static_cast<TGraphicTable*>(b.get()));
        QVERIFY(!copy.Layers().GetItem(0)->State().Editable());
        QVERIFY(copy.Layers().GetItem(1)->State().Editable());
    }

    // A full area redraw clears the area in both pictures before drawing; otherwise it draws
    // over what is there.
    void fullAreaRedrawClearsTheSelectionPicture_data() {
        QTest::addColumn<bool>("full");
        QTest::newRow("full") << true;
        QTest::newRow("drawn over") << false;
    }
    void fullAreaRedrawClearsTheSelectionPicture() {
        QFETCH(bool, full);
        auto t = memoryTable(QStringLiteral("cheia"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        const QPoint mark = vp->WorldToDevice(P(50, 50));
        auto& picture = const_cast<QImage&>(vp->SelectionPicture());
        picture.setPixel(mark, qRgba(255, 0, 0, 255));
        vp->InvalidateWorldRect(t.get(), {40, 60, 60, 40}, full);
        QCOMPARE(qAlpha(vp->SelectionPicture().pixel(mark)) == 0, full);
    }

    // AutoRedraw switched back on draws a view that went stale meanwhile.
    void autoRedrawOnDrawsAStaleView() {
        auto t = memoryTable(QStringLiteral("velha"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        int passes = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++passes; };
        vp->SetAutoRedraw(false);
        vp->InvalidateView();
        QCOMPARE(passes, 0);
        vp->SetAutoRedraw(true);
        QVERIFY(passes > 0);
        QVERIFY(!vp->NeedsRedraw());
    }

    // World to device rounds to the nearest pixel (halves to even); here a pixel is 0.5 units.
    void worldToDeviceRounds_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("pixel");
        QTest::newRow("20.6 px") << 10.3 << 21;
        QTest::newRow("20.4 px") << 10.2 << 20;
        QTest::newRow("20.5 px, to even") << 10.25 << 20;
        QTest::newRow("21.5 px, to even") << 10.75 << 22;
        QTest::newRow("-0.6 px") << -0.3 << -1;
    }
    void worldToDeviceRounds() {
        QFETCH(double, x);
        QFETCH(int, pixel);
        auto t = memoryTable(QStringLiteral("pixel"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = shownViewport(200, 100);
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 50, 100, 0});
        vp->Redraw();
        QCOMPARE(vp->WorldToDevice(P(x, 50)), QPoint(pixel, 0));
        QCOMPARE(vp->WorldToDevice(P(0, 50 - x)), QPoint(0, pixel));
    }

    // A change in the table of a hidden layer asks for no drawing.
    void hiddenLayerChangeDrawsNothing() {
        auto t = memoryTable(QStringLiteral("oculta"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        vp->Layers().GetItem(0)->State().SetVisible(false);
        int passes = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++passes; };
        addLine(*t, {P(60, 60), P(70, 70)});
        QCOMPARE(passes, 0);
        vp->Layers().GetItem(0)->State().SetVisible(true);
        addLine(*t, {P(30, 60), P(40, 70)});
        QCOMPARE(passes, 1);
    }

    // A new background colour shows at once: the view is drawn again in it.
    void backgroundColourRedraws() {
        auto t = memoryTable(QStringLiteral("fundo"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        const QPoint empty = vp->WorldToDevice(P(80, 80));
        QCOMPARE(QColor(vp->MainPicture().pixel(empty)), QColor(Qt::white));
        vp->SetBackgroundColor(TColor(0x00FF8000));  // blue 255, green 128: RGB 0, 128, 255
        QCOMPARE(QColor(vp->MainPicture().pixel(empty)), QColor(0, 128, 255));
        QVERIFY(inked(vp->MainPicture().copy(QRect(vp->WorldToDevice(P(15, 15)), QSize(1, 1))),
                      qRgb(0, 128, 255)));
    }

    // The published properties as a new viewport has them.
    void publishedDefaults() {
        TGraphicViewport vp;
        QCOMPARE(vp.SelectColor(), TColor(0x0000FF));  // red
        QCOMPARE(vp.SelectStyle(), bsDiagCross);
        QCOMPARE(vp.Layers().Count(), 0);
        QCOMPARE(vp.Mode(), vpmUserDefined);
        QCOMPARE(vp.BackgroundColor(), TColor(0xFFFFFF));  // white
        QCOMPARE(vp.Display().Requested(), TFloatRect{});
        QVERIFY(vp.AutoRedraw());
        QVERIFY(!vp.MultiSelect);
        QCOMPARE(vp.MoveDelay(), std::uint16_t(500));
        QCOMPARE(vp.MoveTimer().interval(), 500);
        QVERIFY(!vp.MoveTimer().isActive());
        QCOMPARE(vp.ZoomFactor, std::uint16_t(25));
        QVERIFY(!vp.RedrawBusy());
    }

    // A viewport starts 140 by 100 pixels, waiting for its first drawing.
    void initialSize() {
        TGraphicViewport vp;
        QCOMPARE(vp.size(), QSize(140, 100));
        QVERIFY(vp.NeedsRedraw());
    }

    void emptyViewport() {
        auto vp = shownViewport();
        vp->Redraw();
        QCOMPARE(vp->Display().Actual(), TFloatRect{});
        QVERIFY(!vp->NeedsRedraw());
        QCOMPARE(inked(vp->grab().toImage()), 0);
    }

    // Without layers the control shows its background colour.
    void emptyViewportShowsItsBackground() {
        auto vp = shownViewport();
        vp->SetBackgroundColor(TColor(0x00FF8000));  // RGB 0, 128, 255
        const QImage shown = vp->grab().toImage();
        QCOMPARE(inked(shown, qRgb(0, 128, 255)), 0);
    }

    // What OnPrePaint draws is covered by the pictures, the selection shows over the main
    // picture, in the selection colour, and OnPostPaint draws over both.
    void paintOrder() {
        auto t = memoryTable(QStringLiteral("pintura"));
        const int id = addLine(*t, {P(10, 50), P(90, 50)}, 5);
        auto vp = drawnSquare(*t);
        vp->SetSelectColor(TColor(0x00FF00));
        vp->SetSelectStyle(bsSolid);
        QVERIFY(t->AddSelectionObject(id, false));
        vp->OnPrePaint = [](TGraphicViewport* v, QPainter& p) { p.fillRect(v->rect(), Qt::red); };
        vp->OnPostPaint = [](TGraphicViewport*, QPainter& p) {
            p.fillRect(QRect(0, 0, 10, 10), Qt::blue);
        };
        const QImage shown = vp->grab().toImage();
        QCOMPARE(QColor(shown.pixel(vp->WorldToDevice(P(50, 80)))), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(vp->WorldToDevice(P(50, 50)))), QColor(Qt::green));
        QCOMPARE(QColor(shown.pixel(5, 5)), QColor(Qt::blue));
        QCOMPARE(QColor(shown.pixel(12, 12)), QColor(Qt::white));
    }

    // A resized control is drawn again at its next paint: the same request fitted to the new
    // shape.
    void resizedViewRedrawnAtTheNextPaint() {
        auto t = memoryTable(QStringLiteral("tamanho"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("0 100 100 0"));
        vp->resize(400, 200);
        vp->grab();
        QTRY_COMPARE(rect(vp->Display().Actual()), QStringLiteral("-50 100 150 0"));
        QCOMPARE(vp->MainPicture().size(), QSize(400, 200));
        QCOMPARE(rect(vp->Display().Requested()), QStringLiteral("0 100 100 0"));
    }

    // OnViewChange comes from the view parameters, with the new view already in place and the
    // main picture's canvas.
    void viewChangeSeesTheNewView() {
        auto t = memoryTable(QStringLiteral("vista"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = shownViewport(200, 100);
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 100, 100, 0});
        TViewportParameters* sender = nullptr;
        bool canvas = false;
        QString seen;
        vp->Display().OnViewChange = [&](TViewportParameters* p, Canvas* c) {
            sender = p;
            canvas = c != nullptr;
            seen = rect(p->Actual());
        };
        vp->Redraw();
        QCOMPARE(sender, &vp->Display());
        QVERIFY(canvas);
        QCOMPARE(seen, QStringLiteral("-50 100 150 0"));
    }

    // Each edge of the request, or the whole of it, set anew: the view is empty until the next
    // redraw fits the new request to the control.
    void requestChangeEmptiesTheView_data() {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("actual");
        QTest::newRow("left") << "left"
                              << "20 100 100 0"
                              << "10 100 110 0";
        QTest::newRow("top") << "top"
                             << "0 80 100 0"
                             << "0 90 100 -10";
        QTest::newRow("right") << "right"
                               << "0 100 60 0"
                               << "-20 100 80 0";
        QTest::newRow("bottom") << "bottom"
                                << "0 100 100 40"
                                << "0 120 100 20";
        QTest::newRow("whole, given upside down") << "whole"
                                                  << "0 100 100 0"
                                                  << "0 100 100 0";
    }
    void requestChangeEmptiesTheView() {
        QFETCH(QString, edge);
        QFETCH(QString, requested);
        QFETCH(QString, actual);
        auto t = memoryTable(QStringLiteral("pedido"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        TViewportParameters& d = vp->Display();
        QVERIFY(d.HasSize());
        if (edge == QLatin1String("left"))
            d.SetReqLeft(20);
        else if (edge == QLatin1String("top"))
            d.SetReqTop(80);
        else if (edge == QLatin1String("right"))
            d.SetReqRight(60);
        else if (edge == QLatin1String("bottom"))
            d.SetReqBottom(40);
        else
            d.SetRequested({100, 0, 0, 100});
        QCOMPARE(d.Actual(), TFloatRect{});
        QVERIFY(!d.HasSize());
        QCOMPARE(rect(d.Requested()), requested);
        vp->Redraw();
        QCOMPARE(rect(d.Actual()), actual);
    }

    // World and device points both ways; an axis the view or the control has no extent on
    // stays 0.
    void mappingBothWays_data() {
        QTest::addColumn<TFloatRect>("view");
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<TFloatPoint>("toWorld");
        QTest::addColumn<TFloatPoint>("world");
        QTest::addColumn<QPoint>("toDevice");
        QTest::newRow("square view")
            << TFloatRect{0, 100, 100, 0} << QSize(200, 200) << QPoint(50, 150) << P(25, 25)
            << P(25, 25) << QPoint(50, 150);
        QTest::newRow("view off the origin")
            << TFloatRect{-40, 30, 60, -20} << QSize(200, 100) << QPoint(20, 10) << P(-30, 25)
            << P(-30, 25) << QPoint(20, 10);
        QTest::newRow("view without height")
            << TFloatRect{0, 50, 100, 50} << QSize(200, 100) << QPoint(20, 10) << P(10, 0)
            << P(10, 40) << QPoint(20, 0);
        QTest::newRow("view without width")
            << TFloatRect{30, 100, 30, 0} << QSize(200, 100) << QPoint(20, 10) << P(0, 90)
            << P(30, 40) << QPoint(0, 60);
        QTest::newRow("control without height")
            << TFloatRect{0, 100, 100, 0} << QSize(200, 0) << QPoint(20, 10) << P(10, 0)
            << P(10, 40) << QPoint(20, 0);
        QTest::newRow("control without width")
            << TFloatRect{0, 100, 100, 0} << QSize(0, 100) << QPoint(20, 10) << P(0, 90)
            << P(10, 40) << QPoint(0, 60);
    }
    void mappingBothWays() {
        QFETCH(TFloatRect, view);
        QFETCH(QSize, control);
        QFETCH(QPoint, device);
        QFETCH(TFloatPoint, toWorld);
        QFETCH(TFloatPoint, world);
        QFETCH(QPoint, toDevice);
        const ViewMapping m{view, control.width(), control.height()};
        QCOMPARE(m.DeviceToWorld(device), toWorld);
        QCOMPARE(m.WorldToDevice(world), toDevice);
    }

    // A change waits in DirtyRect cut to the view: its left and top edges brought into the
    // view, then at most as wide and high as the view; a change wholly outside the view waits
    // for nothing and draws nothing.
    void changeKeptToTheView_data() {
        QTest::addColumn<TFloatRect>("change");
        QTest::addColumn<QString>("waiting");
        QTest::newRow("inside") << TFloatRect{10, 30, 20, 20} << "10 30 20 20";
        QTest::newRow("given the wrong way round") << TFloatRect{20, 20, 10, 30} << "10 30 20 20";
        QTest::newRow("beyond the left and top") << TFloatRect{-50, 150, 50, 50} << "0 100 50 50";
        QTest::newRow("beyond the right and bottom")
            << TFloatRect{50, 50, 250, -250} << "50 50 150 -50";
        QTest::newRow("touching the right edge") << TFloatRect{100, 50, 120, 40} << "100 50 120 40";
        QTest::newRow("right of the view") << TFloatRect{150, 50, 160, 40} << "0 0 0 0";
        QTest::newRow("left of the view") << TFloatRect{-30, 50, -10, 40} << "0 0 0 0";
        QTest::newRow("above the view") << TFloatRect{10, 200, 20, 150} << "0 0 0 0";
        QTest::newRow("below the view") << TFloatRect{10, -10, 20, -30} << "0 0 0 0";
    }
    void changeKeptToTheView() {
        QFETCH(TFloatRect, change);
        QFETCH(QString, waiting);
        auto t = memoryTable(QStringLiteral("corte"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        int passes = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++passes; };
        vp->SetAutoRedraw(false);
        vp->InvalidateWorldRect(t.get(), change, false);
        QCOMPARE(rect(vp->DirtyRect()), waiting);
        vp->SetAutoRedraw(true);
        QCOMPARE(passes, waiting == QLatin1String("0 0 0 0") ? 0 : 1);
        passes = 0;
        vp->InvalidateWorldRect(t.get(), change, false);
        QCOMPARE(passes, waiting == QLatin1String("0 0 0 0") ? 0 : 1);
    }

    // A change before the view has a size marks it stale and waits whole.
    void changeBeforeTheFirstView() {
        auto t = memoryTable(QStringLiteral("antes"));
        auto vp = shownViewport();
        vp->Layers().AddLayer(t.get());
        vp->Redraw();
        QVERIFY(!vp->NeedsRedraw());
        vp->SetAutoRedraw(false);
        vp->InvalidateWorldRect(t.get(), {20, 10, 10, 30}, false);
        QVERIFY(vp->NeedsRedraw());
        QCOMPARE(rect(vp->DirtyRect()), QStringLiteral("10 30 20 10"));
    }

    // With AutoRedraw off selections of distant objects wait; switched back on, both are shown.
    void pendingSelectionsJoin() {
        auto t = memoryTable(QStringLiteral("selecoes"));
        const int a = addLine(*t, {P(10, 10), P(20, 20)}, 3);
        const int b = addLine(*t, {P(80, 80), P(90, 90)}, 3);
        auto vp = drawnSquare(*t);
        vp->SetAutoRedraw(false);
        QVERIFY(t->AddSelectionObject(a, true));
        QVERIFY(t->AddSelectionObject(b, true));
        QCOMPARE(opaque(vp->SelectionPicture()), 0);
        vp->SetAutoRedraw(true);
        for (const TFloatPoint& p : {P(15, 15), P(85, 85)}) {
            const QRect around(vp->WorldToDevice(p) - QPoint(2, 2), QSize(5, 5));
            QVERIFY(opaque(vp->SelectionPicture().copy(around)) > 0);
        }
    }

    // CancelRedraw forgets the clicked points; during a rubber-band gesture it also ends the
    // gesture and marks the pictures stale. The viewport draws again afterwards.
    void cancelRedrawEndsARubberBand_data() {
        QTest::addColumn<bool>("rubberBand");
        QTest::newRow("during a rubber band") << true;
        QTest::newRow("without one") << false;
    }
    void cancelRedrawEndsARubberBand() {
        QFETCH(bool, rubberBand);
        auto t = memoryTable(QStringLiteral("cancela"));
        addLine(*t, {P(10, 10), P(20, 20)}, 3);
        auto vp = drawnSquare(*t);
        vp->Gesture().RubberBand = rubberBand;
        vp->Gesture().ClickPoints = {P(1, 1), P(2, 2)};
        vp->CancelRedraw();
        QVERIFY(vp->Gesture().ClickPoints.empty());
        QVERIFY(!vp->Gesture().RubberBand);
        QCOMPARE(vp->NeedsRedraw(), rubberBand);
        vp->Display().SetRequested({0, 50, 50, 0});
        vp->Redraw();
        QVERIFY(!vp->RedrawBusy());
        QCOMPARE(rect(vp->Display().Actual()), QStringLiteral("0 50 50 0"));
        QVERIFY(inked(vp->MainPicture()) > 0);
    }

    // A layer whose extents are flat on one axis only is widened by a tenth on that axis;
    // flat at 0 it is not widened and nothing can be shown.
    void flatExtentsWidenedOnTheirAxis_data() {
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("actual");
        QTest::newRow("level line") << P(0, 5) << P(10, 5) << "0 5.5 10 4.5"
                                    << "0 7.5 10 2.5";
        QTest::newRow("upright line") << P(3, 0) << P(3, 8) << "2.7 8 3.3 0"
                                      << "-5 8 11 0";
        QTest::newRow("upright line left of the origin") << P(-4, 1) << P(-4, 9) << "-4.4 9 -3.6 1"
                                                         << "-12 9 4 1";
        QTest::newRow("level line on the X axis") << P(0, 0) << P(10, 0) << "0 0 10 0"
                                                  << "0 0 0 0";
        QTest::newRow("upright line on the Y axis") << P(0, 1) << P(0, 9) << "0 9 0 1"
                                                    << "0 0 0 0";
    }
    void flatExtentsWidenedOnTheirAxis() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(QString, requested);
        QFETCH(QString, actual);
        auto t = memoryTable(QStringLiteral("plana"));
        addLine(*t, {from, to});
        auto vp = shownViewport(200, 100);
        vp->Layers().AddLayer(t.get());
        vp->Redraw();
        QCOMPARE(rect(vp->Display().Requested()), requested);
        QCOMPARE(rect(vp->Display().Actual()), actual);
        QCOMPARE(inked(vp->MainPicture()) > 0, actual != QLatin1String("0 0 0 0"));
    }

    // A change in a zoom-limited layer shown at the present zoom is drawn, however small the
    // changed area: the band is that of the view's width.
    void changeInAZoomLimitedLayerDrawn() {
        auto t = memoryTable(QStringLiteral("faixa"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = shownViewport(200, 200);
        vp->Layers().AddLayer(t.get());
        TLayerState& s = vp->Layers().GetItem(0)->State();
        s.SetZoomLimited(true);
        s.MinViewWidth = 50;
        s.MaxViewWidth = 150;
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        int drawn = 0;
        t->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++drawn; };
        addLine(*t, {P(60, 60), P(62, 62)}, 3);
        QCOMPARE(drawn, 1);
        QVERIFY(inked(vp->MainPicture().copy(QRect(vp->WorldToDevice(P(61, 61)), QSize(1, 1)))));
        QVERIFY(s.SelectableAt(vp->Display().ViewWidth()));
    }

    // Lower layers are drawn over higher ones: where two lines cross, the first layer's shows.
    void lowerLayersDrawnOver() {
        auto first = memoryTable(QStringLiteral("primeira"));
        auto second = memoryTable(QStringLiteral("segunda"));
        ByteStream across = onePart({P(10, 50), P(90, 50)});
        first->AddPolyline(across, CanvasPen{TColor(0x0000FF), 5, psSolid, pmCopy});  // red
        ByteStream upright = onePart({P(50, 10), P(50, 90)});
        second->AddPolyline(upright, CanvasPen{TColor(0xFF0000), 5, psSolid, pmCopy});  // blue
        auto vp = shownViewport(200, 200);
        vp->Layers().AddLayer(first.get());
        vp->Layers().AddLayer(second.get());
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        const QImage& main = vp->MainPicture();
        QCOMPARE(QColor(main.pixel(vp->WorldToDevice(P(50, 50)))), QColor(Qt::red));
        QCOMPARE(QColor(main.pixel(vp->WorldToDevice(P(50, 20)))), QColor(Qt::blue));
        QCOMPARE(QColor(main.pixel(vp->WorldToDevice(P(20, 50)))), QColor(Qt::red));
    }

    // A change drawn over (not full) draws its own layer and the layers above it; a full one
    // draws every layer there.
    void changedLayerAndTheLayersAbove_data() {
        QTest::addColumn<int>("changed");  // layer index of the changed table
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("drawnAbove");  // objects of layer 0 drawn again
        QTest::addColumn<int>("drawnBelow");  // of layer 1
        QTest::newRow("top layer, drawn over") << 0 << false << 1 << 0;
        QTest::newRow("lower layer, drawn over") << 1 << false << 1 << 1;
        QTest::newRow("top layer, full") << 0 << true << 1 << 1;
    }
    void changedLayerAndTheLayersAbove() {
        QFETCH(int, changed);
        QFETCH(bool, full);
        QFETCH(int, drawnAbove);
        QFETCH(int, drawnBelow);
        auto above = memoryTable(QStringLiteral("acima"));
        auto below = memoryTable(QStringLiteral("abaixo"));
        addLine(*above, {P(40, 40), P(60, 60)});
        addLine(*below, {P(40, 60), P(60, 40)});
        auto vp = shownViewport(200, 200);
        vp->Layers().AddLayer(above.get());
        vp->Layers().AddLayer(below.get());
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        int a = 0, b = 0;
        above->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++a; };
        below->OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++b; };
        vp->InvalidateWorldRect(changed == 0 ? above.get() : below.get(), {45, 55, 55, 45}, full);
        QCOMPARE(a, drawnAbove);
        QCOMPARE(b, drawnBelow);
    }

    // A selected area is filled in the selection picture with SelectStyle's pattern: solid
    // covers it all, diagonal cross leaves gaps, clear only its outline.
    void selectionPatternFollowsSelectStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("inside");  // every, some or no pixel inside set
        QTest::newRow("solid") << int(bsSolid) << "every";
        QTest::newRow("diagonal cross") << int(bsDiagCross) << "some";
        QTest::newRow("clear") << int(bsClear) << "no";
    }
    void selectionPatternFollowsSelectStyle() {
        QFETCH(int, style);
        QFETCH(QString, inside);
        auto t = memoryTable(QStringLiteral("padrao"));
        ByteStream square = onePart({P(20, 20), P(80, 20), P(80, 80), P(20, 80)});
        const int id = t->AddPolygon(TObjStyle{}, square);
        auto vp = drawnSquare(*t);
        vp->SetSelectStyle(TBrushStyle(style));
        QVERIFY(t->AddSelectionObject(id, false));
        const QPoint a = vp->WorldToDevice(P(30, 70)), b = vp->WorldToDevice(P(70, 30));
        const QRect middle(a, b);
        const int set = opaque(vp->SelectionPicture().copy(middle));
        const int all = middle.width() * middle.height();
        const QString seen = set == all ? QStringLiteral("every")
                             : set > 0  ? QStringLiteral("some")
                                        : QStringLiteral("no");
        QCOMPARE(seen, inside);
        // The outline is drawn in every style.
        QVERIFY(
            opaque(vp->SelectionPicture().copy(QRect(vp->WorldToDevice(P(20, 50)), QSize(1, 1)))));
    }

    // A selection change draws only the selection picture: objects are not drawn again into the
    // main picture (here they would come out red).
    void selectionChangeLeavesTheMainPicture() {
        auto t = memoryTable(QStringLiteral("marca"));
        const int id = addLine(*t, {P(10, 10), P(40, 40)}, 3);
        addLine(*t, {P(20, 30), P(30, 20)}, 3);
        auto vp = drawnSquare(*t);
        const QImage before = vp->MainPicture().copy();
        t->OnPreDrawObject = [](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>& obj) {
            if (auto* line = dynamic_cast<TPolyLineSetD2_CGF*>(obj.get()))
                line->Pen.Color = TColor(0x0000FF);
        };
        QVERIFY(t->AddSelectionObject(id, false));
        QVERIFY(opaque(vp->SelectionPicture()) > 0);
        QVERIFY(changed(before, vp->MainPicture()).isNull());
    }

    // Resizing the control while a pass runs cancels the pass; the next paint draws the view
    // again at the new size.
    void resizeDuringAPassCancelsIt() {
        TCGFTable t;
        openRoads(t, m_dir.filePath(QStringLiteral("resize.cgf")), 7);
        auto vp = shownViewport();
        vp->Layers().AddLayer(&t);
        qint64 now = 0;
        vp->Clock = [&] { return now += 150; };
        int drawn = 0;
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            ++drawn;
            QThread::msleep(2);
        };
        QMetaObject::invokeMethod(
            vp.get(), [&] { vp->resize(300, 100); }, Qt::QueuedConnection);
        vp->Redraw();
        QVERIFY(!vp->RedrawBusy());
        QVERIFY2(drawn > 0 && drawn < t.GetObjectCount(), qPrintable(QString::number(drawn)));
        t.OnPreDrawObject = nullptr;
        QTRY_COMPARE(vp->MainPicture().size(), QSize(300, 100));
        QTRY_VERIFY(!vp->NeedsRedraw());
    }

    // A selection change wholly outside the view draws nothing; one inside draws once.
    void selectionOutsideTheViewDrawsNothing() {
        auto t = memoryTable(QStringLiteral("fora"));
        const int near = addLine(*t, {P(10, 10), P(20, 20)});
        const int far = addLine(*t, {P(200, 200), P(210, 210)});
        auto vp = shownViewport(200, 200);
        vp->Layers().AddLayer(t.get());
        vp->Display().SetRequested({0, 100, 100, 0});
        vp->Redraw();
        int passes = 0;
        vp->OnPostRedraw = [&](TGraphicViewport*, Canvas&) { ++passes; };
        QVERIFY(t->AddSelectionObject(far, false));
        QCOMPARE(passes, 0);
        QVERIFY(t->AddSelectionObject(near, true));
        QCOMPARE(passes, 1);
    }

    // A change on a view gone stale draws the whole view at once, not only the changed area.
    void changeOnAStaleViewRedrawsItAll() {
        auto t = memoryTable(QStringLiteral("velha"));
        addLine(*t, {P(10, 10), P(20, 20)});
        auto vp = drawnSquare(*t);
        int viewChanges = 0;
        vp->Display().OnViewChange = [&](TViewportParameters*, Canvas*) { ++viewChanges; };
        vp->InvalidateView();
        addLine(*t, {P(60, 60), P(70, 70)});
        QCOMPARE(viewChanges, 1);
        QVERIFY(!vp->NeedsRedraw());
    }

    // A long pass shows progress at the interval and stops on a cancel posted as an event.
    void longPassShowsProgressAndCancels() {
        TCGFTable t;
        openRoads(t, m_dir.filePath(QStringLiteral("long.cgf")), 5);
        auto vp = shownViewport();
        vp->Layers().AddLayer(&t);
        qint64 now = 0;
        vp->Clock = [&] { return now += 150; };  // past the interval every third reading
        int drawn = 0, busyPaints = 0;
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            ++drawn;
            QThread::msleep(2);
        };
        vp->OnPostPaint = [&](TGraphicViewport* v, QPainter&) { busyPaints += v->RedrawBusy(); };
        QMetaObject::invokeMethod(
            vp.get(), [&] { vp->CancelRedraw(); }, Qt::QueuedConnection);
        vp->Redraw();
        QVERIFY(busyPaints >= 1);
        QVERIFY(drawn > 0 && drawn < 20);
        QVERIFY(!vp->RedrawBusy());
        // A redraw asked for during a pass drops that pass; the next paint draws it all.
        drawn = 0;
        QMetaObject::invokeMethod(
            vp.get(), [&] { vp->Redraw(); }, Qt::QueuedConnection);
        vp->Redraw();
        QVERIFY(drawn < 200);
        QVERIFY(vp->NeedsRedraw());
        t.OnPreDrawObject = nullptr;
        drawn = 0;
        QTRY_VERIFY(!vp->NeedsRedraw());
        QVERIFY(inked(vp->MainPicture()) > 0);
    }

    // Deactivating the table or destroying the viewport during the pass ends it safely.
    void passSurvivesHandlers_data() {
        QTest::addColumn<bool>("destroyViewport");
        QTest::newRow("table deactivated") << false;
        QTest::newRow("window closed") << true;
    }
    void passSurvivesHandlers() {
        QFETCH(bool, destroyViewport);
        MapSetOptions o;
        o.Seed = 6;
        o.Roads = 100;
        const QString file = m_dir.filePath(QStringLiteral("survive.cgf"));
        MapSetGenerator::write(o, file);
        TCGFTable t;
        t.setDiskLocation(file);
        t.setActive(true);
        QPointer<TGraphicViewport> vp = shownViewport().release();
        vp->Layers().AddLayer(&t);
        qint64 now = 0;
        vp->Clock = [&] { return now += 500; };
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            QThread::msleep(2);
        };
        QMetaObject::invokeMethod(
            vp.data(),
            [&] {
                if (destroyViewport)
                    delete vp.data();
                else
                    t.setActive(false);
            },
            Qt::QueuedConnection);
        vp->Redraw();
        if (destroyViewport) {
            QVERIFY(vp.isNull());
            QCOMPARE(t.ViewportCount(), 0);
        } else {
            QVERIFY(!vp->RedrawBusy());
            QVERIFY(vp->NeedsRedraw());
            delete vp.data();
        }
    }

    // Two tables with an undrawable object each: one warning for the pass.
    void oneWarningPerPass() {
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        a->AddSymbolPoint(150, clBlack, 8, 10, 10);  // a picture the table does not hold
        b->AddSymbolPoint(151, clBlack, 8, 20, 20);
        QStringList tableWarnings;
        a->OnWarning = [&](TSpatialObjTable*, const QString& w) { tableWarnings << w; };
        b->OnWarning = [&](TSpatialObjTable*, const QString& w) { tableWarnings << w; };
        auto vp = shownViewport();
        vp->Layers().AddLayer(a.get());
        vp->Layers().AddLayer(b.get());
        QStringList warnings;
        vp->OnWarning = [&](TGraphicViewport*, const QString& text) { warnings << text; };
        tableWarnings.clear();
        vp->ZoomToExtents();
        QCOMPARE(tableWarnings.size(), 2);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(QLatin1String("b : ")), qPrintable(warnings[0]));
    }

    void demoMap() {
        const QString folder = m_dir.filePath(QStringLiteral("Mapas"));
        QVERIFY(WriteDemoMap(folder));
        const QString estados = QDir(folder).filePath(QStringLiteral("ESTADOS_.CGF"));
        const QByteArray first = [&] {
            QFile f(estados);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Written when missing only, and always the same.
        QVERIFY(WriteDemoMap(folder));
        QDir(folder).remove(QStringLiteral("ESTADOS_.CGF"));
        QVERIFY(WriteDemoMap(folder));
        QFile again(estados);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), first);

        QtTextMeasurer measurer;
        SetSharedTextMeasurer(&measurer);
        TLayerList layers;
        std::vector<std::unique_ptr<TCGFTable>> tables;
        int objects = 0;
        for (const char* name :
             {"RODOVIASAS_.CGF", "RODOVIAS_.CGF", "ESTADOS_.CGF", "AMERICADOSUL_.CGF"}) {
            auto t = std::make_unique<TCGFTable>();
            t->setDiskLocation(QDir(folder).filePath(QLatin1String(name)));
            t->setActive(true);
            QVERIFY(t->Indexed());
            QCOMPARE(DemoMapNames(QDir(folder).filePath(QLatin1String(name))).size(),
                     t->GetObjectCount());
            objects += t->GetObjectCount();
            layers.AddLayer(t.get());
            tables.push_back(std::move(t));
        }
        QVERIFY(objects >= 200 && objects <= 1000);
        QImage image(1000, 800, QImage::Format_RGB32);
        const TFloatRect actual = MapRenderer::Render(layers, image, layers.GetExtents());
        SetSharedTextMeasurer(nullptr);
        QVERIFY(actual.Right > actual.Left);
        QVERIFY(inked(image) > image.width() * image.height() / 10);
        if (const QString out = qEnvironmentVariable("KDV_DEMO_MAP_PNG"); !out.isEmpty())
            image.save(out);
    }
};

QTEST_MAIN(TestViewport)
#include "tst_viewport.moc"
