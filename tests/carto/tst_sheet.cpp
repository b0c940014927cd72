// One sheet of every object kind drawn through QPainter, with coarse pixel probes. Set
// KDV_CARTO_SHEET to a file name to keep the picture.

#include <QImage>
#include <QtTest>

#include "carto/core/Bezier.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Ellipse.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "carto/paint/QtCanvas.h"
#include "carto/paint/QtTextMeasurer.h"
#include "tests/carto/support/TestBitmaps.h"

using namespace kdv::carto;

namespace {

// Draws carto objects through a QtCanvas into two white 800 x 600 images, then checks chosen
// pixels and counts inked ones. The first test sets pen, brush and font by hand before each
// object; the second gives each object its own tools and calls only Draw. Both map 40 x 30 units
// with Y up, so a unit is 20 pixels and (X, Y) lands at (20X, 600 - 20Y). The probes lean on that
// layout: an object moved or enlarged can spill ink into a neighbour's probe.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Counts the pixels that are not pure white. The rectangle is cut to the image and both its edges
// are included; an inverted rectangle runs no loop and gives 0, which a test for "no ink" would
// accept.
int inkIn(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += image.pixel(x, y) != kWhite;
    return n;
}

// The rectangle is given as left, top, right, bottom with top the larger Y, since the transform
// flips Y. {22, 29, 32, 22} becomes x 440 to 640 and y 20 to 160; swapping top and bottom would
// invert the result, and inkIn would count nothing in it.
QRect deviceBox(const TFloatRect& e, const TWDTransform& t) {
    return QRect(QPoint(t.XToDevice(e.Left), t.YToDevice(e.Top)),
                 QPoint(t.XToDevice(e.Right), t.YToDevice(e.Bottom)));
}

// Colours are laid out blue, green, red from the high byte down, so 0x0000FF comes out as
// qRgb(255, 0, 0). The width is narrowed to eight bits, so one above 255 would wrap. The font
// colour is not part of this style and is set on the canvas separately.
void style(Canvas& c, TColor pen, TColor brush, TBrushStyle brushStyle = bsSolid, int width = 1) {
    ApplyStyle(c, TObjStyle{pen, pmCopy, std::uint8_t(width), psSolid, brush, brushStyle});
}

}  // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test and cleanupTestCase after the last, so both tests
    // draw and measure text with the same shared measurer.
    void initTestCase() { InstallQtTextMeasurer(); }
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    void everyKind() {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 40 x 30 map units, Y up.
        const TWDTransform t({0, 30, 40, 0}, {0, 0, 800, 600});
        const TCircleRgnD2 circle(TPointD2(5, 25), 3);
        const TIsoEllipseRgnD2 ellipse(TFloatPoint{15, 25}, 8, 4);
        // The middle of the curve is at X 27, Y (22 + 3*29 + 3*29 + 22) / 8 = 27.25. The probe at
        // (27, 23) therefore lies between the curve and its chord, where a wrongly filled arch
        // would show.
        const TBezierCurveD2 arch({22, 22}, {24, 29}, {30, 29}, {32, 22});
        // Seven points make two cubic pieces that share (10, 15); a further piece takes three more
        // points.
        const TPolyBezierCurveD2 wave(
            {{2, 15}, {4, 20}, {7, 10}, {10, 15}, {13, 20}, {16, 10}, {19, 15}});
        TTextlineD2 label;
        label.SetText("Rodovia BR-116");
        label.SetHeight(1.5);
        label.Position().SetXY(22, 14);
        // Copied after the height is set, so the turned text is also 1.5 units high; only its
        // text, angle and position are replaced.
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
        // This ring runs in the same direction as the outer one, so the hole cannot come from
        // opposite winding: it must come from the second ring lying inside the first.
        area.Outline().AddPolygon(TPolyLineD2({{35.5, 4}, {37.5, 4}, {37.5, 7}, {35.5, 7}}));
        TPolyLineSetD2 roads;
        roads.AddLine(TPolyLineD2({{34, 12}, {36, 16}, {39, 14}}));
        roads.AddLine(TPolyLineD2({{34, 18}, {39, 19}}));
        // The arguments are both X limits and then both Y limits, which puts the probe at (36.5,
        // 25) in the middle.
        const TIsoRectRgnD2 rect(34, 39, 22, 28);
        {
            // The canvas lives only in this block, so painting has ended before the image is saved
            // and read.
            QtCanvas c(image, 96);
            style(c, clBlack, 0x0000FF);  // red disc
            circle.Draw(c, t);
            style(c, 0xFF0000, 0x00FF00, bsSolid, 2);  // green ellipse, blue rim
            ellipse.Draw(c, t);
            style(c, clBlack, clWhite);
            // The brush is solid white here, yet the ellipse's centre is later expected to be
            // green: an outline must draw its line without filling.
            ellipse.Outline().Draw(c, t);
            style(c, 0x008000, clWhite, bsClear, 3);
            arch.Draw(c, t);
            style(c, 0x800080, clWhite, bsClear, 2);
            wave.Draw(c, t);
            c.Font.Color = clBlack;
            // The brush stays clear for the four text objects that follow, up to the next call of
            // style.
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
            // The list may hold only text lines and scalable symbols: whatever fails the
            // dynamic_cast is cast to a symbol unchecked. The box is taken as a polygon because a
            // turned object's box is not parallel to the axes.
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
        // Saved before the probes, because a failed check returns from the test at once and the
        // picture is most useful then.
        if (const QByteArray path = qgetenv("KDV_CARTO_SHEET"); !path.isEmpty())
            QVERIFY(image.save(QString::fromLocal8Bit(path)));

        const QPoint circleCentre = t.ToDevice({5, 25});
        QCOMPARE(image.pixel(circleCentre), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(t.ToDevice({15, 25})), qRgb(0, 255, 0));
        // Even with 3 taken as the radius the disc ends at Y 28, a full unit (20 pixels) below
        // this point.
        QCOMPARE(image.pixel(t.ToDevice({5, 29})), kWhite);  // beyond the disc's top
        QVERIFY(inkIn(image, deviceBox({22, 29, 32, 22}, t)) > 100);
        QCOMPARE(image.pixel(t.ToDevice({27, 23})), kWhite);  // under the arch
        QVERIFY(inkIn(image, deviceBox({2, 20, 19, 10}, t)) > 200);
        QCOMPARE(image.pixel(t.ToDevice({36.5, 5.5})), kWhite);  // the area's hole
        // The text lies in its box: ink inside, none just above or to its right.
        TIsoRectRgnD2 box;
        label.GetExtents(box);
        // The inset of two pixels leaves out the grey box line drawn around the label, so the ink
        // counted is that of the letters.
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t).adjusted(2, 2, -2, -2)) > 100);
        // The strip starts 0.3 units (6 pixels) past the box to miss its line, and stops at 33.5
        // because the roads begin at X 34. It has pixels to check only while the label's XMax
        // stays below 33.2.
        QCOMPARE(inkIn(image, deviceBox({box.XMax() + 0.3, box.YMax(), 33.5, box.YMin()}, t)), 0);
        turned.GetExtents(box);
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t)) > 100);
        sign.GetExtents(box);
        QVERIFY(inkIn(image, deviceBox(box.AsFloatRect(), t).adjusted(2, 2, -2, -2)) > 50);
        // The fill 0xFFC0C0 has blue 255 and green and red 192.
        QCOMPARE(image.pixel(t.ToDevice({36.5, 25})), qRgb(192, 192, 255));
    }

    // Every file object drawn with its own tools. Set KDV_CARTO_FILE_SHEET to keep the picture.
    void fileObjects() {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        const TWDTransform t({0, 30, 40, 0}, {0, 0, 800, 600});

        TSimplePolyRgnSetD2_CGF area;
        area.Outline().AddPolygon(TPolyLineD2({{1, 22}, {9, 22}, {9, 29}, {1, 29}}));
        area.Outline().AddPolygon(TPolyLineD2({{3, 24}, {6, 24}, {6, 27}, {3, 27}}));
        area.Pen = {0x0000FF, 2, psSolid, pmCopy};
        area.Brush = {0x00C000, bsSolid};
        TPolyLineSetD2_CGF road;
        road.AddLine(TPolyLineD2({{11, 22}, {15, 28}, {19, 24}}));
        road.Pen = {0x00FFFF, 4, psSolid, pmCopy};
        // The black casing must be drawn before the yellow line. The probe at the road's bend (15,
        // 28) would come out black the other way round.
        road.OutlinePen = {clBlack, 2, psSolid, pmCopy};
        TTextlineD2_CGF street;
        street.SetText("Av. Brasil");
        street.SetHeight(1.5);
        street.Position().SetXY(21, 25);
        street.TextColor = 0xC00000;
        street.Brush = {0x80FFFF, bsSolid};
        street.Effect = efHalo;
        TPointD2_CGF dot(TPointD2(34, 27));
        dot.SymbolNumber = 3;
        dot.SymbolSize = 12;
        dot.Brush = {0x0000FF, bsSolid};
        // Gives the same picture whatever number is asked for. The point keeps only a pointer to
        // it, so it has to outlive the drawing.
        struct Cross : CustomPointSource {
            void GetCustomPoint(int, TCustomPnt& p) const override {
                // 8 x 8, white with a black cross, hot spot in the middle.
                kdv::carto::test::WhiteBmp b(8, 8);
                // Blackens row 3 and column 4 of the bitmap; the two pixel probes around the
                // picture depend on these positions.
                for (int i = 0; i < 8; ++i) {
                    b.setBlack(i, 3);
                    b.setBlack(4, i);
                }
                p = {"Cruz", 4, 4, CanvasBitmap{b.Bytes}};
            }
        } cross;
        TPointD2_CGF picture(TPointD2(38, 27));
        picture.SymbolNumber = 100;
        picture.Brush = {0x00FFFF, bsSolid};
        picture.Table = &cross;
        TPointD2_CGF_Char ch;
        ch.SetXY(2, 17);
        ch.Char = 'X';
        ch.FontSize = 24;
        ch.Angle = 30;
        ch.FontColor = 0xFF0000;
        TPointD2_CGF_Label label;
        label.SetXY(12, 17);
        label.Text = "Posto Fiscal";
        label.FontSize = 12;
        label.FontColor = clBlack;
        label.Brush = {0xC0C0FF, bsSolid};
        label.HorzAlign = 1;
        label.VertAlign = 1;
        label.Effect = efShadow;
        TIsoEllipseRgnD2_CGF ellipse(TIsoEllipseRgnD2({24, 17}, 6, 3));
        ellipse.Pen = {0x800000, 2, psSolid, pmCopy};
        ellipse.Brush = {0x808000, bsDiagCross};
        TPieD2_CGF pie;
        pie.Centre().SetXY(34, 16);
        pie.SetWidth(6);
        pie.SetHeight(6);
        pie.StartAngle = 90;
        // The values add up to 4, so the sectors take 90, 90 and 180 degrees. From the start angle
        // of 90 red covers the upper left, green the lower left and blue the right half.
        pie.Sectors = {{1, 0x0000FF, bsSolid}, {1, 0x00FF00, bsSolid}, {2, 0xFF0000, bsSolid}};
        TPolyBezierCurveD2_CGF curve({{1, 6}, {3, 12}, {6, 12}, {8, 6}});
        curve.Pen = {0x008000, 3, psSolid, pmCopy};
        TScalableSymbolD2_CGF star;
        star.Position().SetXY(12, 9);
        star.SetHeight(3);
        star.SymbolNumber = 4;
        star.Brush = {0x00FFFF, bsSolid};
        TScalableCharD2_CGF sign;
        sign.SetChar('P');
        sign.SetHeight(4);
        sign.SetAngle(20);
        sign.Position().SetXY(18, 8);
        sign.Color = 0x0080FF;
        TPointD2_MINF minfPoint(TPointD2(24, 9));
        minfPoint.SymbolCode = 34;  // symbol 3, a disc
        minfPoint.SymbolSize = 14;
        minfPoint.Color = 0xFF00FF;
        TPolyLineSetD2_MINF minfLine;
        minfLine.AddLine(TPolyLineD2({{27, 6}, {31, 12}}));
        minfLine.PenPattern = 2;
        minfLine.PenWidth = 3;
        minfLine.PenColor = 0x0000C0;
        TSimplePolyRgnSetD2_MINF minfArea;
        minfArea.Outline().AddPolygon(TPolyLineD2({{33, 6}, {39, 6}, {36, 12}}));
        minfArea.BrushPattern = 8;
        minfArea.BrushColor = 0xC000C0;
        TIsoEllipseRgnD2_MINF minfEllipse(TIsoEllipseRgnD2({6, 2.5}, 8, 3));
        minfEllipse.BrushPattern = 3;
        minfEllipse.BrushColor = 0x008080;
        {
            QtCanvas c(image, 96);
            // No style is set between the objects, so each has to bring its own pen, brush and
            // font; tools left over from the one before would show up in the picture.
            for (const TSpatialObjE2* o : std::initializer_list<const TSpatialObjE2*>{
                     &area, &road, &street, &dot, &picture, &ch, &label, &ellipse, &pie, &curve,
                     &star, &sign, &minfPoint, &minfLine, &minfArea, &minfEllipse})
                o->Draw(c, t);
        }
        if (const QByteArray path = qgetenv("KDV_CARTO_FILE_SHEET"); !path.isEmpty())
            QVERIFY(image.save(QString::fromLocal8Bit(path)));

        // Lies between the rings: one unit inside the outer edge and one unit outside the hole,
        // well clear of the two-pixel pen.
        QCOMPARE(image.pixel(t.ToDevice({2, 23})), qRgb(0, 192, 0));     // the area
        QCOMPARE(image.pixel(t.ToDevice({4.5, 25.5})), kWhite);          // its hole
        QCOMPARE(image.pixel(t.ToDevice({15, 28})), qRgb(255, 255, 0));  // road over casing
        QCOMPARE(image.pixel(t.ToDevice({34, 27})), qRgb(255, 0, 0));    // the disc
        // The picture merged over its yellow rectangle: black cross turned white.
        const QPoint pic = t.ToDevice({38, 27});
        // With the hot spot at (4, 4), three left and two up is bitmap pixel (1, 2): white in the
        // bitmap, so the yellow rectangle shows. One row lower is (1, 3), on the cross's black
        // row, which comes out white.
        QCOMPARE(image.pixel(pic.x() - 3, pic.y() - 2), qRgb(255, 255, 0));
        QCOMPARE(image.pixel(pic.x() - 3, pic.y() - 1), kWhite);
        // Sectors from the top, counter-clockwise: red, green, then blue on the right half.
        QCOMPARE(image.pixel(t.ToDevice({33, 17.5})), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(t.ToDevice({33, 14.5})), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(t.ToDevice({35.5, 16})), qRgb(0, 0, 255));
        QVERIFY(inkIn(image, deviceBox({0, 20, 10, 14}, t)) > 100);     // the character
        QVERIFY(inkIn(image, deviceBox({8, 19, 16, 15}, t)) > 200);     // the label
        QVERIFY(inkIn(image, deviceBox({16, 12, 21, 6}, t)) > 100);     // the scalable 'P'
        QCOMPARE(image.pixel(t.ToDevice({24, 9})), qRgb(255, 0, 255));  // the family's disc
        // The patterned fill may leave gaps, so the triangle is checked by the amount of ink
        // rather than at one pixel.
        QVERIFY(inkIn(image, deviceBox({33, 12, 39, 6}, t)) > 200);
    }
};

// Supplies main with the Qt application object that fonts need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
