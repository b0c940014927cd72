#pragma once
// Small helpers of the cartography tests: points in one call, the text of a raised error and the
// codes of a vertex stream.

#include <QList>
#include <QString>
#include <exception>
#include <functional>

#include "carto/core/ByteStream.h"
#include "carto/core/FloatGeom.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto::test {

inline TFloatPoint P(double x, double y) {
    return {x, y};
}

// The message of what fn raises; empty when it raises nothing.
inline QString errorText(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return QString(e.what());
    }
    return {};
}

// The code of every vertex record of the stream, from its start, the end record included.
inline QList<int> vertexCodes(ByteStream& stream) {
    QList<int> codes;
    stream.seek(0);
    while (!atVertexStreamEnd(stream))
        codes << readVertex(stream).Code;
    return codes;
}

}  // namespace kdv::carto::test
