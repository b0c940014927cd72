#pragma once
// The rotated rectangle of a text line or a scalable symbol: corners, centre, extents, where a
// point lies in it and the box as a one-ring area for the pairwise tests.

#include <array>
#include <memory>

#include "carto/core/FloatGeom.h"
#include "carto/core/SpatialObj.h"

namespace kdv::carto {

class TSimplePolyRgnSetD2;
class TSimplePolygonD2;

struct RotatedBox {
    // origin, origin + H v, origin + H v + W u, origin + W u; u along the angle, v across it
    std::array<TFloatPoint, 4> Corners;
    TFloatPoint Centre;
    TFloatRect Extents() const;
};

// angle in degrees counter-clockwise from +X; origin is the lower-left corner before rotation.
RotatedBox MakeRotatedBox(const TFloatPoint& origin, double angle, double width, double height);
// p seen from the anchor in the box's own axes (p - anchor rotated by -angle).
TFloatPoint ToBoxFrame(const TFloatPoint& p, const TFloatPoint& anchor, double angle);
// Location of q in the closed rectangle [xMin, xMax] x [yMin, yMax].
TPointLocation LocateInBounds(const TFloatPoint& q, double xMin, double xMax, double yMin,
                              double yMax);
void BuildBoxRing(const RotatedBox& box, TSimplePolygonD2& ring);
std::unique_ptr<TSimplePolyRgnSetD2> BoxRegionSet(const RotatedBox& box);
// 0 inside the box, else the distance to its nearest edge.
double BoxSqrDistance(const RotatedBox& box, const TFloatPoint& p);

}  // namespace kdv::carto
