/*
 * Keeps the requested and the shown world rectangle of a view, fits a rectangle to a device's
 * aspect and converts between pixels and world units. Changing the request clears the shown
 * rectangle, so the view has no size until SetActual publishes a new one.
 */
#include "carto/core/ViewParams.h"

#include <cmath>

#include "carto/core/Transform.h"

namespace kdv::carto {

// Stores the edge as given. Unlike SetRequested, the single-edge setters do not order the
// rectangle, which may be crossed while its edges are set one by one.
void TViewportParameters::SetReqLeft(double v) {
    m_req.Left = v;
    m_actual = {};
}
void TViewportParameters::SetReqTop(double v) {
    m_req.Top = v;
    m_actual = {};
}
void TViewportParameters::SetReqRight(double v) {
    m_req.Right = v;
    m_actual = {};
}
void TViewportParameters::SetReqBottom(double v) {
    m_req.Bottom = v;
    m_actual = {};
}

void TViewportParameters::SetRequested(const TFloatRect& r) {
    m_req = r;
    NormalizeFloatRect(m_req);
    m_actual = {};
}

void TViewportParameters::SetActual(const TFloatRect& r, Canvas* canvas) {
    m_actual = r;
    // Called after the rectangle is stored, so the handler already reads the new one.
    if (OnViewChange)
        OnViewChange(this, canvas);
}

double TViewportParameters::ViewWidth() const {
    return std::abs(m_actual.Right - m_actual.Left);
}

double TViewportParameters::ViewHeight() const {
    return std::abs(m_actual.Top - m_actual.Bottom);
}

TFloatRect FitAspect(const TFloatRect& world, int w, int h) {
    TFloatRect a = world;
    if (w <= 0 || h <= 0)
        return {};
    const double ww = world.Right - world.Left, wh = world.Top - world.Bottom;
    // Compares world units per pixel on both axes; the larger value governs and the other axis is
    // widened. A world of 0 to 100 on both axes on 200 x 100 pixels compares 1 with 0.5, so the
    // width becomes 200 and X runs from -50 to 150.
    if (wh / h >= ww / w) {
        const double e = wh * w / h;
        a.Left = world.Left + (ww - e) / 2;
        a.Right = a.Left + e;
    } else {
        const double e = ww * h / w;
        a.Bottom = world.Bottom + (wh - e) / 2;
        a.Top = a.Bottom + e;
    }
    return a;
}

TFloatPoint ViewMapping::DeviceToWorld(QPoint p) const {
    const double vw = std::abs(Actual.Right - Actual.Left),
                 vh = std::abs(Actual.Top - Actual.Bottom);
    TFloatPoint w{0, 0};
    if (vw != 0 && Width != 0)
        w.X = vw / Width * p.x() + Actual.Left;
    // Rows count downwards from the top edge while world Y grows upwards, hence the subtraction.
    if (vh != 0 && Height != 0)
        w.Y = Actual.Top - vh / Height * p.y();
    return w;
}

QPoint ViewMapping::WorldToDevice(const TFloatPoint& p) const {
    const double vw = std::abs(Actual.Right - Actual.Left),
                 vh = std::abs(Actual.Top - Actual.Bottom);
    QPoint d(0, 0);
    if (vw != 0 && Width != 0)
        d.setX(RoundDevice(Width / vw * (p.X - Actual.Left)));
    if (vh != 0 && Height != 0)
        d.setY(RoundDevice(Height / vh * (Actual.Top - p.Y)));
    return d;
}

double ViewMapping::UnitsPerPixel() const {
    const double vw = std::abs(Actual.Right - Actual.Left);
    return Width != 0 ? vw / Width : 0;
}

void ViewMapping::Snap(const TFloatRect& r, QPoint& topLeft, QPoint& bottomRight,
                       TFloatRect& world) const {
    TFloatRect n = r;
    NormalizeFloatRect(n);
    topLeft = WorldToDevice({n.Left, n.Top});
    bottomRight = WorldToDevice({n.Right, n.Bottom});
    // The far edge is exclusive: one more pixel keeps a line lying on it inside the area.
    bottomRight += QPoint(1, 1);
    // Mapped back from the snapped pixels, so that the world rectangle matches them and not r. At
    // one unit per pixel from 0, an X range of 10.2 to 20.2 becomes pixels 10 to 21 and world 10
    // to 21.
    const TFloatPoint a = DeviceToWorld(topLeft), b = DeviceToWorld(bottomRight);
    world = {a.X, a.Y, b.X, b.Y};
}

}  // namespace kdv::carto
