/*
 * Carries out the engine's GDI-style drawing calls with one QPainter that stays open on the image
 * for the canvas's lifetime. Callers set Pen, Brush, Font, TextAlign and CopyMode first; the shape
 * methods turn pen and brush into painter state through prepare on each call, so a change takes
 * effect at the next shape. Text, pixels and bitmaps bypass prepare and set the composition mode
 * themselves, so no drawing method may rely on the mode left by the one before.
 */
#include "carto/paint/QtCanvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygon>
#include <QtMath>

#include "carto/paint/ColorMap.h"

namespace kdv::carto {

namespace {

// GDI leaves out the right and bottom edge of rectangles and ellipses.
QRect innerRect(const TRect& r) {
    // With a one-pixel pen QPainter's outline reaches one pixel past the QRect's size: Left 0 and
    // Right 10 give width 9 and an outline over pixels 0 to 9.
    return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

QPolygon toPolygon(const QList<QPoint>& points, qsizetype from, qsizetype count) {
    return QPolygon(QList<QPoint>(points.begin() + from, points.begin() + from + count));
}

// Start angle and counter-clockwise span, in Qt's 1/16 degree, of the radials through start
// and end (the same radial: a full turn).
std::pair<int, int> arcAngles(const TRect& box, QPoint start, QPoint end) {
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    // Screen y grows downwards, so cy - y flips it to give the counter-clockwise angles Qt
    // expects.
    const double a1 = qRadiansToDegrees(std::atan2(cy - start.y(), start.x() - cx));
    const double a2 = qRadiansToDegrees(std::atan2(cy - end.y(), end.x() - cx));
    double span = a2 - a1;
    // atan2 gives -180 to 180, so the difference can be negative: from 90 to 0 degrees yields -90,
    // then 270, or 4320 sixteenths.
    while (span <= 0)
        span += 360;
    return {qRound(a1 * 16), qRound(span * 16)};
}

}  // namespace

QtCanvas::QtCanvas(QImage& image, int dpi)
    : m_image(image),
      m_painter(&image),
      m_dpiX(dpi ? dpi : image.logicalDpiX()),
      m_dpiY(dpi ? dpi : image.logicalDpiY()) {}

QtCanvas::~QtCanvas() = default;

bool QtCanvas::prepare(bool fill) {
    const auto mode = toCompositionMode(Pen.Mode);
    if (!mode)
        return false;
    m_painter.setCompositionMode(*mode);
    m_painter.setPen(toQPen(Pen));
    // Open figures get NoBrush, because drawPath would otherwise fill a Bezier curve.
    m_painter.setBrush(fill ? toQBrush(Brush) : QBrush(Qt::NoBrush));
    return true;
}

void QtCanvas::pixel(int x, int y, TColor color) {
    const QColor c = toQColor(color);
    if (!c.isValid())
        return;
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(x, y, 1, 1, c);
}

void QtCanvas::line(QPoint a, QPoint b) {
    if (prepare(false))
        m_painter.drawLine(a, b);
}

void QtCanvas::polyline(const QList<QPoint>& points) {
    if (prepare(false))
        m_painter.drawPolyline(QPolygon(points));
}

void QtCanvas::polyPolyline(const QList<QPoint>& points, const QList<int>& counts) {
    if (!prepare(false))
        return;
    qsizetype from = 0;
    // counts splits points into consecutive runs: {3, 2} draws points 0 to 2, then 3 and 4. Their
    // sum must not exceed points.size().
    for (int n : counts) {
        m_painter.drawPolyline(points.constData() + from, n);
        from += n;
    }
}

void QtCanvas::polygon(const QList<QPoint>& points) {
    if (prepare(true))
        m_painter.drawPolygon(QPolygon(points), Qt::OddEvenFill);
}

void QtCanvas::polyPolygon(const QList<QPoint>& points, const QList<int>& counts) {
    if (!prepare(true))
        return;
    // All rings go into one path, so the odd-even rule works across them and a ring inside another
    // becomes a hole; separate drawPolygon calls would fill it.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    qsizetype from = 0;
    for (int n : counts) {
        path.addPolygon(QPolygonF(toPolygon(points, from, n)));
        path.closeSubpath();
        from += n;
    }
    m_painter.drawPath(path);
}

void QtCanvas::rectangle(const TRect& r) {
    if (prepare(true))
        m_painter.drawRect(innerRect(r));
}

void QtCanvas::ellipse(const TRect& r) {
    if (prepare(true))
        m_painter.drawEllipse(innerRect(r));
}

void QtCanvas::arc(const TRect& box, QPoint start, QPoint end) {
    if (!prepare(false))
        return;
    const auto [a, span] = arcAngles(box, start, end);
    m_painter.drawArc(innerRect(box), a, span);
}

void QtCanvas::pie(const TRect& box, QPoint start, QPoint end) {
    if (!prepare(true))
        return;
    const auto [a, span] = arcAngles(box, start, end);
    m_painter.drawPie(innerRect(box), a, span);
}

void QtCanvas::polyBezier(const QList<QPoint>& points) {
    if (points.size() < 4 || !prepare(false))
        return;
    QPainterPath path(points.first());
    // Each curve takes three more points and starts where the last one ended. Nine points give two
    // curves (i = 1 and 4); the last two points are left over and ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    m_painter.drawPath(path);
}

void QtCanvas::textOut(int x, int y, const QString& text) {
    const QColor color = toQColor(Font.Color);
    if (!color.isValid())
        return;
    const QFont font = toQFont(Font);
    const QFontMetricsF metrics(font, &m_image);
    const double width = metrics.horizontalAdvance(text);
    double dx = 0, dy = metrics.ascent();
    // The whole mask is compared, and before the right bit, because in GDI's numbering centre (6)
    // contains right (2). Baseline and bottom below follow the same pattern.
    if ((TextAlign & taCenter) == taCenter)
        dx = -width / 2;
    else if (TextAlign & taRight)
        dx = -width;
    if ((TextAlign & taBaseline) == taBaseline)
        dy = 0;
    else if (TextAlign & taBottom)
        dy = -metrics.descent();
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Moving the origin to the anchor first makes the text turn about (x, y). Escapement counts
    // tenths of a degree counter-clockwise while rotate turns clockwise, so 900 becomes -90.
    m_painter.translate(x, y);
    m_painter.rotate(-Font.Escapement / 10.0);
    const QRectF box(dx, dy - metrics.ascent(), width, metrics.height());
    const QColor background = toQColor(Brush.Color);
    if (Brush.Style != bsClear && background.isValid())
        m_painter.fillRect(box, background);
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_painter.drawText(QPointF(dx, dy), text);
    m_painter.restore();
}

// Pictures are cached by Key for the canvas's lifetime, so a key must stand for one picture only;
// key 0 is decoded anew each time. A failed decode is cached too, as a null image that drawBitmap
// skips.
QImage QtCanvas::decoded(const CanvasBitmap& bitmap) {
    if (bitmap.Key) {
        const auto it = m_bitmaps.constFind(bitmap.Key);
        if (it != m_bitmaps.constEnd())
            return *it;
    }
    QImage image = QImage::fromData(bitmap.Bmp, "BMP").convertToFormat(QImage::Format_ARGB32);
    if (bitmap.Key)
        m_bitmaps.insert(bitmap.Key, image);
    return image;
}

void QtCanvas::drawBitmap(const TRect& rect, const CanvasBitmap& bitmap,
                          std::optional<TColor> transparent) {
    QImage image = decoded(bitmap);
    if (image.isNull())
        return;
    if (transparent) {
        const QRgb key = toQColor(*transparent).rgb();
        for (int y = 0; y < image.height(); ++y) {
            // scanLine detaches the image from its shared data, so the cached copy keeps its
            // pixels.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
    }
    const QRect target(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    if (CopyMode == cmMergePaint) {
        // NOT picture OR background: white picture pixels leave the background, black ones
        // paint white.
        m_painter.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        m_painter.drawImage(target, image.convertToFormat(QImage::Format_RGB32));
    } else {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.drawImage(target, image);
    }
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtCanvas::setClipRect(const std::optional<TRect>& rect) {
    if (rect)
        m_painter.setClipRect(
            QRect(rect->Left, rect->Top, rect->Right - rect->Left, rect->Bottom - rect->Top));
    else
        m_painter.setClipping(false);
}

}  // namespace kdv::carto
