#pragma once
// A closed ring and its region. The ring's list holds the distinct vertices and then the first
// vertex once more, so every segment walk includes the closing edge.

#include "carto/core/PolyLine.h"
#include "carto/core/RingLocate.h"

namespace kdv::carto {

class TSimplePolygonD2;

// The area a ring encloses; made by its ring and living inside it.
class TSimplePolyRgnD2 : public TSpatialObjE2 {
public:
    explicit TSimplePolyRgnD2(TSimplePolygonD2& ring) : m_ring(&ring) {}
    TSimplePolyRgnD2(const TSimplePolyRgnD2&) = delete;
    const char* ClassName() const override { return "TSimplePolyRgnD2"; }

    TSimplePolygonD2& Outline() { return *m_ring; }
    const TSimplePolygonD2& Outline() const { return *m_ring; }
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }

    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

private:
    TSimplePolygonD2* m_ring;
    RingLocator m_locator;
};

class TSimplePolygonD2 : public TPolyLineD2 {
public:
    TSimplePolygonD2() = default;
    // From distinct vertices; a trailing repeat of the first vertex is taken as the closing one.
    explicit TSimplePolygonD2(std::vector<TFloatPoint> vertices);
    TSimplePolygonD2(const TSimplePolygonD2& r);
    static std::unique_ptr<TSimplePolygonD2> CreateFromLine(const TPolyLineD2& l);
    const char* ClassName() const override { return "TSimplePolygonD2"; }

    TSimplePolyRgnD2& Region() { return m_region; }
    const TSimplePolyRgnD2& Region() const { return m_region; }
    int DistinctCount() const { return Count() > 0 ? Count() - 1 : 0; }
    std::span<const TFloatPoint> DistinctVertices() const {
        return Vertices().first(std::size_t(DistinctCount()));
    }
    void AssignRing(const TSimplePolygonD2& r);
    void SetVertex(int i, const TFloatPoint& p) override;
    void AddVertex(const TFloatPoint& p) override;
    using TPolyLineD2::AddVertex;

    std::unique_ptr<TSpatialObjE2> Clone() const override;

private:
    TSimplePolyRgnD2 m_region{*this};
};

// Area centroid of rings taken together; the signed areas decide how rings combine.
// MathError for a zero total area.
TFloatPoint areaCentroid(std::span<const RingSpan> rings);
// Closed vertex list from distinct vertices, tolerating a repeated first vertex at the end.
std::vector<TFloatPoint> closedRing(std::vector<TFloatPoint> vertices);

}  // namespace kdv::carto
