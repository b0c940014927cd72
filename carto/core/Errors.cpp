/*
 * Returns accepted values unchanged, so both checks can wrap an expression in place.
 */
#include "carto/core/Errors.h"

#include <cmath>

namespace kdv::carto {

double checkedFinite(double value, const char* text) {
    if (!std::isfinite(value))
        throw MathError(text);
    return value;
}

double checkedSingleRange(double value) {
    // Narrowing turns 1e39 into an infinity, which the outer check rejects; the caller still gets
    // the unrounded double.
    checkedFinite(double(float(checkedFinite(value))));
    return value;
}

}  // namespace kdv::carto
