#include "customers/RegistraJanelas.h"

#include <QCoreApplication>

#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::customers {

namespace {

void removeJanelas() {
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliente"));
}

}  // namespace

// The customer window, which sibling modules create by its class name.
void registraJanelas() {
    registraTiposRastreamento();
    forms::WindowRegistry::registerClass<TfrmCadCliente>(QStringLiteral("TfrmCadCliente"));
    static bool removida = false;
    if (!removida && QCoreApplication::instance()) {
        qAddPostRoutine(removeJanelas);
        removida = true;
    }
}

}  // namespace kdv::customers
