// The extra position request of the technology objects: command 1 queued under "POSADI " and
// the technology's name, or mailed to a TRM unit's gateway.
#include "core/lib/UBuscaID.h"
#include "core/lib/UVerificaEnvio.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UFuncIntegracaoInterno.h"
#include "tech/lib/uObjTecnologias.h"

namespace kdv::tech {

namespace {

using Posicao = PosicaoAdicional;

// The command a TRM unit answers with one position.
const QString kPosicaoTrm = QStringLiteral("$KXA06=2,1");

// The unit's level as the company rows hold it: a whole number; none for an empty level or
// one that is no number.
std::optional<QString> nivelNumerico(const QString& nrNivelSeg) {
    bool ok = false;
    const int nivel = nrNivelSeg.trimmed().toInt(&ok);
    return ok ? std::optional<QString>(QString::number(nivel)) : std::nullopt;
}

}  // namespace

bool TObjTecnologias::SolicitaPosicaoAdicional(int cdEmpRastrea, const QString& cdEndRastr,
                                               int cdMonit, int cdViag) {
    if (!perfil_.posicao)
        return false;
    if (perfil_.posicao->curso == Posicao::Curso::EmailTrm)
        return posicaoPorEmail(cdEmpRastrea, cdEndRastr);
    try {
        return posicaoNaFila(cdEmpRastrea, cdEndRastr, cdMonit, cdViag);
    } catch (const std::exception&) {
        return false;
    }
}

bool TObjTecnologias::posicaoNaFila(int cdEmpRastrea, const QString& cdEndRastr, int cdMonit,
                                    int cdViag) {
    const Posicao& p = *perfil_.posicao;
    if (p.rastreadorNumerico) {
        bool ok = false;
        cdEndRastr.toLongLong(&ok);
        if (!ok)
            return false;
    }
    const std::unique_ptr<data::DataSet> veiculo = detalhe::leLinha(
        conexao_,
        QStringLiteral("SELECT cdVeic, nrPlaca, nrNivelSeg FROM VEICULO (NOLOCK) WHERE "
                       "cdEmpRastrea = :CDEMPRASTREA AND cdEnderRastr = :CDENDERRASTR"),
        db::Params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                   {QStringLiteral("CDENDERRASTR"), cdEndRastr}});
    if (!veiculo)
        return false;
    const QString nrPlaca = veiculo->fieldByName(QStringLiteral("nrPlaca")).asString();
    const QString nrNivelSeg = veiculo->fieldByName(QStringLiteral("nrNivelSeg")).asString();
    // A unit of no known level has no command 1 of its level to take.
    const std::optional<QString> nivel = nivelNumerico(nrNivelSeg);
    if (p.nivel && !nivel)
        return false;

    const IdExterno idExterno = IdExterno::Sorteia();
    if (!idExterno.gravavel())
        return false;

    QString binario;
    switch (p.binario) {
        case Posicao::Binario::DsCmdBin: {
            QString sql = QStringLiteral(
                "SELECT TOP 1 dsCmdBin FROM CMDEMPRASTR (NOLOCK) WHERE cdEmpRastrea = "
                ":CDEMPRASTREA "
                "AND cdComando = 1");
            db::Params params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea}};
            if (p.nivel) {
                sql += QStringLiteral(" AND nrNivelOBC = :NIVEL");
                params.set(QStringLiteral("NIVEL"), *nivel);
            }
            const std::unique_ptr<data::DataSet> comando = detalhe::leLinha(conexao_, sql, params);
            if (!comando && p.exigeComando)
                return false;
            binario = comando ? comando->field(0)->asString() : QString();
            break;
        }
        case Posicao::Binario::Fixo:
            binario = QString::fromUtf8(p.fixo);
            break;
        case Posicao::Binario::Vazio:
            break;
    }

    if ((p.guarda == Posicao::Guarda::DtEnvio && lib::VerificaTempoCMDEnvDtEnvio(cdMonit, 1, 5)) ||
        (p.guarda == Posicao::Guarda::DtComando && lib::VerificaTempoComandoMinutos(cdMonit, 1, 5)))
        return false;

    const QString nome = QString::fromUtf8(p.nome);
    const ResultadoFila r =
        p.nivelNaLinha
            ? EnviaComandoVeicComposto(nome, binario, 0, cdEmpRastrea, cdEndRastr, false, idExterno,
                                       1, nrPlaca, nrNivelSeg.trimmed(), cdMonit, cdViag, -1)
            : EnviaComandoVeic(nome, binario, 0, cdEmpRastrea, cdEndRastr, false, idExterno, 1,
                               nrPlaca, cdMonit, cdViag);
    return r == ResultadoFila::Enfileirado;
}

// The request is answered by whether the mail went out; only then is it logged in the queue.
bool TObjTecnologias::posicaoPorEmail(int cdEmpRastrea, const QString& cdEndRastr) {
    if (!detalhe::enviaEmailGateway(perfil_.tecnologia, cdEndRastr, kPosicaoTrm))
        return false;
    try {
        detalhe::gravaLinhaEmail(QString::fromUtf8(perfil_.posicao->nome), 0, cdEmpRastrea,
                                 cdEndRastr, RotaFila::DbMaiusculasMostra);
    } catch (const std::exception&) {
    }
    return true;
}

}  // namespace kdv::tech
