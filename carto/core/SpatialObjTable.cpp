/*
 * Turns shapes and drawing parameters into a header plus a data record, and gives a table of such
 * objects its default behaviour. The Add helpers normalise their input, work out extents and
 * centroid, and end in the virtual CreateObject, which a concrete table overrides to store the
 * pair. Reading and changing by id rest on one shared state, the current id: it is set first, then
 * NextObject delivers the object there. Polygon and polyline records must pass CheckGraphicObject
 * before their extents are calculated.
 */
#include "carto/core/SpatialObjTable.h"

#include <QDebug>
#include <cmath>
#include <stdexcept>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/IsoRect.h"
#include "carto/core/Point.h"

namespace kdv::carto {

namespace {

constexpr const char* kCheckTooShort =
    "Error while checking graphic object - Extended data record too short";
constexpr const char* kCheckPolygon =
    "Error while checking polygon object - Must have at least 3 unique vertices";
constexpr const char* kCheckPolyline =
    "Error while checking polyline object - Must have at least 2 unique vertices";
constexpr const char* kCalcRefused = "CalcExtentsAndCentroid can't be used with Ellipses or Points";

// Font sizes in points refer to the screen's 96 pixels per inch.
constexpr int kScreenDpi = 96;

// Keeps the sign: -1.25 gives -0.25, which is why the angle code adds a whole turn before its last
// call.
double frac(double x) {
    return x - std::trunc(x);
}

// Reads a stored record's fields only as far as its bytes go.
class RecordChecker {
public:
    explicit RecordChecker(ByteStream& s) : m_s(s) { m_s.seek(0); }
    // Sizes are 64-bit, so a count of 200,000,000 vertices asks for 3,200,000,000 bytes instead of
    // overflowing. A negative size, such as one from a damaged count, is refused like a missing
    // byte.
    void need(qint64 n) const {
        if (n < 0 || n > m_s.remaining())
            throw ceDataFormatError(kCheckTooShort);
    }
    void skip(qint64 n) {
        need(n);
        m_s.seek(m_s.position() + n);
    }
    std::int32_t count() {
        need(4);
        return m_s.readI32();
    }
    TFloatPoint vertex() {
        need(16);
        const double x = m_s.readF64();
        return {x, m_s.readF64()};
    }
    // A counted run of bytes, such as a name.
    void skipCounted() { skip(count()); }

private:
    ByteStream& m_s;
};

// Counts a vertex when it differs from the one just before it, then takes one off when the last
// equals the first. The ring A B C A counts 4 - 1 = 3 and passes as a polygon; the line A A counts
// 1 - 1 = 0 and is refused. A part with a zero or negative count has no unique vertices and is
// refused too.
void checkParts(RecordChecker& in, int minimum, const char* text) {
    const std::int32_t parts = in.count();
    for (std::int32_t i = 0; i < parts; ++i) {
        const std::int32_t n = in.count();
        // Asks for the whole part at once, so an oversized count fails before the loop starts.
        in.need(qint64(std::max(n, 0)) * 16);
        int unique = 0;
        TFloatPoint first, previous;
        for (std::int32_t k = 0; k < n; ++k) {
            const TFloatPoint p = in.vertex();
            if (k == 0)
                first = p;
            if (k == 0 || !SameFloatPoint(p, previous))
                ++unique;
            previous = p;
        }
        if (n > 0 && SameFloatPoint(previous, first))
            --unique;
        if (unique < minimum)
            throw ceDataFormatError(text);
    }
}

// Leaves the brush fields at the defaults of TObjStyle; callers that need a brush set them
// afterwards.
TObjStyle penStyle(const CanvasPen& pen) {
    TObjStyle s;
    s.PenColor = pen.Color;
    s.PenMode = pen.Mode;
    s.PenWidth = std::uint8_t(pen.Width);
    s.PenStyle = pen.Style;
    return s;
}

TObjStyle penBrushStyle(const CanvasPen& pen, const CanvasBrush& brush) {
    TObjStyle s = penStyle(pen);
    s.BrushColor = brush.Color;
    s.BrushStyle = brush.Style;
    return s;
}

TSpatialObjInfo infoFor(std::uint8_t type, const TObjStyle& style) {
    TSpatialObjInfo info;
    info.ObjectType = type;
    info.Style = style;
    return info;
}

}  // namespace

void CalcExtentsAndCentroid(int objectType, ByteStream& stream, TFloatRect& extents,
                            TFloatPoint& centroid) {
    // Points and ellipses keep their placement in the header and not in a vertex list, so AddPoint
    // and AddEllipse fill it themselves.
    if (objectType == otPoint || objectType == otEllipse)
        throw std::runtime_error(kCalcRefused);
    TSpatialObjInfo info;
    info.ObjectType = std::uint8_t(objectType);
    stream.seek(0);
    // Builds a temporary object from the record and asks it for its box and centroid, so both
    // follow the shape's own geometry code. The stream is rewound afterwards because callers pass
    // it on to CreateObject.
    const auto obj = TSpatialObjE2::CreateFromObjInfo(info, stream);
    stream.seek(0);
    TIsoRectRgnD2 box;
    obj->GetExtents(box);
    TPointD2 c;
    obj->GetCentroid(c);
    extents = box.AsFloatRect();
    centroid = c.Pos();
}

// Answers true or raises, never false. The stream is back at its start only after success; after
// an exception it stays where the check stopped.
bool CheckGraphicObject(int objectType, ByteStream& stream, int subType) {
    RecordChecker in(stream);
    switch (objectType) {
        case otRegionSet:
            checkParts(in, 3, kCheckPolygon);
            break;
        case otPolyLineSet:
            checkParts(in, 2, kCheckPolyline);
            if (subType == 1)
                in.skip(10);  // outline pen
            break;
        case otText:
            in.skip(TTextRec::Size + (subType == 1 ? 1 : 0));
            break;
        case otPoint:
            in.skip(4);
            break;
        case otEllipse:
            in.skip(32);
            break;
        case otPolyBezier:
            // The first count is read only to step over it; the second is the number of vertices,
            // 16 bytes each.
            in.count();
            in.skip(qint64(std::max(in.count(), 0)) * 16);
            break;
        case otScalableSymbol:
            if (subType == 1) {
                in.skip(4 * 8 + 4 + 1 + 4 + 1);
                in.skipCounted();
            } else {
                in.skip(26);
            }
            break;
        default:
            break;
    }
    stream.seek(0);
    return true;
}

TSpatialObjTable::TSpatialObjTable(QObject* owner) : QObject(owner) {
    SetReadOnly(true);
}

// Virtual calls in a destructor stop at this class, so a derived Deactivate is not reached from
// here. A derived table with its own teardown has to deactivate in its own destructor.
TSpatialObjTable::~TSpatialObjTable() {
    m_destroying = true;
    if (m_active)
        Deactivate();
}

// The flag itself changes inside Activate and Deactivate. An override has to call the base version
// or setActiveFlag, or the next call with the same value would run it again.
void TSpatialObjTable::setActive(bool active) {
    if (active == m_active)
        return;
    if (active)
        Activate();
    else
        Deactivate();
}

void TSpatialObjTable::SetCurrentId(int id) {
    m_currentId = id;
}

void TSpatialObjTable::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
}

void TSpatialObjTable::SetDiskLocation(const QString& name) {
    m_diskLocation = name;
}

void TSpatialObjTable::DoActivate() {
    if (OnActivate)
        OnActivate(this);
}

void TSpatialObjTable::DoDeactivate() {
    if (OnDeactivate)
        OnDeactivate(this);
}

// Starts at the other table's current id and relies on its NextObject to move on and finally hand
// out null. Returns the result for the last object added, or 0 when there was none.
int TSpatialObjTable::AppendFrom(TSpatialObjTable& other) {
    int result = 0;
    std::unique_ptr<TSpatialObjE2> obj;
    for (other.NextObject(obj); obj; other.NextObject(obj))
        result = AddSpatialObject(*obj);
    return result;
}

void TSpatialObjTable::Activate() {
    // Flag and current id are set before the handler runs, so it finds an active table positioned
    // at id 1.
    m_active = true;
    m_currentId = 1;
    DoActivate();
}

void TSpatialObjTable::Deactivate() {
    m_active = false;
    DoDeactivate();
}

// Operations that a table need not support answer with false or 0 by default, while NextObject,
// ModifySpatialObject and GetObjectExtents raise.
bool TSpatialObjTable::CreateTable() {
    return false;
}

int TSpatialObjTable::CreateObject(TSpatialObjInfo, ByteStream&) {
    return 0;
}

int TSpatialObjTable::AddSpatialObject(TSpatialObjE2&) {
    return 0;
}

bool TSpatialObjTable::DeleteObject(int) {
    return false;
}

// Moves the table's current id as a side effect, so ReadObject, ReadVertices and WriteVertices
// disturb a scan in progress. Null means that NextObject had nothing to hand out.
std::unique_ptr<TSpatialObjE2> TSpatialObjTable::fetch(int id) {
    SetCurrentId(id);
    std::unique_ptr<TSpatialObjE2> obj;
    NextObject(obj);
    return obj;
}

bool TSpatialObjTable::ReadObject(int id, TSpatialObjInfo& info, ByteStream* stream) {
    const auto obj = fetch(id);
    if (!obj)
        return false;
    obj->GetObjInfo(info, stream);
    return true;
}

void TSpatialObjTable::NextObject(std::unique_ptr<TSpatialObjE2>&) {
    throw NotImplementedError();
}

bool TSpatialObjTable::ModifyObject(int, const TSpatialObjInfo&, ByteStream*) {
    return false;
}

void TSpatialObjTable::ModifySpatialObject(TSpatialObjE2&) {
    throw NotImplementedError();
}

bool TSpatialObjTable::ReadVertices(int id, ByteStream& stream) {
    const auto obj = fetch(id);
    if (!obj)
        return false;
    // Collected in a separate stream, so the caller's stream stays unwritten when SaveVertices
    // raises.
    ByteStream vertices;
    obj->SaveVertices(vertices);
    stream.writeBytes(vertices.data());
    return true;
}

bool TSpatialObjTable::WriteVertices(int id, ByteStream& stream) {
    const auto obj = fetch(id);
    if (!obj)
        return false;
    obj->LoadVertices(stream);
    // ModifySpatialObject takes no id and NextObject may have moved the current one on, so it is
    // set back to the object being changed.
    SetCurrentId(id);
    ModifySpatialObject(*obj);
    return true;
}

void TSpatialObjTable::GetObjectExtents(int, TFloatRect&) {
    throw NotImplementedError();
}

int TSpatialObjTable::GetObjectCount() {
    return 0;
}

int TSpatialObjTable::GetLastObjectId() {
    // Holds while ids run from 1 without gaps; a table that numbers its objects otherwise has to
    // override this.
    return GetObjectCount();
}

void TSpatialObjTable::Assign(const TSpatialObjTable& source) {
    // Deactivation comes first, so the handler still sees the old settings. Read-only flag and
    // disk location go through their virtual setters to let a derived table react; the event
    // handlers are not copied.
    setActive(false);
    SetReadOnly(source.m_readOnly);
    m_description = source.m_description;
    SetDiskLocation(source.m_diskLocation);
    m_currentId = source.m_currentId;
}

void TSpatialObjTable::warn(const QString& text) {
    if (OnWarning)
        OnWarning(this, text);
    else
        qWarning().noquote() << text;
}

int TSpatialObjTable::addTextRecord(TTextRec text, const TObjStyle& style) {
    // Empty text becomes one space and sizes lose their sign before encoding, so the extents are
    // calculated from the very record that is stored.
    if (text.Text.isEmpty())
        text.Text = QStringLiteral(" ");
    text.Width = std::abs(text.Width);
    text.Height = std::abs(text.Height);
    TSpatialObjInfo info = infoFor(otText, style);
    ByteStream stream(text.encode());
    CalcExtentsAndCentroid(otText, stream, info.Extents, info.Centroid);
    return CreateObject(info, stream);
}

int TSpatialObjTable::AddText(const QString& text, const CanvasFont& font, TColor background,
                              double x, double y, double width, double height, double angle) {
    TTextRec r;
    r.Text = text.left(254);
    r.X = x;
    r.Y = y;
    r.Width = width;
    r.Height = height;
    // Brings any angle to its equivalent within one positive turn: -90 becomes 270 and then stays
    // 270, while 450 becomes 90, then 450 again with the added turn, and ends as 90.
    r.Angle = float(frac((frac(angle / 360) * 360 + 360) / 360) * 360);
    r.FontName = font.Name;
    r.FontStyle = font.Style;
    // The font's own size counts only when the caller gives neither width nor height.
    if (width == 0 && height == 0)
        r.FixedSize = std::int16_t(font.sizeAt(kScreenDpi));
    TObjStyle style{font.Color, pmCopy, 1, psSolid, background & 0x00FFFFFF, bsSolid};
    // A colour above the plain RGB range (the colour none among them) leaves the box clear.
    if (background > 0xFFFFFF)
        style.BrushStyle = bsClear;
    return addTextRecord(r, style);
}

int TSpatialObjTable::AddTextRec(const TTextRec& text, const TObjStyle& style) {
    TTextRec r = text;
    // One added turn is enough for angles from -360 up: -90 gives -0.25 + 1 = 0.75, which is 270.
    r.Angle = float(frac(double(text.Angle) / 360 + 1) * 360);
    return addTextRecord(r, style);
}

namespace {

// Extents and centroid of a polyline or polygon record, once the table's check passed it: a
// figure without enough distinct vertices is refused with the check's text.
void placeFigure(TSpatialObjInfo& info, ByteStream& vertices) {
    vertices.seek(0);
    // The check has to come before the calculation, so that no object is built from a record that
    // is too short or has too few vertices.
    CheckGraphicObject(info.ObjectType, vertices, info.SubType);
    CalcExtentsAndCentroid(info.ObjectType, vertices, info.Extents, info.Centroid);
}

}  // namespace

int TSpatialObjTable::AddPolyline(ByteStream& vertices, const CanvasPen& pen) {
    TObjStyle style = penStyle(pen);
    style.BrushColor = 0;
    style.BrushStyle = bsClear;
    TSpatialObjInfo info = infoFor(otPolyLineSet, style);
    placeFigure(info, vertices);
    return CreateObject(info, vertices);
}

int TSpatialObjTable::AddPolygon(const TObjStyle& style, ByteStream& vertices) {
    TSpatialObjInfo info = infoFor(otRegionSet, style);
    placeFigure(info, vertices);
    return CreateObject(info, vertices);
}

int TSpatialObjTable::AddPolygonPen(ByteStream& vertices, const CanvasPen& pen,
                                    const CanvasBrush& brush) {
    return AddPolygon(penBrushStyle(pen, brush), vertices);
}

int TSpatialObjTable::AddPoint(const TObjStyle& style, double x, double y, std::int32_t symbol) {
    TSpatialObjInfo info = infoFor(otPoint, style);
    // The position lives in the header alone, as centroid and as a box of no size; the record
    // holds just the four symbol bytes.
    info.Centroid = {x, y};
    info.Extents = {x, y, x, y};
    ByteStream stream;
    stream.writeI32(symbol);
    stream.seek(0);
    return CreateObject(info, stream);
}

int TSpatialObjTable::AddSymbolPoint(int symbol, TColor color, int size, double x, double y) {
    const TObjStyle style{clBlack, pmCopy, 1, psSolid, color, bsSolid};
    // Symbol 35 with size 12 gives 12 * 65536 + 35 = 786467. The 16-bit casts keep a negative
    // symbol from spilling its sign bits into the size half.
    return AddPoint(style, x, y,
                    std::int32_t(std::uint32_t(std::uint16_t(symbol)) |
                                 std::uint32_t(std::uint16_t(size)) << 16));
}

int TSpatialObjTable::AddEllipse(const TFloatRect& rect, const TObjStyle& style) {
    TFloatRect r = rect;
    // Swapped corners are put in order on a copy, so the caller's rectangle is unchanged and
    // header and record hold the same ordered box.
    NormalizeFloatRect(r);
    if (r.Left == r.Right || r.Top == r.Bottom)
        return -1;
    TSpatialObjInfo info = infoFor(otEllipse, style);
    info.Extents = r;
    info.Centroid = FloatRectCenter(r);
    QByteArray data(32, '\0');
    le::putRect(data, 0, r);
    ByteStream stream(data);
    return CreateObject(info, stream);
}

int TSpatialObjTable::AddEllipsePen(const TFloatRect& rect, const CanvasPen& pen,
                                    const CanvasBrush& brush) {
    return AddEllipse(rect, penBrushStyle(pen, brush));
}

}  // namespace kdv::carto
