#include "maps/customer/RegistraJanelas.h"

#include "maps/customer/UPApoioCliente.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::customer {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmPApoioCliente>(QStringLiteral("TfrmPApoioCliente"));
}

}  // namespace kdv::maps::customer
