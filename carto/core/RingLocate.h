#pragma once
// Where a point lies in a set of closed rings by the even-odd rule (a ring inside another makes
// a hole): the randomised ray cast, and for large sets a banded edge index that answers the
// same question with a horizontal ray.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "carto/core/FloatGeom.h"
#include "carto/core/SpatialObj.h"

namespace kdv::carto {

// A ring as a closed vertex list: the distinct vertices, then the first once more.
using RingSpan = std::span<const TFloatPoint>;

// Casts the ray from p along d through the ring's edges (edge k from vertex k - 1 to k).
// Sets onBorder when p lies on an edge, ambiguous when the ray passes through a vertex.
void RayCastRing(RingSpan ring, const TFloatPoint& p, const TFloatPoint& d, bool& ambiguous,
                 bool& onBorder, int& crossings);

// Random directions from a generator reseeded for every query, so that answers repeat.
TPointLocation locateByRayCast(std::span<const RingSpan> rings, const TFloatPoint& p);

// Edges bucketed by horizontal bands of the extents.
class RingBandIndex {
public:
    RingBandIndex(std::span<const RingSpan> rings, const TFloatRect& extents);
    TPointLocation locate(const TFloatPoint& p) const;

private:
    struct Edge {
        TFloatPoint a, b;
    };
    int bandOf(double y) const;
    std::vector<Edge> m_edges;
    std::vector<std::uint32_t> m_bandStart;  // per band, into m_bandEdges; one more at the end
    std::vector<std::uint32_t> m_bandEdges;
    double m_yMin = 0, m_bandHeight = 1;
    int m_bands = 1;
};

// The location cache an area object keeps. It holds for the revision of the rings it was built
// from: any change of a ring, announced to the owner or made with the relay detached, gives
// the rings a new revision (see TPolyLineD2::Revision) and the cache is dropped.
class RingLocator {
public:
    // extents: of all rings; the rings are asked for only when the cache has to be built.
    TPointLocation locate(const std::function<std::vector<RingSpan>()>& rings,
                          const TFloatRect& extents, std::uint64_t revision,
                          const TFloatPoint& p) const;

private:
    mutable std::unique_ptr<RingBandIndex> m_index;
    mutable int m_queries = 0;
    mutable std::uint64_t m_revision = 0;
};

}  // namespace kdv::carto
