// Stored map objects: a 64-byte header and its geometry stream rebuilt by the factory, or a vertex
// stream loaded into an object of each kind; then measured, stored again and drawn. Bad data
// must end in one of the engine's own errors (the list-index error included).

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/IsoRect.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"
#include "carto/core/PolyLineSet.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "tests/carto/support/NullCanvas.h"

namespace {

using namespace kdv::carto;
using kdv::carto::test::NullCanvas;

// Half a pixel size per character: enough for the text objects to have a size.
class FixedMeasurer : public TextMeasurer {
public:
    double textWidth(const QString& text, const QString&, std::uint8_t,
                     double pixelSize) const override {
        return 0.5 * pixelSize * double(text.size());
    }
};

// The kinds that read vertex records.
std::unique_ptr<TSpatialObjE2> emptyObject(std::uint8_t kind) {
    switch (kind % 8) {
        case 0:
            return std::make_unique<TPointD2>();
        case 1:
            return std::make_unique<TPolyLineSetD2>();
        case 2:
            return std::make_unique<TSimplePolySetD2>();
        case 3:
            return std::make_unique<TSimplePolyRgnSetD2>();
        case 4:
            return std::make_unique<TIsoEllipseRgnD2>();
        case 5:
            return std::make_unique<TPolyBezierCurveD2>();
        case 6:
            return std::make_unique<TTextlineD2>();
        default:
            return std::make_unique<TScalableCharD2>();
    }
}

template <class F>
void engineCall(F&& call) {
    try {
        call();
    } catch (const CEError&) {
    } catch (const NotImplementedError&) {
    } catch (const InvalidObjInfo&) {
    } catch (const UnsupportedObjectType&) {
    } catch (const std::out_of_range&) {  // the list-index error of an empty chain or set
    }
}

void exercise(const TSpatialObjE2& object) {
    engineCall([&] {
        TIsoRectRgnD2 extents;
        object.GetExtents(extents);
    });
    engineCall([&] {
        TPointD2 centroid;
        object.GetCentroid(centroid);
    });
    engineCall([&] { object.SqrDistanceTo(TPointD2(0.5, -0.25)); });
    engineCall([&] {
        TSpatialObjInfo info;
        ByteStream geometry;
        object.GetObjInfo(info, &geometry);
        geometry.seek(0);
        TSpatialObjE2::CreateFromObjInfo(TSpatialObjInfo::decode(info.encode()), geometry);
    });
    engineCall([&] {
        ByteStream vertices;
        object.SaveVertices(vertices);
        vertices.seek(0);
        object.Clone()->LoadVertices(vertices);
    });
    engineCall([&] {
        NullCanvas canvas;
        object.Draw(canvas, TWDTransform(TFloatRect{-10, 10, 10, -10}, TRect{0, 0, 640, 480}));
    });
    engineCall([&] { object.Intersects(TIsoRectRgnD2(-1, 1, -1, 1)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixedMeasurer measurer;
    SetSharedTextMeasurer(&measurer);
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::unique_ptr<TSpatialObjE2> object;
    if (data[0] < 0x80) {
        // header and geometry as the map tables store them
        engineCall([&] {
            const TSpatialObjInfo info = TSpatialObjInfo::decode(rest);
            ByteStream geometry(rest.mid(TSpatialObjInfo::Size));
            object = TSpatialObjE2::CreateFromObjInfo(info, geometry);
        });
    } else {
        // the vertex records of interactive editing
        object = emptyObject(data[0]);
        ByteStream vertices(rest);
        bool loaded = false;
        engineCall([&] {
            object->LoadVertices(vertices);
            loaded = true;
        });
        if (!loaded)
            object.reset();
    }
    if (object)
        exercise(*object);
    return 0;
}
