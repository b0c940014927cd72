/*
 * Decides whether two vertex chains touch or cross by sweeping their segments from left to right.
 * sweepOrder sorts one chain's segments by left edge; chainsCross merges two such orders and tests
 * each incoming segment against the other chain's still active ones. Each order must belong to the
 * chain passed beside it, because its entries refer to vertices by index. chainsCrossPairwise
 * gives the plain all-pairs answer without sorting.
 */
#include "carto/core/SegmentSweep.h"

#include <algorithm>
#include <cmath>

#include "carto/core/Segment.h"

namespace kdv::carto {

namespace {

// Tests the incoming segment against the other chain's active ones, dropping those that end
// left of it.
bool testAgainst(std::span<const TFloatPoint> in, const SweepSegment& s,
                 std::span<const TFloatPoint> other, std::vector<SweepSegment>& active,
                 bool inIsA) {
    // Survivors are moved down in place; keep never passes i, so no unread entry is overwritten.
    std::size_t keep = 0;
    bool crossed = false;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const SweepSegment t = active[i];
        // Segments arrive by ascending xMin, so one that ends left of s cannot meet a later one
        // either. One ending exactly at s.xMin stays, because touching counts as crossing.
        if (t.xMax < s.xMin)
            continue;
        active[keep++] = t;
        if (crossed || t.yMax < s.yMin || t.yMin > s.yMax)
            continue;
        const TFloatPoint &p0 = in[s.index], &p1 = in[s.index + 1];
        const TFloatPoint &q0 = other[t.index], &q1 = other[t.index + 1];
        // The segment of chain a goes first whichever chain is incoming, so a pair gets the same
        // arithmetic as in chainsCrossPairwise.
        crossed = (inIsA ? IntersectSegSeg(p0, p1, q0, q1) : IntersectSegSeg(q0, q1, p0, p1)).Cross;
    }
    active.resize(keep);
    return crossed;
}

}  // namespace

// The chain (5, 0), (3, 0), (1, 0) yields segment 1 before segment 0, as their left edges are 1
// and 3. Equal left edges keep chain order.
std::vector<SweepSegment> sweepOrder(std::span<const TFloatPoint> chain) {
    std::vector<SweepSegment> order;
    if (chain.size() < 2)
        return order;
    order.reserve(chain.size() - 1);
    for (std::uint32_t k = 0; k + 1 < chain.size(); ++k) {
        const TFloatPoint &p = chain[k], &q = chain[k + 1];
        order.push_back({std::fmin(p.X, q.X), std::fmax(p.X, q.X), std::fmin(p.Y, q.Y),
                         std::fmax(p.Y, q.Y), k});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const SweepSegment& a, const SweepSegment& b) { return a.xMin < b.xMin; });
    return order;
}

bool chainsCross(std::span<const TFloatPoint> a, std::span<const SweepSegment> orderA,
                 std::span<const TFloatPoint> b, std::span<const SweepSegment> orderB) {
    // The buffers keep their capacity between calls on a thread, and must be cleared because an
    // earlier call leaves its entries behind.
    thread_local std::vector<SweepSegment> activeA, activeB;
    activeA.clear();
    activeB.clear();
    std::size_t i = 0, j = 0;
    while (i < orderA.size() || j < orderB.size()) {
        // On equal left edges a goes first; the segment of b then finds it already active, so the
        // pair is still tested.
        if (j >= orderB.size() || (i < orderA.size() && orderA[i].xMin <= orderB[j].xMin)) {
            const SweepSegment& s = orderA[i++];
            if (testAgainst(a, s, b, activeB, true))
                return true;
            activeA.push_back(s);
        } else {
            const SweepSegment& s = orderB[j++];
            if (testAgainst(b, s, a, activeA, false))
                return true;
            activeB.push_back(s);
        }
    }
    return false;
}

// Writing the bounds as i + 1 < size keeps an empty chain from wrapping around zero; a chain of
// fewer than two vertices crosses nothing.
bool chainsCrossPairwise(std::span<const TFloatPoint> a, std::span<const TFloatPoint> b) {
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j)
            if (IntersectSegSeg(a[i], a[i + 1], b[j], b[j + 1]).Cross)
                return true;
    return false;
}

}  // namespace kdv::carto
