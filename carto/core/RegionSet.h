#pragma once
// Areas of the map: a region set is one or more closed rings, a point being inside when it
// lies inside an odd number of them. The ring set is its outline; each of the pair builds the
// other when created first, and the one created owns its twin.

#include "carto/core/PolyLineSet.h"
#include "carto/core/Polygon.h"

namespace kdv::carto {

class TSimplePolyRgnSetD2;
class TCircleRgnD2;

// Whichever member of a pair the caller holds owns the other, and freeing it frees both.
class TSimplePolySetD2 : public TPolyLineSetD2 {
public:
    TSimplePolySetD2();
    TSimplePolySetD2(const TSimplePolySetD2& s);
    ~TSimplePolySetD2() override;
    // The ring set of g, which then holds g.
    static std::unique_ptr<TSimplePolySetD2> CreateForRegion(
        std::unique_ptr<TSimplePolyRgnSetD2> g);
    // A set with copies of s's rings whose twin is g, which it then holds, g's rings being
    // replaced (announced to g's observers); with g null, a plain copy of s with a twin of its
    // own.
    static std::unique_ptr<TSimplePolySetD2> CreateCopy(const TSimplePolySetD2& s,
                                                        std::unique_ptr<TSimplePolyRgnSetD2> g);
    const char* ClassName() const override { return "TSimplePolySetD2"; }

    TSimplePolyRgnSetD2& Region() { return *m_region; }
    const TSimplePolyRgnSetD2& Region() const { return *m_region; }
    const TSimplePolygonD2& Ring(int i) const {
        return static_cast<const TSimplePolygonD2&>(Lines(i));
    }
    // A ring is added as a copy; any other line is closed into a ring.
    void AddPolygon(const TPolyLineD2& l);
    std::vector<RingSpan> Rings() const;
    // Changes whenever a ring changes, through the set or with its relay detached.
    std::uint64_t RingsRevision() const;

    void Changed() override;
    std::unique_ptr<TSpatialObjE2> Clone() const override;

private:
    friend class TSimplePolyRgnSetD2;
    explicit TSimplePolySetD2(TSimplePolyRgnSetD2& region);
    void adoptRing(std::vector<TFloatPoint> distinctVertices);
    TSimplePolyRgnSetD2* m_region;
    std::unique_ptr<TSimplePolyRgnSetD2> m_ownedRegion;
};

class TSimplePolyRgnSetD2 : public TSpatialObjE2 {
public:
    TSimplePolyRgnSetD2();
    // A copy with its own outline.
    TSimplePolyRgnSetD2(const TSimplePolyRgnSetD2& g);
    ~TSimplePolyRgnSetD2() override;
    // The region set of the rings of s, which then holds s.
    static std::unique_ptr<TSimplePolyRgnSetD2> CreateForOutline(
        std::unique_ptr<TSimplePolySetD2> s);
    const char* ClassName() const override { return "TSimplePolyRgnSetD2"; }

    TSimplePolySetD2& Outline() { return *m_outline; }
    const TSimplePolySetD2& Outline() const { return *m_outline; }
    const TSimplePolyRgnD2& RingRegion(int i) const { return m_outline->Ring(i).Region(); }
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }

    bool IntersectsLineSet(const TPolyLineSetD2& s) const;
    bool IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const;
    bool IntersectsRect(const TIsoRectRgnD2& r) const;
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    bool IntersectsEllipse(const TIsoEllipseRgnD2& e) const;
    bool IntersectsBezier(const TBezierCurveD2& b) const;
    bool IntersectsPolyBezier(const TPolyBezierCurveD2& b) const;

    void GetExtents(TIsoRectRgnD2& r) const override { m_outline->GetExtents(r); }
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override { m_outline->Translate(v); }
    bool Intersects(const TSpatialObjE2& obj) const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

    static std::unique_ptr<TSimplePolyRgnSetD2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                                  ByteStream& stream);

protected:
    // Adds the rings of a geometry stream of counted vertex lists, without announcing a change.
    void loadRings(ByteStream& stream);

private:
    friend class TSimplePolySetD2;
    struct ForOutline {};
    TSimplePolyRgnSetD2(ForOutline, TSimplePolySetD2& outline) : m_outline(&outline) {}
    TSimplePolySetD2* m_outline;
    std::unique_ptr<TSimplePolySetD2> m_ownedOutline;
    RingLocator m_locator;
};

}  // namespace kdv::carto
