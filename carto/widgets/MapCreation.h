#pragma once
// Creating objects from the map view's creation modes: the checks that name the viewport, the
// target layer, the pre-create events, the default style, the sizing of new texts and the
// control points of a poly-Bezier drawn by clicks.

#include <QString>
#include <span>
#include <vector>

#include "carto/core/ByteStream.h"
#include "carto/core/Canvas.h"

namespace kdv::carto {

class TGraphicTable;
class TGraphicViewport;

// The mode names the creation errors carry; the three poly modes share one.
inline constexpr const char* kCreatePointName = "vpmCreatePoint";
inline constexpr const char* kCreateTextName = "vpmCreateText";
inline constexpr const char* kCreateEllipseName = "vpmCreateEllipse";
inline constexpr const char* kCreatePolyName = "vpmCreatePoly";
inline constexpr const char* kNoViewSize = " - Viewport extents is zero. Cannot create object";
inline constexpr const char* kNoTargetLayer = " - No editable/visible layers";
inline constexpr const char* kNewTextString = "Text String";
// Red 255, green 251, blue 240, palette-relative.
inline constexpr TColor kCreateBrushColor = 49347583;

CanvasPen DefaultCreatePen();
CanvasBrush DefaultCreateBrush();

// The view must have a size and some layer must be editable and visible: the first such layer's
// table, else CEError "<viewport name>: <mode><text>".
TGraphicTable* CreationTarget(TGraphicViewport& vp, const char* modeName);

// The geometry stream of one part: Int32 1, Int32 n, then n pairs of Doubles.
ByteStream OnePartStream(std::span<const TFloatPoint> points);
// The points of the stream's first part (the stream is read from its start).
std::vector<TFloatPoint> FirstPartPoints(ByteStream& stream);
// Clicked points P1..Pn as the control points of a poly-Bezier of straight pieces: each segment
// gets the points at a third and at two thirds of it (3n - 2 points, one part).
void MakeBezierControlPoints(ByteStream& stream);

// Size of a new text in map units from the font on the control. A text without height gets
// the width of its pixel width and the height of the font's proportions (a font of size 0 then
// becomes 8); a text with a height and no width gets the width of those proportions. The text is
// measured as it will be stored.
void SizeNewText(const TGraphicViewport& vp, const QString& text, CanvasFont& font, double& width,
                 double& height);

// Creation at the release or the double click of each mode; the pre-create event may change the
// target, geometry and style, or cancel.
void CreatePointAt(TGraphicViewport& vp);
void CreateEllipseAt(TGraphicViewport& vp);
void CreateTextAt(TGraphicViewport& vp);
// Polygon, polyline or poly-Bezier from the clicked points (mode vpmCreatePolygon, ...).
void CreatePoly(TGraphicViewport& vp, int mode, std::span<const TFloatPoint> points);

}  // namespace kdv::carto
