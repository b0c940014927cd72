#pragma once
// Circles (the engine's search discs) and axis-aligned ellipses (stored map objects), each a
// region with its boundary twin.

#include "carto/core/IsoRect.h"

namespace kdv::carto {

class TCircleRgnD2;
class TIsoEllipseRgnD2;

// The boundary of a circle; holds no coordinates of its own.
class TCircleD2 : public TSpatialObjE2 {
public:
    explicit TCircleD2(const TCircleRgnD2& region) : m_region(&region) {}
    const char* ClassName() const override { return "TCircleD2"; }
    const TCircleRgnD2& Region() const { return *m_region; }

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    // Points inside the circle have a positive distance to the boundary.
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    const TCircleRgnD2* m_region;
};

class TCircleRgnD2 : public TSpatialObjE2 {
public:
    TCircleRgnD2();
    TCircleRgnD2(const TPointD2& centre, double radius);
    TCircleRgnD2(const TCircleRgnD2& c) : TCircleRgnD2(c.m_centre, c.m_radius) {}
    const char* ClassName() const override { return "TCircleRgnD2"; }

    TPointD2& Centre() { return m_centre; }
    const TPointD2& Centre() const { return m_centre; }
    double Radius() const { return m_radius; }
    void SetRadius(double value);
    const TCircleD2& Outline() const { return m_outline; }
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }
    TFloatRect ExtentsRect() const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override { p.Assign(m_centre); }
    void Translate(const TVectorD2& v) override { m_centre.Add(v); }
    bool Intersects(const TSpatialObjE2& obj) const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    TPointD2 m_centre;
    double m_radius = 1;
    TCircleD2 m_outline{*this};
};

// The boundary curve of an ellipse.
class TIsoEllipseD2 : public TSpatialObjE2 {
public:
    explicit TIsoEllipseD2(const TIsoEllipseRgnD2& region) : m_region(&region) {}
    const char* ClassName() const override { return "TIsoEllipseD2"; }
    const TIsoEllipseRgnD2& Region() const { return *m_region; }

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    // Exact, through the real roots of a quartic in the curve's rational parameter.
    double SqrDistanceTo(const TPointD2& p) const override;
    // MathError for a zero-length segment or an ellipse of zero width or height.
    bool CrossesSegment(const TFloatPoint& p0, const TFloatPoint& p1) const;
    bool CrossesSegment(const TLineSegD2& s) const;
    bool CrossesCircleBoundary(const TCircleD2& c) const;

private:
    const TIsoEllipseRgnD2* m_region;
};

// Width and Height are the full axis lengths along X and Y.
class TIsoEllipseRgnD2 : public TSpatialObjE2 {
public:
    TIsoEllipseRgnD2();
    TIsoEllipseRgnD2(const TFloatPoint& centre, double width, double height);
    TIsoEllipseRgnD2(const TIsoEllipseRgnD2& e)
        : TIsoEllipseRgnD2(e.m_centre.Pos(), e.m_width, e.m_height) {}
    const char* ClassName() const override { return "TIsoEllipseRgnD2"; }

    TPointD2& Centre() { return m_centre; }
    const TPointD2& Centre() const { return m_centre; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void SetWidth(double value);
    void SetHeight(double value);
    const TIsoEllipseD2& Outline() const { return m_outline; }
    // MathError for an ellipse of zero width or height.
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    TFloatRect ExtentsRect() const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override { p.Assign(m_centre); }
    void Translate(const TVectorD2& v) override { m_centre.Add(v); }
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

    // The geometry stream is not read: the header's extents hold the ellipse.
    static std::unique_ptr<TIsoEllipseRgnD2> CreateFromObjInfo(const TSpatialObjInfo& info);

private:
    TPointD2 m_centre;
    double m_width = 1;
    double m_height = 1;
    TIsoEllipseD2 m_outline{*this};
};

// The device box of an ellipse with the given centre and full axes.
TRect ellipseDeviceBox(const TFloatPoint& centre, double width, double height,
                       const TWDTransform& t);

}  // namespace kdv::carto
