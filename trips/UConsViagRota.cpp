// The consult's route view: the current trip's context, filled from its row and its monitoring,
// handed to the web route viewer; a route of another type goes to the vector route viewer.

#include <QScopeGuard>
#include <memory>

#include "core/lib/AppIdentity.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "trips/EnderecoRota.h"
#include "trips/PainelAguarde.h"
#include "trips/UConsViag.h"
#include "trips/UVisualRotas.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

namespace {

constexpr int kRotaWeb = 2;

// The program's logical name decides: "Korvid" shows only web routes through this action.
bool programaKorvid() {
    return kdv::AppIdentity::instance().exePath().contains(QStringLiteral("Korvid"),
                                                           Qt::CaseInsensitive);
}

// What the monitoring holds for the toolbar's windows: its note, the position rate an operator
// set, and the last known position. A failed read was shown and logged: Abort.
void leMonitoracao(TViagem& v) {
    if (v.Monitoracao <= 0)
        return;
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT dsAnotacao, vlIntervMonitOper, vlDuracaoPedPos, "
                                       "dtIniPedPos, vlUltPosLat, vlUltPosLong FROM MONITORACAO "
                                       "WHERE cdMonit = :CDMONIT"),
                        {{QStringLiteral("CDMONIT"), v.Monitoracao}}))
        throw kdv::data::Abort();
    if (q.isEmpty())
        return;
    v.DsAnotacao = q.field(0)->asString();
    v.VLIntervMonitOper = q.field(1)->asInteger();
    v.VlDuracaoPedPos = q.field(2)->asInteger();
    v.DtIniPedPos = q.field(3)->value().toDateTime();
    v.VlUltPosLat = q.field(4)->asFloat();
    v.VlUltPosLong = q.field(5)->asFloat();
}

}  // namespace

void TfrmConsAutEmb::abreRotaVetorial() {
    std::unique_ptr<kdv::forms::Form> janela(
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmVisualRotas"), this));
    auto* mapa = qobject_cast<TfrmVisualRotas*>(janela.get());
    if (!mapa)
        return;
    // The viewer's controls of a position's context: the consult gives none.
    for (QWidget* w : mapa->ControlesDaPosicao())
        w->setEnabled(false);
    mapa->CdMonit = inteiroLinha("cdmonit");
    mapa->CdViag = inteiroLinha("cdViag");
    mapa->CdRota = inteiroLinha("cdRota");
    mapa->CdCli = inteiroLinha("CdCli");
    mapa->NrPlaca = valorLinha("nrPlacaCavalo").toString();
    mapa->CdEndRastr = valorLinha("cdEndRastr").toString();
    mapa->FlSituacao = inteiroLinha("flSituacao");
    mapa->CdEmpRastrea = inteiroLinha("cdEmpRastrea");
    mapa->NrCpfMot1 = valorLinha("nrCPFMot1").toString();
    mapa->NrCpfMot2 = valorLinha("nrCPFMot2").toString();
    mapa->FlCarregaRota = true;
    mapa->AbreMapa(mapa->CdRota, mapa->CdViag);
}

bool TfrmConsAutEmb::rotaDisponivel() const {
    if (!QueryCons->isActive() || QueryCons->isEmpty())
        return false;
    return !programaKorvid() || inteiroLinha("flTipoRota") == kRotaWeb;
}

void TfrmConsAutEmb::actBtnAEExecute() {
    if (!rotaDisponivel())
        return;
    // Under the program's own name only web routes reach here.
    if (inteiroLinha("flTipoRota") != kRotaWeb) {
        abreRotaVetorial();
        return;
    }
    const kdv::trips::Aguarde aguarde(pnlAguarde);
    auto viagem = std::make_unique<TViagem>();
    TViagem& v = *viagem;
    v.Monitoracao = inteiroLinha("cdmonit");
    v.CodigoViagem = inteiroLinha("cdViag");
    v.CodigoRota = inteiroLinha("cdRota");
    v.CodigoCli = inteiroLinha("CdCli");
    v.CdCliViag = v.CodigoCli;
    v.NrPlacveic = valorLinha("nrPlacaCavalo").toString();
    v.CalcPlacCarreta = valorLinha("nrPlacaCarreta").toString();
    v.CalcPlacCarreta2 = valorLinha("nrPlacaCarreta2").toString();
    v.FlSituacao = inteiroLinha("flSituacao");
    v.CdEmpresaRastrea = inteiroLinha("cdEmpRastrea");
    v.CdMot = valorLinha("cdMot1").toString();
    v.CdMot2 = valorLinha("cdMot2").toString();
    v.NRCpfMot1 = valorLinha("nrCPFMot1").toString();
    v.NRCpfMot2 = valorLinha("nrCPFMot2").toString();
    v.NomeCliente = valorLinha("dsNomeCli").toString();
    v.CdEndRast = valorLinha("cdEndRastr").toString();
    v.VerificaBotao = false;
    v.CarregaRota = true;
    QStringList motoristas;
    for (const char* campo : {"cdMot1", "cdMot2"})
        if (inteiroLinha(campo) > 0)
            motoristas << QString::number(inteiroLinha(campo));
    v.StrCdMotoristas = motoristas.join(u',');
    leMonitoracao(v);
    v.url = kdv::trips::MontaUrlRota(v);

    std::unique_ptr<TFrmVisualRotasNew> visualizador(
        kdv::forms::Forms::create<TFrmVisualRotasNew>(this));
    if (!visualizador)
        return;
    visualizador->CarregaViagem(&v);
    kdv::ui::ModalRunner::current().run(*visualizador);
}
