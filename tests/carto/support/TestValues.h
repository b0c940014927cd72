#pragma once
// Small helpers of the cartography tests: points in one call and the text of a raised error.

#include <QString>
#include <exception>
#include <functional>

#include "carto/core/FloatGeom.h"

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

}  // namespace kdv::carto::test
