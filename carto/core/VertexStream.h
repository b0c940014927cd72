#pragma once
// The 17-byte vertex records of interactive editing: X, Y (Double) and a code byte.

#include <cstdint>

#include "carto/core/FloatGeom.h"

namespace kdv::carto {

class ByteStream;

enum TVertexCode : std::uint8_t {
    vcEnd = 0,
    vcNext = 1,
    vcRingFirst = 2,
    vcRingLast = 3,
    vcLineFirst = 4,
    vcLineLast = 5,
    vcBoxFirst = 6,
    vcBoxNext = 7,
    vcEllipseLast = 8,
    vcTextLast = 9
};

struct TVertexRec {
    double X = 0;
    double Y = 0;
    std::uint8_t Code = vcEnd;
};

inline constexpr int kVertexRecSize = 17;

void writeVertex(ByteStream& stream, const TFloatPoint& p, std::uint8_t code);
// Raises ceDataFormatError past the end of the stream or for a coordinate that is not finite.
TVertexRec readVertex(ByteStream& stream);
// True when no whole record is left: a stream without its closing record ends there.
bool atVertexStreamEnd(const ByteStream& stream);

}  // namespace kdv::carto
