#pragma once
// Several lines as one object: the line geometry of the map tables (roads, streets, stretches).

#include "carto/core/PolyLine.h"

namespace kdv::carto {

class TSimplePolyRgnSetD2;
class TBezierCurveD2;
class TIsoEllipseRgnD2;
class TPolyBezierCurveD2;

class TPolyLineSetD2 : public TSpatialObjE2 {
public:
    TPolyLineSetD2() = default;
    TPolyLineSetD2(const TPolyLineSetD2& s);
    const char* ClassName() const override { return "TPolyLineSetD2"; }

    int Count() const { return int(m_lines.size()); }
    TPolyLineD2& Lines(int i) { return *m_lines.at(std::size_t(i)); }
    const TPolyLineD2& Lines(int i) const { return *m_lines.at(std::size_t(i)); }
    void AddLine(const TPolyLineD2& l);
    void Clear();

    bool IsNear(const TPointD2& p, double sqrTol) const;
    bool IsNear(const TFloatPoint& p, double sqrTol) const;
    bool AnyVertexInRect(const TIsoRectRgnD2& r) const;
    bool AnyVertexInRegionSet(const TSimplePolyRgnSetD2& g) const;
    bool CrossesLineSet(const TPolyLineSetD2& s) const;
    bool IntersectsRect(const TIsoRectRgnD2& r) const;
    bool AnyVertexInEllipse(const TIsoEllipseRgnD2& e) const;
    bool IntersectsEllipse(const TIsoEllipseRgnD2& e) const;
    // Some segment crosses the ellipse's curve; zero-length segments cross nothing.
    bool CrossesEllipseBoundary(const TIsoEllipseRgnD2& e) const;
    bool CrossesBezier(const TBezierCurveD2& b) const;
    bool IntersectsPolyBezier(const TPolyBezierCurveD2& b) const;
    void DrawHatched(Canvas& canvas, const TWDTransform& t, unsigned spacing,
                     unsigned tickLength) const;
    // Raises the list-index error for a set without lines.
    TFloatRect ExtentsRect() const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override;
    bool Intersects(const TSpatialObjE2& obj) const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

    static std::unique_ptr<TPolyLineSetD2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                             ByteStream& stream);

protected:
    // Adds the lines of a geometry stream of counted vertex lists, without announcing a change;
    // the stream is left after the last vertex.
    void loadLines(ByteStream& stream);
    // Takes a line over, relaying its changes, without announcing a change.
    void adopt(std::unique_ptr<TPolyLineD2> line);
    static std::unique_ptr<TPolyLineD2> cloneLine(const TPolyLineD2& l);
    std::vector<std::unique_ptr<TPolyLineD2>> m_lines;

private:
    void pointsAndCounts(const TWDTransform& t, QList<QPoint>& points, QList<int>& counts) const;
};

// Reads a geometry stream of counted vertex lists from position 0: count, then per part n and
// n vertices. Counts are checked against the bytes left; a count of 0 or less gives no parts.
std::vector<std::vector<TFloatPoint>> readCountedParts(ByteStream& stream);
void writeCountedPart(ByteStream& stream, std::span<const TFloatPoint> part);
// One vertex count and its vertices from the current position.
std::vector<TFloatPoint> readCountedPart(ByteStream& stream);

}  // namespace kdv::carto
