#pragma once
// What a map view shows: the requested world rectangle and the one really shown, the aspect fit
// between them, and the world <-> device mapping of a control as a value type.

#include <QPoint>
#include <functional>

#include "carto/core/FloatGeom.h"

namespace kdv::carto {

class Canvas;

// The requested rectangle (all zero: show every layer) and the actual one set by each full
// redraw. Changing the request zeroes the actual rectangle until the next redraw.
class TViewportParameters {
public:
    using ViewChangeEvent = std::function<void(TViewportParameters* sender, Canvas* canvas)>;

    double ReqLeft() const { return m_req.Left; }
    double ReqTop() const { return m_req.Top; }
    double ReqRight() const { return m_req.Right; }
    double ReqBottom() const { return m_req.Bottom; }
    void SetReqLeft(double v);
    void SetReqTop(double v);
    void SetReqRight(double v);
    void SetReqBottom(double v);
    // Stores r normalised.
    void SetRequested(const TFloatRect& r);
    TFloatRect Requested() const { return m_req; }
    bool RequestEmpty() const { return m_req.Left == m_req.Right || m_req.Bottom == m_req.Top; }

    const TFloatRect& Actual() const { return m_actual; }
    // Publishes the rectangle a redraw showed; fires OnViewChange.
    void SetActual(const TFloatRect& r, Canvas* canvas);
    double ViewWidth() const;
    double ViewHeight() const;
    bool HasSize() const { return ViewWidth() != 0 && ViewHeight() != 0; }

    void Assign(const TViewportParameters& source) { SetRequested(source.m_req); }

    ViewChangeEvent OnViewChange;

private:
    TFloatRect m_req;
    TFloatRect m_actual;
};

// The whole requested rectangle made visible with equal scales on both axes: the longer side
// kept, the other widened about its middle to the device's aspect.
TFloatRect FitAspect(const TFloatRect& world, int deviceWidth, int deviceHeight);

// A control of width x height pixels showing the actual world rectangle. An axis without extent
// (in the world or on the control) maps to 0.
struct ViewMapping {
    TFloatRect Actual;
    int Width = 0;
    int Height = 0;

    TFloatPoint DeviceToWorld(QPoint p) const;
    QPoint WorldToDevice(const TFloatPoint& p) const;
    // Map units per pixel along X (0 without extent).
    double UnitsPerPixel() const;
    // r normalised and snapped outwards to whole pixels, at least one wide and high: the pixel
    // rectangle (inclusive-exclusive) and its world rectangle.
    void Snap(const TFloatRect& r, QPoint& topLeft, QPoint& bottomRight, TFloatRect& world) const;
};

}  // namespace kdv::carto
