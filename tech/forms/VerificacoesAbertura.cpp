#include "tech/forms/VerificacoesAbertura.h"

#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"

namespace kdv::tech {

bool VerificaVeiculoAutotrac(TfrmMonitEnviaCmdPadrao& janela) {
    data::DataSet& veiculo = *janela.ADOQueryAux;
    if (!AdoSelectSQL(veiculo,
                      QStringLiteral("SELECT * FROM VEICULO (NOLOCK) WHERE nrPlaca = :NRPLACA"),
                      true, db::Params{{QStringLiteral("NRPLACA"), janela.NrPlaca}}))
        return false;  // the error was shown
    const auto campo = [&veiculo](const char* nome) -> const data::Field& {
        return veiculo.fieldByName(QLatin1String(nome));
    };
    QString falha;
    if (veiculo.isEmpty())
        falha = QStringLiteral("Veículo não esta cadastrado");
    else if (campo("cdEmpRastrea").isNull() ||
             campo("cdEmpRastrea").asInteger() != janela.codigoConsultas())
        falha = QStringLiteral("Empresa de Rastreamento diferente da Autotrac");
    else if (campo("nrContaEmpRastr").isNull())
        falha = QStringLiteral("Conta não esta presente no cadastro de veículo");
    else if (campo("cdEnderRastr").asString() != janela.EndRastr)
        falha = QStringLiteral("Rastreador esta divergente do cadastro de veículo");
    else if (campo("nrNivelSeg").asString().isEmpty())
        falha = QStringLiteral("Não foi possível identificar o nível do OBC do veículo");
    if (!falha.isEmpty()) {
        janela.MsgAviso(falha, QStringLiteral("Comandos Autotrac"));
        return false;
    }
    janela.NivelOBC = campo("nrNivelSeg").asString();
    janela.CodigoVeiculo = int(campo("cdVeic").asInteger());
    return true;
}

bool VerificaContaOmnilink(TfrmMonitEnviaCmdPadrao& janela) {
    data::DataSet& q = *janela.ADOQueryAux;
    const bool lido = AdoSelectSQL(
        q,
        QStringLiteral("SELECT nrContaEmpRastr FROM VEICULO (NOLOCK) WHERE cdemprastrea = "
                       ":CDEMPRASTREA AND cdenderrastr = :CDENDERRASTR AND nrPlaca = :NRPLACA"),
        true,
        db::Params{{QStringLiteral("CDEMPRASTREA"), janela.codigoConsultas()},
                   {QStringLiteral("CDENDERRASTR"), janela.EndRastr},
                   {QStringLiteral("NRPLACA"), janela.NrPlaca}});
    if (!lido)
        return false;  // the error was shown
    if (q.isEmpty() || q.field(0)->isNull() || q.field(0)->asString().isEmpty()) {
        janela.MsgAviso(QStringLiteral("O veículo está sem o Nº da Conta de Rastreamento. Não é "
                                       "possivel enviar Informações!"),
                        QStringLiteral("Aviso!"));
        return false;
    }
    return true;
}

}  // namespace kdv::tech
