/*
 * Turns the stored records of a map table into drawable objects and back. Control enters at
 * CreateFromObjInfo, which checks the header's placement and picks a Read function by object type
 * and subtype. Read takes the style from the header and the geometry and options from the header,
 * the data stream or both. GetObjInfo goes the other way: it fills the header and, if given a
 * stream, the data, in the field order that Read expects, so the two must change together. The
 * Draw functions set up the canvas for their object and do not restore its pen, brush or font.
 */
#include "carto/core/CgfObjects.h"

#include <QPointF>
#include <cmath>
#include <limits>
#include <numbers>

#include "carto/core/ByteStream.h"
#include "carto/core/Cp1252.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Errors.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

namespace {

constexpr const char* kBadNumber = "Invalid number in extended data record";
constexpr const char* kNoVertices = "Graphic object without vertices";

CanvasPen penOf(const TObjStyle& s) {
    return {s.PenColor, s.PenWidth, TPenStyle(s.PenStyle), TPenMode(s.PenMode)};
}
CanvasBrush brushOf(const TObjStyle& s) {
    return {s.BrushColor, TBrushStyle(s.BrushStyle)};
}
// The style holds the width in a single byte, so only pen widths from 0 to 255 come back unchanged
// through penOf.
void putPen(TObjStyle& s, const CanvasPen& p) {
    s.PenColor = p.Color;
    s.PenMode = std::uint8_t(p.Mode);
    s.PenWidth = std::uint8_t(p.Width);
    s.PenStyle = std::uint8_t(p.Style);
}
void putBrush(TObjStyle& s, const CanvasBrush& b) {
    s.BrushColor = b.Color;
    s.BrushStyle = std::uint8_t(b.Style);
}
// The block of an object without a pen: a plain black pen of width 1.
void putNoPen(TObjStyle& s) {
    putPen(s, CanvasPen{0, 1, psSolid, pmCopy});
}
TObjStyle styleOf(const CanvasPen& pen, const CanvasBrush& brush) {
    TObjStyle s;
    putPen(s, pen);
    putBrush(s, brush);
    return s;
}

// Field readers of the extended data records: every length is checked against the bytes left
// and every number must be finite.
double readDouble(ByteStream& s) {
    const double v = s.readF64();
    // NaN makes every ordered comparison false, so a range test further on could let it through;
    // it is refused at the source, as infinity is.
    if (!std::isfinite(v))
        throw ceDataFormatError(kBadNumber);
    return v;
}
float readSingle(ByteStream& s) {
    const float v = s.readF32();
    if (!std::isfinite(v))
        throw ceDataFormatError(kBadNumber);
    return v;
}
QString readText(ByteStream& s) {
    const std::int32_t n = s.readI32();
    // The length is tested before any bytes are taken: a negative one must not reach readBytes,
    // while zero is allowed and asks for no bytes.
    if (n < 0 || n > s.remaining())
        throw ceDataFormatError(kStreamReadError);
    return fromCp1252(s.readBytes(n));
}
// The length prefix counts the converted bytes, not the QString's characters, since readText
// passes it straight to readBytes. The text abc takes 7 bytes: 4 for the length and 3 for the
// letters.
void writeText(ByteStream& s, const QString& text) {
    const QByteArray bytes = toCp1252(text);
    s.writeI32(std::int32_t(bytes.size()));
    s.writeBytes(bytes);
}

// Runs ahead of the Read functions, which take centroid and extents from the header without a test
// of their own.
void checkPlacement(const TSpatialObjInfo& info) {
    const TFloatRect& e = info.Extents;
    for (double v : {info.Centroid.X, info.Centroid.Y, e.Left, e.Top, e.Right, e.Bottom})
        if (!std::isfinite(v))
            throw ceDataFormatError(kBadNumber);
}

// A point is 1/72 inch, so 10 points at 96 dots per inch give 13.33, which is rounded and negated
// to -13. Callers that need a length take the absolute value.
int fontPixelHeight(const Canvas& canvas, int points) {
    return -int(std::lround(double(points) * canvas.logicalDpiY() / 72));
}

// A picture symbol can be drawn only through its table; an object that has none raises a range
// error here instead of dereferencing null.
void customPoint(const CustomPointSource* table, int id, TCustomPnt& point) {
    if (!table)
        throw ERangeError(kPntIdOutOfRange);
    table->GetCustomPoint(id, point);
}

// The picture's rectangle filled with the brush, then the picture copied as it is over a clear
// brush or merged (NOT picture OR background) over a filled one.
void drawPicture(Canvas& canvas, const TRect& rect, const CanvasBitmap& picture,
                 const CanvasBrush& brush) {
    // The clear pen keeps the filled rectangle from getting a border of its own.
    canvas.Pen = {clBlack, 1, psClear, pmCopy};
    canvas.Brush = brush;
    canvas.rectangle(rect);
    // CopyMode is put back after the bitmap, but pen and brush stay changed. In merge mode a white
    // picture pixel lets the brush show, as NOT FF is 00, and a black one comes out white.
    const std::uint32_t mode = canvas.CopyMode;
    canvas.CopyMode = brush.Style == bsClear ? cmSrcCopy : cmMergePaint;
    canvas.drawBitmap(rect, picture, std::nullopt);
    canvas.CopyMode = mode;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

// Reads the size from the picture's header without decoding any pixels. Bytes it does not accept
// give a default QSize, which counts as empty; the Draw functions test for that and paint nothing.
QSize BmpPictureSize(const QByteArray& bmp) {
    // File header (14 bytes), then the info header: 12-byte core form with 16-bit sizes, or a
    // longer form with 32-bit ones (a negative height is a top-down picture).
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M')
        return {};
    // The 26 bytes tested above reach to the end of the size fields in the longer form: 14 of file
    // header, 4 of header length and two 32-bit numbers.
    const std::uint32_t header = le::getU32(bmp, 14);
    if (header == 12)
        return {le::getU16(bmp, 18), le::getU16(bmp, 20)};
    const std::int32_t w = le::getI32(bmp, 18), h = le::getI32(bmp, 22);
    // The smallest 32-bit integer is refused as a height because it has no positive counterpart
    // for std::abs to return.
    if (w <= 0 || h == 0 || h == std::numeric_limits<std::int32_t>::min())
        return {};
    // No picture has more pixels than its bytes have bits.
    if (double(w) * std::abs(h) > double(bmp.size()) * 8)
        return {};
    return {w, std::abs(h)};
}

// Shifts the kept extents and centroid instead of measuring the geometry again, as a move changes
// neither size nor shape. With v of (3, 0), extents from 0 to 10 in X become 3 to 13 and a
// centroid at 5 goes to 8.
void CachedPlacement::move(const TVectorD2& v) {
    Extents = {Extents.Left + v.X(), Extents.Top + v.Y(), Extents.Right + v.X(),
               Extents.Bottom + v.Y()};
    Centroid = {Centroid.X + v.X(), Centroid.Y + v.Y()};
}

// --- polygon set ------------------------------------------------------------------------------

TSimplePolyRgnSetD2_CGF::TSimplePolyRgnSetD2_CGF()
    : Pen(penOf(DefaultStyles().AreaStyle)), Brush(brushOf(DefaultStyles().AreaStyle)) {}

TSimplePolyRgnSetD2_CGF::TSimplePolyRgnSetD2_CGF(const TSimplePolyRgnSetD2& geometry)
    : CgfFileObject(geometry),
      Pen(penOf(DefaultStyles().AreaStyle)),
      Brush(brushOf(DefaultStyles().AreaStyle)) {}

void TSimplePolyRgnSetD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    // Pen and Brush belong to this class, so they have to be on the canvas before the base class
    // paints the shape.
    ApplyStyle(canvas, styleOf(Pen, Brush));
    TSimplePolyRgnSetD2::Draw(canvas, t);
}

// The base class fills info first; extents, subtype and style then replace what it left there. The
// order matters, since a later base call could overwrite them.
void TSimplePolyRgnSetD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TSimplePolyRgnSetD2::GetObjInfo(info, stream);
    info.Extents = placement().Extents;
    info.SubType = 0;
    putPen(info.Style, Pen);
    putBrush(info.Style, Brush);
}

void TSimplePolyRgnSetD2_CGF::SetStyle(const TObjStyle& style) {
    Pen = penOf(style);
    Brush = brushOf(style);
}

void TSimplePolyRgnSetD2_CGF::SetColor(TColor color) {
    Brush.Color = color;
}

std::unique_ptr<TSimplePolyRgnSetD2_CGF> TSimplePolyRgnSetD2_CGF::Read(const TSpatialObjInfo& info,
                                                                       ByteStream& stream) {
    auto g = std::make_unique<TSimplePolyRgnSetD2_CGF>();
    g->loadRings(stream);
    // A region without an outline has nothing to draw, so it is refused before the header's style
    // and placement are applied.
    if (g->Outline().Count() == 0)
        throw ceDataFormatError(kNoVertices);
    g->SetStyle(info.Style);
    // The placement is taken from the header rather than worked out from the rings, and is set
    // after the geometry is loaded.
    g->SetPlacement(info.Extents, info.Centroid);
    return g;
}

// --- polyline set -----------------------------------------------------------------------------

TPolyLineSetD2_CGF::TPolyLineSetD2_CGF() : Pen(penOf(DefaultStyles().LineStyle)) {}

TPolyLineSetD2_CGF::TPolyLineSetD2_CGF(const TPolyLineSetD2& geometry)
    : CgfFileObject(geometry), Pen(penOf(DefaultStyles().LineStyle)) {}

// All lines go to the canvas in one call: points holds their vertices end to end and counts tells
// how many belong to each line. With an OutlinePen wider than 0 the set is painted twice, first as
// a wide casing and then as the line itself on top.
void TPolyLineSetD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    QList<QPoint> points;
    QList<int> counts;
    for (const auto& l : m_lines) {
        const QList<QPoint> line = toDevice(l->Vertices(), t);
        points.append(line);
        counts.append(int(line.size()));
    }
    if (OutlinePen.Width > 0) {
        CanvasPen casing = OutlinePen;
        // The casing shows OutlinePen.Width on each side: an outline of 2 around a pen of 3 is
        // drawn 7 wide. The sum is made in 64 bits and capped, as doubling a large width would
        // overflow an int.
        casing.Width = int(std::min<qint64>(2 * qint64(OutlinePen.Width) + Pen.Width,
                                            std::numeric_limits<int>::max()));
        canvas.Pen = casing;
        canvas.polyPolyline(points, counts);
        // The ends pushed outward, so that the casing does not close over them.
        const auto push = [&](qsizetype end, qsizetype inner) {
            const QPoint a = points[end], b = points[inner];
            const double dx = double(a.x()) - b.x(), dy = double(a.y()) - b.y();
            const double len = std::hypot(dx, dy);
            // Two equal points give no direction and would lead to a division by zero, so such an
            // end stays where it is.
            if (len > 0)
                points[end] = {RoundDevice(a.x() + dx / len * OutlinePen.Width),
                               RoundDevice(a.y() + dy / len * OutlinePen.Width)};
        };
        qsizetype from = 0;
        for (int n : counts) {
            // A single point has no neighbour to take a direction from. For a line from (0, 0) to
            // (10, 0) and an outline of 2, the first push gives (-2, 0); the second measures from
            // that moved point, still along the same line, and gives (12, 0).
            if (n >= 2) {
                push(from, from + 1);
                push(from + n - 1, from + n - 2);
            }
            // Lines that were not pushed count too, or the ends of all later lines would be looked
            // up at a wrong index.
            from += n;
        }
    }
    canvas.Pen = Pen;
    canvas.polyPolyline(points, counts);
}

void TPolyLineSetD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPolyLineSetD2::GetObjInfo(info, stream);
    info.Extents = placement().Extents;
    // Subtype 1 announces the ten bytes of outline pen after the vertices, and Read looks for them
    // only with that subtype. They are written even if the outline has no width.
    info.SubType = 1;
    putPen(info.Style, Pen);
    if (!stream)
        return;
    stream->writeI32(OutlinePen.Color);
    stream->writeU8(std::uint8_t(OutlinePen.Style));
    stream->writeU8(std::uint8_t(OutlinePen.Mode));
    stream->writeI32(OutlinePen.Width);
}

// A header style has room for one pen, so OutlinePen keeps its value here.
void TPolyLineSetD2_CGF::SetStyle(const TObjStyle& style) {
    Pen = penOf(style);
}

void TPolyLineSetD2_CGF::SetColor(TColor color) {
    Pen.Color = color;
}

std::unique_ptr<TPolyLineSetD2_CGF> TPolyLineSetD2_CGF::Read(const TSpatialObjInfo& info,
                                                             ByteStream& stream) {
    auto s = std::make_unique<TPolyLineSetD2_CGF>();
    s->loadLines(stream);
    if (s->Count() == 0)
        throw ceDataFormatError(kNoVertices);
    s->Pen = penOf(info.Style);
    if (info.SubType == 1) {
        // Right after the last vertex, where a fresh record ends: a record rewritten shorter
        // in place keeps stale bytes at its end.
        s->OutlinePen.Color = stream.readI32();
        s->OutlinePen.Style = TPenStyle(stream.readU8());
        s->OutlinePen.Mode = TPenMode(stream.readU8());
        s->OutlinePen.Width = stream.readI32();
    }
    s->SetPlacement(info.Extents, info.Centroid);
    return s;
}

// --- text line --------------------------------------------------------------------------------

TTextlineD2_CGF::TTextlineD2_CGF()
    : TextColor(DefaultStyles().LabelStyle.PenColor), Brush(brushOf(DefaultStyles().LabelStyle)) {
    // Goes through a full TTextRec so that only font name, font style and height change and the
    // other values stay as the base class has them.
    TTextRec r = ToRec();
    r.FontName = DefaultStyles().LabelText.FontName;
    r.FontStyle = DefaultStyles().LabelText.FontStyle;
    r.Height = DefaultStyles().LabelText.Height;
    LoadFromRec(r);
}

TTextlineD2_CGF::TTextlineD2_CGF(const TTextlineD2& geometry)
    : CgfFileObject(geometry),
      TextColor(DefaultStyles().LabelStyle.PenColor),
      Brush(brushOf(DefaultStyles().LabelStyle)) {}

void TTextlineD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Brush = Brush;
    canvas.Font.Color = TextColor;
    canvas.Font.Name = FontName();
    canvas.Font.Style = FontStyle();
    // A FixedSize above 0 is a size in points that does not follow the zoom; otherwise Height() is
    // a map length and the transform scales it.
    canvas.Font.Height =
        FixedSize > 0 ? fontPixelHeight(canvas, FixedSize) : t.LengthToDevice(Height());
    // The slant is passed to DrawEffectText as Angle, so the font itself is handed over level.
    canvas.Font.Escapement = 0;
    canvas.TextAlign = taLeft | taBottom;
    const QPoint p = t.ToDevice(Position().Pos());
    DrawEffectText(p.x(), p.y(), Text(), Angle(), Effect, canvas);
}

void TTextlineD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TTextlineD2::GetObjInfo(info, stream);
    info.Centroid = placement().Centroid;
    info.Extents = placement().Extents;
    info.SubType = 1;
    putBrush(info.Style, Brush);
    info.Style.PenColor = TextColor;
    if (!stream)
        return;
    // The base class has already written the text record, so the fixed size is patched in at its
    // own offset. Without the seek back to the end, the effect byte would land inside the record.
    if (FixedSize > 0) {
        const qsizetype end = stream->position();
        stream->seek(TTextRec::FixedSizeOffset);
        stream->writeI16(FixedSize);
        stream->seek(end);
    }
    stream->writeU8(Effect);
}

void TTextlineD2_CGF::SetStyle(const TObjStyle& style) {
    TextColor = style.PenColor;
    Brush = brushOf(style);
}

void TTextlineD2_CGF::SetColor(TColor color) {
    TextColor = color;
}

std::unique_ptr<TTextlineD2_CGF> TTextlineD2_CGF::Read(const TSpatialObjInfo& info,
                                                       ByteStream& stream) {
    stream.seek(0);
    const TTextRec r = TTextRec::decode(stream.readBytes(TTextRec::Size));
    // These numbers come out of a decoded block and not through readDouble, so they are tested
    // here.
    for (double v : {r.X, r.Y, r.Width, r.Height, double(r.Angle)})
        if (!std::isfinite(v))
            throw ceDataFormatError(kBadNumber);
    auto l = std::make_unique<TTextlineD2_CGF>();
    l->LoadFromRec(r);
    // A negative size becomes 0, which Draw and GetObjInfo both treat as no fixed size.
    l->FixedSize = std::max<std::int16_t>(r.FixedSize, 0);
    // The stream now stands right behind the TTextRec. Only subtype 1 has the effect byte there;
    // other texts keep the effect the new object started with.
    if (info.SubType == 1)
        l->Effect = stream.readU8();
    l->SetStyle(info.Style);
    l->SetPlacement(info.Extents, info.Centroid);
    return l;
}

// --- symbol point -----------------------------------------------------------------------------

TPointD2_CGF::TPointD2_CGF()
    : Brush(brushOf(DefaultStyles().PointStyle)),
      SymbolNumber(DefaultStyles().PointShape),
      SymbolSize(DefaultStyles().PointSize) {}

// Delegates to the default constructor so that brush, symbol and size come from the current
// default styles; only the position is taken from the geometry.
TPointD2_CGF::TPointD2_CGF(const TPointD2& geometry) : TPointD2_CGF() {
    SetXY(geometry.X(), geometry.Y());
}

void TPointD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    const QPoint p = t.ToDevice(Pos());
    // Numbers below kFirstCustomSymbol are built-in shapes, drawn at SymbolSize with a black
    // outline. The others are ids of pictures in the table, painted at their own pixel size
    // whatever SymbolSize says.
    if (SymbolNumber < kFirstCustomSymbol) {
        TObjStyle style = styleOf(CanvasPen{clBlack, 1, psSolid, pmCopy}, Brush);
        DrawPointSymbol(canvas, style, SymbolNumber, SymbolSize, p);
        return;
    }
    TCustomPnt point;
    customPoint(Table, SymbolNumber, point);
    const QSize size = BmpPictureSize(point.Picture.Bmp);
    if (size.isEmpty())
        return;  // a deleted point: an empty picture
    // The hot spot is the pixel of the picture that has to lie on the point: with the point at
    // (100, 50) and a hot spot of (8, 16) the picture starts at (92, 34).
    const double left = p.x() - point.HotSpotX, top = p.y() - point.HotSpotY;
    drawPicture(canvas,
                {RoundDevice(left), RoundDevice(top), RoundDevice(left + size.width()),
                 RoundDevice(top + size.height())},
                point.Picture, Brush);
}

void TPointD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPointD2::GetObjInfo(info, stream);
    info.SubType = 0;
    putNoPen(info.Style);
    putBrush(info.Style, Brush);
    if (!stream)
        return;
    // Drops whatever the base class wrote. The record is just two 16-bit numbers, because Read
    // takes the position from the header's centroid.
    stream->clear();
    stream->writeI16(SymbolNumber);
    stream->writeI16(SymbolSize);
}

void TPointD2_CGF::SetStyle(const TObjStyle& style) {
    Brush = brushOf(style);
}

void TPointD2_CGF::SetColor(TColor color) {
    Brush.Color = color;
}

std::unique_ptr<TPointD2_CGF> TPointD2_CGF::Read(const TSpatialObjInfo& info, ByteStream& stream) {
    auto p = std::make_unique<TPointD2_CGF>();
    p->SetXY(info.Centroid.X, info.Centroid.Y);
    stream.seek(0);
    p->SymbolNumber = stream.readI16();
    p->SymbolSize = stream.readI16();
    p->Brush = brushOf(info.Style);
    return p;
}

// --- character point --------------------------------------------------------------------------

TPointD2_CGF_Char::TPointD2_CGF_Char() : FontColor(DefaultStyles().PointStyle.BrushColor) {}

// The anchor is a fraction of the character's box: (0.5, 0.5) centres the box on the point, while
// an AnchorY of 1 puts its bottom edge there and 0 its top edge.
void TPointD2_CGF_Char::Draw(Canvas& canvas, const TWDTransform& t) const {
    const QString text = fromCp1252(QByteArray(1, Char));
    canvas.Font = CanvasFont{FontName, fontPixelHeight(canvas, FontSize), FontStyle, FontColor,
                             Angle != 0 ? EscapementOf(Angle) : 0};
    canvas.TextAlign = taLeft | taBottom;
    // No background: a brush left by the object drawn before would box the character.
    canvas.Brush.Style = bsClear;
    const double height = std::abs(canvas.Font.Height);
    // The aspect is a width relative to the height, so the pixel height turns it into pixels;
    // AnchorX then takes the share left of the point.
    const double w =
        TextAspectOf(SharedTextMeasurer(), text, FontName, FontStyle) * height * AnchorX;
    const double h = height * (1 - AnchorY);
    const double a = radians(Angle);
    const QPoint p = t.ToDevice(Pos());
    // The text is placed by its lower left corner, which is moved back by w along the baseline and
    // down by h across it, both turned by the angle. At angle 0, a box 8 wide and 16 high with a
    // centred anchor has its corner 4 left of the point and 8 below it.
    canvas.textOut(RoundDevice(p.x() - std::cos(a) * w + std::sin(a) * h),
                   RoundDevice(p.y() + std::sin(a) * w + std::cos(a) * h), text);
}

void TPointD2_CGF_Char::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPointD2::GetObjInfo(info, stream);
    info.SubType = 1;
    putNoPen(info.Style);
    // A character has a single colour, stored as the brush colour; the pen block gets the neutral
    // black pen.
    putBrush(info.Style, CanvasBrush{FontColor, bsSolid});
    if (!stream)
        return;
    stream->clear();
    stream->writeI16(FontSize);
    stream->writeU8(std::uint8_t(Char));
    stream->writeF32(Angle);
    stream->writeU8(FontStyle);
    stream->writeF64(AnchorX);
    stream->writeF64(AnchorY);
    writeText(*stream, FontName);
}

void TPointD2_CGF_Char::SetStyle(const TObjStyle& style) {
    FontColor = style.PenColor;
}

void TPointD2_CGF_Char::SetColor(TColor color) {
    FontColor = color;
}

std::unique_ptr<TPointD2_CGF_Char> TPointD2_CGF_Char::Read(const TSpatialObjInfo& info,
                                                           ByteStream& stream) {
    auto p = std::make_unique<TPointD2_CGF_Char>();
    p->SetXY(info.Centroid.X, info.Centroid.Y);
    stream.seek(0);
    // The fields follow in the order GetObjInfo writes them; the name stands last, so its varying
    // length shifts no other field.
    p->FontSize = stream.readI16();
    p->Char = char(stream.readU8());
    p->Angle = readSingle(stream);
    p->FontStyle = stream.readU8();
    p->AnchorX = readDouble(stream);
    p->AnchorY = readDouble(stream);
    p->FontName = readText(stream);
    // The colour lies in the brush, where GetObjInfo puts it. SetStyle would take the pen colour
    // instead, which putNoPen makes black.
    p->FontColor = info.Style.BrushColor;
    return p;
}

// --- label ------------------------------------------------------------------------------------

TPointD2_CGF_Label::TPointD2_CGF_Label()
    : FontName(DefaultStyles().LabelText.FontName),
      FontStyle(DefaultStyles().LabelText.FontStyle),
      FontColor(DefaultStyles().LabelStyle.PenColor),
      Brush(brushOf(DefaultStyles().LabelStyle)) {
    // Without a fixed size in the default label, FontSize keeps the value it was declared with
    // rather than becoming 0.
    if (DefaultStyles().LabelText.FixedSize > 0)
        FontSize = DefaultStyles().LabelText.FixedSize;
}

void TPointD2_CGF_Label::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Font = CanvasFont{FontName, fontPixelHeight(canvas, FontSize), FontStyle, FontColor, 0};
    canvas.Brush = Brush;
    // A horizontal value other than 0 and 1 means right, and a vertical value other than 0 aligns
    // the text by its bottom edge; the middle position, 1, is then corrected below.
    const unsigned horz = HorzAlign == 0 ? taLeft : HorzAlign == 1 ? taCenter : taRight;
    canvas.TextAlign = horz | (VertAlign == 0 ? taTop : taBottom);
    // Held in floating point so that half an odd height keeps its fraction; rounding happens once,
    // when the text is drawn.
    QPointF p = t.ToDevice(Pos());
    if (VertAlign == 1) {
        // Bottom-aligned half a text height further down, across the baseline.
        const double half = std::abs(canvas.Font.Height) / 2.0, a = radians(Angle);
        // At angle 0 a font 16 high moves the point 8 down. At 90 degrees the shift goes 8 to the
        // right, which is down as seen from the turned text.
        p += QPointF(std::sin(a) * half, std::cos(a) * half);
    }
    DrawEffectText(RoundDevice(p.x()), RoundDevice(p.y()), Text, Angle, Effect, canvas);
}

void TPointD2_CGF_Label::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPointD2::GetObjInfo(info, stream);
    // Labels are stored as subtype 3, whose record ends with the effect and both alignments. A
    // label read as subtype 2 therefore becomes subtype 3 when it is stored again.
    info.SubType = 3;
    putPen(info.Style, CanvasPen{FontColor, 1, psSolid, pmCopy});
    putBrush(info.Style, Brush);
    if (!stream)
        return;
    stream->clear();
    stream->writeI16(FontSize);
    stream->writeF32(Angle);
    stream->writeU8(FontStyle);
    writeText(*stream, FontName);
    writeText(*stream, Text);
    stream->writeU8(Effect);
    stream->writeU8(HorzAlign);
    stream->writeU8(VertAlign);
}

void TPointD2_CGF_Label::SetStyle(const TObjStyle& style) {
    FontColor = style.PenColor;
    Brush = brushOf(style);
}

void TPointD2_CGF_Label::SetColor(TColor color) {
    FontColor = color;
}

std::unique_ptr<TPointD2_CGF_Label> TPointD2_CGF_Label::Read(const TSpatialObjInfo& info,
                                                             ByteStream& stream) {
    auto p = std::make_unique<TPointD2_CGF_Label>();
    p->SetXY(info.Centroid.X, info.Centroid.Y);
    stream.seek(0);
    p->FontSize = stream.readI16();
    p->Angle = readSingle(stream);
    p->FontStyle = stream.readU8();
    p->FontName = readText(stream);
    p->Text = readText(stream);
    if (info.SubType == 3) {
        p->Effect = stream.readU8();
        p->HorzAlign = stream.readU8();
        p->VertAlign = stream.readU8();
    } else {
        // A subtype 2 record ends after the text. These values make Draw align it left and by its
        // bottom edge, without the half-height shift.
        p->Effect = 0;
        p->HorzAlign = 0;
        p->VertAlign = 2;
    }
    // SetStyle fits here because a label's font colour is kept in the pen, unlike that of a
    // character point.
    p->SetStyle(info.Style);
    return p;
}

// --- ellipse ----------------------------------------------------------------------------------

TIsoEllipseRgnD2_CGF::TIsoEllipseRgnD2_CGF()
    : Pen(penOf(DefaultStyles().AreaStyle)), Brush(brushOf(DefaultStyles().AreaStyle)) {}

TIsoEllipseRgnD2_CGF::TIsoEllipseRgnD2_CGF(const TIsoEllipseRgnD2& geometry)
    : CgfFileObject(geometry),
      Pen(penOf(DefaultStyles().AreaStyle)),
      Brush(brushOf(DefaultStyles().AreaStyle)) {}

void TIsoEllipseRgnD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    ApplyStyle(canvas, styleOf(Pen, Brush));
    TIsoEllipseRgnD2::Draw(canvas, t);
}

void TIsoEllipseRgnD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TIsoEllipseRgnD2::GetObjInfo(info, stream);
    info.SubType = 0;
    putPen(info.Style, Pen);
    putBrush(info.Style, Brush);
}

void TIsoEllipseRgnD2_CGF::SetStyle(const TObjStyle& style) {
    Pen = penOf(style);
    Brush = brushOf(style);
}

void TIsoEllipseRgnD2_CGF::SetColor(TColor color) {
    Brush.Color = color;
}

namespace {
// The header holds the ellipse: centre at the centroid, axes from the extents.
template <class E>
std::unique_ptr<E> ellipseOf(const TSpatialObjInfo& info) {
    auto e = std::make_unique<E>();
    e->Centre().SetXY(info.Centroid.X, info.Centroid.Y);
    e->SetWidth(info.Extents.Right - info.Extents.Left);
    // Map Y grows upward, so the height is top minus bottom: Left 10, Right 30, Top 8 and Bottom 2
    // give an ellipse 20 wide and 6 high.
    e->SetHeight(info.Extents.Top - info.Extents.Bottom);
    e->SetStyle(info.Style);
    return e;
}
}  // namespace

std::unique_ptr<TIsoEllipseRgnD2_CGF> TIsoEllipseRgnD2_CGF::Read(const TSpatialObjInfo& info,
                                                                 ByteStream&) {
    // The header alone describes a plain ellipse, so the stream is left unread.
    return ellipseOf<TIsoEllipseRgnD2_CGF>(info);
}

// --- pie --------------------------------------------------------------------------------------

TPieD2_CGF::TPieD2_CGF()
    : Pen(penOf(DefaultStyles().AreaStyle)), Brush(brushOf(DefaultStyles().AreaStyle)) {}

void TPieD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    ApplyStyle(canvas, styleOf(Pen, Brush));
    // The full ellipse is painted first with the object's own brush; it is all that shows when
    // there are no sectors or their sum is not above 0.
    TIsoEllipseRgnD2::Draw(canvas, t);
    double total = 0;
    for (const TPieSector& s : Sectors)
        total += s.Value;
    // Written as a negation so that a NaN sum stops here as well; a total of 0 would make the
    // division below meaningless.
    if (!(total > 0))
        return;
    const TRect box = ellipseDeviceBox(Centre().Pos(), Width(), Height(), t);
    const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
    const double rx = (double(box.Right) - box.Left) / 2, ry = (double(box.Bottom) - box.Top) / 2;
    const auto radial = [&](double degrees) {
        // The sine is subtracted because device Y grows downward: 90 degrees gives the topmost
        // point of the ellipse.
        const double a = radians(degrees);
        return QPoint(RoundDevice(cx + rx * std::cos(a)), RoundDevice(cy - ry * std::sin(a)));
    };
    double start = StartAngle;
    const auto n = qsizetype(Sectors.size());
    for (qsizetype k = 0; k < n; ++k) {
        // Angles grow counterclockwise, so a Direction of 0 walks the list from its end, which
        // makes the sectors run clockwise in list order. Values 1 and 3 from angle 0 span 90 and
        // 270 degrees: walked forward the first covers 0 to 90, walked backward it covers 270 to
        // 360.
        const TPieSector& s = Sectors[std::size_t(Direction != 0 ? k : n - 1 - k)];
        // Only positive values have a span; a negative one would wrap round the pie.
        if (!(s.Value > 0))
            continue;
        const double end = start + s.Value / total * 360;
        canvas.Brush = {s.Color, TBrushStyle(s.BrushStyle)};
        canvas.pie(box, radial(start), radial(end));
        // The next sector starts at the exact angle and not at a rounded pixel, so rounding errors
        // do not add up round the pie.
        start = end;
    }
}

void TPieD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TIsoEllipseRgnD2::GetObjInfo(info, stream);
    info.SubType = 1;
    putPen(info.Style, Pen);
    putBrush(info.Style, Brush);
    if (!stream)
        return;
    // The sector data goes behind the ellipse's rectangle, the 32 bytes that Read passes over.
    stream->writeF32(StartAngle);
    stream->writeU8(Direction);
    stream->writeI32(std::int32_t(Sectors.size()));
    for (const TPieSector& s : Sectors) {
        stream->writeF32(s.Value);
        stream->writeI32(s.Color);
        stream->writeU8(s.BrushStyle);
        // Three filler bytes bring a sector to 12 bytes, after 4 of value, 4 of colour and 1 of
        // brush style. Read gives the same 12 to readCount, so both must change together.
        stream->writeBytes(QByteArray(3, '\0'));
    }
}

void TPieD2_CGF::SetStyle(const TObjStyle& style) {
    Pen = penOf(style);
    Brush = brushOf(style);
}

// Gives all sectors one colour; the brush of the ellipse behind them keeps its own.
void TPieD2_CGF::SetColor(TColor color) {
    for (TPieSector& s : Sectors)
        s.Color = color;
}

std::unique_ptr<TPieD2_CGF> TPieD2_CGF::Read(const TSpatialObjInfo& info, ByteStream& stream) {
    auto p = ellipseOf<TPieD2_CGF>(info);
    stream.seek(32);  // the stored rectangle: the header's extents win
    // The position can lie past the end after the seek, so a record shorter than the rectangle
    // shows up as a negative remainder.
    if (stream.remaining() < 0)
        throw ceDataFormatError(kStreamReadError);
    p->StartAngle = readSingle(stream);
    p->Direction = stream.readU8();
    const std::int32_t n = stream.readCount(12);
    // A negative count would turn into a huge unsigned number in reserve; with 0 nothing is
    // reserved, and the loop does not run either.
    p->Sectors.reserve(std::size_t(std::max(n, 0)));
    for (std::int32_t k = 0; k < n; ++k) {
        TPieSector s;
        s.Value = readSingle(stream);
        s.Color = stream.readI32();
        s.BrushStyle = stream.readU8();
        stream.readBytes(3);
        p->Sectors.push_back(s);
    }
    return p;
}

// --- Bezier curve -----------------------------------------------------------------------------

TPolyBezierCurveD2_CGF::TPolyBezierCurveD2_CGF() : Pen(penOf(DefaultStyles().LineStyle)) {}

TPolyBezierCurveD2_CGF::TPolyBezierCurveD2_CGF(const TPolyBezierCurveD2& geometry)
    : CgfFileObject(geometry), Pen(penOf(DefaultStyles().LineStyle)) {}

TPolyBezierCurveD2_CGF::TPolyBezierCurveD2_CGF(std::vector<TFloatPoint> points)
    : CgfFileObject(std::move(points)), Pen(penOf(DefaultStyles().LineStyle)) {}

void TPolyBezierCurveD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Pen = Pen;
    TPolyBezierCurveD2::Draw(canvas, t);
}

void TPolyBezierCurveD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TPolyBezierCurveD2::GetObjInfo(info, stream);
    info.Extents = placement().Extents;
    info.SubType = 0;
    putPen(info.Style, Pen);
}

void TPolyBezierCurveD2_CGF::SetStyle(const TObjStyle& style) {
    Pen = penOf(style);
}

void TPolyBezierCurveD2_CGF::SetColor(TColor color) {
    Pen.Color = color;
}

std::unique_ptr<TPolyBezierCurveD2_CGF> TPolyBezierCurveD2_CGF::Read(const TSpatialObjInfo& info,
                                                                     ByteStream& stream) {
    auto b =
        std::make_unique<TPolyBezierCurveD2_CGF>(TPolyBezierCurveD2::ReadControlPoints(stream));
    if (b->Count() == 0)
        throw ceDataFormatError(kNoVertices);
    b->Pen = penOf(info.Style);
    b->SetPlacement(info.Extents, info.Centroid);
    return b;
}

// --- scalable symbol --------------------------------------------------------------------------

TScalableSymbolD2_CGF::TScalableSymbolD2_CGF()
    : Brush(brushOf(DefaultStyles().PointStyle)), SymbolNumber(DefaultStyles().PointShape) {}

void TScalableSymbolD2_CGF::SetHeight(double value) {
    // The check runs before the assignment, so a refused value leaves the old height in place and
    // Changed() uncalled.
    m_size = checkedFinite(value);
    Changed();
}

void TScalableSymbolD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    const QPoint p = t.ToDevice(Position().Pos());
    // The sign of the device length is dropped because pixels serves as a size below.
    const int pixels = std::abs(t.LengthToDevice(m_size));
    if (SymbolNumber < kFirstCustomSymbol) {
        TObjStyle style = styleOf(CanvasPen{clBlack, 1, psSolid, pmCopy}, Brush);
        DrawPointSymbolPixels(canvas, style, SymbolNumber, pixels, p);
        return;
    }
    TCustomPnt point;
    customPoint(Table, SymbolNumber, point);
    const QSize size = BmpPictureSize(point.Picture.Bmp);
    if (size.isEmpty())
        return;  // a deleted point: an empty picture
    // The picture stretched to the symbol's height, its proportions and hot spot kept.
    const double scale = double(pixels) / size.height();
    // The empty test above also rules out a division by a height of 0. A picture 32 wide and 16
    // high drawn 48 pixels high has a scale of 3: it becomes 96 wide, and a hot spot of (4, 8)
    // lies 12 and 24 pixels from its corner.
    const double left = p.x() - std::nearbyint(point.HotSpotX * scale);
    const double top = p.y() - std::nearbyint(point.HotSpotY * scale);
    drawPicture(
        canvas,
        {RoundDevice(left), RoundDevice(top),
         RoundDevice(left + std::nearbyint(size.width() * scale)), RoundDevice(top + pixels)},
        point.Picture, Brush);
}

void TScalableSymbolD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TScalableSymbolD2::GetObjInfo(info, stream);
    info.SubType = 0;
    putNoPen(info.Style);
    putBrush(info.Style, Brush);
    if (!stream)
        return;
    // Unlike the fixed-size points, this symbol keeps its position in the data record, and Read
    // takes it from there and not from the centroid. The record has 26 bytes: two coordinates of
    // 8, the number in 2 and the height in 8.
    stream->clear();
    stream->writeF64(Position().X());
    stream->writeF64(Position().Y());
    stream->writeI16(SymbolNumber);
    stream->writeF64(m_size);
}

void TScalableSymbolD2_CGF::SetStyle(const TObjStyle& style) {
    Brush = brushOf(style);
}

void TScalableSymbolD2_CGF::SetColor(TColor color) {
    Brush.Color = color;
}

std::unique_ptr<TScalableSymbolD2_CGF> TScalableSymbolD2_CGF::Read(const TSpatialObjInfo& info,
                                                                   ByteStream& stream) {
    auto s = std::make_unique<TScalableSymbolD2_CGF>();
    stream.seek(0);
    // Separate initializers keep X ahead of Y; as arguments of one call the two reads could run in
    // either order.
    const double x = readDouble(stream), y = readDouble(stream);
    s->Position().SetXY(x, y);
    s->SymbolNumber = stream.readI16();
    // Set directly and not through SetHeight, as readDouble has already refused a value that is
    // not finite.
    s->m_size = readDouble(stream);
    s->Brush = brushOf(info.Style);
    return s;
}

// --- scalable character -----------------------------------------------------------------------

TScalableCharD2_CGF::TScalableCharD2_CGF() : Color(DefaultStyles().PointStyle.BrushColor) {}

TScalableCharD2_CGF::TScalableCharD2_CGF(const TScalableCharD2& geometry)
    : CgfFileObject(geometry), Color(DefaultStyles().PointStyle.BrushColor) {}

void TScalableCharD2_CGF::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.Font.Color = Color;
    canvas.Brush.Style = bsClear;
    TScalableCharD2::Draw(canvas, t);
}

void TScalableCharD2_CGF::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    TScalableCharD2::GetObjInfo(info, stream);
    info.SubType = 1;
    putNoPen(info.Style);
    putBrush(info.Style, CanvasBrush{Color, bsSolid});
    if (!stream)
        return;
    stream->clear();
    stream->writeF64(Position().X());
    stream->writeF64(Position().Y());
    stream->writeF64(HotSpot().X());
    stream->writeF64(HotSpot().Y());
    // Height and angle are narrowed to single precision, so a value such as 0.1 comes back
    // slightly changed after a round trip.
    stream->writeF32(float(GetHeight()));
    stream->writeU8(std::uint8_t(Char()));
    stream->writeF32(float(GetAngle()));
    stream->writeU8(FontStyle());
    writeText(*stream, FontName());
}

void TScalableCharD2_CGF::SetStyle(const TObjStyle& style) {
    Color = style.PenColor;
}

void TScalableCharD2_CGF::SetColor(TColor color) {
    Color = color;
}

std::unique_ptr<TScalableCharD2_CGF> TScalableCharD2_CGF::Read(const TSpatialObjInfo& info,
                                                               ByteStream& stream) {
    auto c = std::make_unique<TScalableCharD2_CGF>();
    stream.seek(0);
    // The four doubles are read one by one in stored order, position before hot spot, ahead of the
    // single-precision height.
    const double x = readDouble(stream), y = readDouble(stream);
    const double hx = readDouble(stream), hy = readDouble(stream);
    c->Position().SetXY(x, y);
    c->HotSpot().SetXY(hx, hy);
    c->SetHeight(readSingle(stream));
    c->SetChar(char(stream.readU8()));
    c->SetAngle(readSingle(stream));
    c->SetFontStyle(stream.readU8());
    c->SetFontName(readText(stream));
    // As with the fixed-size character, the colour is kept in the brush block.
    c->Color = info.Style.BrushColor;
    return c;
}

// --- factory ----------------------------------------------------------------------------------

std::unique_ptr<TSpatialObjE2> TSpatialObjE2_CGF::CreateFromObjInfo(const TSpatialObjInfo& info,
                                                                    ByteStream& stream) {
    checkPlacement(info);
    // Types with a single class pass any subtype on to Read, where polylines and texts use it to
    // tell whether extra fields follow.
    switch (info.ObjectType) {
        case otRegionSet:
            return TSimplePolyRgnSetD2_CGF::Read(info, stream);
        case otPolyLineSet:
            return TPolyLineSetD2_CGF::Read(info, stream);
        case otText:
            return TTextlineD2_CGF::Read(info, stream);
        case otPoint:
            switch (info.SubType) {
                case 0:
                    return TPointD2_CGF::Read(info, stream);
                case 1:
                    return TPointD2_CGF_Char::Read(info, stream);
                // Both label forms share one Read, which goes by the subtype to see whether the
                // record has its tail.
                case 2:
                case 3:
                    return TPointD2_CGF_Label::Read(info, stream);
            }
            // Reached only if no case matched, as each of them returns; a point of unknown subtype
            // is refused because its record layout cannot be told.
            throw InvalidObjInfoSubType();
        case otEllipse:
            switch (info.SubType) {
                case 0:
                    return TIsoEllipseRgnD2_CGF::Read(info, stream);
                case 1:
                    return TPieD2_CGF::Read(info, stream);
            }
            throw InvalidObjInfoSubType();
        case otPolyBezier:
            return TPolyBezierCurveD2_CGF::Read(info, stream);
        case otScalableSymbol:
            switch (info.SubType) {
                case 0:
                    return TScalableSymbolD2_CGF::Read(info, stream);
                case 1:
                    return TScalableCharD2_CGF::Read(info, stream);
            }
            throw InvalidObjInfoSubType();
        default:
            throw InvalidObjInfo();
    }
}

}  // namespace kdv::carto
