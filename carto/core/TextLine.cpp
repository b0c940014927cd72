/*
 * Implements a one-line map label as a rotated rectangle in map units: a lower-left position, a
 * height, an angle and a width that follows from the text. Setting the text, font or height
 * measures the width again and then reports the change, whereas loading from a record or vertices
 * takes the width from the data. Extents, centroid, distance, intersection tests and vertex output
 * start from the box built out of these fields, and drawing hands the same fields to DrawMapText.
 */
#include "carto/core/TextLine.h"

#include <cmath>
#include <numbers>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

namespace {

// Passes a number from a stored record through, or raises a data format error for NaN and
// infinity, so that these never reach the box geometry.
double storedValue(double v) {
    if (!std::isfinite(v))
        throw ceDataFormatError(kInvalidCoordinate);
    return v;
}

// Direction from a to b in degrees, in [0, 360).
double directionDegrees(const TFloatPoint& a, const TFloatPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    // A vertical direction has no finite slope, so it is settled before the division. Two equal
    // points also end here and give 270.
    if (dx == 0)
        return dy > 0 ? 90 : 270;
    // atan only covers -90 to 90, so the sign of dx picks the half plane: dx = -1, dy = 1 gives
    // -45 + 180 = 135, and dx = 1, dy = -1 gives -45 + 360 = 315.
    double angle = std::atan(dy / dx) * 180 / std::numbers::pi;
    if (dx < 0)
        angle += 180;
    else if (angle < 0)
        angle += 360;
    return angle;
}

}  // namespace

void DrawMapText(Canvas& canvas, const TWDTransform& t, const QString& text,
                 const QString& fontName, std::uint8_t style, double height, double angle,
                 const TFloatPoint& origin) {
    canvas.Font.Name = fontName;
    canvas.Font.Style = style;
    canvas.Font.Height = t.LengthToDevice(height);  // negative: the character height
    canvas.Font.Escapement = 0;
    // Makes the device image of origin the lower-left corner of the text, which is what the
    // label's position means.
    canvas.TextAlign = taLeft | taBottom;
    const QPoint p = t.ToDevice(origin);
    if (angle == 0) {
        canvas.textOut(p.x(), p.y(), text);
        return;
    }
    // Saved while the escapement is still 0 and put back after the output, so that text drawn
    // later on this canvas is not rotated too. Name, style and height stay set, as in the
    // unrotated case.
    const CanvasFont plain = canvas.Font;
    canvas.Font.Escapement = EscapementOf(angle);
    canvas.textOut(p.x(), p.y(), text);
    canvas.Font = plain;
}

// The shared measurer is taken at construction, so installing another one later does not affect
// this line. If it was null, TextAspectOf looks up the shared one at each measurement.
TTextlineD2::TTextlineD2() : m_measurer(SharedTextMeasurer()) {
    m_position.OnChange = relay();
}

// Builds the position from its coordinates and sets its handler anew, so that the copy's point is
// tied to the copy and not to l. The width is copied without measuring.
TTextlineD2::TTextlineD2(const TTextlineD2& l)
    : TSpatialObjE2(l),
      m_text(l.m_text),
      m_position(l.m_position.X(), l.m_position.Y()),
      m_height(l.m_height),
      m_width(l.m_width),
      m_angle(l.m_angle),
      m_fontName(l.m_fontName),
      m_fontStyle(l.m_fontStyle),
      m_measurer(l.m_measurer) {
    m_position.OnChange = relay();
}

double TTextlineD2::TextAspect() const {
    return TextAspectOf(m_measurer, m_text, m_fontName, m_fontStyle);
}

// Computes the width from the fields, so a setter must store its new value before calling this. An
// aspect of 2.5 at height 10 gives a width of 25.
void TTextlineD2::measure() {
    m_width = checkedFinite(TextAspect() * m_height);
}

void TTextlineD2::SetHeight(double h) {
    m_height = checkedFinite(h);
    measure();
    Changed();
}

void TTextlineD2::SetText(const QString& text) {
    m_text = text;
    measure();
    Changed();
}

void TTextlineD2::SetFontName(const QString& name) {
    m_fontName = name;
    measure();
    Changed();
}

void TTextlineD2::SetFontStyle(std::uint8_t style) {
    m_fontStyle = style;
    measure();
    Changed();
}

// No new measurement here: the width runs along the text's own baseline and does not depend on the
// angle.
void TTextlineD2::SetAngle(double degrees) {
    // The text record keeps the angle as a Single.
    m_angle = checkedSingleRange(degrees);
    Changed();
}

void TTextlineD2::LoadFromRec(const TTextRec& r) {
    m_height = storedValue(r.Height);
    m_width = storedValue(r.Width);
    m_fontName = r.FontName;
    m_fontStyle = r.FontStyle;
    m_angle = storedValue(r.Angle);
    m_text = r.Text;
    m_position.SetXY(storedValue(r.X), storedValue(r.Y));
}

TTextRec TTextlineD2::ToRec() const {
    TTextRec r;
    // The record holds at most 254 characters of text and 32 of the font name. Only the record is
    // cut; the object keeps the full strings.
    r.Text = m_text.left(254);
    r.X = m_position.X();
    r.Y = m_position.Y();
    r.Width = m_width;
    r.Height = m_height;
    r.Angle = float(m_angle);
    r.FontName = m_fontName.left(32);
    r.FixedSize = 0;
    r.FontStyle = m_fontStyle;
    return r;
}

RotatedBox TTextlineD2::Box() const {
    return MakeRotatedBox(m_position.Pos(), m_angle, m_width, m_height);
}

void TTextlineD2::BuildBox(TSimplePolygonD2& ring) const {
    BuildBoxRing(Box(), ring);
}

// Turns the point into the box's own frame, where the box is upright and spans 0 to width and 0 to
// height, so a plain bounds test is enough at any angle.
TPointLocation TTextlineD2::Locate(const TFloatPoint& p) const {
    return LocateInBounds(ToBoxFrame(p, m_position.Pos(), m_angle), 0, m_width, 0, m_height);
}

bool TTextlineD2::IntersectsRect(const TIsoRectRgnD2& r) const {
    return BoxRegionSet(Box())->IntersectsRect(r);
}

bool TTextlineD2::IntersectsCircle(const TCircleRgnD2& c) const {
    return BoxRegionSet(Box())->IntersectsCircle(c);
}

bool TTextlineD2::IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const {
    return BoxRegionSet(Box())->IntersectsRegionSet(g);
}

std::unique_ptr<TSpatialObjE2> TTextlineD2::Clone() const {
    return std::make_unique<TTextlineD2>(*this);
}

void TTextlineD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = Box().Extents();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

void TTextlineD2::GetCentroid(TPointD2& p) const {
    const TFloatPoint c = Box().Centre;
    p.SetXY(c.X, c.Y);
}

void TTextlineD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    DrawMapText(canvas, t, m_text, m_fontName, m_fontStyle, m_height, m_angle, m_position.Pos());
}

std::unique_ptr<TSpatialObjE2> TTextlineD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind, 0);
    return std::make_unique<TTextlineD2_CGF>(*this);
}

double TTextlineD2::SqrDistanceTo(const TPointD2& p) const {
    return BoxSqrDistance(Box(), p.Pos());
}

// The summary is filled in either way; a null stream means that the caller does not want the
// encoded record.
void TTextlineD2::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    const RotatedBox box = Box();
    info.ObjectType = otText;
    info.Centroid = box.Centre;
    info.Extents = box.Extents();
    if (!stream)
        return;
    stream->clear();
    stream->writeBytes(ToRec().encode());
}

void TTextlineD2::SaveVertices(ByteStream& stream) const {
    writeBoxVertices(stream, Box().Corners, vcTextLast);
}

void TTextlineD2::LoadVertices(ByteStream& stream) {
    stream.seek(0);
    // All four corners are read before a field changes, so a short stream or a bad coordinate
    // raises and leaves the line as it was.
    TVertexRec c[4];
    for (TVertexRec& r : c)
        r = readVertex(stream);
    // Relies on the corner order SaveVertices writes: 0 is the position, 1 ends the height edge
    // and 3 ends the baseline; 2 is not needed. Corners (0,0), (0,2), (5,2), (5,0) give height 2,
    // width 5 and angle 0.
    const TFloatPoint p{c[0].X, c[0].Y}, up{c[1].X, c[1].Y}, along{c[3].X, c[3].Y};
    m_height = std::hypot(up.X - p.X, up.Y - p.Y);
    m_width = std::hypot(along.X - p.X, along.Y - p.Y);
    m_angle = directionDegrees(p, along);
    m_position.SetX(p.X);
    m_position.SetY(p.Y);
}

std::unique_ptr<TTextlineD2> TTextlineD2::CreateFromObjInfo(const TSpatialObjInfo&,
                                                            ByteStream& stream) {
    stream.seek(0);
    auto line = std::make_unique<TTextlineD2>();
    line->LoadFromRec(TTextRec::decode(stream.readBytes(TTextRec::Size)));
    return line;
}

}  // namespace kdv::carto
