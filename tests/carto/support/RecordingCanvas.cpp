/*
 * Turns a drawing call into an entry of the calls list. The shared step copies the operation's
 * name, its points and the canvas state of that moment, and the override then adds what is
 * particular to its operation.
 */
#include "tests/carto/support/RecordingCanvas.h"

namespace kdv::carto::test {

QStringList RecordingCanvas::ops() const {
    QStringList out;
    for (const CanvasCall& c : calls)
        out << c.op;
    return out;
}

CanvasCall& RecordingCanvas::record(const char* op, const QList<QPoint>& points) {
    CanvasCall c;
    c.op = QString::fromLatin1(op);
    c.points = points;
    c.pen = Pen;
    c.brush = Brush;
    c.font = Font;
    c.copyMode = CopyMode;
    c.textAlign = TextAlign;
    calls.append(c);
    // The reference points into the list, so it must be used before the next call is recorded.
    return calls.last();
}

void RecordingCanvas::pixel(int x, int y, TColor color) {
    record("pixel", {QPoint(x, y)}).color = color;
}

void RecordingCanvas::drawBitmap(const TRect& rect, const CanvasBitmap&,
                                 std::optional<TColor> transparent) {
    CanvasCall& c = record("drawBitmap", {});
    c.rect = rect;
    c.transparent = transparent;
}

void RecordingCanvas::setClipRect(const std::optional<TRect>& rect) {
    CanvasCall& c = record("clip", {});
    // Without a rectangle the entry is still made, with its rect left as created.
    if (rect)
        c.rect = *rect;
}

}  // namespace kdv::carto::test
