// The send of the command window: the description's steps in its order, each a check that may
// end the send or an action, then the ending the window applies.
#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/Values.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/forms/VerificacoesEnvio.h"
#include "tech/lib/NotasComando.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/uInterfaceTecnologias.h"

namespace kdv::tech {

namespace {

using ui::MsgButton;
using ui::MsgIcon;

const QString kAviso = QStringLiteral("Aviso");
const QString kConfirmacao = QStringLiteral("Confirmação");
const QString kAtencao = QStringLiteral("Atenção!");

// Commands that associate the trip's targets with the unit and send them.
constexpr int kAssociaAlvos = 10000;
constexpr int kTransmiteAlvos = 10001;

void mensagemSimples(const QString& texto) {
    ui::showMessage(MsgIcon::None, QString(), texto);
}

// One send, made for one click and holding references to the window and its description, which
// must outlive it. The checks leave their answers in the flags below, and the queue and note steps
// read them afterwards. The order comes from the description. Escolha has to come ahead of the
// steps that use the text, operator or command code, because it alone fills them.
class EnvioComando {
public:
    explicit EnvioComando(TfrmMonitEnviaCmdPadrao& janela) : j_(janela), d_(janela.descricao()) {}

    // The first step that returns an ending stops the loop, so the later steps, notes included, do
    // not run. A list walked to its end counts as sent.
    FimEnvio executa() {
        for (const PassoEnvio passo : d_.passosEnvio())
            if (const std::optional<FimEnvio> fim = executa(passo))
                return *fim;
        return FimEnvio::Enviado;
    }

private:
    using Passo = std::optional<FimEnvio>;
    // An empty optional means go on to the next step; a value ends the send with that ending.
    static constexpr Passo kSegue = std::nullopt;

    // Reads the row QueryCmd stands on at the moment of the call, not a copy taken when the
    // command was chosen.
    const data::Field& campo(const char* nome) const {
        return j_.QueryCmd->fieldByName(QLatin1String(nome));
    }

    Passo executa(PassoEnvio passo) {
        switch (passo) {
            case PassoEnvio::Escolha:
                return escolha();
            case PassoEnvio::ListaSincronizada:
                return listaSincronizada();
            case PassoEnvio::DescricaoConferida:
                return descricaoConferida();
            case PassoEnvio::HorarioRegra:
                return horarioRegra();
            case PassoEnvio::DesejoCliente:
                return desejoCliente();
            case PassoEnvio::ComandosAlvo:
                return comandosAlvo();
            case PassoEnvio::Bloqueio:
                return bloqueio();
            case PassoEnvio::DesabilitaEnvio:
                // From here an ending of Parado leaves the button disabled, unless the window
                // closes on every ending. Later steps that should allow another try return
                // ParadoHabilitando instead.
                j_.pbEnviaCmd->setEnabled(false);
                return kSegue;
            case PassoEnvio::Repeticao:
                return repeticao();
            case PassoEnvio::TextoEnvio:
                return textoEnvio();
            case PassoEnvio::AlteraIntervalo:
                return alteraIntervalo();
            // The interval command is not queued.
            case PassoEnvio::PermitidoRodar:
                // The flag is set by AlteraIntervalo, so that step must stand earlier in the list
                // than the three queue steps it switches off.
                return intervaloAlterado_ ? kSegue : permitidoRodar();
            case PassoEnvio::CodigoExterno:
                return intervaloAlterado_ ? kSegue : codigoExterno();
            case PassoEnvio::Enfileira:
                return intervaloAlterado_ ? kSegue : enfileira();
            case PassoEnvio::Notas:
                for (const NotaEnvio nota : d_.notasEnvio())
                    forms::guarded([&] { grava(nota); });  // each note is written on its own
                // Notes cannot end the send: the step goes on whatever was or was not written.
                return kSegue;
        }
        return kSegue;
    }

    // A command is chosen; then the chosen row's values and the operator.
    Passo escolha() {
        // The text is kept once here, so later messages and notes name the command as it was at
        // the click. Besides an empty text or a null key, a closed or empty query also stops the
        // send, because the field reads below need a row.
        texto_ = j_.cmbCmd->currentText();
        if (texto_.isEmpty() || j_.cmbCmd->keyValue().isNull() || !j_.QueryCmd->isActive() ||
            j_.QueryCmd->isEmpty()) {
            j_.MsgAviso(QString::fromUtf8(d_.semEscolha), kAviso);
            j_.cmbCmd->setFocus();
            return FimEnvio::Parado;
        }
        cdOp_ = CodigoUsuario().toInt();
        // With codigoDoProvedor the checks and the queue work with the provider's code instead of
        // cdComando. That field is text, and one that is not a number gives 0.
        cdComando_ = d_.codigoDoProvedor ? campo("cdCmdEmpRastr").asString().trimmed().toInt()
                                         : int(campo("cdComando").asInteger());
        cdCMDNaoPermitido_ = int(campo("cdCMDNaoPermitido").asInteger());
        return kSegue;
    }

    // The combo and the query are separate sources, and the send mixes them: text and key from
    // one, codes from the other. Both the description and the key must match, or the command named
    // to the operator could differ from the one queued. The key is compared with the row's
    // cdComando even where cdComando_ holds the provider's code.
    Passo listaSincronizada() {
        if (texto_.trimmed() != campo("DESCRICAO").asString().trimmed() ||
            data::compareValues(campo("cdComando").value(), j_.cmbCmd->keyValue()) != 0) {
            j_.MsgAviso(QStringLiteral("Lista de comandos não sincronizada, tente novamente."),
                        kAviso);
            return FimEnvio::Parado;
        }
        return kSegue;
    }

    // The command's description in CMD, built as the list builds it, must still be the list's.
    Passo descricaoConferida() {
        // The suffix has to be built in the same way as in the list: dsCmd "ABC" with flTipo 1
        // gives "ABC - (COMPOSTO)", and plain "ABC" otherwise. A query that answers false ends the
        // send with the window's Parado ending.
        if (!AdoSelectSQL(*j_.ADOQueryAux,
                          QStringLiteral("SELECT CASE WHEN flTipo = 1 THEN CONCAT(dsCmd, ' - ', "
                                         "'(COMPOSTO)') ELSE dsCmd END FROM CMD (NOLOCK) WHERE "
                                         "cdComando = :CDCOMANDO"),
                          true, db::Params{{QStringLiteral("CDCOMANDO"), j_.cmbCmd->keyValue()}}))
            return FimEnvio::Parado;
        // A command no longer in CMD is treated like a changed description. The window closes
        // without sending, since its list no longer agrees with the table.
        if (j_.ADOQueryAux->isEmpty() ||
            j_.ADOQueryAux->field(0)->asString().trimmed() != texto_.trimmed()) {
            j_.Mensagem(
                QStringLiteral("Ocorreu um erro ao enviar o comando, por favor tente novamente."),
                2);
            return FimEnvio::FechaSemEnviar;
        }
        return kSegue;
    }

    // Only NaoEnviar stops the send. EnviarForaDoHorario goes on but sets the flag that
    // desejoCliente reads and that later produces the rule's note, so this step must precede both.
    Passo horarioRegra() {
        const int resposta = lib::VerificaHorarioPermitidoComando(j_.CdViag, cdComando_);
        if (resposta == lib::NaoEnviar)
            return FimEnvio::Parado;
        foraHorarioRegra_ = resposta == lib::EnviarForaDoHorario;
        return kSegue;
    }

    // When the send already goes on outside the rule's hours, the customer question is skipped,
    // unless clienteAposHorarioRegra asks for both. Only a Confirmado answer leads to the customer
    // note; NaoPerguntado goes on without one.
    Passo desejoCliente() {
        if (foraHorarioRegra_ && !d_.clienteAposHorarioRegra)
            return kSegue;
        switch (ConfirmaEnvioCmdNaoPermCli(cdCMDNaoPermitido_)) {
            case RespostaNaoPermCli::Recusado:
                return FimEnvio::Parado;
            case RespostaNaoPermCli::Confirmado:
                clienteConfirmado_ = true;
                break;
            case RespostaNaoPermCli::NaoPerguntado:
                break;
        }
        return kSegue;
    }

    // The trip's targets: associated only for new trips or trips under way, and sent only once
    // associated.
    Passo comandosAlvo() {
        // Other commands pass without a query.
        if (cdComando_ != kAssociaAlvos && cdComando_ != kTransmiteAlvos)
            return kSegue;
        if (!AdoSelectSQL(*j_.ADOQueryAux,
                          QStringLiteral("SELECT flSituacao, FLALVOS FROM VIAGEM (NOLOCK) WHERE "
                                         "cdViag = :CDVIAG"),
                          true, db::Params{{QStringLiteral("CDVIAG"), j_.CdViag}}))
            return FimEnvio::Parado;
        const bool existe = !j_.ADOQueryAux->isEmpty();
        if (cdComando_ == kAssociaAlvos) {
            const data::Field& situacao = j_.ADOQueryAux->fieldByName(QStringLiteral("flSituacao"));
            // Associating is refused only for an existing trip whose situation is null or neither
            // 0 nor 1. Without a trip row the command goes on, unlike the transmission below,
            // which needs one.
            if (existe &&
                (situacao.isNull() || (situacao.asInteger() != 0 && situacao.asInteger() != 1))) {
                mensagemSimples(QStringLiteral(
                    "Só é permitido associar alvos de viagens novas ou em andamento."));
                return FimEnvio::Parado;
            }
            return kSegue;
        }
        if (!existe) {
            mensagemSimples(
                QStringLiteral("Esse comando não pode ser enviado para veículos sem viagem."));
            return FimEnvio::Parado;
        }
        // Only the value "2" lets the targets be sent; any other value ends here with the message.
        if (j_.ADOQueryAux->fieldByName(QStringLiteral("FLALVOS")).asString() !=
            QLatin1String("2")) {
            mensagemSimples(
                QStringLiteral("Os alvos para esse veículo ainda não foram associados ou já estão "
                               "transmitidos, não será possível o envio deste comando."));
            return FimEnvio::Parado;
        }
        return kSegue;
    }

    // The blocking checks, for a command that blocks the vehicle (or for the one command some
    // windows check whatever it sets).
    Passo bloqueio() {
        const VerificacoesBloqueio& v = d_.bloqueio;
        const bool bloqueia = campo("flSitBloqueio").asInteger() == 1;
        // A non-zero soComando decides by the command code alone. With soComando 7, command 7 is
        // checked even when flSitBloqueio is 0, and command 8 is not checked even when it is 1.
        // With soComando 0, the row's flSitBloqueio decides.
        if (v.soComando ? cdComando_ != v.soComando : !bloqueia)
            return kSegue;
        // An empty answer stops the send. Otherwise the value goes into the flag for the movement
        // note, so false means go on without a note.
        const std::optional<bool> movimento =
            VerificaBloqueio(j_, v, j_.CdMonit, j_.CodigoVeiculo, bloqueia);
        if (!movimento)
            return FimEnvio::Parado;
        movimentoConfirmado_ = *movimento;
        return kSegue;
    }

    // The repeat guard reads the queue and the row is written later, without a transaction
    // between them.
    Passo repeticao() {
        const GuardaRepeticao& g = d_.repeticao;
        // A description without a repeat function has no guard, and the test for it must come
        // first because the function is called right after.
        if (!g.repetido || !g.repetido(j_.CdMonit, cdComando_))
            return kSegue;
        // A resend needs both the description's consent and the window's PodeReenviar; if either
        // is lacking, the repeat is refused without a question. A refusal that has no title goes
        // out in a plain box.
        if (!g.aceitaReenvio || !j_.PodeReenviar) {
            if (g.tituloRecusa)
                j_.MsgAviso(QString::fromUtf8(g.recusa), QString::fromUtf8(g.tituloRecusa));
            else
                mensagemSimples(QString::fromUtf8(g.recusa));
            return FimEnvio::Parado;
        }
        const QString pergunta = QString::fromUtf8(g.pergunta);
        const MsgButton resposta =
            g.perguntaSemIcone ? ui::showMessage(MsgIcon::None, kConfirmacao, pergunta,
                                                 MsgButton::Yes | MsgButton::No, MsgButton::No)
                               : j_.ConfirmaSimNao(pergunta, kConfirmacao);
        // Declining the question closes the window without sending, while the refusal above ends
        // as Parado and so leaves it open unless every ending closes it.
        if (resposta != MsgButton::Yes)
            return FimEnvio::FechaSemEnviar;
        reenvioConfirmado_ = true;
        return kSegue;
    }

    // Without a parameter panel the list's text or dsCmdBin goes out unchanged. With one, the
    // panel builds the final text from the same values, and an empty optional means it could not.
    // That ending enables the button again, so the operator can correct the parameters and retry.
    Passo textoEnvio() {
        const QString registro = d_.textoDaLista ? texto_ : campo("dsCmdBin").asString();
        if (!j_.painel) {
            textoEnvio_ = registro;
            return kSegue;
        }
        ComandoEscolhido escolhido = j_.comandoEscolhido();
        escolhido.textoLista = texto_;
        escolhido.textoRegistro = registro;
        // The panel gets the row's own cdComando, not cdComando_, which may hold the provider's
        // code.
        escolhido.cdComando = int(campo("cdComando").asInteger());
        const std::optional<QString> texto = j_.painel->textoEnvio(escolhido);
        if (!texto)
            return FimEnvio::ParadoHabilitando;
        textoEnvio_ = *texto;
        return kSegue;
    }

    // The interval goes to the technology object, for the opener's operator or the session's;
    // refused, the window stays open with the send button disabled.
    Passo alteraIntervalo() {
        // No panel, or a panel without an interval, means an ordinary command, which goes on to
        // the queue steps.
        const std::optional<int> minutos = j_.painel ? j_.painel->intervalo() : std::nullopt;
        if (!minutos)
            return kSegue;
        // The level is set ahead of EnviaAlteraPPM, which does not receive it as an argument.
        if (d_.nivelIriSat)
            DefineNivelIriSat(j_.NivelOBC);
        const int cdOp = j_.CdOp != 0 ? j_.CdOp : cdOp_;
        if (!EnviaAlteraPPM(j_.codigoEscritor(), j_.EndRastr, j_.NrPlaca, j_.CdViag, j_.CdMonit, 0,
                            *minutos, cdOp, true, -1))
            return FimEnvio::Parado;
        // Set only after the change was accepted. It skips the hours check, the external code and
        // the queue, while the notes step still runs and the send can end as sent.
        intervaloAlterado_ = true;
        return kSegue;
    }

    // Confirmado goes on and only marks the send for the out-of-hours note. After a refusal, the
    // description decides whether the button is enabled again for another try.
    Passo permitidoRodar() {
        switch (PerguntaPermitidoRodar(j_, j_.CdViag, texto_)) {
            case RespostaPermitidoRodar::Permitido:
                break;
            case RespostaPermitidoRodar::Confirmado:
                foraHorarioRodar_ = true;
                break;
            case RespostaPermitidoRodar::Recusado:
                return d_.habilitaAposRecusaHorario ? FimEnvio::ParadoHabilitando
                                                    : FimEnvio::Parado;
        }
        return kSegue;
    }

    Passo codigoExterno() {
        // A code below 1 cannot be used, so the send ends before anything is queued. The
        // description only chooses which kind of box reports it.
        idExterno_ = IdExterno::Sorteia().valor();
        if (idExterno_ < 1) {
            if (d_.avisoCodigoExterno == AvisoCodigoExterno::Erro)
                j_.Mensagem(kSemCodigoExternoComando, 2);
            else
                j_.MsgAviso(kSemCodigoExternoComando, kAtencao);
            return FimEnvio::ParadoHabilitando;
        }
        // Tells a drawn code from none at all: if the description leaves this step out, enfileira
        // passes Nenhum instead of a drawn 0.
        idSorteado_ = true;
        return kSegue;
    }

    // Gathers what the earlier steps left and hands it to the one writer the description names.
    // The result starts as Falhou, so only a writer's own answer can make it Enfileirado.
    Passo enfileira() {
        const IdExterno id = idSorteado_ ? IdExterno::Sorteado(idExterno_) : IdExterno::Nenhum();
        const bool confirma = j_.ckConf->isChecked();
        // 0 stands for no trip where the description keeps the trip out of the writer.
        const int cdViag = d_.viagemNoEscritor ? j_.CdViag : 0;
        ResultadoFila resultado = ResultadoFila::Falhou;
        switch (d_.escritor) {
            case EscritorFila::Comando:
                resultado =
                    EnviaComandoVeic(texto_, textoEnvio_, cdOp_, j_.codigoEscritor(), j_.EndRastr,
                                     confirma, id, cdComando_, j_.NrPlaca, j_.CdMonit, cdViag);
                break;
            case EscritorFila::ComandoComposto:
            case EscritorFila::ComandoCompostoSemTipo:
                // ComandoCompostoSemTipo sends -1 as the type instead of reading FLTIPO. The value
                // is kept in the member because grava needs it to tell composite commands apart.
                flTipo_ = d_.escritor == EscritorFila::ComandoComposto
                              ? int(campo("FLTIPO").asInteger())
                              : -1;
                resultado = EnviaComandoVeicComposto(
                    texto_, textoEnvio_, cdOp_, j_.codigoEscritor(), j_.EndRastr, confirma, id,
                    cdComando_, j_.NrPlaca, j_.NivelOBC, j_.CdMonit, cdViag, flTipo_);
                break;
        }
        if (resultado == ResultadoFila::Enfileirado)
            return kSegue;
        j_.MsgAviso(QStringLiteral("O comando não foi enviado. Verifique se o veículo possui "
                                   "monitoração ativa e tente novamente."),
                    kAtencao);
        // Ends before the notes, so a command that was not queued leaves none behind. The button
        // is enabled again by concluiEnvio.
        return FimEnvio::NaoEnfileirado;
    }

    // Writes one note, provided the flag or answer behind it is there. The two out-of-hours notes
    // are written for composite commands too; the others are dropped for them when
    // notasSoComandoSimples is set. Only flTipo_ 1 counts as composite here, so the values 0 and
    // -1 keep their notes.
    void grava(NotaEnvio nota) {
        const bool estado =
            nota != NotaEnvio::ForaHorarioRodar && nota != NotaEnvio::ForaHorarioRegra;
        if (estado && d_.notasSoComandoSimples && flTipo_ == 1)
            return;
        switch (nota) {
            case NotaEnvio::ForaHorarioRodar:
                if (foraHorarioRodar_)
                    GravaNotaComando(j_.CdMonit,
                                     NotaForaHorarioRodar(
                                         texto_, d_.textoForaHorario != TextoForaHorario::Longo),
                                     d_.textoForaHorario == TextoForaHorario::CurtoComDtAlter);
                break;
            case NotaEnvio::ForaHorarioRegra:
                if (foraHorarioRegra_)
                    GravaNotaComando(j_.CdMonit, NotaForaHorarioRegra(texto_), false);
                break;
            case NotaEnvio::Situacao:
                // The history row depends on the answer of the situation update: when it is false,
                // no history is written.
                if (AtualizaSituacaoVeicCmd(*j_.QueryCmd, j_.CdMonit))
                    lib::GravaHistoricoViag(j_.CdMonit, cdOp_, QDateTime::currentDateTime(), 0, 0,
                                            0, texto_);
                break;
            case NotaEnvio::Reenvio:
                if (reenvioConfirmado_)
                    lib::GravaCheckPointReenvio(j_.CdMonit, texto_);
                break;
            case NotaEnvio::Cliente:
                if (clienteConfirmado_)
                    lib::GravaCheckPointMonit(
                        j_.CdMonit, QStringLiteral("Comando [") + texto_ +
                                        QStringLiteral("] nao permitido pelo cliente, foi enviado "
                                                       "pelo Supervisor."));
                break;
            case NotaEnvio::Movimento:
                if (movimentoConfirmado_)
                    lib::GravaCheckPointMonit(j_.CdMonit,
                                              QStringLiteral("Comando [") + texto_ +
                                                  QStringLiteral("] enviado com veículo Em "
                                                                 "Movimento."));
                break;
        }
    }

    TfrmMonitEnviaCmdPadrao& j_;
    const DescricaoJanelaComando& d_;
    QString texto_;  // the list's text, by which every note names the command
    int cdOp_ = 0;
    // The row's cdComando, or the provider's code when codigoDoProvedor is set.
    int cdComando_ = 0;
    int cdCMDNaoPermitido_ = 0;
    // Stays 0 with the simple writer; the composite ones set it to FLTIPO or -1 before the notes
    // read it.
    int flTipo_ = 0;
    QString textoEnvio_;
    int idExterno_ = 0;
    bool idSorteado_ = false;
    bool foraHorarioRegra_ = false;
    bool clienteConfirmado_ = false;
    bool movimentoConfirmado_ = false;
    bool reenvioConfirmado_ = false;
    bool foraHorarioRodar_ = false;
    bool intervaloAlterado_ = false;
};

}  // namespace

// Runs one send and applies its ending inside the same guard. A window that closes on every ending
// disables its button before the first check; the others leave that to the DesabilitaEnvio step.
void TfrmMonitEnviaCmdPadrao::pbEnviaCmdClick() {
    if (descricao_.encerramento == Encerramento::SempreFecha)
        pbEnviaCmd->setEnabled(false);
    // Becomes true only after concluiEnvio has returned, so an error in a step or in the ending
    // itself leaves it false.
    bool concluido = false;
    forms::guarded([&] {
        EnvioComando envio(*this);
        concluiEnvio(envio.executa());
        concluido = true;
    });
    // An error the checks let through ended the send, after its box: the window stays open and
    // the operator may try again.
    if (!concluido)
        pbEnviaCmd->setEnabled(true);
}

// Turns the ending into the window's state. Parado leaves the button as the steps left it, so a
// stop after DesabilitaEnvio keeps it disabled; the other endings enable it. Retorno becomes 1
// only for Enviado and is set before closeForm, so the result is in place when the window closes.
void TfrmMonitEnviaCmdPadrao::concluiEnvio(FimEnvio fim) {
    const bool sempreFecha = descricao_.encerramento == Encerramento::SempreFecha;
    if (fim != FimEnvio::Parado || sempreFecha)
        pbEnviaCmd->setEnabled(true);
    if (fim == FimEnvio::Enviado)
        Retorno = 1;
    // ParadoHabilitando and NaoEnfileirado keep the window open for another try, unless
    // SempreFecha closes it on every ending.
    if (sempreFecha || fim == FimEnvio::FechaSemEnviar || fim == FimEnvio::Enviado)
        closeForm();
}

}  // namespace kdv::tech
