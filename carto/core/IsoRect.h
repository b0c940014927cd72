#pragma once
// The axis-aligned rectangle as a region (the engine's bounding box) and its boundary twin.

#include "carto/core/Segment.h"

namespace kdv::carto {

class TIsoRectRgnD2;
class TBezierCurveD2;
class TIsoEllipseRgnD2;
class TPolyBezierCurveD2;

// The boundary of a rectangle region; it holds no coordinates of its own.
class TIsoRectD2 : public TSpatialObjE2 {
public:
    explicit TIsoRectD2(const TIsoRectRgnD2& region) : m_region(&region) {}
    const char* ClassName() const override { return "TIsoRectD2"; }
    const TIsoRectRgnD2& Region() const { return *m_region; }

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    const TIsoRectRgnD2* m_region;
};

// Corners run counter-clockwise from the lower right: 0 (XMax, YMin), 1 (XMax, YMax),
// 2 (XMin, YMax), 3 (XMin, YMin), 4 = 0; edge i runs from corner i to corner i + 1.
// The bounds are kept as given: callers keep XMin <= XMax and YMin <= YMax.
class TIsoRectRgnD2 : public TSpatialObjE2 {
public:
    TIsoRectRgnD2() : TIsoRectRgnD2(-1, 1, -1, 1) {}
    TIsoRectRgnD2(double xMin, double xMax, double yMin, double yMax);
    TIsoRectRgnD2(const TIsoRectRgnD2& r) : TIsoRectRgnD2(r.m_xMin, r.m_xMax, r.m_yMin, r.m_yMax) {}
    explicit TIsoRectRgnD2(const TFloatRect& r) : TIsoRectRgnD2(r.Left, r.Right, r.Bottom, r.Top) {}
    const char* ClassName() const override { return "TIsoRectRgnD2"; }

    double XMin() const { return m_xMin; }
    double XMax() const { return m_xMax; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }
    void SetXMin(double v) { SetBounds(v, m_xMax, m_yMin, m_yMax); }
    void SetXMax(double v) { SetBounds(m_xMin, v, m_yMin, m_yMax); }
    void SetYMin(double v) { SetBounds(m_xMin, m_xMax, v, m_yMax); }
    void SetYMax(double v) { SetBounds(m_xMin, m_xMax, m_yMin, v); }
    // All four bounds, then one change.
    void SetBounds(double xMin, double xMax, double yMin, double yMax);
    void Assign(const TIsoRectRgnD2& r) { SetBounds(r.m_xMin, r.m_xMax, r.m_yMin, r.m_yMax); }
    void IncludeRect(const TIsoRectRgnD2& r);
    TFloatRect AsFloatRect() const { return {m_xMin, m_yMax, m_xMax, m_yMin}; }

    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }
    bool Overlaps(const TIsoRectRgnD2& r) const {
        return r.m_xMax >= m_xMin && r.m_xMin <= m_xMax && r.m_yMax >= m_yMin && r.m_yMin <= m_yMax;
    }
    TFloatPoint CornerPoint(int i) const;
    void Corner(int i, TPointD2& p) const { p.SetXY(CornerPoint(i).X, CornerPoint(i).Y); }
    void Edge(int i, TLineSegD2& s) const;
    const TIsoRectD2& Outline() const { return m_outline; }
    bool IntersectsEllipse(const TIsoEllipseRgnD2& e) const;
    bool IntersectsBezier(const TBezierCurveD2& b) const;
    bool IntersectsPolyBezier(const TPolyBezierCurveD2& b) const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override { r.Assign(*this); }
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    bool Intersects(const TSpatialObjE2& obj) const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    double m_xMin, m_xMax, m_yMin, m_yMax;
    TIsoRectD2 m_outline{*this};
};

}  // namespace kdv::carto
