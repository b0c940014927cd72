// The pairwise tables of every receiver that implements Intersects. Rows are in the order the
// argument classes are tested; a subclass is handled by the first ancestor listed.

#include "carto/core/Intersections.h"

#include "carto/core/Bezier.h"
#include "carto/core/Ellipse.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"

namespace kdv::carto {

namespace {

// Squared distance under which a point lies on a line.
constexpr double kPointOnLineSqrTol = 1e-13;

// Everything except plOutside counts as a hit, so a point that Locate places on the boundary
// intersects too.
bool rectPoint(const TIsoRectRgnD2& r, const TPointD2& p) {
    return r.Locate(p) != plOutside;
}
// TIsoEllipseRgnD2 declares no Intersects of its own, so in these tables an ellipse appears only
// as the argument, with the other shape as receiver.
bool rectEllipse(const TIsoRectRgnD2& r, const TIsoEllipseRgnD2& e) {
    return r.IntersectsEllipse(e);
}
// The operands change places because the text line holds the test. Intersection is symmetric, so
// the answer is the same; the line set, region set and symbol wrappers below do likewise.
bool rectText(const TIsoRectRgnD2& r, const TTextlineD2& l) {
    return l.IntersectsRect(r);
}
bool rectLineSet(const TIsoRectRgnD2& r, const TPolyLineSetD2& s) {
    return s.IntersectsRect(r);
}
bool rectPolyBezier(const TIsoRectRgnD2& r, const TPolyBezierCurveD2& b) {
    return r.IntersectsPolyBezier(b);
}
bool rectRegionSet(const TIsoRectRgnD2& r, const TSimplePolyRgnSetD2& g) {
    return g.IntersectsRect(r);
}
bool rectSymbol(const TIsoRectRgnD2& r, const TScalableSymbolD2& s) {
    return s.IntersectsRect(r);
}

// A further argument class needs both a wrapper with the receiver first and a row here. A row for
// a subclass must stand above its ancestor's row, or the ancestor's wrapper takes the object
// first.
constexpr IntersectRule<TIsoRectRgnD2> kRectRules[] = {
    rule<TIsoRectRgnD2, TPointD2, rectPoint>(),
    rule<TIsoRectRgnD2, TIsoEllipseRgnD2, rectEllipse>(),
    rule<TIsoRectRgnD2, TTextlineD2, rectText>(),
    rule<TIsoRectRgnD2, TPolyLineSetD2, rectLineSet>(),
    rule<TIsoRectRgnD2, TPolyBezierCurveD2, rectPolyBezier>(),
    rule<TIsoRectRgnD2, TSimplePolyRgnSetD2, rectRegionSet>(),
    rule<TIsoRectRgnD2, TScalableSymbolD2, rectSymbol>(),
};

bool lineSetPoint(const TPolyLineSetD2& s, const TPointD2& p) {
    // The tolerance is already squared: 1e-13 stands for about 3.2e-7 map units. A point 1e-7 away
    // gives 1e-14 and lies on the line, while one 1e-6 away gives 1e-12 and does not.
    return s.IsNear(p, kPointOnLineSqrTol);
}
bool lineSetEllipse(const TPolyLineSetD2& s, const TIsoEllipseRgnD2& e) {
    return s.IntersectsEllipse(e);
}
bool lineSetLineSet(const TPolyLineSetD2& s, const TPolyLineSetD2& o) {
    return s.CrossesLineSet(o);
}
// Uses the same region set method as regionSetLineSet, so the pair gets one answer whichever
// object is the receiver. Keep the two wrappers in step.
bool lineSetRegionSet(const TPolyLineSetD2& s, const TSimplePolyRgnSetD2& g) {
    return g.IntersectsLineSet(s);
}
bool lineSetPolyBezier(const TPolyLineSetD2& s, const TPolyBezierCurveD2& b) {
    return s.IntersectsPolyBezier(b);
}

// Shorter than the other tables: it has no rows for TTextlineD2 or TScalableSymbolD2. None of the
// four tables names TIsoRectRgnD2 or TCircleRgnD2 as an argument, so a rectangle or a circle
// belongs on the receiving side of the call.
constexpr IntersectRule<TPolyLineSetD2> kLineSetRules[] = {
    rule<TPolyLineSetD2, TPointD2, lineSetPoint>(),
    rule<TPolyLineSetD2, TIsoEllipseRgnD2, lineSetEllipse>(),
    rule<TPolyLineSetD2, TPolyLineSetD2, lineSetLineSet>(),
    rule<TPolyLineSetD2, TSimplePolyRgnSetD2, lineSetRegionSet>(),
    rule<TPolyLineSetD2, TPolyBezierCurveD2, lineSetPolyBezier>(),
};

bool regionSetPoint(const TSimplePolyRgnSetD2& g, const TPointD2& p) {
    return g.Locate(p) != plOutside;
}
bool regionSetLineSet(const TSimplePolyRgnSetD2& g, const TPolyLineSetD2& s) {
    return g.IntersectsLineSet(s);
}
// Both operands have the same class here, so the receiver's own method is used and nothing is
// swapped.
bool regionSetRegionSet(const TSimplePolyRgnSetD2& g, const TSimplePolyRgnSetD2& o) {
    return g.IntersectsRegionSet(o);
}
bool regionSetEllipse(const TSimplePolyRgnSetD2& g, const TIsoEllipseRgnD2& e) {
    return g.IntersectsEllipse(e);
}
// The text line and the symbol carry the region set test themselves, as they do for rectangles and
// circles; a change to their geometry therefore belongs in their classes, not here.
bool regionSetText(const TSimplePolyRgnSetD2& g, const TTextlineD2& l) {
    return l.IntersectsRegionSet(g);
}
bool regionSetPolyBezier(const TSimplePolyRgnSetD2& g, const TPolyBezierCurveD2& b) {
    return g.IntersectsPolyBezier(b);
}
bool regionSetSymbol(const TSimplePolyRgnSetD2& g, const TScalableSymbolD2& s) {
    return s.IntersectsRegionSet(g);
}

// Row order differs from the rectangle table, which matters only when one listed class derives
// from another.
constexpr IntersectRule<TSimplePolyRgnSetD2> kRegionSetRules[] = {
    rule<TSimplePolyRgnSetD2, TPointD2, regionSetPoint>(),
    rule<TSimplePolyRgnSetD2, TPolyLineSetD2, regionSetLineSet>(),
    rule<TSimplePolyRgnSetD2, TSimplePolyRgnSetD2, regionSetRegionSet>(),
    rule<TSimplePolyRgnSetD2, TIsoEllipseRgnD2, regionSetEllipse>(),
    rule<TSimplePolyRgnSetD2, TTextlineD2, regionSetText>(),
    rule<TSimplePolyRgnSetD2, TPolyBezierCurveD2, regionSetPolyBezier>(),
    rule<TSimplePolyRgnSetD2, TScalableSymbolD2, regionSetSymbol>(),
};

bool circlePoint(const TCircleRgnD2& c, const TPointD2& p) {
    return c.Locate(p) != plOutside;
}
// The ellipse does the work, since TCircleRgnD2 offers no ellipse test of its own.
bool circleEllipse(const TCircleRgnD2& c, const TIsoEllipseRgnD2& e) {
    return e.IntersectsCircle(c);
}
bool circleLineSet(const TCircleRgnD2& c, const TPolyLineSetD2& s) {
    // IsNear takes a squared distance, hence the squared radius: with radius 5 the limit is 25,
    // and a line passing 3 units from the centre gives 9 and hits. A line lying wholly within the
    // disc also counts, as nearness is measured from the centre and not from the circle.
    return s.IsNear(c.Centre(), c.Radius() * c.Radius());
}
bool circleRegionSet(const TCircleRgnD2& c, const TSimplePolyRgnSetD2& g) {
    return g.IntersectsCircle(c);
}
bool circleText(const TCircleRgnD2& c, const TTextlineD2& l) {
    return l.IntersectsCircle(c);
}
bool circlePolyBezier(const TCircleRgnD2& c, const TPolyBezierCurveD2& b) {
    return b.IntersectsCircle(c);
}
bool circleSymbol(const TCircleRgnD2& c, const TScalableSymbolD2& s) {
    return s.IntersectsCircle(c);
}

// The search disc is tested as a filled region, so these wrappers take TCircleRgnD2 and not its
// boundary class TCircleD2.
constexpr IntersectRule<TCircleRgnD2> kCircleRules[] = {
    rule<TCircleRgnD2, TPointD2, circlePoint>(),
    rule<TCircleRgnD2, TIsoEllipseRgnD2, circleEllipse>(),
    rule<TCircleRgnD2, TPolyLineSetD2, circleLineSet>(),
    rule<TCircleRgnD2, TSimplePolyRgnSetD2, circleRegionSet>(),
    rule<TCircleRgnD2, TTextlineD2, circleText>(),
    rule<TCircleRgnD2, TPolyBezierCurveD2, circlePolyBezier>(),
    rule<TCircleRgnD2, TScalableSymbolD2, circleSymbol>(),
};

}  // namespace

// This and the three methods below are defined beside the tables because those sit in an unnamed
// namespace, out of reach of other source files. The receiver's table is fixed by the class; only
// the class of obj is looked up.
bool TIsoRectRgnD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TIsoRectRgnD2>(*this, obj, kRectRules);
}

bool TPolyLineSetD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TPolyLineSetD2>(*this, obj, kLineSetRules);
}

bool TSimplePolyRgnSetD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TSimplePolyRgnSetD2>(*this, obj, kRegionSetRules);
}

// The circle on the receiving side selects kCircleRules, whose row for line sets measures against
// the radius instead of the fixed point tolerance.
bool TCircleRgnD2::Intersects(const TSpatialObjE2& obj) const {
    return dispatchIntersects<TCircleRgnD2>(*this, obj, kCircleRules);
}

}  // namespace kdv::carto
