/*
 * Measures, tests, moves, draws and stores cubic Bezier curves and chains of them. A single curve
 * is turned into one polynomial in t for x and one for y, and its circle, segment and distance
 * questions become questions about the roots of a polynomial built from the two. Length and
 * centroid come from numerical integration of the speed along the curve. A chain keeps a flat list
 * of points and, for most geometric questions, copies each group of four into a temporary curve
 * and combines the answers. Extents, translation, drawing and storage work on the whole list,
 * including points that complete no piece.
 */
#include "carto/core/Bezier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/PolyLineSet.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

namespace {

// The engine-wide precision of curve root finding and arc-length integration.
constexpr std::uint8_t kDefaultDigits = 16;
// Rounds of the arc-length integral. A smooth curve meets the tolerance in about 14; where the
// curve stops and turns back (a cusp) its speed has a kink, the rule then gains only a factor 4
// a round and never meets 10^-16. At 16 rounds (2^17 intervals, some 130,000 evaluations a
// piece) such a centroid is still within about 1e-11 of the curve's size.
constexpr int kSimpsonRounds = 16;

// Coefficients run from the constant term to the cube. Control values 0, 1, 2, 3 give {0, 3, 0,
// 0}, that is 3t.
TPolynomialD cubicOf(double p0, double p1, double p2, double p3) {
    return TPolynomialD(
        TDoubleArray{p0, 3 * (p1 - p0), 3 * (p0 - 2 * p1 + p2), 3 * p1 - 3 * p2 + p3 - p0});
}

// An empty list has no extents and is reported as an index error.
TFloatRect pointsExtents(std::span<const TFloatPoint> points) {
    if (points.empty())
        throw std::out_of_range("List index out of bounds (0)");
    return FloatRectOfPoints(points);
}

// Divides the moments by the length. Zero length is raised as an error of its own kind, 0/0 or
// x/0, before any division is made.
TFloatPoint centroidOf(double length, double sx, double sy) {
    if (length == 0)
        throw MathError(sx == 0 && sy == 0 ? kInvalidFloatOperation : kFloatDivisionByZero);
    return {checkedFinite(sx / length), checkedFinite(sy / length)};
}

}  // namespace

// --- one cubic ------------------------------------------------------------------------------

TBezierCurveD2::TBezierCurveD2() {
    // Links each point to the curve, so that a change made through ControlPoint(i) is passed on by
    // the curve.
    for (TPointD2& p : m_points)
        p.OnChange = relay();
}

TBezierCurveD2::TBezierCurveD2(const TFloatPoint& p0, const TFloatPoint& p1, const TFloatPoint& p2,
                               const TFloatPoint& p3)
    : m_points{TPointD2(p0), TPointD2(p1), TPointD2(p2), TPointD2(p3)} {
    for (TPointD2& p : m_points)
        p.OnChange = relay();
}

// Copies positions only. The delegated constructor links the new points to the new curve; a copied
// OnChange would still refer to the source.
TBezierCurveD2::TBezierCurveD2(const TBezierCurveD2& b)
    : TBezierCurveD2(b.m_points[0].Pos(), b.m_points[1].Pos(), b.m_points[2].Pos(),
                     b.m_points[3].Pos()) {}

TPointD2& TBezierCurveD2::ControlPoint(int i) {
    if (i < 0 || i > 3)
        throw std::out_of_range("List index out of bounds");
    return m_points[i];
}

// Shares the range check of the other overload; the cast changes nothing in the curve.
const TPointD2& TBezierCurveD2::ControlPoint(int i) const {
    return const_cast<TBezierCurveD2*>(this)->ControlPoint(i);
}

void TBezierCurveD2::ToPolynomials(TPolynomialD& px, TPolynomialD& py) const {
    const auto& p = m_points;
    px = cubicOf(p[0].X(), p[1].X(), p[2].X(), p[3].X());
    py = cubicOf(p[0].Y(), p[1].Y(), p[2].Y(), p[3].Y());
}

std::array<TFloatPoint, 4> TBezierCurveD2::positions() const {
    return {m_points[0].Pos(), m_points[1].Pos(), m_points[2].Pos(), m_points[3].Pos()};
}

// The box of the control points always contains the curve but can be larger: with y values 0, 10,
// 10, 0 it reaches 10, while the curve rises only to 7.5. It therefore serves to rule contacts
// out, not to prove them.
TFloatRect TBezierCurveD2::ExtentsRect() const {
    return pointsExtents(positions());
}

// Tests against the filled circle: a curve wholly inside it also counts. After the quick box test
// and the end points, it asks whether the squared distance to the centre, less the squared radius,
// becomes zero for some t.
bool TBezierCurveD2::IntersectsCircle(const TCircleRgnD2& c) const {
    if (!FloatRectsOverlap(ExtentsRect(), c.ExtentsRect()))
        return false;
    if (c.Locate(m_points[0]) != plOutside || c.Locate(m_points[3]) != plOutside)
        return true;
    TPolynomialD px, py;
    ToPolynomials(px, py);
    // Moves the centre to the origin, so that f below is x² + y² - r², of degree six at most.
    px.SetCoef(0, px.GetCoef(0) - c.Centre().X());
    py.SetCoef(0, py.GetCoef(0) - c.Centre().Y());
    TPolynomialD f(px);
    f.Multiply(px);
    TPolynomialD y2(py);
    y2.Multiply(py);
    f.Add(y2);
    f.SetCoef(0, f.GetCoef(0) - c.Radius() * c.Radius());
    // Sturm's count is reliable only when neither end of the interval is a root, so the ends are
    // settled first.
    if (f.Evaluate(0) == 0 || f.Evaluate(1) == 0)
        return true;
    std::vector<TPolynomialD> sturm;
    // Counts the distinct roots between 0 and 1 without computing them, which is enough for a yes
    // or no.
    f.SturmSequence(sturm);
    return TPolynomialD::CountRoots(sturm, 0, 1) > 0;
}

// Finds where the curve crosses the line through a and b, then keeps crossings that lie on both
// the curve and the segment. For a = (0,0) and b = (10,0), the roots are the t where y is 0, and s
// is x / 10.
bool TBezierCurveD2::IntersectsSegment(const TFloatPoint& a, const TFloatPoint& b) const {
    if (!FloatRectsOverlap(ExtentsRect(), FloatRectFromPoints(a, b)))
        return false;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    TPolynomialD px, py;
    ToPolynomials(px, py);
    // G(t) = 0 where the curve meets the segment's supporting line.
    TPolynomialD g(px);
    g.SetCoef(0, g.GetCoef(0) - a.X);
    g.Scale(dy);
    TPolynomialD gy(py);
    gy.SetCoef(0, gy.GetCoef(0) - a.Y);
    gy.Scale(dx);
    g.Subtract(gy);
    // The segment parameter of such a point, from the larger component of the direction, so
    // that no direction divides by zero.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    TExtArray roots;
    g.Roots(roots, kDefaultDigits);
    for (Extended t : roots) {
        // The polynomial goes on beyond the curve; only t from 0 to 1 belongs to it.
        if (t < 0 || t > 1)
            continue;
        const Extended s = alongX ? (px.Evaluate(t) - a.X) / dx : (py.Evaluate(t) - a.Y) / dy;
        if (s >= 0 && s <= 1)
            return true;
    }
    return false;
}

bool TBezierCurveD2::IntersectsSegment(const TLineSegD2& s) const {
    return IntersectsSegment(s.Points(0).Pos(), s.Points(1).Pos());
}

// Integrates the three values of TBezierCentroidFn together over t from 0 to 1. The result is used
// whether or not the tolerance was met within kSimpsonRounds.
void TBezierCurveD2::ArcMoments(double& length, double& sx, double& sy) const {
    const TBezierCentroidFn fn(*this);
    TExtArray result;
    bool converged = false;
    IntegrateSimpson(fn, true, true, result, kSimpsonRounds, kDefaultDigits, converged, 0, 1);
    length = double(result[0]);
    sx = double(result[1]);
    sy = double(result[2]);
}

std::unique_ptr<TSpatialObjE2> TBezierCurveD2::Clone() const {
    return std::make_unique<TBezierCurveD2>(*this);
}

void TBezierCurveD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = ExtentsRect();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

// This is the centre of the curve as a line, weighted by arc length, not that of the area it may
// enclose.
void TBezierCurveD2::GetCentroid(TPointD2& p) const {
    double length, sx, sy;
    ArcMoments(length, sx, sy);
    const TFloatPoint c = centroidOf(length, sx, sy);
    p.SetXY(c.X, c.Y);
}

// The check covers all four points before the first one moves. The points move without relaying,
// so a single Changed follows instead of one notice per point, some with the curve half moved.
void TBezierCurveD2::Translate(const TVectorD2& v) {
    checkTranslation(positions(), v);
    for (TPointD2& p : m_points)
        withoutRelay(p, [&] { p.Add(v); });
    Changed();
}

void TBezierCurveD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    QList<QPoint> points;
    for (const TPointD2& p : m_points)
        points.append(t.ToDevice(p.Pos()));
    canvas.polyBezier(points);
}

// The nearest point is an end of the curve or a place where the derivative of the squared distance
// is zero. The ends give the first candidate, and the roots strictly between them can only lower
// it.
double TBezierCurveD2::SqrDistanceTo(const TPointD2& p) const {
    TPolynomialD qx, qy;
    ToPolynomials(qx, qy);
    // The shifted copies build the distance polynomial, while qx and qy stay unshifted to give the
    // real position at each root.
    TPolynomialD px(qx), py(qy);
    px.SetCoef(0, px.GetCoef(0) - p.X());
    py.SetCoef(0, py.GetCoef(0) - p.Y());
    TPolynomialD d(px);
    d.Multiply(px);
    TPolynomialD y2(py);
    y2.Multiply(py);
    d.Add(y2);
    d.Differentiate();
    double best = std::min(m_points[0].SqrDistanceTo(p), m_points[3].SqrDistanceTo(p));
    TExtArray roots;
    d.Roots(roots, kDefaultDigits);
    for (Extended t : roots) {
        if (t <= 0 || t >= 1)
            continue;
        const double dx = double(qx.Evaluate(t)) - p.X(), dy = double(qy.Evaluate(t)) - p.Y();
        best = std::min(best, dx * dx + dy * dy);
    }
    return best;
}

// Multiplying by the speed turns an integral over t into one over arc length, so the result does
// not depend on how fast t runs along the curve.
void TBezierCentroidFn::Evaluate(Extended t, TExtArray& result) const {
    const Extended dx = m_x.EvaluateDerivative(t), dy = m_y.EvaluateDerivative(t);
    const Extended v = std::sqrt(dx * dx + dy * dy);
    result.resize(3);
    result[0] = v;
    result[1] = v * m_x.Evaluate(t);
    result[2] = v * m_y.Evaluate(t);
}

// --- chain ----------------------------------------------------------------------------------

TPolyBezierCurveD2::TPolyBezierCurveD2(std::vector<TFloatPoint> points) {
    // All coordinates are checked before the list is taken over.
    for (const TFloatPoint& p : points) {
        checkedFinite(p.X);
        checkedFinite(p.Y);
    }
    m_points = std::move(points);
}

void TPolyBezierCurveD2::SetControlPoint(int i, const TFloatPoint& p) {
    // A negative index becomes a huge unsigned one, so at() rejects it like one past the end.
    m_points.at(std::size_t(i)) = {checkedFinite(p.X), checkedFinite(p.Y)};
    Changed();
}

void TPolyBezierCurveD2::AddControlPoint(const TFloatPoint& p) {
    m_points.push_back({checkedFinite(p.X), checkedFinite(p.Y)});
    Changed();
}

void TPolyBezierCurveD2::Clear() {
    m_points.clear();
    Changed();
}

// Neighbouring pieces share a point: piece 0 takes points 0 to 3 and piece 1 takes 3 to 6, so
// seven points make two pieces. b is overwritten, which lets callers reuse one object in their
// loops.
void TPolyBezierCurveD2::GetPiece(int i, TBezierCurveD2& b) const {
    for (int k = 0; k < 4; ++k)
        b.ControlPoint(k).Assign(TPointD2(ControlPoint(3 * i + k)));
}

TFloatRect TPolyBezierCurveD2::ExtentsRect() const {
    return pointsExtents(m_points);
}

bool TPolyBezierCurveD2::IntersectsCircle(const TCircleRgnD2& c) const {
    // The empty test must come first, because ExtentsRect raises an error for a chain without
    // points.
    if (m_points.empty() || !FloatRectsOverlap(ExtentsRect(), c.ExtentsRect()))
        return false;
    TBezierCurveD2 piece;
    for (int i = 0; i < PieceCount(); ++i) {
        GetPiece(i, piece);
        if (piece.IntersectsCircle(c))
            return true;
    }
    return false;
}

// The tolerance arrives squared, while the circle needs a plain radius: 25 gives 5.
bool TPolyBezierCurveD2::IsNear(const TPointD2& p, double sqrTol) const {
    return IntersectsCircle(TCircleRgnD2(p, std::sqrt(sqrTol)));
}

std::unique_ptr<TSpatialObjE2> TPolyBezierCurveD2::Clone() const {
    return std::make_unique<TPolyBezierCurveD2>(*this);
}

void TPolyBezierCurveD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = ExtentsRect();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

// Adds up lengths and moments and divides once, so each piece counts by its length: lengths 1 and
// 3 with centroids at x = 0 and 4 give 12 / 4 = 3. A piece of zero length adds nothing, but a
// chain without pieces ends in the MathError of centroidOf.
void TPolyBezierCurveD2::GetCentroid(TPointD2& p) const {
    double length = 0, sx = 0, sy = 0;
    TBezierCurveD2 piece;
    for (int i = 0; i < PieceCount(); ++i) {
        GetPiece(i, piece);
        double l, x, y;
        piece.ArcMoments(l, x, y);
        length += l;
        sx += x;
        sy += y;
    }
    const TFloatPoint c = centroidOf(length, sx, sy);
    p.SetXY(c.X, c.Y);
}

void TPolyBezierCurveD2::Translate(const TVectorD2& v) {
    // Checked for the whole list before any point is changed.
    checkTranslation(m_points, v);
    for (TFloatPoint& p : m_points) {
        p.X += v.X();
        p.Y += v.Y();
    }
    Changed();
}

void TPolyBezierCurveD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.polyBezier(toDevice(m_points, t));
}

std::unique_ptr<TSpatialObjE2> TPolyBezierCurveD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind, 0);
    return std::make_unique<TPolyBezierCurveD2_CGF>(*this);
}

// A chain without whole pieces returns the largest double, so it loses every comparison for the
// nearest object.
double TPolyBezierCurveD2::SqrDistanceTo(const TPointD2& p) const {
    double best = std::numeric_limits<double>::max();
    TBezierCurveD2 piece;
    for (int i = 0; i < PieceCount(); ++i) {
        GetPiece(i, piece);
        best = std::min(best, piece.SqrDistanceTo(p));
    }
    return best;
}

// The header and extents are always filled; the points are written only when a stream is given. A
// chain without points raises the error of ExtentsRect.
void TPolyBezierCurveD2::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    fillObjInfoHeader(info, otPolyBezier);
    info.Extents = ExtentsRect();
    if (!stream)
        return;
    // This is the leading value that ReadControlPoints skips, so the two must change together.
    stream->writeI32(1);
    writeCountedPart(*stream, m_points);
}

// Writes the chain as one part, between the line's first and last vertex codes.
void TPolyBezierCurveD2::SaveVertices(ByteStream& stream) const {
    writeVertexParts(stream, {m_points}, vcLineFirst, vcLineLast);
}

void TPolyBezierCurveD2::LoadVertices(ByteStream& stream) {
    // Only the first part is kept, and a stream without parts leaves the chain empty.
    auto parts = readVertexParts(stream, vcLineLast);
    m_points = parts.empty() ? std::vector<TFloatPoint>{} : std::move(parts.front());
    Changed();
}

std::unique_ptr<TPolyBezierCurveD2> TPolyBezierCurveD2::CreateFromObjInfo(const TSpatialObjInfo&,
                                                                          ByteStream& stream) {
    return std::make_unique<TPolyBezierCurveD2>(ReadControlPoints(stream));
}

std::vector<TFloatPoint> TPolyBezierCurveD2::ReadControlPoints(ByteStream& stream) {
    // Stored as one counted part after a leading value that is not used.
    stream.seek(0);
    stream.readI32();
    return readCountedPart(stream);
}

}  // namespace kdv::carto
