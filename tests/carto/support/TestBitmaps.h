#pragma once
// Small Windows BMP files built in the tests, for the custom picture symbols.

#include <QByteArray>

#include "carto/core/ByteStream.h"

namespace kdv::carto::test {

// A bottom-up 24-bit BMP of w x h white pixels; pixel(x, y) is the offset of a pixel's three
// bytes, y counted from the top.
struct WhiteBmp {
    int Width;
    int Height;
    QByteArray Bytes;

    WhiteBmp(int w, int h) : Width(w), Height(h), Bytes(54 + row() * h, '\xff') {
        Bytes[0] = 'B';
        Bytes[1] = 'M';
        le::putU32(Bytes, 2, std::uint32_t(Bytes.size()));
        le::putU32(Bytes, 6, 0);
        le::putU32(Bytes, 10, 54);
        le::putU32(Bytes, 14, 40);
        le::putI32(Bytes, 18, w);
        le::putI32(Bytes, 22, h);
        le::putU16(Bytes, 26, 1);
        le::putU16(Bytes, 28, 24);
        for (int k = 30; k < 54; ++k)
            Bytes[k] = 0;
    }
    int row() const { return (Width * 3 + 3) / 4 * 4; }
    qsizetype pixel(int x, int y) const { return 54 + qsizetype(Height - 1 - y) * row() + x * 3; }
    void setBlack(int x, int y) {
        for (int c = 0; c < 3; ++c)
            Bytes[pixel(x, y) + c] = 0;
    }
};

}  // namespace kdv::carto::test
