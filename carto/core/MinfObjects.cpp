/*
 * Gives points, polyline sets, region sets and ellipses pens, brushes and symbols held as numbers,
 * and converts these to and from the general style block. Small tables do the mapping: Draw and
 * GetObjInfo go from pattern to style, SetStyle comes back through take(). Several patterns share
 * one style, so a pattern sent through the style block may return as another number. Lines,
 * regions and ellipses leave the geometry to their base classes and only set the canvas tools
 * before the base call, or the header fields after it.
 */
#include "carto/core/MinfObjects.h"

#include <algorithm>
#include <utility>

#include "carto/core/ByteStream.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

namespace {

// Pattern ranges and the style each stands for; any pattern not listed is solid.
struct PatternRange {
    // Both ends belong to the range.
    int from, to;
    std::uint8_t style;
};

// The ranges do not overlap, so their order is free. Numbers in the gaps, such as 9 to 13, come
// out solid.
constexpr PatternRange kPenPatterns[] = {
    {0, 1, psClear}, {2, 2, psSolid},     {3, 6, psDot},
    {7, 8, psDash},  {14, 14, psDashDot}, {18, 18, psDashDotDot},
};

// Solid has no entry: pattern 2 gets it by matching nothing, and so does a gap such as 23.
constexpr PatternRange kBrushPatterns[] = {
    {0, 1, bsClear},       {3, 3, bsHorizontal}, {19, 22, bsHorizontal}, {4, 4, bsVertical},
    {24, 27, bsVertical},  {5, 5, bsBDiagonal},  {29, 30, bsBDiagonal},  {6, 6, bsFDiagonal},
    {34, 35, bsFDiagonal}, {7, 7, bsCross},      {39, 41, bsCross},      {8, 8, bsDiagCross},
    {44, 45, bsDiagCross},
};

// The pattern each style is written as.
constexpr std::pair<std::uint8_t, int> kPenStylePatterns[] = {
    {psSolid, 2}, {psDash, 7}, {psDot, 3}, {psDashDot, 14}, {psDashDotDot, 18}, {psClear, 0},
};

// Each number must map back to its own style through the ranges above, or a written object would
// read back with another look. Number 5, for example, falls in {5, 5, bsBDiagonal}.
constexpr std::pair<std::uint8_t, int> kBrushStylePatterns[] = {
    {bsSolid, 2},     {bsClear, 0},     {bsHorizontal, 3}, {bsVertical, 4},
    {bsFDiagonal, 6}, {bsBDiagonal, 5}, {bsCross, 7},      {bsDiagCross, 8},
};

template <std::size_t N>
std::uint8_t styleOfPattern(const PatternRange (&table)[N], int pattern, std::uint8_t solid) {
    for (const PatternRange& r : table)
        if (pattern >= r.from && pattern <= r.to)
            return r.style;
    return solid;
}

template <std::size_t N>
int patternOfStyle(const std::pair<std::uint8_t, int> (&table)[N], std::uint8_t style,
                   int current) {
    for (const auto& [s, pattern] : table)
        if (s == style)
            return pattern;
    return current;
}

}  // namespace

TPenStyle MinfPenStyle(int penPattern) {
    return TPenStyle(styleOfPattern(kPenPatterns, penPattern, psSolid));
}

TBrushStyle MinfBrushStyle(int brushPattern) {
    return TBrushStyle(styleOfPattern(kBrushPatterns, brushPattern, bsSolid));
}

int MinfPenPattern(TPenStyle style, int current) {
    return patternOfStyle(kPenStylePatterns, style, current);
}

int MinfBrushPattern(TBrushStyle style, int current) {
    return patternOfStyle(kBrushStylePatterns, style, current);
}

// Code 32 gives shape 1 and code 40 shape 9; from 77 on the result stays at 46. Codes below 32
// give zero or less, and Draw returns before using them.
int MinfSymbolShape(int symbolCode) {
    return std::min(46, symbolCode - 31);
}

CanvasPen MinfPen::canvasPen() const {
    return {PenColor, PenWidth, MinfPenStyle(PenPattern), pmCopy};
}

// Leaves the brush fields alone. The style block keeps the width in one byte, so only 0 to 255
// comes through unchanged.
void MinfPen::put(TObjStyle& style) const {
    style.PenColor = PenColor;
    style.PenMode = pmCopy;
    style.PenWidth = std::uint8_t(PenWidth);
    style.PenStyle = MinfPenStyle(PenPattern);
}

// The current pattern is the fallback for a style without an entry. Otherwise the number is
// normalised: pattern 5 is put as psDot and taken back as 3.
void MinfPen::take(const TObjStyle& style) {
    PenColor = style.PenColor;
    PenWidth = style.PenWidth;
    PenPattern = MinfPenPattern(TPenStyle(style.PenStyle), PenPattern);
}

CanvasBrush MinfArea::canvasBrush() const {
    return {BrushColor, MinfBrushStyle(BrushPattern)};
}

void MinfArea::put(TObjStyle& style) const {
    // The qualifier is needed: put() here hides the one of the base, and a bare call would
    // recurse.
    MinfPen::put(style);
    style.BrushColor = BrushColor;
    style.BrushStyle = MinfBrushStyle(BrushPattern);
}

// BrushColor2 has no place in the style block and keeps its value.
void MinfArea::take(const TObjStyle& style) {
    MinfPen::take(style);
    BrushColor = style.BrushColor;
    BrushPattern = MinfBrushPattern(TBrushStyle(style.BrushStyle), BrushPattern);
}

// --- point ------------------------------------------------------------------------------------

std::unique_ptr<TSpatialObjE2> TPointD2_MINF::Clone() const {
    return std::make_unique<TPointD2_MINF>(*this);
}

void TPointD2_MINF::Draw(Canvas& canvas, const TWDTransform& t) const {
    if (SymbolCode < 32)
        return;
    // The colour of the symbol travels as the brush colour, with a thin black outline. GetObjInfo
    // and SetStyle use the same field.
    const TObjStyle style{clBlack, pmCopy, 1, psSolid, Color, bsSolid};
    DrawPointSymbol(canvas, style, MinfSymbolShape(SymbolCode), SymbolSize, t.ToDevice(Pos()));
}

void TPointD2_MINF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPointD2::GetObjInfo(info, stream);
    info.SubType = 0;
    info.Style = TObjStyle{0, pmCopy, 1, psSolid, Color, bsSolid};
    if (!stream)
        return;
    // Drops anything the base call wrote; the record consists of just shape and size, two 16-bit
    // numbers.
    stream->clear();
    stream->writeI16(std::int16_t(MinfSymbolShape(SymbolCode)));
    stream->writeI16(std::int16_t(SymbolSize));
}

void TPointD2_MINF::SetStyle(const TObjStyle& style) {
    Color = style.BrushColor;
}

void TPointD2_MINF::SetColor(TColor color) {
    Color = color;
}

// --- polyline set -----------------------------------------------------------------------------

std::unique_ptr<TSpatialObjE2> TPolyLineSetD2_MINF::Clone() const {
    return std::make_unique<TPolyLineSetD2_MINF>(*this);
}

void TPolyLineSetD2_MINF::Draw(Canvas& canvas, const TWDTransform& t) const {
    // Set before the base call, which draws with the tools it finds on the canvas.
    canvas.Pen = canvasPen();
    TPolyLineSetD2::Draw(canvas, t);
}

void TPolyLineSetD2_MINF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPolyLineSetD2::GetObjInfo(info, stream);
    // These assignments must follow the base call, or it could overwrite them. The brush fields of
    // info.Style stay as it left them.
    info.Extents = placement().Extents;
    info.SubType = 0;
    MinfPen::put(info.Style);
}

void TPolyLineSetD2_MINF::SetStyle(const TObjStyle& style) {
    MinfPen::take(style);
}

void TPolyLineSetD2_MINF::SetColor(TColor color) {
    PenColor = color;
}

// --- region set -------------------------------------------------------------------------------

std::unique_ptr<TSpatialObjE2> TSimplePolyRgnSetD2_MINF::Clone() const {
    return std::make_unique<TSimplePolyRgnSetD2_MINF>(*this);
}

void TSimplePolyRgnSetD2_MINF::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Pen = canvasPen();
    canvas.Brush = canvasBrush();
    TSimplePolyRgnSetD2::Draw(canvas, t);
}

void TSimplePolyRgnSetD2_MINF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TSimplePolyRgnSetD2::GetObjInfo(info, stream);
    info.Extents = placement().Extents;
    info.SubType = 0;
    MinfArea::put(info.Style);
}

void TSimplePolyRgnSetD2_MINF::SetStyle(const TObjStyle& style) {
    MinfArea::take(style);
}

// Recolours the fill only; the outline keeps PenColor. For a polyline set the same call changes
// the pen.
void TSimplePolyRgnSetD2_MINF::SetColor(TColor color) {
    BrushColor = color;
}

// --- ellipse ----------------------------------------------------------------------------------

std::unique_ptr<TSpatialObjE2> TIsoEllipseRgnD2_MINF::Clone() const {
    return std::make_unique<TIsoEllipseRgnD2_MINF>(*this);
}

void TIsoEllipseRgnD2_MINF::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Pen = canvasPen();
    canvas.Brush = canvasBrush();
    TIsoEllipseRgnD2::Draw(canvas, t);
}

// Unlike the line and region sets, the ellipse keeps the extents its base call computes.
void TIsoEllipseRgnD2_MINF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TIsoEllipseRgnD2::GetObjInfo(info, stream);
    info.SubType = 0;
    MinfArea::put(info.Style);
}

void TIsoEllipseRgnD2_MINF::SetStyle(const TObjStyle& style) {
    MinfArea::take(style);
}

void TIsoEllipseRgnD2_MINF::SetColor(TColor color) {
    BrushColor = color;
}

}  // namespace kdv::carto
