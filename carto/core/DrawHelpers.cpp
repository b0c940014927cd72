/*
 * Turns stored style blocks into canvas pens and brushes, and draws point symbols, bitmaps and
 * label text with them. A symbol's size in points becomes a pixel side, the side becomes a box
 * around the centre, and the shape code picks the style and the outline built from that box. Label
 * text is painted from back to front: shadow, halo, then the text itself. The functions work by
 * changing the canvas's pen, brush and font, and most of those changes remain after the call.
 */
#include "carto/core/DrawHelpers.h"

#include <cmath>

#include "carto/core/Transform.h"

namespace kdv::carto {

void ApplyStyle(Canvas& canvas, const TObjStyle& style) {
    canvas.CopyMode = cmPatCopy;
    canvas.Pen = {style.PenColor, style.PenWidth, TPenStyle(style.PenStyle),
                  TPenMode(style.PenMode)};
    canvas.Brush = {style.BrushColor, TBrushStyle(style.BrushStyle)};
}

void ApplyBrushStyle(Canvas& canvas, const TObjStyle& style) {
    canvas.Pen = {clBlack, 1, psSolid, pmCopy};
    canvas.Brush = {style.BrushColor, TBrushStyle(style.BrushStyle)};
}

// The outline takes the brush colour, not the pen colour, so a symbol keeps its main colour
// whether it is filled or hollow.
void ApplyOutlineStyle(Canvas& canvas, const TObjStyle& style) {
    canvas.Pen = {style.BrushColor, 1, psSolid, pmCopy};
    canvas.Brush = {clWhite, bsClear};
}

void ApplyShadowStyle(Canvas& canvas, const TObjStyle& style) {
    canvas.Pen = {style.BrushColor, 1, psSolid, pmCopy};
    canvas.Brush = {clBlack, bsSolid};
}

int PointSymbolPixels(const Canvas& canvas, int size) {
    // A point is 1/72 inch: size 12 on a 96 dpi canvas gives 16 pixels.
    return RoundDevice(double(canvas.logicalDpiY()) * size / 72);
}

namespace {

struct SymbolBox {
    int m, l, t, r, b, cx, cy;
};

// A polyline does not join its ends, so the first point is repeated. The list must not be empty.
QList<QPoint> closed(QList<QPoint> points) {
    points.append(points.first());
    return points;
}

QList<QPoint> square(const SymbolBox& s, int shift = 0) {
    return {{s.l + shift, s.t + shift},
            {s.l + shift, s.b + shift},
            {s.r + shift, s.b + shift},
            {s.r + shift, s.t + shift}};
}

QList<QPoint> triangleUp(const SymbolBox& s, int shift = 0) {
    return {{s.cx + shift, s.t + shift}, {s.r + shift, s.b + shift}, {s.l + shift, s.b + shift}};
}

QList<QPoint> triangleDown(const SymbolBox& s) {
    return {{s.cx, s.b}, {s.l, s.t}, {s.r, s.t}};
}

QList<QPoint> diamond(const SymbolBox& s) {
    return {{s.cx, s.t}, {s.r, s.cy}, {s.cx, s.b}, {s.l, s.cy}};
}

QList<QPoint> star(const SymbolBox& s) {
    // Offsets from the centre as fractions of the side, y downwards. With a side of 100 the top
    // tip is 54 pixels above the centre, slightly beyond the box, and the feet are 46 below.
    static constexpr double kStar[10][2] = {
        {0, -0.54}, {0.13, -0.17}, {0.5, -0.17},    {0.206, 0.048}, {0.35, 0.46},
        {0, 0.2},   {-0.35, 0.46}, {-0.206, 0.048}, {-0.5, -0.17},  {-0.13, -0.17}};
    QList<QPoint> points;
    for (const auto& k : kStar)
        points.append({RoundDevice(s.cx + k[0] * s.m), RoundDevice(s.cy + k[1] * s.m)});
    return points;
}

}  // namespace

void DrawPointSymbol(Canvas& canvas, const TObjStyle& style, int shape, int size, QPoint centre) {
    DrawPointSymbolPixels(canvas, style, shape, PointSymbolPixels(canvas, size), centre);
}

void DrawPointSymbolPixels(Canvas& canvas, const TObjStyle& style, int shape, int pixels,
                           QPoint centre) {
    if (shape < 1 || shape > 15)
        return;
    // The pen and brush set here are replaced by the group style below; what lasts of this call is
    // the copy mode.
    ApplyStyle(canvas, style);
    SymbolBox s;
    s.m = pixels;
    // The half side is cut to a whole number, but right and bottom are counted from left and top,
    // so an odd side keeps its length: 9 pixels run from cx - 4 to cx + 5.
    const int n = s.m / 2;
    s.cx = centre.x();
    s.cy = centre.y();
    s.l = s.cx - n;
    s.t = s.cy - n;
    s.r = s.l + s.m;
    s.b = s.t + s.m;
    const TRect box{s.l, s.t, s.r, s.b};
    // Codes 1 to 6 are filled, 7 to 12 are the same shapes as outlines, and 13 to 15 have a
    // shadow.
    if (shape <= 6)
        ApplyBrushStyle(canvas, style);
    else if (shape <= 12)
        ApplyOutlineStyle(canvas, style);
    else
        ApplyShadowStyle(canvas, style);
    switch (shape) {
        case 1:
            canvas.polygon(square(s));
            break;
        case 2:
            canvas.polygon(diamond(s));
            break;
        case 3:
            canvas.ellipse(box);
            break;
        case 4:
            canvas.polygon(closed(star(s)));
            break;
        case 5:
            canvas.polygon(triangleUp(s));
            break;
        case 6:
            canvas.polygon(triangleDown(s));
            break;
        case 7:
            canvas.polyline(closed(square(s)));
            break;
        case 8:
            canvas.polyline(closed(diamond(s)));
            break;
        case 9:
            // Start and end are the same point, which stands for a full turn and gives a circle
            // without a fill.
            canvas.arc(box, {s.r, s.cy}, {s.r, s.cy});
            break;
        case 10:
            canvas.polyline(closed(star(s)));
            break;
        case 11:
            canvas.polyline(closed(triangleUp(s)));
            break;
        case 12:
            canvas.polyline(closed(triangleDown(s)));
            break;
        case 13:
            // The shadow, two pixels right and down, must be drawn first so that the face painted
            // after it covers all but its edge.
            canvas.polygon(square(s, 2));
            ApplyBrushStyle(canvas, style);
            canvas.polygon(square(s));
            break;
        case 14:
            canvas.polygon(triangleUp(s, 2));
            ApplyBrushStyle(canvas, style);
            canvas.polygon(triangleUp(s));
            break;
        case 15:
            canvas.ellipse({box.Left + 2, box.Top + 2, box.Right + 2, box.Bottom + 2});
            ApplyBrushStyle(canvas, style);
            canvas.ellipse(box);
            break;
    }
}

void StretchDrawBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap) {
    canvas.drawBitmap(rect, bitmap, std::nullopt);
}

void DrawTransparentBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap,
                           TColor transparentColor) {
    // The palette flag is not part of the colour and is masked off before pixels are matched.
    canvas.drawBitmap(rect, bitmap, transparentColor & ~kPaletteFlag);
}

void DrawBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap) {
    if (bitmap.Transparent)
        DrawTransparentBitmap(canvas, rect, bitmap, bitmap.TransparentColor);
    else
        StretchDrawBitmap(canvas, rect, bitmap);
}

int EscapementOf(double degrees) {
    // The sign is kept, as fmod follows its first argument: 370.25 degrees gives 102 and -90 gives
    // -900.
    return int(std::fmod(std::trunc(degrees * 10), 3600.0));
}

void DrawEffectText(int x, int y, const QString& text, double angle, std::uint8_t flags,
                    Canvas& canvas) {
    const CanvasFont oldFont = canvas.Font;
    CanvasFont rotated = oldFont;
    rotated.Escapement = EscapementOf(angle);
    canvas.Font = rotated;
    const TColor brushColor = canvas.Brush.Color;
    const int dpi = canvas.logicalDpiY();
    // About a fifteenth of the text height in pixels, rounded up. For a size of 12 at 96 dpi this
    // is 1.07, so e is 2 and half is 1.
    const int e = int(std::ceil(dpi * (rotated.sizeAt(dpi) / 15.0) / 72));
    const int half = int(std::ceil(e / 2.0));
    const bool halo = flags & efHalo;
    if (canvas.Brush.Style == bsClear || halo)
        canvas.Brush.Style = bsClear;
    if (flags & efShadow) {
        // Under a halo the shadow moves out by the full step, since the halo already takes up half
        // of it.
        DrawShadowText(canvas, x, y, rotated, text, halo ? e : half);
        // Cleared so that text drawn later brings no background to cover the shadow.
        canvas.Brush.Style = bsClear;
    }
    if (halo) {
        DrawHaloText(canvas, x, y, rotated, text, brushColor, half);
        canvas.Brush.Style = bsClear;
    }
    canvas.textOut(x, y, text);
    // The font is restored in full, but after a halo or shadow the brush style stays clear for the
    // caller.
    canvas.Font = oldFont;
}

void DrawShadowText(Canvas& canvas, int x, int y, const CanvasFont& font, const QString& text,
                    int offset) {
    const TColor color = canvas.Font.Color;
    canvas.Font = font;
    canvas.Font.Color = clGray;
    canvas.textOut(x + offset, y + offset, text);
    // Only the colour goes back; the canvas keeps the font passed in, which DrawEffectText relies
    // on for the texts that follow.
    canvas.Font.Color = color;
}

void DrawHaloText(Canvas& canvas, int x, int y, const CanvasFont& font, const QString& text,
                  TColor color, int offset) {
    const TColor old = canvas.Font.Color;
    canvas.Font = font;
    canvas.Font.Color = color;
    const int d = offset;
    // The text is repeated in the halo colour in eight directions. The caller must draw the real
    // text afterwards, or it would be hidden beneath these.
    const QPoint positions[8] = {{-d, 0},  {d, 0},  {0, -d}, {0, d},
                                 {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (QPoint p : positions)
        canvas.textOut(x + p.x(), y + p.y(), text);
    canvas.Font.Color = old;
}

}  // namespace kdv::carto
