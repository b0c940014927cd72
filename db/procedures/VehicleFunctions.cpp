// The database functions the vehicle consultation calls in its select.

#include "core/lib/USituacoes.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

void registerVehicleFunctions(FunctionRegistry& registry) {
    // GetStrSitManutVeic(flSitManut): the text of the tracker's maintenance situation; a null
    // situation is read as 9.
    registry.add(QStringLiteral("GetStrSitManutVeic"), 1, [](const QVariantList& a) -> QVariant {
        return DescSituacaoManutencao(a.value(0).isNull() ? 9 : a.value(0).toInt());
    });
}

}  // namespace kdv::db
