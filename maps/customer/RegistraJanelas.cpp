/*
 * Ties the window classes of this module to the text names under which the window registry finds
 * them; call registraJanelas before opening one by name, and keep each text equal to the name
 * callers ask for.
 */
#include "maps/customer/RegistraJanelas.h"

#include "maps/customer/UCadRotaCli.h"
#include "maps/customer/UDuplicaPtoApoioCli.h"
#include "maps/customer/UPApoioCliente.h"
#include "maps/customer/uCopiarPontosApoio.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::maps::customer {

void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmPApoioCliente>(QStringLiteral("TfrmPApoioCliente"));
    forms::WindowRegistry::registerClass<TfrmDuplicaPtoApoioCli>(
        QStringLiteral("TfrmDuplicaPtoApoioCli"));
    forms::WindowRegistry::registerClass<TfrmCadRotaCli>(QStringLiteral("TfrmCadRotaCli"));
    forms::WindowRegistry::registerClass<TfrmCopiarPontosApoio>(
        QStringLiteral("TfrmCopiarPontosApoio"));
}

}  // namespace kdv::maps::customer
