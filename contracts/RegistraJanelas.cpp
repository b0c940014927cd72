#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "contracts/dialogs/UCadContratoNewPacote.h"
#include "contracts/dialogs/UCadContratoNewServicoPacote.h"
#include "contracts/dialogs/uCadContratoNewAnexos.h"
#include "contracts/dialogs/uCadContratoNewAnexosIncluir.h"
#include "contracts/dialogs/uCadContratoNewCancelar.h"
#include "contracts/dialogs/uCadContratoNewGrade.h"
#include "contracts/dialogs/uCadContratoNewObservacoes.h"
#include "contracts/dialogs/uCadContratoNewObservacoesNew.h"
#include "contracts/dialogs/uCadContratoNewPercentual.h"
#include "contracts/dialogs/uCadContratoNewPercentualVinculacao.h"
#include "contracts/dialogs/uCadContratoNewProcurar.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "contracts/dialogs/uCadContratoNewValidade.h"
#include "contracts/dialogs/uCadContratoNewVeiculos.h"
#include "contracts/dialogs/uCadInclusaoFluxo.h"
#include "contracts/dialogs/uCliPagadorTransp.h"
#include "contracts/dialogs/uFatPesquisaCliente.h"
#include "contracts/dialogs/uTransportadorPagadorDoEmbarcador.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::contracts {

// The contract windows made by class name: the contracts window (opened by the customer window
// and by its own membership tab), the header editor, the two search dialogs and the editors of
// items, package services and value bands; the lists of package services, percentage links,
// attachments and notes with their editors; the workflow number, the validity terms and the
// vehicles of a contract, and the cancellation; the carriers' membership and payer dialogs.
void registraJanelas() {
    using forms::WindowRegistry;
    WindowRegistry::registerClass<TfrmCadContratoNew>(QStringLiteral("TfrmCadContratoNew"));
    WindowRegistry::registerClass<TfrmCadContratoNewContrato>(
        QStringLiteral("TfrmCadContratoNewContrato"));
    WindowRegistry::registerClass<TfrmCadContratoNewProcurar>(
        QStringLiteral("TfrmCadContratoNewProcurar"));
    WindowRegistry::registerClass<TfrmFATPesquisaCliente>(QStringLiteral("TfrmFATPesquisaCliente"));
    WindowRegistry::registerClass<TfrmCadContratoNewServico>(
        QStringLiteral("TfrmCadContratoNewServico"));
    WindowRegistry::registerClass<TfrmCadContratoNewPacoteServico>(
        QStringLiteral("TfrmCadContratoNewPacoteServico"));
    WindowRegistry::registerClass<TfrmCadContratoNewGrade>(
        QStringLiteral("TfrmCadContratoNewGrade"));
    WindowRegistry::registerClass<TfrmCadContratoNewPacote>(
        QStringLiteral("TfrmCadContratoNewPacote"));
    WindowRegistry::registerClass<TfrmCadItemPercentual>(QStringLiteral("TfrmCadItemPercentual"));
    WindowRegistry::registerClass<TfrmCadContratoNewPercentualVinculacao>(
        QStringLiteral("TfrmCadContratoNewPercentualVinculacao"));
    WindowRegistry::registerClass<TfrmCadContratoNewAnexos>(
        QStringLiteral("TfrmCadContratoNewAnexos"));
    WindowRegistry::registerClass<TfrmFatContratoAnexosIncluir>(
        QStringLiteral("TfrmFatContratoAnexosIncluir"));
    WindowRegistry::registerClass<TfrmCadContratoNewObservacoes>(
        QStringLiteral("TfrmCadContratoNewObservacoes"));
    WindowRegistry::registerClass<TfrmCadContratoNewObservacoesNew>(
        QStringLiteral("TfrmCadContratoNewObservacoesNew"));
    WindowRegistry::registerClass<TfrmInclusaoFluxo>(QStringLiteral("TfrmInclusaoFluxo"));
    WindowRegistry::registerClass<TfrmCadContratoNewValidade>(
        QStringLiteral("TfrmCadContratoNewValidade"));
    WindowRegistry::registerClass<TfrmCadContratoNewVeiculos>(
        QStringLiteral("TfrmCadContratoNewVeiculos"));
    WindowRegistry::registerClass<TfrmCadContratoNewCancelar>(
        QStringLiteral("TfrmCadContratoNewCancelar"));
    WindowRegistry::registerClass<TfrmTransportadorPagadorDoEmbarcador>(
        QStringLiteral("TfrmTransportadorPagadorDoEmbarcador"));
    WindowRegistry::registerClass<TfrmCliPagadorTransp>(QStringLiteral("TfrmCliPagadorTransp"));
}

}  // namespace kdv::contracts
