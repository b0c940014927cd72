/*
 * Rebuilds a spatial object from its exchange header, choosing the concrete class by the object
 * type code. Points and ellipses are made from the header alone, while the other supported types
 * also take the stream. The caller owns the returned object.
 */
#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"
#include "carto/core/RegionSet.h"
#include "carto/core/TextLine.h"

namespace kdv::carto {

namespace {

// A text at a fixed point size has no extent on the map: it comes back as its anchor point.
std::unique_ptr<TSpatialObjE2> createTextFromObjInfo(ByteStream& stream) {
    // The text record is at the start of the stream, wherever earlier reads or writes left the
    // position.
    stream.seek(0);
    const TTextRec text = TTextRec::decode(stream.readBytes(TTextRec::Size));
    // A FixedSize of 12 gives a point at X, Y; 0 or a negative value gives a text line.
    if (text.FixedSize > 0)
        return std::make_unique<TPointD2>(text.X, text.Y);
    auto line = std::make_unique<TTextlineD2>();
    line->LoadFromRec(text);
    return line;
}

}  // namespace

std::unique_ptr<TSpatialObjE2> TSpatialObjE2::CreateFromObjInfo(const TSpatialObjInfo& info,
                                                                ByteStream& stream) {
    switch (info.ObjectType) {
        case otText:
            return createTextFromObjInfo(stream);
        case otPoint:
            return std::make_unique<TPointD2>(info.Centroid.X, info.Centroid.Y);
        case otRegionSet:
            return TSimplePolyRgnSetD2::CreateFromObjInfo(info, stream);
        case otPolyLineSet:
            return TPolyLineSetD2::CreateFromObjInfo(info, stream);
        case otEllipse:
            return TIsoEllipseRgnD2::CreateFromObjInfo(info);
        case otPolyBezier:
            return TPolyBezierCurveD2::CreateFromObjInfo(info, stream);
        // otScalableSymbol also ends here, as do codes outside the enumeration.
        default:
            throw InvalidObjInfo();
    }
}

}  // namespace kdv::carto
