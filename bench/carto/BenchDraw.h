#pragma once
// Drawing references of the map benchmarks: the shapes a table hands its canvas, kept in device
// pixels with their pen and brush, and a plain QPainter loop that draws them again.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "carto/core/Canvas.h"
#include "carto/paint/ColorMap.h"

namespace kdv::carto::bench {

// Keeps what the table hands its canvas: each shape in device pixels with its pen and brush.
class CaptureCanvas : public Canvas {
public:
    struct Shape {
        QList<QPoint> points;
        QList<int> counts;
        bool filled = false;
        QPen pen;
        QBrush brush;
    };
    std::vector<Shape> shapes;

    int logicalDpiX() const override { return 96; }
    int logicalDpiY() const override { return 96; }
    void pixel(int, int, TColor) override {}
    void line(QPoint a, QPoint b) override { add({a, b}, {2}, false); }
    void polyline(const QList<QPoint>& p) override { add(p, {int(p.size())}, false); }
    void polyPolyline(const QList<QPoint>& p, const QList<int>& c) override { add(p, c, false); }
    void polygon(const QList<QPoint>& p) override { add(p, {int(p.size())}, true); }
    void polyPolygon(const QList<QPoint>& p, const QList<int>& c) override { add(p, c, true); }
    void rectangle(const TRect&) override {}
    void ellipse(const TRect&) override {}
    void arc(const TRect&, QPoint, QPoint) override {}
    void pie(const TRect&, QPoint, QPoint) override {}
    void polyBezier(const QList<QPoint>&) override {}
    void textOut(int, int, const QString&) override {}
    void drawBitmap(const TRect&, const CanvasBitmap&, std::optional<TColor>) override {}
    void setClipRect(const std::optional<TRect>&) override {}

private:
    void add(const QList<QPoint>& p, const QList<int>& c, bool filled) {
        shapes.push_back({p, c, filled, toQPen(Pen), filled ? toQBrush(Brush) : Qt::NoBrush});
    }
};

inline void drawShapes(QImage& image, const std::vector<CaptureCanvas::Shape>& shapes) {
    QPainter painter(&image);
    for (const auto& s : shapes) {
        painter.setPen(s.pen);
        painter.setBrush(s.brush);
        qsizetype from = 0;
        if (s.filled) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (int n : s.counts) {
                path.addPolygon(QPolygonF(QPolygon(s.points.mid(from, n))));
                path.closeSubpath();
                from += n;
            }
            painter.drawPath(path);
        } else {
            for (int n : s.counts) {
                painter.drawPolyline(s.points.constData() + from, n);
                from += n;
            }
        }
    }
}

}  // namespace kdv::carto::bench
