#include "customers/RegistraJanelas.h"

#include <QCoreApplication>

#include "customers/ListasCliente.h"
#include "customers/MensagensCliente.h"
#include "customers/NotaFiscal.h"
#include "customers/ParametrosViagem.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "customers/UConCli.h"
#include "customers/UraCliente.h"
#include "customers/VinculosCliente.h"
#include "customers/uCadPerfilConducaoCli.h"
#include "customers/uListaVeicCli.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::customers {

namespace {

void removeJanelas() {
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliente"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmConCliente"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmListaVeicCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPerfilConducaoCli"));
}

}  // namespace

// The customer window, which sibling modules create by its class name.
void registraJanelas() {
    registraParametrosViagem();
    registraTiposRastreamento();
    registraNotaFiscal();
    registraUra();
    registraMensagens();
    registraListas();
    registraVinculosCliente();
    forms::WindowRegistry::registerClass<TfrmCadCliente>(QStringLiteral("TfrmCadCliente"));
    // Its search, and the vehicle status list its "Vinculados" shows modally.
    forms::WindowRegistry::registerClass<TfrmConCliente>(QStringLiteral("TfrmConCliente"));
    forms::WindowRegistry::registerClass<TfrmListaVeicCli>(QStringLiteral("TfrmListaVeicCli"));
    forms::WindowRegistry::registerClass<TfrmCadPerfilConducaoCli>(
        QStringLiteral("TfrmCadPerfilConducaoCli"));
    static bool removida = false;
    if (!removida && QCoreApplication::instance()) {
        qAddPostRoutine(removeJanelas);
        removida = true;
    }
}

}  // namespace kdv::customers
