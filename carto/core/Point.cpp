/*
 * Implements the free vector and the point object. Coordinate changes in both go through SetXY,
 * which checks the values, stores them and then calls Changed, so a listener sees the finished
 * pair. The point also writes itself as an exchange header, a vertex stream or a file object.
 */
#include "carto/core/Point.h"

#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/IsoRect.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Transform.h"
#include "carto/core/VertexStream.h"

namespace kdv::carto {

void TVectorD2::Changed() {
    if (OnChange)
        OnChange(this);
}

void TVectorD2::SetXY(double x, double y) {
    // Both values are checked before either member is written, so a rejected y leaves the old pair
    // whole.
    checkedFinite(x);
    m_y = checkedFinite(y);
    m_x = x;
    Changed();
}

double TVectorD2::Length() const {
    return std::sqrt(SqrLength());
}

void TVectorD2::SetLength(double length) {
    const double current = Length();
    if (current == 0)
        throw MathError(kFloatDivisionByZero);
    // The vector (3, 4) set to length 10 is scaled by 10 / 5 and becomes (6, 8).
    Scale(length / current);
}

TPointD2::TPointD2(double x, double y) : m_x(checkedFinite(x)), m_y(checkedFinite(y)) {}

void TPointD2::SetXY(double x, double y) {
    checkedFinite(x);
    m_y = checkedFinite(y);
    m_x = x;
    Changed();
}

std::unique_ptr<TSpatialObjE2> TPointD2::Clone() const {
    return std::make_unique<TPointD2>(*this);
}

void TPointD2::GetExtents(TIsoRectRgnD2& r) const {
    r.SetBounds(m_x, m_x, m_y, m_y);
}

void TPointD2::GetCentroid(TPointD2& p) const {
    p.SetXY(m_x, m_y);
}

void TPointD2::Draw(Canvas& canvas, const TWDTransform& t) const {
    canvas.pixel(t.XToDevice(m_x), t.YToDevice(m_y), canvas.Pen.Color);
}

std::unique_ptr<TSpatialObjE2> TPointD2::CreateFileObject(int kind) const {
    checkFileObjectKind(kind);
    if (kind == 0)
        return std::make_unique<TPointD2_CGF>(*this);
    return std::make_unique<TPointD2_MINF>(*this);
}

double TPointD2::SqrDistanceTo(const TPointD2& p) const {
    const double dx = m_x - p.m_x, dy = m_y - p.m_y;
    return dx * dx + dy * dy;
}

// The stream is ignored, since the header's centroid is enough to rebuild a point.
void TPointD2::GetObjInfo(TSpatialObjInfo& info, ByteStream*) const {
    info.ObjectType = otPoint;
    info.Centroid = {m_x, m_y};
    info.Extents = {m_x, m_y, m_x, m_y};
}

void TPointD2::SaveVertices(ByteStream& stream) const {
    stream.clear();
    writeVertex(stream, {m_x, m_y}, vcNext);
    // The end record closes the list; its coordinates are only filler.
    writeVertex(stream, {0, 0}, vcEnd);
}

void TPointD2::LoadVertices(ByteStream& stream) {
    // Only the first vertex record is read, and SetXY checks it and announces the change.
    stream.seek(0);
    const TVertexRec r = readVertex(stream);
    SetXY(r.X, r.Y);
}

void checkTranslation(std::span<const TFloatPoint> points, const TVectorD2& v) {
    for (const TFloatPoint& p : points) {
        // The sum is tested rather than its parts, because two finite numbers can overflow when
        // added.
        checkedFinite(p.X + v.X());
        checkedFinite(p.Y + v.Y());
    }
}

}  // namespace kdv::carto
