/*
 * Draws a rectangle, moves it and measures distances to it, both as a region and as its bare
 * outline. The outline holds just a pointer to its region, so it follows changes of the bounds and
 * must not outlive it. After construction, bounds change through SetBounds, which checks, stores,
 * then notifies.
 */
#include "carto/core/IsoRect.h"

#include <algorithm>

#include "carto/core/Errors.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

namespace {
TRect deviceRect(const TIsoRectRgnD2& r, const TWDTransform& t) {
    return {t.XToDevice(r.XMin()), t.YToDevice(r.YMax()), t.XToDevice(r.XMax()),
            t.YToDevice(r.YMin())};
}
}  // namespace

void TIsoRectD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Brush.Style = bsClear;
    canvas.rectangle(deviceRect(*m_region, t));
}

double TIsoRectD2::SqrDistanceTo(const TPointD2& p) const {
    double best = 0;
    for (int i = 0; i < 4; ++i) {
        const double d =
            SqrDistPointSeg(p.Pos(), m_region->CornerPoint(i), m_region->CornerPoint(i + 1));
        // The first edge seeds best, since the initial 0 would win every min. With bounds -1..1,
        // point (3, 0) gives 4, 5, 16, 5: result 4.
        best = i == 0 ? d : std::min(best, d);
    }
    return best;
}

TIsoRectRgnD2::TIsoRectRgnD2(double xMin, double xMax, double yMin, double yMax)
    : m_xMin(checkedFinite(xMin)),
      m_xMax(checkedFinite(xMax)),
      m_yMin(checkedFinite(yMin)),
      m_yMax(checkedFinite(yMax)) {}

void TIsoRectRgnD2::SetBounds(double xMin, double xMax, double yMin, double yMax) {
    // All four are checked before the first is stored, so a throw here leaves the old bounds
    // whole.
    for (const double v : {xMin, xMax, yMin, yMax})
        checkedFinite(v);
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
    Changed();
}

void TIsoRectRgnD2::IncludeRect(const TIsoRectRgnD2& r) {
    SetBounds(std::min(m_xMin, r.m_xMin), std::max(m_xMax, r.m_xMax), std::min(m_yMin, r.m_yMin),
              std::max(m_yMax, r.m_yMax));
}

TPointLocation TIsoRectRgnD2::Locate(const TFloatPoint& p) const {
    if (p.X < m_xMin || p.X > m_xMax || p.Y < m_yMin || p.Y > m_yMax)
        return plOutside;
    if (m_xMin < p.X && p.X < m_xMax && m_yMin < p.Y && p.Y < m_yMax)
        return plInside;
    return plOnBorder;
}

TFloatPoint TIsoRectRgnD2::CornerPoint(int i) const {
    // Callers pass i + 1 up to 4, which wraps to corner 0. A negative i does not wrap: -2 lands in
    // the default case.
    switch (i % 4) {
        case 0:
            return {m_xMax, m_yMin};
        case 1:
            return {m_xMax, m_yMax};
        case 2:
            return {m_xMin, m_yMax};
        default:
            return {m_xMin, m_yMin};
    }
}

void TIsoRectRgnD2::Edge(int i, TLineSegD2& s) const {
    s.Points(0).SetXY(CornerPoint(i).X, CornerPoint(i).Y);
    s.Points(1).SetXY(CornerPoint(i + 1).X, CornerPoint(i + 1).Y);
}

std::unique_ptr<TSpatialObjE2> TIsoRectRgnD2::Clone() const {
    // The copy constructor takes over just the bounds, so the clone's m_outline points at the
    // clone.
    return std::make_unique<TIsoRectRgnD2>(*this);
}

void TIsoRectRgnD2::GetCentroid(TPointD2& p) const {
    p.SetXY((m_xMin + m_xMax) / 2, (m_yMin + m_yMax) / 2);
}

void TIsoRectRgnD2::Translate(const TVectorD2& v) {
    SetBounds(m_xMin + v.X(), m_xMax + v.X(), m_yMin + v.Y(), m_yMax + v.Y());
}

void TIsoRectRgnD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.rectangle(deviceRect(*this, t));
}

double TIsoRectRgnD2::SqrDistanceTo(const TPointD2& p) const {
    return Locate(p) == plOutside ? m_outline.SqrDistanceTo(p) : 0;
}

}  // namespace kdv::carto
