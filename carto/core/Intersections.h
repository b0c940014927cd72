#pragma once
// Pairwise intersection dispatch: each receiver class has an ordered table of argument classes;
// the first row whose class the argument inherits from decides, as an inherits-from chain would.

#include <span>
#include <typeinfo>

#include "carto/core/Errors.h"
#include "carto/core/SpatialObj.h"

namespace kdv::carto {

template <class Receiver>
struct IntersectRule {
    bool (*matches)(const TSpatialObjE2&);
    bool (*test)(const Receiver&, const TSpatialObjE2&);
};

template <class T>
bool isA(const TSpatialObjE2& obj) {
    return dynamic_cast<const T*>(&obj) != nullptr;
}

// A table row: argument class Arg, tested with fn(receiver, arg).
template <class Receiver, class Arg, bool (*fn)(const Receiver&, const Arg&)>
constexpr IntersectRule<Receiver> rule() {
    return {&isA<Arg>, [](const Receiver& r, const TSpatialObjE2& o) {
                return fn(r, static_cast<const Arg&>(o));
            }};
}

template <class Receiver>
bool dispatchIntersects(const Receiver& receiver, const TSpatialObjE2& obj,
                        std::span<const IntersectRule<Receiver>> rules) {
    for (const auto& r : rules)
        if (r.matches(obj))
            return r.test(receiver, obj);
    throw UnsupportedObjectType(obj.ClassName());
}

}  // namespace kdv::carto
