// The pairwise tables of every receiver that implements Intersects. Rows are in the order the
// argument classes are tested; a subclass is handled by the first ancestor listed. Curves,
// ellipses, circles, text lines and symbols take their rows where their classes stand.

#include "carto/core/Intersections.h"

#include "carto/core/RegionSet.h"

namespace kdv::carto {

namespace {

// Squared distance under which a point lies on a line.
constexpr double kPointOnLineSqrTol = 1e-13;

bool rectPoint(const TIsoRectRgnD2& r, const TPointD2& p) {
    return r.Locate(p) != plOutside;
}
bool rectLineSet(const TIsoRectRgnD2& r, const TPolyLineSetD2& s) {
    return s.IntersectsRect(r);
}
bool rectRegionSet(const TIsoRectRgnD2& r, const TSimplePolyRgnSetD2& g) {
    return g.IntersectsRect(r);
}

constexpr IntersectRule<TIsoRectRgnD2> kRectRules[] = {
    rule<TIsoRectRgnD2, TPointD2, rectPoint>(),
    rule<TIsoRectRgnD2, TPolyLineSetD2, rectLineSet>(),
    rule<TIsoRectRgnD2, TSimplePolyRgnSetD2, rectRegionSet>(),
};

bool lineSetPoint(const TPolyLineSetD2& s, const TPointD2& p) {
    return s.IsNear(p, kPointOnLineSqrTol);
}
bool lineSetLineSet(const TPolyLineSetD2& s, const TPolyLineSetD2& o) {
    return s.CrossesLineSet(o);
}
bool lineSetRegionSet(const TPolyLineSetD2& s, const TSimplePolyRgnSetD2& g) {
    return g.IntersectsLineSet(s);
}

constexpr IntersectRule<TPolyLineSetD2> kLineSetRules[] = {
    rule<TPolyLineSetD2, TPointD2, lineSetPoint>(),
    rule<TPolyLineSetD2, TPolyLineSetD2, lineSetLineSet>(),
    rule<TPolyLineSetD2, TSimplePolyRgnSetD2, lineSetRegionSet>(),
};

bool regionSetPoint(const TSimplePolyRgnSetD2& g, const TPointD2& p) {
    return g.Locate(p) != plOutside;
}
bool regionSetLineSet(const TSimplePolyRgnSetD2& g, const TPolyLineSetD2& s) {
    return g.IntersectsLineSet(s);
}
bool regionSetRegionSet(const TSimplePolyRgnSetD2& g, const TSimplePolyRgnSetD2& o) {
    return g.IntersectsRegionSet(o);
}

constexpr IntersectRule<TSimplePolyRgnSetD2> kRegionSetRules[] = {
    rule<TSimplePolyRgnSetD2, TPointD2, regionSetPoint>(),
    rule<TSimplePolyRgnSetD2, TPolyLineSetD2, regionSetLineSet>(),
    rule<TSimplePolyRgnSetD2, TSimplePolyRgnSetD2, regionSetRegionSet>(),
};

}  // namespace

bool TIsoRectRgnD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TIsoRectRgnD2>(*this, obj, kRectRules);
}

bool TPolyLineSetD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TPolyLineSetD2>(*this, obj, kLineSetRules);
}

bool TSimplePolyRgnSetD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TSimplePolyRgnSetD2>(*this, obj, kRegionSetRules);
}

}  // namespace kdv::carto
