// Pairwise tests of rectangles, line sets and region sets against ellipses, circles and Bezier
// curves. Each starts with the bounding-rectangle test where the shapes have extents.

#include "carto/core/Bezier.h"
#include "carto/core/Ellipse.h"
#include "carto/core/RegionSet.h"

namespace kdv::carto {

namespace {

// Feeds each pair of neighbouring vertices to fn and stops at the first hit. Writing the bound as
// k + 1 keeps the unsigned size from wrapping on an empty line; a line of one vertex gives no
// segment.
template <class Fn>
bool anySegment(const TPolyLineSetD2& s, Fn&& fn) {
    for (int i = 0; i < s.Count(); ++i) {
        const auto v = s.Lines(i).Vertices();
        for (std::size_t k = 0; k + 1 < v.size(); ++k)
            if (fn(v[k], v[k + 1]))
                return true;
    }
    return false;
}

// One piece object is refilled for every call, so fn must not keep a reference to it.
template <class Fn>
bool anyPiece(const TPolyBezierCurveD2& b, Fn&& fn) {
    TBezierCurveD2 piece;
    for (int i = 0; i < b.PieceCount(); ++i) {
        b.GetPiece(i, piece);
        if (fn(piece))
            return true;
    }
    return false;
}

}  // namespace

// --- rectangle ------------------------------------------------------------------------------

bool TIsoRectRgnD2::IntersectsEllipse(const TIsoEllipseRgnD2& e) const {
    if (!FloatRectsOverlap(e.ExtentsRect(), AsFloatRect()))
        return false;
    for (int i = 0; i < 4; ++i)
        if (e.Locate(CornerPoint(i)) != plOutside)
            return true;
    // No corner in the ellipse: it reaches in across an edge only where its centre lies in the
    // rectangle's band.
    const TPointD2& c = e.Centre();
    // For a rectangle from 0 to 10 both ways, an ellipse centred at (12, 5) and 6 wide reaches x =
    // 9 and meets it, since 5 lies in the band. A circle of diameter 2.4 centred at (11, 11)
    // overlaps by its box alone; its centre is in neither band, so the answer is false.
    if (m_yMin < c.Y() && c.Y() < m_yMax)
        return true;
    return m_xMin < c.X() && c.X() < m_xMax;
}

bool TIsoRectRgnD2::IntersectsBezier(const TBezierCurveD2& b) const {
    if (!FloatRectsOverlap(b.ExtentsRect(), AsFloatRect()))
        return false;
    // A curve lying wholly inside crosses no edge, so its end points are tested first. The edge
    // loop then relies on CornerPoint(4) being corner 0 again.
    if (Locate(b.ControlPoint(0)) != plOutside || Locate(b.ControlPoint(3)) != plOutside)
        return true;
    for (int i = 0; i < 4; ++i)
        if (b.IntersectsSegment(CornerPoint(i), CornerPoint(i + 1)))
            return true;
    return false;
}

bool TIsoRectRgnD2::IntersectsPolyBezier(const TPolyBezierCurveD2& b) const {
    if (b.Count() == 0 || !FloatRectsOverlap(b.ExtentsRect(), AsFloatRect()))
        return false;
    return anyPiece(b, [&](const TBezierCurveD2& piece) { return IntersectsBezier(piece); });
}

// --- line set -------------------------------------------------------------------------------

bool TPolyLineSetD2::AnyVertexInEllipse(const TIsoEllipseRgnD2& e) const {
    for (const auto& l : m_lines)
        for (const TFloatPoint& p : l->Vertices())
            if (e.Locate(p) != plOutside)
                return true;
    return false;
}

bool TPolyLineSetD2::CrossesEllipseBoundary(const TIsoEllipseRgnD2& e) const {
    return anySegment(*this, [&](const TFloatPoint& a, const TFloatPoint& b) {
        // A segment of no length is skipped because CrossesSegment would divide zero by zero for
        // it and throw.
        return !(a == b) && e.Outline().CrossesSegment(a, b);
    });
}

bool TPolyLineSetD2::IntersectsEllipse(const TIsoEllipseRgnD2& e) const {
    if (m_lines.empty() || !FloatRectsOverlap(ExtentsRect(), e.ExtentsRect()))
        return false;
    // The vertex test finds lines wholly inside the ellipse, which never cross its boundary; the
    // crossing test finds segments that pass through with both ends outside.
    return AnyVertexInEllipse(e) || CrossesEllipseBoundary(e);
}

bool TPolyLineSetD2::CrossesBezier(const TBezierCurveD2& b) const {
    return anySegment(*this, [&](const TFloatPoint& p, const TFloatPoint& q) {
        return b.IntersectsSegment(p, q);
    });
}

bool TPolyLineSetD2::IntersectsPolyBezier(const TPolyBezierCurveD2& b) const {
    if (m_lines.empty() || b.Count() == 0 || !FloatRectsOverlap(ExtentsRect(), b.ExtentsRect()))
        return false;
    return anyPiece(b, [&](const TBezierCurveD2& piece) { return CrossesBezier(piece); });
}

// --- region set -----------------------------------------------------------------------------

bool TSimplePolyRgnSetD2::IntersectsCircle(const TCircleRgnD2& c) const {
    // The centre test is needed for a circle deep inside the region, further from the outline than
    // its own radius.
    return m_outline->IsNear(c.Centre(), c.Radius() * c.Radius()) ||
           Locate(c.Centre()) != plOutside;
}

bool TSimplePolyRgnSetD2::IntersectsEllipse(const TIsoEllipseRgnD2& e) const {
    if (m_outline->Count() == 0 || !FloatRectsOverlap(m_outline->ExtentsRect(), e.ExtentsRect()))
        return false;
    // Three cases are covered: the region reaches into the ellipse with a vertex, the ellipse lies
    // around a centre within the region, or the outlines cross with neither being true.
    return m_outline->AnyVertexInEllipse(e) || Locate(e.Centre()) != plOutside ||
           m_outline->CrossesEllipseBoundary(e);
}

bool TSimplePolyRgnSetD2::IntersectsBezier(const TBezierCurveD2& b) const {
    if (m_outline->Count() == 0 || !FloatRectsOverlap(m_outline->ExtentsRect(), b.ExtentsRect()))
        return false;
    if (Locate(b.ControlPoint(0)) != plOutside || Locate(b.ControlPoint(3)) != plOutside)
        return true;
    return m_outline->CrossesBezier(b);
}

bool TSimplePolyRgnSetD2::IntersectsPolyBezier(const TPolyBezierCurveD2& b) const {
    // This tests the region itself against the curve's box, not just box against box, so a curve
    // in the notch of an L-shaped region can be dismissed before its pieces are visited.
    if (b.Count() == 0 || !IntersectsRect(TIsoRectRgnD2(b.ExtentsRect())))
        return false;
    return anyPiece(b, [&](const TBezierCurveD2& piece) { return IntersectsBezier(piece); });
}

}  // namespace kdv::carto
