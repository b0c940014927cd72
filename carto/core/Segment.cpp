/*
 * Gives rays and line segments their change notification, measurement and drawing, and offers the
 * header's coordinate primitives on these objects. The objects hook their points to themselves on
 * construction, so moving an end or the origin is reported as a change of the whole object. The
 * intersection wrappers unpack the result structures into reference parameters. DrawTicks stands
 * apart and works purely in device coordinates.
 */
#include "carto/core/Segment.h"

#include <cmath>
#include <stdexcept>

#include "carto/core/IsoRect.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

TRayD2::TRayD2() {
    m_direction.OnChange = [this](TVectorD2*) { Changed(); };
    m_origin.OnChange = relay();
}

// The handlers are set again after the copy so that they capture this ray and not r.
TRayD2::TRayD2(const TRayD2& r)
    : TSpatialObjE2(r), m_direction(r.m_direction), m_origin(r.m_origin) {
    m_direction.OnChange = [this](TVectorD2*) { Changed(); };
    m_origin.OnChange = relay();
}

std::unique_ptr<TSpatialObjE2> TRayD2::Clone() const {
    return std::make_unique<TRayD2>(*this);
}

// For a ray from (0, 0) along (10, 0), the point (3, 4) gives 16, its squared distance to the
// line. The point (-3, 4) lies behind the origin and gives 25, its squared distance to the origin.
double TRayD2::SqrDistanceTo(const TPointD2& p) const {
    const double dx = p.X() - m_origin.X(), dy = p.Y() - m_origin.Y();
    // The direction scaled to a largest component of 1, so that no product overflows; a ray
    // without direction is its origin alone.
    const double scale = std::fmax(std::fabs(m_direction.X()), std::fabs(m_direction.Y()));
    if (scale == 0)
        return dx * dx + dy * dy;
    const double ux = m_direction.X() / scale, uy = m_direction.Y() / scale;
    if (dx * ux + dy * uy < 0)
        return dx * dx + dy * dy;
    // The cross product is the distance times the length of u. Dividing its square by the squared
    // length, which lies between 1 and 2 after scaling, avoids a square root.
    const double dn = dy * ux - dx * uy;
    return dn * dn / (ux * ux + uy * uy);
}

TLineSegD2::TLineSegD2() : TLineSegD2({0, 0}, {1, 0}) {}

TLineSegD2::TLineSegD2(const TFloatPoint& p0, const TFloatPoint& p1)
    : m_points{TPointD2(p0), TPointD2(p1)} {
    m_points[0].OnChange = relay();
    m_points[1].OnChange = relay();
}

// Passes coordinates to the main constructor, which hooks the new points to this segment. The base
// part is default constructed and not copied from s.
TLineSegD2::TLineSegD2(const TLineSegD2& s)
    : TLineSegD2(s.m_points[0].Pos(), s.m_points[1].Pos()) {}

TPointD2& TLineSegD2::Points(int index) {
    if (index != 0 && index != 1)
        throw std::out_of_range("List index out of bounds");
    return m_points[index];
}

// Casting away const is harmless here, as the other overload checks the index and returns a
// reference without changing anything.
const TPointD2& TLineSegD2::Points(int index) const {
    return const_cast<TLineSegD2*>(this)->Points(index);
}

double TLineSegD2::SqrLength() const {
    return m_points[0].SqrDistanceTo(m_points[1]);
}

std::unique_ptr<TSpatialObjE2> TLineSegD2::Clone() const {
    return std::make_unique<TLineSegD2>(*this);
}

void TLineSegD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatPoint a = m_points[0].Pos(), b = m_points[1].Pos();
    r.SetBounds(std::fmin(a.X, b.X), std::fmax(a.X, b.X), std::fmin(a.Y, b.Y), std::fmax(a.Y, b.Y));
}

void TLineSegD2::GetCentroid(TPointD2& p) const {
    p.SetXY((m_points[0].X() + m_points[1].X()) / 2, (m_points[0].Y() + m_points[1].Y()) / 2);
}

// Both ends are checked before either moves, so a translation refused by an exception leaves the
// segment whole. The points' own relays are held back during the move, so that listeners get one
// change and never see a half-moved segment.
void TLineSegD2::Translate(const TVectorD2& v) {
    const TFloatPoint ends[2] = {m_points[0].Pos(), m_points[1].Pos()};
    checkTranslation(ends, v);
    for (TPointD2& p : m_points)
        withoutRelay(p, [&] { p.Add(v); });
    Changed();
}

void TLineSegD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.line(t.ToDevice(m_points[0].Pos()), t.ToDevice(m_points[1].Pos()));
}

double TLineSegD2::SqrDistanceTo(const TPointD2& p) const {
    return SqrDistPointSeg(p, *this);
}

double SqrDistPointSeg(const TPointD2& p, const TLineSegD2& s) {
    return SqrDistPointSeg(p.Pos(), s.Points(0).Pos(), s.Points(1).Pos());
}

// For parallel segments t1 and t2 keep the caller's values, so test parallel before reading them.
// Otherwise they are set even without a crossing. Segments (0, 0)-(4, 0) and (1, -1)-(1, 3) cross
// with t1 = 0.25 and t2 = 0.25.
void IntersectSegSeg(const TLineSegD2& s1, const TLineSegD2& s2, bool& cross, bool& parallel,
                     double& t1, double& t2) {
    const SegSegHit h = IntersectSegSeg(s1.Points(0).Pos(), s1.Points(1).Pos(), s2.Points(0).Pos(),
                                        s2.Points(1).Pos());
    cross = h.Cross;
    parallel = h.Parallel;
    if (!h.Parallel) {
        t1 = h.T1;
        t2 = h.T2;
    }
}

// The parameters follow the same rule as in IntersectSegSeg. A ray from (0, 0) along (2, 0) meets
// (6, -1)-(6, 1) at rayParam 3 and segParam 0.5.
void IntersectRaySeg(const TRayD2& r, const TLineSegD2& s, bool& hit, bool& parallel,
                     double& rayParam, double& segParam) {
    const RaySegHit h = IntersectRaySeg(r.Origin().Pos(), {r.Direction().X(), r.Direction().Y()},
                                        s.Points(0).Pos(), s.Points(1).Pos());
    hit = h.Hit;
    parallel = h.Parallel;
    if (!h.Parallel) {
        rayParam = h.RayParam;
        segParam = h.SegParam;
    }
}

void DrawTicks(Canvas& canvas, QPoint a, QPoint b, unsigned spacing, unsigned tickLength) {
    double vx = b.x() - a.x(), vy = b.y() - a.y();
    const double length = std::sqrt(vx * vx + vy * vy);
    // A zero spacing would never advance along the segment.
    if (length == 0 || spacing == 0)
        return;
    // The tick vector needs the full segment vector, so it must be computed before vx and vy are
    // scaled down to one step.
    double nx = -vy * tickLength / length, ny = vx * tickLength / length;
    vx *= spacing / length;
    vy *= spacing / length;
    double sx = a.x() - nx / 2, sy = a.y() - ny / 2;
    // From (0, 0) to (10, 0) with spacing 4 and tick length 6, ticks stand at x = 0, 4 and 8, from
    // y = -3 to 3. The strict comparison leaves out a tick exactly at b. Positions stay unrounded
    // between steps so that rounding errors do not add up.
    for (double s = 0; s < length; s += spacing) {
        canvas.line({RoundDevice(sx), RoundDevice(sy)},
                    {RoundDevice(sx + nx), RoundDevice(sy + ny)});
        sx += vx;
        sy += vy;
    }
}

}  // namespace kdv::carto
