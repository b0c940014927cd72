#include "core/lib/UCoordenadas.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

// GISConvLatFloatToStr and GISConvLongFloatToStr: a coordinate in decimal degrees as the
// registers show it ("23:32:51(S)", "046:38:10(O)"); NULL stays NULL.
void registerPlaceFunctions(FunctionRegistry& registry) {
    registry.add(QStringLiteral("GISConvLatFloatToStr"), 1, [](const QVariantList& a) {
        return a.value(0).isNull() ? QVariant() : QVariant(GrausParaLatitude(a[0].toDouble()));
    });
    registry.add(QStringLiteral("GISConvLongFloatToStr"), 1, [](const QVariantList& a) {
        return a.value(0).isNull() ? QVariant() : QVariant(GrausParaLongitude(a[0].toDouble()));
    });
}

}  // namespace kdv::db
