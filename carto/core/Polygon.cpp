/*
 * Handles closed rings and the area inside them. closedRing brings vertex lists into the form the
 * ring relies on, with the first vertex repeated at the end, and the editing methods keep that
 * form. The region holds no vertices of its own: it reads its ring and passes the ring's revision
 * to the locator, so that cached lookups follow edits.
 */
#include "carto/core/Polygon.h"

#include "carto/core/Errors.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

// Both A, B, C and A, B, C, A become A, B, C, A. A single A becomes A, A, and an empty list stays
// empty.
std::vector<TFloatPoint> closedRing(std::vector<TFloatPoint> vertices) {
    if (vertices.size() >= 2 && vertices.front() == vertices.back())
        vertices.pop_back();
    if (!vertices.empty())
        vertices.push_back(vertices.front());
    return vertices;
}

TFloatPoint areaCentroid(std::span<const RingSpan> rings) {
    // Taken about the first vertex: the cross products of absolute map coordinates cancel
    // nearly everything they hold for a small area far from the origin.
    TFloatPoint o{0, 0};
    for (const RingSpan& r : rings)
        if (!r.empty()) {
            o = r.front();
            break;
        }
    double area = 0, sx = 0, sy = 0;
    for (const RingSpan& r : rings)
        for (std::size_t i = 0; i + 1 < r.size(); ++i) {
            // Each edge forms a triangle with o, weighted by its signed area e. For the ring
            // (10,10), (13,10), (10,13) only the middle edge counts: e = 4.5, sx = sy = 4.5,
            // giving the centroid (11, 11).
            const double x0 = r[i].X - o.X, y0 = r[i].Y - o.Y;
            const double x1 = r[i + 1].X - o.X, y1 = r[i + 1].Y - o.Y;
            const double e = (x0 * y1 - x1 * y0) / 2;
            area += e;
            sx += e * (x0 + x1) / 3;
            sy += e * (y0 + y1) / 3;
        }
    // Also reached when there are no rings or all are empty, since nothing was added up.
    if (area == 0)
        throw MathError(kFloatDivisionByZero);
    return {checkedFinite(o.X + sx / area), checkedFinite(o.Y + sy / area)};
}

TPointLocation TSimplePolyRgnD2::Locate(const TFloatPoint& p) const {
    if (m_ring->Count() == 0)
        return plOutside;
    return m_locator.locate([this] { return std::vector<RingSpan>{m_ring->Vertices()}; },
                            m_ring->ExtentsRect(), m_ring->Revision(), p);
}

void TSimplePolyRgnD2::GetExtents(TIsoRectRgnD2& r) const {
    m_ring->GetExtents(r);
}

void TSimplePolyRgnD2::GetCentroid(TPointD2& p) const {
    const RingSpan rings[] = {m_ring->Vertices()};
    const TFloatPoint c = areaCentroid(rings);
    p.SetXY(c.X, c.Y);
}

void TSimplePolyRgnD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.polygon(toDevice(m_ring->DistinctVertices(), t));
}

// Points inside or on the border are at distance 0; only outside points are measured to the ring.
double TSimplePolyRgnD2::SqrDistanceTo(const TPointD2& p) const {
    return Locate(p) == plOutside ? m_ring->SqrDistanceTo(p) : 0;
}

TSimplePolygonD2::TSimplePolygonD2(std::vector<TFloatPoint> vertices) {
    setVertices(closedRing(std::move(vertices)));
}

// Only the line part is copied. The region is built anew by its member initializer, so it refers
// to this ring and not to r.
TSimplePolygonD2::TSimplePolygonD2(const TSimplePolygonD2& r) : TPolyLineD2(r) {}

std::unique_ptr<TSimplePolygonD2> TSimplePolygonD2::CreateFromLine(const TPolyLineD2& l) {
    const auto v = l.Vertices();
    return std::make_unique<TSimplePolygonD2>(std::vector<TFloatPoint>(v.begin(), v.end()));
}

void TSimplePolygonD2::AssignRing(const TSimplePolygonD2& r) {
    // The vertices of r are closed already and need no closedRing. They are copied out first, so r
    // may be this ring.
    setVertices(std::vector<TFloatPoint>(r.Vertices().begin(), r.Vertices().end()));
    Changed();
}

void TSimplePolygonD2::SetVertex(int i, const TFloatPoint& p) {
    // The first and the closing entry are one vertex.
    if (Count() > 1 && (i == 0 || i == Count() - 1)) {
        m_vertices.front() = m_vertices.back() = {checkedFinite(p.X), checkedFinite(p.Y)};
        Changed();
        return;
    }
    TPolyLineD2::SetVertex(i, p);
}

void TSimplePolygonD2::AddVertex(const TFloatPoint& p) {
    // The closing entry is left off so that p lands before it: A, B, A plus C gives A, B, C, A. A
    // p equal to the first vertex is taken as the closing entry and adds no vertex.
    std::vector<TFloatPoint> distinct(Vertices().begin(), Vertices().begin() + DistinctCount());
    distinct.push_back(p);
    setVertices(closedRing(std::move(distinct)));
    Changed();
}

std::unique_ptr<TSpatialObjE2> TSimplePolygonD2::Clone() const {
    return std::make_unique<TSimplePolygonD2>(*this);
}

}  // namespace kdv::carto
