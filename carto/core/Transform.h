#pragma once
// World-to-device mapping of one drawing pass, and the clamped linear mapping of the viewport.

#include "carto/core/Canvas.h"
#include "carto/core/FloatGeom.h"

namespace kdv::carto {

// Round half to even (the classic Round), clamped to a range QPainter and int can hold.
int RoundDevice(double v);

// Computed in double from the world and device origins, so that street-level views far from
// the map origin do not jitter.
class TWDTransform {
public:
    // Raises MathError for a world rectangle of zero width or height.
    TWDTransform(const TFloatRect& world, const TRect& device);

    double XScale = 0, InvXScale = 0, YScale = 0, InvYScale = 0;
    double XOffset = 0, YOffset = 0, InvXOffset = 0, InvYOffset = 0;

    int XToDevice(double x) const { return RoundDevice((x - m_worldLeft) * XScale + m_devLeft); }
    int YToDevice(double y) const { return RoundDevice((y - m_worldTop) * YScale + m_devTop); }
    // Uses the Y scale: a positive world length is negative in pixels on a normal map view.
    int LengthToDevice(double v) const { return RoundDevice(v * YScale); }
    QPoint ToDevice(const TFloatPoint& p) const { return {XToDevice(p.X), YToDevice(p.Y)}; }
    double XToWorld(double x) const { return (x - m_devLeft) * InvXScale + m_worldLeft; }
    double YToWorld(double y) const { return (y - m_devTop) * InvYScale + m_worldTop; }

private:
    double m_worldLeft, m_worldTop, m_devLeft, m_devTop;
};

int MapToDeviceX(int devLo, int devHi, double worldLo, double worldHi, double value);
int MapToDeviceY(int devLo, int devHi, double worldLo, double worldHi, double value);

}  // namespace kdv::carto
