/*
 * Lets a test draw and then check what was drawn and with which pen, brush and font. The
 * overrides, most of them inline, pass through record(), which appends a CanvasCall to calls and
 * returns it for the remaining details. The list grows in call order until clear() empties it, so
 * one canvas can serve several drawings.
 */
#pragma once
// A drawing surface that records every call with the canvas state it was made in.

#include <QList>
#include <QStringList>

#include "carto/core/Canvas.h"

namespace kdv::carto::test {

// One call with a copy of the state, so that later changes to the canvas do not reach entries
// already made. Fields an operation does not use keep their initial values.
struct CanvasCall {
    QString op;
    QList<QPoint> points;
    // Points per part of the two poly-poly operations: counts of 3 and 2 split five points into a
    // part of three and one of two.
    QList<int> counts;
    TRect rect;
    QString text;
    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    std::uint32_t copyMode = 0;
    unsigned textAlign = 0;
    TColor color = 0;
    std::optional<TColor> transparent;
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int dpi = 96) : m_dpi(dpi) {}

    QList<CanvasCall> calls;
    // The operation names, in order.
    QStringList ops() const;
    // Empties the list alone; pen, brush and font stay as they are.
    void clear() { calls.clear(); }

    int logicalDpiX() const override { return m_dpi; }
    int logicalDpiY() const override { return m_dpi; }

    void pixel(int x, int y, TColor color) override;
    void line(QPoint a, QPoint b) override { record("line", {a, b}); }
    void polyline(const QList<QPoint>& points) override { record("polyline", points); }
    void polyPolyline(const QList<QPoint>& points, const QList<int>& counts) override {
        record("polyPolyline", points).counts = counts;
    }
    void polygon(const QList<QPoint>& points) override { record("polygon", points); }
    void polyPolygon(const QList<QPoint>& points, const QList<int>& counts) override {
        record("polyPolygon", points).counts = counts;
    }
    void rectangle(const TRect& r) override { record("rectangle", {}).rect = r; }
    void ellipse(const TRect& r) override { record("ellipse", {}).rect = r; }
    void arc(const TRect& box, QPoint start, QPoint end) override {
        record("arc", {start, end}).rect = box;
    }
    void pie(const TRect& box, QPoint start, QPoint end) override {
        record("pie", {start, end}).rect = box;
    }
    void polyBezier(const QList<QPoint>& points) override { record("polyBezier", points); }
    void textOut(int x, int y, const QString& text) override {
        record("textOut", {QPoint(x, y)}).text = text;
    }
    void drawBitmap(const TRect& rect, const CanvasBitmap&,
                    std::optional<TColor> transparent) override;
    void setClipRect(const std::optional<TRect>& rect) override;

private:
    CanvasCall& record(const char* op, const QList<QPoint>& points);
    int m_dpi;
};

}  // namespace kdv::carto::test
