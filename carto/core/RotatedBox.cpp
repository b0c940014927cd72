/*
 * Computes the corners and centre of a rotated rectangle and answers location, distance and area
 * questions about it. MakeRotatedBox fixes the geometry once, and the extents, distance and ring
 * functions work from its stored corners. Point location takes another path: ToBoxFrame turns the
 * point into the box's axes, then LocateInBounds tests it against upright bounds.
 */
#include "carto/core/RotatedBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "carto/core/Errors.h"
#include "carto/core/RegionSet.h"

namespace kdv::carto {

namespace {
std::vector<TFloatPoint> cornerList(const RotatedBox& box) {
    return {box.Corners.begin(), box.Corners.end()};
}
}  // namespace

TFloatRect RotatedBox::Extents() const {
    return FloatRectOfPoints(Corners);
}

// With the origin at (0, 0), angle 90, width 4 and height 2, u is (0, 1) and v is (-1, 0), so the
// corners are (0, 0), (-2, 0), (-2, 4), (0, 4) and the centre is (-1, 2), up to rounding.
RotatedBox MakeRotatedBox(const TFloatPoint& o, double angle, double width, double height) {
    const double theta = angle * std::numbers::pi / 180;
    const double ux = std::cos(theta), uy = std::sin(theta);
    const double vx = -uy, vy = ux;
    RotatedBox b;
    b.Corners[0] = o;
    b.Corners[1] = {o.X + height * vx, o.Y + height * vy};
    b.Corners[2] = {o.X + height * vx + width * ux, o.Y + height * vy + width * uy};
    b.Corners[3] = {o.X + width * ux, o.Y + width * uy};
    b.Centre = {o.X + width / 2 * ux + height / 2 * vx, o.Y + width / 2 * uy + height / 2 * vy};
    // Large inputs can overflow in the sums above, so the corners are checked before the box is
    // handed out.
    for (const TFloatPoint& p : b.Corners) {
        checkedFinite(p.X);
        checkedFinite(p.Y);
    }
    return b;
}

// At angle 90 with the anchor at (1, 1), the point (1, 3) becomes (2, 0): two units along the
// width.
TFloatPoint ToBoxFrame(const TFloatPoint& p, const TFloatPoint& anchor, double angle) {
    const double theta = angle * std::numbers::pi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    const double qx = p.X - anchor.X, qy = p.Y - anchor.Y;
    return {c * qx + s * qy, -s * qx + c * qy};
}

TPointLocation LocateInBounds(const TFloatPoint& q, double xMin, double xMax, double yMin,
                              double yMax) {
    return TIsoRectRgnD2(xMin, xMax, yMin, yMax).Locate(q);
}

void BuildBoxRing(const RotatedBox& box, TSimplePolygonD2& ring) {
    ring.AssignRing(TSimplePolygonD2(cornerList(box)));
}

std::unique_ptr<TSimplePolyRgnSetD2> BoxRegionSet(const RotatedBox& box) {
    auto g = std::make_unique<TSimplePolyRgnSetD2>();
    g->Outline().AddPolygon(TSimplePolygonD2(cornerList(box)));
    return g;
}

double BoxSqrDistance(const RotatedBox& box, const TFloatPoint& p) {
    const TSimplePolygonD2 ring(cornerList(box));
    return ring.Region().SqrDistanceTo(TPointD2(p));
}

}  // namespace kdv::carto
