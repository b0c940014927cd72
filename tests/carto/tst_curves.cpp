/*
 * Checks circles, axis-parallel ellipses, single Bezier curves and Bezier chains: location,
 * distance, intersection, centroid, drawing and storage. Qt Test runs a slot once for each row
 * that its _data partner adds, and the slot fetches the columns by name and type. Expected values
 * are either worked out by hand or come from the helpers at the top, which sample a curve from its
 * formula and share no code with the shapes. Many slots ask the same question by several routes,
 * such as with the segment reversed or through a one-piece chain, and expect the same answer.
 */
#include <QtTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"
#include "tests/carto/support/RecordingCanvas.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using kdv::carto::test::errorText;
using kdv::carto::test::P;
using kdv::carto::test::RecordingCanvas;
using kdv::carto::test::vertexCodes;

using Points = std::vector<TFloatPoint>;
// Lets the two types travel through addColumn and QFETCH. The macro specialises a Qt template, so
// it has to stand outside any namespace and ahead of the first use as a column type.
Q_DECLARE_METATYPE(TFloatPoint)
Q_DECLARE_METATYPE(Points)

namespace {

// Smallest squared distance from p to a parametrised curve: a dense sampling, then a
// ternary search around the best sample.
double sampledSqrDistance(const std::function<TFloatPoint(double)>& curve, double t0, double t1,
                          const TFloatPoint& p) {
    const auto d2 = [&](double t) {
        const TFloatPoint c = curve(t);
        return (c.X - p.X) * (c.X - p.X) + (c.Y - p.Y) * (c.Y - p.Y);
    };
    // Over a full turn of an ellipse one step is about 0.0003 radians. The sampling only has to
    // land in the right valley; the search below supplies the precision.
    const int n = 20000;
    const double step = (t1 - t0) / n;
    double best = d2(t0), bestT = t0;
    for (int i = 1; i <= n; ++i)
        if (d2(t0 + i * step) < best)
            best = d2(bestT = t0 + i * step);
    // One step to either side of the best sample, clamped to the parameter range so that an open
    // curve is not evaluated beyond its ends.
    double lo = std::max(t0, bestT - step), hi = std::min(t1, bestT + step);
    // Each round drops the third beside the farther probe and keeps two thirds of the interval.
    // After 200 rounds the factor is about 1e-35, far below what a double resolves, so the loop
    // needs no stopping test.
    for (int i = 0; i < 200; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        (d2(a) < d2(b) ? hi : lo) = d2(a) < d2(b) ? b : a;
    }
    // The best sample stays in the running because the search ends near a range limit and not on
    // it. When the nearest point is the curve's very start, the sample at t0 is the exact one.
    return std::min(best, d2((lo + hi) / 2));
}

// The tolerance is relative to b, the reference value, but absolute once b is below 1 in size. A
// NaN on either side gives false, so it fails the check.
bool near(double a, double b, double rel = 1e-9) {
    return std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b));
}

// Needs at least four points and ignores those after the fourth.
TBezierCurveD2 curve(const Points& p) {
    return TBezierCurveD2(p[0], p[1], p[2], p[3]);
}

// The plain Bernstein form, kept apart from the code under test. At t = 0.5 the weights are 1/8,
// 3/8, 3/8 and 1/8, which puts the arch below at (2, 2.25).
TFloatPoint bezierAt(const Points& p, double t) {
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
    return {a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X,
            a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y};
}

// Symmetric about X = 2, with Y = 9t(1 - t). Many expected values further down rest on its peak at
// (2, 2.25), so changing a point here means working those rows out again.
const Points kArch{{0, 0}, {1, 3}, {3, 3}, {4, 0}};

}  // namespace

class TestCurves : public QObject {
    Q_OBJECT
private slots:
    void circle_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<int>("location");
        QTest::addColumn<double>("regionSqr");
        QTest::addColumn<double>("outlineSqr");
        // Radius 2 around (1, 1).
        QTest::newRow("centre") << P(1, 1) << int(plInside) << 0.0 << 4.0;
        QTest::newRow("on the boundary") << P(3, 1) << int(plOnBorder) << 0.0 << 0.0;
        QTest::newRow("inside") << P(1, 2) << int(plInside) << 0.0 << 1.0;
        // Five units from the centre and so three from the circle: 9 squared. For a point outside,
        // the region and its outline are equally far away; inside, only the region's distance
        // drops to zero.
        QTest::newRow("outside") << P(1, 6) << int(plOutside) << 9.0 << 9.0;
    }
    void circle() {
        QFETCH(TFloatPoint, p);
        QFETCH(int, location);
        QFETCH(double, regionSqr);
        QFETCH(double, outlineSqr);
        const TCircleRgnD2 c(TPointD2(1, 1), 2);
        QCOMPARE(int(c.Locate(p)), location);
        // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing at zero. The
        // rows that expect 0.0 therefore need an exact zero.
        QCOMPARE(c.SqrDistanceTo(TPointD2(p)), regionSqr);
        QCOMPARE(c.Outline().SqrDistanceTo(TPointD2(p)), outlineSqr);
        QCOMPARE(c.Intersects(TPointD2(p)), location != plOutside);
    }

    void circleAndEllipseState() {
        TCircleRgnD2 c;
        int changes = 0, rectChanges = 0;
        c.OnChange = [&](TSpatialObjE2*) { ++changes; };
        c.Centre().SetXY(5, 5);
        c.SetRadius(2);
        c.Translate(TVectorD2(1, 0));
        // One notification for each of the three calls: moving the centre through its own object
        // reaches the circle's handler, and Translate reports once and not once per coordinate.
        QCOMPARE(changes, 3);
        TIsoRectRgnD2 r;
        r.OnChange = [&](TSpatialObjE2*) { ++rectChanges; };
        c.GetExtents(r);
        // The circle now has centre (6, 5) and radius 2. The order is Left, Top, Right, Bottom,
        // and Top is the larger Y, hence 4, 7, 8, 3.
        QCOMPARE(r.AsFloatRect(), (TFloatRect{4, 7, 8, 3}));
        QCOMPARE(rectChanges, 4);  // one per bound
        TPointD2 centre;
        c.Clone()->GetCentroid(centre);
        QCOMPARE(centre.Pos(), P(6, 5));

        TIsoEllipseRgnD2 e(P(1, 2), 4, 2);
        e.GetExtents(r);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{-1, 3, 3, 1}));
        // The general call is refused from the ellipse's side. The same pair is answered by
        // IntersectsCircle, or by asking the circle, as ellipseAgainstCircle does.
        QCOMPARE(errorText([&] { e.Intersects(c); }), QString("Method not implemented"));
        QCOMPARE(errorText([&] { e.CreateFileObject(2); }), QString("Unsupported file type"));
        // A width of zero must surface as an error and not as a location.
        QCOMPARE(errorText([&] { TIsoEllipseRgnD2(P(0, 0), 0, 2).Locate(P(1, 1)); }),
                 QString("Floating point division by zero"));
        // A segment whose ends coincide is an error for this call and not a miss, so a caller with
        // repeated vertices has to deal with them first.
        QVERIFY_THROWS_EXCEPTION(MathError, e.Outline().CrossesSegment(P(1, 1), P(1, 1)));
        QVERIFY_THROWS_EXCEPTION(MathError, c.SetRadius(std::nan("")));
    }

    void ellipseLocate_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<int>("location");
        // Width 4, height 2, centred at the origin.
        QTest::newRow("right vertex") << P(2, 0) << int(plOnBorder);
        QTest::newRow("top vertex") << P(0, -1) << int(plOnBorder);
        QTest::newRow("just inside on the axis") << P(1.9, 0) << int(plInside);
        QTest::newRow("just outside on the axis") << P(0, 1.1) << int(plOutside);
        QTest::newRow("centre") << P(0, 0) << int(plInside);
        // The box reaches to (2, 1), but 0.95 squared plus 0.9 squared is about 1.71. Anything
        // above 1 is outside, so a test against the box alone would get this row wrong.
        QTest::newRow("inside the box, outside the curve") << P(1.9, 0.9) << int(plOutside);
    }
    void ellipseLocate() {
        QFETCH(TFloatPoint, p);
        QFETCH(int, location);
        const TIsoEllipseRgnD2 e(P(0, 0), 4, 2);
        QCOMPARE(int(e.Locate(p)), location);
        // The region's distance is zero exactly when Locate says inside or on the border, so the
        // two methods cannot drift apart unnoticed.
        QCOMPARE(e.SqrDistanceTo(TPointD2(p)) == 0, location != plOutside);
    }

    // The exact distance against a dense sampling of the curve, in every quadrant, near the
    // axes, inside (where several normals meet) and at the centre.
    void ellipseDistance_data() {
        QTest::addColumn<TFloatPoint>("centre");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<TFloatPoint>("p");
        QTest::newRow("beyond the right vertex") << P(0, 0) << 4.0 << 2.0 << P(3, 0);
        QTest::newRow("above the top vertex") << P(0, 0) << 4.0 << 2.0 << P(0, 2);
        // A hair off the axis, where a solver that treats only an exact zero as the special case
        // is likely to lose precision.
        QTest::newRow("just off the major axis") << P(0, 0) << 4.0 << 2.0 << P(3, 1e-7);
        QTest::newRow("just off the minor axis") << P(0, 0) << 4.0 << 2.0 << P(-1e-7, -2);
        QTest::newRow("inside on the axis") << P(0, 0) << 4.0 << 2.0 << P(1.9, 0);
        // So close to the centre, four normals reach the curve. The shortest must win, not the
        // first one found.
        QTest::newRow("inside, several normals") << P(0, 0) << 4.0 << 2.0 << P(0.5, 0.1);
        QTest::newRow("centre") << P(0, 0) << 4.0 << 2.0 << P(0, 0);
        QTest::newRow("third quadrant") << P(0, 0) << 4.0 << 2.0 << P(-2.5, -1.5);
        QTest::newRow("far away") << P(0, 0) << 4.0 << 2.0 << P(100, -70);
        QTest::newRow("tall, moved") << P(10, -5) << 1.0 << 6.0 << P(10.2, 0);
        QTest::newRow("flat, inside near the end") << P(0, 0) << 10.0 << 0.1 << P(4.99, 0.001);
        // Here the whole circle is equally near, so there is no single nearest point to find, yet
        // the squared distance must still come out as 1.
        QTest::newRow("circle centre") << P(1, 1) << 2.0 << 2.0 << P(1, 1);
        QTest::newRow("circle, outside") << P(1, 1) << 2.0 << 2.0 << P(4, 5);
    }
    void ellipseDistance() {
        QFETCH(TFloatPoint, centre);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(TFloatPoint, p);
        const TIsoEllipseRgnD2 e(centre, w, h);
        const double exact = e.Outline().SqrDistanceTo(TPointD2(p));
        // The curve is given by its angle parameter, which is not the direction from the centre
        // unless the shape is a circle. That does no harm, since a full turn still covers the
        // whole outline.
        const double sampled = sampledSqrDistance(
            [&](double a) {
                return P(centre.X + w / 2 * std::cos(a), centre.Y + h / 2 * std::sin(a));
            },
            0, 2 * std::numbers::pi, p);
        QVERIFY2(near(exact, sampled), qPrintable(QString("%1 vs %2").arg(exact).arg(sampled)));
    }

    void ellipseDistanceEdgeCases() {
        const TIsoEllipseRgnD2 e(P(0, 0), 4, 2);
        QCOMPARE(e.Outline().SqrDistanceTo(TPointD2(3, 0)), 1.0);
        QCOMPARE(e.Outline().SqrDistanceTo(TPointD2(0, 2)), 1.0);
        QCOMPARE(e.SqrDistanceTo(TPointD2(3, 0)), 1.0);
    }

    void segmentCrossesEllipse_data() {
        QTest::addColumn<TFloatPoint>("a");
        QTest::addColumn<TFloatPoint>("b");
        QTest::addColumn<bool>("cross");
        // Width 4, height 2, centred at the origin.
        QTest::newRow("through both sides") << P(-3, 0) << P(3, 0) << true;
        QTest::newRow("into it") << P(0, 0) << P(0, 5) << true;
        // The outline alone counts here: a segment that stays within the region and does not reach
        // the curve is no crossing.
        QTest::newRow("wholly inside") << P(-1, 0) << P(1, 0) << false;
        QTest::newRow("passes beside") << P(-3, 1.01) << P(3, 1.01) << false;
        QTest::newRow("tangent at the top") << P(-3, 1) << P(3, 1) << true;
        QTest::newRow("stops short") << P(5, 0) << P(2.001, 0) << false;
        QTest::newRow("ends on the vertex") << P(5, 0) << P(2, 0) << true;
        QTest::newRow("from the centre to the vertex") << P(0, 0) << P(2, 0) << true;
        // At X = 1.999 the curve is only at Y of about plus and minus 0.032, so the long segment
        // crosses it twice within a very short stretch.
        QTest::newRow("vertical, near the right vertex") << P(1.999, -5) << P(1.999, 5) << true;
        QTest::newRow("vertical, beyond the vertex") << P(2.001, -5) << P(2.001, 5) << false;
    }
    void segmentCrossesEllipse() {
        QFETCH(TFloatPoint, a);
        QFETCH(TFloatPoint, b);
        QFETCH(bool, cross);
        const TIsoEllipseRgnD2 e(P(0, 0), 4, 2);
        QCOMPARE(e.Outline().CrossesSegment(a, b), cross);
        // The same segment reversed and through the other overload; neither may change the answer.
        QCOMPARE(e.Outline().CrossesSegment(TLineSegD2(b, a)), cross);
    }

    void ellipseAgainstCircle_data() {
        QTest::addColumn<TFloatPoint>("c");
        QTest::addColumn<double>("r");
        QTest::addColumn<bool>("curvesMeet");
        QTest::addColumn<bool>("regionsMeet");
        // Width 4, height 2, centred at the origin.
        QTest::newRow("touching the right vertex") << P(3, 0) << 1.0 << true << true;
        QTest::newRow("touching the left vertex") << P(-3, 0) << 1.0 << true << true;
        QTest::newRow("touching the top vertex") << P(0, 2) << 1.0 << true << true;
        QTest::newRow("just apart on the axis") << P(3.001, 0) << 1.0 << false << false;
        QTest::newRow("overlapping") << P(2, 1) << 0.6 << true << true;
        // The ellipse comes within about 0.558 of (2, 1), so a radius of 0.6 reaches it and 0.55
        // does not, although the bounding boxes overlap in both rows.
        QTest::newRow("just apart near the corner") << P(2, 1) << 0.55 << false << false;
        // From here on the two answers part: one shape lies wholly inside the other, so the
        // regions share points while the curves do not meet.
        QTest::newRow("small, inside") << P(0.5, 0) << 0.2 << false << true;
        QTest::newRow("large, around") << P(0, 0) << 5.0 << false << true;
        // Its centre beyond the ellipse's right vertex, the whole ellipse within it.
        QTest::newRow("large, around, centred off the ellipse") << P(3, 0) << 6.0 << false << true;
        QTest::newRow("off the diagonal") << P(2, 2) << 0.5 << false << false;
    }
    void ellipseAgainstCircle() {
        QFETCH(TFloatPoint, c);
        QFETCH(double, r);
        QFETCH(bool, curvesMeet);
        QFETCH(bool, regionsMeet);
        const TIsoEllipseRgnD2 e(P(0, 0), 4, 2);
        const TCircleRgnD2 circle(TPointD2(c), r);
        QCOMPARE(e.Outline().CrossesCircleBoundary(circle.Outline()), curvesMeet);
        QCOMPARE(e.IntersectsCircle(circle), regionsMeet);
        QCOMPARE(circle.Intersects(e), regionsMeet);
    }

    void ellipseStreams() {
        const TIsoEllipseRgnD2 e(P(3, -1), 4, 2);
        ByteStream vertices;
        e.SaveVertices(vertices);
        // Five records of 17 bytes, one for each code in the next check.
        QCOMPARE(vertices.size(), 85);
        QCOMPARE(vertexCodes(vertices), (QList<int>{6, 7, 7, 8, 0}));
        TIsoEllipseRgnD2 back;
        int changes = 0;
        back.OnChange = [&](TSpatialObjE2*) { ++changes; };
        back.LoadVertices(vertices);
        // Loading replaces centre, width and height together and reports it once, so a handler
        // does not see a half-loaded ellipse.
        QCOMPARE(changes, 1);
        QCOMPARE(back.Centre().Pos(), P(3, -1));
        QCOMPARE(back.Width(), 4.0);
        QCOMPARE(back.Height(), 2.0);

        TSpatialObjInfo info;
        ByteStream geometry;
        e.GetObjInfo(info, &geometry);
        QCOMPARE(info.ObjectType, std::uint8_t(otEllipse));
        QCOMPARE(info.Centroid, P(3, -1));
        QCOMPARE(info.Extents, (TFloatRect{1, 0, 5, -2}));
        // Four doubles. The one at byte 8, the second, is the top edge: centre Y of -1 plus half
        // the height of 2 gives 0.
        QCOMPARE(geometry.size(), 32);
        QCOMPARE(le::getF64(geometry.data(), 8), 0.0);  // Top
        ByteStream unread;
        // The stream handed over is empty, so the ellipse has to be rebuilt from the record alone.
        // Its extents give the size back: 5 - 1 = 4 wide and 0 - (-2) = 2 high.
        const auto made = TSpatialObjE2::CreateFromObjInfo(info, unread);
        const auto* copy = dynamic_cast<const TIsoEllipseRgnD2*>(made.get());
        QVERIFY(copy);
        QCOMPARE(copy->Centre().Pos(), P(3, -1));
        QCOMPARE(copy->Width(), 4.0);
        QCOMPARE(copy->Height(), 2.0);
    }

    void ellipsePairs_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("hit");
        // Against the ellipse of width 4 and height 2 centred at (10, 10).
        QTest::newRow("rectangle inside it") << "rect 9.5 10.5 9.8 10.2" << true;
        QTest::newRow("rectangle around it") << "rect 0 20 0 20" << true;
        // The nearest corners, (11, 9) and (11, 11), give 0.25 + 1 = 1.25 and so lie outside. A
        // test that looks only at corners would miss this overlap.
        QTest::newRow("rectangle across the band, no corner in") << "rect 11 15 9 11" << true;
        QTest::newRow("rectangle in the corner gap") << "rect 11.9 13 10.9 13" << false;
        QTest::newRow("rectangle holding a vertex") << "rect 11.5 13 9.9 10.1" << true;
        // The centre on the line of an edge is not inside the band.
        QTest::newRow("centre level with the bottom edge, beside it")
            << "rect 12.5 15 10 12" << false;
        QTest::newRow("centre level with the top edge, beside it") << "rect 12.5 15 8 10" << false;
        QTest::newRow("centre in line with the left edge, above it")
            << "rect 10 12 11.5 13" << false;
        QTest::newRow("line through it") << "line 5 10 15 10" << true;
        QTest::newRow("line with a vertex inside") << "line 10 10 30 30" << true;
        // The first piece has no length. CrossesSegment throws for such a piece, but the polyline
        // set must simply answer that there is no hit.
        QTest::newRow("line with a repeated vertex") << "line 5 13 5 13 15 13" << false;
        QTest::newRow("line past it") << "line 5 12 15 12" << false;
        QTest::newRow("area around it") << "area 0 0 20 20" << true;
        QTest::newRow("area crossing it") << "area 11 9 20 20" << true;
        QTest::newRow("area beside it") << "area 12.5 0 20 20" << false;
    }
    void ellipsePairs() {
        QFETCH(QString, shape);
        QFETCH(bool, hit);
        const TIsoEllipseRgnD2 e(P(10, 10), 4, 2);
        const QStringList w = shape.split(' ');
        QList<double> v;
        for (int i = 1; i < w.size(); ++i)
            v << w[i].toDouble();
        // The number order depends on the first word: a rectangle lists both X bounds and then
        // both Y bounds, while a line and an area list points as X Y pairs.
        if (w[0] == "rect") {
            QCOMPARE(TIsoRectRgnD2(v[0], v[1], v[2], v[3]).Intersects(e), hit);
        } else if (w[0] == "line") {
            TPolyLineSetD2 s;
            Points line;
            for (int i = 0; i + 1 < v.size(); i += 2)
                line.push_back({v[i], v[i + 1]});
            s.AddLine(TPolyLineD2(line));
            QCOMPARE(s.Intersects(e), hit);
        } else {
            TSimplePolyRgnSetD2 g;
            // The ring is given by its four corners without repeating the first, so its last edge,
            // back to the start, has to be supplied by the region.
            g.Outline().AddPolygon(
                TPolyLineD2(Points{{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}}));
            QCOMPARE(g.Intersects(e), hit);
        }
    }

    void drawing() {
        RecordingCanvas c;
        // Ten world units map to 100 pixels with Y flipped: X = 4 becomes 40 and Y = 4 becomes 60.
        // The expected pixel values below follow from this.
        const TWDTransform t({0, 10, 10, 0}, {0, 0, 100, 100});
        c.Brush = {0x00FF00, bsSolid};
        const TCircleRgnD2 circle(TPointD2(5, 5), 1);
        circle.Draw(c, t);
        circle.Outline().Draw(c, t);
        // Outlines are drawn with a clear brush. The style is set again so that the filled ellipse
        // does not depend on whether the previous call restored it.
        c.Brush.Style = bsSolid;
        const TIsoEllipseRgnD2 e(P(2, 3), 4, 2);
        e.Draw(c, t);
        e.Outline().Draw(c, t);
        curve(kArch).Draw(c, t);
        TPolyBezierCurveD2(Points{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}, {6, 0}})
            .Draw(c, t);
        // The recorded calls follow the order of the Draw calls above, and the indices in the
        // checks below count along this list.
        QCOMPARE(c.ops(), (QStringList{"ellipse", "ellipse", "ellipse", "ellipse", "polyBezier",
                                       "polyBezier"}));
        QCOMPARE(c.calls[0].rect, (TRect{40, 40, 60, 60}));
        QCOMPARE(int(c.calls[0].brush.Style), int(bsSolid));
        QCOMPARE(int(c.calls[1].brush.Style), int(bsClear));
        QCOMPARE(c.calls[2].rect, (TRect{0, 60, 40, 80}));
        QCOMPARE(int(c.calls[3].brush.Style), int(bsClear));
        QCOMPARE(c.calls[4].points, (QList<QPoint>{{0, 100}, {10, 70}, {30, 70}, {40, 100}}));
        // Two pieces go out as one call with seven points, the joint listed once.
        QCOMPARE(c.calls[5].points.size(), 7);
    }

    // --- Bezier curves ------------------------------------------------------------------------

    void bezierCentroid_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<TFloatPoint>("centroid");
        QTest::newRow("straight, evenly spaced")
            << Points{{0, 0}, {1, 2}, {2, 4}, {3, 6}} << P(1.5, 3);
        // Symmetry gives X = 2, but Y has no such easy value. NaN marks it as unknown, and the
        // test then relies on the chord sum alone.
        QTest::newRow("symmetric arch") << kArch << P(2, std::nan(""));
    }
    void bezierCentroid() {
        QFETCH(Points, points);
        QFETCH(TFloatPoint, centroid);
        TPointD2 c;
        curve(points).GetCentroid(c);
        QVERIFY(near(c.X(), centroid.X, 1e-12));
        if (!std::isnan(centroid.Y))
            QVERIFY(near(c.Y(), centroid.Y, 1e-12));
        // Against a plain sum over short chords.
        double length = 0, sx = 0, sy = 0;
        TFloatPoint last = points[0];
        // Each chord counts at its midpoint, weighted by its length, which is what an arc-length
        // centroid means. Averaging the samples without weights would favour the stretches where
        // the curve moves slowly.
        for (int i = 1; i <= 20000; ++i) {
            const TFloatPoint q = bezierAt(points, i / 20000.0);
            const double l = std::hypot(q.X - last.X, q.Y - last.Y);
            length += l;
            sx += l * (q.X + last.X) / 2;
            sy += l * (q.Y + last.Y) / 2;
            last = q;
        }
        // Looser than the check above, because the chord sum is itself an approximation.
        QVERIFY(near(c.X(), sx / length, 1e-7));
        QVERIFY(near(c.Y(), sy / length, 1e-7));
        double l, mx, my;
        curve(points).ArcMoments(l, mx, my);
        QVERIFY(near(l, length, 1e-7));
    }

    // Curves that stop and run back along themselves. On a line the arc-length centroid is
    // known exactly: between the turning points X runs monotonically, where the integral of
    // X |X'| is the difference of X^2 / 2.
    void bezierTurningBack_data() {
        QTest::addColumn<Points>("points");
        QTest::newRow("0 3 -1 2") << Points{{0, 0}, {3, 0}, {-1, 0}, {2, 0}};
        QTest::newRow("0 5 -1 2") << Points{{0, 0}, {5, 0}, {-1, 0}, {2, 0}};
        const double x = -46.63, y = -23.55, k = 1e-3;
        // The shape of the previous row, shrunk to thousandths and moved far from the origin. The
        // digits that matter are then small differences between large coordinates, and these are
        // lost if moments are taken about the origin.
        QTest::newRow("in degrees, Sao Paulo")
            << Points{{x, y}, {x + 5 * k, y}, {x - k, y}, {x + 2 * k, y}};
        QTest::newRow("in degrees, along a slope")
            << Points{{x, y}, {x + 5 * k, y + 2.5 * k}, {x - k, y - 0.5 * k}, {x + 2 * k, y + k}};
    }
    void bezierTurningBack() {
        QFETCH(Points, points);
        // The curve lies on the line through P0 along d; s is the position along it.
        const TFloatPoint d{points[3].X - points[0].X, points[3].Y - points[0].Y};
        const double dd = std::hypot(d.X, d.Y);
        // Signed position along the line, measured from the first point. It divides by the
        // distance between the end points, so a new row must not end where it starts.
        const auto along = [&](TFloatPoint p) {
            return ((p.X - points[0].X) * d.X + (p.Y - points[0].Y) * d.Y) / dd;
        };
        const double s1 = along(points[1]), s2 = along(points[2]) - s1,
                     s3 = along(points[3]) - along(points[2]);
        // s'(t) / 3 = (s1 - 2 s2 + s3) t^2 + 2 (s2 - s1) t + s1, with s1, s2, s3 the steps
        // between control points; its roots are the turning points.
        const double qa = s1 - 2 * s2 + s3, qb = 2 * (s2 - s1),
                     root = std::sqrt(qb * qb - 4 * qa * s1);
        std::vector<double> ts{0, (-qb - root) / (2 * qa), (-qb + root) / (2 * qa), 1};
        // Which root comes first depends on the sign of qa; sorting keeps the pieces in order
        // along the curve.
        std::sort(ts.begin(), ts.end());
        double length = 0, moment = 0;
        for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
            const double from = along(bezierAt(points, ts[i])),
                         to = along(bezierAt(points, ts[i + 1]));
            length += std::fabs(to - from);
            // Taking the absolute value is right as long as the curve does not run back past its
            // first point, where positions turn negative. In the first row the lower turn is at
            // about 0.81, so it holds there.
            moment += std::fabs(to * to - from * from) / 2;
        }
        const double s = moment / length;
        const TFloatPoint expected{points[0].X + s * d.X / dd, points[0].Y + s * d.Y / dd};

        const TPolyBezierCurveD2 chain(points);
        TSpatialObjInfo info;
        ByteStream geometry;
        chain.GetObjInfo(info, &geometry);  // the map tables' way to the centroid
        const double off = std::hypot(info.Centroid.X - expected.X, info.Centroid.Y - expected.Y);
        // Measured against the curve's length and not with near(). At X = -46.63 near() would
        // accept an error of about 4.7e-8, which is large for a curve only some 0.004 long.
        QVERIFY2(off <= 1e-9 * length,
                 qPrintable(QString("off by %1 of the length").arg(off / length)));
        TPointD2 c;
        curve(points).GetCentroid(c);
        QCOMPARE(c.Pos(), info.Centroid);
        double l, mx, my;
        curve(points).ArcMoments(l, mx, my);
        QVERIFY(near(l, length, 1e-9));
    }

    void bezierDegenerate() {
        TPointD2 c;
        // A curve or chain without length has no centroid, and the caller gets an exception, not a
        // NaN.
        QCOMPARE(errorText([&] { TBezierCurveD2().GetCentroid(c); }),
                 QString("Invalid floating point operation"));
        QVERIFY_THROWS_EXCEPTION(MathError, TPolyBezierCurveD2().GetCentroid(c));
        QCOMPARE(errorText([&] { TBezierCurveD2().Intersects(TPointD2()); }),
                 QString("Method not implemented"));
        QCOMPARE(errorText([&] { TPolyBezierCurveD2().CreateFileObject(1); }),
                 QString("Unsupported file type"));
    }

    void bezierDistance_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<bool>("nearerThanEnds");
        QTest::newRow("first control point") << P(0, 0) << false;
        QTest::newRow("last control point") << P(4, 0) << false;
        QTest::newRow("above the middle") << P(2, 3) << true;
        QTest::newRow("below the middle") << P(2, 1) << true;
        QTest::newRow("beyond the end") << P(6, -1) << false;
        // The nearest point lies within the curve, not at an end. The flag guards against an
        // answer that merely takes the nearer end point.
        QTest::newRow("beside the flank") << P(0, 2) << true;
    }
    void bezierDistance() {
        QFETCH(TFloatPoint, p);
        QFETCH(bool, nearerThanEnds);
        const TBezierCurveD2 b = curve(kArch);
        const double exact = b.SqrDistanceTo(TPointD2(p));
        const double sampled =
            sampledSqrDistance([&](double t) { return bezierAt(kArch, t); }, 0, 1, p);
        QVERIFY2(near(exact, sampled), qPrintable(QString("%1 vs %2").arg(exact).arg(sampled)));
        const double ends = std::min(TPointD2(0, 0).SqrDistanceTo(TPointD2(p)),
                                     TPointD2(4, 0).SqrDistanceTo(TPointD2(p)));
        QCOMPARE(exact < ends, nearerThanEnds);
        const TPolyBezierCurveD2 chain(kArch);
        // A chain of one piece must give the very distance the single curve gives.
        QCOMPARE(chain.SqrDistanceTo(TPointD2(p)), exact);
    }

    void bezierAgainstCircle_data() {
        QTest::addColumn<TFloatPoint>("c");
        QTest::addColumn<double>("r");
        QTest::addColumn<bool>("hit");
        // The arch (0,0) (1,3) (3,3) (4,0) peaks at (2, 2.25).
        QTest::newRow("disc holding the first point") << P(-0.5, 0) << 1.0 << true;
        QTest::newRow("disc across the top") << P(2, 2.5) << 0.3 << true;
        // Around B(0.25) and B(0.75): each flank alone, both end points far outside.
        QTest::newRow("disc on the near flank") << P(0.90625, 1.6875) << 0.2 << true;
        QTest::newRow("disc on the far flank") << P(3.09375, 1.6875) << 0.2 << true;
        // The peak is 0.25 below the disc's centre, so this radius just touches and counts as a
        // hit; the next row falls 0.01 short.
        QTest::newRow("disc touching the top") << P(2, 2.5) << 0.25 << true;
        QTest::newRow("disc just above the top") << P(2, 2.5) << 0.24 << false;
        QTest::newRow("disc under the arch") << P(2, 1) << 0.5 << false;
        // The curve lies wholly inside and does not meet the circle's edge, but the disc is a
        // region, so this is a hit.
        QTest::newRow("disc around everything") << P(2, 1) << 10.0 << true;
        QTest::newRow("boxes apart") << P(10, 10) << 1.0 << false;
    }
    void bezierAgainstCircle() {
        QFETCH(TFloatPoint, c);
        QFETCH(double, r);
        QFETCH(bool, hit);
        const TCircleRgnD2 disc(TPointD2(c), r);
        QCOMPARE(curve(kArch).IntersectsCircle(disc), hit);
        const TPolyBezierCurveD2 chain(kArch);
        QCOMPARE(disc.Intersects(chain), hit);
        // IsNear takes its limit squared: a radius of 0.5 is passed as 0.25.
        QCOMPARE(chain.IsNear(TPointD2(c), r * r), hit);
    }

    void bezierAgainstSegment_data() {
        QTest::addColumn<TFloatPoint>("a");
        QTest::addColumn<TFloatPoint>("b");
        QTest::addColumn<bool>("hit");
        QTest::newRow("across the top") << P(2, 1) << P(2, 5) << true;
        QTest::newRow("short of the top") << P(2, 1) << P(2, 2) << false;
        QTest::newRow("horizontal, two crossings") << P(-1, 1) << P(5, 1) << true;
        QTest::newRow("horizontal, above") << P(-1, 2.3) << P(5, 2.3) << false;
        QTest::newRow("direction with dx = -dy") << P(3, 0.5) << P(1, 2.5) << true;
        // On the same line as the row above, X + Y = 3.5, but cut down to a stretch that stays
        // under the arch. The line meets the curve and the segment does not.
        QTest::newRow("dx = -dy, short of the curve") << P(2.2, 1.3) << P(1.7, 1.8) << false;
        // The segment's end lies on the arch's top: touching counts.
        QTest::newRow("ending on the top") << P(2, 1) << P(2, 2.25) << true;
        QTest::newRow("ending just short of the top") << P(2, 1) << P(2, 2.2499) << false;
        QTest::newRow("boxes apart") << P(10, 0) << P(11, 1) << false;
        // The segment lies on Y = 0, the line through both ends of the arch, but starts one unit
        // beyond the last point. Being in line with an end is not enough.
        QTest::newRow("collinear with a straight curve") << P(5, 0) << P(6, 0) << false;
    }
    void bezierAgainstSegment() {
        QFETCH(TFloatPoint, a);
        QFETCH(TFloatPoint, b);
        QFETCH(bool, hit);
        QCOMPARE(curve(kArch).IntersectsSegment(a, b), hit);
        QCOMPARE(curve(kArch).IntersectsSegment(TLineSegD2(b, a)), hit);
        TPolyLineSetD2 s;
        s.AddLine(TPolyLineD2(Points{a, b}));
        QCOMPARE(s.Intersects(TPolyBezierCurveD2(kArch)), hit);
    }

    // A curve meets a segment at either of its own ends: the curve (0,0) (1,2) (2,2) (3,0) runs
    // at X = 3t, so upright segments through X = 0 and X = 3 meet it at t = 0 and t = 1.
    void curveEndOnASegment_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("meets");
        QTest::newRow("through its start") << 0.0 << true;
        QTest::newRow("just before its start") << -0.01 << false;
        QTest::newRow("through its end") << 3.0 << true;
        QTest::newRow("just beyond its end") << 3.01 << false;
    }
    void curveEndOnASegment() {
        QFETCH(double, x);
        QFETCH(bool, meets);
        // The X values of the control points are evenly spaced, which is what makes X equal to 3t.
        // Within this slot the local name hides the helper curve().
        const TBezierCurveD2 curve(P(0, 0), P(1, 2), P(2, 2), P(3, 0));
        QCOMPARE(curve.IntersectsSegment(P(x, -1), P(x, 1)), meets);
        QCOMPARE(curve.IntersectsSegment(TLineSegD2(P(x, 1), P(x, -1))), meets);
    }

    void bezierPairs_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("hit");
        QTest::newRow("rectangle holding the first point") << "rect -1 1 -1 1" << true;
        QTest::newRow("rectangle across the top") << "rect 1.5 2.5 2 3" << true;
        QTest::newRow("rectangle under the arch") << "rect 1.5 2.5 0.5 1.5" << false;
        QTest::newRow("rectangle above the arch") << "rect 1.5 2.5 2.3 3" << false;
        // The same box as the rectangle under the arch, written as two opposite corners where the
        // rectangle lists its bounds axis by axis.
        QTest::newRow("area under the arch") << "area 1.5 0.5 2.5 1.5" << false;
        QTest::newRow("area across the top") << "area 1.5 2 2.5 3" << true;
        QTest::newRow("area holding the last point") << "area 3.5 -1 5 1" << true;
        QTest::newRow("area far off") << "area 10 10 12 12" << false;
    }
    void bezierPairs() {
        QFETCH(QString, shape);
        QFETCH(bool, hit);
        const QStringList w = shape.split(' ');
        QList<double> v;
        for (int i = 1; i < w.size(); ++i)
            v << w[i].toDouble();
        // A second piece runs away from the first, so the chain's answer is the arch's.
        const TPolyBezierCurveD2 chain(
            Points{{0, 0}, {1, 3}, {3, 3}, {4, 0}, {4, -2}, {5, -3}, {6, -3}});
        if (w[0] == "rect") {
            const TIsoRectRgnD2 r(v[0], v[1], v[2], v[3]);
            QCOMPARE(r.IntersectsBezier(curve(kArch)), hit);
            QCOMPARE(r.Intersects(TPolyBezierCurveD2(kArch)), hit);
        } else {
            TSimplePolyRgnSetD2 g;
            g.Outline().AddPolygon(
                TPolyLineD2(Points{{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}}));
            QCOMPARE(g.IntersectsBezier(curve(kArch)), hit);
            QCOMPARE(g.Intersects(TPolyBezierCurveD2(kArch)), hit);
            QCOMPARE(g.Intersects(chain), hit);
        }
    }

    void chainPieces_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pieces");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one point") << 1 << 0;
        QTest::newRow("four") << 4 << 1;
        // The first piece takes four points and each further one three, sharing the joint: (6 - 1)
        // / 3 gives 1 and leaves two points over.
        QTest::newRow("six: the last two left over") << 6 << 1;
        QTest::newRow("seven") << 7 << 2;
    }
    void chainPieces() {
        QFETCH(int, count);
        QFETCH(int, pieces);
        Points points;
        for (int i = 0; i < count; ++i)
            points.push_back({double(i), double(i % 2)});
        const TPolyBezierCurveD2 chain(points);
        QCOMPARE(chain.PieceCount(), pieces);
        // With no pieces, the index pieces - 1 below would be -1.
        if (pieces == 0)
            return;
        TBezierCurveD2 last;
        chain.GetPiece(pieces - 1, last);
        // Neighbouring pieces share a point, so piece k ends at index 3k + 3. With seven points
        // the last piece ends at index 6.
        QCOMPARE(last.ControlPoint(3).Pos(), points[3 * pieces]);
        // Left-over points are not part of the distance.
        QCOMPARE(chain.SqrDistanceTo(TPointD2(points.back())) > 0, count % 3 != 1);
    }

    void chainCentroidSumsPieces() {
        const TPolyBezierCurveD2 chain(
            Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
        TPointD2 c;
        chain.GetCentroid(c);  // two straight pieces of length 3: midpoints (1.5, 0), (3, 1.5)
        // Equal lengths weigh the midpoints equally: (1.5 + 3) / 2 = 2.25 and (0 + 1.5) / 2 =
        // 0.75.
        QVERIFY(near(c.X(), 2.25, 1e-12));
        QVERIFY(near(c.Y(), 0.75, 1e-12));
    }

    void chainStreams() {
        TPolyBezierCurveD2 chain(Points{{0, 0}, {1, 3}, {3, 3}, {4, 0}, {5, -2}, {6, -2}, {7, 0}});
        int changes = 0;
        chain.OnChange = [&](TSpatialObjE2*) { ++changes; };
        chain.Translate(TVectorD2(1, 1));
        chain.SetControlPoint(0, P(1, 0));
        // Moving the whole chain counts once, however many points it has, and so does setting a
        // single point.
        QCOMPARE(changes, 2);
        ByteStream vertices;
        chain.SaveVertices(vertices);
        // Seven points and one closing record, 17 bytes each. The closing record is not a point,
        // which is why the loaded chain must count seven again.
        QCOMPARE(vertices.size(), 8 * 17);
        QCOMPARE(vertexCodes(vertices), (QList<int>{4, 1, 1, 1, 1, 1, 5, 0}));
        TPolyBezierCurveD2 back;
        back.LoadVertices(vertices);
        QCOMPARE(back.Count(), 7);
        QCOMPARE(back.ControlPoint(6), P(8, 1));

        TSpatialObjInfo info;
        ByteStream geometry;
        chain.GetObjInfo(info, &geometry);
        QCOMPARE(info.ObjectType, std::uint8_t(otPolyBezier));
        // The box of the control points and not of the curve itself: the top of 4 comes from the
        // second and third points, which the curve does not reach.
        QCOMPARE(info.Extents, (TFloatRect{1, 4, 8, -1}));
        // Two 32-bit integers, the second being the point count, and then 16 bytes for each point.
        QCOMPARE(geometry.size(), 8 + 7 * 16);
        QCOMPARE(le::getI32(geometry.data(), 0), 1);
        QCOMPARE(le::getI32(geometry.data(), 4), 7);
        const auto made = TSpatialObjE2::CreateFromObjInfo(info, geometry);
        const auto* copy = dynamic_cast<const TPolyBezierCurveD2*>(made.get());
        QVERIFY(copy);
        QCOMPARE(copy->Count(), 7);
        QCOMPARE(copy->ControlPoint(1), P(2, 4));

        // The header still promises seven points but only three follow. Reading must fail and not
        // hand back a shorter chain.
        ByteStream truncated(geometry.data().left(8 + 3 * 16));
        QCOMPARE(errorText([&] { TSpatialObjE2::CreateFromObjInfo(info, truncated); }),
                 QString("Stream read error"));
    }
};

// Runs without an application object. That is enough because drawing goes to a canvas that records
// its calls and needs no window.
QTEST_APPLESS_MAIN(TestCurves)
#include "tst_curves.moc"
