/*
 * Exercises the planar shape classes of kdv::carto: measures, moves, hit tests, streams, region
 * and outline twins, and drawing. The helpers at the top turn plain vertex lists into line sets
 * and region sets, generate random lines and rings, and flatten an object into its coordinates so
 * that two states can be compared. Qt Test runs a slot once per row of the matching _data slot,
 * and QFETCH reads the row's columns by name, so names and types must agree between the two. Where
 * a class has a faster way to an answer, random input is compared with the plain method. Each slot
 * builds its own objects, so the order of the tests does not matter.
 */
#include <QtTest>
#include <cmath>
#include <random>

#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/SegmentSweep.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"
#include "tests/carto/support/RecordingCanvas.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using kdv::carto::test::RecordingCanvas;
using kdv::carto::test::vertexCodes;

using Points = std::vector<TFloatPoint>;
// Test data columns travel through the meta-type system, so a type used in addColumn and QFETCH
// has to be declared here first.
Q_DECLARE_METATYPE(TFloatPoint)
Q_DECLARE_METATYPE(Points)

namespace {

TFloatPoint P(double x, double y) {
    return {x, y};
}

// Gives four corners, counter-clockwise with Y pointing up, and leaves the ring open: the first
// corner is not repeated at the end.
Points box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Each edge cut into n pieces: the same area with many more vertices.
Points subdivided(const Points& ring, int n) {
    Points out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The index wraps round, so the edge from the last vertex back to the first is cut as
        // well. A list of two vertices therefore yields a path there and back.
        const TFloatPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        // k stops short of n because b is pushed as the first point of the next edge. A box cut
        // into 25 pieces an edge has 100 vertices, none of them twice.
        for (int k = 0; k < n; ++k)
            out.push_back({a.X + (b.X - a.X) * k / n, a.Y + (b.Y - a.Y) * k / n});
    }
    return out;
}

// Builds the region set through its outline, the way a caller would add rings one at a time. Rings
// may be given open or with the first vertex repeated.
std::unique_ptr<TSimplePolyRgnSetD2> regionSet(const std::vector<Points>& rings) {
    auto g = std::make_unique<TSimplePolyRgnSetD2>();
    for (const Points& r : rings)
        g->Outline().AddPolygon(TPolyLineD2(r));
    return g;
}

std::unique_ptr<TPolyLineSetD2> lineSet(const std::vector<Points>& lines) {
    auto s = std::make_unique<TPolyLineSetD2>();
    for (const Points& l : lines)
        s->AddLine(TPolyLineD2(l));
    return s;
}

// Returns the message of the exception fn throws, or an empty string if it returns normally. Only
// types derived from std::exception are caught; anything else passes through and fails the test.
QString errorText(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return QString(e.what());
    }
    return {};
}

// The first point is the start itself. X moves by -0.5 to 1.5 a step and Y by -1 to 1, so a walk
// drifts right by half a unit a step on average: 300 points cover about 150 units, with steps
// backwards on the way.
Points randomWalk(std::mt19937& rng, int n, TFloatPoint start) {
    std::uniform_real_distribution<double> d(-1, 1);
    Points out;
    TFloatPoint p = start;
    for (int i = 0; i < n; ++i) {
        out.push_back(p);
        // Braces evaluate their elements from left to right, so X takes the first random number
        // and Y the second. Computing them as function arguments would leave that order open.
        p = {p.X + 0.5 + d(rng), p.Y + d(rng)};
    }
    return out;
}

// A walk of unit steps on the integer grid, kept within x0 <= x <= x1 and 0 <= y <= 6.
Points gridWalk(std::mt19937& rng, int n, int x0, int x1) {
    std::uniform_int_distribution<int> dir(0, 3), start(x0, x1), height(0, 6);
    Points out{{double(start(rng)), double(height(rng))}};
    while (int(out.size()) < n) {
        const int k = dir(rng);
        // The comparisons count as 0 or 1: k = 0 steps right, 1 left, 2 up and 3 down, one unit
        // along a single axis.
        const TFloatPoint p{out.back().X + (k == 0) - (k == 1), out.back().Y + (k == 2) - (k == 3)};
        // A step that would leave the strip is dropped and another direction drawn, so the loop
        // counts accepted points and the result has n of them. A walk may return to points it has
        // visited and run back along its own edges.
        if (p.X >= x0 && p.X <= x1 && p.Y >= 0 && p.Y <= 6)
            out.push_back(p);
    }
    return out;
}

// The vertices stand at equal angles round c, each at its own random radius from r0 to r1. As the
// angle only grows, the ring winds round c once and does not cross itself.
Points starRing(std::mt19937& rng, int n, TFloatPoint c, double r0, double r1) {
    std::uniform_real_distribution<double> d(r0, r1);
    Points out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = d(rng);
        out.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
    }
    return out;
}

// Every coordinate an object holds, in order.
QList<double> coordinates(const TSpatialObjE2& o) {
    // The casts pick the concrete class, and a class without a branch gives an empty list. Callers
    // must check for that, since two empty lists compare equal.
    QList<double> out;
    const auto add = [&](std::span<const TFloatPoint> points) {
        for (const TFloatPoint& p : points)
            out << p.X << p.Y;
    };
    if (const auto* p = dynamic_cast<const TPointD2*>(&o)) {
        out << p->X() << p->Y();
    } else if (const auto* s = dynamic_cast<const TLineSegD2*>(&o)) {
        out << s->Points(0).X() << s->Points(0).Y() << s->Points(1).X() << s->Points(1).Y();
    } else if (const auto* r = dynamic_cast<const TIsoRectRgnD2*>(&o)) {
        out << r->XMin() << r->XMax() << r->YMin() << r->YMax();
    } else if (const auto* l = dynamic_cast<const TPolyLineD2*>(&o)) {
        add(l->Vertices());
    } else if (const auto* s = dynamic_cast<const TPolyLineSetD2*>(&o)) {
        for (int i = 0; i < s->Count(); ++i)
            add(s->Lines(i).Vertices());
    } else if (const auto* g = dynamic_cast<const TSimplePolyRgnSetD2*>(&o)) {
        // A region set is described by its rings, so its outline is passed through the same
        // function and read there as a set of lines.
        return coordinates(g->Outline());
    } else if (const auto* b = dynamic_cast<const TBezierCurveD2*>(&o)) {
        for (int i = 0; i < 4; ++i)
            out << b->ControlPoint(i).X() << b->ControlPoint(i).Y();
    } else if (const auto* c = dynamic_cast<const TPolyBezierCurveD2*>(&o)) {
        add(c->ControlPoints());
    }
    return out;
}

}  // namespace

class TestShapes : public QObject {
    Q_OBJECT
private slots:
    void polylineMeasures() {
        // The segments are 5 and 6 long, which gives the length of 11 and the weights for the
        // centroid.
        TPolyLineD2 l(Points{{0, 0}, {3, 4}, {3, 10}});
        QCOMPARE(l.Length(), 11.0);
        TPointD2 c;
        l.GetCentroid(c);  // midpoints (1.5, 2) and (3, 7), weights 5 and 6
        QCOMPARE(c.X(), (5 * 1.5 + 6 * 3) / 11);
        QCOMPARE(c.Y(), (5 * 2.0 + 6 * 7) / 11);
        TIsoRectRgnD2 r;
        l.GetExtents(r);
        // TFloatRect lists left, top, right, bottom, with top the larger Y: x 0..3 and y 0..10
        // read {0, 10, 3, 0}.
        QCOMPARE(r.AsFloatRect(), (TFloatRect{0, 10, 3, 0}));
        // Distances are squared: (5, 7) is 2 away from the vertical segment at x = 3, hence 4.
        QCOMPARE(l.SqrDistanceTo(TPointD2(5, 7)), 4.0);

        // Two equal vertices give a length of 0. The centroid divides by that length, so it has to
        // fail instead of returning a meaningless point; an empty set has no extents to return
        // either.
        TPolyLineD2 flat(Points{{2, 2}, {2, 2}});
        QCOMPARE(flat.Length(), 0.0);
        QVERIFY_THROWS_EXCEPTION(MathError, flat.GetCentroid(c));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, TPolyLineSetD2().GetExtents(r));
        TLineSegD2 seg;
        // Segments count from 0, so segment 1 is the second one and starts at the middle vertex.
        l.Segment(1, seg);
        QCOMPARE(seg.Points(0).Pos(), P(3, 4));
    }

    // A move that would take a coordinate beyond the finite range is refused whole: nothing
    // moves, nothing is announced, and the extents still fit the object.
    void refusedMoveMovesNothing_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"point", "segment", "rectangle", "line", "line set", "region set", "curve", "chain"})
            QTest::newRow(kind) << QString(kind);
    }
    void refusedMoveMovesNothing() {
        QFETCH(QString, kind);
        // Only the last coordinate overflows when moved by (1, 1e308).
        const double big = 1.5e308;
        // In the objects below the large value sits in the last coordinate. The others reach at
        // most 1e308 and stay finite, while 1.5e308 + 1e308 exceeds the largest double, about
        // 1.8e308. Code that moved the vertices one by one and checked as it went would have
        // shifted the earlier ones before failing.
        std::unique_ptr<TSpatialObjE2> o;
        if (kind == "point")
            o = std::make_unique<TPointD2>(0, big);
        else if (kind == "segment")
            o = std::make_unique<TLineSegD2>(P(0, 0), P(1, big));
        else if (kind == "rectangle")
            o = std::make_unique<TIsoRectRgnD2>(0, 1, 0, big);
        else if (kind == "line")
            o = std::make_unique<TPolyLineD2>(Points{{0, 0}, {1, 0}, {1, big}});
        else if (kind == "line set")
            o = lineSet({{{0, 0}, {1, 0}}, {{2, 0}, {2, big}}});
        else if (kind == "region set")
            o = regionSet({box(0, 0, 1, 1), {{2, 0}, {3, 0}, {3, big}}});
        else if (kind == "curve")
            o = std::make_unique<TBezierCurveD2>(P(0, 0), P(1, 0), P(2, 0), P(2, big));
        else
            o = std::make_unique<TPolyBezierCurveD2>(Points{{0, 0}, {1, 0}, {2, 0}, {2, big}});
        TIsoRectRgnD2 before, after;
        o->GetExtents(before);
        const QList<double> held = coordinates(*o);
        // Guards the comparison below: a kind that coordinates() does not know would give an empty
        // list before and after, and the test would pass without looking at anything.
        QVERIFY(!held.isEmpty());
        int changes = 0;
        o->OnChange = [&](TSpatialObjE2*) { ++changes; };
        QVERIFY_THROWS_EXCEPTION(MathError, o->Translate(TVectorD2(1, 1e308)));
        QCOMPARE(coordinates(*o), held);
        QCOMPARE(changes, 0);
        o->GetExtents(after);
        QCOMPARE(after.AsFloatRect(), before.AsFloatRect());
        // A sound move afterwards moves everything once.
        o->Translate(TVectorD2(1, -1));
        QCOMPARE(changes, 1);
        o->GetExtents(after);
        // Only the lower bounds are compared. At 1.5e308 adding -1 is lost in rounding, so YMax
        // could not show whether the move took place.
        QCOMPARE(after.XMin(), before.XMin() + 1);
        QCOMPARE(after.YMin(), before.YMin() - 1);
    }

    // A point lies on a line set within a squared distance of 1e-13: 3e-7 off the line it
    // does (9e-14), 3.3e-7 off it does not (1.089e-13).
    void pointOnALineSet_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("on");
        QTest::newRow("on the line") << 0.0 << true;
        QTest::newRow("squared 9e-14 away") << 3e-7 << true;
        QTest::newRow("squared 1.089e-13 away") << 3.3e-7 << false;
        QTest::newRow("below, squared 9e-14 away") << -3e-7 << true;
        QTest::newRow("below, squared 1.089e-13 away") << -3.3e-7 << false;
    }
    void pointOnALineSet() {
        QFETCH(double, offset);
        QFETCH(bool, on);
        // The probe stands above or below the middle of the segment, so its distance to the line
        // is exactly the size of the offset and no end point comes into it.
        auto s = lineSet({{{0, 0}, {10, 0}}});
        QCOMPARE(s->Intersects(TPointD2(5, offset)), on);
    }

    // A copy starts without an observer: changing it tells nobody, the original's observer
    // least of all.
    void copiesStartUnobserved_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"point", "rectangle", "line set"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void copiesStartUnobserved() {
        QFETCH(QString, kind);
        std::unique_ptr<TSpatialObjE2> original;
        if (kind == QLatin1String("point"))
            original = std::make_unique<TPointD2>(1, 2);
        else if (kind == QLatin1String("rectangle"))
            original = std::make_unique<TIsoRectRgnD2>(0, 4, 0, 2);
        else
            original = lineSet({{{0, 0}, {1, 1}}});
        int changes = 0;
        original->OnChange = [&](TSpatialObjE2*) { ++changes; };
        const std::unique_ptr<TSpatialObjE2> copy = original->Clone();
        // Checked before the copy is moved, so a copied observer is caught even if it would not
        // have been called.
        QVERIFY(!copy->OnChange);
        copy->Translate(TVectorD2(1, 0));
        QCOMPARE(changes, 0);
        // Moving the original shows that its observer does work; without this step the count of 0
        // above could also come from an observer that never fires.
        original->Translate(TVectorD2(1, 0));
        QCOMPARE(changes, 1);
    }

    // A circle meets a line set when a segment lies within its radius of its centre.
    void circleAgainstLineSet_data() {
        QTest::addColumn<double>("distance");  // from the centre to the line
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("meet");
        QTest::newRow("radius 2, line 1.5 away") << 1.5 << 2.0 << true;
        QTest::newRow("radius 2, touching") << 2.0 << 2.0 << true;
        QTest::newRow("radius 2, line 2.1 away") << 2.1 << 2.0 << false;
        QTest::newRow("radius 0.5, touching") << 0.5 << 0.5 << true;
        QTest::newRow("radius 0.5, line 0.6 away") << 0.6 << 0.5 << false;
    }
    void circleAgainstLineSet() {
        QFETCH(double, distance);
        QFETCH(double, radius);
        QFETCH(bool, meet);
        auto s = lineSet({{{-10, 0}, {10, 0}}});
        // The centre lies straight above the middle of the segment from -10 to 10, so the nearest
        // point is (0, 0) and the distance is the column's value. A circle that just touches the
        // line counts as meeting it.
        const TCircleRgnD2 c(TPointD2(0, distance), radius);
        QCOMPARE(c.Intersects(*s), meet);
    }

    // The distance to a rectangle's outline is that to its nearest edge, each of the four:
    // 0..4 by 0..2 seen from beyond each edge and from inside.
    void rectangleOutlineDistance_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<double>("outline");
        QTest::addColumn<double>("region");
        // Both columns hold squared distances: from (6, 1) to the edge x = 4 is 2, so 4.
        QTest::newRow("right of it") << P(6, 1) << 4.0 << 4.0;
        QTest::newRow("above it") << P(2, 3) << 1.0 << 1.0;
        QTest::newRow("left of it") << P(-1, 1) << 1.0 << 1.0;
        QTest::newRow("below it") << P(2, -1) << 1.0 << 1.0;
        // Inside, the two answers part: the region is at distance 0, while its outline is still
        // 0.5 away at the bottom edge, 0.25 squared.
        QTest::newRow("inside, near the bottom") << P(2, 0.5) << 0.25 << 0.0;
    }
    void rectangleOutlineDistance() {
        QFETCH(TFloatPoint, p);
        QFETCH(double, outline);
        QFETCH(double, region);
        const TIsoRectRgnD2 r(0, 4, 0, 2);
        QCOMPARE(r.Outline().SqrDistanceTo(TPointD2(p)), outline);
        QCOMPARE(r.SqrDistanceTo(TPointD2(p)), region);
    }

    void changesReachTheOwner() {
        auto s = lineSet({{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}, {7, 5}}});
        int changes = 0;
        s->OnChange = [&](TSpatialObjE2*) { ++changes; };
        // The observer is set on the line set, yet the change is made on one of its lines, so the
        // line has to pass it on to its owner.
        s->Lines(1).SetVertex(2, P(8, 8));
        QCOMPARE(changes, 1);
        // The set moves both of its lines but must announce this once. If each line passed on its
        // own move, the count would go beyond 2.
        s->Translate(TVectorD2(1, 0));
        QCOMPARE(changes, 2);  // once for the whole set
        QCOMPARE(s->Lines(1).Vertex(2), P(9, 8));
        QCOMPARE(s->ExtentsRect(), (TFloatRect{1, 8, 9, 0}));  // extents follow the change

        auto g = regionSet({box(0, 0, 4, 4)});
        int areaChanges = 0;
        g->OnChange = [&](TSpatialObjE2*) { ++areaChanges; };
        g->Translate(TVectorD2(10, 0));
        QCOMPARE(areaChanges, 1);
        // After the move the square covers x 10..14, so (12, 2) is inside and (2, 2), inside until
        // now, is not. An answer based on the old position would have them the other way round.
        QCOMPARE(int(g->Locate(P(12, 2))), int(plInside));
        QCOMPARE(int(g->Locate(P(2, 2))), int(plOutside));
        // Moving the first vertex moves the closing one with it.
        const_cast<TSimplePolygonD2&>(g->Outline().Ring(0)).SetVertex(0, P(9, -1));
        QCOMPARE(g->Outline().Ring(0).Vertex(4), P(9, -1));
        // Two stored entries changed, the first and the closing one, but it was a single edit and
        // is announced once.
        QCOMPARE(areaChanges, 2);
        // The closing entry is the first vertex too.
        const_cast<TSimplePolygonD2&>(g->Outline().Ring(0)).SetVertex(4, P(8, -2));
        QCOMPARE(g->Outline().Ring(0).Vertex(0), P(8, -2));
        QCOMPARE(g->Outline().Ring(0).Vertex(4), P(8, -2));

        // A ring built vertex by vertex stays closed throughout: each new vertex goes in before
        // the closing entry, which does not count as distinct. Four additions give DistinctCount 4
        // and a Vertex(4) equal to Vertex(0).
        TSimplePolygonD2 ring;
        for (const TFloatPoint& p : box(0, 0, 2, 2))
            ring.AddVertex(p);
        QCOMPARE(ring.DistinctCount(), 4);
        QCOMPARE(ring.Vertex(4), P(0, 0));  // still closed
        QCOMPARE(int(ring.Region().Locate(P(1, 1))), int(plInside));
    }

    void isNear_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<double>("sqrTol");
        QTest::addColumn<bool>("near");
        // Line (0,0) - (10,0) - (10,10)
        QTest::newRow("on a segment, no tolerance") << P(5, 0) << 0.0 << true;
        QTest::newRow("at a vertex, no tolerance") << P(10, 0) << 0.0 << true;
        QTest::newRow("beside it, no tolerance") << P(5, 1e-6) << 0.0 << false;
        QTest::newRow("within tolerance") << P(5, 0.9) << 1.0 << true;
        // The extents widened by 1 reach from -1 to 11, so a test on extents alone would accept
        // (-0.9, 0.9). The nearest point of the line is (0, 0), 0.81 + 0.81 = 1.62 away squared,
        // which is more than the tolerance of 1.
        QTest::newRow("within the widened extents only") << P(-0.9, 0.9) << 1.0 << false;
        QTest::newRow("outside the widened extents") << P(-2, 5) << 1.0 << false;
        // The tolerance is compared with squared distances: 3e-7 squared is 9e-14 and passes, 4e-7
        // squared is 1.6e-13 and does not.
        QTest::newRow("within the point test tolerance") << P(10 + 3e-7, 5) << 1e-13 << true;
        QTest::newRow("beyond the point test tolerance") << P(10 + 4e-7, 5) << 1e-13 << false;
    }
    void isNear() {
        QFETCH(TFloatPoint, p);
        QFETCH(double, sqrTol);
        QFETCH(bool, near);
        const auto s = lineSet({{{0, 0}, {10, 0}, {10, 10}}});
        QCOMPARE(s->IsNear(TPointD2(p), sqrTol), near);
    }

    void lineCrossing_data() {
        QTest::addColumn<Points>("a");
        QTest::addColumn<Points>("b");
        QTest::addColumn<bool>("cross");
        QTest::newRow("crossing") << Points{{0, 0}, {4, 4}} << Points{{0, 4}, {4, 0}} << true;
        QTest::newRow("touching at ends")
            << Points{{0, 0}, {2, 0}} << Points{{2, 0}, {2, 3}} << true;
        QTest::newRow("T junction") << Points{{0, 0}, {4, 0}} << Points{{2, 3}, {2, 0}} << true;
        // Lines that share a stretch of the same straight line do not count as crossing, unlike a
        // touch at an end or in the middle of an edge.
        QTest::newRow("collinear overlap")
            << Points{{0, 0}, {4, 0}} << Points{{2, 0}, {6, 0}} << false;
        // The second segment runs parallel to the first, three units to the right. Their boxes
        // overlap in x 3..4, y 0..1, so the answer has to come from the segments themselves.
        QTest::newRow("boxes overlap, no crossing")
            << Points{{0, 0}, {4, 4}} << Points{{3, 0}, {4, 1}} << false;
        // The first line crosses its own first edge at about (2.67, 0), while the second stays
        // above it at y 5..6. Only contacts between the two lines count, not those of a line with
        // itself.
        QTest::newRow("self-touching line against a crossing one")
            << Points{{0, 0}, {4, 0}, {4, 4}, {2, -2}} << Points{{3, 5}, {3, 6}} << false;
        // A single vertex makes no segment, so there is no crossing even though (1, 1) lies on the
        // other line.
        QTest::newRow("one-vertex line") << Points{{1, 1}} << Points{{0, 0}, {2, 2}} << false;
    }
    void lineCrossing() {
        QFETCH(Points, a);
        QFETCH(Points, b);
        QFETCH(bool, cross);
        const auto sa = lineSet({a}), sb = lineSet({b});
        // Asked once through CrossesLineSet and once through Intersects with the sides swapped:
        // the answer may depend neither on the entry point nor on which set asks.
        QCOMPARE(sa->CrossesLineSet(*sb), cross);
        QCOMPARE(sb->Intersects(*sa), cross);
    }

    // The sweep over long lines answers as the walk over every pair of segments.
    void longLinesSweepAsPairwise() {
        // A constant seed repeats the same walks on each run, so a failure can be reproduced.
        std::mt19937 rng(7);
        int crossings = 0;
        for (int round = 0; round < 60; ++round) {
            const Points a = randomWalk(rng, 300, {0, 0});
            // The second walk starts at a height from -2 to 17 in turn. Low starts tend to cross
            // the first walk and high ones tend to miss it, so both answers turn up.
            const Points b = randomWalk(rng, 300, {0, double(round % 20) - 2});
            const bool expected = chainsCrossPairwise(a, b);
            QCOMPARE(TPolyLineD2(a).CrossesLine(TPolyLineD2(b)), expected);
            crossings += expected;
        }
        QVERIFY(crossings > 5 && crossings < 55);  // both answers were exercised
    }

    // Lines on the grid on either side of x = 4 can only meet there: at shared vertices, a
    // vertex on the other's edge, or along a shared edge (collinear, so not a crossing).
    // Every such contact is between segments whose boxes meet at one X.
    void sweepSeesContactsAtOneX() {
        std::mt19937 rng(11);
        int crossings = 0;
        for (int round = 0; round < 200; ++round) {
            // The first walk keeps to x 0..4 and the second to x 4..8, so x = 4 is the only column
            // they share.
            const Points a = gridWalk(rng, 40, 0, 4), b = gridWalk(rng, 40, 4, 8);
            const bool expected = chainsCrossPairwise(a, b);
            // The sweep is called directly, with each line's segment order worked out beforehand,
            // then with the lines swapped, and then through the polyline's own method. A sweep
            // that dropped a segment from its active ones too early at x = 4 would miss contacts
            // here, possibly for one order of the lines only.
            QCOMPARE(chainsCross(a, sweepOrder(a), b, sweepOrder(b)), expected);
            QCOMPARE(chainsCross(b, sweepOrder(b), a, sweepOrder(a)), expected);
            QCOMPARE(TPolyLineD2(a).CrossesLine(TPolyLineD2(b)), expected);
            crossings += expected;
        }
        QVERIFY(crossings > 20 && crossings < 180);
    }

    void rectangleAgainstLines_data() {
        QTest::addColumn<Points>("line");
        QTest::addColumn<bool>("hit");
        // Rectangle x 0..4, y 0..2.
        QTest::newRow("vertex inside") << Points{{1, 1}, {9, 9}} << true;
        // Neither end is in the rectangle, so looking at the line's vertices is not enough; its
        // edges have to be tested too.
        QTest::newRow("passes through") << Points{{-1, 1}, {5, 1}} << true;
        QTest::newRow("touches an edge") << Points{{4, 1}, {6, 1}} << true;
        // At x = 4 this line is still at y = 3.67, and it comes down to y = 2 only at x = 5.25. It
        // passes the corner (4, 2) although its box overlaps the rectangle.
        QTest::newRow("outside, boxes overlap") << Points{{3, 5}, {6, 1}} << false;
        QTest::newRow("far away") << Points{{10, 10}, {11, 11}} << false;
    }
    void rectangleAgainstLines() {
        QFETCH(Points, line);
        QFETCH(bool, hit);
        const TIsoRectRgnD2 r(0, 4, 0, 2);
        QCOMPARE(r.Intersects(*lineSet({line})), hit);
    }

    void locate_data() {
        QTest::addColumn<TFloatPoint>("p");
        QTest::addColumn<int>("location");
        QTest::addColumn<double>("sqrDistance");
        // Outer 0..10, hole 4..6.
        QTest::newRow("inside the outer ring") << P(2, 2) << int(plInside) << 0.0;
        // The hole does not belong to the area, so the distance is measured to the hole's nearest
        // edge, 1 away from its centre.
        QTest::newRow("in the hole") << P(5, 5) << int(plOutside) << 1.0;
        QTest::newRow("on the outer border") << P(10, 3) << int(plOnBorder) << 0.0;
        QTest::newRow("on the hole border") << P(4, 5) << int(plOnBorder) << 0.0;
        QTest::newRow("on a vertex") << P(0, 0) << int(plOnBorder) << 0.0;
        QTest::newRow("on a hole vertex") << P(6, 6) << int(plOnBorder) << 0.0;
        // A horizontal line at y = 4 runs along the hole's lower edge and through two of its
        // corners. Counting those corners twice, or counting the level edge, would turn inside
        // into outside.
        QTest::newRow("level with vertices") << P(2, 4) << int(plInside) << 0.0;
        // The nearest point is the corner (10, 10): 3 squared plus 4 squared is 25.
        QTest::newRow("outside") << P(13, 14) << int(plOutside) << 25.0;
    }
    void locate() {
        QFETCH(TFloatPoint, p);
        QFETCH(int, location);
        QFETCH(double, sqrDistance);
        // Few vertices take the ray cast, many the band index: the same answers.
        for (int pieces : {1, 25}) {
            // One piece an edge gives 8 vertices in total, 25 pieces give 200 on the same outline,
            // so a single row checks both ways of locating a point.
            const auto g = regionSet(
                {subdivided(box(0, 0, 10, 10), pieces), subdivided(box(4, 4, 6, 6), pieces)});
            for (int warm = 0; warm < 20; ++warm)  // large sets build their index after a while
                g->Locate(P(1, 1));
            QCOMPARE(int(g->Locate(p)), location);
            QCOMPARE(g->SqrDistanceTo(TPointD2(p)), sqrDistance);
            // A point on the border intersects the area; only one outside does not.
            QCOMPARE(g->Intersects(TPointD2(p)), location != plOutside);
        }
    }

    void locateOnExtentsButOutside() {
        // A triangle fills half of its extents: (10, 10) is a corner of the box but outside, (6,
        // 6) is beyond the slanted edge x + y = 10, and (5, 5) lies exactly on it.
        const auto g = regionSet({{{0, 0}, {10, 0}, {0, 10}}});
        QCOMPARE(int(g->Locate(P(10, 10))), int(plOutside));
        QCOMPARE(int(g->Locate(P(6, 6))), int(plOutside));
        QCOMPARE(int(g->Locate(P(5, 5))), int(plOnBorder));
        QCOMPARE(int(g->RingRegion(0).Locate(P(1, 1))), int(plInside));
        QCOMPARE(g->RingRegion(0).SqrDistanceTo(TPointD2(-3, 0)), 9.0);
        // Degenerate rings enclose nothing; a zero-length edge has no border of its own.
        const auto flat = regionSet({{{0, 0}, {4, 0}}, {{7, 7}}});
        QCOMPARE(int(flat->Locate(P(2, 0))), int(plOnBorder));
        QCOMPARE(int(flat->Locate(P(2, 1e-9))), int(plOutside));
        QCOMPARE(int(flat->Locate(P(7, 7))), int(plOutside));
        // The same flat ring again with 40 vertices, so that the larger vertex count is tried on
        // degenerate input as well.
        const auto flatMany = regionSet({subdivided({{0, 0}, {4, 0}}, 20), {{7, 7}}});
        QCOMPARE(int(flatMany->Locate(P(7, 7))), int(plOutside));
        QCOMPARE(int(flatMany->Locate(P(2, 0))), int(plOnBorder));
    }

    // The band index and the ray cast agree on random rings with holes.
    void indexAgreesWithRayCast() {
        std::mt19937 rng(3);
        for (int round = 0; round < 5; ++round) {
            // The second ring lies wholly within the first and makes a hole. The third is centred
            // at (70, 0), amid the random radii of 50 to 100 of the first, so it can overlap the
            // outer border, and inside or outside follows from the number of rings around a point.
            const std::vector<Points> rings = {starRing(rng, 400, {0, 0}, 50, 100),
                                               starRing(rng, 200, {0, 0}, 10, 30),
                                               starRing(rng, 100, {70, 0}, 5, 15)};
            const auto g = regionSet(rings);
            const std::vector<RingSpan> spans = g->Outline().Rings();
            std::uniform_real_distribution<double> d(-110, 110);
            int inside = 0;
            for (int i = 0; i < 2000; ++i) {
                const TFloatPoint p{d(rng), d(rng)};
                const TPointLocation expected = locateByRayCast(spans, p);
                QCOMPARE(int(g->Locate(p)), int(expected));
                inside += expected == plInside;
            }
            // Makes sure that a fair share of the 2000 points fell inside; agreement on points
            // that are nearly all outside would show little.
            QVERIFY(inside > 200);
            // Random points hardly ever hit a border, so the vertices are used to test it. They
            // must be found exactly, without a tolerance to help.
            for (const Points& r : rings)
                for (const TFloatPoint& v : r)
                    QCOMPARE(int(g->Locate(v)), int(plOnBorder));
        }
    }

    // A ring changed with its relay detached (as a bulk edit does) is seen by the location of
    // the region set and of the ring's own region, however often they were asked before.
    void locationFollowsUnannouncedEdits_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<TFloatPoint>("probe");  // outside before the edit, inside after
        QTest::newRow("ring moved") << "translate" << P(35, 5);
        // Pulling the corner down to (10, -10) adds a spike between (9, 0) and (10, 1). At y = -5
        // it spans x 9.5 to 10, which takes in 9.8.
        QTest::newRow("vertex moved") << "set vertex" << P(9.8, -5);
        // The new vertex goes between (0, 1), the last distinct one, and the closing (0, 0). At y
        // = -2 the spike runs from x = 1.25 to about 1.67, a narrow gap around the probe at 1.45.
        QTest::newRow("vertex added") << "add vertex" << P(1.45, -2);
    }
    void locationFollowsUnannouncedEdits() {
        QFETCH(QString, edit);
        QFETCH(TFloatPoint, probe);
        // 40 edges: enough for the band index once the set has been asked often.
        const std::vector<Points> rings{subdivided(box(0, 0, 10, 10), 10), box(20, 0, 30, 10)};
        // The second set is never edited. It shows that the probe was outside before, without
        // asking g about that point ahead of the edit.
        const auto g = regionSet(rings), unchanged = regionSet(rings);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> d(-5, 45);
        // Asking both the set and the ring's own region often gives each the chance to build and
        // keep its index, which the edit below then makes out of date.
        for (int i = 0; i < 200; ++i) {
            const TFloatPoint p{d(rng), d(rng)};
            g->Locate(p);
            g->RingRegion(0).Locate(p);
        }
        TPolyLineD2& ring = g->Outline().Lines(0);
        int changes = 0;
        g->OnChange = [&](TSpatialObjE2*) { ++changes; };
        // With the relay detached the owner is not told of the edit, as the count of 0 below
        // confirms. The location therefore has to notice the changed vertices itself and cannot
        // rely on a notification to drop its index.
        withoutRelay(ring, [&] {
            if (edit == "translate")
                ring.Translate(TVectorD2(30, 0));
            else if (edit == "set vertex")
                ring.SetVertex(10, P(10, -10));  // the corner (10, 0) pulled down
            else
                ring.AddVertex(P(5, -8));  // a spike below, before the closing vertex
        });
        QCOMPARE(changes, 0);
        QCOMPARE(int(unchanged->Locate(probe)), int(plOutside));
        QCOMPARE(int(g->Locate(probe)), int(plInside));
        QCOMPARE(int(g->RingRegion(0).Locate(probe)), int(plInside));
        // The spans are taken after the edit, so the ray cast works on the current vertices. The
        // ring's own region knows nothing of the second box and is compared with the first span
        // alone.
        const std::vector<RingSpan> fresh = g->Outline().Rings();
        const RingSpan firstRing[] = {fresh[0]};
        for (int i = 0; i < 2000; ++i) {
            const TFloatPoint p{d(rng), d(rng)};
            QCOMPARE(int(g->Locate(p)), int(locateByRayCast(fresh, p)));
            QCOMPARE(int(g->RingRegion(0).Locate(p)), int(locateByRayCast(firstRing, p)));
        }
    }

    void areaCentroid_data() {
        QTest::addColumn<std::vector<Points>>("rings");
        QTest::addColumn<TFloatPoint>("centroid");
        QTest::newRow("square ccw")
            << std::vector<Points>{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}} << P(1, 1);
        QTest::newRow("square cw")
            << std::vector<Points>{{{0, 0}, {0, 2}, {2, 2}, {2, 0}}} << P(1, 1);
        // The outer square has area 16 and centre 2, the hole area 1 and centre 1.5, so the
        // centroid is (16 * 2 - 1 * 1.5) / 15 = 30.5 / 15 on both axes.
        QTest::newRow("hole running the other way")
            << std::vector<Points>{box(0, 0, 4, 4), {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}
            << P(30.5 / 15, 30.5 / 15);
        // A ring that already ends in its first vertex must not gain weight from it: the result
        // equals that of the open ring.
        QTest::newRow("closing vertex repeated")
            << std::vector<Points>{{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}} << P(1, 1);
    }
    void areaCentroid() {
        QFETCH(std::vector<Points>, rings);
        QFETCH(TFloatPoint, centroid);
        TPointD2 c;
        regionSet(rings)->GetCentroid(c);
        QVERIFY(std::fabs(c.X() - centroid.X) < 1e-12);
        QVERIFY(std::fabs(c.Y() - centroid.Y) < 1e-12);
    }

    // Small areas where the map lies: degrees of longitude and latitude, 105984 m a degree.
    void areaCentroidAtMapCoordinates_data() {
        QTest::addColumn<std::vector<Points>>("rings");
        QTest::addColumn<TFloatPoint>("centroid");
        QTest::addColumn<double>("size");
        // One metre in degrees, about 9.4e-6. A square metre is then about 8.9e-11, while products
        // of coordinates such as 46.63 * 23.55 are near 1098 and rounded in steps of about
        // 2.3e-13. Summing such products directly would spoil the area by some tenths of a
        // percent, far beyond the tolerance used here.
        const double metre = 1 / 105984.0;
        const auto square = [&](TFloatPoint at, double side) {
            return std::vector<Points>{box(at.X, at.Y, at.X + side, at.Y + side)};
        };
        const TFloatPoint saoPaulo{-46.63, -23.55}, manaus{-60.02, -3.1}, chui{-53.37, -33.74};
        // The expected centre is taken from the corners as box() computes them. X + side is
        // rounded, so the middle of the stored corners can differ slightly from X plus half the
        // side.
        QTest::newRow("11 m square, Sao Paulo") << square(saoPaulo, 11 * metre)
                                                << P((saoPaulo.X + (saoPaulo.X + 11 * metre)) / 2,
                                                     (saoPaulo.Y + (saoPaulo.Y + 11 * metre)) / 2)
                                                << 11 * metre;
        QTest::newRow("1 m square, Sao Paulo")
            << square(saoPaulo, metre)
            << P((saoPaulo.X + (saoPaulo.X + metre)) / 2, (saoPaulo.Y + (saoPaulo.Y + metre)) / 2)
            << metre;
        QTest::newRow("1 m square, Chui")
            << square(chui, metre)
            << P((chui.X + (chui.X + metre)) / 2, (chui.Y + (chui.Y + metre)) / 2) << metre;
        // Regular rings of 20 vertices around a known centre, both ways round.
        for (const double radius : {50 * metre, 0.5 * metre})
            for (const bool clockwise : {false, true}) {
                // Equally spaced vertices on a circle have their centroid at its centre, so the
                // expected value needs no area formula. The angle runs backwards for the clockwise
                // ring.
                Points ring;
                for (int i = 0; i < 20; ++i) {
                    const double a = (clockwise ? -2 : 2) * M_PI * i / 20;
                    ring.push_back(
                        {manaus.X + radius * std::cos(a), manaus.Y + radius * std::sin(a)});
                }
                QTest::addRow("20 vertices, radius %g m, %s", radius / metre,
                              clockwise ? "clockwise" : "counter-clockwise")
                    << std::vector<Points>{ring} << manaus << 2 * radius;
            }
        // Outer 0..4 and a hole 0.25..1.75 the other way round, in units of 10 m: centroid
        // (16 * 2 - 2.25 * 1) / 13.75 on both axes.
        const double u = 10 * metre;
        const auto at = [&](double x, double y) {
            return P(saoPaulo.X + x * u, saoPaulo.Y + y * u);
        };
        // About 2.16 units, which is beyond the hole's far side at 1.75. The centroid therefore
        // lies in the area itself, as the location check in the test requires.
        const double c = (16 * 2 - 2.25 * 1) / 13.75;
        QTest::newRow("ring with a hole, Sao Paulo")
            << std::vector<Points>{{at(0, 0), at(4, 0), at(4, 4), at(0, 4)},
                                   {at(0.25, 0.25), at(0.25, 1.75), at(1.75, 1.75), at(1.75, 0.25)}}
            << at(c, c) << 4 * u;
    }
    void areaCentroidAtMapCoordinates() {
        QFETCH(std::vector<Points>, rings);
        QFETCH(TFloatPoint, centroid);
        QFETCH(double, size);
        const auto g = regionSet(rings);
        TPointD2 c;
        g->GetCentroid(c);
        // The tolerance scales with the shape: a millionth of its size, so a micrometre for a
        // square of one metre. A constant number of degrees would be too loose for small shapes or
        // too strict for large ones.
        QVERIFY2(std::hypot(c.X() - centroid.X, c.Y() - centroid.Y) <= 1e-6 * size,
                 qPrintable(QString("off by %1 of the size")
                                .arg(std::hypot(c.X() - centroid.X, c.Y() - centroid.Y) / size)));
        QCOMPARE(int(g->Locate(c)), int(plInside));
        // With a single ring the ring's own region covers the same area as the set, so both must
        // give the same centroid. With a hole they differ.
        if (rings.size() == 1) {
            g->RingRegion(0).GetCentroid(c);
            QVERIFY(std::hypot(c.X() - centroid.X, c.Y() - centroid.Y) <= 1e-6 * size);
        }
    }

    void zeroAreaCentroidFails() {
        TPointD2 c;
        // Three vertices on a straight line enclose no area, so the division by the area has to
        // fail with this message.
        QCOMPARE(errorText([&] {
                     regionSet({{{0, 0}, {1, 1}, {2, 2}}})->GetCentroid(c);
                 }),
                 QString("Floating point division by zero"));
        TSpatialObjInfo info;
        // The object info of an area of zero size fails too, even when no stream is given and just
        // the header is wanted.
        QVERIFY_THROWS_EXCEPTION(MathError,
                                 regionSet({{{0, 0}, {4, 0}}})->GetObjInfo(info, nullptr));
    }

    void lineSetVertexStream() {
        const auto s = lineSet({{{1, 2}}, {{0, 0}, {1, 1}, {2, 0}}});
        ByteStream stream;
        s->SaveVertices(stream);
        // A record is 17 bytes: two coordinates of 8 bytes and a code of 1. The four vertices take
        // six records, since the lone vertex is written twice and an end record follows.
        QCOMPARE(stream.size(), 6 * 17);
        // Code 4 opens a line, 1 continues it, 5 ends it and 0 ends the stream. The lone vertex
        // needs both an opening and an ending record, hence 4, 5.
        QCOMPARE(vertexCodes(stream), (QList<int>{4, 5, 4, 1, 5, 0}));
        TPolyLineSetD2 back;
        back.LoadVertices(stream);
        QCOMPARE(back.Count(), 2);
        QCOMPARE(back.Lines(0).Count(), 2);  // the lone vertex comes back as a two-vertex line
        QCOMPARE(back.Lines(1).Vertex(2), P(2, 0));
    }

    void regionSetVertexStream_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<int>>("distinctCounts");
        QTest::addColumn<QList<int>>("written");  // the codes saved again
        // Code 2 opens a ring, 1 continues it and 3 carries its last distinct vertex. The repeated
        // closing vertex is not written, so 2, 1, 3 is a ring of three.
        QTest::newRow("two rings") << QList<int>{2, 1, 3, 2, 1, 1, 3, 0} << QList<int>{3, 4}
                                   << QList<int>{2, 1, 3, 2, 1, 1, 3, 0};
        QTest::newRow("no end record")
            << QList<int>{2, 1, 1, 3} << QList<int>{4} << QList<int>{2, 1, 1, 3, 0};
        // A ring that is still open when the records run out is kept, and saving it again writes
        // the proper last code and the end record.
        QTest::newRow("ring not closed by its code")
            << QList<int>{2, 1, 1, 1} << QList<int>{4} << QList<int>{2, 1, 1, 3, 0};
        QTest::newRow("stops at the end record")
            << QList<int>{2, 1, 3, 0, 2, 1, 3} << QList<int>{3} << QList<int>{2, 1, 3, 0};
        QTest::newRow("one-vertex ring")
            << QList<int>{2, 3, 2, 1, 3} << QList<int>{2, 3} << QList<int>{2, 3, 2, 1, 3, 0};
    }
    void regionSetVertexStream() {
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, distinctCounts);
        QFETCH(QList<int>, written);
        ByteStream stream;
        // The points (i, i * i) are all different, so the number of distinct vertices depends on
        // the codes alone and not on coordinates that happen to coincide.
        for (int i = 0; i < codes.size(); ++i)
            writeVertex(stream, P(i, i * i), std::uint8_t(codes[i]));
        TSimplePolyRgnSetD2 g;
        g.LoadVertices(stream);
        QList<int> counts;
        for (int i = 0; i < g.Outline().Count(); ++i) {
            counts << g.Outline().Ring(i).DistinctCount();
            // Whatever the codes were, a loaded ring must hold its first vertex again at the end.
            QCOMPARE(g.Outline().Ring(i).Vertices().back(), g.Outline().Ring(i).Vertex(0));
        }
        QCOMPARE(counts, distinctCounts);
        ByteStream again;
        g.SaveVertices(again);
        QCOMPARE(vertexCodes(again), written);
        TSimplePolyRgnSetD2 copy;
        copy.LoadVertices(again);
        QList<int> copied;
        for (int i = 0; i < copy.Outline().Count(); ++i)
            copied << copy.Outline().Ring(i).DistinctCount();
        QCOMPARE(copied, distinctCounts);
        // A ring of one vertex survives the round trip.
        TSimplePolyRgnSetD2 lone;
        lone.Outline().AddPolygon(TPolyLineD2(Points{{3, 3}}));
        // Both the stream and the region set are used a second time. The count of 1 shows that
        // neither the earlier records nor the ring already held is added to the result.
        lone.SaveVertices(again);
        lone.LoadVertices(again);
        QCOMPARE(lone.Outline().Count(), 1);
        QCOMPARE(lone.Outline().Ring(0).DistinctCount(), 1);
    }

    void objInfoAndFactory() {
        const auto g = regionSet({box(0, 0, 4, 2), {{1, 1}, {2, 1}, {1, 1.5}}});
        TSpatialObjInfo info;
        // Type 0 stands for an area, here with extents x 0..4 and y 0..2. Passing no stream fills
        // in the header and skips the vertices.
        g->GetObjInfo(info, nullptr);  // header only
        QCOMPARE(info.ObjectType, std::uint8_t(0));
        QCOMPARE(info.Extents, (TFloatRect{0, 2, 4, 0}));
        ByteStream stream;
        g->GetObjInfo(info, &stream);
        // A count of rings, then for each ring its count of vertices and 16 bytes a vertex: 4 + 68
        // + 52 = 124 bytes. The closing vertex is not stored.
        QCOMPARE(stream.size(), 4 + (4 + 4 * 16) + (4 + 3 * 16));
        QCOMPARE(le::getI32(stream.data(), 0), 2);
        QCOMPARE(le::getI32(stream.data(), 4), 4);
        // The first vertex starts at byte 8, after the two counts, and takes 16 bytes, so the
        // second vertex's X is at byte 24.
        QCOMPARE(le::getF64(stream.data(), 8 + 16), 4.0);  // second vertex X

        auto back = TSpatialObjE2::CreateFromObjInfo(info, stream);
        auto* rs = dynamic_cast<TSimplePolyRgnSetD2*>(back.get());
        QVERIFY(rs);
        QCOMPARE(rs->Outline().Count(), 2);
        QCOMPARE(rs->Outline().Ring(1).DistinctCount(), 3);
        QCOMPARE(int(rs->Locate(P(3, 1))), int(plInside));

        const auto s = lineSet({{{0, 0}, {3, 4}}, {{9, 9}, {9, 10}}});
        ByteStream lines;
        s->GetObjInfo(info, &lines);
        QCOMPARE(info.ObjectType, std::uint8_t(1));
        QCOMPARE(info.Extents, (TFloatRect{0, 10, 9, 0}));
        auto l = TSpatialObjE2::CreateFromObjInfo(info, lines);
        QCOMPARE(QString(l->ClassName()), QString("TPolyLineSetD2"));
        // The cast is not checked at run time. It relies on the class name comparison above, which
        // leaves the test if another type came back.
        QCOMPARE(static_cast<TPolyLineSetD2&>(*l).Lines(1).Vertex(1), P(9, 10));
    }

    void factoryStreams_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<double>>("words");  // i32 counts and f64 values, in order
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<int>>("parts");
        // The fourth vertex repeats the first, so the count of 4 gives a ring with 3 distinct
        // vertices, not 4.
        QTest::newRow("closed ring tolerated")
            << 0 << QList<double>{1, 4, 0, 0, 1, 0, 1, 1, 0, 0} << QString() << QList<int>{3};
        QTest::newRow("no parts") << 1 << QList<double>{0} << QString() << QList<int>{};
        // A negative number of parts is read as none and gives an empty object, not an error.
        QTest::newRow("negative count") << 0 << QList<double>{-3} << QString() << QList<int>{};
        // The count announces 50 vertices while the stream holds one, so reading must end in an
        // error.
        QTest::newRow("count past the end")
            << 1 << QList<double>{1, 50, 0, 0} << QString("Stream read error") << QList<int>{};
        QTest::newRow("NaN vertex") << 1 << QList<double>{1, 1, std::nan(""), 0}
                                    << QString("Invalid coordinate") << QList<int>{};
    }
    void factoryStreams() {
        QFETCH(int, type);
        QFETCH(QList<double>, words);
        QFETCH(QString, error);
        QFETCH(QList<int>, parts);
        ByteStream stream;
        // Counts are the first word and the word before each run of vertices.
        std::size_t next = 0;
        for (int i = 0; i < words.size(); ++i) {
            if (std::size_t(i) == next) {
                stream.writeI32(std::int32_t(words[i]));
                // The word after the number of parts is a count again; after a vertex count come
                // two words a vertex. For 1, 4 and eight coordinates the counts are words 0 and 1,
                // and the next would be word 10, past the end. A negative count is followed by no
                // vertices, hence the lower limit of 0.
                next = i + 1 + (i == 0 ? 0 : std::size_t(std::max(0.0, words[i])) * 2);
                continue;
            }
            stream.writeF64(words[i]);
        }
        TSpatialObjInfo info;
        info.ObjectType = std::uint8_t(type);
        std::unique_ptr<TSpatialObjE2> obj;
        QCOMPARE(errorText([&] { obj = TSpatialObjE2::CreateFromObjInfo(info, stream); }), error);
        // When creation fails obj stays null, so there are no parts to compare.
        if (!error.isEmpty())
            return;
        QList<int> got;
        if (auto* g = dynamic_cast<TSimplePolyRgnSetD2*>(obj.get()))
            for (int i = 0; i < g->Outline().Count(); ++i)
                got << g->Outline().Ring(i).DistinctCount();
        if (auto* s = dynamic_cast<TPolyLineSetD2*>(obj.get()))
            for (int i = 0; i < s->Count(); ++i)
                got << s->Lines(i).Count();
        QCOMPARE(got, parts);
    }

    void pairwise_data() {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<bool>("hit");
        // The line enters and leaves through the sides with both ends outside, so only a test of
        // edges against edges finds it.
        QTest::newRow("line crossing the area, no vertex inside") << "area-line-through" << true;
        QTest::newRow("line with a vertex inside") << "area-line-vertex" << true;
        QTest::newRow("line within the hole") << "area-line-hole" << false;
        QTest::newRow("area inside the hole") << "area-area-hole" << false;
        QTest::newRow("area overlapping") << "area-area-overlap" << true;
        // The larger area has no vertex inside the other and their edges do not meet. The contact
        // shows only when the smaller area's vertices are looked up in the larger one.
        QTest::newRow("area around the other") << "area-area-around" << true;
        QTest::newRow("rectangle in the hole") << "rect-area-hole" << false;
        // The rectangle lies between the outer border and the hole. It holds no ring vertex and
        // touches no edge, so one of its own points has to be located in the area.
        QTest::newRow("rectangle inside, no vertex in it") << "rect-area-inside" << true;
        QTest::newRow("rectangle around all") << "rect-area-around" << true;
        // A strip at y 5..5.5 reaching past both sides: no corner of either shape is inside the
        // other, and just the edges cross.
        QTest::newRow("rectangle across an edge") << "rect-area-edge" << true;
        QTest::newRow("outline taken as lines") << "lines-outline" << true;
    }
    void pairwise() {
        QFETCH(QString, pair);
        QFETCH(bool, hit);
        const auto holed = regionSet({box(0, 0, 10, 10), box(3, 3, 7, 7)});
        // The cases are stored as functions and one of them is run per row. They refer to holed,
        // which outlives them here, and a row name without an entry makes at() throw.
        const std::map<QString, std::function<bool()>> cases = {
            {"area-line-through",
             [&] {
                 return holed->Intersects(*lineSet({{{-1, 1}, {11, 1}}}));
             }},
            {"area-line-vertex",
             [&] {
                 return holed->Intersects(*lineSet({{{1, 1}, {-5, -5}}}));
             }},
            {"area-line-hole",
             [&] {
                 return holed->Intersects(*lineSet({{{4, 4}, {6, 6}}}));
             }},
            {"area-area-hole", [&] { return holed->Intersects(*regionSet({box(4, 4, 6, 6)})); }},
            {"area-area-overlap",
             [&] { return regionSet({box(8, 8, 12, 12)})->Intersects(*holed); }},
            {"area-area-around",
             [&] { return regionSet({box(-5, -5, 20, 20)})->Intersects(*holed); }},
            {"rect-area-hole", [&] { return TIsoRectRgnD2(4, 6, 4, 6).Intersects(*holed); }},
            {"rect-area-inside", [&] { return TIsoRectRgnD2(1, 2, 1, 2).Intersects(*holed); }},
            {"rect-area-around", [&] { return TIsoRectRgnD2(-1, 11, -1, 11).Intersects(*holed); }},
            {"rect-area-edge", [&] { return TIsoRectRgnD2(-2, 12, 5, 5.5).Intersects(*holed); }},
            {"lines-outline",
             [&] {
                 // An outline passed as a line set has no interior: the hit comes from crossing
                 // the bottom edge at (5, 0), not from the end at (5, 1) lying in the area.
                 return lineSet({{{5, -1}, {5, 1}}})->Intersects(holed->Outline());
             }},
        };
        QCOMPARE(cases.at(pair)(), hit);
    }

    void unsupportedPairs() {
        const auto g = regionSet({box(0, 0, 1, 1)});
        // The object asked decides the outcome: the sets name the class they cannot handle, while
        // a single polyline does not offer the test at all and gives a different message.
        QCOMPARE(errorText([&] { g->Intersects(TLineSegD2()); }),
                 QString("Unsupported object type: TLineSegD2"));
        QCOMPARE(errorText([&] {
                     lineSet({{{0, 0}, {1, 1}}})->Intersects(TIsoRectRgnD2());
                 }),
                 QString("Unsupported object type: TIsoRectRgnD2"));
        QCOMPARE(errorText([&] { TPolyLineD2().Intersects(*g); }),
                 QString("Method not implemented"));
        QCOMPARE(errorText([&] { g->Clone(); }), QString("Method not implemented"));
        QCOMPARE(errorText([&] { g->CreateFileObject(3); }), QString("Unsupported file type"));
    }

    void twinsBuildEachOther() {
        TSimplePolySetD2 outlineFirst;
        // The set creates its region on request, and that region refers back to this very set and
        // not to a copy.
        QCOMPARE(&outlineFirst.Region().Outline(), &outlineFirst);
        // The ring is added after the region was first asked for, so the region must see later
        // changes of its outline.
        outlineFirst.AddPolygon(TPolyLineD2(box(0, 0, 2, 2)));
        QCOMPARE(int(outlineFirst.Region().Locate(P(1, 1))), int(plInside));
        const TSimplePolyRgnSetD2 copy(outlineFirst.Region());
        // Copying a region set copies the rings as well. The copy has to be linked to its own
        // outline at each level, down to the single ring and its region; a link left pointing at
        // the source would dangle once that is gone.
        QVERIFY(&copy.Outline() != &outlineFirst);
        QCOMPARE(copy.Outline().Ring(0).DistinctCount(), 4);
        QCOMPARE(&copy.Outline().Region(), &copy);
        QCOMPARE(&copy.Outline().Ring(0).Region().Outline(), &copy.Outline().Ring(0));
    }

    // Each member of a pair can be made for the other, and the one made holds the other.
    void twinsMadeForEachOther() {
        auto rings = std::make_unique<TSimplePolySetD2>();
        rings->AddPolygon(TPolyLineD2(box(0, 0, 2, 2)));
        // Ownership moves into the region set below, so a plain pointer is kept to show that the
        // very same object was taken over and not copied.
        const TSimplePolySetD2* outline = rings.get();
        auto g = TSimplePolyRgnSetD2::CreateForOutline(std::move(rings));
        QCOMPARE(&g->Outline(), outline);
        QCOMPARE(&g->Outline().Region(), g.get());
        QCOMPARE(int(g->Locate(P(1, 1))), int(plInside));
        int changes = 0;
        g->OnChange = [&](TSpatialObjE2*) { ++changes; };
        // Adding a ring through the outline counts as a change of the region set that owns it, and
        // its observer is told once.
        g->Outline().AddPolygon(TPolyLineD2(box(5, 5, 6, 6)));
        QCOMPARE(changes, 1);
        QCOMPARE(int(g->Locate(P(5.5, 5.5))), int(plInside));

        const TSimplePolyRgnSetD2* region = g.get();
        // Ownership turns round: the outline is returned and now holds the region set that held it
        // before. Both objects keep their addresses, so earlier pointers to them stay valid.
        auto s = TSimplePolySetD2::CreateForRegion(std::move(g));
        QCOMPARE(s.get(), outline);
        QCOMPARE(&s->Region(), region);
        QCOMPARE(s->Count(), 2);

        // Copies of s's rings for a region set that had others; its observers hear of it.
        auto target = regionSet({box(10, 10, 11, 11)});
        target->OnChange = [&](TSpatialObjE2*) { ++changes; };
        auto copy = TSimplePolySetD2::CreateCopy(*s, std::move(target));
        // The counter stood at 1. Replacing one ring by two is announced to the target's observer
        // as a single change.
        QCOMPARE(changes, 2);
        QCOMPARE(copy->Count(), 2);
        QVERIFY(&copy->Ring(0) != &s->Ring(0));
        QCOMPARE(int(copy->Region().Locate(P(1, 1))), int(plInside));
        QCOMPARE(int(copy->Region().Locate(P(10.5, 10.5))), int(plOutside));
        // A region set given its own rings keeps them.
        auto own = regionSet({box(0, 0, 1, 1), box(3, 3, 4, 4)});
        const TSimplePolySetD2& ownRings = own->Outline();
        // The source rings belong to the region set handed over as the target. Clearing the target
        // before copying would empty the source too, so this case must leave the rings as they
        // are.
        const auto same = TSimplePolySetD2::CreateCopy(ownRings, std::move(own));
        QCOMPARE(same->Count(), 2);
        QCOMPARE(int(same->Region().Locate(P(3.5, 3.5))), int(plInside));
        // Without a region set: a plain copy with a twin of its own.
        const auto plain = TSimplePolySetD2::CreateCopy(*s, nullptr);
        QCOMPARE(&plain->Region().Outline(), plain.get());
        QCOMPARE(plain->Count(), 2);
    }

    void drawing() {
        RecordingCanvas c;
        // World 0..10 maps to 100 pixels on both axes with Y turned over: x * 10 and (10 - y) *
        // 10. So (5, 5) lands on (50, 50) and (4, 0) on (40, 100).
        const TWDTransform t({0, 10, 10, 0}, {0, 0, 100, 100});
        c.Pen = {0x0000FF, 2, psDash, pmCopy};
        c.Brush = {0x00FF00, bsDiagCross};
        lineSet({{{0, 0}, {1, 1}}, {{5, 5}, {6, 5}, {6, 6}}})->Draw(c, t);
        regionSet({box(0, 0, 4, 4), box(1, 1, 2, 2)})->Draw(c, t);
        regionSet({box(0, 0, 4, 4)})->RingRegion(0).Draw(c, t);
        TPolyLineD2(Points{{0, 0}, {1, 0}}).Draw(c, t);
        // A set is drawn in one call for its parts together, not one call a part; the counts tell
        // where each part begins in the shared list of points.
        QCOMPARE(c.ops(), (QStringList{"polyPolyline", "polyPolygon", "polygon", "polyline"}));
        QCOMPARE(c.calls[0].counts, (QList<int>{2, 3}));
        // Point 2 is the first of the second line, as the first line has two.
        QCOMPARE(c.calls[0].points[2], QPoint(50, 50));
        QCOMPARE(c.calls[1].counts, (QList<int>{4, 4}));
        QCOMPARE(c.calls[1].points[1], QPoint(40, 100));
        // The closing vertex is left out here, since a polygon call closes the figure itself.
        QCOMPARE(c.calls[2].points.size(), 4);
        // Drawing takes the pen and brush the canvas already has and must not put its own in their
        // place.
        for (const auto& call : c.calls) {
            QCOMPARE(call.pen, c.Pen);
            QCOMPARE(call.brush, c.Brush);
        }
    }

    void hatchedLines() {
        RecordingCanvas c;
        const TWDTransform t({0, 10, 10, 0}, {0, 0, 100, 100});
        // Device segments of 20 and 10 pixels, spacing 30: one tick each, at the first point.
        lineSet({{{1, 5}, {3, 5}, {3, 6}}})->DrawHatched(c, t, 30, 6);
        // The line itself is drawn first and the ticks follow, one for each segment.
        QCOMPARE(c.ops(), (QStringList{"polyPolyline", "line", "line"}));
        // The line starts at device point (10, 50) and runs level, so its tick is upright and
        // reaches 3 pixels to either side, 6 in total. The second segment rises from (30, 50), so
        // its tick lies level from 27 to 33.
        QCOMPARE(c.calls[1].points, (QList<QPoint>{{10, 47}, {10, 53}}));
        QCOMPARE(c.calls[2].points, (QList<QPoint>{{27, 50}, {33, 50}}));
    }
};

// Runs the slots without creating an application object. The class is defined in a source file, so
// the generated meta-object code has to be included after it, at the end.
QTEST_APPLESS_MAIN(TestShapes)
#include "tst_shapes.moc"
