#include "maps/customer/RegistraJanelas.h"

#include "maps/customer/UDuplicaPtoApoioCli.h"
#include "maps/customer/UPApoioCliente.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::customer {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmPApoioCliente>(QStringLiteral("TfrmPApoioCliente"));
    forms::WindowRegistry::registerClass<TfrmDuplicaPtoApoioCli>(
        QStringLiteral("TfrmDuplicaPtoApoioCli"));
}

}  // namespace kdv::maps::customer
