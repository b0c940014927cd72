/*
 * Tests text lines and scalable characters through their measured boxes, change notices, stored
 * records, vertex streams, drawing calls and intersections with other shapes. Widths come from a
 * fake measurer shared by the whole run: it is installed before the first test, so the expected
 * numbers follow from character counts and not from real fonts. Table-driven tests come in pairs,
 * where a function ending in _data fills the rows and the function of the same name without that
 * ending fetches them by column name. Several tests send an object through a stream and compare
 * what is read back, and drawing goes to a canvas that records its calls.
 */
#include <QtTest>
#include <cmath>
#include <functional>

#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"
#include "tests/carto/support/FakeTextMeasurer.h"
#include "tests/carto/support/RecordingCanvas.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using kdv::carto::test::errorText;
using kdv::carto::test::FakeTextMeasurer;
using kdv::carto::test::P;
using kdv::carto::test::RecordingCanvas;
using kdv::carto::test::vertexCodes;

// Lets both types travel in a QVariant, which addColumn and QFETCH need. The macro has to stand
// outside any namespace and before the first use of the types as columns.
Q_DECLARE_METATYPE(TFloatPoint)
Q_DECLARE_METATYPE(TFloatRect)

namespace {

// The tolerance is absolute, which suits the small coordinates used here; values in the millions
// would need a wider one. A NaN coordinate makes the comparison false, so it counts as a mismatch.
bool close(const TFloatPoint& a, const TFloatPoint& b) {
    return std::fabs(a.X - b.X) < 1e-12 && std::fabs(a.Y - b.Y) < 1e-12;
}

// Two opposite corners fix an upright rectangle, so comparing upper left and lower right covers
// all four sides.
bool close(const TFloatRect& a, const TFloatRect& b) {
    return close(P(a.Left, a.Top), P(b.Left, b.Top)) &&
           close(P(a.Right, a.Bottom), P(b.Right, b.Bottom));
}

// A line of four characters: width = 0.5 per character at height 1, so 2 x height.
std::unique_ptr<TTextlineD2> textLine(double x, double y, double height, double angle) {
    // At height 2 this gives a box 4 wide and 2 high whose lower left corner is (x, y); the angle
    // turns the box about that corner.
    auto l = std::make_unique<TTextlineD2>();
    l->SetText("ABCD");
    l->SetHeight(height);
    l->SetAngle(angle);
    l->Position().SetXY(x, y);
    return l;
}

// A symbol with a fixed box of width 2 and height 1.
class FixedBox : public TScalableSymbolD2 {
public:
    // Supplies just the size and the angle. Position, hot spot and the box geometry stay those of
    // the base class, so tests with this type exercise the base code without any text measuring.
    explicit FixedBox(double angle = 0) : m_angle(angle) {}
    double GetHeight() const override { return 1; }
    double GetWidth() const override { return 2; }
    double GetAngle() const override { return m_angle; }

private:
    double m_angle;
};

// The glyph stays at its default and the width follows from the height through the measured
// aspect: height 4 gives width 2. The hot spot is a fraction of the box, x from the left and y
// from the top down, so (0, 1) means the lower left corner.
std::unique_ptr<TScalableCharD2> character(double height, double angle, TFloatPoint hotSpot) {
    auto c = std::make_unique<TScalableCharD2>();
    c->SetHeight(height);
    c->SetAngle(angle);
    c->HotSpot().SetXY(hotSpot.X, hotSpot.Y);
    return c;
}

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT
    FakeTextMeasurer m_measurer;

private slots:
    // Qt Test runs this once before the first test function. The shared pointer refers to a member
    // of this object, so cleanupTestCase takes it back after the last test, while the member still
    // exists.
    void initTestCase() { SetSharedTextMeasurer(&m_measurer); }
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    void widthFollowsTheText() {
        auto l = textLine(0, 0, 2, 0);
        // Four characters at 0.5 each, times height 2.
        QCOMPARE(l->Width(), 4.0);
        int changes = 0;
        l->OnChange = [&](TSpatialObjE2*) { ++changes; };
        l->SetText("ABCDEFGH");  // twice as wide
        QCOMPARE(l->Width(), 8.0);
        QCOMPARE(l->Height(), 2.0);
        // This font measures 0.6 per character: 8 x 0.6 x 2 = 9.6. Bold then adds a tenth, giving
        // 10.56, which is compared with a tolerance because the product is not exact in binary.
        l->SetFontName("Courier");
        QCOMPARE(l->Width(), 9.6);
        l->SetFontStyle(fsBold);
        QVERIFY(std::fabs(l->Width() - 10.56) < 1e-12);
        l->Translate(TVectorD2(1, 1));
        // One notice each for the text, the font name, the font style and the move. The handler
        // was attached after the line was built, so the setup is not counted.
        QCOMPARE(changes, 4);
        const auto copy = l->Clone();
        QCOMPARE(static_cast<TTextlineD2&>(*copy).Width(), l->Width());
        QCOMPARE(static_cast<TTextlineD2&>(*copy).Position().Pos(), P(1, 1));

        // Setting a text measures it at once, so without a measurer the setter itself throws. The
        // shared measurer has to be put back afterwards, because the tests that follow measure
        // too.
        SetSharedTextMeasurer(nullptr);
        QCOMPARE(errorText([] { TTextlineD2().SetText("x"); }),
                 QString("No text measurer installed"));
        SetSharedTextMeasurer(&m_measurer);
    }

    // Position (1, 2), height 1, width 2, under rotation.
    void textBox_data() {
        // Rectangles are written left, top, right, bottom, with top the larger y. The box turns
        // counterclockwise about (1, 2): at 90 degrees the width 2 runs up from y 2 to 4 and the
        // height 1 runs left from x 1 to 0, hence {0, 4, 1, 2}.
        QTest::addColumn<double>("angle");
        QTest::addColumn<TFloatRect>("extents");
        QTest::addColumn<TFloatPoint>("centre");
        QTest::addColumn<TFloatPoint>("inside");
        QTest::addColumn<TFloatPoint>("onBorder");
        QTest::addColumn<TFloatPoint>("outside");
        QTest::newRow("0") << 0.0 << TFloatRect{1, 3, 3, 2} << P(2, 2.5) << P(2.9, 2.9) << P(3, 2.5)
                           << P(3.1, 2.5);
        QTest::newRow("90") << 90.0 << TFloatRect{0, 4, 1, 2} << P(0.5, 3) << P(0.1, 3.9)
                            << P(0.5, 2) << P(1.1, 3);
        QTest::newRow("180") << 180.0 << TFloatRect{-1, 2, 1, 1} << P(0, 1.5) << P(-0.9, 1.1)
                             << P(0, 1) << P(1.5, 1.5);
        QTest::newRow("270") << 270.0 << TFloatRect{1, 2, 2, 0} << P(1.5, 1) << P(1.9, 0.1)
                             << P(1.5, 0) << P(0.9, 1);
        // The sine and cosine of 45 degrees. The far upper corner is (1 + 2r - r, 2 + 2r + r),
        // which gives the top 2 + 3r; the upper left corner gives the left side 1 - r and the
        // lower right one the right side 1 + 2r.
        const double r = std::sqrt(0.5);
        QTest::newRow("45") << 45.0 << TFloatRect{1 - r, 2 + 3 * r, 1 + 2 * r, 2}
                            << P(1 + r / 2, 2 + 1.5 * r) << P(1 + r, 2 + 1.2 * r) << P(1 + r, 2 + r)
                            << P(1 + 2 * r, 2);
    }
    // Each change of a text line is announced once; its vertices load the position through both
    // of its setters.
    void textLineChangesNotify_data() {
        // The row name doubles as the selector in the test's chain of comparisons. A name without
        // a branch of its own falls into the last one, which loads vertices, so a new row needs a
        // new branch.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("changes");
        for (const char* c :
             {"text", "font name", "font style", "height", "angle", "position", "record", "moved"})
            QTest::newRow(c) << QString::fromLatin1(c) << 1;
        QTest::newRow("vertices") << QStringLiteral("vertices") << 2;
    }
    void textLineChangesNotify() {
        QFETCH(QString, change);
        QFETCH(int, changes);
        TTextlineD2 line;
        line.SetText(QStringLiteral("Avenida Paulista"));
        line.SetHeight(2);
        // A second line that differs in text, height, angle and position, so that loading its
        // record or its vertices is a real change for the first line.
        TTextlineD2 other;
        other.SetText(QStringLiteral("Rua"));
        other.SetHeight(1);
        other.SetAngle(30);
        other.Position().SetXY(4, 5);
        ByteStream vertices;
        other.SaveVertices(vertices);
        int seen = 0;
        // Attached after the setup, so the count starts at zero for the one change under test.
        line.OnChange = [&](TSpatialObjE2*) { ++seen; };
        if (change == QLatin1String("text"))
            line.SetText(QStringLiteral("Rua Augusta"));
        else if (change == QLatin1String("font name"))
            line.SetFontName(QStringLiteral("Courier New"));
        else if (change == QLatin1String("font style"))
            line.SetFontStyle(fsBold);
        else if (change == QLatin1String("height"))
            line.SetHeight(3);
        else if (change == QLatin1String("angle"))
            line.SetAngle(45);
        else if (change == QLatin1String("position"))
            line.Position().SetXY(1, 2);
        else if (change == QLatin1String("record"))
            line.LoadFromRec(other.ToRec());
        else if (change == QLatin1String("moved"))
            line.Translate(TVectorD2(1, 1));
        else
            line.LoadVertices(vertices);
        QCOMPARE(seen, changes);
    }

    // A text turned by 30 degrees, 4 wide and 1 high, located near its upper and lower edges far
    // from its corner of rotation: a hair inside or outside in the text's own axes.
    void turnedTextLocatesNearItsEdges_data() {
        // Along runs from the position in the direction of the writing, across runs from the lower
        // edge upwards. Each row stays 0.003 away from an edge, close enough to expose a small
        // error in the angle or in the rotation.
        QTest::addColumn<double>("along");
        QTest::addColumn<double>("across");
        QTest::addColumn<int>("location");
        QTest::newRow("under the top edge") << 3.9 << 0.997 << int(plInside);
        QTest::newRow("over the top edge") << 3.9 << 1.003 << int(plOutside);
        QTest::newRow("over the bottom edge") << 3.9 << 0.003 << int(plInside);
        QTest::newRow("under the bottom edge") << 3.9 << -0.003 << int(plOutside);
        QTest::newRow("before the far edge") << 3.997 << 0.5 << int(plInside);
        QTest::newRow("beyond the far edge") << 4.003 << 0.5 << int(plOutside);
    }
    void turnedTextLocatesNearItsEdges() {
        QFETCH(double, along);
        QFETCH(double, across);
        QFETCH(int, location);
        // The width is given in the record and differs from what three characters would need at
        // half a unit each. The rows at 3.997 and 4.003 therefore also show that the stored width
        // forms the box.
        TTextRec r;
        r.Text = QStringLiteral("Rua");
        r.X = 10;
        r.Y = 20;
        r.Width = 4;
        r.Height = 1;
        r.Angle = 30;
        r.FontName = QStringLiteral("Arial");
        TTextlineD2 line;
        line.LoadFromRec(r);
        const double c = std::sqrt(3.0) / 2, s = 0.5;
        // Turns the point from the text's axes into world axes by 30 degrees and shifts it to the
        // corner (10, 20). For along 3.9 and across 0.997 this gives about (12.879, 22.813), just
        // under the upper edge.
        const TFloatPoint p{10 + along * c - across * s, 20 + along * s + across * c};
        QCOMPARE(int(line.Locate(p)), location);
    }

    // Each change of a scalable character is announced once.
    void characterChangesNotify_data() {
        // The names select the branch in the test. The hot spot has no comparison of its own and
        // is handled by the final else, so an unknown name would silently test the hot spot.
        QTest::addColumn<QString>("change");
        for (const char* c : {"character", "font name", "font style", "height", "width", "angle",
                              "position", "hot spot"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void characterChangesNotify() {
        QFETCH(QString, change);
        TScalableCharD2 c;
        // Gives the character a size before the handler is attached. Height and width are tied by
        // the aspect of the glyph, so setting one changes the other as well, and still one notice
        // is expected.
        c.SetHeight(2);
        int changes = 0;
        c.OnChange = [&](TSpatialObjE2*) { ++changes; };
        if (change == QLatin1String("character"))
            c.SetChar('W');
        else if (change == QLatin1String("font name"))
            c.SetFontName(QStringLiteral("Courier New"));
        else if (change == QLatin1String("font style"))
            c.SetFontStyle(1);
        else if (change == QLatin1String("height"))
            c.SetHeight(3);
        else if (change == QLatin1String("width"))
            c.SetWidth(3);
        else if (change == QLatin1String("angle"))
            c.SetAngle(30);
        else if (change == QLatin1String("position"))
            c.Position().SetXY(5, 6);
        else
            c.HotSpot().SetXY(0, 1);
        QCOMPARE(changes, 1);
    }

    // Takes its rows from textBox_data further up. For each angle it checks extents, centre, point
    // location and distance, then the object info, and last the way through the vertex stream.
    void textBox() {
        QFETCH(double, angle);
        QFETCH(TFloatRect, extents);
        QFETCH(TFloatPoint, centre);
        QFETCH(TFloatPoint, inside);
        QFETCH(TFloatPoint, onBorder);
        QFETCH(TFloatPoint, outside);
        const auto l = textLine(1, 2, 1, angle);
        TIsoRectRgnD2 r;
        l->GetExtents(r);
        QVERIFY2(close(r.AsFloatRect(), extents), qPrintable(QString::number(r.XMin())));
        TPointD2 c;
        l->GetCentroid(c);
        QVERIFY(close(c.Pos(), centre));
        QCOMPARE(int(l->Locate(inside)), int(plInside));
        // A point inside the box has distance zero, not the distance to the nearest edge; outside
        // the distance must be positive.
        QCOMPARE(l->SqrDistanceTo(TPointD2(inside)), 0.0);
        if (angle == 0)  // the only angle whose rotation is exact in binary
            QCOMPARE(int(l->Locate(onBorder)), int(plOnBorder));
        QCOMPARE(int(l->Locate(outside)), int(plOutside));
        QVERIFY(l->SqrDistanceTo(TPointD2(outside)) > 0);
        TSpatialObjInfo info;
        ByteStream stream;
        l->GetObjInfo(info, &stream);
        QVERIFY(close(info.Extents, extents));
        QVERIFY(close(info.Centroid, centre));

        // The vertex records give the same box back.
        ByteStream vertices;
        l->SaveVertices(vertices);
        // Five records of 17 bytes: two 8-byte coordinates and a one-byte code, for the four
        // corners and the end record.
        QCOMPARE(vertices.size(), 85);
        TTextlineD2 back;
        // The vertices carry no text, so angle, height and width have to come from the corner
        // points. The angle gets a wider tolerance than the lengths, as it is worked out from
        // coordinate differences and expressed in degrees.
        back.LoadVertices(vertices);
        QVERIFY(std::fabs(back.Angle() - angle) < 1e-9);
        QVERIFY(std::fabs(back.Height() - 1) < 1e-12);
        QVERIFY(std::fabs(back.Width() - 2) < 1e-12);
        QVERIFY(close(back.Position().Pos(), P(1, 2)));
    }

    void loadVerticesAngle_data() {
        // The angles cover all four quadrants and several axis directions, since an angle
        // recovered from two coordinate differences depends on both of their signs.
        QTest::addColumn<double>("angle");
        for (double a : {0.0, 30.0, 90.0, 135.0, 200.0, 270.0, 330.0})
            QTest::addRow("%g", a) << a;
    }
    void loadVerticesAngle() {
        QFETCH(double, angle);
        const auto l = textLine(-4, 7, 3, angle);
        ByteStream vertices;
        l->SaveVertices(vertices);
        // The first corner carries 6, the two middle ones 7, the last one 9, and the end record 0.
        // The hand-written stream in loadVerticesOnOneMeridian uses the same sequence.
        QCOMPARE(vertexCodes(vertices), (QList<int>{6, 7, 7, 9, 0}));
        TTextlineD2 back;
        back.LoadVertices(vertices);
        QVERIFY2(std::fabs(back.Angle() - angle) < 1e-9, qPrintable(QString::number(back.Angle())));
        QVERIFY(std::fabs(back.Height() - 3) < 1e-12);
        QVERIFY(std::fabs(back.Width() - 6) < 1e-12);
    }

    // Records typed by hand, the fourth corner straight above or below the position (the same
    // X exactly): 90 above, 270 below; the widths and heights as the distances.
    void loadVerticesOnOneMeridian_data() {
        QTest::addColumn<double>("quartoY");
        QTest::addColumn<double>("angle");
        QTest::newRow("above") << 7.0 << 90.0;
        QTest::newRow("below") << -3.0 << 270.0;
    }
    void loadVerticesOnOneMeridian() {
        QFETCH(double, quartoY);
        QFETCH(double, angle);
        ByteStream vertices;
        // The corners run from the position over the height, then along the width, and back down
        // to the fourth corner. First to second is 2, the height; first to fourth is 5 in both
        // rows, the width; the direction from first to fourth is the angle.
        writeVertex(vertices, P(1, 2), 6);
        writeVertex(vertices, P(-1, 2), 7);
        writeVertex(vertices, P(-1, quartoY), 7);
        writeVertex(vertices, P(1, quartoY), 9);
        writeVertex(vertices, P(0, 0), 0);
        TTextlineD2 back;
        back.LoadVertices(vertices);
        // Compared exactly, without the tolerance of the other vertex tests: with no difference in
        // X the direction is a plain quarter turn and must not pick up rounding.
        QCOMPARE(back.Angle(), angle);
        QCOMPARE(back.Height(), 2.0);
        QCOMPARE(back.Width(), 5.0);
        QCOMPARE(back.Position().Pos(), P(1, 2));
    }

    void textRecord() {
        auto l = std::make_unique<TTextlineD2>();
        // Text and font name are both longer than their fields in the record, which hold 254 and
        // 32 characters and a closing zero.
        l->SetText(QString(300, 'x'));
        l->SetFontName(QString(40, 'F'));
        l->SetFontStyle(fsItalic | fsStrikeOut);
        l->SetHeight(2);
        l->SetAngle(12.3);
        l->Position().SetXY(5, 6);
        TSpatialObjInfo info;
        ByteStream stream;
        l->GetObjInfo(info, &stream);
        QCOMPARE(info.ObjectType, std::uint8_t(otText));
        // The offsets below add up to this size: 255 bytes of text, four 8-byte numbers from 255,
        // a 4-byte angle at 287, 33 bytes of font name from 291, a 2-byte number at 324 and the
        // style byte at 326.
        QCOMPARE(stream.size(), 327);
        const QByteArray& b = stream.data();
        QCOMPARE(b.left(255), QByteArray(254, 'x') + '\0');
        QCOMPARE(le::getF64(b, 255), 5.0);
        QCOMPARE(le::getF64(b, 263), 6.0);
        // The stored width is the one measured for all 300 characters, although the record keeps
        // 254 of them. Measuring again after loading would give a smaller box.
        QCOMPARE(le::getF64(b, 271), l->Width());
        QCOMPARE(le::getF64(b, 279), 2.0);
        QCOMPARE(le::getF32(b, 287), 12.3f);
        QCOMPARE(b.mid(291, 33), QByteArray(32, 'F') + '\0');
        QCOMPARE(le::getI16(b, 324), std::int16_t(0));
        QCOMPARE(int(std::uint8_t(b[326])), fsItalic | fsStrikeOut);

        // The factory copies the record as stored: no width is measured again.
        const auto made = TSpatialObjE2::CreateFromObjInfo(info, stream);
        const auto* back = dynamic_cast<const TTextlineD2*>(made.get());
        QVERIFY(back);
        QCOMPARE(back->Text(), QString(254, 'x'));
        QCOMPARE(back->FontName(), QString(32, 'F'));
        QCOMPARE(back->Width(), l->Width());
        // The angle comes back as the nearest 4-byte value to 12.3, so it equals 12.3f widened to
        // double and not the double 12.3.
        QCOMPARE(back->Angle(), double(12.3f));
        QCOMPARE(back->Position().Pos(), P(5, 6));

        // The record holds the angle as a Single: an angle beyond its range is refused, and
        // what is written can be read back.
        for (const double angle : {1e39, -4e38})
            QVERIFY_THROWS_EXCEPTION(MathError, l->SetAngle(angle));
        QCOMPARE(l->Angle(), 12.3);
        l->SetAngle(3e38);
        // The same stream is used again and the angle is once more found at offset 287, so the new
        // record takes the place of the old one and is not appended to it.
        l->GetObjInfo(info, &stream);
        QCOMPARE(le::getF32(stream.data(), 287), 3e38f);
        QVERIFY(TSpatialObjE2::CreateFromObjInfo(info, stream));
    }

    void fixedSizeRecordIsAPoint() {
        TTextRec rec;
        rec.Text = "Fixo";
        rec.X = 3;
        rec.Y = 4;
        // A text record with a size other than zero here becomes a plain point at its position;
        // text, font and height are dropped.
        rec.FixedSize = 12;
        ByteStream stream(rec.encode());
        TSpatialObjInfo info;
        info.ObjectType = otText;
        const auto made = TSpatialObjE2::CreateFromObjInfo(info, stream);
        QCOMPARE(QString(made->ClassName()), QString("TPointD2"));
        QCOMPARE(static_cast<TPointD2&>(*made).Pos(), P(3, 4));

        // Back at zero the record is treated as a text line again, so its height counts and NaN is
        // refused as a format error.
        rec.FixedSize = 0;
        rec.Height = std::nan("");
        ByteStream broken(rec.encode());
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, TSpatialObjE2::CreateFromObjInfo(info, broken));
        // The record still holds the NaN height, but 300 of 327 bytes are not enough to read it
        // whole, so the read error comes before the check of the values.
        ByteStream shortRecord(rec.encode().left(300));
        QCOMPARE(errorText([&] { TSpatialObjE2::CreateFromObjInfo(info, shortRecord); }),
                 QString("Stream read error"));
    }

    void textDrawing_data() {
        QTest::addColumn<double>("angle");
        // Escapement counts tenths of a degree and is cut towards zero: 12.37 gives 123 and -45.55
        // gives -455, where rounding down would give -456. Whole turns go first, so 370 degrees
        // become 10 and then 100.
        QTest::addColumn<int>("escapement");
        QTest::newRow("level") << 0.0 << 0;
        QTest::newRow("30 degrees") << 30.0 << 300;
        QTest::newRow("tenths truncated") << 12.37 << 123;
        QTest::newRow("negative") << -45.55 << -455;
        QTest::newRow("whole turns dropped") << 370.0 << 100;
    }
    void textDrawing() {
        QFETCH(double, angle);
        QFETCH(int, escapement);
        RecordingCanvas c;
        // Maps ten world units to a hundred device units and turns the y axis over. The position
        // (2, 3) lands at x 20 and y (10 - 3) x 10 = 70, and the height 1.5 becomes 15.
        const TWDTransform t({0, 10, 10, 0}, {0, 0, 100, 100});
        auto l = textLine(2, 3, 1.5, angle);
        l->SetFontStyle(fsBold);
        l->Draw(c, t);
        QCOMPARE(c.ops(), QStringList{"textOut"});
        const auto& call = c.calls[0];
        QCOMPARE(call.points[0], QPoint(20, 70));  // the baseline box bottom at the image of y
        QCOMPARE(call.text, QString("ABCD"));
        QCOMPARE(call.font.Height, -15);
        QCOMPARE(call.font.Escapement, escapement);
        QCOMPARE(call.font.Style, std::uint8_t(fsBold));
        QCOMPARE(c.TextAlign, unsigned(taBottom));
        QCOMPARE(c.Font.Escapement, 0);  // the rotated font is given back

        // A scalable character draws at its box origin.
        RecordingCanvas cc;
        auto ch = character(2, angle, P(0.5, 0.5));
        ch->Position().SetXY(5, 5);
        ch->SetChar('M');
        ch->Draw(cc, t);
        TPointD2 o;
        // The character is centred on its position, so the text has to start at the lower left
        // corner of the turned box. At angle 0, with height 2 and width 1 around (5, 5), that is
        // (4.5, 4), or (45, 60) on the device.
        ch->BoxOrigin(o);
        QCOMPARE(cc.calls[0].points[0], t.ToDevice(o.Pos()));
        QCOMPARE(cc.calls[0].text, QString("M"));
        QCOMPARE(cc.calls[0].font.Height, -20);
        QCOMPARE(cc.calls[0].font.Escapement, escapement);
    }

    void textPairs_data() {
        // The first word chooses the shape and sets the meaning of the numbers: rect takes both x
        // limits and then both y limits, circle takes centre and radius, area takes two opposite
        // corners, and ring takes its points as x, y pairs.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("hit");
        // The text box (1, 2) - (3, 3) at angle 0.
        QTest::newRow("rectangle over a corner") << "rect 2.5 4 2.5 4" << true;
        QTest::newRow("rectangle inside the box") << "rect 1.5 2 2.2 2.4" << true;
        QTest::newRow("rectangle beside it") << "rect 3.1 4 2 3" << false;
        // The corner (3, 3) is about 0.707 away from the centre (3.5, 3.5), so radius 0.8 reaches
        // it and 0.6 in the next row does not.
        QTest::newRow("circle around a corner") << "circle 3.5 3.5 0.8" << true;
        QTest::newRow("circle beside it") << "circle 3.5 3.5 0.6" << false;
        QTest::newRow("circle inside it") << "circle 2 2.5 0.1" << true;
        QTest::newRow("area overlapping") << "area 0 0 1.5 2.5" << true;
        QTest::newRow("area apart") << "area 0 0 0.9 5" << false;
        // An L-shaped area whose bounding rectangle covers the text box while the area itself
        // passes left of it and below it. Comparing extents alone would report a hit. In the next
        // row the arms move up to x 1 and y 2, and mere contact counts as a hit.
        QTest::newRow("area around a corner, apart")
            << "ring 0 0 4 0 4 1.9 0.9 1.9 0.9 4 0 4" << false;
        QTest::newRow("area around a corner, touching") << "ring 0 0 4 0 4 2 1 2 1 4 0 4" << true;
    }
    void textPairs() {
        QFETCH(QString, shape);
        QFETCH(bool, hit);
        const auto l = textLine(1, 2, 1, 0);
        const QStringList w = shape.split(' ');
        QList<double> v;
        for (int i = 1; i < w.size(); ++i)
            v << w[i].toDouble();
        // The symbol with the same box, anchored at its lower left, answers the same.
        FixedBox sym;
        sym.HotSpot().SetXY(0, 1);
        sym.Position().SetXY(1, 2);
        if (w[0] == "rect") {
            const TIsoRectRgnD2 r(v[0], v[1], v[2], v[3]);
            QCOMPARE(r.Intersects(*l), hit);
            QCOMPARE(r.Intersects(sym), hit);
        } else if (w[0] == "circle") {
            const TCircleRgnD2 c(TPointD2(v[0], v[1]), v[2]);
            QCOMPARE(c.Intersects(*l), hit);
            QCOMPARE(c.Intersects(sym), hit);
        } else {
            // Builds the ring counterclockwise from the lower left and upper right corners. The
            // ring rows bring their own points and replace it.
            std::vector<TFloatPoint> ring{{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}};
            if (w[0] == "ring") {
                ring.clear();
                for (int i = 0; i + 1 < v.size(); i += 2)
                    ring.push_back({v[i], v[i + 1]});
            }
            TSimplePolyRgnSetD2 g;
            g.Outline().AddPolygon(TPolyLineD2(ring));
            QCOMPARE(g.Intersects(*l), hit);
            QCOMPARE(g.Intersects(sym), hit);
        }
    }

    // --- scalable symbols ---------------------------------------------------------------------

    void symbolBox_data() {
        // The origin column is the lower left corner of the unturned box after the turn. For the
        // centred symbol, (-1, -2) turned by 90 degrees about the position becomes (2, -1).
        QTest::addColumn<TFloatPoint>("hotSpot");
        QTest::addColumn<double>("angle");
        QTest::addColumn<TFloatRect>("extents");
        QTest::addColumn<TFloatPoint>("centre");
        QTest::addColumn<TFloatPoint>("origin");
        // Width 2 ("XXXX" is 0.5 a character: aspect 0.5, so height 4 for width 2), at (0, 0).
        QTest::newRow("centred") << P(0.5, 0.5) << 0.0 << TFloatRect{-1, 2, 1, -2} << P(0, 0)
                                 << P(-1, -2);
        QTest::newRow("anchored at the lower left")
            << P(0, 1) << 0.0 << TFloatRect{0, 4, 2, 0} << P(1, 2) << P(0, 0);
        QTest::newRow("anchored at the upper right")
            << P(1, 0) << 0.0 << TFloatRect{-2, 0, 0, -4} << P(-1, -2) << P(-2, -4);
        QTest::newRow("centred, turned a quarter")
            << P(0.5, 0.5) << 90.0 << TFloatRect{-2, 1, 2, -1} << P(0, 0) << P(2, -1);
        QTest::newRow("lower left, turned a quarter")
            << P(0, 1) << 90.0 << TFloatRect{-4, 2, 0, 0} << P(-2, 1) << P(0, 0);
    }
    void symbolBox() {
        QFETCH(TFloatPoint, hotSpot);
        QFETCH(double, angle);
        QFETCH(TFloatRect, extents);
        QFETCH(TFloatPoint, centre);
        QFETCH(TFloatPoint, origin);
        auto s = character(4, angle, hotSpot);
        // Height was set to 4 and the width was never set, so this value shows the aspect at work
        // before the geometry is checked.
        QCOMPARE(s->GetWidth(), 2.0);
        TIsoRectRgnD2 r;
        s->GetExtents(r);
        QVERIFY2(
            close(r.AsFloatRect(), extents),
            qPrintable(
                QString("%1 %2 %3 %4").arg(r.XMin()).arg(r.YMax()).arg(r.XMax()).arg(r.YMin())));
        TPointD2 p;
        s->GetCentroid(p);
        QVERIFY(close(p.Pos(), centre));
        s->BoxOrigin(p);
        QVERIFY(close(p.Pos(), origin));
        QCOMPARE(int(s->Locate(centre)), int(plInside));
        QCOMPARE(int(s->Locate(P(extents.Right + 0.1, centre.Y))), int(plOutside));
        QCOMPARE(s->SqrDistanceTo(TPointD2(centre)), 0.0);
        // The rows use quarter turns, so the right side of the extents is a side of the box itself
        // and a point one unit beyond it has the squared distance 1. At a slanted angle the box
        // would lie further away.
        QVERIFY(std::fabs(s->SqrDistanceTo(TPointD2(extents.Right + 1, centre.Y)) - 1) < 1e-12);
        TSpatialObjInfo info;
        ByteStream untouched("keep");
        // A symbol fills in type and extents but writes no record, so the bytes already in the
        // stream must survive.
        s->GetObjInfo(info, &untouched);
        QCOMPARE(info.ObjectType, std::uint8_t(otScalableSymbol));
        QVERIFY(close(info.Extents, extents));
        QCOMPARE(untouched.data(), QByteArray("keep"));
    }

    // The box geometry of the base class, with a fixed box of width 2 and height 1.
    void symbolBaseGeometry_data() {
        QTest::addColumn<TFloatPoint>("hotSpot");
        QTest::addColumn<double>("angle");
        QTest::addColumn<TFloatRect>("extents");
        QTest::newRow("centred") << P(0.5, 0.5) << 0.0 << TFloatRect{-1, 0.5, 1, -0.5};
        QTest::newRow("position at the lower left") << P(0, 1) << 0.0 << TFloatRect{0, 1, 2, 0};
        QTest::newRow("centred, turned a quarter")
            << P(0.5, 0.5) << 90.0 << TFloatRect{-0.5, 1, 0.5, -1};
    }
    void symbolBaseGeometry() {
        QFETCH(TFloatPoint, hotSpot);
        QFETCH(double, angle);
        QFETCH(TFloatRect, extents);
        FixedBox s(angle);
        s.HotSpot().SetXY(hotSpot.X, hotSpot.Y);
        TIsoRectRgnD2 r;
        s.GetExtents(r);
        QVERIFY(close(r.AsFloatRect(), extents));
        TPointD2 c;
        s.GetCentroid(c);
        // Turning a rectangle keeps it symmetric about its centre, so the centre of the extents is
        // also the centre of the box, whatever the hot spot and the angle.
        QVERIFY(close(c.Pos(), FloatRectCenter(extents)));
        const TFloatPoint onLeftEdge{extents.Left, (extents.Top + extents.Bottom) / 2};
        if (angle == 0)  // the only angle whose rotation is exact in binary
            QCOMPARE(int(s.Locate(onLeftEdge)), int(plOnBorder));
        QCOMPARE(int(s.Locate(P(extents.Left - 0.01, onLeftEdge.Y))), int(plOutside));
        QCOMPARE(int(s.Locate(c)), int(plInside));
    }

    void symbolEdgesAndState() {
        auto s = character(1, 0, P(0.5, 0.5));  // width 0.5, height 1, around (0, 0)
        // Half the width is 0.25 and half the height 0.5. These values are exact in binary, so the
        // edges and the corner can be checked for the border itself.
        QCOMPARE(int(s->Locate(P(0.25, 0))), int(plOnBorder));
        QCOMPARE(int(s->Locate(P(0, 0.5))), int(plOnBorder));
        QCOMPARE(int(s->Locate(P(0.25, 0.5))), int(plOnBorder));
        const double w = s->GetWidth(), h = s->GetHeight();
        // The height is the fixed measure when style or font name changes, and the width follows
        // the new aspect. SetWidth further down works the other way: width 2 at 0.6 per unit of
        // height gives height 3.33.
        s->SetFontStyle(fsBold);  // a bold glyph is wider
        QVERIFY(std::fabs(s->GetWidth() - 1.1 * w) < 1e-9);
        QCOMPARE(s->GetHeight(), h);
        s->SetFontStyle(0);
        QCOMPARE(s->GetWidth(), w);
        s->SetFontName("Other");  // wider glyphs
        QVERIFY(s->GetWidth() > w);
        QCOMPARE(s->GetHeight(), h);
        s->SetWidth(2);  // 0.6 per character
        QVERIFY(std::fabs(s->GetHeight() - 2 / 0.6) < 1e-6);

        int changes = 0;
        // Two notices are expected, for the hot spot and the move. Saving the vertices and loading
        // them into another object must not add to them.
        s->OnChange = [&](TSpatialObjE2*) { ++changes; };
        s->HotSpot().SetXY(0, 0);
        s->Translate(TVectorD2(1, 1));
        ByteStream vertices;
        s->SaveVertices(vertices);
        QCOMPARE(vertices.size(), 34);
        // The anchor (1, 1) as an ordinary vertex, then the end record.
        QCOMPARE(vertices.data().toHex(), QByteArray("000000000000f03f"
                                                     "000000000000f03f"
                                                     "01"
                                                     "0000000000000000"
                                                     "0000000000000000"
                                                     "00"));
        TScalableCharD2 back;
        back.LoadVertices(vertices);
        QCOMPARE(back.Position().Pos(), P(1, 1));
        QCOMPARE(changes, 2);

        s->SetChar(' ');
        FakeTextMeasurer::Blank blank;
        // Replaces the shared measurer for this symbol alone. A blank glyph has no width to scale
        // from, so deriving the height from a wanted width ends in a division by zero.
        s->SetMeasurer(&blank);
        QCOMPARE(errorText([&] { s->SetWidth(1); }), QString("Floating point division by zero"));
        QVERIFY_THROWS_EXCEPTION(MathError, s->SetHeight(1e300));

        // The bare base class has no size, clone or file form and reports each as not implemented,
        // whereas its angle has a default of 0. The character does implement file objects and
        // complains about the type number instead.
        TScalableSymbolD2 plain;
        QCOMPARE(errorText([&] { plain.GetHeight(); }), QString("Method not implemented"));
        QCOMPARE(errorText([&] { plain.Clone(); }), QString("Method not implemented"));
        QCOMPARE(errorText([&] { plain.CreateFileObject(0); }), QString("Method not implemented"));
        QCOMPARE(errorText([&] { s->CreateFileObject(1); }), QString("Unsupported file type"));
        QCOMPARE(plain.GetAngle(), 0.0);
        ByteStream none;
        TSpatialObjInfo info;
        // Symbols write no record, as symbolBox shows, so the factory has nothing to build one
        // from and rejects the type before the empty stream matters.
        info.ObjectType = otScalableSymbol;
        QCOMPARE(errorText([&] { TSpatialObjE2::CreateFromObjInfo(info, none); }),
                 QString("Invalid obj_info.ObjectType field"));
    }

    // Every receiver against every argument class, so that each row of the tables is taken.
    void pairTable_data() {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("answer");  // "1", "0" or the error text
        const QString unsupported = "Unsupported object type: ";
        const QString none = "Method not implemented";
        // The order matters: the answer lists below are read by the index of the argument kind in
        // this list. A new kind needs an entry at the same place in each of them.
        const QStringList kinds{"point",  "ellipse", "text",   "lines", "curve",
                                "region", "symbol",  "circle", "rect"};
        // Receivers and what they answer against each kind; all shapes overlap near (0, 0).
        const QMap<QString, QStringList> answers{
            {"rect",
             {"1", "1", "1", "1", "1", "1", "1", unsupported + "TCircleRgnD2",
              unsupported + "TIsoRectRgnD2"}},
            // A line lying on itself is collinear: collinear segments never cross.
            {"lines",
             {"1", "1", unsupported + "TTextlineD2", "0", "1", "1", unsupported + "TScalableCharD2",
              unsupported + "TCircleRgnD2", unsupported + "TIsoRectRgnD2"}},
            {"region",
             {"1", "1", "1", "1", "1", "1", "1", unsupported + "TCircleRgnD2",
              unsupported + "TIsoRectRgnD2"}},
            {"circle",
             {"1", "1", "1", "1", "1", "1", "1", unsupported + "TCircleRgnD2",
              unsupported + "TIsoRectRgnD2"}},
            {"ellipse", QStringList(9, none)},
            {"text", QStringList(9, none)},
            {"curve", QStringList(9, none)},
            {"symbol", QStringList(9, none)},
        };
        // Eight receivers against nine kinds give 72 rows, named receiver-argument so that a
        // failing pair can be told from the output.
        for (auto it = answers.begin(); it != answers.end(); ++it)
            for (int i = 0; i < kinds.size(); ++i)
                QTest::addRow("%s-%s", qPrintable(it.key()), qPrintable(kinds[i]))
                    << it.key() << kinds[i] << it.value()[i];
    }
    void pairTable() {
        QFETCH(QString, receiver);
        QFETCH(QString, argument);
        QFETCH(QString, answer);
        const auto make = [](const QString& kind) -> std::unique_ptr<TSpatialObjE2> {
            if (kind == "point")
                return std::make_unique<TPointD2>(0.2, 0.1);
            if (kind == "ellipse")
                return std::make_unique<TIsoEllipseRgnD2>(P(0, 0), 2, 1);
            if (kind == "text")
                return textLine(-0.5, -0.5, 0.5, 10);
            if (kind == "lines") {
                auto s = std::make_unique<TPolyLineSetD2>();
                s->AddLine(TPolyLineD2(std::vector<TFloatPoint>{{-2, 0.1}, {2, 0.1}}));
                return s;
            }
            if (kind == "curve")
                return std::make_unique<TPolyBezierCurveD2>(
                    std::vector<TFloatPoint>{{-2, -1}, {-1, 2}, {1, 2}, {2, -1}});
            if (kind == "region") {
                auto g = std::make_unique<TSimplePolyRgnSetD2>();
                g->Outline().AddPolygon(
                    TPolyLineD2(std::vector<TFloatPoint>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
                return g;
            }
            if (kind == "symbol")
                return character(1, 30, P(0.5, 0.5));
            if (kind == "circle")
                return std::make_unique<TCircleRgnD2>(TPointD2(0, 0.5), 1);
            // Reached for "rect" and also for any name not handled above, so a misspelt kind would
            // be tested as a rectangle.
            return std::make_unique<TIsoRectRgnD2>(-1, 1, -1, 1);
        };
        // Two separate objects even when both kinds are equal, so rows such as lines-lines compare
        // equal shapes and not an object with itself.
        const auto r = make(receiver), a = make(argument);
        QString got;
        try {
            // A result and an exception both end up as text, so one column can hold either the
            // answer or the expected message.
            got = r->Intersects(*a) ? "1" : "0";
        } catch (const std::exception& e) {
            got = e.what();
        }
        QCOMPARE(got, answer);
    }
};

// Runs without an application object, which suffices because measuring goes to the fake and
// drawing to the recording canvas. The moc output is included below because the class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestLabels)
#include "tst_labels.moc"
