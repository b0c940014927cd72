#include "carto/core/Canvas.h"

#include <cmath>

namespace kdv::carto {

namespace {
// Windows' MulDiv: a * b / c rounded to nearest, halves away from zero.
int mulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(std::llround(static_cast<double>(p) / c));
}
}  // namespace

int CanvasFont::sizeAt(int dpi) const {
    return -mulDiv(Height, 72, dpi);
}

}  // namespace kdv::carto
