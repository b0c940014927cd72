/*
 * Gives the shape base class its defaults: each geometry, drawing and storage operation raises
 * NotImplementedError until a derived shape overrides it. A change is announced through OnChange
 * when a handler is set, and a part whose handler came from relay passes its change up to its
 * owner that way.
 */
#include "carto/core/SpatialObj.h"

#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"

namespace kdv::carto {

// The centroid comes first: a shape without its own GetCentroid raises here before info is
// touched. Style and extents stay as the caller left them.
void TSpatialObjE2::fillObjInfoHeader(TSpatialObjInfo& info, std::uint8_t type) const {
    TPointD2 centre;
    GetCentroid(centre);
    info.ObjectType = type;
    info.Centroid = centre.Pos();
}

void TSpatialObjE2::Changed() {
    if (OnChange)
        OnChange(this);
}

std::unique_ptr<TSpatialObjE2> TSpatialObjE2::Clone() const {
    throw NotImplementedError();
}
void TSpatialObjE2::GetExtents(TIsoRectRgnD2&) const {
    throw NotImplementedError();
}
void TSpatialObjE2::GetCentroid(TPointD2&) const {
    throw NotImplementedError();
}
void TSpatialObjE2::Translate(const TVectorD2&) {
    throw NotImplementedError();
}
bool TSpatialObjE2::Intersects(const TSpatialObjE2&) const {
    throw NotImplementedError();
}
void TSpatialObjE2::Draw(Canvas&, const TWDTransform&) const {
    throw NotImplementedError();
}
std::unique_ptr<TSpatialObjE2> TSpatialObjE2::CreateFileObject(int) const {
    throw NotImplementedError();
}
double TSpatialObjE2::SqrDistanceTo(const TPointD2&) const {
    throw NotImplementedError();
}
void TSpatialObjE2::GetObjInfo(TSpatialObjInfo&, ByteStream*) const {
    throw NotImplementedError();
}
void TSpatialObjE2::SaveVertices(ByteStream&) const {
    throw NotImplementedError();
}
void TSpatialObjE2::LoadVertices(ByteStream&) {
    throw NotImplementedError();
}
void TSpatialObjE2::SetStyle(const TObjStyle&) {
    throw NotImplementedError();
}
void TSpatialObjE2::SetColor(TColor) {
    throw NotImplementedError();
}

void checkFileObjectKind(int kind, int highestKind) {
    // With the default highestKind of 1, kinds 0 and 1 pass, while -1 and 2 raise.
    if (kind < 0 || kind > highestKind)
        throw CEError(kUnsupportedFileType);
}

}  // namespace kdv::carto
