/*
 * Checks a vehicle's registration in VEICULO before a window is shown, stopping at the first
 * failure. VerificaVeiculo finds the row by plate and tests it against a ChecagemVeiculo, whose
 * messages also switch the tests on; VerificaVeiculoJanela wraps it for command windows and copies
 * values from the row left in the data set. VerificaContaRastreamento takes another path,
 * searching by company and tracker for the account alone.
 */
#include "tech/forms/VerificacoesAbertura.h"

#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"

namespace kdv::tech {

// On success the data set still stands on the vehicle's row, which VerificaVeiculoJanela relies
// on.
bool VerificaVeiculo(TechnologyWindow& janela, data::DataSet& veiculo, int cdEmpRastrea,
                     const ChecagemVeiculo& c) {
    if (!AdoSelectSQL(veiculo,
                      QStringLiteral("SELECT * FROM VEICULO (NOLOCK) WHERE nrPlaca = :NRPLACA"),
                      true, db::Params{{QStringLiteral("NRPLACA"), janela.NrPlaca}}))
        return false;  // the error was shown
    const auto campo = [&veiculo](const char* nome) -> const data::Field& {
        return veiculo.fieldByName(QLatin1String(nome));
    };
    const char* falha = nullptr;
    const char* titulo = c.titulo;
    // Records the failure and replaces the common caption only when that check has its own.
    const auto falhou = [&](const char* mensagem, const char* tituloProprio) {
        falha = mensagem;
        if (tituloProprio)
            titulo = tituloProprio;
    };
    // The order matters: an empty result must be caught before any field is read, and only the
    // first failing check is reported. A null company counts as a different one.
    if (veiculo.isEmpty())
        falhou(c.semCadastro, c.tituloSemCadastro);
    else if (c.outraEmpresa &&
             (campo("cdEmpRastrea").isNull() || campo("cdEmpRastrea").asInteger() != cdEmpRastrea))
        falhou(c.outraEmpresa, c.tituloOutraEmpresa);
    else if (c.semConta && campo("nrContaEmpRastr").isNull())
        falhou(c.semConta, c.tituloSemConta);
    else if (c.rastreadorDivergente && campo("cdEnderRastr").asString() != janela.EndRastr)
        falhou(c.rastreadorDivergente, c.tituloRastreador);
    else if (c.exigeNivel && campo("nrNivelSeg").asString().isEmpty()) {
        if (!c.semNivel)
            return false;  // this check fails without a message
        falhou(c.semNivel, c.tituloSemNivel);
    }
    // Pointers are compared, not texts: falha holds one of c's own pointers, so equality with
    // semCadastro picks out the missing vehicle.
    if (falha && c.semCadastroInformacao && falha == c.semCadastro) {
        ui::showMessage(ui::MsgIcon::Information, QString::fromUtf8(titulo),
                        QString::fromUtf8(falha));
        return false;
    }
    if (falha) {
        janela.MsgAviso(QString::fromUtf8(falha), QString::fromUtf8(titulo));
        return false;
    }
    return true;
}

// The first row decides, through the query's only column. No row, a null account and an empty one
// all give the same warning.
bool VerificaContaRastreamento(TechnologyWindow& janela, data::DataSet& q, int cdEmpRastrea,
                               bool pelaPlaca) {
    QString sql = QStringLiteral(
        "SELECT nrContaEmpRastr FROM VEICULO (NOLOCK) WHERE cdemprastrea = :CDEMPRASTREA AND "
        "cdenderrastr = :CDENDERRASTR");
    db::Params valores{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                       {QStringLiteral("CDENDERRASTR"), janela.EndRastr}};
    // The condition and its parameter are added together, so the query never names a parameter
    // without a value.
    if (pelaPlaca) {
        sql += QStringLiteral(" AND nrPlaca = :NRPLACA");
        valores.set(QStringLiteral("NRPLACA"), janela.NrPlaca);
    }
    if (!AdoSelectSQL(q, sql, true, valores))
        return false;  // the error was shown
    if (q.isEmpty() || q.field(0)->isNull() || q.field(0)->asString().isEmpty()) {
        janela.MsgAviso(QStringLiteral("O veículo está sem o Nº da Conta de Rastreamento. Não é "
                                       "possivel enviar Informações!"),
                        QStringLiteral("Aviso!"));
        return false;
    }
    return true;
}

// The check is a compile-time constant that adds the level to Autotrac's common messages. As an
// empty level fails, NivelOBC is never empty after a true result.
bool VerificaVeiculoAutotrac(TfrmMonitEnviaCmdPadrao& janela) {
    static constexpr ChecagemVeiculo kChecagem = [] {
        ChecagemVeiculo c = ChecagemAutotrac("Comandos Autotrac");
        c.exigeNivel = true;
        c.semNivel = "Não foi possível identificar o nível do OBC do veículo";
        return c;
    }();
    return VerificaVeiculoJanela(janela, *janela.ADOQueryAux, kChecagem, true);
}

// The window's fields change only after every check has passed; a failure leaves NivelOBC and
// CodigoVeiculo as they were.
bool VerificaVeiculoJanela(TfrmMonitEnviaCmdPadrao& janela, data::DataSet& veiculo,
                           const ChecagemVeiculo& checagem, bool levaNivel) {
    if (!VerificaVeiculo(janela, veiculo, janela.codigoConsultas(), checagem))
        return false;
    if (levaNivel)
        janela.NivelOBC = veiculo.fieldByName(QStringLiteral("nrNivelSeg")).asString();
    janela.CodigoVeiculo = int(veiculo.fieldByName(QStringLiteral("cdVeic")).asInteger());
    return true;
}

// Company, tracker and plate must all match one vehicle. Only the account is read, so
// CodigoVeiculo is not set here.
bool VerificaContaOmnilink(TfrmMonitEnviaCmdPadrao& janela) {
    return VerificaContaRastreamento(janela, *janela.ADOQueryAux, janela.codigoConsultas(), true);
}

}  // namespace kdv::tech
