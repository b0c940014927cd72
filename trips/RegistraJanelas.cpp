#include "platform/forms/WindowRegistry.h"
#include "trips/UConsViag.h"
#include "trips/UMonitAnotacao.h"
#include "trips/UMonitPPM.h"
#include "trips/UMonitPlanoCont.h"
#include "trips/USelMot.h"
#include "trips/UViagCancela.h"
#include "trips/UViagCons.h"
#include "trips/UViagFinaliza.h"
#include "trips/UViagInicia.h"
#include "trips/UViagMotCan.h"
#include "trips/UViagTpOper.h"

namespace kdv::trips {

// The trip windows made by class name: the consult behind the main window's F1, the driver
// picker, the start, finish and cancel of a trip that the consult opens, the trip consultation
// with its cancel-reason and operation-type dialogs, and the route viewer's note, position-rate
// and contingency-plan windows.
void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmConsAutEmb>(QStringLiteral("TfrmConsAutEmb"));
    forms::WindowRegistry::registerClass<TfrmSelMot>(QStringLiteral("TfrmSelMot"));
    forms::WindowRegistry::registerClass<TfrmViagInicia>(QStringLiteral("TfrmViagInicia"));
    forms::WindowRegistry::registerClass<TfrmViagFinaliza>(QStringLiteral("TfrmViagFinaliza"));
    forms::WindowRegistry::registerClass<TfrmViagCancela>(QStringLiteral("TfrmViagCancela"));
    forms::WindowRegistry::registerClass<TfrmViagConsulta>(QStringLiteral("TfrmViagConsulta"));
    forms::WindowRegistry::registerClass<TfrmViagMotCan>(QStringLiteral("TfrmViagMotCan"));
    forms::WindowRegistry::registerClass<TfrmViagTpOper>(QStringLiteral("TfrmViagTpOper"));
    forms::WindowRegistry::registerClass<TfrmMonitAnotacao>(QStringLiteral("TfrmMonitAnotacao"));
    forms::WindowRegistry::registerClass<TfrmMonitPPM>(QStringLiteral("TfrmMonitPPM"));
    forms::WindowRegistry::registerClass<TfrmMonitPlanoCont>(QStringLiteral("TfrmMonitPlanoCont"));
}

}  // namespace kdv::trips
