#include "carto/core/Errors.h"

#include <cmath>

namespace kdv::carto {

double checkedFinite(double value, const char* text) {
    if (!std::isfinite(value))
        throw MathError(text);
    return value;
}

}  // namespace kdv::carto
