#include "carto/widgets/MapTool.h"

#include <QPainter>

#include "carto/widgets/GraphicViewport.h"

namespace kdv::carto {

QCursor MapTool::Cursor() const {
    return Qt::ArrowCursor;
}

ViewportGesture& MapTool::gesture() const {
    return m_vp.Gesture();
}

void MapTool::Release(const MapMouseEvent& e) {
    ViewportGesture& g = gesture();
    g.RubberBand = false;
    if (!g.MouseIsDown)
        return;
    g.MouseIsDown = false;
    Released(e);
}

void MapTool::PaintPictures(QPainter& p) {
    m_vp.DrawPictures(p, {0, 0}, QPoint(0, 0));
}

void MapTool::useRubberPen(QPainter& p) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
}

void MultiClickTool::Release(const MapMouseEvent& e) {
    ViewportGesture& g = gesture();
    if (!g.RubberBand) {
        MapTool::Release(e);
        return;
    }
    // Each click adds its point; the gesture goes on until a double click.
    g.ClickPoints.push_back(g.DownWorld);
    g.SetDown(g.LastPoint, g.LastWorld);
    Clicked();
}

void MultiClickTool::PaintOverlay(QPainter& p) {
    const ViewportGesture& g = gesture();
    if (!g.RubberBand)
        return;
    useRubberPen(p);
    // The segments clicked so far stay in view, as the rubber lines they were drawn with.
    QPolygon path;
    for (const TFloatPoint& w : g.ClickPoints)
        path << m_vp.WorldToDevice(w);
    path << g.DownPoint << g.LastPoint;
    p.drawPolyline(path);
}

}  // namespace kdv::carto
