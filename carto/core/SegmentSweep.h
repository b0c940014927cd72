#pragma once
// Whether two vertex chains cross, by a sweep over their segments sorted by smallest X: the
// same segment test as the pairwise walk, made only for pairs whose boxes overlap.

#include <cstdint>
#include <span>
#include <vector>

#include "carto/core/FloatGeom.h"

namespace kdv::carto {

struct SweepSegment {
    double xMin, xMax, yMin, yMax;
    std::uint32_t index;  // the segment from vertex index to index + 1
};

// The segments of a chain with their boxes, by smallest X; a line keeps it until it changes.
std::vector<SweepSegment> sweepOrder(std::span<const TFloatPoint> chain);

bool chainsCross(std::span<const TFloatPoint> a, std::span<const SweepSegment> orderA,
                 std::span<const TFloatPoint> b, std::span<const SweepSegment> orderB);

// The plain walk: every segment of a against every segment of b, in order.
bool chainsCrossPairwise(std::span<const TFloatPoint> a, std::span<const TFloatPoint> b);

}  // namespace kdv::carto
