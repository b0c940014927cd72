/*
 * Checks the drawing helpers in two ways. One group of tests draws on a RecordingCanvas, which
 * keeps each call with its points, pen, brush and font, so that geometry, tools and call order can
 * be compared exactly. The other draws through QtCanvas on a small white image and reads back
 * pixels, which shows whether those calls become the right ink. Colours given to a canvas hold red
 * in the lowest byte, so 0x0000FF is expected as qRgb(255, 0, 0) in the image. Many tests take
 * their cases from a table filled by the function of the same name ending in _data.
 */
#include <QBuffer>
#include <QImage>
#include <QtTest>

#include "carto/core/DrawHelpers.h"
#include "carto/core/Segment.h"
#include "carto/paint/QtCanvas.h"
#include "carto/paint/QtTextMeasurer.h"
#include "tests/carto/support/RecordingCanvas.h"

using namespace kdv::carto;
using kdv::carto::test::RecordingCanvas;

namespace {

// Pen values that the symbols must not use: red, xor, three wide and dashed. A symbol that let the
// style's pen through would fail the black or green, pmCopy, width 1 checks in symbolShapes. Only
// the brush colour, green, is meant to show up in the figures.
const TObjStyle kStyle{0x000000FF, pmXor, 3, psDash, 0x0000FF00, bsSolid};

// The fill is required because a new QImage holds uninitialised memory. Format_RGB32 has no
// transparency, so pixel() reports opaque values that compare equal to qRgb(), which inkBox and
// hasColor depend on.
QImage whiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Bounding box of the pixels that are not white.
QRect inkBox(const QImage& image) {
    // Starts as a null rectangle. Uniting a null QRect with another gives the other one, so the
    // first inked pixel sets the box and later ones widen it. An image that is still all white
    // returns an empty box, which callers test with isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Looks for an exact match, so a pixel blended at the edge of a glyph does not count: at least one
// pixel must carry the pure colour.
bool hasColor(const QImage& image, QRgb color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

// Encodes a 4 by 4 image of one colour as BMP data in memory. BMP keeps RGB values exactly, so the
// colour can later be compared without tolerance. The buffer writes straight into bytes through
// the pointer, which is why bytes is declared first and outlives it.
QByteArray bmpOf(QColor color) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}  // namespace

// Qt Test runs each private slot as a test, except the _data ones, which it calls beforehand to
// build the table. The test then runs once per row, and QFETCH reads a column by name, so names
// and types must agree between the two functions. A failed QCOMPARE or QVERIFY returns from the
// function it stands in, so later lines may rely on earlier checks.
class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void symbolSize_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pixels");
        // A point is 1/72 inch, so the pixel size is size x dpi / 72, rounded: 8 x 96 / 72 = 10.67
        // gives 11, and 9 x 96 / 72 gives exactly 12.
        QTest::newRow("8 pt at 96 dpi") << 96 << 8 << 11;
        QTest::newRow("8 pt at 72 dpi") << 72 << 8 << 8;
        QTest::newRow("3 pt at 96 dpi") << 96 << 3 << 4;
        QTest::newRow("9 pt at 96 dpi") << 96 << 9 << 12;
        QTest::newRow("half rounds to even") << 144 << 5 << 10;
    }
    void symbolSize() {
        QFETCH(int, dpi);
        QFETCH(int, size);
        QFETCH(int, pixels);
        RecordingCanvas c(dpi);
        QCOMPARE(PointSymbolPixels(c, size), pixels);
        DrawPointSymbol(c, kStyle, 1, size, {100, 100});
        // Integer division puts the extra pixel of an odd size to the right and below. With 11
        // pixels, n is 5 and the square runs from 95 to 106 around 100. The corners are compared
        // in drawing order, going down the left side first.
        const int n = pixels / 2;
        QCOMPARE(c.calls.size(), 1);
        QCOMPARE(c.calls[0].points, (QList<QPoint>{{100 - n, 100 - n},
                                                   {100 - n, 100 - n + pixels},
                                                   {100 - n + pixels, 100 - n + pixels},
                                                   {100 - n + pixels, 100 - n}}));
    }

    // The pen and brush columns describe the first recorded call only. Filled figures have a black
    // outline and a solid brush, while hollow ones take the style's brush colour, green, for their
    // line and leave the brush clear. Rows that draw nothing carry zeros there, which are not
    // compared because the test returns early.
    void symbolShapes_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<int>("penColor");
        QTest::addColumn<int>("brushStyle");
        const int black = clBlack, green = 0x00FF00;
        QTest::newRow("0 draws nothing") << 0 << QStringList{} << 0 << 0;
        QTest::newRow("16 draws nothing") << 16 << QStringList{} << 0 << 0;
        QTest::newRow("1 square") << 1 << QStringList{"polygon"} << black << int(bsSolid);
        QTest::newRow("2 diamond") << 2 << QStringList{"polygon"} << black << int(bsSolid);
        QTest::newRow("3 circle") << 3 << QStringList{"ellipse"} << black << int(bsSolid);
        QTest::newRow("4 star") << 4 << QStringList{"polygon"} << black << int(bsSolid);
        QTest::newRow("5 up") << 5 << QStringList{"polygon"} << black << int(bsSolid);
        QTest::newRow("6 down") << 6 << QStringList{"polygon"} << black << int(bsSolid);
        QTest::newRow("7 hollow square") << 7 << QStringList{"polyline"} << green << int(bsClear);
        QTest::newRow("8 hollow diamond") << 8 << QStringList{"polyline"} << green << int(bsClear);
        QTest::newRow("9 hollow circle") << 9 << QStringList{"arc"} << green << int(bsClear);
        QTest::newRow("10 hollow star") << 10 << QStringList{"polyline"} << green << int(bsClear);
        QTest::newRow("11 hollow up") << 11 << QStringList{"polyline"} << green << int(bsClear);
        QTest::newRow("12 hollow down") << 12 << QStringList{"polyline"} << green << int(bsClear);
        // In shadowed figures the first call is the shadow, so the green pen expected here belongs
        // to it. The pen of the figure itself is checked to be black in symbolShapes.
        QTest::newRow("13 shadowed square")
            << 13 << QStringList{"polygon", "polygon"} << green << int(bsSolid);
        QTest::newRow("14 shadowed up")
            << 14 << QStringList{"polygon", "polygon"} << green << int(bsSolid);
        QTest::newRow("15 shadowed circle")
            << 15 << QStringList{"ellipse", "ellipse"} << green << int(bsSolid);
    }
    void symbolShapes() {
        QFETCH(int, shape);
        QFETCH(QStringList, ops);
        QFETCH(int, penColor);
        QFETCH(int, brushStyle);
        RecordingCanvas c;
        DrawPointSymbol(c, kStyle, shape, 8, {50, 50});
        QCOMPARE(c.ops(), ops);
        if (ops.isEmpty())
            return;
        const auto& first = c.calls.first();
        QCOMPARE(first.pen.Color, penColor);
        QCOMPARE(first.pen.Mode, pmCopy);
        QCOMPARE(first.pen.Width, 1);
        QCOMPARE(int(first.brush.Style), brushStyle);
        QCOMPARE(first.copyMode, cmPatCopy);
        for (const QPoint& p : first.points) {  // closed outlines return to their start
            // Eight pixels is the exact reach of the widest case. At 8 points the size is 11, so a
            // square centred on 50 ends at 50 - 5 + 11 = 56, and its shadow, two pixels further,
            // ends at 58.
            QVERIFY(std::abs(p.x() - 50) <= 8 && std::abs(p.y() - 50) <= 8);
        }
        if (ops.size() == 2) {  // the shadow, moved by two pixels, then the filled figure
            QCOMPARE(first.brush.Color, clBlack);
            QCOMPARE(c.calls[1].pen.Color, clBlack);
            QCOMPARE(c.calls[1].brush.Color, 0x00FF00);
            // Circles are recorded by their rectangle and not by points, so their shift is read
            // from the left edge.
            if (!first.points.isEmpty())
                QCOMPARE(first.points[0], c.calls[1].points[0] + QPoint(2, 2));
            else
                QCOMPARE(first.rect.Left, c.calls[1].rect.Left + 2);
        }
        // A polygon joins its last point to its first by itself, but a polyline does not, so a
        // hollow figure has to repeat its starting point or one side would stay open.
        if (first.op == "polyline")
            QCOMPARE(first.points.first(), first.points.last());
    }

    // Pins the rounding of the star at a small size, where one pixel changes its look. The tip
    // lies about 0.54 M above the centre: 0.54 x 11 = 5.94 rounds to 6, giving y = 44. The side
    // points lie 0.5 M away: 5.5 rounds to 6, giving x = 44 and 56. The tip is listed twice
    // because the outline is closed.
    void starPoints() {
        RecordingCanvas c;
        DrawPointSymbol(c, kStyle, 4, 8, {50, 50});  // M = 11
        const QList<QPoint> expected{{50, 44}, {51, 48}, {56, 48}, {52, 51}, {54, 55}, {50, 52},
                                     {46, 55}, {48, 51}, {44, 48}, {49, 48}, {50, 44}};
        QCOMPARE(c.calls[0].points, expected);
    }

    void ticks_data() {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<unsigned>("spacing");
        QTest::addColumn<QList<QPoint>>("expected");  // start and end of every tick
        // Ticks stand at 0, 4 and 8, each centred on the segment. A tick length of 4, passed by
        // the test, puts the ends 2 pixels to either side.
        QTest::newRow("length 10, spacing 4")
            << QPoint(0, 0) << QPoint(10, 0) << 4u
            << QList<QPoint>{{0, -2}, {0, 2}, {4, -2}, {4, 2}, {8, -2}, {8, 2}};
        // The end point is excluded: a tick that would fall exactly on it, here at 8, is not
        // drawn.
        QTest::newRow("length 8, spacing 4: ticks at 0 and 4")
            << QPoint(0, 0) << QPoint(8, 0) << 4u
            << QList<QPoint>{{0, -2}, {0, 2}, {4, -2}, {4, 2}};
        // The start always gets its tick when length and spacing are above zero, even if the next
        // would lie past the end. This segment runs downwards, so the tick is horizontal. Its
        // first end is at the right, just as it is at the top for a segment running right;
        // swapping the ends fails the comparison.
        QTest::newRow("spacing beyond the segment")
            << QPoint(5, 5) << QPoint(5, 8) << 10u << QList<QPoint>{{7, 5}, {3, 5}};
        // A segment without length has no direction to set a tick across, and a spacing of zero
        // gives no step to advance by. Both must draw nothing.
        QTest::newRow("zero length") << QPoint(1, 1) << QPoint(1, 1) << 4u << QList<QPoint>{};
        QTest::newRow("zero spacing") << QPoint(0, 0) << QPoint(9, 0) << 0u << QList<QPoint>{};
    }
    void ticks() {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(unsigned, spacing);
        QFETCH(QList<QPoint>, expected);
        RecordingCanvas c;
        DrawTicks(c, a, b, spacing, 4);
        QList<QPoint> got;
        // Joins the points of all calls into one flat list, so the order of the ticks and of the
        // two ends of each tick is part of the check.
        for (const auto& call : c.calls)
            got << call.points;
        QCOMPARE(got, expected);
    }

    // Every figure at M = 100 (75 points at 96 dpi) around (200, 200): box 150..250. The
    // star's points are the rounded multiples of M; a shadow is the figure moved by (2, 2).
    // Ellipses and arcs give their box as two corners; outlines whose order is free are
    // compared as sets of points, closed.
    void symbolFigures_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QList<QList<QPoint>>>("figures");
        QTest::addColumn<bool>("anyOrder");
        using F = QList<QList<QPoint>>;
        const QList<QPoint> square{{150, 150}, {150, 250}, {250, 250}, {250, 150}};
        const QList<QPoint> diamond{{200, 150}, {250, 200}, {200, 250}, {150, 200}};
        const QList<QPoint> box{{150, 150}, {250, 250}};
        const QList<QPoint> star{{200, 146}, {213, 183}, {250, 183}, {221, 205}, {235, 246},
                                 {200, 220}, {165, 246}, {179, 205}, {150, 183}, {187, 183}};
        const QList<QPoint> up{{200, 150}, {250, 250}, {150, 250}};
        const QList<QPoint> down{{200, 250}, {150, 150}, {250, 150}};
        // Both lambdas take the list by value, so the shared outlines stay unchanged and can be
        // used again in other rows.
        const auto closed = [](QList<QPoint> p) { return p << p.first(); };
        const auto shadow = [](QList<QPoint> p) {
            for (QPoint& q : p)
                q += QPoint(2, 2);
            return p;
        };
        const QStringList polygon{"polygon"}, polyline{"polyline"};
        QTest::newRow("1 square") << 1 << polygon << F{square} << false;
        QTest::newRow("2 diamond") << 2 << polygon << F{diamond} << false;
        QTest::newRow("3 circle") << 3 << QStringList{"ellipse"} << F{box} << false;
        QTest::newRow("4 star") << 4 << polygon << F{closed(star)} << false;
        QTest::newRow("5 up") << 5 << polygon << F{up} << false;
        QTest::newRow("6 down") << 6 << polygon << F{down} << false;
        QTest::newRow("7 hollow square") << 7 << polyline << F{closed(square)} << true;
        QTest::newRow("8 hollow diamond") << 8 << polyline << F{closed(diamond)} << false;
        QTest::newRow("9 hollow circle") << 9 << QStringList{"arc"} << F{box} << false;
        QTest::newRow("10 hollow star") << 10 << polyline << F{closed(star)} << false;
        QTest::newRow("11 hollow up") << 11 << polyline << F{closed(up)} << true;
        QTest::newRow("12 hollow down") << 12 << polyline << F{closed(down)} << true;
        // The shadow comes first in the list, as it must be drawn first for the figure to cover
        // it.
        QTest::newRow("13 shadowed square")
            << 13 << QStringList{"polygon", "polygon"} << F{shadow(square), square} << false;
        QTest::newRow("14 shadowed up")
            << 14 << QStringList{"polygon", "polygon"} << F{shadow(up), up} << false;
        QTest::newRow("15 shadowed circle")
            << 15 << QStringList{"ellipse", "ellipse"} << F{shadow(box), box} << false;
    }
    void symbolFigures() {
        QFETCH(int, shape);
        QFETCH(QStringList, ops);
        QFETCH(QList<QList<QPoint>>, figures);
        QFETCH(bool, anyOrder);
        RecordingCanvas c;
        // 75 points at 96 dpi give 75 x 96 / 72 = 100 pixels.
        DrawPointSymbol(c, kStyle, shape, 75, {200, 200});
        QCOMPARE(c.ops(), ops);
        const auto sorted = [](QList<QPoint> p) {
            std::sort(p.begin(), p.end(), [](QPoint a, QPoint b) {
                return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
            });
            return p;
        };
        // The comparison of ops above has already fixed the number of calls, and each row has as
        // many figures as ops, so indexing the calls stays in range.
        for (int i = 0; i < figures.size(); ++i) {
            const kdv::carto::test::CanvasCall& call = c.calls[i];
            QList<QPoint> got = call.points;
            if (call.op == "ellipse" || call.op == "arc")
                got = {{call.rect.Left, call.rect.Top}, {call.rect.Right, call.rect.Bottom}};
            if (anyOrder) {
                // A closed outline holds its starting corner twice, whichever corner that is.
                // Checking first against last and then dropping the first leaves each corner once,
                // so sorting makes outlines with a different start or direction equal.
                QCOMPARE(got.first(), got.last());
                QCOMPARE(sorted(got.mid(1)), sorted(figures[i].mid(1)));
            } else {
                QCOMPARE(got, figures[i]);
            }
        }
    }

    void effectText_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("brushStyle");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<QList<int>>("colors");
        QTest::addColumn<QList<int>>("brushes");
        const int font = 0x0000FF, halo = 0x00FFFF, gray = clGray;
        const int solid = bsSolid, clear = bsClear;
        // Font of 30 points at 96 dpi: E = 3, Half = 2.
        QTest::newRow("plain, opaque")
            << 0 << solid << QList<QPoint>{{10, 20}} << QList<int>{font} << QList<int>{solid};
        // Without a halo the shadow is moved by Half, here 2. It is drawn with the brush the
        // canvas had, but the text after it needs a clear brush, since an opaque background would
        // paint over the shadow.
        QTest::newRow("shadow") << int(efShadow) << solid << QList<QPoint>{{12, 22}, {10, 20}}
                                << QList<int>{gray, font} << QList<int>{solid, clear};
        // Eight copies moved by Half form the halo: left, right, up and down, then the four
        // diagonals. The text goes on top at the anchor. The brush is clear from the first copy
        // on, so no copy wipes out another.
        QTest::newRow("halo") << int(efHalo) << solid
                              << QList<QPoint>{{8, 20},  {12, 20}, {10, 18}, {10, 22}, {8, 18},
                                               {12, 18}, {8, 22},  {12, 22}, {10, 20}}
                              << QList<int>{halo, halo, halo, halo, halo, halo, halo, halo, font}
                              << QList<int>{clear, clear, clear, clear, clear,
                                            clear, clear, clear, clear};
        // With a halo the shadow is moved by E = 3 instead of Half = 2, so it still shows beyond
        // the halo. It is drawn first, then the halo, then the text. The parentheses in the last
        // list matter: they make ten equal entries, where braces would make a list of two numbers.
        QTest::newRow("shadow and halo")
            << int(efHalo | efShadow) << clear
            << QList<QPoint>{{13, 23}, {8, 20},  {12, 20}, {10, 18}, {10, 22},
                             {8, 18},  {12, 18}, {8, 22},  {12, 22}, {10, 20}}
            << QList<int>{gray, halo, halo, halo, halo, halo, halo, halo, halo, font}
            << QList<int>(10, clear);
    }
    void effectText() {
        QFETCH(int, flags);
        QFETCH(int, brushStyle);
        QFETCH(QList<QPoint>, positions);
        QFETCH(QList<int>, colors);
        QFETCH(QList<int>, brushes);
        RecordingCanvas c;
        // A height of 40 pixels is 40 x 72 / 96 = 30 points.
        c.Font.Height = -40;
        c.Font.Color = 0x0000FF;
        // The halo takes its colour from the canvas brush, which is why the expected halo colour
        // equals this one.
        c.Brush = {0x00FFFF, TBrushStyle(brushStyle)};
        DrawEffectText(10, 20, "Rio", 12.37, std::uint8_t(flags), c);
        QList<QPoint> gotPositions;
        QList<int> gotColors, gotBrushes;
        for (const auto& call : c.calls) {
            QCOMPARE(call.op, QString("textOut"));
            // The angle goes into the font in tenths of a degree and is cut off, not rounded:
            // 12.37 degrees is 123.7 tenths and must give 123.
            QCOMPARE(call.font.Escapement, 123);
            gotPositions << call.points[0];
            gotColors << call.font.Color;
            gotBrushes << call.brush.Style;
        }
        QCOMPARE(gotPositions, positions);
        QCOMPARE(gotColors, colors);
        QCOMPARE(gotBrushes, brushes);
        QCOMPARE(c.Font.Escapement, 0);  // the canvas font is given back
        QCOMPARE(c.Font.Color, 0x0000FF);
    }

    // The effect offsets follow the font size in points: E = Ceil(dpi x (size / 15) / 72) and
    // Half = Ceil(E / 2); at 96 dpi a 12-point font gives E = 2 and Half = 1, a 24-point one
    // E = 3 and Half = 2.
    void effectOffsetsFollowTheFontSize_data() {
        QTest::addColumn<int>("height");  // pixels at 96 dpi
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<QPoint>>("positions");
        // The heights convert to points by 72 / 96, so 16 pixels are 12 points and 32 are 24. For
        // 12 points, 96 x (12 / 15) / 72 = 1.07 rounds up to E = 2. The shadow alone then moves by
        // Half = 1, and with a halo by E = 2, as the last row shows.
        QTest::newRow("12 points, shadow")
            << -16 << int(efShadow) << QList<QPoint>{{11, 21}, {10, 20}};
        QTest::newRow("24 points, shadow")
            << -32 << int(efShadow) << QList<QPoint>{{12, 22}, {10, 20}};
        QTest::newRow("12 points, shadow and halo")
            << -16 << int(efHalo | efShadow)
            << QList<QPoint>{{12, 22}, {9, 20},  {11, 20}, {10, 19}, {10, 21},
                             {9, 19},  {11, 19}, {9, 21},  {11, 21}, {10, 20}};
    }
    void effectOffsetsFollowTheFontSize() {
        QFETCH(int, height);
        QFETCH(int, flags);
        QFETCH(QList<QPoint>, positions);
        RecordingCanvas c;
        // The expected offsets hold at 96 dpi only, so the canvas default is checked before they
        // are used.
        QCOMPARE(c.logicalDpiY(), 96);
        c.Font.Height = height;
        DrawEffectText(10, 20, "Rio", 0, std::uint8_t(flags), c);
        QList<QPoint> got;
        for (const auto& call : c.calls)
            got << call.points[0];
        QCOMPARE(got, positions);
    }

    // A code outside 1..15 draws nothing and puts none of the symbol helpers' tools on the
    // canvas: the canvas keeps its own pen and brush or takes the style block's.
    void unknownSymbolCodesTakeNoHelperTools_data() {
        QTest::addColumn<int>("shape");
        for (int shape : {-1, 0, 16, 99})
            QTest::addRow("%d", shape) << shape;
    }
    void unknownSymbolCodesTakeNoHelperTools() {
        QFETCH(int, shape);
        RecordingCanvas c;
        // Differs in every value from the style block's pen, so the check at the end can tell an
        // untouched canvas from one that took the style and from one left with a helper's pen.
        const CanvasPen pen{0x123456, 4, psDot, pmNot};
        const CanvasBrush brush{0x654321, bsCross};
        c.Pen = pen;
        c.Brush = brush;
        DrawPointSymbol(c, kStyle, shape, 8, {50, 50});
        QCOMPARE(c.ops(), QStringList());
        // The fields are named one by one because the orders differ: the style block stores the
        // pen mode before width and style, while CanvasPen takes it last.
        const CanvasPen stylePen{kStyle.PenColor, kStyle.PenWidth, TPenStyle(kStyle.PenStyle),
                                 TPenMode(kStyle.PenMode)};
        const CanvasBrush styleBrush{kStyle.BrushColor, TBrushStyle(kStyle.BrushStyle)};
        QVERIFY(c.Pen == pen || c.Pen == stylePen);
        QVERIFY(c.Brush == brush || c.Brush == styleBrush);
    }

    // The engine's font takes every value of any font and serves wherever a font does.
    void engineFont() {
        CanvasFont plain;
        plain.Name = "Courier New";
        plain.Height = -20;
        plain.Style = fsBold | fsItalic;
        plain.Color = 0x00FF00;
        plain.Escapement = 450;
        TExtfont font;
        font.Assign(plain);
        // The cast compares only the CanvasFont part, which is the part Assign has to carry over.
        // The second copy starts from a TExtfont, so both kinds of source are covered.
        QCOMPARE(static_cast<const CanvasFont&>(font), plain);
        TExtfont other;
        other.Assign(font);
        QCOMPARE(static_cast<const CanvasFont&>(other), plain);
        RecordingCanvas c;
        DrawShadowText(c, 1, 2, other, "Rio", 2);
        QCOMPARE(c.calls[0].font.Name, QString("Courier New"));
        QCOMPARE(c.calls[0].font.Style, std::uint8_t(fsBold | fsItalic));
    }

    void bitmapHelpers() {
        RecordingCanvas c;
        CanvasBitmap bmp;
        DrawBitmap(c, {0, 0, 8, 8}, bmp);
        bmp.Transparent = true;
        // The top byte has to be dropped before the colour reaches the canvas: 0x020000FF arrives
        // as 0x0000FF. When Transparent is not set, the canvas must get no transparent colour at
        // all.
        bmp.TransparentColor = 0x020000FF;
        DrawBitmap(c, {0, 0, 8, 8}, bmp);
        QCOMPARE(c.calls[0].transparent, std::nullopt);
        QCOMPARE(c.calls[1].transparent, std::optional<TColor>(0x0000FF));
    }

    // --- pixels through QPainter ----------------------------------------------------------

    void symbolPixels_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("centreFilled");
        for (int shape = 1; shape <= 15; ++shape) {
            // Codes 7 to 12 draw only an outline, so their centre must not show the fill colour.
            const bool hollow = shape >= 7 && shape <= 12;
            QTest::addRow("shape %d", shape) << shape << !hollow;
        }
    }
    void symbolPixels() {
        QFETCH(int, shape);
        QFETCH(bool, centreFilled);
        QImage image = whiteImage(64, 64);
        {
            // The inner block ends the life of the canvas before the image is read, so that
            // painting is finished by then. The other pixel tests do the same.
            QtCanvas canvas(image, 96);
            DrawPointSymbol(canvas, TObjStyle{clBlack, pmCopy, 1, psSolid, 0x0000FF, bsSolid},
                            shape, 8, {32, 32});
        }
        const QRect ink = inkBox(image);
        QVERIFY(!ink.isEmpty());
        // The allowed square covers pixels 25 to 41. At 8 points the figure is 11 pixels wide and
        // its box runs from 27 to 38 around 32, or to 40 with a shadow, which leaves a little room
        // for the pen. The width check below catches a figure that is nearly missing.
        QVERIFY2(QRect(25, 25, 17, 17).contains(ink), qPrintable(QString("ink %1,%2 %3x%4")
                                                                     .arg(ink.x())
                                                                     .arg(ink.y())
                                                                     .arg(ink.width())
                                                                     .arg(ink.height())));
        QVERIFY(ink.width() >= 9);
        QCOMPARE(image.pixel(32, 32) == qRgb(255, 0, 0), centreFilled);
    }

    void effectTextPixels() {
        QImage image = whiteImage(160, 60);
        {
            QtCanvas canvas(image, 96);
            // 24 pixels are 18 points, so E = 2 and Half = 1: the shadow lies one pixel beyond the
            // halo and leaves some gray uncovered for the check below.
            canvas.Font.Height = -24;
            canvas.Font.Color = 0x0000FF;
            canvas.Brush = {0x00FF00, bsSolid};
            DrawEffectText(10, 10, "Halo", 0, efHalo | efShadow, canvas);
        }
        QVERIFY(hasColor(image, qRgb(255, 0, 0)));      // the text
        QVERIFY(hasColor(image, qRgb(0, 255, 0)));      // its halo
        QVERIFY(hasColor(image, qRgb(128, 128, 128)));  // its shadow
        QVERIFY(inkBox(image).width() > 30);
    }

    void rotatedTextPixels() {
        QImage image = whiteImage(100, 100);
        {
            QtCanvas canvas(image, 96);
            canvas.Font.Height = -20;
            canvas.Brush.Style = bsClear;
            DrawEffectText(50, 50, "IIIIIIII", 90, 0, canvas);
        }
        const QRect ink = inkBox(image);
        QVERIFY(ink.height() > ink.width());  // runs upwards from the anchor
        // Text turned by 90 degrees goes up from y = 50, so almost no ink may lie below the
        // anchor; two pixels are allowed. Text turned the wrong way would run down and fail here.
        QVERIFY(ink.bottom() <= 52);
    }

    void regionHolePixels() {
        QImage image = whiteImage(40, 40);
        {
            QtCanvas canvas(image, 96);
            canvas.Brush = {0x0000FF, bsSolid};
            canvas.Pen.Style = psClear;
            // All outlines share one list of points, and the second list gives how many belong to
            // each: the first four are the outer square, the next four the inner one. Both run in
            // the same direction, so the hole appears only with the odd-even fill rule; a winding
            // fill would paint it as well.
            canvas.polyPolygon(
                {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}},
                {4, 4});
        }
        QCOMPARE(image.pixel(5, 15), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(15, 15), qRgb(255, 255, 255));  // the hole
        QCOMPARE(image.pixel(35, 15), qRgb(255, 255, 255));
    }

    void xorTwiceRestores() {
        QImage image = whiteImage(20, 20);
        // One pixel that is not white lies on the line's path, so restoring is also tested on a
        // mixed colour. Its green value 20 becomes 235 after the first xor with 255 and 20 again
        // after the second.
        image.setPixel(5, 10, qRgb(10, 20, 30));
        const QImage before = image.copy();
        {
            QtCanvas canvas(image, 96);
            canvas.Pen = {0x00FF00, 1, psSolid, pmXor};
            canvas.line({0, 10}, {19, 10});
            canvas.line({0, 10}, {19, 10});
        }
        QCOMPARE(image, before);
        {
            QtCanvas canvas(image, 96);
            canvas.Pen = {clBlack, 1, psSolid, pmNot};
            canvas.line({0, 10}, {19, 10});
        }
        QCOMPARE(image.pixel(2, 10), qRgb(0, 0, 0));  // white inverted, alpha kept opaque
        QCOMPARE(qAlpha(image.pixel(2, 10)), 255);
    }

    // Stored text widths assume Arial's metrics (Liberation Sans where Arial is not installed).
    void arialMetrics() {
        const double width = QtTextMeasurer().textWidth("Hello", "Arial", 0, 100);
        // Arial's advance widths in thousandths of the font size are 722 for H, 556 for e and o
        // and 222 for each l. Together that is 2278, or 227.8 at size 100. The tolerance of about
        // one percent leaves room for hinting and rounding.
        QVERIFY2(std::abs(width - 227.8) < 2.5, qPrintable(QString::number(width)));
        QVERIFY(QtTextMeasurer().textWidth("Hello", "Arial", fsBold, 100) > width);
    }

    void bitmapPixels_data() {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("opaque") << false << true;
        QTest::newRow("all pixels transparent") << true << false;
    }
    void bitmapPixels() {
        QFETCH(bool, transparent);
        QFETCH(bool, drawn);
        QImage image = whiteImage(20, 20);
        {
            QtCanvas canvas(image, 96);
            // The low three bytes of the transparent colour are red, the colour of every pixel in
            // this bitmap. With transparency on nothing may be painted, so the test also requires
            // the whole image to stay white.
            CanvasBitmap bmp{bmpOf(Qt::red), transparent, 0x020000FF, 7};
            DrawBitmap(canvas, {2, 2, 10, 10}, bmp);
        }
        QCOMPARE(image.pixel(5, 5) == qRgb(255, 0, 0), drawn);
        QCOMPARE(inkBox(image).isEmpty(), !drawn);
    }
};

// Supplies main() with the application object that fonts and text painting in Qt need. The moc
// output is included after it because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
