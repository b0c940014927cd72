#pragma once
// The chooser windows are one window class, TfrmMonitPadrao, driven by one description per
// window class: its texts, its three buttons (each with its state, the sender window it opens and
// the context it hands on) and what it does on opening and after a sender window.

#include <span>

namespace kdv::tech {

// How a chooser's definition shows a button.
enum class EstadoBotao {
    Visivel,
    Oculto,
    Desabilitado,
    Ausente,  // the chooser has no such button
};

struct BotaoEscolha {
    EstadoBotao estado = EstadoBotao::Visivel;
    const char* classe = nullptr;  // the sender window; nullptr: the button opens nothing
    // Handed on beyond NrPlaca, EndRastr, CdEmpRastrea and CdMonit (CampoContexto).
    unsigned contexto = 0;
};

// What the chooser's Inicializa does.
enum class InicioEscolha {
    Nenhum,
    DireitoMensagem,     // the message button needs right "300005001"
    Console,             // the macro button needs a console terminal on the vehicle; lbAviso
    ConsoleSemMensagem,  // the same, and the message button disabled
};

struct DescricaoJanelaEscolha {
    const char* classe;
    const char* titulo;     // the caption
    const char* cabecalho;  // the title label
    BotaoEscolha mensagem;
    BotaoEscolha comando;
    BotaoEscolha macro;
    InicioEscolha inicio = InicioEscolha::Nenhum;
    bool temAviso = false;         // the console warning lbAviso
    bool semProxy = false;         // the check box "Sem Proxy"
    bool fechaAposJanela = false;  // closes once the first sender window it opened has closed
};

// The chooser windows, the generic one last.
std::span<const DescricaoJanelaEscolha> JanelasEscolha();

// Registers every chooser window under its class name.
void registraJanelasEscolha();

}  // namespace kdv::tech
