#pragma once
// The drawing surface over QPainter on a QImage (Format_RGB32 or ARGB32_Premultiplied, where
// the pen modes' raster operations work).

#include <QHash>
#include <QImage>
#include <QPainter>

#include "carto/core/Canvas.h"

namespace kdv::carto {

class QtCanvas : public Canvas {
public:
    // dpi 0: the image's own resolution.
    explicit QtCanvas(QImage& image, int dpi = 0);
    ~QtCanvas() override;

    int logicalDpiX() const override { return m_dpiX; }
    int logicalDpiY() const override { return m_dpiY; }

    void pixel(int x, int y, TColor color) override;
    void line(QPoint a, QPoint b) override;
    void polyline(const QList<QPoint>& points) override;
    void polyPolyline(const QList<QPoint>& points, const QList<int>& counts) override;
    void polygon(const QList<QPoint>& points) override;
    void polyPolygon(const QList<QPoint>& points, const QList<int>& counts) override;
    void rectangle(const TRect& r) override;
    void ellipse(const TRect& r) override;
    void arc(const TRect& box, QPoint start, QPoint end) override;
    void pie(const TRect& box, QPoint start, QPoint end) override;
    void polyBezier(const QList<QPoint>& points) override;
    void textOut(int x, int y, const QString& text) override;
    void drawBitmap(const TRect& rect, const CanvasBitmap& bitmap,
                    std::optional<TColor> transparent) override;
    void setClipRect(const std::optional<TRect>& rect) override;

private:
    // Sets pen, brush and raster mode from the canvas state; false when nothing is to be drawn.
    bool prepare(bool fill);
    QImage decoded(const CanvasBitmap& bitmap);
    QImage& m_image;
    QPainter m_painter;
    int m_dpiX, m_dpiY;
    QHash<quint64, QImage> m_bitmaps;
};

}  // namespace kdv::carto
