#pragma once
// Map-unit point and rectangle records (Y axis up: a normalised rectangle has Top >= Bottom).

#include <span>

namespace kdv::carto {

struct TFloatPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

TFloatPoint FloatPoint(double x, double y);
TFloatRect FloatRect(double left, double top, double right, double bottom);
void NormalizeFloatRect(TFloatRect& r);
TFloatRect FloatRectFromPoints(const TFloatPoint& a, const TFloatPoint& b);
TFloatRect UnionFloatRect(const TFloatRect& a, const TFloatRect& b);
bool PtInFloatRect(const TFloatPoint& p, const TFloatRect& r);
bool FloatRectsOverlap(const TFloatRect& a, const TFloatRect& b);
bool FloatRectInside(const TFloatRect& inner, const TFloatRect& outer);
TFloatRect OffsetFloatRect(const TFloatRect& r, const TFloatPoint& p);
TFloatPoint FloatRectCenter(const TFloatRect& r);
bool SameFloatPoint(const TFloatPoint& a, const TFloatPoint& b);
// The smallest rectangle holding the points; at least one point.
TFloatRect FloatRectOfPoints(std::span<const TFloatPoint> points);

}  // namespace kdv::carto
