/*
 * Writes and reads the vertex records that carry a shape's outline through interactive editing.
 * The writers replace the stream's content and close it with an end record; readVertexParts
 * rewinds and splits the records into runs again by their code byte.
 */
#include "carto/core/VertexStream.h"

#include <cmath>
#include <utility>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

void writeVertex(ByteStream& stream, const TFloatPoint& p, std::uint8_t code) {
    stream.writeF64(p.X);
    stream.writeF64(p.Y);
    stream.writeU8(code);
}

TVertexRec readVertex(ByteStream& stream) {
    TVertexRec r;
    r.X = stream.readF64();
    r.Y = stream.readF64();
    r.Code = stream.readU8();
    if (!std::isfinite(r.X) || !std::isfinite(r.Y))
        throw ceDataFormatError(kInvalidCoordinate);
    return r;
}

void writeVertexParts(ByteStream& stream, const std::vector<std::span<const TFloatPoint>>& parts,
                      std::uint8_t firstCode, std::uint8_t lastCode) {
    stream.clear();
    for (const auto& v : parts) {
        if (v.empty())
            continue;
        writeVertex(stream, v.front(), firstCode);
        // Stops before the last vertex, which gets its own code below; with one or two vertices
        // the loop does not run.
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            writeVertex(stream, v[i], vcNext);
        writeVertex(stream, v.back(), lastCode);
    }
    // The coordinates are only filler: readVertexParts stops at the code before using them.
    writeVertex(stream, {0, 0}, vcEnd);
}

void writeBoxVertices(ByteStream& stream, std::span<const TFloatPoint, 4> corners,
                      std::uint8_t lastCode) {
    stream.clear();
    writeVertex(stream, corners[0], vcBoxFirst);
    writeVertex(stream, corners[1], vcBoxNext);
    writeVertex(stream, corners[2], vcBoxNext);
    writeVertex(stream, corners[3], lastCode);
    writeVertex(stream, {0, 0}, vcEnd);
}

std::vector<std::vector<TFloatPoint>> readVertexParts(ByteStream& stream, std::uint8_t lastCode) {
    stream.seek(0);
    std::vector<std::vector<TFloatPoint>> parts;
    std::vector<TFloatPoint> current;
    while (!atVertexStreamEnd(stream)) {
        const TVertexRec r = readVertex(stream);
        if (r.Code == vcEnd)
            break;
        current.push_back({r.X, r.Y});
        // The closing vertex is already in the run, and the exchange leaves current empty for the
        // next one. With lastCode 5, the codes 4, 1, 5, 4, 5, 0 give runs of three and two points.
        // First codes are not checked.
        if (r.Code == lastCode)
            parts.push_back(std::exchange(current, {}));
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

bool atVertexStreamEnd(const ByteStream& stream) {
    // Comparing with a whole record makes a leftover of 1 to 16 bytes count as the end, so
    // readVertex is not called on it.
    return stream.remaining() < kVertexRecSize;
}

}  // namespace kdv::carto
