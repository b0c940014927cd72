/*
 * Maps world coordinates linearly to device pixels, either through the scales and origins a
 * TWDTransform computes once or by a single interpolation between two ranges. Both ways end in
 * RoundDevice, which yields the integer pixel.
 */
#include "carto/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "carto/core/Errors.h"

namespace kdv::carto {

namespace {
constexpr double kDeviceLimit = 1 << 30;
constexpr double kViewportLimit = 32760;
}  // namespace

int RoundDevice(double v) {
    // Clamping lets NaN through, and converting NaN or an out-of-range double to int is undefined,
    // hence this test and the clamp before the cast.
    if (std::isnan(v))
        throw MathError(kInvalidFloatOperation);
    return int(std::nearbyint(std::clamp(v, -kDeviceLimit, kDeviceLimit)));
}

TWDTransform::TWDTransform(const TFloatRect& world, const TRect& device)
    : m_worldLeft(world.Left), m_worldTop(world.Top), m_devLeft(device.Left), m_devTop(device.Top) {
    const double worldWidth = world.Right - world.Left, worldHeight = world.Bottom - world.Top;
    if (worldWidth == 0 || worldHeight == 0 || !std::isfinite(worldWidth) ||
        !std::isfinite(worldHeight))
        throw MathError(kFloatDivisionByZero);
    XScale = (device.Right - device.Left) / worldWidth;
    // Negative when world Y grows upwards and device Y downwards. World top 100 and bottom 0 on
    // device rows 0 to 200 give 200 / -100 = -2, so y = 75 lands on (75 - 100) * -2 = 50.
    YScale = (device.Bottom - device.Top) / worldHeight;
    // A device rectangle without width or height gives a zero scale, which has no inverse.
    if (XScale == 0 || YScale == 0)
        throw MathError(kFloatDivisionByZero);
    XOffset = device.Left - world.Left * XScale;
    YOffset = device.Top - world.Top * YScale;
    InvXScale = 1 / XScale;
    InvYScale = 1 / YScale;
    InvXOffset = -XOffset / XScale;
    InvYOffset = -YOffset / YScale;
}

int MapToDeviceX(int devLo, int devHi, double worldLo, double worldHi, double value) {
    if (worldHi == worldLo)
        throw MathError(kFloatDivisionByZero);
    // Values outside the world range are extrapolated, then limited by the clamp below.
    const double v = devLo + (value - worldLo) * (devHi - devLo) / (worldHi - worldLo);
    return RoundDevice(std::clamp(v, -kViewportLimit, kViewportLimit));
}

int MapToDeviceY(int devLo, int devHi, double worldLo, double worldHi, double value) {
    return MapToDeviceX(devLo, devHi, worldLo, worldHi, value);
}

}  // namespace kdv::carto
