#pragma once
// Putting style blocks on a canvas, the fifteen vector point symbols, bitmaps and label text
// with halo and shadow.

#include "carto/core/Canvas.h"
#include "carto/core/ObjInfo.h"

namespace kdv::carto {

void ApplyStyle(Canvas& canvas, const TObjStyle& style);
void ApplyBrushStyle(Canvas& canvas, const TObjStyle& style);
void ApplyOutlineStyle(Canvas& canvas, const TObjStyle& style);
void ApplyShadowStyle(Canvas& canvas, const TObjStyle& style);

// Side of a symbol of the given size in points, in pixels of the canvas.
int PointSymbolPixels(const Canvas& canvas, int size);
// Shapes 1..15; other codes draw nothing.
void DrawPointSymbol(Canvas& canvas, const TObjStyle& style, int shape, int size, QPoint centre);
// The same at a side given in pixels.
void DrawPointSymbolPixels(Canvas& canvas, const TObjStyle& style, int shape, int pixels,
                           QPoint centre);

void StretchDrawBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap);
void DrawTransparentBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap,
                           TColor transparentColor);
void DrawBitmap(Canvas& canvas, const TRect& rect, const CanvasBitmap& bitmap);

enum EffectFlag : std::uint8_t { efHalo = 1, efShadow = 2 };

// A font's escapement for an angle in degrees: tenths of a degree, whole turns dropped so that
// any stored angle fits.
int EscapementOf(double degrees);

void DrawEffectText(int x, int y, const QString& text, double angle, std::uint8_t flags,
                    Canvas& canvas);
void DrawShadowText(Canvas& canvas, int x, int y, const CanvasFont& font, const QString& text,
                    int offset);
void DrawHaloText(Canvas& canvas, int x, int y, const CanvasFont& font, const QString& text,
                  TColor color, int offset);

}  // namespace kdv::carto
