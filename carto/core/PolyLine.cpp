/*
 * Implements the open vertex chain: editing, measuring, crossing tests and drawing. Its extents
 * and sweep order are computed on demand and cached, and touched() discards both and issues a new
 * revision. Any code that alters m_vertices must therefore end in touched(), either directly or
 * through Changed(), which also passes the change on to the base class. Free functions at the end
 * of the chain work do the centroid, distance and device conversion on plain spans.
 */
#include "carto/core/PolyLine.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "carto/core/Errors.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

namespace {
// Below this many segment pairs the plain walk is cheaper than sorting.
constexpr std::size_t kSweepPairs = 256;
}  // namespace

TPolyLineD2::TPolyLineD2(std::vector<TFloatPoint> vertices) {
    setVertices(std::move(vertices));
}

// The copy takes the vertices but gets a revision of its own, and its caches start out invalid.
TPolyLineD2::TPolyLineD2(const TPolyLineD2& l) : TSpatialObjE2(l), m_vertices(l.m_vertices) {
    touched();
}

void TPolyLineD2::touched() {
    // One counter serves all lines. If two new lines get 1 and 2, a change to the first gives it
    // 3, so no two lines share a number; the atomic keeps that true across threads.
    static std::atomic<std::uint64_t> clock{0};
    m_revision = ++clock;
    m_extentsValid = m_sweepOrderValid = false;
}

void TPolyLineD2::setVertices(std::vector<TFloatPoint> vertices) {
    // Every vertex is checked before the old ones are replaced, so a rejected list leaves the line
    // as it was.
    for (const TFloatPoint& p : vertices) {
        checkedFinite(p.X);
        checkedFinite(p.Y);
    }
    m_vertices = std::move(vertices);
    touched();
}

void TPolyLineD2::SetVertex(int i, const TFloatPoint& p) {
    // A negative index turns into a huge unsigned one, so at() rejects it just like an index past
    // the end.
    m_vertices.at(std::size_t(i)) = {checkedFinite(p.X), checkedFinite(p.Y)};
    Changed();
}

void TPolyLineD2::AddVertex(const TFloatPoint& p) {
    m_vertices.push_back({checkedFinite(p.X), checkedFinite(p.Y)});
    Changed();
}

void TPolyLineD2::Clear() {
    m_vertices.clear();
    Changed();
}

void TPolyLineD2::Assign(const TPolyLineD2& l) {
    m_vertices = l.m_vertices;
    Changed();
}

// Valid indexes run from 0 to Count() - 2, because the segment also needs vertex i + 1.
void TPolyLineD2::Segment(int i, TLineSegD2& s) const {
    s.Points(0).SetXY(Vertex(i).X, Vertex(i).Y);
    s.Points(1).SetXY(Vertex(i + 1).X, Vertex(i + 1).Y);
}

double TPolyLineD2::Length() const {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < m_vertices.size(); ++i)
        sum += std::hypot(m_vertices[i + 1].X - m_vertices[i].X,
                          m_vertices[i + 1].Y - m_vertices[i].Y);
    return sum;
}

void TPolyLineD2::Changed() {
    // The caches must be dropped before the base class is told, or code reacting to the change
    // could read old extents.
    touched();
    TSpatialObjE2::Changed();
}

TFloatRect TPolyLineD2::ExtentsRect() const {
    if (!m_extentsValid) {
        // An empty line has no extents, so callers that accept empty lines test for that first.
        if (m_vertices.empty())
            throw std::out_of_range("List index out of bounds (0)");
        m_extents = FloatRectOfPoints(m_vertices);
        m_extentsValid = true;
    }
    return m_extents;
}

// The returned reference is to the cached member, so its contents hold only until the vertices
// next change.
const std::vector<SweepSegment>& TPolyLineD2::sweepSegments() const {
    if (!m_sweepOrderValid) {
        m_sweepOrder = sweepOrder(m_vertices);
        m_sweepOrderValid = true;
    }
    return m_sweepOrder;
}

bool TPolyLineD2::CrossesLine(const TPolyLineD2& l) const {
    // This test has to come first, since ExtentsRect throws on an empty line.
    if (m_vertices.empty() || l.m_vertices.empty())
        return false;
    if (!FloatRectsOverlap(ExtentsRect(), l.ExtentsRect()))
        return false;
    // Vertices are counted, slightly more than the segments: 16 by 16 gives 256 and is walked
    // pairwise, while 16 by 17 gives 272 and uses the cached sweep orders.
    const std::size_t pairs = m_vertices.size() * l.m_vertices.size();
    if (pairs <= kSweepPairs)
        return chainsCrossPairwise(m_vertices, l.m_vertices);
    return chainsCross(m_vertices, sweepSegments(), l.m_vertices, l.sweepSegments());
}

// Only the four edges are tested, so a line lying wholly inside the rectangle gives false.
bool TPolyLineD2::CrossesRectBoundary(const TIsoRectD2& b) const {
    const TIsoRectRgnD2& r = b.Region();
    if (m_vertices.empty() || !FloatRectsOverlap(ExtentsRect(), r.AsFloatRect()))
        return false;
    for (int e = 0; e < 4; ++e) {
        const TFloatPoint c0 = r.CornerPoint(e), c1 = r.CornerPoint(e + 1);
        for (std::size_t i = 0; i + 1 < m_vertices.size(); ++i)
            if (IntersectSegSeg(c0, c1, m_vertices[i], m_vertices[i + 1]).Cross)
                return true;
    }
    return false;
}

std::unique_ptr<TSpatialObjE2> TPolyLineD2::Clone() const {
    return std::make_unique<TPolyLineD2>(*this);
}

void TPolyLineD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = ExtentsRect();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

TFloatPoint lengthWeightedCentroid(std::span<const std::span<const TFloatPoint>> chains) {
    double length = 0, sx = 0, sy = 0;
    for (const auto& c : chains)
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            const double l = std::hypot(c[i + 1].X - c[i].X, c[i + 1].Y - c[i].Y);
            length += l;
            // Adding both ends gives twice the midpoint, and the final division by 2 * length
            // corrects for it. For (0,0), (4,0), (4,2) the sums are 32 and 4 with length 6, giving
            // about (2.67, 0.33).
            sx += l * (c[i].X + c[i + 1].X);
            sy += l * (c[i].Y + c[i + 1].Y);
        }
    // Empty chains, single vertices and chains of coinciding vertices all arrive here with no
    // length to divide by.
    if (length == 0)
        throw MathError(kInvalidFloatOperation);
    return {sx / (2 * length), sy / (2 * length)};
}

void TPolyLineD2::GetCentroid(TPointD2& p) const {
    const std::span<const TFloatPoint> chain[] = {m_vertices};
    const TFloatPoint c = lengthWeightedCentroid(chain);
    p.SetXY(c.X, c.Y);
}

void TPolyLineD2::Translate(const TVectorD2& v) {
    checkTranslation(m_vertices, v);
    for (TFloatPoint& p : m_vertices) {
        p.X += v.X();
        p.Y += v.Y();
    }
    // Announced once, after all vertices have moved.
    Changed();
}

QList<QPoint> toDevice(std::span<const TFloatPoint> points, const TWDTransform& t) {
    QList<QPoint> out;
    out.reserve(qsizetype(points.size()));
    for (const TFloatPoint& p : points)
        out.append(t.ToDevice(p));
    return out;
}

void TPolyLineD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.polyline(toDevice(m_vertices, t));
}

double chainSqrDistance(std::span<const TFloatPoint> chain, const TFloatPoint& p) {
    // The largest double lets any nearer chain win when a caller takes the minimum over several.
    if (chain.empty())
        return std::numeric_limits<double>::max();
    // A lone vertex has no segment for the loop below, so it is measured as a segment of zero
    // length.
    if (chain.size() == 1)
        return SqrDistPointSeg(p, chain[0], chain[0]);
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        best = std::fmin(best, SqrDistPointSeg(p, chain[i], chain[i + 1]));
    return best;
}

double TPolyLineD2::SqrDistanceTo(const TPointD2& p) const {
    return chainSqrDistance(m_vertices, p.Pos());
}

}  // namespace kdv::carto
