/*
 * Binds text names to the trip window classes, so that code holding just a name can have the
 * window created without including its header. The type in angle brackets is checked by the
 * compiler, while the text beside it is not, so the two must be kept equal by hand. A caller
 * elsewhere depends on the text alone, and a window gets its entry here before it can be asked for
 * by name. The entries do not refer to one another.
 */
#include "platform/forms/WindowRegistry.h"
#include "trips/UAlertaInc.h"
#include "trips/UAlertaMonit.h"
#include "trips/UAtualizaDadosDest.h"
#include "trips/UBaixaDocumento.h"
#include "trips/UConsViag.h"
#include "trips/UMonitAnotSuper.h"
#include "trips/UMonitAnotacao.h"
#include "trips/UMonitBaixaSuper.h"
#include "trips/UMonitLandMark.h"
#include "trips/UMonitPPM.h"
#include "trips/UMonitPlanoCont.h"
#include "trips/UMudaRota.h"
#include "trips/UNConfViag.h"
#include "trips/UNConfViagInc.h"
#include "trips/USelMot.h"
#include "trips/UViagCancela.h"
#include "trips/UViagCons.h"
#include "trips/UViagFinaliza.h"
#include "trips/UViagInicia.h"
#include "trips/UViagMotCan.h"
#include "trips/UViagTpOper.h"
#include "trips/UVisualRotas.h"
#include "trips/uExibeTexto.h"
#include "trips/uIncluirPA.h"
#include "trips/uNConfAlertaJust.h"
#include "trips/uReagalerta.h"

namespace kdv::trips {

// The trip windows that other windows, menus and macros open by class name.
void registraJanelas() {
    // The text repeats the C++ class name letter for letter, not the header's name: TfrmMonitLand,
    // for one, comes with UMonitLandMark.h. Renaming a class therefore means changing the text
    // here and at its callers too.
    forms::WindowRegistry::registerClass<TfrmConsAutEmb>(QStringLiteral("TfrmConsAutEmb"));
    forms::WindowRegistry::registerClass<TfrmSelMot>(QStringLiteral("TfrmSelMot"));
    forms::WindowRegistry::registerClass<TfrmViagInicia>(QStringLiteral("TfrmViagInicia"));
    forms::WindowRegistry::registerClass<TfrmViagFinaliza>(QStringLiteral("TfrmViagFinaliza"));
    forms::WindowRegistry::registerClass<TfrmViagCancela>(QStringLiteral("TfrmViagCancela"));
    forms::WindowRegistry::registerClass<TfrmViagConsulta>(QStringLiteral("TfrmViagConsulta"));
    forms::WindowRegistry::registerClass<TfrmViagMotCan>(QStringLiteral("TfrmViagMotCan"));
    forms::WindowRegistry::registerClass<TfrmViagTpOper>(QStringLiteral("TfrmViagTpOper"));
    forms::WindowRegistry::registerClass<TfrmIncluirPA>(QStringLiteral("TfrmIncluirPA"));
    forms::WindowRegistry::registerClass<TfrmMonitAnotacao>(QStringLiteral("TfrmMonitAnotacao"));
    forms::WindowRegistry::registerClass<TfrmMonitPPM>(QStringLiteral("TfrmMonitPPM"));
    forms::WindowRegistry::registerClass<TfrmMonitPlanoCont>(QStringLiteral("TfrmMonitPlanoCont"));
    forms::WindowRegistry::registerClass<TfrmMonitAnotSuper>(QStringLiteral("TfrmMonitAnotSuper"));
    forms::WindowRegistry::registerClass<TfrmMonitBaixaSuper>(
        QStringLiteral("TfrmMonitBaixaSuper"));
    forms::WindowRegistry::registerClass<TfrmMudaRota>(QStringLiteral("TfrmMudaRota"));
    forms::WindowRegistry::registerClass<TfrmAlerta>(QStringLiteral("TfrmAlerta"));
    // TfrmAlerta opens this window through the text "TfrmAlertaInc", sets CdMonit and CdCli by
    // property name and reads FlInseriu back the same way. A misspelling on either side would
    // still compile and show up only when the button is pressed.
    forms::WindowRegistry::registerClass<TfrmAlertaInc>(QStringLiteral("TfrmAlertaInc"));
    forms::WindowRegistry::registerClass<TfrmReagAlerta>(QStringLiteral("TfrmReagAlerta"));
    forms::WindowRegistry::registerClass<TfrmNConfAlertaJust>(
        QStringLiteral("TfrmNConfAlertaJust"));
    forms::WindowRegistry::registerClass<TfrmExibeTexto>(QStringLiteral("TfrmExibeTexto"));
    forms::WindowRegistry::registerClass<TfrmNConfViag>(QStringLiteral("TfrmNConfViag"));
    forms::WindowRegistry::registerClass<TfrmNConfViagInc>(QStringLiteral("TfrmNConfViagInc"));
    forms::WindowRegistry::registerClass<TfrmBaixaDocumento>(QStringLiteral("TfrmBaixaDocumento"));
    forms::WindowRegistry::registerClass<TfrmAtualizaDadosDest>(
        QStringLiteral("TfrmAtualizaDadosDest"));
    forms::WindowRegistry::registerClass<TfrmMonitLand>(QStringLiteral("TfrmMonitLand"));
    forms::WindowRegistry::registerClass<TfrmVisualRotas>(QStringLiteral("TfrmVisualRotas"));
}

}  // namespace kdv::trips
