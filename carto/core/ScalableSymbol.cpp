/*
 * Places a sign on the map as a rotated box around an anchor and answers spatial questions from
 * that box. Size, angle, position and hot spot are read through virtual getters, so a subclass
 * that supplies them gets location, extents, intersection and distance from the base. The box is
 * computed afresh on each call, so no cached geometry has to be refreshed after a change. The
 * character version stores its height and derives its width from the measured glyph.
 */
#include "carto/core/ScalableSymbol.h"

#include <cmath>
#include <numbers>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/Cp1252.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

// --- symbol ---------------------------------------------------------------------------------

TScalableSymbolD2::TScalableSymbolD2() {
    m_position.OnChange = relay();
    m_hotSpot.OnChange = relay();
}

// The points are rebuilt from bare coordinates and then hooked to this object, so that a change of
// the copy is reported by the copy and not by the source.
TScalableSymbolD2::TScalableSymbolD2(const TScalableSymbolD2& s)
    : TSpatialObjE2(s),
      m_position(s.m_position.X(), s.m_position.Y()),
      m_hotSpot(s.m_hotSpot.X(), s.m_hotSpot.Y()) {
    m_position.OnChange = relay();
    m_hotSpot.OnChange = relay();
}

void TScalableSymbolD2::SetWidth(double) {
    throw NotImplementedError();
}
void TScalableSymbolD2::SetHeight(double) {
    throw NotImplementedError();
}
// The inherited GetWidth calls this too, so a subclass must override it before Box or anything
// built on Box can be used.
double TScalableSymbolD2::GetHeight() const {
    throw NotImplementedError();
}
void TScalableSymbolD2::SetAngle(double) {
    throw NotImplementedError();
}

// Steps back from the anchor to the lower-left corner. The factor is 1 - hy because the hot spot
// is measured from the top while v points up. With the anchor at (10, 10), hot spot (0.5, 0.5),
// width 4, height 2 and angle 0 the origin is (8, 9).
TFloatPoint TScalableSymbolD2::boxOrigin(double w, double h, double angle) const {
    const double theta = angle * std::numbers::pi / 180;
    const double ux = std::cos(theta), uy = std::sin(theta), vx = -uy, vy = ux;
    const TPointD2& a = GetPosition();
    const double hx = GetHotSpot().X(), hy = GetHotSpot().Y();
    return {a.X() - hx * w * ux - (1 - hy) * h * vx, a.Y() - hx * w * uy - (1 - hy) * h * vy};
}

RotatedBox TScalableSymbolD2::Box() const {
    const double w = GetWidth(), h = GetHeight(), angle = GetAngle();
    return MakeRotatedBox(boxOrigin(w, h, angle), angle, w, h);
}

void TScalableSymbolD2::BuildBox(TSimplePolygonD2& ring) const {
    BuildBoxRing(Box(), ring);
}

void TScalableSymbolD2::BoxOrigin(TPointD2& p) const {
    const TFloatPoint o = boxOrigin(GetWidth(), GetHeight(), GetAngle());
    p.SetXY(o.X, o.Y);
}

// The bounds are relative to the anchor, which is the zero point of the box frame. Hot spot (0.25,
// 0.25) with width 4 and height 2 gives x from -1 to 3 and y from -1.5 to 0.5. These must stay in
// step with boxOrigin, or location would disagree with the drawn box.
TPointLocation TScalableSymbolD2::Locate(const TFloatPoint& p) const {
    const double w = GetWidth(), h = GetHeight();
    const double hx = GetHotSpot().X(), hy = GetHotSpot().Y();
    return LocateInBounds(ToBoxFrame(p, GetPosition().Pos(), GetAngle()), -w * hx, (1 - hx) * w,
                          (hy - 1) * h, h * hy);
}

bool TScalableSymbolD2::IntersectsRect(const TIsoRectRgnD2& r) const {
    return BoxRegionSet(Box())->IntersectsRect(r);
}

bool TScalableSymbolD2::IntersectsCircle(const TCircleRgnD2& c) const {
    return BoxRegionSet(Box())->IntersectsCircle(c);
}

bool TScalableSymbolD2::IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const {
    return BoxRegionSet(Box())->IntersectsRegionSet(g);
}

void TScalableSymbolD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = Box().Extents();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

void TScalableSymbolD2::GetCentroid(TPointD2& p) const {
    const TFloatPoint c = Box().Centre;
    p.SetXY(c.X, c.Y);
}

double TScalableSymbolD2::SqrDistanceTo(const TPointD2& p) const {
    return BoxSqrDistance(Box(), p.Pos());
}

void TScalableSymbolD2::GetObjInfo(TSpatialObjInfo& info, ByteStream*) const {
    const RotatedBox box = Box();
    info.ObjectType = otScalableSymbol;
    info.Centroid = box.Centre;
    info.Extents = box.Extents();
}

// Stores the position followed by an end record. Hot spot, size and angle are not part of the
// vertex data.
void TScalableSymbolD2::SaveVertices(ByteStream& stream) const {
    stream.clear();
    writeVertex(stream, m_position.Pos(), vcNext);
    writeVertex(stream, {0, 0}, vcEnd);
}

// Rewinds first, since the stream may stand anywhere, and takes the first record as the position;
// the end record is left unread.
void TScalableSymbolD2::LoadVertices(ByteStream& stream) {
    stream.seek(0);
    const TVertexRec r = readVertex(stream);
    m_position.SetXY(r.X, r.Y);
}

// --- character ------------------------------------------------------------------------------

TScalableCharD2::TScalableCharD2() : m_measurer(SharedTextMeasurer()) {}

// The measurer is copied as a plain pointer and stays shared, so it must outlive the copy as well.
TScalableCharD2::TScalableCharD2(const TScalableCharD2& c)
    : TScalableSymbolD2(c),
      m_height(c.m_height),
      m_char(c.m_char),
      m_angle(c.m_angle),
      m_fontStyle(c.m_fontStyle),
      m_fontName(c.m_fontName),
      m_measurer(c.m_measurer) {}

QString TScalableCharD2::charText() const {
    return fromCp1252(QByteArray(1, m_char));
}

void TScalableCharD2::SetChar(char c) {
    m_char = c;
    Changed();
}

void TScalableCharD2::SetFontName(const QString& name) {
    m_fontName = name;
    Changed();
}

void TScalableCharD2::SetFontStyle(std::uint8_t style) {
    m_fontStyle = style;
    Changed();
}

// Measured on each call, so a new character, font or style changes the width at once while the
// height stays as set.
double TScalableCharD2::CharAspect() const {
    return TextAspectOf(m_measurer, charText(), m_fontName, m_fontStyle);
}

// With an aspect of 0.5, a width of 3 sets the height to 6. A glyph without width would divide by
// zero, so it is refused: 0 / 0 is reported as an invalid operation, any other value as a division
// by zero.
void TScalableCharD2::SetWidth(double value) {
    const double aspect = CharAspect();
    if (aspect == 0)
        throw MathError(value == 0 ? kInvalidFloatOperation : kFloatDivisionByZero);
    SetHeight(value / aspect);
}

double TScalableCharD2::GetWidth() const {
    return CharAspect() * m_height;
}

// The check runs before the narrowing to float and the assignment; if it throws, the old height
// stays and no change is announced.
void TScalableCharD2::SetHeight(double value) {
    m_height = float(checkedSingleRange(value));
    Changed();
}

void TScalableCharD2::SetAngle(double degrees) {
    m_angle = float(checkedSingleRange(degrees));
    Changed();
}

// The text starts at the box's lower-left corner and not at the anchor, so the drawn sign matches
// what Locate tests.
void TScalableCharD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    TPointD2 origin;
    BoxOrigin(origin);
    DrawMapText(canvas, t, charText(), m_fontName, m_fontStyle, m_height, m_angle, origin.Pos());
}

std::unique_ptr<TSpatialObjE2> TScalableCharD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind, 0);
    return std::make_unique<TScalableCharD2_CGF>(*this);
}

}  // namespace kdv::carto
