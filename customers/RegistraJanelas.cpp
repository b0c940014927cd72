/*
 * Fills the window registry with the customer windows, so that a caller can create one from the
 * text of its class name without including its header. The parts that make up the customer window
 * are registered first, then the window classes, and last removeJanelas is hooked to the end of
 * the application. The two functions are tied only by the class name texts: a name registered in
 * one has to be unregistered in the other with the same spelling, so a new window needs an entry
 * in both.
 */
#include "customers/RegistraJanelas.h"

#include <QCoreApplication>

#include "customers/BotoesCliente.h"
#include "customers/CadPapelPJ.h"
#include "customers/DdrCliente.h"
#include "customers/ListasCliente.h"
#include "customers/MensagensCliente.h"
#include "customers/NomenclaturaCliente.h"
#include "customers/NotaFiscal.h"
#include "customers/ParametrosViagem.h"
#include "customers/SubCadastrosCliente.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "customers/UCadEmailCli.h"
#include "customers/UCadEmbarcaCli.h"
#include "customers/UCadTranspCli.h"
#include "customers/UConCli.h"
#include "customers/UraCliente.h"
#include "customers/VinculosCliente.h"
#include "customers/VinculosPesquisa.h"
#include "customers/uAreaRiscoCliente.h"
#include "customers/uCadCheckList.h"
#include "customers/uCadPerfilConducaoCli.h"
#include "customers/uCadTipoEmailNConf.h"
#include "customers/uConEmailCli.h"
#include "customers/uConHistTipoEmailNConf.h"
#include "customers/uListaVeicCli.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::customers {

namespace {

// Runs as a Qt post routine, called while the QCoreApplication object is being destroyed, so
// nothing added here may count on a running event loop. It takes back class names only; what the
// registra calls for the window's parts have set up is not touched here.
void removeJanelas() {
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliente"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmConCliente"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmListaVeicCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPerfilConducaoCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPFCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCooperCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadVeicCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadGerFrota"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadContato"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadTpNConfCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliNConfAlerta"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliNConfAnulaAlerta"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadCliNConfAlertaJust"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadEmails"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmConEmailCli"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadTipoEmailNConf"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmConHistTipoEmailNConf"));
    forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadEmbarcaCli"));
    // The capital F is part of this key: keep it spelled as in the registerClass call, although
    // the other names start with Tfrm.
    forms::WindowRegistry::unregisterClass(QStringLiteral("TFrmAreaRiscoCliente"));
    // QStringLiteral needs a literal at compile time, so names that come through a loop variable
    // are wrapped in QLatin1String instead.
    for (const char* classe : {"TfrmCadTranspCli", "TfrmCadCorretora", "TfrmCadSeguradora",
                               "TfrmConCorretora", "TfrmConSeguradora", "TfrmCadCheckList"})
        forms::WindowRegistry::unregisterClass(QLatin1String(classe));
}

}  // namespace

// The customer window, which sibling modules create by its class name.
void registraJanelas() {
    // The window's parts go in before any class name does, so a customer window created through
    // the registry finds them already registered. A part registered after the class would leave a
    // moment in which a window could be made without it.
    registraParametrosViagem();
    registraTiposRastreamento();
    registraNotaFiscal();
    registraUra();
    registraMensagens();
    registraListas();
    registraVinculosPesquisa();
    registraDDR();
    registraNomenclatura();
    registraVinculosCliente();
    registraBotoesCliente();
    // The text is the key and the template argument is the type behind it. The compiler does not
    // compare the two, so a mistyped name would show only when somebody asks for the window.
    forms::WindowRegistry::registerClass<TfrmCadCliente>(QStringLiteral("TfrmCadCliente"));
    // Its search, and the vehicle status list its "Vinculados" shows modally.
    forms::WindowRegistry::registerClass<TfrmConCliente>(QStringLiteral("TfrmConCliente"));
    forms::WindowRegistry::registerClass<TfrmListaVeicCli>(QStringLiteral("TfrmListaVeicCli"));
    forms::WindowRegistry::registerClass<TfrmCadPerfilConducaoCli>(
        QStringLiteral("TfrmCadPerfilConducaoCli"));
    // The customer's sub-registers its button panel opens.
    forms::WindowRegistry::registerClass<TfrmCadPFCli>(QStringLiteral("TfrmCadPFCli"));
    forms::WindowRegistry::registerClass<TfrmCadCooperCli>(QStringLiteral("TfrmCadCooperCli"));
    forms::WindowRegistry::registerClass<TfrmCadVeicCli>(QStringLiteral("TfrmCadVeicCli"));
    forms::WindowRegistry::registerClass<TfrmCadGerFrota>(QStringLiteral("TfrmCadGerFrota"));
    forms::WindowRegistry::registerClass<TfrmCadContato>(QStringLiteral("TfrmCadContato"));
    forms::WindowRegistry::registerClass<TfrmCadTpNConfCli>(QStringLiteral("TfrmCadTpNConfCli"));
    forms::WindowRegistry::registerClass<TfrmCadCliNConfAlerta>(
        QStringLiteral("TfrmCadCliNConfAlerta"));
    forms::WindowRegistry::registerClass<TfrmCadCliNConfAnulaAlerta>(
        QStringLiteral("TfrmCadCliNConfAnulaAlerta"));
    forms::WindowRegistry::registerClass<TfrmCadCliNConfAlertaJust>(
        QStringLiteral("TfrmCadCliNConfAlertaJust"));
    // The customer's e-mail lists, their search, link editor and link history.
    forms::WindowRegistry::registerClass<TfrmCadEmails>(QStringLiteral("TfrmCadEmails"));
    forms::WindowRegistry::registerClass<TfrmConEmailCli>(QStringLiteral("TfrmConEmailCli"));
    forms::WindowRegistry::registerClass<TfrmCadTipoEmailNConf>(
        QStringLiteral("TfrmCadTipoEmailNConf"));
    forms::WindowRegistry::registerClass<TfrmConHistTipoEmailNConf>(
        QStringLiteral("TfrmConHistTipoEmailNConf"));
    // The customer's shippers and risk areas.
    forms::WindowRegistry::registerClass<TfrmCadEmbarcaCli>(QStringLiteral("TfrmCadEmbarcaCli"));
    forms::WindowRegistry::registerClass<TFrmAreaRiscoCliente>(
        QStringLiteral("TFrmAreaRiscoCliente"));
    // The customer's carriers, and the broker and insurer registers with their searches.
    forms::WindowRegistry::registerClass<TfrmCadTranspCli>(QStringLiteral("TfrmCadTranspCli"));
    forms::WindowRegistry::registerClass<TfrmCadCorretora>(QStringLiteral("TfrmCadCorretora"));
    forms::WindowRegistry::registerClass<TfrmCadSeguradora>(QStringLiteral("TfrmCadSeguradora"));
    forms::WindowRegistry::registerClass<TfrmConCorretora>(QStringLiteral("TfrmConCorretora"));
    forms::WindowRegistry::registerClass<TfrmConSeguradora>(QStringLiteral("TfrmConSeguradora"));
    // The customer's check-list parameters.
    forms::WindowRegistry::registerClass<TfrmCadCheckList>(QStringLiteral("TfrmCadCheckList"));
    // Records that the removal has been scheduled, not that it has happened. Being static, it
    // outlives the call: calling registraJanelas again repeats the registrations above but does
    // not add the routine twice.
    static bool removida = false;
    // Without an application object the hook is skipped and the flag stays false, so a later call
    // can still add it. For example, a first call before the application exists leaves removida
    // false, a second one after it adds the routine, and a third does nothing here.
    if (!removida && QCoreApplication::instance()) {
        // Qt runs post routines in the reverse order of their adding, so those added before this
        // one run after removeJanelas.
        qAddPostRoutine(removeJanelas);
        removida = true;
    }
}

}  // namespace kdv::customers
