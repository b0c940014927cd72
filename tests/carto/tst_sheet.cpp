// One sheet of every object kind drawn through QPainter, with coarse pixel probes. Set
// KDV_CARTO_SHEET to a file name to keep the picture.

#include <QImage>
#include <QtTest>

#include "carto/core/Bezier.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Ellipse.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "carto/paint/QtCanvas.h"
#include "carto/paint/QtTextMeasurer.h"

using namespace kdv::carto;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

int inkIn(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += image.pixel(x, y) != kWhite;
    return n;
}

QRect deviceBox(const TFloatRect& e, const TWDTransform& t) {
    return QRect(QPoint(t.XToDevice(e.Left), t.YToDevice(e.Top)),
                 QPoint(t.XToDevice(e.Right), t.YToDevice(e.Bottom)));
}

void style(Canvas& c, TColor pen, TColor brush, TBrushStyle brushStyle = bsSolid, int width = 1) {
    ApplyStyle(c, TObjStyle{pen, pmCopy, std::uint8_t(width), psSolid, brush, brushStyle});
}

}  // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallQtTextMeasurer(); }
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    void everyKind() {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 40 x 30 map units, Y up.
        const TWDTransform t({0, 30, 40, 0}, {0, 0, 800, 600});
        const TCircleRgnD2 circle(TPointD2(5, 25), 3);
        const TIsoEllipseRgnD2 ellipse(TFloatPoint{15, 25}, 8, 4);
        const TBezierCurveD2 arch({22, 22}, {24, 29}, {30, 29}, {32, 22});
        const TPolyBezierCurveD2 wave(
            {{2, 15}, {4, 20}, {7, 10}, {10, 15}, {13, 20}, {16, 10}, {19, 15}});
        TTextlineD2 label;
        label.SetText("Rodovia BR-116");
        label.SetHeight(1.5);
        label.Position().SetXY(22, 14);
        TTextlineD2 turned(label);
        turned.SetText("Rio Grande");
        turned.SetAngle(30);
        turned.Position().SetXY(23, 5);
        TScalableCharD2 sign;
        sign.SetChar('P');
        sign.SetHeight(4);
        sign.Position().SetXY(6, 5);
        TScalableCharD2 tilted(sign);
        tilted.SetChar('A');
        tilted.SetAngle(45);
        tilted.HotSpot().SetXY(0, 1);
        tilted.Position().SetXY(12, 3);
        TSimplePolyRgnSetD2 area;
        area.Outline().AddPolygon(TPolyLineD2({{34, 2}, {39, 2}, {39, 9}, {34, 9}}));
        area.Outline().AddPolygon(TPolyLineD2({{35.5, 4}, {37.5, 4}, {37.5, 7}, {35.5, 7}}));
        TPolyLineSetD2 roads;
        roads.AddLine(TPolyLineD2({{34, 12}, {36, 16}, {39, 14}}));
        roads.AddLine(TPolyLineD2({{34, 18}, {39, 19}}));
        const TIsoRectRgnD2 rect(34, 39, 22, 28);
        {
            QtCanvas c(image, 96);
            style(c, clBlack, 0x0000FF);  // red disc
            circle.Draw(c, t);
            style(c, 0xFF0000, 0x00FF00, bsSolid, 2);  // green ellipse, blue rim
            ellipse.Draw(c, t);
            style(c, clBlack, clWhite);
            ellipse.Outline().Draw(c, t);
            style(c, 0x008000, clWhite, bsClear, 3);
            arch.Draw(c, t);
            style(c, 0x800080, clWhite, bsClear, 2);
            wave.Draw(c, t);
            c.Font.Color = clBlack;
            c.Brush.Style = bsClear;
            label.Draw(c, t);
            c.Font.Color = 0xFF0000;
            turned.Draw(c, t);
            c.Font.Color = 0x0000C0;
            sign.Draw(c, t);
            tilted.Draw(c, t);
            style(c, clBlack, 0x00FFFF, bsDiagCross);
            area.Draw(c, t);
            style(c, 0x404040, clWhite, bsClear, 2);
            roads.Draw(c, t);
            style(c, clBlack, 0xFFC0C0, bsSolid);
            rect.Draw(c, t);
            TPointD2(20, 20).Draw(c, t);
            // Boxes of the labels, to see where the text sits in them.
            style(c, 0xA0A0A0, clWhite, bsClear);
            for (const TSpatialObjE2* o :
                 std::initializer_list<const TSpatialObjE2*>{&label, &turned, &sign, &tilted}) {
                TSimplePolygonD2 ring;
                if (auto* l = dynamic_cast<const TTextlineD2*>(o))
                    l->BuildBox(ring);
                else
                    static_cast<const TScalableSymbolD2*>(o)->BuildBox(ring);
                ring.Draw(c, t);
            }
        }
        if (const QByteArray path = qgetenv("KDV_CARTO_SHEET"); !path.isEmpty())
            QVERIFY(image.save(QString::fromLocal8Bit(path)));

        const QPoint circleCentre = t.ToDevice({5, 25});
        QCOMPARE(image.pixel(circleCentre), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(t.ToDevice({15, 25})), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(t.ToDevice({5, 29})), kWhite);  // beyond the disc's top
        QVERIFY(inkIn(image, deviceBox({22, 29, 32, 22}, t)) > 100);
        QCOMPARE(image.pixel(t.ToDevice({27, 23})), kWhite);  // under the arch
        QVERIFY(inkIn(image, deviceBox({2, 20, 19, 10}, t)) > 200);
        QCOMPARE(image.pixel(t.ToDevice({36.5, 5.5})), kWhite);  // the area's hole
        // The text lies in its box: ink inside, none just above or to its right.
        TIsoRectRgnD2 box;
        label.GetExtents(box);
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t).adjusted(2, 2, -2, -2)) > 100);
        QCOMPARE(inkIn(image, deviceBox({box.XMax() + 0.3, box.YMax(), 33.5, box.YMin()}, t)), 0);
        turned.GetExtents(box);
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t)) > 100);
        sign.GetExtents(box);
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t).adjusted(2, 2, -2, -2)) > 50);
        QCOMPARE(image.pixel(t.ToDevice({36.5, 25})), qRgb(192, 192, 255));
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
