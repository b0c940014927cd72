#pragma once
// One unclosed line of vertices; segment i runs from vertex i to vertex i + 1.

#include <span>
#include <vector>

#include "carto/core/IsoRect.h"
#include "carto/core/SegmentSweep.h"

namespace kdv::carto {

class TPolyLineD2 : public TSpatialObjE2 {
public:
    TPolyLineD2() { touched(); }
    explicit TPolyLineD2(std::vector<TFloatPoint> vertices);
    TPolyLineD2(const TPolyLineD2& l);
    const char* ClassName() const override { return "TPolyLineD2"; }

    int Count() const { return int(m_vertices.size()); }
    // A number that grows with every change of the vertices, announced or not; it is unique
    // among all lines, so the largest of several lines' revisions changes when any of them does.
    std::uint64_t Revision() const { return m_revision; }
    TFloatPoint Vertex(int i) const { return m_vertices.at(std::size_t(i)); }
    std::span<const TFloatPoint> Vertices() const { return m_vertices; }
    // Stores, then announces the change; a ring keeps its closing vertex the same as the first.
    virtual void SetVertex(int i, const TFloatPoint& p);
    // Appends; a ring inserts before its closing vertex.
    virtual void AddVertex(const TFloatPoint& p);
    void AddVertex(const TPointD2& p) { AddVertex(p.Pos()); }
    void Clear();
    void Assign(const TPolyLineD2& l);
    void Segment(int i, TLineSegD2& s) const;
    double Length() const;

    bool CrossesLine(const TPolyLineD2& l) const;
    bool CrossesRectBoundary(const TIsoRectD2& b) const;
    TFloatRect ExtentsRect() const;

    void Changed() override;
    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    double SqrDistanceTo(const TPointD2& p) const override;

protected:
    // Replaces the vertices without announcing a change.
    void setVertices(std::vector<TFloatPoint> vertices);
    std::vector<TFloatPoint> m_vertices;

private:
    const std::vector<SweepSegment>& sweepSegments() const;
    void touched();
    std::uint64_t m_revision = 0;
    mutable bool m_extentsValid = false;
    mutable TFloatRect m_extents;
    mutable std::vector<SweepSegment> m_sweepOrder;
    mutable bool m_sweepOrderValid = false;
};

// Length-weighted centre of the segments of several chains; MathError when the length is 0.
TFloatPoint lengthWeightedCentroid(std::span<const std::span<const TFloatPoint>> chains);
// Smallest squared distance from p to the segments of a chain (to its vertex when it has one).
double chainSqrDistance(std::span<const TFloatPoint> chain, const TFloatPoint& p);
QList<QPoint> toDevice(std::span<const TFloatPoint> points, const TWDTransform& t);

}  // namespace kdv::carto
