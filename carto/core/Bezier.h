#pragma once
// Cubic Bezier curves and their chains (the smooth lines of the map tables), with the exact
// tests that work on the curves' power-basis polynomials.

#include <array>
#include <vector>

#include "carto/core/Numeric.h"
#include "carto/core/PolyLine.h"

namespace kdv::carto {

class TCircleRgnD2;

// B(t) = (1 - t)^3 P0 + 3t(1 - t)^2 P1 + 3t^2(1 - t) P2 + t^3 P3, 0 <= t <= 1.
class TBezierCurveD2 : public TSpatialObjE2 {
public:
    TBezierCurveD2();
    TBezierCurveD2(const TFloatPoint& p0, const TFloatPoint& p1, const TFloatPoint& p2,
                   const TFloatPoint& p3);
    TBezierCurveD2(const TBezierCurveD2& b);
    const char* ClassName() const override { return "TBezierCurveD2"; }

    // i = 0..3
    TPointD2& ControlPoint(int i);
    const TPointD2& ControlPoint(int i) const;
    void ToPolynomials(TPolynomialD& px, TPolynomialD& py) const;
    TFloatRect ExtentsRect() const;
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    bool IntersectsSegment(const TFloatPoint& a, const TFloatPoint& b) const;
    bool IntersectsSegment(const TLineSegD2& s) const;
    // Arc length and the arc-length moments of X and Y.
    void ArcMoments(double& length, double& sx, double& sy) const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    // MathError for a curve of zero length.
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    std::array<TFloatPoint, 4> positions() const;
    TPointD2 m_points[4];
};

// The integrand of a curve's arc-length centroid: (v, v X(t), v Y(t)) with v the speed.
class TBezierCentroidFn : public TExtToExtnFn {
public:
    TBezierCentroidFn() = default;
    explicit TBezierCentroidFn(const TBezierCurveD2& b) { SetCurve(b); }
    void SetCurve(const TBezierCurveD2& b) { b.ToPolynomials(m_x, m_y); }
    int Dimension() const override { return 3; }
    void Evaluate(Extended t, TExtArray& result) const override;

private:
    TPolynomialD m_x, m_y;
};

// Piece i uses control points 3i .. 3i + 3; trailing points that make no whole piece are kept
// and drawn but take no part in the piece-wise operations.
class TPolyBezierCurveD2 : public TSpatialObjE2 {
public:
    TPolyBezierCurveD2() = default;
    explicit TPolyBezierCurveD2(std::vector<TFloatPoint> points);
    TPolyBezierCurveD2(const TPolyBezierCurveD2& b) : TSpatialObjE2(b), m_points(b.m_points) {}
    const char* ClassName() const override { return "TPolyBezierCurveD2"; }

    int Count() const { return int(m_points.size()); }
    TFloatPoint ControlPoint(int i) const { return m_points.at(std::size_t(i)); }
    std::span<const TFloatPoint> ControlPoints() const { return m_points; }
    void SetControlPoint(int i, const TFloatPoint& p);
    void AddControlPoint(const TFloatPoint& p);
    int PieceCount() const { return Count() > 0 ? (Count() - 1) / 3 : 0; }
    void Clear();
    void GetPiece(int i, TBezierCurveD2& b) const;
    // Raises the list-index error for a chain without points.
    TFloatRect ExtentsRect() const;
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    bool IsNear(const TPointD2& p, double sqrTol) const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

    static std::unique_ptr<TPolyBezierCurveD2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                                 ByteStream& stream);
    // The control points of a geometry stream, read from position 0.
    static std::vector<TFloatPoint> ReadControlPoints(ByteStream& stream);

private:
    std::vector<TFloatPoint> m_points;
};

}  // namespace kdv::carto
