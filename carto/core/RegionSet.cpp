/*
 * Pairs a set of rings with the area they enclose and keeps both views in step. The rings live in
 * the outline only, and the region asks the outline for whatever it computes. Each side reaches
 * the other through a plain pointer, while exactly one side also holds an owning pointer; the
 * Create functions move that ownership between them. Changes are announced through the outline's
 * Changed, which passes them on to the region.
 */
#include "carto/core/RegionSet.h"

#include <algorithm>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

// --- TSimplePolySetD2 -------------------------------------------------------------------------

TSimplePolySetD2::TSimplePolySetD2()
    : m_ownedRegion(new TSimplePolyRgnSetD2(TSimplePolyRgnSetD2::ForOutline{}, *this)) {
    // The plain pointer is what the methods use, so they work alike whether the region is owned
    // here or owns this outline.
    m_region = m_ownedRegion.get();
}

// Used by the region's own constructors. The owning pointer stays null, since the region already
// holds this outline.
TSimplePolySetD2::TSimplePolySetD2(TSimplePolyRgnSetD2& region) : m_region(&region) {}

// The base copies the rings; the region must be a new one, as that of s refers to the rings of s.
TSimplePolySetD2::TSimplePolySetD2(const TSimplePolySetD2& s) : TPolyLineSetD2(s) {
    m_ownedRegion.reset(new TSimplePolyRgnSetD2(TSimplePolyRgnSetD2::ForOutline{}, *this));
    m_region = m_ownedRegion.get();
}

// Defined here, where the region type is complete, as deleting through the owning pointer
// requires.
TSimplePolySetD2::~TSimplePolySetD2() = default;

// g must be the member that owns the pair, or there is no outline to take. The plain pointers on
// both sides stay valid, because neither object moves in memory.
std::unique_ptr<TSimplePolySetD2> TSimplePolySetD2::CreateForRegion(
    std::unique_ptr<TSimplePolyRgnSetD2> g) {
    // g is held by the caller, so it holds its outline: the holding turns round.
    std::unique_ptr<TSimplePolySetD2> s = std::move(g->m_ownedOutline);
    s->m_ownedRegion = std::move(g);
    return s;
}

std::unique_ptr<TSimplePolySetD2> TSimplePolySetD2::CreateCopy(
    const TSimplePolySetD2& s, std::unique_ptr<TSimplePolyRgnSetD2> g) {
    if (!g)
        return std::make_unique<TSimplePolySetD2>(s);
    // Copied first: s may be g's own outline.
    std::vector<std::unique_ptr<TPolyLineD2>> rings;
    for (const auto& l : s.m_lines)
        rings.push_back(cloneLine(*l));
    auto copy = CreateForRegion(std::move(g));
    // If s is the outline of g, this destroys the rings of s, so s must not be read from here on.
    copy->m_lines.clear();
    for (auto& r : rings)
        copy->adopt(std::move(r));
    copy->Changed();
    return copy;
}

// Mirror of CreateForRegion, with s as the owning member. The region is taken out of s before s is
// stored in it; otherwise the two would own each other and never be freed.
std::unique_ptr<TSimplePolyRgnSetD2> TSimplePolyRgnSetD2::CreateForOutline(
    std::unique_ptr<TSimplePolySetD2> s) {
    std::unique_ptr<TSimplePolyRgnSetD2> g = std::move(s->m_ownedRegion);
    g->m_ownedOutline = std::move(s);
    return g;
}

// Announces nothing: callers either fill a new object or call Changed themselves after the last
// ring.
void TSimplePolySetD2::adoptRing(std::vector<TFloatPoint> distinctVertices) {
    adopt(std::make_unique<TSimplePolygonD2>(std::move(distinctVertices)));
}

void TSimplePolySetD2::AddPolygon(const TPolyLineD2& l) {
    if (const auto* ring = dynamic_cast<const TSimplePolygonD2*>(&l))
        adopt(std::make_unique<TSimplePolygonD2>(*ring));
    else
        adopt(TSimplePolygonD2::CreateFromLine(l));
    Changed();
}

// The spans include the closing vertex and view the rings' own storage, so they hold only until a
// ring is changed or removed.
std::vector<RingSpan> TSimplePolySetD2::Rings() const {
    std::vector<RingSpan> rings;
    rings.reserve(m_lines.size());
    for (const auto& l : m_lines)
        rings.push_back(l->Vertices());
    return rings;
}

std::uint64_t TSimplePolySetD2::RingsRevision() const {
    std::uint64_t revision = 0;
    for (const auto& l : m_lines)
        revision = std::max(revision, l->Revision());
    return revision;
}

// Needs m_region to be set. Because both sides are told here, the region's LoadVertices and
// Translate work through the outline and still reach the region's observers.
void TSimplePolySetD2::Changed() {
    TPolyLineSetD2::Changed();
    // A change of the rings is a change of the area.
    m_region->TSpatialObjE2::Changed();
}

std::unique_ptr<TSpatialObjE2> TSimplePolySetD2::Clone() const {
    return std::make_unique<TSimplePolySetD2>(*this);
}

// --- TSimplePolyRgnSetD2 ----------------------------------------------------------------------

TSimplePolyRgnSetD2::TSimplePolyRgnSetD2() : m_ownedOutline(new TSimplePolySetD2(*this)) {
    m_outline = m_ownedOutline.get();
}

// The rings are rebuilt from their distinct vertices, and adoptRing closes them again. The locator
// is not copied, so the new region builds its own index when needed.
TSimplePolyRgnSetD2::TSimplePolyRgnSetD2(const TSimplePolyRgnSetD2& g)
    : TSpatialObjE2(g), m_ownedOutline(new TSimplePolySetD2(*this)) {
    m_outline = m_ownedOutline.get();
    for (int i = 0; i < g.m_outline->Count(); ++i) {
        const auto v = g.m_outline->Ring(i).DistinctVertices();
        m_outline->adoptRing(std::vector<TFloatPoint>(v.begin(), v.end()));
    }
}

TSimplePolyRgnSetD2::~TSimplePolyRgnSetD2() = default;

TPointLocation TSimplePolyRgnSetD2::Locate(const TFloatPoint& p) const {
    // Must come first, as the extents of an outline without rings throw.
    if (m_outline->Count() == 0)
        return plOutside;
    return m_locator.locate([this] { return m_outline->Rings(); }, m_outline->ExtentsRect(),
                            m_outline->RingsRevision(), p);
}

// A line wholly inside the area crosses no ring and is found by its vertices; one that cuts
// through with all vertices outside is found by the crossing test.
bool TSimplePolyRgnSetD2::IntersectsLineSet(const TPolyLineSetD2& s) const {
    return s.AnyVertexInRegionSet(*this) || m_outline->CrossesLineSet(s);
}

bool TSimplePolyRgnSetD2::IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const {
    if (m_outline->Count() == 0 || g.m_outline->Count() == 0 ||
        !FloatRectsOverlap(m_outline->ExtentsRect(), g.m_outline->ExtentsRect()))
        return false;
    // Vertices are tested both ways because either region may lie wholly inside the other. A
    // region lying clear within a hole of the other passes none of the three tests.
    return g.m_outline->AnyVertexInRegionSet(*this) || m_outline->AnyVertexInRegionSet(g) ||
           m_outline->CrossesLineSet(*g.m_outline);
}

bool TSimplePolyRgnSetD2::IntersectsRect(const TIsoRectRgnD2& r) const {
    if (m_outline->Count() == 0 || !FloatRectsOverlap(m_outline->ExtentsRect(), r.AsFloatRect()))
        return false;
    if (m_outline->AnyVertexInRect(r))
        return true;
    // Covers a rectangle wholly inside the area, which holds no ring vertex and meets no edge. One
    // corner is enough, since all four then lie inside.
    if (Locate(TFloatPoint{r.XMin(), r.YMax()}) != plOutside)
        return true;
    for (int i = 0; i < m_outline->Count(); ++i)
        if (m_outline->Lines(i).CrossesRectBoundary(r.Outline()))
            return true;
    return false;
}

void TSimplePolyRgnSetD2::GetCentroid(TPointD2& p) const {
    const TFloatPoint c = areaCentroid(m_outline->Rings());
    p.SetXY(c.X, c.Y);
}

// All rings go out in one call, with counts marking where each ends: two squares give 8 points and
// counts 4, 4. The closing repeats are left out.
void TSimplePolyRgnSetD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    QList<QPoint> points;
    QList<int> counts;
    for (int i = 0; i < m_outline->Count(); ++i) {
        const auto v = m_outline->Ring(i).DistinctVertices();
        points.append(toDevice(v, t));
        counts.append(int(v.size()));
    }
    canvas.polyPolygon(points, counts);
}

std::unique_ptr<TSpatialObjE2> TSimplePolyRgnSetD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind);
    if (kind == 0)
        return std::make_unique<TSimplePolyRgnSetD2_CGF>(*this);
    return std::make_unique<TSimplePolyRgnSetD2_MINF>(*this);
}

double TSimplePolyRgnSetD2::SqrDistanceTo(const TPointD2& p) const {
    return Locate(p) == plOutside ? m_outline->SqrDistanceTo(p) : 0;
}

void TSimplePolyRgnSetD2::GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const {
    fillObjInfoHeader(info, otRegionSet);
    info.Extents = m_outline->ExtentsRect();
    if (!stream)
        return;
    stream->writeI32(m_outline->Count());
    // Closing vertices are not stored, as loading puts them back. A single triangle takes 4 + 4 +
    // 48 = 56 bytes.
    for (int i = 0; i < m_outline->Count(); ++i)
        writeCountedPart(*stream, m_outline->Ring(i).DistinctVertices());
}

void TSimplePolyRgnSetD2::SaveVertices(ByteStream& stream) const {
    std::vector<std::span<const TFloatPoint>> rings;
    for (int i = 0; i < m_outline->Count(); ++i)
        rings.push_back(m_outline->Ring(i).DistinctVertices());
    writeVertexParts(stream, rings, vcRingFirst, vcRingLast);
}

void TSimplePolyRgnSetD2::LoadVertices(ByteStream& stream) {
    // Read before the old rings are dropped, so a failing read leaves the area unchanged.
    auto rings = readVertexParts(stream, vcRingLast);
    m_outline->m_lines.clear();
    for (auto& ring : rings)
        m_outline->adoptRing(std::move(ring));
    m_outline->Changed();
}

std::unique_ptr<TSimplePolyRgnSetD2> TSimplePolyRgnSetD2::CreateFromObjInfo(const TSpatialObjInfo&,
                                                                            ByteStream& stream) {
    auto set = std::make_unique<TSimplePolyRgnSetD2>();
    set->loadRings(stream);
    return set;
}

// All rings are parsed before the first is added. Empty ones are skipped, and a ring stored with
// its first vertex repeated is not closed twice.
void TSimplePolyRgnSetD2::loadRings(ByteStream& stream) {
    for (auto& ring : readCountedParts(stream))
        if (!ring.empty())
            m_outline->adoptRing(std::move(ring));
}

}  // namespace kdv::carto
