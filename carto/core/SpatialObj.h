#pragma once
// TSpatialObjE2: the base of every shape the engine stores, draws, measures or tests.

#include <functional>
#include <memory>
#include <utility>

#include "carto/core/Canvas.h"

namespace kdv::carto {

class ByteStream;
class TIsoRectRgnD2;
class TPointD2;
class TVectorD2;
class TWDTransform;
struct TObjStyle;
struct TSpatialObjInfo;

enum TPointLocation : std::uint8_t { plInside = 0, plOutside = 1, plOnBorder = 2 };

class TSpatialObjE2 {
public:
    using ChangeEvent = std::function<void(TSpatialObjE2*)>;

    TSpatialObjE2() = default;
    // Copies never carry the change handler.
    TSpatialObjE2(const TSpatialObjE2&) {}
    TSpatialObjE2& operator=(const TSpatialObjE2&) = delete;
    virtual ~TSpatialObjE2() = default;

    ChangeEvent OnChange;

    virtual const char* ClassName() const = 0;

    virtual void Changed();
    virtual std::unique_ptr<TSpatialObjE2> Clone() const;
    virtual void GetExtents(TIsoRectRgnD2& r) const;
    virtual void GetCentroid(TPointD2& p) const;
    virtual void Translate(const TVectorD2& v);
    virtual bool Intersects(const TSpatialObjE2& obj) const;
    virtual void Draw(Canvas& canvas, const TWDTransform& t) const;
    virtual std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const;
    virtual double SqrDistanceTo(const TPointD2& p) const;
    // A null stream fills the header only, where the class allows it.
    virtual void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const;
    virtual void SaveVertices(ByteStream& stream) const;
    virtual void LoadVertices(ByteStream& stream);
    virtual void SetStyle(const TObjStyle& style);
    virtual void SetColor(TColor color);

    // Rebuilds a plain geometry object from a header and its geometry stream.
    static std::unique_ptr<TSpatialObjE2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                            ByteStream& stream);

protected:
    // Fills a header's type and the centroid that GetCentroid computes.
    void fillObjInfoHeader(TSpatialObjInfo& info, std::uint8_t type) const;
    // A handler that forwards a part's change to this object.
    ChangeEvent relay() {
        return [this](TSpatialObjE2*) { Changed(); };
    }
};

// Runs `change` on a part with its change handler detached, so that the owner announces the
// change once; the handler is back even when `change` raises.
template <class F>
void withoutRelay(TSpatialObjE2& part, F&& change) {
    struct Restore {
        TSpatialObjE2& part;
        TSpatialObjE2::ChangeEvent handler;
        ~Restore() { part.OnChange = std::move(handler); }
    } restore{part, std::exchange(part.OnChange, nullptr)};
    change();
}

// Which file family a twin belongs to; any other kind is refused.
void checkFileObjectKind(int kind, int highestKind = 1);

}  // namespace kdv::carto
