/*
 * Decides whether a point lies inside, outside or on the border of a set of rings by the parity of
 * edge crossings. RingLocator answers the first queries by casting rays and, for larger sets,
 * later builds a RingBandIndex that looks only at edges near the point's height. It drops that
 * index whenever the caller passes a different revision. The ray cast itself falls back to a
 * temporary index if no direction gives a clear count.
 */
#include "carto/core/RingLocate.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "carto/core/Segment.h"

namespace kdv::carto {

namespace {
// Sets with fewer edges are cast directly; larger ones get the band index once they have been
// asked often enough since their last change to repay building it.
constexpr std::size_t kIndexedEdges = 32;
// Counted per revision: queries 1 to 16 are cast, and the 17th builds the index.
constexpr int kQueriesBeforeIndex = 16;
// A fixed seed makes each call try the same directions, so the same point and rings get the same
// answer every time.
constexpr std::uint64_t kRaySeed = 0x4b4456;
constexpr int kMaxRayRetries = 1000;

bool outsideRect(const TFloatPoint& p, const TFloatRect& r) {
    return p.X < r.Left || p.X > r.Right || p.Y < r.Bottom || p.Y > r.Top;
}

// A closed square has 5 entries and 4 edges. Lists of fewer than two entries count as 0, since
// size - 1 would wrap round for an empty one.
std::size_t edgeCount(std::span<const RingSpan> rings) {
    std::size_t n = 0;
    for (const RingSpan& r : rings)
        n += r.size() < 2 ? 0 : r.size() - 1;
    return n;
}
}  // namespace

// The flags and the count run on from ring to ring, so the caller resets them only for a new
// direction.
void RayCastRing(RingSpan ring, const TFloatPoint& p, const TFloatPoint& d, bool& ambiguous,
                 bool& onBorder, int& crossings) {
    if (onBorder || ambiguous)
        return;
    for (std::size_t k = 1; k < ring.size(); ++k) {
        const RaySegHit h = IntersectRaySeg(p, d, ring[k - 1], ring[k]);
        if (!h.Hit)
            continue;
        // Tested before the segment parameter, so a point lying exactly on a vertex is on the
        // border and not ambiguous.
        if (h.RayParam == 0) {
            onBorder = true;
            return;
        }
        if (h.SegParam > 0 && h.SegParam < 1) {
            ++crossings;
        } else {
            // A ray through a vertex meets both edges there and may pass through or merely touch,
            // so the count can't be trusted and a new direction is needed.
            ambiguous = true;
            return;
        }
    }
}

TPointLocation locateByRayCast(std::span<const RingSpan> rings, const TFloatPoint& p) {
    std::mt19937_64 rng(kRaySeed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int attempt = 0; attempt < kMaxRayRetries; ++attempt) {
        const TFloatPoint d{unit(rng), unit(rng)};
        if (d.X == 0 && d.Y == 0)
            continue;
        bool ambiguous = false, onBorder = false;
        int crossings = 0;
        for (const RingSpan& ring : rings) {
            RayCastRing(ring, p, d, ambiguous, onBorder, crossings);
            if (ambiguous || onBorder)
                break;
        }
        if (onBorder)
            return plOnBorder;
        // Crossings are summed over all rings: a point in a hole meets, say, one hole edge and one
        // outer edge, which makes 2 and so outside.
        if (!ambiguous)
            return crossings % 2 ? plInside : plOutside;
    }
    // Only a point built to defeat every direction comes here.
    TFloatRect all{p.X, p.Y, p.X, p.Y};
    for (const RingSpan& r : rings)
        for (const TFloatPoint& v : r)
            all = UnionFloatRect(all, {v.X, v.Y, v.X, v.Y});
    return RingBandIndex(rings, all).locate(p);
}

RingBandIndex::RingBandIndex(std::span<const RingSpan> rings, const TFloatRect& extents) {
    // A zero-length edge is parallel to every ray: the ray cast never meets it either.
    for (const RingSpan& r : rings)
        for (std::size_t k = 1; k < r.size(); ++k)
            if (!SameFloatPoint(r[k - 1], r[k]))
                m_edges.push_back({r[k - 1], r[k]});
    m_yMin = extents.Bottom;
    const double height = extents.Top - extents.Bottom;
    // About two edges per band, between 1 and 65536 bands: 100 edges give 50.
    m_bands = int(std::clamp<std::size_t>(m_edges.size() / 2, 1, 1 << 16));
    m_bandHeight = height / m_bands;
    // A set with no height ends up in a single band. The negated test catches NaN too.
    if (!(m_bandHeight > 0) || !std::isfinite(m_bandHeight)) {
        m_bands = 1;
        m_bandHeight = 1;
    }
    // Edges per band are stored one place further on, so that summing turns them into start
    // positions: bands with 2, 1 and 3 edges give 0, 2, 1, 3 and then 0, 2, 3, 6.
    std::vector<std::uint32_t> counts(std::size_t(m_bands) + 1, 0);
    for (const Edge& e : m_edges)
        for (int b = bandOf(std::fmin(e.a.Y, e.b.Y)), top = bandOf(std::fmax(e.a.Y, e.b.Y));
             b <= top; ++b)
            ++counts[std::size_t(b) + 1];
    for (int b = 0; b < m_bands; ++b)
        counts[std::size_t(b) + 1] += counts[std::size_t(b)];
    // Saved now because the loop below advances counts as write positions. That loop must visit
    // the same bands as the counting loop, or the slots won't match.
    m_bandStart = counts;
    m_bandEdges.resize(counts.back());
    for (std::uint32_t i = 0; i < m_edges.size(); ++i) {
        const Edge& e = m_edges[i];
        for (int b = bandOf(std::fmin(e.a.Y, e.b.Y)), top = bandOf(std::fmax(e.a.Y, e.b.Y));
             b <= top; ++b)
            m_bandEdges[counts[std::size_t(b)]++] = i;
    }
}

// Heights outside the range go to the first or last band. With m_yMin 0 and 5 bands of height 2, y
// = 10 gives 5 and is put in band 4. Clamping precedes the cast, so huge values can't overflow
// int.
int RingBandIndex::bandOf(double y) const {
    const double b = std::floor((y - m_yMin) / m_bandHeight);
    return b < 0 ? 0 : b >= m_bands ? m_bands - 1 : int(b);
}

// An edge is listed in each band it spans, so those at the height of p are all in this one band.
TPointLocation RingBandIndex::locate(const TFloatPoint& p) const {
    const int band = bandOf(p.Y);
    int crossings = 0;
    for (std::uint32_t i = m_bandStart[std::size_t(band)]; i < m_bandStart[std::size_t(band) + 1];
         ++i) {
        const Edge& e = m_edges[m_bandEdges[i]];
        const double sx = e.b.X - e.a.X, sy = e.b.Y - e.a.Y;
        // The same product whose exact zero puts the point on the edge in the ray cast.
        const double side = sx * (p.Y - e.a.Y) - sy * (p.X - e.a.X);
        if (side == 0 && p.X >= std::fmin(e.a.X, e.b.X) && p.X <= std::fmax(e.a.X, e.b.X) &&
            p.Y >= std::fmin(e.a.Y, e.b.Y) && p.Y <= std::fmax(e.a.Y, e.b.Y))
            return plOnBorder;
        // Counts edges to the right of p. An end exactly at p.Y counts as below, so a ring passing
        // through a vertex at that height is counted once, and a peak there not at all.
        if ((e.a.Y > p.Y) != (e.b.Y > p.Y) && (sy > 0 ? side > 0 : side < 0))
            ++crossings;
    }
    return crossings % 2 ? plInside : plOutside;
}

TPointLocation RingLocator::locate(const std::function<std::vector<RingSpan>()>& rings,
                                   const TFloatRect& extents, std::uint64_t revision,
                                   const TFloatPoint& p) const {
    if (revision != m_revision) {
        m_index.reset();
        m_queries = 0;
        m_revision = revision;
    }
    // Points outside the box are answered before the count, so they don't bring the index any
    // nearer.
    if (outsideRect(p, extents))
        return plOutside;
    if (!m_index) {
        const std::vector<RingSpan> spans = rings();
        // The edge test comes first, so small sets never count queries and are always cast.
        if (edgeCount(spans) < kIndexedEdges || ++m_queries <= kQueriesBeforeIndex)
            return locateByRayCast(spans, p);
        m_index = std::make_unique<RingBandIndex>(spans, extents);
    }
    return m_index->locate(p);
}

}  // namespace kdv::carto
