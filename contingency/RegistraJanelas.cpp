#include "contingency/RegistraJanelas.h"

#include "contingency/AlertasRegra.h"
#include "contingency/EmbarcadoresRegra.h"
#include "contingency/OrigensDestinos.h"
#include "contingency/ProdutosRegra.h"
#include "contingency/RotasRegra.h"
#include "contingency/SegurancaAdicional.h"
#include "contingency/TecnologiaRegra.h"
#include "contingency/TranspRegra.h"
#include "contingency/UCadContingNew.h"
#include "contingency/VelocidadesRegra.h"
#include "contingency/uConContingencia.h"
#include "contingency/uAreaRiscoConting.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::contingency {

// The rule window, which the customer window's "Contingência" button opens by its class name.
void registraJanelas() {
    registraOrigensDestinos();
    registraProdutosRegra();
    registraAlertasRegra();
    registraTranspRegra();
    registraRotasRegra();
    registraVelocidadesRegra();
    registraTecnologiaRegra();
    registraEmbarcadoresRegra();
    registraSegurancaAdicional();
    registraOpcoesServico();
    forms::WindowRegistry::registerClass<TfrmCadContingencia>(
        QStringLiteral("TfrmCadContingencia"));
    // The rule search of the rule window.
    forms::WindowRegistry::registerModalClass<TfrmConContingencia>(
        QStringLiteral("TfrmConContingencia"));
    // The risk areas of one rule.
    forms::WindowRegistry::registerClass<TFrmAreaRiscoConting>(
        QStringLiteral("TFrmAreaRiscoConting"));
}

}  // namespace kdv::contingency
