/*
 * Decides, through access rights and questions to the operator, whether a command may go to a
 * vehicle; the sending itself is left to the caller. VerificaBloqueio handles blocking, with each
 * step switched on by VerificacoesBloqueio and the first refusal ending it. PerguntaPermitidoRodar
 * separately covers the hours in which the vehicle may run.
 */
#include "tech/forms/VerificacoesEnvio.h"

#include "core/forms/UFrmBase.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UVerificaEnvio.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::tech {

namespace {

using ui::MsgButton;

const QString kConfirmacao = QStringLiteral("Confirmação");
const QString kInformacao = QStringLiteral("Informação!");

// True means refused, with the notice already shown, so callers just leave.
bool recusaSemDireitoMovimento(TfrmBase& janela) {
    if (PossuiDireitoAcesso(QStringLiteral("300006002")))
        return false;
    janela.MsgAviso(QStringLiteral("Você não possui permissão para enviar esse comando com o "
                                   "veículo em movimento."),
                    kInformacao);
    return true;
}

}  // namespace

// Nothing means do not send. A returned false still allows sending, so callers must test whether a
// value is present, not the value itself.
std::optional<bool> VerificaBloqueio(TfrmBase& janela, const VerificacoesBloqueio& v, int cdMonit,
                                     int cdVeic, bool verificaMovimento) {
    bool movimentoConfirmado = false;
    if (v.movimento && verificaMovimento) {
        // Demands the right before the movement is known, so a stopped vehicle is refused too.
        if (v.direitoMesmoParado && recusaSemDireitoMovimento(janela))
            return std::nullopt;
        // Only an answer of 1 counts as moving; any other goes on without the movement question.
        if (VeiculoEmMovimento(cdMonit) == 1) {
            if (recusaSemDireitoMovimento(janela))
                return std::nullopt;
            if (janela.ConfirmaSimNao(
                    QStringLiteral("Confirma o BLOQUEIO do Veiculo em MOVIMENTO?"), kConfirmacao) !=
                MsgButton::Yes)
                return std::nullopt;
            movimentoConfirmado = true;
        }
    }
    const QString brancos = v.umEspaco ? QStringLiteral(" ") : QStringLiteral("  ");
    // The question appears only when the step is on and an instruction is active; anything but Yes
    // stops the command.
    if (v.instrucao && lib::InstrucaoRastAtiva(cdVeic) &&
        janela.ConfirmaSimNao(
            QStringLiteral("O Veículo em questão possui liberação de horário de") + brancos +
                QStringLiteral("rodagem, deseja enviar o comando de bloqueio?"),
            kConfirmacao) != MsgButton::Yes)
        return std::nullopt;
    // Holders of this right skip the macro check altogether, as the tests run left to right.
    if (v.macro9 && !PossuiDireitoAcesso(QStringLiteral("300006003")) &&
        lib::RecebeuMacro9(cdMonit)) {
        janela.MsgAviso(QStringLiteral("Este veículo reiniciou a viagem a menos de 5 minutos.") +
                            brancos + QStringLiteral("Comando de bloqueio não permitido!"),
                        kInformacao);
        return std::nullopt;
    }
    // True only if the vehicle was moving and the operator agreed; false also covers a movement
    // check that was not made.
    return movimentoConfirmado;
}

// Asks nothing inside the permitted hours. Confirmado lets the caller tell an operator's override
// from a plain Permitido.
RespostaPermitidoRodar PerguntaPermitidoRodar(TfrmBase& janela, int cdViag,
                                              const QString& comando) {
    if (PermitidoRodarAgora(cdViag))
        return RespostaPermitidoRodar::Permitido;
    if (janela.ConfirmaSimNao(QStringLiteral("O comando \"") + comando +
                                  QStringLiteral("\" não deve ser enviado para o veículo fora do "
                                                 "horário permitido (via Regra ou Instrução) "
                                                 "para rodar. Deseja enviar assim mesmo?"),
                              kConfirmacao) != MsgButton::Yes)
        return RespostaPermitidoRodar::Recusado;
    return RespostaPermitidoRodar::Confirmado;
}

}  // namespace kdv::tech
