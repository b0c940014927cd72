/*
 * Lets a test run an object's real drawing code with no picture to look at. Each drawing override
 * takes its arguments and drops them, so all a test can see is how the drawing ends, normally or
 * with an exception.
 */
#pragma once
// A drawing surface that draws nothing: drawing code runs its whole course without a picture.

#include "carto/core/Canvas.h"

namespace kdv::carto::test {

class NullCanvas : public Canvas {
public:
    // A real resolution is needed even here, as sizes in points are scaled by it: 12 points at 96
    // dpi make 12 * 96 / 72 = 16 pixels.
    int logicalDpiX() const override { return 96; }
    int logicalDpiY() const override { return 96; }
    void pixel(int, int, TColor) override {}
    void line(QPoint, QPoint) override {}
    void polyline(const QList<QPoint>&) override {}
    void polyPolyline(const QList<QPoint>&, const QList<int>&) override {}
    void polygon(const QList<QPoint>&) override {}
    void polyPolygon(const QList<QPoint>&, const QList<int>&) override {}
    void rectangle(const TRect&) override {}
    void ellipse(const TRect&) override {}
    void arc(const TRect&, QPoint, QPoint) override {}
    void pie(const TRect&, QPoint, QPoint) override {}
    void polyBezier(const QList<QPoint>&) override {}
    void textOut(int, int, const QString&) override {}
    void drawBitmap(const TRect&, const CanvasBitmap&, std::optional<TColor>) override {}
    void setClipRect(const std::optional<TRect>&) override {}
};

}  // namespace kdv::carto::test
