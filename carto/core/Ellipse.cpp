/*
 * Implements circles and axis-parallel ellipses, each as a region and as the curve that bounds it.
 * The region holds centre and size and answers inside or outside; the curve reads them from its
 * region and handles distances and crossings, which the region calls on where containment does not
 * settle the question. Ellipse distance and circle crossing both come down to a quartic in one
 * parameter s. Changes of centre or size are announced through Changed, so code that sets several
 * values at once has to hold back the intermediate notices.
 */
#include "carto/core/Ellipse.h"

#include <algorithm>
#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/Numeric.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

namespace {
constexpr std::uint8_t kRootDigits = 16;

// Roots of p in [0, 1] where it changes sign, by bisection on a fine grid: the closed-form
// quartic loses them when the leading coefficient is small beside the others.
void bracketedRoots(const TPolynomialD& p, TExtArray& roots) {
    constexpr int kCells = 64;
    Extended lo = 0, flo = p.Evaluate(0);
    for (int i = 1; i <= kCells; ++i) {
        Extended hi = Extended(i) / kCells, fhi = p.Evaluate(hi);
        // A zero on a grid point is taken by the cell that starts there, and the fhi != 0 test
        // below keeps the cell before from reporting it twice. A zero exactly at 1 has no
        // following cell; the caller covers it by testing s = 1 itself.
        if (flo == 0)
            roots.push_back(lo);
        else if ((flo < 0) != (fhi < 0) && fhi != 0) {
            Extended a = lo, b = hi, fa = flo;
            // The sign at a stays that of fa, so the root remains between a and b. The count is
            // needed because neighbouring numbers have a midpoint that rounds to one of them, and
            // a < b would then hold for ever.
            for (int k = 0; k < 80 && a < b; ++k) {
                const Extended m = (a + b) / 2, fm = p.Evaluate(m);
                if ((fm < 0) == (fa < 0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            roots.push_back((a + b) / 2);
        }
        lo = hi;
        flo = fhi;
    }
}

// Through the four setters: the rectangle hears of each bound.
void setBoundsOneByOne(TIsoRectRgnD2& r, const TFloatRect& e) {
    r.SetXMin(e.Left);
    r.SetXMax(e.Right);
    r.SetYMin(e.Bottom);
    r.SetYMax(e.Top);
}

double divided(double a, double b) {
    // Raises an error where plain floating-point division would go on with infinity or NaN, so an
    // ellipse of zero width or height ends in an exception.
    if (b == 0)
        throw MathError(a == 0 ? kInvalidFloatOperation : kFloatDivisionByZero);
    return a / b;
}
}  // namespace

TRect ellipseDeviceBox(const TFloatPoint& c, double width, double height, const TWDTransform& t) {
    // World y grows upwards, so the top edge is the larger y. Centre (10, 5), width 4 and height 2
    // give the world corners (8, 6) and (12, 4) before conversion.
    return {t.XToDevice(c.X - width / 2), t.YToDevice(c.Y + height / 2),
            t.XToDevice(c.X + width / 2), t.YToDevice(c.Y - height / 2)};
}

// --- circle ---------------------------------------------------------------------------------

void TCircleD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Brush.Style = bsClear;
    const double r = m_region->Radius();
    canvas.ellipse(ellipseDeviceBox(m_region->Centre().Pos(), 2 * r, 2 * r, t));
}

double TCircleD2::SqrDistanceTo(const TPointD2& p) const {
    // The distance is to the curve, so points inside count too: with radius 5, a point 3 from the
    // centre gives 4 and one 8 away gives 9.
    const double d = std::sqrt(m_region->Centre().SqrDistanceTo(p)) - m_region->Radius();
    return d * d;
}

TCircleRgnD2::TCircleRgnD2() {
    // The centre has its own change event; without this hook, moving it directly would go
    // unnoticed by the region's listeners.
    m_centre.OnChange = relay();
}

TCircleRgnD2::TCircleRgnD2(const TPointD2& centre, double radius)
    : m_centre(centre.X(), centre.Y()), m_radius(checkedFinite(radius)) {
    m_centre.OnChange = relay();
}

void TCircleRgnD2::SetRadius(double value) {
    m_radius = checkedFinite(value);
    Changed();
}

TPointLocation TCircleRgnD2::Locate(const TFloatPoint& p) const {
    const double dx = m_centre.X() - p.X, dy = m_centre.Y() - p.Y;
    // Comparing squares avoids a root and its rounding: with radius 5, a point offset by (3, 4)
    // gives exactly 25 and is on the border.
    const double d2 = dx * dx + dy * dy, r2 = m_radius * m_radius;
    if (d2 > r2)
        return plOutside;
    return d2 == r2 ? plOnBorder : plInside;
}

TFloatRect TCircleRgnD2::ExtentsRect() const {
    return {m_centre.X() - m_radius, m_centre.Y() + m_radius, m_centre.X() + m_radius,
            m_centre.Y() - m_radius};
}

std::unique_ptr<TSpatialObjE2> TCircleRgnD2::Clone() const {
    return std::make_unique<TCircleRgnD2>(*this);
}

void TCircleRgnD2::GetExtents(TIsoRectRgnD2& r) const {
    setBoundsOneByOne(r, ExtentsRect());
}

void TCircleRgnD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.ellipse(ellipseDeviceBox(m_centre.Pos(), 2 * m_radius, 2 * m_radius, t));
}

double TCircleRgnD2::SqrDistanceTo(const TPointD2& p) const {
    return Locate(p) == plInside ? 0 : m_outline.SqrDistanceTo(p);
}

// --- ellipse --------------------------------------------------------------------------------

void TIsoEllipseD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Brush.Style = bsClear;
    canvas.ellipse(
        ellipseDeviceBox(m_region->Centre().Pos(), m_region->Width(), m_region->Height(), t));
}

double TIsoEllipseD2::SqrDistanceTo(const TPointD2& p) const {
    const double w = m_region->Width(), h = m_region->Height();
    // Folded into the first quadrant, where the nearest curve point has 0 <= s <= 1.
    const double px = std::fabs(p.X() - m_region->Centre().X());
    const double py = std::fabs(p.Y() - m_region->Centre().Y());
    // The quadrant is traced by x = w(1 - s²) / (2(1 + s²)) and y = hs / (1 + s²), from the right
    // vertex at s = 0 to the top at s = 1. The coefficients, constant term first, are those of the
    // distance's derivative, whose zeros are the candidate points. With w = 4, h = 2 and the point
    // (3, 0), s = 0 is a root and the squared distance is 1.
    const TPolynomialD q(
        TDoubleArray{-h * py, h * h + 2 * w * px - w * w, 0, w * w + 2 * w * px - h * h, h * py});
    const auto sqrDist = [&](double s) {
        const double dx = px - (1 - s * s) * w / (2 * (1 + s * s));
        const double dy = py - s * h / (1 + s * s);
        return dx * dx + dy * dy;
    };
    TExtArray roots;
    q.Roots(roots, kRootDigits);
    // The two vertices bound the quadrant: a root found a rounding step beyond 0 or 1 (or none
    // at all, for the centre of a circle) still gives the right answer.
    double best = std::min(sqrDist(0), sqrDist(1));
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const double s = double(roots[i]);
        if (i == 0 || (s >= 0 && s <= 1))
            best = std::min(best, sqrDist(s));
    }
    // Every candidate is a point of the curve, so more of them can only mend a lost root.
    roots.clear();
    bracketedRoots(q, roots);
    for (Extended s : roots)
        best = std::min(best, sqrDist(double(s)));
    return best;
}

bool TIsoEllipseD2::CrossesSegment(const TFloatPoint& p0, const TFloatPoint& p1) const {
    const double a2 = m_region->Width() / 2 * (m_region->Width() / 2);
    const double b2 = m_region->Height() / 2 * (m_region->Height() / 2);
    const double dx = p0.X - m_region->Centre().X(), dy = p0.Y - m_region->Centre().Y();
    const double ex = p1.X - p0.X, ey = p1.Y - p0.Y;
    // Putting p0 + t(p1 - p0) into the ellipse equation gives at² + bt + k = 0, and a crossing
    // needs a root from 0 to 1. For w = 4, h = 2 about the origin, the segment from (-4, 0) to (4,
    // 0) has a = 16, b = -16, k = 3 and t1 = 0.75, which is x = 2. A segment wholly inside has its
    // roots outside that range and gives false.
    const double b = 2 * (divided(dx * ex, a2) + divided(dy * ey, b2));
    const double a = divided(ex * ex, a2) + divided(ey * ey, b2);
    const double k = divided(dx * dx, a2) + divided(dy * dy, b2) - 1;
    const double disc = b * b - 4 * k * a;
    if (disc < 0)
        return false;
    // A segment of no length has a = 0 and throws here, so callers must leave such segments out.
    const double t1 = divided(std::sqrt(disc) - b, 2 * a);
    if (t1 >= 0 && t1 <= 1)
        return true;
    const double t2 = (-b - std::sqrt(disc)) / (2 * a);
    return t2 >= 0 && t2 <= 1;
}

bool TIsoEllipseD2::CrossesSegment(const TLineSegD2& s) const {
    return CrossesSegment(s.Points(0).Pos(), s.Points(1).Pos());
}

bool TIsoEllipseD2::CrossesCircleBoundary(const TCircleD2& c) const {
    const double w = m_region->Width(), h = m_region->Height();
    const double dx = m_region->Centre().X() - c.Region().Centre().X();
    const double dy = m_region->Centre().Y() - c.Region().Centre().Y();
    const double r = c.Region().Radius();
    // Putting the ellipse's parametric point into the circle equation gives a quartic in s. Its
    // constant term t + u belongs to the right vertex and its leading term t - u to the left one,
    // each zero when that vertex is on the circle.
    const double t = dx * dx + dy * dy + w / 2 * (w / 2) - r * r;
    const double u = dx * w;
    if (t - u == 0)
        return true;  // the left vertex, the one point the parametrisation leaves out
    const TPolynomialD q(TDoubleArray{t + u, 2 * h * dy, h * h + 2 * t - w * w, 2 * h * dy, t - u});
    // Only the existence of a real root matters, so the roots are counted by a Sturm sequence and
    // never computed.
    std::vector<TPolynomialD> sturm;
    q.SturmSequence(sturm);
    return TPolynomialD::CountRealRoots(sturm) > 0;
}

TIsoEllipseRgnD2::TIsoEllipseRgnD2() {
    m_centre.OnChange = relay();
}

TIsoEllipseRgnD2::TIsoEllipseRgnD2(const TFloatPoint& centre, double width, double height)
    : m_centre(centre), m_width(checkedFinite(width)), m_height(checkedFinite(height)) {
    m_centre.OnChange = relay();
}

void TIsoEllipseRgnD2::SetWidth(double value) {
    m_width = checkedFinite(value);
    Changed();
}

void TIsoEllipseRgnD2::SetHeight(double value) {
    m_height = checkedFinite(value);
    Changed();
}

TPointLocation TIsoEllipseRgnD2::Locate(const TFloatPoint& p) const {
    const double dx = m_centre.X() - p.X, dy = m_centre.Y() - p.Y;
    const double q = divided(dx * dx, m_width * m_width) + divided(dy * dy, m_height * m_height);
    // The offsets are divided by full width and height, not half, so the border lies at 1/4: with
    // width 4, a point 2 to the side gives 4/16.
    if (q > 0.25)
        return plOutside;
    return q == 0.25 ? plOnBorder : plInside;
}

bool TIsoEllipseRgnD2::IntersectsCircle(const TCircleRgnD2& c) const {
    // The centre tests catch one shape lying wholly inside the other, where the boundaries do not
    // meet.
    if (c.Locate(m_centre) != plOutside || Locate(c.Centre()) != plOutside)
        return true;
    return m_outline.CrossesCircleBoundary(c.Outline());
}

TFloatRect TIsoEllipseRgnD2::ExtentsRect() const {
    return {m_centre.X() - m_width / 2, m_centre.Y() + m_height / 2, m_centre.X() + m_width / 2,
            m_centre.Y() - m_height / 2};
}

std::unique_ptr<TSpatialObjE2> TIsoEllipseRgnD2::Clone() const {
    return std::make_unique<TIsoEllipseRgnD2>(*this);
}

void TIsoEllipseRgnD2::GetExtents(TIsoRectRgnD2& r) const {
    setBoundsOneByOne(r, ExtentsRect());
}

void TIsoEllipseRgnD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.ellipse(ellipseDeviceBox(m_centre.Pos(), m_width, m_height, t));
}

std::unique_ptr<TSpatialObjE2> TIsoEllipseRgnD2::CreateFileObject(int kind) const {
    // Runs before the choice, since any kind other than 0 that gets past it is made a MINF object.
    checkFileObjectKind(kind);
    if (kind == 0)
        return std::make_unique<TIsoEllipseRgnD2_CGF>(*this);
    return std::make_unique<TIsoEllipseRgnD2_MINF>(*this);
}

double TIsoEllipseRgnD2::SqrDistanceTo(const TPointD2& p) const {
    return Locate(p) == plOutside ? m_outline.SqrDistanceTo(p) : 0;
}

void TIsoEllipseRgnD2::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    info.ObjectType = otEllipse;
    info.Centroid = m_centre.Pos();
    info.Extents = ExtentsRect();
    // Without a stream only the header is filled. With one, its old content is dropped and the
    // four bounds are written as left, top, right, bottom.
    if (!stream)
        return;
    stream->clear();
    for (double v : {info.Extents.Left, info.Extents.Top, info.Extents.Right, info.Extents.Bottom})
        stream->writeF64(v);
}

void TIsoEllipseRgnD2::SaveVertices(ByteStream& stream) const {
    const TFloatRect e = ExtentsRect();
    // LoadVertices depends on this order: it takes the width from corners 0 and 3 and the height
    // from corners 0 and 1.
    const TFloatPoint corners[4] = {
        {e.Left, e.Bottom}, {e.Left, e.Top}, {e.Right, e.Top}, {e.Right, e.Bottom}};
    writeBoxVertices(stream, corners, vcEllipseLast);
}

void TIsoEllipseRgnD2::LoadVertices(ByteStream& stream) {
    stream.seek(0);
    TVertexRec c[4];
    for (TVertexRec& r : c)
        r = readVertex(stream);
    // Both sizes are checked before anything is stored, so an exception here leaves the ellipse as
    // it was. Corners (8, 4), (8, 6), (12, 6), (12, 4) give width 4, height 2 and centre (10, 5).
    const double width = checkedFinite(c[3].X - c[0].X);
    const double height = checkedFinite(c[1].Y - c[0].Y);
    // The centre's own notice is held back, or listeners would see the new centre with the old
    // size; the single Changed below reports the finished state.
    withoutRelay(m_centre, [&] { m_centre.SetXY((c[0].X + c[3].X) / 2, (c[0].Y + c[1].Y) / 2); });
    m_width = width;
    m_height = height;
    Changed();
}

std::unique_ptr<TIsoEllipseRgnD2> TIsoEllipseRgnD2::CreateFromObjInfo(const TSpatialObjInfo& info) {
    // The centre is taken from the stored centroid and not worked out from the extents, so the two
    // must agree for the ellipse to fill its recorded box.
    return std::make_unique<TIsoEllipseRgnD2>(info.Centroid, info.Extents.Right - info.Extents.Left,
                                              info.Extents.Top - info.Extents.Bottom);
}

}  // namespace kdv::carto
