#pragma once
// The command windows of the standard families are one window class, TfrmMonitEnviaCmdPadrao,
// driven by one description per window class. A description states everything its window does
// apart from the standard window; its defaults are the standard window. A technology's window
// differences live in its row of JanelasComando() and nowhere else.

#include <QSize>
#include <memory>
#include <optional>
#include <span>

#include "core/lib/UVerificaEnvio.h"
#include "tech/forms/VerificacoesEnvio.h"
#include "tech/lib/EmpresasRastreamento.h"

namespace kdv::tech {

class TfrmMonitEnviaCmdPadrao;
class PainelParametros;

// The company code a window uses in its queries and the one it gives the queue writer.
enum class CodigoEmpresaJanela {
    DoAbridor,     // both the opener's CdEmpRastrea
    NasConsultas,  // queries: the technology's code; writer: the opener's
    Proprio,       // both the technology's code
};

// The condition on the level of the company's commands, applied to the composite's parts too.
enum class CondicaoNivel {
    Nenhuma,
    NivelOBC,             // nrNivelOBC = NivelOBC
    NivelComFirmware,     // nrNivelOBC = NivelOBC + ";" + the vehicle's firmware, or = NivelOBC
};

// A check made while the window is filled; false when it failed, after showing its message, and
// the window is then not shown.
struct VerificacaoAbertura {
    enum class Momento {
        AntesDoAdministrador,  // after the edits and the vehicle, before the administrator test
        DepoisDaLista,         // after the command list is open
    };
    bool (*verifica)(TfrmMonitEnviaCmdPadrao& janela) = nullptr;
    Momento momento = Momento::AntesDoAdministrador;
};

// Fills the window's command list (QueryCmd); false when the window must not be shown. The
// database source is the standard one; a provider's web service may narrow it.
using FonteLista = bool (*)(TfrmMonitEnviaCmdPadrao& janela);

// Whether the level condition applies, to the command list or to a composite's parts (some
// windows apply it only for operators who are no administrators, or only to a known level).
using NivelAplicavel = bool (*)(const TfrmMonitEnviaCmdPadrao& janela, bool partes);

// Makes the panel of fields some commands need below the list (the counter-password).
using FabricaPainel = std::unique_ptr<PainelParametros> (*)();

// The steps of a send, each a check or an action, in the order the window takes them. The
// chosen row's values are read before the first one.
enum class PassoEnvio {
    Escolha,             // a command is chosen: the list shows a text and holds a key
    ListaSincronizada,   // the list's text and key are those of the data set's row
    DescricaoConferida,  // the list's text is still the command's description in CMD
    HorarioRegra,        // the hours of the trip's rule for the command
    DesejoCliente,       // the customer asked not to receive the command
    ComandosAlvo,        // the trip's targets, for the commands that associate or send them
    Bloqueio,            // a blocking command: moving vehicle, driving-hours release, restart
    DesabilitaEnvio,     // the send button is disabled
    Repeticao,           // the same command queued too recently
    TextoEnvio,          // the text to send: the row's, or the parameter panel's
    AlteraIntervalo,     // the panel's position interval goes to the interval change instead of
                         // the queue (no permitted-time question, code or row for it)
    PermitidoRodar,      // the permitted driving time of the rule or instruction
    CodigoExterno,       // the external control code (without this step the row carries 0)
    Enfileira,           // the queue row (or rows, for a composite)
    Notas,               // the monitoring notes
};

struct GuardaRepeticao {
    // Whether the command was queued for the monitoring too recently (10 minutes).
    bool (*repetido)(int cdMonit, int cdComando) = &lib::VerificaTempoComandoEnviado;
    // With PodeReenviar the operator may confirm a repeat; otherwise it is refused.
    bool aceitaReenvio = true;
    const char* recusa =
        "Este comando foi enviado há menos de 10 minutos e não poderá ser "
        "enviado novamente neste momento.";
    const char* pergunta =
        "Este comando foi enviado há menos de 10 minutos. Confirma o envio novamente?";
    bool perguntaSemIcone = false;
    const char* tituloRecusa = nullptr;  // the refusal as a warning with this caption
};

enum class NotaEnvio {
    ForaHorarioRodar,  // sent outside the permitted driving time (confirmed)
    ForaHorarioRegra,  // sent outside the rule's hours (confirmed)
    Situacao,          // the command's vehicle states, or a plain history note
    Reenvio,           // a repeat was confirmed
    Cliente,           // the customer's wish was overridden
    Movimento,         // a moving vehicle was blocked
};

enum class TextoForaHorario { Longo, CurtoComDtAlter, CurtoSemDtAlter };

enum class EscritorFila {
    Comando,                 // EnviaComandoVeic
    ComandoComposto,         // EnviaComandoVeicComposto, with the level and the row's FLTIPO
    ComandoCompostoSemTipo,  // the same, the writer looking the command's kind up in CMD
};

enum class Encerramento {
    Padrao,       // a stop keeps the window open; a queued command or a declined repeat closes
    SempreFecha,  // the send button is disabled from the start; every ending enables it and closes
};

// How the window says no external control code could be drawn.
enum class AvisoCodigoExterno {
    Atencao,  // a warning with the caption "Atenção!"
    Erro,     // an error box with the caption "Erro!"
};

// Sizes of the window and the top of the element below the list (the reminder memo, or the
// parameter panel where there is one), with the parts grid shown while that element is
// visible, and in every other case.
struct TamanhosJanela {
    QSize comPartes{527, 412};
    int topoComPartes = 196;
    QSize semPartes{527, 311};
    int topoSemPartes = 95;
    // With the parts grid shown while that element is hidden; empty: as without parts.
    QSize comPartesSemInferior{};
};

struct SufixoCabecalho {
    Tecnologia tecnologia;
    const char* sufixo;
};

struct DescricaoJanelaComando {
    const char* classe = "TfrmMonitEnviaCmdPadrao";
    std::optional<Tecnologia> tecnologia{};  // none: the generic window of any company
    CodigoEmpresaJanela codigo = CodigoEmpresaJanela::DoAbridor;
    const char* titulo = "Envia Comando";
    const char* cabecalho = "Envia Comando para o Veículo";
    std::span<const SufixoCabecalho> sufixos{};  // appended to the header for the opener's company
    // The context beyond the standard one that the window takes from its opener.
    bool recebeNivelOBC = false;
    bool recebeContaEmpRastr = false;

    // --- filling the window
    bool leVeiculo = true;  // the vehicle's code by plate, for the driving-hours release
    CondicaoNivel nivel = CondicaoNivel::Nenhuma;
    NivelAplicavel nivelAplicavel = nullptr;  // nullptr: wherever the condition is
    // False: only the commands the customer asked not to receive are withheld, also on his
    // logistics trips.
    bool filtroLogistica = true;
    std::span<const int> nuncaListados{};
    bool teclaLimpaLista = true;  // Delete empties the list's choice
    VerificacaoAbertura abertura{};
    FonteLista fonteLista = nullptr;  // nullptr: the database
    bool exibeLembrete = true;
    bool lePodeReenviar = true;  // right "300001029"

    // --- the send
    std::span<const PassoEnvio> passos{};  // empty: the standard order
    const char* semEscolha = "Não foi selecionado nenhum comando";
    bool nivelIriSat = false;  // the interval change carries NivelOBC as IriSat's level
    // False: when the rule's hours were confirmed, the customer's wish is not asked.
    bool clienteAposHorarioRegra = true;
    // The command code used from the choice on: the row's cdComando, or the provider's code
    // (cdCmdEmpRastr).
    bool codigoDoProvedor = false;
    VerificacoesBloqueio bloqueio{};
    GuardaRepeticao repeticao{};
    bool habilitaAposRecusaHorario = true;  // the permitted-time question answered No
    AvisoCodigoExterno avisoCodigoExterno = AvisoCodigoExterno::Atencao;
    FabricaPainel painel = nullptr;
    bool textoDaLista = false;  // the list's text is the text to send, not the row's dsCmdBin
    EscritorFila escritor = EscritorFila::Comando;
    bool viagemNoEscritor = true;        // false: the queue row carries no trip
    std::span<const NotaEnvio> notas{};  // empty: the standard notes
    TextoForaHorario textoForaHorario = TextoForaHorario::Longo;
    bool notasSoComandoSimples = false;  // state, repeat, customer and moving notes
    Encerramento encerramento = Encerramento::Padrao;

    // A file beside the executable that the window deletes when it closes.
    const char* apagaAoFechar = nullptr;

    // --- the parts grid
    const char* tituloPartes = "Comandos Integrados";
    bool larguraPartes = true;  // 40 characters
    TamanhosJanela tamanhos{};

    std::span<const PassoEnvio> passosEnvio() const;
    std::span<const NotaEnvio> notasEnvio() const;
};

// The command windows that follow the standard one (itself first), each by its class.
std::span<const DescricaoJanelaComando> JanelasComando();
// The command windows whose technologies take parameters or checks of their own.
std::span<const DescricaoJanelaComando> JanelasComandoProprias();

// Registers every command window under its class name.
void registraJanelasComando();

}  // namespace kdv::tech
