/*
 * Turns a finished creation gesture into a new object in a table. Each creator gets its table from
 * CreationTarget, which throws before anything is added, then fills in default geometry and style
 * and passes them by reference to the pre-create handler if one is set. The object is added only
 * when the handler neither cancelled nor cleared the table. Poly figures travel as a one-part
 * ByteStream, so the handler can edit their points before they are read back.
 */
#include "carto/widgets/MapCreation.h"

#include <QFontMetricsF>
#include <cmath>

#include "carto/core/CgfObjects.h"
#include "carto/core/Errors.h"
#include "carto/core/LayerList.h"
#include "carto/paint/ColorMap.h"
#include "carto/widgets/GraphicViewport.h"

namespace kdv::carto {

namespace {

// The font height (pixels, character height) of a size in points.
int heightOfSize(int points, int dpi) {
    // Negative, since the height is that of the characters: 8 points at 96 dpi give 10.67, rounded
    // to -11.
    return -int(std::lround(points * double(dpi) / 72));
}

// Width and height of the text in the font, in pixels.
QSizeF measure(const QString& text, const CanvasFont& font) {
    const QFontMetricsF m(toQFont(font));
    return {m.horizontalAdvance(text), m.height()};
}

// A new object's view is stale when its creation is cancelled, so the figure goes.
void dropFigure(TGraphicViewport& vp) {
    // InvalidateView only sets a flag; update() is what brings the paint.
    vp.InvalidateView();
    vp.update();
}

}  // namespace

CanvasPen DefaultCreatePen() {
    return CanvasPen{clBlack, 1, psSolid, pmCopy};
}

CanvasBrush DefaultCreateBrush() {
    return CanvasBrush{kCreateBrushColor, bsSolid};
}

TGraphicTable* CreationTarget(TGraphicViewport& vp, const char* modeName) {
    const QString prefix = vp.objectName() + QStringLiteral(": ") + QLatin1String(modeName);
    // Tested before the layers, so a view without size is reported even when no layer is editable
    // either.
    if (!vp.Display().HasSize())
        throw CEError((prefix + QLatin1String(kNoViewSize)).toStdString());
    TLayerList& layers = vp.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        TLayerListItem* item = layers.GetItem(i);
        // The lowest index wins; items without a table are passed over.
        if (item->GraphicTable() && item->State().Editable() && item->State().Visible())
            return item->GraphicTable();
    }
    throw CEError((prefix + QLatin1String(kNoTargetLayer)).toStdString());
}

ByteStream OnePartStream(std::span<const TFloatPoint> points) {
    ByteStream s;
    // Three points take 4 + 4 + 3 * 16 = 56 bytes.
    s.writeI32(1);
    s.writeI32(std::int32_t(points.size()));
    for (const TFloatPoint& p : points) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
    }
    s.seek(0);
    return s;
}

std::vector<TFloatPoint> FirstPartPoints(ByteStream& stream) {
    stream.seek(0);
    std::vector<TFloatPoint> points;
    // A stream without parts gives no points; parts after the first are not read.
    if (stream.readI32() < 1)
        return points;
    // 16 is the size in bytes of one point, two doubles.
    const std::int32_t n = stream.readCount(16);
    points.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const double x = stream.readF64();
        points.push_back({x, stream.readF64()});
    }
    return points;
}

void MakeBezierControlPoints(ByteStream& stream) {
    const std::vector<TFloatPoint> clicked = FirstPartPoints(stream);
    std::vector<TFloatPoint> control;
    if (!clicked.empty())
        control.push_back(clicked.front());
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. Clicks
    // (0,0), (3,0), (3,6) become (0,0), (1,0), (2,0), (3,0), (3,2), (3,4), (3,6); a single click
    // stays one point.
    for (std::size_t i = 0; i + 1 < clicked.size(); ++i) {
        const TFloatPoint a = clicked[i], b = clicked[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        control.push_back({a.X + dx / 3, a.Y + dy / 3});
        control.push_back({a.X + 2 * dx / 3, a.Y + 2 * dy / 3});
        control.push_back(b);
    }
    stream = OnePartStream(control);
}

void SizeNewText(const TGraphicViewport& vp, const QString& text, CanvasFont& font, double& width,
                 double& height) {
    // Measured as stored: cut to the record's length, an empty text as its one blank.
    QString stored = text.left(254);
    if (stored.isEmpty())
        stored = QStringLiteral(" ");
    const int dpi = vp.logicalDpiY();
    // Changes the caller's font, so the text is also stored with the 8 points it was measured in.
    if (font.sizeAt(dpi) == 0 && height == 0)
        font.Height = heightOfSize(8, dpi);
    CanvasFont large = font;
    // The proportions are taken at 100 points, where rounding to whole pixels hardly changes the
    // ratio.
    large.Height = heightOfSize(100, dpi);
    const QSizeF proportions = measure(stored, large);
    if (height == 0) {
        // Pixels to map units: 50 pixels on a control 500 wide showing 1000 units give 100, and
        // proportions of 400 x 100 then give a height of 25. A width passed in without a height is
        // overwritten.
        width = measure(stored, font).width() * vp.ViewWidth() / std::max(1, vp.width());
        height = width * (proportions.height() / proportions.width());
    } else if (width == 0) {
        // A height of 10 with proportions of 400 x 100 gives a width of 40. When both sizes are
        // given, neither changes.
        width = height * (proportions.width() / proportions.height());
    }
}

void CreatePointAt(TGraphicViewport& vp) {
    TGraphicTable* gt = CreationTarget(vp, kCreatePointName);
    double x = vp.Gesture().DownWorld.X, y = vp.Gesture().DownWorld.Y;
    std::int16_t shape = 1, size = 8;
    TColor color = clRed;
    bool cancel = false;
    if (vp.OnPreCreatePoint)
        vp.OnPreCreatePoint(&vp, gt, x, y, shape, color, size, cancel);
    // A cancelled point simply adds nothing; unlike the other creators, this one leaves the view
    // valid.
    if (!cancel && gt)
        gt->AddSymbolPoint(shape, color, size, x, y);
}

void CreateEllipseAt(TGraphicViewport& vp) {
    TGraphicTable* gt = CreationTarget(vp, kCreateEllipseName);
    const ViewportGesture& g = vp.Gesture();
    const TFloatPoint c = g.DownWorld;
    // The press is the centre and the last mouse position sets the half axes. With ShiftState both
    // become the distance between the two, so offsets 3 and 4 give a circle of radius 5.
    double rx = std::abs(g.LastWorld.X - c.X), ry = std::abs(g.LastWorld.Y - c.Y);
    if (g.ShiftState)
        rx = ry = std::hypot(rx, ry);
    // Map Y grows upwards, so the top edge is c.Y + ry: centre (10,10) with half axes 3 and 4
    // gives 7, 14, 13, 6.
    TFloatRect extents{c.X - rx, c.Y + ry, c.X + rx, c.Y - ry};
    CanvasPen pen = DefaultCreatePen();
    CanvasBrush brush = DefaultCreateBrush();
    bool cancel = false;
    if (vp.OnPreCreateEllipse)
        vp.OnPreCreateEllipse(&vp, gt, extents, pen, brush, cancel);
    if (cancel || !gt) {
        dropFigure(vp);
        return;
    }
    gt->AddEllipsePen(extents, pen, brush);
}

void CreateTextAt(TGraphicViewport& vp) {
    TGraphicTable* gt = CreationTarget(vp, kCreateTextName);
    QString text = QString::fromLatin1(kNewTextString);
    double x = vp.Gesture().DownWorld.X, y = vp.Gesture().DownWorld.Y;
    // Zero means not chosen yet: whatever the handler leaves at zero is worked out by SizeNewText,
    // which therefore has to run after it.
    double width = 0, height = 0, angle = 0;
    CanvasFont font;
    font.Name = QStringLiteral("Arial");
    font.Color = clBlack;
    font.Style = 0;
    font.Height = 0;
    CanvasBrush brush = DefaultCreateBrush();
    bool cancel = false;
    if (vp.OnPreCreateText)
        vp.OnPreCreateText(&vp, gt, text, x, y, width, height, angle, font, brush, cancel);
    if (cancel || !gt) {
        dropFigure(vp);
        return;
    }
    SizeNewText(vp, text, font, width, height);
    // Only the colour of the brush is passed on.
    gt->AddText(text, font, brush.Color, x, y, width, height, angle);
}

void CreatePoly(TGraphicViewport& vp, int mode, std::span<const TFloatPoint> points) {
    TGraphicTable* gt = CreationTarget(vp, kCreatePolyName);
    // Set ahead of the early returns, so the press that follows the double click is ignored even
    // when the figure is too short or cancelled.
    vp.Gesture().IgnoreNextMouseDown = true;
    if (points.size() < (mode == vpmCreatePolygon ? 3u : 2u)) {
        dropFigure(vp);
        return;
    }
    ByteStream s = OnePartStream(points);
    CanvasPen pen = DefaultCreatePen();
    CanvasBrush brush = DefaultCreateBrush();
    bool cancel = false;
    // A poly-Bezier handler is given the clicked points, not the control points.
    if (mode == vpmCreatePolygon && vp.OnPreCreatePolygon)
        vp.OnPreCreatePolygon(&vp, gt, s, pen, brush, cancel);
    else if (mode == vpmCreatePolyline && vp.OnPreCreatePolyline)
        vp.OnPreCreatePolyline(&vp, gt, s, pen, cancel);
    else if (mode == vpmCreatePolyBezier && vp.OnPreCreatePolyBezier)
        vp.OnPreCreatePolyBezier(&vp, gt, s, pen, cancel);
    if (cancel || !gt) {
        dropFigure(vp);
        return;
    }
    // A handler may have read or rewritten the stream and left its position anywhere.
    s.seek(0);
    if (mode == vpmCreatePolygon) {
        gt->AddPolygonPen(s, pen, brush);
    } else if (mode == vpmCreatePolyline) {
        gt->AddPolyline(s, pen);
    } else {
        // Done after the handler so that its edits to the clicks count; two clicks become four
        // control points.
        MakeBezierControlPoints(s);
        TPolyBezierCurveD2_CGF curve(FirstPartPoints(s));
        curve.Pen = pen;
        gt->AddSpatialObject(curve);
    }
}

}  // namespace kdv::carto
