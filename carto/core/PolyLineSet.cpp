/*
 * Keeps a group of lines as a single spatial object and works out hit tests, overlap tests,
 * drawing, moving and binary storage from the member lines. Lines come in through adopt, which
 * ties their change notices to the set, and a public operation that alters the set then calls
 * Changed once. The proximity and crossing tests try bounding boxes before they walk segments. The
 * counted-list readers and writers are free functions, used by the region sets as well.
 */
#include "carto/core/PolyLineSet.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/RegionSet.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

// Lines are cloned one by one, so the copy shares none with s, and each clone relays its changes
// to the new set.
TPolyLineSetD2::TPolyLineSetD2(const TPolyLineSetD2& s) : TSpatialObjE2(s) {
    for (const auto& l : s.m_lines)
        adopt(cloneLine(*l));
}

// Clone is virtual, so a ring held in the set is cloned as a ring, not cut down to a plain line;
// the downcast relies on that.
std::unique_ptr<TPolyLineD2> TPolyLineSetD2::cloneLine(const TPolyLineD2& l) {
    return std::unique_ptr<TPolyLineD2>(static_cast<TPolyLineD2*>(l.Clone().release()));
}

void TPolyLineSetD2::adopt(std::unique_ptr<TPolyLineD2> line) {
    line->OnChange = relay();
    m_lines.push_back(std::move(line));
}

// The set stores a clone, so later changes to l do not reach it.
void TPolyLineSetD2::AddLine(const TPolyLineD2& l) {
    adopt(cloneLine(l));
    Changed();
}

void TPolyLineSetD2::Clear() {
    m_lines.clear();
    Changed();
}

// The empty set has no rectangle to return and throws. IsNear, CrossesLineSet and IntersectsRect
// therefore test for emptiness first, while GetExtents and GetObjInfo let the error through.
TFloatRect TPolyLineSetD2::ExtentsRect() const {
    if (m_lines.empty())
        throw std::out_of_range("List index out of bounds (0)");
    TFloatRect r = m_lines[0]->ExtentsRect();
    for (std::size_t i = 1; i < m_lines.size(); ++i)
        r = UnionFloatRect(r, m_lines[i]->ExtentsRect());
    return r;
}

bool TPolyLineSetD2::IsNear(const TFloatPoint& p, double sqrTol) const {
    if (m_lines.empty())
        return false;
    // The segment test works on squared distances, but the box must be widened by the plain
    // distance: a sqrTol of 9 widens it by 3 on each side.
    const double tol = std::sqrt(sqrTol);
    const TFloatRect e = ExtentsRect();
    if (TIsoRectRgnD2(e.Left - tol, e.Right + tol, e.Bottom - tol, e.Top + tol).Locate(p) ==
        plOutside)
        return false;
    for (const auto& l : m_lines) {
        const auto v = l->Vertices();
        // Written as i + 1 < size because size - 1 would wrap round for an empty line. A line of
        // one vertex has no segment and is never near.
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            if (SqrDistPointSeg(p, v[i], v[i + 1]) <= sqrTol)
                return true;
    }
    return false;
}

bool TPolyLineSetD2::IsNear(const TPointD2& p, double sqrTol) const {
    return IsNear(p.Pos(), sqrTol);
}

bool TPolyLineSetD2::AnyVertexInRect(const TIsoRectRgnD2& r) const {
    for (const auto& l : m_lines)
        for (const TFloatPoint& p : l->Vertices())
            if (r.Locate(p) != plOutside)
                return true;
    return false;
}

bool TPolyLineSetD2::AnyVertexInRegionSet(const TSimplePolyRgnSetD2& g) const {
    for (const auto& l : m_lines)
        for (const TFloatPoint& p : l->Vertices())
            if (g.Locate(p) != plOutside)
                return true;
    return false;
}

// After the box test each line is tried against each line of s, so the cost grows with the product
// of both counts.
bool TPolyLineSetD2::CrossesLineSet(const TPolyLineSetD2& s) const {
    if (m_lines.empty() || s.m_lines.empty())
        return false;
    if (!FloatRectsOverlap(ExtentsRect(), s.ExtentsRect()))
        return false;
    for (const auto& a : m_lines)
        for (const auto& b : s.m_lines)
            if (a->CrossesLine(*b))
                return true;
    return false;
}

bool TPolyLineSetD2::IntersectsRect(const TIsoRectRgnD2& r) const {
    if (m_lines.empty() || !FloatRectsOverlap(ExtentsRect(), r.AsFloatRect()))
        return false;
    // The vertex test finds lines lying wholly inside the rectangle, which never meet its
    // boundary. The boundary test below finds lines that pass through without leaving a vertex
    // inside.
    if (AnyVertexInRect(r))
        return true;
    for (const auto& l : m_lines)
        if (l->CrossesRectBoundary(r.Outline()))
            return true;
    return false;
}

std::unique_ptr<TSpatialObjE2> TPolyLineSetD2::Clone() const {
    return std::make_unique<TPolyLineSetD2>(*this);
}

void TPolyLineSetD2::GetExtents(TIsoRectRgnD2& r) const {
    const TFloatRect e = ExtentsRect();
    r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
}

// The spans only view the vertices held by the lines, so no line may change until the centroid is
// taken.
void TPolyLineSetD2::GetCentroid(TPointD2& p) const {
    std::vector<std::span<const TFloatPoint>> chains;
    for (const auto& l : m_lines)
        chains.push_back(l->Vertices());
    const TFloatPoint c = lengthWeightedCentroid(chains);
    p.SetXY(c.X, c.Y);
}

// All lines are checked before the first is moved, so a translation refused for one line leaves
// the whole set where it was. The relays are held off during the moves, and the single Changed at
// the end speaks for all of them.
void TPolyLineSetD2::Translate(const TVectorD2& v) {
    for (const auto& l : m_lines)
        checkTranslation(l->Vertices(), v);
    for (const auto& l : m_lines)
        withoutRelay(*l, [&] { l->Translate(v); });
    Changed();
}

// Flattens the lines into one point list plus a count per line. Lines of 3 and 2 vertices give 5
// points and counts 3, 2; the counts are right only while toDevice yields one point per vertex.
void TPolyLineSetD2::pointsAndCounts(const TWDTransform& t, QList<QPoint>& points,
                                     QList<int>& counts) const {
    for (const auto& l : m_lines) {
        points.append(toDevice(l->Vertices(), t));
        counts.append(l->Count());
    }
}

void TPolyLineSetD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    QList<QPoint> points;
    QList<int> counts;
    pointsAndCounts(t, points, counts);
    canvas.polyPolyline(points, counts);
}

void TPolyLineSetD2::DrawHatched(Canvas& canvas, const TWDTransform& t, unsigned spacing,
                                 unsigned tickLength) const {
    QList<QPoint> points;
    QList<int> counts;
    pointsAndCounts(t, points, counts);
    canvas.polyPolyline(points, counts);
    // Index of the current line's first point in the flat list. With counts 3, 2 it goes from 0 to
    // 3, so ticks fall on 0-1, 1-2 and 3-4, never on the gap 2-3 between two lines.
    qsizetype from = 0;
    for (int n : counts) {
        for (int i = 0; i + 1 < n; ++i)
            DrawTicks(canvas, points[from + i], points[from + i + 1], spacing, tickLength);
        from += n;
    }
}

std::unique_ptr<TSpatialObjE2> TPolyLineSetD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind);
    if (kind == 0)
        return std::make_unique<TPolyLineSetD2_CGF>(*this);
    return std::make_unique<TPolyLineSetD2_MINF>(*this);
}

double TPolyLineSetD2::SqrDistanceTo(const TPointD2& p) const {
    // Stays at the largest double for a set without lines, so such a set loses every comparison
    // for the nearest object.
    double best = std::numeric_limits<double>::max();
    for (const auto& l : m_lines)
        best = std::fmin(best, l->SqrDistanceTo(p));
    return best;
}

// Takes 4 bytes for the count and 16 per vertex; readCountedPart expects the same layout.
void writeCountedPart(ByteStream& stream, std::span<const TFloatPoint> part) {
    stream.writeI32(std::int32_t(part.size()));
    for (const TFloatPoint& p : part) {
        stream.writeF64(p.X);
        stream.writeF64(p.Y);
    }
}

std::vector<TFloatPoint> readCountedPart(ByteStream& stream) {
    // A vertex takes 16 bytes, the unit by which the count is held against the bytes left. A
    // negative count reserves nothing and skips the loop.
    const std::int32_t n = stream.readCount(16);
    std::vector<TFloatPoint> part;
    part.reserve(std::size_t(std::max(n, 0)));
    for (std::int32_t k = 0; k < n; ++k) {
        // The declarators are evaluated left to right, so x is read before y, as written.
        const double x = stream.readF64(), y = stream.readF64();
        if (!std::isfinite(x) || !std::isfinite(y))
            throw ceDataFormatError(kInvalidCoordinate);
        part.push_back({x, y});
    }
    return part;
}

std::vector<std::vector<TFloatPoint>> readCountedParts(ByteStream& stream) {
    stream.seek(0);
    std::vector<std::vector<TFloatPoint>> parts;
    // Even an empty part takes the 4 bytes of its own count, hence the unit of 4.
    const std::int32_t count = stream.readCount(4);
    for (std::int32_t i = 0; i < count; ++i)
        parts.push_back(readCountedPart(stream));
    return parts;
}

void TPolyLineSetD2::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    fillObjInfoHeader(info, otPolyLineSet);
    // Taken before the stream is looked at, so an empty set throws here even when only the header
    // is wanted.
    info.Extents = ExtentsRect();
    if (!stream)
        return;
    // One line of two vertices makes 4 + 4 + 32 = 40 bytes.
    stream->writeI32(Count());
    for (const auto& l : m_lines)
        writeCountedPart(*stream, l->Vertices());
}

void TPolyLineSetD2::SaveVertices(ByteStream& stream) const {
    std::vector<std::span<const TFloatPoint>> parts;
    for (const auto& l : m_lines)
        parts.push_back(l->Vertices());
    writeVertexParts(stream, parts, vcLineFirst, vcLineLast);
}

void TPolyLineSetD2::LoadVertices(ByteStream& stream) {
    // Read in full before the old lines are dropped, so an error in the stream leaves the set as
    // it was.
    auto parts = readVertexParts(stream, vcLineLast);
    m_lines.clear();
    for (auto& part : parts)
        adopt(std::make_unique<TPolyLineD2>(std::move(part)));
    Changed();
}

std::unique_ptr<TPolyLineSetD2> TPolyLineSetD2::CreateFromObjInfo(const TSpatialObjInfo&,
                                                                  ByteStream& stream) {
    auto set = std::make_unique<TPolyLineSetD2>();
    set->loadLines(stream);
    return set;
}

// The whole stream is parsed before the first line is adopted, so a format error adds nothing.
// Empty parts are skipped, and the set may end up with fewer lines than the stored count.
void TPolyLineSetD2::loadLines(ByteStream& stream) {
    for (auto& part : readCountedParts(stream))
        if (!part.empty())
            adopt(std::make_unique<TPolyLineD2>(std::move(part)));
}

}  // namespace kdv::carto
