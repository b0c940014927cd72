#include "carto/core/VertexStream.h"

#include <cmath>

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

bool atVertexStreamEnd(const ByteStream& stream) {
    return stream.remaining() < kVertexRecSize;
}

}  // namespace kdv::carto
