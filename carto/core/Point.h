#pragma once
// The point (a spatial object and the vertex type of every shape) and the free vector.

#include "carto/core/FloatGeom.h"
#include "carto/core/SpatialObj.h"

namespace kdv::carto {

class TVectorD2 {
public:
    TVectorD2() = default;
    TVectorD2(double x, double y) : m_x(x), m_y(y) {}
    TVectorD2(const TVectorD2& v) : m_x(v.m_x), m_y(v.m_y) {}
    TVectorD2& operator=(const TVectorD2&) = delete;
    virtual ~TVectorD2() = default;

    std::function<void(TVectorD2*)> OnChange;
    virtual void Changed();

    double X() const { return m_x; }
    double Y() const { return m_y; }
    void Assign(const TVectorD2& v) { SetXY(v.m_x, v.m_y); }
    void SetXY(double x, double y);
    void Negate() { SetXY(-m_x, -m_y); }
    void Add(const TVectorD2& v) { SetXY(m_x + v.m_x, m_y + v.m_y); }
    void Scale(double k) { SetXY(m_x * k, m_y * k); }
    double Dot(const TVectorD2& v) const { return m_x * v.m_x + m_y * v.m_y; }
    double SqrLength() const { return m_x * m_x + m_y * m_y; }
    double Length() const;
    // Keeps the direction; a negative length reverses it. Raises MathError on a zero vector.
    void SetLength(double length);

private:
    double m_x = 0;
    double m_y = 0;
};

class TPointD2 : public TSpatialObjE2 {
public:
    TPointD2() = default;
    TPointD2(double x, double y);
    explicit TPointD2(const TFloatPoint& p) : TPointD2(p.X, p.Y) {}
    TPointD2(const TPointD2& p) : TSpatialObjE2(p), m_x(p.m_x), m_y(p.m_y) {}

    const char* ClassName() const override { return "TPointD2"; }

    double X() const { return m_x; }
    double Y() const { return m_y; }
    TFloatPoint Pos() const { return {m_x, m_y}; }
    void SetX(double value) { SetXY(value, m_y); }
    void SetY(double value) { SetXY(m_x, value); }
    // Raises MathError for a coordinate that is not finite.
    void SetXY(double x, double y);
    void Assign(const TPointD2& p) { SetXY(p.m_x, p.m_y); }
    void Add(const TVectorD2& v) { SetXY(m_x + v.X(), m_y + v.Y()); }
    void Subtract(const TVectorD2& v) { SetXY(m_x - v.X(), m_y - v.Y()); }
    void VectorFrom(const TPointD2& p, TVectorD2& v) const { v.SetXY(m_x - p.m_x, m_y - p.m_y); }

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override { Add(v); }
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

private:
    double m_x = 0;
    double m_y = 0;
};

// Raises MathError unless every point moved by v keeps finite coordinates. A Translate checks
// first and then moves, so that it moves the whole object or nothing.
void checkTranslation(std::span<const TFloatPoint> points, const TVectorD2& v);

}  // namespace kdv::carto
