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
    NivelOBC,          // nrNivelOBC = NivelOBC
    NivelComFirmware,  // nrNivelOBC = NivelOBC + ";" + the vehicle's firmware, or = NivelOBC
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

// Makes the panel of fields some commands need below the list (the counter-password).
using FabricaPainel = std::unique_ptr<PainelParametros> (*)();

// The steps of a send, each a check or an action, in the order the window takes them. The
// chosen row's values are read before the first one.
enum class PassoEnvio {
    Escolha,            // a command is chosen: the list shows a text and holds a key
    ListaSincronizada,  // the list's text and key are those of the data set's row
    HorarioRegra,       // the hours of the trip's rule for the command
    DesejoCliente,      // the customer asked not to receive the command
    ComandosAlvo,       // the trip's targets, for the commands that associate or send them
    Bloqueio,           // a blocking command: moving vehicle, driving-hours release, restart
    DesabilitaEnvio,    // the send button is disabled
    Repeticao,          // the same command queued too recently
    TextoEnvio,         // the text to send: the row's, or the parameter panel's
    PermitidoRodar,     // the permitted driving time of the rule or instruction
    CodigoExterno,      // the external control code
    Enfileira,          // the queue row (or rows, for a composite)
    Notas,              // the monitoring notes
};

struct VerificacoesBloqueio {
    bool movimento = true;  // a moving vehicle needs right "300006002" and a confirmation
    bool instrucao = true;  // a driving-hours release in force asks
    bool macro9 = true;     // a trip restart within 5 minutes refuses (without "300006003")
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
    Comando,          // EnviaComandoVeic
    ComandoComposto,  // EnviaComandoVeicComposto, with the level and the row's FLTIPO
};

enum class Encerramento {
    Padrao,       // a stop keeps the window open; a queued command or a declined repeat closes
    SempreFecha,  // the send button is disabled from the start; every ending enables it and closes
};

// Sizes of the window and the top of the element below the list (the reminder memo, or the
// parameter panel where there is one), with the parts grid shown while that element is
// visible, and in every other case.
struct TamanhosJanela {
    QSize comPartes{527, 412};
    int topoComPartes = 196;
    QSize semPartes{527, 311};
    int topoSemPartes = 95;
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
    std::span<const int> nuncaListados{};
    VerificacaoAbertura abertura{};
    FonteLista fonteLista = nullptr;  // nullptr: the database
    bool exibeLembrete = true;
    bool lePodeReenviar = true;  // right "300001029"

    // --- the send
    std::span<const PassoEnvio> passos{};  // empty: the standard order
    // False: when the rule's hours were confirmed, the customer's wish is not asked.
    bool clienteAposHorarioRegra = true;
    VerificacoesBloqueio bloqueio{};
    GuardaRepeticao repeticao{};
    bool habilitaAposRecusaHorario = true;  // the permitted-time question answered No
    FabricaPainel painel = nullptr;
    EscritorFila escritor = EscritorFila::Comando;
    std::span<const NotaEnvio> notas{};  // empty: the standard notes
    TextoForaHorario textoForaHorario = TextoForaHorario::Longo;
    bool notasSoComandoSimples = false;  // state, repeat, customer and moving notes
    Encerramento encerramento = Encerramento::Padrao;

    // --- the parts grid
    const char* tituloPartes = "Comandos Integrados";
    bool larguraPartes = true;  // 40 characters
    TamanhosJanela tamanhos{};

    std::span<const PassoEnvio> passosEnvio() const;
    std::span<const NotaEnvio> notasEnvio() const;
};

// The fifteen command windows, the standard one first.
std::span<const DescricaoJanelaComando> JanelasComando();

// Registers every command window under its class name.
void registraJanelasComando();

}  // namespace kdv::tech
