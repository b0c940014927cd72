#pragma once
// Map tables held in memory for the layer and viewport tests, and the one-part geometry stream
// they are filled with.

#include <initializer_list>
#include <memory>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"

namespace kdv::carto::test {

inline std::unique_ptr<TCGFTable> memoryTable(const QString& name) {
    auto t = std::make_unique<TCGFTable>();
    t->setObjectName(name);
    t->setReadOnly(false);
    t->setRamFile(true);
    t->CreateTable();
    return t;
}

// Int32 1, Int32 n, then the points as pairs of Doubles; read from the start.
inline ByteStream onePart(std::initializer_list<TFloatPoint> points) {
    ByteStream s;
    s.writeI32(1);
    s.writeI32(int(points.size()));
    for (const TFloatPoint& p : points) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
    }
    s.seek(0);
    return s;
}

}  // namespace kdv::carto::test
