#pragma once
// The free-text message windows are one window class, TfrmMonitEnviaMsg, driven by one
// description per window class: the checks made on opening, the text field and its limits, the
// empty-text rule, the external control code and the character filter.

#include <optional>
#include <span>

#include "tech/forms/VerificacoesAbertura.h"
#include "tech/lib/EmpresasRastreamento.h"

namespace kdv::tech {

// Which texts the send refuses as empty.
enum class TextoVazio {
    Aceita,     // every text goes, the empty one included
    SoBrancos,  // a text that is blanks only (or nothing): "Favor informar a mensagem ."
    Vazio,      // only the empty text: "Nenhuma Mensagem foi digitada."
};

// The characters the text may hold (typed, pasted or dropped).
enum class FiltroMensagem {
    Nenhum,
    Letras,       // a to z, A to Z and the blank
    AteColchete,  // a to z and the codes 32 to 93
};

struct DescricaoJanelaMensagem {
    const char* classe = "TfrmMonitEnviaMsg";
    std::optional<Tecnologia> tecnologia{};  // none: the code the opener gives
    const char* titulo = "Envia Mensagem";
    const char* cabecalho = "Envia Mensagem para o veículo";
    bool linhaUnica = false;  // a one-line edit in place of the memo
    int tamanhoMaximo = 0;    // characters, a line break counting two; 0: unlimited
    // The vehicle checks on opening; none: the vehicle is not read.
    std::optional<ChecagemVeiculo> checagem{};
    TextoVazio vazio = TextoVazio::Aceita;
    const char* textoSoBrancos = "Favor informar a mensagem .";
    bool semCodigoExterno = false;  // the row carries 0 and no code is drawn
    FiltroMensagem filtro = FiltroMensagem::Nenhum;
    bool desabilitaEnvio = false;  // the send button is disabled while the send runs
    bool exibeLembrete = true;
    bool levaNivel = false;     // the window's NivelOBC goes to the row's on-board level
    bool linhaRodoSis = false;  // RodoSis's row: no on-board level, its own failure note
};

// The message windows, the generic one first.
std::span<const DescricaoJanelaMensagem> JanelasMensagem();

// Registers every message window under its class name.
void registraJanelasMensagem();

}  // namespace kdv::tech
