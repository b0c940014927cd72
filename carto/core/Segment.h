#pragma once
// Rays, segments and the segment primitives every intersection and distance rests on.

#include <QPoint>

#include "carto/core/Point.h"

namespace kdv::carto {

// Squared distance from p to the closed segment a-b.
inline double SqrDistPointSeg(const TFloatPoint& p, const TFloatPoint& a, const TFloatPoint& b) {
    const double ux = p.X - a.X, uy = p.Y - a.Y;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double t = ux * dx + uy * dy;
    if (t <= 0)
        return ux * ux + uy * uy;
    const double wx = p.X - b.X, wy = p.Y - b.Y;
    if (wx * dx + wy * dy > 0)
        return wx * wx + wy * wy;
    const double d = ux * ux + uy * uy - t * t / (dx * dx + dy * dy);
    return d > 0 ? d : 0;  // rounding must not give a negative square
}

struct SegSegHit {
    bool Cross = false;
    bool Parallel = false;
    double T1 = 0;  // along the first segment
    double T2 = 0;  // along the second segment
};

// Touching at an end point counts as crossing; parallel and collinear segments never cross.
inline SegSegHit IntersectSegSeg(const TFloatPoint& a0, const TFloatPoint& a1,
                                 const TFloatPoint& b0, const TFloatPoint& b1) {
    SegSegHit h;
    const double d1x = a1.X - a0.X, d1y = a1.Y - a0.Y;
    const double d2x = b1.X - b0.X, d2y = b1.Y - b0.Y;
    const double ex = b0.X - a0.X, ey = b0.Y - a0.Y;
    const double den = d1x * -d2y - d1y * -d2x;
    if (den == 0) {
        h.Parallel = true;
        return h;
    }
    h.T1 = (-d2y * ex + d2x * ey) / den;
    h.T2 = (d1x * ey - d1y * ex) / den;
    h.Cross = h.T1 >= 0 && h.T1 <= 1 && h.T2 >= 0 && h.T2 <= 1;
    return h;
}

struct RaySegHit {
    bool Hit = false;
    bool Parallel = false;
    double RayParam = 0;  // in units of the direction's length; 0: the origin lies on the edge
    double SegParam = 0;  // exactly 0 or 1: the ray passes through an end point
};

inline RaySegHit IntersectRaySeg(const TFloatPoint& origin, const TFloatPoint& direction,
                                 const TFloatPoint& s0, const TFloatPoint& s1) {
    RaySegHit h;
    const double sx = s1.X - s0.X, sy = s1.Y - s0.Y;
    const double ex = s0.X - origin.X, ey = s0.Y - origin.Y;
    const double m = direction.X * -sy + direction.Y * sx;
    if (m == 0) {
        h.Parallel = true;
        return h;
    }
    h.RayParam = (-sy * ex + sx * ey) / m;
    h.SegParam = (ey * direction.X - ex * direction.Y) / m;
    h.Hit = h.SegParam >= 0 && h.SegParam <= 1 && h.RayParam >= 0;
    return h;
}

// A half-line; the direction need not be a unit vector.
class TRayD2 : public TSpatialObjE2 {
public:
    TRayD2();
    TRayD2(const TRayD2& r);
    const char* ClassName() const override { return "TRayD2"; }

    TVectorD2& Direction() { return m_direction; }
    const TVectorD2& Direction() const { return m_direction; }
    TPointD2& Origin() { return m_origin; }
    const TPointD2& Origin() const { return m_origin; }

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void Translate(const TVectorD2& v) override { m_origin.Add(v); }
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    TVectorD2 m_direction{1, 0};
    TPointD2 m_origin;
};

class TLineSegD2 : public TSpatialObjE2 {
public:
    TLineSegD2();
    TLineSegD2(const TFloatPoint& p0, const TFloatPoint& p1);
    TLineSegD2(const TLineSegD2& s);
    const char* ClassName() const override { return "TLineSegD2"; }

    // index 0 or 1
    TPointD2& Points(int index);
    const TPointD2& Points(int index) const;
    double SqrLength() const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    TPointD2 m_points[2];
};

double SqrDistPointSeg(const TPointD2& p, const TLineSegD2& s);
void IntersectSegSeg(const TLineSegD2& s1, const TLineSegD2& s2, bool& cross, bool& parallel,
                     double& t1, double& t2);
void IntersectRaySeg(const TRayD2& r, const TLineSegD2& s, bool& hit, bool& parallel,
                     double& rayParam, double& segParam);

// Cross-ticks of a hatched line, centred on the device segment a-b and perpendicular to it.
void DrawTicks(Canvas& canvas, QPoint a, QPoint b, unsigned spacing, unsigned tickLength);

}  // namespace kdv::carto
