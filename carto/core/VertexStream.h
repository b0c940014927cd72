#pragma once
// The 17-byte vertex records of interactive editing: X, Y (Double) and a code byte.

#include <cstdint>
#include <span>
#include <vector>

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
// Parts (lines or rings) as records: first vertex firstCode, inner vcNext, last lastCode (a
// one-vertex part as a first and a last record on one spot); then the end record. Replaces the
// stream's content.
void writeVertexParts(ByteStream& stream, const std::vector<std::span<const TFloatPoint>>& parts,
                      std::uint8_t firstCode, std::uint8_t lastCode);
// The four corners of a box (codes 6, 7, 7, lastCode) and the end record; replaces the content.
void writeBoxVertices(ByteStream& stream, std::span<const TFloatPoint, 4> corners,
                      std::uint8_t lastCode);
// Runs of records from position 0, each closed by lastCode (included), up to the end record or
// the end of the stream; an unclosed last run is kept.
std::vector<std::vector<TFloatPoint>> readVertexParts(ByteStream& stream, std::uint8_t lastCode);
// True when no whole record is left: a stream without its closing record ends there.
bool atVertexStreamEnd(const ByteStream& stream);

}  // namespace kdv::carto
