// The pairwise tables of every receiver that implements Intersects. Rows are in the order the
// argument classes are tested; a subclass is handled by the first ancestor listed.

#include "carto/core/Intersections.h"

#include "carto/core/IsoRect.h"

namespace kdv::carto {

namespace {

bool rectPoint(const TIsoRectRgnD2& r, const TPointD2& p) {
    return r.Locate(p) != plOutside;
}

constexpr IntersectRule<TIsoRectRgnD2> kRectRules[] = {
    rule<TIsoRectRgnD2, TPointD2, rectPoint>(),
};

}  // namespace

bool TIsoRectRgnD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TIsoRectRgnD2>(*this, obj, kRectRules);
}

}  // namespace kdv::carto
