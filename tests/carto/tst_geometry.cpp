/*
 * Checks the carto geometry core against numbers worked out by hand: points, vectors, rays,
 * segments, rectangles, the world-to-device transform, rounding and the free rectangle helpers.
 * Most tests come as a table of rows plus a body that builds the shape, calls it and compares; the
 * others walk through one scenario in order. Distances are compared squared throughout, so the
 * expected values stay short decimals. World rectangles have Y growing upwards and device
 * rectangles downwards, which is why vertical scales and mapped lengths come out negative. The
 * class has no fields, so the tests share no state and can run singly.
 */
#include <QtTest>
#include <cmath>

#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/IsoRect.h"
#include "carto/core/Segment.h"
#include "carto/core/Transform.h"
#include "tests/carto/support/RecordingCanvas.h"

using namespace kdv::carto;
using kdv::carto::test::RecordingCanvas;

// Test tables keep their cells as QVariant, so these types must be known to the metatype system
// before addColumn and QFETCH can use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TFloatPoint)
Q_DECLARE_METATYPE(TFloatRect)

namespace {
// Short enough to keep a table row on one line; the anonymous namespace keeps the name local to
// this translation unit.
TFloatPoint P(double x, double y) {
    return {x, y};
}
}  // namespace

// Qt Test calls the private slots in declaration order. A slot named X_data fills the table first,
// then X runs once per row, so the two names must match and each QFETCH must repeat a column's
// name and exact type. As the class with Q_OBJECT lives in a .cpp, the moc output has to be
// included at the end.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void pointSegmentDistance_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<TFloatPoint>("a");
        QTest::addColumn<TFloatPoint>("b");
        QTest::addColumn<double>("expected");
        // With both ends equal there is no direction to project on, so the result is the squared
        // distance to that one point: 3² + 4² = 25. Dividing by the squared length would give 0/0
        // here.
        QTest::newRow("zero-length segment") << P(3, 4) << P(0, 0) << P(0, 0) << 25.0;
        QTest::newRow("at start") << P(0, 0) << P(0, 0) << P(10, 0) << 0.0;
        QTest::newRow("at end") << P(10, 0) << P(0, 0) << P(10, 0) << 0.0;
        // The projection falls at x = -3, before the segment, so the nearest point is the start
        // (0, 0): 9 + 16 = 25. The next row does the same past the end, measuring from (10, 0).
        QTest::newRow("before start") << P(-3, 4) << P(0, 0) << P(10, 0) << 25.0;
        QTest::newRow("beyond end") << P(13, -4) << P(0, 0) << P(10, 0) << 25.0;
        QTest::newRow("perpendicular foot") << P(5, 2) << P(0, 0) << P(10, 0) << 4.0;
        QTest::newRow("on the segment") << P(5, 0) << P(0, 0) << P(10, 0) << 0.0;
        // The foot of the perpendicular is (1, 1), giving 1 + 1 = 2. Unlike the horizontal rows,
        // this one needs both components of the projection.
        QTest::newRow("diagonal") << P(0, 2) << P(0, 0) << P(2, 2) << 2.0;
    }
    void pointSegmentDistance() {
        QFETCH(TFloatPoint, p);
        QFETCH(TFloatPoint, a);
        QFETCH(TFloatPoint, b);
        QFETCH(double, expected);
        const TLineSegD2 seg(a, b);
        // The free function and the method are two entries to the same calculation and must agree
        // on each row.
        QCOMPARE(SqrDistPointSeg(TPointD2(p), seg), expected);
        QCOMPARE(seg.SqrDistanceTo(TPointD2(p)), expected);
    }

    // t1 and t2 are the positions of the meeting point along the first and second segment, 0 at
    // the start and 1 at the end. cross requires both to lie in 0..1, ends included.
    void segmentIntersection_data() {
        QTest::addColumn<TFloatPoint>("a0");
        QTest::addColumn<TFloatPoint>("a1");
        QTest::addColumn<TFloatPoint>("b0");
        QTest::addColumn<TFloatPoint>("b1");
        QTest::addColumn<bool>("cross");
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<double>("t1");
        QTest::addColumn<double>("t2");
        QTest::newRow("X") << P(0, 0) << P(2, 2) << P(0, 2) << P(2, 0) << true << false << 0.5
                           << 0.5;
        // The shared point (1, 0) is the end of the first segment and the start of the second,
        // hence 1.0 and 0.0. Touching at an end counts as crossing.
        QTest::newRow("end to end")
            << P(0, 0) << P(1, 0) << P(1, 0) << P(1, 5) << true << false << 1.0 << 0.0;
        QTest::newRow("T junction")
            << P(0, 0) << P(4, 0) << P(2, 0) << P(2, 3) << true << false << 0.5 << 0.0;
        // The lines meet at (2, 0), twice the length of the first segment away from its start. The
        // parameters are still delivered when cross is false, so callers must look at cross before
        // using them as a hit.
        QTest::newRow("miss beyond end")
            << P(0, 0) << P(1, 0) << P(2, -1) << P(2, 1) << false << false << 2.0 << 0.5;
        // Segments on the same line report parallel and no crossing, even when they share a
        // stretch or an end point. The zeros in the parallel rows are only fillers, which the body
        // doesn't compare.
        QTest::newRow("collinear overlap")
            << P(0, 0) << P(4, 0) << P(2, 0) << P(6, 0) << false << true << 0.0 << 0.0;
        QTest::newRow("collinear touching")
            << P(0, 0) << P(1, 1) << P(1, 1) << P(2, 2) << false << true << 0.0 << 0.0;
        QTest::newRow("parallel apart")
            << P(0, 0) << P(4, 0) << P(0, 1) << P(4, 1) << false << true << 0.0 << 0.0;
        // A segment without length counts as parallel to anything, although its point (1, 1) lies
        // on the other segment here.
        QTest::newRow("zero length")
            << P(1, 1) << P(1, 1) << P(0, 0) << P(2, 2) << false << true << 0.0 << 0.0;
    }
    void segmentIntersection() {
        QFETCH(TFloatPoint, a0);
        QFETCH(TFloatPoint, a1);
        QFETCH(TFloatPoint, b0);
        QFETCH(TFloatPoint, b1);
        QFETCH(bool, parallel);
        QFETCH(double, t1);
        QFETCH(double, t2);
        QFETCH(bool, cross);
        // The flags start as the opposite of what is expected, so a call that left one of them
        // unwritten would fail the comparison.
        bool c = !cross, par = !parallel;
        // No row expects -99, so this value shows whether the call wrote to the parameter.
        double r1 = -99, r2 = -99;
        IntersectSegSeg(TLineSegD2(a0, a1), TLineSegD2(b0, b1), c, par, r1, r2);
        QCOMPARE(c, cross);
        QCOMPARE(par, parallel);
        if (!parallel) {
            QCOMPARE(r1, t1);
            QCOMPARE(r2, t2);
        } else {
            QCOMPARE(r1, -99.0);  // left as they were
        }
        // The test is symmetric in its answer.
        QCOMPARE(IntersectSegSeg(b0, b1, a0, a1).Cross, cross);
    }

    void raySegment_data() {
        QTest::addColumn<TFloatPoint>("origin");
        QTest::addColumn<TFloatPoint>("dir");
        QTest::addColumn<bool>("hit");
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<double>("rayParam");
        QTest::addColumn<double>("segParam");
        // The segment runs from (2, -1) to (2, 1).
        QTest::newRow("straight hit") << P(0, 0) << P(1, 0) << true << false << 2.0 << 0.5;
        // The ray parameter counts in lengths of the direction vector, not in units of distance: 4
        // × 0.5 reaches x = 2.
        QTest::newRow("long direction") << P(0, 0) << P(4, 0) << true << false << 0.5 << 0.5;
        QTest::newRow("through end point") << P(0, 1) << P(1, 0) << true << false << 2.0 << 1.0;
        // The origin already lies on the segment. Parameter 0 belongs to the ray, so this is a
        // hit.
        QTest::newRow("origin on edge") << P(2, 0) << P(1, 1) << true << false << 0.0 << 0.5;
        // The line does meet the segment, but at -2, behind the origin. Only the sign of the ray
        // parameter turns this into a miss.
        QTest::newRow("pointing away") << P(0, 0) << P(-1, 0) << false << false << -2.0 << 0.5;
        // At x = 2 the ray is at y = 3, and (3 - (-1)) / 2 = 2 puts that beyond the segment's end.
        QTest::newRow("passing by") << P(0, 3) << P(1, 0) << false << false << 2.0 << 2.0;
        QTest::newRow("parallel") << P(0, 0) << P(0, 1) << false << true << 0.0 << 0.0;
    }
    void raySegment() {
        QFETCH(TFloatPoint, origin);
        QFETCH(TFloatPoint, dir);
        QFETCH(bool, hit);
        QFETCH(bool, parallel);
        QFETCH(double, rayParam);
        QFETCH(double, segParam);
        TRayD2 ray;
        ray.Origin().SetXY(origin.X, origin.Y);
        ray.Direction().SetXY(dir.X, dir.Y);
        bool h = false, p = false;
        // The parallel row expects 0.0 for both parameters, so it holds whether the call writes
        // zeros or leaves these start values alone.
        double rp = 0, sp = 0;
        IntersectRaySeg(ray, TLineSegD2(P(2, -1), P(2, 1)), h, p, rp, sp);
        QCOMPARE(h, hit);
        QCOMPARE(p, parallel);
        QCOMPARE(rp, rayParam);
        QCOMPARE(sp, segParam);
    }

    void rayDistance_data() {
        QTest::addColumn<TFloatPoint>("direction");
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<double>("expected");
        // Rays from (1, 1).
        QTest::newRow("ahead, off the line") << P(2, 0) << P(5, 4) << 9.0;
        QTest::newRow("on the ray") << P(2, 0) << P(7, 1) << 0.0;
        // Projecting on the line would land behind the origin, so the distance is taken from (1,
        // 1) itself: 3² + 4² = 25.
        QTest::newRow("behind the origin") << P(2, 0) << P(-2, 5) << 25.0;
        QTest::newRow("beside the origin") << P(2, 0) << P(1, 3) << 4.0;
        // A ray without direction is its origin alone.
        QTest::newRow("no direction") << P(0, 0) << P(4, 5) << 25.0;
        QTest::newRow("no direction, at the origin") << P(0, 0) << P(1, 1) << 0.0;
        // Squaring 1e300 exceeds the range of a double, so the direction has to be scaled down
        // before it is used in products. The offset (0, 4) from the origin lies at 45 degrees to
        // the ray, which gives 16 / 2 = 8.
        QTest::newRow("huge direction") << P(1e300, 1e300) << P(1, 5) << 8.0;
        QTest::newRow("huge direction, behind") << P(-1e300, 0) << P(4, 5) << 25.0;
    }
    void rayDistance() {
        QFETCH(TFloatPoint, direction);
        QFETCH(TFloatPoint, p);
        QFETCH(double, expected);
        TRayD2 ray;
        ray.Origin().SetXY(1, 1);
        ray.Direction().SetXY(direction.X, direction.Y);
        QCOMPARE(ray.SqrDistanceTo(TPointD2(p)), expected);
        // The clone must carry over both origin and direction, or the distance would differ.
        const auto copy = ray.Clone();
        QCOMPARE(copy->SqrDistanceTo(TPointD2(p)), expected);
    }

    void changeNotifications() {
        // One counter serves the segment, the ray and the extents rectangle, so the expected
        // numbers below are running totals and depend on the order of the steps.
        int changes = 0;
        const auto count = [&](TSpatialObjE2*) { ++changes; };

        TLineSegD2 seg;
        seg.OnChange = count;
        // The change is made on an end point but reported by the segment, which passes on what
        // happens to its points.
        seg.Points(1).SetXY(3, 4);
        QCOMPARE(changes, 1);
        seg.Translate(TVectorD2(1, 1));
        QCOMPARE(changes, 2);  // once for both end points
        QCOMPARE(seg.Points(0).Pos(), P(1, 1));
        QCOMPARE(seg.SqrLength(), 25.0);
        // A clone copies the geometry but not the handler, so changing the copy does not call back
        // into the owner of the original.
        const auto clone = seg.Clone();
        QVERIFY(!clone->OnChange);

        TRayD2 ray;
        ray.OnChange = count;
        // Scaling the direction and translating the ray add one notification each, taking the
        // total from 2 to 4.
        ray.Direction().Scale(2);
        ray.Translate(TVectorD2(0, 1));
        QCOMPARE(changes, 4);

        TPointD2 centre;
        seg.GetCentroid(centre);
        QCOMPARE(centre.Pos(), P(2.5, 3));
        TIsoRectRgnD2 ext;
        // GetExtents writes all four sides but must notify once, otherwise a listener would see
        // half-updated rectangles.
        ext.OnChange = count;
        seg.GetExtents(ext);
        QCOMPARE(changes, 5);
        // The initialiser order is left, top, right, bottom, so the segment from (1, 1) to (4, 5)
        // gives top 5 and bottom 1.
        QCOMPARE(ext.AsFloatRect(), (TFloatRect{1, 5, 4, 1}));

        TVectorD2 v(3, 4);
        // A negative length reverses the vector: (3, 4) has length 5, the factor is -10 / 5 = -2,
        // and the result is (-6, -8).
        v.SetLength(-10);
        QCOMPARE(v.X(), -6.0);
        QCOMPARE(v.Y(), -8.0);
        TPointD2 a(1, 1), b(4, 5);
        b.VectorFrom(a, v);
        QCOMPARE(v.Length(), 5.0);
    }

    // Each vector operation on (3, 4), its result and its one notification; the vector from
    // a point to another points towards the other.
    void vectorOperations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<TFloatPoint>("result");
        QTest::newRow("from (1, 1) to (4, 6)") << "from" << P(3, 5);
        QTest::newRow("from (4, 6) to (1, 1)") << "back" << P(-3, -5);
        QTest::newRow("negated") << "negate" << P(-3, -4);
        QTest::newRow("plus (1, -2)") << "add" << P(4, 2);
        QTest::newRow("scaled by 2") << "scale" << P(6, 8);
        QTest::newRow("length 10") << "length" << P(6, 8);
        QTest::newRow("length -5") << "reverse" << P(-3, -4);
    }
    void vectorOperations() {
        QFETCH(QString, operation);
        QFETCH(TFloatPoint, result);
        TVectorD2 v(3, 4);
        int changes = 0;
        // If the sender differs, QCOMPARE leaves this lambda before the increment, so the count
        // checked at the end is wrong as well.
        v.OnChange = [&](TVectorD2* sender) {
            QCOMPARE(sender, &v);
            ++changes;
        };
        const TPointD2 a(1, 1), b(4, 6);
        if (operation == QLatin1String("from"))
            b.VectorFrom(a, v);
        else if (operation == QLatin1String("back"))
            a.VectorFrom(b, v);
        else if (operation == QLatin1String("negate"))
            v.Negate();
        else if (operation == QLatin1String("add"))
            v.Add(TVectorD2(1, -2));
        else if (operation == QLatin1String("scale"))
            v.Scale(2);
        else if (operation == QLatin1String("length"))
            v.SetLength(10);
        else
            v.SetLength(-5);
        // Handler and result are checked once for whichever branch ran; the "reverse" row is the
        // one that reaches the final else.
        QCOMPARE((TFloatPoint{v.X(), v.Y()}), result);
        QCOMPARE(changes, 1);
        // VectorFrom may write only to its vector argument; both points must come out unchanged.
        QCOMPARE(a.Pos(), P(1, 1));
        QCOMPARE(b.Pos(), P(4, 6));
    }

    void translateThatOverflowsKeepsRelays() {
        TLineSegD2 seg;
        int changes = 0;
        seg.OnChange = [&](TSpatialObjE2*) { ++changes; };
        // 1e308 is still a finite double, but moving it by another 1e308 passes the maximum of
        // about 1.8e308. The first end point would move without trouble, so the failure concerns
        // only the second.
        seg.Points(1).SetXY(1e308, 0);
        // Setting the point above has already notified, so the count starts again for the
        // translation alone.
        changes = 0;
        bool raised = false;
        try {
            seg.Translate(TVectorD2(1e308, 0));
        } catch (const MathError&) {
            raised = true;
        }
        QVERIFY(raised);
        // A failed translation must not announce a change.
        QCOMPARE(changes, 0);
        // Translate reports once for two points, yet afterwards each point must again notify by
        // itself. If the exception left the points cut off from the segment, the count would stay
        // at 0 instead of reaching 2.
        seg.Points(0).SetXY(1, 1);
        seg.Points(1).SetXY(2, 2);
        QCOMPARE(changes, 2);
    }

    void rectangle_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<int>("location");
        QTest::addColumn<double>("sqrDistance");
        // Rectangle x 0..4, y 0..2.
        QTest::newRow("centre") << P(2, 1) << int(plInside) << 0.0;
        QTest::newRow("corner") << P(4, 2) << int(plOnBorder) << 0.0;
        QTest::newRow("edge") << P(2, 0) << int(plOnBorder) << 0.0;
        QTest::newRow("left of it") << P(-3, 1) << int(plOutside) << 9.0;
        // The nearest point is the corner (4, 2), so the offsets 3 and 4 give 25. Clamping each
        // axis separately leads to that corner.
        QTest::newRow("off a corner") << P(7, 6) << int(plOutside) << 25.0;
    }
    void rectangle() {
        QFETCH(TFloatPoint, p);
        QFETCH(int, location);
        QFETCH(double, sqrDistance);
        // This constructor takes x from, x to, y from, y to, which differs from the left, top,
        // right, bottom order of TFloatRect.
        const TIsoRectRgnD2 r(0, 4, 0, 2);
        QCOMPARE(int(r.Locate(p)), location);
        QCOMPARE(r.SqrDistanceTo(TPointD2(p)), sqrDistance);
        // The region is closed: points on the border intersect it just as inner points do.
        QCOMPARE(r.Intersects(TPointD2(p)), location != plOutside);
    }

    void rectangleOverlapAndCorners() {
        const TIsoRectRgnD2 r(0, 4, 0, 2);
        QVERIFY(r.Overlaps(TIsoRectRgnD2(4, 6, 0, 2)));  // along an edge
        QVERIFY(r.Overlaps(TIsoRectRgnD2(4, 5, 2, 3)));  // at a corner
        QVERIFY(!r.Overlaps(TIsoRectRgnD2(4.001, 5, 0, 1)));
        // Corners run counter-clockwise from the lower right with Y upwards, and the index wraps,
        // so 4 is corner 0 again. Edge(3) relies on this to end at (4, 0).
        QCOMPARE(r.CornerPoint(0), P(4, 0));
        QCOMPARE(r.CornerPoint(1), P(4, 2));
        QCOMPARE(r.CornerPoint(2), P(0, 2));
        QCOMPARE(r.CornerPoint(3), P(0, 0));
        QCOMPARE(r.CornerPoint(4), P(4, 0));
        TLineSegD2 edge;
        r.Edge(3, edge);
        QCOMPARE(edge.Points(1).Pos(), P(4, 0));
        // The outline is the border only. From the centre (2, 1) the nearest edge is 1 away, while
        // the filled region gives 0 for the same point.
        QCOMPARE(r.Outline().SqrDistanceTo(TPointD2(2, 1)), 1.0);
        QCOMPARE(TIsoRectRgnD2().AsFloatRect(), (TFloatRect{-1, 1, 1, -1}));
    }

    // Closed on every side: a rectangle touching along any edge or at a corner overlaps, one
    // the smallest gap away does not.
    void rectangleOverlapOnEverySide_data() {
        QTest::addColumn<TFloatRect>("other");
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("touching on the left") << TFloatRect{-2, 2, 0, 0} << true;
        QTest::newRow("touching on the right") << TFloatRect{4, 2, 6, 0} << true;
        QTest::newRow("touching below") << TFloatRect{0, 0, 4, -1} << true;
        QTest::newRow("touching above") << TFloatRect{0, 3, 4, 2} << true;
        QTest::newRow("at the lower left corner") << TFloatRect{-1, 0, 0, -1} << true;
        QTest::newRow("gap on the left") << TFloatRect{-2, 2, -0.001, 0} << false;
        QTest::newRow("gap on the right") << TFloatRect{4.001, 2, 6, 0} << false;
        QTest::newRow("gap below") << TFloatRect{0, -0.001, 4, -1} << false;
        QTest::newRow("gap above") << TFloatRect{0, 3, 4, 2.001} << false;
    }
    void rectangleOverlapOnEverySide() {
        QFETCH(TFloatRect, other);
        QFETCH(bool, overlaps);
        const TIsoRectRgnD2 r(0, 4, 0, 2), o(other);
        // Asked both ways round, since a comparison missing for one side could go unnoticed in one
        // direction.
        QCOMPARE(r.Overlaps(o), overlaps);
        QCOMPARE(o.Overlaps(r), overlaps);
    }

    void transform() {
        // The world rectangle is 20 wide and 10 high on 200 by 100 pixels. That gives scales of
        // 200 / 20 = 10 and 100 / (40 - 50) = -10, and offsets of 0 - 10 × 10 = -100 and 0 + 10 ×
        // 50 = 500.
        const TWDTransform t({10, 50, 30, 40}, {0, 0, 200, 100});
        QCOMPARE(t.XToDevice(10), 0);
        QCOMPARE(t.XToDevice(30), 200);
        QCOMPARE(t.YToDevice(50), 0);  // world Top to device Top
        QCOMPARE(t.YToDevice(40), 100);
        // Lengths use the vertical scale with its sign, so a positive world length becomes
        // negative in pixels.
        QCOMPARE(t.LengthToDevice(1), -10);
        QCOMPARE(t.XToWorld(100), 20.0);
        QCOMPARE(t.YToWorld(50), 45.0);
        QVERIFY(t.YScale < 0);
        // The eight stored fields: device = world x Scale + Offset, and back.
        QCOMPARE((QList<double>{t.XScale, t.InvXScale, t.YScale, t.InvYScale, t.XOffset, t.YOffset,
                                t.InvXOffset, t.InvYOffset}),
                 (QList<double>{10, 0.1, -10, -0.1, -100, 500, 10, 50}));

        // Far from the origin at street level, still exact to the pixel.
        const double x0 = -46.6333, y0 = -23.5505, unitsPerPixel = 1e-7;
        // At 1e7 pixels per unit the X offset is about 466 million pixels, and the result is the
        // small difference of two such numbers. Double precision leaves enough digits for that;
        // single precision would not.
        const TWDTransform street({x0, y0 + 800 * unitsPerPixel, x0 + 1280 * unitsPerPixel, y0},
                                  {0, 0, 1280, 800});
        QCOMPARE(street.XToDevice(x0 + 640 * unitsPerPixel), 640);
        QCOMPARE(street.YToDevice(y0 + 400 * unitsPerPixel), 400);
    }

    // Device coordinates round to the nearest pixel on each axis, halves to even, also below
    // the device origin; lengths likewise (a pixel is 0.1 units here, Y flipped).
    void toDeviceRounds_data() {
        QTest::addColumn<QString>("axis");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("pixel");
        QTest::newRow("x 0.6 px") << "x" << 10.06 << 1;
        QTest::newRow("x 0.4 px") << "x" << 10.04 << 0;
        // (10.25 - 10) × 10 = 2.5. The tie rows use quarters because they are exact in binary, so
        // the product really is a half and the rule for halves decides.
        QTest::newRow("x 2.5 px, to even") << "x" << 10.25 << 2;
        QTest::newRow("x 7.5 px, to even") << "x" << 10.75 << 8;
        QTest::newRow("x -0.6 px") << "x" << 9.94 << -1;
        QTest::newRow("y 0.6 px") << "y" << 49.94 << 1;
        QTest::newRow("y 0.4 px") << "y" << 49.96 << 0;
        QTest::newRow("y 2.5 px, to even") << "y" << 49.75 << 2;
        QTest::newRow("y 7.5 px, to even") << "y" << 49.25 << 8;
        QTest::newRow("y -0.6 px") << "y" << 50.06 << -1;
        // The vertical scale of -10 turns 0.06 into -0.6, which rounds to -1; the tie rows below
        // likewise go to the even neighbours -2 and -8.
        QTest::newRow("length -0.6 px") << "length" << 0.06 << -1;
        QTest::newRow("length -0.4 px") << "length" << 0.04 << 0;
        QTest::newRow("length -2.5 px, to even") << "length" << 0.25 << -2;
        QTest::newRow("length -7.5 px, to even") << "length" << 0.75 << -8;
    }
    void toDeviceRounds() {
        QFETCH(QString, axis);
        QFETCH(double, value);
        QFETCH(int, pixel);
        const TWDTransform t({10, 50, 30, 40}, {0, 0, 200, 100});
        if (axis == QLatin1String("x"))
            QCOMPARE(t.XToDevice(value), pixel);
        else if (axis == QLatin1String("y"))
            QCOMPARE(t.YToDevice(value), pixel);
        else
            QCOMPARE(t.LengthToDevice(value), pixel);
    }

    // The shapes as created without arguments.
    void newShapes() {
        const TPointD2 point;
        QCOMPARE(point.Pos(), (TFloatPoint{0, 0}));
        const TVectorD2 vector;
        QCOMPARE((QList<double>{vector.X(), vector.Y()}), (QList<double>{0, 0}));
        TRayD2 ray;
        QCOMPARE((QList<double>{ray.Origin().X(), ray.Origin().Y(), ray.Direction().X(),
                                ray.Direction().Y()}),
                 (QList<double>{0, 0, 1, 0}));
        // Other tests build on this default: changeNotifications and the overflow test set only
        // the second point and count on the first being at (0, 0).
        TLineSegD2 segment;
        QCOMPARE(segment.Points(0).Pos(), (TFloatPoint{0, 0}));
        QCOMPARE(segment.Points(1).Pos(), (TFloatPoint{1, 0}));
        const TIsoRectRgnD2 rect;
        QCOMPARE((QList<double>{rect.XMin(), rect.XMax(), rect.YMin(), rect.YMax()}),
                 (QList<double>{-1, 1, -1, 1}));
        const TCircleRgnD2 circle;
        QCOMPARE(circle.Centre().Pos(), (TFloatPoint{0, 0}));
        QCOMPARE(circle.Radius(), 1.0);
        const TIsoEllipseRgnD2 ellipse;
        QCOMPARE(ellipse.Centre().Pos(), (TFloatPoint{0, 0}));
        QCOMPARE((QList<double>{ellipse.Width(), ellipse.Height()}), (QList<double>{1, 1}));
    }

    void rounding_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        // The product is 10.666..., an ordinary case that rounds up.
        QTest::newRow("10.67") << 96.0 * 8 / 72 << 11;
        // Converting a double beyond the int range is undefined in C++, so the value has to be
        // limited first; the result is capped at 2^30.
        QTest::newRow("huge") << 1e300 << (1 << 30);
    }
    void rounding() {
        QFETCH(double, v);
        QFETCH(int, expected);
        QCOMPARE(RoundDevice(v), expected);
    }

    void clampedMapping() {
        QCOMPARE(MapToDeviceX(0, 100, 0, 10, 5), 50);
        // Far-off coordinates are cut to 32760 in either direction, whereas RoundDevice lets
        // values through up to a much larger limit.
        QCOMPARE(MapToDeviceX(0, 100, 0, 10, 1e12), 32760);
        // The device range is given from 100 down to 0, so world Y grows upwards: 2.5 maps to 100
        // - 25 = 75, and a huge value runs off to the negative limit.
        QCOMPARE(MapToDeviceY(100, 0, 0, 10, 1e12), -32760);
        QCOMPARE(MapToDeviceY(100, 0, 0, 10, 2.5), 75);
    }

    void failures() {
        // Returns the message of whatever fn throws, or an empty string if it returns normally, so
        // a missing exception shows up as a text mismatch.
        const auto text = [](auto&& fn) -> QString {
            try {
                fn();
            } catch (const std::exception& e) {
                return QString(e.what());
            }
            return {};
        };
        QCOMPARE(text([] {
                     // Left and right are both 0 while the height is 1, so the horizontal scale
                     // alone causes the division by zero.
                     TWDTransform({0, 1, 0, 0}, {0, 0, 10, 10});
                 }),
                 QString("Floating point division by zero"));
        QCOMPARE(text([] { MapToDeviceX(0, 10, 3, 3, 1); }),
                 QString("Floating point division by zero"));
        // A new vector is (0, 0) and has no direction to stretch, so no length can be given to it.
        QCOMPARE(text([] { TVectorD2().SetLength(1); }),
                 QString("Floating point division by zero"));
        QCOMPARE(text([] { TPointD2().CreateFileObject(2); }), QString("Unsupported file type"));
        QCOMPARE(text([] { TLineSegD2().CreateFileObject(0); }), QString("Method not implemented"));
        QCOMPARE(text([] {
                     TIsoRectRgnD2 r;
                     TRayD2().GetExtents(r);
                 }),
                 QString("Method not implemented"));
        QCOMPARE(text([] { TIsoRectRgnD2().Intersects(TLineSegD2()); }),
                 QString("Unsupported object type: TLineSegD2"));
        // NaN is refused when it is set, before it can spread into later calculations.
        QCOMPARE(text([] { TPointD2().SetX(std::nan("")); }),
                 QString("Invalid floating point operation"));
        // The messages above don't tell the exception types apart, and callers may catch by type,
        // so these are checked separately.
        QVERIFY_THROWS_EXCEPTION(CEError, TPointD2().CreateFileObject(-1));
        QVERIFY_THROWS_EXCEPTION(MathError, TVectorD2().SetLength(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, TLineSegD2().Points(2));
    }

    void floatRects() {
        // Left 4 and right 1 are swapped, as are top 0 and bottom 3, so that left <= right and
        // bottom <= top hold afterwards.
        QCOMPARE(FloatRect(4, 0, 1, 3), (TFloatRect{1, 3, 4, 0}));  // normalised
        QCOMPARE(FloatRectFromPoints(P(5, -1), P(2, 7)), (TFloatRect{2, 7, 5, -1}));
        // The two rectangles do not touch; the union is the box around both, including the gap
        // between x = 1 and x = 3.
        QCOMPARE(UnionFloatRect({0, 2, 1, 0}, {3, 1, 4, -1}), (TFloatRect{0, 2, 4, -1}));
        QVERIFY(PtInFloatRect(P(1, 2), {0, 2, 1, 0}));  // on the corner
        QVERIFY(!PtInFloatRect(P(1, 2.5), {0, 2, 1, 0}));
        QVERIFY(FloatRectsOverlap({0, 2, 1, 0}, {1, 3, 2, 2}));  // touching corners overlap
        QVERIFY(!FloatRectsOverlap({0, 2, 1, 0}, {1.5, 3, 2, 2}));
        QVERIFY(FloatRectInside({0, 2, 1, 0}, {0, 2, 1, 0}));
        // The first argument is the inner one. Its top at 3 sticks out above 2; with the arguments
        // exchanged the answer would be true.
        QVERIFY(!FloatRectInside({0, 3, 1, 0}, {0, 2, 1, 0}));
        QCOMPARE(OffsetFloatRect({0, 2, 1, 0}, P(1, -1)), (TFloatRect{1, 1, 2, -1}));
        QCOMPARE(FloatRectCenter({0, 2, 1, 0}), P(0.5, 1));
        QVERIFY(SameFloatPoint(P(0.1, 0.2), P(0.1, 0.2)));
    }

    void drawing() {
        RecordingCanvas c;
        // Ten pixels per unit with Y flipped, so device y = 100 - 10 × world y and the point (2,
        // 3) lands on (20, 70).
        const TWDTransform t({0, 10, 10, 0}, {0, 0, 100, 100});
        c.Pen.Color = 0x123456;
        TPointD2(2, 3).Draw(c, t);
        TLineSegD2(P(0, 0), P(10, 10)).Draw(c, t);
        TIsoRectRgnD2 r(1, 2, 3, 4);
        r.Draw(c, t);
        // Region and outline issue the same rectangle call and differ only in the brush: solid for
        // the filled region, clear for the border.
        r.Outline().Draw(c, t);
        QCOMPARE(c.ops(), (QStringList{"pixel", "line", "rectangle", "rectangle"}));
        QCOMPARE(c.calls[0].points[0], QPoint(20, 70));
        QCOMPARE(c.calls[0].color, 0x123456);
        QCOMPARE(c.calls[1].points, (QList<QPoint>{{0, 100}, {100, 0}}));
        // World y 3..4 becomes 70..60, so the upper world edge supplies the device top.
        QCOMPARE(c.calls[2].rect, (TRect{10, 60, 20, 70}));
        QCOMPARE(c.calls[2].brush.Style, bsSolid);
        QCOMPARE(c.calls[3].brush.Style, bsClear);
    }
};

// Creates no application object, which is enough because drawing goes to a RecordingCanvas and no
// test needs an event loop.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
