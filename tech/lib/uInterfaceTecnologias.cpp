/*
 * Checks a request to change a vehicle's position interval or to get an extra position, then hands
 * it to the technology object of the tracking company. EnviaAlteraPPM goes through
 * EnviaAlteraPPMTec; that one and EnviaPosicaoAdicional both test the unit with
 * identificaUnidade(), look up a monitoring given as 0 and take from objeto() an object that lives
 * for one call. Two values outlast a call: the IriSat level, which must be set before the change
 * that should carry it, and the repetition flag, which tells of the latest interval change alone.
 */
#include "tech/lib/uInterfaceTecnologias.h"

#include <QCoreApplication>

#include "core/lib/UConexoes.h"
#include "platform/base/MessageService.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UFuncIntegracaoInterno.h"
#include "tech/lib/uObjTecnologias.h"

namespace kdv::tech {

namespace {

// Built on first use and returned by reference, because DefineNivelIriSat writes through it.
QString& nivelIriSat() {
    static QString nivel;
    return nivel;
}

void atencao(bool mostra, const char* texto) {
    if (mostra)
        ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Atenção"), QString::fromUtf8(texto));
}

const char* const kNaoImplementada = "Empresa de rastreamento não implementada.";

// Both calls need the company and the unit's tracker number.
bool identificaUnidade(int cdEmpRastrea, const QString& cdEndRastr, bool mostra) {
    if (cdEmpRastrea == 0) {
        atencao(mostra, "Empresa de rastreamento não informada. Verifique.");
        return false;
    }
    if (cdEndRastr.trimmed().isEmpty()) {
        atencao(mostra, "Número do rastreador não informado. Verifique.");
        return false;
    }
    return true;
}

// Whether the company's units take interval changes; a failed read was shown and counts as no.
bool alteraFrequencia(int cdEmpRastrea) {
    const std::unique_ptr<data::DataSet> q = detalhe::leLinha(
        lib::conexaoAdoGeral(),
        QStringLiteral("SELECT flAlteraFreqPPM FROM EmpRastreamento  (nolock) WHERE "
                       "cdEmpRastrea=:CDEMPRASTREA"),
        db::Params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea}});
    return q && q->field(0)->asInteger() == 1;
}

// The technology object of the company for one operation, or none (after the message) when
// the technology has no such operation.
template <typename Operacao>
std::unique_ptr<TObjTecnologias> objeto(int cdEmpRastrea, bool mostra, Operacao temOperacao) {
    std::unique_ptr<TObjTecnologias> obj =
        TObjTecnologias::Cria(cdEmpRastrea, QCoreApplication::instance(), lib::conexaoAdoGeral());
    // A company with no profile and a profile without the operation end the same way, with one
    // message and null. The caller's test also guarantees that the optional part of the profile it
    // reads afterwards holds a value.
    if (obj && temOperacao(obj->Perfil()))
        return obj;
    atencao(mostra, kNaoImplementada);
    return nullptr;
}

}  // namespace

void DefineNivelIriSat(const QString& nivel) {
    nivelIriSat() = nivel;
}

QString NivelIriSat() {
    return nivelIriSat();
}

bool EnviaAlteraPPM(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca, int cdViag,
                    int cdMonit, int cdVeic, int intervalo, int cdOp, bool mostraMensagens,
                    int duracao) {
    return EnviaAlteraPPMTec(cdEmpRastrea, cdEndRastr, nrPlaca, cdViag, cdMonit, cdVeic, intervalo,
                             cdOp, mostraMensagens, false, duracao);
}

namespace {
// Kept apart from the bool answer, which cannot tell a repetition from another refusal.
bool recusadaPorRepeticao = false;
}

bool AlteraPPMRecusadaPorRepeticao() {
    return recusadaPorRepeticao;
}

bool EnviaAlteraPPMTec(int cdEmpRastrea, const QString& cdEndRastr, const QString& nrPlaca,
                       int cdViag, int cdMonit, int cdVeic, int intervalo, int cdOp,
                       bool mostraMensagens, bool ignoraGuarda, int duracao) {
    recusadaPorRepeticao = false;
    // Comes before the argument checks, so a refused company gives no message even when the
    // tracker number is empty as well.
    if (!alteraFrequencia(cdEmpRastrea))
        return false;
    if (!identificaUnidade(cdEmpRastrea, cdEndRastr, mostraMensagens))
        return false;
    if (nrPlaca.trimmed().isEmpty()) {
        atencao(mostraMensagens, "Placa do veículo não foi informada. Verifique.");
        return false;
    }
    if (intervalo == 0) {
        atencao(mostraMensagens,
                "O cliente não possui Valor de PPM padrão. Para esta operação, assumido 60.");
        intervalo = 60;
    }
    if (cdMonit == 0)
        RecuperaMonitViag(cdEmpRastrea, cdEndRastr, cdMonit, cdViag);
    const std::unique_ptr<TObjTecnologias> obj =
        objeto(cdEmpRastrea, mostraMensagens,
               [](const PerfilTecnologia& p) { return p.intervalo.has_value(); });
    if (!obj)
        return false;
    const AlteracaoIntervalo& a = *obj->Perfil().intervalo;
    // The level has to reach the object before AlteraPPM runs, because the queue row is built
    // inside that call.
    if (a.nivelNaLinha)
        obj->DefineNivel(nivelIriSat());
    // -1 stands for no duration. A profile not marked Dada gets it even when the caller gave, say,
    // 120 minutes.
    const int duracaoObjeto = a.duracao == DuracaoDespacho::Dada ? duracao : -1;
    const bool alterou =
        obj->AlteraPPM(cdEmpRastrea, cdEndRastr, nrPlaca, cdViag, cdMonit, cdVeic, intervalo, cdOp,
                       mostraMensagens, ignoraGuarda, duracaoObjeto);
    // Read after AlteraPPM, which decides it, and before the object goes away at the end of this
    // call.
    recusadaPorRepeticao = obj->RecusouRepeticao();
    return alterou;
}

bool EnviaPosicaoAdicional(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit, int cdViag,
                           bool mostraMensagens) {
    if (!identificaUnidade(cdEmpRastrea, cdEndRastr, mostraMensagens))
        return false;
    if (cdMonit == 0)
        RecuperaMonitViag(cdEmpRastrea, cdEndRastr, cdMonit, cdViag);
    const std::unique_ptr<TObjTecnologias> obj =
        objeto(cdEmpRastrea, mostraMensagens,
               [](const PerfilTecnologia& p) { return p.posicao.has_value(); });
    return obj && obj->SolicitaPosicaoAdicional(cdEmpRastrea, cdEndRastr, cdMonit, cdViag);
}

}  // namespace kdv::tech
