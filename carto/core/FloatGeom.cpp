/*
 * Builds, compares and combines map-unit points and rectangles with the Y axis pointing up.
 * FloatRect and FloatRectFromPoints put the edges in order, while the union, offset and hit tests
 * take that order for granted. An all-zero rectangle is an ordinary point at the origin here, not
 * an empty marker.
 */
#include "carto/core/FloatGeom.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kdv::carto {

TFloatPoint FloatPoint(double x, double y) {
    return {x, y};
}

TFloatRect FloatRect(double left, double top, double right, double bottom) {
    TFloatRect r{left, top, right, bottom};
    NormalizeFloatRect(r);
    return r;
}

void NormalizeFloatRect(TFloatRect& r) {
    if (r.Right < r.Left)
        std::swap(r.Left, r.Right);
    // Y grows upwards, so Top must end as the larger value: Top 2 and Bottom 7 become Top 7 and
    // Bottom 2.
    if (r.Top < r.Bottom)
        std::swap(r.Top, r.Bottom);
}

TFloatRect FloatRectFromPoints(const TFloatPoint& a, const TFloatPoint& b) {
    return FloatRect(a.X, a.Y, b.X, b.Y);
}

// A default rectangle is no neutral start value: it would pull the origin into the result.
TFloatRect UnionFloatRect(const TFloatRect& a, const TFloatRect& b) {
    return {std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool PtInFloatRect(const TFloatPoint& p, const TFloatRect& r) {
    return r.Left <= p.X && p.X <= r.Right && r.Bottom <= p.Y && p.Y <= r.Top;
}

// Rectangles that merely share an edge or a corner overlap, because only a strict gap on one axis
// separates them.
bool FloatRectsOverlap(const TFloatRect& a, const TFloatRect& b) {
    return !(a.Left > b.Right || a.Right < b.Left || a.Bottom > b.Top || a.Top < b.Bottom);
}

bool FloatRectInside(const TFloatRect& inner, const TFloatRect& outer) {
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Bottom >= outer.Bottom &&
           inner.Top <= outer.Top;
}

TFloatRect OffsetFloatRect(const TFloatRect& r, const TFloatPoint& p) {
    return {r.Left + p.X, r.Top + p.Y, r.Right + p.X, r.Bottom + p.Y};
}

TFloatPoint FloatRectCenter(const TFloatRect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

bool SameFloatPoint(const TFloatPoint& a, const TFloatPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

TFloatRect FloatRectOfPoints(std::span<const TFloatPoint> points) {
    // The first point seeds all four edges, so an empty span must not be passed.
    TFloatRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TFloatPoint& p : points) {
        // fmin and fmax return the other operand when one is NaN, so a NaN coordinate drops out
        // even when it was the seed.
        r.Left = std::fmin(r.Left, p.X);
        r.Right = std::fmax(r.Right, p.X);
        r.Bottom = std::fmin(r.Bottom, p.Y);
        r.Top = std::fmax(r.Top, p.Y);
    }
    return r;
}

}  // namespace kdv::carto
